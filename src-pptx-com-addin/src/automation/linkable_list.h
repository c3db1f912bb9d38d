// The text form of the module toolbar's list of charts that can share a
// value scale: two lists give the same text exactly when they hold equal
// records in the same order, so the toolbar rebuilds only when it changed.
// Form of one record: "(" quoted chart_ref "," direction "," link ","
// blocked ")", an absent field written as "-", texts quoted with `"` and
// `\` escaped, a direction as V or H.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kg::addin {

enum class ScaleDirection { vertical, horizontal };

struct Linkable {
    std::string chart_ref;
    std::optional<ScaleDirection> direction;  // none: the chart cannot share a value scale
    std::optional<std::string> link;          // the scale link it belongs to
    std::optional<std::string> blocked;       // why it cannot share one
    friend bool operator==(const Linkable&, const Linkable&) = default;
};

std::string format_scale_direction(ScaleDirection direction);
std::string format_linkable(const Linkable& record);
std::string linkable_list_text(const std::vector<Linkable>& list);

}  // namespace kg::addin
