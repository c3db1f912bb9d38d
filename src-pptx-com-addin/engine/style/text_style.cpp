#include "src-pptx-com-addin/engine/style/text_style.h"

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

namespace {

// Reads a font whose fontFamily and fontSize come from `options` and whose
// fontWeight, fontStyle, textDecoration and fontColor come from `styled(name)`.
template <class Styled>
TextStyle text_style_read(std::string text, const Json& options, Styled styled, std::string_view align) {
    TextStyle style;
    style.text = std::move(text);

    style.font_family = std::string(json_text(json_member(options, "fontFamily")).value_or("Arial"));
    style.font_size = json_number(json_member(options, "fontSize")).value_or(12.0);

    const std::optional<std::string_view> weight = json_text(styled("fontWeight"));
    style.bold = weight == "700" || weight == "bold";
    style.italic = json_text(styled("fontStyle")) == "italic";
    const std::optional<std::string_view> decoration = json_text(styled("textDecoration"));
    style.underline = decoration && decoration->find("underline") != std::string_view::npos;

    const std::optional<std::string_view> color = json_text(styled("fontColor"));
    std::optional<std::string> normalized;
    if (color) normalized = normalize_color(*color);
    style.font_color = normalized.value_or("#000000");

    style.align = std::string(align);
    return style;
}

// The patch's value of `name` when it takes effect: a string, over an object
// (only an object copy can take the override); null otherwise.
const Json& text_style_override_of(const Json& options, const Json& patch, std::string_view name) {
    static const Json none;
    const Json& value = json_member(patch, name);
    return value.is_string() && options.is_object() ? value : none;
}

}  // namespace

TextStyle read_font_style(std::string text, const Json& options, std::string_view align) {
    return text_style_read(
        std::move(text), options, [&](std::string_view name) -> const Json& { return json_member(options, name); },
        align);
}

TextStyle read_font_style_with_overrides(std::string text, const Json& options, bool by_value, std::uint64_t index,
                                         std::string_view key, std::string_view align) {
    // As read_font_style over text_style_with_overrides, without copying the
    // options: a string in the patch wins, and only an object takes it.
    const Json& patch = style_overrides_for(options, by_value, index, key);
    return text_style_read(
        std::move(text), options,
        [&](std::string_view name) -> const Json& {
            const Json& value = text_style_override_of(options, patch, name);
            return value.is_null() ? json_member(options, name) : value;
        },
        align);
}

namespace {

// Whether a table of patches (overrides.byIndex or byValue) can give an
// element one: only an object's members are found.
bool holds_patches(const Json& table) { return table.is_object() && !table.empty(); }

}  // namespace

OverriddenFontReader::OverriddenFontReader(const Json& options, std::string_view align)
    : options_(options),
      align_(align),
      by_index_patches_(holds_patches(json_member(json_member(options, "overrides"), "byIndex"))),
      by_value_patches_(holds_patches(json_member(json_member(options, "overrides"), "byValue"))),
      plain_(read_font_style(std::string(), options, align)) {}

TextStyle OverriddenFontReader::read(std::string text, bool by_value, std::uint64_t index,
                                     std::string_view key) const {
    if ((by_value ? by_value_patches_ : by_index_patches_) &&
        !style_overrides_for(options_, by_value, index, key).is_null())
        return read_font_style_with_overrides(std::move(text), options_, by_value, index, key, align_);
    TextStyle style = plain_;
    style.text = std::move(text);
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
        if (const Json& value = text_style_override_of(options, patch, name); !value.is_null()) copy[name] = value;
    }
    return copy;
}

}  // namespace kg::chart
