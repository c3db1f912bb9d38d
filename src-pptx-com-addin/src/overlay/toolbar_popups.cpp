#include "src-pptx-com-addin/src/overlay/toolbar_popups.h"

#include <algorithm>
#include <cmath>

#include "base/ascii_text.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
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

std::vector<std::string> presentation_theme_colours(platform::com::IDispatch* application) {
    std::vector<std::string> out;
    if (!application) return out;
    auto scheme = dispatch_get_path(application, "ActivePresentation.SlideMaster.Theme.ThemeColorScheme");
    if (!scheme) return out;
    for (std::int32_t i = 1; i <= 10; ++i) {
        auto colour = dispatch_call_object(scheme->get(), "Colors", {platform::com::make_i4(i)});
        if (!colour) continue;
        // The number clamped to 0 .. 4294967295, read as 0xBBGGRR.
        auto rgb = dispatch_get_f64(colour->get(), "RGB");
        if (!rgb || std::isnan(*rgb)) continue;
        const auto value = std::uint32_t(std::clamp(*rgb, 0.0, 4294967295.0));
        const std::string text = hex_colour_text(std::int32_t(value & 0xFFFFFF));
        if (std::find(out.begin(), out.end(), text) == out.end()) out.push_back(text);
    }
    return out;
}

bool opens_colour_picker(const std::vector<toolbar::ToolbarOption>& options) {
    if (options.empty()) return false;
    std::vector<std::pair<std::string, Json>> entries;
    for (const toolbar::ToolbarOption& o : options) entries.emplace_back(o.label, o.value);
    return popups::color_texts_all(entries).has_value();
}

std::vector<std::string> colour_picker_choices(const std::vector<kit::SwatchGroup>& sections) {
    std::vector<std::string> out;
    for (const kit::SwatchGroup& group : sections)
        for (const std::string& colour : group.swatches)
            if (std::find(out.begin(), out.end(), colour) == out.end()) out.push_back(colour);
    out.emplace_back("Custom Color...");
    return out;
}

}  // namespace kg::addin
