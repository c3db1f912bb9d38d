/*
 * Draws the page layout view's two rulers and turns drags on them into margin changes. The
 * painting side walks the visible pages and draws one segment each, with tick spacing from
 * ruler_params. The handle side finds a margin line near the pointer, keeps the drag in the
 * caller's MarginDrag from frame to frame, and passes positions through clamp_margin_value until
 * the release sends one command. Two units meet here: the layout's margins are in layout units and
 * need the view scale, while the print settings' margins are in inches.
 */
#include "components/ui-desktop/page_view/pages/page_rulers.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/number_text.h"
#include "components/ui-desktop/language/translate.h"
#include "toolkit/core/containers.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Point;
using toolkit::Rect;

// Same order as kSideLabels, margins_of and the layout's margins array, since index_of picks from
// the side tables by the enumerator's value. Reordering one means reordering all of them.
constexpr std::array<std::string_view, 6> kSideNames{"left", "right", "top", "bottom", "header", "footer"};
constexpr std::array<std::string_view, 6> kSideLabels{"Left Margin",   "Right Margin",  "Top Margin",
                                                      "Bottom Margin", "Header Margin", "Footer Margin"};

std::size_t index_of(MarginSide side) { return static_cast<std::size_t>(side); }

bool horizontal_side(MarginSide side) { return side == MarginSide::Left || side == MarginSide::Right; }

std::array<float, 6> margins_of(const PrintSettings& print) {
    const PageMargins& m = print.margins;
    return {m.left, m.right, m.top, m.bottom, m.header, m.footer};
}

// Turns a NaN, infinite or negative margin into 0, so that a bad header or top margin cannot spoil
// the limits computed from it.
double non_negative(float v) { return std::isfinite(v) && v > 0 ? v : 0.0; }

// The screen position of a margin line of a page along its ruler's axis.
double margin_line(const PageView& view, MarginSide side, std::uint32_t page) {
    const PageLayout& l = view.layout->pages;
    // Left and right lines depend only on the page's column and the others only on its row, so the
    // other index is fixed at 0.
    const Rect r = page_view_to_screen(view, page_layout_rect(l, horizontal_side(side) ? 0 : page,
                                                              horizontal_side(side) ? page : 0));
    const auto& m = l.margins;
    const double s = view.scale;
    switch (side) {
        case MarginSide::Left: return r.x + m[0] * s;
        case MarginSide::Right: return r.right() - m[1] * s;
        case MarginSide::Top: return r.y + m[2] * s;
        case MarginSide::Bottom: return r.bottom() - m[3] * s;
        case MarginSide::Header: return r.y + m[4] * s;
        case MarginSide::Footer: return r.bottom() - m[5] * s;
    }
    return 0;
}

struct MarginCandidate {
    // `page` is a page column for the left and right sides and a page row for the other four.
    MarginSide side = MarginSide::Left;
    std::uint32_t page = 0;
};

// The margin line nearest the pointer within 4 points (the first of equally
// near ones), on the band's first 26 visible pages.
std::optional<MarginCandidate> margin_under(const PageView& view, bool horizontal, double pointer) {
    const PageRange pages = page_view_visible_pages(view);
    std::optional<MarginCandidate> best;
    double best_distance = 4;
    const auto consider = [&](MarginSide side, std::uint32_t page) {
        const double d = std::fabs(margin_line(view, side, page) - pointer);
        // The strict comparison lets the side considered first win a tie: with the top and header
        // margins equal, the top margin is the one grabbed. A distance of exactly 4 still counts,
        // and a NaN distance fails the test.
        if (d <= 4 && (!best || d < best_distance)) {
            best = MarginCandidate{side, page};
            best_distance = d;
        }
    };
    const std::uint32_t first = horizontal ? pages.first_col : pages.first_row;
    const std::uint32_t last = horizontal ? pages.last_col : pages.last_row;
    for (std::uint32_t p = first; p <= last && p - first < 26; ++p) {
        if (horizontal) {
            consider(MarginSide::Left, p);
            consider(MarginSide::Right, p);
        } else {
            for (MarginSide side : {MarginSide::Top, MarginSide::Bottom, MarginSide::Header, MarginSide::Footer})
                consider(side, p);
        }
    }
    return best;
}

void show_margin_tip(toolkit::Ui& ui, const MarginRulerContext& context, MarginSide side, double inches) {
    const std::string text = margin_tip_text(context.metric, context.language, side, inches);
    toolkit::show_tooltip_at_pointer(ui.ctx(), toolkit::Id::make("ruler_margin_tip"),
                                     [&](toolkit::Ui& tip) { tip.label(text); });
}

}  // namespace

