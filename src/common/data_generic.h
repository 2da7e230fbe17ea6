#pragma once
// A counted array that owns its storage: histograms, patterns, G(r) and kernels.
#include <cstddef>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/calc_host.h"

namespace grainex {

template <typename T> class StDataGeneric {
public:
    // Releases the old storage and allocates n elements set to value. n = 0, or
    // more than memory holds, is reported as an allocation failure and leaves
    // the array empty.
    bool allocMem(std::size_t n, T value, CalcHost& host)
    {
        data_ = std::vector<T>();
        try {
            if (n != 0) {
                data_.assign(n, value);
                return true;
            }
        } catch (const std::bad_alloc&) {
        } catch (const std::length_error&) {
        }
        host.msgDlgErr(kAllocFailureMessage);
        return false;
    }
    void release() { data_ = std::vector<T>(); }
    // Takes the values as its storage.
    void assign(std::vector<T> values) { data_ = std::move(values); }

    std::size_t size() const { return data_.size(); }
    bool empty() const { return data_.empty(); }
    T* data() { return data_.data(); }
    const T* data() const { return data_.data(); }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    auto begin() { return data_.begin(); }
    auto end() { return data_.end(); }
    auto begin() const { return data_.begin(); }
    auto end() const { return data_.end(); }

private:
    std::vector<T> data_;
};

}  // namespace grainex
