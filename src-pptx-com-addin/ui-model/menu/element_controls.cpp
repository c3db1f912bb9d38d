/*
 * Supplies the small pieces from which element toolbars are built: JSON for controls and option
 * lists, and lookups that tell which annotation or axis side a hit element belongs to. The
 * functions keep no state, and their results depend on the arguments alone. Stroke styles tie two
 * of them together: stroke_style_current_value writes the same "width|dash" text that dash_presets
 * offers as values, so a change of format must be made in both. Axis sides are read either from
 * the document, to order the axis choice, or from the hit element's attribute and classes.
 */
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/icon_options.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {
namespace {

// The order is also the search order in hit_axis_side: when the classes name two sides, the
// earlier one here wins.
constexpr std::array<std::string_view, 4> kAxisSideOrder{"left", "right", "bottom", "top"};

Json shell(std::string_view type, std::string_view label, Json config) {
    return Json{{"type", type}, {"label", label}, {"config", to_json_value_model(config)}};
}

// A null pointer stands for a missing object, a non-object and a missing key alike. A member
// stored as JSON null still gives a pointer, so callers have to test for it.
const Json* member_of(const Json* object, std::string_view key) {
    if (object == nullptr || !object->is_object()) return nullptr;
    const auto it = object->find(key);
    return it == object->end() ? nullptr : &*it;
}

std::string_view side_caption(std::string_view side) {
    if (side == "top") return "Top axis";
    if (side == "bottom") return "Bottom axis";
    if (side == "right") return "Right axis";
    // Any text that is not one of the other three sides gets the left caption.
    return "Left axis";
}

// A two-character pair as an unsigned hexadecimal number ("+" and one
// digit read as that digit).
std::optional<int> hex_pair(std::string_view pair) {
    // std::from_chars takes no leading plus, so it is removed here: "+a" reads as 10. A minus is
    // refused on the next line because from_chars would accept it for a signed int.
    if (pair.size() == 2 && pair[0] == '+') pair.remove_prefix(1);
    if (pair.empty() || pair[0] == '-') return std::nullopt;
    int v = 0;
    const auto [end, ec] = std::from_chars(pair.data(), pair.data() + pair.size(), v, 16);
    // The whole pair must be used up. For "1g" the parser stops after the 1 and reports success,
    // so the end pointer is what shows the bad digit.
    if (pair.empty() || ec != std::errc() || end != pair.data() + pair.size() || v < 0) return std::nullopt;
    return v;
}

}  // namespace

// The order of the names sets the priority when an element carries several ids. An empty attribute
// is passed over and does not end the search.
std::optional<std::string> hit_annotation_id(const HitElement& hit) {
    for (const char* name : {"arrow-line-id", "data-arrow-id", "data-level-line-id", "data-shaded-region-id",
                             "CAGR-Text-id", "CAGR-Rect-id", "level-Rect-id", "level-Text-id"})
        if (const std::string* value = hit.attribute(name); value != nullptr && !value->empty()) return *value;
    return std::nullopt;
}

std::optional<std::string> element_annotation_id(const HitElement& hit, std::string_view attribute) {
    if (const std::string* value = hit.attribute(attribute); value != nullptr && !value->empty()) return *value;
    return hit_annotation_id(hit);
}

Json break_control_from_config(Json config) { return shell("break", "Break", std::move(config)); }
Json level_line_control_from_config(Json config) { return shell("levelLine", "Level Line", std::move(config)); }
Json shaded_region_control_from_config(Json config) {
    return shell("shadedRegion", "Shaded region", std::move(config));
}
Json connector_control_from_config(Json config) {
    return shell("waterfallConnector", "Connector", std::move(config));
}

Json segmented_toggle_control(std::string_view first_value, std::string_view first_tooltip,
                              std::string_view second_value, std::string_view second_tooltip) {
    return Json{{"type", "segmentedToggle"},
                {"options", axis_choice_options({{first_value, first_tooltip}, {second_value, second_tooltip}})}};
}

// Null means "not set" at both levels, so an override of null lets the settings show through.
// False, 0 and an empty string are real values and do win over the settings.
Json first_non_null_member(const Json* override_object, const Json& settings, std::string_view key, Json fallback) {
    if (const Json* v = member_of(override_object, key); v != nullptr && !v->is_null()) return *v;
    if (const Json* v = member_of(&settings, key); v != nullptr && !v->is_null()) return *v;
    return fallback;
}

std::string stroke_style_current_value(const Json& width, const Json* dash) {
    // The bar is written even without a dash, so a solid line of width 1 gives "1|" and matches
    // the preset of that value.
    std::string text = json_value_to_text(width) + "|";
    if (json_is_truthy(dash)) text += json_value_to_text(*dash);
    return text;
}

// Works on six digits in either form: "#f80" is first doubled to "ff8800". Its channels 255, 136
// and 0 become 198.66, 105.95 and 0 before rounding, which gives "rgb(199, 106, 0)". One
// unreadable pair makes the whole result none.
std::optional<std::string> darken_hex_color(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    std::string digits;
    // The length includes the "#", so 4 is the short form and 7 the long one; a colour with an
    // alpha part is refused.
    if (text.size() == 4) {
        for (const char c : text.substr(1)) digits.append(2, c);
    } else if (text.size() == 7) {
        digits = text.substr(1);
    } else {
        return std::nullopt;
    }
    std::string out = "rgb(";
    for (std::size_t i = 0; i < 3; ++i) {
        const auto channel = hex_pair(std::string_view(digits).substr(2 * i, 2));
        if (!channel) return std::nullopt;
        const double darker = std::clamp(std::round(*channel * 0.779055912670449), 0.0, 255.0);
        out += std::to_string(int(darker)) + (i < 2 ? ", " : ")");
    }
    return out;
}

Json dash_preset_header(std::string_view name) { return Json{{"value", name}, {"text", name}, {"isHeader", true}}; }
Json dash_preset_option(std::string_view value) { return Json{{"value", value}, {"text", "svg"}}; }

Json dash_presets() {
    struct Family {
        std::string_view name, dash;
        std::vector<std::string_view> widths;
    };
    const std::vector<std::string_view> six{"0.5", "1", "1.5", "2", "3", "4"};
    // The first family has no name because its heading "Solid" is already in the list before the
    // loop. Its empty dash gives values such as "0.5|", while the dashed family gives "0.5|5,5".
    // Dash-dot has its own widths, without "1".
    const Family families[] = {
        {"", "", six}, {"Dashed", "5,5", six}, {"Dotted", "2,2", six},
        {"Dash-dot", "10,5,2,5", {"0.5", "1.5", "2", "3", "4"}},
    };
    Json rows = Json::array({dash_preset_header("None"), dash_preset_option("0|"), dash_preset_header("Solid")});
    for (const Family& family : families) {
        if (!family.name.empty()) rows.push_back(dash_preset_header(family.name));
        for (const std::string_view width : family.widths)
            rows.push_back(dash_preset_option(std::string(width) + "|" + std::string(family.dash)));
    }
    return rows;
}

Json axis_choice_control(const Json& document) {
    const std::string primary = axis_side_for_id(document, "primaryRange").value_or("left");
    const std::string secondary = axis_side_for_id(document, "secondaryRange").value_or("right");
    // Left and top rank 0, right and bottom rank 1. The secondary axis comes first only when the
    // primary ranks 1 and the secondary 0: with the primary on the right and the secondary on the
    // left, "Left axis" leads and carries the value "secondaryRange". On equal ranks the primary
    // stays first.
    const auto rank = [](std::string_view side) { return side == "right" || side == "bottom" ? 1 : 0; };
    const std::string_view first = side_caption(primary), second = side_caption(secondary);
    if (rank(primary) == 1 && rank(secondary) == 0) return axis_choice_options({{"secondaryRange", second}, {"primaryRange", first}});
    return axis_choice_options({{"primaryRange", first}, {"secondaryRange", second}});
}

std::optional<std::string> hit_axis_side(const HitElement& hit) {
    // The attribute is returned as it stands, without a test that it names one of the four sides.
    if (const std::string* position = hit.attribute("data-axis-position"); position != nullptr && !position->empty())
        return *position;
    std::string joined;
    for (const std::string& c : hit.classes) {
        if (!joined.empty()) joined += ' ';
        joined += c;
    }
    // This is a substring search, so the side may stand inside a longer class name:
    // "axis-bottom-title" gives "bottom". The hyphen is part of the match, and a class that is
    // just "bottom" does not count.
    for (const std::string_view side : kAxisSideOrder)
        if (joined.find("-" + std::string(side)) != std::string::npos) return std::string(side);
    return hit.axis_side;
}

// Tells between which two sides an axis may move. Value axes follow the orientation, and any
// orientation but "vertical" gives "bottom-top". The domain axis has a pair only on scatter and
// bubble charts.
std::optional<std::string> axis_side_pair(std::string_view chart_type, std::string_view orientation,
                                          const std::optional<std::string>& axis_id) {
    if (!axis_id) return std::nullopt;
    if (*axis_id == "primaryRange" || *axis_id == "secondaryRange")
        return orientation == "vertical" ? "left-right" : "bottom-top";
    if (*axis_id == "domain" && (chart_type == "scatter" || chart_type == "bubble")) return "bottom-top";
    return std::nullopt;
}

}  // namespace kg::addin::menu
