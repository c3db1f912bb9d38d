// Dragging a handle of an arrow annotation (a difference arrow's ends,
// connector and label, a CAGR arrow's ends or the whole arrow, a level
// arrow's anchors and spine). The press finds the handle the layout placed
// and builds the drag maths of `handles/annotation_handles.h` from it and
// from the places the chart offers (category slots, data points, level-line
// positions); moves follow the value axis' direction (x when it runs
// horizontally, else y), the stops the other one. Chart pixels throughout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/handles/annotation_handles.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/handle_target.h"

namespace kg::addin::overlay {

// The drag maths of one annotation handle; the alternative's index is the
// drag's sub-kind (0 arrow end, 1 level-arrow anchor, 2 a stop index — a
// difference label or a level arrow's spine —, 3 an offset — a CAGR end or
// a difference connector —, 4 a whole CAGR arrow).
using AnnotationDragMaths = std::variant<handles::ArrowEndDrag, handles::LevelAnchorDrag, handles::StopHandle,
                                         handles::OffsetHandle, handles::CagrBothDrag>;

struct AnnotationDrag {
    AnnotationDragMaths maths;
    std::string annotation_id;
    bool follow_x = false;       // the value axis runs horizontally
    OverlayPoint press_point;    // the handle where the layout placed it
    // The places an arrow end or anchor snaps to (chart pixels), in the
    // order of the maths' candidates.
    std::vector<OverlayPoint> snap_points;
    bool moved = false;
};

// The drag a press on the annotation target starts at (cx, cy); none when
// the layout does not hold that handle or offers it nothing to move to.
std::optional<AnnotationDrag> begin_annotation_drag(const chart::ChartLayout& layout, const AnnotationTarget& target,
                                                    double cx, double cy);
// One pointer position; true when the drag state changed.
bool annotation_drag_move(AnnotationDrag& drag, double cx, double cy);
// The document writes of the drag as it stands; empty when it changed nothing.
handles::HandleWrites annotation_drag_writes(const AnnotationDrag& drag);
// "Offset +12 px" once an offset handle has moved, "Moved -3 px" for a
// whole CAGR arrow; none for the other sub-kinds.
std::optional<std::string> annotation_drag_readout(const AnnotationDrag& drag);
// The sub-kind (0 to 4) and the document path its name is told by.
std::uint8_t annotation_drag_sub_kind(const AnnotationDrag& drag);
std::string_view annotation_drag_path(const AnnotationDrag& drag);
// The value at the press and now: an arrow end's category, an anchor's
// place among the candidates, a stop index (NaN when none), an offset in
// pixels, a whole arrow's shift.
double annotation_drag_start_value(const AnnotationDrag& drag);
double annotation_drag_current_value(const AnnotationDrag& drag);
// Where the dragged handle is drawn now (chart pixels).
OverlayPoint annotation_drag_point(const AnnotationDrag& drag);

}  // namespace kg::addin::overlay
