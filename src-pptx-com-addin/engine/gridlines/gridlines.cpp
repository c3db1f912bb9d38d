#include "engine/gridlines/gridlines.h"

#include <algorithm>
#include <cmath>

#include "engine/format/number_format.h"
#include "engine/json/json_read.h"
#include "engine/model/series_entries.h"
#include "engine/style/color.h"

namespace kg::engine {

std::string gridline_value_key(double value) { return value == 0 ? "0" : plain_number_text(value); }

std::optional<std::vector<double>> read_dash_array(const Json& style) {
    const std::optional<double> given = json_number(json_member(style, "width"));
    const double width = given && *given > 0 ? *given : 0.5;
    const std::optional<std::string_view> text = json_text(json_member(style, "dashArray"));
    if (!text) return std::nullopt;
    std::vector<double> dashes = parse_dash_text(*text);
    if (std::none_of(dashes.begin(), dashes.end(), [](double d) { return d > 0; })) return std::nullopt;
    for (double& d : dashes) d /= width;
    return dashes;
}

std::vector<DrawElement> build_gridlines(const Json& options, std::span<const TickPixel> ticks, ElementSide side,
                                         double span_start, double span_length) {
    std::vector<DrawElement> lines;
    const Json& overrides = json_member(options, "overrides");
    for (std::size_t n = 0; n < ticks.size(); ++n) {
        const TickPixel& tick = ticks[n];
        const Json& patch = json_member(overrides, gridline_value_key(tick.value));

        const Json& own_visible = json_member(patch, "visible");
        if (!json_is_true(own_visible.is_null() ? json_member(options, "visible") : own_visible)) continue;

        std::string color = "#aaaaaa";
        if (const auto own = json_text(json_member(patch, "color")); own && !own->empty()) color = *own;
        else if (const auto base = json_text(json_member(options, "color"))) color = *base;

        double width = 0.5;
        if (const auto own = json_number(json_member(patch, "width")); own && *own != 0) width = *own;
        else if (const auto base = json_number(json_member(options, "width"))) width = *base;

        const Json& own_dash = json_member(patch, "dashArray");
        const Json& dash = own_dash.is_null() ? json_member(options, "dashArray") : own_dash;

        DrawElement line;
        line.id = "gridline-" + std::string(element_side_name(side)) + "-" + index_key(n);
        line.key = tick.value == 0 && std::signbit(tick.value) ? "-0" : gridline_value_key(tick.value);
        line.kind = ElementKind::Gridline;
        line.side = side;
        line.stroke = match_palette_color(color);
        line.stroke_width = width * 0.75;
        line.dash = read_dash_array(Json{{"width", width}, {"dashArray", dash}});
        line.x = tick.pixel * 0.75;
        line.y = span_start * 0.75;
        line.width = 0;
        line.height = span_length * 0.75;
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace kg::engine
