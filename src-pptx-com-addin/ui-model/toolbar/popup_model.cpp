// Popup rows from menu rows, and keyboard navigation of menus and panels.
#include "src-pptx-com-addin/ui-model/toolbar/popup_model.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_case.h"
#include "src-pptx-com-addin/ui-model/toolbar/icon_ids.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/geometry_steps.h"

namespace kg::addin::toolbar {

namespace {

using Kind = MenuNavResult::Kind;

// Short name for scan, page and menu_type_ahead. In next_selectable_wrapping, panel_vertical_move
// and panel_nav the parameter `selectable`, a list of flags, hides it.
bool selectable(const KitMenuItem& row) { return menu_row_selectable(row); }

// A move that finds no row leaves the highlight where it was. NoHighlight differs from NotHandled:
// the key was taken, there was just nothing to highlight.
MenuNavResult keep(std::optional<std::size_t> current) {
    return current ? MenuNavResult{Kind::Highlight, *current} : MenuNavResult{Kind::NoHighlight, 0};
}

// Turns the search result of a move key into a navigation result, so a search may answer nullopt
// without the highlight being lost.
MenuNavResult found_or_keep(std::optional<std::size_t> found, std::optional<std::size_t> current) {
    return found ? MenuNavResult{Kind::Highlight, *found} : keep(current);
}

// The first selectable row from `from` walking by `step` (no wrap).
std::optional<std::size_t> scan(const std::vector<KitMenuItem>& rows, std::ptrdiff_t from, int step) {
    // The index is signed so that walking up ends at -1 instead of wrapping to a huge number. A
    // start outside the list (-1, or one past the last row) skips the loop and gives nullopt, so
    // callers need no check for an empty list.
    for (std::ptrdiff_t i = from; i >= 0 && i < std::ptrdiff_t(rows.size()); i += step)
        if (selectable(rows[std::size_t(i)])) return std::size_t(i);
    return std::nullopt;
}

// Walks from the row after (or before) `current` counting selectable rows
// up to the page size; the last one passed.
std::optional<std::size_t> page(const std::vector<KitMenuItem>& rows, std::optional<std::size_t> current,
                                std::size_t page_size, int step) {
    // Without a current row, paging down starts at the first row and paging up at the last, and
    // that row is itself counted.
    std::ptrdiff_t i = current ? std::ptrdiff_t(*current) + step : (step > 0 ? 0 : std::ptrdiff_t(rows.size()) - 1);
    std::optional<std::size_t> last;
    std::size_t count = 0;
    // Separators, headers and disabled rows are stepped over without counting. With five
    // selectable rows, current 0 and page size 3, rows 1, 2 and 3 are counted and 3 is returned;
    // from current 3 only row 4 is left, so 4 is returned.
    for (; i >= 0 && i < std::ptrdiff_t(rows.size()) && count < page_size; i += step)
        if (selectable(rows[std::size_t(i)])) {
            last = std::size_t(i);
            ++count;
        }
    return last;
}

double centre_x(const ButtonRect& r) { return (r.left + r.right) / 2; }
double centre_y(const ButtonRect& r) { return (r.top + r.bottom) / 2; }

}  // namespace

// Converts each JSON row leniently: a missing member or one of the wrong type counts as absent,
// never as an error. The two returned lists have equal length, and the second leads from a popup
// row back to its JSON row, which is needed because some rows are dropped.
std::pair<std::vector<KitMenuItem>, std::vector<std::size_t>> popup_rows_from_menu(const std::vector<Json>& rows) {
    std::vector<KitMenuItem> out;
    std::vector<std::size_t> positions;
    // The pointer refers into the JSON row, so it holds only while `rows` is unchanged; nullptr
    // stands for absent or not a string.
    auto text_of = [](const Json& row, const char* key) -> const std::string* {
        if (!row.is_object()) return nullptr;
        const auto it = row.find(key);
        return it != row.end() && it->is_string() ? &it->get_ref<const std::string&>() : nullptr;
    };
    auto bool_of = [](const Json& row, const char* key) -> std::optional<bool> {
        if (!row.is_object()) return std::nullopt;
        const auto it = row.find(key);
        return it != row.end() && it->is_boolean() ? std::optional(it->get<bool>()) : std::nullopt;
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Json& row = rows[i];
        const std::string* kind = text_of(row, "kind");
        KitMenuItem item;
        if (kind && *kind == "separator") {
            // A separator directly before a header is dropped. Item, separator, header, item thus
            // gives three rows with positions 0, 2 and 3.
            if (i + 1 < rows.size() && bool_of(rows[i + 1], "header") == true) continue;
            item.kind = KitMenuItemKind::Separator;
            item.enabled = false;
        } else {
            const auto header = bool_of(row, "header");
            item.kind = header == true ? KitMenuItemKind::Header : KitMenuItemKind::Item;
            // A row without a boolean `enabled` is disabled, and a header is disabled even when
            // its JSON says otherwise.
            item.enabled = header != true && bool_of(row, "enabled") == true;
            // An icon name that named_icon_index does not know leaves the row's icon at its
            // default.
            if (const std::string* icon = text_of(row, "iconName"))
                if (auto index = named_icon_index(*icon)) item.icon = named_icon(*index);
            if (const std::string* label = text_of(row, "label")) item.label = *label;
            // 1 is checked, 0 unchecked and 2 a row that is no check row; `checked` is read only
            // when the kind is "check".
            item.checked = kind && *kind == "check" ? (bool_of(row, "checked") == true ? 1 : 0) : 2;
        }
        out.push_back(std::move(item));
        positions.push_back(i);
    }
    return {std::move(out), std::move(positions)};
}

bool menu_row_selectable(const KitMenuItem& row) { return row.enabled && row.kind == KitMenuItemKind::Item; }

// A page of one row with no current row is the first selectable row from the top.
std::optional<std::size_t> menu_first_selectable(const std::vector<KitMenuItem>& rows) {
    return page(rows, std::nullopt, 1, +1);
}

// Searches from the row after the current one, round the end and back to the current row last, so
// typing the same letter again moves through all rows that begin with it. With four rows and
// current 2 the order is 3, 0, 1, 2.
std::optional<std::size_t> menu_type_ahead(const std::vector<KitMenuItem>& rows, std::optional<std::size_t> current,
                                           std::string_view typed) {
    // The modulo below needs at least one row.
    if (rows.empty()) return std::nullopt;
    const std::string prefix = unicode_full_lower(typed);
    const std::size_t start = current ? *current + 1 : 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        const std::size_t i = (start + k) % rows.size();
        if (selectable(rows[i]) && unicode_full_lower(rows[i].label).starts_with(prefix)) return i;
    }
    return std::nullopt;
}

