// Formula text as spreadsheet packages store it and as the model holds it.
// In the file, functions added to the format later carry "_xlfn." (FILTER
// and SORT "_xlfn._xlws."), LAMBDA and LET parameters "_xlpm.", and "@" and
// "#" are written as the calls _xlfn.SINGLE and _xlfn.ANCHORARRAY. Neither
// direction fails: text that does not parse passes unchanged (without its
// leading "="). Parsing goes through the formula reader and its limits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "components/model/workbook/cell.h"

namespace kg::sheet::io {

std::string formula_text_for_file(std::string_view text);
// A defined name's formula for the file: a name scoped to a sheet has its
// references without a sheet written with that sheet's name, as every
// reader takes them (in the model they mean the name's own sheet).
std::string name_formula_for_file(std::string_view text, const std::string* scope_sheet);
// A cell formula from its kept tree (its text parsed when it has none).
std::string formula_text_for_file(const Formula& formula);
// The formula's own text where it is also the file's (no call, "@", "#" or
// trim to spell otherwise), read in place; null where it is not.
const std::string* formula_text_for_file_as_stored(const Formula& formula);
// The file's formula text with the references across sheets that
// LibreOffice writes with each end named on its own ("'Q1 2024':'Q4'!B2",
// "Data:'Q1 2024'!B2") in the one form the format has ("'Q1 2024:Q4'!B2");
// nullopt when the text holds none (a text literal is left alone, and a
// cell, column or row before the ":" is the range operator's).
std::optional<std::string> join_split_sheet_spans(std::string_view text);
std::string formula_text_from_file(std::string_view text);

}  // namespace kg::sheet::io
