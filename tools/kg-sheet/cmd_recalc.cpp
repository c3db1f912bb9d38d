// kg-sheet recalc --rows R: builds the recalculation workload of R rows in
// memory (A = i, B = A*2+1, C = SUM(B$1:Bi), D = IF(C>1000,C-1000,C),
// E = VLOOKUP(MOD(i*7,R)+1,A$1:B$R,2,FALSE)), calculates it fully, types 5
// into A1 of an edit copy and recalculates from that cell. Every value is
// checked against a plain computation. The recalculation's profile lines go
// to standard error; stdout gets {"rows", "formulas", "build_ms",
// "full_calc_ms", "edit_ms", "edit_formulas"}.
#include <charconv>
#include <cstdlib>
#include <string>

#include "components/calc/eval/evaluator.h"
#include "components/calc/recalc/recalc.h"
#include "components/calc/recalc/workload.h"
#include "components/core/profile_switch.h"
#include "tools/cli/cli.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/workbook.h"

namespace kg::cli {

namespace {

// Whole milliseconds with one decimal, as the profile lines print them.
double tenths(double ms) { return static_cast<double>(static_cast<long long>(ms * 10 + 0.5)) / 10; }

}  // namespace

int cmd_sheet_recalc(Args args) {
    using namespace kg::sheet;
    if (args.size() != 2 || args[0] != "--rows") return usage_error("recalc takes --rows R");
    std::uint32_t rows = 0;
    const std::string& text = args[1];
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rows);
    if (ec != std::errc() || end != text.data() + text.size() || rows < 1 || rows > kSheetRows) {
        return usage_error("--rows takes a row count from 1 to 1048576, not '" + text + "'");
    }
    set_sheet_profiling(true);

    const double started = now_unix_millis();
    Workbook wb = new_workbook();
    fill_recalc_workload(wb, rows);
    const double built = now_unix_millis();
    CalcEngine engine;
    recalc_full(engine, wb);
    const double calculated = now_unix_millis();
    if (const std::string wrong = check_recalc_workload(wb, rows, 1); !wrong.empty()) {
        return fail(Error{"wrong_result", "full calculation: " + wrong});
    }

    // The edit runs on a copy, as a command's edit transaction does.
    Workbook edit = wb;
    const double edit_started = now_unix_millis();
    set_value_keep_style(*edit.sheet_mut(0), 0, 0, Value::number(5));
    recalc_cells(engine, edit, {CellKey{0, 0, 0}});
    const double edited = now_unix_millis();
    if (const std::string wrong = check_recalc_workload(edit, rows, 5); !wrong.empty()) {
        return fail(Error{"wrong_result", "after the edit of A1: " + wrong});
    }
    return print_json(Json{{"rows", rows},
                           {"formulas", registered_count(engine.graph)},
                           {"build_ms", tenths(built - started)},
                           {"full_calc_ms", tenths(calculated - built)},
                           {"edit_ms", tenths(edited - edit_started)},
                           {"edit_formulas", engine.last_formula_count}});
}

}  // namespace kg::cli

KG_TOOL_COMMAND("recalc", "--rows R",
                "build an R-row workload, calculate it, edit A1 and print the timings (profile lines on stderr)",
                kg::cli::cmd_sheet_recalc)
