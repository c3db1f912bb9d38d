// Binary workbooks (.xlsb) imported as data and formatting: sheet names and
// visibility, the 1904 flag, every cell's value (a formula cell its saved
// result) and format, the styles part's number formats, fonts, fills,
// borders, alignment, protection and named styles, the theme, column widths
// and row heights with their hidden flags and styles, shared strings and
// texts formatted in parts, merged ranges, cell notes (author, text and its
// runs; shown or hidden and the box from the sheet's legacy drawing) and
// threaded comments; never written. A damaged file is refused
// with a precise message, never half-read; a damaged styles, theme or
// comments part only costs the formatting, the theme or its sheet's notes,
// with a warning.
//
// Bounds: 512 MiB a part, 5,000,000 records a part, 64 nested extension
// blocks, 1,024 sheets, 100,000 merged ranges a sheet, 65,536 entries a
// style list, and for the whole import 1,000,000 cells (formatted empty
// ones among them) and notes and 64 MiB of decoded text.
#pragma once

#include <string_view>

#include "base/result.h"
#include "components/engine/io/xlsx/digit_width.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

// The workbook and the import warnings, the data-only note first. Column
// widths are in characters of the Normal font's digits as `digit_width`
// measures them (null: Calibri 11's 7 pixels).
Result<XlsxReadResult, formats::xlsx::SpreadsheetFileError> import_xlsb_workbook(
    std::string_view bytes, const DigitWidthMeasure* digit_width = nullptr);

}  // namespace kg::sheet::io
