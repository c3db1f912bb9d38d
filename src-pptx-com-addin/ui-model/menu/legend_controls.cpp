/*
 * Turns the chart's legend settings into the JSON controls of the legend menu. legend_environment
 * gathers the legend object, the default gaps scaled to the font size, and the look of the frame.
 * legend_style_controls builds that environment once, picks the controls by the class names it is
 * given, and has legend_layout_controls fill each layout config from it.
 */
#include "src-pptx-com-addin/ui-model/menu/legend_controls.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {

namespace {

// A stored value goes through to_json_value_model, while the fallback is returned as given.
Json truthy_or(const Json* object, std::string_view key, Json fallback) {
    const Json* value = json_member(object, key);
    return json_is_truthy(value) ? to_json_value_model(*value) : fallback;
}

// Accepts JSON numbers only, so a gap stored as the text "0.5" counts as absent and the default is
// used.
std::optional<double> finite_number(const Json* value) {
    if (value == nullptr || !value->is_number()) return std::nullopt;
    const double x = value->get<double>();
    return std::isfinite(x) ? std::optional(x) : std::nullopt;
}

// Rounded to two decimals; null when not finite.
Json two_decimals(double x) {
    // Halves round up, for negative numbers too: 0.125 gives 0.13 and -0.125 gives -0.12.
    const double r = std::floor(x * 100 + 0.5) / 100;
    return std::isfinite(r) ? Json(r) : Json(nullptr);
}

// The legend font size as a number: a whole text that reads as a decimal
// number, a number, true as 1; 11 for anything else.
double legend_font_width(const Json* size) {
    if (size == nullptr) return 11;
    if (size->is_boolean()) return size->get<bool>() ? 1 : 11;
    if (size->is_number()) {
        const double x = size->get<double>();
        // Only zero and NaN are replaced here. Negative sizes pass through, and legend_environment
        // has to cope with them.
        return x == 0 || std::isnan(x) ? 11 : x;
    }
    if (!size->is_string()) return 11;
    std::string_view text = trim_unicode_space(size->get_ref<const std::string&>());
    std::string_view digits = text;
    // The sign is dropped for the check only, since from_chars does not accept a leading plus. The
    // number itself is read from text, which still has its sign.
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    // The first character is tested because from_chars would also accept "inf", "nan" or a second
    // sign, as in "+-5".
    if (digits.empty() || !(std::isdigit(static_cast<unsigned char>(digits.front())) || digits.front() == '.' ||
                            digits.starts_with("Infinity")))
        return 11;
    if (digits != "Infinity") {
        double ignored = 0;
        const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), ignored);
        // The number must fill the whole text, so "12px" gives 11. Out of range is let through
        // because the text is still a well-formed number, and parse_number_text decides its value.
        if (end != digits.data() + digits.size() || (ec != std::errc() && ec != std::errc::result_out_of_range))
            return 11;
    }
    const double x = parse_number_text(text);
    return std::isnan(x) ? 11 : x;
}

// Rounds to the nearest half: 10.36 becomes 10.5 and 4.91 becomes 5.
double half_round(double x) { return std::floor(2 * x + 0.5) / 2; }

}  // namespace

// An empty text, "transparent" and "none" all mean no colour and give a JSON null. The comparison
// is exact, so other spellings are returned as colours.
Json color_member_or_null(const Json* object, std::string_view key) {
    const Json* value = json_member(object, key);
    if (value == nullptr || !value->is_string()) return nullptr;
    const std::string& text = value->get_ref<const std::string&>();
    if (text.empty() || text == "transparent" || text == "none") return nullptr;
    return text;
}

