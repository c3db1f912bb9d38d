// REGEXTEST, REGEXEXTRACT and REGEXREPLACE (rows of the text table).
#pragma once

#include "functions/function_call.h"

namespace cellforge {

Value fn_regextest(FunctionArgs args, FunctionContext& context);
Value fn_regexextract(FunctionArgs args, FunctionContext& context);
Value fn_regexreplace(FunctionArgs args, FunctionContext& context);

}  // namespace cellforge
