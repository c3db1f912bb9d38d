/*
 * Writes a scatter model into the default document of a scatter chart, or of a bubble chart when
 * at least one usable point has a size. Points lacking x or y are dropped first, and the list that
 * remains numbers the table rows and the per-point overrides. Groups are collected in the order
 * they first appear, and the legend colours and marker shapes follow that order. Settings the
 * document can't take, such as axis breaks, partition lines and other markers, end up as warnings.
 */
#include "src-pptx-com-addin/tc/map_scatter.h"

#include <algorithm>

namespace kg::tc {

namespace {

std::optional<std::size_t> position_in(const std::vector<std::string>& names, const std::string& name) {
    auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return std::nullopt;
    return static_cast<std::size_t>(it - names.begin());
}

bool known_marker(const std::string& style) {
    return style == "circle" || style == "square" || style == "cross" || style == "diamond" || style == "triangle";
}

}  // namespace

Result<TcConversion, MapFailure> map_scatter_chart(const ScatterChartModel& model, const MapContext& context,
                                                   bool has_bubble_size_legend) {
    static const std::map<std::string, std::string> kNoTheme;
    const auto& theme = context.theme_colours != nullptr ? *context.theme_colours : kNoTheme;
    // Holds pointers into `model`. An index into this list is a row number of the table, and
    // differs from the index in model.points once a point has been skipped.
    std::vector<const ScatterPoint*> points;
    for (const auto& p : model.points)
        if (p.x && p.y) points.push_back(&p);
    if (points.empty()) return MapFailure{"the chart has no points with both values"};
    TcConversion out;
    out.chart_type = std::any_of(points.begin(), points.end(), [](const ScatterPoint* p) { return p->size.has_value(); })
                         ? "bubble"
                         : "scatter";
    auto base = base_document(out.chart_type);
    if (!base) return std::move(base).error();
    Json& doc = out.document = std::move(*base);

    Json rows = Json::array({Json::array({"", "X", "Y", "Size", "Group"})});
    std::vector<std::string> groups;
    for (const ScatterPoint* p : points) {
        // A point without a size gets 1, so the Size column is filled on plain scatter charts as
        // well.
        rows.push_back(Json::array({p->text, *p->x, *p->y, p->size.value_or(1.0), p->group}));
        if (std::find(groups.begin(), groups.end(), p->group) == groups.end()) groups.push_back(p->group);
    }
    doc["seriesData"] = std::move(rows);

    std::vector<std::optional<std::string>> group_colours;
    for (const auto& g : groups) {
        std::vector<std::optional<std::string>> own;
        for (const ScatterPoint* p : points)
            if (p->group == g) own.push_back(resolve_colour(p->colour, theme));
        std::optional<std::string> colour;
        // `own` can't be empty, since each group name was taken from one of these points. A colour
        // shared by all points of the group becomes the group's colour.
        if (own.front() && std::all_of(own.begin(), own.end(), [&](const auto& c) { return c == own.front(); })) {
            colour = own.front();
        } else if (auto j = position_in(model.series_names, g); j && !model.fill_colours.empty()) {
            // Mixed or unresolved point colours fall back to the series' fill, and the list wraps
            // round: the series at index 5 with 3 fills takes fill 2.
            colour = resolve_colour(model.fill_colours[*j % model.fill_colours.size()], theme);
        }
        group_colours.push_back(std::move(colour));
    }
    if (std::any_of(group_colours.begin(), group_colours.end(), [](const auto& c) { return !c; }))
        out.warnings.push_back(kPaletteWarning);
    doc["legend"]["colors"] = colours_with_default_palette(group_colours, default_palette(doc), 0);

    bool any_label = false;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const ScatterPoint& p = *points[i];
        const std::size_t g = static_cast<std::size_t>(std::find(groups.begin(), groups.end(), p.group) - groups.begin());
        // Only a point that departs from its group's colour needs an entry, which includes each
        // coloured point of a group that got no colour.
        if (auto own = resolve_colour(p.colour, theme); own && group_colours[g] != own)
            doc["scatter"]["overrides"][std::to_string(i)]["color"] = *own;
        if (!p.has_label) doc["scatter"]["dataLabels"]["overrides"][std::to_string(i)]["visible"] = false;
        any_label = any_label || p.has_label;
    }

    Json shapes = Json::array();
    std::vector<std::string> noted;
    for (const auto& g : groups) {
        std::string shape = "circle";
        if (auto j = position_in(model.series_names, g); j && !model.marker_styles.empty()) {
            const std::string& style = model.marker_styles[*j % model.marker_styles.size()];
            // A style outside the known five is drawn as a circle and named in the warning below.
            if (known_marker(style)) shape = style;
            else noted.push_back(style);
        }
        shapes.push_back(shape);
    }
    doc["scatter"]["shapes"] = std::move(shapes);
    if (!noted.empty()) {
        std::string text;
        for (std::size_t i = 0; i < noted.size(); ++i) text += (i ? ", " : "") + noted[i];
        out.warnings.push_back(text + " markers");
    }
    doc["annotations"]["dataLabels"]["visible"] = any_label;
    doc["scatter"]["labelContent"] = Json::array({"name"});
    doc["legend"]["visible"] = context.has_legend;
    if (out.chart_type == "bubble") {
        // Indexing creates a null entry when the key is absent, so it is made an object before a
        // member is set.
        if (!doc["sizeKey"].is_object()) doc["sizeKey"] = Json::object();
        doc["sizeKey"]["visible"] = has_bubble_size_legend;
    }
    set_font(doc["annotations"]["dataLabels"], context.font_family, context.font_size, std::nullopt);
    set_font(doc["legend"]["text"], context.font_family, context.font_size, std::nullopt);
    const std::pair<const std::optional<TcValueAxis>*, const char*> axes[] = {{&model.x_axis, "bottom"}, {&model.y_axis, "left"}};
    for (const auto& [axis, side] : axes) {
        if (!*axis) continue;
        // A copy, because the breaks are cleared before mapping while the model is const.
        TcValueAxis a = **axis;
        if (!a.breaks.empty()) {
            out.warnings.push_back("axis breaks on a scatter chart");
            a.breaks.clear();
        }
        map_axis(doc["axes"][side], a, context, std::nullopt);
    }
    if (model.partition_lines_visible) out.warnings.push_back("partition lines");
    doc["annotations"]["title"]["visible"] = false;
    // Emptied first, so no canvas setting of the default document survives beside the size.
    doc["canvas"] = Json::object();
    set_canvas_size(doc, context.width_pt, context.height_pt);
    return out;
}

}  // namespace kg::tc
