/*
 * Builds the rows of a chart element's context menu. build_context_menu takes the kind of the hit
 * element, runs the one builder for that kind and wraps its entries, or gives NoMenu when there is
 * no kind or no entries. Builders only read the MenuContext they are given, so a menu depends on
 * the document, the hit, the targets and the menu state alone. The legend text, series label and
 * total label builders choose between a "Show" and a "Hide" row from the visibility the document
 * holds now. When several labels of one type are targets, the majority decides.
 */
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"

#include <charconv>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/engine/model/series_rows.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/annotation_menus.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/element_menus.h"
#include "src-pptx-com-addin/ui-model/menu/label_menus.h"
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"

namespace kg::addin::menu {

namespace {

// A combo chart's swatch takes the menu of how its series is drawn: the
// line menu for a line series, the series form of the bar menu otherwise
// (also when the swatch names no series the chart has).
std::vector<MenuEntry> combo_swatch_menu(const MenuContext& context) {
    // The first row of seriesData is not counted as a series: 4 rows give 3 series, numbered 0 to
    // 2. Missing or empty data gives 0, which avoids wrapping below zero.
    const Json* rows = json_member(&context.document, "seriesData");
    const std::size_t series = rows && rows->is_array() && !rows->empty() ? rows->size() - 1 : 0;
    // Starts one past the last series, so a swatch with no usable series number fails the range
    // test below and gets the bar menu.
    std::size_t index = series;
    if (const auto& named = context.hit.legend_series) {
        std::size_t n = 0;
        const auto [end, ec] = std::from_chars(named->data(), named->data() + named->size(), n);
        // The whole text must be the number: "2" selects series 2, while "2a" stops early and
        // leaves the index as it was.
        if (ec == std::errc() && end == named->data() + named->size()) index = n;
    }
    const std::vector<bool> lines = chart::combo_line_series(context.document, series);
    if (index < lines.size() && lines[index]) return line_context_menu(context);
    return bar_context_menu(context, true);
}

// A signed decimal integer (optional sign, digits, within 64 bits) written
// plainly ("+07" is "7", "-0" is "0"); none for any other text.
std::optional<std::string> normalized_int_text(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        // The sign comes off before parsing because from_chars for an unsigned type accepts none.
        // A second sign, as in "+-5", then fails the digits test.
        text.remove_prefix(1);
    }
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // The negative side reaches one further than the positive: 9223372036854775808 is accepted
    // with a minus and refused without one. Longer digit runs that overflow 64 unsigned bits have
    // already failed in from_chars.
    if (v > std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0)) return std::nullopt;
    // Tested before the sign is put back, so "-0" does not become a key of its own.
    if (v == 0) return "0";
    return (negative ? "-" : "") + std::to_string(v);
}

// One step down into a JSON value, by member name or, for an array, by decimal index. Null in
// gives null out, so calls can be nested without checks between them. An array name that is not
// wholly a number, such as "1x" or "-1", or an index past the end also gives null. The result
// points into the value passed in and lives only as long as it.
const Json* child(const Json* at, std::string_view name) {
    if (!at) return nullptr;
    if (at->is_object()) {
        auto it = at->find(std::string(name));
        return it == at->end() ? nullptr : &*it;
    }
    if (at->is_array()) {
        std::uint64_t i = 0;
        auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), i);
        if (ec != std::errc() || end != name.data() + name.size() || i >= at->size()) return nullptr;
        return &(*at)[i];
    }
    return nullptr;
}

// Strict on purpose of the callers' rule that a label is visible unless the document says false: a
// missing value, null, 0 or "false" does not count as hidden.
bool exactly_false(const Json* v) { return v && v->is_boolean() && !v->get<bool>(); }

// A JSON value as a menu reads it in a key: texts bare, others as JSON.
std::string value_text(const Json* v) {
    // A missing member becomes the plain text "undefined", so the later lookup simply finds no
    // override unless one has that very key.
    if (!v) return "undefined";
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

}  // namespace

// Targets that are not objects, or whose "type" is missing or not a string, are passed over. The
// label menus use the count to choose between their single and their majority form.
std::size_t count_targets_of_type(const std::vector<Json>& targets, std::string_view type) {
    std::size_t n = 0;
    for (const Json& t : targets)
        if (t.is_object() && t.contains("type") && t["type"].is_string() && t["type"] == type) ++n;
    return n;
}

std::vector<MenuEntry> multiline_context_menu(const MenuContext& context) {
    if (!context.hit.multiline_id) return {};
    return {MenuEntry::item("Remove", "hideMultiline")};
}

