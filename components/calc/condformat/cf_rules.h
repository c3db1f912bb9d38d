// The steps of conditional-format evaluation shared by its files.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "components/calc/condformat/conditional_format.h"
#include "components/core/date_serial.h"

namespace kg::sheet {

// A value's display text in lower case (Unicode mapping).
std::string cf_lower_display_text(const Value& value);

// Whether the cell's date falls in the month `offset` months from today's
// (-1 "lastMonth", 0 "thisMonth", +1 "nextMonth"); the year rolls over with
// the months. A cell without date parts never matches.
bool date_in_month_offset(std::int32_t today_year, std::int32_t today_month, const std::optional<DateParts>& cell,
                          std::int32_t offset);

// What deciding one rule for one cell needs.
struct CfRuleInput {
    const Workbook& workbook;
    std::uint32_t sheet;
    std::uint32_t row;
    std::uint32_t col;
    CellRef anchor;
    const CondFormat& format;
    const CfRangeStats& stats;
    const Value& value;
    double now;
    // The drawing's budget for rule formulas (CfStatsCache::formula_steps_left).
    std::uint64_t& steps_left;
    // The values of the formulas' fixed calls (none: each evaluated in place).
    CfFixedValues* fixed = nullptr;
};

// A rule formula's value at (row, col), as evaluate_formula_text_at gives
// it within `steps_left`, each call in it that reads no position
// (calls_reading_no_position) taken from `fixed` as a constant, worked
// out there once (within the same budget) when it is first met; without
// `fixed` the formula is evaluated whole.
Value cf_evaluate_rule_formula(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row, std::uint32_t col,
                               std::string_view text, CfFixedValues* fixed, std::uint64_t& steps_left);
// A rule formula written for `anchor`, as if copied to (row, col)
// (cf_formula_for_cell), evaluated there as cf_evaluate_rule_formula
// evaluates it. With `fixed` the text is read once (CfFixedValues::
// by_formula) and each cell moves that tree to itself; what reading the
// moved text costs is charged as for the text printed at the anchor.
Value cf_evaluate_moved_rule_formula(const Workbook& workbook, std::uint32_t sheet, CellRef anchor, std::uint32_t row,
                                     std::uint32_t col, std::string_view text, CfFixedValues* fixed,
                                     std::uint64_t& steps_left);

// Whether a rule formula's value is the drawing's budget cutting it short
// (#CALC! with nothing left) rather than what the formula gives.
inline bool cf_formula_cut(const Value& v, std::uint64_t steps_left) {
    return steps_left == 0 && v.is_error() && v.as_error() == CellError::Calc;
}

// True when a style rule (every kind but scales, bars and icons) holds.
bool cf_style_rule_holds(const CfRuleInput& in);

}  // namespace kg::sheet
