/*
 * Turns ids, series indices and drawn elements into selections, and reads indices back out of
 * selections and elements, with one pass that builds a new list. Nothing is sorted and no
 * duplicate is dropped, so a caller that needs distinct values has to reduce them itself. Where an
 * id list filters elements it is only a membership test, and the result follows the elements'
 * order. No state is kept between calls.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"

#include <algorithm>

namespace kg::addin::overlay {

namespace {

// An exact match by linear scan. The point lookups run it last in their conditions, so elements
// that fail the cheap checks never cost a scan.
bool listed(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

std::vector<ElementSelection> element_selections_of_ids(std::vector<std::string> ids) {
    std::vector<ElementSelection> out;
    out.reserve(ids.size());
    for (std::string& id : ids) out.push_back(ElementSelection::element(std::move(id)));
    return out;
}

std::vector<ElementSelection> series_selections_of_indices(const std::vector<std::uint32_t>& indices) {
    std::vector<ElementSelection> out;
    out.reserve(indices.size());
    for (std::uint32_t i : indices) out.push_back(ElementSelection::of_series(i));
    return out;
}

std::vector<ElementSelection> series_selections_of_range(std::uint32_t first, std::uint32_t last) {
    std::vector<ElementSelection> out;
    if (last < first) return out;
    // The difference is widened before 1 is added, so a span over the full 32-bit range does not
    // wrap to 0 where size_t is 64 bits.
    out.reserve(std::size_t(last - first) + 1);
    // The counter is 64 bits wide because a 32-bit one would wrap to 0 after last = 4294967295 and
    // the loop would not end. For 3 and 5 it yields 3, 4, 5.
    for (std::uint64_t i = first; i <= last; ++i) out.push_back(ElementSelection::of_series(std::uint32_t(i)));
    return out;
}

std::vector<std::uint32_t> selection_indices(const std::vector<ElementSelection>& selections) {
    std::vector<std::uint32_t> out;
    for (const ElementSelection& s : selections)
        if (const std::optional<std::uint32_t> i = selection_series_index(s)) out.push_back(*i);
    return out;
}

std::vector<std::uint32_t> series_indices_of_bar_elements(const std::vector<OverlayElement>& elements) {
    std::vector<std::uint32_t> out;
    for (const OverlayElement& e : elements)
        if (e.kind == 1 && e.series_index) out.push_back(*e.series_index);
    return out;
}

std::vector<std::uint32_t> point_indices_of_listed_bars(const std::vector<OverlayElement>& elements,
                                                        const std::vector<std::string>& ids) {
    std::vector<std::uint32_t> out;
    for (const OverlayElement& e : elements)
        if (e.kind == 1 && e.column_index && listed(ids, e.id)) out.push_back(*e.column_index);
    return out;
}

// The series index is required in place of kind 1, so a listed bar without a series is dropped
// here while point_indices_of_listed_bars keeps it.
std::vector<std::uint32_t> point_indices_of_listed_points(const std::vector<OverlayElement>& elements,
                                                          const std::vector<std::string>& ids) {
    std::vector<std::uint32_t> out;
    for (const OverlayElement& e : elements)
        if (e.series_index && e.column_index && listed(ids, e.id)) out.push_back(*e.column_index);
    return out;
}

std::vector<const OverlayElement*> elements_in_key_and_position_range(const ElementGroups& groups,
                                                                      const std::vector<std::uint32_t>& sorted_keys,
                                                                      std::size_t a, std::size_t b, std::size_t lo,
                                                                      std::size_t hi) {
    std::vector<const OverlayElement*> out;
    // Both ends are inclusive and b may lie past the end: with keys {2, 5, 9}, a = 1 and b = 7,
    // keys 5 and 9 are visited. When a is above b, nothing is.
    for (std::size_t k = a; k <= b && k < sorted_keys.size(); ++k) {
        const auto group = groups.find(sorted_keys[k]);
        if (group == groups.end()) continue;
        // The position range is cut to each group's own length: lo = 1 and hi = 3 on a group of
        // three give positions 1 and 2.
        for (std::size_t p = lo; p <= hi && p < group->second.size(); ++p) out.push_back(group->second[p]);
    }
    return out;
}

std::vector<ElementSelection> element_selections_of_id_refs(const std::vector<std::string_view>& ids) {
    std::vector<ElementSelection> out;
    out.reserve(ids.size());
    for (const std::string_view id : ids) out.push_back(ElementSelection::element(std::string(id)));
    return out;
}

std::vector<std::pair<std::uint32_t, bool>> index_flag_pairs(std::vector<IndexFlagEntry> entries) {
    std::vector<std::pair<std::uint32_t, bool>> out;
    out.reserve(entries.size());
    for (const IndexFlagEntry& e : entries) out.emplace_back(e.index, (e.flags & 1) != 0);
    return out;
}

}  // namespace kg::addin::overlay
