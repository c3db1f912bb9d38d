// What the add-in remembers of the selected chart between two passes of
// this thread, so that its own changes are told from the user's: the
// selected chart's snapshot and its last known size as the add-in left
// them, and the scale-link key of the chart selected before (its link is
// checked again once the selection moves on). Three cells of this thread's
// session; each is replaced in one step after the host was read, and never
// cleared otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/reconcile.h"

namespace kg::addin {

// The single selected chart's group size; `valid` false: nothing known.
struct SelectedChartSize {
    bool valid = false;
    std::int64_t id = 0;  // the group's Id
    double width = 0, height = 0;  // points, as read
    friend bool operator==(const SelectedChartSize&, const SelectedChartSize&) = default;
};

// The slide of a scale-linked chart and its document's scaleLink id.
struct ScaleLinkKey {
    std::int64_t slide_id = 0;
    std::string link_id;
    friend bool operator==(const ScaleLinkKey&, const ScaleLinkKey&) = default;
};

// Replaces the snapshot cell with the single selected chart's snapshot
// (the chart the overlay holds as selected on the shown slide, else the
// host's selection), or empties it when there is none or it cannot be read.
void remember_selected_chart_snapshot(IDispatch* application);
std::optional<ChartSnapshot> copy_selected_chart_snapshot();
// Sets the cell as it stands.
void store_selected_chart_snapshot(std::optional<ChartSnapshot> snapshot);

// (Width, Height) of the size cell when it is valid and of that group Id.
std::optional<std::pair<double, double>> cached_selected_chart_size(std::int64_t id);
void remember_selected_chart_size(const SelectedChartSize& size);

std::optional<ScaleLinkKey> last_scale_link_key();
// None empties the cell.
void remember_scale_link_key(const std::optional<ScaleLinkKey>& key);

}  // namespace kg::addin
