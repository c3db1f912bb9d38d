/*
 * Turns a page's drawing calls into self-contained records appended to one list, so the page can
 * be replayed later. Each drawing method checks its arguments, builds a record and passes it to
 * keep, the one place that appends. Coordinates stay as given, with y measured down from the
 * page's top, whereas PdfPage flips them for the PDF.
 */
#include "formats/pdf/page_observer.h"

#include <cmath>
#include <initializer_list>

namespace kg::formats::pdf {
namespace {

bool recordable(std::initializer_list<float> values) {
    for (const float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

bool recordable_points(const std::vector<PdfPoint>& points) {
    for (const PdfPoint& p : points)
        if (!recordable({p.x, p.y})) return false;
    return true;
}

}  // namespace

void PdfPageRecorder::keep(PdfDrawCall call) {
    // A full list drops new calls silently, saves and restores included.
    if (calls_.size() < kMaxRecordedCalls) calls_.push_back(std::move(call));
}

void PdfPageRecorder::fill_rect(float x, float y, float w, float h, PdfColor color) {
    if (recordable({x, y, w, h})) keep(PdfRecordedRect{x, y, w, h, color, {}});
}

void PdfPageRecorder::stroke_rect(float x, float y, float w, float h, float line_width, PdfColor color) {
    // An empty fill beside a present stroke marks an outline; fill_rect records the reverse.
    if (recordable({x, y, w, h, line_width})) keep(PdfRecordedRect{x, y, w, h, std::nullopt, {true, color, line_width}});
}

void PdfPageRecorder::draw_line(float x1, float y1, float x2, float y2, float line_width, PdfColor color,
                                const std::vector<float>& dash, float dash_phase) {
    // A bad dash phase does not cost the line: it becomes 0. A solid line's phase is also zeroed,
    // so phase 3 with no dash compares equal to phase 0.
    if (recordable({x1, y1, x2, y2, line_width}))
        keep(PdfRecordedPath{{{x1, y1}, {x2, y2}}, false, std::nullopt, {true, color, line_width}, dash,
                             dash.empty() || !std::isfinite(dash_phase) ? 0.0f : dash_phase});
}

void PdfPageRecorder::draw_polyline(const std::vector<PdfPoint>& points, float line_width, PdfColor color,
                                    const std::vector<float>& dash) {
    if (points.size() >= 2 && recordable_points(points) && recordable({line_width}))
        keep(PdfRecordedPath{points, false, std::nullopt, {true, color, line_width}, dash});
}

void PdfPageRecorder::draw_polygon(const std::vector<PdfPoint>& points, std::optional<PdfColor> fill,
                                   const PdfStroke& stroke) {
    // With neither fill nor stroke there is nothing to paint, so no record is made.
    if (points.size() >= 2 && recordable_points(points) && (fill || stroke.present))
        keep(PdfRecordedPath{points, true, fill, stroke, {}});
}

void PdfPageRecorder::draw_circle(float cx, float cy, float radius, std::optional<PdfColor> fill,
                                  const PdfStroke& stroke) {
    if (recordable({cx, cy, radius}) && radius > 0 && (fill || stroke.present))
        keep(PdfRecordedCircle{cx, cy, radius, fill, stroke});
}

void PdfPageRecorder::draw_text(float x, float baseline, float size, const PdfTextFont& font, PdfColor color,
                                std::string_view text, float angle) {
    // The angle is left out of this check: a non-finite one is recorded as 0 and the text is kept.
    if (text.empty() || !recordable({x, baseline, size}) || size <= 0) return;
    const int standard = font.standard_index();
    keep(PdfRecordedText{x, baseline, size, standard, std::string(font.face), color, std::string(text),
                         std::isfinite(angle) ? angle : 0});
}

void PdfPageRecorder::draw_shaped_line(float x, float baseline, float size, PdfColor color, const PdfShapedLine& line,
                                       float angle) {
    std::string text;
    // A glyph with empty text belongs to the cluster before it, so a letter and its mark drawn by
    // two glyphs add their characters once.
    for (const PdfGlyphRun& run : line.runs)
        for (const PdfGlyph& glyph : run.glyphs) text += glyph.text;
    draw_text(x, baseline, size, PdfTextFont(0), color, text, angle);
}

void PdfPageRecorder::draw_image(float x, float y, float w, float h, const std::vector<std::uint8_t>& rgba,
                                 std::uint32_t pixel_width, std::uint32_t pixel_height) {
    // Widened before multiplying: 40,000 by 40,000 pixels need 6,400,000,000 bytes, more than 32
    // bits hold.
    const std::uint64_t bytes = std::uint64_t{4} * pixel_width * pixel_height;
    if (bytes == 0 || rgba.size() < bytes || !recordable({x, y, w, h}) || !(w > 0) || !(h > 0)) return;
    // The total never passes the limit, so this subtraction cannot wrap. With 200 MiB kept, a 60
    // MiB image is dropped, yet a later 50 MiB one still fits.
    if (bytes > kMaxRecordedImageBytes - image_bytes_) return;
    image_bytes_ += static_cast<std::size_t>(bytes);
    keep(PdfRecordedImage{x, y, w, h, std::vector<std::uint8_t>(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(bytes)),
                          pixel_width, pixel_height});
}

void PdfPageRecorder::clip_rect(float x, float y, float w, float h) {
    // A negative size becomes an empty clip, as on the page, rather than being dropped.
    if (recordable({x, y, w, h})) keep(PdfRecordedClip{x, y, std::max(w, 0.0f), std::max(h, 0.0f)});
}

// Saves and restores are not paired here, so a restore may be recorded with no save before it.
void PdfPageRecorder::save_state() { keep(PdfRecordedSave{}); }
void PdfPageRecorder::restore_state() { keep(PdfRecordedRestore{}); }

}  // namespace kg::formats::pdf