LegendEnvironment legend_environment(const Json& document) {
    LegendEnvironment env;
    // The environment holds a pointer and not a copy, so it must not be used after the document is
    // gone or changed.
    env.legend = json_member(&document, "legend");
    const double w = legend_font_width(json_member(json_member(env.legend, "text"), "fontSize"));
    const double px = 1.333 * w;
    // These two stay unscaled when the size is zero or negative.
    double a = 9.5, b = 4.5;
    if (w > 0) {
        // The gaps grow with the font size in steps of a half and never drop below 1. At size 12,
        // 9.5 * 12 / 11 is 10.36, rounded to 10.5; divided by px, 15.996, the entry gap is about
        // 0.66.
        a = std::max(1.0, half_round(9.5 * w / 11));
        b = std::max(1.0, half_round(4.5 * w / 11));
    }
    env.entry_gap = a / px;
    env.marker_gap = b / px;
    const Json* frame = json_member(env.legend, "frame");
    env.frame_fill = color_member_or_null(frame, "fill");
    env.frame_stroke = color_member_or_null(frame, "stroke");
    // A negative width is raised to 0. If the width is missing or not a finite number, the
    // environment's initial value stays.
    if (const auto width = finite_number(json_member(frame, "strokeWidth"))) env.frame_stroke_width = std::max(0.0, *width);
    return env;
}

Json legend_layout_controls(const LegendEnvironment& env, std::string_view part) {
    const Json* legend = env.legend;
    // The part is only passed on; the remaining values are the same for markers, labels and the
    // whole legend. A finite stored gap wins over the scaled default, and both are rounded for
    // display.
    return Json{{"part", part},
                {"orientation", truthy_or(legend, "orientation", "vertical")},
                {"reverseOrder", truthy_or(legend, "reverseOrder", false)},
                {"entryGap", two_decimals(finite_number(json_member(legend, "entryGap")).value_or(env.entry_gap))},
                {"markerGap", two_decimals(finite_number(json_member(legend, "markerGap")).value_or(env.marker_gap))},
                {"colorBySeries", json_is_truthy(json_member(json_member(legend, "text"), "colorBySeries"))},
                {"frameFill", env.frame_fill},
                {"frameStroke", env.frame_stroke},
                {"frameStrokeWidth", env.frame_stroke_width}};
}

std::vector<Json> legend_style_controls(const MenuBuildContext& context, const std::vector<std::string>& classes) {
    const LegendEnvironment env = legend_environment(context.document);
    const Json* text = json_member(env.legend, "text");
    // Only the exact text "bold" sets isBold, so a numeric weight such as 700 leaves it off.
    const Json* weight = json_member(text, "fontWeight");
    const Json* style = json_member(text, "fontStyle");
    Json families = Json::array();
    for (const std::string& family : context.state.font_families) families.push_back(family);
    Json text_control{
        {"type", "text"},
        {"label", "Text"},
        {"config",
         Json{{"fontFamily", truthy_or(text, "fontFamily", "Arial")},
              {"fontSize", truthy_or(text, "fontSize", 12)},
              {"fontColor", truthy_or(text, "fontColor", "rgba(0,0,0,1)")},
              {"isBold", weight != nullptr && weight->is_string() && *weight == "bold"},
              {"isItalic", style != nullptr && style->is_string() && *style == "italic"},
              {"identity", "legend"},
              {"controls", json_object_with_key_order({{"fontFamily", Json{{"options", std::move(families)}}},
                                                       {"fontSize", Json{{"type", "stepper"}, {"min", 4}, {"max", 72}, {"step", 1}}},
                                                       {"fontColor", Json{{"label", "Font color"}}},
                                                       {"bold", Json::object()},
                                                       {"italic", Json::object()}})}}}};
    const auto has = [&](std::string_view name) { return std::find(classes.begin(), classes.end(), name) != classes.end(); };
    const auto layout = [&](std::string_view label, std::string_view part) {
        return Json{{"type", "legend"}, {"label", label}, {"config", legend_layout_controls(env, part)}};
    };
    // Tested first, so the marker class wins when both classes are present. Markers have no text
    // of their own to style and get the layout control alone.
    if (has("contextMenu-legend-series-color")) return {layout("Markers", "markers")};
    if (has("contextMenu-legend-text")) return {layout("Labels", "labels"), std::move(text_control)};
    return {layout("Legend", "legend"), std::move(text_control)};
}

}  // namespace kg::addin::menu
