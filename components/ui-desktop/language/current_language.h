// The interface language of the frame being drawn, kept in the toolkit
// context's memory so that every widget translates its texts the same way
// without reaching for the window's state.
#pragma once

#include <cstdint>

#include "base/json.h"
#include "components/ui-desktop/language/ui_language.h"
#include "toolkit/core/context.h"

namespace kg::sheet::ui {

// The language of the frame (one byte under "cellforge.language"); English
// when none was chosen.
UiLanguage current_ui_language(toolkit::Context& ctx);
void remember_ui_language(toolkit::Context& ctx, UiLanguage language);

// The language a UI-state document names: its "language" member when it is
// a text with a known code (a region suffix is ignored), else 255 ("not
// given"): the caller keeps the language of the system locale.
std::uint8_t set_ui_language(const Json& document);

}  // namespace kg::sheet::ui
