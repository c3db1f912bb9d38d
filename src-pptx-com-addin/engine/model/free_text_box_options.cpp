#include "engine/model/free_text_box_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {

FreeTextBoxOptions read_free_text_box(const Json& item) {
    FreeTextBoxOptions o;
    o.id = json_string(json_member(item, "id"));
    o.hidden = json_is_false(json_member(item, "visible"));
    o.text = json_string(json_member(item, "text"));
    o.left = json_number(json_member(item, "leftXPercentage"));
    o.top = json_number(json_member(item, "topYPercentage"));
    o.full_chart = json_text(json_member(item, "positionRelativeTo")) == "fullChart";
    o.font_size = json_number(json_member(item, "fontSize"));
    o.font_family = json_string(json_member(item, "fontFamily"));
    o.width = json_number(json_member(item, "width"));
    return o;
}

std::vector<FreeTextBoxOptions> read_free_text_boxes(const Json& document) {
    std::vector<FreeTextBoxOptions> boxes;
    const Json& items = json_member(document, "multilines");
    if (!items.is_array()) return boxes;
    boxes.reserve(items.size());
    for (const Json& item : items) boxes.push_back(read_free_text_box(item));
    return boxes;
}

}  // namespace kg::engine
