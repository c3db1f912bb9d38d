// A slide of the simulated application pictured as a PNG: the slide drawn
// as SVG (background, shapes back to front, groups' members, tables' cells,
// pictures, texts) and rasterised by the add-in's own SVG renderer.
//
// Simplifications: auto shapes other than rectangles, rounded rectangles
// and ovals are drawn as rectangles; every arrowhead is a triangle; texts
// wrap at an estimated glyph width (half the font size), one SVG text line
// per line.
#include "tools/kg-ppt/slide_picture.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "base/base64.h"
#include "base/xml_escape.h"
#include "src-pptx-com-addin/src/server/chart_picture.h"

namespace kg::cli {

namespace {

using sim::ppt::ColorValue;
using sim::ppt::FillFormat;
using sim::ppt::Shape;
using sim::ppt::TextFrameData;

// Red sits in the lowest byte, so the bytes are written in reverse: 0x00C47244 gives "#4472C4".
// The buffer holds exactly the #, six digits and the terminator.
std::string picture_colour(std::int32_t bbggrr) {
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", bbggrr & 0xFF, (bbggrr >> 8) & 0xFF, (bbggrr >> 16) & 0xFF);
    return out;
}

// Infinities and NaN become 0.000, since their printed names would not be valid numbers in an SVG
// attribute.
std::string picture_num(double v) {
    char out[32];
    std::snprintf(out, sizeof out, "%.3f", std::isfinite(v) ? v : 0.0);
    return out;
}

// For values placed inside quotes; the text between tags is escaped with kXmlEscapeMarkup instead.
std::string picture_escaped(std::string_view text) { return xml_escaped(text, kXmlEscapeAttribute); }

// Appends a slide's elements to one string. SVG paints in document order, so whatever is appended
// later covers what came before. Gradients and markers are defined inline, just ahead of the
// element that refers to them.
struct PictureWriter {
    std::string svg;
    // Numbers gradients ("g0") and arrowhead markers ("m1") alike and is never reset, so that no
    // id occurs twice in a slide.
    int next_gradient = 0;

    // Returns attributes, but for a gradient it also appends the definition to svg. It must
    // therefore run before the start tag that uses the result has been appended, or the definition
    // would land inside that tag.
    std::string fill_attrs(const FillFormat& f) {
        if (!f.visible) return " fill=\"none\"";
        if (f.type == sim::ppt::msoFillGradient) {
            const std::string id = "g" + std::to_string(next_gradient++);
            // The ends are fractions of the painted shape's box, half a unit either side of its
            // centre. Angle 0 runs from (0, 0.5) to (1, 0.5), left to right; 90 runs from (0.5, 0)
            // to (0.5, 1), top to bottom.
            const double a = f.gradient_angle * M_PI / 180;
            svg += "<defs><linearGradient id=\"" + id + "\" x1=\"" + picture_num(0.5 - std::cos(a) / 2) + "\" y1=\"" +
                   picture_num(0.5 - std::sin(a) / 2) + "\" x2=\"" + picture_num(0.5 + std::cos(a) / 2) + "\" y2=\"" +
                   picture_num(0.5 + std::sin(a) / 2) + "\"><stop offset=\"0\" stop-color=\"" + picture_colour(f.fore.rgb) +
                   "\"/><stop offset=\"1\" stop-color=\"" + picture_colour(f.back.rgb) + "\"/></linearGradient></defs>";
            return " fill=\"url(#" + id + ")\"";
        }
        std::string out = " fill=\"" + picture_colour(f.fore.rgb) + "\"";
        if (f.transparency > 0) out += " fill-opacity=\"" + picture_num(1 - f.transparency) + "\"";
        return out;
    }

