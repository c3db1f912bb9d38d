/*
 * Turns a chart selection into a toolbar and a toolbar press into an edit command. The selection
 * is resolved to targets, the menu code answers with a reply listing modules, and each module is
 * dispatched by its type to the builder of its sections. The sections keep the full items with
 * their actions, while the control groups derived from them hold what is displayed. A press comes
 * back as an item id, which is looked up in the sections and applied with the context stored in
 * the view. That context points at the document, so the document must outlive the view.
 */
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

#include <algorithm>

#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

#include "src-pptx-com-addin/ui-model/chart_writes/per_item_writes.h"
#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/element_toolbar.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"
#include "src-pptx-com-addin/ui-model/menu/selection_targets.h"
#include "src-pptx-com-addin/ui-model/toolbar/arrow_control.h"
#include "src-pptx-com-addin/ui-model/toolbar/axis_break_control.h"
#include "src-pptx-com-addin/ui-model/toolbar/chart_settings.h"
#include "src-pptx-com-addin/ui-model/toolbar/column_axis_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/control_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/date_stack_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/fill_stroke_control.h"
#include "src-pptx-com-addin/ui-model/toolbar/label_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/line_series_control.h"
#include "src-pptx-com-addin/ui-model/toolbar/number_format_control.h"
#include "src-pptx-com-addin/ui-model/overlay/elements/lookup_maps.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"
#include "src-pptx-com-addin/ui-model/toolbar/region_order_controls.h"
#include "src-pptx-com-addin/ui-model/toolbar/text_label_toolbar.h"
#include "src-pptx-com-addin/ui-model/toolbar/text_style_control.h"
#include "src-pptx-com-addin/engine/series/axis_lines.h"
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

