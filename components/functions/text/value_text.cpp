// VALUETOTEXT and ARRAYTOTEXT: values written as text, plainly or as formula
// literals (strict form: texts quoted, arrays in braces).
#include <algorithm>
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
    // Every cell adds its separator, one byte at least: the cells past a
    // whole column's block are written one by one only as far as the
    // longest text allows.
    const std::uint64_t cols = std::max<std::uint64_t>(1, array_grid_shape(*array).second);
    std::uint64_t at = 0;
    const auto add = [&](const Value& v, std::uint64_t count) {
        const std::string text = value_as_text(v, strict);
        for (std::uint64_t n = 0; n < count; ++n, ++at) {
            if (at > 0) out += !strict ? ", " : (at % cols == 0 ? ";" : ",");
            out += text;
            if (out.size() > text_support::kMaxTextBytes) return false;
        }
        return true;
    };
    if (!walk_array_runs(*array, [&](const Value& v) { return add(v, 1); }, add)) return finish_result(CellError::Value);
    if (strict) out += "}";
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
