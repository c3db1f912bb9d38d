// The sheet cells kept with a chart: what the data sheet holds beyond the
// chart's values (formulas with their last results, fill colours,
// conditional-format rules), inside the chart document under "sheetCells":
//   {"version": 1, "cells": {"B2": {"formula", "value", "fill", "numberFormat", "error"}},
//    "conditionalFormats": [rules, each with "ranges"],
//    "emptyRows": ["3:3", "7:9"]}
// The chart's data leaves out the sheet's empty rows between its rows;
// "emptyRows" names them, so that the sheet opens again with its cells
// (and the formulas, fills and rules kept by their names) where they were.
// The add-in writes it as the data sheet sends it (with the edit's data,
// `write_sheet_payload` of the native charts); the data sheet builds
// it from its cells and restores it when a chart is opened, dropping
// formulas whose values were changed elsewhere. The payload comes back from
// stored decks: every reader takes it as it finds it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/sheet-link/chart_grid.h"

namespace kg::sheet::link {

// "A1" names: column letters (A is column 0), then the row from 1.
std::string sheet_cell_name(std::uint32_t row, std::uint32_t column);
struct SheetCellPlace {
    std::uint32_t row = 0, column = 0;  // from 0
    friend bool operator==(const SheetCellPlace&, const SheetCellPlace&) = default;
};
// None for lower case, signs, "$", row 0, or a column or row past 32 bits.
std::optional<SheetCellPlace> parse_sheet_cell_name(std::string_view name);

struct SheetFormulaCell {
    std::uint32_t row = 0, column = 0;
    std::string formula;
    DataCell result;
};
struct SheetFill {
    std::uint32_t row = 0, column = 0;
    std::uint8_t red = 0, green = 0, blue = 0;
    friend bool operator==(const SheetFill&, const SheetFill&) = default;
};
// A cell's number format code other than General ("0.0%").
struct SheetNumberFormat {
    std::uint32_t row = 0, column = 0;
    std::string code;
    friend bool operator==(const SheetNumberFormat&, const SheetNumberFormat&) = default;
};
// An error value typed as such ("#N/A"), not a formula's result: the
// chart holds no value there.
struct SheetErrorCell {
    std::uint32_t row = 0, column = 0;
    std::string error;
    friend bool operator==(const SheetErrorCell&, const SheetErrorCell&) = default;
};
// The longest number format code kept (a workbook file's own bound).
inline constexpr std::size_t kMaxNumberFormatCode = 255;
// Null when all are empty. `empty_rows`: rows from 0, ascending.
Json build_sheet_cells(const std::vector<SheetFormulaCell>& formulas, const std::vector<SheetFill>& fills,
                       const Json& rules, const std::vector<std::uint32_t>& empty_rows = {},
                       const std::vector<SheetNumberFormat>& number_formats = {},
                       const std::vector<SheetErrorCell>& errors = {});
// The rows (from 0, ascending) of a sheet's grid that the chart's data
// leaves out: empty rows after the first and before the last one with a cell.
std::vector<std::uint32_t> empty_sheet_rows(const std::vector<std::vector<DataCell>>& rows);
// The document's grid as its sheet held it: the chart's rows with the
// sheet's empty rows put back where "emptyRows" names them. Names that do
// not fit the grid as it is now (its data was changed elsewhere) are left
// out from the first that lies past its rows; a list whose rows would make
// the grid larger than `kMaxSheetGridCells`, or that does not read, is left
// out whole.
ChartGrid sheet_grid_from_document(const Json& document);

struct RestoredFormulas {
    std::vector<SheetFormulaCell> formulas;  // by row, then column; "=" in front
    std::size_t stale = 0;
};
RestoredFormulas read_sheet_formulas(const Json& document, const ChartGrid& grid);
// The typed error values (texts starting with "#", at most 16 bytes; which
// errors they name is the sheet's to read) in cells where the grid holds
// nothing, by row, then column: where the chart now holds a value, it was
// changed elsewhere and the value stands.
std::vector<SheetErrorCell> read_sheet_errors(const Json& document, const ChartGrid& grid);
struct RestoredStyles {
    std::vector<SheetFill> fills;  // by row, column, then colour
    std::vector<SheetNumberFormat> number_formats;  // by row, then column; none longer than the bound
    Json rules = Json::array();
};
RestoredStyles read_sheet_styles(const Json& document, std::uint32_t used_rows, std::uint32_t used_columns);

}  // namespace kg::sheet::link
