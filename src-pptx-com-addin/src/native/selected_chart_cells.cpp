/*
 * Keeps, per thread, what the add-in last knew of the selected chart, as three independent cells
 * in one struct of the thread's session. Setters overwrite a whole cell and getters hand out
 * copies, so a caller's value is not changed by a later store.
 */
#include "src-pptx-com-addin/src/native/selected_chart_cells.h"

#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/src/native/refit.h"

namespace kg::addin {

namespace {

struct SelectedChartCells {
    std::optional<ChartSnapshot> snapshot;
    SelectedChartSize size;
    std::optional<ScaleLinkKey> scale_link;
};

SelectedChartCells& selected_chart_cells() { return this_thread_part<SelectedChartCells>(); }

}  // namespace

void remember_selected_chart_snapshot(IDispatch* application) {
    // Starts empty, so when no chart is followed the store below clears the cell rather than
    // leaving the previous chart's snapshot.
    std::optional<ChartSnapshot> now;
    if (auto group = followed_chart_group(application)) now = chart_shape_snapshot(group->get());
    store_selected_chart_snapshot(std::move(now));
}

std::optional<ChartSnapshot> copy_selected_chart_snapshot() { return selected_chart_cells().snapshot; }

void store_selected_chart_snapshot(std::optional<ChartSnapshot> snapshot) {
    selected_chart_cells().snapshot = std::move(snapshot);
}

std::optional<std::pair<double, double>> cached_selected_chart_size(std::int64_t id) {
    const SelectedChartSize& s = selected_chart_cells().size;
    // The Id test keeps the size remembered for one group from being returned for another after
    // the selection moved.
    if (!s.valid || s.id != id) return std::nullopt;
    return std::pair{s.width, s.height};
}

void remember_selected_chart_size(const SelectedChartSize& size) { selected_chart_cells().size = size; }

std::optional<ScaleLinkKey> last_scale_link_key() { return selected_chart_cells().scale_link; }

void remember_scale_link_key(const std::optional<ScaleLinkKey>& key) { selected_chart_cells().scale_link = key; }

}  // namespace kg::addin
