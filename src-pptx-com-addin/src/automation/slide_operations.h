// Operations on whole slides: move, show, delete, add, duplicate, hide;
// and the deletion of shapes. Each resolves its presentation (and slide),
// checks its arguments, then opens one undo entry before its first change
// (GoToSlide only navigates and opens none).
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<Json> move_slide_op(IDispatch* application, const Json& args);
OpResult<Json> go_to_slide_op(IDispatch* application, const Json& args);
OpResult<Json> delete_slide_op(IDispatch* application, const Json& args);
OpResult<Json> delete_shapes_op(IDispatch* application, const Json& args);
OpResult<Json> add_slide_op(IDispatch* application, const Json& args);
OpResult<Json> duplicate_slide_op(IDispatch* application, const Json& args);
OpResult<Json> set_slide_hidden_op(IDispatch* application, const Json& args);
// SetNotes: "text" (at most 100,000 characters; empty clears) into the last
// body placeholder of the slide's notes page.
OpResult<Json> set_notes_op(IDispatch* application, const Json& args);

}  // namespace kg::addin
