// A text's lines at a width, measured by the caller (a text in several
// fonts measures each font's part): hard breaks at line feeds, breaks after
// spaces (a line's trailing spaces take no room and are left out), a word
// too wide for a line cut after the last character that fits (one at
// least). Lines are byte ranges of the text at character boundaries.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace kg {

struct LineRange {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const LineRange&, const LineRange&) = default;
};

// `width(begin, end)` is the advance of those bytes of the text drawn as one
// line. At most `max_lines` lines are given.
std::vector<LineRange> wrap_line_ranges(std::string_view text, double max_width,
                                        const std::function<double(std::size_t, std::size_t)>& width,
                                        std::size_t max_lines);

}  // namespace kg
