// CHAR, CODE, UNICHAR and UNICODE: characters and their Windows-1252 or
// Unicode codes.
#include <cmath>
#include <string>

#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

// Windows-1252 codes 128-159; the five codes the code page leaves unassigned
// stand for the C1 control characters of the same number.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

Value one_char(char32_t c) {
    std::string out;
    append_utf8(out, c);
    return Value::text(std::move(out));
}

// Later characters are ignored, so "Apple" gives the character A. Empty text is turned away first
// because there is no character at position 0 to decode.
ValueOr<char32_t> first_char(FunctionArgs args) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return text.error();
    if (text.value().empty()) return CellError::Value;
    std::size_t pos = 0;
    return next_scalar(text.value(), pos);
}

}  // namespace

Value fn_char(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> n = number_arg(args, 0);
    if (!n.ok()) return finish_result(n.error());
    const double code = std::trunc(n.value());
    // The negated test also rejects NaN, for which both comparisons are false. Truncation comes
    // first, so 255.9 is accepted as 255 while 0.9 becomes 0 and gives #VALUE!.
    if (!(code >= 1 && code <= 255)) return finish_result(CellError::Value);
    const auto c = static_cast<char32_t>(code);
    // Only 128 to 159 differ from Unicode: 128 reads entry 0, U+20AC, while 233 is U+00E9 in both.
    return one_char(c >= 128 && c <= 159 ? kCp1252High[c - 128] : c);
}

// The reverse of fn_char: a character made from a code of 1 to 255 gives that code back.
Value fn_code(FunctionArgs args, FunctionContext&) {
    const ValueOr<char32_t> c = first_char(args);
    if (!c.ok()) return finish_result(c.error());
    const char32_t ch = c.value();
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return Value::number(static_cast<double>(ch));
    // The position in the table gives the code: U+2026 is entry 5, so its code is 133. The entries
    // are all different, so at most one can match.
    for (std::size_t i = 0; i < 32; ++i)
        if (kCp1252High[i] == ch) return Value::number(static_cast<double>(128 + i));
    // A character that the code page lacks is reported as 63, the code of a question mark.
    return Value::number(63);
}

Value fn_unichar(FunctionArgs args, FunctionContext&) {
    const ValueOr<double> n = number_arg(args, 0);
    if (!n.ok()) return finish_result(n.error());
    const double code = std::trunc(n.value());
    if (!(code >= 1 && code <= 0x10FFFF)) return finish_result(CellError::Value);
    // Surrogates are not characters by themselves and have no valid UTF-8 form, so they must be
    // stopped before one_char encodes them. They give #N/A, unlike the #VALUE! of a number out of
    // range.
    if (code >= 0xD800 && code <= 0xDFFF) return finish_result(CellError::NA);
    return one_char(static_cast<char32_t>(code));
}

Value fn_unicode(FunctionArgs args, FunctionContext&) {
    const ValueOr<char32_t> c = first_char(args);
    if (!c.ok()) return finish_result(c.error());
    return Value::number(static_cast<double>(c.value()));
}

}  // namespace kg::sheet
