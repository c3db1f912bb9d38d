#include "components/engine/cmd/print/page_render.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <new>
#include <numbers>
#include <set>
#include <tuple>

#include "base/line_breaks.h"
#include "base/parallel_jobs.h"
#include "base/utf8.h"
#include "components/core/decimal.h"
#include "components/engine/cmd/print/cell_display.h"
#include "components/engine/cmd/print/print_charts.h"
#include "components/engine/cmd/print/print_drawing.h"
#include "components/engine/cmd/support/cells/cell_runs.h"
#include "components/engine/cmd/support/cells/cell_tests.h"
#include "components/engine/cmd/support/geometry/header_footer.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/engine/cmd/support/geometry/sizing.h"
#include "components/model/display/cell_text.h"
#include "components/model/workbook/cell_picture_limits.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/sheet_geometry.h"
#include "formats/pdf/page_observer.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet {
namespace {

namespace pdf = kg::formats::pdf;

constexpr pdf::PdfColor kBlack = pdf::pdf_rgb(0, 0, 0);
constexpr pdf::PdfColor kWhite = pdf::pdf_rgb(255, 255, 255);
constexpr pdf::PdfColor kGridColor = pdf::pdf_rgb(0xB0, 0xB0, 0xB0);
constexpr pdf::PdfColor kHeadingFill = pdf::pdf_rgb(0xF2, 0xF2, 0xF2);
constexpr pdf::PdfColor kHeadingLine = pdf::pdf_rgb(0xA0, 0xA0, 0xA0);
constexpr pdf::PdfColor kHeadingText = pdf::pdf_rgb(0x40, 0x40, 0x40);
constexpr std::uint64_t kAllPositionsBelow = 60'001;
constexpr double kMaxNeighbourReach = 20'000;

float grid_width(float scale) { return std::min(0.5f, std::max(0.1f, 0.35f * scale)); }

float pt_per_px(const PrintedPage& area) { return area.scale; }

PageRect range_rect(const PrintedPage& area, const RangeRef& range) { return page_print_range_rect(area, range); }

// ---- pictures

struct Rgba {
    std::vector<std::uint8_t> bytes;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Decoded to straight RGBA and, when larger than the target, resampled to
// fit inside it with its aspect ratio (each target pixel averages the
// source pixels it covers).
std::optional<Rgba> picture_pixels(const std::vector<std::uint8_t>& data, std::uint64_t max_pixels, int max_side,
                                   std::uint32_t target_w, std::uint32_t target_h) {
    toolkit::ImageLimits limits;
    limits.max_pixels = max_pixels;
    limits.max_width = max_side;
    limits.max_height = max_side;
    const auto image = toolkit::read_image(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()), limits);
    if (!image || image->width <= 0 || image->height <= 0) return std::nullopt;
    const auto src = toolkit::to_straight_rgba(*image);
    const auto sw = static_cast<std::uint32_t>(image->width);
    const auto sh = static_cast<std::uint32_t>(image->height);
    if (sw <= target_w && sh <= target_h) return Rgba{src, sw, sh};
    const double k = std::min(static_cast<double>(target_w) / sw, static_cast<double>(target_h) / sh);
    const auto dw = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::floor(sw * k)));
    const auto dh = std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::floor(sh * k)));
    Rgba out{std::vector<std::uint8_t>(std::size_t{4} * dw * dh), dw, dh};
    for (std::uint32_t y = 0; y < dh; ++y) {
        const std::uint32_t y0 = static_cast<std::uint32_t>(std::uint64_t{y} * sh / dh);
        const std::uint32_t y1 = std::max(y0 + 1, static_cast<std::uint32_t>(std::uint64_t{y + 1} * sh / dh));
        for (std::uint32_t x = 0; x < dw; ++x) {
            const std::uint32_t x0 = static_cast<std::uint32_t>(std::uint64_t{x} * sw / dw);
            const std::uint32_t x1 = std::max(x0 + 1, static_cast<std::uint32_t>(std::uint64_t{x + 1} * sw / dw));
            std::uint64_t sum[4] = {0, 0, 0, 0};
            for (std::uint32_t yy = y0; yy < y1; ++yy) {
                for (std::uint32_t xx = x0; xx < x1; ++xx) {
                    const std::size_t at = 4 * (std::size_t{yy} * sw + xx);
                    for (int c = 0; c < 4; ++c) sum[c] += src[at + c];
                }
            }
            const std::uint64_t n = std::uint64_t{y1 - y0} * (x1 - x0);
            for (int c = 0; c < 4; ++c) out.bytes[4 * (std::size_t{y} * dw + x) + c] = static_cast<std::uint8_t>(sum[c] / n);
        }
    }
    return out;
}

std::uint32_t target_pixels(float points) {
    const double px = std::ceil(static_cast<double>(points) / 72.0 * 150.0);
    return static_cast<std::uint32_t>(std::clamp(std::isfinite(px) ? px : 1.0, 1.0, 4000.0));
}

void draw_cell_picture(pdf::PdfPage& page, const CellPicture& picture, const PageRect& cell, float s) {
    const float bx = cell.x + 2 * s, by = cell.y + 2 * s;
    const float bw = cell.width - 4 * s, bh = cell.height - 4 * s;
    if (!(bw > 0) || !(bh > 0) || picture.data.size() > kCellPictureMaxBytes) return;
    const auto pixels = picture_pixels(picture.data, kCellPictureMaxPixels, static_cast<int>(kCellPictureMaxSide), target_pixels(bw), target_pixels(bh));
    if (!pixels) return;
    const float k = std::min(bw / static_cast<float>(pixels->width), bh / static_cast<float>(pixels->height));
    // The drawn size keeps the picture's own aspect ratio inside the box.
    const float w = static_cast<float>(pixels->width) * k, h = static_cast<float>(pixels->height) * k;
    page.draw_image(bx + (bw - w) / 2, by + (bh - h) / 2, w, h, pixels->bytes, pixels->width, pixels->height);
}

// ---- cells

std::string repeated_hash(double room, double hash_width) {
    const double n = std::floor(room / std::max(hash_width, 0.1));
    return std::string(static_cast<std::size_t>(std::clamp(std::isfinite(n) ? n : 1.0, 1.0, 255.0)), '#');
}

struct CellJob {
    const Workbook& workbook;
    const Sheet& sheet;
    std::uint32_t sheet_index;
    const PrintedPage& area;
    const std::vector<RangeRef>& merges;
    const LineOffsets& columns;  // the sheet's column index
    float s;
    // The page's scale (1 prints at 100 %): what font sizes are multiplied by.
    float print_scale;
};

std::optional<RangeRef> merge_at(const std::vector<RangeRef>& merges, CellRef at) {
    for (const RangeRef& m : merges) {
        if (m.start == at) return m;
    }
    return std::nullopt;
}

// How far the glyphs of the standard fonts reach above the baseline at most
// (the vertical bar, 0.782 em in Times), and below it: a line of letters
// without descenders, digits and the flat punctuation reaches 0.07 em (the
// round bottoms), one with a comma 0.15 em, one with descenders or brackets
// 0.25 em. Nothing for a text with other characters (accents reach higher).
constexpr float kInkAscent = 0.8f;

std::optional<float> ascii_ink_depth(std::string_view text) {
    float depth = 0.07f;
    for (const char ch : text) {
        if (ch < 32 || ch > 126) return std::nullopt;
        if (ch == ',') depth = std::max(depth, 0.15f);
        else if (std::string_view("gjpqyQ()[]{}|/_@$;").find(ch) != std::string_view::npos) depth = 0.25f;
    }
    return depth;
}

// How far a line's ink reaches above and below its baseline, in ems, when
// it is known: a line of printable ASCII only, in the embedded face the page
// draws it in as that face's own ascent and descent (Cambria's "J" and
// Calibri's italic "f" reach well below the standard fonts' letters), in a
// standard font as above.
std::optional<pdf::PdfFaceReach> line_ink_reach(const pdf::PdfTextFont& font, std::string_view line) {
    const std::optional<float> depth = ascii_ink_depth(line);
    if (!depth) return std::nullopt;
    if (const auto face = pdf::drawn_face_reach(font, line)) return face;
    return pdf::PdfFaceReach{kInkAscent, *depth};
}

// The ems of a text's own line where the page draws it, as close as its
// lines may stand: the embedded face's ascent and descent; in a standard
// font an em (its letters reach 0.72 em above the baseline and 0.21 below).
// Calc fits a row to about 1.02 em a line, and prints the lines that far
// apart.
float own_line_em(const pdf::PdfTextFont& font, std::string_view text) {
    if (const auto face = pdf::drawn_face_reach(font, text)) return face->ascent + face->descent;
    return 1.0f;
}

// The underline and strike-through a font asks for, under a text `width`
// long from (x, baseline) at a size, along the direction (along_x,
// along_y) of its line on the page (a turned text's), level by default.
void draw_text_lines(pdf::PdfPage& page, const Font& font, pdf::PdfColor color, float x, float baseline, float width,
                     float size, float along_x = 1, float along_y = 0) {
    const float line_width = std::max(0.06f * size, 0.2f);
    // `below` of the size under the baseline, across the line.
    const auto across = [&](float below) {
        const float x0 = x - along_y * below * size, y0 = baseline + along_x * below * size;
        page.draw_line(x0, y0, x0 + along_x * width, y0 + along_y * width, line_width, color, {});
    };
    const Underline u = font.underline;
    if (u != Underline::None) {
        across(0.12f);
        if (u == Underline::Double || u == Underline::DoubleAccounting) across(0.24f);
    }
    if (font.strike) across(-0.3f);
}

// One run of a text formatted in parts as the page draws it: its font (the
// cell's, with what the run sets), colour, size and width; a superscript or
// subscript smaller than its font's size (`full`, which sets the line's
// height) and off the baseline by `raise`.
struct PrintedRun {
    std::string text;
    Font font;
    pdf::PdfColor color;
    float size = 0;
    float full = 0;
    float raise = 0;
    float width = 0;
};

// The runs' sizes times `scale` and their widths, measured as drawn; the
// line's width.
float size_printed_runs(std::vector<PrintedRun>& runs, float scale) {
    float width = 0;
    for (PrintedRun& run : runs) {
        const io::ScriptPlacement script = io::script_placement(run.font.vert);
        run.full = std::clamp(run.font.size, 1.0f, 409.0f) * scale;
        run.size = run.full * script.scale;
        run.raise = run.full * script.raise;
        run.width = pdf::drawn_text_width(pdf::PdfTextFont(font_number(run.font), run.font.name), run.text, run.size);
        width += run.width;
    }
    return width;
}

