/*
 * Keeps the last toolbar view built on this thread and hands out the same pointer while a request
 * matches it in every input; any difference drops it and builds anew.
 */
#include "src-pptx-com-addin/src/overlay/selection_toolbar.h"

#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {

std::shared_ptr<const SelectionToolbar> selection_toolbar(const Json& document, const std::optional<std::string>& element,
                                                          const std::vector<std::string>& selected) {
    // One view: the last asked for. A document that cannot be drawn is
    // asked again each time (it keeps nothing).
    struct Kept {
        std::optional<std::string> element;
        std::vector<std::string> selected;
        overlay::MeasuringKey measuring;
        std::shared_ptr<const SelectionToolbar> toolbar;
    };
    thread_local Kept kept;
    const overlay::MeasuringKey measuring = overlay::platform_measuring_key();
    if (kept.toolbar && kept.element == element && kept.selected == selected && kept.measuring == measuring &&
        same_json_exactly(kept.toolbar->document, document))
        return kept.toolbar;
    // The old view is dropped before the drawing is tried, so the failure return leaves nothing
    // kept. A caller still holding the old pointer keeps that view alive.
    kept = Kept{};
    auto drawing = overlay::drawing_from_document_value(document);
    if (!drawing.ok()) return nullptr;
    auto built = std::make_shared<SelectionToolbar>();
    built->document = document;
    // The view is built over the copy in `built`, since its context points into that document and
    // must not depend on the caller's.
    built->view = toolbar::toolbar_view_for_selection(built->document, drawing.value(), element, selected);
    kept = Kept{element, selected, measuring, built};
    return built;
}

}  // namespace kg::addin
