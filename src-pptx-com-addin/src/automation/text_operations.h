// Text operations of outside callers: AddTextBox and ReplaceText.
#pragma once

#include "base/json.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<Json> add_text_box_op(IDispatch* application, const Json& args);
OpResult<Json> replace_text_op(IDispatch* application, const Json& args);
// InsertTable: rows × cols (1 to 75 each) at x, y (50, 100) of w × h
// (cols × 100, rows × 30), filled from "data" (rows of cell values: null
// leaves a cell, a string is its text, anything else its JSON text).
OpResult<Json> insert_table_op(IDispatch* application, const Json& args);

}  // namespace kg::addin
