#include "components/engine/io/delimited_text.h"

#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/engine/display/cell_text.h"
#include "components/engine/workbook/sheet_access.h"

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
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(little_endian ? (b << 8 | a) : (a << 8 | b)));
    }
    return kg::utf16_to_utf8(units);
}

Value field_value(std::string field, bool convert) {
    if (!convert || field.empty()) return field.empty() ? Value() : Value::text(std::move(field));
    const std::string_view t = kg::trim_unicode_space(field);
    if (!t.empty()) {
        std::string_view digits = t;
        if (digits.front() == '+') digits.remove_prefix(1);
        double x = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), x);
        if (ec == std::errc() && end == digits.data() + digits.size() && std::isfinite(x) && !digits.empty() &&
            (std::isdigit(static_cast<unsigned char>(digits.front())) != 0 || digits.front() == '-' || digits.front() == '.')) {
            return Value::number(x);
        }
        if (kg::ascii_iequals(t, "TRUE")) return Value::boolean(true);
        if (kg::ascii_iequals(t, "FALSE")) return Value::boolean(false);
    }
    return Value::text(std::move(field));
}

char detect_delimiter(std::string_view text) {
    const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
    if (line.find('\t') != std::string_view::npos) return '\t';
    std::size_t commas = 0, semicolons = 0;
    for (char c : line) {
        commas += c == ',';
        semicolons += c == ';';
    }
    return semicolons > commas ? ';' : ',';
}

}  // namespace

std::string decode_text_bytes(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    else if (bytes.starts_with("\xFF\xFE")) return utf16_bytes_to_utf8(bytes.substr(2), true);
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

kg::Result<Workbook> import_delimited_text(std::string_view bytes, const DelimitedOptions& options) {
    const char quote = options.quote == 0 ? '"' : static_cast<char>(options.quote);
    const std::string text = decode_text_bytes(bytes);
    const char delimiter = options.delimiter == 0 ? detect_delimiter(text) : static_cast<char>(options.delimiter);
    if (delimiter == quote) return kg::Error{"delimiter_is_quote", "The delimiter can't be the quote character."};
    Workbook wb = new_workbook();
    Sheet& sheet = *wb.sheet_mut(0);
    std::uint32_t row = 0, col = 0;
    std::string field;
    bool quoted = false, pending = false;
    const auto put_field = [&]() -> bool {
        if (col > kLastCol) return false;
        if (!field.empty()) set_cell_at(sheet, row, col, Cell{field_value(std::move(field), options.convert_values), nullptr, 0});
        field.clear();
        ++col;
        return true;
    };
    const kg::Error too_large{"too_large", "The text holds more rows or columns than a sheet."};
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        pending = true;
        if (quoted) {
            if (c != quote) {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == quote) {
                field += quote;
                ++i;
            } else {
                quoted = false;
            }
        } else if (c == quote && field.empty()) {
            quoted = true;
        } else if (c == delimiter) {
            if (!put_field()) return too_large;
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            if (!put_field()) return too_large;
            if (row == kLastRow && i + 1 < text.size()) return too_large;
            ++row;
            col = 0;
            pending = false;
        } else {
            field += c;
        }
    }
    if (pending && !put_field()) return too_large;
    return wb;
}

namespace {

constexpr std::uint64_t kMiB = 1'048'576;

std::uint64_t saturating_mul(std::uint64_t a, std::uint64_t b) {
    if (a != 0 && b > UINT64_MAX / a) return UINT64_MAX;
    return a * b;
}

kg::Error too_large(const std::string& what, std::uint64_t limit) {
    return kg::Error{"too_large", "the CSV would be " + what + ", over the limit of " + std::to_string(limit / kMiB) +
                                      " MiB; export a smaller range"};
}

// Fewest digits that read back to the same number, in plain decimals.
std::string plain_decimal(double x) {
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
    if (sheet_index >= workbook.sheet_count()) return std::string();
    const Sheet& sheet = workbook.sheet(sheet_index);
    const std::optional<RangeRef> used = sheet_used_range(sheet);
    if (!used) return std::string();
    std::string delim;
    const unsigned char d = delimiter == 0 ? ',' : delimiter;
    if (d < 0x80) {
        delim = std::string(1, static_cast<char>(d));
    } else {
        delim += static_cast<char>(0xC0 | (d >> 6));
        delim += static_cast<char>(0x80 | (d & 0x3F));
    }
    const std::uint64_t rows = std::uint64_t{used->end.row} - used->start.row + 1;
    const std::uint64_t cols = std::uint64_t{used->end.col} - used->start.col + 1;
    const std::uint64_t per_row = saturating_mul(cols - 1, delim.size());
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
            const std::string text = value.is_number() && std::isfinite(value.as_number()) &&
                                             general_format(workbook, sheet, row, col)
                                         ? plain_decimal(value.as_number())
                                         : cell_formatted_text(workbook, sheet_index, row, col);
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
        if (out.size() > byte_limit) {
            return too_large("more than " + std::to_string(byte_limit / kMiB) + " MiB (stopped at row " +
                                 std::to_string(std::uint64_t{row} + 1) + ")",
                             byte_limit);
        }
        if (row == UINT32_MAX) break;
    }
    return out;
}

}  // namespace kg::sheet::io
