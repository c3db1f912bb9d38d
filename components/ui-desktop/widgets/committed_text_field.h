// A one-line text field that hands back its text only when editing ends
// (focus lost, Enter), so that a command runs once per edit and not once per
// keystroke; Escape abandons the edit. The text being typed is a draft in
// the context's memory, kept only while the field has the focus.
#pragma once

#include <optional>
#include <string>

#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

std::optional<std::string> committed_text_field(toolkit::Ui& ui, toolkit::Id id, const std::string& value,
                                                 std::optional<double> width = std::nullopt);

}  // namespace kg::sheet::ui
