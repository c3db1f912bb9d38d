// What the chart tests share: a measurer whose widths are easy to reckon
// (every character 0.5 x the size), shape filters and plot data builders.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/utf8.h"
#include "components/chart/chart_shapes.h"
#include "components/chart/plot_data.h"

namespace kg::sheet::chart {

// Gives the chart tests numbers that can be worked out by hand and short ways to build input and
// read output. Plot data goes from vals through plot_series into a drawing call, whose shape list
// shapes_of and texts_of then sort out. Width counts Unicode scalars, not bytes, so an ellipsis is
// as wide as a letter.
class HalfEmMeasure final : public ChartTextMeasure {
public:
    float text_width(std::string_view text, const ChartTextFont& font) const override {
        return 0.5f * font.size * static_cast<float>(kg::count_scalars(text));
    }
};

template <class T>
std::vector<T> shapes_of(const std::vector<ChartShape>& shapes) {
    // Paint order is kept, so tests may index the result or compare it with an ordered list.
    std::vector<T> out;
    for (const ChartShape& s : shapes)
        if (const auto* t = std::get_if<T>(&s)) out.push_back(*t);
    return out;
}

inline std::vector<std::string> texts_of(const std::vector<ChartShape>& shapes) {
    std::vector<std::string> out;
    for (const TextShape& t : shapes_of<TextShape>(shapes)) out.push_back(t.text);
    return out;
}

inline std::vector<std::optional<double>> vals(std::initializer_list<double> xs) {
    std::vector<std::optional<double>> out;
    // NaN stands for a gap, as a double list cannot hold nullopt.
    for (double x : xs) out.push_back(std::isnan(x) ? std::nullopt : std::optional<double>(x));
    return out;
}

inline PlotSeries plot_series(std::string name, std::vector<std::optional<double>> values, ChartColor color,
                              ChartKind kind = ChartKind::ColumnClustered) {
    PlotSeries s;
    s.name = std::move(name);
    s.values = std::move(values);
    s.color = color;
    s.kind = kind;
    return s;
}

}  // namespace kg::sheet::chart
