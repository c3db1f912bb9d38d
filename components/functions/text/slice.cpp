// LEFT, RIGHT, MID, LEN and REPLACE (and their B forms): slicing by
// character position.
#include <algorithm>
#include <cmath>

#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet {

namespace {

using namespace text_support;

// A start position: NaN or below 1 #VALUE!; truncated, at most 1,000,000,000.
ValueOr<std::size_t> start_arg(FunctionArgs args, std::size_t i) {
    const ValueOr<double> n = number_arg(args, i);
    if (!n.ok()) return n.error();
    if (!(n.value() >= 1)) return CellError::Value;
    // The cap is applied while the value is still a double, because converting one too large for
    // size_t is undefined.
    return static_cast<std::size_t>(std::min(std::trunc(n.value()), 1e9));
}

Value slice_end(FunctionArgs args, bool from_right) {
    const ValueOr<std::u32string> text = chars_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<std::size_t> count = char_count_arg(args, 1, 1);
    if (!count.ok()) return finish_result(count.error());
    const std::u32string& chars = text.value();
    // A count beyond the text takes all of it. The clamp also keeps the subtraction for the
    // right-hand slice from wrapping below zero.
    const std::size_t n = std::min(count.value(), chars.size());
    const std::u32string_view view(chars);
    // For "budget" and 2, the left slice is "bu" and the right one starts at 6 - 2 = 4 and is
    // "et".
    return finish_result(text_value(to_utf8(from_right ? view.substr(chars.size() - n) : view.substr(0, n))));
}

}  // namespace

Value fn_left(FunctionArgs args, FunctionContext&) { return slice_end(args, false); }

Value fn_right(FunctionArgs args, FunctionContext&) { return slice_end(args, true); }

Value fn_mid(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::u32string> text = chars_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<std::size_t> start = start_arg(args, 1);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<std::size_t> count = char_count_arg(args, 2, 0);
    if (!count.ok()) return finish_result(count.error());
    const std::u32string& chars = text.value();
    // start_arg never gives less than 1, so the subtraction cannot wrap.
    const std::size_t skip = std::min(start.value(), std::size_t{1'000'000'000}) - 1;
    // A start past the end gives empty text rather than an error. The check must precede the
    // slice, since substr throws when its position is beyond the size.
    if (skip >= chars.size()) return Value::text(std::string());
    return finish_result(text_value(to_utf8(std::u32string_view(chars).substr(skip, count.value()))));
}

Value fn_len(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::string> text = text_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    // Characters are counted, not UTF-8 bytes, so one accented letter stored in two bytes counts
    // once.
    return Value::number(static_cast<double>(count_scalars(text.value())));
}

// Keeps the characters before the start, adds the new text, then resumes after the replaced ones.
// For "abcdef", 3, 2 and "X", p is 2 and resume is 4, which gives "abXef".
Value fn_replace(FunctionArgs args, FunctionContext&) {
    const ValueOr<std::u32string> text = chars_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    const ValueOr<std::size_t> start = start_arg(args, 1);
    if (!start.ok()) return finish_result(start.error());
    const ValueOr<std::size_t> count = char_count_arg(args, 2, 0);
    if (!count.ok()) return finish_result(count.error());
    const ValueOr<std::string> replacement = text_arg(args, 3);
    if (!replacement.ok()) return finish_result(replacement.error());
    // A view into text, so text has to outlive the building of the result.
    const std::u32string_view chars(text.value());
    // A start past the end becomes the end, so the new text is appended. With a count of 0, resume
    // equals p and the new text is inserted without removing anything.
    const std::size_t p = std::min(chars.size(), start.value() - 1);
    const std::size_t resume = std::min(chars.size(), p + count.value());
    std::string out = to_utf8(chars.substr(0, p));
    out += replacement.value();
    out += to_utf8(chars.substr(resume));
    return finish_result(text_value(std::move(out)));
}

}  // namespace kg::sheet