std::vector<PrintedRun> printed_runs(const Workbook& workbook, const Font& cell_font, pdf::PdfColor cell_color,
                                     std::string_view text) {
    std::vector<PrintedRun> out;
    const std::shared_ptr<const TextRuns> runs = formatted_text_runs(workbook, text);
    if (!runs) return out;
    for (const io::TextRun& run : *runs) {
        PrintedRun printed{run.text, io::text_run_font(cell_font, run), cell_color};
        if (run.color) printed.color = pdf_color_of(resolve_color(*run.color, workbook.theme).value_or(Rgb8{0, 0, 0}));
        out.push_back(std::move(printed));
    }
    return out;
}

// Sized runs wrapped to a width, measured as drawn: each line's parts of
// the runs with their widths.
std::vector<std::vector<PrintedRun>> wrap_printed_runs(const std::vector<PrintedRun>& runs, float max_width) {
    constexpr std::size_t kMaxRunLines = 2000;
    std::string text;
    for (const PrintedRun& run : runs) text += run.text;
    const auto parts = [&](std::size_t begin, std::size_t end) {
        std::vector<PrintedRun> out = pieces_within(runs, begin, end);
        for (PrintedRun& part : out)
            part.width = pdf::drawn_text_width(pdf::PdfTextFont(font_number(part.font), part.font.name), part.text, part.size);
        return out;
    };
    const auto width = [&](std::size_t begin, std::size_t end) {
        double w = 0;
        for (const PrintedRun& part : parts(begin, end)) w += part.width;
        return w;
    };
    std::vector<std::vector<PrintedRun>> lines;
    for (const LineRange& range : wrap_line_ranges(text, max_width, width, kMaxRunLines))
        lines.push_back(parts(range.begin, range.end));
    return lines;
}

// What of a line of text can show in a clip: the distances along the line,
// drawn from (x, y) along (along_x, along_y), at which a point reaching
// `reach` from the line (its letters' height) may fall inside the box
// [left, right] x [top, bottom]; none inside when from > to.
struct AlongSpan {
    float from;
    float to;
};
AlongSpan shown_along(float x, float y, float along_x, float along_y, float left, float right, float top, float bottom,
                      float reach) {
    AlongSpan span{std::numeric_limits<float>::lowest(), std::numeric_limits<float>::max()};
    const auto slab = [&](float start, float step, float lo, float hi) {
        lo -= reach, hi += reach;
        if (std::abs(step) < 1e-6f) {
            if (start < lo || start > hi) span = {1, 0};
            return;
        }
        float a = (lo - start) / step, b = (hi - start) / step;
        if (a > b) std::swap(a, b);
        span.from = std::max(span.from, a);
        span.to = std::min(span.to, b);
    };
    slab(x, along_x, left, right);
    slab(y, along_y, top, bottom);
    return span;
}

// A line of text drawn as page.draw_text draws it, past kWholeTextBytes
// only the part that can show in the clip box: a cell's text of tens of
// thousands of characters puts on the page what its cell and the
// neighbours it runs over show, not the whole text again on every page.
// A shorter one is drawn whole under its clip, so a reader still finds all
// of it in the file.
// What it drew along the line from its start: nothing where it drew the
// whole text, else the stretch of the part it drew (none: from > to).
constexpr std::size_t kWholeTextBytes = 512;
std::optional<AlongSpan> draw_shown_text(pdf::PdfPage& page, float x, float baseline, float size,
                                         const pdf::PdfTextFont& font, pdf::PdfColor color, std::string_view text,
                                         float angle, const PageRect& clip) {
    if (text.size() <= kWholeTextBytes) {
        page.draw_text(x, baseline, size, font, color, text, angle);
        return std::nullopt;
    }
    const float along_x = std::cos(angle), along_y = std::sin(angle);
    const AlongSpan span =
        shown_along(x, baseline, along_x, along_y, clip.x, clip.x + clip.width, clip.y, clip.y + clip.height, size);
    if (!(span.from <= span.to)) return AlongSpan{1, 0};
    const pdf::PdfTextPart part = pdf::drawn_text_part(font, text, size, span.from, span.to);
    if (part.begin >= part.end) return AlongSpan{1, 0};
    const std::string_view shown = text.substr(part.begin, part.end - part.begin);
    page.draw_text(x + part.offset * along_x, baseline + part.offset * along_y, size, font, color, shown, angle);
    if (part.begin == 0 && part.end == text.size()) return std::nullopt;
    return AlongSpan{part.offset, part.offset + pdf::drawn_text_width(font, shown, size)};
}

// draw_text_lines for a line `width` long of which draw_shown_text drew
// `drawn`: under what it drew alone, which reaches an em past the clip (the
// lines past it would never show).
void draw_shown_text_lines(pdf::PdfPage& page, const Font& font, pdf::PdfColor color, float x, float baseline,
                           float width, float size, const std::optional<AlongSpan>& drawn, float along_x = 1,
                           float along_y = 0) {
    if (font.underline == Underline::None && !font.strike) return;
    float from = 0, to = width;
    if (drawn) {
        from = std::max(from, drawn->from);
        to = std::min(to, drawn->to);
        if (!(from < to)) return;
    }
    draw_text_lines(page, font, color, x + from * along_x, baseline + from * along_y, to - from, size, along_x, along_y);
}

// A level line placed by its end at `end` (a right-aligned one), past
// kWholeTextBytes only the part that can show in the clip box, its glyphs'
// places measured back from the end: a long line's end alone is shaped.
// False where the line is placed by its whole width instead (the standard
// fonts' road, glyphs out of the text's order).
bool draw_shown_text_from_end(pdf::PdfPage& page, float end, float baseline, float size, const pdf::PdfTextFont& font,
                              pdf::PdfColor color, std::string_view text, const PageRect& clip) {
    if (text.size() <= kWholeTextBytes) return false;
    const AlongSpan span =
        shown_along(end, baseline, 1, 0, clip.x, clip.x + clip.width, clip.y, clip.y + clip.height, size);
    if (!(span.from <= span.to)) return true;
    const std::optional<pdf::PdfTextPart> part = pdf::drawn_text_end_part(font, text, size, span.from, span.to);
    if (!part) return false;
    if (part->begin < part->end)
        page.draw_text(end + part->offset, baseline, size, font, color, text.substr(part->begin, part->end - part->begin));
    return true;
}

// A rule's data bar, drawn as the grid draws it; a gradient in narrow
// strips of its colours (the page has no shading of its own). A mirrored
// page's bar grows from the cell's right.
void draw_data_bar(pdf::PdfPage& page, const CfDataBar& bar, const PageRect& cell, float s, bool mirrored) {
    const float inset = kCfDataBarInset * s;
    const float w = std::max(0.0f, (cell.width - 2 * inset) * std::clamp(bar.length, 0.0f, 1.0f));
    const float h = std::max(0.0f, cell.height - 2 * inset);
    const float x = mirrored ? cell.x + cell.width - inset - w : cell.x + inset, y = cell.y + inset;
    if (!(w > 0) || !(h > 0)) return;
    if (!bar.gradient) {
        page.fill_rect(x, y, w, h, pdf_color_of(bar.color));
        return;
    }
    constexpr int kStrips = 16;
    const Rgb8 light = data_bar_light_end(bar.color);
    for (int i = 0; i < kStrips; ++i) {
        const double t = (mirrored ? kStrips - 0.5 - i : i + 0.5) / kStrips;
        // Each strip reaches a little under the next, so no seam shows.
        const float left = x + w * static_cast<float>(i) / kStrips;
        const float strip = std::min(w / kStrips + 0.25f * s, x + w - left);
        page.fill_rect(left, y, strip, h, pdf_color_of(interpolate_color(bar.color, light, t)));
    }
    page.stroke_rect(x, y, w, h, s, pdf_color_of(bar.color));
}

// A rule's icon at the cell's left edge, drawn as the grid draws it; on a
// mirrored page at its right edge, mirrored.
void draw_rule_icon(pdf::PdfPage& page, const CfIcon& icon, const PageRect& cell, float s, bool mirrored) {
    const CfIconFigure figure = cf_icon_figure(icon);
    const pdf::PdfColor color = pdf_color_of(figure.color);
    const float h = kCfIconSide / 2 * s;
    const float x0 = mirrored ? cell.x + cell.width - 2 * s - 2 * h : cell.x + 2 * s;
    const float cx = x0 + h, cy = cell.y + cell.height / 2;
    switch (figure.kind) {
    case CfIconFigure::Kind::Triangle: {
        std::vector<pdf::PdfPoint> corners;
        for (const auto& [x, y] : figure.corners) corners.push_back({cx + (mirrored ? -x : x) * h, cy + y * h});
        page.draw_polygon(corners, color, pdf::PdfStroke{});
        break;
    }
    case CfIconFigure::Kind::Level: {
        page.draw_circle(cx, cy, std::max(h - 0.5f * s, 0.0f), std::nullopt,
                         pdf::PdfStroke{true, pdf_color_of(kCfIconRing), s});
        const float side = kCfIconSide * s - 4 * s, rise = figure.level * side;
        page.fill_rect(x0 + 2 * s, cy + h - 2 * s - rise, side, rise, pdf_color_of(kCfIconLevel));
        break;
    }
    case CfIconFigure::Kind::Disc: page.draw_circle(cx, cy, std::max(h - 0.5f * s, 0.0f), color, pdf::PdfStroke{}); break;
    }
}

