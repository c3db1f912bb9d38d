/*
 * Converts between UTF-8 and UTF-32 so that the text functions can index and cut by character
 * instead of by byte, and reads text and count arguments in those terms.
 */
#include "components/functions/text/text_support.h"

#include <cmath>

#include "components/functions/util/unicode_text.h"

namespace kg::sheet::text_support {

std::u32string to_chars(std::string_view text) { return utf8_to_utf32(text); }

std::string to_utf8(std::u32string_view chars) {
    std::string out;
    out.reserve(chars.size());
    for (char32_t c : chars) append_utf8(out, c);
    return out;
}

ValueOr<std::size_t> char_count_arg(FunctionArgs args, std::size_t i, double fallback) {
    const ValueOr<double> n = number_arg_or(args, i, fallback);
    if (!n.ok()) return n.error();
    const double x = n.value();
    // Written as a negation because NaN fails every comparison and so lands here too.
    if (!(x >= 0)) return CellError::Value;
    // Capped ahead of the cast, since converting a double beyond the range of size_t is undefined.
    if (x > 1e9) return std::size_t{1'000'000'000};
    return static_cast<std::size_t>(std::trunc(x));
}

ValueOr<std::u32string> chars_arg(FunctionArgs args, std::size_t i) {
    const ValueOr<std::string> text = text_arg(args, i);
    if (!text.ok()) return text.error();
    return to_chars(text.value());
}

}  // namespace kg::sheet::text_support
