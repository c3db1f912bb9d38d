// The matching rule of find and replace: a text against a search text that
// may hold the wildcards "*" and "?" (with "~" escaping the next character),
// and the walk over a sheet's stored cells that yields every match.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// Whole-text match by Unicode scalar values, exact case: an unescaped "*"
// matches any run, "?" one character, "~x" the character x; a final "~" is
// dropped. One backtrack point, so time is at most text x pattern.
bool wildcard_match(std::string_view text, std::string_view pattern);
// The full Unicode lower-case mapping of the whole text (final sigma included).
std::string lower_case_full(std::string_view text);
// Without match_case both sides are lower-cased. A search text holding "*"
// or "?" is a pattern (wrapped in "*" unless the whole cell must match);
// otherwise whole-cell equality or a substring test.
bool find_text_match(std::string_view text, std::string_view what, bool match_case, bool whole_cell);

// find_text_match with the search text folded and parsed once, for a walk
// over many cells.
class FindMatcher {
public:
    FindMatcher(std::string_view what, bool match_case, bool whole_cell);
    bool matches(std::string_view text) const;

    // Makes the matcher a whole-text wildcard match of `pattern` as it is.
    void parse_pattern(std::string_view pattern);
    // Whether every text it matches holds a character not among `chars`
    // (ASCII, compared as the search compares case): a text made of those
    // characters alone never matches.
    bool needs_character_outside(std::string_view chars) const;

private:
    struct Token {
        char32_t ch = 0;
        bool escaped = false;
    };
    bool match_tokens(std::string_view text) const;

    std::string what_;
    bool match_case_;
    bool whole_cell_;
    bool pattern_ = false;
    std::vector<Token> tokens_;
};

// `text` with every non-overlapping occurrence of `what` replaced by `with`,
// found without regard to case while the text keeps its own letters; when
// lower-casing changes the text's length, exact-case occurrences instead.
std::string replace_case_insensitive(std::string_view text, std::string_view what, std::string_view with);
// Every non-overlapping occurrence, exact case, from the left.
std::string replace_all_exact(std::string_view text, std::string_view what, std::string_view with);

// Which text of a cell a search reads.
enum class FindLookIn : std::uint8_t {
    formulas,  // "=" and the formula of a formula cell, what any other cell shows (Find's default)
    values,    // what every cell shows
    inputs,    // every cell's input text, as typed back: what Replace rewrites
};

struct FindOptions {
    std::string what;
    bool match_case = false;
    bool whole_cell = false;
    FindLookIn look_in = FindLookIn::formulas;
};

struct FindMatch {
    CellRef at;
    std::string text;
};

// One search over a book, for a walk over many of its cells: the matcher,
// made once, the number format of each style, compiled once, and whether a
// number in each style can match at all (a General number or a date in
// digits without the search's characters is not shown to the matcher).
// Find and Replace both match through it. The book must outlive it
// unchanged.
class FindSearch {
public:
    FindSearch(const Workbook& workbook, const FindOptions& options);
    const FindMatcher& matcher() const { return matcher_; }
    // The search text of a stored cell into `text`. Looking in inputs, the
    // cell's input text (cell_input_text_at: "" where an in-cell picture
    // stands). Otherwise what the grid shows when looking in values, for a
    // cell without formula or with a formula hidden by protection, and "="
    // and the formula for any other. False, `text` left as it was, when the
    // cell cannot match.
    bool search_text(std::uint32_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell, std::string& text);
    // Whether the stored cell matches, its search text left in `text`.
    bool matches(std::uint32_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell, std::string& text) {
        return search_text(sheet, row, col, cell, text) && matcher_.matches(text);
    }

private:
    bool input_text(std::uint32_t sheet, std::uint32_t row, std::uint32_t col, const Cell& cell, std::string& text) const;
    // Whether no finite number shown in the style's format can match, told
    // from the characters the format shows numbers with (unknown: false).
    bool shown_numbers_never_match(std::uint32_t style);

    const Workbook& workbook_;
    FindLookIn look_in_;
    FindMatcher matcher_;
    StyleFormats formats_;
    bool general_numbers_never_match_;
    // By style id (the last slot for ids past the table, as StyleFormats):
    // 0 not yet known, 1 never matches, 2 may match.
    std::vector<std::uint8_t> numbers_never_match_;
};

// Calls `on_match(at, text)` for every match of one sheet among the cells
// of `within` in storage order (bands, then row and column) until it
// returns false; `text` is the search's buffer, valid for the call. The
// walk holds the formula print lock (FormulaPrintHold): `on_match` waits on
// no other thread's print.
template <class OnMatch>
void for_each_find_match(const Workbook& workbook, std::uint32_t sheet, FindSearch& search, RangeRef within,
                         OnMatch&& on_match) {
    if (sheet >= workbook.sheet_count()) return;
    std::string text;  // one buffer for every cell's text
    // The formulas first read on the way print under one lock.
    const FormulaPrintHold hold;
    workbook.sheet(sheet).cells.for_each_in_range(within, [&](std::uint32_t row, std::uint32_t col, const Cell& cell) {
        return !search.matches(sheet, row, col, cell, text) || on_match(CellRef{row, col}, text);
    });
}

// Every match of one sheet in storage order (by row, then column).
std::vector<FindMatch> find_all_matches(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options);

// The first match after `after` in storage order (bands, then row and
// column; from the start when none), among the cells of `within` when given.
// A cell is searched by its display text when looking in values, when it
// has no formula or when its formula is hidden by protection; otherwise by
// "=" and its formula. A walk over many matches hands in one search made
// from the options, kept from call to call.
std::optional<FindMatch> next_find_match(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options,
                                         std::optional<CellRef> after, FindSearch* prepared = nullptr,
                                         std::optional<RangeRef> within = std::nullopt);

}  // namespace kg::sheet
