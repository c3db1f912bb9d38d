// The matching rule of find and replace: a text against a search text that
// may hold the wildcards "*" and "?" (with "~" escaping the next character),
// and the walk over a sheet's stored cells that yields every match.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "components/core/cell_ref.h"
#include "components/engine/workbook/workbook.h"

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

struct FindOptions {
    std::string what;
    bool match_case = false;
    bool whole_cell = false;
    bool look_in_values = false;  // search what cells show, not their formulas
};

struct FindMatch {
    CellRef at;
    std::string text;
};

// The first match after `after` in storage order (bands, then row and
// column; from the start when none). A cell is searched by its display text
// when looking in values, when it has no formula or when its formula is
// hidden by protection; otherwise by "=" and its formula.
std::optional<FindMatch> next_find_match(const Workbook& workbook, std::uint32_t sheet, const FindOptions& options,
                                         std::optional<CellRef> after);

}  // namespace kg::sheet
