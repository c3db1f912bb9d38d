// Chart texts as the document stores them: a small piece of HTML with lines
// in div elements or split by br elements and six character entities. These
// readers know no other element, attribute or entity; anything else passes
// through as text or is dropped like any other tag.
//
//   text                                   lines             plain text
//   "North<br>South"                       "North", "South"  "North South"
//   "<div>Q1</div><div><br></div><div>Q2"  "Q1", "Q2"        "Q1 Q2"
//   "A &amp;lt; B"                         "A &lt; B"        "A &lt; B"
//
// Every reader is a linear scan without recursion; texts longer than
// kMaxMarkupBytes are read up to that length (cut at a character boundary).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kg::chart {

// Chart texts are short; a document that carries a longer one is read up to
// here so that no reader allocates without bound.
inline constexpr std::size_t kMaxMarkupBytes = std::size_t{1} << 20;

// One line of plain text:
//   1. each tag `<...>` becomes one space; an unfinished tag drops the rest;
//   2. "&nbsp;", "&lt;", "&gt;", "&quot;", "&#39;", "&amp;" are decoded, each
//      everywhere before the next (so "&amp;lt;" gives "&lt;");
//   3. runs of Unicode white space become single spaces, none at the ends.
// Bytes that are not valid UTF-8 are kept as they are.
std::string html_to_plain_text(std::string_view text);

// The plain text (html_to_plain_text) of every stretch of `text` between two
// consecutive split positions (ascending, each at most the text's length),
// left to right, leaving out the empty ones.
std::vector<std::string> next_plain_segment(std::span<const std::size_t> cuts, std::string_view text);

// The non-empty plain-text lines: a line break before every "<div", "</div"
// and "<br" (ASCII case ignored, attributes and all). Empty when the text
// shows nothing.
std::vector<std::string> html_text_to_lines(std::string_view text);

// The colour the markup gives a text, lower-cased: the first non-empty value
// of a `color` attribute (color=red, color="#F00") or CSS property
// (color: #f00) that stands inside a tag and is not part of a longer name
// (bgcolor, background-color). None when there is none.
std::optional<std::string> html_text_color(std::string_view text);

// The value of the first face="..." in a text (up to the next double quote,
// or the end of the text); "Arial" when the text has none or it is empty.
std::string markup_font_face(std::string_view text);

}  // namespace kg::chart
