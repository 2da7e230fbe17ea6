#pragma once
// Where the engine's report goes: the result text to the program that
// started it (a local stream socket) or to standard output, the result log
// file, and the console listing on standard error.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "fitrunner/engine_run.h"

namespace grainex {

// The result text without its end marker.
std::string resultText(const EngineReport& report);

// Connects to the AF_UNIX stream socket at path and sends text followed by
// "STOP" and a zero byte. False, with the reason, when it cannot.
bool sendToSocket(const std::string& path, std::string_view text, std::string& error);

// The result log: a line per parameter of every function, TAB-separated:
// function name, letter, value, standard error, and "fit", "common" or
// "const". It replaces the file whole or not at all; false, with the reason,
// when it cannot be written.
bool writeResultLog(const std::filesystem::path& path, const EngineReport& report, std::string& error);

// The console listing after a fit: the result text's header in words and
// the parameters; with covariance also the diagonal of the covariance.
void printConsoleResults(std::ostream& out, const EngineReport& report, bool covariance);

}  // namespace grainex
