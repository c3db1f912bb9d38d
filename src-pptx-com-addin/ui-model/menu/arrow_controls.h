// The element toolbars of arrow annotations (CAGR, difference and level
// arrows): the "Arrow" module of a selected arrow (line colour, width and
// dash, label shape, the label parts it shows, reverse), the "Text" module
// of one selected part of an arrow's label with one number-format module
// per value part it shows, and the preview cards of the label-part choices
// both offer. Builders only read the document, the hit and the menu state.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/menu_build_context.h"

namespace kg::addin::menu {

// The label-part choices of an arrow of the kind, each {"value", "label"
// (a preview card), "triggerLabel", "gridColumns": 3}: 4 for a CAGR arrow,
// 15 otherwise.
std::vector<Json> arrow_format_controls(const MenuBuildContext& context, const Json& arrow, std::string_view kind);
// Every ordered non-empty sequence of distinct parts after `prefix`, depth
// first, each once.
void label_part_sequences(const std::vector<std::string>& prefix, const std::vector<std::string>& remaining,
                          std::vector<std::vector<std::string>>& found);

// The "Arrow" module's config for the hit arrow; none when no collection
// holds it.
std::optional<Json> arrow_style_controls(const MenuBuildContext& context, const HitElement& hit);
// The "Text" module of the hit label part and the number-format modules of
// the label's value parts; empty when the arrow or the part is unknown.
std::vector<Json> arrow_label_font_controls(const MenuBuildContext& context, const HitElement& hit);
// The "numberFormat" module of one value part ("absolute"; any other word
// is the percentage) previewed on `sample`.
Json arrow_percentage_format_controls(const Json& document, const Json& arrow, std::string_view arrow_id,
                                      std::string_view part, double sample);

}  // namespace kg::addin::menu
