// The forms that work on references rather than values: ROW, COLUMN, ROWS,
// COLUMNS, AREAS, ISREF, SHEET, SHEETS, INDEX, OFFSET, INDIRECT (with its
// R1C1 reading), ISFORMULA, FORMULATEXT and TRIMRANGE.
#include <cmath>
#include <set>

#include "base/numbers.h"
#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/calc/eval/r1c1.h"
#include "components/functions/function_registry.h"
#include "components/model/formula/parser.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

namespace {

DateSystem reference_date_system(EvalContext& context) { return context.host.workbook().date_system; }

// An argument left blank between commas counts as not given, though it still counts in
// args.size(): INDEX(A1:C3,,2) has three arguments and no given row.
bool given(std::span<const Expr> args, std::size_t i) { return i < args.size() && !args[i].is<ExprMissing>(); }

// A number argument truncated toward zero; `fallback` when absent or Missing.
ValueOr<std::int64_t> int_arg(EvalContext& context, std::span<const Expr> args, std::size_t i, std::int64_t fallback) {
    // The default is returned before anything is evaluated. Otherwise 2.9 becomes 2 and -2.9
    // becomes -2, a number beyond 64 bits goes to the nearest end of the range, and a failed
    // conversion returns its error.
    if (!given(args, i)) return fallback;
    const ValueOr<double> n = value_to_number(value_to_scalar(eval_to_value(context, args[i])), reference_date_system(context));
    if (!n.ok()) return n.error();
    return kg::saturating_cast<std::int64_t>(std::trunc(n.value()));
}

// The row or column numbers of a reference, all of them: whole columns list
// every row number whatever the sheet holds (the work is charged as steps).
Value line_numbers(EvalContext& context, std::uint32_t first, std::uint32_t last, bool column) {
    // A single line gives a plain number, not a one-cell array. Indexes count from 0 inside and
    // from 1 in the result.
    if (first == last) return Value::number(first + 1.0);
    // Charged before the list is reserved, so a spent budget refuses a whole column before its
    // memory is taken.
    if (!charge_steps(context, static_cast<std::uint64_t>(last) - first + 1)) return Value::error(CellError::Calc);
    std::vector<Value> v;
    v.reserve(static_cast<std::size_t>(last) - first + 1);
    // The counter is wider than the bounds, so the loop ends even if last is the largest 32-bit
    // number.
    for (std::uint64_t i = first; i <= last; ++i) v.push_back(Value::number(static_cast<double>(i + 1)));
    // The numbers run the way the reference does: for B2:D5, COLUMN gives 2,3,4 across and ROW
    // gives 2,3,4,5 down.
    return Value::array(column ? row_array_from_values(std::move(v)) : column_array_from_values(std::move(v)));
}

EvalResult eval_row_column(EvalContext& context, std::span<const Expr> args, bool column) {
    if (args.size() > 1) return EvalResult::error(CellError::Value);
    // Without an argument the answer is the position of the formula's own cell.
    if (!given(args, 0)) return Value::number((column ? context.col : context.row) + 1.0);
    const EvalResult r = eval_expr(context, args[0]);
    if (r.is_error()) return r;
    if (!r.is_reference()) return EvalResult::error(CellError::Value);
    if (r.areas().empty()) return EvalResult::error(CellError::Ref);
    // Further areas are ignored: the numbers come from the first one alone.
    const Area& a = r.areas()[0];
    return column ? line_numbers(context, a.col1, a.col2, true) : line_numbers(context, a.row1, a.row2, false);
}

// Takes a size from a reference, an array or a single value. A reference is measured from its
// corners, without reading its cells.
EvalResult eval_rows_columns(EvalContext& context, std::span<const Expr> args, bool columns) {
    if (args.size() != 1) return EvalResult::error(CellError::Value);
    const EvalResult r = eval_expr(context, args[0]);
    if (r.is_lambda()) return EvalResult::error(CellError::Value);
    if (r.is_reference()) {
        // Several areas have no single height or width, so they give #REF!, as does a reference
        // with no area.
        if (r.areas().size() != 1) return EvalResult::error(CellError::Ref);
        return Value::number(static_cast<double>(columns ? r.areas()[0].cols() : r.areas()[0].rows()));
    }
    const Value& v = r.value();
    if (v.is_error()) return r;
    if (v.is_array()) {
        // An array that stands for a whole column or row has that area's size.
        const auto [rows, cols] = array_grid_shape(v.as_array());
        return Value::number(static_cast<double>(columns ? cols : rows));
    }
    // What is left is a single value, which counts as one row and one column.
    return Value::number(1);
}

// With count set it returns a number of sheets, otherwise the position of one sheet counted from
// 1. Arguments that fit neither reading, errors among them, end in #N/A.
EvalResult eval_sheet(EvalContext& context, std::span<const Expr> args, bool count) {
    const Workbook& wb = context.host.workbook();
    if (!given(args, 0)) return Value::number(count ? static_cast<double>(wb.sheet_count()) : context.sheet + 1.0);
    const EvalResult r = eval_expr(context, args[0]);
    if (r.is_reference()) {
        if (count) {
            // A set, so that several areas on one sheet count once: two areas on the first sheet
            // and one on the third give 2.
            std::set<std::uint64_t> sheets;
            for (const Area& a : r.areas()) sheets.insert(a.sheet);
            return Value::number(static_cast<double>(sheets.size()));
        }
        if (r.areas().empty()) return EvalResult::error(CellError::Ref);
        return Value::number(r.areas()[0].sheet + 1.0);
    }
    // Text is read as a sheet name for SHEET only; a name that is not found falls through to #N/A.
    if (!count && r.is_value() && r.value().is_text()) {
        if (const auto index = sheet_index_by_name(wb, r.value().as_text())) return Value::number(*index + 1.0);
    }
    return EvalResult::error(CellError::NA);
}

// Shared by ISFORMULA and FORMULATEXT, which look at the stored cell and not at its value. An
// argument that is not a reference gives #N/A in both.
EvalResult eval_formula_probe(EvalContext& context, std::span<const Expr> args, bool text) {
    if (args.empty()) return EvalResult::error(CellError::NA);
    const EvalResult r = eval_expr(context, args[0]);
    if (!r.is_reference() || r.areas().empty()) return EvalResult::error(CellError::NA);
    // One cell is examined, the top left of the first area, however large the reference is.
    const Area& a = r.areas()[0];
    const Workbook& wb = context.host.workbook();
    // The sheet index is tested before the sheet is fetched, and a position with no stored cell
    // gives null, which counts as having no formula.
    const Cell* cell = a.sheet < wb.sheet_count() ? wb.sheet(a.sheet).cells.get(a.row1, a.col1) : nullptr;
    const bool has_formula = cell != nullptr && cell->formula;
    if (!text) return Value::boolean(has_formula);
    if (!has_formula) return EvalResult::error(CellError::NA);
    return Value::text("=" + cell->formula->text());
}

EvalResult eval_offset(EvalContext& context, std::span<const Expr> args) {
    if (args.size() < 3 || args.size() > 5) return EvalResult::error(CellError::Value);
    // Noted before the arguments are evaluated, so the formula is marked even when one of them
    // fails below.
    context.host.note_volatile(context, "OFFSET");
    const EvalResult base = eval_expr(context, args[0]);
    if (base.is_error()) return base;
    if (!base.is_reference() || base.areas().size() != 1) return EvalResult::error(CellError::Value);
    // This refers into base, which therefore has to stay alive until the result is built.
    const Area& a = base.areas()[0];
    const ValueOr<std::int64_t> rows = int_arg(context, args, 1, 0);
    if (!rows.ok()) return EvalResult::error(rows.error());
    const ValueOr<std::int64_t> cols = int_arg(context, args, 2, 0);
    if (!cols.ok()) return EvalResult::error(cols.error());
    // A height or width that is left out keeps the base's own size: OFFSET(A1:B2,1,1) gives B2:C3.
    const ValueOr<std::int64_t> height = int_arg(context, args, 3, static_cast<std::int64_t>(a.rows()));
    if (!height.ok()) return EvalResult::error(height.error());
    const ValueOr<std::int64_t> width = int_arg(context, args, 4, static_cast<std::int64_t>(a.cols()));
    if (!width.ok()) return EvalResult::error(width.error());
    // An area cannot have zero rows or columns. Negative sizes are allowed and handled by span.
    if (height.value() == 0 || width.value() == 0) return EvalResult::error(CellError::Ref);
    // Saturated inputs keep every sum far inside 64 bits after this cut.
    auto span = [](std::int64_t start, std::int64_t offset, std::int64_t size, std::int64_t limit)
        -> std::optional<std::pair<std::uint32_t, std::uint32_t>> {
        // Cutting offset and size to the sheet's limit first is what makes the sums below free of
        // overflow, since a saturated argument may sit at the end of the 64-bit range.
        if (offset < -limit || offset > limit || size < -limit || size > limit) return std::nullopt;
        const std::int64_t top = start + offset;
        // A negative size reaches back from the start and includes it: start 4, offset 0 and size
        // -3 give lo = 4 - 3 + 1 = 2 and hi = 4, which is rows 3 to 5 of the sheet.
        const std::int64_t lo = size > 0 ? top : top + size + 1;
        const std::int64_t hi = size > 0 ? top + size - 1 : top;
        // An area that sticks out of the sheet is refused as a whole, not clipped to the edge.
        if (lo < 0 || hi >= limit) return std::nullopt;
        return std::pair{static_cast<std::uint32_t>(lo), static_cast<std::uint32_t>(hi)};
    };
    const auto r = span(a.row1, rows.value(), height.value(), kSheetRows);
    const auto c = span(a.col1, cols.value(), width.value(), kSheetCols);
    if (!r || !c) return EvalResult::error(CellError::Ref);
    return EvalResult::reference(Area{a.sheet, r->first, c->first, r->second, c->second});
}

// One pick of INDEX from a reference, an array or a single value.
EvalResult index_pick(EvalContext& context, const EvalResult& base, std::int64_t row, std::int64_t col,
                      std::int64_t area_num, bool two_args) {
    // Negative positions are turned away first, because the comparisons below cast to unsigned,
    // where -1 would become a huge number. Zero stays valid and means the whole row or column
    // extent.
    if (row < 0 || col < 0) return EvalResult::error(CellError::Value);
    if (base.is_lambda()) return EvalResult::error(CellError::Value);
    if (base.is_reference()) {
        const AreaList& areas = base.areas();
        // Area numbers count from 1, and smaller ones are read as the first area.
        const std::int64_t n = area_num <= 1 ? 1 : area_num;
        if (n < 1 || static_cast<std::uint64_t>(n) > areas.size()) return EvalResult::error(CellError::Ref);
        Area a = areas[static_cast<std::size_t>(n - 1)];
        // With one position and a single-row area, the position counts across: INDEX(B2:E2,3)
        // becomes row 1, column 3, which is D2. The column must be set before row is overwritten.
        if (two_args && a.rows() == 1) col = row, row = 1;
        if (static_cast<std::uint64_t>(row) > a.rows() || static_cast<std::uint64_t>(col) > a.cols()) {
            return EvalResult::error(CellError::Ref);
        }
        // A zero leaves that direction at full extent: row 0 and column 2 of A1:C3 give B1:B3.
        // Both tests work on the copy a, so the base's own area is unchanged.
        if (row > 0) a.row1 = a.row2 = static_cast<std::uint32_t>(a.row1 + row - 1);
        if (col > 0) a.col1 = a.col2 = static_cast<std::uint32_t>(a.col1 + col - 1);
        // The pick stays a reference, so forms that need one, such as ROW or OFFSET, can take the
        // result of INDEX.
        return EvalResult::reference(a);
    }
    const Value& v = base.value();
    if (!v.is_array()) {
        if (v.is_error()) return base;
        // A single value behaves like a one-cell array: positions 0 and 1 reach it, anything
        // further is #REF!.
        return row <= 1 && col <= 1 ? base : EvalResult::error(CellError::Ref);
    }
    const Array& arr = v.as_array();
    if (array_has_tail(arr)) {
        // A whole column's array: the worksheet INDEX counts positions over
        // the area it stands for and keeps a slice's cells past the block.
        const FunctionDescriptor* index = find_function_descriptor("INDEX");
        if (index == nullptr) return EvalResult::error(CellError::Name);
        // The arguments are rebuilt from values already evaluated. The column is left out when the
        // formula gave two arguments, so the worksheet function sees the same short form.
        std::vector<EvalArg> call{EvalArg{v, false}, EvalArg{Value::number(static_cast<double>(row)), false}};
        if (!two_args) call.push_back(EvalArg{Value::number(static_cast<double>(col)), false});
        EvalFunctionContext function_context(context, std::nullopt);
        return call_worksheet_function(*index, call, function_context);
    }
    // The same reading as for a one-row area: a lone position counts across the columns.
    if (two_args && arr.rows == 1) col = row, row = 1;
    const std::uint64_t r = static_cast<std::uint64_t>(row), c = static_cast<std::uint64_t>(col);
    if (r > arr.rows || c > arr.cols) return EvalResult::error(CellError::Ref);
    // Zero for both positions asks for the whole array.
    if (r == 0 && c == 0) return base;
    // Row 0 with a column picks that whole column, and the branch after it does the same for a
    // row. Here r and c still count from 1, hence the - 1 in the lookups.
    if (r == 0) {
        std::vector<Value> out;
        for (std::uint64_t i = 0; i < arr.rows; ++i) out.push_back(array_get_broadcast(arr, i, c - 1));
        return Value::array(column_array_from_values(std::move(out)));
    }
    if (c == 0) {
        std::vector<Value> out;
        for (std::uint64_t j = 0; j < arr.cols; ++j) out.push_back(array_get_broadcast(arr, r - 1, j));
        return Value::array(row_array_from_values(std::move(out)));
    }
    // Elements are stored row by row: in a three-column array, row 2 and column 3 are element 1 *
    // 3 + 2 = 5, counted from 0.
    const std::uint64_t i = (r - 1) * arr.cols + (c - 1);
    if (i >= arr.data.size()) return EvalResult::error(CellError::Ref);
    return arr.data[i];
}

// Evaluates the base once and then makes one pick, or one for each position when a row or column
// argument is an array. The base stays unreduced, so index_pick can return part of a reference.
EvalResult eval_index(EvalContext& context, std::span<const Expr> args) {
    if (args.empty() || args.size() > 4) return EvalResult::error(CellError::Value);
    const EvalResult base = eval_expr(context, args[0]);
    const Value row_v = given(args, 1) ? eval_to_value(context, args[1]) : Value::number(0);
    const Value col_v = given(args, 2) ? eval_to_value(context, args[2]) : Value::number(0);
    const ValueOr<std::int64_t> area = int_arg(context, args, 3, 1);
    if (!area.ok()) return EvalResult::error(area.error());
    // Goes by the arguments as written: INDEX(A1:C1,2,) has three, so its 2 is a row number and is
    // not turned into a column.
    const bool two_args = args.size() == 2;
    const DateSystem ds = reference_date_system(context);
    // Array positions give an array of picks, shaped by the larger row count and the larger column
    // count of the two: {1,3} as the row argument and a single column number give a 1x2 result.
    if (row_v.is_array() || col_v.is_array()) {
        const auto [r1, c1] = value_shape(row_v);
        const auto [r2, c2] = value_shape(col_v);
        const std::uint64_t rows = std::max(r1, r2), cols = std::max(c1, c2);
        if (rows * cols > kMaxAreaCells) return EvalResult::error(CellError::Num);
        auto at = [](const Value& v, std::uint64_t r, std::uint64_t c) {
            return v.is_array() ? array_get_broadcast(v.as_array(), r, c) : v;
        };
        Array out{rows, cols, {}};
        for (std::uint64_t r = 0; r < rows; ++r) {
            for (std::uint64_t c = 0; c < cols; ++c) {
                const ValueOr<double> rn = value_to_number(at(row_v, r, c), ds);
                const ValueOr<double> cn = value_to_number(at(col_v, r, c), ds);
                // A position that is no number spoils its own element only; the row's error is
                // preferred when both fail.
                if (!rn.ok() || !cn.ok()) {
                    out.data.push_back(Value::error(!rn.ok() ? rn.error() : cn.error()));
                    continue;
                }
                const EvalResult picked = index_pick(context, base, kg::saturating_cast<std::int64_t>(std::trunc(rn.value())),
                                                     kg::saturating_cast<std::int64_t>(std::trunc(cn.value())),
                                                     area.value(), two_args);
                // An element holds one value, so a pick of two or more cells becomes #CALC! there.
                // INDEX(A1:C3,{1;2}) picks whole rows of three cells and gives two such errors.
                // Testing the reference first avoids reading the cells.
                if (picked.is_reference() && picked.areas()[0].cells() >= 2) {
                    out.data.push_back(Value::error(CellError::Calc));
                    continue;
                }
                const Value v = deref_result(context, picked);
                // The same rule for picks from an array base, where a zero position returns a
                // whole line as a value.
                out.data.push_back(v.is_array() && v.as_array().data.size() >= 2 ? Value::error(CellError::Calc)
                                                                                 : value_to_scalar(v));
            }
        }
        return Value::array(std::move(out));
    }
    // With single positions, a conversion error is the result of the whole call.
    const ValueOr<double> rn = value_to_number(row_v, ds);
    if (!rn.ok()) return EvalResult::error(rn.error());
    const ValueOr<double> cn = value_to_number(col_v, ds);
    if (!cn.ok()) return EvalResult::error(cn.error());
    return index_pick(context, base, kg::saturating_cast<std::int64_t>(std::trunc(rn.value())),
                      kg::saturating_cast<std::int64_t>(std::trunc(cn.value())), area.value(), two_args);
}

// The reference one text of INDIRECT names (`a1` false: R1C1 text).
EvalResult indirect_reference(EvalContext& context, const Value& text_value, bool a1) {
    // An error value in place of the text keeps its own code and does not turn into #REF!.
    const ValueOr<std::string> text = value_to_text_or_error(text_value);
    if (!text.ok()) return EvalResult::error(text.error());
    std::string ref_text = text.value();
    // Stays true for A1 text. Text that was to be R1C1 but has no such form may still be a name or
    // a structured reference, though not a cell: "A1" read as R1C1 ends in #REF!.
    bool cells_allowed = true;
    if (!a1) {
        // Relative indexes are resolved here against the formula's own cell, so the parser below
        // has plain A1 text to read.
        const R1C1Conversion converted = r1c1_to_a1(ref_text, context.row, context.col);
        if (converted.error) return EvalResult::error(CellError::Ref);
        if (converted.text) ref_text = *converted.text;
        else cells_allowed = false;
    }
    ParseResult<Expr> parsed = parse_formula(ref_text, false);
    const Expr* tree = (parsed.ok() ? &parsed.value() : nullptr);
    if (tree == nullptr) return EvalResult::error(CellError::Ref);
    // The text goes through the formula parser, which would also accept calculations, so the
    // tree's root must itself be a name or a reference: "A1+1" parses but is refused.
    const bool single = tree->is<ExprName>() || tree->is<StructuredRef>() || (cells_allowed && tree->is<Reference>());
    if (!single) return EvalResult::error(CellError::Ref);
    // A name may stand for a constant or a calculation, so the evaluated result is checked as
    // well.
    const EvalResult r = eval_expr(context, *tree);
    return r.is_reference() ? r : EvalResult::error(CellError::Ref);
}

// INDIRECT of an array of texts (the sum across sheets: a list of sheet
// names joined to an address) is an array of references, one area for each
// text; a text that names no single area makes the whole #REF!.
EvalResult eval_indirect(EvalContext& context, std::span<const Expr> args) {
    if (args.empty() || args.size() > 2) return EvalResult::error(CellError::Value);
    // Noted before the text is evaluated, so the formula is marked even when the text leads to an
    // error.
    context.host.note_volatile(context, "INDIRECT");
    const Value texts = eval_to_value(context, args[0]);
    bool a1 = true;
    if (given(args, 1)) {
        const ValueOr<bool> read = value_to_bool(value_to_scalar(eval_to_value(context, args[1])));
        // The second argument is taken as TRUE when it is left out and also when it cannot be read
        // as a truth value.
        a1 = !read.ok() || read.value();
    }
    // An array of one element is handled like a single text and gives an ordinary reference.
    if (!texts.is_array() || texts.as_array().data.size() < 2) return indirect_reference(context, value_to_scalar(texts), a1);
    const Array& all = texts.as_array();
    // The shape is passed on in 32 bits below, so larger dimensions are refused before the casts.
    if (all.rows > UINT32_MAX || all.cols > UINT32_MAX) return EvalResult::error(CellError::Num);
    AreaList areas;
    // Areas are added in the array's stored order, so an area's place matches that of its text.
    // Three sheet names in a column give three areas with the shape 3x1.
    for (const Value& text : all.data) {
        EvalResult one = indirect_reference(context, text, a1);
        // The first text that fails ends the loop, and its error becomes the result of the whole
        // call.
        if (!one.is_reference()) return one;
        if (one.areas().size() != 1) return EvalResult::error(CellError::Ref);
        areas.push_back(one.areas().front());
    }
    return EvalResult::reference_array(std::move(areas), static_cast<std::uint32_t>(all.rows),
                                       static_cast<std::uint32_t>(all.cols));
}

// Reads how to trim the rows and the columns, both 3 when left out, and passes the range on
// unreduced. The modes are checked first, so a bad one returns before the range is evaluated.
EvalResult eval_trimrange(EvalContext& context, std::span<const Expr> args) {
    if (args.empty() || args.size() > 3) return EvalResult::error(CellError::Value);
    const ValueOr<std::int64_t> rows = int_arg(context, args, 1, 3);
    if (!rows.ok()) return EvalResult::error(rows.error());
    const ValueOr<std::int64_t> cols = int_arg(context, args, 2, 3);
    if (!cols.ok()) return EvalResult::error(cols.error());
    if (rows.value() < 0 || rows.value() > 3 || cols.value() < 0 || cols.value() > 3) {
        return EvalResult::error(CellError::Value);
    }
    // The mode is a pair of bits: 1 sets the first flag, 2 the second, 3 both and 0 neither. A row
    // mode of 2 with no column mode gives false, true, true, true.
    const TrimFlags flags{(rows.value() & 1) != 0, (rows.value() & 2) != 0, (cols.value() & 1) != 0,
                          (cols.value() & 2) != 0};
    return trim_result(context, eval_expr(context, args[0]), flags);
}

}  // namespace

