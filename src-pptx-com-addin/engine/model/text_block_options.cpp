/*
 * Copies the typed members of one text block into a record, leaving absent ones empty so that each
 * user can apply its own default.
 */
#include "src-pptx-com-addin/engine/model/text_block_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

TextBlockOptions read_text_block_options(const Json& block) {
    TextBlockOptions o;
    o.visible = json_is_true(json_member(block, "visible"));
    if (auto text = json_text(json_member(block, "text"))) o.text = std::string(*text);
    o.font_size = json_number(json_member(block, "fontSize"));
    if (auto family = json_text(json_member(block, "fontFamily"))) o.font_family = std::string(*family);
    const Json& spacing = json_member(block, "spacing");
    o.spacing_edge = json_number(json_member(spacing, "edge"));
    o.spacing_inner = json_number(json_member(spacing, "inner"));
    o.rotation = json_number(json_member(block, "rotation"));
    // Absent and unreadable counts collapse to 0, the value for no cap, so an explicit 0 cannot be
    // told apart from a missing member.
    o.max_lines = json_whole(json_member(block, "maxLines")).value_or(0);
    return o;
}

}  // namespace kg::chart
