// The table names one read or one save has given so far.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kg::sheet::io {

// Names compared as the file format compares table names (ASCII letter case
// ignored), each looked up at once rather than against every name before
// it: a sheet may hold tens of thousands of tables. For a name a clash has
// numbered ("{name}{k}"), the number it took last is kept: names are only
// added (until `keep_first`), so every number below it is still taken, and a
// run of tables of one name costs each a step rather than a walk through
// the numbers of those before it.
class TableNamesTaken {
public:
    bool contains(std::string_view name) const;
    void add(std::string_view name);
    std::size_t size() const { return added_.size(); }
    // Back to the first `count` names added (a sheet read again gives back
    // the names its first read took).
    void keep_first(std::size_t count);
    // The smallest k from 2 for which `name` followed by k is not taken.
    std::uint32_t first_free_number(std::string_view name);

private:
    std::vector<std::string> added_;                          // folded, in the order added
    std::unordered_map<std::string, std::size_t> counts_;     // folded name -> times added
    std::unordered_map<std::string, std::uint32_t> numbered_; // folded name -> the k it took last
};

}  // namespace kg::sheet::io
