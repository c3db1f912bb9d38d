// Helpers every control builder of the module toolbar shares: captions of
// control keys, colour texts compared without spaces, the document's own
// colour offered when no palette entry matches, a key set on a copy of an
// object, and the arrow an arrow-label identity names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/editing/module_groups.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_control.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_item.h"

namespace kg::addin::toolbar {

// The member `key` of an object (nullptr for a missing member or a
// non-object), a module's "config" (null when absent), and a module's
// section label: its "label" when a text, else the fallback.
const Json* module_member(const Json& object, std::string_view key);
const Json& module_config(const Json& module);
std::string module_section_label(const Json& module, std::string_view fallback);
// The member as a text, or the fallback when it is missing or not a text.
std::string text_member_or(const Json& object, std::string_view key, std::string_view fallback = {});

// "labelText" "Label", "quickStyle" "Quick style", "displayType" "Show",
// "formatInput" "Format", "seriesVisibility" "Manage series"; others
// themselves.
std::string_view control_key_label(std::string_view key);
// Without U+0020 (other white space stays).
std::string remove_spaces(std::string_view text);
// When nothing matched yet and the trimmed colour begins with "rgb" or is
// "#" and 3 or 6 hex digits: appended as an option, reported found at its
// index. Otherwise (found, index) unchanged.
std::pair<bool, std::optional<std::size_t>> add_current_colour_option(std::vector<ToolbarOption>& options, bool found,
                                                                      std::optional<std::size_t> index,
                                                                      std::string_view colour);
// A copy of the object (a new one when it is none or empty) with the key set.
Json json_object_with_key_set(const Json& object, std::string_view key, Json value);
// "annotations.<differenceArrows|levelArrows|cagrs>.<id>" for an identity
// "arrowLabelPart-<id>[-absolute-format|-percentage-format]".
std::optional<std::string> arrow_path_for_identity(const Json& document, std::string_view identity);

// An option item of the menus as a toolbar item: its id and label, its
// action id as the group, its write as a fixed value (none: the item is
// shown but inert), checked as active, and the action its kind names
// (the waterfall column kinds carry their columns; other kinds apply the
// write).
ToolbarItem toolbar_item_of(const ::kg::addin::ModuleItem& item);

}  // namespace kg::addin::toolbar
