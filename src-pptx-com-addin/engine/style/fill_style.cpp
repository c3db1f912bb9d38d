/*
 * Prepares the paint of areas and lines from loosely typed options: two opaque gradient colours,
 * and dash lengths in units of the stroke width. Opacity is blended into the colours toward white,
 * so the results carry no alpha.
 */
#include "src-pptx-com-addin/engine/style/fill_style.h"

#include "base/float_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart {

std::optional<GradientFill> fill_style(const Json& options, std::string_view base_color) {
    const std::optional<std::string_view> type = json_text(json_member(options, "fillType"));
    if (!type || *type == "solid") return std::nullopt;

    const std::string_view target_name = json_text(json_member(options, "gradientTarget")).value_or("white");
    std::string target;
    if (target_name == "black") target = "#000000";
    else if (target_name == "transparent") target = std::string(base_color);
    else target = "#ffffff";

    const double top_opacity = json_number(json_member(options, "fillOpacityTop")).value_or(0.35);
    const double bottom_opacity = json_number(json_member(options, "fillOpacityBottom")).value_or(0.05);
    // A black base at 0.35 gives 255 * 0.65 = 165.75 per channel, hence "#A6A6A6". A white target
    // stays white at any opacity.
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
    // Each pass moves start past one separator. For "4,2" it goes 0, 2, 4 and stops beyond the
    // size of 3; an empty text gets one pass with an empty piece.
    while (start <= source.size()) {
        std::size_t end = source.find_first_of(", ", start);
        if (end == std::string_view::npos) end = source.size();
        if (const auto v = parse_float_text(trim_unicode_space(source.substr(start, end - start))))
            values.push_back(*v);
        start = end + 1;
    }
    // Written as a negation so that a NaN width is refused too, before the division.
    if (!(stroke_width > 0) || values.empty()) return std::nullopt;
    for (double& v : values) v /= stroke_width;
    return values;
}

}  // namespace kg::chart
