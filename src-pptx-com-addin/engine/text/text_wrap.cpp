/*
 * Breaks text into lines against a width callback and cuts text back until it fits. The wrappers
 * grow a line word by word and measure the whole candidate line rather than adding up word widths,
 * so the joining spaces count too. The shorteners decode the text to code points, then
 * binary-search a prefix length, building each trial with truncate_with_ellipsis so that the
 * ellipsis is part of what gets measured. cap_text_lines judges a trial by its wrapped line count,
 * shorten_to_width by its width. No state is kept between calls.
 */
#include "src-pptx-com-addin/engine/text/text_wrap.h"

#include <algorithm>

#include "base/unicode_text.h"

namespace kg::chart::text {

namespace {

bool is_trailing_punctuation(char32_t c) {
    switch (c) {
        case U'.': case U',': case U';': case U':': case U'-': case U'\u2013': case U'\u2014':
            return true;
        default:
            return is_unicode_white_space(c);
    }
}

}  // namespace

std::vector<std::string> wrap_line_to_width(std::string_view line, double max_width,
                                            const WidthCallback& measure) {
    std::vector<std::string> lines;
    std::string current;
    std::size_t start = 0;
    // The bound is inclusive: after the last piece `start` is size + 1, which ends the loop. An
    // empty line or a trailing space gives one more empty piece, skipped below.
    while (start <= line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) end = line.size();
        const std::string_view word = line.substr(start, end - start);
        start = end + 1;
        if (word.empty()) continue;
        if (current.empty()) {
            current = word;
            continue;
        }
        std::string candidate = current;
        candidate += ' ';
        candidate += word;
        if (measure(candidate) > max_width) {
            // The move leaves `current` unspecified, so the assignment after it has to stay.
            lines.push_back(std::move(current));
            current = word;
        } else {
            current = std::move(candidate);
        }
    }
    lines.push_back(std::move(current));
    return lines;
}

std::vector<std::string> textbox_paragraph_lines(std::span<const std::string> paragraphs, double width,
                                                 const WidthCallback& measure) {
    std::vector<std::string> lines;
    for (const std::string& paragraph : paragraphs)
        for (std::string& line : wrap_line_to_width(paragraph, width, measure)) lines.push_back(std::move(line));
    return lines;
}

// White space and marks go in one loop, in whatever order they are mixed: "Total - " becomes
// "Total". The result is a view into the caller's characters and lives no longer than they do.
std::u32string_view trim_trailing_punctuation(std::u32string_view text) {
    while (!text.empty() && is_trailing_punctuation(text.back())) text.remove_suffix(1);
    return text;
}

std::string truncate_with_ellipsis(const std::vector<char32_t>& chars, std::size_t count) {
    // Neighbouring counts can give the same text: for "Sales, 2024" the counts 5, 6 and 7 all end
    // as "Sales…".
    const std::u32string_view prefix = trim_trailing_punctuation(
        std::u32string_view(chars.data(), std::min(count, chars.size())));
    std::string kept = encode_utf8(prefix.data(), prefix.data() + prefix.size());
    if (trim_unicode_space(kept).empty()) return "\u2026";
    return kept + "\u2026";
}

// A final line feed opens one more, empty piece, so "a\n" counts as 2 lines and the empty text as
// 1.
std::size_t count_wrapped_lines(std::string_view text, double max_width, const WidthCallback& measure) {
    std::size_t count = 0;
    std::size_t start = 0;
    for (;;) {
        std::size_t end = text.find('\n', start);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        count += std::max<std::size_t>(1, wrap_line_to_width(text.substr(start, end - start), max_width, measure).size());
        if (last) return count;
        start = end + 1;
    }
}

