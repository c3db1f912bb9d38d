// Delimited text (CSV, TSV and the like) read into a one-sheet workbook, and
// one sheet written out as such text.
//
// The bytes are decoded from UTF-8 (a byte order mark dropped), from UTF-16
// by its byte order mark, else as Windows-1252. Fields are split at the
// delimiter outside quotes; a quoted field may hold delimiters and line
// breaks, a doubled quote stands for one. Lines end at CR LF, LF or CR.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "components/engine/workbook/workbook.h"

namespace kg::sheet::io {

struct DelimitedOptions {
    std::uint8_t delimiter = 0;  // 0: a tab when the first line holds one, else ";" when it holds more ";" than ",", else ","
    std::uint8_t quote = 0;      // 0: the double quote
    bool convert_values = true;  // numbers and TRUE/FALSE become values; otherwise every field stays text
};

// A workbook whose one sheet "Sheet1" holds the fields. Errors:
// "delimiter_is_quote" (the delimiter equals the quote character) and
// "too_large" (more rows or columns than a sheet holds).
kg::Result<Workbook> import_delimited_text(std::string_view bytes, const DelimitedOptions& options);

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
