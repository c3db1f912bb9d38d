/*
 * Walks a JSON array of drawing calls once, in order, and emits a flat list of shapes in screen
 * pixels. Small readers at the top give nullopt for a field that is absent, of the wrong type or
 * out of bounds, and the walk then skips the call or leaves out that fill or line. Save, restore
 * and clip calls emit nothing; they change the clip in force, which is copied into each shape put
 * out after them. The order of the calls therefore decides both what covers what and how each
 * shape is cut.
 */
#include "components/ui-desktop/file_view/preview_shapes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "base/base64.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "toolkit/image/image.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Color;
using toolkit::Point;
using toolkit::Rect;

// Integers and fractions both read as a double. The finite test matters because callers scale,
// compare and cast the result without checking it again.
std::optional<double> number_at(const Json& call, const char* key) {
    if (!call.contains(key) || !call[key].is_number()) return std::nullopt;
    const double v = call[key].get<double>();
    return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
}

std::optional<Color> color_at(const Json& call, const char* key) {
    // Takes unsigned integers only, so -1 or 255.0 gives no colour. The mask keeps the low 24
    // bits: 0xFF336699 reads as 0x336699.
    if (!call.contains(key) || !call[key].is_number_unsigned()) return std::nullopt;
    return Color::rgb(static_cast<std::uint32_t>(call[key].get<std::uint64_t>() & 0xFFFFFFu));
}

// The drawer's line: its colour, its width scaled (a hairline stays one
// pixel wide at least, as the PDF's readers show one) and its dashes.
std::optional<toolkit::Stroke> stroke_at(const Json& call, double scale) {
    if (!call.contains("stroke") || !call["stroke"].is_object()) return std::nullopt;
    const Json& s = call["stroke"];
    const auto color = color_at(s, "color");
    const auto width = number_at(s, "width");
    // A line needs both colour and width; with either one missing the shape gets no outline rather
    // than a default one.
    if (!color || !width) return std::nullopt;
    toolkit::Stroke stroke = toolkit::solid_stroke(*color, std::max(*width * scale, 1.0));
    // A dash list of more than 16 entries is not read at all, and the line stays solid.
    if (call.contains("dash") && call["dash"].is_array() && call["dash"].size() <= 16) {
        // Bad entries are dropped one by one, so the count can change: [3, -1, 2] leaves the pair
        // 3 and 2, while [3, -1, 2, 1] leaves three.
        for (const Json& d : call["dash"])
            if (d.is_number() && std::isfinite(d.get<double>()) && d.get<double>() >= 0) stroke.dashes.push_back(d.get<double>() * scale);
        // Dashes must come in on/off pairs with some length in them. An odd count or all zeros
        // falls back to a solid line.
        if (stroke.dashes.size() % 2 != 0 || std::all_of(stroke.dashes.begin(), stroke.dashes.end(), [](double d) { return d == 0; }))
            stroke.dashes.clear();
        if (const auto phase = number_at(call, "dashPhase"); phase && !stroke.dashes.empty()) stroke.dash_offset = *phase * scale;
    }
    return stroke;
}

std::optional<toolkit::Image> image_at(const Json& call) {
    const auto w = number_at(call, "width"), h = number_at(call, "height");
    // The bounds come before the casts to int and before the size product, which they hold to 8192
    // * 8192 * 4 = 268,435,456 bytes.
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxPreviewImageSide || *h > kMaxPreviewImageSide) return std::nullopt;
    if (!call.contains("rgba") || !call["rgba"].is_string()) return std::nullopt;
    const auto bytes = base64_decode(call["rgba"].get_ref<const std::string&>());
    const int width = static_cast<int>(*w), height = static_cast<int>(*h);
    // The decoded length must match exactly, four bytes a pixel: a 2 by 3 image needs 24. The
    // conversion below gets a bare pointer without a length, so this test is what ties the buffer
    // to the two sides.
    if (!bytes.ok() || bytes->size() != std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return std::nullopt;
    return toolkit::from_straight_rgba(width, height, reinterpret_cast<const std::uint8_t*>(bytes->data()));
}

}  // namespace

toolkit::FontRequest preview_text_font(int standard_font, std::string_view face, double size) {
    static constexpr const char* kStandardFaces[3] = {"Helvetica", "Times New Roman", "Courier New"};
    const int font = standard_font >= 0 && standard_font < 12 ? standard_font : 0;
    // The number packs family and style: font / 4 picks the family, bit 0 is bold and bit 1
    // italic. For example 7 gives family 1 (Times New Roman) with both bits set. A number outside
    // 0 to 11 counts as 0, plain Helvetica. A named face replaces the family but keeps the style
    // bits.
    const bool bold = (font & 1) != 0, italic = (font & 2) != 0;
    toolkit::FontRequest request;
    request.family = cell_font_family(face.empty() ? std::string_view(kStandardFaces[font / 4]) : face, bold, italic);
    request.size = size;
    request.weight = bold ? 700 : 400;
    request.italic = italic;
    return request;
}

