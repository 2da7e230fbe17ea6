#pragma once
// File permissions that count, also in a test run by root, whom they do not
// stop: while an object lives, its thread is checked against them as the user
// "nobody" (the filesystem user and group ids of setfsuid(2); a thread whose
// filesystem user id leaves 0 loses the capabilities that pass them by). Run
// by another user it changes nothing. What the thread creates in the meantime
// belongs to "nobody", so the folders it writes into must be open to all.
#include <sys/fsuid.h>
#include <unistd.h>

namespace grainex::testing {

class UnprivilegedFiles {
public:
    UnprivilegedFiles()
    {
        if (geteuid() != 0)
            return;
        setfsgid(kNobody);
        setfsuid(kNobody);
        switched_ = true;
    }
    ~UnprivilegedFiles()
    {
        if (!switched_)
            return;
        setfsuid(0);
        setfsgid(0);
    }
    UnprivilegedFiles(const UnprivilegedFiles&) = delete;
    UnprivilegedFiles& operator=(const UnprivilegedFiles&) = delete;

private:
    static constexpr unsigned kNobody = 65534;
    bool switched_ = false;
};

}  // namespace grainex::testing
