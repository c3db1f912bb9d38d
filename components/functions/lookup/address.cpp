// ADDRESS: a cell address as text, A1 or R1C1, absolute or relative parts,
// optionally behind a sheet name.
#include <cmath>
#include <string>

#include "components/core/cell_ref.h"
#include "components/functions/lookup/lookup_functions.h"
#include "components/functions/util/args.h"
#include "components/functions/util/sheet_names.h"

namespace kg::sheet {

// Builds a cell address as text from numbers, without looking at any cell. The arguments are
// converted in order, so the first failed conversion of the first four is returned before the
// range check gives #VALUE!. The sheet name is read last, once the address itself is complete.
Value fn_address(FunctionArgs args, FunctionContext&) {
    const auto row_number = number_arg(args, 0);
    if (!row_number.ok()) return finish_result(row_number.error());
    const auto col_number = number_arg(args, 1);
    if (!col_number.ok()) return finish_result(col_number.error());
    const double row = std::trunc(row_number.value());
    const double col = std::trunc(col_number.value());

    std::int64_t abs_num = 1;
    if (arg_given(args, 2)) {
        const auto n = integer_arg(args, 2);
        if (!n.ok()) return finish_result(n.error());
        abs_num = n.value();
    }
    bool a1 = true;
    if (arg_given(args, 3)) {
        const auto b = bool_arg(args, 3);
        if (!b.ok()) return finish_result(b.error());
        a1 = b.value();
    }
    // The ranges are tested on the doubles, before the casts below, and in negated form so that
    // NaN fails too. A row of 0.5 has been cut to 0 and is refused.
    if (!(row >= 1 && row <= 1'048'576) || !(col >= 1 && col <= 16'384) || abs_num < 1 || abs_num > 4)
        return finish_result(CellError::Value);

    // 1 fixes both parts, 2 only the row, 3 only the column, 4 neither.
    const bool abs_row = abs_num == 1 || abs_num == 2;
    const bool abs_col = abs_num == 1 || abs_num == 3;
    const auto r = static_cast<std::uint32_t>(row);
    const auto c = static_cast<std::uint32_t>(col);
    std::string address;
    if (a1) {
        if (abs_col) address += '$';
        // column_letters counts from 0, so column 1 is passed as 0.
        address += column_letters(c - 1);
        if (abs_row) address += '$';
        address += std::to_string(r);
    } else {
        // Row 2, column 3 with abs_num 3 gives R[2]C3.
        address += abs_row ? "R" + std::to_string(r) : "R[" + std::to_string(r) + "]";
        address += abs_col ? "C" + std::to_string(c) : "C[" + std::to_string(c) + "]";
    }

    if (arg_given(args, 4)) {
        const auto sheet = text_arg(args, 4);
        if (!sheet.ok()) return finish_result(sheet.error());
        const std::string prefix = sheet.value().empty() ? std::string() : sheet_prefix_for_address(sheet.value());
        address = prefix + "!" + address;
    }
    return finish_result(text_value(std::move(address)));
}

}  // namespace kg::sheet
