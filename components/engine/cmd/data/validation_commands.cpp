// data.validation sets or clears the validation rule of ranges (with no
// type it asks the window for the dialog), data.validate checks one entry,
// and data.circleInvalid lists the cells whose content breaks their rule.
#include <charconv>
#include <cmath>
#include <string>
#include <unordered_set>

#include "components/core/cell_input.h"
#include "components/engine/cmd/data/data_commands.h"
#include "components/engine/cmd/support/cells/validation_cells.h"
#include "components/engine/cmd/support/data/validation_check.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/range_cover.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// Bounds the walk of cmd_data_circle_invalid through one range, counted after clipping to the used
// range and with blank cells included. The count starts again for each range.
constexpr std::uint64_t kMaxCheckedCellsPerRange = 100'000;

// The match is exact and case-sensitive. A name not listed here gives Any, not an error.
ValidationKind kind_from(std::string_view t) {
    if (t == "whole") return ValidationKind::Whole;
    if (t == "decimal") return ValidationKind::Decimal;
    if (t == "list") return ValidationKind::List;
    if (t == "date") return ValidationKind::Date;
    if (t == "time") return ValidationKind::Time;
    if (t == "textLength") return ValidationKind::TextLength;
    if (t == "custom") return ValidationKind::Custom;
    return ValidationKind::Any;
}

// An absent operator compares unequal to each name, so it ends as Between, like an unknown one. A
// rule given without an operator therefore needs both formulas.
CfOperator operator_from(std::optional<std::string_view> t) {
    if (t == "notBetween") return CfOperator::NotBetween;
    if (t == "equal") return CfOperator::Equal;
    if (t == "notEqual") return CfOperator::NotEqual;
    if (t == "greater" || t == "greaterThan") return CfOperator::Greater;
    if (t == "less" || t == "lessThan") return CfOperator::Less;
    if (t == "greaterOrEqual" || t == "greaterThanOrEqual") return CfOperator::GreaterOrEqual;
    if (t == "lessOrEqual" || t == "lessThanOrEqual") return CfOperator::LessOrEqual;
    return CfOperator::Between;
}

// Takes off every leading equals sign, not just one: "==A1" becomes "A1".
std::string without_equals(std::string_view t) {
    while (!t.empty() && t.front() == '=') t.remove_prefix(1);
    return std::string(t);
}

// A criterion of a numeric rule typed as a value ("2023-01-01", "12:00",
// "50%", "1,000") is kept as the number the recogniser reads in it, as a cell
// typed so would hold it: the rule keeps its criteria as formulas, where
// "2023-01-01" would be a subtraction and "12:00" no formula at all. One
// given with "=" stays the formula it is.
std::string criterion_text(std::string_view typed, ValidationKind kind, DateSystem date_system) {
    // List items and custom formulas must stay text: "1/5/2024, 2" is two items, not a number.
    const bool numeric = kind == ValidationKind::Whole || kind == ValidationKind::Decimal ||
                         kind == ValidationKind::Date || kind == ValidationKind::Time ||
                         kind == ValidationKind::TextLength;
    if (!numeric || typed.starts_with('=')) return without_equals(typed);
    const std::optional<double> n = parse_cell_number_text(typed, date_system);
    // Text that reads as no finite number, such as the name "Limit", is kept unchanged and so
    // serves as a formula.
    if (!n || !std::isfinite(*n)) return std::string(typed);
    // to_chars without a format writes the shortest text that reads back as the same double,
    // whatever the locale, so "50%" is stored as "0.5". The buffer has room for any double in that
    // form.
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *n);
    return ec == std::errc{} ? std::string(buf, end) : std::string(typed);
}

// These names go out in the reply of data.validate, so callers may depend on their spelling.
const char* style_name(ValidationErrorStyle s) {
    switch (s) {
        case ValidationErrorStyle::Warning: return "Warning";
        case ValidationErrorStyle::Information: return "Information";
        default: return "Stop";
    }
}

}  // namespace

