// The drag handles a selection offers on the selected chart, one builder
// per family; the overlay joins their lists in a fixed order, which is the
// hit priority. Elements are in slide points (the chart's drawing placed at
// its origin, 0.75 point per chart pixel); so are the handles built.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"
#include "src-pptx-com-addin/ui-model/overlay/model/overlay_model.h"

namespace kg::addin::overlay {

// What the handle placement needs to know of the chart type: bars laid
// sideways (`orientation` "horizontal"), a waterfall, a Mekko ("mekko" or
// "barMekko") and a chart whose stacks fill 100 % ("mekko",
// "stackedBar100", "stackedArea100"). A missing or non-text value sets none.
struct ChartKindFlags {
    bool horizontal = false, waterfall = false, mekko = false, hundred_percent = false;
    friend bool operator==(const ChartKindFlags&, const ChartKindFlags&) = default;
};
ChartKindFlags chart_kind_flags_for_handles(const Json& document);

// The first entry of a list whose `name` is `name` (the same bytes); none
// when no entry has it. The handles look laid-out targets up by name.
template <class Entry>
const Entry* find_named_entry(const std::vector<Entry>& entries, std::string_view name) {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

// Among a series' bars, the last (in element order) whose value has the
// wanted sign (+1 or -1); a bar of no height has none. The sign is read
// against the value axis' zero pixel of the layout (chart pixels), the
// element's box converted from slide points with the chart's origin.
const OverlayElement* extreme_signed_segment(const std::vector<const OverlayElement*>& candidates, int sign,
                                             const OverlayModel& model);

// A corner-radius handle per series of the selected bars (ascending), on
// the outer corner of the series' extreme bar (its positive one, else its
// negative one), moved in by the radius (at least 6 px, at most half the
// bar). On a stacked chart the handle moves to the outermost bar of that
// bar's stack (by the series data), the one the rounding is drawn on; two
// series led to one bar give it one handle. A stack in reverse order keeps
// each series' own bar. None on waterfall and Mekko charts or when a total
// is selected.
std::vector<HandleTarget> bar_corner_radius_handles(const OverlayModel& model,
                                                    const std::vector<std::string>& selected_ids);

// Selected bars: two bar-gap handles per selected column stack, at the two
// ends of its box (per selected bar on a waterfall); none on Mekko charts,
// for totals or when anything else is selected.
std::vector<HandleTarget> bar_gap_handles(const OverlayModel& model, const std::vector<std::string>& selected_ids);

// A selected scatter point ("point-<n>[-<m>...]" on a "scatter" chart): the
// marker-size handle at the lower right corner of each element of that id.
std::vector<HandleTarget> scatter_point_handles(const OverlayModel& model, const std::vector<std::string>& selected_ids);

// Every text box ("textBox-<id>") can be moved by its body; the selected
// one also offers its two width edges (first, left then right).
std::vector<HandleTarget> text_box_handles(const OverlayModel& model, const std::vector<std::string>& selected_ids);


}  // namespace kg::addin::overlay
