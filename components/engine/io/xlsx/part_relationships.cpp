/*
 * Parses a relationships part at its first ask and answers later asks from the map; both methods
 * build the key alike, so `forget` finds what `of` stored.
 */
#include "components/engine/io/xlsx/part_relationships.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;

const PartRelationships::Read& PartRelationships::of(std::string_view part, bool held) {
    std::string name = x::normalize_part_name(x::relationships_part_for(part));
    auto it = parts_.find(name);
    if (it == parts_.end()) it = parts_.emplace(std::move(name), Entry{x::read_part_relationships(package_, part)}).first;
    // Only ever switched on: a later ask without `held` does not undo it.
    it->second.held = it->second.held || held;
    return it->second.read;
}

void PartRelationships::forget(std::string_view part) {
    if (auto it = parts_.find(x::normalize_part_name(x::relationships_part_for(part)));
        it != parts_.end() && !it->second.held)
        parts_.erase(it);
}

}  // namespace kg::sheet::io
