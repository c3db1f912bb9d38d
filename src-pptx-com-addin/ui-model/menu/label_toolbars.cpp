/*
 * Builds the JSON controls for a clicked chart label from the document's stored settings, with a
 * default where a setting is absent. data_label_toolbar chooses one of four variants by chart
 * type, and the general variant calls label_content_options for its preset menu and
 * part_format_control for the number format of each shown part that has one. Total labels, level
 * lines and category alignment have entry points of their own. The MenuBuildContext supplies the
 * document, the clicked element's attributes, the selected targets and the editor state, and the
 * code here only reads it.
 */
#include "src-pptx-com-addin/ui-model/menu/label_toolbars.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/ui-model/editing/element_filters.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/editing/toolbar_reply.h"
#include "src-pptx-com-addin/ui-model/menu/bar_layout_controls.h"
#include "src-pptx-com-addin/ui-model/menu/font_controls.h"
#include "src-pptx-com-addin/ui-model/menu/label_number_formats.h"
#include "src-pptx-com-addin/ui-model/menu/label_style_values.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/format_input_config.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/settings/ids_and_previews.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::menu {
namespace {

const Json* lt_member(const Json* value, std::string_view key) { return json_child_by_segment(value, key); }

// Follows the steps from left to right, so {"annotations", "dataLabels"} reads
// annotations.dataLabels. Callers have to test the result for null and for its JSON type before
// they use it as an object or text.
const Json* lt_walk(const Json* at, std::initializer_list<std::string_view> steps) {
    for (const std::string_view step : steps) at = json_child_by_segment(at, step);
    return at;
}

// The fallback also replaces a value that is stored but not truthy. json_is_truthy has to be false
// for a null pointer, because the value is dereferenced as soon as it returns true.
Json lt_truthy_or(const Json* value, Json fallback) { return json_is_truthy(value) ? *value : fallback; }

// An optional sign and decimal digits only; anything else 0.
std::int64_t lt_strict_int(const std::string* text) {
    if (text == nullptr || text->empty()) return 0;
    std::string_view t = *text;
    if (t.front() == '+' || t.front() == '-') t.remove_prefix(1);
    // A lone sign leaves t empty and gives 0, and "12px" gives 0 rather than 12.
    if (t.empty() || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    // The full text is parsed because t has lost its sign by now. Digits that the parser rejects
    // also end up as 0.
    return parse_int_text(std::string_view(*text)).value_or(0);
}

Json lt_text_input() { return Json{{"type", "textInput"}, {"label", "Label"}, {"placeholder", "<text>"}}; }

// Appends to a vector of pairs, not to a Json object, because the order of the controls matters.
// Callers add their own controls before or after this call and turn the vector into an object with
// json_object_with_key_order as the last step.
void lt_add_fonts(std::vector<std::pair<std::string, Json>>& controls, std::vector<std::string_view> names,
                  const MenuBuildContext& context) {
    for (auto& pair : font_sub_controls(names, context.state.font_families)) controls.push_back(std::move(pair));
}

bool lt_is_line_series(const MenuBuildContext& context) {
    const std::string_view type = ctx_chart_type(context);
    if (type == "line") return true;
    // A combo chart mixes kinds, so the answer depends on the series that was clicked. The raw
    // attribute text is the lookup key. When the kinds, the attribute or the entry is missing the
    // answer is false, and data_label_toolbar then uses the general variant.
    if (type != "combo" || !context.state.combo_series_kinds) return false;
    const std::string* series = context.hit.attribute("data-series-index");
    if (series == nullptr) return false;
    const auto it = context.state.combo_series_kinds->find(*series);
    return it != context.state.combo_series_kinds->end() && it->second == "line";
}

Json lt_number_format_control(Json config) {
    return Json{{"type", "numberFormat"}, {"label", "Number Format"}, {"config", std::move(config)}};
}

// A part's stored format with "link" read as "linked" (both spellings are
// stored).
Json lt_link_spelling(Json format) {
    // Works on its own copy, so the document keeps the spelling it was stored with. A format that
    // is not an object, or whose mode is some other text, comes back unchanged.
    if (format.is_object()) {
        const auto mode = format.find("mode");
        if (mode != format.end() && mode->is_string() && *mode == "link") *mode = "linked";
    }
    return format;
}

// Ties one label part to its names: member is the key under annotations.dataLabels that stores its
// format, target is what the numfmt functions are given, and the two labels go into the finished
// control. The fields are views, so they must refer to text that outlives the table, as string
// literals do.
struct LabelPartFormat {
    std::string_view member, target, control_label, section_label;
};
// lt_part_format picks rows by position, so the absolute row must stay first and the percentage
// row second.
constexpr std::array<LabelPartFormat, 2> kLabelPartFormats{{
    {"numberFormatAbsolute", "dataLabelAbsolute", "Absolute Format", "Absolute format"},
    {"numberFormatPercentage", "dataLabelPercentage", "Percentage Format", "Percentage format"},
}};

// Any part other than "percentage" gets the absolute row, so callers must filter out "text"
// themselves, as lt_general_variant does.
const LabelPartFormat& lt_part_format(std::string_view part) {
    return part == "percentage" ? kLabelPartFormats[1] : kLabelPartFormats[0];
}

// The effective custom format of the absolute or percentage part.
Json lt_part_custom_format(const Json& document, std::string_view part) {
    // Must treat unknown parts the way lt_part_format does, because part_format_control uses both
    // functions for the same part.
    return part == "percentage" ? numfmt::percentage_label_format(document) : numfmt::absolute_label_format(document);
}

// The percentage a label of the column shows for its value.
double lt_share_percent(const MenuBuildContext& context, double value, const LabelKey& column) {
    // label_percentage_value takes the kind of column as a number: 0 for an indexed column, 1 for
    // the total and 2 for any other kind. The index is passed along in each case.
    const std::uint8_t tag = column.kind == LabelKey::Kind::index ? 0 : column.kind == LabelKey::Kind::total ? 1 : 2;
    return numfmt::label_percentage_value(context.document, context.state.series_value_rows, value, tag, column.index);
}

std::string lt_part_name(std::string_view part) {
    return part == "absolute" ? "Absolute" : part == "percentage" ? "Percentage" : "Text";
}

// Makes the readable name of a preset: {"absolute", "percentage"} becomes "Absolute / Percentage".
// label_content_options also sorts by this text, so changing a part's name can reorder the menu.
std::string lt_preset_name(const std::vector<std::string>& parts) {
    std::string name;
    for (const std::string& p : parts) name += (name.empty() ? "" : " / ") + lt_part_name(p);
    return name;
}

// Makes the stored form of a preset, such as "absolute|percentage". It gives both the value of a
// menu option and the toolbar's current displayType, so the two can be matched as plain text.
// Order counts: "percentage|absolute" is a different choice.
std::string lt_join(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "|" : "") + parts[i];
    return out;
}


// A pie label gets a text field, font family and font size, but no bold, italic or underline
// control. The three matching flags are therefore fixed at false whatever the document stores.
std::vector<Json> lt_pie_variant(const MenuBuildContext& context, const Json* labels) {
    const auto [column, series] = hit_label_keys(context.hit);
    std::vector<std::pair<std::string, Json>> controls{{"labelText", lt_text_input()}};
    lt_add_fonts(controls, {"fontFamily", "fontSize"}, context);
    // A null result means the label has no text of its own, and the input then starts out empty.
    const Json* text = label_text_override_value(context.document, column, series);
    Json config{{"fontFamily", lt_truthy_or(lt_member(labels, "fontFamily"), "Arial")},
                {"fontSize", lt_truthy_or(lt_member(labels, "fontSize"), 11)},
                {"labelText", text != nullptr ? *text : Json("")},
                {"isBold", false},
                {"isItalic", false},
                {"isUnderline", false},
                {"identity", "dataLabel"},
                {"controls", json_object_with_key_order(std::move(controls))}};
    return {Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}},
            lt_number_format_control(data_labels_format_toolbar(context.document, context.hit))};
}

