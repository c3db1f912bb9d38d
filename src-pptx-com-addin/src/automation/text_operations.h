// Text operations of outside callers: AddTextBox and ReplaceText.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<Json> add_text_box_op(IDispatch* application, const Json& args);
OpResult<Json> replace_text_op(IDispatch* application, const Json& args);

}  // namespace kg::addin
