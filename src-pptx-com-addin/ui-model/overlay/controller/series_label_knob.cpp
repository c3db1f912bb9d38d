#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"

#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/engine/model/direct_label_options.h"

namespace kg::addin::overlay {

double series_label_knob_angle(const Json& document) {
    const bool horizontal = document.is_object() && document.value("orientation", Json()) == Json("horizontal");
    const bool right = chart::direct_labels_side(chart::read_direct_label_options(document)) == chart::Side::Right;
    return horizontal ? (right ? -90 : 90) : (right ? 180 : 0);
}

EditCommand toggle_direct_label_side_command(const Json& document) {
    const chart::Side side = chart::direct_labels_side(chart::read_direct_label_options(document));
    return make_change_property_command("directLabels.side", side == chart::Side::Right ? "left" : "right");
}

}  // namespace kg::addin::overlay
