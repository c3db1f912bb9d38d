#include "components/engine/cmd/support/find/find_match.h"

#include <vector>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/unicode_text.h"
#include "components/engine/display/cell_text.h"

namespace kg::sheet {
namespace {

struct FindPatternToken {
    char32_t ch = 0;
    bool escaped = false;
};

std::vector<FindPatternToken> find_pattern_tokens(std::string_view pattern) {
    std::vector<FindPatternToken> tokens;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char32_t c = kg::next_scalar(pattern, pos);
        if (c == U'~') {
            if (pos >= pattern.size()) break;  // a final "~" is dropped
            tokens.push_back(FindPatternToken{kg::next_scalar(pattern, pos), true});
        } else {
            tokens.push_back(FindPatternToken{c, false});
        }
    }
    return tokens;
}

bool is_find_star(const FindPatternToken& t) { return !t.escaped && t.ch == U'*'; }
bool is_find_any_one(const FindPatternToken& t) { return !t.escaped && t.ch == U'?'; }

}  // namespace

bool wildcard_match(std::string_view text, std::string_view pattern) {
    const std::vector<char32_t> chars = kg::decode_utf8(text);
    const std::vector<FindPatternToken> tokens = find_pattern_tokens(pattern);
    std::size_t t = 0;
    std::size_t p = 0;
    std::optional<std::size_t> star;
    std::size_t star_text = 0;
    while (t < chars.size()) {
        if (p < tokens.size() && is_find_star(tokens[p])) {
            star = p++;
            star_text = t;
        } else if (p < tokens.size() && (is_find_any_one(tokens[p]) || tokens[p].ch == chars[t])) {
            ++p;
            ++t;
        } else if (star) {
            t = ++star_text;
            p = *star + 1;
        } else {
            return false;
        }
    }
    while (p < tokens.size() && is_find_star(tokens[p])) ++p;
    return p == tokens.size();
}

std::string lower_case_full(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

bool find_text_match(std::string_view text, std::string_view what, bool match_case, bool whole_cell) {
    std::string folded_text;
    std::string folded_what;
    if (!match_case) {
        folded_text = lower_case_full(text);
        folded_what = lower_case_full(what);
        text = folded_text;
        what = folded_what;
    }
    if (what.find_first_of("*?") != std::string_view::npos) {
        if (whole_cell) return wildcard_match(text, what);
        return wildcard_match(text, "*" + std::string(what) + "*");
    }
    if (whole_cell) return text == what;
    return text.find(what) != std::string_view::npos;
}

std::optional<FindMatch> next_find_match(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options,
                                         std::optional<CellRef> after) {
    if (sheet >= workbook.sheet_count()) return std::nullopt;
    const Sheet& s = workbook.sheet(sheet);
    RangeRef rest{{0, 0}, {kLastRow, kLastCol}};
    if (after) {
        if (after->row > kLastRow) return std::nullopt;
        rest.start.row = after->row;
    }
    std::optional<FindMatch> found;
    s.cells.for_each_in_range(rest, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (after && CellRef{row, col} <= *after) return true;
        const bool by_display =
            options.look_in_values || !cell.formula || formula_hidden_at(workbook, sheet, row, col);
        std::string text = by_display ? cell_display_text(workbook, sheet, row, col) : cell_input_text(cell);
        if (!find_text_match(text, options.what, options.match_case, options.whole_cell)) return true;
        found = FindMatch{CellRef{row, col}, std::move(text)};
        return false;
    });
    return found;
}

}  // namespace kg::sheet
