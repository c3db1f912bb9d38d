// Section captions of module toolbar controls, and each group split into
// captioned sections of kit controls.
#include "src-pptx-com-addin/ui-model/toolbar/id_text.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"

namespace kg::addin::toolbar {

using id_text::contains;
using id_text::ends_with;
using id_text::starts_with;

// The first matching test wins, and the tests on the whole id come before those on its last part,
// so "x.fontSize.bold" is "Font size" and not "Style". The returned views point at string literals
// and stay valid after the call.
std::optional<std::string_view> toolbar_section_label(std::string_view id) {
    const std::size_t dot = id.rfind('.');
    // An id without a dot counts as its own last part, so "bold" and "x.bold" get the same
    // caption.
    const std::string_view last = dot == std::string_view::npos ? id : id.substr(dot + 1);
    if (contains(id, ".fontSize.")) return "Font size";
    if (contains(id, ".orientation.")) return "Orientation";
    if (contains(id, ".axisToggle.")) return "Axis";
    if (contains(id, ".axisPosition.")) return "Position";
    if (contains(id, ".labelPosition.")) return "Label position";
    if (starts_with(id, "categoryAlignment.")) return "Category position";
    if (id == "gridline.lineColor") return "Color";
    if (id == "break.breakStyle") return "Break Style";
    if (id == "gridline.strokeStyle") return "Line Style";
    if (starts_with(id, "break.coverageMode.")) return "Coverage";
    if (contains(id, ".overflowStrategy.")) return "Overflow strategy";
    if (starts_with(id, "arrow.labelShape.")) return "Label shape";
    if (starts_with(id, "line.drawPoints.")) return "Markers";
    if (starts_with(id, "line.smoothness.")) return "Smoothness";
    // Different ids may share a caption, as labelText and labelVisible do; neighbours of that kind
    // then land in one section.
    static constexpr std::pair<std::string_view, std::string_view> kExact[] = {
        {"line.fillOpacity", "Fill Opacity"},      {"shadedRegion.opacity", "Opacity %"},
        {"shadedRegion.fillColor", "Fill"},        {"shadedRegion.labelText", "Label"},
        {"shadedRegion.labelVisible", "Label"},    {"shadedRegion.borderColor", "Border"},
        {"shadedRegion.borderStyle", "Style"},
    };
    for (const auto& [key, caption] : kExact)
        if (id == key) return caption;
    if (starts_with(id, "shadedRegion.borderWidth.")) return "Width";
    // An empty caption is not the same as none: the control gets a section with an empty title and
    // leaves the group's title for the first uncaptioned section.
    if (id == "generalChart.data") return "";
    static constexpr std::pair<std::string_view, std::string_view> kByLast[] = {
        {"chartType", "Chart type"}, {"underline", "Style"},  {"bold", "Style"},          {"italic", "Style"},
        {"quickStyle", "Style"},     {"fontColor", "Color"},  {"fontFamily", "Font"},     {"seriesVisibility", "Series"},
        {"columnProperties", "Column types"},
    };
    for (const auto& [key, caption] : kByLast)
        if (last == key) return caption;
    return std::nullopt;
}

// The second result lists the (group, control) indices in the order the controls are built, so its
// nth pair leads from the nth kit control back to its source. A group without controls is kept,
// with no sections, so output and input groups share their indices.
std::pair<std::vector<ToolbarGroup>, std::vector<std::pair<std::size_t, std::size_t>>> build_toolbar_sections(
    const std::vector<ToolbarControlGroup>& groups) {
    std::vector<ToolbarGroup> out;
    std::vector<std::pair<std::size_t, std::size_t>> visited;
    out.reserve(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
        ToolbarGroup group;
        group.title = groups[g].name;
        std::vector<std::optional<std::string_view>> keys;  // per section, while the group is split
        bool uncaptioned_seen = false;
        for (std::size_t i = 0; i < groups[g].controls.size(); ++i) {
            const ToolbarControl& control = groups[g].controls[i];
            const auto key = toolbar_section_label(control.id);
            // Only neighbours are merged: captions Style, Color, Style give three sections. Two
            // missing captions compare equal, so a run of uncaptioned controls shares one section.
            if (keys.empty() || keys.back() != key) {
                ToolbarSection section;
                if (key) {
                    section.title = std::string(*key);
                } else {
                    // The group's title goes to the first uncaptioned section only; a later one,
                    // after a captioned section, stays blank so that the title is not repeated.
                    section.title = uncaptioned_seen ? std::string() : group.title;
                    uncaptioned_seen = true;
                }
                group.sections.push_back(std::move(section));
                keys.push_back(key);
            }
            // There is a last section here, because the empty `keys` makes the group's first
            // control open one.
            group.sections.back().controls.push_back(build_kit_control(control));
            visited.emplace_back(g, i);
        }
        out.push_back(std::move(group));
    }
    return {std::move(out), std::move(visited)};
}

}  // namespace kg::addin::toolbar
