#include "src-pptx-com-addin/ui-model/overlay/elements/plan_selection_steps.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace kg::addin::overlay {

namespace {

double plan_steps_mean_centre(const std::vector<const OverlayElement*>& group, SelectionAxis axis) {
    double sum = 0;
    for (const OverlayElement* e : group)
        sum += axis == SelectionAxis::X ? e->x + e->width * 0.5 : e->y + e->height * 0.5;
    return sum / static_cast<double>(group.size());
}

// The total order of floats: -0 before +0, NaN after every number.
int plan_steps_total_compare(double a, double b) {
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
    return c != 0 ? c < 0 : a < b;
}

void add_data_label_companions(std::unordered_set<std::string>& set, const std::vector<std::string>* leading,
                               const std::vector<std::string>& label_ids, const std::vector<bool>& flags,
                               const std::vector<std::string>* trailing) {
    constexpr std::size_t kLabelPrefix = std::string_view("dataLabel-").size();
    if (leading) set.insert(leading->begin(), leading->end());
    const std::size_t n = std::min(label_ids.size(), flags.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (flags[i]) continue;
        const std::string rest = label_ids[i].size() > kLabelPrefix ? label_ids[i].substr(kLabelPrefix) : std::string();
        set.insert("dataLabel-" + rest);
        set.insert("dataLabelBackground-" + rest);
        set.insert("leadline-" + rest);
    }
    if (trailing) set.insert(trailing->begin(), trailing->end());
}

bool index_between(std::optional<std::uint32_t> x, std::optional<std::uint32_t> p, std::optional<std::uint32_t> e) {
    if (!p && !e) return true;
    if (!x || !p || !e) return false;
    return std::min(*p, *e) <= *x && *x <= std::max(*p, *e);
}

bool element_lies_between(const OverlayElement& x, const OverlayElement& p, const OverlayElement& e) {
    return index_between(x.series_index, p.series_index, e.series_index) &&
           index_between(x.column_index, p.column_index, e.column_index);
}

const OverlayElement* element_between(const std::vector<const OverlayElement*>& elements, const OverlayElement& first,
                                      const OverlayElement& second) {
    for (const OverlayElement* x : elements)
        if (element_lies_between(*x, first, second)) return x;
    return nullptr;
}

}  // namespace kg::addin::overlay
