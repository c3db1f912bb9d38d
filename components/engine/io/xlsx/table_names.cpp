/*
 * Counts table names under their ASCII-lowered form and remembers the order of adding, so that a
 * clash is found by lookup and the latest names can be taken back.
 */
#include "components/engine/io/xlsx/table_names.h"

#include "base/ascii_text.h"

namespace kg::sheet::io {

bool TableNamesTaken::contains(std::string_view name) const { return counts_.contains(kg::ascii_lower(name)); }

void TableNamesTaken::add(std::string_view name) {
    std::string folded = kg::ascii_lower(name);
    ++counts_[folded];
    added_.push_back(std::move(folded));
}

void TableNamesTaken::keep_first(std::size_t count) {
    while (added_.size() > count) {
        const auto it = counts_.find(added_.back());
        // A name added twice stays taken until both additions are undone: `contains` asks only
        // whether the key exists.
        if (it != counts_.end() && --it->second == 0) counts_.erase(it);
        added_.pop_back();
    }
    // A number kept may now be free again, or one below it.
    numbered_.clear();
}

std::uint32_t TableNamesTaken::first_free_number(std::string_view name) {
    std::string folded = kg::ascii_lower(name);
    const auto kept = numbered_.find(folded);
    // With "table" and "table2" taken this gives 3, which stays free until the caller adds the
    // numbered name.
    std::uint32_t k = kept == numbered_.end() ? 2 : kept->second;
    while (counts_.contains(folded + std::to_string(k))) ++k;
    numbered_[std::move(folded)] = k;
    return k;
}

}  // namespace kg::sheet::io
