// VALUETOTEXT and ARRAYTOTEXT: values written as text, plainly or as formula
// literals (strict form: texts quoted, arrays in braces).
#include <string>

#include "components/functions/text/delimiters.h"
#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"

namespace kg::sheet {

namespace {

std::string value_as_text(const Value& value, bool strict) {
    if (value.is_number()) return format_number_general(value.as_number());
    if (value.is_error()) return std::string(cell_error_text(value.as_error()));
    if (value.is_text()) {
        if (!strict) return value.as_text();
        std::string out = "\"";
        for (char c : value.as_text()) {
            if (c == '"') out += '"';
            out += c;
        }
        return out + "\"";
    }
    const ValueOr<std::string> text = value_to_text_or_error(value);
    return text.ok() ? text.value() : std::string();
}

}  // namespace

Value fn_valuetotext(FunctionArgs args, FunctionContext&) {
    const ValueOr<int> format = zero_one_arg(args, 1);
    if (!format.ok()) return finish_result(format.error());
    if (args.empty()) return finish_result(CellError::Value);
    return finish_result(text_value(value_as_text(value_to_scalar(args[0].value), format.value() == 1)));
}

Value fn_arraytotext(FunctionArgs args, FunctionContext&) {
    const ValueOr<int> format = zero_one_arg(args, 1);
    if (!format.ok()) return finish_result(format.error());
    if (args.empty()) return finish_result(CellError::Value);
    const bool strict = format.value() == 1;
    const SharedArray array = array_arg(args[0].value);
    std::string out = strict ? "{" : "";
    for (std::uint64_t r = 0; r < array->rows; ++r) {
        for (std::uint64_t c = 0; c < array->cols; ++c) {
            const std::uint64_t i = r * array->cols + c;
            if (i >= array->data.size()) break;
            if (i > 0) out += !strict ? ", " : (c == 0 ? ";" : ",");
            out += value_as_text(array->data[i], strict);
            if (out.size() > text_support::kMaxTextBytes) return finish_result(CellError::Value);
        }
    }
    if (strict) out += "}";
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
