// Kit menu geometry: row heights, widths, placement, scrolling, hit-tests.
#include "src-pptx-com-addin/ui/kit/menu.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/utf8.h"
#include "src-pptx-com-addin/ui/kit/layout_lists.h"

namespace kg::addin::kit {

namespace {

// Counts code points, not bytes, because letter spacing is added once per character.
double character_count(std::string_view text) { return static_cast<double>(kg::count_scalars(text)); }

bool any_icon(const std::vector<KitMenuItem>& items) {
    return std::any_of(items.begin(), items.end(), [](const KitMenuItem& i) { return i.has_icon(); });
}

// One heading or caption is enough to give the whole dropdown a row list; otherwise `rows` stays
// empty and `pitch` places the rows. The other functions tell the two modes apart by
// `rows.empty()`.
bool uses_row_list(const std::vector<KitMenuItem>& items) {
    return std::any_of(items.begin(), items.end(),
                       [](const KitMenuItem& i) { return i.kind == KitMenuItemKind::Header || i.caption.has_value(); });
}

double row_end(const KitMenuLayout& l, std::size_t i) { return l.rows[i].first + l.rows[i].second; }

}  // namespace

// Settles the side and the visible row count first, since the width needs to know whether a scroll
// bar takes room, and the final position needs both width and height.
KitMenuLayout place_dropdown_menu(const std::vector<KitMenuItem>& items, const kg::Box& anchor,
                                  const kg::Box& work_area, double s, const MeasureText& measure,
                                  const IconSource& icons) {
    const double h = hairline(s);
    const bool icon = any_icon(items);
    KitMenuLayout l;
    l.inset = h;
    if (uses_row_list(items)) {
        // The hairline under each row is the divider; the last row has none.
        std::vector<MenuRowKind> kinds;
        for (const KitMenuItem& item : items)
            kinds.push_back(item.kind == KitMenuItemKind::Header ? MenuRowKind::Heading
                            : item.caption                      ? MenuRowKind::Icon
                                                                : MenuRowKind::Plain);
        l.rows = menu_row_positions(kinds, s, icon, h, 0);
    } else {
        // The pitch holds the row and the hairline under it.
        l.pitch = grid(icon ? 32 : 28, s) + h;
    }

    // Placement.
    const std::size_t n = std::max<std::size_t>(items.size(), 1);
    const double gap = grid(2, s);
    const double below = work_area.bottom - (anchor.bottom + gap);
    const double above = anchor.top - gap - work_area.top;
    double height = 0;
    if (!l.rows.empty()) {
        const double all = row_end(l, n - 1) + 2 * h;
        // Opens upwards only when the rows don't all fit below and there is more room above; a
        // menu too long for both sides takes the roomier one.
        l.flipped = above > below && all > below;
        // Half a pixel of slack keeps a row whose fractional end lies just past the edge.
        const double avail = (l.flipped ? above : below) + 0.5;
        std::size_t visible = 0;
        while (visible < n && row_end(l, visible) + 2 * h <= avail) ++visible;
        l.visible = std::clamp<std::size_t>(visible, 1, n);
        height = row_end(l, l.visible - 1) + 2 * h;
    } else {
        l.flipped = above > below && double(n) * l.pitch + h > below;
        const double space = l.flipped ? above : below;
        // Counts the rows for which rows × pitch + h stays within the space. With pitch 29, h 1
        // and space 100, 99 / 29 gives 3 rows, and the height becomes 88.
        const double fit = std::floor((h + space - 2 * h) / l.pitch);
        // A negative fit is raised to 0 before the unsigned cast, and one row is shown even where
        // there is no room.
        l.visible = std::clamp<std::size_t>(saturating_cast<std::size_t>(std::max(fit, 0.0)), 1, n);
        height = double(l.visible) * l.pitch + h;
    }

    // Width.
    double widest = 0;
    for (const KitMenuItem& item : items) {
        double w = 0;
        if (item.kind == KitMenuItemKind::Header) {
            const std::string upper = upper_ascii(item.label);
            w = measure(upper, 10 * s, 700) + 0.5 * s * character_count(upper) + 12 * s;
        } else if (item.caption) {
            // `icons.aspect` may be unset; the icon then counts as square.
            const double aspect = icons.aspect ? icons.aspect(item.caption_icon) : 1.0;
            w = measure(*item.caption, 10 * s, 400) + grid(6, s) +
                std::max(std::round(aspect * grid(16, s)), 1.0);
        } else {
            w = measure(item.label, 12 * s, 400);
        }
        widest = std::max(widest, w);
    }
    // The icon column and the scroll bar's strip widen the menu only when they are present.
    double width = widest + 8 * s + (icon ? grid(28, s) : 0.0) + (l.visible < items.size() ? grid(10, s) : 0.0) + 2 * h;
    width = std::min(std::ceil(width), grid(250, s));
    // Applied after the cap, so an anchor wider than `grid(250, s)` still sets the menu's width.
    width = std::max(width, anchor.right - anchor.left);

    l.y = l.flipped ? (anchor.top - gap) - height : anchor.bottom + gap;
    // The left edge follows the anchor, moves left to stay inside the right edge, and stops at the
    // work area's left: anchor 900, width 150 and right edge 1000 give 850. A menu wider than the
    // area runs over on the right.
    l.x = std::max(std::min(anchor.left, work_area.right - width), work_area.left);
    l.right = l.x + width;
    l.bottom = l.y + height;
    l.first = 0;
    return l;
}

// Stacks rows of differing heights, then places the menu at the point. `rows` holds the full list
// even when the height is cut to the work area; scrolling picks what shows.
KitMenuLayout place_kit_menu(const std::vector<KitMenuItem>& items, double x, double y, const kg::Box& work_area,
                             double s, const MeasureText& measure) {
    const double pad = grid(6, s), h = hairline(s);
    KitMenuLayout l;
    double offset = 0, widest = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const KitMenuItem& item = items[i];
        double height = 0;
        switch (item.kind) {
            case KitMenuItemKind::Separator: height = grid(12, s) + h; break;
            case KitMenuItemKind::Header: {
                // A heading further down carries an extra gap on top, which `paint_kit_menu`
                // leaves unfilled.
                height = grid(21, s) + (i > 0 ? grid(4, s) : 0.0);
                const std::string upper = upper_ascii(item.label);
                widest = std::max(widest, measure(upper, 10 * s, 600) + 0.8 * s * character_count(upper));
                break;
            }
            case KitMenuItemKind::Item:
                height = grid(item.has_icon() ? 32 : 25, s) + (i + 1 < items.size() ? h : 0.0);
                widest = std::max(widest, measure(item.label, 14 * s, 500) + (item.has_icon() ? grid(34, s) : 0.0));
                break;
        }
        l.rows.emplace_back(offset, height);
        offset += height;
    }
    const double width = std::ceil(2 * grid(12, s) + widest + 2 * pad);
    const double m = grid(5, s);
    const double height = std::min(2 * pad + offset, (work_area.bottom - work_area.top) - 2 * m);
    // Opens away from the point, or back across it when the far margin would be passed: at 950,
    // size 100, far 1000 and m 5, the start becomes 850. The near margin is applied last and wins
    // if both can't be kept.
    auto place = [m](double at, double size, double near, double far) {
        double start = at;
        if (at + size > far - m) start = at - size;
        return std::max(start, near + m);
    };
    l.x = place(x, width, work_area.left, work_area.right);
    l.y = place(y, height, work_area.top, work_area.bottom);
    l.right = l.x + width;
    l.bottom = l.y + height;
    l.flipped = y > l.y;
    l.inset = pad;
    // A provisional count: the call below recounts it from the rows, and needs `y`, `bottom` and
    // `inset` set by then.
    l.visible = items.empty() ? 0 : 1;
    scroll_menu_by(l, 0, items.size());
    return l;
}

