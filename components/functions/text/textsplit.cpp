// TEXTSPLIT: a text cut into a grid at column and row delimiters.
#include <algorithm>

#include "components/functions/text/delimiters.h"
#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"

namespace kg::sheet {

using namespace text_delimiters;

// Cuts the text into lines at the row delimiters, then each line into cells at the column
// delimiters, and pads short lines to the widest.
Value fn_textsplit(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::u32string> text = text_support::chars_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    std::vector<std::u32string> columns;
    std::vector<std::u32string> rows_at;
    // An omitted column delimiter leaves the list empty, which allows splitting into rows only.
    if (arg_given(args, 1)) {
        auto d = delimiter_texts(args[1].value);
        if (!d.ok()) return finish_result(d.error());
        columns = std::move(d.value());
    }
    if (arg_given(args, 2)) {
        auto d = delimiter_texts(args[2].value);
        if (!d.ok()) return finish_result(d.error());
        rows_at = std::move(d.value());
    }
    const auto non_empty = [](const std::vector<std::u32string>& list) {
        return std::any_of(list.begin(), list.end(), [](const auto& d) { return !d.empty(); });
    };
    // One non-empty delimiter in either list is enough.
    if (!non_empty(columns) && !non_empty(rows_at)) return finish_result(CellError::Value);
    const ValueOr<bool> ignore_empty = bool_arg_or(args, 3, false);
    if (!ignore_empty.ok()) return finish_result(ignore_empty.error());
    std::int64_t match_mode = 0;
    if (args.size() > 4) {
        const ValueOr<std::int64_t> m = integer_arg(args, 4);
        if (!m.ok()) return finish_result(m.error());
        match_mode = m.value();
    }
    if (match_mode != 0 && match_mode != 1) return finish_result(CellError::Value);
    // Without pad_with, the gaps are filled with #N/A.
    const Value pad = arg_given(args, 5) ? value_to_scalar(args[5].value) : Value::error(CellError::NA);
    const bool fold = match_mode == 1;

    std::vector<std::vector<std::u32string>> grid;
    // With "," for columns and ";" for rows, "a,b;c" becomes {a, b} and {c}; the width is 2, so
    // the second row gets one pad.
    for (const std::u32string& line : split_at_delimiters(text.value(), rows_at, fold)) {
        if (ignore_empty.value() && line.empty()) continue;
        std::vector<std::u32string> cells = split_at_delimiters(line, columns, fold);
        if (ignore_empty.value()) {
            std::erase_if(cells, [](const std::u32string& c) { return c.empty(); });
            // A line that held nothing but empty cells disappears instead of becoming a row of
            // pads.
            if (cells.empty()) continue;
        }
        grid.push_back(std::move(cells));
    }
    // Reached, for example, when ignore_empty has dropped all the lines.
    if (grid.empty()) return finish_result(CellError::Calc);
    std::size_t width = 1;
    for (const auto& r : grid) width = std::max(width, r.size());
    // Multiplied as doubles so that the product cannot wrap, and tested ahead of the reserve.
    if (static_cast<double>(grid.size()) * static_cast<double>(width) > 10'000'000)
        return finish_result(CellError::Num);
    std::vector<Value> values;
    values.reserve(grid.size() * width);
    for (const auto& r : grid) {
        for (const auto& cell : r) values.push_back(text_value(text_support::to_utf8(cell)));
        // Padding on the right keeps the row-major list at exactly rows times width values, the
        // shape passed to array_result.
        for (std::size_t i = r.size(); i < width; ++i) values.push_back(pad);
    }
    return array_result(grid.size(), width, std::move(values));
}

}  // namespace kg::sheet
