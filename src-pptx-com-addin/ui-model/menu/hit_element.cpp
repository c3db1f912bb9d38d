/*
 * Turns one element of the chart drawing into the node description that the menus read: a tag, a
 * class list and text attributes, plus label data where the element carries or borrows a label.
 * hit_element_for_id finds the element and hands it to describe, which switches on the element
 * kind and then on chart type or id prefix. What describe can't place ends up as the chart
 * background. The document is read for facts the drawing element doesn't hold, such as mekko
 * totals, waterfall flags and pie angles. Menu actions parse the attributes back into series and
 * column indices, so names and formats here must stay in step with those readers.
 */
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"

#include <algorithm>

#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"

namespace kg::addin::menu {

using chart::DrawElement;
using chart::ElementKind;

bool HitElement::has_class(std::string_view name) const {
    return std::find(classes.begin(), classes.end(), name) != classes.end();
}

// The pointer aims into this object's own map, so it is stale once the attribute is erased or the
// HitElement is gone. An empty value still gives a non-null pointer, which lets callers tell an
// empty attribute from a missing one.
const std::string* HitElement::attribute(std::string_view name) const {
    auto it = attributes.find(std::string(name));
    return it == attributes.end() ? nullptr : &it->second;
}

namespace {

// An element without a series or category yields "0", the same text as index 0. Where the
// difference matters, describe tests e.series itself, as it does for waterfall bars and total
// labels.
std::string idx(std::optional<std::uint32_t> v) { return std::to_string(v.value_or(0)); }

bool is_type(std::string_view type, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), type) != names.end();
}

// The id is kept twice, as node_id and as multiline_id; the copy has to come first because the
// second assignment moves the string out. No attributes are set, so a reader has to go by the ids
// and the text.
HitElement multiline(const DrawElement& e, std::string id) {
    HitElement h;
    h.tag = "foreignobject";
    h.classes = {"contextMenu", "contextMenu-multiline", "multiline-text", "text-editable", "text-editable-multiLine",
                 "doubleClickable", "selectable-multiline-child"};
    h.node_id = id;
    h.multiline_id = std::move(id);
    h.text = element_text(e);
    return h;
}

// The legend marker of a legend entry or a legend line.
HitElement legend_marker(const Json& document, const DrawElement& e) {
    // The element's own series wins. Without one, the part after the last dash of the id is
    // parsed, so "legendIcon-2" gives 2; an id with no dash or an unreadable tail gives 0.
    std::uint32_t s = 0;
    if (e.series) s = *e.series;
    else if (auto dash = e.id.rfind('-'); dash != std::string::npos) s = parse_index_u32(std::string_view(e.id).substr(dash + 1)).value_or(0);
    HitElement h;
    h.tag = "rect";
    h.classes = {"selectable-legend-child", "selectable-text-sibling", "contextMenu", "contextMenu-legend-series-color",
                 "movable"};
    const std::string_view type = chart_type_of(document);
    // Just the icons of the two stacked area charts get the fill and series classes. A
    // "legendLine-" id on the same chart keeps the plain marker list.
    if (e.id.starts_with("legendIcon-") && (type == "stackedArea" || type == "stackedArea100")) {
        h.classes.push_back("area-legend-fill");
        h.classes.push_back("series" + std::to_string(s));
    }
    h.attributes = {{"data-series-index", std::to_string(s)}};
    // total_label_actions tests in_legend to refuse legend hits, which carry a series index just
    // as bars do.
    h.in_legend = true;
    h.legend_series = std::to_string(s);
    return h;
}

// The break id is looked up in the document by the element id. When none is found the attribute is
// still written, but empty.
HitElement axis_break(const Json& document, const DrawElement& e) {
    HitElement h;
    h.tag = "path";
    h.classes = {"break-handle", "hoverLine", "contextMenu", "contextMenu-break"};
    h.attributes = {{"data-break-id", axis_break_id(document, e.id).value_or("")}};
    return h;
}

// An area series has two hit shapes, the body and its outline. Both open the area menu and carry
// the same series index, but only the outline gets the hover and selectable classes.
HitElement area_shape(const DrawElement& e, bool outline) {
    const std::string s = std::to_string(area_series_index(e));
    HitElement h;
    h.tag = "path";
    if (outline)
        h.classes = {"area-hover", "series-hover" + s, "hoverLine", "selectable-area", "selectable-area-series" + s,
                     "contextMenu", "contextMenu-area"};
    else
        h.classes = {"area", "series" + s, "contextMenu", "contextMenu-area"};
    h.attributes = {{"data-series-index", s}};
    return h;
}

