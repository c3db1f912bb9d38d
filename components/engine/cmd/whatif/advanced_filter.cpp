// The advanced filter: a list filtered by a criteria range (rows OR'ed,
// cells of a row AND'ed; operators, wildcards and computed criteria), either
// in place by hiding rows or copied as values to another place.
#include <cmath>
#include <set>
#include <string>
#include <unordered_set>
#include <variant>

#include "base/unicode_text.h"
#include "components/calc/eval/evaluator.h"
#include "components/core/cell_input.h"
#include "components/engine/cmd/support/cells/region.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/engine/cmd/whatif/what_if_cells.h"
#include "components/engine/cmd/whatif/whatif_commands.h"
#include "components/model/display/cell_text.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Filters in two phases. The criteria range is first turned into rows of conditions, either a
// literal compared with one list column or a formula evaluated anew for each list row, and every
// data row gets a keep or drop decision. Only then does an edit transaction run, which sets the
// hidden flag of the rows or clears the extract area and copies the header and kept rows into it.
// Bad ranges, unknown labels and an overlapping destination are thus refused before anything is
// edited. Row and column indexes count from 0, and range ends are inclusive.
constexpr std::string_view kFilter = "data.advancedFilter";
constexpr std::uint64_t kMaxListCells = 50'000'000;
constexpr std::uint64_t kMaxCriteriaRows = 10'000;
constexpr std::uint64_t kMaxCriteriaCols = 1'024;

struct FieldCriterion {
    std::uint32_t offset = 0;  // list column
    Value value;
};
// A formula whose label names no list column. The row and column are those of the criteria cell
// holding it, because the formula is evaluated as if it stood there, whichever list row is being
// tested.
struct ComputedCriterion {
    std::shared_ptr<const Expr> expr;
    std::uint32_t row = 0;
    std::uint32_t col = 0;
};
using Criterion = std::variant<FieldCriterion, ComputedCriterion>;
using CriteriaSet = std::vector<std::vector<Criterion>>;

// Normalised like the list's labels, which are lower-cased too, so labels are compared without
// regard to case and by what the cell displays.
std::string label_text(const Workbook& wb, std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    return lower_case_full(trim_unicode_space(cell_display_text(wb, sheet, row, col)));
}

// The tolerance is relative for operands above 1 in size and absolute below: 1e-9 for 1000, 1e-12
// for 0.5.
bool near_equal(double v, double x) { return std::fabs(v - x) <= 1e-12 * std::max(1.0, std::fabs(x)); }

// The order of the list cell against a criterion operand, when there is one.
std::optional<Ordering> operand_order(const Value& v, const std::string& shown, const std::optional<double>& number,
                                      std::string_view operand) {
    // No order means that no ordering operator can hold. An empty cell has none, so it fails "<5"
    // instead of counting as 0.
    if (v.is_empty()) return std::nullopt;
    if (v.is_number()) {
        if (!number) return std::nullopt;
        const double x = v.as_number();
        if (x < *number) return Ordering::Less;
        if (x > *number) return Ordering::Greater;
        if (x == *number) return Ordering::Equal;
        // Reached only when a NaN is involved, as it is neither less than, greater than nor equal
        // to anything.
        return std::nullopt;
    }
    // A numeric operand never orders a cell that isn't a number: the text "abc" fails both ">3"
    // and "<3".
    if (number) return std::nullopt;
    return compare_text_ci(shown, operand);
}

