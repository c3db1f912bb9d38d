/*
 * Orders bars and labels into a grid of columns and marks, and places paired handles at the ends
 * of columns or single marks. The range function groups candidates by column index, sorts both
 * directions by position, finds the two marks in that grid and hands the block between them to the
 * selection helpers. The two anchor functions differ in the box they measure, a whole column or
 * one bar, and share one routine that turns a box into two anchors. No state is kept between
 * calls, but the grid holds pointers into the caller's element vector, which must stay unchanged
 * while they are used.
 */
#include "src-pptx-com-addin/ui-model/overlay/targets/gap_anchors.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "src-pptx-com-addin/ui-model/overlay/elements/element_queries.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"

namespace kg::addin::overlay {

namespace {

constexpr std::uint8_t kSegmentKind = 1;  // bars, columns, waterfall and Mekko segments
// Centres at most this far apart along the category axis count as one stack.
constexpr double kSameCentre = 0.5;

double centre_x(const OverlayElement& e) { return e.x + e.width / 2; }
double centre_y(const OverlayElement& e) { return e.y + e.height / 2; }
// The centre along the category axis, which is y for horizontal bars.
double along(const OverlayElement& e, bool horizontal) { return horizontal ? centre_y(e) : centre_x(e); }

bool is_selected(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Marks within a column from the lowest up (columns) or left to right (bars).
bool mark_before(const OverlayElement* a, const OverlayElement* b, bool horizontal) {
    const double da = along(*a, horizontal), db = along(*b, horizontal);
    // Clustered marks sort along the category axis, stacked ones along the value axis. For
    // columns, centres 100 and 100.3 count as stacked, so the mark with centre y 200 comes before
    // the one at 150, because y grows downwards.
    if (std::fabs(da - db) > kSameCentre) return da < db;
    return horizontal ? centre_x(*a) < centre_x(*b) : centre_y(*a) > centre_y(*b);
}

// (column position, position in the column) of the mark with e's id.
std::optional<std::pair<std::size_t, std::size_t>> grid_position(const ElementGroups& columns,
                                                                 const std::vector<std::uint32_t>& order,
                                                                 const OverlayElement& e) {
    if (!e.column_index) return std::nullopt;
    const auto at = std::find(order.begin(), order.end(), *e.column_index);
    if (at == order.end()) return std::nullopt;
    // `order` holds exactly the keys of `columns`, so `at` finds the entry.
    const std::vector<const OverlayElement*>& marks = columns.at(*at);
    for (std::size_t k = 0; k < marks.size(); ++k)
        if (marks[k]->id == e.id) return std::pair{std::size_t(at - order.begin()), k};
    // The column exists, but no candidate in it carries this id.
    return std::nullopt;
}

// Both anchors sit halfway along the value direction, on the box's two category-axis ends. A
// column box from (10, 20) to (30, 100) gives (10, 60) with side 0 and (30, 60) with side 1.
void push_pair(std::vector<GapAnchor>& out, const std::string& id, std::uint32_t column, double x0, double y0,
               double x1, double y1, bool horizontal) {
    const double mid_x = (x0 + x1) / 2, mid_y = (y0 + y1) / 2;
    if (horizontal) {
        out.push_back({id, mid_x, y0, column, 2});
        out.push_back({id, mid_x, y1, column, 3});
    } else {
        out.push_back({id, x0, mid_y, column, 0});
        out.push_back({id, x1, mid_y, column, 1});
    }
}

}  // namespace

std::optional<std::vector<const OverlayElement*>> grid_range(const std::vector<OverlayElement>& candidates,
                                                             const OverlayElement& a, const OverlayElement& b,
                                                             bool horizontal) {
    // The columns (grouped by category), each's marks in stacking order,
    // and the columns in their order along the category axis.
    ElementGroups columns;
    // Elements without a column index cannot take part in the grid.
    for (const OverlayElement& e : candidates)
        if (e.column_index) columns[*e.column_index].push_back(&e);
    std::vector<std::uint32_t> order;
    for (auto& [index, marks] : columns) {
        // The stable sort leaves marks that compare equal in candidate order.
        std::stable_sort(marks.begin(), marks.end(),
                         [horizontal](const OverlayElement* x, const OverlayElement* y) { return mark_before(x, y, horizontal); });
        order.push_back(index);
    }
    const SelectionAxis axis = horizontal ? SelectionAxis::Y : SelectionAxis::X;
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return group_order(x, y, columns, axis); });
    const auto pa = grid_position(columns, order, a), pb = grid_position(columns, order, b);
    if (!pa || !pb) return std::nullopt;
    // The marks may be given in either order: grid positions (3, 0) and (1, 2) give columns 1 to 3
    // and positions 0 to 2.
    const auto [c0, c1] = std::minmax(pa->first, pb->first);
    const auto [k0, k1] = std::minmax(pa->second, pb->second);
    return elements_in_key_and_position_range(columns, order, c0, c1, k0, k1);
}

std::vector<GapAnchor> column_gap_anchors(const std::vector<OverlayElement>& elements,
                                          const std::vector<std::string>& selected_ids, bool horizontal) {
    // Several selected bars can share a column, so duplicates are dropped to get one anchor pair
    // per column.
    std::vector<std::uint32_t> columns = point_indices_of_listed_bars(elements, selected_ids);
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    std::vector<GapAnchor> out;
    for (const std::uint32_t c : columns) {
        // The box starts inverted at infinity so the first bar sets it. `fmin` and `fmax` pass
        // over a NaN coordinate.
        double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
        const OverlayElement* first = nullptr;
        const OverlayElement* first_selected = nullptr;
        // Unselected bars of the column widen the box too, since the handles belong to the whole
        // stack.
        for (const OverlayElement* e : kind1_at_point(elements, c)) {
            x0 = std::fmin(x0, e->x);
            y0 = std::fmin(y0, e->y);
            x1 = std::fmax(x1, e->x + e->width);
            y1 = std::fmax(y1, e->y + e->height);
            if (!first) first = e;
            if (!first_selected && is_selected(selected_ids, e->id)) first_selected = e;
        }
        // A column without bars leaves the bounds infinite and is skipped, which also ensures that
        // `first` is not null below.
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) continue;
        push_pair(out, (first_selected ? first_selected : first)->id, c, x0, y0, x1, y1, horizontal);
    }
    return out;
}

std::vector<GapAnchor> element_gap_anchors(const std::vector<OverlayElement>& elements,
                                           const std::vector<std::string>& selected_ids, bool horizontal) {
    std::vector<GapAnchor> out;
    for (const OverlayElement& e : elements) {
        // Only segments get gap handles, even if other selected elements share the list.
        if (e.kind != kSegmentKind || !is_selected(selected_ids, e.id)) continue;
        push_pair(out, e.id, e.column_index.value_or(0), e.x, e.y, e.x + e.width, e.y + e.height, horizontal);
    }
    return out;
}

}  // namespace kg::addin::overlay