void draw_cell_text(pdf::PdfPage& page, const CellJob& job, const CellPrintRecord& rec, const PageRect& cell,
                    bool merged) {
    const Sheet& sheet = job.sheet;
    const float s = job.s;
    if (rec.text.empty()) return;
    // A level text is laid out in the sheet's column order (the cell at
    // `laid`) and shown mirrored on a right-to-left sheet's page, so it
    // starts at the cell's right and runs over into the columns to its left.
    const bool mirrored = job.area.mirrored;
    const auto shown_x = [&](float x, float width) { return page_print_shown_left(job.area, x, width); };
    const PageRect laid{shown_x(cell.x, cell.width), cell.y, cell.width, cell.height};
    const Style& style = rec.style;
    const Alignment& al = style.align;
    const int font = font_number(style.font);
    // Measured and drawn as one: the cell's face where the page shapes its
    // text (see drawn_text_width), the standard font it maps to otherwise.
    const pdf::PdfTextFont face_font(font, style.font.name);
    float size = std::clamp(style.font.size, 1.0f, 409.0f) * job.print_scale;
    const bool is_number = rec.value.is_number();
    pdf::PdfColor color = pdf_color_of(resolve_color(style.font.color, job.workbook.theme).value_or(Rgb8{0, 0, 0}));
    if (!rec.rule_font_color && !sheet.show_formulas && rec.format_color) color = pdf_color_of(format_color_rgb(*rec.format_color));
    const float indent = static_cast<float>(al.indent) * 9.0f * s;
    const float inset = static_cast<float>(kCellTextInset) * s;
    // A rule's icon keeps the left of the cell, as in the grid.
    const float icon_room = rec.icon ? kCfIconRoom * s : 0.0f;
    const float avail = std::max(0.0f, cell.width - 2 * inset - indent - icon_room);

    // The room a number has along the way it is drawn: the cell's width
    // level, the height for one turned upright or stacked.
    const bool stacked_text = al.rotation == 255;
    const float room_height = cell.height - 2 * inset;
    std::string text = rec.text;
    if (!sheet.show_formulas && is_number && style.number_format() == "General") {
        // A stacked digit takes a line's height, a level or turned one its width.
        const float w0 = stacked_text ? 1.2f * size : pdf::drawn_text_width(face_font, "0", size);
        const double room = drawn_line_room(al.rotation, avail, room_height);
        const double digits = std::max(1.0, std::floor(room / std::max(w0, 0.1f)));
        const auto general = general_number_text(rec.value.as_number(), static_cast<int>(std::min(digits, 11.0)));
        text = general ? *general : std::string(static_cast<std::size_t>(std::min(digits, 255.0)), '#');
    }
    // A text the workbook keeps formatted in parts prints in its runs, level,
    // turned or stacked; one on one line (see render_cell_display) runs on
    // over its line feeds, in its runs too.
    std::vector<PrintedRun> runs;
    const bool wraps = text_wraps(al);
    const bool one_line = !wraps && al.rotation != 255;
    if (!sheet.show_formulas && !rec.fill && rec.value.is_text() &&
        (one_line ? is_one_line_of(text, rec.value.as_text()) : text == rec.value.as_text())) {
        runs = printed_runs(job.workbook, style.font, color, rec.value.as_text());
        if (one_line)
            for (PrintedRun& run : runs) make_one_line(run.text);
    }
    // A cell all in superscript or subscript prints as one such run:
    // smaller, off the line's baseline.
    const bool whole_script = runs.empty() && !rec.fill && style.font.vert != VertAlign::Baseline;
    if (whole_script) runs.push_back(PrintedRun{text, style.font, color});
    enum class Side { Left, Center, Right } side = Side::Left;
    switch (laid_out_alignment(al.h, mirrored)) {
    case HAlign::Center:
    case HAlign::CenterAcross:
    case HAlign::Distributed: side = Side::Center; break;
    case HAlign::Right: side = Side::Right; break;
    case HAlign::General:
        if (is_number) side = Side::Right;
        else if (rec.value.is_bool() || rec.value.is_error()) side = Side::Center;
        break;
    default: break;
    }

    // A level line that starts at its cell's left edge, drawn from there
    // on: its ink past the page's area never shows, so it is measured only
    // as far as the area reaches (and an em), and a long one's start alone
    // is shaped. Its overflow, clip and what of it is drawn come out as
    // with its whole width.
    const float area_right = job.area.col_x.empty() ? laid.x + laid.width : job.area.col_x.back();
    const bool from_left = runs.empty() && !wraps && al.rotation == 0 && !is_number && !rec.fill &&
                           side == Side::Left && !mirrored && !text_shrinks_to_fit(al, false);
    const float left_x = laid.x + icon_room + inset + indent;
    // So too a long right-aligned one, placed by its end: its start past the
    // area's left edge never shows, nor does it change the overflow and
    // clip, so it is measured as far back as the area reaches (and an em)
    // and its end alone is shaped. Underlined or struck through it is
    // measured whole (the lines run its whole width).
    const float area_left = job.area.col_x.empty() ? laid.x : job.area.col_x.front();
    const float right_end = laid.x + laid.width - inset - indent;
    const bool from_right = runs.empty() && !wraps && al.rotation == 0 && !is_number && !rec.fill &&
                            side == Side::Right && !mirrored && !text_shrinks_to_fit(al, false) &&
                            style.font.underline == Underline::None && !style.font.strike &&
                            text.size() > kWholeTextBytes;
    // Such a line is the cell's only one, measured once into `width`.
    const auto line_width = [&](std::string_view line) {
        if (from_left) return pdf::drawn_text_width_within(face_font, line, size, area_right - left_x + size);
        if (from_right) return pdf::drawn_text_width_within(face_font, line, size, right_end - area_left + size, true);
        return pdf::drawn_text_width(face_font, line, size);
    };
    float width = runs.empty() ? line_width(text) : size_printed_runs(runs, job.print_scale);
    if (!wraps && text_shrinks_to_fit(al, rec.fill.has_value()) && width > avail && width > 0) {
        if (runs.empty()) {
            size = std::max(1.0f, avail * size / width);
            width = pdf::drawn_text_width(face_font, text, size);
        } else {
            width = size_printed_runs(runs, job.print_scale * avail / width);
        }
    }
    // The tallest run sets the line's height.
    float line_size = runs.empty() ? size : 0.0f;
    for (const PrintedRun& run : runs) line_size = std::max(line_size, run.full);
    // A number too long for its room where it is drawn shows "#"s; its fill
    // never makes it so.
    std::optional<FormatFill> fill = rec.fill;
    const double along = stacked_text ? static_cast<double>(stacked_letters(text)) * 1.2 * line_size : width;
    const auto hash_room = !wraps && is_number && !sheet.show_formulas
                               ? number_hash_room(al.rotation, along, avail, room_height)
                               : std::nullopt;
    if (hash_room) {
        const float hash_size = whole_script ? runs.front().size : size;
        text = repeated_hash(*hash_room, stacked_text ? 1.2f * line_size
                                                      : pdf::drawn_text_width(face_font, "#", hash_size));
        if (whole_script) {
            runs.front().text = text;
            width = size_printed_runs(runs, job.print_scale);
        } else {
            width = pdf::drawn_text_width(face_font, text, size);
        }
        fill.reset();
    }
    const int rotation = al.rotation;
    if (fill && !wraps && rotation == 0) {
        // As many whole copies of the character as the room beside the text
        // holds, at its place (the Accounting format's "$" keeps to the left
        // edge), measured as drawn.
        std::size_t copies = fill_copies(avail - width, pdf::drawn_text_width(face_font, fill->character, size));
        std::string filled = text_with_fill(text, *fill, copies);
        float filled_width = pdf::drawn_text_width(face_font, filled, size);
        while (copies > 0 && filled_width > avail) {
            filled = text_with_fill(text, *fill, --copies);
            filled_width = pdf::drawn_text_width(face_font, filled, size);
        }
        text = std::move(filled);
        width = filled_width;
    } else if (fill) {
        // Wrapped and turned texts keep the fill as one space.
        text = text_with_fill(std::move(text), FormatFill{" ", fill->position}, 1);
        width = pdf::drawn_text_width(face_font, text, size);
    }

    const bool stacked = rotation == 255;
    // A wrapped text's lines fill the cell's width, a turned one's are as
    // long as lets their block fit the cell once turned.
    const bool level = rotation == 0 || stacked;
    const float lh = 1.2f * line_size;
    std::vector<std::string> lines{text};
    // Its runs cut into its lines, one line unless it wraps.
    std::vector<std::vector<PrintedRun>> run_lines;
    if (!runs.empty()) run_lines.push_back(runs);
    // A turned text: along its lines and across them, upwards, on the page.
    const bool turned = rotation != 0 && !stacked;
    const float r = static_cast<float>(std::clamp(rotation, -90, 90)) * std::numbers::pi_v<float> / 180.0f;
    const float along_x = std::cos(r), along_y = -std::sin(r), up_x = -std::sin(r), up_y = -std::cos(r);
    const auto line_length = [&](std::size_t i) {
        if (run_lines.empty()) return pdf::drawn_text_width(face_font, lines[i], size);
        float lw = 0;
        for (const PrintedRun& run : run_lines[i]) lw += run.width;
        return lw;
    };
    // Each line stands a line's height after the one before across the
    // turn (down the letters' up). The block of lines, its ink from the
    // first line's start, is placed in the cell by the alignment as the
    // grid places it.
    const float step_x = lh * std::sin(r), step_y = lh * std::cos(r);
    float lo_x = 0, hi_x = 0, lo_y = 0, hi_y = 0;
    // The ink box of the first `count` lines.
    const auto measure_ink = [&](std::size_t count) {
        lo_x = lo_y = std::numeric_limits<float>::max(), hi_x = hi_y = std::numeric_limits<float>::lowest();
        for (std::size_t i = 0; i < count; ++i) {
            const float fi = static_cast<float>(i), lw = line_length(i);
            for (const float a : {0.0f, lw})
                for (const float u : {-0.22f * line_size, 0.8f * line_size}) {
                    const float x = step_x * fi + a * along_x + u * up_x, y = step_y * fi + a * along_y + u * up_y;
                    lo_x = std::min(lo_x, x), hi_x = std::max(hi_x, x), lo_y = std::min(lo_y, y), hi_y = std::max(hi_y, y);
                }
        }
    };
    // Wraps at `room` (never below a letter's size): the depth of the lines'
    // stack and their ink box once turned, as they print.
    const auto wrap_at = [&](double room) {
        const auto at = static_cast<float>(room);
        if (runs.empty()) lines = wrap_text_lines(text, face_font, size, std::max(at, size));
        else run_lines = wrap_printed_runs(runs, std::max(at, line_size));
        const std::size_t count = runs.empty() ? lines.size() : run_lines.size();
        measure_ink(count);
        return TurnedBlock{static_cast<double>(count) * lh, hi_x - lo_x, hi_y - lo_y};
    };
    if (wraps && level) wrap_at(avail);
    else if (wraps)
        fitted_turned_line_length(cell.height - 2 * inset, avail, std::clamp(rotation, -90, 90), line_size, wrap_at);
    // A wrapped level text's lines draw closer in a row too low for them at
    // their step, as close as their face spaces lines.
    float pitch = lh;
    if (wraps && rotation == 0)
        // A line's ink reaches 0.8 of its size above its baseline and 0.22
        // below; lines stand 1.2 of it apart unless the row is too low.
        pitch = static_cast<float>(wrapped_line_pitch(
            runs.empty() ? lines.size() : run_lines.size(), 1.2f * line_size, 1.02f * line_size, cell.height - 4 * s,
            cell.height, [&]() -> double {
                if (runs.empty()) return own_line_em(face_font, text) * size;
                float own_line = 0;
                for (const PrintedRun& run : runs)
                    own_line = std::max(own_line, own_line_em(pdf::PdfTextFont(font_number(run.font), run.font.name),
                                                              run.text) *
                                                      run.full);
                return own_line;
            }));
    if (!runs.empty()) lines.assign(run_lines.size(), std::string());
    const auto n = static_cast<float>(std::max<std::size_t>(1, lines.size()));

    float first_baseline = 0;
    switch (al.v) {
    case VAlign::Top: first_baseline = cell.y + 2 * s + 0.8f * line_size; break;
    case VAlign::Bottom: first_baseline = cell.y + cell.height - 2 * s - 0.22f * line_size - (n - 1) * pitch; break;
    default: first_baseline = cell.y + 0.5f * (cell.height - n * pitch) + 0.5f * pitch + 0.33f * line_size; break;
    }

    const CellRef at = rec.at;
    // Centre across: following free cells that are also centred across.
    float across = 0;
    if (rotation == 0 && !merged && al.h == HAlign::CenterAcross && !wraps) {
        double added_px = 0;
        for (std::uint32_t c = at.col + 1; c <= kLastCol && added_px < kMaxNeighbourReach;) {
            // A run of hidden columns adds no width: passed at once, unless
            // one of its columns ends the span.
            if (const std::uint32_t shown = job.columns.next_shown(c); shown > c) {
                const std::uint32_t run_end = std::min(shown - 1, kLastCol);
                if (overflow_stop(sheet, at.row, c, run_end, job.merges, false) ||
                    first_effective_style_in_row(sheet, at.row, c, run_end, [&](std::uint32_t id) {
                        return job.workbook.styles.get(id).align.h != HAlign::CenterAcross;
                    }))
                    break;
                c = run_end + 1;
                continue;
            }
            if (!cell_free_for_overflow(sheet, at.row, c, job.merges)) break;
            const Style& next = job.workbook.styles.get(effective_style_id(sheet, at.row, c));
            if (next.align.h != HAlign::CenterAcross) break;
            added_px += column_width(sheet, c);
            ++c;
        }
        across = static_cast<float>(added_px) * s;
    }
    if (turned) measure_ink(lines.size());
    // Overflow into free neighbours of the same row, by the grid's rule: a
    // level text, or a turned one on one line as far as its turned box
    // needs; a wrapped or stacked one keeps to its cell.
    float left_ext = 0, right_ext = 0;
    const float needed = (turned ? hi_x - lo_x : width) + 2 * inset + indent + icon_room;
    if (!merged && !wraps && !is_number && !stacked && across == 0 && needed > cell.width) {
        const OverflowSide way = side == Side::Left    ? OverflowSide::Right
                                 : side == Side::Right ? OverflowSide::Left
                                                       : OverflowSide::Both;
        const TextOverflow reach = text_overflow(sheet, job.columns, at.row, at.col, way, (needed - cell.width) / s, job.merges);
        left_ext = static_cast<float>(reach.left) * s;
        right_ext = static_cast<float>(reach.right) * s;
    }

    const float clip_left = std::max(laid.x - left_ext, area_left);
    const float clip_right = std::min(laid.x + laid.width + across + right_ext, area_right);
    // Horizontal lines whose ink stays inside the clip need none: most cells
    // of a sheet, and a clip path each would be a large part of the page.
    const auto line_x = [&](float lw) {
        if (side == Side::Center) return laid.x + 0.5f * (laid.width + across - lw);
        if (side == Side::Right) return laid.x + laid.width - inset - lw - indent;
        return left_x;
    };
    bool inside = !stacked && rotation == 0 && style.font.underline == Underline::None && !style.font.strike && runs.empty();
    for (std::size_t i = 0; inside && i < lines.size(); ++i) {
        const float baseline = first_baseline + static_cast<float>(i) * pitch;
        const float lw = from_left || from_right ? width : line_width(lines[i]);
        const float x = line_x(lw);
        // The ink's height asks for the line's faces: only of a line that
        // fits across.
        inside = x >= clip_left && x + lw <= clip_right;
        if (!inside) break;
        const auto ink = line_ink_reach(face_font, lines[i]);
        inside = ink && baseline - ink->ascent * size >= cell.y && baseline + ink->descent * size <= cell.y + cell.height;
    }
    // The text's clip on the page; a text inside it draws whole.
    const PageRect shown_clip{shown_x(clip_left, clip_right - clip_left), cell.y, clip_right - clip_left, cell.height};
    if (!inside) {
        page.save_state();
        page.clip_rect(shown_clip.x, shown_clip.y, shown_clip.width, shown_clip.height);
    }

    if (stacked) {
        // Each letter in its run's font, size and colour (the cell's when it
        // has none), one under another from the cell's top; a line feed
        // starts the next column to the right, a line's height on, each
        // letter centred in its column and the columns together across the
        // cell.
        struct Letter {
            std::string text;
            const PrintedRun* run;
            float top;
            std::size_t column;
        };
        const std::vector<PrintedRun> level{PrintedRun{text, style.font, color, size, size}};
        std::vector<Letter> letters;
        std::size_t columns = 1, shown = 0;
        float top = cell.y + 2 * s;
        for (const PrintedRun& run : runs.empty() ? level : runs) {
            for (const char32_t c : utf8_to_utf32(run.text)) {
                if (c == U'\n') {
                    // Counted as a letter: feeds alone make no more columns.
                    if (++shown > 500) break;
                    ++columns;
                    top = cell.y + 2 * s;
                    continue;
                }
                if (c == U'\r' || top > cell.y + cell.height) continue;
                if (++shown > 500) break;
                std::string one;
                append_utf8(one, c);
                letters.push_back({std::move(one), &run, top, columns - 1});
                top += 1.2f * run.full;
            }
        }
        const float first_centre = cell.x + 0.5f * cell.width - 0.5f * lh * static_cast<float>(columns - 1);
        for (const Letter& letter : letters) {
            const PrintedRun& run = *letter.run;
            const pdf::PdfTextFont run_face(font_number(run.font), run.font.name);
            const float centre = first_centre + lh * static_cast<float>(letter.column);
            page.draw_text(centre - 0.5f * pdf::drawn_text_width(run_face, letter.text, run.size),
                           letter.top + 0.8f * run.full, run.size, run_face, run.color, letter.text);
        }
    } else if (rotation != 0) {
        const HAlign placed = side == Side::Center ? HAlign::Center : side == Side::Right ? HAlign::Right : HAlign::Left;
        // The block keeps to the text's room: past a rule's icon, as a
        // level text starts.
        const float x0 = static_cast<float>(turned_block_left(placed, cell.x + icon_room, cell.x + cell.width, inset,
                                                              indent, hi_x - lo_x)) - lo_x;
        const float y0 = static_cast<float>(turned_block_top(al.v, rotation, cell.y, cell.y + cell.height, inset,
                                                             hi_y - lo_y)) - lo_y;
        const auto line_start = [&](std::size_t i) {
            const float fi = static_cast<float>(i);
            return std::pair{x0 + step_x * fi, y0 + step_y * fi};
        };
        // A mirrored page moves the turned block whole to its mirrored place
        // in the cell, as the grid shows it; the letters keep their turn.
        const float shift = mirrored ? 2 * cell.x + cell.width - (x0 + lo_x) - (x0 + hi_x) : 0.0f;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto [x, y] = line_start(i);
            x += shift;
            // The underline and strike-through turn with the line.
            if (run_lines.empty()) {
                const std::optional<AlongSpan> drawn =
                    draw_shown_text(page, x, y, size, face_font, color, lines[i], -r, shown_clip);
                draw_shown_text_lines(page, style.font, color, x, y, line_length(i), size, drawn, along_x, along_y);
                continue;
            }
            // The line's runs one after another along it, each in its font.
            float along = 0;
            for (const PrintedRun& run : run_lines[i]) {
                const float rx = x + along * along_x + run.raise * up_x, ry = y + along * along_y + run.raise * up_y;
                const std::optional<AlongSpan> drawn =
                    draw_shown_text(page, rx, ry, run.size, pdf::PdfTextFont(font_number(run.font), run.font.name),
                                    run.color, run.text, -r, shown_clip);
                draw_shown_text_lines(page, run.font, run.color, rx, ry, run.width, run.size, drawn, along_x, along_y);
                along += run.width;
            }
        }
    } else if (!run_lines.empty()) {
        for (std::size_t i = 0; i < run_lines.size(); ++i) {
            const float baseline = first_baseline + static_cast<float>(i) * pitch;
            if (baseline < cell.y - lh || baseline - line_size > cell.y + cell.height) continue;
            float lw = 0;
            for (const PrintedRun& run : run_lines[i]) lw += run.width;
            float x = shown_x(line_x(lw), lw);
            for (const PrintedRun& run : run_lines[i]) {
                const std::optional<AlongSpan> drawn =
                    draw_shown_text(page, x, baseline - run.raise, run.size,
                                    pdf::PdfTextFont(font_number(run.font), run.font.name), run.color, run.text, 0,
                                    shown_clip);
                draw_shown_text_lines(page, run.font, run.color, x, baseline - run.raise, run.width, run.size, drawn);
                x += run.width;
            }
        }
    } else {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float baseline = first_baseline + static_cast<float>(i) * pitch;
            if (baseline < cell.y - lh || baseline - size > cell.y + cell.height) continue;
            if (from_right && draw_shown_text_from_end(page, right_end, baseline, size, face_font, color, lines[i],
                                                       shown_clip))
                continue;
            // A line placed by its whole width.
            const float lw = from_left ? width : from_right ? pdf::drawn_text_width(face_font, lines[i], size)
                                                            : line_width(lines[i]);
            const float x = shown_x(line_x(lw), lw);
            const std::optional<AlongSpan> drawn =
                draw_shown_text(page, x, baseline, size, face_font, color, lines[i], 0, shown_clip);
            draw_shown_text_lines(page, style.font, color, x, baseline, lw, size, drawn);
        }
    }
    if (!inside) page.restore_state();
}