std::string_view margin_side_name(MarginSide side) { return kSideNames[index_of(side)]; }

// The value stays in inches up to this point; metric mode converts it only for display.
std::string margin_tip_text(bool metric, UiLanguage language, MarginSide side, double inches) {
    const std::string value = metric ? fixed_decimals(inches * 2.54, 2) + " cm" : fixed_decimals(inches, 2) + " in";
    return std::string(translate(language, kSideLabels[index_of(side)])) + ": " + value;
}

RulerParams ruler_params(double print_scale, double view_scale, bool metric, const UiPalette& palette) {
    RulerParams p;
    p.page_band = palette.header_selected_fill;
    p.printable_band = palette.header_fill;
    p.ink = palette.header_text;
    // Screen points per ruler unit. The clamp keeps a zero print scale from dividing by zero. At
    // print scale 1 and view scale 0.5 an inch takes 48 points and a centimetre about 18.9.
    p.unit = 96 / std::clamp(print_scale, 0.1, 4.0) * view_scale / (metric ? 2.54 : 1.0);
    p.subdivisions = metric ? 2 : 4;
    p.short_minor = metric;
    // Numbers need about 22 points each: at 18.9 points per centimetre, 22 / 18.9 rounds up to 2,
    // so every second centimetre is numbered. The result is at least 1, which paint_page_ruler
    // relies on when it takes a remainder by it.
    p.label_step = static_cast<int>(std::max(1.0, std::ceil(22 / p.unit)));
    return p;
}

void paint_page_ruler(const RulerParams& params, const toolkit::Painter& painter, double page_start, double page_end,
                      double margin_start, double margin_end, bool horizontal, Rect rect) {
    const toolkit::Painter p = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), rect));
    const bool mirrored = horizontal && params.right_to_left;
    const auto mirror = [&](double v) { return mirrored ? params.mirror_span - v : v; };
    // Mirroring swaps the two ends of a span, so they are sorted again to keep the band's width
    // from going negative.
    const auto ordered = [&](double a, double b) {
        a = mirror(a);
        b = mirror(b);
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const auto band = [&](double a, double b, toolkit::Color color) {
        const auto [lo, hi] = ordered(a, b);
        if (horizontal) p.rect_filled({lo, rect.y + 2, hi - lo, rect.height - 4}, 0, color);
        else p.rect_filled({rect.x + 2, lo, rect.width - 4, hi - lo}, 0, color);
    };
    band(page_start, page_end, params.page_band);
    band(margin_start, margin_end, params.printable_band);
    const double u = params.unit;
    // Below 2 points per unit only the bands are drawn. Written as a negation so that a NaN unit
    // stops here too.
    if (!(u >= 2)) return;
    const int g = std::max(params.subdivisions, 1);
    const double span = (margin_end - margin_start) / u * g;
    // Bounds the loop and keeps the cast to int in range: a span that is not finite or is negative
    // gives 0, a huge one 4000.
    const double ticks = std::clamp(std::isfinite(span) ? std::ceil(span) : 0.0, 0.0, 4000.0);
    const toolkit::Color faded{params.ink.r, params.ink.g, params.ink.b, params.ink.a * 0.6f};
    const toolkit::FontRequest font{"ui", params.font_size};
    // Minor ticks need 3.5 points between them; with four per inch that means at least 14 points
    // per inch.
    const bool minor_shown = u / g >= 3.5;
    for (int i = 0; i <= static_cast<int>(ticks); ++i) {
        const double along = margin_start + i * u / g;
        if (along > margin_end + 0.5) break;
        const double t = mirror(along);
        const bool whole = i % g == 0;
        // Counting starts at the printable area's start, not the paper's edge. The zero gets a
        // plain long tick, and a number replaces the tick it stands on.
        if (whole && i >= g && (i / g) % params.label_step == 0) {
            const Point at = horizontal ? Point{t, rect.y + rect.height / 2} : Point{rect.x + rect.width / 2, t};
            p.text(at, toolkit::Align2::center_center(), std::to_string(i / g), font, params.ink);
            continue;
        }
        if (!whole && !minor_shown) continue;
        // Whole units skipped by the label step get 6 points. With quarter inches the half is 4
        // and the quarters 2.5; in metric each half centimetre is 2.5.
        const double length = whole ? 6 : (i % 2 == 1 || params.short_minor) ? 2.5 : 4;
        const toolkit::StrokeStyle line{1, faded};
        if (horizontal) p.line_segment({t, rect.bottom() - 2 - length}, {t, rect.bottom() - 2}, line);
        else if (params.right_to_left) p.line_segment({rect.x + 2, t}, {rect.x + 2 + length, t}, line);
        else p.line_segment({rect.right() - 2 - length, t}, {rect.right() - 2, t}, line);
    }
}

