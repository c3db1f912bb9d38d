#include "src-pptx-com-addin/engine/model/pie_options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {

namespace {

constexpr std::string_view kPieLabelPartNames[] = {"text", "absolute", "percentage"};

bool known_pie_part(std::string_view name) {
    return std::find(std::begin(kPieLabelPartNames), std::end(kPieLabelPartNames), name) !=
           std::end(kPieLabelPartNames);
}

// Calls `read` with each member of an object of per-slice overrides.
template <class F>
void each_slice_override(const Json& overrides, F&& read) {
    if (!overrides.is_object()) return;
    for (const auto& [key, entry] : overrides.items()) read(key, entry);
}

}  // namespace

const PieSliceOverride& PieOptions::slice(std::uint32_t index) const {
    static const PieSliceOverride kNone;
    const auto it = slices.find(index_key(index));
    return it == slices.end() ? kNone : it->second;
}

bool PieOptions::row_hidden(std::size_t row) const { return hidden_rows.hidden_by_override(row); }

std::vector<std::string> label_parts(const Json& options, bool series_label) {
    std::vector<std::string> parts;
    const Json& listed = json_member(options, "labelParts");
    if (listed.is_array()) {
        for (const Json& item : listed) {
            const std::optional<std::string_view> name = json_text(item);
            if (!name || !known_pie_part(*name)) continue;
            if (std::find(parts.begin(), parts.end(), *name) == parts.end()) parts.emplace_back(*name);
        }
        if (!parts.empty()) return parts;
    }
    const std::string_view type = json_text(json_member(options, "displayType")).value_or("");
    if (type == "absolute") return {"absolute"};
    if (type == "percentage") return {"percentage"};
    if (type == "label_absolute") return series_label ? std::vector<std::string>{"text", "absolute"}
                                                      : std::vector<std::string>{"absolute"};
    if (type == "label_percentage") return series_label ? std::vector<std::string>{"text", "percentage"}
                                                        : std::vector<std::string>{"absolute"};
    if (type == "absolute_percentage" || type == "absoluteWithPercentage")
        return series_label ? std::vector<std::string>{"text"}
                            : std::vector<std::string>{"absolute", "percentage"};
    if (type == "percentage_absolute" || type == "percentageWithAbsolute")
        return series_label ? std::vector<std::string>{"text"}
                            : std::vector<std::string>{"percentage", "absolute"};
    return series_label ? std::vector<std::string>{"text"} : std::vector<std::string>{"absolute"};
}

PieOptions read_pie_options(const Json& document) {
    const Json& pie = json_member(document, "pie");
    PieOptions o;
    o.scale_factor = json_number(json_member(pie, "scaleFactor"));
    o.inner_radius_ratio = json_number(json_member(pie, "innerRadiusRatio"));
    o.label_threshold = json_number(json_member(pie, "labelVisibilityThreshold"));
    o.explode = read_number_list(json_member(pie, "explode"));
    o.series_stroke_widths = read_number_list(json_member(pie, "seriesStrokeWidths"));
    o.series_strokes = read_text_list(json_member(pie, "seriesStrokes"));
    const Json& line = json_member(pie, "line");
    o.line_width = json_number(json_member(line, "width"));
    o.line_color = json_string(json_member(line, "color"));

    each_slice_override(json_member(pie, "overrides"), [&o](const std::string& key, const Json& entry) {
        PieSliceOverride& own = o.slices[key];
        own.stroke_width = json_number(json_member(entry, "strokeWidth"));
        own.stroke = json_string(json_member(entry, "stroke"));
    });
    each_slice_override(json_path(pie, {"dataLabels", "overrides"}), [&o](const std::string& key, const Json& entry) {
        o.slices[key].data_label_hidden = json_is_false(json_member(entry, "visible"));
    });
    each_slice_override(json_path(pie, {"labels", "overrides"}), [&o](const std::string& key, const Json& entry) {
        PieSliceOverride& own = o.slices[key];
        own.dx_ratio = json_number(json_member(entry, "dxRatio"));
        own.dy_ratio = json_number(json_member(entry, "dyRatio"));
        own.dx = json_number(json_member(entry, "dx"));
        own.dy = json_number(json_member(entry, "dy"));
    });

    const Json& series_labels = json_member(document, "seriesLabels");
    o.series_labels_visible = json_is_true(json_member(series_labels, "visible"));
    o.series_label_font_size = json_number(json_member(series_labels, "fontSize"));
    o.series_label_font_family = json_string(json_member(series_labels, "fontFamily"));
    each_slice_override(json_member(series_labels, "overrides"), [&o](const std::string& key, const Json& entry) {
        PieSliceOverride& own = o.slices[key];
        own.series_label_hidden = json_is_false(json_member(entry, "visible"));
        own.series_label_angle = json_number(json_member(entry, "angle"));
    });
    o.series_label_parts = label_parts(series_labels, true);
    o.data_label_parts = label_parts(json_path(document, {"annotations", "dataLabels"}), false);
    const Json& connector = json_member(series_labels, "connector");
    o.connector_color = json_string(json_member(connector, "color"));
    o.connector_width = json_number(json_member(connector, "width"));
    o.connector_hidden = json_is_false(json_member(connector, "visible"));
    o.series_label_font_color = json_string(json_member(series_labels, "fontColor"));

    const Json& centre = json_member(pie, "centerLabel");
    PieCenterLabelOptions& c = o.center_label;
    c.visible = json_is_true(json_member(centre, "visible"));
    c.content = json_string(json_member(centre, "content"));
    c.text = json_string(json_member(centre, "text"));
    c.slice = json_whole(json_member(centre, "slice"));
    c.slice_metric = json_string(json_member(centre, "sliceMetric"));
    c.caption = json_string(json_member(centre, "caption"));
    c.caption_position = json_string(json_member(centre, "captionPosition"));
    c.font_family = json_string(json_member(centre, "fontFamily"));
    c.font_color = json_string(json_member(centre, "fontColor"));
    c.font_weight = json_string(json_member(centre, "fontWeight"));
    c.font_style = json_string(json_member(centre, "fontStyle"));
    c.font_size = json_number(json_member(centre, "fontSize"));
    c.caption_font_color = json_string(json_member(centre, "captionFontColor"));
    c.caption_font_weight = json_string(json_member(centre, "captionFontWeight"));
    c.caption_font_style = json_string(json_member(centre, "captionFontStyle"));
    c.caption_font_size = json_number(json_member(centre, "captionFontSize"));

    o.hidden_rows = read_series_visibility(document);
    const Json& data_labels = json_path(document, {"annotations", "dataLabels"});
    o.absolute_format = json_member(data_labels, "numberFormatAbsolute");
    o.percentage_format = json_member(data_labels, "numberFormatPercentage");
    return o;
}

}  // namespace kg::chart