// The positions of an area to visit: merged top-lefts, then the others.
std::vector<CellRef> visit_list(const Sheet& sheet, const PrintedPage& area, const std::vector<RangeRef>& merges) {
    std::vector<CellRef> out;
    for (const RangeRef& m : merges) out.push_back(m.start);
    const RangeRef box{{area.first_row, area.first_col}, {area.last_row, area.last_col}};
    const std::uint64_t cells = (std::uint64_t{box.end.row} - box.start.row + 1) * (std::uint64_t{box.end.col} - box.start.col + 1);
    if (cells < kAllPositionsBelow) {
        for (const CellRef& at : uncovered_cells(box, merges)) out.push_back(at);
        return out;
    }
    std::set<CellRef> found;
    sheet.cells.for_each_in_range(box, [&](std::uint32_t r, std::uint32_t c, const Cell&) { found.insert({r, c}); });
    for (const auto& [at, value] : sheet.spilled) {
        if (at.row >= box.start.row && at.row <= box.end.row && at.col >= box.start.col && at.col <= box.end.col)
            found.insert(at);
    }
    for (const CellRef& at : found) {
        if (cell_outside_ranges(at, merges)) out.push_back(at);
    }
    return out;
}

// `reached`: the cells of the page a table or a rule reaches (no other lies
// in a table).
bool position_visited(const Sheet& sheet, CellRef at, const ReachedCells& reached) {
    if (!sheet.cond_formats.empty()) return true;
    const Cell* cell = sheet.cells.get(at.row, at.col);
    if (cell != nullptr && cell->formula) return true;
    if (cell_or_spill_at(sheet, at.row, at.col) != nullptr) return true;
    if (effective_style_id(sheet, at.row, at.col) != 0) return true;
    return reached.reaches(at) && find_table_at(sheet, at.row, at.col) != nullptr;
}

