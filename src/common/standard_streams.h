#pragma once
// A program started with standard input, output or error closed would hand
// that number to the first file it opens: its messages would then land in a
// model or a histogram being written. The first thing each program does is
// to put /dev/null where a standard stream is missing.
namespace grainex {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed:
// read-only for standard input, write-only for the other two. False when
// /dev/null cannot be opened; the program cannot then write files safely.
bool openMissingStandardStreams();

}  // namespace grainex
