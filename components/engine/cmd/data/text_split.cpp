/*
 * Cuts one text into pieces, either through a quote-aware scan for delimiters or by slicing
 * between character positions. The text is decoded to UTF-32 first, so delimiters and positions
 * count code points, not bytes. split_fixed only builds the list of bounds and leaves slicing and
 * trimming to fixed_width_fields, while split_delimited works alone and keeps white space.
 */
#include "components/engine/cmd/data/text_split.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::sheet {

std::vector<std::string> split_delimited(std::string_view text, const SplitSettings& settings) {
    std::vector<std::string> out;
    std::string piece;
    bool quoted = false;
    bool after_delimiter = false;
    const std::u32string chars = kg::utf8_to_utf32(text);
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (quoted) {
            if (c == settings.qualifier) {
                // Inside quotes a doubled qualifier stands for one literal qualifier; the extra
                // increment keeps the second from closing the quotes.
                if (i + 1 < chars.size() && chars[i + 1] == settings.qualifier) {
                    kg::append_utf8(piece, c);
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                kg::append_utf8(piece, c);
            }
            continue;
        }
        const bool delimiter = std::find(settings.delimiters.begin(), settings.delimiters.end(), c) != settings.delimiters.end();
        if (delimiter) {
            // With treat_consecutive, "a,,b" gives "a" and "b" instead of three pieces. The flag
            // starts false, so a leading delimiter still yields an empty first piece.
            if (!(settings.treat_consecutive && after_delimiter)) {
                out.push_back(std::move(piece));
                piece.clear();
            }
            after_delimiter = true;
            continue;
        }
        after_delimiter = false;
        if (c == settings.qualifier) quoted = true;
        else kg::append_utf8(piece, c);
    }
    out.push_back(std::move(piece));
    return out;
}

std::vector<std::string> fixed_width_fields(std::string_view line, std::span<const std::uint64_t> positions) {
    const std::u32string chars = kg::utf8_to_utf32(line);
    const std::uint64_t n = chars.size();
    std::vector<std::string> out;
    for (std::size_t i = 0; i + 1 < positions.size(); ++i) {
        const std::uint64_t a = positions[i];
        const std::uint64_t b = positions[i + 1];
        // Tested before b - a, which is unsigned and would wrap. A start past the end is caught
        // too, since then b is either below a or above n.
        if (b < a || b > n) {
            out.emplace_back();
            continue;
        }
        const std::string piece = kg::utf32_to_utf8(std::u32string_view(chars).substr(a, b - a));
        out.emplace_back(kg::trim_unicode_space(piece));
    }
    return out;
}

std::vector<std::string> split_fixed(std::string_view text, const std::vector<std::uint64_t>& breaks) {
    const std::uint64_t n = kg::utf8_to_utf32(text).size();
    std::vector<std::uint64_t> bounds{0};
    for (std::uint64_t b : breaks) {
        // A break at the text's length is dropped, as it would add an empty last field. "abcdef"
        // with breaks 2 and 4 gets bounds 0, 2, 4, 6.
        if (b < n) bounds.push_back(b);
    }
    bounds.push_back(n);
    return fixed_width_fields(text, bounds);
}

}  // namespace kg::sheet
