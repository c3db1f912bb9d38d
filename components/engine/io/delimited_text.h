// Delimited text (CSV, TSV and the like) read into a one-sheet workbook, and
// one sheet written out as such text.
//
// The bytes are decoded from UTF-8 (after its byte order mark, bad sequences
// become U+FFFD), from UTF-16 by its byte order mark, else from UTF-8 when they
// are valid UTF-8 and from Windows-1252 when not. Fields are split at the
// delimiter outside quotes; a quoted field may hold delimiters and line
// breaks, a doubled quote stands for one. Records end at CR LF, LF or CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "components/model/workbook/workbook.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

// What an import is asked for, in the order callers hand the four bytes over.
struct DelimitedImportOptions {
    bool date1904 = false;       // the value recogniser's and the workbook's date system
    bool convert_values = true;  // false: every field stays text exactly as split
    std::uint8_t delimiter = 0;  // 0: detected from the first lines (comma, semicolon or tab)
    std::uint8_t quote = 0;      // 0: the double quote
};

// A workbook whose one sheet "Sheet1" holds the fields, one record a row from
// row 0: with `convert_values` each field goes through the typed-input
// recogniser and a detected number format becomes the cell's style. Records
// past row 1,048,575 and fields past column 16,383 are dropped without a
// message. `csv_delimiter` records the delimiter used. The only error is
// Invalid: "the delimiter and quote character must differ".
kg::Result<Workbook, formats::xlsx::SpreadsheetFileError> import_delimited_text(std::string_view bytes,
                                                                                const DelimitedImportOptions& options);

// The text of the bytes as import_delimited_text decodes it.
std::string decode_text_bytes(std::string_view bytes);

// The sheet's used range as delimited text: what the cells show (a General
// number in plain decimal digits, shortest round trip, never an exponent),
// quoted when a field holds the delimiter, a quote or a line break, each row
// ended by CR LF. Delimiter 0 is ","; a byte of 128 or more is that Latin-1
// character in UTF-8. Error "too_large" when the text would pass
// `byte_limit`: refused before writing when the delimiters and line ends
// alone pass it, else stopped after the row that passed it.
kg::Result<std::string> sheet_to_delimited_text(const Workbook& workbook, std::uint32_t sheet,
                                                std::uint8_t delimiter, std::uint64_t byte_limit);

}  // namespace kg::sheet::io
