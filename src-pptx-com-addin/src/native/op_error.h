// OpError: the error of every native-chart operation, a fixed lower
// snake-case code and one English sentence. A failed object-model call
// becomes the code "powerpoint" with the call's own text.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

using OpError = kg::Error;

template <class T>
using OpResult = Result<T, OpError>;

OpError op_error_new(std::string_view code, std::string_view message);

// The "powerpoint" error of a failed object-model call (its code is dropped).
OpError powerpoint_error(ComError error);

// The two keys an outside caller receives: {"code": …, "message": …}.
Json op_error_json(const OpError& error);

}  // namespace kg::addin
