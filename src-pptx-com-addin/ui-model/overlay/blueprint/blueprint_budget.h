// The time budget of a resize preview's relayouts: laying a chart out again
// costs a full layout, so the pointer is kept responsive. After a relayout
// that took more than 24 ms the next one waits 90 ms; after a fast one
// another runs at once only when at least max(2 × its duration, 4 ms) have
// passed since it started, else after 12 ms. A forced relayout (the
// postponed one's timer, the release) ignores the budget.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_stats.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_view.h"

namespace kg::addin::overlay {

// What to do with a stale preview at `now_ms`: 0 lay it out now; otherwise
// it is postponed (`pending` set) and the delay timer is (re)started with
// that many milliseconds, or -1: postponed with the timer already running.
std::int32_t blueprint_relayout_wait(BlueprintStats& stats, double now_ms, bool force);
// A relayout that started at `started_ms` and ended at `ended_ms`: counted
// and timed; nothing is pending any more.
void note_blueprint_relayout(BlueprintStats& stats, double started_ms, double ended_ms);

// The size (points) a chart's preview is wanted at now: the chart id with
// its width first and its height second.
using BlueprintWantedSize = ChartIdPair;
// One preview laid out again at a size: its new drawing.
using PreviewRelayout =
    std::function<Result<std::shared_ptr<const chart::ChartDrawing>>(const ChartPreview&, double width, double height)>;
struct BlueprintRefresh {
    std::optional<std::uint32_t> timer_ms;  // set the relayout timer to this
    bool laid_out = false;                  // the stale previews were laid out
};
// The previews laid out again for the sizes wanted now, within the budget:
// a preview without a wanted size (or a size not above 0) or within 0.05
// points of it in both directions is not stale; with none stale nothing is
// pending. Otherwise, unless forced, the budget may postpone the relayout
// (a timer asked for). Then every stale preview from the first one on is
// laid out again; a failure is logged ("blueprint: layout failed: ...")
// and keeps that preview as it was. The whole pass counts as one layout.
BlueprintRefresh refresh_blueprint(BlueprintStats& stats, const std::vector<BlueprintWantedSize>& wanted, bool force,
                                   const std::function<double()>& now_ms, const PreviewRelayout& relayout,
                                   const std::function<void(const std::string&)>& log);

}  // namespace kg::addin::overlay
