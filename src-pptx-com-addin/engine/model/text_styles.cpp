#include "src-pptx-com-addin/engine/model/text_styles.h"

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"

namespace kg::chart {

const Json& title_block_style(const ChartModel& model, std::string_view key) {
    return json_member(model.document, key);
}

const Json& axis_title_style(const ChartModel& model, Side side) {
    return json_path(model.document, {"axes", side_name(side), "axisTitle"});
}

const Json& totals_text_style(const ChartModel& model) { return json_path(model.document, {"annotations", "totals"}); }

const Json& free_text_style(const ChartModel& model, std::size_t index) {
    return json_element(json_member(model.document, "multilines"), index);
}

const Json& size_key_text_style(const ChartModel& model, std::string_view member) {
    return json_member(json_member(model.document, "sizeKey"), member);
}

}  // namespace kg::chart
