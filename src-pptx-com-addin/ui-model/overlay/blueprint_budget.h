// The time budget of a resize preview's relayouts: laying a chart out again
// costs a full layout, so the pointer is kept responsive. After a relayout
// that took more than 24 ms the next one waits 90 ms; after a fast one
// another runs at once only when at least max(2 × its duration, 4 ms) have
// passed since it started, else after 12 ms. A forced relayout (the
// postponed one's timer, the release) ignores the budget.
#pragma once

#include <cstdint>

#include "src-pptx-com-addin/ui-model/overlay/blueprint_stats.h"

namespace kg::addin::overlay {

// What to do with a stale preview at `now_ms`: 0 lay it out now; otherwise
// it is postponed (`pending` set) and the delay timer is (re)started with
// that many milliseconds, or -1: postponed with the timer already running.
std::int32_t blueprint_relayout_wait(BlueprintStats& stats, double now_ms, bool force);
// A relayout that started at `started_ms` and ended at `ended_ms`: counted
// and timed; nothing is pending any more.
void note_blueprint_relayout(BlueprintStats& stats, double started_ms, double ended_ms);

}  // namespace kg::addin::overlay