// ---- shapes

void draw_shape(pdf::PdfPage& page, const Shape& shape, const Theme& theme, float X, float Y, float W, float H, float s,
                float scale) {
    const auto fill = resolve_color(shape.fill, theme);
    const auto line = resolve_color(shape.line, theme);
    pdf::PdfStroke stroke;
    if (line && !shape.format.no_line) stroke = {true, pdf_color_of(*line), std::max(0.75f * s, 0.25f)};
    const std::optional<pdf::PdfColor> fill_color = fill ? std::optional(pdf_color_of(*fill)) : std::nullopt;
    if (shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arrow) {
        const pdf::PdfColor c = stroke.present ? stroke.color : fill_color.value_or(kBlack);
        page.draw_line(X, Y, X + W, Y + H, std::max(s, 0.3f), c, {});
        if (shape.kind == ShapeKind::Arrow) {
            const float t = std::atan2(H, W), len = 8 * s;
            const float ex = X + W, ey = Y + H;
            page.draw_polygon({{ex, ey},
                               {ex - len * std::cos(t + 0.4f), ey - len * std::sin(t + 0.4f)},
                               {ex - len * std::cos(t - 0.4f), ey - len * std::sin(t - 0.4f)}},
                              c, {});
        }
    } else {
        std::vector<pdf::PdfPoint> points;
        if (shape.kind == ShapeKind::Ellipse) {
            points = ellipse_points(X, Y, W, H, 0, 72);
        } else if (shape.kind == ShapeKind::Triangle) {
            points = {{X + W / 2, Y}, {X + W, Y + H}, {X, Y + H}};
        } else {
            points = {{X, Y}, {X + W, Y}, {X + W, Y + H}, {X, Y + H}};
        }
        page.draw_polygon(points, fill_color, stroke);
    }
    if (shape.text.empty()) return;
    const float size = std::clamp(shape.format.font_size.value_or(11.0f), 1.0f, 4000.0f) * scale;
    const int font = 4 * pdf::classify_font_family(shape.format.font.value_or("")) + 2 * (shape.format.italic ? 1 : 0) +
                     (shape.format.bold ? 1 : 0);
    const pdf::PdfTextFont face_font(font, shape.format.font ? std::string_view(*shape.format.font) : std::string_view());
    const pdf::PdfColor color =
        shape.format.text_color ? pdf_color_of(resolve_color(*shape.format.text_color, theme).value_or(Rgb8{})) : kBlack;
    auto lines = wrap_text_lines(shape.text, face_font, size, std::max(size, W - 4 * s));
    if (lines.size() > 500) lines.resize(500);
    const bool box = shape.kind == ShapeKind::TextBox;
    const TextAlign h = shape.format.align.value_or(box ? TextAlign::Left : TextAlign::Center);
    const TextAnchor v = shape.format.anchor.value_or(box ? TextAnchor::Top : TextAnchor::Middle);
    const float block = 1.2f * size * static_cast<float>(lines.size());
    const float top = v == TextAnchor::Top ? Y + 2 * s : v == TextAnchor::Middle ? Y + (H - block) * 0.5f : Y + H - 2 * s - block;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float lw = pdf::drawn_text_width(face_font, lines[i], size);
        const float x = h == TextAlign::Left ? X + 2 * s : h == TextAlign::Center ? X + (W - lw) / 2 : X + W - 2 * s - lw;
        page.draw_text(x, top + 0.8f * size + 1.2f * size * static_cast<float>(i), size, face_font, color, lines[i]);
    }
}

// ---- pages

PrintedPage layout_area(const Sheet& sheet, PageSpan rows, PageSpan cols, float x, float y, float scale, bool mirrored) {
    PrintedPage area;
    area.mirrored = mirrored;
    area.sheet = &sheet;
    // Sheet pixels to page points, as the positions below are laid out: the
    // shared page geometry places rows and columns off this page (a merged
    // range begun on the page before) by it.
    const float s = 0.75f * scale;
    area.scale = s;
    area.first_row = rows.first;
    area.last_row = rows.last;
    area.first_col = cols.first;
    area.last_col = cols.last;
    area.col_x.push_back(x);
    for (std::uint64_t c = cols.first; c <= cols.last; ++c) area.col_x.push_back(area.col_x.back() + column_width(sheet, static_cast<std::uint32_t>(c)) * s);
    area.row_y.push_back(y);
    for (std::uint64_t r = rows.first; r <= rows.last; ++r) area.row_y.push_back(area.row_y.back() + row_height(sheet, static_cast<std::uint32_t>(r)) * s);
    return area;
}

// A header or footer: each section in the face its font code names, else
// in the workbook's default face (the face of its Normal style), as
// spreadsheet packages print them. A mirrored page shows its left section
// at the right, as the page view shows it.
void draw_header_footer(pdf::PdfPage& page, const PagePlan& plan, std::string_view text, bool header,
                        const HeaderFooterContext& context, std::string_view default_face, bool mirrored) {
    if (text.empty()) return;
    const auto sections = expand_header_footer(text, context);
    for (std::size_t which = 0; which < 3; ++which) {
        const HeaderFooterSection& section = sections[which];
        if (section.text.find_first_not_of(" \t\r\n\f\v") == std::string::npos) continue;
        std::vector<std::string> lines;
        for (std::size_t start = 0;;) {
            const std::size_t end = section.text.find('\n', start);
            lines.push_back(section.text.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) break;
            start = end + 1;
        }
        const std::string_view face = section.font.empty() ? default_face : std::string_view(section.font);
        const pdf::PdfTextFont font(4 * pdf::classify_font_family(face) + 2 * (section.italic ? 1 : 0) + (section.bold ? 1 : 0),
                                    face);
        const float size = std::clamp(section.size.value_or(10.0f), 1.0f, 72.0f);
        const auto n = static_cast<float>(lines.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const float lw = pdf::drawn_text_width(font, lines[i], size);
            const float laid_x = which == 0 ? plan.margins[0]
                                 : which == 1 ? 0.5f * (page.width - lw)
                                              : page.width - plan.margins[1] - lw;
            const float x = mirrored ? page.width - laid_x - lw : laid_x;
            const float fi = static_cast<float>(i);
            const float baseline = header ? plan.margins[4] + 0.8f * size + 1.2f * size * fi
                                          : page.height - plan.margins[5] - 0.22f * size - 1.2f * size * (n - 1 - fi);
            page.draw_text(x, baseline, size, font, kBlack, lines[i]);
        }
    }
}

// An area of no width or no height draws nothing but its headings.
bool area_shown(const PrintedPage& laid) {
    return laid.col_x.back() > laid.col_x.front() && laid.row_y.back() > laid.row_y.front();
}

// Clips to the area grown by `grow` on every side and, where the area runs
// past the page's room for the sheet, to the room grown alike. An area
// inside the room (all but on pages of a row taller or a column wider than
// the room) needs no clip more.
void clip_to_area(pdf::PdfPage& page, const PrintedPage& laid, const PageRect& room, float grow) {
    const float x = laid.col_x.front(), y = laid.row_y.front();
    const float w = laid.col_x.back() - x, h = laid.row_y.back() - y;
    if (x < room.x - 0.01f || y < room.y - 0.01f || x + w > room.x + room.width + 0.01f ||
        y + h > room.y + room.height + 0.01f)
        page.clip_rect(room.x - grow, room.y - grow, room.width + 2 * grow, room.height + 2 * grow);
    page.clip_rect(x - grow, y - grow, w + 2 * grow, h + 2 * grow);
}

