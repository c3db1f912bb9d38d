/*
 * Gathers the number formats that labels use from the totals, the data labels and the primary
 * range axis into one value.
 */
#include "src-pptx-com-addin/engine/model/label_number_formats.h"

#include "src-pptx-com-addin/engine/geometry/side.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

const Json& primary_range_axis_format(const Json& document) {
    const Json& axes = json_member(document, "axes");
    for (Side side : {Side::Left, Side::Right, Side::Bottom, Side::Top}) {
        const Json& axis = json_member(axes, side_name(side));
        // The first matching axis ends the search even when it has no `numberFormat`; the result
        // is then null.
        if (json_text(json_member(axis, "id")) == "primaryRange") return json_path(axis, {"labels", "numberFormat"});
    }
    return json_null();
}

}  // namespace

LabelNumberFormats label_number_formats(const Json& document) {
    const Json& labels = json_path(document, {"annotations", "dataLabels"});
    // The values are matched to the struct's fields by position, and all are Json, so a swapped
    // order would still compile.
    return {json_path(document, {"annotations", "totals", "numberFormat"}), json_member(labels, "numberFormat"),
            primary_range_axis_format(document), json_member(labels, "numberFormatAbsolute"),
            json_member(labels, "numberFormatPercentage")};
}

}  // namespace kg::chart
