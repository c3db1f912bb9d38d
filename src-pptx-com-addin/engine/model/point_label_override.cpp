#include "engine/model/point_label_override.h"

#include "engine/json/json_read.h"

namespace kg::engine {

PointLabelOverride read_point_label_override(const Json& own) {
    PointLabelOverride o;
    if (const Json& visible = json_member(own, "visible"); visible.is_boolean()) o.visible = visible.get<bool>();
    o.text_label = json_string(json_member(own, "textLabel"));
    o.font_weight = json_string(json_member(own, "fontWeight"));
    o.font_style = json_string(json_member(own, "fontStyle"));
    o.text_decoration = json_string(json_member(own, "textDecoration"));
    return o;
}

}  // namespace kg::engine
