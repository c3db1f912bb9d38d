// One line of text (no line breaks) as it is drawn: runs of one direction in
// display order by the Unicode bidirectional algorithm, each cut into runs
// of one face of the set (the set's per-script or per-character choice), and
// each run shaped by the face's own rules (HarfBuzz: Arabic joining, marks,
// ligatures, kerning). Right-to-left runs read right to left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/text/shaping.h"
#include "toolkit/fonts/font_set.h"

namespace kg::toolkit {

struct ShapedRun {
    std::uint32_t face = 0;  // index into the set's faces
    bool right_to_left = false;
    std::size_t begin = 0;  // byte range of the line's text it shows
    std::size_t end = 0;
    std::vector<platform::text::ShapedGlyph> glyphs;  // left to right, design units of the face
};

struct ShapedLine {
    std::vector<ShapedRun> runs;  // left to right on the line
    bool right_to_left = false;   // the paragraph's direction (its first strong character)
};

// A line that is one part of a longer text shaped part by part: the text
// holds the line at byte `at`. The few characters of it on each side of the
// line are the shaper's context, so the line's first and last letters take
// the forms they take in the whole text (an Arabic letter joined to its
// neighbour across the part's end). Empty: the line stands alone.
struct LineContext {
    std::string_view text;
    std::size_t at = 0;
};

ShapedLine shape_line(FontSet& fonts, std::size_t family, int weight, bool italic, std::string_view utf8,
                      bool kerning = true, LineContext context = {});

// The line's advance at an em size in the design units' scale (no rounding).
double shaped_width(FontSet& fonts, const ShapedLine& line, double size);

}  // namespace kg::toolkit
