/*
 * Builds the texts that savers and loaders hand to the host, so that each form of file reports the
 * same event in the same words; nothing here shows or logs them.
 */
#pragma once
// The messages of the histogram files, shared by their writers and readers.
#include <string>

namespace grainex::histmsg {

inline std::string openForWriting(const std::string& name)
{
    return "Error, couldn't open file: " + name + " for writing";
}
inline std::string openForReading(const std::string& name)
{
    return "Error, couldn't open file: " + name + " for reading";
}
inline std::string writeFailed(const std::string& name)
{
    return "Error, couldn't write data to: " + name;
}
// Names only the file; the binary reader logs the reason separately.
inline std::string readFailed(const std::string& name)
{
    return "Error, couldn't read data from: " + name;
}
inline std::string loaded(const std::string& name)
{
    return "data loaded from file: " + name;
}

// Declared inline so that all sources including this header share one definition.
inline constexpr const char* kHeaderUnreadable = "An error occurred during reading the header";
inline constexpr const char* kDataUnreadable = "An error occurred during data reading. See Memo for information";
// Ends in a blank, ready for more text to follow.
inline constexpr const char* kDataLineUnreadable = "error during data reading, line: ";
inline constexpr const char* kColumnsHint = "probably incorrect number of columns";
inline constexpr const char* kCorrectColumns = "correct value is: ";

}  // namespace grainex::histmsg
