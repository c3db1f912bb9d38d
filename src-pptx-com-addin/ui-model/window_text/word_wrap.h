// Explanatory texts of the add-in's own windows broken into lines of at most
// a number of characters, without measuring: the connect-AI rows use 44
// characters and 4 lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace kg::addin::ui_model {

// Words are runs of characters other than Unicode white space; a word longer
// than the width is cut. More than `max_lines` lines keep the first ones,
// the last cut to width - 1 characters and ending in "…". Lengths count
// Unicode scalar values.
std::vector<std::string> wrap_words_to_lines(std::string_view text, std::size_t width, std::size_t max_lines);

}  // namespace kg::addin::ui_model
