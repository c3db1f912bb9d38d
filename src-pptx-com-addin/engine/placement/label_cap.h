// The cap on data labels: a chart shows at most 200. The selection reads
// only the labels' element ids ("dataLabel-<first>-<second>") and keeps
// whole groups (labels sharing the first number), spread evenly over the
// groups; when one group alone holds more than 200 labels, only the first
// group is kept, cut to its first 200. Labels without such an id are never
// dropped and do not count.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/placement/placement_records.h"

namespace kg::chart {

inline constexpr std::size_t kLabelCap = 200;

// A part of an id that is no number reads as this, sorting after every
// number.
inline constexpr std::uint64_t kNoLabelNumber = std::numeric_limits<std::uint64_t>::max();

struct DataLabelKey {
    std::uint64_t first = kNoLabelNumber, second = kNoLabelNumber;
    friend auto operator<=>(const DataLabelKey&, const DataLabelKey&) = default;
};

// The key of an id that begins with "dataLabel-": the text after it split at
// its last "-" (without one, all of it is the first number).
std::optional<DataLabelKey> parse_data_label_id(std::string_view id);

// None (keep all) for 200 keys or fewer; else one flag per key, true = kept.
std::optional<std::vector<bool>> label_cap_select(std::span<const DataLabelKey> keys);

template <class Item>
struct LabelCapSplit {
    std::vector<Item> kept, dropped;
};

// Splits items in order into kept and dropped; `id_of(item)` gives the
// element id.
template <class Item, class IdOf>
LabelCapSplit<Item> split_by_label_cap(std::vector<Item> items, IdOf id_of) {
    std::vector<DataLabelKey> keys;
    std::vector<std::size_t> positions;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (const std::optional<DataLabelKey> key = parse_data_label_id(id_of(items[i]))) {
            keys.push_back(*key);
            positions.push_back(i);
        }
    LabelCapSplit<Item> split;
    const std::optional<std::vector<bool>> mask = label_cap_select(keys);
    if (!mask) {
        split.kept = std::move(items);
        return split;
    }
    std::vector<bool> keep(items.size(), true);
    for (std::size_t k = 0; k < positions.size(); ++k) keep[positions[k]] = (*mask)[k];
    for (std::size_t i = 0; i < items.size(); ++i) (keep[i] ? split.kept : split.dropped).push_back(std::move(items[i]));
    return split;
}

// One labelled scatter or bubble point while its label is placed: the
// label's element, whether its text colour is chosen automatically, the
// marker's centre and the label radius of the marker.
struct ScatterLabelItem {
    DrawElement element;
    bool auto_color = false;
    double px = 0, py = 0;
    double r2 = 0;
};

// A scatter label with what travels with it through the cap: its placement
// state and the offset the user stored for it ((dx, dy), or none).
struct CappedScatterLabel {
    ScatterLabelItem item;
    FreeLabelState state;
    std::optional<std::pair<double, double>> stored_offset;
};

// The elements of labels the cap drops, in order: each moved out of its
// record and listed but not drawn.
std::vector<DrawElement> label_record_elements(std::vector<CappedScatterLabel> records);

// The cap over scatter point labels ("dataLabel-{point}-{series}": a group is
// a point), by the ids of their elements.
LabelCapSplit<CappedScatterLabel> apply_scatter_label_cap(std::vector<CappedScatterLabel> items);

}  // namespace kg::chart
