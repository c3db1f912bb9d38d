// The formula parser: formula text to Expr. The one entry point everywhere a
// formula is read (cell input, defined names, conditional formats, file
// readers, rewrites, the formula bar).
#pragma once

#include <string_view>

#include "components/model/formula/expr.h"
#include "components/model/formula/token.h"

namespace kg::sheet {

// Limits of formula text, which comes from outside.
inline constexpr std::size_t kMaxFormulaChars = 8192;  // Unicode scalar values
inline constexpr int kMaxFormulaDepth = 256;           // nested expressions
inline constexpr std::size_t kMaxCallArgs = 255;       // arguments of one call

// Removes one leading "=", then tokenizes and parses. `localized` reads the
// localized formula language (";" between arguments, "," as decimal point).
ParseResult<Expr> parse_formula(std::string_view text, bool localized);

// Upper-cases ASCII letters and removes one "_xlfn._xlws.", "_xlfn." or
// "_xlws." prefix before a name the file format prefixes
// (`file_function_prefix`) or an operator's call form; before any other name
// the prefix stays, in lower case, as "_xludf." does.
std::string normalize_function_name(std::string_view name);

}  // namespace kg::sheet
