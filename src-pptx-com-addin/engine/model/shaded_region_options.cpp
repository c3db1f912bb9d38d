/*
 * Converts shaded regions between the document's JSON and typed records, in both directions.
 * Reading goes from the list to the region to its edges, and a failed edge travels back up as none
 * and drops the whole region. Label, fill and border are more lenient: if they are not objects
 * they are left out, and missing members get defaults. Writing mirrors the reader's keys, so a
 * region with finite numbers can be read back.
 */
#include "src-pptx-com-addin/engine/model/shaded_region_options.h"

#include <cmath>

#include "base/numbers.h"
#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart::shaded_regions {
namespace {

// "start" / "end" of an `end` key; none for other texts.
std::optional<EndEdge> read_end_edge(std::string_view text) {
    if (text == "start") return EndEdge{false};
    if (text == "end") return EndEdge{true};
    return std::nullopt;
}

std::optional<CategoryAt> read_category_at(const Json& value) {
    const auto text = json_text(value);
    if (!text) return std::nullopt;
    if (*text == "before") return CategoryAt::Before;
    if (*text == "middle") return CategoryAt::Middle;
    if (*text == "after") return CategoryAt::After;
    return std::nullopt;
}

// Middle leaves the switch for the final return, which also gives the function a value on every
// path.
std::string_view category_at_name(CategoryAt at) {
    switch (at) {
        case CategoryAt::Before: return "before";
        case CategoryAt::After: return "after";
        case CategoryAt::Middle: break;
    }
    return "middle";
}

// JSON has no NaN or infinity, so such values are written as null. Read back, a null edge value
// rejects the region, while a null opacity or border width takes its default.
Json region_number(double value) { return std::isfinite(value) ? Json(value) : Json(nullptr); }

Json end_edge_json(const EndEdge& edge) { return Json{{"end", edge.at_end ? "end" : "start"}}; }

// An unknown axis name does not reject the region; it counts as not specified, and the writer then
// leaves the key out.
RangeAxis read_range_axis(const Json& value) {
    const auto text = json_text(value);
    if (text && *text == "primaryRange") return RangeAxis::Primary;
    if (text && *text == "secondaryRange") return RangeAxis::Secondary;
    return RangeAxis::Unspecified;
}

}  // namespace

std::optional<RegionXEdge> read_region_x_edge(const Json& value) {
    // The forms are tried in a fixed order: `end`, `value`, then `category` with `at`. A text
    // under `end` is final: {"end": "top", "value": 3} gives no edge, although the value alone
    // would be valid.
    if (const auto end = json_text(json_member(value, "end"))) {
        if (auto edge = read_end_edge(*end)) return RegionXEdge{*edge};
        return std::nullopt;
    }
    if (const auto number = json_number(json_member(value, "value"))) return RegionXEdge{ValueEdge{*number}};
    const auto category = json_number(json_member(value, "category"));
    const auto at = read_category_at(json_member(value, "at"));
    // Both members are needed. A fractional category goes to the nearest index, halves away from
    // zero (2.5 becomes 3), and one too large for the integer type stops at its limit. The index
    // is not checked against the chart's categories, so negative ones pass through.
    if (category && at) return RegionXEdge{CategoryEdge{saturating_cast<std::int64_t>(std::round(*category)), *at}};
    return std::nullopt;
}

std::optional<RegionYEdge> read_region_y_edge(const Json& value) {
    // A value on the y axis is a bare number, unlike the x axis, where it sits under `value`; the
    // writer keeps the same difference.
    if (const auto number = json_number(value)) return RegionYEdge{ValueEdge{*number}};
    if (const auto end = json_text(json_member(value, "end"))) {
        if (auto edge = read_end_edge(*end)) return RegionYEdge{*edge};
        return std::nullopt;
    }
    if (const auto line = json_text(json_member(value, "levelLine"))) {
        // The id is taken as written; whether such a level line exists is not checked here.
        return RegionYEdge{LevelLineEdge{std::string(*line)}};
    }
    return std::nullopt;
}

