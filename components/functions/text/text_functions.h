// Implementations of the text table (places 228-275): joining, slicing,
// case, replacing, searching, splitting, values as text, character codes and
// number texts. The regular-expression rows are in regex/; every row is in
// text_rows.cpp.
#pragma once

#include "components/functions/function_call.h"

namespace kg::sheet {

// join.cpp
Value fn_concatenate(FunctionArgs args, FunctionContext& context);
Value fn_concat(FunctionArgs args, FunctionContext& context);
Value fn_textjoin(FunctionArgs args, FunctionContext& context);
// slice.cpp (the B forms share these)
Value fn_left(FunctionArgs args, FunctionContext& context);
Value fn_right(FunctionArgs args, FunctionContext& context);
Value fn_mid(FunctionArgs args, FunctionContext& context);
Value fn_len(FunctionArgs args, FunctionContext& context);
Value fn_replace(FunctionArgs args, FunctionContext& context);
// case.cpp
Value fn_lower(FunctionArgs args, FunctionContext& context);
Value fn_upper(FunctionArgs args, FunctionContext& context);
Value fn_proper(FunctionArgs args, FunctionContext& context);
Value fn_trim(FunctionArgs args, FunctionContext& context);
Value fn_clean(FunctionArgs args, FunctionContext& context);
Value fn_exact(FunctionArgs args, FunctionContext& context);
Value fn_t(FunctionArgs args, FunctionContext& context);
Value fn_text_unchanged(FunctionArgs args, FunctionContext& context);  // ASC, DBCS, JIS, PHONETIC
// substitute.cpp
Value fn_substitute(FunctionArgs args, FunctionContext& context);
Value fn_rept(FunctionArgs args, FunctionContext& context);
// find.cpp
Value fn_find(FunctionArgs args, FunctionContext& context);
Value fn_search(FunctionArgs args, FunctionContext& context);
// text_before_after.cpp, textsplit.cpp
Value fn_textbefore(FunctionArgs args, FunctionContext& context);
Value fn_textafter(FunctionArgs args, FunctionContext& context);
Value fn_textsplit(FunctionArgs args, FunctionContext& context);
// text_format.cpp: TEXT, bound by the evaluator (no catalogue row)
Value fn_text(FunctionArgs args, FunctionContext& context);
// value_text.cpp
Value fn_valuetotext(FunctionArgs args, FunctionContext& context);
Value fn_arraytotext(FunctionArgs args, FunctionContext& context);
// char_codes.cpp
Value fn_char(FunctionArgs args, FunctionContext& context);
Value fn_code(FunctionArgs args, FunctionContext& context);
Value fn_unichar(FunctionArgs args, FunctionContext& context);
Value fn_unicode(FunctionArgs args, FunctionContext& context);
// number_text.cpp
Value fn_value(FunctionArgs args, FunctionContext& context);
Value fn_numbervalue(FunctionArgs args, FunctionContext& context);
Value fn_fixed(FunctionArgs args, FunctionContext& context);
Value fn_dollar(FunctionArgs args, FunctionContext& context);  // also USDOLLAR
// bahttext.cpp
Value fn_bahttext(FunctionArgs args, FunctionContext& context);

}  // namespace kg::sheet
