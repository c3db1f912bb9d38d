// Draw lists of open menus: dropdowns and kit menus.
#include <algorithm>
#include <cmath>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui/kit/menu.h"

namespace kg::addin::kit {

namespace {

KitRect menu_rect(double l, double t, double r, double b) { return KitRect{float(l), float(t), float(r), float(b)}; }

// A fill without a border; radius 0 gives square corners.
void menu_fill(DrawList& out, KitColor colour, double l, double t, double r, double b, double radius = 0) {
    out.push_back(RoundRectShape{colour, std::nullopt, 0, menu_rect(l, t, r, b), float(radius)});
}

// Fakes a blur with stacked faint rectangles, each `s` larger on every side than the one before.
// Near the menu all of them overlap and the shadow is darkest: 8 layers at 0.009375 add up to just
// under 0.075. The radius grows with the spread, which keeps the corners concentric.
void menu_shadows(DrawList& out, const KitMenuLayout& l, int count, double s, double drop, double radius0, float alpha) {
    for (int i = 1; i <= count; ++i) {
        const double m = i * s;
        menu_fill(out, KitColor{0, 0, 0, alpha}, l.x - m, l.y - m + drop, l.right + m, l.bottom + m + drop, m + radius0);
    }
}

TextShape menu_text(std::string t, KitColor colour, double x, double y, double box, double size, std::uint32_t weight) {
    TextShape shape;
    shape.text = std::move(t);
    shape.color = colour;
    shape.x = float(x);
    shape.y = float(y);
    shape.box_height = float(box);
    shape.size = float(size);
    shape.weight = weight;
    return shape;
}

// Top, bottom and left inset of a visible row.
struct RowBox {
    double t, b, k;
};
// The same geometry as `menu_row_at`, so highlight and hit area agree; change both together. The
// bottom includes the row's hairline in a row list but not with a uniform pitch. `j` must not be
// below `l.first`.
RowBox row_box(const KitMenuLayout& l, std::size_t j, double h) {
    if (!l.rows.empty()) {
        const double t = l.y + l.inset + l.rows[j].first - l.rows[l.first].first;
        return {t, t + l.rows[j].second, l.inset};
    }
    const double t = l.y + h + double(j - l.first) * l.pitch;
    return {t, t + l.pitch - h, h};
}

}  // namespace

// Shapes are listed back to front: shadow, panel, then per row the fill, icon, text and divider,
// and the scroll thumb last. The layout must come from `place_dropdown_menu` with the same items
// and scale, since row indices and reserved widths are taken over from it.
DrawList paint_dropdown_menu(const std::vector<KitMenuItem>& items, const KitMenuLayout& l,
                             std::optional<std::size_t> current, std::optional<std::size_t> hovered,
                             const OverlayTheme& theme, double s, const IconSource& icons) {
    DrawList out;
    const double h = hairline(s);
    if (theme.soft_shadows) menu_shadows(out, l, 8, s, 2 * s, 4 * s, 0.009375f);
    out.push_back(RoundRectShape{theme[0], theme[1], float(h), menu_rect(l.x, l.y, l.right, l.bottom), float(4 * s)});
    const bool scrolling = l.visible < items.size();
    const bool icon_column = std::any_of(items.begin(), items.end(), [](const KitMenuItem& i) { return i.has_icon(); });
    // One icon anywhere indents every plain label, so that they line up.
    const double icon_w = icon_column ? grid(28, s) : 0.0;
    // The layout reports one visible row even without items, hence the bound by the item count.
    const std::size_t end = std::min(l.first + l.visible, items.size());
    for (std::size_t j = l.first; j < end; ++j) {
        const KitMenuItem& item = items[j];
        const auto [t, b, k] = row_box(l, j, h);
        // The last row in view, not in the list: it meets the panel's edge and gets no divider.
        const bool last = j + 1 >= l.first + l.visible;
        const double right = l.right - k - (scrolling ? grid(10, s) : 0.0);
        // Both modes put the line in the same place. For a row starting at 100 with h 1, a list
        // row of height 29 ends at 129 and its line starts at 128; with pitch 29 the row itself
        // ends at 128.
        const double divider = !l.rows.empty() ? b - h : b;
        if (item.kind == KitMenuItemKind::Header) {
            menu_fill(out, theme[21], l.x + k, t, right, last ? b : b - h);
            TextShape label = menu_text(ascii_upper(item.label), theme[22], l.x + k + 10 * s, t + grid(8, s), 13.33 * s,
                                   10 * s, 700);
            label.letter_spacing = float(0.5 * s);
            label.form = TextShape::Form::Spaced;
            out.push_back(std::move(label));
            if (!last) menu_fill(out, theme[20], l.x + k, divider, right, divider + h);
            // Headings skip the state colours below, so they never look hovered or current.
            continue;
        }
        std::optional<KitColor> row_fill;
        KitColor text_colour = theme[3];
        KitColor icon_tint = theme[27], caption_tint = theme[3];
        // Disabled wins over hovered, and hovered over current. An empty optional equals no index,
        // so without a pointer or a current row these cases don't apply.
        if (!item.enabled) {
            row_fill = theme[10];
            text_colour = icon_tint = caption_tint = theme[12];
        } else if (hovered == j) {
            row_fill = theme[6];
            text_colour = theme[9];
            // With soft shadows the icons keep their own tint on a highlighted row; otherwise they
            // take the text's colour.
            if (!theme.soft_shadows) icon_tint = caption_tint = theme[9];
        } else if (current == j) {
            row_fill = theme[18];
            text_colour = theme[19];
            if (!theme.soft_shadows) icon_tint = caption_tint = theme[19];
        }
        if (row_fill) menu_fill(out, *row_fill, l.x + k, t, right, b);
        if (item.has_icon()) {
            const std::uint32_t ih = icon_raster_height(20, s);
            push_icon(out, icons, item.icon, ih, icon_tint, std::round(l.x + k + 4 * s),
                      std::round((t + b) / 2 - double(ih) / 2));
        }
        // Text is laid out above the hairline in a list row, where `b` includes it.
        const double u = !last && !l.rows.empty() ? b - h : b;
        if (!item.caption) {
            TextShape label = menu_text(item.label, text_colour, l.x + k + 4 * s + icon_w, t, u - t, 12 * s, 400);
            if (item.font_preview) {
                // The label doubles as the family name, so each font is shown in its own face.
                label.family = item.label;
                label.form = TextShape::Form::Font;
            }
            out.push_back(std::move(label));
        } else {
            const std::uint32_t ih = icon_raster_height(16, s);
            const double ix = std::round(l.x + k + 4 * s);
            const double aspect = icons.aspect ? icons.aspect(item.caption_icon) : 1.0;
            push_icon(out, icons, item.caption_icon, ih, caption_tint, ix, std::round((t + u) / 2 - double(ih) / 2));
            // The caption starts after the icon's real raster width, so wide icons push it right.
            const double tx = ix + icon_raster_width(aspect, ih) + grid(6, s);
            out.push_back(menu_text(*item.caption, theme.soft_shadows ? theme[23] : text_colour, tx, t, u - t, 10 * s, 400));
        }
        if (!last) menu_fill(out, theme[20], l.x + k, divider, right, divider + h);
    }
    if (scrolling && !items.empty()) {
        const double g = grid(3, s);
        const double top = l.y + h + g, length = (l.bottom - h - g) - top;
        const double count = double(items.size());
        const double x0 = l.right - h - grid(10, s) + g, x1 = l.right - h - g;
        // The thumb covers the visible share of the track: 20 items with 10 visible from row 5
        // fill it from 25% to 75%. Half its width as radius rounds the ends fully.
        menu_fill(out, theme[24], x0, top + double(l.first) * length / count, x1,
             top + double(l.first + l.visible) * length / count, (x1 - x0) / 2);
    }
    return out;
}

// Works on row lists only, as `place_kit_menu` builds them; a layout without rows draws just the
// panel and its shadow.
DrawList paint_kit_menu(const std::vector<KitMenuItem>& items, const KitMenuLayout& l,
                        std::optional<std::size_t> hovered, const OverlayTheme& theme, double s,
                        const IconSource& icons) {
    DrawList out;
    const double h = hairline(s);
    if (theme.soft_shadows) menu_shadows(out, l, 12, s, 6 * s, 8 * s, 0.0125f);
    out.push_back(RoundRectShape{theme[0], theme[34], float(h), menu_rect(l.x, l.y, l.right, l.bottom), float(8 * s)});
    const std::size_t end = std::min(l.first + l.visible, std::min(items.size(), l.rows.size()));
    for (std::size_t j = l.first; j < end; ++j) {
        const KitMenuItem& item = items[j];
        const auto [t, b, k] = row_box(l, j, h);
        const double L = l.x + k, R = l.right - k;
        switch (item.kind) {
            case KitMenuItemKind::Header: {
                // Leaves out the gap that `place_kit_menu` adds above headings after the first
                // row. The test is on the list index, so the gap stays when such a heading is
                // scrolled to the top.
                const double top = j == 0 ? t : t + grid(4, s);
                menu_fill(out, theme[31], L, top, R, b);
                TextShape label =
                    menu_text(ascii_upper(item.label), theme[32], L + grid(12, s), top + grid(6, s), grid(12, s), 10 * s, 600);
                label.letter_spacing = float(0.8 * s);
                label.form = TextShape::Form::Spaced;
                out.push_back(std::move(label));
                break;
            }
            case KitMenuItemKind::Separator:
                menu_fill(out, theme[33], L, t + grid(6, s), R, t + grid(6, s) + h);
                break;
            case KitMenuItemKind::Item: {
                // Unlike in a dropdown, this is the last item of the list, not of the view,
                // because `place_kit_menu` leaves the hairline out of that row's height alone.
                const bool last_of_list = j + 1 == items.size();
                const double box_bottom = last_of_list ? b : b - h;
                KitColor colour = item.enabled ? theme[28] : theme[12];
                // A disabled item gets no highlight under the pointer.
                if (hovered == j && item.enabled) {
                    menu_fill(out, theme[29], L, t, R, box_bottom);
                    // The accent bar goes over the left edge of the fill, so it has to be listed
                    // after it.
                    menu_fill(out, theme[30], L, t, L + grid(2, s), box_bottom);
                    colour = theme.soft_shadows ? theme[28] : theme[9];
                }
                double tx = L + grid(12, s);
                if (item.has_icon()) {
                    const std::uint32_t ih = icon_raster_height(24, s);
                    push_icon(out, icons, item.icon, ih, colour, tx, std::round((t + box_bottom) / 2 - double(ih) / 2));
                    tx += grid(34, s);
                }
                // Only the value 1 draws the tick; other values show the plain label.
                out.push_back(menu_text(item.checked == 1 ? "✓ " + item.label : item.label, colour, tx, t, box_bottom - t,
                                   14 * s, 500));
                if (!last_of_list) menu_fill(out, theme[20], L, box_bottom, R, box_bottom + h);
                break;
            }
        }
    }
    if (l.visible < items.size() && !items.empty()) {
        // The track keeps `grid(8, s)` off the top and bottom, about the size of the panel's
        // rounded corners.
        const double g = grid(3, s), e = grid(8, s);
        const double top = l.y + e, length = (l.bottom - e) - top;
        const double count = double(items.size());
        const double x0 = l.right - grid(10, s) + g, x1 = l.right - g;
        menu_fill(out, theme[24], x0, top + double(l.first) * length / count, x1,
             top + double(l.first + l.visible) * length / count, (x1 - x0) / 2);
    }
    return out;
}

}  // namespace kg::addin::kit
