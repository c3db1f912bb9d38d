// The module toolbar's view of a selection, built once for all who ask:
// the toolbar the overlay presents, the sliders and presses on it, the
// item commands. A select asks for the same view several times (the
// presented toolbar, then each slider the state reply describes); each
// would build it again, drawing the chart's menus over the whole document.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"

namespace kg::addin {

// A toolbar view with the document it was built from (its context points
// into it; it lives as long as the view does). The drawing it was built
// from is not kept: nothing of the view points into it.
struct SelectionToolbar {
    Json document;
    toolbar::ToolbarView view;
};

// toolbar::toolbar_view_for_selection of the document's drawing
// (overlay::drawing_from_document_value) for `element` over `selected`,
// kept for this thread and handed out again while the same document
// (same_json_exactly), element, selection and measuring
// (overlay::platform_measuring_key) are asked for; null when the document
// cannot be drawn.
std::shared_ptr<const SelectionToolbar> selection_toolbar(const Json& document, const std::optional<std::string>& element,
                                                          const std::vector<std::string>& selected);

}  // namespace kg::addin
