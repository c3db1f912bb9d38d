// Operations that add or change shapes: AddShape (a preset autoshape),
// AddLine, InsertPicture (a local picture file), DuplicateShapes and
// SetText. Each checks its arguments before its one undo entry.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<Json> add_shape_op(IDispatch* application, const Json& args);
OpResult<Json> add_line_op(IDispatch* application, const Json& args);
OpResult<Json> insert_picture_op(IDispatch* application, const Json& args);
OpResult<Json> duplicate_shapes_op(IDispatch* application, const Json& args);
OpResult<Json> set_text_op(IDispatch* application, const Json& args);

}  // namespace kg::addin
