// What the chart changes of this thread ask of the overlay's selection
// follower. A redraw that had to rebuild a chart's group leaves a new group
// shape with a new Id; the overlay's selection must move onto it, or the
// chart the user had selected drops out of the selection. The follower
// lives above this layer, so the overlay installs these calls when it
// starts; until then (the command line, tests without an overlay) they are
// empty and the callers keep the host's own selection handling.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// A shape's place on its slide: the SlideID of its Parent and its Id.
using ShapePair = std::pair<std::int64_t, std::int64_t>;

struct SelectionWatch {
    // The (SlideID, Id) pairs of the charts the follower holds as selected.
    std::function<std::vector<ShapePair>()> selected_pairs;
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
