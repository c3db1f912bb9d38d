#include "engine/model/size_key_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {

SizeKeyOptions read_size_key_options(const Json& document) {
    const Json& key = json_member(document, "sizeKey");
    SizeKeyOptions o;
    if (auto position = json_text(json_member(key, "position"))) o.position = std::string(*position);
    o.dock_order = json_number(json_member(key, "dockOrder"));
    o.font_size = json_number(json_path(key, {"text", "fontSize"}));
    const Json& spacing = json_member(key, "spacing");
    o.spacing_edge = json_number(json_member(spacing, "edge"));
    o.spacing_inner = json_number(json_member(spacing, "inner"));
    return o;
}

}  // namespace kg::engine
