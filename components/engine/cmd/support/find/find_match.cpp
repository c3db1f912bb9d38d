/*
 * Turns a search string into a matcher and runs it over the cells of a sheet, either gathering all
 * matches or stopping at the first one past a given cell. The matcher folds the search string once
 * when it is built and compares it as plain text or as a list of wildcard tokens. For each cell
 * the search picks the text to look in: the input, the shown value or the formula. Before making a
 * number's text it asks whether the characters such a number can show could match at all, and
 * remembers the answer per style. The replace helpers use plain text only, without wildcards.
 */
#include "components/engine/cmd/support/find/find_match.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "components/model/display/cell_text.h"

namespace kg::sheet {
namespace {

bool all_ascii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

FindMatcher::FindMatcher(std::string_view what, bool match_case, bool whole_cell)
    : what_(match_case ? std::string(what) : lower_case_full(what)), match_case_(match_case), whole_cell_(whole_cell) {
    // Without "*" or "?" the string stays plain text, so the "~" in "a~b" is an ordinary character
    // here; "a~*b" does go through the parser, where "~" escapes the star.
    if (what_.find_first_of("*?") == std::string::npos) return;
    // Without whole-cell matching the pattern may match inside the text.
    parse_pattern(whole_cell_ ? what_ : "*" + what_ + "*");
}

// Sets pattern_ even when no wildcard occurs, which makes matches() use the tokens from then on.
// "a~*b" becomes a, an escaped "*" and b, and the escaped one matches only a star in the text.
void FindMatcher::parse_pattern(std::string_view pattern) {
    pattern_ = true;
    tokens_.clear();
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        const char32_t c = kg::next_scalar(pattern, pos);
        if (c == U'~') {
            if (pos >= pattern.size()) break;  // a final "~" is dropped
            tokens_.push_back(Token{kg::next_scalar(pattern, pos), true});
        } else {
            tokens_.push_back(Token{c, false});
        }
    }
}

// Greedy with one remembered star: at worst text length times pattern
// length, never exponential.
bool FindMatcher::match_tokens(std::string_view text) const {
    // Decoded to scalars so that "?" takes one whole character, not one byte of it.
    const std::vector<char32_t> chars = kg::decode_utf8(text);
    auto is_star = [](const Token& t) { return !t.escaped && t.ch == U'*'; };
    std::size_t t = 0;
    std::size_t p = 0;
    std::optional<std::size_t> star;
    std::size_t star_text = 0;
    while (t < chars.size()) {
        if (p < tokens_.size() && is_star(tokens_[p])) {
            star = p++;
            star_text = t;
        } else if (p < tokens_.size() && ((!tokens_[p].escaped && tokens_[p].ch == U'?') || tokens_[p].ch == chars[t])) {
            ++p;
            ++t;
        } else if (star) {
            // Mismatch after a star: the star swallows one more character and the rest is tried
            // again. For "*ab" on "aab", the first try fails at the second "a"; the star then
            // takes the first "a" and "ab" fits. Only the latest star needs this, as an earlier
            // one taking more could not help.
            t = ++star_text;
            p = *star + 1;
        } else {
            return false;
        }
    }
    while (p < tokens_.size() && is_star(tokens_[p])) ++p;
    // The text is used up, so what is left of the pattern may only be stars: "ab*" matches "ab",
    // "ab?" does not.
    return p == tokens_.size();
}

// True means a text made only of `chars` cannot match, so callers may skip making it; false
// promises nothing. With the digits as `chars`, "12a" gives true and "1*" gives false. The
// characters are lower-cased when case is ignored, because what_ already is.
bool FindMatcher::needs_character_outside(std::string_view chars) const {
    const std::string allowed = match_case_ ? std::string(chars) : ascii_lower(chars);
    if (!pattern_) return what_.find_first_not_of(allowed) != std::string::npos;
    // Only the wildcards match characters the pattern does not name.
    return std::any_of(tokens_.begin(), tokens_.end(), [&](const Token& t) {
        if (!t.escaped && (t.ch == U'*' || t.ch == U'?')) return false;
        // The 0x80 test comes first so that the cast to char sees only ASCII.
        return t.ch >= 0x80 || allowed.find(static_cast<char>(t.ch)) == std::string::npos;
    });
}

bool FindMatcher::matches(std::string_view text) const {
    if (!match_case_ && !pattern_ && all_ascii(text)) {
        // An ASCII text's lower-case form is its ASCII lower case: compared
        // letter by letter as folded, without making that form.
        const auto same = [](char a, char b) { return ascii_lower(a) == b; };
        if (whole_cell_) return text.size() == what_.size() && std::equal(text.begin(), text.end(), what_.begin(), same);
        return std::search(text.begin(), text.end(), what_.begin(), what_.end(), same) != text.end();
    }
    // Declared outside the branch because `text` becomes a view into it and is read until the end.
    std::string folded;
    if (!match_case_) {
        folded = lower_case_full(text);
        text = folded;
    }
    if (pattern_) return match_tokens(text);
    if (whole_cell_) return text == what_;
    return text.find(what_) != std::string_view::npos;
}

// Case-sensitive and against the whole text, so a caller that ignores case must fold both
// arguments first. The pattern is parsed directly, so "~" escapes here even when no wildcard is
// present: "a~b" matches "ab".
bool wildcard_match(std::string_view text, std::string_view pattern) {
    FindMatcher matcher("", true, true);
    matcher.parse_pattern(pattern);
    return matcher.matches(text);
}

// The root locale keeps the result independent of the user's language. The byte length can change:
// "İ" takes two bytes and its lower-case form three.
std::string lower_case_full(std::string_view text) {
    if (all_ascii(text)) return ascii_lower(text);
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

// Builds a matcher for a single text; for many texts keep one FindMatcher, so that the search
// string is folded and parsed once.
bool find_text_match(std::string_view text, std::string_view what, bool match_case, bool whole_cell) {
    return FindMatcher(what, match_case, whole_cell).matches(text);
}

namespace {

// `text` with `with` in place of every non-overlapping occurrence of
// `needle` found in `haystack`, a form of `text` with the same byte length.
std::string replace_occurrences(std::string_view text, std::string_view haystack, std::string_view needle,
                                std::string_view with) {
    // `needle` must not be empty, or `from` would never advance. Offsets found in `haystack` cut
    // `text`: "aXbx" with haystack "axbx", needle "x" and "-" gives "a-b-".
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, from)) {
        out.append(text.substr(from, at - from));
        out.append(with);
        from = at + needle.size();
    }
    out.append(text.substr(from));
    return out;
}

}  // namespace

