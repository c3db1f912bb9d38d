#include "src-pptx-com-addin/engine/style/text_style.h"

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

TextStyle read_font_style(std::string text, const Json& options, std::string_view align) {
    TextStyle style;
    style.text = std::move(text);

    style.font_family = std::string(json_text(json_member(options, "fontFamily")).value_or("Arial"));
    style.font_size = json_number(json_member(options, "fontSize")).value_or(12.0);

    const std::optional<std::string_view> weight = json_text(json_member(options, "fontWeight"));
    style.bold = weight == "700" || weight == "bold";
    style.italic = json_text(json_member(options, "fontStyle")) == "italic";
    const std::optional<std::string_view> decoration = json_text(json_member(options, "textDecoration"));
    style.underline = decoration && decoration->find("underline") != std::string_view::npos;

    const std::optional<std::string_view> color = json_text(json_member(options, "fontColor"));
    std::optional<std::string> normalized;
    if (color) normalized = normalize_color(*color);
    style.font_color = normalized.value_or("#000000");

    style.align = std::string(align);
    return style;
}

const Json& style_overrides_for(const Json& options, bool by_value, std::uint64_t index,
                                std::string_view key) {
    const Json& overrides = json_member(options, "overrides");
    if (by_value) return json_member(json_member(overrides, "byValue"), key);
    return json_member(json_member(overrides, "byIndex"), index_key(index));
}

Json text_style_with_overrides(const Json& options, bool by_value, std::uint64_t index,
                               std::string_view key) {
    const Json& patch = style_overrides_for(options, by_value, index, key);
    Json copy = options;
    for (const char* name : {"fontWeight", "fontStyle", "textDecoration", "fontColor"}) {
        const Json& value = json_member(patch, name);
        // Only an object copy can take the override.
        if (value.is_string() && copy.is_object()) copy[name] = value;
    }
    return copy;
}

}  // namespace kg::chart
