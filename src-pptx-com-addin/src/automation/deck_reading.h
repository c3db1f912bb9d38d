// Read-only views of the open presentations for outside callers, and the
// target lookups every tool operation shares:
//   resolve_presentation  "presentation" (FullName or Name), else the active one
//   resolve_slide         "slide_id", else the 1-based "index"
//   resolve_slide_target  the two together
//   inspect_shape         one shape as a ShapeSummary
// The readers of what a shape holds degrade to null or leave a key out rather
// than fail; caps bound a reply: 20,000 characters and 500 runs per text,
// 75 × 75 cells and 20,000 characters per table, 256 characters per tag.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

// The first presentation whose FullName, else whose Name, equals `name`
// byte for byte; the others examined are released.
std::optional<ComPtr<IDispatch>> find_presentation_by_name(std::vector<ComPtr<IDispatch>> presentations,
                                                           std::string_view name);
OpResult<std::vector<ComPtr<IDispatch>>> open_presentations(IDispatch* application);
OpResult<ComPtr<IDispatch>> resolve_presentation(IDispatch* application, const Json& args);
OpResult<ComPtr<IDispatch>> resolve_slide(IDispatch* presentation, const Json& args);
// Both: the presentation the arguments name and the slide in it.
struct SlideTarget {
    ComPtr<IDispatch> presentation, slide;
};
OpResult<SlideTarget> resolve_slide_target(IDispatch* application, const Json& args);

// Shape content readers.
std::optional<Json> inspect_shape_text_runs(IDispatch* shape, bool with_runs);
std::optional<Json> read_shape_table(IDispatch* shape);
Json read_shape_tags(IDispatch* shape);
Json read_visible_flag(IDispatch* object);

OpResult<Json> inspect_shape(IDispatch* shape, bool with_runs);
OpResult<Json> slide_size_json(IDispatch* presentation);

// The operations.
OpResult<Json> list_presentations_op(IDispatch* application);
OpResult<Json> inspect_document_op(IDispatch* application, const Json& args);
OpResult<Json> inspect_slide_op(IDispatch* application, const Json& args);

// RenderSlide: the slide as a PNG picture "width" (16 to 4096, default
// 1280) pixels wide in this user's private render folder (render_folder_in).
OpResult<Json> render_slide_op(IDispatch* application, const Json& args);

}  // namespace kg::addin
