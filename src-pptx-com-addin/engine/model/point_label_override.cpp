/*
 * Reads a point's own label settings and lays its font members over the shared label style.
 */
#include "src-pptx-com-addin/engine/model/point_label_override.h"

#include <utility>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

PointLabelOverride read_point_label_override(const Json& own) {
    PointLabelOverride o;
    // Stays unset without a boolean, so a caller can tell "not said" from false.
    if (const Json& visible = json_member(own, "visible"); visible.is_boolean()) o.visible = visible.get<bool>();
    o.text_label = json_string(json_member(own, "textLabel"));
    o.font_weight = json_string(json_member(own, "fontWeight"));
    o.font_style = json_string(json_member(own, "fontStyle"));
    o.text_decoration = json_string(json_member(own, "textDecoration"));
    return o;
}

Json label_style_with_override(const Json& shared, const PointLabelOverride& point) {
    Json style = shared.is_object() ? shared : Json::object();
    // The pairs hold pointers to the optionals: the first dereference tests for a value, the
    // second takes the text. A shared "bold" becomes the point's "normal"; other members, such as
    // a size, remain.
    for (const auto& [name, value] : {std::pair{"fontWeight", &point.font_weight},
                                      std::pair{"fontStyle", &point.font_style},
                                      std::pair{"textDecoration", &point.text_decoration}})
        if (*value) style[name] = **value;
    return style;
}

}  // namespace kg::chart
