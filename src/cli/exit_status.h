#pragma once
// How the batch tool ends: its exit codes and the error that ends a command
// with a message for the user.
#include <stdexcept>

namespace grainex::cli {

enum ExitStatus : int {
    kExitSuccess = 0,
    kExitRefused = 2,  // bad input, a refused operation or an unwritable output
    // Stopped by a signal: 128 + its number, as shells report a program that a
    // signal ended. A command returns kExitCancelled; the program then ends
    // with the status of the signal that stopped it.
    kExitSighup = 129,     // the terminal was closed
    kExitCancelled = 130,  // Ctrl-C (SIGINT)
    kExitSigterm = 143,    // SIGTERM
};

// Bad input or an output that cannot be written; the message is shown as an
// error and the command ends with kExitRefused.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace grainex::cli