    static std::string line_attrs(const sim::ppt::LineFormat& l) {
        if (!l.visible) return " stroke=\"none\"";
        std::string out = " stroke=\"" + picture_colour(l.fore.rgb) + "\" stroke-width=\"" + picture_num(l.weight) + "\"";
        if (l.transparency > 0) out += " stroke-opacity=\"" + picture_num(1 - l.transparency) + "\"";
        // Every style from 2 up gets the same dash, scaled by the line's weight: a weight of 2
        // gives dashes of 6 with gaps of 4.
        if (l.dash_style >= 2) out += " stroke-dasharray=\"" + picture_num(l.weight * 3) + " " + picture_num(l.weight * 2) + "\"";
        return out;
    }

    // The text of a frame inside a box (points), wrapped at an estimated width.
    void text(const TextFrameData& t, double x, double y, double w, double h) {
        // font points into the frame's runs, so pieces must not outlive t. Equal pointers mean the
        // same run, which the wrapping below uses to join words again.
        struct Piece {
            std::string text;
            const sim::ppt::FontFormat* font;
        };
        // Starts with one line, so a frame without runs still yields an empty one. A run continues
        // the last line until it meets a break: "ab\rcd" makes two lines, and a trailing "\r"
        // leaves an empty line that still takes up height.
        std::vector<std::vector<Piece>> lines(1);
        for (const auto& run : t.runs) {
            std::size_t from = 0;
            for (;;) {
                const std::size_t cut = run.text.find_first_of("\r\v", from);
                const std::string part = run.text.substr(from, cut == std::string::npos ? std::string::npos : cut - from);
                if (!part.empty()) lines.back().push_back({part, &run.font});
                if (cut == std::string::npos) break;
                lines.emplace_back();
                from = cut + 1;
            }
        }
        // Wrapping: words moved to a new line once the estimated width is passed.
        const double inner_w = std::max(1.0, w - t.margin_left - t.margin_right);
        std::vector<std::vector<Piece>> wrapped;
        std::vector<double> heights;
        for (auto& line : lines) {
            std::vector<Piece> cur;
            double used = 0, tallest = 0;
            for (const Piece& p : line) {
                std::size_t at = 0;
                while (at < p.text.size()) {
                    std::size_t end = p.text.find(' ', at);
                    // A word keeps its trailing space, so joining words restores the text exactly:
                    // "to be" splits into "to " and "be".
                    end = end == std::string::npos ? p.text.size() : end + 1;
                    const std::string word = p.text.substr(at, end - at);
                    const double ww = double(word.size()) * p.font->size * 0.5;
                    // "Hello " at size 18 counts as 6 * 18 * 0.5 = 54, so in a width of 100 a
                    // second one (108) moves to a new line. The used > 0 test keeps a word wider
                    // than the box on a line of its own instead of putting an empty line before
                    // it; words are never split.
                    if (t.word_wrap && used > 0 && used + ww > inner_w) {
                        wrapped.push_back(std::move(cur));
                        heights.push_back(tallest);
                        // cur has just been moved from, so it is cleared to be surely empty before
                        // it is filled again.
                        cur.clear();
                        used = tallest = 0;
                    }
                    if (!cur.empty() && cur.back().font == p.font) cur.back().text += word;
                    else cur.push_back({word, p.font});
                    used += ww;
                    tallest = std::max(tallest, double(p.font->size));
                    at = end;
                }
            }
            // An empty line takes the first run's size, or 18 without runs, so that blank lines
            // keep their space.
            if (tallest == 0) tallest = t.runs.empty() ? 18 : t.runs.front().font.size;
            wrapped.push_back(std::move(cur));
            heights.push_back(tallest);
        }
        double total = 0;
        for (double lh : heights) total += lh * 1.2;
        const double inner_h = h - t.margin_top - t.margin_bottom;
        double top = y + t.margin_top;
        // 3 centres the block and 4 sets it at the bottom. Text taller than the box makes the
        // shift negative: 48 points of lines in 40 start 4 points higher when centred, and so
        // overflow evenly at both ends.
        if (t.vertical_anchor == 3) top += (inner_h - total) / 2;
        else if (t.vertical_anchor == 4) top += inner_h - total;
        const char* anchor = t.alignment == 2 ? "middle" : t.alignment == 3 ? "end" : "start";
        // tx has to match the anchor chosen above: the middle, right or left edge of the area
        // inside the margins.
        const double tx = t.alignment == 2 ? x + t.margin_left + inner_w / 2 : t.alignment == 3 ? x + w - t.margin_right
                                                                                                : x + t.margin_left;
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            // top moves to the line's lower edge before the empty check, so blank lines still push
            // later ones down. The baseline lies a quarter of the size above that edge: a 20 point
            // line is 24 high with its baseline 19 below its top.
            top += heights[i] * 1.2;
            if (wrapped[i].empty()) continue;
            svg += "<text x=\"" + picture_num(tx) + "\" y=\"" + picture_num(top - heights[i] * 0.25) + "\" text-anchor=\"" +
                   anchor + "\" xml:space=\"preserve\">";
            for (const Piece& p : wrapped[i]) {
                const auto& f = *p.font;
                svg += "<tspan font-family=\"" + picture_escaped(f.name) + ", Carlito, Liberation Sans\" font-size=\"" +
                       picture_num(f.size) + "\" fill=\"" + picture_colour(f.color.rgb) + "\"";
                if (f.bold) svg += " font-weight=\"bold\"";
                if (f.italic) svg += " font-style=\"italic\"";
                if (f.underline || f.strike)
                    svg += std::string(" text-decoration=\"") + (f.underline ? "underline" : "line-through") + "\"";
                svg += ">" + xml_escaped(p.text, kXmlEscapeMarkup) + "</tspan>";
            }
            svg += "</text>";
        }
    }

