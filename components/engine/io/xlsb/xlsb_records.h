// The record streams of binary workbook parts: records with their one- or
// two-byte types and 7-bit sizes, future-record and alternate-content
// blocks skipped whole, and the readers of a record's fields (integers,
// floats, UTF-16 strings, rich strings). Every read is checked against what
// is left; nothing is trusted.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io::xlsb {

using formats::xlsx::SpreadsheetFileError;
template <class T>
using XlsbResult = Result<T, SpreadsheetFileError>;
using XlsbStatus = Result<void, SpreadsheetFileError>;

SpreadsheetFileError xlsb_error(std::string_view message);      // Invalid, "XLSB: " + message
SpreadsheetFileError xlsb_too_large(std::string_view message);  // TooLarge, the message alone

struct XlsbRecord {
    std::uint16_t type = 0;
    std::string_view payload;
};

class XlsbRecordReader {
public:
    XlsbRecordReader(std::string_view part, formats::xlsx::ImportWarnings& warnings) : rest_(part), warnings_(warnings) {}
    // The next record outside extension blocks; none at the end of the part.
    XlsbResult<std::optional<XlsbRecord>> next();

private:
    std::string_view rest_;
    formats::xlsx::ImportWarnings& warnings_;
    std::uint64_t count_ = 0;
    std::vector<std::uint16_t> blocks_;  // each open block's begin type + 1
};

// A text formatted in parts: each run from its first character (counted in
// UTF-16 units) in the font the styles part lists at `font`.
struct XlsbTextRun {
    std::uint16_t first = 0;
    std::uint16_t font = 0;
};
struct XlsbRichText {
    std::string text;
    std::vector<XlsbTextRun> runs;
};

// The fields of one payload, read in order.
class XlsbFields {
public:
    explicit XlsbFields(std::string_view payload) : rest_(payload) {}
    XlsbResult<std::uint8_t> u8();
    XlsbResult<std::uint16_t> u16();
    XlsbResult<std::uint32_t> u32();
    XlsbResult<double> f64();
    // `out.size()` 4-byte integers in order.
    XlsbStatus u32s(std::span<std::uint32_t> out);
    XlsbStatus skip(std::uint64_t bytes);
    // A 4-byte character count, then UTF-16LE; a count above `max_chars` is too large.
    XlsbResult<std::string> wide_string(std::uint32_t max_chars);
    // The same with the count 0xFFFFFFFF meaning none.
    XlsbResult<std::optional<std::string>> nullable_string(std::uint32_t max_chars);
    // Flags, the text, then formatting and phonetic runs; the phonetic ones
    // are dropped with the rest of the record.
    XlsbResult<XlsbRichText> rich_text();
    // "unexpected bytes after record payload" unless every byte was read.
    XlsbStatus finish() const;
    std::size_t left() const { return rest_.size(); }

private:
    std::string_view rest_;
};

}  // namespace kg::sheet::io::xlsb
