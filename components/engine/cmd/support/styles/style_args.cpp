/*
 * Reads a colour out of a command's JSON value and merges partial JSON patches, keeping no state
 * between calls.
 */
#include "components/engine/cmd/support/styles/style_args.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

namespace kg::sheet {
std::optional<Color> arg_color_value(const kg::Json* value) {
    if (value == nullptr) return std::nullopt;
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (ascii_iequals(text, "auto") || ascii_iequals(text, "automatic") || ascii_iequals(text, "none"))
            return Color::automatic();
        if (auto rgb = parse_hex_color(text)) return Color::from_rgb(*rgb);
        return std::nullopt;
    }
    if (!value->is_object()) return std::nullopt;
    const auto theme = value->find("theme");
    // A fractional type is refused, so 4.0 is not a theme index although 4 is.
    if (theme == value->end() || !(theme->is_number_unsigned() || theme->is_number_integer())) return std::nullopt;
    std::uint8_t index = 0;
    if (theme->is_number_unsigned()) {
        // Capped before narrowing: 300 gives 11, where casting first would give 44.
        index = static_cast<std::uint8_t>(std::min<std::uint64_t>(theme->get<std::uint64_t>(), 11));
    } else {
        const std::int64_t v = theme->get<std::int64_t>();
        if (v < 0) return std::nullopt;
        index = static_cast<std::uint8_t>(std::min<std::int64_t>(v, 11));
    }
    std::int16_t tint = 0;
    const auto t = value->find("tint");
    // A tint that is not a number is ignored and leaves 0; the colour itself still counts.
    if (t != value->end() && t->is_number()) {
        double d = t->get<double>();
        // std::clamp lets NaN through, and converting NaN to an integer is undefined.
        if (std::isnan(d)) d = 0.0;
        d = std::clamp(d, -1.0, 1.0);
        // -0.25 gives -250 and 0.3999 gives 399.
        tint = static_cast<std::int16_t>(std::trunc(d * 1000.0));
    }
    return Color::from_theme(index, tint);
}

kg::Json json_deep_merge(kg::Json target, const kg::Json& patch) {
    if (!target.is_object() || !patch.is_object()) return patch;
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        // Starts as null, which is no object, so a key new to the target takes the patch value
        // whole. {"font":{"bold":true,"size":10}} patched with {"font":{"size":12}} keeps bold and
        // changes the size. A null in the patch is stored as null and does not remove the key.
        kg::Json current;
        if (auto found = target.find(it.key()); found != target.end()) current = std::move(*found);
        target[it.key()] = json_deep_merge(std::move(current), it.value());
    }
    return target;
}

}  // namespace kg::sheet
