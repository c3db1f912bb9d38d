// Entries of a list picked by name: records with a `name` member, or
// (name, value) pairs.
#pragma once

#include <string>
#include <vector>

namespace kg {

// The name of an entry: its `name`, or the first of a (name, value) pair.
template <class Entry>
const std::string& entry_name(const Entry& entry) {
    if constexpr (requires { entry.name; })
        return entry.name;
    else
        return entry.first;
}

// The entries, in order, whose name equals one of `names` byte for byte;
// an empty list of names keeps nothing.
template <class Entry>
std::vector<const Entry*> entries_named_in(const std::vector<Entry>& entries, const std::vector<std::string>& names) {
    std::vector<const Entry*> out;
    for (const Entry& entry : entries)
        for (const std::string& name : names)
            if (entry_name(entry) == name) {
                out.push_back(&entry);
                break;
            }
    return out;
}

}  // namespace kg
