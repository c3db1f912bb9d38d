/*
 * Orders element groups along an axis and finds an element inside the range spanned by two others.
 * group_order compares mean box centres and falls back to the group number; element_between reads
 * a series and a column from each element and tests both with index_between.
 */
#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kg::addin::overlay {

namespace {

// An empty group gives 0 / 0, which is NaN, so group_order puts it last.
double plan_steps_mean_centre(const std::vector<const OverlayElement*>& group, SelectionAxis axis) {
    double sum = 0;
    for (const OverlayElement* e : group)
        sum += axis == SelectionAxis::X ? e->x + e->width * 0.5 : e->y + e->height * 0.5;
    return sum / static_cast<double>(group.size());
}

// The total order of floats: -0 before +0, NaN after every number.
int plan_steps_total_compare(double a, double b) {
    // Plain < is false both ways for a NaN, which would make it tie with every number and break
    // the consistent order a sort needs.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) == std::isnan(b) ? 0 : (std::isnan(a) ? 1 : -1);
    if (a < b) return -1;
    if (b < a) return 1;
    if (std::signbit(a) != std::signbit(b)) return std::signbit(a) ? -1 : 1;
    return 0;
}

}  // namespace

bool group_order(std::uint32_t a, std::uint32_t b, const ElementGroups& groups, SelectionAxis axis) {
    const int c = plan_steps_total_compare(plan_steps_mean_centre(groups.at(a), axis),
                                           plan_steps_mean_centre(groups.at(b), axis));
    // The group number settles ties, so two different groups never compare as equal.
    return c != 0 ? c < 0 : a < b;
}

bool index_between(std::optional<std::uint32_t> x, std::optional<std::uint32_t> p, std::optional<std::uint32_t> e) {
    if (!p && !e) return true;
    // With p = 5 and e = 2, x passes from 2 to 5; with only one of p and e present, nothing
    // passes.
    if (!x || !p || !e) return false;
    return std::min(*p, *e) <= *x && *x <= std::max(*p, *e);
}

std::pair<std::optional<std::uint32_t>, std::optional<std::uint32_t>> element_series_and_column(
    const OverlayElement& e) {
    std::optional<std::uint32_t> column = e.column_index;
    if (!column && e.id.size() >= 10 && e.id.starts_with("axisLabel-")) {
        const std::string_view rest = std::string_view(e.id).substr(10);
        const std::size_t dash = rest.find('-');
        if (dash != std::string_view::npos) {
            const std::string_view number_text = rest.substr(dash + 1);
            // "axisLabel-bottom-3" gives column 3; text after a further dash is ignored, and a
            // part that is no number leaves the column empty.
            column = parse_u32_text(number_text.substr(0, number_text.find('-')));
        }
    }
    return {e.series_index, column};
}

bool element_lies_between(const OverlayElement& x, const OverlayElement& p, const OverlayElement& e) {
    const auto [xs, xc] = element_series_and_column(x);
    const auto [ps, pc] = element_series_and_column(p);
    const auto [es, ec] = element_series_and_column(e);
    // If neither reference has a series, the series test passes for any x and the column alone
    // decides.
    return index_between(xs, ps, es) && index_between(xc, pc, ec);
}

const OverlayElement* element_between(std::span<const OverlayElement* const> elements, const OverlayElement& first,
                                      const OverlayElement& second) {
    // The range includes its ends, so a reference with both indices can be returned itself if it
    // is in the span and the other reference has both too.
    for (const OverlayElement* x : elements)
        if (element_lies_between(*x, first, second)) return x;
    return nullptr;
}

}  // namespace kg::addin::overlay