// Moves stop at the ends of the list instead of wrapping, and a move without a target keeps the
// highlight.
MenuNavResult menu_nav(const std::vector<KitMenuItem>& rows, std::optional<std::size_t> current, std::size_t page_size,
                       MenuNav code, std::string_view typed) {
    const std::ptrdiff_t last = std::ptrdiff_t(rows.size()) - 1;
    switch (code) {
        case MenuNav::Next: return found_or_keep(scan(rows, current ? std::ptrdiff_t(*current) + 1 : 0, +1), current);
        case MenuNav::Previous:
            return found_or_keep(scan(rows, current ? std::ptrdiff_t(*current) - 1 : last, -1), current);
        case MenuNav::First: return found_or_keep(scan(rows, 0, +1), current);
        case MenuNav::Last: return found_or_keep(scan(rows, last, -1), current);
        // A page size of 0 would count no rows and the key would do nothing, so a page is at least
        // one row.
        case MenuNav::PageDown: return found_or_keep(page(rows, current, std::max<std::size_t>(page_size, 1), +1), current);
        case MenuNav::PageUp: return found_or_keep(page(rows, current, std::max<std::size_t>(page_size, 1), -1), current);
        // The current row is handed back as given, without testing menu_row_selectable; with no
        // current row the key is left unhandled.
        case MenuNav::Activate: return current ? MenuNavResult{Kind::Activate, *current} : MenuNavResult{Kind::NotHandled, 0};
        case MenuNav::Close: return {Kind::Close, 0};
        case MenuNav::Character: {
            const auto found = menu_type_ahead(rows, current, typed);
            // Unlike a move key, a character that matches no row is reported as not handled.
            return found ? MenuNavResult{Kind::Highlight, *found} : MenuNavResult{Kind::NotHandled, 0};
        }
        case MenuNav::Other: break;
    }
    return {Kind::NotHandled, 0};
}

