// Checking an entry against the data validation rule of its cell, the
// entries of a list rule, and the pieces of the check (a bound evaluated for
// one cell, the comparison by operator).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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
// parses as a reference or a name) evaluated at the rule's anchor gives the
// values it holds (empty ones left out), else the literal list split at
// commas gives texts. An entry shows as its value's own text
// (`value_display_text`).
std::vector<Value> validation_rule_list_items(const Workbook& workbook, std::uint32_t sheet, const Validation& rule);
// The first entry of a list rule's entries that a value stands for: what
// the check of a list rule accepts (the typed entry read as the cell would
// hold it), and the entry a cell's drop-down opens on (the cell's value).
// A number matches an entry holding the same number or a text that reads
// as it (so 1.50, 150% of 1, a date as any of its typed forms); a boolean
// an entry TRUE or FALSE (any case); a text a text of the same bytes, ASCII
// case ignored. Errors and Empty match nothing; so does a value of one kind
// against an entry of another (the text "1.5" is not the number).
std::optional<std::size_t> validation_list_match(std::span<const Value> items, const Value& value,
                                                 DateSystem date_system);
bool compare_with_operator(CfOperator op, double x, std::optional<double> b1, std::optional<double> b2);

}  // namespace kg::sheet
