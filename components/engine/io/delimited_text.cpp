/*
 * Converts between delimited text and sheets. On import, the bytes are decoded to UTF-8, the
 * delimiter is detected if none was given, and a single pass splits fields and records and writes
 * cells as it goes. What does not fit the sheet is left out and noted in a cuts record, which can
 * then be turned into warnings. On export, the used range is walked row by row under a byte limit,
 * checked once by estimate before writing and again after each row.
 */
#include "components/engine/io/delimited_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/stop_request.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/core/cell_input.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet::io {
namespace {

// Windows-1252 at 0x80..0x9F; the unassigned places keep their C1 code.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::string utf16_bytes_to_utf8(std::string_view bytes, bool little_endian) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Pairs bytes into units, so 41 00 in little-endian order gives 0x0041. An odd byte at the end
    // has no partner and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(little_endian ? (b << 8 | a) : (a << 8 | b)));
    }
    return kg::utf16_to_utf8(units);
}

// A delimiter or quote code as the UTF-8 bytes of that Latin-1 character.
std::string code_text(std::uint8_t code) {
    std::string out;
    kg::append_utf8(out, char32_t{code});
    return out;
}

// Whether `token` starts at byte `i`. `i` must not exceed the text's size, or the unsigned
// subtraction wraps; `i` equal to the size is fine and gives false for a non-empty token.
bool at(std::string_view text, std::size_t i, std::string_view token) {
    return text.size() - i >= token.size() && text.compare(i, token.size(), token) == 0;
}

constexpr std::size_t kDetectCharacters = 65'536;
constexpr std::size_t kDetectLines = 20;

// Counts each candidate outside quotes on the first non-blank lines and prefers the one with the
// highest count on its poorest line, then the highest total, then the earlier candidate. For the
// lines "a;b,c" and "d;e" the comma's minimum is 0 and the semicolon's is 1, so the semicolon
// wins. With no candidate on every line the answer is a comma.
char detect_delimiter(std::string_view text, std::string_view quote) {
    static constexpr char kCandidates[3] = {',', ';', '\t'};
    std::size_t minimum[3] = {SIZE_MAX, SIZE_MAX, SIZE_MAX}, sum[3] = {0, 0, 0};
    std::size_t line_count[3] = {0, 0, 0};
    std::size_t counted = 0;
    bool in_quotes = false, non_cr = false;
    std::size_t on_line[3] = {0, 0, 0};
    const auto end_line = [&]() {
        // Lines that are empty or hold only carriage returns are not counted; otherwise one blank
        // line would bring every minimum to 0.
        if (non_cr) {
            ++counted;
            for (int k = 0; k < 3; ++k) {
                minimum[k] = std::min(minimum[k], on_line[k]);
                sum[k] += on_line[k];
                ++line_count[k];
            }
        }
        non_cr = false;
        on_line[0] = on_line[1] = on_line[2] = 0;
    };
    std::size_t chars = 0, i = 0;
    while (i < text.size() && chars < kDetectCharacters && counted < kDetectLines) {
        ++chars;
        if (at(text, i, quote)) {
            // A doubled quote flips the state twice and so leaves it as it was, which is enough
            // for counting.
            in_quotes = !in_quotes;
            non_cr = true;
            i += quote.size();
            continue;
        }
        const char c = text[i];
        if (c == '\n' && !in_quotes) {
            end_line();
        } else {
            if (c != '\r') non_cr = true;
            if (!in_quotes)
                for (int k = 0; k < 3; ++k) on_line[k] += c == kCandidates[k];
        }
        // A sequence length of 0 still advances one byte, so the scan cannot stall.
        i += kg::utf8_sequence_length(text, i) == 0 ? 1 : kg::utf8_sequence_length(text, i);
    }
    if (counted < kDetectLines) end_line();  // a last line cut by the end of the text or of the scan
    int best = -1;
    for (int k = 0; k < 3; ++k) {
        if (line_count[k] == 0 || minimum[k] == 0) continue;
        if (best < 0 || minimum[k] > minimum[best] || (minimum[k] == minimum[best] && sum[k] > sum[best])) best = k;
    }
    return best < 0 ? ',' : kCandidates[best];
}

}  // namespace

