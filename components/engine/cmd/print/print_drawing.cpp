#include "components/engine/cmd/print/print_drawing.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"

namespace kg::sheet {
namespace {

namespace pdf = kg::formats::pdf;

constexpr std::size_t kMaxWrappedLines = 2000;

// The width of a text as the page draws it: the shaped line's where the page
// shapes it, the standard font's advances otherwise (a line of Japanese is
// twice as wide in its face as in the standard font's stand-in glyphs, and
// measured in those it ran past its cell, where it was cut off).
double text_width(const pdf::PdfTextFont& font, std::u32string_view text, float size) {
    return static_cast<double>(pdf::drawn_text_width(font, utf32_to_utf8(text), size));
}

}  // namespace

std::vector<std::string> wrap_text_lines(std::string_view text, const pdf::PdfTextFont& font, float size,
                                         float max_width) {
    std::vector<std::string> lines;
    const std::u32string all = utf8_to_utf32(text);
    const auto fits = [&](std::u32string_view t) { return static_cast<double>(max_width) >= text_width(font, t, size); };
    std::size_t para_start = 0;
    while (true) {
        const std::size_t para_end = std::min(all.find(U'\n', para_start), all.size());
        const std::u32string_view para(all.data() + para_start, para_end - para_start);
        std::u32string line;
        bool empty_line = true;
        std::size_t word_start = 0;
        while (true) {
            const std::size_t word_end = std::min(para.find(U' ', word_start), para.size());
            const std::u32string_view word = para.substr(word_start, word_end - word_start);
            if (empty_line) {
                line = word;
                empty_line = false;
            } else {
                std::u32string joined = line + U' ' + std::u32string(word);
                if (fits(joined)) line = std::move(joined);
                else {
                    lines.push_back(utf32_to_utf8(line));
                    line = word;
                }
            }
            // A line too wide for the width is cut into the longest pieces
            // that fit. The prefixes tried double from one character, so a
            // long word (a CJK cell's whole text) costs about the lines cut
            // from it, never its whole length measured for each line.
            while (line.size() >= 2) {
                const std::u32string_view rest(line);
                // The longest prefix that fits, at least one character: it
                // lies in [take, over), over past the end when all fits.
                std::size_t take = 1, over = 2;
                while (over <= rest.size() && fits(rest.substr(0, over))) {
                    take = over;
                    over = std::min(2 * over, rest.size() + (over == rest.size() ? 1 : 0));
                }
                if (take == rest.size()) break;
                over = std::min(over, rest.size());
                while (over - take > 1) {
                    const std::size_t mid = take + (over - take) / 2;
                    if (fits(rest.substr(0, mid))) take = mid;
                    else over = mid;
                }
                lines.push_back(utf32_to_utf8(rest.substr(0, take)));
                line.erase(0, take);
                if (lines.size() > kMaxWrappedLines) return lines;
            }
            if (lines.size() > kMaxWrappedLines) return lines;
            if (word_end >= para.size()) break;
            word_start = word_end + 1;
        }
        lines.push_back(utf32_to_utf8(line));
        if (para_end >= all.size()) break;
        para_start = para_end + 1;
    }
    return lines;
}

pdf::PdfColor pdf_color_of(Rgb8 color) { return pdf::pdf_rgb(color.r, color.g, color.b); }

namespace {

float border_width(float w) { return std::clamp(w, 0.25f, 6.0f); }
float double_line_width(float s) { return std::max(0.75f * s, 0.2f); }

}  // namespace

float border_extent(BorderStyle style, float s) {
    using B = BorderStyle;
    switch (style) {
    case B::None: return 0;
    case B::Thick: return border_width(3 * s);
    case B::Double: return 2 * s + double_line_width(s);
    case B::Medium:
    case B::MediumDashed:
    case B::MediumDashDot:
    case B::MediumDashDotDot:
    case B::SlantDashDot: return border_width(2 * s);
    default: return border_width(s);
    }
}

float border_reach(float s) { return std::max(0.5f * border_width(3 * s), s + 0.5f * double_line_width(s)); }

void draw_border_edge(pdf::PdfPage& page, const BorderLine& line, const Theme& theme, float x1, float y1, float x2,
                      float y2, float s) {
    draw_border_edge(page, line, theme, x1, y1, x2, y2, s, EndShift{}, EndShift{});
}

void draw_border_edge(pdf::PdfPage& page, const BorderLine& line, const Theme& theme, float x1, float y1, float x2,
                      float y2, float s, EndShift start, EndShift end, std::optional<float> pattern_from) {
    if (line.style == BorderStyle::None) return;
    const pdf::PdfColor color = pdf_color_of(resolve_color(line.color, theme).value_or(Rgb8{0, 0, 0}));
    const float length = std::hypot(x2 - x1, y2 - y1);
    const float ux = length > 0 ? (x2 - x1) / length : 0, uy = length > 0 ? (y2 - y1) / length : 0;
    // One stroke offset by (ox, oy) across, its ends moved along the edge.
    const auto stroke = [&](float ox, float oy, float from, float to, float width, const std::vector<float>& dash) {
        if (length > 0 && length + from + to <= 0) return;  // nothing left between two heavier lines
        // The stroke starts `from` before (x1, y1): its place in the pattern.
        float phase = 0;
        if (!dash.empty() && pattern_from) {
            float period = 0;
            for (float d : dash) period += d;
            phase = static_cast<float>(dash_phase(*pattern_from - from, period));
        }
        page.draw_line(x1 + ox - ux * from, y1 + oy - uy * from, x2 + ox + ux * to, y2 + oy + uy * to, width, color,
                       dash, phase);
    };
    const float r = std::max(s, 0.2f);
    std::vector<float> dash;
    float factor = 1;
    switch (line.style) {
    case BorderStyle::Thick:
        stroke(0, 0, start.before, end.before, border_width(3 * s), {});
        return;
    case BorderStyle::Double: {
        const float w = double_line_width(s);
        // The stroke before the edge (above a level one, left of an upright
        // one) and the one after it.
        const bool level = std::fabs(y1 - y2) < 0.001f;
        const float ox = level ? 0 : s, oy = level ? s : 0;
        stroke(-ox, -oy, start.before, end.before, w, {});
        stroke(ox, oy, start.after, end.after, w, {});
        return;
    }
    case BorderStyle::Medium: factor = 2; break;
    case BorderStyle::Dashed: dash = {4 * r, 2 * r}; break;
    case BorderStyle::MediumDashed: factor = 2; dash = {4 * r, 2 * r}; break;
    case BorderStyle::Dotted: dash = {r, r}; break;
    case BorderStyle::Hair: dash = {0.75f * r, 0.75f * r}; break;
    case BorderStyle::DashDot: dash = {4 * r, 1.5f * r, r, 1.5f * r}; break;
    case BorderStyle::MediumDashDot:
    case BorderStyle::SlantDashDot: factor = 2; dash = {4 * r, 1.5f * r, r, 1.5f * r}; break;
    case BorderStyle::DashDotDot: dash = {4 * r, 1.5f * r, r, 1.5f * r, r, 1.5f * r}; break;
    case BorderStyle::MediumDashDotDot: factor = 2; dash = {4 * r, 1.5f * r, r, 1.5f * r, r, 1.5f * r}; break;
    default: break;  // Thin
    }
    stroke(0, 0, start.before, end.before, border_width(factor * s), dash);
}

TwinStrokes double_strokes(float s) { return {s, double_line_width(s)}; }

ObjectRect anchor_rect(const Sheet& sheet, const Anchor& anchor) {
    return ObjectRect{column_left_offset(sheet, anchor.cell.col) + anchor.dx, row_top_offset(sheet, anchor.cell.row) + anchor.dy,
                     std::max(static_cast<double>(anchor.width), 0.0), std::max(static_cast<double>(anchor.height), 0.0)};
}

std::uint32_t compose_over_white(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = (argb >> shift) & 0xFF;
        out |= ((c * a + 255 * (255 - a)) / 255) << shift;
    }
    return out;
}

}  // namespace kg::sheet