namespace kg::addin::toolbar {
namespace {

// Declared ahead because the two functions call each other: a grid's action contains controls, and
// a control contains an action.
ToolbarControl kit_control(const ToolbarItem& item);

// A table's cells open as a panel of their controls, row after row.
ToolbarAction kit_action(const ItemValue& value) {
    // The kind of value alone decides the action; a value of no listed kind ends as an empty
    // action.
    if (const auto* list = std::get_if<ListValue>(&value)) return ChoiceAction{list->options, list->current};
    if (const auto* fixed = std::get_if<FixedValue>(&value)) return CommandAction{fixed->value};
    if (std::holds_alternative<TextValue>(value)) return TextEntryAction{};
    if (const auto* grid = std::get_if<GridValue>(&value)) {
        PanelAction panel;
        // Rows are flattened into one list, so the row labels do not reach the panel. Cells keep
        // their own ids and can still be found one by one.
        for (const ItemSection& row : grid->rows)
            for (const ToolbarItem& cell : row.items) panel.controls.push_back(kit_control(cell));
        return panel;
    }
    return std::monostate{};
}

// The item's own action is not copied into the control. A press therefore has to go back to the
// item through its id, which must stay the same in both.
ToolbarControl kit_control(const ToolbarItem& item) {
    return ToolbarControl{item.id, item.label, item.group, kit_action(item.value), item.active};
}

}  // namespace

// Makes one plain item per entry of config.controls.keyOrder, in that order. A module of type
// "foo" with the keys "a" and "b" gives the ids "foo.a" and "foo.b". Without a keyOrder array the
// list is empty, and entries that are not text are skipped.
std::vector<ToolbarItem> key_order_items(const Json& module) {
    std::vector<ToolbarItem> items;
    const Json* type = module_member(module, "type");
    // A missing or non-text type leaves this empty, so the ids then begin with the dot.
    const std::string type_text = type != nullptr && type->is_string() ? type->get<std::string>() : std::string();
    const Json* config = module_member(module, "config");
    const Json* controls = config != nullptr ? module_member(*config, "controls") : nullptr;
    const Json* order = controls != nullptr ? module_member(*controls, "keyOrder") : nullptr;
    if (order == nullptr || !order->is_array()) return items;
    for (const Json& key : *order) {
        if (!key.is_string()) continue;
        ToolbarItem item;
        item.id = type_text + "." + key.get<std::string>();
        item.label = std::string(control_key_label(key.get_ref<const std::string&>()));
        items.push_back(std::move(item));
    }
    return items;
}

// The fallback for module types without a builder of their own: it takes the module's label, if
// that is text, and the items of its key order.
ItemSection generic_module_section(const Json& module) {
    ItemSection section;
    const Json* label = module_member(module, "label");
    if (label != nullptr && label->is_string()) section.label = label->get<std::string>();
    section.items = key_order_items(module);
    return section;
}

// Finds the document path of the text that a line limit module refers to. The identity holds only
// the text's id, so the id is searched for among the places where a text can live. Identity
// "lineLimit-7" gives "subtitle" when subtitle.id equals "7", and "multilines.1" when the second
// multi-line text has that id.
std::optional<std::string> line_limit_text_target(const Json& reply, const Json& document) {
    const Json* modules = module_member(reply, "modules");
    if (modules == nullptr || !modules->is_array()) return std::nullopt;
    for (const Json& module : *modules) {
        const Json* config = module_member(module, "config");
        const Json* identity = config != nullptr ? module_member(*config, "identity") : nullptr;
        if (identity == nullptr || !identity->is_string()) continue;
        const std::string& text = identity->get_ref<const std::string&>();
        constexpr std::string_view prefix = "lineLimit-";
        // The prefix is ten characters long, so the substring below starts right after the dash; a
        // bare prefix passes with an empty id.
        if (text.size() < 10 || !text.starts_with(prefix)) continue;
        // Wrapped as JSON text because the ids in the document are JSON values and are compared by
        // the model's own equality.
        const Json id(text.substr(prefix.size()));
        // The order matters if two texts share an id: title, subtitle and footnote come first,
        // then the axis titles, and the multi-line texts last.
        std::vector<std::string> candidates{"title", "subtitle", "footnote"};
        for (std::string& path : menu::axis_title_paths({"left", "right", "top", "bottom"}))
            candidates.push_back(std::move(path));
        for (const std::string& candidate : candidates) {
            const Json* found = get_path_value(document, candidate + ".id");
            if (found != nullptr && json_value_eq_model(*found, id)) return candidate;
        }
        const Json* multilines = module_member(document, "multilines");
        // These paths name a text by its position in the array, so a result holds only while the
        // order of the array is unchanged.
        if (multilines != nullptr && multilines->is_array())
            for (std::size_t i = 0; i < multilines->size(); ++i) {
                const Json* member = module_member((*multilines)[i], "id");
                if (member != nullptr && json_value_eq_model(*member, id)) return "multilines." + std::to_string(i);
            }
        // The first module with a line limit identity settles the answer; when its id is not
        // found, later modules are not tried.
        return std::nullopt;
    }
    return std::nullopt;
}

// Picks the builder by the module's type. The result is a list because some builders, such as
// those for "generalChart" and "fillAndStroke", return a list of sections themselves, while single
// sections are wrapped in braces.
std::vector<ItemSection> dispatch_toolbar_module(const Json& module, const ToolbarViewContext& context,
                                                 const std::optional<std::string>& text_target) {
    const Json* type = module_member(module, "type");
    // This is a view into the module's own text, so nothing is copied. A missing or non-text type
    // gives an empty name, which matches no builder and reaches the generic section.
    const std::string_view name =
        type != nullptr && type->is_string() ? std::string_view(type->get_ref<const std::string&>()) : std::string_view();
    // The pointer is not tested here; the caller has to make sure that a document is set, as
    // module_sections does.
    const Json& document = *context.document;
    if (name == "axisLine") return {axis_line_control(module)};
    if (name == "gridline") return {gridline_control(module, context)};
    if (name == "levelLine") return {level_line_control(module, context)};
    if (name == "waterfallConnector") return {stroke_style_control(module, context)};
    if (name == "overflowStrategy") return {overflow_strategy_control(module, document)};
    if (name == "lineLimit") return {max_lines_control(module, text_target)};
    if (name == "wysiwyg") return {text_style_control(module, text_target, document)};
    if (name == "dateFormat") return {date_format_control(module, document)};
    if (name == "stackOrder") return {stack_order_control(module)};
    if (name == "shadedRegion") return {shaded_region_control(module, context)};
    if (name == "barMekkoOrder") return {bar_order_control(module)};
    if (name == "generalChart") return quick_style_control(module, context);
    if (name == "numberFormat") return {number_format_toolbar_control(module, context)};
    if (name == "pieSeriesLabel") return {pie_label_parts_control(module, document)};
    if (name == "scatterDataLabel") return {scatter_label_content_control(module, context)};
    if (name == "fillAndStroke") return fill_stroke_marker_tabs(fill_and_stroke_control(module, context));
    if (name == "line") return {line_series_control(module, context)};
    if (name == "waterfallColumn") return column_type_control(module, context);
    if (name == "categoryAlignment") return {category_position_control(module)};
    if (name == "axisLabelPosition") return {label_position_control(module)};
    if (name == "text") return {text_label_toolbar(module, context)};
    if (name == "arrow") return {arrow_control(module, context)};
    if (name == "break") return {axis_break_control(module, context)};
    // An unknown type still shows its label and keys, so a new module type appears in the toolbar
    // before it has a builder.
    return {generic_module_section(module)};
}

// Builds the sections of a whole reply, in the order of its modules. A null reply, a reply without
// a module array or a context without a document gives an empty list.
std::vector<ItemSection> module_sections(const Json& reply, const ToolbarViewContext& context) {
    std::vector<ItemSection> sections;
    const Json* modules = module_member(reply, "modules");
    if (modules == nullptr || !modules->is_array() || context.document == nullptr) return sections;
    // Resolved once, before the loop, because the text style module uses the target too, and that
    // target is found through the line limit module, which may come later in the array.
    const std::optional<std::string> text_target = line_limit_text_target(reply, *context.document);
    for (const Json& module : *modules)
        for (ItemSection& section : dispatch_toolbar_module(module, context, text_target))
            sections.push_back(std::move(section));
    return sections;
}

// Gives one group per section in the same order, empty sections included, so a group and its
// section share an index.
std::vector<ToolbarControlGroup> kit_groups_of_sections(const std::vector<ItemSection>& sections) {
    std::vector<ToolbarControlGroup> groups;
    for (const ItemSection& section : sections) {
        ToolbarControlGroup group{section.label, {}};
        for (const ToolbarItem& item : section.items) group.controls.push_back(kit_control(item));
        groups.push_back(std::move(group));
    }
    return groups;
}

namespace {

// The legend stands for a selection that holds it, whatever else was hit.
menu::HitElement module_sections_legend_element() {
    menu::HitElement legend;
    legend.tag = "rect";
    legend.classes = {"selectable", "selectable-legend-main", "contextMenu", "contextMenu-legend-main", "movable"};
    return legend;
}

bool module_sections_has_key(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// Builds the complete view for a selection. A hit on a direct series label takes a short path with
// only the font colour section; other hits go through the menu reply and its modules. Sections,
// groups and context are filled together, since a later press reads both the sections and the
// context.
ToolbarView toolbar_view_for_selection(const Json& document, const chart::ChartDrawing& drawing,
                                          const std::optional<std::string>& hit_id,
                                          const std::vector<std::string>& selected_ids) {
    ToolbarView out;
    ToolbarViewContext toolbar_context;
    toolbar_context.document = &document;
    // Direct series labels: their font colours, for the selected ones (the
    // hit one when none of the selection is a direct label).
    if (const auto hit_series = hit_id ? menu::parse_direct_label_id(*hit_id) : std::nullopt) {
        // The selected labels win over the hit one: with series 1 and 3 selected and a hit on 2,
        // the colours apply to 1 and 3.
        std::vector<std::uint32_t> series = menu::direct_label_indices_of_ids(selected_ids);
        if (series.empty()) series = {*hit_series};
        // No menu reply is built on this path, so the sections come straight from the colour
        // control and not from module_sections.
        out.reply = nullptr;
        out.sections = direct_label_font_color_control(document, series);
        out.groups = kit_groups_of_sections(out.sections);
        // Here the selected keys are the raw element ids, whereas the path below stores the key
        // texts of the targets.
        toolbar_context.selected_keys = selected_ids;
        out.context = std::move(toolbar_context);
        return out;
    }
    const std::vector<Json> targets = menu::selection_targets(document, drawing, hit_id, selected_ids);
    const std::vector<std::string> keys = item_key_texts(targets);
    // The targets outrank the element under the pointer: a legend among them comes first, then a
    // size key, represented by its first circle, and only then the hit id.
    const menu::HitElement hit = module_sections_has_key(keys, "legend") ? module_sections_legend_element()
                                 : module_sections_has_key(keys, "sizeKey")
                                     ? menu::hit_element_for_id(document, drawing, std::string("sizeKeyCircle-0"))
                                     : menu::hit_element_for_id(document, drawing, hit_id);
    const menu::ChartMenuState state = menu::build_menu_state(document, drawing);
    const menu::MenuBuildContext context{document, hit, targets, state};
    // Without a toolbar for the selection the reply is null, which module_sections turns into an
    // empty list of sections.
    out.reply = menu::toolbar_for_selection(context, false).value_or(Json(nullptr));

    toolbar_context.selected_keys = keys;
    toolbar_context.swatch_colors = overlay::swatch_palette_colors();
    // Each axis label becomes an object with its side, text and index, so that controls can reach
    // labels beyond the selected ones.
    Json axis_labels = Json::array();
    for (const menu::AxisLabelEntry& label : menu::axis_label_entries(drawing.elements, document))
        axis_labels.push_back(Json{{"side", label.side}, {"text", label.value}, {"index", label.index}});
    toolbar_context.axis_label_scope = std::move(axis_labels);
    // Every gridline the drawing shows, by its selection key.
    Json gridlines = Json::array();
    // An element can stand for several targets, so each is asked for its gridline key, and targets
    // without one are left out.
    for (const chart::DrawElement& drawn : drawing.elements) {
        if (drawn.kind != chart::ElementKind::Gridline) continue;
        for (const Json& target : menu::selection_targets_for_element(document, drawing, drawn.id))
            if (std::optional<std::string> key = overlay::grid_line_key(target)) gridlines.push_back(std::move(*key));
    }
    toolbar_context.gridline_scope.first = std::move(gridlines);
    // Both steps can fail: without a layout, or without value axis ticks, the value axis fields
    // keep their defaults.
    if (const auto layout = menu::cached_chart_layout(document)) {
        if (const auto ticks = chart::value_axis_ticks(*layout)) {
            toolbar_context.has_value_axis = true;
            // Two ranges are kept apart: this one comes from the ends of the value scale, the next
            // from those of the ticks.
            toolbar_context.layout_value_range = {layout->value_scale.min, layout->value_scale.max};
            toolbar_context.axis_range = {ticks->min, ticks->max};
        }
        // Both value scales as laid out: what a level line keeps when it
        // moves to the other axis.
        if (layout->secondary_scale)
            toolbar_context.axis_ranges = AxisRanges{layout->value_scale.min, layout->value_scale.max,
                                                     layout->secondary_scale->min, layout->secondary_scale->max};
    }
    toolbar_context.category_count = state.category_count;
    toolbar_context.series_count = state.series_count;
    // The context has to be complete by now, because the builders read their swatches, scopes,
    // ranges and counts from it.
    out.sections = module_sections(out.reply, toolbar_context);
    out.groups = kit_groups_of_sections(out.sections);
    // Moved only after the sections are built; an earlier move would leave the builders with an
    // emptied context.
    out.context = std::move(toolbar_context);
    return out;
}

namespace {

// Adds an item and then, for a grid, its cells row by row, going down into nested grids. The grid
// itself comes before its cells.
void flat_toolbar_add(const ToolbarItem& item, std::vector<const ToolbarItem*>& out) {
    out.push_back(&item);
    if (const auto* grid = std::get_if<GridValue>(&item.value))
        for (const ItemSection& row : grid->rows)
            for (const ToolbarItem& cell : row.items) flat_toolbar_add(cell, out);
}

}  // namespace

// Lists the items of all sections, cells inside grids included. The pointers refer to the given
// sections, so these must stay alive and unchanged while the list is used; a temporary argument
// would leave them dangling.
std::vector<const ToolbarItem*> flat_toolbar_items(const std::vector<ItemSection>& sections) {
    std::vector<const ToolbarItem*> out;
    for (const ItemSection& section : sections)
        for (const ToolbarItem& item : section.items) flat_toolbar_add(item, out);
    return out;
}

// Finds an item by id, also inside a grid, or gives null. If an id occurs twice, the first in
// toolbar order wins. The pointer belongs to the view's sections and lasts only as long as they
// do.
const ToolbarItem* element_toolbar_item(const ToolbarView& toolbar, std::string_view id) {
    for (const ToolbarItem* item : flat_toolbar_items(toolbar.sections))
        if (item->id == id) return item;
    return nullptr;
}

// Besides plain text fields, a list whose action edits a number format takes typed text, so such
// an item accepts both a choice and an entry.
bool toolbar_item_takes_text(const ToolbarItem& item) {
    return std::holds_alternative<TextValue>(item.value) ||
           (std::holds_alternative<ListValue>(item.value) && item.action.form == ItemActionForm::NumberFormatEdit);
}

// Turns a press into an edit command, or into nothing when the input does not fit the item. Typed
// text goes to items that accept it, an option index to lists, and a bare press to fixed values.
// For example, "line.seriesColor" needs an option such as 2, while "line.drawPoints.on" must come
// without one.
std::optional<EditCommand> element_toolbar_press(const ToolbarView& toolbar, std::string_view id,
                                                 std::optional<std::size_t> option,
                                                 std::optional<std::string_view> typed) {
    const ToolbarItem* item = element_toolbar_item(toolbar, id);
    if (item == nullptr || toolbar.context.document == nullptr) return std::nullopt;
    if (typed) {
        const auto* list = std::get_if<ListValue>(&item->value);
        // Typed text and an option together are refused, since they would name two values for one
        // press. A list also accepts typing when it takes numbers.
        if (option || !(toolbar_item_takes_text(*item) || (list && takes_typed_number(*list)))) return std::nullopt;
        return apply_toolbar_action(*item, false, 0, typed, toolbar.context);
    }
    const bool list = std::holds_alternative<ListValue>(item->value);
    // An option must be given exactly when the item is a list. Items that are neither a list nor a
    // fixed value, such as a grid or a text field without typed text, give no command.
    if (list != option.has_value() || !(list || std::holds_alternative<FixedValue>(item->value))) return std::nullopt;
    return apply_toolbar_action(*item, list, option.value_or(0), std::nullopt, toolbar.context);
}

}  // namespace kg::addin::toolbar