// Arguments are resolved and the rule is built before the edit transaction starts, so a bad range
// or sheet returns its error without entering it. The dialog request returns early in the same
// way.
CmdResult cmd_data_validation(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    auto ranges = arg_ranges(engine, args);
    if (!ranges.ok()) return std::move(ranges).error();
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const std::uint32_t sheet_index = *sheet;
    // Clearing wins over a type given in the same call: no rule is built then, and the type is
    // ignored.
    const bool clear = args.contains("clear") && args["clear"] == kg::Json(true);
    const std::optional<std::string_view> type = arg_str(args, "type");
    if (!clear && !type) {
        queue_dialog(engine, "dataValidation");
        return kg::Json(nullptr);
    }
    Validation rule;
    if (!clear) {
        rule.ranges = *ranges;
        rule.kind = kind_from(*type);
        rule.op = operator_from(arg_str(args, "operator"));
        // Needed because a typed date becomes a serial number: 2023-01-01 is 44927 in the 1900
        // system and 43465 in the 1904 one. With no open document the default system stands in,
        // and the transaction below is still entered.
        const DateSystem date_system =
            engine.active_document() != nullptr ? engine.active_document()->workbook->date_system : DateSystem{};
        rule.f1 = criterion_text(arg_str(args, "formula1").value_or(""), rule.kind, date_system);
        // An absent second formula leaves f2 unset, whereas an absent first one becomes empty
        // text. A between rule with no second bound rejects entries such as "5".
        if (const auto f2 = arg_str(args, "formula2")) rule.f2 = criterion_text(*f2, rule.kind, date_system);
        rule.allow_blank = arg_bool(args, "ignoreBlank").value_or(true);
        rule.in_cell_dropdown = arg_bool(args, "dropdown").value_or(true);
        rule.input_title = std::string(arg_str(args, "inputTitle").value_or(""));
        rule.input_message = std::string(arg_str(args, "inputMessage").value_or(""));
        rule.error_title = std::string(arg_str(args, "errorTitle").value_or(""));
        rule.error_message = std::string(arg_str(args, "errorMessage").value_or(""));
        const auto style = arg_str(args, "errorStyle");
        rule.error_style = style == "warning"       ? ValidationErrorStyle::Warning
                           : style == "information" ? ValidationErrorStyle::Information
                                                    : ValidationErrorStyle::Stop;
    }
    // The ranges are captured by reference and the rule is moved out inside, so the body must run
    // before this function returns and no more than once.
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, sheet_index);
        if (!writable.ok()) return std::move(writable).error();
        // Clearing comes before the push, or the new rule would lose its own ranges. Older rules
        // keep what lies outside: one on B1:B10 keeps B1 and B6:B10 when B2:B5 is set or cleared.
        clear_validation_in_ranges((*writable)->validations, *ranges);
        if (!clear) (*writable)->validations.push_back(std::move(rule));
        return kg::Json(nullptr);
    });
}

// Checks the given text, not the cell's present content, and changes nothing. A rejected entry is
// still a successful command: the caller must read "ok" in the reply, and message, style and title
// come only with a rejection.
CmdResult cmd_data_validate(Engine& engine, kg::Json args) {
    if (!args.is_object()) args = kg::Json::object();
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    auto cell = arg_cell_or_active(engine, args, "cell");
    if (!cell.ok()) return std::move(cell).error();
    // When the arguments yield no cell, the active cell of the selection is checked.
    const CellRef at = cell->value_or(doc->selection.active_cell);
    const std::string input(arg_str(args, "input").value_or(""));
    const Workbook& wb = *doc->workbook;
    const auto rejected = check_validation(wb, wb.active_sheet, at.row, at.col, input);
    if (!rejected) return kg::Json{{"ok", true}};
    return kg::Json{{"message", rejected->message},
                    {"ok", false},
                    {"style", style_name(rejected->rule.error_style)},
                    {"title", rejected->rule.error_title}};
}

// Lists cells rule by rule, then range by range, and row by row within a range, so the result is
// not sorted by address. Two rules woven through column A can give A11 to A39 first and then A32
// to A40.
CmdResult cmd_data_circle_invalid(Engine& engine, kg::Json) {
    const OpenWorkbook* doc = engine.active_document();
    // The active sheet index is tested here because wb.sheet is called with it below.
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const std::uint32_t sheet_index = wb.active_sheet;
    const Sheet& sheet = wb.sheet(sheet_index);
    kg::Json invalid = kg::Json::array();
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    if (used) {
        // The rule of each cell found through the rules' covers: a rule
        // fragmented into many ranges would have every cell walk them all.
        // A cell under several rules is checked under the first (as its
        // entry is) and under several ranges of one rule listed once: each
        // is circled once.
        const ValidationCover cover(sheet.validations);
        std::unordered_set<std::uint64_t> listed;
        for (const Validation& rule : sheet.validations) {
            for (const RangeRef& range : rule.ranges) {
                // A rule on a whole column walks just the rows in use. Nothing is lost, since
                // blank cells are skipped anyway.
                const std::optional<RangeRef> walk = range_intersection(range, *used);
                if (!walk) continue;
                std::uint64_t seen = 0;
                // Both loops test seen, so reaching the cap in the middle of a row ends the whole
                // range.
                for (std::uint64_t r = walk->start.row; r <= walk->end.row && seen < kMaxCheckedCellsPerRange; ++r) {
                    for (std::uint64_t c = walk->start.col; c <= walk->end.col && seen < kMaxCheckedCellsPerRange; ++c, ++seen) {
                        const auto row = static_cast<std::uint32_t>(r);
                        const auto col = static_cast<std::uint32_t>(c);
                        const std::string text = cell_input_text_at(sheet, row, col);
                        // Blank cells are not listed, even under a rule that has ignoreBlank off.
                        if (text.empty()) continue;
                        const Validation* first = cover.rule_at(CellRef{row, col});
                        // Rules are compared by address, so the loops must refer to the elements
                        // of sheet.validations and not to copies. With 0 to 10 on A1:A4 and 0 to
                        // 20 on A3:A6, a 15 in A4 is listed by the first rule, and the second
                        // passes over A3 and A4.
                        if (first != &rule || !check_validation_rule(wb, sheet_index, row, col, text, first)) continue;
                        // A single range visits each cell once, so the set is needed only for a
                        // rule with several ranges, which may overlap. The key holds the row in
                        // the upper 32 bits and the column in the lower, so no two cells share
                        // one.
                        if (rule.ranges.size() == 1 || listed.insert(std::uint64_t{row} << 32 | col).second)
                            invalid.push_back(cell_ref_to_a1(CellRef{row, col}));
                    }
                }
            }
        }
    }
    return kg::Json{{"invalid", std::move(invalid)}};
}

}  // namespace kg::sheet