    // Walks the grid row by row; spans and cells are both stored at r * cols + c. x and y advance
    // by the single column and row even where a cell spans several, so later cells stay in place.
    void table(const Shape& s) {
        const auto& t = *s.table;
        const std::size_t cols = t.cols();
        double y = s.top;
        for (std::size_t r = 0; r < t.rows(); ++r) {
            double x = s.left;
            for (std::size_t c = 0; c < cols; ++c) {
                const auto& span = t.spans[r * cols + c];
                double w = 0, h = 0;
                // A merged cell adds up the columns it covers: widths 100 and 50 with a col_span
                // of 2 give 150. The min stops a span that reaches past the table's edge from
                // reading beyond the widths.
                for (std::size_t k = c; k < std::min(cols, c + std::size_t(span.col_span)); ++k) w += t.column_widths[k];
                for (std::size_t k = r; k < std::min(t.rows(), r + std::size_t(span.row_span)); ++k) h += t.row_heights[k];
                // Cells swallowed by a merge are skipped, since the rectangle of the cell that
                // spans them already covers their area.
                if (!span.h_merge && !span.v_merge) {
                    const Shape& cell = *t.cells[r * cols + c];
                    // The default style: an accent header row, banded light rows.
                    FillFormat f = cell.fill;
                    // A fill equal to a default FillFormat counts as not set and takes the table
                    // style; a cell with any other fill keeps it, and its header text is not
                    // restyled.
                    const bool styled = cell.fill == FillFormat{};
                    if (styled) {
                        const bool header = t.first_row && r == 0;
                        // The darker band falls on odd values of the sum: with a header row on
                        // rows 1, 3 and so on, without one on rows 0, 2 and so on.
                        f.fore.rgb = header ? 0x00C47244 : (t.horiz_banding && (r + (t.first_row ? 0 : 1)) % 2 == 1) ? 0x00F2E3D9
                                                                                                                       : 0x00FAF2EE;
                    }
                    // The whole right side is evaluated before the append, so a gradient defined
                    // by fill_attrs lands ahead of this rect.
                    svg += "<rect x=\"" + picture_num(x) + "\" y=\"" + picture_num(y) + "\" width=\"" + picture_num(w) +
                           "\" height=\"" + picture_num(h) + "\"" + fill_attrs(f) + " stroke=\"#FFFFFF\" stroke-width=\"1\"/>";
                    if (cell.text) {
                        // A copy, because the header's white and bold belong to the picture only
                        // and must not reach the deck's model.
                        TextFrameData text = *cell.text;
                        if (styled && t.first_row && r == 0)
                            for (auto& run : text.runs) {
                                run.font.color.rgb = 0x00FFFFFF;
                                run.font.bold = true;
                            }
                        this->text(text, x, y, w, h);
                    }
                }
                x += t.column_widths[c];
            }
            y += t.row_heights[r];
        }
    }

