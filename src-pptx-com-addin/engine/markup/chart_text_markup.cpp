/*
 * Reads plain text, lines, a colour and a font face out of small pieces of HTML by scanning,
 * without building a tree. Plain text passes through a fixed chain: bound the length, drop tags,
 * decode entities, collapse white space. Lines are made by cutting the text before its breaking
 * tags and running each stretch through that chain. The colour and font face readers search the
 * bounded markup directly.
 */
#include "src-pptx-com-addin/engine/markup/chart_text_markup.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/unicode_text.h"

namespace kg::chart {

namespace {

// The text up to kMaxMarkupBytes, never ending inside a UTF-8 sequence.
std::string_view bounded(std::string_view text) {
    if (text.size() <= kMaxMarkupBytes) return text;
    // The byte at end is the first one left out. While it is a continuation byte the cut lies
    // inside a character, so it moves back to the lead byte, and the whole character is left out.
    std::size_t end = kMaxMarkupBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

// A tag runs to the next '>', even one inside a quoted attribute value.
std::string drop_tags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') {
            out += text[i];
            continue;
        }
        const std::size_t close = text.find('>', i + 1);
        if (close == std::string_view::npos) break;
        // The space keeps words on both sides of a tag apart; surplus spaces disappear when white
        // space is collapsed.
        out += ' ';
        i = close;
    }
    return out;
}

// One full pass is made for each entity, in table order. "&amp;" has to stay last: decoded
// earlier, it would turn "&amp;lt;" into "&lt;" in time for that to be decoded again.
std::string decode_entities(std::string text) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kEntities{{
        {"&nbsp;", " "}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&amp;", "&"}}};
    for (const auto& [entity, replacement] : kEntities) {
        if (text.find(entity) == std::string::npos) continue;
        std::string out;
        out.reserve(text.size());
        std::size_t from = 0;
        // Resumes after the entity in the source text, so replacements are not searched again
        // within a pass.
        for (std::size_t at; (at = text.find(entity, from)) != std::string::npos; from = at + entity.size())
            out.append(text, from, at - from).append(replacement);
        out.append(text, from);
        text = std::move(out);
    }
    return text;
}

// Runs of white space to single spaces, none at the ends; other bytes,
// valid or not, are copied unchanged.
std::string collapse_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool pending_space = false;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t start = pos;
        const char32_t c = next_scalar(text, pos);
        if (is_unicode_white_space(c)) {
            // White space is only remembered here and written before the next visible character.
            // Leading white space is dropped because nothing has been written yet, and trailing
            // white space because nothing follows it.
            pending_space = !out.empty();
            continue;
        }
        if (pending_space) out += ' ';
        pending_space = false;
        out.append(text.substr(start, pos - start));
    }
    return out;
}

// Positions past leading Unicode white space, from `pos`.
std::size_t skip_white_space(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        // Decodes with a copy of the position, so that pos stays on the first character that is
        // not white space.
        std::size_t next = pos;
        if (!is_unicode_white_space(next_scalar(text, next))) break;
        pos = next;
    }
    return pos;
}

// Tells whether "color" is the tail of a longer name, as in "bgcolor" or "background-color".
bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

// The colour value that starts at `pos` (just after "color"), or empty.
std::string_view color_value_at(std::string_view lowered, std::size_t pos) {
    pos = skip_white_space(lowered, pos);
    if (pos >= lowered.size()) return {};
    std::size_t begin = 0;
    std::size_t end = 0;
    if (lowered[pos] == ':') {
        begin = pos + 1;
        // White space does not end a CSS value, so "rgb(1, 2, 3)" is kept whole.
        end = lowered.find_first_of(";\"'>", begin);
        if (end == std::string_view::npos) end = lowered.size();
    } else if (lowered[pos] == '=') {
        pos = skip_white_space(lowered, pos + 1);
        if (pos < lowered.size() && (lowered[pos] == '"' || lowered[pos] == '\'')) {
            begin = pos + 1;
            // Stopping at '>' as well keeps a value with a missing closing quote from running on
            // past its tag.
            const char quote[] = {lowered[pos], '>', '\0'};
            end = lowered.find_first_of(quote, begin);
            if (end == std::string_view::npos) end = lowered.size();
        } else {
            begin = pos;
            end = begin;
            while (end < lowered.size()) {
                std::size_t next = end;
                const char32_t c = next_scalar(lowered, next);
                if (c == '>' || is_unicode_white_space(c)) break;
                end = next;
            }
        }
    } else {
        // Something else follows the word, as in "color-scheme", and the caller goes on to the
        // next occurrence.
        return {};
    }
    return trim_unicode_space(lowered.substr(begin, end - begin));
}

}  // namespace

