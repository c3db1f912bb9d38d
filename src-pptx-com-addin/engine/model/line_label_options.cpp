#include "src-pptx-com-addin/engine/model/line_label_options.h"

#include <string_view>

#include "base/number_text.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

// The text of a present member, else `fallback`; none when absent or null.
std::optional<std::string> line_label_text(const Json& value, std::string_view fallback) {
    if (value.is_null()) return std::nullopt;
    return std::string(json_text(value).value_or(fallback));
}

}  // namespace

const LineLabelStyle& LineLabelOptions::series_style(std::size_t series) const {
    static const LineLabelStyle kNone;
    const auto it = this->series.find(index_key(series));
    return it == this->series.end() ? kNone : it->second;
}

double line_label_font_size(const Json& value) {
    if (const std::optional<double> number = json_number(value)) return *number;
    const std::optional<std::string_view> text = json_text(value);
    if (!text) return 11;
    std::string_view digits = *text;
    while (!digits.empty() && ((digits.back() >= 'a' && digits.back() <= 'z') ||
                               (digits.back() >= 'A' && digits.back() <= 'Z')))
        digits.remove_suffix(1);
    return parse_double(trim_unicode_space(digits)).value_or(11);
}

LineLabelStyle read_line_label_style(const Json& layer) {
    LineLabelStyle o;
    if (const Json& size = json_member(layer, "fontSize"); !size.is_null()) o.font_size = line_label_font_size(size);
    o.font_family = line_label_text(json_member(layer, "fontFamily"), "Arial");
    o.font_color = line_label_text(json_member(layer, "fontColor"), "rgba(0,0,0,1)");
    o.background_color = json_string(json_member(layer, "backgroundColor"));
    if (const Json& visible = json_member(layer, "visible"); visible.is_boolean()) o.visible = visible.get<bool>();
    return o;
}

LineLabelOptions read_line_label_options(const Json& document) {
    LineLabelOptions o;
    const Json& styles = json_path(document, {"line", "dataLabels", "series"});
    if (styles.is_array()) {
        for (std::size_t i = 0; i < styles.size(); ++i) o.series[index_key(i)] = read_line_label_style(styles[i]);
    } else if (styles.is_object()) {
        for (const auto& [key, layer] : styles.items()) o.series[key] = read_line_label_style(layer);
    }
    return o;
}

}  // namespace kg::chart
