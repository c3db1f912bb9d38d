// What the chart lookups and changes of this thread ask of the overlay's
// selection follower and chart map. A lookup prefers the copy of a chart
// the overlay shows as selected, else the one on the slide its map shows.
// A redraw that had to rebuild a chart's group leaves a new group shape
// with a new Id; the overlay's selection must move onto it, or the chart
// the user had selected drops out of the selection. The follower
// lives above this layer, so the overlay installs these calls when it
// starts; until then (the command line, tests without an overlay) they are
// empty and the callers keep the host's own selection handling.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/plan/chart_key.h"

namespace kg::addin {

// A shape's place on its slide: the SlideID of its Parent and its Id.
using ShapePair = std::pair<std::int64_t, std::int64_t>;

struct SelectionWatch {
    // The charts the follower holds as selected (deck, SlideID, Id).
    std::function<std::vector<ChartKey>()> selected_charts;
    // Brings the follower up to date with the host's selection.
    std::function<void(IDispatch* application)> follow;
    // The deck (FullName) and SlideID of the slide the chart map shows;
    // none while no map is built.
    std::function<std::optional<std::pair<std::string, std::int64_t>>()> chart_map_slide;
    // The chart of that group becomes the follower's only selected chart and
    // the host's selection is emptied.
    std::function<void(IDispatch* group)> drop_selection;
    // The chart whose group had the old pair now lies in `group`: among
    // several selected charts the old entry is replaced, else as
    // drop_selection.
    std::function<void(const std::optional<ShapePair>& old_pair, IDispatch* group)> follow_regrouped;
};

// This thread's watch, installed by the overlay.
SelectionWatch& selection_watch_tls();

// The shape's (SlideID, Id), or none when a read fails.
std::optional<ShapePair> shape_slide_id(IDispatch* shape);

// The pair of a group about to be redrawn, noted only when the follower
// holds it as selected (so a redraw of an unselected chart costs no reads).
std::optional<ShapePair> note_selected_group(IDispatch* group);

// After a redraw: when it rebuilt the group (`regrouped`) and the group was
// noted as selected, the follower's selection moves onto the new group.
void follow_regrouped_group(const std::optional<ShapePair>& noted, bool regrouped, IDispatch* new_group);

// Through the watch: the follower holds only the group's chart and the
// host's selection is emptied. False when no watch is installed.
bool drop_selection_onto(IDispatch* group);

}  // namespace kg::addin
