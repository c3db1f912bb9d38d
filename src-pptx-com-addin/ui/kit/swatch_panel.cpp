/*
 * Lays out, hit-tests, steers by keyboard and paints a colour popup: titled groups of swatches in
 * rows of eight, a separator and a custom colour button. The layout is built at the origin and
 * then moved as a whole next to its anchor, so its rectangles share the coordinates of the anchor
 * and the work area. Its cell list is what the other functions work on: hit test and key handling
 * return indices into it, and the painter takes those indices back as hovered and focused. The
 * groups given to the painter must be the ones laid out, because cells and headers refer to them
 * by index.
 */
#include "src-pptx-com-addin/ui/kit/swatch_panel.h"

#include <algorithm>
#include <cmath>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::kit {

namespace {

kg::Box moved(kg::Box r, double dx, double dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// A positive `grow` widens the rectangle by that amount on all four sides.
KitRect kit_rect(const kg::Box& r, double grow = 0) {
    return KitRect{float(r.left - grow), float(r.top - grow), float(r.right + grow), float(r.bottom + grow)};
}

// Turns an sRGB channel from 0 to 1 into linear light, with the straight segment used near black;
// 0.5 becomes about 0.21.
double channel_luminance(double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// A swatch's colour by the hex rule of the colour texts (trimmed, any
// leading "#" removed, six hex digits); black when unreadable.
KitColor swatch_colour(std::string_view text) {
    const std::optional<std::array<float, 4>> rgba = popups::hex_color_to_rgba(text);
    if (!rgba) return KitColor{0, 0, 0, 1};
    return KitColor{(*rgba)[0], (*rgba)[1], (*rgba)[2], (*rgba)[3]};
}

}  // namespace

SwatchPanelLayout layout_swatch_panel(const std::vector<SwatchGroup>& groups, const kg::Box& anchor,
                                      const kg::Box& work_area, double s) {
    SwatchPanelLayout l;
    const double b = std::max(grid(1, s), 1.0), inset = b + grid(8, s), right = inset + grid(165, s);
    const double gap = grid(6, s), pitch = grid(21, s), size = grid(18, s);
    double y = inset;
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const SwatchGroup& group = groups[g];
        // A skipped group takes no space, yet `g` still counts it, so the stored indices stay
        // valid for the caller's list.
        if (group.swatches.empty() && !group.show_when_empty) continue;
        const kg::Box title{inset, y + gap, right, y + gap + grid(13, s)};
        double row_top = title.bottom + grid(3, s);
        if (group.swatches.empty()) {
            l.headers.push_back(SwatchHeader{title, g, kg::Box{inset, row_top, right, row_top + pitch}});
            y = row_top + pitch + gap;
            continue;
        }
        l.headers.push_back(SwatchHeader{title, g, std::nullopt});
        for (std::size_t i = 0; i < group.swatches.size(); ++i) {
            const std::size_t row = i / 8, col = i % 8;
            // A new row starts at every eighth swatch. A banded group also gets a gap before its
            // second and third rows, which sets the first two rows apart; later rows follow at the
            // plain pitch.
            if (col == 0 && row > 0) {
                row_top += pitch;
                if (group.banded && (row == 1 || row == 2)) row_top += gap;
            }
            // The whole offset is rounded, not the step, so errors do not add up: at scale 1.25
            // column 7 stands at 184, where seven steps of 26 would give 182.
            const double x = inset + std::round(21 * double(col) * s);
            l.cells.push_back(SwatchCell{false, g, i, kg::Box{x, row_top, x + size, row_top + size}});
        }
        y = row_top + size + gap;
    }
    l.separator = kg::Box{inset, y + grid(4, s), right, y + grid(4, s) + b};
    const double button_top = l.separator.bottom + grid(4, s);
    // The custom button is always the last cell, and the height below relies on that. Its group
    // and swatch numbers are mere fillers; the painter checks `custom` before reading them.
    l.cells.push_back(SwatchCell{true, 0, 0, kg::Box{inset, button_top, right, button_top + grid(34, s) + 2 * b}});
    const double width = grid(165, s) + 2 * inset;
    const double height = l.cells.back().rect.bottom + grid(8, s) + b;

    const double anchor_gap = grid(2, s);
    // The panel lines up with the anchor's left edge, is pulled back if it would pass the right of
    // the work area, and keeps to the left edge if it is too wide for both.
    const double left = std::max(std::min(anchor.left, work_area.right - width), work_area.left);
    double top = std::min(anchor.bottom + anchor_gap, std::max(work_area.bottom - height, work_area.top));
    const double below = work_area.bottom - (anchor.bottom + anchor_gap);
    const double above = anchor.top - anchor_gap - work_area.top;
    // It opens above only if it does not fit below and there is more room above. A panel 200 high
    // with 150 below and 300 above flips; with only 120 above it stays on the lower side and is
    // shifted up to fit, over the anchor if need be.
    if (height > below && below < above) {
        top = std::max(anchor.top - anchor_gap - height, work_area.top);
        l.opened_above = true;
    }
    l.panel = kg::Box{left, top, left + width, top + height};
    for (SwatchCell& c : l.cells) c.rect = moved(c.rect, left, top);
    for (SwatchHeader& h : l.headers) {
        h.title = moved(h.title, left, top);
        if (h.placeholder) h.placeholder = moved(*h.placeholder, left, top);
    }
    l.separator = moved(l.separator, left, top);
    return l;
}

std::optional<std::size_t> swatch_cell_at(const SwatchPanelLayout& layout, double x, double y) {
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const kg::Box& r = layout.cells[i].rect;
        // Right and bottom edges are excluded, so a point on an edge shared by two cells would hit
        // only one; points in the gaps hit none.
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return i;
    }
    return std::nullopt;
}