std::string replace_all_exact(std::string_view text, std::string_view what, std::string_view with) {
    return replace_all(text, what, with);
}

std::string replace_case_insensitive(std::string_view text, std::string_view what, std::string_view with) {
    const std::string lower_text = lower_case_full(text);
    const std::string lower_what = lower_case_full(what);
    // With a different byte length the offsets cannot be carried over, so only occurrences in the
    // exact case are replaced.
    if (lower_text.size() != text.size() || lower_what.empty()) return replace_all_exact(text, what, with);
    // Byte offsets agree in both strings, so the text keeps its own case
    // between the occurrences found in its lower-case form.
    return replace_occurrences(text, lower_text, lower_what, with);
}

// The last initializer reads matcher_, so matcher_ must stay declared before
// general_numbers_never_match_ in the class.
FindSearch::FindSearch(const Workbook& workbook, const FindOptions& options)
    : workbook_(workbook),
      look_in_(options.look_in),
      matcher_(options.what, options.match_case, options.whole_cell),
      formats_(workbook),
      general_numbers_never_match_(matcher_.needs_character_outside(kGeneralNumberCharacters)) {}

// False means the text was not made because it could not match; `text` is then not to be used.
bool FindSearch::input_text(std::uint32_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell,
                            std::string& text) const {
    const Sheet& s = workbook_.sheet(sheet);
    // Tested before the formula, so a cell holding a picture is searched as empty text whatever
    // else it stores.
    if (!s.cell_pictures.empty() && s.cell_pictures.contains(CellRef{row, col})) {
        text.clear();
        return true;
    }
    if (cell.formula) {
        text.assign("=");
        text += cell.formula->text();
    } else if (cell.value.is_text()) {
        text.assign(cell.value.as_text());
    } else if (cell.value.is_number() && general_numbers_never_match_) {
        // A number's input text is its General text.
        return false;
    } else {
        text.assign(value_display_text(cell.value));
    }
    return true;
}