// Adds whole rows until the next would pass the inner height, measured from the first row's top.
// The result is at least 1, even for an empty list or a first row taller than the menu.
std::size_t visible_menu_rows(const KitMenuLayout& l) {
    const std::size_t count = l.rows.size();
    if (count == 0 || l.first >= count) return 1;
    const double base = l.rows[std::min(l.first, count - 1)].first;
    const double avail = l.bottom - l.y - 2 * l.inset + 0.5;
    std::size_t visible = 0;
    for (std::size_t i = l.first; i < count && row_end(l, i) - base <= avail; ++i) ++visible;
    return std::max<std::size_t>(visible, 1);
}

void scroll_menu_by(KitMenuLayout& l, std::int64_t delta, std::size_t count) {
    // Signed, so a count below the visible rows gives a limit of 0 instead of wrapping. Ten rows
    // with four visible can start at 0 to 6; the visible count is the one from before the move.
    const std::int64_t limit = std::max<std::int64_t>(std::int64_t(count) - std::int64_t(l.visible), 0);
    const std::int64_t first = std::clamp<std::int64_t>(std::int64_t(l.first) + delta, 0, limit);
    l.first = std::size_t(first);
    if (!l.rows.empty()) l.visible = visible_menu_rows(l);
}

std::size_t scroll_menu_to_row(KitMenuLayout& l, std::size_t row) {
    if (row < l.first) l.first = row;
    else if (row >= l.first + l.visible) l.first = row + 1 < l.visible ? 0 : row + 1 - l.visible;
    if (l.rows.empty()) return l.first;
    l.visible = visible_menu_rows(l);
    // Rows differ in height, so fewer may fit from the new start. Each step drops one row from the
    // top; it ends at the latest when the wanted row is first, as one row always counts as
    // visible.
    while (!(row >= l.first && row < l.first + l.visible) && l.first < l.rows.size()) {
        l.first += 1;
        l.visible = visible_menu_rows(l);
    }
    return l.first;
}

// Looks only at rows scrolled into view and knows nothing of their kind, so headings, separators
// and disabled items are returned too; the caller has to sort them out.
std::optional<std::size_t> menu_row_at(const KitMenuLayout& l, double x, double y, double s) {
    const double h = hairline(s);
    for (std::size_t row = l.first; row < l.first + l.visible; ++row) {
        double top = 0, bottom = 0, inset = 0, slack = 0;
        if (!l.rows.empty()) {
            if (row >= l.rows.size()) break;
            top = l.y + l.inset + l.rows[row].first - l.rows[l.first].first;
            bottom = top + l.rows[row].second;
            inset = l.inset;
        } else {
            top = l.y + h + double(row - l.first) * l.pitch;
            bottom = top + l.pitch - h;
            inset = h;
            // A uniform row's height leaves out its hairline; the slack gives that line to the row
            // above, so no gap opens between rows. In a row list the height already holds it.
            slack = h;
        }
        if (y >= top && y < bottom + slack && x >= l.x + inset && x < l.right - inset) return row;
    }
    return std::nullopt;
}

}  // namespace kg::addin::kit
