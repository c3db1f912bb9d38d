// One drag of a shaded region on the overlay: its body (moved, or copied
// with the copy modifier held) or one of its four edges. The drag keeps the
// region as it started and as dragged so far, and the plot it works on; the
// preview document shows the region as dragged, and the release gives the
// one command that adds, updates or deletes it.
//
//   press   -> begin_shaded_region_drag       (none: no such region)
//   move    -> shaded_region_drag_move        (true: redraw)
//   preview -> shaded_region_preview_document
//   release -> shaded_region_command_for_ui
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"

namespace kg::addin::overlay {

// The part a drag holds: 0 and 1 the category bounds, 2 and 3 the value
// bounds, 4 the body.
enum class RegionPart : std::uint8_t { category_start = 0, category_end = 1, value_start = 2, value_end = 3, body = 4 };
// The part's name on a shaded-region handle target: "x-from", "x-to",
// "y-from", "y-to" or "body"; and back (none for another text).
std::string_view region_part_name(RegionPart part);
std::optional<RegionPart> region_part_of_name(std::string_view name);

struct ShadedRegionDrag {
    std::string region_id;
    std::vector<std::string> region_ids;  // every region of the document at the press
    std::string readout;
    std::optional<std::vector<sr::CategoryAnchor>> category_choices;
    sr::ShadedRegion start;
    sr::ShadedRegion working;
    std::optional<std::string> source_id;  // set once the drag has become a copy
    sr::ShadedRegionContext plot;
    double x0 = 0, y0 = 0;
    bool changed = false;
    RegionPart part = RegionPart::body;
};

// None when the region is missing or does not read as a region.
std::optional<ShadedRegionDrag> begin_shaded_region_drag(const Json& document, const std::string& region_id,
                                                         RegionPart part, const sr::ShadedRegionContext& plot, double x,
                                                         double y);
// The document with the region as dragged so far (created when missing).
Json shaded_region_preview_document(const ShadedRegionDrag& drag, const Json& document);
// One pointer position (chart pixels); `copy`: the copy modifier is held.
// `now_ms` (milliseconds since 1970) names a copy; the clock when not given.
bool shaded_region_drag_move(ShadedRegionDrag& drag, double x, double y, bool copy,
                             std::optional<double> now_ms = std::nullopt);
// The category part of the readout: the categories the region covers
// ("B – C"), else the dragged bound's text.
std::string shaded_region_drag_readout(const ShadedRegionDrag& drag, const sr::RegionXEdge& bound);

struct RegionDragResult {
    std::string region_id;
    std::optional<EditCommand> command;
    // The region's element id ("shaded-region-<id>"); none after a delete.
    std::optional<std::string> element_id;
};
// The command of the finished drag against the document of the press: the
// copy added, the region deleted when its edges met, else updated; none
// when nothing changed.
RegionDragResult shaded_region_command_for_ui(const ShadedRegionDrag& drag, const Json& document);

// Whole milliseconds written in base 36 (0-9, a-z), most significant first.
std::string base36_text(std::uint64_t value);

}  // namespace kg::addin::overlay
