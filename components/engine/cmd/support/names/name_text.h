// Small text and membership helpers of the command modules: quoting and
// unquoting names, labels made into defined names, ASCII upper case,
// case-insensitive list membership (ASCII letters folded only; texts of
// different length never match) and a cell-in-ranges test.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/engine/lib/cmd_error.h"
#include "components/engine/lib/table_header_scan.h"
#include "components/model/workbook/name_starts.h"

namespace kg::sheet {

std::string replace_char_with_pair(std::string_view text, char c, std::string_view pair);
// Every pair of apostrophes becomes one; a single apostrophe stays.
std::string unquote_doubled_apostrophes(std::string_view text);
// ASCII letters and digits, Unicode alphabetic or numeric characters and "."
// stay; every other character becomes "_".
std::string label_to_defined_name(std::string_view label);
// A table name: at most 255 characters, starting like a name, not an A1 cell
// reference as a whole, and made of letters, digits (ASCII or Unicode
// alphabetic or numeric), "." and "_" ("\\" only first).
bool is_valid_table_name(std::string_view text);
// A defined name may be used: not empty, at most 255 characters, starting
// with a letter, "_" or a backslash, made of letters, digits, ".", "?",
// backslashes and "_" only, and neither an A1 cell reference (B2, $XFD$1048576) nor of the
// R1C1 shape (R, C, RC, R1C1, r2c): such names would read as references.
bool is_valid_defined_name(std::string_view name);
std::optional<std::string> ascii_upper_copy(const std::optional<std::string_view>& text);

bool all_in_list_ci(const std::vector<std::string>& wanted, const std::vector<std::string>& list);
bool any_in_list_ci(std::string_view text, const std::vector<std::string>& list);
std::optional<std::size_t> position_in_list_ci(std::string_view text, const std::vector<std::string>& list);

template <class T>
kg::Result<T, CmdError> ok_or_cmd_error(std::optional<T> value, CmdError prepared) {
    if (value) return std::move(*value);
    return prepared;
}
std::optional<std::string> opt_str_to_owned(std::optional<std::string_view> text);


// A sheet name as references write it: bare when made of letters, digits,
// "." and "_" only and not starting with an ASCII digit, else in apostrophes
// with inner apostrophes doubled.
std::string quote_sheet_name_for_ref(std::string_view name);

}  // namespace kg::sheet
