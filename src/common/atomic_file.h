#pragma once
// A file that appears whole or not at all. The text goes to a temporary of a
// name no one else uses, created beside the target, and replaces the target
// in one rename when it is committed; a file never committed leaves the target
// as it was and no temporary behind.
//
// The temporary is made only if its name is free: nothing that waits under a
// guessed name (a file of the user's, a link planted to another file) is
// opened or changed. A file that is replaced keeps its permission bits and,
// where the system lets the writer give it, its group; a new file has the
// permissions of any new file (0666 less the umask). A target that is a link
// to a regular file is followed: the file it names is replaced and the link
// stays.
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

namespace grainex {

class AtomicFile {
public:
    AtomicFile();
    // Removes the temporary of a file that was never committed.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Creates the temporary for target. False, with the reason in error, when
    // the target is a folder or another kind of file that is not a regular one,
    // or when the temporary cannot be made in the target's folder.
    bool open(const std::filesystem::path& target, std::string& error);
    // The temporary's text; it can seek, to fill in a value written earlier.
    std::ostream& stream() { return stream_; }
    // Writes out and closes the temporary and renames it over the target.
    // False, with the reason in error, when any of it fails; the temporary is
    // then removed and the target left as it was.
    bool commit(std::string& error);
    // Closes and removes the temporary of a file that is not committed.
    void discard();

    // The temporary while the file is open and not committed; empty otherwise.
    const std::filesystem::path& temporaryPath() const { return temporary_; }

private:
    class Buffer;

    std::unique_ptr<Buffer> buffer_;
    std::ostream stream_;
    std::filesystem::path destination_;
    std::filesystem::path temporary_;
};

}  // namespace grainex
