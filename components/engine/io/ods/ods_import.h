// OpenDocument spreadsheets (.ods) imported as data only: the sheets with
// their names, which sheets, rows and columns are hidden, every cell's
// value (a formula cell its saved result), the texts of cells with their
// formatted parts, merged areas, cell notes, cell styles and number
// formats, column widths and row heights, each sheet's page setup (its
// master page's layout, headers and footers), and the view (active sheet,
// cursors, frozen panes); no charts, pictures or conditional formats. Never
// written back.
//
// Bounds: the package limits of the spreadsheet reader (200,000 entries,
// 512 MiB a part), 256 open elements, 1,024 sheets, 1 MiB a cell text or an
// attribute (and a note's text, author or date), and for the whole import
// 1,000,000 cells and notes, 100,000 merged areas and 64 MiB of cell and
// note text after repeated cells and rows are expanded.
#pragma once

#include <string_view>

#include "base/result.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

// The package is recognised by formats::xlsx::is_ods_package (file_kind.h);
// a flat OpenDocument spreadsheet (.fods: the same content as one XML text,
// `is_flat_ods_document`) is read by the same rules, at most 512 MiB of it.
// The workbook and the import warnings, the data-only note first; or the
// error that ended the import (no partial workbook).
Result<XlsxReadResult, formats::xlsx::SpreadsheetFileError> import_ods_workbook(std::string_view bytes);

// Whether `bytes` is a flat OpenDocument spreadsheet: after an optional
// UTF-8 byte order mark, XML declaration, comments and white space, an
// office:document root whose start tag (within the first 64 KiB) says
// office:mimetype="application/vnd.oasis.opendocument.spreadsheet".
bool is_flat_ods_document(std::string_view bytes);

}  // namespace kg::sheet::io
