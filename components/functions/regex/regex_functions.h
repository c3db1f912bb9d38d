// REGEXTEST, REGEXEXTRACT and REGEXREPLACE (rows of the text table).
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

Value fn_regextest(FunctionArgs args, FunctionContext& context);
Value fn_regexextract(FunctionArgs args, FunctionContext& context);
Value fn_regexreplace(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
