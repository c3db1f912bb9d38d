// The per-item steps of list requests and the walks over the host's
// collections: each item either yields its value or stops the walk with
// the first bad item's error, which the caller returns. Nothing on the
// slide changes.
//
// Argument readers (code "invalid_args"): writes {path, value} (a null
// value counts as present), text runs (CR LF, then LF, become CR) and
// shape ids (whole JSON numbers held as integers, above 0 and below 2^63).
// Collection walks call Item(i) from `first` to `last` and stop at the
// first failed call.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

struct PathWrite {
    std::string path;
    Json value;
};

OpResult<std::vector<PathWrite>> read_write_items(const Json& items);
OpResult<std::vector<std::string>> read_run_texts(const Json& items);
// `message` names the list in the refusal: "every shape id is a positive
// whole number" for `shape_ids`, "every id is a shape id from
// inspect_slide" for the slide commands.
OpResult<std::vector<std::int64_t>> read_shape_id_items(const Json& items, std::string_view message);

// The host's paragraph breaks: each CR LF, then each remaining LF, one CR.
std::string to_powerpoint_breaks(std::string_view text);

// Walks; errors with code "powerpoint" and the call's text.
OpResult<std::vector<double>> walk_shape_ids(IDispatch* collection, std::int32_t first, std::int32_t last);
OpResult<std::vector<ComPtr<IDispatch>>> walk_items(IDispatch* collection, std::int32_t first, std::int32_t last);
OpResult<std::vector<double>> walk_member_numbers(IDispatch* collection, std::int32_t first, std::int32_t last,
                                                  std::string_view member);
OpResult<std::vector<std::string>> walk_names(IDispatch* collection, std::int32_t first, std::int32_t last);
// (slide id, shape id) of each shape, from its Parent's SlideID and its Id.
OpResult<std::vector<std::pair<double, double>>> walk_shapes_with_slide(IDispatch* collection, std::int32_t first,
                                                                       std::int32_t last);

}  // namespace kg::addin
