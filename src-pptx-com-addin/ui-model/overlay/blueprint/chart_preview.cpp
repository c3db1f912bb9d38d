/*
 * Paints a chart drawing in its own colours, as a simplified likeness rather than the
 * accent-coloured blueprint. build_chart_preview lays down a white canvas and then handles the
 * elements in drawing order, so their stacking is kept. Each element takes the first branch that
 * fits, from text through path, line and marker to plain box, and most branches end with continue.
 * Positions go through the same mapping as the blueprint, while stroke widths, font sizes and
 * radii use a single factor taken from the horizontal scale.
 */
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/ascii_text.h"
#include "base/hex_colour.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/overlay_shapes.h"

namespace kg::addin::overlay {
namespace {

constexpr std::uint32_t kPreviewGrey = 0x808080;

// Takes red from the high byte, then green, then blue: 0xFF8000 gives 1, about 0.502 and 0.
PaintColour preview_colour_of(std::uint32_t v, float alpha) {
    return {float((v >> 16) & 255) / 255.0f, float((v >> 8) & 255) / 255.0f, float(v & 255) / 255.0f, alpha};
}

// No colour means that nothing is painted with it, so callers use the empty result to choose
// between filled, stroked and skipped.
std::optional<PaintColour> preview_palette_colour(const std::optional<chart::PaletteColor>& c, float alpha) {
    if (!c) return std::nullopt;
    return colour_from_hex_text(std::string_view(c->color), alpha);
}

bool preview_text_is_blank(std::string_view text) {
    return trim_ascii_space(text).empty();
}

// Empty lines are kept because they take up height: "a\n\nb" gives three entries and an empty text
// gives one. The views point into `text`, which must outlive them.
std::vector<std::string_view> preview_lines(std::string_view text) {
    std::vector<std::string_view> out;
    for (;;) {
        const std::size_t nl = text.find('\n');
        out.push_back(text.substr(0, nl));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

}  // namespace

// Missing text gives no colour, but text that cannot be read as a colour gives grey, so the
// element still shows.
std::optional<PaintColour> colour_from_hex_text(std::optional<std::string_view> text, float alpha) {
    if (!text) return std::nullopt;
    return preview_colour_of(kg::typed_hex_colour_number(*text).value_or(kPreviewGrey), alpha);
}

PaintPoint map_preview_point(const BlueprintContext& context, double canvas_width, double canvas_height, double x,
                             double y) {
    // The null delta means that moved groups in the context have no effect on this preview; the
    // legend and size key scale with the rest.
    return map_blueprint_point(nullptr, context, canvas_width, canvas_height, x, y);
}

std::vector<PaintItem> build_chart_preview(const chart::ChartDrawing& drawing, const BlueprintContext& context) {
    std::vector<PaintItem> out;
    const double cw = drawing.width, ch = drawing.height;
    if (!(cw > 0) || !(ch > 0)) return out;
    const BlueprintPointMap map = [&](double x, double y) { return map_preview_point(context, cw, ch, x, y); };
    const double sx = context.chart_width / cw;
    // Overlay pixels per drawing unit. Subtracting two mapped positions cancels the view's origin:
    // a chart 400 wide on a canvas of 800, at 2 pixels per point, gives k = 1.
    const double k = std::fabs(context.map_x(sx + context.chart_left) - context.map_x(context.chart_left));

    const PaintPoint c0 = map(0, 0), c1 = map(cw, ch);
    RoundRectItem canvas;
    canvas.fill = true;
    canvas.fill_colour = {1, 1, 1, 1};
    canvas.rect = {c0.x, c0.y, c1.x, c1.y};
    out.emplace_back(canvas);

    for (const chart::DrawElement& e : drawing.elements) {
        if (e.visible == 0) continue;
        const std::optional<PaintColour> fill = preview_palette_colour(e.fill, float(e.fill_opacity.value_or(1)));
        const std::optional<PaintColour> stroke = preview_palette_colour(e.stroke, 1);
        // Thin strokes are kept at half a pixel or more so that they do not vanish in a small
        // preview.
        const float w = float(std::fmax(k * e.stroke_width.value_or(1), 0.5));
        const PaintPoint a = map(e.x, e.y), b = map(e.x + e.width, e.y + e.height);
        // The corners are sorted, so an element with negative width or height still gives a proper
        // box and pw and ph are not negative.
        const PaintRect box{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
        const float pw = box.right - box.left, ph = box.bottom - box.top;
        const auto code = static_cast<std::uint8_t>(e.kind);

        // An element with text is finished in this branch whatever its kind, so its stroke and
        // path are not painted.
        if (e.text) {
            if (fill) {
                RoundRectItem back;
                back.fill = true;
                back.fill_colour = *fill;
                back.rect = box;
                out.emplace_back(back);
            }
            // Tested after the background, so a filled text box with blank text still shows its
            // fill.
            if (!(pw > 0) || !(ph > 0) || preview_text_is_blank(e.text->text)) continue;
            const std::vector<std::string_view> lines = preview_lines(e.text->text);
            const float count = float(lines.size());
            // A missing or unreadable font colour becomes black here, not the grey used for fills
            // and strokes.
            const std::uint32_t rgb =
                e.text->font_color ? kg::typed_hex_colour_number(*e.text->font_color).value_or(0) : 0;
            const double size = e.text->font_size.value_or(10);
            const bool turned = e.text->rotation && std::fabs(std::fmod(std::fabs(*e.text->rotation), 180.0) - 90) < 1;
            // Text turned by a quarter is shown as upright bars, one per line from left to right,
            // instead of letters. A font size of 10 at k = 1 gives bars 4.5 wide, or the pitch if
            // that is smaller.
            if (turned) {
                RectSetItem bars;
                bars.fill = true;
                bars.fill_colour = preview_colour_of(rgb, 0.6f);
                const float pitch = pw / count;
                const float t = std::min(float(size * k * 0.45), pitch);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const float mid = box.left + (float(i) + 0.5f) * pitch;
                    bars.rects.push_back({mid - t / 2, box.top, mid + t / 2, box.bottom});
                }
                out.emplace_back(std::move(bars));
                continue;
            }
            // Any alignment other than "left", including "right" or none, is centred on the box.
            const bool left = e.text->align && *e.text->align == "left";
            // Lines share the box height evenly whatever the font size, so each line's top is a
            // multiple of this height.
            const float h = ph / count;
            for (std::size_t i = 0; i < lines.size(); ++i)
                out.emplace_back(FontTextItem{std::string(lines[i]), e.text->font_family.value_or("Arial"),
                                              preview_colour_of(rgb, 1), left ? box.left : (box.left + box.right) / 2,
                                              box.top + float(i) * h, h, float(size * k),
                                              e.text->bold ? 700u : 400u, !left});
            continue;
        }

        if (e.path) {
            std::vector<PaintPath> subpaths = flatten_path_to_subpaths(*e.path, map);
            // A filled path becomes one polygon per sub-path of at least three points. Without a
            // stroke the outline takes the fill colour at width 0.
            if (fill) {
                for (PaintPath& p : subpaths)
                    if (p.size() > 2)
                        out.emplace_back(PolygonItem{std::move(p), stroke.value_or(*fill), true, *fill, stroke ? w : 0});
            } else if (stroke) {
                std::erase_if(subpaths, [](const PaintPath& p) { return p.size() < 2; });
                if (!subpaths.empty()) out.emplace_back(PolylineItem{std::move(subpaths), false, {}, 0, *stroke, w, false});
            }
            continue;
        }
        // Line-like kinds with a fill are left to the box code below. The others run along the
        // middle of the longer side, as in element_center_line.
        if ((code == 6 || code == 16 || code == 17) && !fill) {
            if (!stroke) continue;
            const PaintPath line = pw >= ph ? PaintPath{{box.left, (box.top + box.bottom) / 2},
                                                        {box.right, (box.top + box.bottom) / 2}}
                                            : PaintPath{{(box.left + box.right) / 2, box.top},
                                                        {(box.left + box.right) / 2, box.bottom}};
            out.emplace_back(PolylineItem{{line}, false, {}, 0, *stroke, w, false});
            continue;
        }
        if (code == 15) {
            // The marker's face falls back from its fill to its stroke and then to white, so a
            // marker without colours is still painted.
            const PaintColour face = fill ? *fill : stroke ? *stroke : PaintColour{1, 1, 1, 1};
            out.emplace_back(CircleItem{face, stroke.value_or(face),
                                        {(box.left + box.right) / 2, (box.top + box.bottom) / 2},
                                        std::max(std::min(pw, ph) / 2, 0.5f), stroke ? w : 0});
            continue;
        }
        // A box.
        if (e.id == "frame" && !fill) continue;
        if (fill) {
            if (!e.rounded_end) {
                RoundRectItem r;
                r.fill = true;
                r.fill_colour = *fill;
                r.rect = box;
                r.radius = float(e.corner_radius.value_or(0) * k);
                if (stroke) {
                    r.stroke = true;
                    r.stroke_colour = *stroke;
                    r.stroke_width = w;
                }
                out.emplace_back(r);
            } else {
                // A box with a rounded end needs an outline of its own, because RoundRectItem has
                // one radius for all corners.
                out.emplace_back(PolygonItem{rounded_corner_outline({box.left, box.top}, {box.right, box.bottom},
                                                                    chart::drawing_side_code(*e.rounded_end),
                                                                    float(e.rounded_end_radius * k)),
                                             stroke.value_or(*fill), true, *fill, stroke ? w : 0});
            }
        } else if (stroke) {
            // Without a fill the box is stroked with square corners; corner_radius and rounded_end
            // count only for filled boxes.
            RectItem r;
            r.stroke_colour = *stroke;
            r.rect = box;
            r.stroke_width = w;
            out.emplace_back(r);
        }
    }
    return out;
}

}  // namespace kg::addin::overlay
