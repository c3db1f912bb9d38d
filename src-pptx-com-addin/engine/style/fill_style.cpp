#include "engine/style/fill_style.h"

#include "engine/style/color.h"
#include "engine/util/float_text.h"
#include "engine/util/unicode_text.h"

namespace kg::engine {

namespace {

const Json* member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

double number_or(const Json& object, const char* key, double fallback) {
    const Json* v = member(object, key);
    return v && v->is_number() ? v->get<double>() : fallback;
}

}  // namespace

std::optional<GradientFill> fill_style(const Json& options, std::string_view base_color) {
    const Json* type = member(options, "fillType");
    if (!type || !type->is_string() || type->get_ref<const std::string&>() == "solid")
        return std::nullopt;

    const Json* target_value = member(options, "gradientTarget");
    const std::string target_name =
        target_value && target_value->is_string() ? target_value->get<std::string>() : "white";
    std::string target;
    if (target_name == "black") target = "#000000";
    else if (target_name == "transparent") target = std::string(base_color);
    else target = "#ffffff";

    const double top_opacity = number_or(options, "fillOpacityTop", 0.35);
    const double bottom_opacity = number_or(options, "fillOpacityBottom", 0.05);
    auto top = parse_color_with_opacity(base_color, top_opacity);
    auto bottom = parse_color_with_opacity(target, bottom_opacity);
    if (!top || !bottom) return std::nullopt;
    return GradientFill{std::move(*top), std::move(*bottom)};
}

std::optional<std::vector<double>> parse_dash_array(std::optional<std::string_view> text,
                                                    double stroke_width) {
    const std::string_view source = text.value_or(std::string_view());
    std::vector<double> values;
    std::size_t start = 0;
    while (start <= source.size()) {
        std::size_t end = source.find_first_of(", ", start);
        if (end == std::string_view::npos) end = source.size();
        if (const auto v = parse_float_text(trim_unicode_space(source.substr(start, end - start))))
            values.push_back(*v);
        start = end + 1;
    }
    if (!(stroke_width > 0) || values.empty()) return std::nullopt;
    for (double& v : values) v /= stroke_width;
    return values;
}

}  // namespace kg::engine
