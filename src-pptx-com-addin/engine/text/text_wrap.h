// Breaking texts into lines to fit a width, and shortening a text with an
// ellipsis until it fits a line cap. Widths are canvas pixels from a width
// callback (see text_metrics.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::text {

// A label drawn on one line: each run of CR and LF characters becomes one
// space between words and vanishes at either end. Labels measured one line
// high (pie and scatter point labels) take their names through it: drawn
// with their breaks, their lines would stack around that box and past the
// canvas.
std::string one_line_text(std::string_view text);

// Greedy wrapping at U+0020 only (tabs stay inside words). Empty pieces are
// skipped, so words are joined by single spaces. A candidate line whose width
// equals `max_width` stays; one wider wraps. A word wider than the maximum
// stands alone. The first word of a line is never measured. Always at least
// one line (the empty text gives one empty line).
std::vector<std::string> wrap_line_to_width(std::string_view line, double max_width,
                                            const WidthCallback& measure);

// The lines of a text box: each paragraph wrapped to the width in turn (an
// empty paragraph gives one empty line), all lines in order.
std::vector<std::string> textbox_paragraph_lines(std::span<const std::string> paragraphs, double width,
                                                 const WidthCallback& measure);

// The text without its trailing white space and . , ; : - – — (other marks,
// ! and ? among them, end the trimming).
std::u32string_view trim_trailing_punctuation(std::u32string_view text);

// The first `count` characters with trailing white space and . , ; : - – —
// removed, then "…"; "…" alone when nothing but white space is left. `count`
// above the number of characters is taken as that number.
std::string truncate_with_ellipsis(const std::vector<char32_t>& chars, std::size_t count);

// Lines of a text: each line-feed-separated piece wrapped, at least one line
// per piece.
std::size_t count_wrapped_lines(std::string_view text, double max_width, const WidthCallback& measure);

// The text shortened with an ellipsis until its wrapped form has at most
// `max_lines` lines (0: no cap). Unchanged when there is no cap, the text is
// empty, the width is not positive or the text already fits. The search keeps
// the longest prefix that fits; "…" when not even one character does.
std::string cap_text_lines(std::string_view text, std::uint64_t max_lines, double available_width,
                           const WidthCallback& measure);

// The text when it is no wider than `max_width`, else its longest prefix
// that fits with "…" after it (truncate_with_ellipsis), "…" alone when
// no prefix does. A width that is not positive keeps the text. Measures the
// text once and then about log2 of its characters prefixes.
std::string shorten_to_width(std::string_view text, double max_width, const WidthCallback& measure);

// The text with every word (split at Unicode white space, which stays as
// it stands) wider than `max_width` shortened_to_width: a word that cannot
// wrap keeps to the width its line may take.
std::string shorten_wide_words(std::string_view text, double max_width, const WidthCallback& measure);

// Greedy wrapping at Unicode white space with a line budget: once
// `max_lines` lines exist, further words join the last line unmeasured. No
// words give one empty line.
std::vector<std::string> wrap_text_to_width(std::string_view text, double max_width, std::size_t max_lines,
                                            const WidthCallback& measure);

}  // namespace kg::chart::text
