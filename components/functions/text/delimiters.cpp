/*
 * Turns a delimiter argument into a list of texts, finds where those texts occur in a string, and
 * cuts the string there. Matching works on character positions and yields non-overlapping spans in
 * ascending order, whichever end the scan starts from. Splitting takes the forward spans and
 * copies what lies between them from the unfolded text, so case-insensitive matching never changes
 * the case of the pieces.
 */
#include "components/functions/text/delimiters.h"

#include <algorithm>
#include <optional>

#include "components/functions/text/text_support.h"
#include "components/functions/util/unicode_text.h"

namespace kg::sheet::text_delimiters {

namespace {

// The first character of each lower-case mapping, so that lengths stay.
std::u32string fold(std::u32string_view text) {
    std::u32string out(text);
    for (char32_t& c : out) c = unicode::lower_first(c);
    return out;
}

}  // namespace

ValueOr<std::vector<std::u32string>> delimiter_texts(const Value& argument) {
    std::vector<std::u32string> out;
    const SharedArray array = array_arg(argument);  // keeps a scalar's array alive
    // A list of delimiters is a set: the cells past a whole column's block
    // add their fill once, however many they are.
    std::optional<CellError> error;
    // Returning false ends the walk, so the error kept is the first one met.
    const auto add = [&](const Value& element) {
        const ValueOr<std::string> text = value_to_text_or_error(element);
        if (!text.ok()) {
            error = text.error();
            return false;
        }
        out.push_back(text_support::to_chars(text.value()));
        return true;
    };
    walk_array_runs(*array, add, [&](const Value& fill, std::uint64_t) { return add(fill); });
    if (error) return *error;
    return out;
}

std::vector<Span> find_delimiters(std::u32string_view text_in, const std::vector<std::u32string>& delimiters_in,
                                  bool case_insensitive, bool from_end) {
    // Folding maps one character to one character, so a span found in the folded copy is also
    // valid in the caller's text.
    const std::u32string text = case_insensitive ? fold(text_in) : std::u32string(text_in);
    std::vector<std::u32string> delimiters;
    // Empty delimiters are dropped once there is a real one beside them, since they match
    // everywhere with length zero.
    for (const auto& d : delimiters_in)
        if (!d.empty()) delimiters.push_back(case_insensitive ? fold(d) : d);
    const std::size_t n = text.size();
    std::vector<Span> spans;
    if (delimiters.empty()) {
        // The loop runs to n inclusive: "ab" gives (0,0), (1,1) and (2,2).
        for (std::size_t i = 0; i <= n; ++i) spans.emplace_back(i, i);
        return spans;
    }
    const std::u32string_view t(text);
    if (!from_end) {
        std::size_t p = 0;
        while (p < n) {
            std::size_t best = 0;
            // Every delimiter is tried before one is chosen. With "a" and "ab" in the list, "xab"
            // gives the span (1,3), not (1,2).
            for (const auto& d : delimiters)
                if (p + d.size() <= n && t.substr(p, d.size()) == d) best = std::max(best, d.size());
            if (best > 0) {
                spans.emplace_back(p, p + best);
                p += best;
            } else {
                ++p;
            }
        }
    } else {
        // q is the exclusive end of the part still to be scanned. For "aaa" and the delimiter "aa"
        // this scan finds (1,3), where the forward one finds (0,2).
        std::size_t q = n;
        while (q > 0) {
            std::size_t best = 0;
            for (const auto& d : delimiters)
                if (d.size() <= q && t.substr(q - d.size(), d.size()) == d) best = std::max(best, d.size());
            if (best > 0) {
                spans.emplace_back(q - best, q);
                q -= best;
            } else {
                --q;
            }
        }
        // The spans were collected from right to left, and both scans must return them ascending.
        std::reverse(spans.begin(), spans.end());
    }
    return spans;
}

std::vector<std::u32string> split_at_delimiters(std::u32string_view text,
                                                const std::vector<std::u32string>& delimiters,
                                                bool case_insensitive) {
    // Without this check find_delimiters would return its empty spans and the text would be cut
    // between all its characters.
    const bool any = std::any_of(delimiters.begin(), delimiters.end(), [](const auto& d) { return !d.empty(); });
    if (!any) return {std::u32string(text)};
    std::vector<std::u32string> pieces;
    std::size_t last = 0;
    for (const Span& span : find_delimiters(text, delimiters, case_insensitive, false)) {
        pieces.emplace_back(text.substr(last, span.first - last));
        last = span.second;
    }
    // The tail is added even when empty, so "a,b," split at "," gives "a", "b" and an empty piece.
    pieces.emplace_back(text.substr(last));
    return pieces;
}

}  // namespace kg::sheet::text_delimiters