std::optional<std::size_t> next_selectable_wrapping(const std::vector<bool>& selectable,
                                                    std::optional<std::size_t> current, int step) {
    const std::ptrdiff_t n = std::ptrdiff_t(selectable.size());
    if (n == 0) return std::nullopt;
    // Only the sign of `step` counts, and 0 walks forwards.
    const std::ptrdiff_t s = step < 0 ? -1 : 1;
    // Without a current entry the walk starts just outside the list, so its first step lands on
    // entry 0 going forwards or n-1 going backwards.
    const std::ptrdiff_t start = current ? std::ptrdiff_t(*current) : (s > 0 ? -1 : n);
    // Running k up to n visits the current entry last, so the only selectable entry finds itself
    // again.
    for (std::ptrdiff_t k = 1; k <= n; ++k) {
        // The remainder of a negative number is negative in C++, hence the added n and second
        // modulo. With n 5, going back from 0: -1 % 5 is -1, plus 5 is 4.
        const std::ptrdiff_t i = (((start + k * s) % n) + n) % n;
        if (selectable[std::size_t(i)]) return std::size_t(i);
    }
    return std::nullopt;
}

std::optional<std::size_t> panel_vertical_move(const std::vector<ButtonRect>& buttons, const std::vector<bool>& selectable,
                                               std::size_t current, bool down) {
    if (current >= buttons.size()) return std::nullopt;
    const ButtonRect& c = buttons[current];
    // A quarter of the current button's height is the tolerance for what counts as the same row,
    // both here and in the search below.
    const double cx = centre_x(c), cy = centre_y(c), q = (c.bottom - c.top) / 4;
    std::vector<double> ys = row_centres_beyond(buttons, cy, q, down);
    std::stable_sort(ys.begin(), ys.end());
    // Puts the row nearest to the current button first in either direction.
    if (!down) std::reverse(ys.begin(), ys.end());
    std::vector<double> rows;
    // Merges the centres of buttons standing side by side into one row. With q 6, the centres 40,
    // 42 and 70 give the rows 40 and 70.
    for (double y : ys)
        if (rows.empty() || std::fabs(y - rows.back()) > q) rows.push_back(y);
    std::vector<overlay::RowItem> items;
    for (std::size_t i = 0; i < buttons.size() && i < selectable.size(); ++i)
        items.push_back({buttons[i].left, buttons[i].top, buttons[i].right, buttons[i].bottom, bool(selectable[i])});
    return overlay::nearest_in_next_row(rows, items, q, cx);
}

std::vector<double> row_centres_beyond(const std::vector<ButtonRect>& rows, double current_centre, double quarter,
                                       bool down) {
    std::vector<double> out;
    for (const ButtonRect& b : rows) {
        const double m = (b.top + b.bottom) / 2;
        // The margin keeps buttons of the current row, whose centres may differ slightly, from
        // counting as another row.
        if (down ? m > current_centre + quarter : m < current_centre - quarter) out.push_back(m);
    }
    return out;
}

// Tab and the left and right arrows wrap round the panel, while up and down follow the buttons'
// geometry and keep the highlight when no row lies beyond. `selectable` and `buttons` are parallel
// lists.
MenuNavResult panel_nav(const std::vector<bool>& selectable, const std::vector<ButtonRect>& buttons,
                        std::optional<std::size_t> current, PanelNav code) {
    auto first = [&]() -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < selectable.size(); ++i)
            if (selectable[i]) return i;
        return std::nullopt;
    };
    auto last = [&]() -> std::optional<std::size_t> {
        // Tests before decrementing, so the unsigned index never goes below 0 and an empty list is
        // left at once.
        for (std::size_t i = selectable.size(); i-- > 0;)
            if (selectable[i]) return i;
        return std::nullopt;
    };
    switch (code) {
        case PanelNav::Tab:
        case PanelNav::Right: return found_or_keep(next_selectable_wrapping(selectable, current, +1), current);
        case PanelNav::ShiftTab:
        case PanelNav::Left: return found_or_keep(next_selectable_wrapping(selectable, current, -1), current);
        case PanelNav::Up:
        case PanelNav::Down:
            // With nothing highlighted there is no box to measure from, so Up enters the panel at
            // its last selectable button and Down at its first.
            if (!current) return found_or_keep(code == PanelNav::Up ? last() : first(), current);
            return found_or_keep(panel_vertical_move(buttons, selectable, *current, code == PanelNav::Down), current);
        case PanelNav::Home: return found_or_keep(first(), current);
        case PanelNav::End: return found_or_keep(last(), current);
        case PanelNav::Activate: return current ? MenuNavResult{Kind::Activate, *current} : MenuNavResult{Kind::NotHandled, 0};
        case PanelNav::Close: return {Kind::Close, 0};
        case PanelNav::Other: break;
    }
    return {Kind::NotHandled, 0};
}

}  // namespace kg::addin::toolbar
