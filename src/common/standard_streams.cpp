#include "common/standard_streams.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace grainex {
namespace {

bool isClosed(int descriptor)
{
    return ::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// open() takes the lowest free number: the closed stream's, since the
// streams are filled in from 0 up and the ones below it are open by now.
bool openNullOn(int descriptor)
{
    return ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY) == descriptor;
}

}  // namespace

bool openMissingStandardStreams()
{
    for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        if (isClosed(descriptor) && !openNullOn(descriptor))
            return false;
    return true;
}

}  // namespace grainex