SwatchKeyResult swatch_panel_key(const std::vector<SwatchCell>& cells, std::optional<std::size_t> focus, SwatchKey key) {
    using Kind = SwatchKeyResult::Kind;
    auto first = [&]() { return SwatchKeyResult{Kind::Focus, cells.empty() ? std::nullopt : std::optional<std::size_t>(0)}; };
    switch (key) {
        case SwatchKey::Previous:
        case SwatchKey::Next: {
            if (!focus) return first();
            // Signed arithmetic lets a step back from cell 0 reach -1 and be clamped to 0; the
            // focus stops at both ends and does not wrap.
            const std::int64_t next = std::int64_t(*focus) + (key == SwatchKey::Next ? 1 : -1);
            return {Kind::Focus, std::size_t(std::clamp<std::int64_t>(next, 0, std::int64_t(cells.size()) - 1))};
        }
        case SwatchKey::Up:
        case SwatchKey::Down: {
            if (!focus || *focus >= cells.size()) return first();
            const kg::Box& at = cells[*focus].rect;
            const bool down = key == SwatchKey::Down;
            // First the nearest row in the chosen direction is found by its top. Comparing tops
            // exactly works because the layout gives all cells of a row the same value and moves
            // them alike.
            std::optional<double> row;
            for (const SwatchCell& c : cells) {
                const double t = c.rect.top;
                if (down ? t > at.top : t < at.top)
                    if (!row || (down ? t < *row : t > *row)) row = t;
            }
            // There is no further row, so the focus stays where it is.
            if (!row) return {Kind::Focus, focus};
            const double cx = (at.left + at.right) / 2;
            std::optional<std::size_t> best;
            double best_d = 0;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                if (cells[i].rect.top != *row) continue;
                const double d = std::fabs((cells[i].rect.left + cells[i].rect.right) / 2 - cx);
                // The cell whose middle is nearest horizontally wins, and the strict comparison
                // gives a tie to the earlier one. From the wide custom button, Up therefore lands
                // near the middle of the last swatch row.
                if (!best || d < best_d) best = i, best_d = d;
            }
            return {Kind::Focus, best};
        }
        case SwatchKey::First: return cells.empty() ? SwatchKeyResult{Kind::Focus, focus} : SwatchKeyResult{Kind::Focus, 0};
        case SwatchKey::Last:
            return cells.empty() ? SwatchKeyResult{Kind::Focus, focus} : SwatchKeyResult{Kind::Focus, cells.size() - 1};
        // Without a focused cell there is nothing to choose, so the panel closes.
        case SwatchKey::Activate: return focus ? SwatchKeyResult{Kind::Activate, focus} : SwatchKeyResult{Kind::Close, std::nullopt};
        case SwatchKey::Cancel: return {Kind::Close, std::nullopt};
        case SwatchKey::Other: break;
    }
    return {Kind::NotHandled, std::nullopt};
}

