// A text laid out in a font set: lines (hard breaks, then wrapping at spaces
// to a width), an ellipsis where lines are cut, alignment within the width,
// glyph positions for painting, and the caret geometry: the character index
// at a point and the point of a character index. Indexes are UTF-8 byte
// offsets at character boundaries.
//
// Text that joins or reads right to left is shaped and put in display order
// (`shaped_line.h`); other text takes each character's nominal glyph, left to
// right. Kerning pairs apply between neighbouring glyphs of one face.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "base/line_breaks.h"
#include "base/result.h"
#include "toolkit/fonts/font_set.h"
#include "toolkit/geometry/geometry.h"

namespace kg::toolkit {

enum class TextAlign : std::uint8_t { Left, Center, Right };

struct LayoutOptions {
    double max_width = 0;  // 0: no width (no wrapping, no ellipsis)
    bool wrap = false;     // break lines at spaces (and inside a word too long for a line)
    int max_lines = 0;     // 0: no limit
    bool ellipsis = false; // end the last kept line with "…" when text was cut
    TextAlign align = TextAlign::Left;
    double line_spacing = 1.0;  // times the font's line height
    bool kerning = true;
    friend bool operator==(const LayoutOptions&, const LayoutOptions&) = default;
};

struct PlacedGlyph {
    GlyphRef glyph;
    double x = 0;  // pen position from the layout's left
    double y = 0;  // baseline from the layout's top
};

struct TextLine {
    std::size_t begin = 0;  // byte range of the text shown on the line
    std::size_t end = 0;
    double x = 0;      // left edge after alignment
    double top = 0;
    double height = 0;
    double baseline = 0;  // from the layout's top
    double width = 0;     // advance width, trailing spaces of a wrapped line left out
    std::vector<std::size_t> stops;  // character boundaries from begin to end
    std::vector<double> stop_x;      // their x from the layout's left
    // Whether the character each stop's caret leads (the last stop: the
    // character it ends) reads right to left; empty when none does.
    std::vector<bool> stop_rtl;
};

// One step of the caret on screen (`TextLayout::caret_step`): the boundary to
// go to, or, at its line's edge, a step in stored order (+1 or -1 character,
// onto the next or previous line) or none (0).
struct CaretStep {
    std::optional<std::size_t> to;
    int stored = 0;
};

class TextLayout {
public:
    const std::vector<TextLine>& lines() const { return lines_; }
    const std::vector<PlacedGlyph>& glyphs() const { return glyphs_; }
    // The widest line and the lines' total height.
    Size size() const { return size_; }
    double font_size() const { return font_size_; }
    bool truncated() const { return truncated_; }

    // The character boundary nearest to a point (lines by y, clamped).
    std::size_t index_at(Point p) const;
    // The caret of a character boundary: x on its line and the line's top.
    Point point_of(std::size_t index) const;
    // Where the caret at a boundary goes when moved one step to the right
    // (or left) on screen: the boundary whose caret is drawn next on its line
    // in that direction (carets drawn at one x follow their characters'
    // reading order), so in right-to-left text Left goes on to the left. At
    // the line's edge the step is in stored order when the edge is the
    // line's end (+1 going on in reading order) or start (-1), else nothing.
    CaretStep caret_step(std::size_t index, bool right) const;

private:
    // The line a caret at the index shows on, and its stop there.
    std::pair<std::size_t, std::size_t> line_and_stop(std::size_t index) const;
    friend Result<TextLayout> layout_text(FontSet&, const FontRequest&, std::string_view, const LayoutOptions&);
    std::vector<TextLine> lines_;
    std::vector<PlacedGlyph> glyphs_;
    Size size_;
    double font_size_ = 0;
    bool truncated_ = false;
};

// Errors: "font_not_found" for a family the set does not have; "bad_text"
// for a size that is not a positive finite number or text beyond 1 MiB.
Result<TextLayout> layout_text(FontSet& fonts, const FontRequest& font, std::string_view utf8,
                               const LayoutOptions& options = {});

// The width of the text's widest line (no wrapping, kerning on, trailing
// spaces counted): what the add-in's measurer adds up for a line.
Result<double> text_width(FontSet& fonts, const FontRequest& font, std::string_view utf8);

// Texts in several fonts set side by side on one baseline (a line formatted
// in parts): the first line of each layout, left to right, the line as tall
// as its tallest run reaches above and below the baseline. `raises` (one a
// layout, or none) sets a layout's own baseline that many pixels above the
// line's (below when negative): a superscript or subscript; the line grows
// to hold what stands out.
struct RunPlace {
    double x = 0;    // the layout's left from the line's
    double top = 0;  // the layout's top from the line's
};
struct RunLine {
    std::vector<RunPlace> places;  // one a layout; a null layout takes no room
    double width = 0;
    double height = 0;
    double baseline = 0;  // from the line's top
};
RunLine line_up_runs(std::span<const TextLayout* const> runs, std::span<const double> raises = {});

// A text in several fonts broken into lines at a width: its runs' texts in
// turn, each measured in its own font (`wrap_line_ranges`: hard breaks,
// breaks after spaces, a word too wide cut), at most `max_lines` lines of
// byte ranges of the joined text.
struct FontRun {
    std::string_view text;
    FontRequest font;
};
std::vector<LineRange> wrap_runs(FontSet& fonts, std::span<const FontRun> runs, double max_width,
                                 std::size_t max_lines);

}  // namespace kg::toolkit
