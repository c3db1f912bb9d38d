// The context menus of chart elements: the menu context (document, hit
// element, selection targets, menu state), the dispatch by context-menu
// kind (every kind has its builder) and the builders of texts, legend
// texts, pie series labels and total labels.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/hit_element.h"
#include "src-pptx-com-addin/ui-model/menu/menu_entries.h"
#include "src-pptx-com-addin/ui-model/menu/menu_state.h"

namespace kg::addin::menu {

// Borrowed for one menu request.
struct MenuContext {
    const Json& document;
    const HitElement& hit;
    const std::vector<Json>& targets;
    const ChartMenuState& state;
};

struct BuiltMenu {
    std::vector<MenuEntry> entries;  // never empty
    std::optional<std::string> menu_id;
};
struct NoMenu {};
struct MenuError {
    std::string message;
};
struct NotPorted {
    ContextMenuKind kind;
};
using MenuOutcome = std::variant<NoMenu, BuiltMenu, MenuError, NotPorted>;

MenuOutcome build_context_menu(const MenuContext& context);

std::vector<MenuEntry> multiline_context_menu(const MenuContext& context);
std::vector<MenuEntry> legend_text_context_menu(const MenuContext& context);
std::vector<MenuEntry> series_label_context_menu(const MenuContext& context);
std::vector<MenuEntry> total_label_context_menu(const MenuContext& context);

// The number of selection targets of a type.
std::size_t count_targets_of_type(const std::vector<Json>& targets, std::string_view type);

}  // namespace kg::addin::menu
