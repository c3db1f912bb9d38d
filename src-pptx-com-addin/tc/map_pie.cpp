/*
 * Writes a pie model into the default document of a pie, or of a donut when the hole is larger
 * than zero. The slices' values are settled first, since a chart without one positive value is
 * refused. The table rows, colours, explode flags and label flags then all follow the order of the
 * slices, so index i means the same slice in each list. What the document can't express is
 * reported as a warning in the conversion.
 */
#include "src-pptx-com-addin/tc/map_pie.h"

#include <cmath>
#include <numbers>

namespace kg::tc {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The label parts a label text shows: a percentage when it holds "%" that
// is not the value's own suffix, and the value too when digits remain once
// the percentages are taken out.
Json label_parts(const PieChartModel& model, const MapContext& context, bool shares) {
    // Values that are themselves shares have no absolute number to show.
    if (shares) return Json::array({"percentage"});
    // The first slice whose label text is found speaks for the whole chart, as the document holds
    // one set of label parts for all slices.
    const std::string* templ = nullptr;
    if (context.shape_texts != nullptr)
        for (const auto& s : model.slices)
            if (s.label_shape_name)
                if (auto it = context.shape_texts->find(*s.label_shape_name); it != context.shape_texts->end()) {
                    templ = &it->second;
                    break;
                }
    const std::string suffix = model.absolute_format ? model.absolute_format->suffix : "";
    if (templ == nullptr || templ->find('%') == std::string::npos || suffix.find('%') != std::string::npos)
        return Json::array({"absolute"});
    std::string built;
    // Each "%" takes back the digits, commas and points just before it. "45 (30%)" leaves "45 ()",
    // which still has digits, so both parts are shown; "30%" leaves nothing, so only the
    // percentage is.
    for (char c : *templ) {
        if (c != '%') {
            built += c;
            continue;
        }
        while (!built.empty() && (is_digit(built.back()) || built.back() == ',' || built.back() == '.')) built.pop_back();
    }
    const bool digits = std::any_of(built.begin(), built.end(), is_digit);
    return digits ? Json::array({"absolute", "percentage"}) : Json::array({"percentage"});
}

}  // namespace

Result<TcConversion, MapFailure> map_pie_chart(const PieChartModel& model, const MapContext& context) {
    static const std::map<std::string, std::string> kNoTheme;
    const auto& theme = context.theme_colours != nullptr ? *context.theme_colours : kNoTheme;
    TcConversion out;
    out.chart_type = model.hole > 0 ? "donut" : "pie";
    auto base = base_document(out.chart_type);
    if (!base) return std::move(base).error();
    Json& doc = out.document = std::move(*base);

    bool any_absolute = false, any_relative = false;
    for (const auto& s : model.slices) {
        any_absolute = any_absolute || s.absolute.has_value();
        any_relative = any_relative || s.relative.has_value();
    }
    // Relative values are used only when no slice has an absolute one; the two are never mixed in
    // one table. They are scaled to percent, so 0.25 is stored as 25.
    const bool shares = !any_absolute && any_relative;
    std::vector<std::optional<double>> values;
    for (const auto& s : model.slices)
        values.push_back(shares ? (s.relative ? std::optional<double>(*s.relative * 100) : std::nullopt) : s.absolute);
    // A missing value counts like a zero here, and a model without slices is refused too.
    if (std::none_of(values.begin(), values.end(), [](const auto& v) { return v && *v > 0; }))
        return MapFailure{"every value of the chart is 0, so there is nothing to draw"};

    Json rows = Json::array({Json::array({"", "Value"})});
    for (std::size_t i = 0; i < model.slices.size(); ++i)
        rows.push_back(Json::array({model.slices[i].name, values[i] ? Json(*values[i]) : Json("")}));
    doc["seriesData"] = std::move(rows);

    std::vector<std::optional<std::string>> colours;
    for (const auto& s : model.slices) colours.push_back(resolve_colour(s.colour, theme));
    // One warning covers the chart, however many slices lack a colour.
    if (std::any_of(colours.begin(), colours.end(), [](const auto& c) { return !c; })) out.warnings.push_back(kPaletteWarning);
    doc["legend"]["colors"] = colours_with_default_palette(colours, default_palette(doc), 0);
    doc["legend"]["visible"] = context.has_legend;
    doc["pie"]["innerRadiusRatio"] = model.hole;
    Json explode = Json::array(), labels_visible = Json::array();
    for (const auto& s : model.slices) {
        explode.push_back(s.exploded ? 1.0 : 0.0);
        labels_visible.push_back(s.label_shape_name.has_value());
    }
    doc["pie"]["explode"] = std::move(explode);
    Json& data_labels = doc["annotations"]["dataLabels"];
    data_labels["visible"] = std::move(labels_visible);
    Json parts = label_parts(model, context, shares);
    // Read before `parts` is moved away in the next statement.
    data_labels["displayType"] = parts.size() == 2 ? Json("absoluteWithPercentage") : parts[0];
    data_labels["labelParts"] = std::move(parts);
    if (model.absolute_format) data_labels["numberFormat"] = custom_number_format_object(*model.absolute_format);
    if (model.relative_format) data_labels["numberFormatPercentage"] = custom_number_format_object(*model.relative_format);

    // The model's font wins unless it is absent or names a theme font with a leading "+"; then the
    // context's font is used.
    const std::optional<std::string> family =
        model.font_name && !(!model.font_name->empty() && (*model.font_name)[0] == '+') ? model.font_name : context.font_family;
    std::optional<std::string> colour;
    if (model.label_font_theme_colour) colour = resolve_colour(TcTheme{*model.label_font_theme_colour}, theme);
    set_font(data_labels, family, model.font_size, colour);

    Json& series_labels = doc["annotations"]["seriesLabels"];
    bool any_outer = false;
    for (std::size_t i = 0; i < model.slices.size(); ++i) {
        if (model.slices[i].outer_label_shape_name) {
            any_outer = true;
            continue;
        }
        // Outer labels are switched on for the chart as a whole, so each slice without one needs
        // its own entry to stay hidden.
        series_labels["overrides"][std::to_string(i)]["visible"] = false;
    }
    series_labels["visible"] = any_outer;
    set_font(series_labels, family, model.font_size, colour);
    // The legend sits beside the pie, on the slide: the label colour (often
    // white, for labels inside the slices) would hide it there.
    set_font(doc["legend"]["text"], family, model.font_size, std::nullopt);
    doc["annotations"]["title"]["visible"] = false;

    constexpr double kTwoPi = 2 * std::numbers::pi;
    // The angle is measured from 3π/2, which stands for 12 o'clock. fmod keeps the sign of its
    // input, so a negative result is lifted by one turn: rotation 0 gives -4.712, then 1.571, and
    // warns.
    double a = std::fmod(model.rotation - 3 * std::numbers::pi / 2, kTwoPi);
    if (a < 0) a += kTwoPi;
    // Both ends are tested because a tiny rounding error below zero ends up just under a full
    // turn.
    if (a > 0.001 && a < kTwoPi - 0.001) out.warnings.push_back("the pie's start angle (Korvagraph starts at 12 o'clock)");
    set_canvas_size(doc, context.width_pt, context.height_pt);
    return out;
}

}  // namespace kg::tc
