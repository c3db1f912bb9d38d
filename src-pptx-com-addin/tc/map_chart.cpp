/*
 * Picks the mapper for one chart that has been read and turns its outcome into a conversion or a
 * worded refusal. Gantt-like class names are refused first, whatever model the chart carries.
 * Otherwise the first model present decides, in the order pie, scatter, sequence, and its font and
 * legend facts go into a MapContext that also points at the chart's theme and shape texts. A chart
 * with none of the three models gets a reason based on its class name.
 */
#include "src-pptx-com-addin/tc/map_chart.h"

#include <algorithm>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/tc/map_pie.h"
#include "src-pptx-com-addin/tc/map_scatter.h"
#include "src-pptx-com-addin/tc/map_sequence.h"

namespace kg::tc {

namespace {

bool ends_with(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.substr(s.size() - end.size()) == end;
}

bool has_class(const TcChart& chart, std::string_view name) {
    return std::find(chart.attached_classes.begin(), chart.attached_classes.end(), name) != chart.attached_classes.end();
}

// A model's font name, unless it is absent or names a theme font ("+mn-lt"):
// then the theme's minor font.
std::optional<std::string> font_family(const std::optional<std::string>& name, const std::optional<std::string>& minor) {
    if (!name || (!name->empty() && (*name)[0] == '+')) return minor;
    return name;
}

// The tail is added here, so a reason must be a clause without a full stop: "this element is not a
// chart" becomes "this element is not a chart; it is left as it is".
TcError unsupported(std::string reason) { return TcError{"unsupported_chart", std::move(reason) + "; it is left as it is"}; }

}  // namespace

Result<TcConversion, TcError> map_tc_chart(const TcChart& chart, double width_pt, double height_pt) {
    const std::string lower = ascii_lower(chart.class_name);
    for (std::string_view word : {"gantt", "timeline", "calendar"})
        if (lower.find(word) != std::string::npos)
            return TcError{"gantt", "Gantt charts can't be converted yet; the chart is left as it is"};
    const bool legend_attached = std::any_of(chart.attached_classes.begin(), chart.attached_classes.end(),
                                             [](const std::string& c) { return c.size() >= 8 && ends_with(c, "LegendSE"); });
    // The context borrows the theme and the texts by pointer, so `chart` has to outlive the mapper
    // call.
    MapContext context;
    context.theme_colours = &chart.theme;
    context.shape_texts = &chart.shape_texts;
    context.width_pt = width_pt;
    context.height_pt = height_pt;
    Result<TcConversion, MapFailure> mapped = MapFailure{};
    if (chart.pie) {
        context.font_size = chart.pie->font_size;
        // Only the theme font is passed: map_pie_chart weighs the model's own font name itself.
        context.font_family = chart.minor_font;
        context.has_legend = legend_attached;
        mapped = map_pie_chart(*chart.pie, context);
    } else if (chart.scatter) {
        context.font_size = chart.scatter->font_size;
        context.font_family = font_family(chart.scatter->font_name, chart.minor_font);
        // Exact names are needed here, because "CBubbleSizeLegendSE" also ends in "LegendSE" and
        // would otherwise count as the colour legend.
        context.has_legend = has_class(chart, "CScatterChartLegendSE");
        mapped = map_scatter_chart(*chart.scatter, context, has_class(chart, "CBubbleSizeLegendSE"));
    } else if (chart.sequence) {
        context.font_size = chart.sequence->font_size;
        context.font_family = font_family(chart.sequence->font_name, chart.minor_font);
        context.has_legend = legend_attached;
        if (chart.sequence->label_font_theme_colour)
            context.font_colour = resolve_colour(TcTheme{*chart.sequence->label_font_theme_colour}, chart.theme);
        mapped = map_sequence_chart(*chart.sequence, chart.chart_part, context);
    } else {
        const std::string& c = chart.class_name;
        if (c == "CScatterChartSE" || c == "CBubbleSizeLegendSE") return unsupported("scatter and bubble charts are not converted yet");
        if (c.size() < 7 || !ends_with(c, "ChartSE")) return unsupported("this element is not a chart");
        return unsupported("this kind of chart is not converted yet");
    }
    if (!mapped) return unsupported(mapped.error().text);
    return std::move(*mapped);
}

}  // namespace kg::tc
