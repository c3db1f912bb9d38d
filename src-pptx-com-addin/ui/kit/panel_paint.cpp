// The draw list of a laid-out toolbar or panel: body, bands, surfaces,
// rules, titles, text runs, stepper frames, segmented groups, each
// control's face by kind and state, and the focus ring.
#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui-model/toolbar/kit_records.h"
#include "src-pptx-com-addin/ui/kit/controls.h"
#include "src-pptx-com-addin/ui/kit/layout_lists.h"

namespace kg::addin::kit {

namespace {

using toolbar::IconId;

// Layout coordinates start at the panel's own corner; each method here adds `ox`, `oy` as it
// pushes a shape, so callers must pass unshifted boxes. Sizes, widths and radii go through as
// given, so callers must already have multiplied them by the scale.
struct Painter {
    DrawList& out;
    const OverlayTheme& theme;
    const IconSource& icons;
    double s, ox, oy;

    // The sum is made in double and narrowed to float last, so a large origin costs as little
    // precision as possible.
    KitRect rect(const Box& b) const {
        return KitRect{float(b.x0 + ox), float(b.y0 + oy), float(b.x1 + ox), float(b.y1 + oy)};
    }
    void round_rect(const Box& b, std::optional<KitColor> fill, std::optional<KitColor> stroke, double width,
                    double radius) const {
        out.push_back(RoundRectShape{fill, stroke, float(width), rect(b), float(radius)});
    }
    // `x` is the left edge of the text, or its middle when `centred` is set. `y` and `box` give
    // the top and height of the line's box.
    void text(std::string t, KitColor colour, double x, double y, double box, double size, std::uint32_t weight,
              bool centred) const {
        TextShape shape;
        shape.text = std::move(t);
        shape.color = colour;
        shape.x = float(x + ox);
        shape.y = float(y + oy);
        shape.box_height = float(box);
        shape.size = float(size);
        shape.weight = weight;
        shape.centred = centred;
        out.push_back(std::move(shape));
    }
    // A box whose corners are rounded with radius `radius` only on the
    // chosen sides (a segment at a group's end, a swatch joined to its reset
    // button), filled and stroked as one polygon; the stroke lies inside the
    // box as a rounded rectangle's does.
    void side_rounded(const Box& b, bool round_left, bool round_right, std::optional<KitColor> fill, KitColor stroke,
                      double width, double radius) const {
        const double w = width > 0 ? width : 0;
        // The path runs down the middle of the stroke, so it is pulled in by half the width: a box
        // from 0 to 20 with a 1 px stroke gives a path from 0.5 to 19.5.
        const double x0 = b.x0 + ox + w / 2, y0 = b.y0 + oy + w / 2, x1 = b.x1 + ox - w / 2, y1 = b.y1 + oy - w / 2;
        // The path's radius shrinks by the same half width (4 with a 1 px stroke gives 3.5) and is
        // held to half the shorter side so that opposite arcs cannot cross. The inner max keeps
        // the upper bound from going below zero, which std::clamp needs.
        const double k = std::clamp(radius - w / 2, 0.0, std::max(0.0, std::min(x1 - x0, y1 - y0) / 2));
        std::vector<KitPoint> points;
        // A quarter arc about (cx, cy) from angle a (radians), 8 steps.
        auto corner = [&](bool round, double x, double y, double cx, double cy, double a) {
            // A square corner is a single point, so the neighbouring edges meet there directly.
            if (!round || k <= 0) {
                points.push_back({float(x), float(y)});
                return;
            }
            // Nine points, both ends included: the polygon's straight sides are simply the joins
            // between one corner's last point and the next one's first.
            for (int i = 0; i <= 8; ++i) {
                const double t = a + (3.14159265358979323846 / 2) * i / 8;
                points.push_back({float(cx + k * std::cos(t)), float(cy + k * std::sin(t))});
            }
        };
        const double pi = 3.14159265358979323846;
        // With y growing downwards, rising angles run clockwise on screen. Each start angle is
        // where the outline enters that corner: pi is the left end of the top-left arc, which
        // finishes at the top edge. The four calls must stay in this order or the outline crosses
        // itself.
        corner(round_left, x0, y0, x0 + k, y0 + k, pi);
        corner(round_right, x1, y0, x1 - k, y0 + k, 1.5 * pi);
        corner(round_right, x1, y1, x1 - k, y1 - k, 0);
        corner(round_left, x0, y1, x0 + k, y1 - k, 0.5 * pi);
        out.push_back(PolygonShape{std::move(points), stroke, fill, float(w)});
    }
    // An icon `height` px high centred at (cx, cy) in layout coordinates.
    void centred_icon(IconId id, double height, KitColor tint, double cx, double cy) const {
        // `height` is already scaled, hence the scale of 1.0 here. The width follows from the
        // rounded raster height and the icon's aspect, with a square assumed when the source has
        // no aspect function.
        const std::uint32_t h = icon_raster_height(height, 1.0);
        const double aspect = icons.aspect ? icons.aspect(id) : 1.0;
        const std::uint32_t w = icon_raster_width(aspect, h);
        // The origin is added before rounding, so the icon's corner lands on a whole pixel even
        // when the panel's origin is fractional.
        push_icon(out, icons, id, h, tint, std::round(cx + ox - double(w) / 2), std::round(cy + oy - double(h) / 2));
    }
};

// The colours of one control in its current state; `content` is used for its text, icon and
// chevron.
struct StateColours {
    KitColor fill, stroke, content;
};

// Touching edges count as inside, so a run exactly as large as its button still belongs to it.
bool inside(const Box& run, const Box& box) {
    return run.x0 >= box.x0 && run.y0 >= box.y0 && run.x1 <= box.x1 && run.y1 <= box.y1;
}

// Two segments without a group key are not joined, even side by side; each then gets an outline of
// its own.
bool joined(const KitControl& a, const KitControl& b) {
    return a.kind == KitControlKind::Segment && b.kind == KitControlKind::Segment && a.group_key && b.group_key &&
           *a.group_key == *b.group_key;
}

// Roles 0 to 3 pick theme slots 3, 2, 13 and 12; a higher role is held to 3 and so takes slot 12.
KitColor role_colour(const OverlayTheme& theme, std::uint8_t role) {
    static constexpr std::size_t kSlots[] = {3, 2, 13, 12};
    return theme[kSlots[std::min<std::uint8_t>(role, 3)]];
}

// The text beside the track: the current option's own text (an opacity's
// "75%"), else the value.
std::string slider_text(const toolbar::SliderValue& v) {
    return v.readout.empty() ? std::to_string(v.value) : v.readout;
}

}  // namespace

// Shapes are pushed from back to front, so the order of the blocks below is the stacking order.
// `hovered` and `focused` are indices into the flattened control list, the same numbering as
// `layout.controls`.
DrawList paint_kit_panel(const std::vector<ToolbarGroup>& groups, const PanelLayout& layout, const OverlayTheme& theme,
                         std::optional<std::size_t> hovered, std::optional<std::size_t> focused, double s,
                         double origin_x, double origin_y, const IconSource& icons) {
    DrawList out;
    Painter p{out, theme, icons, s, origin_x, origin_y};
    const double h = hairline(s), r = 4 * s;
    const bool soft = theme.soft_shadows;

    // The rows are flattened in order because boxes and controls are paired by index alone:
    // `layout.controls[i]` is taken as the box of `controls[i]`. The pointers refer into `groups`,
    // which must stay unchanged while painting.
    std::vector<const KitControl*> controls;
    for (const std::vector<const KitControl*>& row : controls_per_row(groups))
        controls.insert(controls.end(), row.begin(), row.end());
    // The shorter list sets the limit, so a control without a box, or a box without a control, is
    // not painted.
    const std::size_t count = std::min(controls.size(), layout.controls.size());

    const Box whole{0, 0, layout.width, layout.height};
    // The soft shadow is eight faint rectangles, each one scaled pixel larger on every side than
    // the last and all shifted down by two. They overlap most near the panel's edge, which makes
    // the shadow fade outwards, and they come first so that the body covers their middle.
    if (soft)
        for (int i = 1; i <= 8; ++i)
            p.round_rect(Box{-i * s, -i * s + 2 * s, layout.width + i * s, layout.height + i * s + 2 * s},
                         KitColor{0, 0, 0, 0.0075f}, std::nullopt, 0, (i + 6) * s);
    p.round_rect(whole, theme[0], theme[1], h, 6 * s);

    // The hovered control's whole row is lit, found by the control's vertical middle. The test is
    // half open, so a middle on the edge shared by two bands picks the lower one, and the break
    // keeps it to one band. A disabled control lights its row too.
    if (hovered && *hovered < layout.controls.size()) {
        const Box& hb = layout.controls[*hovered];
        const double cy = (hb.y0 + hb.y1) / 2;
        for (const Box& band : layout.row_bands)
            if (cy >= band.y0 && cy < band.y1) {
                p.round_rect(band, soft ? KitColor::rgb(0xf8f8f8) : theme[6], std::nullopt, 0, 0);
                break;
            }
    }
    // Surfaces come after the hover band and hide it where they overlap; without soft shadows they
    // take slot 0, the colour of the body.
    for (const Box& surface : layout.surfaces) p.round_rect(surface, soft ? KitColor::rgb(0xf8f8f8) : theme[0], std::nullopt, 0, 0);
    for (const PanelBox& b : layout.boxes) {
        KitColor colour = theme[1];
        // Box styles differ only in the soft theme; otherwise every style keeps slot 1.
        if (soft) colour = KitColor::rgb(b.style == 1 ? 0xe0e0f8 : b.style == 2 ? 0xf0f0f0 : b.style == 3 ? 0xf0f0f3 : 0xe8e8e8);
        p.round_rect(b.box, colour, std::nullopt, 0, 0);
    }
    // Kind 0 uses slot 15 and any higher kind slot 16.
    for (const PanelSeparator& sep : layout.separators) p.round_rect(sep.box, theme[15 + std::min<std::uint8_t>(sep.kind, 1)], std::nullopt, 0, 0);
    for (const PanelTitle& t : layout.titles)
        p.text(t.text, theme[2], t.box.x0, t.box.y0, t.box.y1 - t.box.y0, 10 * s, 500, false);

    // Runs are built here rather than through the painter's text method because they may carry
    // letter spacing, so the origin has to be added by hand. Their boxes are already in scaled
    // pixels, while font size and spacing are not and are multiplied by `s`.
    auto push_run = [&](const PanelTextRun& run) {
        TextShape shape;
        shape.text = run.text;
        // A run's own colour is honoured only in the soft theme; elsewhere its role picks a theme
        // slot, which keeps the text in the theme's palette.
        shape.color = run.colour && soft ? *run.colour : role_colour(theme, run.role);
        shape.x = float((run.centred ? (run.box.x0 + run.box.x1) / 2 : run.box.x0) + origin_x);
        shape.y = float(run.box.y0 + origin_y);
        shape.box_height = float(run.box.y1 - run.box.y0);
        shape.size = float(run.size * s);
        shape.weight = run.weight;
        shape.centred = run.centred;
        // The form changes only for positive spacing; other runs keep the default form of the
        // shape.
        if (run.letter_spacing > 0) {
            shape.letter_spacing = float(run.letter_spacing * s);
            shape.form = TextShape::Form::Spaced;
        }
        out.push_back(std::move(shape));
    };
    // The glyphs and labels of the font-size steps go over their buttons.
    const std::vector<Box> step_boxes = toolbar::kind18_control_rects(groups, layout.controls);
    // This one test decides between two passes over the runs, one before the controls and one
    // after them, so each run is drawn exactly once.
    auto in_some_box = [&](const PanelTextRun& run) {
        return std::any_of(step_boxes.begin(), step_boxes.end(), [&](const Box& b) { return inside(run.box, b); });
    };
    for (const PanelTextRun& run : layout.text_runs)
        if (!in_some_box(run)) push_run(run);

    // Stepper frames: a decrease button and the two parts after it.
    for (std::size_t i = 0; i + 2 < count; ++i)
        if (controls[i]->kind == KitControlKind::StepDown) {
            // The frame reaches from the first part's top left to the third part's bottom right.
            // It is drawn before the control loop, in which the three parts paint fills without
            // strokes.
            const Box& a = layout.controls[i];
            const Box& b = layout.controls[i + 2];
            p.round_rect(Box{a.x0, a.y0, b.x1, b.y1}, theme[4], theme[5], h, r);
        }
    // Segmented groups: one outline over each run of joined segments, a
    // hairline between neighbours.
    for (std::size_t i = 0; i < count;) {
        if (controls[i]->kind != KitControlKind::Segment) {
            ++i;
            continue;
        }
        // `j` ends on the last segment joined to `i`; a lone segment gives `j == i`, an outline
        // and no dividers.
        std::size_t j = i;
        while (j + 1 < count && joined(*controls[j], *controls[j + 1])) ++j;
        const Box run{layout.controls[i].x0, layout.controls[i].y0, layout.controls[j].x1, layout.controls[j].y1};
        p.round_rect(run, theme[4], theme[5], h, r);
        // Starting at `i + 1` puts a divider on the left edge of every segment but the first. It
        // is shortened by a hairline at both ends so that it stops short of the group's outline.
        for (std::size_t k = i + 1; k <= j; ++k) {
            const Box& b = layout.controls[k];
            p.round_rect(Box{b.x0, b.y0 + h, b.x0 + h, b.y1 - h}, theme[5], std::nullopt, 0, 0);
        }
        // The loop header has no step of its own: a run is skipped as a whole here, and other
        // controls advance by one above.
        i = j + 1;
    }

    for (std::size_t i = 0; i < count; ++i) {
        const KitControl& c = *controls[i];
        const Box& b = layout.controls[i];
        // A disabled control never counts as hovered, so the cases below need not test for both.
        const bool hover = hovered == i && c.enabled;
        StateColours sc{theme[4], theme[5], theme[3]};
        // The order of the tests matters. Only a control that is both disabled and unpressed looks
        // disabled here; a pressed one keeps its pressed colours when disabled, so the current
        // choice stays visible.
        if (!c.enabled && !c.pressed) sc = {theme[8], theme[11], theme[12]};
        else if (c.pressed && hover) sc = {theme[8], theme[5], theme[9]};
        else if (c.pressed) sc = {theme[7], theme[5], theme[9]};
        else if (hover) sc = {theme[6], theme[5], theme[9]};
        const double cx = (b.x0 + b.x1) / 2, cy = (b.y0 + b.y1) / 2, bh = b.y1 - b.y0;
        auto face = [&] { p.round_rect(b, sc.fill, sc.stroke, h, r); };
        // The arrow is centred in a strip of width `right_part` at the control's right edge.
        auto chevron = [&](double right_part) {
            p.text("▼", sc.content, b.x1 - right_part / 2, b.y0, bh, 8 * s, 400, true);
        };
        switch (c.kind) {
            case KitControlKind::TextButton:
                face();
                p.text(c.text(), sc.content, cx, b.y0, bh, 11 * s, 400, true);
                break;
            case KitControlKind::Dropdown:
            case KitControlKind::FontDropdown: {
                face();
                // The label is centred in the space left of the arrow's strip, not in the whole
                // box: a box from 0 to 100 at scale 1 leaves 9 to 82, so the text is centred at
                // 45.5.
                const double l = b.x0 + 9 * s, rr = b.x1 - 18 * s;
                p.text(c.text(), sc.content, (l + rr) / 2, b.y0, bh, 12 * s, 400, true);
                if (c.kind == KitControlKind::FontDropdown) {
                    // This changes the label just pushed, so nothing may be pushed between the two
                    // steps: std::get throws if the last shape is not a text. The font's name is
                    // thereby shown in that font.
                    auto& t = std::get<TextShape>(out.back());
                    t.family = c.text();
                    t.form = TextShape::Form::Font;
                }
                chevron(18 * s);
                break;
            }
            case KitControlKind::TextEntry:
                face();
                p.text(c.text(), sc.content, b.x0 + 9 * s, b.y0, bh, 12 * s, 400, false);
                break;
            case KitControlKind::Swatch: {
                // The ring is drawn 2 px outside the swatch, with its radius enlarged by the same
                // amount so that the corners stay parallel.
                if (c.pressed || !c.enabled)
                    p.round_rect(Box{b.x0 - 2 * s, b.y0 - 2 * s, b.x1 + 2 * s, b.y1 + 2 * s}, std::nullopt, theme[17],
                                 2 * s, r + 2 * s);
                const auto* colour = std::get_if<KitColor>(&c.payload);
                // A payload that holds no colour is shown as white.
                const KitColor fill = colour ? *colour : KitColor{1, 1, 1, 1};
                // Before its reset button the swatch's right side is square:
                // the two read as one control.
                if (i + 1 < count && controls[i + 1]->kind == KitControlKind::Reset)
                    p.side_rounded(b, true, false, fill, hover ? theme[3] : sc.stroke, h, r);
                else
                    p.round_rect(b, fill, hover ? theme[3] : sc.stroke, h, r);
                break;
            }
            case KitControlKind::StepDown:
            case KitControlKind::StepUp:
                // No stroke here: the outline is the frame drawn earlier around all three parts.
                p.round_rect(b, sc.fill, std::nullopt, 0, 0);
                p.text(c.kind == KitControlKind::StepDown ? "−" : "+", sc.content, cx, b.y0, bh, 14 * s, 700, true);
                break;
            case KitControlKind::StepValue:
                p.round_rect(b, sc.fill, std::nullopt, 0, 0);
                p.text(c.text(), sc.content, cx, b.y0, bh, 12 * s, 400, true);
                break;
            case KitControlKind::StyleButton:
                face();
                p.centred_icon(IconId(c.icon), grid(14, s), sc.content, cx, cy);
                break;
            case KitControlKind::Segment: {
                // Without a fill nothing is drawn behind the icon, and the group's own background
                // shows through.
                std::optional<KitColor> fill;
                KitColor tint = c.enabled || c.pressed ? theme[27] : theme[12];
                // Pressed is tested before hover, so the chosen segment does not change under the
                // pointer.
                if (c.pressed) {
                    fill = theme[25];
                    tint = theme[26];
                } else if (hover) {
                    fill = theme[6];
                    if (!soft) tint = theme[9];
                } else if (soft && c.none_option) {
                    fill = KitColor::rgb(0xfafafa);
                    tint = KitColor::rgb(0x888888);
                }
                // Within its group's outline: rounded at the group's outer
                // ends, square where it meets a neighbour.
                if (fill) {
                    // A segment is at an end when it has no joined neighbour on that side; the
                    // index tests come first to keep the lookups within the list. The fill is
                    // inset by a hairline to leave the group's outline visible, and its radius is
                    // reduced to match.
                    const bool first = i == 0 || !joined(*controls[i - 1], c);
                    const bool last = i + 1 >= count || !joined(c, *controls[i + 1]);
                    p.side_rounded(Box{b.x0 + h, b.y0 + h, b.x1 - h, b.y1 - h}, first, last, fill, *fill, 0,
                                   std::max(r - h, 0.0));
                }
                // Column and bar pictures at 16 px, the alignment, label,
                // shape, line and break pictures at the height their SVG
                // declares (the label boxes and tick pictures are 18 high),
                // the rest at 14 px.
                const IconId id(c.icon);
                // At scale 1, icon 5 is 16 px high, icon 10 is 14 px, and icon 24 takes its
                // nominal height, or 16 px if the source cannot tell it.
                const double size = c.icon == 5 || c.icon == 6 ? 16
                                    : c.icon >= 24 && c.icon <= 48 ? (icons.nominal_height ? icons.nominal_height(id) : 16)
                                                                   : 14;
                p.centred_icon(id, size * s, tint, cx, cy);
                break;
            }
            case KitControlKind::Reset:
                // Joined to the control before it: square on the left, with
                // a hairline divider there.
                p.side_rounded(b, false, true, sc.fill, sc.stroke, h, r);
                p.round_rect(Box{b.x0, b.y0 + h, b.x0 + h, b.y1 - h}, sc.stroke, std::nullopt, 0, 0);
                p.centred_icon(IconId(toolbar::IconKind::ResetArrow), 16 * s, sc.content, cx, cy);
                break;
            case KitControlKind::ChartTypeDropdown:
                face();
                // The picture is centred in what remains left of the 14 px arrow strip: in a box
                // 54 px wide at scale 1 it sits 20 px from the left.
                p.centred_icon(toolbar::chart_type_icon(c.chart_type), 20 * s, sc.content, b.x0 + (b.x1 - b.x0 - 14 * s) / 2, cy);
                chevron(14 * s);
                break;
            case KitControlKind::PreviewChoice: {
                face();
                const double ih = 16 * s;
                const double aspect = icons.aspect ? icons.aspect(c.preview_icon) : 1.0;
                // The width is worked out in the same way as in `centred_icon`, rounding included,
                // so the label starts 4 px after the picture's real right edge whatever its
                // aspect.
                const double iw = icon_raster_width(aspect, icon_raster_height(ih, 1.0));
                p.centred_icon(c.preview_icon, ih, sc.content, b.x0 + 9 * s + iw / 2, cy);
                p.text(c.text(), sc.content, b.x0 + 9 * s + iw + 4 * s, b.y0, bh, 10 * s, 400, false);
                p.round_rect(Box{b.x1 - 12 * s, b.y0 + 5 * s, b.x1 - 12 * s + h, b.y1 - 5 * s}, sc.stroke, std::nullopt, 0, 0);
                chevron(18 * s);
                break;
            }
            case KitControlKind::Exponent: {
                p.text("× 10", sc.content, b.x0, b.y0, bh, 11 * s, 400, false);
                // Only the rightmost 50 px form the field; the "× 10" stands before it without a
                // face. The value is centred left of a 14 px strip kept for the arrow.
                const Box field{b.x1 - grid(50, s), b.y0, b.x1, b.y1};
                p.round_rect(field, sc.fill, sc.stroke, h, r);
                p.text(c.text(), sc.content, (field.x0 + field.x1 - 14 * s) / 2, b.y0, bh, 12 * s, 400, true);
                p.text("▼", sc.content, field.x1 - 7 * s, b.y0, bh, 8 * s, 400, true);
                break;
            }
            case KitControlKind::CheckBox: {
                const double q = grid(16, s);
                // The square is centred in the control's box, which may be larger, such as a table
                // cell.
                const Box square{cx - q / 2, cy - q / 2, cx + q / 2, cy + q / 2};
                if (c.pressed) {
                    p.round_rect(square, theme[17], theme[17], h, 2 * s);
                    p.text("✓", KitColor{1, 1, 1, 1}, cx, square.y0, q, 11 * s, 700, true);
                } else {
                    const KitColor stroke = !c.enabled ? theme[11] : hover ? theme[3] : theme[2];
                    p.round_rect(square, theme[4], stroke, h, 2 * s);
                }
                break;
            }
            case KitControlKind::PanelOpener: {
                p.round_rect(b, hover ? theme[6] : (c.enabled || c.pressed) ? theme[4] : theme[10], sc.stroke, h, r);
                const KitColor tint = c.enabled || c.pressed ? theme[27] : theme[12];
                // `x` is the running left edge. With two square icons at scale 1 it goes from 9 to
                // 27 to 45, and the text starts at 49; without icons the text starts at 13.
                double x = b.x0 + 9 * s;
                if (const auto* ids = std::get_if<std::vector<IconId>>(&c.payload))
                    for (IconId id : *ids) {
                        const double w = 16 * s * (icons.aspect ? icons.aspect(id) : 1.0);
                        p.centred_icon(id, 16 * s, tint, x + w / 2, cy);
                        x += w + 2 * s;
                    }
                if (!c.second_text.empty())
                    p.text(c.second_text, c.enabled || c.pressed ? theme[3] : theme[12], x + 4 * s, b.y0, bh, 12 * s,
                           400, false);
                if (c.flag) p.text("▼", sc.content, b.x1 - 9 * s, b.y0, bh, 8 * s, 400, true);
                break;
            }
            case KitControlKind::Chip:
            case KitControlKind::OptionalChip: {
                double radius = (b.x1 - b.x0) / 2;
                if (hover && soft) radius *= 1.08;
                const bool strong = c.pressed || !c.enabled;
                // A chip is three stacked discs: ring, gap in the body's colour, and colour. For a
                // pressed chip 20 px wide at scale 1 and not hovered, the radii are 12, 10 and 8,
                // so the ring lies outside the control's box.
                const double ring = strong ? 2 * s : h;
                std::optional<KitColor> colour;
                if (const auto* k = std::get_if<KitColor>(&c.payload)) colour = *k;
                // An optional payload without a value leaves `colour` empty, and the chip then
                // shows a plus sign instead of its inner disc.
                if (const auto* k = std::get_if<std::optional<KitColor>>(&c.payload)) colour = *k;
                KitColor ring_colour = strong ? theme[17] : theme[5];
                if (soft)
                    ring_colour = strong ? KitColor::rgb(0x6366f1)
                                  : (c.kind == KitControlKind::OptionalChip && !colour) ? KitColor::rgb(0xd1d5db)
                                                                                         : KitColor::rgb(0xe5e7eb);
                const float fx = float(cx + origin_x), fy = float(cy + origin_y);
                out.push_back(CircleShape{ring_colour, KitColor{0, 0, 0, 0}, fx, fy, float(radius + ring), 0});
                out.push_back(CircleShape{theme[0], KitColor{0, 0, 0, 0}, fx, fy, float(radius), 0});
                if (colour)
                    out.push_back(CircleShape{*colour, KitColor{0, 0, 0, 0}, fx, fy, float(radius - 2 * s), 0});
                else
                    p.text("+", soft ? KitColor::rgb(0x6b7280) : theme[3], cx, b.y0, bh, 15 * s, 400, true);
                break;
            }
            case KitControlKind::FontSizeStep:
                // Only the face is drawn here; the glyphs are text runs of the layout and follow
                // after this loop, since this fill would cover them.
                p.round_rect(b, sc.fill, sc.stroke, h, r);
                break;
            case KitControlKind::Slider: {
                const auto* v = std::get_if<toolbar::SliderValue>(&c.payload);
                const toolbar::SliderValue sv = v ? *v : toolbar::SliderValue{};
                const double t = std::max(grid(4, s), 2.0), len = grid(100, s);
                const Box track{b.x0, cy - t / 2, b.x0 + len, cy + t / 2};
                // The inset is at most a quarter of the track's thickness, so at least half of it
                // remains for the inner bar.
                const double inset = std::min(h, t / 4);
                KitColor outer = theme[5], inner = theme[4], active = theme[17];
                if (soft) {
                    outer = c.enabled ? KitColor::rgb(0xb2b2b2) : theme[11];
                    inner = c.enabled ? KitColor::rgb(0xefefef) : theme[10];
                    active = !c.enabled ? theme[12] : c.pressed ? KitColor::rgb(0x005a9e) : hover ? KitColor::rgb(0x106ebe)
                                                                                                  : KitColor::rgb(0x0078d4);
                } else if (!c.enabled) {
                    active = theme[12];
                }
                p.round_rect(track, outer, std::nullopt, 0, t / 2);
                p.round_rect(Box{track.x0 + inset, track.y0 + inset, track.x1 - inset, track.y1 - inset}, inner,
                             std::nullopt, 0, t / 2 - inset);
                // The active bar ends at the middle of the thumb, and both use this one position,
                // so they cannot drift apart.
                const double thumb = kit_slider_x(b.x0, s, sv.value, sv.min, sv.max);
                p.round_rect(Box{track.x0, track.y0, thumb, track.y1}, active, std::nullopt, 0, t / 2);
                const double d = grid(16, s);
                out.push_back(CircleShape{active, KitColor{0, 0, 0, 0}, float(thumb + origin_x), float(cy + origin_y),
                                          float(d / 2), 0});
                p.text(slider_text(sv), c.enabled ? theme[2] : theme[12], b.x0 + 108 * s, b.y0, bh, 11 * s, 400,
                       false);
                break;
            }
        }
    }
    // The second pass: the runs held back earlier, now on top of the step buttons' faces.
    for (const PanelTextRun& run : layout.text_runs)
        if (in_some_box(run)) push_run(run);

    // The focus ring comes last so that nothing covers it. It is pulled in by half its width to
    // stay within the control's box, is at least 1 px wide, and is round for chips.
    if (focused && *focused < count) {
        const Box& b = layout.controls[*focused];
        const double w = std::max(std::round(2 * s), 1.0);
        const auto kind = controls[*focused]->kind;
        const double radius =
            kind == KitControlKind::Chip || kind == KitControlKind::OptionalChip ? (b.x1 - b.x0) / 2 : r;
        p.round_rect(Box{b.x0 + w / 2, b.y0 + w / 2, b.x1 - w / 2, b.y1 - w / 2}, std::nullopt, theme[17], w, radius);
    }
    return out;
}

}  // namespace kg::addin::kit