// One message for each kind of cut, in a fixed order: long cells, rows, columns. The list is empty
// when nothing was cut.
std::vector<std::string> delimited_import_warnings(const DelimitedImportCuts& cuts) {
    std::vector<std::string> warnings;
    if (cuts.long_fields > 0) warnings.push_back(cut_cells_message(cuts.long_fields));
    if (cuts.rows_dropped)
        warnings.push_back("The file has more rows than a sheet holds (1,048,576); the rows past it were left out.");
    if (cuts.columns_dropped)
        warnings.push_back("The file has more columns than a sheet holds (16,384); the fields past it were left out.");
    return warnings;
}

kg::Result<Workbook, formats::xlsx::SpreadsheetFileError> import_delimited_text(std::string_view bytes,
                                                                                const DelimitedImportOptions& options,
                                                                                DelimitedImportCuts* cuts) {
    // A caller that passes no record still gets the same import; the cuts then go to a local that
    // is discarded. The record is only added to, never reset, so a caller should pass a fresh one.
    DelimitedImportCuts unused;
    DelimitedImportCuts& cut = cuts ? *cuts : unused;
    const std::string text = decode_text_bytes(bytes);
    const std::string quote = code_text(options.quote == 0 ? 0x22 : options.quote);
    const std::uint8_t delimiter_code =
        options.delimiter == 0 ? static_cast<std::uint8_t>(detect_delimiter(text, quote)) : options.delimiter;
    const std::string delimiter = code_text(delimiter_code);
    // Compared as text after the defaults and detection are applied, so a detected delimiter that
    // equals the chosen quote is refused too.
    if (delimiter == quote)
        return formats::xlsx::SpreadsheetFileError{formats::xlsx::FileErrorKind::Invalid,
                                                   "the delimiter and quote character must differ"};
    const DateSystem date_system = options.date1904 ? DateSystem::D1904 : DateSystem::D1900;
    Workbook wb = new_workbook();
    // The same date system goes to the value recogniser below, so the serial numbers it produces
    // match the workbook that will show them.
    wb.date_system = date_system;
    wb.csv_delimiter = delimiter_code;
    Sheet& sheet = *wb.sheet_mut(0);
    std::vector<std::pair<std::string, std::uint32_t>> format_styles;  // detected code -> style id

    std::uint32_t row = 0, col = 0;
    bool rows_full = false;
    std::string field;
    bool quoted = false;     // the current field began with a quote
    bool in_quotes = false;  // inside its quoted part
    bool record_has_fields = false;
    bool field_long = false;  // more of the field was read than a cell holds
    bool stopped = false;     // the program's stop request ended the read
    // Stores the finished field and resets the per-field state. Empty fields, quoted ones
    // included, create no cell and raise no cut flag; they only move the column on.
    const auto end_field = [&]() {
        if (col > kLastCol && !field.empty()) cut.columns_dropped = true;
        if (!rows_full && col <= kLastCol && !field.empty()) {
            // The size is in bytes, which is never below the number of characters, so this is a
            // cheap first test and cut_cell_text decides whether to cut.
            if (field_long || field.size() > kMaxCellTextChars) {
                // cut_cell_text must come first in the condition: with the operands swapped, a
                // field already marked long would skip the call and be stored uncut.
                if (cut_cell_text(field) || field_long) ++cut.long_fields;
            }
            Cell cell{Value(), nullptr, 0};
            if (!options.convert_values) {
                cell.value = Value::text(field);
            } else {
                CellInput input = parse_cell_input(field, date_system);
                cell.value = std::move(input.value);
                if (input.format) {
                    // Each distinct format code is registered with the styles once; later cells
                    // with the same code reuse its id from this list.
                    auto found = std::find_if(format_styles.begin(), format_styles.end(),
                                              [&](const auto& p) { return p.first == *input.format; });
                    if (found == format_styles.end()) {
                        format_styles.emplace_back(std::string(*input.format),
                                                   wb.styles.with_number_format(0, *input.format));
                        found = format_styles.end() - 1;
                    }
                    cell.style = found->second;
                }
            }
            set_cell_at(sheet, row, col, std::move(cell));
        }
        field.clear();
        field_long = false;
        quoted = false;
        // The column stops one past the last valid one, so a record of any length cannot overflow
        // it, and later fields still count as outside the sheet.
        if (col <= kLastCol) ++col;
        record_has_fields = true;
    };
    const auto end_record = [&]() {
        // Runs for a blank line too, so an empty record still takes up a row.
        end_field();
        // The last row has been filled at this point. Setting the flag without advancing keeps
        // `row` valid and ends the main loop.
        if (row == kLastRow) rows_full = true;
        else ++row;
        col = 0;
        record_has_fields = false;
        // Each record's end is a budget point.
        stopped = stop_at_budget_point(BudgetPoint::FileRead);
    };
    // A field is kept to a little more than a cell holds while it is read:
    // the rest is only skipped.
    const auto take = [&](std::string_view part) {
        if (field.size() < kMaxCellTextBytes + 4) field += part;
        else field_long = true;
    };
    std::size_t i = 0;
    // Byte-wise scan with two states. Inside quotes only the quote text is special, so delimiters
    // and line breaks are kept as content; outside, the order of the tests decides what a byte
    // means.
    while (i < text.size() && !rows_full && !stopped) {
        if (in_quotes) {
            if (at(text, i, quote)) {
                i += quote.size();
                // After one quote, a second directly behind it stands for a literal quote and
                // anything else closes the quoted part. The field "x""y" therefore yields x"y.
                if (at(text, i, quote)) {
                    take(quote);
                    i += quote.size();
                } else {
                    in_quotes = false;
                }
            } else {
                take(std::string_view(&text[i++], 1));
            }
            continue;
        }
        // A quote opens a quoted part only at the very start of a field. Later ones are plain
        // text, so ab"c keeps its quote. `quoted` stays set after the closing quote, so an empty
        // quoted part cannot open again.
        if (at(text, i, quote) && field.empty() && !quoted) {
            quoted = in_quotes = true;
            i += quote.size();
        } else if (at(text, i, delimiter)) {
            end_field();
            i += delimiter.size();
        } else if (text[i] == '\n') {
            end_record();
            ++i;
        } else if (text[i] == '\r') {
            end_record();
            ++i;
            // CR LF is consumed as one record end; otherwise the LF would add a blank row.
            if (i < text.size() && text[i] == '\n') ++i;
        } else {
            take(std::string_view(&text[i++], 1));
        }
    }
    // A stopped read returns an error, and the partly filled workbook is dropped with it.
    if (stopped)
        return formats::xlsx::SpreadsheetFileError{formats::xlsx::FileErrorKind::Invalid,
                                                   std::string(formats::xlsx::kReadStoppedCause)};
    // Finishes a last record that has no line break, including one whose quote was never closed.
    // Text that ends with a line break has nothing pending here.
    if (!rows_full && (!field.empty() || quoted || record_has_fields)) end_field();
    // Line breaks alone after the last row lose no data, so they do not count as dropped rows.
    if (rows_full && text.find_first_not_of("\r\n", i) != std::string::npos) cut.rows_dropped = true;
    return wb;
}

