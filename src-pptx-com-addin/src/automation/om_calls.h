// Object-model calls of the tool operations, each turning a failure into
// the "powerpoint" OpError: member reads as objects, numbers (truncated to
// integers with saturation, NaN giving 0) and texts, method calls with
// 32-bit integer arguments, and property writes of an integer, a double
// or a text. PowerPoint's true and false are the integers -1 and 0.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

OpResult<ComPtr<IDispatch>> om_get(IDispatch* object, std::string_view member);
// A method or indexed member called with 32-bit integer arguments.
OpResult<ComPtr<IDispatch>> om_call(IDispatch* object, std::string_view member, std::initializer_list<std::int32_t> args);
OpResult<ComPtr<IDispatch>> om_call_args(IDispatch* object, std::string_view member, const std::vector<VARIANT>& args);
OpResult<double> om_f64(IDispatch* object, std::string_view member);
OpResult<std::int64_t> om_i64(IDispatch* object, std::string_view member);
OpResult<std::int32_t> om_i32(IDispatch* object, std::string_view member);
OpResult<std::string> om_text(IDispatch* object, std::string_view member);
// A call whose answer is not used.
OpResult<void> om_run(IDispatch* object, std::string_view member, const std::vector<VARIANT>& args = {});
OpResult<void> om_put_i32(IDispatch* object, std::string_view member, std::int32_t value);
OpResult<void> om_put_f64(IDispatch* object, std::string_view member, double value);
OpResult<void> om_put_text(IDispatch* object, std::string_view member, std::string_view value);
// Walks "TextFrame.TextRange": every segment a member read.
OpResult<ComPtr<IDispatch>> om_path(IDispatch* object, std::string_view path);

// Collection items 1..Count (Count clamped to 32 bits).
OpResult<std::vector<ComPtr<IDispatch>>> om_items(IDispatch* collection);

inline constexpr std::int32_t kTrue = -1, kFalse = 0;

}  // namespace kg::addin
