#include "model/atom_name.h"

#include <deque>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

namespace grainex {
namespace {

// The names by number, entry 0 the empty name, and the number of every name.
// A deque keeps its entries in place as it grows, so a reference handed out
// stays valid; the lock guards the deque's index and the map.
class AtomNameTable {
public:
    AtomNameTable() { names_.emplace_back(); }

    std::uint32_t idOf(std::string_view name)
    {
        if (name.empty())
            return 0;
        {
            const std::shared_lock read(lock_);
            if (const auto it = ids_.find(name); it != ids_.end())
                return it->second;
        }
        const std::unique_lock write(lock_);
        if (const auto it = ids_.find(name); it != ids_.end())
            return it->second;
        if (names_.size() > UINT32_MAX)
            throw std::length_error("too many distinct atom names");
        const std::string& stored = names_.emplace_back(name);
        const auto id = static_cast<std::uint32_t>(names_.size() - 1);
        ids_.emplace(stored, id);
        return id;
    }

    const std::string& name(std::uint32_t id)
    {
        const std::shared_lock read(lock_);
        return names_[id];
    }

private:
    std::shared_mutex lock_;
    std::deque<std::string> names_;
    std::unordered_map<std::string_view, std::uint32_t> ids_;  // views of names_
};

AtomNameTable& table()
{
    static AtomNameTable names;
    return names;
}

}  // namespace

AtomName::AtomName(std::string_view name) : id_(table().idOf(name)) {}

const std::string& AtomName::str() const
{
    return table().name(id_);
}

}  // namespace grainex
