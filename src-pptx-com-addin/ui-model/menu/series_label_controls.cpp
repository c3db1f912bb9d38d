/*
 * Builds the toolbar controls for pie slices and series labels as JSON, reading current values
 * from the document. series_label_controls picks the builder by toolbar kind. For a slice, the hit
 * element gives the index, and stroke values are sought from the most specific setting to the most
 * general, ending in a fixed default. Label text settings pass through member_unless_blank, so
 * blank members also fall back to defaults. The small lookup helpers accept null pointers, which
 * lets absent document parts run through a chain of lookups.
 */
#include "src-pptx-com-addin/ui-model/menu/series_label_controls.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "src-pptx-com-addin/engine/model/pie_options.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/marker_controls.h"

namespace kg::addin::menu {

namespace {

std::uint64_t series_index_digits(std::string_view text) {
    // std::from_chars takes no leading plus sign, so one is removed first. "+12" gives 12, "++1"
    // gives 0 because a second sign remains, and "12a" gives 0 because the whole text must be
    // consumed. Overflow is reported through ec and also gives 0.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return 0;
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

const Json* present_value(const Json* value) { return value != nullptr && !value->is_null() ? value : nullptr; }

Json copied_value_or(const Json* value, Json fallback) { return value != nullptr ? to_json_value_model(*value) : fallback; }

bool holds_text(const Json* value, std::string_view text) {
    return value != nullptr && value->is_string() && value->get_ref<const std::string&>() == text;
}

// All slices of a pie of two or more are selected: the toolbar then shows
// the pie's common stroke rather than the hit slice's own.
bool whole_pie_selected(const MenuBuildContext& context) {
    const Json* rows = json_member(&context.document, "seriesData");
    // One row is not counted as a slice: four rows give three slices. The test for an empty array
    // comes first because the subtraction is unsigned and would wrap around.
    const std::size_t slices = rows != nullptr && rows->is_array() && !rows->empty() ? rows->size() - 1 : 0;
    const auto selected = std::size_t(std::count_if(context.targets.begin(), context.targets.end(), [](const Json& item) {
        return holds_text(json_member(&item, "type"), "pie");
    }));
    // With a single slice, selecting it would also mean selecting all. The lower limit of two
    // makes such a pie show its slice's own stroke.
    return slices >= 2 && selected == slices;
}

std::vector<Json> pie_slice_controls(const MenuBuildContext& context, const HitElement& hit) {
    const std::uint64_t index = hit_series_index(hit);
    const Json* pie = json_member(&context.document, "pie");
    const bool whole = whole_pie_selected(context);
    // Looks up one stroke property: the slice's own value first, unless the whole pie is selected,
    // then the pie's line, then the fallback. Each property is resolved separately, so a slice can
    // have its own colour and still take its width from the pie's line.
    const auto pick = [&](std::string_view override_key, std::string_view array_key, std::string_view line_key,
                          Json fallback) {
        if (!whole)
            if (auto own = series_override_or_array_value(pie, index, override_key, array_key)) return std::move(*own);
        return line_member_or_default(pie, line_key, std::move(fallback));
    };
    Json stroke = pick("stroke", "seriesStrokes", "color", "#ffffff");
    Json width = pick("strokeWidth", "seriesStrokeWidths", "width", 0);
    const Json dash = pick("strokeDashArray", "seriesStrokeDashArrays", "dashArray", "");
    // The controls are built before the config because the stroke style is derived from width,
    // which is moved into the config further down. The dash value is used only for that style and
    // is not stored in the config itself.
    Json controls = json_object_with_key_order(
        {{"fillColor", Json{{"type", "colorPicker"}, {"label", "Slice"}}},
         {"strokeColor", Json{{"type", "colorPicker"}, {"label", "Stroke"}}},
         {"resetStroke", Json{{"type", "button"}, {"label", "Reset"}, {"icon", "svg"}}},
         {"strokeStyle", Json{{"type", "dropdown"},
                              {"label", "Stroke Style"},
                              {"options", dash_presets()},
                              {"isObjectOptions", true},
                              {"currentValue", stroke_style_current_value(width, &dash)}}}});
    // The fill comes from the slice index even when the whole pie is selected; only the stroke
    // values switch to the common ones.
    Json config{{"fillColor", legend_color_or_palette(context.document, index)},
                {"strokeColor", std::move(stroke)},
                {"strokeWidth", std::move(width)},
                {"seriesIndex", index},
                {"identity", "pie-" + std::to_string(index)},
                {"controls", std::move(controls)}};
    return {Json{{"type", "fillAndStroke"}, {"label", "Fill & Stroke"}, {"config", std::move(config)}}};
}

std::vector<Json> series_text_controls(const MenuBuildContext& context) {
    const Json* labels = json_member(&context.document, "seriesLabels");
    Json families = Json::array();
    for (const std::string& family : context.state.font_families) families.push_back(family);
    std::vector<Json> out{Json{
        {"type", "text"},
        {"label", "Text"},
        {"config",
         Json{{"fontFamily", copied_value_or(member_unless_blank(labels, "fontFamily"), "Arial")},
              {"fontSize", copied_value_or(member_unless_blank(labels, "fontSize"), 12)},
              {"fontColor", copied_value_or(member_unless_blank(labels, "fontColor"), "rgba(0,0,0,1)")},
              {"identity", "pieLabel"},
              {"controls", json_object_with_key_order(
                               {{"fontFamily", Json{{"options", std::move(families)}}},
                                {"fontSize", Json{{"type", "stepper"}, {"min", 4}, {"max", 72}, {"step", 1}}},
                                {"fontColor", Json::object()}})}}}}};
    // Only the exact type "pie" gets the Display control; a donut's series labels end here with
    // the Text control alone.
    if (!holds_text(json_member(&context.document, "chartType"), "pie")) return out;
    // The engine reads the same parts when it draws the labels.
    const std::vector<std::string> parts = chart::label_parts(labels != nullptr ? *labels : Json(), true);
    const auto shows = [&](std::string_view name) { return std::find(parts.begin(), parts.end(), name) != parts.end(); };
    // The part names differ from the control names: "absolute" drives showValues, "percentage"
    // drives showPercentages and "text" drives showLabels.
    const bool values = shows("absolute"), percentages = shows("percentage"), names = shows("text");
    out.push_back(Json{{"type", "pieSeriesLabel"},
                       {"label", "Display"},
                       {"config", Json{{"showValues", values},
                                       {"showPercentages", percentages},
                                       {"showLabels", names},
                                       {"identity", "pieLabel"},
                                       {"controls", json_object_with_key_order(
                                                        {{"showValues", checkbox_control("Show Values", values)},
                                                         {"showPercentages", checkbox_control("Show Percentages", percentages)},
                                                         {"showLabels", checkbox_control("Show Labels", names)}})}}}});
    return out;
}

}  // namespace

std::uint64_t hit_series_index(const HitElement& hit) {
    // A malformed first attribute is not replaced by the second: "data-series-index" of "x" beside
    // "data-index" of "2" gives 0.
    const std::string* text = hit.attribute("data-series-index");
    if (text == nullptr) text = hit.attribute("data-index");
    return text != nullptr ? series_index_digits(*text) : 0;
}

Json line_member_or_default(const Json* bag, std::string_view key, Json fallback) {
    return copied_value_or(present_value(json_member(json_member(bag, "line"), key)), std::move(fallback));
}

std::optional<Json> series_override_or_array_value(const Json* bag, std::uint64_t index,
                                                   std::string_view override_key, std::string_view array_key) {
    if (bag == nullptr) return std::nullopt;
    // The overrides are keyed by the index as text, while the array below is addressed by
    // position, so slice 2 reads overrides."2" and then element 2.
    const Json* own = json_member(json_member(json_member(bag, "overrides"), std::to_string(index)), override_key);
    // An explicit null hides the array entry as well. If overrides."1".stroke is null and
    // seriesStrokes has a colour at 1, the result is empty and pick goes on to the pie's line.
    if (own != nullptr) return own->is_null() ? std::nullopt : std::optional(to_json_value_model(*own));
    const Json* listed = json_member(bag, array_key);
    if (listed == nullptr || !listed->is_array() || index >= listed->size()) return std::nullopt;
    const Json& element = (*listed)[std::size_t(index)];
    return element.is_null() ? std::nullopt : std::optional(to_json_value_model(element));
}

const Json* member_unless_blank(const Json* object, std::string_view key) {
    const Json* value = present_value(json_member(object, key));
    if (value == nullptr) return nullptr;
    if (value->is_string() && value->get_ref<const std::string&>().empty()) return nullptr;
    // Only integer zeros count as blank. A font size of 0 falls back to 12, but a floating-point
    // 0.0 is kept as a present value.
    if ((value->is_number_integer() || value->is_number_unsigned()) && value->get<std::int64_t>() == 0) return nullptr;
    return value;
}

Json checkbox_control(std::string_view label, bool checked) {
    return Json{{"type", "checkbox"}, {"label", label}, {"currentValue", checked}};
}

std::optional<std::vector<Json>> series_label_controls(const MenuBuildContext& context, const HitElement& hit,
                                                       ToolbarKind kind) {
    if (kind == ToolbarKind::Pie) return pie_slice_controls(context, hit);
    if (kind == ToolbarKind::SeriesLabel) return series_text_controls(context);
    return std::nullopt;
}

}  // namespace kg::addin::menu
