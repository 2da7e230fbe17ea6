#pragma once
// Whether the tests are built with ThreadSanitizer. Its runtime (clang 14)
// aborts in a child that Qt's QProcess starts with its clone() of a process
// file descriptor, so tests in which QProcess starts a program skip there;
// the same code runs in the other builds.
namespace grainex::testing {

#if defined(__SANITIZE_THREAD__)
inline constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif
#else
inline constexpr bool kThreadSanitizer = false;
#endif

inline constexpr const char* kNoQProcessUnderThreadSanitizer =
    "ThreadSanitizer's runtime cannot follow the clone() by which QProcess starts a program";

}  // namespace grainex::testing
