// List steps between clicks, selections and ids: selections made from ids
// and series indices, the indices read back from selections and elements,
// the range between two clicked elements, and the id lists of the charts a
// pointer gesture carries. Every step keeps its input's order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/elements/overlay_element.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

std::vector<ElementSelection> element_selections_of_ids(std::vector<std::string> ids);
// The same from borrowed ids, each copied.
std::vector<ElementSelection> element_selections_of_id_refs(const std::vector<std::string_view>& ids);
std::vector<ElementSelection> series_selections_of_indices(const std::vector<std::uint32_t>& indices);
// first ..= last; nothing when last is below first.
std::vector<ElementSelection> series_selections_of_range(std::uint32_t first, std::uint32_t last);
// The series index of every selection that has one (`selection_series_index`).
std::vector<std::uint32_t> selection_indices(const std::vector<ElementSelection>& selections);
// The series of the bar segments (kind 1).
std::vector<std::uint32_t> series_indices_of_bar_elements(const std::vector<OverlayElement>& elements);
// The categories (columns) of the listed bar segments.
std::vector<std::uint32_t> point_indices_of_listed_bars(const std::vector<OverlayElement>& elements,
                                                        const std::vector<std::string>& ids);
// The categories of the listed elements of any kind that have a series.
std::vector<std::uint32_t> point_indices_of_listed_points(const std::vector<OverlayElement>& elements,
                                                          const std::vector<std::string>& ids);

// (index, bit 0 of the flag byte) of each entry.
struct IndexFlagEntry {
    std::uint32_t index = 0;
    std::uint8_t flags = 0;
};
std::vector<std::pair<std::uint32_t, bool>> index_flag_pairs(std::vector<IndexFlagEntry> entries);

// The range between two clicked elements: for the keys at sorted positions
// a ..= b, that key's elements at positions lo ..= hi (as far as they exist).
using ElementGroups = std::map<std::uint32_t, std::vector<const OverlayElement*>>;
std::vector<const OverlayElement*> elements_in_key_and_position_range(const ElementGroups& groups,
                                                                      const std::vector<std::uint32_t>& sorted_keys,
                                                                      std::size_t a, std::size_t b, std::size_t lo,
                                                                      std::size_t hi);

// The leading chart id (when present), then each entry's (`id_of`).
template <class Entry, class IdOf>
std::vector<std::string> chart_id_list(const std::optional<std::string>& leading, const std::vector<Entry>& entries,
                                       IdOf id_of) {
    std::vector<std::string> out;
    if (!leading && entries.empty()) return out;
    out.reserve(entries.size() + (leading ? 1 : 0));
    if (leading) out.push_back(*leading);
    for (const Entry& e : entries) out.emplace_back(id_of(e));
    return out;
}
// The leading (chart id, pair) when present, then each entry's (`pair_of`).
template <class Entry, class PairOf>
std::vector<ChartIdPair> chart_id_pair_list(const std::optional<ChartIdPair>& leading,
                                            const std::vector<Entry>& entries, PairOf pair_of) {
    std::vector<ChartIdPair> out;
    if (!leading && entries.empty()) return out;
    out.reserve(entries.size() + (leading ? 1 : 0));
    if (leading) out.push_back(*leading);
    for (const Entry& e : entries) out.push_back(pair_of(e));
    return out;
}

}  // namespace kg::addin::overlay
