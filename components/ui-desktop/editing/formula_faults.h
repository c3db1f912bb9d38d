// What is wrong with a formula the user typed, in the user's words: the
// character or operator as typed and where it stands ("“*” at character 4
// is out of place"), never the parser's token names (`Op("*")`).
#pragma once

#include <string>
#include <string_view>

#include "components/model/formula/token.h"

namespace kg::sheet::ui {

// The opening of every message about a formula that does not read.
inline constexpr std::string_view kFormulaProblem = "There's a problem with this formula";

// The message for the fault the parser found in `typed` (the editor's text
// with its "="; `localized`: the Spanish formula language, ";" between
// arguments).
std::string formula_fault_message(std::string_view typed, bool localized, const ParseError& fault);

// The message for a typed formula the engine refused with `engine_text`:
// when `typed` does not read as it stands, what is wrong with it; otherwise
// the engine's text with its formula-language details ("`Op(...)`") put
// plainly or left out.
std::string typed_formula_message(std::string_view typed, bool localized, std::string_view engine_text);

}  // namespace kg::sheet::ui
