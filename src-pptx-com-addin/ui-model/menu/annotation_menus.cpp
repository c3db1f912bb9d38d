/*
 * Builds the context-menu rows for annotations, the legend and the size key, changing nothing in
 * the document. The annotation menus follow one path: take the id from the hit, look for its entry
 * in the document, and return a row that carries the removal command. The legend and size-key
 * menus instead read visibility settings and offer the opposite of the current state.
 */
#include "src-pptx-com-addin/ui-model/menu/annotation_menus.h"

#include <string>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"

namespace kg::addin::menu {

namespace {

// The attribute when present and not empty.
const std::string* annotation_menu_id(const HitElement& hit, std::string_view name) {
    // An empty attribute is treated as missing, so it is never looked up as a key.
    const std::string* value = hit.attribute(name);
    return value != nullptr && !value->empty() ? value : nullptr;
}

// `hide` is true while the thing is shown, since hiding is then what the row can offer.
MenuEntry annotation_menu_pair(bool hide, std::string_view hide_label, std::string_view hide_command,
                               std::string_view show_label, std::string_view show_command) {
    return hide ? MenuEntry::item(std::string(hide_label), std::string(hide_command))
                : MenuEntry::item(std::string(show_label), std::string(show_command));
}

// Absent, null and 0 are not false here, so an unset setting is not read as switched off.
bool annotation_menu_exactly_false(const Json* value) {
    return value != nullptr && value->is_boolean() && !value->get<bool>();
}

}  // namespace

std::vector<MenuEntry> axis_break_context_menu(const MenuBuildContext& context) {
    const std::string* id = annotation_menu_id(context.hit, "data-break-id");
    if (id == nullptr) return {};
    const auto side = axis_side_for_id(context.document, "primaryRange");
    if (!side) return {};
    // A side of "left" makes the path "axes.left.breaks".
    const Json* breaks = menu_ctx_get_path(context, "axes." + *side + ".breaks");
    if (breaks == nullptr || !breaks->is_array()) return {};
    for (const Json& b : *breaks) {
        // Breaks form a list rather than an object keyed by id, so each one's own id is compared;
        // an entry without a string id is passed over.
        const Json* own = json_child_by_segment(&b, "id");
        if (own != nullptr && own->is_string() && own->get_ref<const std::string&>() == *id)
            return {MenuEntry::item("Remove break", "removeAxisBreak")};
    }
    return {};
}

std::vector<MenuEntry> level_line_context_menu(const MenuBuildContext& context) {
    const std::string* id = annotation_menu_id(context.hit, "data-level-line-id");
    if (id == nullptr) return {};
    const Json* lines = menu_ctx_get_path(context, "annotations.levelLines");
    if (lines == nullptr || !lines->is_object()) return {};
    const auto it = lines->find(*id);
    // An entry that is there but falsy, such as null, counts as removed and gets no menu.
    if (it == lines->end() || !json_is_truthy(&*it)) return {};
    return {MenuEntry::item("Remove", "hideLevelLine")};
}

std::vector<MenuEntry> shaded_region_context_menu(const MenuBuildContext& context) {
    const std::string* id = annotation_menu_id(context.hit, "data-shaded-region-id");
    if (id == nullptr) return {};
    const Json* regions = menu_ctx_get_path(context, "annotations.shadedRegions");
    if (regions == nullptr || !regions->is_object()) return {};
    const auto it = regions->find(*id);
    if (it == regions->end() || !json_is_truthy(&*it)) return {};
    // The element actions delete a region under the level line's command.
    return {MenuEntry::header("Shaded region"), MenuEntry::item("Delete shaded region", "hideLevelLine")};
}

std::vector<MenuEntry> arrow_context_menu(const MenuBuildContext& context) {
    const std::string* id = nullptr;
    // The names are tried in order and the first non-empty id wins. The assignment in the
    // condition resets id on each try, so it is null after the loop when no name matched.
    for (std::string_view name : {"arrow-line-id", "CAGR-Text-id", "CAGR-Rect-id", "difference-Text-id",
                                  "difference-Rect-id", "level-Text-id", "level-Rect-id"})
        if ((id = annotation_menu_id(context.hit, name)) != nullptr) break;
    if (id == nullptr) return {};
    // The first collection that holds the arrow names the command.
    for (const ArrowKind kind : kArrowKindOrder)
        if (annotation_member_present(context.document, arrow_kind_collection(kind), *id))
            return {MenuEntry::item("Remove", std::string(arrow_kind_hide_command(kind)))};
    // An arrow found in no collection still gets its row, unlike a level line or region whose
    // entry is gone.
    return {MenuEntry::item("Remove", std::nullopt)};
}

std::vector<MenuEntry> legend_context_menu(const MenuBuildContext& context) {
    std::vector<MenuEntry> menu{annotation_menu_pair(json_is_truthy(menu_ctx_get_path(context, "legend.visible")),
                                                     "Hide legend", "hideLegend", "Show legend", "showLegend")};
    bool hidden_item = context.state.legend_has_hidden_item;
    // The state flag is enough by itself. The document is scanned only without it, and one item
    // set to exactly false, as in {"2": false}, then brings the row up.
    if (!hidden_item) {
        const Json* items = menu_ctx_get_path(context, "legend.itemVisibility");
        if (items != nullptr && items->is_object())
            for (const auto& [key, value] : items->items())
                if (annotation_menu_exactly_false(&value)) hidden_item = true;
    }
    if (hidden_item) menu.push_back(MenuEntry::item("Show all legend items", "showAll"));
    for (MenuEntry& e : series_label_menu_section(context)) menu.push_back(std::move(e));
    if (context.state.has_size_key)
        menu.push_back(annotation_menu_pair(json_is_truthy(menu_ctx_get_path(context, "sizeKey.visible")),
                                            "Hide size key", "hideSizeKey", "Show size key", "showSizeKey"));
    return menu;
}

std::vector<MenuEntry> size_key_context_menu(const MenuBuildContext& context) {
    std::vector<MenuEntry> menu;
    if (!context.state.has_size_key) return menu;
    const Json* visible = menu_ctx_get_path(context, "sizeKey.visible");
    // The title row needs a visible setting of exactly true, while the size key's own row below
    // goes by truthiness.
    if (visible != nullptr && visible->is_boolean() && visible->get<bool>()) {
        // An unset titleVisible counts as a shown title.
        const bool title_hidden = annotation_menu_exactly_false(menu_ctx_get_path(context, "sizeKey.titleVisible"));
        menu.push_back(annotation_menu_pair(!title_hidden, "Hide key title", "hideSizeKey", "Show key title",
                                            "showSizeKey"));
    }
    menu.push_back(annotation_menu_pair(json_is_truthy(visible), "Hide size key", "hideSizeKey", "Show size key",
                                        "showSizeKey"));
    return menu;
}

}  // namespace kg::addin::menu
