// TEXT (the binding of a text-family function the catalogue does not list),
// CELL, SUBTOTAL, AGGREGATE and the reference path of XLOOKUP: forms that
// look at cells, styles and hidden rows, or return references.
#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "components/calc/eval/eval_internal.h"
#include "components/calc/eval/evaluator.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "components/model/workbook/workbook.h"
#include "components/functions/function_call.h"
#include "components/functions/function_registry.h"
#include "components/functions/statistics/list_stats.h"
#include "components/functions/text/text_functions.h"
#include "components/numfmt/format_class.h"

namespace kg::sheet {

namespace {

// Evaluates the calls that need their argument expressions unevaluated, so that each form picks
// between eval_to_value, where a plain value will do, and eval_expr, where a reference has to
// survive. A form checks its argument count first and reports bad input as an error result rather
// than throwing. SUBTOTAL and AGGREGATE share one walk that gathers a flat list of values,
// filtered by row, formula and error, and leave the arithmetic to subtotal_values or
// aggregate_values. XLOOKUP leaves the search to XMATCH and turns the position into a reference.
// The forms share no state but the context, which carries the formula's own cell, the host and the
// step budget.
DateSystem date_system_of(EvalContext& context) { return context.host.workbook().date_system; }

// A number read from an argument, truncated and clamped to 0..4294967295.
ValueOr<std::uint32_t> code_number(EvalContext& context, const Expr& arg) {
    const ValueOr<double> n = value_to_number(value_to_scalar(eval_to_value(context, arg)), date_system_of(context));
    if (!n.ok()) return n.error();
    const double t = std::trunc(n.value());
    // Written as a negated test so that NaN lands here with zero and the negatives: all give 0,
    // which the callers' range checks on function codes then refuse. A code of 9.7 has already
    // become 9.
    if (!(t > 0)) return std::uint32_t{0};
    // The clamp comes before the cast because converting a double outside the range of uint32_t is
    // undefined behaviour.
    return t >= 4294967295.0 ? std::uint32_t{4294967295u} : static_cast<std::uint32_t>(t);
}

}  // namespace

// fn_text is called directly, not through call_worksheet_function, so the argument count is
// checked here and an array result is charged here, one step per cell; a spent budget turns the
// result into #CALC!.
EvalResult eval_text_form(EvalContext& context, std::span<const Expr> args) {
    if (args.size() != 2) return EvalResult::error(CellError::Value);
    const EvalArg values[] = {EvalArg{eval_to_value(context, args[0]), false},
                              EvalArg{eval_to_value(context, args[1]), false}};
    EvalFunctionContext fctx(context, std::nullopt);
    Value result = fn_text(values, fctx);
    if (result.is_array() && !charge_steps(context, result.as_array().data.size())) return EvalResult::error(CellError::Calc);
    return result;
}

// The cell described is the top left one of the reference's first area, or the formula's own cell
// when no reference is given. The second argument is evaluated and checked before the info name is
// looked at, so a bad reference is reported whatever the name is.
EvalResult eval_cell_info(EvalContext& context, std::span<const Expr> args) {
    if (args.empty() || args.size() > 2) return EvalResult::error(CellError::Value);
    const ValueOr<std::string> info_text = value_to_text_or_error(value_to_scalar(eval_to_value(context, args[0])));
    if (!info_text.ok()) return EvalResult::error(info_text.error());
    const std::string info = ascii_lower(info_text.value());
    std::uint64_t sheet = context.sheet;
    std::uint32_t row = context.row, col = context.col;
    if (args.size() == 2) {
        const EvalResult r = eval_expr(context, args[1]);
        // An argument that evaluates to an error is not a reference either, so it gives #VALUE!
        // and not its own error.
        if (!r.is_reference()) return EvalResult::error(CellError::Value);
        if (r.areas().empty()) return EvalResult::error(CellError::Ref);
        const Area& a = r.areas()[0];
        sheet = a.sheet, row = a.row1, col = a.col1;
    }
    const Workbook& wb = context.host.workbook();
    // Null when the sheet index is past the workbook's sheets. The branches below that use the
    // sheet then fall back to a default width, style 0 or an empty name.
    const Sheet* s = sheet < wb.sheet_count() ? &wb.sheet(sheet) : nullptr;
    if (info == "row") return Value::number(row + 1.0);
    if (info == "col") return Value::number(col + 1.0);
    if (info == "type") {
        const Value v = context.host.cell_value(sheet, row, col);
        return Value::text(v.is_empty() ? "b" : v.is_text() ? "l" : "v");
    }
    if (info == "width") {
        double chars = 8.43;
        if (s != nullptr) {
            const double w = column_width(*s, col);
            // Two scales that meet at w = 12, where both give 1 character. Above it, w = 64 gives
            // 59 / 7 = 8.43 after rounding to hundredths, returned as 8; below it, w = 6 gives
            // 0.5, returned as 1 because std::round takes halves away from zero.
            chars = w <= 12 ? std::round(w / 12 * 100) / 100 : std::trunc((w - 5) / 7 * 100 + 0.5) / 100;
        }
        return Value::number(std::round(chars));
    }
    if (info == "color" || info == "parentheses") return Value::number(0);
    if (info == "prefix" || info == "filename") return Value::text("");
    if (info == "format" || info == "protect") {
        const Style& style = wb.styles.get(s != nullptr ? effective_style_id(*s, row, col) : 0);
        if (info == "protect") return Value::number(style.protection.locked ? 1 : 0);
        return Value::text(format_code_class(style.number_format()));
    }
    if (info == "address") return Value::text(cell_to_absolute_a1(row, col));
    if (info == "contents") return context.host.cell_value(sheet, row, col);
    if (info == "sheetname") return Value::text(s != nullptr ? s->name : "");
    return EvalResult::error(CellError::Value);
}

// The flag decides where the ranges start: at the second argument for SUBTOTAL, at the third for
// AGGREGATE, whose second argument holds the options.
EvalResult eval_subtotal(EvalContext& context, std::span<const Expr> args, bool aggregate) {
    if (args.size() < (aggregate ? 3u : 2u)) return EvalResult::error(CellError::Value);
    const ValueOr<std::uint32_t> number = code_number(context, args[0]);
    if (!number.ok()) return EvalResult::error(number.error());
    std::uint32_t code = number.value();
    bool skip_nested = true, skip_errors = false, skip_hidden = false, skip_filtered = false;
    std::size_t first_ref = 1, last_ref = args.size();
    std::optional<Value> k;
    if (!aggregate) {
        // Codes 101 to 111 are 1 to 11 with hidden rows left out: 109 becomes 9. The range check
        // follows the subtraction, so 100 stays 100 and 112 becomes 12, and both are refused.
        if (code >= 101) {
            skip_hidden = true;
            code -= 100;
        }
        if (code < 1 || code > 11) return EvalResult::error(CellError::Value);
        skip_filtered = true;
    } else {
        if (code < 1 || code > 19) return EvalResult::error(CellError::Value);
        const ValueOr<std::uint32_t> options = code_number(context, args[1]);
        if (!options.ok()) return EvalResult::error(options.error());
        const std::uint32_t o = options.value();
        // The option number packs three choices: 3 skips nested totals, errors and hidden rows, 5
        // skips hidden rows only, and 6 skips errors only.
        skip_nested = o <= 3;
        skip_errors = o == 2 || o == 3 || o == 6 || o == 7;
        skip_hidden = o % 2 == 1;
        first_ref = 2;
        // From code 14 on there is a single data argument followed by k, so the walk must stop
        // before the fourth argument or k would be counted as data.
        if (code >= 14) {
            last_ref = 3;
            if (args.size() >= 4) k = eval_to_value(context, args[3]);
        }
    }
    const Workbook& wb = context.host.workbook();
    std::vector<Value> values;
    for (std::size_t i = first_ref; i < last_ref; ++i) {
        const EvalResult r = eval_expr(context, args[i]);
        if (r.is_lambda()) return EvalResult::error(CellError::Value);
        if (r.is_value()) {
            const Value& v = r.value();
            if (!v.is_array()) {
                values.push_back(v);
                continue;
            }
            // The array goes whole, so that the cells past a whole column's
            // block count by its fill; errors skipped become blanks, which
            // every statistic skips alike.
            if (!skip_errors) {
                values.push_back(v);
                continue;
            }
            Array kept = v.as_array();
            for (Value& e : kept.data)
                if (e.is_error()) e = Value();
            array_tail_map_fills(kept.tail, [](Value& fill) {
                if (fill.is_error()) fill = Value();
            });
            values.push_back(Value::array(std::move(kept)));
            continue;
        }
        for (const Area& raw : r.areas()) {
            // Clipping comes before the size limit, so a whole-column reference is measured by its
            // used part; what is still too large gives #NUM!.
            const Area a = clip_to_used_extent(context, raw);
            if (a.cells() > kMaxAreaCells) return EvalResult::error(CellError::Num);
            const Sheet* s = a.sheet < wb.sheet_count() ? &wb.sheet(a.sheet) : nullptr;
            for (std::uint32_t row = a.row1; row <= a.row2; ++row) {
                if (s != nullptr) {
                    if (skip_hidden) {
                        // Only rows with an entry of their own can be hidden. The row is dropped
                        // before its cells are looked at, and the filter test below is reached
                        // only when hidden rows are not already being skipped.
                        const auto line = s->rows.find(row);
                        if (line != s->rows.end() && line->second.hidden) continue;
                    } else if (skip_filtered && row_filtered_out(*s, row)) {
                        continue;
                    }
                }
                for (std::uint32_t col = a.col1; col <= a.col2; ++col) {
                    // Keeps a grand total from counting subtotals twice. The test reads the
                    // formula's text, so a cell holding =A1+SUBTOTAL(9,B1:B3) is left out whole,
                    // and it comes before cell_value so that a skipped cell is never asked for its
                    // value.
                    if (skip_nested && s != nullptr) {
                        const Cell* cell = s->cells.get(row, col);
                        if (cell != nullptr && cell->formula) {
                            const std::string upper = ascii_upper(cell->formula->text());
                            if (upper.find("SUBTOTAL(") != std::string::npos ||
                                upper.find("AGGREGATE(") != std::string::npos) {
                                continue;
                            }
                        }
                    }
                    Value v = context.host.cell_value(a.sheet, row, col);
                    if (!(skip_errors && v.is_error())) values.push_back(std::move(v));
                }
            }
        }
    }
    if (!aggregate) return subtotal_values(code, values);
    return aggregate_values(code, values, k ? &*k : nullptr);
}

// XLOOKUP: a reference to the matching row or column when both ranges are
// single-area references of agreeing shapes; otherwise the registry's
// XLOOKUP with the arguments already evaluated (evaluating the ranges again
// would double the work at every nesting level).
EvalResult eval_xlookup(EvalContext& context, std::span<const Expr> args) {
    const FunctionDescriptor* xlookup = find_function_descriptor("XLOOKUP");
    const FunctionDescriptor* xmatch = find_function_descriptor("XMATCH");
    // Decided before anything is evaluated, so handing over the raw expressions here evaluates no
    // argument twice.
    if (args.size() < 3 || args.size() > 6 || xmatch == nullptr) return call_registry_function(context, "XLOOKUP", args);
    if (xlookup == nullptr) return EvalResult::error(CellError::Name);
    const EvalResult lookup = eval_expr(context, args[1]);
    const EvalResult target = eval_expr(context, args[2]);
    std::optional<Value> needle;
    bool by_reference = lookup.is_reference() && lookup.areas().size() == 1 && target.is_reference() &&
                        target.areas().size() == 1;
    if (by_reference) {
        // Read only once both ranges are known to be single areas. The optional records that this
        // happened, so the registry path below reuses the value. An array of needles goes to the
        // registry, since one reference cannot answer several of them.
        needle = eval_to_value(context, args[0]);
        by_reference = !needle->is_array();
    }
    bool vertical = false;
    if (by_reference) {
        const Area& l = lookup.areas()[0];
        const Area& t = target.areas()[0];
        // Lookup A2:A10 with target C2:E10 is vertical, as both have 9 rows, and the answer will
        // be a three-cell row. A single-cell lookup is neither vertical nor horizontal and takes
        // the registry path.
        vertical = l.col1 == l.col2 && l.rows() >= 2 && t.rows() == l.rows();
        const bool horizontal = !vertical && l.row1 == l.row2 && l.cols() >= 2 && t.cols() == l.cols();
        by_reference = vertical || horizontal;
    }
    if (!by_reference) {
        std::vector<EvalArg> all;
        all.push_back(needle ? EvalArg{*needle, false} : to_eval_arg(context, eval_expr(context, args[0])));
        all.push_back(to_eval_arg(context, lookup));
        all.push_back(to_eval_arg(context, target));
        for (std::size_t i = 3; i < args.size(); ++i) all.push_back(to_eval_arg(context, eval_expr(context, args[i])));
        EvalFunctionContext fctx(context, std::nullopt);
        return call_worksheet_function(*xlookup, all, fctx);
    }
    const Area& l = lookup.areas()[0];
    const Area& t = target.areas()[0];
    std::vector<EvalArg> xargs{EvalArg{*needle, false}, EvalArg{read_area_value(context, l), true}};
    if (args.size() >= 5) {
        const bool search_given = args.size() == 6;
        Value mode = eval_to_value(context, args[4]);
        // XMATCH has no if-not-found argument, so XLOOKUP's fifth and sixth arguments become its
        // third and fourth. A mode left blank before a given search argument is passed as 0.
        if (args[4].is<ExprMissing>() && search_given) mode = Value::number(0);
        xargs.push_back(EvalArg{mode, false});
        if (search_given) xargs.push_back(EvalArg{eval_to_value(context, args[5]), false});
    }
    EvalFunctionContext fctx(context, std::nullopt);
    const Value p = call_worksheet_function(*xmatch, xargs, fctx);
    if (p.is_number() && p.as_number() >= 1) {
        // XMATCH counts from 1 and areas count from 0. Position 3 in a target whose row1 is 4
        // gives k = 2 and row 6; the other axis keeps the target's full extent.
        const std::uint64_t k = std::min<std::uint64_t>(kg::saturating_cast<std::uint64_t>(p.as_number()), 4294967295u) - 1;
        Area out = t;
        if (vertical) {
            if (k >= t.rows()) return EvalResult::error(CellError::Ref);
            out.row1 = out.row2 = static_cast<std::uint32_t>(t.row1 + k);
        } else {
            if (k >= t.cols()) return EvalResult::error(CellError::Ref);
            out.col1 = out.col2 = static_cast<std::uint32_t>(t.col1 + k);
        }
        return EvalResult::reference(out);
    }
    // The fallback is evaluated only on #N/A, so it costs nothing when a match exists, and
    // eval_expr lets it stay a reference. A blank fallback leaves the #N/A, and other errors pass
    // through unchanged.
    if (p.is_error() && p.as_error() == CellError::NA && args.size() >= 4 && !args[3].is<ExprMissing>()) {
        return eval_expr(context, args[3]);
    }
    if (p.is_error()) return EvalResult(p);
    return EvalResult::error(CellError::Value);
}

}  // namespace kg::sheet