// Within a kind the special cases come first, by chart type or id prefix, and each match returns
// at once, so the order of the tests decides the result. The whole drawing is passed along because
// size key and axis hits borrow the label of another element.
std::optional<HitElement> describe(const Json& document, const chart::ChartDrawing& drawing, const DrawElement& e) {
    const std::string_view type = chart_type_of(document);
    const std::string s = idx(e.series), c = idx(e.category);
    HitElement h;
    switch (e.kind) {
        case ElementKind::Segment:
            // An area is hit as a whole series, so the column is left out: a segment of series 2
            // in column 3 carries just data-series-index "2".
            if (is_type(type, {"stackedArea", "stackedArea100"})) {
                h.tag = "path";
                h.classes = {"area", "series" + s, "contextMenu", "contextMenu-area"};
                h.attributes = {{"data-series-index", s}};
                return h;
            }
            if (is_type(type, {"pie", "donut"})) {
                // A pie's (undrawn) segment of series n stands for slice n.
                h.tag = "path";
                h.classes = {"selectable", "selectable-pie", "contextMenu", "contextMenu-pie"};
                h.attributes = {{"data-series-index", s}};
                return h;
            }
            h.tag = "rect";
            // A waterfall bar with a series is an ordinary segment. One without a series stands
            // for the column's total, and data-series-index then holds the word "total" instead of
            // a number, so code that parses the attribute has to check for the word first.
            if (type == "waterfall") {
                if (e.series) {
                    h.classes = {"bar", "selectable", "selectable-bar", "waterfall-segment", "series" + s, "column" + c,
                                 "contextMenu", "contextMenu-bar"};
                    h.attributes = {{"data-series-index", s}, {"data-column-index", c}};
                } else if (const auto f = waterfall_column_flags(document, e.category.value_or(0)); f.is_total && f.start_bar) {
                    // data-is-start-column marks a total that is also the start bar. A bar without
                    // a series that lacks either flag takes the next branch.
                    h.classes = {"bar", "selectable", "selectable-bar", "waterfall-start-bar", "waterfall-total-bar",
                                 "column" + c, "contextMenu", "contextMenu-bar"};
                    h.attributes = {{"data-series-index", "total"}, {"data-column-index", c}, {"data-is-start-column", "true"}};
                } else {
                    h.classes = {"bar", "selectable", "selectable-bar", "waterfall-total-bar", "waterfall-total-solid",
                                 "series-total", "column" + c, "contextMenu", "contextMenu-bar"};
                    h.attributes = {{"data-series-index", "total"}, {"data-column-index", c}};
                }
                return h;
            }
            // The remaining bar charts share these classes and one menu; the two mekko types
            // differ by a single extra class.
            h.classes = {"bar", "selectable", "selectable-bar", "series" + s, "column" + c, "contextMenu", "contextMenu-bar"};
            if (type == "barMekko") h.classes.push_back("variable-width-bar");
            else if (type == "mekko") h.classes.push_back("mekko-segment");
            h.attributes = {{"data-series-index", s}, {"data-column-index", c}};
            return h;
        case ElementKind::TotalLabel: {
            // For the mekko types the column total found in the document replaces the drawn text
            // in data-value-original, while the text and the label keep what is drawn. Without
            // such a total the drawn text serves for both.
            std::string value = element_text(e);
            if (is_type(type, {"mekko", "barMekko"}))
                if (auto total = mekko_column_total_text(document, e.category.value_or(0))) value = *total;
            AttributeMap data{{"data-value-original", value}, {"data-column-index", c}};
            // The series is written just when the element has one. Writing s unconditionally would
            // give "0" and make the total of a whole column look like that of the first series.
            if (e.series) data["data-series-index"] = s;
            h.tag = "text";
            h.classes = {"bar-total-text", "selectable-text-sibling", "contextMenu", "contextMenu-totalLabel"};
            h.attributes = data;
            // Added after the copy, so text-decoration is among the attributes but not in
            // label_data or the label's data.
            h.attributes["text-decoration"] = "none";
            h.label_data = data;
            h.text = element_text(e);
            h.label = HitLabel{h.text, data};
            return h;
        }
        case ElementKind::DataLabel: {
            const std::string text = element_text(e);
            // Pie series labels share the data label kind, so they are picked out by id prefix
            // before the chart type is looked at.
            if (e.id.starts_with("seriesLabel-")) {
                const std::string k(strip_repeated_prefix(e.id, "seriesLabel-"));
                // The angles stay at 0 when the key isn't an index or no angles are found for the
                // slice, so both attributes are present in any case.
                std::pair<double, double> angles{0, 0};
                if (auto n = parse_index_u64(k))
                    if (auto a = pie_slice_angles(document, *n)) angles = *a;
                h.tag = "text";
                h.classes = {"pie-series-label", "movable", "selectable-pie-series-label", "selectable-text-sibling",
                             "contextMenu", "contextMenu-series-label"};
                h.attributes = {{"data-series-index", k},
                                {"data-start-angle", number_text(angles.first)},
                                {"data-end-angle", number_text(angles.second)}};
                h.text = text;
                // The label copies the attributes and therefore has to be built after they are
                // filled. label_data stays unset for these labels.
                h.label = HitLabel{text, h.attributes};
                return h;
            }
            // Scatter and bubble labels are hit on the text itself, so h.text is set. The labels
            // further down are hit on the rectangle behind them and pass their text on through the
            // label alone.
            if (is_type(type, {"scatter", "bubble"})) {
                AttributeMap d{{"data-value-original", text}, {"data-column-index", c}, {"data-series-index", s},
                               {"data-label-source", "scatter"}};
                h.tag = "text";
                h.classes = {"label", "label-series" + s, "contextMenu", "contextMenu-dataLabel", "selectable-text-sibling"};
                h.attributes = d;
                h.label_source = "scatter";
                h.label_data = d;
                h.text = text;
                h.label = HitLabel{text, d};
                return h;
            }
            // An id that ends in "-total" takes the word "total" as its series whatever e.series
            // holds: in column 3 it gives column "3" and series "total".
            AttributeMap a{{"data-value-original", text}, {"data-column-index", c},
                           {"data-series-index", e.id.ends_with("-total") ? std::string("total") : s},
                           {"data-label-source", "bar"}};
            AttributeMap d = a;
            // The part id belongs to the label's data alone. It is added to the copy, so the
            // node's own attributes don't show it.
            d["data-datalabel-part-id"] = "absolute";
            h.tag = "rect";
            h.classes = {"selectable-text-background", "contextMenu", "contextMenu-dataLabel"};
            h.attributes = a;
            h.label_source = "bar";
            h.label_data = d;
            h.label = HitLabel{text, d};
            return h;
        }
        case ElementKind::AxisLabel: {
            const std::string side(element_side_text(e));
            AttributeMap d = axis_label_data(document, e);
            h.tag = "text";
            // The side text is spliced into the class names: "left" gives "leftLabel-text" and
            // "contextMenu-axisLabel-left". One data map then serves as attributes, label_data and
            // the label's data.
            h.classes = {side + "Label-text", "contextMenu", "contextMenu-axisLabel", "contextMenu-axisLabel-" + side,
                         "selectable-text", "doubleClickable"};
            h.attributes = d;
            h.axis_side = side;
            h.label_data = d;
            h.text = element_text(e);
            h.label = HitLabel{h.text, d};
            return h;
        }
        case ElementKind::Gridline: {
            const std::string side(element_side_text(e));
            h.tag = "line";
            h.classes = {"hoverLine", "contextMenu", "contextMenu-gridLine", "contextMenu-gridLine-" + side};
            // A gridline without a key gets an empty tick value; the attribute is not left out.
            h.attributes = {{"data-tick-value", e.key.value_or("")}};
            h.axis_side = side;
            return h;
        }
        case ElementKind::AxisTitle: {
            // The id "axisTitle-left" gives "left", which leads to the stored id at
            // "/axes/left/axisTitle/id". If that isn't a string, the id becomes
            // "multiline-left-title".
            const std::string a = e.id.starts_with("axisTitle-") ? e.id.substr(10) : std::string();
            const Json* stored = json_at_pointer(document, "/axes/" + a + "/axisTitle/id");
            return multiline(e, stored && stored->is_string() ? stored->get<std::string>() : "multiline-" + a + "-title");
        }
        case ElementKind::Title:
        case ElementKind::Subtitle:
        case ElementKind::Footnote:
        case ElementKind::TextBox:
            // A text box drops its prefix, so "textbox:abc" becomes "abc". The other texts gain
            // one, so "title" becomes "multiline-title".
            return multiline(e, e.id.starts_with("textbox:") ? e.id.substr(8) : "multiline-" + e.id);
        case ElementKind::LegendItem:
            // Icons and lines are finished as legend_marker returns them. The text entry starts
            // from the same result to keep in_legend and legend_series, then replaces the tag and
            // classes and clears the attributes, so its series is found only in legend_series.
            if (e.id.starts_with("legendIcon-") || e.id.starts_with("legendLine-")) return legend_marker(document, e);
            h = legend_marker(document, e);
            h.tag = "text";
            h.classes = {"selectable-legend-child", "selectable-text-sibling", "contextMenu", "contextMenu-legend-text",
                         "movable"};
            h.attributes.clear();
            // Present but empty, which a reader can tell from unset: the entry is a label, yet has
            // no data to give.
            h.label_data = AttributeMap{};
            h.text = element_text(e);
            h.label = HitLabel{h.text, {}};
            return h;
        case ElementKind::Annotation: {
            // Level lines are known by their key, the annotations after them mostly by id.
            // "hll-line-a1" gives id "a1" with the line menu and "hll-label-a1" the same id with
            // the label menu; another "hll-" key keeps the label menu with an empty id.
            if (e.key && e.key->starts_with("hll-")) {
                std::string id, cls = "contextMenu-levelLineLabel";
                if (e.key->starts_with("hll-line-")) {
                    id = e.key->substr(9);
                    cls = "contextMenu-levelLine";
                } else if (e.key->starts_with("hll-label-")) {
                    id = e.key->substr(10);
                }
                h.tag = "path";
                h.classes = {"contextMenu", cls};
                h.attributes = {{"data-level-line-id", id}};
                return h;
            }
            if (auto region = chart::shaded_regions::parse_shaded_region_element_id(e.id)) {
                h.tag = "path";
                h.classes = {"selectable", "selectable-shadedRegion", "contextMenu", "contextMenu-shadedRegion"};
                h.attributes = {{"data-shaded-region-id", *region}};
                return h;
            }
            if (e.id.size() > 18 && e.id.starts_with("waterfallConnector-")) {
                // The number serves twice: "waterfallConnector-4" gives connector index "4" and
                // line id "waterfall-connector-4".
                const std::string n(strip_repeated_prefix(e.id, "waterfallConnector-"));
                h.tag = "line";
                h.classes = {"waterfall-connector-hover", "hoverLine", "selectable", "selectable-waterfallConnector",
                             "contextMenu", "contextMenu-waterfallConnector"};
                h.attributes = {{"data-connector-index", n}, {"arrow-line-id", "waterfall-connector-" + n}};
                return h;
            }
            if (auto part = arrow_label_part(e)) {
                h.tag = "g";
                h.classes = {"selectable-text-group", "arrow-label-part-group", "contextMenu", "contextMenu-arrowLabelPart"};
                // The key joins both ids, so arrow "a1" with part "p" gives
                // "arrowLabelPart::a1::p". The ids are also written singly, so a reader needn't
                // split the key.
                h.attributes = {{"data-arrow-label-part-key", "arrowLabelPart::" + part->first + "::" + part->second},
                                {"data-arrow-id", part->first},
                                {"data-arrow-label-part-id", part->second}};
                return h;
            }
            // Whatever annotation is left counts as an arrow line. A new sort of annotation needs
            // its own test above this point, or it would open the arrow menu.
            h.tag = "path";
            h.classes = {"selectable", "selectable-arrowLine", "contextMenu", "contextMenu-arrow"};
            h.attributes = {{"arrow-line-id", e.key.value_or("")}};
            return h;
        }
        case ElementKind::Point: {
            if (is_type(type, {"scatter", "bubble"})) {
                // The element's key is the index into the points read from the document; a missing
                // or unreadable key counts as 0. data has to live as long as p, which points into
                // it.
                const std::uint64_t i = e.key ? parse_index_u64(*e.key).value_or(0) : 0;
                const chart::ScatterData data = chart::read_scatter_series(document);
                const chart::ScatterPoint* p = i < data.points.size() ? &data.points[i] : nullptr;
                h.tag = "circle";
                h.classes = {"scatter-point", "contextMenu", "contextMenu-scatter", "selectable", "selectable-scatter"};
                // data-series-index holds the point's category index here, not e.series. With an
                // index past the last point, category and size are empty and the series is "0",
                // while data-index keeps the number asked for.
                h.attributes = {{"data-category", p ? p->category : std::string()},
                                {"data-series-index", p ? std::to_string(p->category_index) : std::string("0")},
                                {"data-index", std::to_string(i)},
                                {"data-size", p ? number_text(p->size) : std::string()}};
                return h;
            }
            h.tag = "circle";
            h.classes = {"line-point-hitarea", "contextMenu", "contextMenu-linePoint", "selectable", "selectable-linePoint"};
            h.attributes = {{"data-series-index", s}, {"data-column-index", c}};
            return h;
        }
        case ElementKind::Line:
            // The shortest prefix tested below, "line-", has five characters, so a shorter id
            // can't match.
            if (e.id.size() < 5) return std::nullopt;
            if (e.id.starts_with("line-")) {
                h.tag = "path";
                h.classes = {"line-hover", "series-hover" + s, "hoverLine", "selectable-line", "selectable-line-series" + s,
                             "contextMenu", "contextMenu-line"};
                h.attributes = {{"data-series-index", s}};
                return h;
            }
            if (e.id.starts_with("areaLine-")) return area_shape(e, true);
            if (e.id.starts_with("legendIcon-") || e.id.starts_with("legendLine-")) return legend_marker(document, e);
            if (e.id.starts_with("axisBreak-")) return axis_break(document, e);
            return std::nullopt;
        case ElementKind::Other:
            if (e.id.starts_with("area-")) return area_shape(e, false);
            if (e.id.starts_with("slice-")) {
                h.tag = "path";
                h.classes = {"selectable", "selectable-pie", "contextMenu", "contextMenu-pie"};
                h.attributes = {{"data-series-index", std::string(strip_repeated_prefix(e.id, "slice-"))}};
                return h;
            }
            if (e.id.starts_with("sizeKey")) {
                // The title is matched by its whole id and the labels by prefix. The labels share
                // the part name "labels", so a hit doesn't tell which one was picked; other ids
                // that begin with "sizeKey" are the main body.
                const bool title = e.id == "sizeKeyTitle", labels = e.id.starts_with("sizeKeyLabel-");
                if (title || labels) {
                    AttributeMap d{{"data-part", title ? "title" : "labels"}};
                    h.tag = "text";
                    h.classes = {title ? "size-key-title" : "size-key-labels", "selectable", "selectable-sizekey-part",
                                 "contextMenu", "contextMenu-sizekey-part", "movable"};
                    h.attributes = d;
                    h.label_data = d;
                    h.text = element_text(e);
                    h.label = HitLabel{h.text, d};
                    return h;
                }
                h.tag = "rect";
                h.classes = {"selectable", "selectable-sizekey-main", "contextMenu", "contextMenu-sizekey-main", "movable"};
                // The body borrows the title's text as its label. The id is compared again so that
                // nothing but the title itself is used; without a title, label and label_data stay
                // unset.
                if (const DrawElement* t = find_drawing_element(drawing.elements, "sizeKeyTitle"); t && t->id == "sizeKeyTitle") {
                    AttributeMap d{{"data-part", "title"}};
                    h.label_data = d;
                    h.label = HitLabel{element_text(*t), d};
                }
                return h;
            }
            if (e.id.starts_with("axisBreak-")) return axis_break(document, e);
            if (e.id.starts_with("axisLine-") || e.id.starts_with("tickMark-")) {
                const std::string side(element_side_text(e));
                h.tag = "path";
                h.classes = {"axis-hover-target", "hoverLine", "selectable-axis-" + side, "contextMenu", "contextMenu-axes",
                             "contextMenu-axes-" + side};
                h.attributes = {{"shape-rendering", "crispEdges"}, {"data-axis-position", side}};
                h.axis_side = side;
                // The axis line and its ticks front the first axis label of the same side in
                // drawing order, and the break keeps later ones from replacing it. If there is
                // none, label and label_data stay unset.
                for (const DrawElement& label : drawing.elements)
                    if (label.kind == ElementKind::AxisLabel && label.side && element_side_text(label) == side) {
                        AttributeMap d = axis_label_data(document, label);
                        h.label_data = d;
                        h.label = HitLabel{element_text(label), d};
                        break;
                    }
                return h;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace

// The background fronts the first left axis label in drawing order. It fills label but not
// label_data, so a reader of label_data finds nothing here, unlike on an axis hit.
HitElement chart_background_hit_element(const Json& document, const std::vector<DrawElement>& elements) {
    HitElement h;
    h.tag = "rect";
    h.classes = {"chart-background", "contextMenu", "contextMenu-generalMenu", "doubleClickable"};
    for (const DrawElement& e : elements)
        if (e.kind == ElementKind::AxisLabel && e.side == chart::Side::Left) {
            h.label = HitLabel{element_text(e), axis_label_data(document, e)};
            break;
        }
    return h;
}

// The result owns its strings, so it can outlive the drawing and the document. The element pointer
// aims into drawing.elements and is used only within this call.
HitElement hit_element_for_id(const Json& document, const chart::ChartDrawing& drawing,
                              const std::optional<std::string>& id) {
    if (id)
        if (const DrawElement* e = find_drawing_element(drawing.elements, *id))
            if (auto h = describe(document, drawing, *e)) return std::move(*h);
    return chart_background_hit_element(document, drawing.elements);
}

}  // namespace kg::addin::menu
