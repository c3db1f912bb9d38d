#include "engine/model/label_number_formats.h"

#include "engine/geometry/side.h"
#include "engine/json/json_read.h"

namespace kg::engine {

LabelNumberFormats read_label_number_formats(const Json& document) {
    LabelNumberFormats o;
    const Json& totals = json_path(document, {"annotations", "totals"});
    const Json& labels = json_path(document, {"annotations", "dataLabels"});
    o.totals = json_member(totals, "numberFormat");
    o.data_labels = json_member(labels, "numberFormat");
    o.absolute = json_member(labels, "numberFormatAbsolute");
    o.percentage = json_member(labels, "numberFormatPercentage");
    const Json& axes = json_member(document, "axes");
    for (Side side : {Side::Left, Side::Right, Side::Bottom, Side::Top}) {
        const Json& axis = json_member(axes, side_name(side));
        if (json_text(json_member(axis, "id")) == "primaryRange") {
            o.primary_range_axis = json_path(axis, {"labels", "numberFormat"});
            break;
        }
    }
    return o;
}

}  // namespace kg::engine