    // The order of the tests matters: a picture without data falls through to the last branch and
    // is drawn as a plain shape. Group members are drawn at their own coordinates with no offset
    // added, and a hidden group hides them all.
    void shape(const Shape& s) {
        if (!s.visible) return;
        const double x = s.left, y = s.top, w = s.width, h = s.height;
        std::string transform;
        if (s.rotation != 0)
            transform = " transform=\"rotate(" + picture_num(s.rotation) + " " + picture_num(x + w / 2) + " " +
                        picture_num(y + h / 2) + ")\"";
        // The group element carries the rotation, so that outline, text and members turn together
        // about the centre of the box.
        svg += "<g" + transform + ">";
        if (s.type == sim::ppt::msoGroup) {
            for (const auto& m : s.items) shape(*m);
        } else if (s.table) {
            table(s);
        } else if (s.type == sim::ppt::msoLine) {
            // The box alone cannot tell which diagonal the line takes or where it starts; the
            // flips do. For x 10 and width 100, hflip starts the line at 110 and ends it at 10,
            // which also puts the start arrowhead on the right.
            const double x1 = s.hflip ? x + w : x, x2 = s.hflip ? x : x + w, y1 = s.vflip ? y + h : y, y2 = s.vflip ? y : y + h;
            std::string ends;
            for (auto [head, at] : {std::pair{s.line.begin_arrowhead, "marker-start"}, std::pair{s.line.end_arrowhead, "marker-end"}}) {
                if (head <= 1 || !s.line.visible) continue;
                // Every arrowhead kind as a filled triangle in the line's colour.
                const std::string id = "m" + std::to_string(next_gradient++);
                // The marker's size counts in line widths, so a line of weight 2 gets a head 8
                // points across.
                svg += "<defs><marker id=\"" + id + "\" viewBox=\"0 0 10 10\" refX=\"" + (std::string_view(at) == "marker-end" ? "9" : "1") +
                       "\" refY=\"5\" markerWidth=\"4\" markerHeight=\"4\" orient=\"auto-start-reverse\"><path d=\"M 0 0 L 10 5 L 0 10 z\" fill=\"" +
                       picture_colour(s.line.fore.rgb) + "\"/></marker></defs>";
                ends += std::string(" ") + at + "=\"url(#" + id + ")\"";
            }
            svg += "<line x1=\"" + picture_num(x1) + "\" y1=\"" + picture_num(y1) + "\" x2=\"" + picture_num(x2) + "\" y2=\"" +
                   picture_num(y2) + "\"" + line_attrs(s.line) + ends + "/>";
        } else if (s.type == sim::ppt::msoPicture && s.picture_data) {
            // The picture is embedded as base64 and stretched to the box whatever its own
            // proportions. Without a stored type it is declared as PNG.
            svg += "<image x=\"" + picture_num(x) + "\" y=\"" + picture_num(y) + "\" width=\"" + picture_num(w) +
                   "\" height=\"" + picture_num(h) + "\" preserveAspectRatio=\"none\" href=\"data:" +
                   (s.picture_type.empty() ? std::string("image/png") : s.picture_type) + ";base64," +
                   base64_encode(*s.picture_data) + "\"/>";
        } else {
            // Built before any branch starts its element, because fill_attrs may append a gradient
            // definition to svg.
            const std::string paint = fill_attrs(s.fill) + line_attrs(s.line);
            if (!s.nodes.empty()) {
                std::string d;
                for (std::size_t i = 0; i < s.nodes.size(); ++i) {
                    // A curve takes three nodes, two control points and an end, and starts from
                    // the node before them. With four nodes and a curve at index 1 the path is M
                    // n0 C n1 n2 n3. If fewer than three are left, they are joined by straight
                    // lines.
                    const bool curve = i > 0 && i < s.node_segments.size() && s.node_segments[i] == sim::ppt::msoSegmentCurve &&
                                       i + 2 < s.nodes.size();
                    if (curve) {
                        d += " C";
                        for (std::size_t k = i; k < i + 3; ++k)
                            d += " " + picture_num(s.nodes[k].first) + " " + picture_num(s.nodes[k].second);
                        i += 2;
                    } else {
                        d += (i == 0 ? "M " : " L ") + picture_num(s.nodes[i].first) + " " + picture_num(s.nodes[i].second);
                    }
                }
                svg += "<path d=\"" + d + "\"" + paint + "/>";
            } else if (s.auto_shape_type == sim::ppt::msoShapeOval) {
                svg += "<ellipse cx=\"" + picture_num(x + w / 2) + "\" cy=\"" + picture_num(y + h / 2) + "\" rx=\"" +
                       picture_num(w / 2) + "\" ry=\"" + picture_num(h / 2) + "\"" + paint + "/>";
            } else {
                double radius = 0;
                // The adjustment is a share of the shorter side: 200 by 60 with the default
                // 0.16667 gives a radius of about 10.
                if (s.auto_shape_type == sim::ppt::msoShapeRoundedRectangle)
                    radius = std::min(w, h) * (s.adjustments.empty() ? 0.16667 : double(s.adjustments[0]));
                svg += "<rect x=\"" + picture_num(x) + "\" y=\"" + picture_num(y) + "\" width=\"" + picture_num(std::max(0.0, w)) +
                       "\" height=\"" + picture_num(std::max(0.0, h)) + "\" rx=\"" + picture_num(radius) + "\"" + paint + "/>";
            }
            // Comes after the outline, so that the fill does not cover the text.
            if (s.text) text(*s.text, x, y, w, h);
        }
        svg += "</g>";
    }
};

}  // namespace