std::vector<Json> lt_line_variant(const MenuBuildContext& context) {
    // A missing or malformed index becomes 0, so the settings of series 0 or column 0 are then
    // shown.
    const std::string s = std::to_string(lt_strict_int(context.hit.attribute("data-series-index")));
    const std::string c = std::to_string(lt_strict_int(context.hit.attribute("data-column-index")));
    // Two levels are read: the override of this single label, keyed by series and then column, and
    // the style of its whole series. For series 2 and column 3 these are
    // line.dataLabels.overrides.2.3 and line.dataLabels.series.2.
    const Json* own = lt_walk(&context.document, {"line", "dataLabels", "overrides", s, c});
    const Json* style = lt_walk(&context.document, {"line", "dataLabels", "series", s});
    // A value that is not an object has no members to offer, so it is treated as absent and the
    // other level or the default can take its place.
    if (own != nullptr && !own->is_object()) own = nullptr;
    if (style != nullptr && !style->is_object()) style = nullptr;
    std::vector<std::pair<std::string, Json>> controls;
    lt_add_fonts(controls, {"fontFamily", "fontSize", "fontColor"}, context);
    // Added after the font controls so that it comes last in the key order.
    controls.emplace_back("resetFontColor", Json::object());
    Json config{{"fontFamily", member_from_either(own, style, "fontFamily", "Arial")},
                {"fontSize", member_from_either(own, style, "fontSize", 11)},
                {"fontColor", member_from_either(own, style, "fontColor", "rgba(0,0,0,1)")},
                {"identity", "dataLabel"},
                {"controls", json_object_with_key_order(std::move(controls))}};
    return {Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}},
            lt_number_format_control(data_labels_format_toolbar(context.document, context.hit))};
}