// The item counts as shown unless its own entry is exactly false, so a legend without an
// itemVisibility object offers "Hide from legend".
std::vector<MenuEntry> legend_text_context_menu(const MenuContext& context) {
    if (!context.hit.in_legend) return {};
    const std::string raw = context.hit.legend_series.value_or("");
    // Puts the series text in the form used as a key: " +07 " is looked up as "7". Text that is no
    // integer is used as it stands, with its spaces.
    const std::string key = normalized_int_text(trim_ascii_space(raw)).value_or(raw);
    const Json* items = json_at_pointer(context.document, "/legend/itemVisibility");
    const Json* own = items && items->is_object() ? child(items, key) : nullptr;
    if (exactly_false(own)) return {MenuEntry::item("Show in legend", "showLegend")};
    return {MenuEntry::item("Hide from legend", "hideLegend")};
}

// With at most one series label selected, the label under the click decides the row. With more,
// only the targets decide and the clicked label's own state is not looked at separately. No series
// index on the hit means no menu.
std::vector<MenuEntry> series_label_context_menu(const MenuContext& context) {
    const std::string* s = context.hit.attribute("data-series-index");
    if (!s || s->empty()) return {};
    const Json* overrides = json_at_pointer(context.document, "/seriesLabels/overrides");
    const std::size_t n = count_targets_of_type(context.targets, "seriesLabel");
    if (n <= 1) {
        // overrides, the series entry and its "visible" may each be missing; null passes through
        // both lookups and reads as shown.
        if (exactly_false(child(child(overrides, *s), "visible"))) return {MenuEntry::item("Show label", "showAxisLabel")};
        return {MenuEntry::item("Hide label", "hideAxisLabel")};
    }
    std::size_t shown = 0;
    for (const Json& t : context.targets) {
        if (!t.is_object() || t.value("type", "") != "seriesLabel") continue;
        const std::string key = value_text(child(&t, "seriesIndex"));
        if (!exactly_false(child(child(overrides, key), "visible"))) ++shown;
    }
    // Hiding needs a strict majority of shown labels: with 3 targets and 2 shown, 2 > 1.5 offers
    // "Hide"; with 4 targets and 2 shown, 2 > 2 fails and the row is "Show".
    if (double(shown) > double(n) * 0.5) return {MenuEntry::item("Hide series labels", "hideAxisLabel")};
    return {MenuEntry::item("Show series labels", "showAxisLabel")};
}

// Makes up to three groups in a fixed order: the row for the clicked or selected totals, the row
// for all totals, then the arrows that the chart type allows. A hit that is not a text or tspan
// gets no entries at all.
std::vector<MenuEntry> total_label_context_menu(const MenuContext& context) {
    const HitElement& hit = context.hit;
    if (hit.tag != "text" && hit.tag != "tspan") return {};
    const std::string* raw_column = hit.attribute("data-column-index");
    const std::string* raw_series = hit.attribute("data-series-index");
    const auto as_view = [](const std::string* t) { return t ? std::optional<std::string_view>(*t) : std::nullopt; };
    const std::string column = normalize_int_text(as_view(raw_column));
    const std::string series = normalize_int_text(as_view(raw_series));
    const bool is_clustered = clustered_bars(context.document);
    const std::size_t n = count_targets_of_type(context.targets, "totalLabel");
    std::vector<MenuEntry> out{MenuEntry::header("Labels")};
    if (n <= 1) {
        // Only clustered bars look a total up by column and series; for other types the series is
        // withheld and the column alone identifies the label.
        const bool shown = total_label_visible_at(context.document, column,
                                                  is_clustered ? std::optional<std::string>(series) : std::nullopt);
        out.push_back(shown ? MenuEntry::item("Hide label", "hideTotalLabel") : MenuEntry::item("Show label", "showTotalLabel"));
    } else {
        std::size_t shown = 0;
        for (const Json& t : context.targets) {
            if (!t.is_object() || t.value("type", "") != "totalLabel") continue;
            const std::string c = value_text(child(&t, "columnIndex"));
            const Json* s = child(&t, "seriesIndex");
            std::optional<std::string> st;
            // A null or missing seriesIndex leaves the series out of the lookup instead of turning
            // it into the text "null" or "undefined".
            if (is_clustered && s && !s->is_null()) st = value_text(s);
            if (total_label_visible_at(context.document, c, st)) ++shown;
        }
        // The same strict majority as for series labels: exactly half shown offers "Show total
        // labels".
        out.push_back(double(shown) > double(n) * 0.5 ? MenuEntry::item("Hide total labels", "hideTotalLabel")
                                                       : MenuEntry::item("Show total labels", "showTotalLabel"));
    }
    // Without a total_labels state the row falls to "Hide all totals", the same as when most
    // totals are visible.
    if (context.state.total_labels && context.state.total_labels->mostly_hidden)
        out.push_back(MenuEntry::item("Show all totals", "showTotalLabel"));
    else
        out.push_back(MenuEntry::item("Hide all totals", "hideTotalLabel"));
    const std::string_view type = chart_type_of(context.document);
    const bool arrow_type = type == "stackedBar" || type == "combo" || type == "barMekko" || type == "waterfall" ||
                            type == "clusteredBar" || type == "stackedBar100";
    const auto c = parse_int_text(as_view(raw_column));
    // The arrows need a column that parses as an integer; without one the menu ends after the
    // label rows.
    if (arrow_type && c) {
        std::int64_t v = *c;
        // Column 0 is tested as column 1, so a click on the first total offers arrows only when a
        // second column exists. With column_count 1 the test is 1 < 1 and the section is left out;
        // with 2 it is added.
        if (v == 0) v = 1;
        if (v < 0 || std::uint64_t(v) < context.state.column_count) {
            out.push_back(MenuEntry::separator());
            out.push_back(MenuEntry::header("Annotations"));
            // barMekko loses only the Cagr row, while stackedBar100 loses Cagr and Difference and
            // keeps just Level. The Level row is added for every type that gets this far, so the
            // "Annotations" header never stands alone.
            if (type != "barMekko" && type != "stackedBar100") out.push_back(add_arrow_menu_item(chart::ArrowKind::Cagr));
            if (type != "stackedBar100") out.push_back(add_arrow_menu_item(chart::ArrowKind::Difference));
            out.push_back(add_arrow_menu_item(chart::ArrowKind::Level));
        }
    }
    return out;
}

