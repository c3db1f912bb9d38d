// The steps of conditional-format evaluation shared by its files.
#pragma once

#include <string>

#include "components/calc/condformat/conditional_format.h"

namespace kg::sheet {

// A value's display text in lower case (Unicode mapping).
std::string cf_lower_display_text(const Value& value);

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
};

// True when a style rule (every kind but scales, bars and icons) holds.
bool cf_style_rule_holds(const CfRuleInput& in);

}  // namespace kg::sheet