std::optional<ShadedRegion> shaded_region_style(const Json& value) {
    if (!value.is_object()) return std::nullopt;
    ShadedRegion region;
    const Json& x = json_member(value, "x");
    // Null means no limit in this direction. Anything else must yield both edges, so an `x` of 5
    // or one with only `from` rejects the region. A region with neither `x` nor `y` is still
    // accepted.
    if (!x.is_null()) {
        auto from = read_region_x_edge(json_member(x, "from"));
        auto to = read_region_x_edge(json_member(x, "to"));
        if (!from || !to) return std::nullopt;
        region.x = RegionXSpan{std::move(*from), std::move(*to)};
    }
    const Json& y = json_member(value, "y");
    if (!y.is_null()) {
        auto from = read_region_y_edge(json_member(y, "from"));
        auto to = read_region_y_edge(json_member(y, "to"));
        if (!from || !to) return std::nullopt;
        region.y = RegionYSpan{std::move(*from), std::move(*to), read_range_axis(json_member(y, "rangeAxis"))};
    }
    if (const Json& label = json_member(value, "label"); label.is_object()) {
        // Shown only for the boolean true; a missing or non-boolean value hides the label. The
        // type is tested first because get<bool>() throws on other types.
        const Json& visible = json_member(label, "visible");
        region.label = RegionLabel{std::string(json_text(json_member(label, "text")).value_or("")),
                                   visible.is_boolean() && visible.get<bool>()};
    }
    // An empty object still asks for a fill and gets #7F7F7F at 0.15, whereas a missing fill stays
    // absent. The opacity is not limited to 0 to 1 here.
    if (const Json& fill = json_member(value, "fill"); fill.is_object()) {
        region.fill = RegionFill{std::string(json_text(json_member(fill, "color")).value_or("#7F7F7F")),
                                 json_number(json_member(fill, "opacity")).value_or(0.15)};
    }
    if (const Json& border = json_member(value, "border"); border.is_object()) {
        // Without a width the border is present but 0 wide, so a caller cannot take its presence
        // alone as a visible line.
        region.border = RegionBorder{std::string(json_text(json_member(border, "color")).value_or("#7F7F7F")),
                                     std::string(json_text(json_member(border, "dashArray")).value_or("")),
                                     json_number(json_member(border, "width")).value_or(0)};
    }
    return region;
}

std::vector<std::pair<std::string, ShadedRegion>> shaded_regions_list(const Json& document) {
    std::vector<std::pair<std::string, ShadedRegion>> regions;
    const Json& all = json_path(document, {"annotations", "shadedRegions"});
    if (!all.is_object()) return regions;
    for (const auto& [id, value] : all.items()) {
        // A rejected region is skipped together with its id, and the others are still read, so the
        // list may be shorter than the object.
        if (auto region = shaded_region_style(value)) regions.emplace_back(id, std::move(*region));
    }
    return regions;
}

Json region_x_edge_to_json(const RegionXEdge& edge) {
    if (const auto* category = std::get_if<CategoryEdge>(&edge)) {
        return Json{{"at", category_at_name(category->at)}, {"category", category->index}};
    }
    if (const auto* value = std::get_if<ValueEdge>(&edge)) return Json{{"value", region_number(value->value)}};
    // The two tests above leave EndEdge as the remaining alternative. A new kind of edge needs its
    // own branch before this line, or std::get throws.
    return end_edge_json(std::get<EndEdge>(edge));
}

Json region_y_edge_to_json(const RegionYEdge& edge) {
    if (const auto* value = std::get_if<ValueEdge>(&edge)) return region_number(value->value);
    if (const auto* end = std::get_if<EndEdge>(&edge)) return end_edge_json(*end);
    return Json{{"levelLine", std::get<LevelLineEdge>(edge).id}};
}

Json shaded_region_to_json(const ShadedRegion& region) {
    Json out = Json::object();
    if (region.x) out["x"] = {{"from", region_x_edge_to_json(region.x->from)}, {"to", region_x_edge_to_json(region.x->to)}};
    if (region.y) {
        Json y = {{"from", region_y_edge_to_json(region.y->from)}, {"to", region_y_edge_to_json(region.y->to)}};
        // Written only for a named axis, so an unspecified one does not turn into a choice on the
        // way back.
        if (region.y->range_axis == RangeAxis::Primary) y["rangeAxis"] = "primaryRange";
        if (region.y->range_axis == RangeAxis::Secondary) y["rangeAxis"] = "secondaryRange";
        out["y"] = std::move(y);
    }
    if (region.label) out["label"] = {{"text", region.label->text}, {"visible", region.label->visible}};
    // Defaults filled in by the reader are written out: a fill read from an empty object comes
    // back with its colour and opacity 0.15.
    if (region.fill) out["fill"] = {{"color", region.fill->color}, {"opacity", region_number(region.fill->opacity)}};
    if (region.border) {
        out["border"] = {{"color", region.border->color},
                         {"dashArray", region.border->dash_array},
                         {"width", region_number(region.border->width)}};
    }
    return out;
}

}  // namespace kg::chart::shaded_regions
