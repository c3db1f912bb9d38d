/*
 * Draws small previews of cell borders for a menu entry and for a dialog. Both work the same way:
 * they lay out line segments as pairs of points, give each a border style, and send it to
 * paint_border_line, or to paint_dotted_guide where a guide stands in for a missing border. The
 * menu entry looks its styles up by preset name in a fixed table, while the dialog reads them from
 * the Borders record it is handed. Nothing is kept between calls, and acting on a click is left to
 * the caller, who gets the entry's response.
 */
#include "components/ui-desktop/widgets/border_widgets.h"

#include <cmath>
#include <utility>

#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/theme/ui_palette.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;

// The styles are tied by position alone to the segments laid out in border_menu_item, so the two
// orders have to change together.
struct Preset {
    std::string_view name;
    std::array<BorderStyle, 6> segments;
};

constexpr BorderStyle kNo = BorderStyle::None, kThin = BorderStyle::Thin, kThick = BorderStyle::Thick,
                      kDouble = BorderStyle::Double;
// The count is written out: adding a preset means raising 13 too. A count that is too high still
// compiles and leaves entries with an empty name, which an empty preset text would then match.
constexpr std::array<Preset, 13> kPresets{{
    {"top", {kThin, kNo, kNo, kNo, kNo, kNo}},
    {"bottom", {kNo, kThin, kNo, kNo, kNo, kNo}},
    {"left", {kNo, kNo, kThin, kNo, kNo, kNo}},
    {"right", {kNo, kNo, kNo, kThin, kNo, kNo}},
    {"all", {kThin, kThin, kThin, kThin, kThin, kThin}},
    {"outside", {kThin, kThin, kThin, kThin, kNo, kNo}},
    {"inside", {kNo, kNo, kNo, kNo, kThin, kThin}},
    {"topBottom", {kThin, kThin, kNo, kNo, kNo, kNo}},
    {"thickBottom", {kNo, kThick, kNo, kNo, kNo, kNo}},
    {"thickOutside", {kThick, kThick, kThick, kThick, kNo, kNo}},
    {"doubleBottom", {kNo, kDouble, kNo, kNo, kNo, kNo}},
    {"topThickBottom", {kThin, kThick, kNo, kNo, kNo, kNo}},
    {"topDoubleBottom", {kThin, kDouble, kNo, kNo, kNo, kNo}},
}};

// Packs the resolved channels into 0xRRGGBB, for example 1A, 73 and E8 into 0x1A73E8. A colour
// that does not resolve becomes black.
toolkit::Color opaque_or_black(const sheet::Color& color, const Theme& theme) {
    const auto rgb = resolve_color(color, theme);
    if (!rgb) return toolkit::Color::rgb(0);
    return toolkit::Color::rgb((std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | rgb->b);
}

}  // namespace

// Names are compared exactly, including case: "topBottom" is found, "topbottom" gives six times
// none.
std::array<BorderStyle, 6> border_preset_segments(std::string_view preset) {
    for (const Preset& p : kPresets)
        if (p.name == preset) return p.segments;
    return {kNo, kNo, kNo, kNo, kNo, kNo};
}

void paint_dotted_guide(const toolkit::Painter& painter, Point from, Point to, double radius, double step,
                        toolkit::Color color) {
    const double length = std::hypot(to.x - from.x, to.y - from.y);
    // Written as negated comparisons so that NaN is turned away too. A step of zero or less would
    // keep the loop below from ever ending.
    if (!(length >= 0) || !(step > 0)) return;
    // The small allowance keeps the last dot when rounding pushes `d` just past the end. A line of
    // 188 with step 4 gets 48 dots, the last on its end; one of 20 with step 3 gets 7, the last at
    // 18. A line of zero length gets a single dot.
    for (double d = 0; d <= length + 1e-9; d += step) {
        const double t = length > 0 ? d / length : 0;
        painter.circle_filled({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}, radius, color);
    }
}

toolkit::Response border_menu_item(toolkit::Ui& ui, const std::string& label, std::string_view preset) {
    const UiPalette p = ui_palette(ui.ctx());
    toolkit::Response response = ui.add_button(toolkit::ButtonOptions("", {254, 26}, false));
    // The button itself has no text, since the label is painted by hand below; this gives the
    // widget its name.
    response.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Button, label, ui.is_enabled()));
    const Rect r = response.rect;
    const double cy = r.y + r.height / 2;
    // In an entry 26 high the box runs from 5 to 21 vertically. It spans 6 to 26 from the left
    // edge, which leaves 10 before the label at 36.
    const Rect box{r.x + 16 - 10, cy - 8, 20, 16};
    const double mx = box.x + box.width / 2, my = box.y + box.height / 2;
    const std::array<std::pair<Point, Point>, 6> segments{{
        {{box.x, box.y}, {box.right(), box.y}},
        {{box.x, box.bottom()}, {box.right(), box.bottom()}},
        {{box.x, box.y}, {box.x, box.bottom()}},
        {{box.right(), box.y}, {box.right(), box.bottom()}},
        {{box.x, my}, {box.right(), my}},
        {{mx, box.y}, {mx, box.bottom()}},
    }};
    const auto styles = border_preset_segments(preset);
    const toolkit::Painter painter = ui.painter();
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (styles[i] != BorderStyle::None) paint_border_line(painter, segments[i].first, segments[i].second, styles[i], p.text);
        else paint_dotted_guide(painter, segments[i].first, segments[i].second, 0.45, 3, p.text_faint);
    }
    painter.text({r.x + 36, cy}, toolkit::Align2::left_center(), label, {"ui", 12.5}, p.text);
    return response;
}

void dialog_preview_box(toolkit::Ui& ui, const Borders& borders, const Theme& theme) {
    const UiPalette p = ui_palette(ui.ctx());
    ui.add_space(8);
    ui.label("Preview");
    auto [rect, response] = ui.allocate_exact_size({248, 104}, toolkit::Sense::hover());
    response.widget_info(toolkit::WidgetInfo(toolkit::WidgetType::Other, "Border preview"));
    const toolkit::Painter painter = ui.painter();
    // The paper is white in both themes, so the fixed black and grey used for the lines below stay
    // readable in the dark one.
    painter.rect_filled(rect, 4, p.paper);
    painter.rect_stroke(rect, 4, {1, p.preview_border});
    const Rect cell{rect.x + 30, rect.y + 20, rect.width - 60, rect.height - 40};
    const Point tl{cell.x, cell.y}, tr{cell.right(), cell.y}, bl{cell.x, cell.bottom()}, br{cell.right(), cell.bottom()};
    // The four sides must come before the two diagonals, because the loop tells them apart by
    // index. This is not the order the presets use.
    const std::array<std::pair<const BorderLine*, std::pair<Point, Point>>, 6> edges{{
        {&borders.left, {tl, bl}},
        {&borders.right, {tr, br}},
        {&borders.top, {tl, tr}},
        {&borders.bottom, {bl, br}},
        {&borders.diag_down, {tl, br}},
        {&borders.diag_up, {bl, tr}},
    }};
    // Only indexes 0 to 3 get a dotted guide when they have no border; a missing diagonal is left
    // blank.
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const BorderLine& line = *edges[i].first;
        const auto [from, to] = edges[i].second;
        if (line.style != BorderStyle::None)
            paint_border_line(painter, from, to, line.style, opaque_or_black(line.color, theme));
        else if (i < 4)
            paint_dotted_guide(painter, from, to, 0.5, 4, toolkit::Color::rgb(0xBEBEBE));
    }
}

}  // namespace kg::sheet::ui
