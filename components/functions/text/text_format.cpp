// TEXT: a value shown under a number-format code, element-wise where either
// argument is an array. TEXT has no row of the catalogue; the evaluator binds
// the name and calls it with evaluated arguments like any registry function.
#include <algorithm>

#include "components/functions/text/text_functions.h"
#include "components/numfmt/format_render.h"

namespace kg::sheet {
namespace {

// An error in the value wins over one in the format, and either is returned before any rendering.
// A failure here stays in its own cell when the caller is building a grid.
Value text_of_pair(const Value& value, const Value& format, DateSystem ds) {
    if (value.is_error()) return value;
    if (format.is_error()) return format;
    const ValueOr<std::string> code = value_to_text_or_error(format);
    if (!code.ok()) return Value::error(code.error());
    const ValueOr<std::string> text = format_value_by_code_text(value, code.value(), ds);
    if (!text.ok()) return Value::error(text.error());
    return Value::text(text.value());
}

// A scalar counts as 1 x 1, so taking the maximum with the other argument's shape leaves that
// shape unchanged.
std::pair<std::uint64_t, std::uint64_t> text_arg_shape(const Value& v) {
    if (!v.is_array()) return {1, 1};
    return {v.as_array().rows, v.as_array().cols};
}

}  // namespace

Value fn_text(FunctionArgs args, FunctionContext& context) {
    if (args.size() != 2) return Value::error(CellError::Value);
    const Value& value = args[0].value;
    const Value& format = args[1].value;
    const DateSystem ds = context.uses_1904_dates() ? DateSystem::D1904 : DateSystem::D1900;
    // Two scalars give a scalar result and skip both the grid and the byte charge below.
    if (!value.is_array() && !format.is_array()) return text_of_pair(value, format, ds);
    const auto [r1, c1] = text_arg_shape(value);
    const auto [r2, c2] = text_arg_shape(format);
    // The grid spans the larger extent in each direction: values of 3 x 1 under formats of 1 x 4
    // give 3 x 4 results.
    const std::uint64_t rows = std::max(r1, r2), cols = std::max(c1, c2);
    // Tested ahead of the reserve, so an oversized grid renders no cell.
    if (rows * cols > kMaxArrayCells) return Value::error(CellError::Num);
    auto at = [](const Value& v, std::uint64_t r, std::uint64_t c) {
        return v.is_array() ? array_get_broadcast(v.as_array(), r, c) : v;
    };
    Array out{rows, cols, {}};
    out.data.reserve(rows * cols);
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (std::uint64_t c = 0; c < cols; ++c) {
            out.data.push_back(text_of_pair(at(value, r, c), at(format, r, c), ds));
            const Value& made = out.data.back();
            // Only texts are charged, by their byte length. One refused charge gives up the whole
            // grid as #CALC!, whereas an error from text_of_pair fills just its cell.
            if (made.is_text() && !context.charge_text_bytes(made.as_text().size())) return Value::error(CellError::Calc);
        }
    }
    return Value::array(std::move(out));
}

}  // namespace kg::sheet
