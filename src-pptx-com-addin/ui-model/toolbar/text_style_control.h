// The style buttons of one chart text (module "wysiwyg": a title,
// subtitle, footnote, multi-line text or an axis's labels): font family,
// size steps and read-out, bold, italic, underline and colour. The family
// and the size steps write under the text's path; the toggles and the
// colour do so only for an axis's labels. Items without a value are left
// to the text-style edit of the action step.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The text colours a toolbar offers, label and "#rrggbb".
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kTextColours{
    {{"Black", "#000000"}, {"Dark grey", "#333333"}, {"Grey", "#595959"}, {"Navy", "#1f3864"}}};

ItemSection text_style_control(const Json& module, const std::optional<std::string>& text_target, const Json& document);
// One size step: writes `size` at "<target>.fontSize" when there is a
// target and the size lies within 4 to 72 points.
ToolbarItem text_font_size_item(const std::optional<std::string>& text_target, double size, std::string_view suffix,
                                std::string_view label);

}  // namespace kg::addin::toolbar
