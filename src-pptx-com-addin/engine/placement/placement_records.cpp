#include "src-pptx-com-addin/engine/placement/placement_records.h"

#include <algorithm>
#include <cmath>

namespace kg::chart {

LabelBox box_around(LabelPoint centre, Size size) {
    const double hw = size.width / 2;
    const double hh = size.height / 2;
    return {centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh};
}

LabelBox box_of(const Rect& rect) { return {rect.x, rect.y, rect.right(), rect.bottom()}; }

Rect rect_of(const LabelBox& box) { return {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}; }

double clamp_into(double v, double lo, double hi) {
    const double low = v >= lo ? v : lo;
    return low <= hi ? low : hi;
}

LabelCandidate clamp_free_label(const PlacementContext& context, std::size_t label, bool apply, double dx, double dy) {
    const FreeLabelState& state = context.states[label];
    LabelPoint position = state.anchor;
    CandidateSlot slot = CandidateSlot::Default;
    if (apply) {
        const PlacementStage& stage = context.stage_of(label);
        const double mx = stage.max_offset;
        const double my = stage.max_offset_y.value_or(stage.max_offset);
        // The limits are checked (0 or more, not NaN) before a run starts, so
        // the clamps are well formed; a NaN offset stays NaN.
        position = {state.anchor.x + std::clamp(dx, -mx, mx), state.anchor.y + std::clamp(dy, -my, my)};
        slot = CandidateSlot::Free;
    }
    const LabelPoint centre{position.x + state.box_offset.x, position.y + state.box_offset.y};
    return {position, box_around(centre, state.size), slot};
}

LabelCandidate home_candidate(const PlacementContext& context, std::size_t label) {
    const std::optional<PreferredOffset>& preferred = context.states[label].preferred;
    if (!preferred) return clamp_free_label(context, label, false, 0, 0);
    return clamp_free_label(context, label, preferred->apply, preferred->dx, preferred->dy);
}

Result<void> check_stage_limits(const PlacementStage& stage) {
    KG_VERIFY(stage.max_offset >= 0, "a placement stage's max_offset is negative or not a number");
    KG_VERIFY(!stage.max_offset_y || *stage.max_offset_y >= 0,
              "a placement stage's max_offset_y is negative or not a number");
    KG_VERIFY(stage.strategy <= 4, "a placement stage names an unknown strategy");
    return {};
}

}  // namespace kg::chart
