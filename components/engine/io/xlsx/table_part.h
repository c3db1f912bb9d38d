// Table parts ("xl/tables/tableN.xml") written for the tables of a sheet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/worksheet_part.h"

namespace kg::sheet::io {

inline constexpr const char* kTableContentType = "application/vnd.openxmlformats-officedocument.spreadsheetml.table+xml";

// Every code point by its simple lower-case mapping: names that differ only
// in letter case (column names, pivot fields and items) compare equal.
std::string unicode_lower(std::string_view text);

// A copy of the sheet's table `index` whose filter is the criteria the
// sheet's auto-filter gives the table's columns when that filter lies over
// it (in place of the table's own): a file keeps a filter over a table in
// the table's part only.
Table table_with_sheet_filter(const Sheet& sheet, std::size_t index);

// The part text of one table. Its name is cleaned to what the format holds
// and made unique among `names_on_sheet` (the tables of the sheet written so
// far), to which it is added; `id` numbers the table and its part.
std::string write_table_part(const Table& table, const std::vector<std::string>& column_names, std::uint32_t id,
                             std::vector<std::string>& names_on_sheet, WorksheetWriteState& state);

}  // namespace kg::sheet::io