// The returned variant is either NoMenu or BuiltMenu. A new kind needs its own case here: a kind
// that leaves entries empty ends as NoMenu without any error.
MenuOutcome build_context_menu(const MenuContext& context) {
    const auto kind = context_menu_kind(context.hit);
    if (!kind) return NoMenu{};
    std::vector<MenuEntry> entries;
    switch (*kind) {
        case ContextMenuKind::Multiline: entries = multiline_context_menu(context); break;
        // Axis titles have a kind but no rows, so they end as NoMenu below.
        case ContextMenuKind::AxisTitle: break;
        case ContextMenuKind::LegendText: entries = legend_text_context_menu(context); break;
        case ContextMenuKind::SeriesLabel: entries = series_label_context_menu(context); break;
        case ContextMenuKind::TotalLabel: entries = total_label_context_menu(context); break;
        case ContextMenuKind::General: entries = general_context_menu(context); break;
        // The flag picks the series form of the bar menu when the hit lies in the legend; the
        // swatch cases below pass true outright.
        case ContextMenuKind::Bar: entries = bar_context_menu(context, context.hit.in_legend); break;
        case ContextMenuKind::Line: entries = line_context_menu(context); break;
        case ContextMenuKind::Scatter: entries = scatter_context_menu(context); break;
        case ContextMenuKind::Pie: entries = pie_context_menu(context); break;
        case ContextMenuKind::PieCenterLabel: entries = pie_center_label_context_menu(context); break;
        case ContextMenuKind::Axes: entries = axes_context_menu(context); break;
        case ContextMenuKind::Gridline: entries = gridline_context_menu(context); break;
        case ContextMenuKind::Legend: entries = legend_context_menu(context); break;
        case ContextMenuKind::SizeKey: entries = size_key_context_menu(context); break;
        case ContextMenuKind::LinePoint: entries = line_point_context_menu(context); break;
        case ContextMenuKind::Area: entries = area_context_menu(context); break;
        case ContextMenuKind::AxisLabel: entries = axis_label_context_menu(context); break;
        case ContextMenuKind::DataLabel: entries = data_label_context_menu(context); break;
        case ContextMenuKind::Arrow: entries = arrow_context_menu(context); break;
        case ContextMenuKind::ShadedRegion: entries = shaded_region_context_menu(context); break;
        case ContextMenuKind::LevelLine: entries = level_line_context_menu(context); break;
        case ContextMenuKind::Break: entries = axis_break_context_menu(context); break;
        // A chart type not named in this chain leaves entries empty, so its swatch opens no menu.
        case ContextMenuKind::LegendRect: {
            // A legend swatch takes the menu of its chart type's series.
            const std::string_view type = chart_type_of(context.document);
            if (type == "combo") entries = combo_swatch_menu(context);
            else if (type == "pie") entries = pie_context_menu(context);
            else if (type == "line") entries = line_context_menu(context);
            else if (type == "scatter") entries = scatter_context_menu(context);
            else if (type == "stackedArea" || type == "stackedArea100") entries = area_context_menu(context);
            else if (type == "mekko" || type == "barMekko" || type == "waterfall" || type == "stackedBar" ||
                     type == "clusteredBar" || type == "stackedBar100")
                entries = bar_context_menu(context, true);
            break;
        }
    }
    // Keeps the BuiltMenu rule that entries is never empty.
    if (entries.empty()) return NoMenu{};
    std::optional<std::string> id;
    // A kind without a target name still gets its menu, only with no id.
    if (auto name = context_menu_target_name(*kind)) id = std::string(*name);
    return BuiltMenu{std::move(entries), std::move(id)};
}

}  // namespace kg::addin::menu