// Gets the arguments unevaluated so that each form can ask for a reference before it is reduced to
// values. Names are compared exactly and so must be in upper case; no value means that the name
// belongs to none of these forms.
std::optional<EvalResult> eval_reference_form(EvalContext& context, std::string_view name, std::span<const Expr> args) {
    if (name == "ROW") return eval_row_column(context, args, false);
    if (name == "COLUMN") return eval_row_column(context, args, true);
    if (name == "ROWS") return eval_rows_columns(context, args, false);
    if (name == "COLUMNS") return eval_rows_columns(context, args, true);
    if (name == "AREAS") {
        if (args.empty()) return EvalResult::error(CellError::Value);
        // Counts the areas of the reference without reading a cell. An error argument is passed
        // on, and other values give #VALUE!.
        const EvalResult r = eval_expr(context, args[0]);
        if (r.is_reference()) return Value::number(static_cast<double>(r.areas().size()));
        return r.is_error() ? r : EvalResult::error(CellError::Value);
    }
    // An argument that evaluates to an error is not a reference, so ISREF answers FALSE and does
    // not pass the error on.
    if (name == "ISREF") return Value::boolean(!args.empty() && eval_expr(context, args[0]).is_reference());
    if (name == "SHEET") return eval_sheet(context, args, false);
    if (name == "SHEETS") return eval_sheet(context, args, true);
    if (name == "INDEX") return eval_index(context, args);
    if (name == "OFFSET") return eval_offset(context, args);
    if (name == "INDIRECT") return eval_indirect(context, args);
    if (name == "ISFORMULA") return eval_formula_probe(context, args, false);
    if (name == "FORMULATEXT") return eval_formula_probe(context, args, true);
    if (name == "TRIMRANGE") return eval_trimrange(context, args);
    return std::nullopt;
}

}  // namespace kg::sheet