std::vector<PreviewShape> preview_page_shapes(const Json& calls, Point paper, double scale, const PreviewAscent& ascent) {
    std::vector<PreviewShape> out;
    if (!calls.is_array() || !std::isfinite(scale) || !(scale > 0)) return out;
    // The clip in force and the clips saved with each save.
    std::optional<Rect> clip;
    std::vector<std::optional<Rect>> saved;
    const auto at = [&](double x, double y) { return Point{paper.x + x * scale, paper.y + y * scale}; };
    std::size_t count = 0;
    for (const Json& call : calls) {
        // Counts skipped entries too, so the limit bounds the work done and not just the shapes
        // produced.
        if (++count > kMaxPreviewCalls) break;
        if (!call.is_object() || !call.contains("op") || !call["op"].is_string()) continue;
        const std::string& op = call["op"].get_ref<const std::string&>();
        const auto x = number_at(call, "x"), y = number_at(call, "y");
        // Reads the clip at the moment a shape is added, so a later clip or restore leaves shapes
        // already in the list as they were.
        const auto put = [&](toolkit::Shape shape) { out.push_back({std::move(shape), clip}); };
        if (op == "save") {
            if (saved.size() < 1024) saved.push_back(clip);
        } else if (op == "restore") {
            // A restore without a matching save leaves the clip alone. The saved value may itself
            // be empty, which brings back unclipped drawing.
            if (!saved.empty()) {
                clip = saved.back();
                saved.pop_back();
            }
        } else if (op == "clip" || op == "rect" || op == "image") {
            const auto w = number_at(call, "w"), h = number_at(call, "h");
            if (!x || !y || !w || !h) continue;
            const Point corner = at(*x, *y);
            // A negative width or height becomes 0 instead of reaching back past the corner, so
            // such a clip hides what follows it.
            const Rect rect{corner.x, corner.y, std::max(*w, 0.0) * scale, std::max(*h, 0.0) * scale};
            if (op == "clip") {
                // Clips narrow one another: x from 0 to 100 and then 50 to 150 leaves 50 to 100.
                // Widening again takes a restore.
                clip = clip ? toolkit::intersect(*clip, rect) : rect;
            } else if (op == "rect") {
                toolkit::RectShape shape;
                shape.rect = rect;
                shape.fill = color_at(call, "fill");
                shape.stroke = stroke_at(call, scale);
                if (shape.fill || shape.stroke) put(std::move(shape));
            } else if (auto image = image_at(call)) {
                // The call's "width" and "height" count the image's own pixels, while "w" and "h"
                // give its place on the page, so the image is stretched to rect.
                put(toolkit::TextureShape{std::make_shared<const toolkit::Image>(std::move(*image)), rect, 1});
            }
        } else if (op == "path") {
            if (!call.contains("points") || !call["points"].is_array()) continue;
            const Json& list = call["points"];
            // The list is flat, x then y, so four numbers make the shortest line and an odd count
            // cannot be paired.
            if (list.size() < 4 || list.size() % 2 != 0 || list.size() > 2 * kMaxPreviewPathPoints) continue;
            std::vector<Point> points;
            for (std::size_t i = 0; i + 1 < list.size(); i += 2) {
                if (!list[i].is_number() || !list[i + 1].is_number()) break;
                const Point p = at(list[i].get<double>(), list[i + 1].get<double>());
                // Tested after scaling, since a large finite coordinate can overflow to infinity
                // in the multiplication.
                if (!std::isfinite(p.x) || !std::isfinite(p.y)) break;
                points.push_back(p);
            }
            // The loop stops at the first bad point, leaving the count short. The whole path is
            // then dropped rather than drawn with corners missing.
            if (points.size() * 2 != list.size()) continue;
            const bool closed = call.contains("closed") && call["closed"].is_boolean() && call["closed"].get<bool>();
            toolkit::PathShape path;
            path.move_to(points.front());
            for (std::size_t i = 1; i < points.size(); ++i) path.line_to(points[i]);
            if (closed) path.close();
            path.fill = closed ? color_at(call, "fill") : std::nullopt;
            path.stroke = stroke_at(call, scale);
            // Polylines join round, as the PDF draws them.
            if (path.stroke && !closed && points.size() > 2) path.stroke->join = toolkit::LineJoin::Round;
            if (path.fill || path.stroke) put(std::move(path));
        } else if (op == "circle") {
            const auto r = number_at(call, "r");
            if (!x || !y || !r || !(*r > 0)) continue;
            toolkit::CircleShape circle;
            circle.center = at(*x, *y);
            circle.radius = *r * scale;
            circle.fill = color_at(call, "fill");
            circle.stroke = stroke_at(call, scale);
            if (circle.fill || circle.stroke) put(std::move(circle));
        } else if (op == "text") {
            const auto size = number_at(call, "size");
            const auto color = color_at(call, "color");
            if (!x || !y || !size || !(*size > 0) || !color || !call.contains("text") || !call["text"].is_string()) continue;
            const auto font_number = number_at(call, "font");
            const std::string face = call.contains("face") && call["face"].is_string() ? call["face"].get<std::string>() : std::string();
            toolkit::TextShape text;
            text.text = call["text"].get<std::string>();
            text.font = preview_text_font(font_number ? static_cast<int>(*font_number) : 0, face, std::min(*size * scale, 2000.0));
            text.color = *color;
            const double angle = number_at(call, "angle").value_or(0);
            text.rotation = angle;
            // The layout box's top-left: the font's ascent above the
            // baseline, turned with the text about its start.
            const double rise = ascent ? ascent(text.font) : 0.8 * text.font.size;
            const Point base = at(*x, *y);
            // The angle is in radians and y grows downwards. With a rise of 8, angle 0 puts the
            // origin 8 above the base; a quarter turn (sin 1, cos 0) puts it 8 to the right.
            text.origin = Point{base.x + rise * std::sin(angle), base.y - rise * std::cos(angle)};
            put(std::move(text));
        }
    }
    return out;
}

}  // namespace kg::sheet::ui
