#include "fitrunner/gnuplot_view.h"

#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "common/number_text.h"

extern char** environ;

namespace grainex {
namespace {

bool hasDisplay()
{
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = std::getenv(name); value && *value)
            return true;
    return false;
}

std::string plotScript(const EngineReport& report)
{
    std::string script = "plot '-' title 'data' with points, '-' title 'fit' with lines\n";
    for (std::size_t i = 0; i < report.points.x.size(); ++i)
        script += fmtG(report.points.x[i], 10) + " " + fmtG(report.points.y[i], 10) + "\n";
    script += "e\n";
    for (std::size_t i = 0; i < report.model.size(); ++i)
        script += fmtG(report.points.x[i], 10) + " " + fmtG(report.model[i], 10) + "\n";
    return script + "e\n";
}

void writeAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void showInGnuplot(const EngineReport& report, std::ostream& console)
{
    if (!hasDisplay()) {
        console << "no display: the diagram is not shown\n";
        return;
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    char program[] = "gnuplot";
    char persist[] = "-persist";
    char* argv[] = {program, persist, nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        console << "gnuplot could not be started\n";
        ::close(pipeEnds[1]);
        return;
    }
    writeAll(pipeEnds[1], plotScript(report));
    ::close(pipeEnds[1]);
    ::waitpid(child, nullptr, 0);
}

}  // namespace grainex
