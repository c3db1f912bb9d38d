// Data tables: the results of one or two formulas for a series of input
// values, each computed by substitution on a private what-if copy and
// written into the table's body as static values (a snapshot).
#include <string>
#include <vector>

#include "components/engine/cmd/support/whatif/what_if_eval.h"
#include "components/engine/cmd/whatif/what_if_cells.h"
#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kDataTable = "data.dataTable";
// Counts the body alone, without the header row, the header column or the corner.
constexpr std::uint64_t kMaxTableBodyCells = 100'000;

// One computed result waiting to be written: the loops fill these and the edit later drains them,
// so no sheet cell changes while formulas are still being evaluated.
struct BodyValue {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    Value value;
};

// An input key counts only as a non-empty text.
bool input_given(const kg::Json& args, std::string_view key) {
    const auto text = arg_str(args, key);
    return text && !text->empty();
}

// The sheet is compared first because `contains` sees only row and column; B2 on another sheet is
// not inside a table that covers B2 here.
bool inside(const WhatIfCell& cell, std::uint32_t sheet, const RangeRef& range) {
    return cell.sheet == sheet && range.contains(CellRef{cell.row, cell.col});
}

}  // namespace

CmdResult cmd_data_data_table(Engine& engine, kg::Json args) {
    auto table = require_range_arg(engine, args, "range", kDataTable);
    if (!table.ok()) return std::move(table).error();
    // The `is_object` test comes first so that the key lookup runs only on a JSON object. An empty
    // `rowInput` beside a filled `columnInput` therefore selects the one-variable column mode
    // instead of failing.
    const bool has_row = args.is_object() && input_given(args, "rowInput");
    const bool has_col = args.is_object() && input_given(args, "columnInput");
    if (!has_row && !has_col) return CmdError::invalid_params(kDataTable, "give `rowInput`, `columnInput` or both");
    std::optional<WhatIfCell> row_input;
    std::optional<WhatIfCell> col_input;
    if (has_row) {
        auto cell = read_cell_arg(engine, args, "rowInput", kDataTable);
        if (!cell.ok()) return std::move(cell).error();
        row_input = *cell;
    }
    if (has_col) {
        auto cell = read_cell_arg(engine, args, "columnInput", kDataTable);
        if (!cell.ok()) return std::move(cell).error();
        col_input = *cell;
    }
    const std::uint32_t s = table->sheet;
    const RangeRef range = table->range;
    const std::uint32_t r0 = range.start.row, c0 = range.start.col, r1 = range.end.row, c1 = range.end.col;
    // The first row and first column hold the input values and formulas, so a range of one row or
    // one column has no body. Past this check both body dimensions are at least 1.
    if (r1 == r0 || c1 == c0) {
        return CmdError::invalid_params(kDataTable, "the table needs at least two rows and two columns");
    }
    // Both factors are widened to 64 bits, so the product below cannot wrap. A1:C4 gives 3 * 2 = 6
    // body cells; a body of 317 by 316 is 100172 cells and is refused.
    const std::uint64_t body_rows = std::uint64_t{r1} - r0;
    const std::uint64_t body_cols = std::uint64_t{c1} - c0;
    if (body_rows * body_cols > kMaxTableBodyCells) {
        return CmdError::invalid_params(kDataTable, "the table body is too large (100000 cells max)");
    }
    // The whole range is tested, headers and corner included, since an input cell there would be
    // both a substituted cell and part of the table. An input on another sheet passes.
    for (const auto& input : {row_input, col_input}) {
        if (input && inside(*input, s, range)) return CmdError::msg("Input cell reference is not valid.");
    }
    // The pointer can be dereferenced because at least one `read_cell_arg` call has succeeded by
    // now, and that function fails when no workbook is open.
    const OpenWorkbook& doc = *engine.active_document();
    const Sheet& sheet = doc.workbook->sheet(s);
    WhatIfFrame frame = what_if_frame_new(doc);
    std::vector<BodyValue> results;
    results.reserve(body_rows * body_cols);
    const auto input_of = [](const WhatIfCell& cell, Value value) {
        return WhatIfInput{cell.sheet, cell.row, cell.col, std::move(value)};
    };
    std::string mode;
    // With two inputs the single formula sits in the corner. The top header feeds the row input
    // and the left header the column input, and every body cell takes its own evaluation.
    if (row_input && col_input) {
        mode = "twoVariable";
        const std::vector<SheetCellRef> corner{{s, r0, c0}};
        for (std::uint32_t r = r0 + 1; r <= r1; ++r) {
            const Value left = cell_value_at(sheet, r, c0);
            for (std::uint32_t c = c0 + 1; c <= c1; ++c) {
                const Value top = cell_value_at(sheet, r0, c);
                auto out = what_if_eval(frame, {input_of(*row_input, top), input_of(*col_input, left)}, corner);
                results.push_back({r, c, std::move(out[0])});
            }
        }
    } else if (row_input) {
        // With only a row input, the formulas stand in the left column below the corner and the
        // substituted values in the top row. One evaluation per body column yields the results for
        // all its rows, so `out[k]` belongs to row `r0 + 1 + k`.
        mode = "row";
        const std::vector<SheetCellRef> formulas = data_table_column_input_cells(s, c0, r0 + 1, r1);
        for (std::uint32_t c = c0 + 1; c <= c1; ++c) {
            auto out = what_if_eval(frame, {input_of(*row_input, cell_value_at(sheet, r0, c))}, formulas);
            for (std::size_t k = 0; k < out.size(); ++k) {
                results.push_back({r0 + 1 + static_cast<std::uint32_t>(k), c, std::move(out[k])});
            }
        }
    } else {
        // The mirror case: formulas in the top row, values in the left column, one evaluation per
        // body row. For A1:C4 that is three evaluations of the two formulas B1 and C1.
        mode = "column";
        const std::vector<SheetCellRef> formulas = data_table_input_cells(s, r0, c0 + 1, c1);
        for (std::uint32_t r = r0 + 1; r <= r1; ++r) {
            auto out = what_if_eval(frame, {input_of(*col_input, cell_value_at(sheet, r, c0))}, formulas);
            for (std::size_t k = 0; k < out.size(); ++k) {
                results.push_back({r, c0 + 1 + static_cast<std::uint32_t>(k), std::move(out[k])});
            }
        }
    }
    // Everything is written in one edit, after the last evaluation. The sheet is looked up again
    // through `ctx.workbook`, because the `sheet` reference above is const and meant for reading
    // only.
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto target = sheet_by_index_or_err(ctx.workbook, s);
        if (!target.ok()) return std::move(target).error();
        for (BodyValue& v : results) {
            store_what_if_value(**target, v.row, v.col, std::move(v.value));
            ctx.changed_cells.push_back(ChangedCell{s, v.row, v.col});
        }
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // The reported range is the body, so a table over A1:C4 answers B2:C4. `results.size()` is
    // still the cell count here: the edit moved the values out of the entries but removed no
    // entry.
    const RangeRef body{{r0 + 1, c0 + 1}, {r1, c1}};
    return kg::Json{{"cells", results.size()}, {"mode", mode}, {"range", range_ref_to_a1(body)}, {"static", true}};
}

}  // namespace kg::sheet
