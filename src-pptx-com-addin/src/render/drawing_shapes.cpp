#include "src-pptx-com-addin/src/render/drawing_shapes.h"

#include <utility>

#include "src-pptx-com-addin/plan/label_cap.h"
#include "src-pptx-com-addin/plan/render_plan.h"
#include "src-pptx-com-addin/host/log.h"

namespace kg::addin {

std::vector<ShapeSpec> capped_render_plan(const chart::ChartDrawing& drawing, double left, double top) {
    std::vector<ShapeSpec> specs = plan::build_render_plan(drawing, left, top, plan::stored_deck_plan_options());
    // The engine lists the data labels over its cap unshown; a drawing it
    // did not cap is capped here.
    std::optional<std::pair<std::size_t, std::size_t>> capped = plan::engine_label_cap_counts(drawing);
    if (!capped)
        if (const auto own = plan::cap_plan_labels(specs))
            capped = plan::counts_after_cap(plan::data_label_tally(drawing).total, own->first, own->second);
    if (capped)
        write_log("INFO", "data labels capped: " + std::to_string(capped->first) + " of " +
                              std::to_string(capped->second) + " drawn");
    return specs;
}

}  // namespace kg::addin