void draw_page(pdf::PdfPage& page, const Workbook& workbook, const PagePlan& plan, std::size_t entry,
               const HeaderFooterContext& context, const CfCoverCache* rules) {
    const Sheet& sheet = workbook.sheet(plan.sheet);
    const auto [rb, cb] = plan.pages[entry];
    const float s = 0.75f * plan.scale;
    const auto& m = plan.margins;
    const float printable_w = std::max(page.width - m[0] - m[1], 36.0f);
    const float printable_h = std::max(page.height - m[2] - m[3], 36.0f);
    const auto row_spans = title_and_page_spans(plan.title_rows, plan.row_bands[rb]);
    const auto col_spans = title_and_page_spans(plan.title_cols, plan.col_bands[cb]);
    const float off_x = plan.settings.center_h
                            ? std::max(0.0f, (printable_w - static_cast<float>(spans_total_width(sheet, col_spans) + plan.heading_width) * s) * 0.5f)
                            : 0.0f;
    const float off_y = plan.settings.center_v
                            ? std::max(0.0f, (printable_h - static_cast<float>(spans_total_height(sheet, row_spans) + plan.heading_height) * s) * 0.5f)
                            : 0.0f;
    const float x0 = m[0] + off_x, y0 = m[2] + off_y;
    const float hw = plan.heading_width * s, hh = plan.heading_height * s;
    const bool headings = plan.settings.headings;
    const float hs = 9 * std::max(plan.scale, 0.1f);
    const float line = grid_width(plan.scale);
    // A right-to-left sheet's page is laid out left to right and shown
    // mirrored about the page's middle: the row headings and column A at the
    // right, the title columns right of the body.
    const bool mirrored = sheet.right_to_left;
    const auto page_left = [&](float x, float width) { return mirrored ? page.width - x - width : x; };
    // The sheet prints inside the margins, where the header and footer do
    // not stand: a row taller or a column wider than the page's room is cut
    // at its edge.
    const PageRect room{page_left(m[0], printable_w), m[2], printable_w, printable_h};

    // The areas row span by row span, each across its column spans: title
    // rows, then the body; title columns, then the body.
    std::vector<PageArea> areas;
    areas.reserve(row_spans.size() * col_spans.size());
    float y = y0 + hh;
    for (const auto& rows : row_spans) {
        float x = x0 + hw;
        for (const auto& cols : col_spans) {
            const float span_w = static_cast<float>(column_span_sum(sheet, cols.first, cols.last, 0)) * s;
            areas.push_back({layout_area(sheet, rows, cols, page_left(x, span_w), y, plan.scale, mirrored), room});
            x += span_w;
        }
        y += static_cast<float>(row_span_sum(sheet, rows.first, rows.last, 0)) * s;
    }

    // The headings go first: their boxes border the first areas, whose edge
    // lines and borders reach over them.
    if (headings) {
        for (std::size_t ci = 0; ci < col_spans.size() && ci < areas.size(); ++ci) {
            const PrintedPage& area = areas[ci].layout;
            for (std::uint64_t k = area.first_col; k <= area.last_col; ++k) {
                const auto col = static_cast<std::uint32_t>(k);
                const float laid_x = page_print_column_x(area, col);
                const float bw = page_print_column_x(area, col + 1) - laid_x;
                const float bx = page_print_shown_left(area, laid_x, bw);
                if (!(bw > 0)) continue;
                page.fill_rect(bx, y0, bw, hh, kHeadingFill);
                page.stroke_rect(bx, y0, bw, hh, line, kHeadingLine);
                const std::string label = column_letters(col);
                const float tw = pdf::standard_text_width(0, label, hs);
                page.draw_text(bx + 0.5f * (bw - tw), y0 + 0.5f * hh + 0.35f * hs, hs, 0, kHeadingText, label);
            }
        }
        for (std::size_t ri = 0; ri * col_spans.size() < areas.size(); ++ri) {
            const PrintedPage& area = areas[ri * col_spans.size()].layout;
            for (std::uint64_t k = area.first_row; k <= area.last_row; ++k) {
                const auto row = static_cast<std::uint32_t>(k);
                const float by = page_print_row_y(area, row);
                const float bh = page_print_row_y(area, row + 1) - by;
                if (!(bh > 0)) continue;
                const float hx = page_left(x0, hw);
                page.fill_rect(hx, by, hw, bh, kHeadingFill);
                page.stroke_rect(hx, by, hw, bh, line, kHeadingLine);
                const std::string label = std::to_string(k + 1);
                const float tw = pdf::standard_text_width(0, label, hs);
                page.draw_text(hx + 0.5f * (hw - tw), by + 0.5f * bh + 0.35f * hs, hs, 0, kHeadingText, label);
            }
        }
    }

    // The gridlines are clipped to the area grown by half their width, so
    // its edge lines print as wide as the inner ones (the area's own clip
    // took their outer half); each line runs on by that half to close the
    // corners.
    if (plan.settings.gridlines) {
        const float half = 0.5f * line;
        for (const PageArea& area : areas) {
            const PrintedPage& laid = area.layout;
            if (!area_shown(laid)) continue;
            page.save_state();
            clip_to_area(page, laid, area.room, half);
            for (const float laid_x : laid.col_x) {
                const float gx = page_print_shown_left(laid, laid_x, 0);
                page.draw_line(gx, laid.row_y.front() - half, gx, laid.row_y.back() + half, line, kGridColor, {});
            }
            for (const float gy : laid.row_y)
                page.draw_line(laid.col_x.front() - half, gy, laid.col_x.back() + half, gy, line, kGridColor, {});
            page.restore_state();
        }
    }
    draw_area_cells(page, areas, plan.scale, workbook, plan.sheet, plan.settings.gridlines, rules);

    // The body: the last row span's last column span.
    const PrintedPage* body = areas.empty() ? nullptr : &areas.back().layout;
    if (body) {
        page.save_state();
        clip_to_area(page, *body, room, 0);
        draw_area_drawings(page, *body, plan.scale, workbook, plan.sheet);
        page.restore_state();
    }
    if (headings) {
        page.fill_rect(page_left(x0, hw), y0, hw, hh, kHeadingFill);
        page.stroke_rect(page_left(x0, hw), y0, hw, hh, 0.3f, kHeadingLine);
    }

    const PrintSettings& ps = plan.settings;
    std::string_view header = ps.header, footer = ps.footer;
    switch (header_footer_variant(ps, entry == 0, context.page_number)) {
        case HeaderFooterVariant::First:
            header = ps.first_header;
            footer = ps.first_footer;
            break;
        case HeaderFooterVariant::Even:
            header = ps.even_header;
            footer = ps.even_footer;
            break;
        case HeaderFooterVariant::Default: break;
    }
    const std::string& default_face = workbook.styles.get(0).font.name;
    draw_header_footer(page, plan, header, true, context, default_face, mirrored);
    draw_header_footer(page, plan, footer, false, context, default_face, mirrored);
}

}  // namespace

namespace {

// A visited cell of an area: its record and where it prints.
struct VisitedCell {
    CellPrintRecord record;
    PageRect rect;
    std::optional<RangeRef> merge;
};

// An area's cells, gathered once for the passes over the page's areas.
struct AreaCells {
    std::vector<RangeRef> merges;
    std::vector<VisitedCell> cells;
};

AreaCells gather_area_cells(const PrintedPage& area, const Workbook& workbook, std::uint32_t sheet_index,
                            const CfCoverCache* rules) {
    AreaCells out;
    const Sheet& sheet = workbook.sheet(sheet_index);
    const RangeRef box{{area.first_row, area.first_col}, {area.last_row, area.last_col}};
    for (const RangeRef& m : sheet.merges) {
        if (range_intersection(m, box)) out.merges.push_back(m);
    }
    // The cells a table or a rule reaches, found once for the area and the
    // top-left cells of its merges (which may lie above or left of it).
    RangeRef reach_box = box;
    for (const RangeRef& m : out.merges) {
        reach_box.start.row = std::min(reach_box.start.row, m.start.row);
        reach_box.start.col = std::min(reach_box.start.col, m.start.col);
    }
    const ReachedCells reached(sheet, reach_box);
    std::vector<CellRef> positions;
    for (const CellRef& at : visit_list(sheet, area, out.merges)) {
        if (!position_visited(sheet, at, reached)) continue;
        const PageRect rect = range_rect(area, merge_at(out.merges, at).value_or(RangeRef::cell(at)));
        if (rect.width > 0 && rect.height > 0) positions.push_back(at);
    }
    // Drawn whatever their records hold: a merged range's top-left cell
    // (its outline covers the gridlines) and a cell with a picture.
    std::set<CellRef> always_drawn;
    for (const RangeRef& m : out.merges) always_drawn.insert(m.start);
    for (const auto& [at, picture] : sheet.cell_pictures) {
        if (box.contains(at)) always_drawn.insert(at);
    }
    for (CellPrintRecord& record : rendered_cells(workbook, sheet_index, positions, always_drawn, rules, &reached)) {
        const auto merge = merge_at(out.merges, record.at);
        const PageRect rect = range_rect(area, merge.value_or(RangeRef::cell(record.at)));
        out.cells.push_back({std::move(record), rect, merge});
    }
    return out;
}

// Fills and data bars.
void draw_cell_fills(pdf::PdfPage& page, const PrintedPage& area, const AreaCells& laid, float print_scale,
                     bool gridlines) {
    const float s = pt_per_px(area);
    for (const VisitedCell& v : laid.cells) {
        const PageRect& r = v.rect;
        if (v.record.fill_color) page.fill_rect(r.x, r.y, r.width, r.height, pdf_color_of(*v.record.fill_color));
        if (gridlines && v.merge) {
            if (!v.record.fill_color) page.fill_rect(r.x, r.y, r.width, r.height, kWhite);
            page.stroke_rect(r.x, r.y, r.width, r.height, grid_width(print_scale), kGridColor);
        }
        if (v.record.data_bar) draw_data_bar(page, *v.record.data_bar, r, s, area.mirrored);
        if (v.record.icon) draw_rule_icon(page, *v.record.icon, r, s, area.mirrored);
    }
}

// A cell's edges as printed; a merged range takes its right edge from its
// top-right cell and its bottom edge from its bottom-left cell.
Borders printed_borders(const VisitedCell& v, const Workbook& workbook, const Sheet& sheet) {
    Borders b = v.record.style.borders;
    if (v.merge) {
        b.right = workbook.styles.get(effective_style_id(sheet, v.merge->start.row, v.merge->end.col)).borders.right;
        b.bottom = workbook.styles.get(effective_style_id(sheet, v.merge->end.row, v.merge->start.col)).borders.bottom;
    }
    return b;
}

bool any_border(const Borders& b) {
    for (const BorderLine* line : {&b.top, &b.bottom, &b.left, &b.right, &b.diag_down, &b.diag_up})
        if (line->style != BorderStyle::None) return true;
    return false;
}

// The corners of a visited cell's rectangle as grid vertices: its top-left
// (row, column) boundary and the boundaries past its bottom-right.
struct CellCorners {
    std::uint32_t top, left, bottom, right;
};

CellCorners cell_corners(const VisitedCell& v) {
    const RangeRef m = v.merge.value_or(RangeRef::cell(v.record.at));
    return {m.start.row, m.start.col, m.end.row + 1, m.end.col + 1};
}

// Where an area's row and column boundaries lie among the page's drawn
// lines. A page's areas are laid edge to edge, row span by row span (title
// rows, then the body) and within each column span by column span (title
// columns, then the body), so the page is one grid: boundaries drawn at one
// place share one number, whether a hidden row or column (no height) lies
// between them or one ends a title span and the other begins the body, and
// borders join at their corners as they are drawn. A boundary outside the
// area (a merged range's far side) has a number of the area's own, before
// or after it, that no other area's lines share.
struct AreaGridLines {
    std::uint32_t first_row = 0, first_col = 0;
    std::vector<std::uint32_t> rows, cols;  // the numbers of boundaries first_row.., first_col..
    std::uint32_t outside = 0;              // before the area: outside, after it: outside + 1

