#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"

#include <string>

#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_toolbar.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin {

bool run_toolbar_item_command(std::size_t item, std::optional<std::size_t> option) {
    // The item's id by its place; the state is read briefly and never held
    // across the write, whose own messages may need it.
    std::string element = "plotArea";
    std::vector<std::string> selected{element};
    Json document;
    std::optional<std::string> several_id;  // the item's id on the toolbar of several charts
    const bool read = with_overlay_state([&](OverlayState& s) {
        if (s.toolbar.show && s.toolbar.same_scale_status) {
            std::size_t k = 0;
            for (const toolbar::ToolbarControlGroup& g : s.toolbar.groups)
                for (const toolbar::ToolbarControl& c : g.controls)
                    if (k++ == item) several_id = c.id;
            if (!several_id) several_id = "";
            return;
        }
        if (!s.model || !s.model->model || !s.toolbar.show) return;
        document = s.model->model->document;
        if (s.toolbar.element) {
            element = *s.toolbar.element;
            selected = s.toolbar.elements.empty() ? std::vector<std::string>{element} : s.toolbar.elements;
        }
    });
    if (read && several_id) return *several_id == toolbar::kSameScaleItemId && press_module_toolbar_same_scale();
    if (!read || document.is_null()) return false;
    const auto built = selection_toolbar(document, element, selected);
    if (!built) return false;
    const std::vector<const toolbar::ToolbarItem*> items = toolbar::flat_toolbar_items(built->view.sections);
    if (item >= items.size()) return false;
    const std::string id = items[item]->id;
    // Without an option an item is pressed as a click presses it: a text
    // item opens its text field, a list or table its popup, "Data" the
    // chart's data; a command writes at once.
    if (!option && (!std::holds_alternative<toolbar::FixedValue>(items[item]->value) ||
                    items[item]->action.form == toolbar::ItemActionForm::OpenDataSheet)) {
        (void)run_guarded(GuardArea::overlay, "module toolbar item", [&] { press_module_toolbar_control(id); });
        keep_overlay_awake();
        return false;
    }
    auto outcome = run_guarded(GuardArea::overlay, "module toolbar item", [&] { return run_module_toolbar_item(id, option); });
    keep_overlay_awake();
    return outcome && *outcome;
}

}  // namespace kg::addin
