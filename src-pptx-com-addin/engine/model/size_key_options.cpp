/*
 * Turns the `sizeKey` object of a document into one record of values. Most members are plain typed
 * reads that stay empty when absent, which leaves the default to the user of the record. The
 * number format and the two text styles are resolved here, because they can fall back to settings
 * outside `sizeKey`: the data labels' format and the legend's font family. Each text style is
 * layered as JSON first and then read from the merged object.
 */
#include "src-pptx-com-addin/engine/model/size_key_options.h"

#include <cmath>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

Json size_key_number_format(const Json& document, const Json& key) {
    const Json& own = json_member(key, "numberFormat");
    // An own `customFormat` of {} is still an object, so it wins here and the data labels' format
    // is not consulted.
    const Json& chosen = json_text(json_member(own, "mode")) == "custom" && json_member(own, "customFormat").is_object()
                             ? json_member(own, "customFormat")
                             : json_path(document, {"annotations", "dataLabels", "numberFormat", "customFormat"});
    return Json{{"mode", "custom"}, {"customFormat", chosen.is_object() ? chosen : Json::object()}};
}

}  // namespace

TextStyle SizeKeyTextStyle::font_of(std::string text, std::string_view align) const {
    TextStyle style = font;
    style.text = std::move(text);
    style.align = std::string(align);
    return style;
}

SizeKeyTextStyle read_size_key_text_style(const Json& merged) {
    SizeKeyTextStyle style;
    style.font_size = json_number(json_member(merged, "fontSize"));
    style.font_family = std::string(json_text(json_member(merged, "fontFamily")).value_or("Arial"));
    // An absent weight compares unequal to "bold", and so does a numeric one such as 700.
    style.bold = json_text(json_member(merged, "fontWeight")) == std::optional<std::string_view>("bold");
    style.font = read_font_style("", merged, "");
    return style;
}

Json merge_json_objects(const Json& base, const Json& overlay) {
    Json out = base;
    // Members are replaced whole, not merged in depth, and a null in the overlay also replaces:
    // {"fontSize": 11} under {"fontSize": null} ends with null, not 11.
    if (out.is_object() && overlay.is_object())
        for (const auto& [name, value] : overlay.items()) out[name] = value;
    return out;
}

std::vector<double> positive_json_numbers(const Json& values) {
    std::vector<double> numbers;
    if (!values.is_array()) return numbers;
    // Order and duplicates are kept: [5, -1, 0, 5] gives 5, 5.
    for (const Json& entry : values)
        if (const std::optional<double> v = json_number(entry); v && *v > 0 && std::isfinite(*v)) numbers.push_back(*v);
    return numbers;
}

SizeKeyOptions read_size_key_options(const Json& document) {
    const Json& key = json_member(document, "sizeKey");
    SizeKeyOptions o;
    o.visible = json_is_true(json_member(key, "visible"));
    o.position = json_string(json_member(key, "position"));
    o.dock_order = json_number(json_member(key, "dockOrder"));
    // Taken from `text` alone, before any merging, so it can be empty while the label style below
    // has the base size 11.
    o.font_size = json_number(json_path(key, {"text", "fontSize"}));
    const Json& spacing = json_member(key, "spacing");
    o.spacing_edge = json_number(json_member(spacing, "edge"));
    o.spacing_inner = json_number(json_member(spacing, "inner"));
    o.free_x = json_number(json_member(key, "x"));
    o.free_y = json_number(json_member(key, "y"));
    o.outside_chart = json_is_true(json_member(key, "outsideChart"));
    o.values = positive_json_numbers(json_member(key, "values"));
    o.number_format = size_key_number_format(document, key);
    o.title = json_string(json_member(key, "title"));
    o.title_hidden = json_is_false(json_member(key, "titleVisible"));
    o.title_position = json_string(json_member(key, "titlePosition"));
    o.gap = json_number(json_member(key, "gap"));
    o.compact = json_text(json_member(key, "mode")) == "compact";
    o.vertical = json_text(json_member(key, "orientation")) == "vertical";
    o.labels_below = json_text(json_member(key, "labelPosition")) == "below";
    const Json& circles = json_member(key, "circles");
    o.circle_fill = json_string(json_member(circles, "fill"));
    o.circle_stroke = json_string(json_member(circles, "stroke"));
    o.circle_stroke_width = json_number(json_member(circles, "strokeWidth"));
    // A hidden key keeps default styles, with no size and an empty family, so check `visible`
    // before using them.
    if (o.visible) {
        const std::optional<std::string_view> legend_family =
            json_text(json_path(document, {"legend", "text", "fontFamily"}));
        const Json base = {{"fontSize", 11}, {"fontColor", "black"}, {"fontFamily", legend_family.value_or("Arial")}};
        // Both styles start from this shared layer, so neither sees the other's members:
        // `text.fontSize` 14 with `labelText.fontSize` 10 gives labels of 10 and a title of 14.
        const Json shared = merge_json_objects(base, json_member(key, "text"));
        o.label_text = read_size_key_text_style(merge_json_objects(shared, json_member(key, "labelText")));
        o.title_text = read_size_key_text_style(merge_json_objects(shared, json_member(key, "titleText")));
    }
    return o;
}

}  // namespace kg::chart
