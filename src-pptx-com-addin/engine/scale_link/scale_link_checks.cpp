// The parts of the scale link that need the chart model: whether a chart can
// share a scale, its primary value axis side, and whether its stored range
// holds its own data.
#include <cmath>
#include <tuple>

#include "src-pptx-com-addin/engine/axis/value_range.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

namespace kg::chart {
namespace {

std::optional<std::string> refusal_for(const std::optional<ChartModel>& model) {
    if (!model || model->pie_like || model->scatter_series || model->is_mekko ||
        model->mekko_widths) {
        return std::string(kNoValueAxisToShare);
    }
    if (model->stacking_mode == StackingMode::HundredPercent) {
        return std::string(kHundredPercentKeepsItsAxis);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> scale_link_refusal(const Json& document) {
    return refusal_for(build_chart_model(document));
}

std::uint8_t scale_link_orientation(const Json& document) {
    auto model = build_chart_model(document);
    if (refusal_for(model)) return 2;
    return model->horizontal ? 1 : 0;
}

std::optional<std::string> primary_value_axis_side(const Json& document) {
    auto model = build_chart_model(document);
    if (!model) return std::nullopt;
    return std::string(side_name(model->axes.primary));
}

// Compares the settings as written, with their number kind (1 and 1.0
// differ), which the typed axis options do not keep.
bool value_axis_settings_differ(const Json& a, const Json& b) {
    auto side = primary_value_axis_side(b);
    if (!side) return false;
    for (const char* key : {"customMin", "customMax", "customTickInterval", "preferredTickInterval"}) {
        const Json& va = json_path(a, {"axes", *side, "labels", key});
        const Json& vb = json_path(b, {"axes", *side, "labels", key});
        bool na = va.is_number();
        bool nb = vb.is_number();
        if (na != nb) return true;
        if (na && !strict_equal(va, vb)) return true;
    }
    return false;
}

}  // namespace kg::chart