// Byte order marks are tested first because they settle the encoding. Without one, strict UTF-8
// validity decides, and text that fails it is mapped byte by byte: 0xE9 becomes U+00E9, while 0x80
// to 0x9F go through the table.
std::string decode_text_bytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
        std::string out;
        out.reserve(bytes.size());
        for (std::size_t i = 0; i < bytes.size();) kg::append_utf8(out, kg::next_scalar(bytes, i));
        return out;
    }
    if (bytes.starts_with("\xFF\xFE")) return utf16_bytes_to_utf8(bytes.substr(2), true);
    else if (bytes.starts_with("\xFE\xFF")) return utf16_bytes_to_utf8(bytes.substr(2), false);
    if (kg::is_valid_utf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        kg::append_utf8(out, b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char32_t{b});
    }
    return out;
}

namespace {

constexpr std::uint64_t kMiB = 1'048'576;

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    // Tests by division before multiplying, since an unsigned product would wrap silently. The
    // check for zero protects that division.
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

kg::Error too_large(const std::string& what, std::uint64_t limit) {
    // Sizes are given in whole MiB, rounded down.
    return kg::Error{"too_large", "the CSV would be " + what + ", over the limit of " + std::to_string(limit / kMiB) +
                                      " MiB; export a smaller range"};
}

// Fewest digits that read back to the same number, in plain decimals.
std::string plain_decimal(double x) {
    // Fixed notation of a finite double needs fewer than 350 characters, sign included, so the
    // buffer always suffices. For example, 1e21 comes out as 1 followed by 21 zeros.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

bool general_format(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    return ascii_iequals(wb.styles.get(effective_style_id(sheet, row, col)).number_format(), "General");
}

}  // namespace

kg::Result<std::string> sheet_to_delimited_text(const Workbook& workbook, std::uint32_t sheet_index,
                                                std::uint8_t delimiter, std::uint64_t byte_limit) {
    // An index past the last sheet gives empty text, the same as a sheet with no used range, not
    // an error.
    if (sheet_index >= workbook.sheet_count()) return std::string();
    const Sheet& sheet = workbook.sheet(sheet_index);
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    if (!used) return std::string();
    std::string delim;
    const unsigned char d = delimiter == 0 ? ',' : delimiter;
    kg::append_utf8(delim, d);
    // Widened before the arithmetic so that a range over all 32-bit rows does not wrap to 0.
    const std::uint64_t rows = std::uint64_t{used->end.row} - used->start.row + 1;
    const std::uint64_t cols = std::uint64_t{used->end.col} - used->start.col + 1;
    const std::uint64_t per_row = saturating_mul(cols - 1, delim.size());
    // A lower bound on the output: delimiters plus two bytes of line end per row, with all cells
    // taken as empty. For 1,000,000 rows of 11 columns and a one-byte delimiter that is 1,000,000
    // × (10 + 2) = 12,000,000 bytes. Overflow saturates, so a huge range is not mistaken for a
    // small one.
    const std::uint64_t estimate = saturating_mul(rows, per_row > UINT64_MAX - 2 ? UINT64_MAX : per_row + 2);
    if (byte_limit < estimate) {
        return too_large("at least " + std::to_string(estimate / kMiB) + " MiB (" + std::to_string(rows) + " rows by " +
                             std::to_string(cols) + " columns)",
                         byte_limit);
    }
    std::string out;
    for (std::uint32_t row = used->start.row; row <= used->end.row; ++row) {
        for (std::uint32_t col = used->start.col; col <= used->end.col; ++col) {
            if (col != used->start.col) out += delim;
            const Value value = cell_value_at(sheet, row, col);
            // General numbers skip the display text, which may shorten or round them. Other cells,
            // and numbers with a format of their own, are written as shown.
            const std::string text = value.is_number() && std::isfinite(value.as_number()) &&
                                             general_format(workbook, sheet, row, col)
                                         ? plain_decimal(value.as_number())
                                         : cell_formatted_text(workbook, sheet_index, row, col);
            // A field is quoted only when it needs it, always with the double quote: say "hi" is
            // written as "say ""hi""".
            if (text.find(delim) != std::string::npos || text.find_first_of("\"\r\n") != std::string::npos) {
                out += '"';
                for (const char c : text) {
                    if (c == '"') out += '"';
                    out += c;
                }
                out += '"';
            } else {
                out += text;
            }
        }
        out += "\r\n";
        // Checked after a whole row, so the buffer can pass the limit by at most that row before
        // the text is discarded. Text exactly at the limit is accepted, and the row in the message
        // counts from one.
        if (out.size() > byte_limit) {
            return too_large("more than " + std::to_string(byte_limit / kMiB) + " MiB (stopped at row " +
                                 std::to_string(std::uint64_t{row} + 1) + ")",
                             byte_limit);
        }
        // Without this break, a range ending at the largest row value would wrap `row` to 0 and
        // never finish.
        if (row == UINT32_MAX) break;
    }
    return out;
}

}  // namespace kg::sheet::io
