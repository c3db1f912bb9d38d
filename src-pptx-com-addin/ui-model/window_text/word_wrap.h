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

// The AI-client rows of the connect-AI window: each row is as high as the
// larger of 58 and 16 × n + 42 pixels, n the lines (at least 1) of its status
// text wrapped at 44 characters and cut to 4 lines, so 58, 74, 90 or 106;
// the first starts at `top`, each next one where the one before ends.
struct ClientRowBox {
    double top = 0, height = 0;
    friend bool operator==(const ClientRowBox&, const ClientRowBox&) = default;
};
std::vector<ClientRowBox> client_row_boxes(const std::vector<std::string>& statuses, double top);

}  // namespace kg::addin::ui_model