std::vector<Json> lt_scatter_variant(const MenuBuildContext& context) {
    // A missing, unreadable, zero or negative index becomes 0, so "-2" gives 0. Unlike
    // lt_strict_int, this does not insist on digits only and leaves that decision to
    // parse_int_text.
    const auto positive = [&](std::string_view name) -> std::int64_t {
        const std::string* text = context.hit.attribute(name);
        const auto n = text != nullptr ? parse_int_text(std::string_view(*text)) : std::nullopt;
        return n && *n > 0 ? *n : 0;
    };
    const std::int64_t point = positive("data-column-index"), series = positive("data-series-index");
    // Overrides are keyed by the point index alone. The series index is reported in the config but
    // plays no part in this lookup or in the identity.
    const Json* own = lt_walk(&context.document, {"scatter", "dataLabels", "overrides", std::to_string(point)});
    if (own != nullptr && !own->is_object()) own = nullptr;
    // Content that is missing or not an array is reported as ["name"], while an empty array is
    // kept as it is.
    const Json* content = lt_walk(&context.document, {"scatter", "labelContent"});
    Json families = Json::array();
    for (const std::string& f : context.state.font_families) families.push_back(f);
    // "resetAll" is disabled when the point has no override object or an empty one, since there is
    // nothing to clear. This relies on own having been set to null above when it is not an object.
    Json controls = json_object_with_key_order(
        {{"labelContent", Json::object()},
         {"fontFamily", Json{{"options", std::move(families)}}},
         {"fontSize", Json{{"type", "number"}, {"label", "Size"}, {"min", 4}, {"max", 48}}},
         {"fontColor", Json{{"type", "color"}, {"label", "Text color"}}},
         {"resetAll", Json{{"type", "button"},
                           {"label", "Reset All"},
                           {"tooltip", "Clear style and position overrides for this data label"},
                           {"disabled", own == nullptr || own->empty()}}}});
    Json config{{"fontFamily", data_label_member_or_global(own, context.document, "fontFamily", "Arial")},
                {"fontSize", data_label_member_or_global(own, context.document, "fontSize", 11)},
                {"fontColor", data_label_member_or_global(own, context.document, "fontColor", "rgba(0,0,0,1)")},
                {"pointIndex", point},
                {"seriesIndex", series},
                {"labelContent", content != nullptr && content->is_array() ? *content : Json::array({"name"})},
                {"hasSize", context.state.has_size_key},
                {"identity", "scatterDataLabel-" + std::to_string(point)},
                {"controls", std::move(controls)}};
    return {Json{{"type", "scatterDataLabel"}, {"label", "Data Label"}, {"config", std::move(config)}}};
}

