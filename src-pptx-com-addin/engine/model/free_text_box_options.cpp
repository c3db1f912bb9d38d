/*
 * Reads the `multilines` items of a document into a vector of FreeTextBoxOptions. Hidden and
 * textless items get an entry too, so a box's place in the vector equals its `index`, and whether
 * it is drawn is left to drawn().
 */
#include "src-pptx-com-addin/engine/model/free_text_box_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

FreeTextBoxOptions read_free_text_box(const Json& item, std::size_t index) {
    FreeTextBoxOptions o;
    o.index = index;
    o.id = json_string(json_member(item, "id"));
    o.hidden = json_is_false(json_member(item, "visible"));
    o.text = json_string(json_member(item, "text"));
    o.left = json_number(json_member(item, "leftXPercentage"));
    o.top = json_number(json_member(item, "topYPercentage"));
    o.full_chart = json_text(json_member(item, "positionRelativeTo")) == "fullChart";
    o.font_size = json_number(json_member(item, "fontSize"));
    o.font_family = json_string(json_member(item, "fontFamily"));
    o.text_align = json_string(json_member(item, "textAlign"));
    o.width = json_number(json_member(item, "width"));
    return o;
}

std::vector<FreeTextBoxOptions> read_free_text_boxes(const Json& document) {
    std::vector<FreeTextBoxOptions> boxes;
    const Json& items = json_member(document, "multilines");
    if (!items.is_array()) return boxes;
    boxes.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) boxes.push_back(read_free_text_box(items[i], i));
    return boxes;
}

const FreeTextBoxOptions* find_free_text_box(const std::vector<FreeTextBoxOptions>& boxes, std::string_view id) {
    // A box without an id matches no search, not even one for an empty text. The returned pointer
    // refers into `boxes`, so it must not be used after that vector grows or goes away.
    for (const FreeTextBoxOptions& box : boxes)
        if (box.id == id) return &box;
    return nullptr;
}

}  // namespace kg::chart
