/*
 * Holds an unforced relayout back according to the duration and start time of the last one, and
 * records each relayout once it ends.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint_budget.h"

#include <algorithm>

namespace kg::addin::overlay {

std::int32_t blueprint_relayout_wait(BlueprintStats& b, double now_ms, bool force) {
    if (force) return 0;
    if (b.last_layout_ms > 24) {
        b.pending = true;
        return 90;  // also when one is pending: the slow layout's wait starts again
    }
    // After a 10 ms layout started at 100, an unforced call is postponed until 120; before any
    // layout is counted this wait is skipped.
    if (b.layouts > 0 && now_ms - b.layout_at_ms < std::max(2 * b.last_layout_ms, 4.0)) {
        if (b.pending) return -1;
        b.pending = true;
        return 12;
    }
    return 0;
}

void note_blueprint_relayout(BlueprintStats& b, double started_ms, double ended_ms) {
    b.layouts += 1;
    b.last_layout_ms = ended_ms - started_ms;
    b.max_layout_ms = std::max(b.max_layout_ms, b.last_layout_ms);
    b.total_layout_ms += b.last_layout_ms;
    b.layout_at_ms = started_ms;
    b.pending = false;
}

}  // namespace kg::addin::overlay
