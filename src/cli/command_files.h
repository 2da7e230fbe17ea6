#pragma once
// The files of a command: those it reads and those it writes, each under what
// names it on the command line, with the files that go with a name (a pair
// file's two nodes files, a summary's three histograms, a DL_POLY file's
// comment file). Before anything is computed or written, check() refuses a
// command that would write a file twice or write over a file it reads, and
// one whose files cannot all be written, so that a refused command writes
// nothing.
//
// Files are compared by identity: two names that exist lead to one file when
// they are the same file (a hard link, a symbolic link, a linked folder); a
// name not there yet is compared by its path with links, "." and ".."
// resolved.
#include <string>
#include <vector>

namespace grainex::cli {

class CommandFiles {
public:
    // What a file read holds, for the files it names in turn.
    enum class Holds { Data, Nodes, Histogram };

    // A file read under the option: a ".bap" pair file of nodes, or a
    // ".hsm" summary of histograms, adds the files it names.
    void read(const std::string& option, const std::string& name, Holds holds = Holds::Data);
    // A file written under the name the option gives.
    void written(const std::string& option, const std::string& name);
    // The files written for the name the option gives, which may be other
    // names than that one.
    void written(const std::string& option, const std::string& given, const std::vector<std::string>& files);

    // Throws CommandError, naming both files, for a file written twice or
    // written over a file read, and then for a file that cannot be written.
    void check() const;

private:
    struct NamedFile {
        std::string option;  // what names it: "--xyz", "IN", "the element table"
        std::string name;
        std::string note;  // how it comes from the name given: "saved with m.bap"
        std::string shown() const;
    };

    std::vector<NamedFile> read_, written_;
};

}  // namespace grainex::cli