std::vector<Json> lt_general_variant(const MenuBuildContext& context, const Json* labels) {
    const auto [column, series] = hit_label_keys(context.hit);
    const std::vector<std::string> parts = document_label_parts(context.document);
    // The selected labels are taken from the targets, so the style flags below describe the whole
    // selection, while the text and the previews belong to the clicked label.
    const std::vector<std::string> selected = control_keys_with_prefix(context.targets, "dataLabel-");
    const Json* text = label_text_override_value(context.document, column, series);
    std::vector<std::pair<std::string, Json>> controls{{"labelText", lt_text_input()}};
    lt_add_fonts(controls, {"fontFamily", "fontSize", "bold", "italic", "underline"}, context);
    controls.emplace_back("displayType", Json{{"options", label_content_options(context, text, column)}});
    // Gives one style text for all selected labels. The flags compare it exactly, so anything
    // other than "bold", "italic" or "underline" shows the button as off.
    const auto shared = [&](LabelFontProperty p) {
        return data_label_style_text(selected, context.document, labels, p);
    };
    Json config{{"fontFamily", lt_truthy_or(lt_member(labels, "fontFamily"), "Arial")},
                {"fontSize", lt_truthy_or(lt_member(labels, "fontSize"), 11)},
                {"labelText", text != nullptr ? *text : Json("")},
                {"displayType", lt_join(parts)},
                {"isBold", shared(LabelFontProperty::weight) == "bold"},
                {"isItalic", shared(LabelFontProperty::style) == "italic"},
                {"isUnderline", shared(LabelFontProperty::decoration) == "underline"},
                {"identity", "dataLabel"},
                {"controls", json_object_with_key_order(std::move(controls))}};
    std::vector<Json> out{Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}}};
    // The format controls follow the order of the label's parts, and "text" has none. With the
    // parts {"text", "percentage"} the toolbar holds the text control and "Percentage Format".
    for (const std::string& part : parts)
        if (part == "absolute" || part == "percentage") out.push_back(part_format_control(context, part, column));
    return out;
}

}  // namespace

// The line breaks and indents inside the literals are part of the returned string, so reformatting
// them changes the label of each option.
std::string label_preview_card(const std::string& preview) {
    return "\n          <div style=\"display:flex;align-items:center;justify-content:center;padding:1px;\">"
           "\n            <div style=\"display:flex;flex-direction:column;align-items:center;justify-content:center;"
           "gap:1px;min-width:54px;min-height:38px;padding:2px 3px;border:1px solid #e5e7eb;border-radius:8px;"
           "background:#fff;\">"
           "\n              " +
           preview + "\n            </div>\n          </div>\n        ";
}

Json label_preset_options(std::vector<LabelPreset> presets, const LabelPreviewContext& preview) {
    Json out = Json::array();
    for (LabelPreset& preset : presets) {
        // Built before the name is moved out below. The list was passed by value, so moving from
        // it leaves the caller's presets alone.
        const std::string html = label_parts_option_html(preset.parts, preview.label_text, preview.absolute_text,
                                                         preview.percentage_text);
        out.push_back(Json{{"value", lt_join(preset.parts)},
                           {"triggerLabel", std::move(preset.text)},
                           {"gridColumns", 3},
                           {"label", label_preview_card(html)}});
    }
    return out;
}

// {"absolute"} becomes {"text", "absolute"}. Presets are not checked for "text", so one that
// already has it would end up with it twice.
std::vector<std::vector<std::string>> parts_with_text_first(const std::vector<std::vector<std::string>>& presets) {
    std::vector<std::vector<std::string>> out;
    for (const auto& preset : presets) {
        std::vector<std::string> parts{"text"};
        parts.insert(parts.end(), preset.begin(), preset.end());
        out.push_back(std::move(parts));
    }
    return out;
}

