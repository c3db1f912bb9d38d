// Small drawing helpers of the page renderer: text broken into lines that
// fit a width, one cell border edge in the look of its style, a drawing
// object's rectangle and a colour with alpha put on white paper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/geometry.h"
#include "components/model/workbook/border_joins.h"
#include "components/model/workbook/sheet_anchor.h"
#include "components/model/workbook/style.h"
#include "components/model/workbook/workbook.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::sheet {

// Lines of `text` in a font at `size` points, each at most `max_width`
// points wide as the page draws it (`drawn_text_width`) where a cut is
// possible; at least one line.
std::vector<std::string> wrap_text_lines(std::string_view text, const kg::formats::pdf::PdfTextFont& font, float size,
                                         float max_width);

// The 24-bit colour the PDF writer takes.
kg::formats::pdf::PdfColor pdf_color_of(Rgb8 color);

// One border edge from (x1, y1) to (x2, y2); `s` is the base width in points.
void draw_border_edge(kg::formats::pdf::PdfPage& page, const BorderLine& line, const Theme& theme, float x1, float y1,
                      float x2, float y2, float s);
// The same with its ends moved along it where it meets other borders
// (`BorderJoins`): `start` at (x1, y1), `end` at (x2, y2), positive outward.
// A double line's strokes are before (above or left of) and after the edge
// as the page lies, whatever way the edge runs. `pattern_from`: how far
// before the line's start, as it runs, its pattern of dashes begins (a
// line drawn in pieces keeps one pattern); unset: at its stroke's start.
void draw_border_edge(kg::formats::pdf::PdfPage& page, const BorderLine& line, const Theme& theme, float x1, float y1,
                      float x2, float y2, float s, EndShift start, EndShift end,
                      std::optional<float> pattern_from = std::nullopt);
// How the page draws a double line with base width s.
TwinStrokes double_strokes(float s);
// The width across a border line of the style as draw_border_edge draws it
// with base width s (a double line's two strokes and the space between);
// 0 for None.
float border_extent(BorderStyle style, float s);
// How far across its line any border draw_border_edge draws with base width
// `s` reaches from the line (half a thick line, or a double's outer line).
float border_reach(float s);

using ObjectRect = kg::Rect;
// Pixels in sheet coordinates.
ObjectRect anchor_rect(const Sheet& sheet, const Anchor& anchor);

// 0xAARRGGBB to 0xRRGGBB over white.
std::uint32_t compose_over_white(std::uint32_t argb);

}  // namespace kg::sheet
