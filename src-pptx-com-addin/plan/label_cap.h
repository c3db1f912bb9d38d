// The data-label cap applied to the lists the add-in works with: the
// engine's choice of which data labels to keep (at most 200, whole groups)
// turned into the ids to hide (each dropped label with its background and
// lead line), applied to a render plan, and the notice the overlay shows.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/engine/drawing/chart_drawing.h"
#include "src-pptx-com-addin/engine/placement/label_cap.h"
#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

struct LabelCapOutcome {
    std::size_t kept = 0;
    std::size_t total = 0;
    std::unordered_set<std::string> hidden;
};

// A data-label id read with its place in the list it came from.
struct DataLabelReading {
    std::size_t position = 0;
    std::string id;
    chart::DataLabelKey key;
    friend bool operator==(const DataLabelReading&, const DataLabelReading&) = default;
};
// The data-label ids among `ids` ("dataLabel-" and its numbers), each read
// with its position in `ids`, counted over every id.
std::vector<DataLabelReading> data_label_readings(const std::vector<std::string_view>& ids);

// Adds the leading ids, then for each label id whose flag is clear (as many
// as the shorter list) "dataLabel-R", "dataLabelBackground-R" and
// "leadline-R" with R the id after "dataLabel-", then the trailing ids.
void add_data_label_companions(std::unordered_set<std::string>& set, const std::vector<std::string>* leading,
                               const std::vector<std::string>& label_ids, const std::vector<bool>& flags,
                               const std::vector<std::string>* trailing);

// The names of the plan's records of kind 3 (text boxes), in plan order.
std::vector<std::string_view> names_of_kind_3(const RenderPlan& records);

// The drawing's data labels ("dataLabel-" elements, shown or not) and how
// many of them the engine's label cap left out. A label the placement left
// unshown (it would stand on another, or found no room) is no cap's doing.
struct DataLabelTally {
    std::size_t total = 0;
    std::size_t over_cap = 0;
};
DataLabelTally data_label_tally(const chart::ChartDrawing& drawing);
// (kept, total) when the drawing lists more than 200 data labels and the
// engine's cap left some of them out: kept is every label the cap did not
// take away, shown or left unshown by the placement.
std::optional<std::pair<std::size_t, std::size_t>> engine_label_cap_counts(const chart::ChartDrawing& drawing);
// The cap's (kept, total) when the add-in capped the drawn labels of a
// drawing (`capped_kept` of `capped_total` kept) that lists `listed` data
// labels: the total is every label listed, and only the labels this cap took
// away are not kept.
std::pair<std::size_t, std::size_t> counts_after_cap(std::size_t listed, std::size_t capped_kept,
                                                     std::size_t capped_total);
// The cap over ids in list order; none when no cap is needed.
std::optional<LabelCapOutcome> label_cap_of_ids(const std::vector<std::string_view>& ids);
// Caps the plan's text boxes and removes what the cap hides.
std::optional<std::pair<std::size_t, std::size_t>> cap_plan_labels(RenderPlan& plan);
// The id up to its first "#" (look suffixes cut off) is in `hidden`.
bool id_hidden_by_cap(const std::unordered_set<std::string>& hidden, std::string_view id);
std::string label_cap_notice(std::size_t kept, std::size_t total);

}  // namespace kg::addin::plan
