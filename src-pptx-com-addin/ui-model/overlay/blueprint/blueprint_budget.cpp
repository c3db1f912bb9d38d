/*
 * Lays out resized chart previews again without letting slow layouts pile up. refresh_blueprint
 * looks for a stale preview, asks blueprint_relayout_wait whether to go ahead, and after the pass
 * reports its times to note_blueprint_relayout. Those times, kept in BlueprintStats, set the wait
 * for the next call, so the same stats object must be passed each time.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint/blueprint_budget.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::overlay {

std::int32_t blueprint_relayout_wait(BlueprintStats& b, double now_ms, bool force) {
    if (force) return 0;
    if (b.last_layout_ms > 24) {
        b.pending = true;
        return 90;  // also when one is pending: the slow layout's wait starts again
    }
    // Example: a layout started at 1000 ms and took 10 ms, so the next may start from 1020 ms. A
    // call at 1015 gets 12, a further one at 1017 gets -1 because the timer is running, and one at
    // 1020 gets 0.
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
    // The start is stored, not the end, because the wait above is measured from it.
    b.layout_at_ms = started_ms;
    b.pending = false;
}

namespace {

const BlueprintWantedSize* blueprint_budget_wanted(const std::vector<BlueprintWantedSize>& wanted, const ChartPreview& p) {
    for (const BlueprintWantedSize& w : wanted)
        if (w.chart_id == p.chart_key) return w.first > 0 && w.second > 0 ? &w : nullptr;
    return nullptr;
}

bool blueprint_budget_stale(const ChartPreview& p, const BlueprintWantedSize* w) {
    return w && !(std::fabs(p.width_pt - w->first) < 0.05 && std::fabs(p.height_pt - w->second) < 0.05);
}

}  // namespace

BlueprintRefresh refresh_blueprint(BlueprintStats& b, const std::vector<BlueprintWantedSize>& wanted, bool force,
                                   const std::function<double()>& now_ms, const PreviewRelayout& relayout,
                                   const std::function<void(const std::string&)>& log) {
    BlueprintRefresh out;
    const double t0 = now_ms();
    // `first` equal to the number of previews means that none is stale.
    std::size_t first = b.previews.size();
    for (std::size_t i = 0; i < b.previews.size() && first == b.previews.size(); ++i)
        if (blueprint_budget_stale(b.previews[i], blueprint_budget_wanted(wanted, b.previews[i]))) first = i;
    if (first == b.previews.size()) {
        b.pending = false;
        return out;
    }
    if (const std::int32_t wait = blueprint_relayout_wait(b, t0, force); wait != 0) {
        // At -1 timer_ms stays empty, so the caller leaves the running timer alone.
        if (wait > 0) out.timer_ms = std::uint32_t(wait);
        return out;
    }
    for (std::size_t i = first; i < b.previews.size(); ++i) {
        ChartPreview& p = b.previews[i];
        const BlueprintWantedSize* w = blueprint_budget_wanted(wanted, p);
        if (!blueprint_budget_stale(p, w)) continue;
        Result<std::shared_ptr<const chart::ChartDrawing>> drawing = relayout(p, w->first, w->second);
        // The size changes only together with the drawing, so a failed preview remains stale and
        // is tried again on a later refresh.
        if (drawing.ok() && drawing.value()) {
            p.drawing = std::move(drawing.value());
            p.width_pt = w->first;
            p.height_pt = w->second;
        } else if (log) {
            log("blueprint: layout failed: " + (drawing.ok() ? std::string("no drawing") : drawing.error().message));
        }
    }
    note_blueprint_relayout(b, t0, now_ms());
    out.laid_out = true;
    return out;
}

}  // namespace kg::addin::overlay