std::optional<float> clamp_margin_value(MarginSide side, double position, double paper_width, double paper_height,
                                        const std::array<float, 6>& margins) {
    const bool across = horizontal_side(side);
    const double extent = across ? paper_width : paper_height;
    // Pairs left with right, top with bottom and header with footer, by index.
    static constexpr std::array<std::size_t, 6> kOpposite{1, 0, 3, 2, 5, 4};
    const float opposite = margins[kOpposite[index_of(side)]];
    if (!(std::isfinite(extent) && extent > 0) || !std::isfinite(position) || !std::isfinite(opposite))
        return std::nullopt;
    const bool near_edge = side == MarginSide::Left || side == MarginSide::Top || side == MarginSide::Header;
    // Right, bottom and footer margins are measured from the far edge: on paper 792 points high, a
    // bottom line at 720 is a distance of 72, or 1 inch.
    const double distance = near_edge ? position : extent - position;
    // On paper 612 points wide with a right margin of 0.75 inch, the left margin may reach 612 -
    // 54 - 36 = 522 points, or 7.25 inches. On paper too small for this the limit is 0.
    double upper = std::max(0.0, extent - std::max(static_cast<double>(opposite), 0.0) * 72 - 36);
    if (side == MarginSide::Header) upper = std::min(upper, non_negative(margins[2]) * 72);
    if (side == MarginSide::Footer) upper = std::min(upper, non_negative(margins[3]) * 72);
    double lower = 0;
    if (side == MarginSide::Top) lower = non_negative(margins[4]) * 72;
    if (side == MarginSide::Bottom) lower = non_negative(margins[5]) * 72;
    // std::clamp requires its lower bound not to exceed the upper one. When the limits conflict,
    // the upper one wins.
    lower = std::min(lower, upper);
    const double inches = std::clamp(distance, lower, upper) / 72;
    return static_cast<float>(std::round(inches * 100) / 100);
}

void paint_page_view_rulers(const toolkit::Painter& painter, Rect area, const PageView& view, bool metric,
                            const UiPalette& palette) {
    if (!view.layout || view.rect.bottom() < area.y + 17.5) return;
    const PageLayout& l = view.layout->pages;
    const RulerParams params = ruler_params(l.scale, view.scale, metric, palette);
    const Rect h{area.x, area.y, area.width, kRulerBand};
    const Rect v{area.x, area.y, kRulerBand, area.height};
    painter.rect_filled(h, 0, palette.panel_fill);
    painter.rect_filled(v, 0, palette.panel_fill);
    const PageRange pages = page_view_visible_pages(view);
    // Segments are clipped to the pages' extent, so the corner where the two bands meet stays
    // plain.
    const Rect h_band{view.rect.x, h.y, view.rect.width, h.height};
    const Rect v_band{v.x, view.rect.y, v.width, view.rect.height};
    for (std::uint32_t c = pages.first_col; c <= pages.last_col && c - pages.first_col < 201; ++c) {
        const Rect page = page_view_to_screen(view, page_layout_rect(l, 0, c));
        paint_page_ruler(params, painter, page.x, page.right(), page.x + l.margins[0] * view.scale,
                         page.right() - l.margins[1] * view.scale, true, h_band);
    }
    // The triangles are added directly, without paint_page_ruler's own clipping, so they need this
    // clip to stay off the corner.
    const toolkit::Painter vp = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), v_band));
    for (std::uint32_t r = pages.first_row; r <= pages.last_row && r - pages.first_row < 201; ++r) {
        const Rect page = page_view_to_screen(view, page_layout_rect(l, r, 0));
        paint_page_ruler(params, painter, page.y, page.bottom(), page.y + l.margins[2] * view.scale,
                         page.bottom() - l.margins[3] * view.scale, false, v_band);
        for (const double y : {page.y + l.margins[4] * view.scale, page.bottom() - l.margins[5] * view.scale}) {
            toolkit::PathShape triangle;
            triangle.move_to({v.x + 2, y - 3.5}).line_to({v.x + 2, y + 3.5}).line_to({v.x + 8, y}).close();
            triangle.fill = palette.header_text;
            vp.add(std::move(triangle));
        }
    }
    const toolkit::StrokeStyle line{1, palette.header_border};
    painter.line_segment({area.x, h.y + kRulerBand - 0.5}, {area.right(), h.y + kRulerBand - 0.5}, line);
    painter.line_segment({v.right() - 0.5, area.y}, {v.right() - 0.5, area.bottom()}, line);
}

