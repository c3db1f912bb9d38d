// A part's relationships by id, for a reader that looks one up for each
// element of the part (a link, picture, chart, table, control, sheet, tag
// list): a walk of the list for each would make a part with many of them
// quadratic. The first relationship of an id answers, as a walk from the
// front would find it. The index points into the list, which must outlive
// it unchanged. `Rel` is any relationship record with a string `id`.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

namespace kg::formats::opc {

template <class Rel>
class RelationshipsById {
public:
    RelationshipsById() = default;  // of no relationships
    explicit RelationshipsById(const std::vector<Rel>& rels) {
        by_id_.reserve(rels.size());
        for (const Rel& r : rels)
            if (auto [it, added] = by_id_.try_emplace(r.id, Entry{&r, false}); !added) it->second.repeated = true;
    }
    // The first relationship with `id`; none when no relationship has it.
    const Rel* find(std::string_view id) const {
        const auto it = by_id_.find(id);
        return it == by_id_.end() ? nullptr : it->second.first;
    }
    // Whether two or more relationships have `id`.
    bool repeated(std::string_view id) const {
        const auto it = by_id_.find(id);
        return it != by_id_.end() && it->second.repeated;
    }

private:
    struct Entry {
        const Rel* first;
        bool repeated;
    };
    std::unordered_map<std::string_view, Entry> by_id_;  // views of the list's ids
};

}  // namespace kg::formats::opc
