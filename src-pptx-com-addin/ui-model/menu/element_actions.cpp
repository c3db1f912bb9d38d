#include "src-pptx-com-addin/ui-model/menu/element_actions.h"

#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"

namespace kg::addin::menu {

namespace {

std::uint64_t series_row_count(const Json& document) {
    const Json* data = json_member(&document, "seriesData");
    return data && data->is_array() && !data->empty() ? data->size() - 1 : 0;
}

// A legend entry shown again when it is hidden (exactly false), hidden
// otherwise: both the show and the hide row toggle.
std::optional<EditCommand> legend_item_toggle(const Json& document, std::string_view index_text, std::uint64_t count) {
    const auto i = parse_index_u64(index_text);
    if (!i) return std::nullopt;
    const Json* own = json_member(json_member(json_member(&document, "legend"), "itemVisibility"), std::to_string(*i));
    const bool hidden = own && own->is_boolean() && !own->get<bool>();
    return legend_item_visibility_command(document, *i, hidden, count);
}

std::optional<EditCommand> delete_by_id(const Json& document, const std::string* id, std::string_view prefix) {
    if (!id) return std::nullopt;
    return make_delete_command(document, {std::string(prefix) + *id});
}

}  // namespace

EditCommand direct_labels_toggle_command(bool show) {
    return make_composite_command(
        {make_set_property_command("directLabels.visible", show), make_set_property_command("legend.visible", !show)});
}

bool direct_labels_on(const Json& document) {
    const Json* visible = json_member(json_member(&document, "directLabels"), "visible");
    if (!visible || !visible->is_boolean() || !visible->get<bool>()) return false;
    // Series labels are offered on the charts that draw one line or band per series.
    const std::string_view type = chart_type_of(document);
    return type == "line" || type == "stackedArea" || type == "stackedArea100" || type == "combo" ||
           type == "stackedBar" || type == "clusteredBar" || type == "stackedBar100";
}

std::optional<EditCommand> element_actions_b(const MenuContext& context, std::string_view label) {
    const Json& document = context.document;
    const bool direct = direct_labels_on(document);
    if (label == "Show legend" && direct) return direct_labels_toggle_command(false);
    if (label == "Reset series label positions" && direct) {
        const Json* overrides = json_member(json_member(&document, "directLabels"), "overrides");
        if (!overrides || !overrides->is_object()) return std::nullopt;
        return make_change_property_command("directLabels.overrides", overrides_without_manual_places(*overrides));
    }
    if (label == "Show series labels" && !direct) return direct_labels_toggle_command(true);
    if (context.hit.has_class("contextMenu-totalLabel") && (label == "Hide label" || label == "Show label")) {
        const std::string* column = context.hit.attribute("data-column-index");
        if (!column) return std::nullopt;
        const std::string* series = context.hit.attribute("data-series-index");
        if (series && clustered_bars(document)) {
            const bool shown = total_label_visible_at(document, *column, *series);
            return make_change_property_command("annotations.totals.overrides." + *column + "." + *series + ".visible", !shown);
        }
        const bool shown = total_label_visible_at(document, *column, std::nullopt);
        return make_change_property_command("annotations.totals.overrides." + *column + ".visible", !shown);
    }
    return std::nullopt;
}

std::optional<EditCommand> element_actions(const MenuContext& context, std::uint8_t kind, std::string_view command_id) {
    if (kind > std::uint8_t(ContextMenuKind::Multiline)) return std::nullopt;
    const Json& document = context.document;
    const HitElement& hit = context.hit;
    switch (ContextMenuKind(kind)) {
        case ContextMenuKind::LegendRect:
        case ContextMenuKind::LegendText: {
            if (command_id != "showLegend" && command_id != "hideLegend") return std::nullopt;
            const std::string index = hit.legend_series.value_or("");
            if (index.empty()) return std::nullopt;
            return legend_item_toggle(document, index, series_row_count(document));
        }
        case ContextMenuKind::SeriesLabel: {
            if (command_id != "showAxisLabel" && command_id != "hideAxisLabel") return std::nullopt;
            const std::string* key = hit.attribute("data-series-index");
            if (!key) return std::nullopt;
            const Json* existing = json_member(json_member(&document, "seriesLabels"), "overrides");
            Json overrides = existing && existing->is_object() ? *existing : Json::object();
            const Json* own = json_member(json_member(&overrides, *key), "visible");
            const bool visible = own && own->is_boolean() && !own->get<bool>();
            if (!overrides[*key].is_object()) overrides[*key] = Json::object();
            overrides[*key]["visible"] = visible;
            return make_change_property_command("seriesLabels.overrides", std::move(overrides));
        }
        case ContextMenuKind::Arrow:
            if (command_id != "hideDifferenceArrow" && command_id != "hideLevelArrow" && command_id != "hideCAGRArrow")
                return std::nullopt;
            return delete_by_id(document, hit.attribute("arrow-line-id"), "");
        case ContextMenuKind::ShadedRegion:
            if (command_id != "hideLevelLine") return std::nullopt;
            return delete_by_id(document, hit.attribute("data-shaded-region-id"), "shaded-region-");
        case ContextMenuKind::LevelLine:
            if (command_id != "hideLevelLine") return std::nullopt;
            return delete_by_id(document, hit.attribute("data-level-line-id"), "level-line-");
        case ContextMenuKind::Multiline:
            if (command_id != "hideMultiline" || !hit.multiline_id) return std::nullopt;
            return make_delete_command(document, {*hit.multiline_id});
        case ContextMenuKind::Break: {
            const std::string* id = hit.attribute("data-break-id");
            if (command_id != "removeAxisBreak" || !id) return std::nullopt;
            for (std::string_view side : {"left", "right", "bottom", "top"}) {
                const Json* axis = json_member(json_member(&document, "axes"), side);
                const Json* axis_id = json_member(axis, "id");
                if (!axis_id || !axis_id->is_string() || *axis_id != "primaryRange") continue;
                const Json* breaks = json_member(axis, "breaks");
                if (!breaks || !breaks->is_array()) return std::nullopt;
                Json kept = Json::array();
                for (const Json& b : *breaks) {
                    const Json* bid = json_member(&b, "id");
                    if (!(bid && bid->is_string() && *bid == *id)) kept.push_back(b);
                }
                if (kept.size() == breaks->size()) return std::nullopt;
                return make_change_property_command("axes." + std::string(side) + ".breaks", std::move(kept));
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

}  // namespace kg::addin::menu
