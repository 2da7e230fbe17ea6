#pragma once
// What every fuzz program shares: a host that drops the reader's messages, and
// the check that ends the run when a reader breaks a promise, which libFuzzer
// then reports with the input that broke it.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/calc_host.h"

namespace grainex::fuzz {

class QuietHost : public CalcHost {
public:
    void log(const std::string&) override {}
    void msgDlgErr(const std::string&) override {}
    void warningTone(int, int) override {}
};

inline void require(bool condition, const char* what)
{
    if (condition)
        return;
    std::fprintf(stderr, "reader check failed: %s\n", what);
    std::abort();
}

}  // namespace grainex::fuzz
