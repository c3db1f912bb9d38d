// Formula evaluation over a small workbook: any formula text is evaluated at
// E6 of a sheet holding numbers, texts, a boolean and an error in A1:C4, and
// its display text is made. No crash, no hang, bounded memory.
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
