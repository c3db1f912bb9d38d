// Delimiter matching of TEXTBEFORE, TEXTAFTER and TEXTSPLIT: at each
// position the longest matching delimiter wins, whatever its place in the list.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "components/functions/util/args.h"

namespace kg::sheet::text_delimiters {

// (start, end) character positions, end exclusive.
using Span = std::pair<std::size_t, std::size_t>;

// Every element of the argument as a list of characters (empty texts kept);
// the first error element is the result.
ValueOr<std::vector<std::u32string>> delimiter_texts(const Value& argument);

// The spans of delimiters in the text, ascending; scanning from the end when
// from_end (overlapping delimiters can give other spans). No non-empty
// delimiter: the empty span before every character and at the end.
std::vector<Span> find_delimiters(std::u32string_view text, const std::vector<std::u32string>& delimiters,
                                  bool case_insensitive, bool from_end);

// The pieces between the delimiters (k spans give k + 1 pieces); the whole
// text when no delimiter is non-empty.
std::vector<std::u32string> split_at_delimiters(std::u32string_view text,
                                                const std::vector<std::u32string>& delimiters,
                                                bool case_insensitive);

}  // namespace kg::sheet::text_delimiters
