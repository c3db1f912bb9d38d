// A part's relationships by id, for a reader that looks one up for each
// element of the part (a link, picture, chart, table, control, sheet, tag
// list): a walk of the list for each would make a part with many of them
// quadratic. The first relationship of an id answers, as a walk from the
// front would find it. The index points into the list, which must outlive
// it unchanged. `Rel` is any relationship record with a string `id`.
//
// The ids are kept sorted and searched by halves: the ids come from the
// file, and a hash table with the standard fixed hash lets a file whose
// ids are built to share one bucket make every look-up a walk again.
#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

namespace kg::formats::opc {

template <class Rel>
class RelationshipsById {
public:
    RelationshipsById() = default;  // of no relationships
    explicit RelationshipsById(const std::vector<Rel>& rels) {
        by_id_.reserve(rels.size());
        for (const Rel& r : rels) by_id_.push_back(Entry{r.id, &r, false});
        // Stable: of the entries of one id the first in the list leads.
        std::stable_sort(by_id_.begin(), by_id_.end(), [](const Entry& a, const Entry& b) { return a.id < b.id; });
        std::size_t kept = 0;
        for (std::size_t i = 0; i < by_id_.size(); ++i) {
            if (kept > 0 && by_id_[kept - 1].id == by_id_[i].id) by_id_[kept - 1].repeated = true;
            else by_id_[kept++] = by_id_[i];
        }
        by_id_.resize(kept);
    }
    // The first relationship with `id`; none when no relationship has it.
    const Rel* find(std::string_view id) const {
        const Entry* e = entry(id);
        return e ? e->first : nullptr;
    }
    // Whether two or more relationships have `id`.
    bool repeated(std::string_view id) const {
        const Entry* e = entry(id);
        return e && e->repeated;
    }

private:
    struct Entry {
        std::string_view id;  // a view of the list's id
        const Rel* first;
        bool repeated;
    };
    std::vector<Entry> by_id_;  // one entry an id, by id

    const Entry* entry(std::string_view id) const {
        const auto it =
            std::lower_bound(by_id_.begin(), by_id_.end(), id, [](const Entry& e, std::string_view key) { return e.id < key; });
        return it != by_id_.end() && it->id == id ? &*it : nullptr;
    }
};

}  // namespace kg::formats::opc