std::string html_to_plain_text(std::string_view text) {
    // Tags are dropped before entities are decoded, so an escaped "&lt;b&gt;" survives as the
    // visible text "<b>". Collapsing comes last because both earlier steps can add spaces.
    return collapse_white_space(decode_entities(drop_tags(bounded(text))));
}

std::vector<std::string> html_text_to_lines(std::string_view text) {
    text = bounded(text);
    // Positions found in this copy are used to cut the original text, which relies on lowering
    // keeping each byte in its place.
    const std::string lower = ascii_lower(text);
    std::vector<std::size_t> cuts{0};
    for (std::string_view pattern : {"<div", "</div", "<br"})
        for (std::size_t at = lower.find(pattern); at != std::string::npos; at = lower.find(pattern, at + pattern.size()))
            cuts.push_back(at);
    // Each pattern was searched on its own, so the positions are not yet in order. For
    // "North<br>South" the cuts end up as 0, 5 and 14, giving "North" and "<br>South", whose tag
    // is then dropped.
    std::sort(cuts.begin(), cuts.end());
    cuts.push_back(text.size());
    return next_plain_segment(cuts, text);
}

std::vector<std::string> next_plain_segment(std::span<const std::size_t> cuts, std::string_view text) {
    std::vector<std::string> lines;
    for (std::size_t k = 0; k + 1 < cuts.size(); ++k) {
        const std::size_t from = std::min(cuts[k], text.size());
        // Clamping keeps the length from underflowing: a cut that lies before its predecessor
        // gives an empty stretch, which produces no line.
        const std::size_t to = std::clamp(cuts[k + 1], from, text.size());
        std::string line = html_to_plain_text(text.substr(from, to - from));
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::optional<std::string> html_text_color(std::string_view text) {
    const std::string lowered_text = ascii_lower(bounded(text));
    const std::string_view lowered = lowered_text;
    // The last '<' and '>' before the scan position, tracked forwards so that
    // each occurrence is checked without scanning back.
    std::size_t scanned = 0;
    std::optional<std::size_t> last_open, last_close;
    for (std::size_t at = lowered.find("color"); at != std::string_view::npos; at = lowered.find("color", at + 5)) {
        // The scan only moves forward across all occurrences, which keeps the whole search linear.
        for (; scanned < at; ++scanned) {
            if (lowered[scanned] == '<') last_open = scanned;
            if (lowered[scanned] == '>') last_close = scanned;
        }
        // The word is inside a tag when the nearest bracket before it is '<'. In "<b>color:
        // red</b>" it is '>', so that text sets no colour.
        const bool inside_tag = last_open && (!last_close || *last_close < *last_open);
        if (!inside_tag) continue;
        if (at > 0 && is_name_char(lowered[at - 1])) continue;
        const std::string_view value = color_value_at(lowered, at + 5);
        // An empty value does not end the search; a later occurrence may still supply the colour.
        if (!value.empty()) return std::string(value);
    }
    return std::nullopt;
}

std::string markup_font_face(std::string_view text) {
    text = bounded(text);
    constexpr std::string_view kFace = "face=\"";
    // Searches the text as written, not a lowered copy, so the name comes back with its case kept
    // and only a lower-case face=" matches.
    const std::size_t at = text.find(kFace);
    if (at == std::string_view::npos) return "Arial";
    const std::size_t begin = at + kFace.size();
    std::size_t end = text.find('"', begin);
    if (end == std::string_view::npos) end = text.size();
    if (end == begin) return "Arial";
    return std::string(text.substr(begin, end - begin));
}

}  // namespace kg::chart
