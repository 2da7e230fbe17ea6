#pragma once
// The name of an atom in a grain model, held as the number of its entry in the
// program's table of atom names. A node then carries four bytes instead of a
// string of its own: a grain of millions of atoms of a few kinds keeps a
// handful of names. Entries are added on first use and never removed, so a
// number means the same name for the life of the program, on every thread.
#include <compare>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace grainex {

class AtomName {
public:
    AtomName() = default;  // the empty name
    AtomName(std::string_view name);
    AtomName(const std::string& name) : AtomName(std::string_view(name)) {}
    AtomName(const char* name) : AtomName(std::string_view(name)) {}

    const std::string& str() const;
    operator const std::string&() const { return str(); }
    bool empty() const { return id_ == 0; }

    friend bool operator==(AtomName a, AtomName b) { return a.id_ == b.id_; }
    friend bool operator==(AtomName a, std::string_view b) { return a.str() == b; }
    friend bool operator==(AtomName a, const char* b) { return a.str() == b; }
    friend bool operator==(AtomName a, const std::string& b) { return a.str() == b; }
    // Ordinal order of the names' code units, as std::string orders them.
    friend std::strong_ordering operator<=>(AtomName a, AtomName b) { return a.str() <=> b.str(); }
    friend std::ostream& operator<<(std::ostream& out, AtomName name) { return out << name.str(); }

private:
    std::uint32_t id_ = 0;
};

}  // namespace grainex
