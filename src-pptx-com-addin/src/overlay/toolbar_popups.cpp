#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"

#include <algorithm>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/ui-model/popups/color_text.h"
#include "src-pptx-com-addin/ui-model/overlay/view/overlay_helpers.h"

namespace kg::addin {

namespace {
ToolbarPopupWindows& popup_windows_cell() {
    thread_local ToolbarPopupWindows windows;
    return windows;
}
}  // namespace

void set_toolbar_popup_windows(ToolbarPopupWindows windows) { popup_windows_cell() = std::move(windows); }
const ToolbarPopupWindows& toolbar_popup_windows() { return popup_windows_cell(); }

std::string toolbar_popup_title(std::string_view label) {
    constexpr std::string_view kMark = "\u25BE";
    while (label.ends_with(kMark)) label.remove_suffix(kMark.size());
    while (!label.empty() && (label.back() == ' ' || label.back() == '\t' || label.back() == '\n' || label.back() == '\r'))
        label.remove_suffix(1);
    return std::string(label);
}

std::vector<kit::SwatchGroup> toolbar_colour_sections(const Json& document,
                                                      const std::vector<std::string>& presentation_colours) {
    kit::SwatchGroup organization{"Organization", {}, false, false};
    const Json* legend = document.is_object() && document.contains("legend") ? &document["legend"] : nullptr;
    if (legend && legend->is_object() && legend->contains("colors") && (*legend)["colors"].is_array())
        for (const Json& c : (*legend)["colors"]) {
            if (organization.swatches.size() >= 16) break;
            if (!c.is_string()) continue;
            const auto text = popups::normalize_color_text(c.get<std::string>());
            if (text && std::find(organization.swatches.begin(), organization.swatches.end(), *text) ==
                            organization.swatches.end())
                organization.swatches.push_back(*text);
        }
    kit::SwatchGroup presentation{"Presentation colors", {}, false, true};
    for (const std::string& c : presentation_colours)
        if (std::find(presentation.swatches.begin(), presentation.swatches.end(), c) == presentation.swatches.end())
            presentation.swatches.push_back(c);
    kit::SwatchGroup standard{"Standard", overlay::swatch_palette_colors(), true, true};
    return {std::move(organization), std::move(presentation), std::move(standard)};
}

}  // namespace kg::addin
