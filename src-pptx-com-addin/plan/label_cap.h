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
#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

struct LabelCapOutcome {
    std::size_t kept = 0;
    std::size_t total = 0;
    std::unordered_set<std::string> hidden;
};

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