Json label_content_options(const MenuBuildContext& context, const Json* text_override, const LabelKey& column) {
    LabelPreviewContext preview;
    // Only the preview is trimmed; the toolbar's labelText keeps the override as stored. Without
    // an override the preview text stays empty.
    if (text_override != nullptr)
        preview.label_text = std::string(trim_unicode_space(json_value_to_text(*text_override)));
    // A label that carries no value is previewed with 1234.56, and the percentage preview is
    // worked out from the same number.
    const double sample = hit_label_value(context.hit).value_or(1234.56);
    preview.absolute_text =
        numfmt::format_with_custom_format(sample, lt_part_custom_format(context.document, "absolute"));
    preview.percentage_text = numfmt::format_with_custom_format(
        lt_share_percent(context, sample, column), lt_part_custom_format(context.document, "percentage"));
    std::vector<std::vector<std::string>> lists{
        {"text"}, {"absolute"}, {"absolute", "percentage"}, {"percentage"}, {"percentage", "absolute"}};
    // Skips the first list, which would turn into {"text", "text"}. The other four with text in
    // front bring the five lists to nine.
    const auto with_text = parts_with_text_first({lists.begin() + 1, lists.end()});
    lists.insert(lists.end(), with_text.begin(), with_text.end());
    std::vector<LabelPreset> presets;
    for (auto& parts : lists) presets.push_back(LabelPreset{parts, lt_preset_name(parts)});
    // Shorter presets come first, and those of equal length go by name: Absolute, Percentage,
    // Text, then the pairs from "Absolute / Percentage" to "Text / Percentage", then the two with
    // three parts. This has to run before label_preset_options, which moves the names away.
    std::stable_sort(presets.begin(), presets.end(), [](const LabelPreset& a, const LabelPreset& b) {
        return a.parts.size() != b.parts.size() ? a.parts.size() < b.parts.size() : a.text < b.text;
    });
    return label_preset_options(std::move(presets), preview);
}

Json part_format_control(const MenuBuildContext& context, std::string_view part, const LabelKey& column) {
    const LabelPartFormat& f = lt_part_format(part);
    const std::optional<double> value = hit_label_value(context.hit);
    double sample = value.value_or(1234.56);
    // A percentage sample comes from the first source available: the share recorded on the
    // element, then the share computed from its value, then 12.3. The default of 1234.56 therefore
    // remains only for the absolute part.
    if (part == "percentage") {
        if (auto share = hit_label_value(context.hit, "data-value-original-percentage")) sample = *share;
        else if (value) sample = lt_share_percent(context, *value, column);
        else sample = 12.3;
    }
    const Json effective = lt_part_custom_format(context.document, part);
    const Json* stored = lt_walk(&context.document, {"annotations", "dataLabels", f.member});
    // A stored format is used with its link spelling unified. Otherwise the effective format is
    // wrapped as a custom one, so the resolver also gets a format with a mode when nothing is
    // stored.
    const Json format =
        json_is_truthy(stored) ? lt_link_spelling(*stored) : Json{{"mode", "custom"}, {"customFormat", effective}};
    const numfmt::ResolvedNumberFormat resolved =
        numfmt::resolve_number_format_for_menu(context.document, &format, f.target);
    LabelFormatRequest r;
    r.target = std::string(f.target);
    r.identity = "dataLabel-" + std::string(part) + "-format";
    r.value = sample;
    r.linked = resolved.linked;
    r.source_id = resolved.source_id;
    r.source_label = resolved.source_label;
    // A linked format shows the name of its source, and a custom one shows the sample as it would
    // be printed.
    r.format_string = resolved.linked ? "Linked: " + resolved.source_label
                                      : numfmt::format_with_custom_format(sample, effective);
    // Both fields take the effective format, whether the part is linked or not. The linked flag,
    // the source fields and format_string are what tell the two cases apart.
    r.current_format = effective;
    r.resolved_format = effective;
    r.sources = numfmt::number_format_linkable_sources(f.target);
    r.sample = sample;
    Json config = label_format_config(context.document, r);
    // The section label is not part of the request, so it is added once label_format_config has
    // built the rest.
    config["sectionLabel"] = f.section_label;
    return Json{{"type", "numberFormat"}, {"label", f.control_label}, {"config", std::move(config)}};
}

std::vector<Json> data_label_toolbar(const MenuBuildContext& context) {
    const Json* labels = lt_walk(&context.document, {"annotations", "dataLabels"});
    const std::string_view type = ctx_chart_type(context);
    if (type == "pie") return lt_pie_variant(context, labels);
    // Must test the clicked series and not just the chart type. In a combo chart a label on a line
    // series gets the line variant, and the other series fall through to the general one.
    if (lt_is_line_series(context)) return lt_line_variant(context);
    if (type == "scatter") return lt_scatter_variant(context);
    return lt_general_variant(context, labels);
}

