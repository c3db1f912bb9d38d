// Repair of chart groups after a selection change: once per changed
// selection (the overlay's selected charts and the host's selected shapes),
// the scale link of the chart the selection left and of the chart now
// selected is settled, and the selected chart's group is put right when the
// user broke it (missing or added element shapes, an ungrouped chart).
#pragma once

#include <optional>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"

namespace kg::addin {

// The repair report {chart_ref, reason, shapes, created, deleted}, or
// nothing; errors are logged, never returned. `selected`: the host's
// selected shapes when the caller has them from a read with no host call
// since (the follow step's); read here otherwise.
std::optional<Json> repair_chart_groups(IDispatch* application, std::optional<SelectedShapeIds> selected = std::nullopt);
// Forgets the last selection and link (tests, teardown).
void reset_group_repair();

}  // namespace kg::addin
