#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"

#include <string>

#include "src-pptx-com-addin/src/host/guard.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/sync_tick.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/same_scale.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin {

bool run_toolbar_item_command(std::size_t item, std::optional<std::size_t> option) {
    // The state is read briefly and never held across the write, whose own
    // messages may need it.
    std::string chart_ref, element = "plotArea";
    std::vector<std::string> selected{element};
    Json document;
    ComPtr<IDispatch> application;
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
        chart_ref = s.model->chart_ref;
        document = s.model->model->document;
        application = s.application;
        if (s.toolbar.element) {
            element = *s.toolbar.element;
            selected = s.toolbar.elements.empty() ? std::vector<std::string>{element} : s.toolbar.elements;
        }
    });
    if (read && several_id) return *several_id == toolbar::kSameScaleItemId && press_module_toolbar_same_scale();
    if (!read || chart_ref.empty() || !application) return false;
    auto drawing = overlay::drawing_from_document_value(document);
    if (!drawing.ok()) return false;
    const toolbar::ToolbarView built = toolbar::toolbar_view_for_selection(document, drawing.value(), element, selected);
    const std::vector<const toolbar::ToolbarItem*> items = toolbar::flat_toolbar_items(built.sections);
    if (item >= items.size()) return false;
    // A text item opens its text field; the typed text is written on Enter.
    if (std::holds_alternative<toolbar::TextValue>(items[item]->value) && !option) {
        const std::string id = items[item]->id;
        (void)open_module_toolbar_text_field(id);
        return false;
    }
    // The "Data" button opens the chart's data instead of writing it.
    if (items[item]->action.form == toolbar::ItemActionForm::OpenDataSheet) {
        open_chart_data(application.get(), chart_ref, "module toolbar: data sheet");
        keep_overlay_awake();
        return false;
    }
    const auto command = toolbar::apply_toolbar_action(*items[item], option.has_value(), option.value_or(0), std::nullopt,
                                                       built.context);
    if (!command) return false;
    const std::string id = items[item]->id;
    // The press road's write: one undo entry, the last press recorded.
    auto outcome = run_guarded(GuardArea::overlay, "module toolbar item", [&] {
        return write_module_toolbar_edit(chart_ref, id, option, std::nullopt, *command);
    });
    keep_overlay_awake();
    return outcome && *outcome;
}

}  // namespace kg::addin