std::string cap_text_lines(std::string_view text, std::uint64_t max_lines, double available_width,
                           const WidthCallback& measure) {
    const std::uint64_t cap = max_lines;
    // Written as a negated comparison so that a NaN width also returns the text unchanged.
    if (cap == 0 || text.empty() || !(available_width > 0)) return std::string(text);
    if (count_wrapped_lines(text, available_width, measure) <= cap) return std::string(text);

    const std::vector<char32_t> chars = decode_utf8(text);
    std::size_t lo = 0;
    // The full length is already known not to fit, so the longest candidate is one character less.
    std::size_t hi = chars.size() - 1;
    while (lo < hi) {
        // Rounds up so that `lo = mid` always advances: with lo 3 and hi 4, mid is 4, while
        // rounding down would give 3 again and loop forever. It also keeps mid at 1 or more, so
        // `mid - 1` cannot wrap below zero.
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (count_wrapped_lines(truncate_with_ellipsis(chars, mid), available_width, measure) <= cap) lo = mid;
        else hi = mid - 1;
    }
    return truncate_with_ellipsis(chars, lo);
}

std::string shorten_to_width(std::string_view text, double max_width, const WidthCallback& measure) {
    if (!(max_width > 0) || measure(text) <= max_width) return std::string(text);
    const std::vector<char32_t> chars = decode_utf8(text);
    std::size_t lo = 0;  // "…" alone when not even one character fits
    // The empty check keeps size() - 1 from wrapping round to a huge index.
    std::size_t hi = chars.empty() ? 0 : chars.size() - 1;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (measure(truncate_with_ellipsis(chars, mid)) <= max_width) lo = mid;
        else hi = mid - 1;
    }
    return truncate_with_ellipsis(chars, lo);
}

std::string shorten_wide_words(std::string_view text, double max_width, const WidthCallback& measure) {
    if (!(max_width > 0)) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    // Each pass takes a word, possibly empty, and then the white space after it. At least one of
    // the two is not empty, so `pos` moves on. Line breaks are copied like other white space and
    // survive.
    while (pos < text.size()) {
        std::size_t word_end = pos;
        while (word_end < text.size()) {
            std::size_t next = word_end;
            if (is_unicode_white_space(next_scalar(text, next))) break;
            word_end = next;
        }
        if (word_end > pos) out += shorten_to_width(text.substr(pos, word_end - pos), max_width, measure);
        pos = word_end;
        while (pos < text.size()) {
            std::size_t next = pos;
            if (!is_unicode_white_space(next_scalar(text, next))) break;
            out.append(text.substr(pos, next - pos));
            pos = next;
        }
    }
    return out;
}

std::vector<std::string> wrap_text_to_width(std::string_view text, double max_width, std::size_t max_lines,
                                            const WidthCallback& measure) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Skip white space, then take one word.
        std::size_t word_start = pos;
        while (pos < text.size()) {
            std::size_t next = pos;
            if (!is_unicode_white_space(next_scalar(text, next))) break;
            pos = next;
        }
        word_start = pos;
        while (pos < text.size()) {
            std::size_t next = pos;
            if (is_unicode_white_space(next_scalar(text, next))) break;
            pos = next;
        }
        const std::string_view word = text.substr(word_start, pos - word_start);
        // Only white space was left at the end of the text.
        if (word.empty()) break;
        // Tested before the budget, so the first word gets a line even when `max_lines` is 0; 0
        // and 1 then act alike and put all words on one line.
        if (lines.empty()) {
            lines.emplace_back(word);
        } else if (lines.size() < max_lines) {
            std::string candidate = lines.back();
            candidate += ' ';
            candidate += word;
            if (measure(candidate) > max_width) lines.emplace_back(word);
            else lines.back() = std::move(candidate);
        } else {
            // The last line may grow past `max_width`. With 2 lines and a width that holds one
            // word, "a b c d" gives "a" and "b c d".
            lines.back() += ' ';
            lines.back() += word;
        }
    }
    if (lines.empty()) lines.emplace_back();
    return lines;
}

std::string one_line_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            // The space is only noted here and written before the next kept character, so breaks
            // at the end leave nothing: "\nA\r\n\nB\n" gives "A B".
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        out += c;
    }
    return out;
}

}  // namespace kg::chart::text