void page_view_margin_rulers(toolkit::Ui& ui, Rect area, const PageView& view, std::optional<MarginDrag>& drag,
                             const MarginRulerContext& context) {
    // Comes before the early return, so a drag begun on another sheet is dropped even when no
    // rulers can be shown.
    if (drag && drag->sheet != context.sheet) drag.reset();
    if (!view.layout || !context.print || view.rect.bottom() < area.y + 17.5) return;
    const PageLayout& l = view.layout->pages;
    const Rect h{view.rect.x, area.y, view.rect.width, kRulerBand};
    const Rect v{area.x, view.rect.y, kRulerBand, view.rect.height};
    // The bands are given to the toolkit where they appear on screen, mirrored for a right-to-left
    // sheet; laid_out_point takes pointer positions back before they are compared with margin
    // lines.
    const toolkit::Response rh = ui.interact(shown_rect(view, h), toolkit::Id::make("ruler_margin_h"), toolkit::Sense::draggable());
    const toolkit::Response rv = ui.interact(shown_rect(view, v), toolkit::Id::make("ruler_margin_v"), toolkit::Sense::draggable());
    const toolkit::InputState& input = ui.ctx().input();
    const std::array<float, 6> margins = margins_of(*context.print);
    const auto cursor_for = [&](MarginSide side) {
        ui.ctx().set_cursor_icon(horizontal_side(side) ? toolkit::CursorIcon::ResizeHorizontal
                                                       : toolkit::CursorIcon::ResizeVertical);
    };
    if (!drag) {
        for (const toolkit::Response* r : {&rh, &rv}) {
            const bool horizontal = r == &rh;
            // A drag is recognised only after the pointer has moved, so the line is looked up
            // where the press began; by now the pointer may be more than 4 points away from it.
            std::optional<Point> at = r->drag_started() ? input.press_origin() : input.hover_pos();
            if (!at || !(r->hovered() || r->drag_started())) continue;
            at = laid_out_point(view, *at);
            const auto candidate = margin_under(view, horizontal, horizontal ? at->x : at->y);
            if (!candidate) continue;
            cursor_for(candidate->side);
            const float value = margins[index_of(candidate->side)];
            // Start and current value begin equal, so a drag that never changes the margin sends
            // nothing on release.
            if (r->drag_started()) drag = MarginDrag{context.sheet, candidate->page, candidate->side, value, value, nullptr, 0};
            else show_margin_tip(ui, context, candidate->side, value);
            return;
        }
        return;
    }
    if (input.key_pressed(toolkit::Key::Escape)) {
        drag.reset();
        return;
    }
    cursor_for(drag->side);
    std::optional<Point> at = input.hover_pos();
    if (at) at = laid_out_point(view, *at);
    const double points_per_unit = l.page_width_pt / l.page_width;
    // A layout with a zero, infinite or NaN page width gives no usable factor, and the drag then
    // keeps its last value.
    if (at && std::isnormal(points_per_unit) && points_per_unit > 0) {
        const bool across = horizontal_side(drag->side);
        const double pointer = across ? (at->x - view.rect.x) / view.scale + view.scroll_x
                                      : (at->y - view.rect.y) / view.scale + view.scroll_y;
        const double size = across ? l.page_width : l.page_height;
        // Distance from the dragged page's own edge, in paper points. A gap precedes each page:
        // with a gap of 20 and a page size of 800, page 1 starts at 20 + 820 = 840 layout units.
        const double position = (pointer - (l.gap + drag->page * (size + l.gap))) * points_per_unit;
        if (const auto value = clamp_margin_value(drag->side, position, l.page_width_pt, l.page_height_pt, margins))
            drag->current_value = *value;
    }
    if (input.button_down(toolkit::PointerButton::Primary)) {
        show_margin_tip(ui, context, drag->side, drag->current_value);
        ui.ctx().request_repaint();
        return;
    }
    // The drag is taken out and cleared before the command runs, so the command finds no drag in
    // progress.
    const MarginDrag done = std::move(*drag);
    drag.reset();
    if (std::fabs(done.current_value - done.start_value) > 1.1920929e-7f && context.run_command) {
        // Rounded again as a double: a float 0.7 widens to about 0.69999999, which would otherwise
        // end up in the command's arguments.
        const double v = std::round(static_cast<double>(done.current_value) * 100) / 100;
        // Only the dragged side is sent, for example {"left": 0.75} under "margins".
        context.run_command("pageLayout.pageSetup",
                            Json{{"sheet", context.sheet},
                                 {"margins", Json{{std::string(margin_side_name(done.side)), std::isfinite(v) ? Json(v) : Json(nullptr)}}}});
    }
}

}  // namespace kg::sheet::ui