std::vector<Json> total_labels_toolbar(const MenuBuildContext& context) {
    const Json* totals = lt_walk(&context.document, {"annotations", "totals"});
    const std::vector<std::string> selected = control_keys_with_prefix(context.targets, "totalLabel-");
    // Colour and the three flags are worked out over the selected total labels, with the shared
    // totals settings passed in as well. Font family and size are read from the shared settings
    // alone.
    const auto shared = [&](LabelFontProperty p) {
        return total_label_style_text(selected, context.document, totals, p);
    };
    std::vector<std::pair<std::string, Json>> controls;
    lt_add_fonts(controls, {"fontFamily", "fontSize", "fontColor", "bold", "italic", "underline"}, context);
    Json config{{"fontFamily", lt_truthy_or(lt_member(totals, "fontFamily"), "Arial")},
                {"fontSize", lt_truthy_or(lt_member(totals, "fontSize"), 11)},
                {"fontColor", shared(LabelFontProperty::colour)},
                {"isBold", shared(LabelFontProperty::weight) == "bold"},
                {"isItalic", shared(LabelFontProperty::style) == "italic"},
                {"isUnderline", shared(LabelFontProperty::decoration) == "underline"},
                {"identity", "totalLabel"},
                {"controls", json_object_with_key_order(std::move(controls))}};
    return {Json{{"type", "text"}, {"label", "Text"}, {"config", std::move(config)}},
            lt_number_format_control(total_labels_format_config(context.document, context.hit))};
}

std::vector<Json> level_line_label_toolbar(const MenuBuildContext& context, std::string_view key) {
    const Json* lines = lt_walk(&context.document, {"annotations", "levelLines"});
    // The key is looked up only in an object, so an array or plain value stored under levelLines
    // counts as having no lines.
    const Json* line = lines != nullptr && lines->is_object() ? lt_member(lines, key) : nullptr;
    // Past this return line is not null, which the dereference in the number-format call depends
    // on.
    if (!json_is_truthy(line)) return {};
    const Json* family = lt_member(line, "labelFontFamily");
    const Json* shared_family = lt_member(lines, "fontFamily");
    const Json* size = lt_member(line, "labelFontSize");
    std::vector<std::pair<std::string, Json>> controls;
    lt_add_fonts(controls, {"fontFamily", "fontSize", "fontColor"}, context);
    const std::string identity = "level-line-label-" + std::string(key);
    // The family falls back from the line's own setting to the one shared by the level lines, then
    // to Arial. The size has no shared level and keeps any stored value that is not null, even 0;
    // otherwise it is 10.
    Json config{{"fontFamily", json_is_truthy(family) ? *family : lt_truthy_or(shared_family, "Arial")},
                {"fontSize", size != nullptr && !size->is_null() ? *size : Json(10)},
                {"fontColor", lt_truthy_or(lt_member(line, "labelFontColor"), "#000000")},
                {"identity", identity},
                {"controls", json_object_with_key_order(std::move(controls))}};
    return {Json{{"type", "text"}, {"label", "Label"}, {"config", std::move(config)}},
            lt_number_format_control(level_line_label_format_config(context.document, *line, key))};
}

std::optional<Json> category_alignment_control(const MenuBuildContext& context) {
    // An unset scale also differs from an optional that holds "point", so it returns here too.
    if (context.state.category_scale != std::optional<std::string>("point")) return std::nullopt;
    std::string side = "bottom", current = "edge";
    // The first side in this order whose axis id is "domain" supplies the setting. With the id on
    // axes.left and its categoryAlignment at "center", the control reads "center" and its identity
    // is "categoryAlignment-left". If no side matches, the control still appears, as "edge" on
    // "bottom", and an alignment other than "center" also reads as "edge".
    for (const std::string_view s : {"left", "right", "bottom", "top"}) {
        const Json* id = lt_walk(&context.document, {"axes", s, "id"});
        if (id == nullptr || !id->is_string() || *id != "domain") continue;
        side = s;
        const Json* alignment = lt_walk(&context.document, {"axes", s, "categoryAlignment"});
        if (alignment != nullptr && alignment->is_string() && *alignment == "center") current = "center";
        break;
    }
    return Json{{"type", "categoryAlignment"},
                {"label", "Category Position"},
                {"config", Json{{"currentValue", current},
                                {"controls", json_object_with_key_order({{"categoryAlignment", Json::object()}})},
                                {"identity", "categoryAlignment-" + side}}}};
}

}  // namespace kg::addin::menu