    static std::uint32_t line(const std::vector<std::uint32_t>& lines, std::uint32_t first, std::uint32_t outside,
                              std::uint32_t boundary) {
        if (boundary < first) return outside;
        if (boundary - first >= lines.size()) return outside + 1;
        return lines[boundary - first];
    }
    std::uint32_t row(std::uint32_t boundary) const { return line(rows, first_row, outside, boundary); }
    std::uint32_t col(std::uint32_t boundary) const { return line(cols, first_col, outside, boundary); }
};

// The numbers of every area's boundaries on the page (see AreaGridLines).
std::vector<AreaGridLines> page_grid_lines(const std::vector<PageArea>& areas) {
    // One span of rows or columns across the page: its boundaries' places
    // and their numbers.
    struct Span {
        std::uint32_t first;
        float start;
        std::size_t count;
        std::vector<std::uint32_t> lines;
    };
    // The numbers of a span's boundaries: its first boundary is the last one
    // of the span before it; a boundary drawn where the one before it is
    // (past a hidden line) shares its number.
    const auto span_of = [](std::vector<Span>& spans, std::uint32_t first, const std::vector<float>& edges)
        -> const std::vector<std::uint32_t>& {
        const float start = edges.empty() ? 0.0f : edges.front();
        for (const Span& span : spans)
            if (span.first == first && span.start == start && span.count == edges.size()) return span.lines;
        std::vector<std::uint32_t> lines;
        lines.reserve(edges.size());
        std::uint32_t at = spans.empty() || spans.back().lines.empty() ? 0 : spans.back().lines.back();
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (i > 0 && edges[i] != edges[i - 1]) ++at;
            lines.push_back(at);
        }
        spans.push_back({first, start, edges.size(), std::move(lines)});
        return spans.back().lines;
    };
    std::vector<Span> row_spans, col_spans;
    std::vector<AreaGridLines> out;
    out.reserve(areas.size());
    // Each area's own numbers for boundaries outside it lie past every
    // page number (at most the rows of two spans).
    constexpr std::uint32_t kOutside = 0x8000'0000u;
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const PrintedPage& area = areas[i].layout;
        AreaGridLines lines;
        lines.first_row = area.first_row;
        lines.first_col = area.first_col;
        lines.rows = span_of(row_spans, area.first_row, area.row_y);
        lines.cols = span_of(col_spans, area.first_col, area.col_x);
        lines.outside = kOutside + 2 * static_cast<std::uint32_t>(i);
        out.push_back(std::move(lines));
    }
    return out;
}

// Where the page's borders meet: every visited cell's four edges in every
// area, a merged range's along its whole sides (within its area, so a long
// merge costs the area's size at most), at the page's grid lines.
BorderJoins page_border_joins(const std::vector<PageArea>& areas, const std::vector<AreaCells>& laid,
                              const std::vector<AreaGridLines>& grid, const Workbook& workbook, const Sheet& sheet) {
    BorderJoins joins;
    const auto twin = [](const BorderLine& line) { return line.style == BorderStyle::Double; };
    for (std::size_t i = 0; i < areas.size(); ++i) {
        const PrintedPage& area = areas[i].layout;
        const AreaGridLines& g = grid[i];
        const float s = pt_per_px(area);
        const auto width = [s](const BorderLine& line) { return border_extent(line.style, s); };
        const auto clamp_to = [](std::uint32_t v, std::uint32_t lo, std::uint32_t hi) { return std::clamp(v, lo, hi); };
        for (const VisitedCell& v : laid[i].cells) {
            const Borders b = printed_borders(v, workbook, sheet);
            const CellCorners k = cell_corners(v);
            const std::uint32_t c1 = g.col(clamp_to(k.left, area.first_col, area.last_col + 1));
            const std::uint32_t c2 = g.col(clamp_to(k.right, area.first_col, area.last_col + 1));
            const std::uint32_t r1 = g.row(clamp_to(k.top, area.first_row, area.last_row + 1));
            const std::uint32_t r2 = g.row(clamp_to(k.bottom, area.first_row, area.last_row + 1));
            joins.add_horizontal(g.row(k.top), c1, c2, width(b.top), twin(b.top));
            joins.add_horizontal(g.row(k.bottom), c1, c2, width(b.bottom), twin(b.bottom));
            joins.add_vertical(g.col(k.left), r1, r2, width(b.left), twin(b.left));
            joins.add_vertical(g.col(k.right), r1, r2, width(b.right), twin(b.right));
        }
    }
    return joins;
}

// The leading top corner of the page's printed cells, all its areas
// together: the top left, or the top right on a mirrored page, where the
// first column stands.
kg::PointF printed_cells_origin(const std::vector<PageArea>& areas) {
    std::optional<float> x, y;
    for (const PageArea& a : areas) {
        const PrintedPage& laid = a.layout;
        if (!area_shown(laid)) continue;
        const float lead = laid.mirrored ? laid.col_x.back() : laid.col_x.front();
        x = !x ? lead : laid.mirrored ? std::max(*x, lead) : std::min(*x, lead);
        y = std::min(y.value_or(laid.row_y.front()), laid.row_y.front());
    }
    return {x.value_or(0), y.value_or(0)};
}

// One cell edge as the area draws it.
struct PrintedEdge {
    const BorderLine* line = nullptr;
    bool horizontal = true;
    std::uint32_t at = 0, from = 0, to = 0;  // the page's grid lines: the one it lies on, those it runs between
    bool after = false;                      // the side of the cell below or right of its line
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;    // from its end at `from` to its end at `to`
    EndShift start, end;
};

// The cells' edges drawn as lines: equal edges running on along a row or
// column boundary as one line with one pattern of dashes, stopping at the
// sides of a heavier line across it with the pattern running on past it.
// Where two cells' edges lie at one place the later cell's (below, right)
// is drawn over the other, which is left out when it is the same line.
// The pattern of dashes or dots counts from `origin`, the leading top
// corner of the page's printed cells (the right one on a mirrored page),
// not from where a run starts: lines drawn in separate runs, or in the
// page's separate areas, keep one pattern.
void draw_cell_borders(pdf::PdfPage& page, const PrintedPage& area, const AreaCells& laid, const AreaGridLines& grid,
                       const BorderJoins& joins, const Workbook& workbook, const Sheet& sheet, kg::PointF origin) {
    const float s = pt_per_px(area);
    const Theme& theme = workbook.theme;
    const TwinStrokes twin = double_strokes(s);
    std::vector<Borders> borders;
    borders.reserve(laid.cells.size());
    for (const VisitedCell& v : laid.cells) borders.push_back(printed_borders(v, workbook, sheet));
    std::vector<PrintedEdge> edges;
    for (std::size_t i = 0; i < laid.cells.size(); ++i) {
        const VisitedCell& v = laid.cells[i];
        const PageRect& r = v.rect;
        const Borders& b = borders[i];
        const CellCorners k = cell_corners(v);
        // A cell's left edge is its side towards column A: the right on a
        // mirrored page.
        float x1 = r.x, x2 = r.x + r.width;
        if (area.mirrored) std::swap(x1, x2);
        const float y1 = r.y, y2 = r.y + r.height;
        // Each edge's ends join the lines across them at the cell's corners
        // as the page's grid numbers them.
        const auto level = [&](const BorderLine& line, std::uint32_t row, std::uint32_t col, bool at_start) {
            return joins.horizontal_end(grid.row(row), grid.col(col), border_extent(line.style, s), at_start,
                                        line.style == BorderStyle::Double ? &twin : nullptr);
        };
        const auto upright = [&](const BorderLine& line, std::uint32_t row, std::uint32_t col, bool at_start) {
            EndShift e = joins.vertical_end(grid.row(row), grid.col(col), border_extent(line.style, s), at_start,
                                            line.style == BorderStyle::Double ? &twin : nullptr);
            // The stroke towards column A lies right of the edge on a
            // mirrored page.
            if (area.mirrored) std::swap(e.before, e.after);
            return e;
        };
        const auto add = [&](const BorderLine& line, bool horizontal, std::uint32_t at, std::uint32_t from,
                             std::uint32_t to, bool after, std::array<float, 4> ends, EndShift start, EndShift end) {
            if (line.style == BorderStyle::None) return;
            edges.push_back({&line, horizontal, horizontal ? grid.row(at) : grid.col(at),
                             horizontal ? grid.col(from) : grid.row(from), horizontal ? grid.col(to) : grid.row(to),
                             after, ends[0], ends[1], ends[2], ends[3], start, end});
        };
        add(b.top, true, k.top, k.left, k.right, true, {x1, y1, x2, y1}, level(b.top, k.top, k.left, true),
            level(b.top, k.top, k.right, false));
        add(b.bottom, true, k.bottom, k.left, k.right, false, {x1, y2, x2, y2}, level(b.bottom, k.bottom, k.left, true),
            level(b.bottom, k.bottom, k.right, false));
        add(b.left, false, k.left, k.top, k.bottom, true, {x1, y1, x1, y2}, upright(b.left, k.top, k.left, true),
            upright(b.left, k.bottom, k.left, false));
        add(b.right, false, k.right, k.top, k.bottom, false, {x2, y1, x2, y2}, upright(b.right, k.top, k.right, true),
            upright(b.right, k.bottom, k.right, false));
    }
    const auto same_line = [&theme](const PrintedEdge& x, const PrintedEdge& y) {
        return x.line->style == y.line->style &&
               resolve_color(x.line->color, theme).value_or(Rgb8{}) == resolve_color(y.line->color, theme).value_or(Rgb8{});
    };
    // Each piece is told how far past the origin, the way its line runs
    // (leftwards along a row of a mirrored page), its start lies.
    const float leading = area.mirrored ? -1.0f : 1.0f;
    draw_edges_in_runs(std::move(edges), same_line, [&](const PrintedEdge&, const PrintedEdge& a, const PrintedEdge& z) {
        const float pattern_from = a.horizontal ? (a.x1 - origin.x) * leading : a.y1 - origin.y;
        draw_border_edge(page, *a.line, theme, a.x1, a.y1, z.x2, z.y2, s, a.start, z.end, pattern_from);
    });
    for (std::size_t i = 0; i < laid.cells.size(); ++i) {
        const PageRect& r = laid.cells[i].rect;
        float x1 = r.x, x2 = r.x + r.width;
        if (area.mirrored) std::swap(x1, x2);
        const float y1 = r.y, y2 = r.y + r.height;
        draw_border_edge(page, borders[i].diag_down, theme, x1, y1, x2, y2, s);
        draw_border_edge(page, borders[i].diag_up, theme, x1, y2, x2, y1, s);
    }
}

// Texts and in-cell pictures.
void draw_cell_texts(pdf::PdfPage& page, const CellJob& job, const AreaCells& laid) {
    for (const VisitedCell& v : laid.cells) {
        if (const auto picture = job.sheet.cell_pictures.find(v.record.at); picture != job.sheet.cell_pictures.end()) {
            if (picture->second) draw_cell_picture(page, *picture->second, v.rect, job.s);
            continue;
        }
        draw_cell_text(page, job, v.record, v.rect, v.merge.has_value());
    }
}

}  // namespace

