// Style arguments of commands: the colour argument ("#C00000", "auto",
// {theme, tint}) that the format, tab-colour, border and shape commands
// read, and the JSON patch merge behind partial-style arguments.
#pragma once

#include <optional>

#include "base/json.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {

// A colour from a command's colour value: "auto", "automatic" and "none" in
// any ASCII letter case give Auto; another text is read as hex (RRGGBB or
// AARRGGBB, blanks and leading "#" removed); an object {theme: whole number
// >= 0 (above 11 reads as 11), tint?: number clamped to -1..1} gives a theme
// colour with the tint in thousandths cut toward zero. Absent or anything
// else: none (the caller decides what that means).
std::optional<Color> arg_color_value(const kg::Json* value);

// `patch` merged into `target`: objects merge key by key, recursively (a key
// missing from the target counts as null); any other patch value (null,
// arrays included) replaces the target's whole.
kg::Json json_deep_merge(kg::Json target, const kg::Json& patch);

}  // namespace kg::sheet
