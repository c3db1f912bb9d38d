// Small helpers other editing models call with their own data: random
// alphanumeric ids for new annotations (from a generator state the caller
// owns and seeds, so tests choose it), the decimal digits at the start of a
// text, and the HTML previews of data-label part combinations.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

// `count` characters of "A-Za-z0-9", each after one 64-bit linear
// congruential step of `state` (Knuth's MMIX constants).
std::string random_alnum_id(std::uint64_t& state, std::size_t count);

// The longest prefix made of "0"-"9" only.
std::string_view leading_digits(std::string_view text);

// The preview of `parts` ("label|absolute|percentage"): one fragment per
// shown part; value parts after the first in parentheses and lighter; a
// missing or empty value skips its part. `style` colour members
// (`fontColor`, `fontColorAbsolute`, `fontColorPercentage`) override the
// preset colours.
std::string label_parts_preview_html(std::string_view parts, std::string_view label_text,
                                     std::optional<std::string_view> absolute_text,
                                     std::optional<std::string_view> percentage_text, const Json& style);

// The preview of an option of the label-parts control (part names "text",
// "absolute", "percentage").
std::string label_parts_option_html(const std::vector<std::string>& parts, std::string_view label_text,
                                    std::optional<std::string_view> absolute_text,
                                    std::optional<std::string_view> percentage_text);

// A text over `max_units` UTF-16 code units keeps its first
// ceil((max - 3) / 2) and last floor((max - 3) / 2) units around "...".
std::string shorten_text_middle(std::string_view text, std::size_t max_units);

// Over 8 characters: the first 3, "..." and the last 2.
std::string abbreviate_text(std::string_view text);

// "&", "<", ">", "\"" and "'" as HTML entities.
std::string escape_html_text(std::string_view text);

}  // namespace kg::addin