void draw_area_cells(pdf::PdfPage& page, const std::vector<PageArea>& areas, float print_scale,
                     const Workbook& workbook, std::uint32_t sheet_index, bool gridlines, const CfCoverCache* rules) {
    if (sheet_index >= workbook.sheet_count()) return;
    const Sheet& sheet = workbook.sheet(sheet_index);
    std::vector<AreaCells> laid(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i) {
        if (area_shown(areas[i].layout)) laid[i] = gather_area_cells(areas[i].layout, workbook, sheet_index, rules);
    }
    // Each pass over every area before the next: an area's fills would
    // cover the half of a border on the edge of the area beside it drawn
    // before them, and its texts stand over every border.
    const auto each_area = [&](const auto& grow, const auto& wanted, const auto& draw) {
        for (std::size_t i = 0; i < areas.size(); ++i) {
            if (laid[i].cells.empty() || !std::any_of(laid[i].cells.begin(), laid[i].cells.end(), wanted)) continue;
            const PrintedPage& area = areas[i].layout;
            page.save_state();
            clip_to_area(page, area, areas[i].room, grow(area));
            draw(area, laid[i], i);
            page.restore_state();
        }
    };
    const auto no_grow = [](const PrintedPage&) { return 0.0f; };
    each_area(
        no_grow,
        [&](const VisitedCell& v) {
            return v.record.fill_color || (gridlines && v.merge) || v.record.data_bar || v.record.icon;
        },
        [&](const PrintedPage& area, const AreaCells& cells, std::size_t) {
            draw_cell_fills(page, area, cells, print_scale, gridlines);
        });
    // A border on the area's edge prints whole: its outer half too, over
    // the margin, the headings or the area beside it. No cell outside the
    // area is drawn. The borders join as one grid across the page's areas.
    const std::vector<AreaGridLines> grid = page_grid_lines(areas);
    const BorderJoins joins = page_border_joins(areas, laid, grid, workbook, sheet);
    const kg::PointF origin = printed_cells_origin(areas);
    each_area([](const PrintedPage& area) { return border_reach(pt_per_px(area)); },
              [&](const VisitedCell& v) { return any_border(printed_borders(v, workbook, sheet)); },
              [&](const PrintedPage& area, const AreaCells& cells, std::size_t i) {
                  draw_cell_borders(page, area, cells, grid[i], joins, workbook, sheet, origin);
              });
    const LineOffsets columns = LineOffsets::build(sheet.cols, sheet.default_col_width, kSheetCols);
    each_area(
        no_grow,
        [&](const VisitedCell& v) { return !v.record.text.empty() || sheet.cell_pictures.contains(v.record.at); },
        [&](const PrintedPage& area, const AreaCells& cells, std::size_t) {
            const CellJob job{workbook, sheet, sheet_index, area, cells.merges, columns, pt_per_px(area), print_scale};
            draw_cell_texts(page, job, cells);
        });
}

void draw_area_drawings(pdf::PdfPage& page, const PrintedPage& body, float print_scale, const Workbook& workbook,
                        std::uint32_t sheet_index) {
    if (sheet_index >= workbook.sheet_count()) return;
    const Sheet& sheet = workbook.sheet(sheet_index);
    draw_area_sparklines(page, body, workbook, sheet_index);
    // The body's edges walk the sheet's line records: only for drawings.
    if (sheet.images.empty() && sheet.shapes.empty() && sheet.charts.empty()) return;
    const float s = pt_per_px(body);
    const double left = column_left_offset(sheet, body.first_col);
    const double right = column_left_offset(sheet, body.last_col + 1);
    const double top = row_top_offset(sheet, body.first_row);
    const double bottom = row_top_offset(sheet, body.last_row + 1);
    const float x0 = body.col_x.front(), y0 = body.row_y.front();
    // The rectangle on the page of a drawing that overlaps the body. A line
    // may lie flat (no height) or upright (no width) and still show.
    const auto mapped = [&](const Anchor& anchor, bool line = false) -> std::optional<PageRect> {
        const ObjectRect r = anchor_rect(sheet, anchor);
        const bool sized = line ? (r.width > 0 || r.height > 0) : (r.width > 0 && r.height > 0);
        if (!sized) return std::nullopt;
        if (!(r.x <= right && r.x + r.width >= left && r.y <= bottom && r.y + r.height >= top)) return std::nullopt;
        if (!line && !(r.x < right && r.x + r.width > left && r.y < bottom && r.y + r.height > top))
            return std::nullopt;
        // Moved whole to its mirrored place on a mirrored page.
        const float width = static_cast<float>(r.width) * s;
        return PageRect{page_print_shown_left(body, x0 + static_cast<float>(r.x - left) * s, width),
                        y0 + static_cast<float>(r.y - top) * s, width, static_cast<float>(r.height) * s};
    };
    // Back to front, as the sheet stacks them.
    for (const DrawingSlot slot : drawing_stack(sheet)) {
        if (slot.kind == DrawingKind::Image) {
            const Image& image = sheet.images[slot.index];
            const auto rect = mapped(image.anchor);
            if (!rect) continue;
            const auto pixels = picture_pixels(image.data, 60'000'000, 1 << 20, target_pixels(rect->width), target_pixels(rect->height));
            if (!pixels) continue;
            page.draw_image(rect->x, rect->y, rect->width, rect->height, pixels->bytes, pixels->width, pixels->height);
        } else if (slot.kind == DrawingKind::Shape) {
            const Shape& shape = sheet.shapes[slot.index];
            const auto rect = mapped(shape.anchor, shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arrow);
            if (!rect) continue;
            draw_shape(page, shape, workbook.theme, rect->x, rect->y, rect->width, rect->height, s, print_scale);
        } else if (const Chart& chart = sheet.charts[slot.index]; const auto rect = mapped(chart.anchor)) {
            draw_printed_chart(page, workbook, sheet_index, chart, *rect, s);
        }
    }
}

namespace {

// Walks the job's pages in order with the header and footer context each
// page is drawn with; `draw` is called for each page that can be drawn
// (its number counting every planned page) and returns whether to go on.
void for_each_print_page(const Workbook& workbook, const std::vector<PagePlan>& plans, std::string_view path,
                         std::string_view title,
                         const std::function<bool(const PagePlan&, std::size_t, const HeaderFooterContext&)>& draw) {
    HeaderFooterContext context;
    context.file_name = std::string(title);
    context.path = std::string(path);
    std::tie(context.date, context.time) = header_footer_date_time(workbook);
    context.page_count = 0;
    for (const PagePlan& plan : plans) context.page_count += plan.pages.size();
    // A sheet with a first page number of its own starts its pages there;
    // the next sheet without one goes on from its last.
    std::uint64_t next = 1;
    for (const PagePlan& plan : plans) {
        const bool sheet_ok = plan.sheet < workbook.sheet_count();
        context.sheet_name = sheet_ok ? workbook.sheet(plan.sheet).name : std::string();
        if (plan.settings.first_page_number) next = *plan.settings.first_page_number;
        for (std::size_t entry = 0; entry < plan.pages.size(); ++entry) {
            context.page_number = next++;
            const auto [rb, cb] = plan.pages[entry];
            if (!sheet_ok || rb >= plan.row_bands.size() || cb >= plan.col_bands.size()) continue;
            if (!draw(plan, entry, context)) return;
        }
    }
}

}  // namespace

PrintedPdf render_print_pages(const Workbook& workbook, const std::vector<PagePlan>& plans, std::string_view path,
                              std::string_view title, std::size_t page_threads) {
    pdf::PdfDocument document;
    document.title = workbook.props.title.empty() ? std::string(title) : workbook.props.title;
    document.author = workbook.props.author;
    // The pages are laid out in order, then drawn on a few threads: each
    // page draws into its own content from the workbook, which drawing only
    // reads (the number formats' cache locks what it shares; the shaper
    // shapes each thread's lines in fonts of that thread's own).
    struct PageJob {
        const PagePlan* plan;
        std::size_t entry;
        HeaderFooterContext context;
    };
    std::vector<PageJob> jobs;
    for_each_print_page(workbook, plans, path, title,
                        [&](const PagePlan& plan, std::size_t entry, const HeaderFooterContext& context) {
                            pdf::add_page(document, plan.page_width, plan.page_height);
                            jobs.push_back(PageJob{&plan, entry, context});
                            return true;
                        });
    // A thread for every few pages at most: one page is over in well under
    // a millisecond.
    // The conditional formats' figures and covers of each printed sheet are
    // worked out once for all its pages, before the threads share them.
    std::map<std::uint32_t, CfCoverCache> rules;
    for (const PagePlan& plan : plans) {
        if (plan.sheet < workbook.sheet_count() && !workbook.sheet(plan.sheet).cond_formats.empty() && !rules.contains(plan.sheet))
            rules.emplace(plan.sheet, cf_sheet_rules(workbook.sheet(plan.sheet)));
    }
    // The rule formulas of the whole job spend a bounded budget, shared
    // evenly among its pages (the same on any number of threads).
    for (auto& [sheet, sheet_rules] : rules)
        sheet_rules.formula_steps_per_drawing = std::max(kMinCfPageSteps, kMaxCfPrintSteps / std::max<std::size_t>(1, jobs.size()));
    const std::size_t threads = page_threads != 0 ? page_threads : std::min<std::size_t>(8, jobs.size() / 4);
    const auto failed = run_parallel_jobs(jobs.size(), threads, [&](std::size_t i) {
        const auto sheet_rules = rules.find(jobs[i].plan->sheet);
        draw_page(document.pages[i], workbook, *jobs[i].plan, jobs[i].entry, jobs[i].context,
                  sheet_rules == rules.end() ? nullptr : &sheet_rules->second);
        // A page in the standard fonts alone is packed now: a print of
        // thousands of pages does not hold every page's content whole.
        pdf::pack_drawn_page(document.pages[i]);
    });
    // Only memory runs out in drawing a page; as on one thread, the export
    // then fails as a whole.
    if (!failed.empty()) throw std::bad_alloc();
    const std::uint64_t drawn = jobs.size();
    return PrintedPdf{pdf::pdf_writer(std::move(document)), drawn};
}

std::optional<ObservedPrintPage> observe_print_page(const Workbook& workbook, const std::vector<PagePlan>& plans,
                                                    std::uint64_t number, std::string_view path,
                                                    std::string_view title, pdf::PdfPageObserver& observer) {
    std::optional<ObservedPrintPage> out;
    std::uint64_t drawn = 0;
    for_each_print_page(workbook, plans, path, title,
                        [&](const PagePlan& plan, std::size_t entry, const HeaderFooterContext& context) {
                            if (++drawn < number) return true;
                            pdf::PdfDocument document;
                            pdf::PdfPage& page = pdf::add_page(document, plan.page_width, plan.page_height);
                            page.observer = &observer;
                            draw_page(page, workbook, plan, entry, context, nullptr);
                            out = ObservedPrintPage{page.width, page.height};
                            return false;
                        });
    return out;
}

}  // namespace kg::sheet
