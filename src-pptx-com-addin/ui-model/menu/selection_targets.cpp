/*
 * Turns drawn element ids into JSON targets that name parts of the document. An id is looked up in
 * the drawing, and target_of_element then switches on the element's kind, and for some kinds on
 * the chart type or the id's prefix, to build the target's key and indices. Different elements
 * that show one part are given the same key. selection_targets relies on this when it merges the
 * hit element with the current selection.
 */
#include "src-pptx-com-addin/ui-model/menu/selection_targets.h"

#include <cmath>

#include "base/float_text.h"
#include "src-pptx-com-addin/engine/model/scatter_data.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"

namespace kg::addin::menu {

using chart::DrawElement;
using chart::ElementKind;

namespace {

Json target(std::string key, std::string_view type) {
    return Json{{"key", std::move(key)}, {"selected", true}, {"type", type}};
}

// The key ends with the series number and not the category, so every element of one series that
// comes through here yields the same key.
Json series_target(std::string_view prefix, std::string_view type, std::uint32_t s) {
    Json t = target(std::string(prefix) + std::to_string(s), type);
    t["seriesIndex"] = s;
    return t;
}

// Reached from both the Line and the Other kind, because elements with an "axisBreak-" id are
// handled under either. Without a break id there is no target at all, rather than one with a
// partial key.
std::optional<Json> break_target(const Json& document, const DrawElement& e) {
    auto id = axis_break_id(document, e.id);
    if (!id) return std::nullopt;
    Json t = target("break-" + *id, "break");
    t["breakId"] = *id;
    return t;
}

std::optional<Json> target_of_element(const Json& document, const chart::ChartDrawing& drawing, const DrawElement& e) {
    const std::string_view type = chart_type_of(document);
    // A missing series or category counts as 0 here. Cases where a missing series has its own
    // meaning test e.series directly instead of using s.
    const std::uint32_t s = e.series.value_or(0), c = e.category.value_or(0);
    switch (e.kind) {
        case ElementKind::Segment: {
            // The chart type decides what a segment stands for: a whole area series, a pie slice
            // or a single bar. These two tests must come before the bar key, which would otherwise
            // split an area series into one target per category.
            if (type == "stackedArea" || type == "stackedArea100") return series_target("area-series-", "area", s);
            if (type == "pie" || type == "donut") return series_target("pie-", "pie", s);
            // A segment without a series belongs to the column's total. Series 1 in category 2
            // gives the key "1-2", while no series in category 2 gives "total-2" with a
            // seriesIndex of "total".
            const std::string first = e.series ? std::to_string(*e.series) : "total";
            Json t = target(first + "-" + std::to_string(c), "bar");
            t["seriesIndex"] = e.series ? Json(*e.series) : Json("total");
            t["columnIndex"] = c;
            return t;
        }
        case ElementKind::TotalLabel: {
            // The series suffix appears only when the element has one: column 3 gives
            // "totalLabel-3", and with series 1 it gives "totalLabel-3-1". Without a series,
            // seriesIndex is null, not the text "total" that bars use.
            Json t = target("totalLabel-" + std::to_string(c) + (e.series ? "-" + std::to_string(*e.series) : ""), "totalLabel");
            t["columnIndex"] = c;
            t["seriesIndex"] = e.series ? Json(*e.series) : Json(nullptr);
            return t;
        }
        case ElementKind::DataLabel: {
            // Series labels share the DataLabel kind and are told apart by their id, so this test
            // has to precede the column and series key below. The id itself becomes the key; an
            // index that cannot be read falls back to 0.
            if (e.id.size() >= 12 && e.id.starts_with("seriesLabel-")) {
                Json t = target(e.id, "seriesLabel");
                t["seriesIndex"] = parse_index_u32(strip_repeated_prefix(e.id, "seriesLabel-")).value_or(0);
                return t;
            }
            // A column total has the text "total" in place of a series number. Falling through to
            // the general case would give it the key of series 0 in that column whenever the
            // element has no series.
            if (e.id.size() >= 6 && e.id.ends_with("-total")) {
                const std::uint32_t col = data_label_total_column(e).value_or(0);
                Json t = target("dataLabel-" + std::to_string(col) + "-total", "dataLabel");
                t["columnIndex"] = col;
                t["seriesIndex"] = "total";
                return t;
            }
            Json t = target("dataLabel-" + std::to_string(c) + "-" + std::to_string(s), "dataLabel");
            t["columnIndex"] = c;
            t["seriesIndex"] = s;
            return t;
        }
        case ElementKind::AxisLabel: {
            const AttributeMap d = axis_label_data(document, e);
            const std::uint32_t tick = parse_index_u32(d.at("data-label-index")).value_or(0);
            const std::string side(element_side_text(e));
            // The key joins side, tick index and original value, such as "axisLabel-left-2-20".
            // same_scale_block_applies matches the "axisLabel-<side>-" start of such keys, so a
            // change of this form must be made there too.
            Json t = target("axisLabel-" + side + "-" + std::to_string(tick) + "-" + d.at("data-value-original"), "axisLabel");
            t["position"] = side;
            t["tickIndex"] = tick;
            t["tickValue"] = d.at("data-value-original");
            return t;
        }
        case ElementKind::Gridline: {
            // The value the gridline is drawn at, and in its key the override
            // entry the drawing reads for it (axis_override_key): the exact
            // value's entry when the document has one, else the entry of the
            // decimal its tick stands for; a change made through the
            // selection lands where the drawing looks.
            double v = 0;
            // A gridline whose key is missing or is no number keeps the value 0.
            if (e.key)
                if (auto parsed = parse_float_text(*e.key)) v = *parsed;
            const std::string side(element_side_text(e));
            std::optional<double> step;
            // The step stays empty when no layout is available or the side has none; the key is
            // then worked out from the value alone.
            if (const auto layout = cached_chart_layout(document)) step = laid_out_value_tick_step(*layout, side);
            Json t = target("gridLine-" + side + "-" + gridline_override_key(document, side, v, step), "gridLine");
            t["position"] = side;
            t["tickValue"] = v;
            return t;
        }
        case ElementKind::AxisTitle:
        case ElementKind::Title:
        case ElementKind::Subtitle:
        case ElementKind::Footnote:
        case ElementKind::TextBox: {
            const std::string m = hit_element_for_id(document, drawing, e.id).multiline_id.value_or("");
            Json t = target(m, "multiline");
            t["id"] = m;
            return t;
        }
        case ElementKind::LegendItem:
            // The key holds no item number, so all legend items merge into one target for the
            // whole legend.
            return target("legend", "legend");
        case ElementKind::Annotation: {
            // Level lines and their labels are recognised by the element's key and not its id. Key
            // "hll-line-a" gives "level-line-a" and "hll-label-a" gives "level-line-label-a"; both
            // carry the lineId "a". A key starting with "hll-" never reaches the tests below.
            if (e.key && e.key->starts_with("hll-")) {
                if (e.key->size() > 8 && e.key->starts_with("hll-line-")) {
                    Json t = target("level-line-" + e.key->substr(9), "levelLine");
                    t["lineId"] = e.key->substr(9);
                    return t;
                }
                const std::string l = e.key->size() >= 10 && e.key->starts_with("hll-label-") ? e.key->substr(10) : "";
                Json t = target("level-line-label-" + l, "levelLineLabel");
                t["lineId"] = l;
                return t;
            }
            if (auto region = chart::shaded_regions::parse_shaded_region_element_id(e.id)) {
                Json t = target("shaded-region-" + *region, "shadedRegion");
                t["regionId"] = *region;
                return t;
            }
            if (e.id.size() >= 19 && e.id.starts_with("waterfallConnector-")) {
                Json t = target(e.id, "waterfallConnector");
                t["connectorIndex"] = parse_index_u32(strip_repeated_prefix(e.id, "waterfallConnector-")).value_or(0);
                return t;
            }
            if (auto part = arrow_label_part(e)) {
                Json t = target("arrowLabelPart::" + part->first + "::" + part->second, "arrowLabelPart");
                t["arrowId"] = part->first;
                t["partId"] = part->second;
                return t;
            }
            // An arrow becomes a target only while the document holds an entry for its key, so a
            // selection cannot point at an annotation that is absent from the document. This
            // general test comes after the more specific annotation forms.
            if (e.key && annotation_entry_present(document, *e.key)) {
                Json t = target("arrow-" + *e.key, "arrow");
                t["annotationId"] = *e.key;
                return t;
            }
            return std::nullopt;
        }
        case ElementKind::Point: {
            if (type == "scatter" || type == "bubble") {
                // In scatter and bubble charts the element's key is the point's index in the whole
                // point list, and the series is looked up from that point. Point 7 with category
                // index 2 gives "2-7". An index past the end of the list keeps its number but
                // takes series 0.
                const std::uint64_t i = e.key ? parse_index_u64(*e.key).value_or(0) : 0;
                const chart::ScatterData data = chart::read_scatter_series(document);
                const std::uint64_t series = i < data.points.size() ? data.points[i].category_index : 0;
                Json t = target(std::to_string(series) + "-" + std::to_string(i), "scatter");
                t["seriesIndex"] = series;
                t["pointIndex"] = i;
                return t;
            }
            Json t = target("linePoint-" + std::to_string(s) + "-" + std::to_string(c), "linePoint");
            t["seriesIndex"] = s;
            t["columnIndex"] = c;
            return t;
        }
        // The id prefix decides here, since lines also draw axis breaks, legend samples and area
        // outlines. A legend line gives the same "legend" target as a legend item, and an area
        // outline gives the target of its area series.
        case ElementKind::Line:
            if (e.id.size() < 5) return std::nullopt;
            if (e.id.size() >= 10 && e.id.starts_with("axisBreak-")) return break_target(document, e);
            if (e.id.starts_with("line-")) return series_target("line-series-", "line", s);
            if (e.id.size() >= 11 && e.id.starts_with("legendLine-")) return target("legend", "legend");
            if (e.id.starts_with("area-") || (e.id.size() >= 9 && e.id.starts_with("areaLine-")))
                return series_target("area-series-", "area", area_series_index(e));
            return std::nullopt;
        // Elements of no special kind are sorted by id prefix as well. Area and axis break ids are
        // tested here and under Line, so a new prefix may need adding in both places.
        case ElementKind::Other:
            if (e.id.size() < 5) return std::nullopt;
            if (e.id.size() >= 10 && e.id.starts_with("axisBreak-")) return break_target(document, e);
            if (e.id.starts_with("area-") || (e.id.size() >= 9 && e.id.starts_with("areaLine-")))
                return series_target("area-series-", "area", area_series_index(e));
            if (e.id.size() >= 7 && e.id.starts_with("sizeKey")) return target("sizeKey", "sizeKey");
            // Slice "slice-3" gives "pie-3", the same key a pie Segment of series 3 gets, so both
            // forms merge into one target.
            if (e.id.size() >= 6 && e.id.starts_with("slice-")) {
                const std::uint32_t n = parse_index_u32(strip_repeated_prefix(e.id, "slice-")).value_or(0);
                return series_target("pie-", "pie", n);
            }
            // The axis line and the tick marks of one side share the key "axis-<side>", so
            // selecting either selects the axis.
            if (e.id.size() >= 9 && (e.id.starts_with("axisLine-") || e.id.starts_with("tickMark-"))) {
                const std::string side(element_side_text(e));
                Json t = target("axis-" + side, "axis");
                t["position"] = side;
                return t;
            }
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// The pointer refers into t itself and is valid only while t is neither moved from nor changed.
const Json* key_of(const Json& t) {
    auto it = t.find("key");
    return it == t.end() ? nullptr : &*it;
}

}  // namespace

std::vector<Json> selection_targets_for_element(const Json& document, const chart::ChartDrawing& drawing,
                                                const std::optional<std::string>& id) {
    // No id, an id that is not in the drawing and an element that stands for no part all end in an
    // empty list. A caller can therefore pass ids left over from an earlier drawing.
    if (!id) return {};
    const DrawElement* e = find_drawing_element(drawing.elements, *id);
    if (!e) return {};
    auto t = target_of_element(document, drawing, *e);
    if (!t) return {};
    return {std::move(*t)};
}

std::vector<Json> selection_targets(const Json& document, const chart::ChartDrawing& drawing,
                                    const std::optional<std::string>& hit_id, const std::vector<std::string>& selected_ids) {
    // The hit element's target goes in first and thus stays at the front, even when the selection
    // lists the same part later.
    std::vector<Json> out = selection_targets_for_element(document, drawing, hit_id);
    for (const std::string& id : selected_ids)
        for (Json& t : selection_targets_for_element(document, drawing, id)) {
            const Json* key = key_of(t);
            bool seen = false;
            for (const Json& have : out) {
                const Json* other = key_of(have);
                // Two targets without a key count as equal, so at most one of them is kept. If the
                // hit is the legend and two legend items are selected, the three equal keys leave
                // a single target.
                if ((!key && !other) || (key && other && *key == *other)) {
                    seen = true;
                    break;
                }
            }
            // The move comes after the comparison because key points into t.
            if (!seen) out.push_back(std::move(t));
        }
    return out;
}

}  // namespace kg::addin::menu
