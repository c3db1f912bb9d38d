// The toolbars of a chart's labels: a data label's content, font and number
// formats (pie, line-series, scatter and general variants), the total
// labels' font and number format, a level line's label, and the category
// position of point-scaled category axes. Each returns `ToolbarControl`
// JSON ({"type", "label", "config"}); choices are applied by the toolbar
// actions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/label_parts.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

// One to three controls: "text" (or "scatterDataLabel"), then the number
// formats.
std::vector<Json> data_label_toolbar(const MenuBuildContext& context);

// One label-content preset: its parts and its name (or trigger label).
struct LabelPreset {
    std::vector<std::string> parts;
    std::string text;
};
// What the previews of label presets show.
struct LabelPreviewContext {
    std::string label_text;
    std::string absolute_text;
    std::string percentage_text;
};
// The preview placed in the fixed HTML card of a preset option.
std::string label_preview_card(const std::string& preview);
// Option objects {value "a|b", triggerLabel, gridColumns 3, label: the
// preview card}.
Json label_preset_options(std::vector<LabelPreset> presets, const LabelPreviewContext& preview);
// The same presets with "text" put first.
std::vector<std::vector<std::string>> parts_with_text_first(const std::vector<std::vector<std::string>>& presets);
// The nine content presets of the general data-label toolbar, previewed on
// the clicked label.
Json label_content_options(const MenuBuildContext& context, const Json* text_override, const LabelKey& column);
// The "Absolute Format" or "Percentage Format" control of a label part.
Json part_format_control(const MenuBuildContext& context, std::string_view part, const LabelKey& column);
// "Text" and "Number Format" of the total labels.
std::vector<Json> total_labels_toolbar(const MenuBuildContext& context);
// "Label" and "Number Format" of the level line under
// annotations.levelLines.<key>; none when it is missing or not truthy.
std::vector<Json> level_line_label_toolbar(const MenuBuildContext& context, std::string_view key);
// "Category Position" of a point-scaled category axis; none otherwise.
std::optional<Json> category_alignment_control(const MenuBuildContext& context);

}  // namespace kg::addin::menu