bool FindSearch::shown_numbers_never_match(std::uint32_t style) {
    // Styles past the end of the table share one extra slot: with 5 styles, style 9 uses slot 5 of
    // 6.
    const std::size_t slot = std::min<std::size_t>(style, workbook_.styles.size());
    if (numbers_never_match_.size() <= slot) numbers_never_match_.resize(std::size_t{workbook_.styles.size()} + 1, 0);
    std::uint8_t& known = numbers_never_match_[slot];
    // 0 is not yet asked, 1 never matches, 2 may match. A format whose characters are not known
    // counts as 2, so its cells are still compared.
    if (known == 0) {
        const std::optional<std::string> chars = number_shown_characters(formats_.of(style));
        known = chars && matcher_.needs_character_outside(*chars) ? 1 : 2;
    }
    return known == 1;
}

bool FindSearch::search_text(std::uint32_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell,
                             std::string& text) {
    if (look_in_ == FindLookIn::inputs) return input_text(sheet, row, col, cell, text);
    // A constant number shows its value in its own style's format.
    if (!cell.formula && cell.value.is_number() && std::isfinite(cell.value.as_number()) &&
        shown_numbers_never_match(cell.style))
        return false;
    // A hidden formula is searched by its shown value even when formulas are looked in, and so is
    // a cell without a formula.
    if (look_in_ == FindLookIn::values || !cell.formula || formula_hidden_at(workbook_, sheet, row, col))
        return stored_cell_display_text(workbook_, sheet, row, col, cell, formats_, text, general_numbers_never_match_);
    // The formula cell's input text, made in the kept buffer.
    text.assign("=");
    text += cell.formula->text();
    return true;
}

std::vector<FindMatch> find_all_matches(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options) {
    std::vector<FindMatch> found;
    FindSearch search(workbook, options);
    for_each_find_match(workbook, sheet, search, RangeRef{{0, 0}, {kLastRow, kLastCol}},
                        [&](CellRef at, const std::string& text) {
                            found.push_back(FindMatch{at, text});
                            return true;
                        });
    return found;
}

// Finds the first match strictly after `after`, without wrapping round to the start. `options` is
// read only when `prepared` is null, so a prepared search must have been built for the same
// workbook and options.
std::optional<FindMatch> next_find_match(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options,
                                         std::optional<CellRef> after, FindSearch* prepared,
                                         std::optional<RangeRef> within) {
    if (sheet >= workbook.sheet_count()) return std::nullopt;
    const Sheet& s = workbook.sheet(sheet);
    RangeRef rest = within.value_or(RangeRef{{0, 0}, {kLastRow, kLastCol}});
    if (after) {
        if (after->row > kLastRow || after->row > rest.end.row) return std::nullopt;
        // The row of `after` stays in the range because cells to its right are still due. After C5
        // the walk starts in row 5 and the test below skips A5 to C5, so D5 is the first one
        // compared.
        rest.start.row = std::max(rest.start.row, after->row);
    }
    std::optional<FindSearch> own;
    if (prepared == nullptr) own.emplace(workbook, options);
    FindSearch& search = prepared != nullptr ? *prepared : *own;
    std::optional<FindMatch> found;
    std::string text;  // one buffer for every cell's text: copied only for a match
    const FormulaPrintHold hold;  // the formulas first read on the way print under one lock
    s.cells.for_each_in_range(rest, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        if (after && CellRef{row, col} <= *after) return true;
        if (!search.matches(sheet, row, col, cell, text)) return true;
        found = FindMatch{CellRef{row, col}, text};
        // Ends the walk at the first match.
        return false;
    });
    return found;
}

}  // namespace kg::sheet
