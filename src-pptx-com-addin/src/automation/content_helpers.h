// Helpers of the edit operations: shapes of a slide found by id, replies
// naming a slide or a new shape, a text or formatted runs written into a
// text range, font keys, and the preset shape names.
//
// Text content: "runs" (1 to 500 {text, font keys}) wins over "text"; font
// keys: "font" (1 to 128 bytes), "size" (1 to 4000), "bold", "italic",
// "underline", "colour" (else "color") as "#RRGGBB".
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

struct ShapesById {
    std::vector<ComPtr<IDispatch>> shapes;
    std::vector<std::int32_t> positions;  // 1-based in the slide's Shapes
};
// In the order of the ids (repeats kept); "not_found" names the first missing id.
OpResult<ShapesById> find_shapes_by_id(IDispatch* slide, const std::vector<std::int64_t>& ids);

OpResult<Json> slide_ref_json(IDispatch* slide);
OpResult<Json> shape_created_reply(IDispatch* slide, IDispatch* shape);

OpResult<void> apply_font_args(IDispatch* font, const Json& object);
// The number of runs written (1 for a plain text).
OpResult<std::size_t> write_text_content(IDispatch* text_range, const Json& args);

std::optional<std::int32_t> autoshape_type_of_preset(std::string_view name);
// The 50 preset names in table order, joined with ", ".
std::string preset_name_list();

}  // namespace kg::addin
