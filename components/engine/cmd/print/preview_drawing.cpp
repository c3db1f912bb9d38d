/*
 * Turns a page's recorded drawing calls into the JSON array that the print preview draws from.
 * preview_drawing_json visits each variant in the order it was recorded, and overload resolution
 * picks the call_json for its type. That order carries meaning, since clip, save and restore act
 * on the calls after them.
 */
#include "components/engine/cmd/print/preview_drawing.h"

#include <span>

#include "base/base64.h"

namespace kg::sheet {
namespace {

namespace pdf = kg::formats::pdf;

// 0xRRGGBB from the writer's red-in-the-low-byte colour.
std::uint32_t rgb_number(pdf::PdfColor c) {
    // Swaps the red and blue bytes and keeps green in place: 0x332211 becomes 0x112233.
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// An absent key means nothing is painted for that part, so a consumer must not take it for black.
void put_paint(kg::Json& out, const std::optional<pdf::PdfColor>& fill, const pdf::PdfStroke& stroke) {
    if (fill) out["fill"] = rgb_number(*fill);
    if (stroke.present) out["stroke"] = kg::Json{{"color", rgb_number(stroke.color)}, {"width", stroke.width}};
}

kg::Json call_json(const pdf::PdfRecordedRect& r) {
    kg::Json out{{"op", "rect"}, {"x", r.x}, {"y", r.y}, {"w", r.w}, {"h", r.h}};
    put_paint(out, r.fill, r.stroke);
    return out;
}

kg::Json call_json(const pdf::PdfRecordedPath& p) {
    kg::Json points = kg::Json::array();
    // Flattens the points into x, y pairs, so the array holds two numbers a point.
    for (const pdf::PdfPoint& at : p.points) {
        points.push_back(at.x);
        points.push_back(at.y);
    }
    kg::Json out{{"op", "path"}, {"points", std::move(points)}, {"closed", p.closed}};
    put_paint(out, p.fill, p.stroke);
    if (!p.dash.empty()) out["dash"] = p.dash;
    // The phase is written only beside a dash pattern and only when it is not zero.
    if (!p.dash.empty() && p.dash_phase != 0) out["dashPhase"] = p.dash_phase;
    return out;
}

kg::Json call_json(const pdf::PdfRecordedCircle& c) {
    kg::Json out{{"op", "circle"}, {"x", c.cx}, {"y", c.cy}, {"r", c.radius}};
    put_paint(out, c.fill, c.stroke);
    return out;
}

kg::Json call_json(const pdf::PdfRecordedText& t) {
    kg::Json out{{"op", "text"},  {"x", t.x},       {"y", t.baseline},
                 {"size", t.size}, {"font", t.font}, {"color", rgb_number(t.color)},
                 {"text", t.text}};
    if (!t.face.empty()) out["face"] = t.face;
    if (t.angle != 0) out["angle"] = t.angle;
    return out;
}

kg::Json call_json(const pdf::PdfRecordedImage& i) {
    return kg::Json{{"op", "image"},
                    {"x", i.x},
                    {"y", i.y},
                    {"w", i.w},
                    {"h", i.h},
                    {"width", i.pixel_width},
                    {"height", i.pixel_height},
                    {"rgba", kg::base64_encode(std::span<const std::uint8_t>(i.rgba))}};
}

kg::Json call_json(const pdf::PdfRecordedClip& c) {
    return kg::Json{{"op", "clip"}, {"x", c.x}, {"y", c.y}, {"w", c.w}, {"h", c.h}};
}

kg::Json call_json(const pdf::PdfRecordedSave&) { return kg::Json{{"op", "save"}}; }
kg::Json call_json(const pdf::PdfRecordedRestore&) { return kg::Json{{"op", "restore"}}; }

}  // namespace

kg::Json preview_drawing_json(const std::vector<pdf::PdfDrawCall>& calls) {
    kg::Json out = kg::Json::array();
    // A new call type in the variant needs its own call_json overload, or this visit does not
    // compile.
    for (const pdf::PdfDrawCall& call : calls) out.push_back(std::visit([](const auto& c) { return call_json(c); }, call));
    return out;
}

}  // namespace kg::sheet
