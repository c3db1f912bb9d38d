// Checking an entry against the data validation rule of its cell, the
// entries of a list rule, and the pieces of the check (a bound evaluated for
// one cell, the comparison by operator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct ValidationRejection {
    Validation rule;
    std::string message;  // the rule's error message, else the standard one
};

// None when the input passes the first rule covering the cell (or no rule
// covers it, or the sheet is past the end).
std::optional<ValidationRejection> check_validation(const Workbook& workbook, std::uint32_t sheet, std::uint32_t row,
                                                    std::uint32_t col, std::string_view input);
// The same against the rule already found for the cell (null: none), as a
// check of many cells finds it through a ValidationCover.
std::optional<ValidationRejection> check_validation_rule(const Workbook& workbook, std::uint32_t sheet,
                                                         std::uint32_t row, std::uint32_t col, std::string_view input,
                                                         const Validation* rule);
// The entries of a list rule: a reference (a text with "!", or one that
// parses as a reference or a name) evaluated at the rule's anchor, else the
// literal list split at commas.
std::vector<std::string> validation_rule_list_items(const Workbook& workbook, std::uint32_t sheet, const Validation& rule);
// The first entry of a list rule's entries that a text stands for, ASCII
// case ignored: what the check of a list rule accepts, and the entry a
// cell's drop-down opens on. None when no entry matches.
std::optional<std::size_t> validation_list_match(const std::vector<std::string>& items, std::string_view text);
bool compare_with_operator(CfOperator op, double x, std::optional<double> b1, std::optional<double> b2);

}  // namespace kg::sheet