// The viewBox has the slide's own size, so shapes are written in slide coordinates and scaling is
// left to the renderer. A slide without a presentation is taken as 960 by 540.
std::string slide_svg(const sim::ppt::Slide& slide) {
    const auto* p = slide.presentation;
    const double sw = p ? p->slide_width : 960, sh = p ? p->slide_height : 540;
    PictureWriter w;
    w.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + picture_num(sw) + "\" height=\"" + picture_num(sh) +
            "\" viewBox=\"0 0 " + picture_num(sw) + " " + picture_num(sh) + "\">";
    // White unless the slide has a background of its own; a followed master's fill is not looked
    // up. visible is forced on, so a hidden fill still paints the page.
    FillFormat bg;
    bg.fore = ColorValue{0x00FFFFFF, 0};
    if (!slide.follow_master_background && slide.background) bg = slide.background->fill;
    bg.visible = true;
    w.svg += "<rect x=\"0\" y=\"0\" width=\"" + picture_num(sw) + "\" height=\"" + picture_num(sh) + "\"" + w.fill_attrs(bg) + "/>";
    for (const auto& s : slide.shapes) w.shape(*s);
    w.svg += "</svg>";
    return w.svg;
}

Result<std::string> slide_picture(const sim::ppt::Slide& slide, std::int32_t width, std::int32_t height) {
    cairo_surface_t* surface = addin::render_svg_surface(slide_svg(slide), width, height);
    if (!surface) return Error{"render_failed", "the slide's picture could not be drawn"};
    std::string why;
    auto png = addin::surface_png_bytes(surface, &why);
    // Released before the result is checked, so the surface is freed on failure as well.
    cairo_surface_destroy(surface);
    if (!png) return Error{"render_failed", why};
    return std::move(*png);
}

}  // namespace kg::cli