DrawList color_swatch_panel(const std::vector<SwatchGroup>& groups, const SwatchPanelLayout& layout,
                            const std::optional<std::string>& current, std::optional<std::size_t> hovered,
                            std::optional<std::size_t> focused, const OverlayTheme& theme, double s,
                            const IconSource& icons) {
    DrawList out;
    const bool builtin = theme.soft_shadows;
    const double w = std::max(grid(1, s), 1.0);
    auto text = [&](std::string t, KitColor colour, double x, double y, double box, double size, std::uint32_t weight,
                    bool centred) {
        TextShape shape;
        shape.text = std::move(t);
        shape.color = colour;
        shape.x = float(x);
        shape.y = float(y);
        shape.box_height = float(box);
        shape.size = float(size);
        shape.weight = weight;
        shape.centred = centred;
        out.push_back(std::move(shape));
    };
    if (builtin)
        for (int i = 1; i <= 8; ++i) {
            const kg::Box r = layout.panel;
            out.push_back(RoundRectShape{KitColor{0, 0, 0, 0.009375f}, std::nullopt, 0,
                                         KitRect{float(r.left - i * s), float(r.top - i * s + 2 * s), float(r.right + i * s),
                                                 float(r.bottom + i * s + 2 * s)},
                                         float((i + 4) * s)});
        }
    out.push_back(RoundRectShape{theme[0], theme[1], float(w), kit_rect(layout.panel), float(4 * s)});
    for (const SwatchHeader& h : layout.headers) {
        const std::string& name = h.group < groups.size() ? groups[h.group].name : std::string();
        text(name, builtin ? theme[2] : theme[3], h.title.left, h.title.top, h.title.bottom - h.title.top, 11 * s, 600, false);
        if (h.placeholder) {
            text("No " + ascii_lower(name) + " available", builtin ? KitColor::rgb(0x999999) : theme[12], h.placeholder->left + 4 * s,
                 h.placeholder->top + 4 * s, (h.placeholder->bottom - h.placeholder->top) - 8 * s, 10 * s, 400, false);
        }
    }
    // Both colours are normalised before they are compared, so two spellings of one colour can
    // match. If the current text cannot be normalised, no swatch is marked.
    const auto current_hex = current ? popups::normalize_color_text(*current) : std::nullopt;
    for (std::size_t i = 0; i < layout.cells.size(); ++i) {
        const SwatchCell& cell = layout.cells[i];
        const bool hover = hovered == i;
        if (!cell.custom) {
            const std::string& swatch =
                cell.group < groups.size() && cell.swatch < groups[cell.group].swatches.size() ? groups[cell.group].swatches[cell.swatch]
                                                                                               : std::string();
            const KitColor colour = swatch_colour(swatch);
            const bool is_current = current_hex && popups::normalize_color_text(swatch) == current_hex;
            // The current swatch does not grow under the pointer; its tick already sets it apart.
            const bool grow = hover && !is_current;
            const KitColor stroke = grow ? (builtin ? KitColor{0, 0, 0, 1} : theme[6]) : (builtin ? KitColor::rgb(0xDDDDDD) : theme[3]);
            out.push_back(RoundRectShape{colour, stroke, float(w), kit_rect(cell.rect, grow ? 0.9 * s : 0.0), float(2 * s)});
            if (is_current) {
                // Relative luminance decides the tick's colour: pure red gives 0.21 and a white
                // tick, pure green 0.72 and a black one.
                const double lum = 0.2126 * channel_luminance(colour.r) + 0.7152 * channel_luminance(colour.g) +
                                   0.0722 * channel_luminance(colour.b);
                text("✓", lum < 0.5 ? KitColor{1, 1, 1, 1} : KitColor{0, 0, 0, 1}, (cell.rect.left + cell.rect.right) / 2,
                     cell.rect.top, cell.rect.bottom - cell.rect.top, 12 * s, 700, true);
            }
        } else {
            out.push_back(RoundRectShape{hover ? theme[6] : theme[4], theme[5], float(w), kit_rect(cell.rect), float(4 * s)});
            static constexpr const char* kLabel = "Custom Color...";
            const double icon = grid(16, s), gap = grid(6, s);
            // The label's width is estimated at half the font size per character, 15 × 5.5 = 82.5
            // at scale 1, so that icon and label can be centred together without measuring text.
            const double label_w = double(std::char_traits<char>::length(kLabel)) * 11 * s * 0.5;
            const double x = (cell.rect.left + cell.rect.right) / 2 - (icon + gap + label_w) / 2;
            const KitColor tint = hover ? theme[9] : builtin ? KitColor::rgb(0x666666) : theme[3];
            push_icon(out, icons, IconId(toolbar::IconKind::Eyedropper), std::uint32_t(icon), tint, std::round(x),
                      std::round((cell.rect.top + cell.rect.bottom) / 2 - icon / 2));
            text(kLabel, hover ? theme[9] : theme[3], x + icon + gap, cell.rect.top, cell.rect.bottom - cell.rect.top, 11 * s,
                 400, false);
        }
        // The ring is drawn outside the cell, so it does not cover the swatch's colour or its
        // tick.
        if (focused == i)
            out.push_back(RoundRectShape{std::nullopt, theme[17], float(2 * s), kit_rect(cell.rect, 2 * w), float(4 * s)});
    }
    out.push_back(RoundRectShape{builtin ? KitColor::rgb(0xE8E8E8) : theme[3], std::nullopt, 0, kit_rect(layout.separator), 0});
    return out;
}

}  // namespace kg::addin::kit
