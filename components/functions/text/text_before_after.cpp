// TEXTBEFORE and TEXTAFTER: the text before or after the n-th delimiter,
// counted from the start or, for a negative instance, from the end.
#include <cstdlib>

#include "components/functions/text/delimiters.h"
#include "components/functions/text/text_functions.h"
#include "components/functions/text/text_support.h"

namespace kg::sheet {

namespace {

using namespace text_delimiters;
using text_support::to_utf8;

// Shared body of both functions; before picks which side of the chosen delimiter is returned.
// Arguments are checked from left to right, so the first bad one decides the error.
Value text_around(FunctionArgs args, bool before) {
    const ValueOr<std::u32string> text = text_support::chars_arg(args, 0);
    if (!text.ok()) return finish_result(text.error());
    if (args.size() < 2) return finish_result(CellError::Value);
    const auto delimiters = delimiter_texts(args[1].value);
    if (!delimiters.ok()) return finish_result(delimiters.error());
    std::int64_t instance = 1;
    std::int64_t match_mode = 0;
    if (args.size() > 2) {
        const ValueOr<std::int64_t> i = integer_arg(args, 2);
        if (!i.ok()) return finish_result(i.error());
        instance = i.value();
        if (args.size() > 3) {
            const ValueOr<std::int64_t> m = integer_arg(args, 3);
            if (!m.ok()) return finish_result(m.error());
            match_mode = m.value();
        }
    }
    const ValueOr<bool> match_end = bool_arg_or(args, 4, false);
    if (!match_end.ok()) return finish_result(match_end.error());
    const std::size_t n = text.value().size();
    if ((match_mode != 0 && match_mode != 1) || instance == 0) return finish_result(CellError::Value);
    // An empty text still admits instance 1 and -1. integer_arg has already bounded the magnitude
    // to 2^53, so llabs cannot overflow.
    if (static_cast<std::uint64_t>(std::llabs(instance)) > std::max<std::size_t>(n, 1))
        return finish_result(CellError::Value);

    std::vector<Span> spans = find_delimiters(text.value(), delimiters.value(), match_mode == 1, instance < 0);
    if (match_end.value()) {
        // With match_end the edge of the text counts as one more delimiter of zero width, unless a
        // span already starts there. For "abc" without a match, instance 1 gets the span {3, 3}:
        // TEXTBEFORE returns "abc" and TEXTAFTER an empty text.
        if (instance > 0 && (spans.empty() || spans.back().first != n)) spans.emplace_back(n, n);
        if (instance < 0 && (spans.empty() || spans.front().first != 0)) spans.insert(spans.begin(), Span{0, 0});
    }
    const std::int64_t count = static_cast<std::int64_t>(spans.size());
    // Spans are in text order, so a negative instance counts back from the end: of three spans, -1
    // picks index 2, and -4 gives -1, which is not found.
    const std::int64_t chosen = instance > 0 ? instance - 1 : count + instance;
    if (chosen < 0 || chosen >= count) {
        // if_not_found is handed back as a scalar without passing through finish_result.
        if (args.size() >= 6) return value_to_scalar(args[5].value);
        return finish_result(CellError::NA);
    }
    const Span& span = spans[static_cast<std::size_t>(chosen)];
    const std::u32string_view chars(text.value());
    return finish_result(text_value(to_utf8(before ? chars.substr(0, span.first) : chars.substr(span.second))));
}

}  // namespace

Value fn_textbefore(FunctionArgs args, FunctionContext&) { return text_around(args, true); }

Value fn_textafter(FunctionArgs args, FunctionContext&) { return text_around(args, false); }

}  // namespace kg::sheet
