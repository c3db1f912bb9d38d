// Formula evaluation over a small workbook: any formula text is evaluated at
// E6 of a sheet holding numbers, texts, a boolean and an error in A1:C4, and
// its display text is made. A second sheet, "Sheet2", holds numbers, texts and
// blanks down columns A and B, with a last value far down, so that whole-column
// references (A:A, Sheet2!B:B) and their array tails are reached across sheets.
// No crash, no hang, bounded memory.
#include <string>
#include <string_view>

#include "components/calc/eval/evaluator.h"
#include "components/core/cell_input.h"
#include "components/core/value.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"
#include "fuzz/fuzz_target.h"

namespace {

kg::sheet::Workbook eval_fuzz_small_workbook() {
    using namespace kg::sheet;
    Workbook wb = new_workbook();
    const char* inputs[4][3] = {{"1", "2.5", "north"},
                                {"-3", "1/15/2024", "TRUE"},
                                {"#N/A", "15%", "'7"},
                                {"1E+300", "", "south"}};
    for (std::uint32_t r = 0; r < 4; ++r) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            Cell cell;
            cell.value = parse_cell_input(inputs[r][c], wb.date_system).value;
            set_cell_at(*wb.sheet_mut(0), r, c, std::move(cell));
        }
    }
    Sheet second = new_sheet("Sheet2");
    const char* column_a[] = {"4", "", "x", "-2", "TRUE", "0.5"};
    const char* column_b[] = {"1", "2", "", "#DIV/0!", "y", "3"};
    for (std::uint32_t r = 0; r < 6; ++r) {
        for (std::uint32_t c = 0; c < 2; ++c) {
            const char* input = c == 0 ? column_a[r] : column_b[r];
            if (*input == '\0') continue;
            Cell cell;
            cell.value = parse_cell_input(input, wb.date_system).value;
            set_cell_at(second, r, c, std::move(cell));
        }
    }
    Cell far;
    far.value = parse_cell_input("7", wb.date_system).value;
    set_cell_at(second, 99999, 1, std::move(far));
    wb.push_sheet(std::move(second));
    return wb;
}

}  // namespace

KG_FUZZ_TARGET(sheet_eval) {
    // Formulas are at most 8,192 characters; longer inputs say nothing new.
    if (size > 16384) return 0;
    static const kg::sheet::Workbook workbook = eval_fuzz_small_workbook();
    const std::string text(reinterpret_cast<const char*>(data), size);
    kg::sheet::Value result;
    kg::sheet::run_with_eval_stack([&] { result = kg::sheet::evaluate_formula_text_at(workbook, 0, 5, 4, text); });
    if (!result.is_array()) (void)kg::sheet::value_display_text(result);
    return 0;
}
