/*
 * Converts single values for toolbar actions; each function is independent and leaves its input
 * unchanged. Unknown names fall back to a default instead of failing, and convert_between_axes
 * alone reports whether its result can be used.
 */
#include "src-pptx-com-addin/ui-model/chart_writes/action_values.h"

#include <cmath>
#include <vector>

#include "base/unicode_text.h"

namespace kg::addin {

// Compares the exact text, so "10, 5" with a space is "solid".
std::string_view dash_style_name(std::string_view dash) {
    if (dash == "10,2,5,2") return "dash-dot";
    if (dash == "10,5" || dash == "5,5") return "dashed";
    if (dash == "2,2") return "densely-dashed";
    return "solid";
}

std::string_view range_axis_name(const Json& value) {
    // The type test comes first because get_ref throws on a value that is no string.
    return value.is_string() && value.get_ref<const std::string&>() == "secondaryRange" ? "secondaryRange"
                                                                                        : "primaryRange";
}

std::pair<bool, double> convert_between_axes(std::string_view from_axis, const AxisRanges& r, double v) {
    const bool from_primary = from_axis == "primaryRange";
    const double source_min = from_primary ? r.primary_min : r.secondary_min;
    const double source_max = from_primary ? r.primary_max : r.secondary_max;
    const double target_min = from_primary ? r.secondary_min : r.primary_min;
    const double target_max = from_primary ? r.secondary_max : r.primary_max;
    // With primary 0 to 100 and secondary 0 to 10, a primary 25 becomes 0 + 10 * 25 / 100 = 2.5.
    // Values outside the source range are extrapolated, not clamped. A source range of zero width
    // divides by zero, which the finite test below reports as false.
    const double result = target_min + (target_max - target_min) * (v - source_min) / (source_max - source_min);
    return {std::isfinite(result), result};
}

Json relocate_axis(const Json& axis, std::string_view side) {
    Json out = axis.is_object() ? axis : Json::object();
    out["position"] = std::string(side);
    const auto title = out.find("axisTitle");
    if (title != out.end() && title->is_object()) {
        const auto id = title->find("id");
        if (id != title->end() && id->is_string()) {
            std::vector<std::string_view> parts = split_at(id->get_ref<const std::string&>(), '-');
            if (parts.size() >= 2) {
                std::string moved;
                // Rejoins all parts but the last: "title-axis-left" moved to "right" becomes
                // "title-axis-right". The text is built apart from the id because the parts are
                // views into it.
                for (std::size_t i = 0; i + 1 < parts.size(); ++i) moved += std::string(parts[i]) + "-";
                moved += side;
                *id = moved;
            }
        }
    }
    return out;
}

}  // namespace kg::addin