bool text_criterion(const std::string& t, const Value& v, const std::string& shown, DateSystem dates) {
    if (t.empty()) return true;
    // The two-character operators must come before their one-character prefixes. Otherwise ">=5"
    // would be read as ">" with the operand "=5".
    static constexpr std::string_view kOps[] = {"<>", ">=", "<=", "=", ">", "<"};
    std::string_view op;
    for (const std::string_view candidate : kOps) {
        if (std::string_view(t).starts_with(candidate)) {
            op = candidate;
            break;
        }
    }
    const std::string operand = t.substr(op.size());
    // Without an operator, two numbers are compared with the tolerance, and any other pair by the
    // start of the displayed text: "nor" accepts "North", and "12" accepts the text "12a" but not
    // the number 125.
    if (op.empty()) {  // begins with
        const std::optional<double> number = parse_cell_number_text(operand, dates);
        if (v.is_number() && number) return near_equal(v.as_number(), *number);
        if (v.is_empty()) return false;
        return wildcard_match(lower_case_full(shown), lower_case_full(operand) + "*");
    }
    // A bare "=" selects cells that are blank or display nothing, and a bare "<>" the others. The
    // remaining operators without an operand accept every cell.
    if (operand.empty()) {
        if (op == "=") return v.is_empty() || shown.empty();
        if (op == "<>") return !v.is_empty() && !shown.empty();
        return true;
    }
    const std::optional<double> number = parse_cell_number_text(operand, dates);
    if (op == "=" || op == "<>") {
        bool equal = false;
        // Here a numeric operand needs exact equality, without the tolerance used when there is no
        // operator. A text operand must match the whole text: "=nor" refuses "North", while
        // "=nor*" accepts it.
        if (number) {
            equal = operand_order(v, shown, number, operand) == Ordering::Equal;
        } else {
            const std::string pattern = lower_case_full(operand);
            const std::string text = lower_case_full(shown);
            equal = pattern.find_first_of("*?") != std::string::npos ? wildcard_match(text, pattern) : text == pattern;
        }
        // A cell that can't be ordered against the operand counts as unequal, so "<>5" accepts
        // texts and empty cells.
        return op == "=" ? equal : !equal;
    }
    const std::optional<Ordering> order = operand_order(v, shown, number, operand);
    if (!order) return false;
    if (op == ">") return *order == Ordering::Greater;
    if (op == "<") return *order == Ordering::Less;
    if (op == ">=") return *order != Ordering::Less;
    return *order != Ordering::Greater;  // "<="
}

// Holds a reference to the workbook, so it must not outlive it. The list and the criteria may lie
// on different sheets, hence the two indexes.
struct ListContext {
    const Workbook& wb;
    std::uint32_t sheet = 0;
    RangeRef list;
    std::uint32_t criteria_sheet = 0;
};

bool criterion_holds(const ListContext& ctx, const Criterion& criterion, std::uint32_t row) {
    if (const auto* computed = std::get_if<ComputedCriterion>(&criterion)) {
        // The formula is written for the first data row, and its relative references move down
        // with the row tested. With the header at index 4, row 5 gives shift 0 and row 7 gives
        // shift 2, so a reference to B6 then reads B8.
        const std::int64_t shift = std::int64_t{row} - (ctx.list.start.row + 1);
        const Expr moved = offset_relative_refs(*computed->expr, shift, 0);
        const Value result = value_to_scalar(evaluate_expr_at(ctx.wb, ctx.criteria_sheet, computed->row, computed->col, moved));
        const ValueOr<bool> flag = value_to_bool(result);
        // A result that can't be turned into a boolean drops the row; it doesn't fail the command.
        return flag.ok() && flag.value();
    }
    const auto& field = std::get<FieldCriterion>(criterion);
    const std::uint32_t col = ctx.list.start.col + field.offset;
    const Value v = cell_value_at(ctx.wb.sheet(ctx.sheet), row, col);
    const Value& c = field.value;
    // The criterion's kind decides the comparison, and only text criteria go through the operators
    // and wildcards. An empty value gets here only from a formula cell under a list label, since
    // plain blank cells are skipped when the criteria are read.
    switch (c.kind()) {
    case ValueKind::Empty: return true;
    case ValueKind::Number: return v.is_number() && near_equal(v.as_number(), c.as_number());
    case ValueKind::Bool: return v.is_bool() && v.as_bool() == c.as_bool();
    case ValueKind::Error: return v.is_error() && v.as_error() == c.as_error();
    case ValueKind::Array: return false;
    case ValueKind::Text:
        return text_criterion(c.as_text(), v, cell_display_text(ctx.wb, ctx.sheet, row, col), ctx.wb.date_system);
    }
    return false;
}

// No criteria rows at all keep the whole list. So does a blank row inside the criteria range: it
// has no condition to fail, and one matching row is enough.
bool row_matches_criteria(const ListContext& ctx, const CriteriaSet& set, std::uint32_t row) {
    if (set.empty()) return true;
    for (const auto& criteria_row : set) {
        bool all = true;
        for (const Criterion& c : criteria_row) {
            if (!criterion_holds(ctx, c, row)) {
                all = false;
                break;
            }
        }
        if (all) return true;
    }
    return false;
}

}  // namespace

