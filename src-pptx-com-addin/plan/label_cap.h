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

// (kept, total) when the drawing lists more than 200 data labels and shows
// fewer than all: the engine capped them already.
std::optional<std::pair<std::size_t, std::size_t>> engine_label_cap_counts(const chart::ChartDrawing& drawing);
// The cap over ids in list order; none when no cap is needed.
std::optional<LabelCapOutcome> label_cap_of_ids(const std::vector<std::string_view>& ids);
// Caps the plan's text boxes and removes what the cap hides.
std::optional<std::pair<std::size_t, std::size_t>> cap_plan_labels(RenderPlan& plan);
// The id up to its first "#" (look suffixes cut off) is in `hidden`.
bool id_hidden_by_cap(const std::unordered_set<std::string>& hidden, std::string_view id);
std::string label_cap_notice(std::size_t kept, std::size_t total);

}  // namespace kg::addin::plan
