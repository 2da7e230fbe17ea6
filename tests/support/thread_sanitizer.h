#pragma once
// Whether the tests are built with ThreadSanitizer. Its runtime (clang 14)
// aborts in a child that Qt's QProcess starts with its clone() of a process
// file descriptor, so tests in which QProcess starts a program skip there;
// the same code runs in the other builds.
#if defined(__SANITIZE_THREAD__)
#define GRAINEX_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define GRAINEX_THREAD_SANITIZER 1
#endif
#endif
#ifndef GRAINEX_THREAD_SANITIZER
#define GRAINEX_THREAD_SANITIZER 0
#endif

namespace grainex::testing {

inline constexpr bool kThreadSanitizer = GRAINEX_THREAD_SANITIZER;

inline constexpr const char* kNoQProcessUnderThreadSanitizer =
    "ThreadSanitizer's runtime cannot follow the clone() by which QProcess starts a program";

}  // namespace grainex::testing