CmdResult cmd_data_advanced_filter(Engine& engine, kg::Json args) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    SheetRange list{wb.active_sheet, {}};
    if (const auto text = arg_str(args, "range")) {
        auto range = parse_range_arg(wb, wb.active_sheet, *text, kFilter);
        if (!range.ok()) return std::move(range).error();
        list = *range;
    } else {
        // Without a range, the list is the region of cells around the active cell.
        const CellRef at = doc->selection.active_cell;
        list.range = current_region(wb.sheet(wb.active_sheet), at.row, at.col);
    }
    auto criteria = require_range_arg(engine, args, "criteria", kFilter);
    if (!criteria.ok()) return std::move(criteria).error();
    const RangeRef& lr = list.range;
    // Widened to 64 bits before the arithmetic, so that neither the counts nor their product can
    // wrap ahead of the limit check.
    const std::uint64_t list_rows = std::uint64_t{lr.end.row} - lr.start.row + 1;
    const std::uint64_t list_cols = std::uint64_t{lr.end.col} - lr.start.col + 1;
    if (list_rows * list_cols > kMaxListCells) return CmdError::invalid_params(kFilter, "the list range is too large");
    const RangeRef& cr = criteria->range;
    if (std::uint64_t{cr.end.row} - cr.start.row + 1 > kMaxCriteriaRows ||
        std::uint64_t{cr.end.col} - cr.start.col + 1 > kMaxCriteriaCols) {
        return CmdError::invalid_params(kFilter, "the criteria range is too large");
    }
    std::vector<std::string> labels = advanced_filter_header_texts(wb, list.sheet, lr.start.row, lr.start.col, lr.end.col);
    for (std::string& label : labels) label = lower_case_full(label);
    const Sheet& criteria_sheet = wb.sheet(criteria->sheet);
    CriteriaSet set;
    // The second test ends the loop should the row number wrap round to 0.
    for (std::uint32_t r = cr.start.row + 1; r <= cr.end.row && r > cr.start.row; ++r) {
        std::vector<Criterion> row;
        for (std::uint32_t c = cr.start.col; c <= cr.end.col; ++c) {
            const Cell* cell = criteria_sheet.cells.get(r, c);
            const bool has_formula = cell != nullptr && cell->formula != nullptr;
            const Value value = cell_value_at(criteria_sheet, r, c);
            // A formula cell is kept even when its value is empty, because it may be a computed
            // criterion.
            if (!has_formula && value.is_empty()) continue;
            const std::string label = label_text(wb, criteria->sheet, cr.start.row, c);
            // When the list repeats a label, the first column bearing it is the one tested.
            const auto it = std::find(labels.begin(), labels.end(), label);
            if (it != labels.end()) {
                // The label is looked at before the formula: under a list label a formula serves
                // as a literal through its current value, and only under another label is it a
                // computed criterion.
                row.push_back(FieldCriterion{static_cast<std::uint32_t>(it - labels.begin()), value});
            } else if (has_formula && cell->formula->ast_shared()) {
                row.push_back(ComputedCriterion{cell->formula->ast_shared(), r, c});
            } else {
                // A value under an unknown label stops the command; dropping the condition
                // silently would let more rows through.
                return CmdError::msg("The criteria label `" + label + "` doesn't match a column of the list.");
            }
        }
        // Pushed even when it has no conditions, which makes a blank criteria row match
        // everything.
        set.push_back(std::move(row));
    }
    const bool unique = arg_bool(args, "unique").value_or(false);
    std::optional<SheetRange> copy_to;
    if (const auto text = arg_str(args, "copyTo")) {
        auto dest = parse_range_arg(wb, wb.active_sheet, *text, kFilter);
        if (!dest.ok()) return std::move(dest).error();
        copy_to = *dest;
    }
    // The extract area: the list's full size from the destination's corner.
    std::optional<RangeRef> extract;
    if (copy_to) {
        // Only the top left corner of the destination counts; the size of the range given is
        // ignored.
        const CellRef at = copy_to->range.start;
        extract = RangeRef{at, {static_cast<std::uint32_t>(std::min<std::uint64_t>(at.row + list_rows - 1, kLastRow)),
                                static_cast<std::uint32_t>(std::min<std::uint64_t>(at.col + list_cols - 1, kLastCol))}};
        // The extract area is emptied before the copy, so an overlap would destroy list cells
        // still to be read.
        if (copy_to->sheet == list.sheet && range_intersection(*extract, lr)) {
            return CmdError::msg("The extract range can't overlap the list range.");
        }
    }
    const ListContext ctx{wb, list.sheet, lr, criteria->sheet};
    std::vector<std::pair<std::uint32_t, bool>> decisions;
    run_with_eval_stack([&] {
        std::unordered_set<std::string> seen;
        for (std::uint32_t r = lr.start.row + 1; r <= lr.end.row && r > lr.start.row; ++r) {
            bool keep = row_matches_criteria(ctx, set, r);
            if (keep && unique) {
                // Of equal rows only the first that meets the criteria is kept. The separator
                // after each text keeps the cells "ab", "c" apart from "a", "bc".
                std::string key;
                for (const std::string& text : advanced_filter_row_texts(wb, list.sheet, r, lr.start.col, lr.end.col)) {
                    key += lower_case_full(text);
                    key += '\x1F';
                }
                keep = seen.insert(std::move(key)).second;
            }
            decisions.emplace_back(r, keep);
        }
    });
    std::uint64_t matched = 0;
    for (const auto& d : decisions) matched += d.second ? 1 : 0;
    if (!copy_to) {
        CmdResult done = run_edit_transaction(engine, [&](EditContext& edit) -> CmdResult {
            auto target = sheet_by_index_or_err(edit.workbook, list.sheet);
            if (!target.ok()) return std::move(target).error();
            Sheet& s = **target;
            // The header is not among the decisions, so its visibility is left alone. Kept rows
            // are shown again, which undoes an earlier filter on the same list.
            for (const auto& [row, keep] : decisions) {
                if (keep) {
                    const auto it = s.rows.find(row);
                    // A row without a record is already visible, so none is created for it.
                    if (it == s.rows.end()) continue;
                    it->second.hidden = false;
                    // A record left with nothing but defaults is removed, which keeps the row map
                    // sparse.
                    if (it->second == LineInfo{}) s.rows.erase(it);
                } else {
                    s.rows[row].hidden = true;
                }
            }
            // No cell changes its value, so there are no changed cells to report, yet formulas
            // such as SUBTOTAL can depend on which rows are hidden.
            edit.full_recalc = true;
            edit.only_rows_shown = true;
            return kg::Json(nullptr);
        });
        if (!done.ok()) return done;
        return kg::Json{{"hiddenRows", decisions.size() - matched}, {"matched", matched}};
    }
    // The header leads the copy, so it is written even when no row matches.
    std::vector<std::uint32_t> rows{lr.start.row};
    for (const auto& [row, keep] : decisions) {
        if (keep) rows.push_back(row);
    }
    const Sheet& source = wb.sheet(list.sheet);
    const std::uint32_t dest_sheet = copy_to->sheet;
    const CellRef at = copy_to->range.start;
    CmdResult done = run_edit_transaction(engine, [&](EditContext& edit) -> CmdResult {
        auto target = sheet_by_index_or_err(edit.workbook, dest_sheet);
        if (!target.ok()) return std::move(target).error();
        Sheet& s = **target;
        // The area covers the list's full size, not just the rows kept. A former result of 40 rows
        // therefore leaves nothing behind under a new one of 10.
        for (const PlacedCell& removed : take_range_with_pictures(s, *extract)) {
            edit.changed_cells.push_back(ChangedCell{dest_sheet, removed.row, removed.col});
        }
        for (std::size_t k = 0; k < rows.size(); ++k) {
            const std::uint64_t row = std::uint64_t{at.row} + k;
            if (row > kLastRow) break;
            for (std::uint64_t j = 0; j < list_cols; ++j) {
                const std::uint64_t col = std::uint64_t{at.col} + j;
                if (col > kLastCol) break;
                const auto src_col = static_cast<std::uint32_t>(lr.start.col + j);
                Cell cell;
                // The value and the style are taken but not the formula, so the copy doesn't
                // follow later changes in the list.
                cell.value = cell_value_at(source, rows[k], src_col);
                cell.style = effective_style_id(source, rows[k], src_col);
                if (!cell.is_empty()) set_cell_at(s, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col), std::move(cell));
                // Recorded even when there was nothing to store at this place.
                edit.changed_cells.push_back(ChangedCell{dest_sheet, static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)});
            }
        }
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // Covers the header and the kept rows, not the whole area cleared: 3 matches of a two-column
    // list copied to D1 give D1:E4.
    const RangeRef written{at, {static_cast<std::uint32_t>(std::min<std::uint64_t>(at.row + rows.size() - 1, kLastRow)),
                                static_cast<std::uint32_t>(std::min<std::uint64_t>(at.col + list_cols - 1, kLastCol))}};
    return kg::Json{{"matched", matched}, {"range", range_ref_to_a1(written)}};
}

}  // namespace kg::sheet
