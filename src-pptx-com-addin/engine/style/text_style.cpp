#include "engine/style/text_style.h"

#include "engine/style/color.h"

namespace kg::engine {

namespace {

const Json& null_json() {
    static const Json null;
    return null;
}

const Json& member(const Json& object, std::string_view key) {
    if (!object.is_object()) return null_json();
    const auto it = object.find(key);
    return it == object.end() ? null_json() : *it;
}

}  // namespace

TextStyle read_font_style(std::string text, const Json& options, std::string_view align) {
    TextStyle style;
    style.text = std::move(text);

    const Json& family = member(options, "fontFamily");
    style.font_family = family.is_string() ? family.get<std::string>() : std::string("Arial");

    const Json& size = member(options, "fontSize");
    style.font_size = size.is_number() ? size.get<double>() : 12.0;

    const Json& weight = member(options, "fontWeight");
    style.bold = weight.is_string() &&
                 (weight.get_ref<const std::string&>() == "700" || weight.get_ref<const std::string&>() == "bold");

    const Json& font_style = member(options, "fontStyle");
    style.italic = font_style.is_string() && font_style.get_ref<const std::string&>() == "italic";

    const Json& decoration = member(options, "textDecoration");
    style.underline = decoration.is_string() &&
                      decoration.get_ref<const std::string&>().find("underline") != std::string::npos;

    const Json& color = member(options, "fontColor");
    std::optional<std::string> normalized;
    if (color.is_string()) normalized = normalize_color(color.get_ref<const std::string&>());
    style.font_color = normalized.value_or("#000000");

    style.align = std::string(align);
    return style;
}

const Json& style_overrides_for(const Json& options, bool by_value, std::uint64_t index,
                                std::string_view key) {
    const Json& overrides = member(options, "overrides");
    if (by_value) return member(member(overrides, "byValue"), key);
    return member(member(overrides, "byIndex"), std::to_string(index));
}

Json text_style_with_overrides(const Json& options, bool by_value, std::uint64_t index,
                               std::string_view key) {
    const Json& patch = style_overrides_for(options, by_value, index, key);
    Json copy = options;
    for (const char* name : {"fontWeight", "fontStyle", "textDecoration", "fontColor"}) {
        const Json& value = member(patch, name);
        // Only an object copy can take the override.
        if (value.is_string() && copy.is_object()) copy[name] = value;
    }
    return copy;
}

}  // namespace kg::engine
