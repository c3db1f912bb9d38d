// Formula evaluation over a small workbook: any formula text is evaluated at
// E6 of a sheet holding numbers, texts, a boolean and an error in A1:C4, and
// its display text is made. No crash, no hang, bounded memory.
#include <string>
#include <string_view>

#include "calc/eval/evaluator.h"
#include "core/cell_input.h"
#include "core/value.h"
#include "engine/workbook/cell.h"
#include "engine/workbook/sheet_access.h"
#include "engine/workbook/workbook.h"
#include "fuzz_target.h"

namespace {

cellforge::Workbook small_workbook() {
    using namespace cellforge;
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
    return wb;
}

}  // namespace

KG_FUZZ_TARGET(sheet_eval) {
    // Formulas are at most 8,192 characters; longer inputs say nothing new.
    if (size > 16384) return 0;
    static const cellforge::Workbook workbook = small_workbook();
    const std::string text(reinterpret_cast<const char*>(data), size);
    cellforge::Value result;
    cellforge::run_with_eval_stack([&] { result = cellforge::evaluate_formula_text_at(workbook, 0, 5, 4, text); });
    if (!result.is_array()) (void)cellforge::value_display_text(result);
    return 0;
}
