// The formula form the editor shows and takes. The workbook always keeps
// formulas canonical (English function names, TRUE and FALSE, "," between
// arguments, "." as the decimal point); under the Spanish interface the
// editor shows and accepts ten Spanish function names, VERDADERO and FALSO,
// ";" between arguments, "," as the decimal point and "\" between the
// columns of an array constant. Names the workbook or the formula itself
// defines (defined names, tables, LET and LAMBDA variables) are never
// renamed. The prefixes an imported formula keeps before functions (a
// workbook's own "_xludf.", the "_xlfn." of one this program does not know)
// are hidden while editing, and kept when the formula is left as shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "components/model/formula/expr.h"
#include "components/model/formula/token.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::ui {

inline constexpr const char* kFormulaTooDeep = "formula is nested too deeply";

// The editor's text for a stored input text ("=SUM(A1,B1)" -> "=SUMA(A1;B1)"
// in Spanish); the stored text itself when it does not parse.
std::string formula_text_for_editing(std::string_view text, bool spanish, const Workbook& workbook, std::uint32_t sheet);
// The input text to store for what was typed into (row, column): a Spanish
// formula becomes canonical (up to eight missing closing parentheses added),
// a Spanish number "3,5" becomes "3.5"; a formula that still does not parse
// is the parser's error. The cell's formula left as the editor showed it is
// its stored text.
ParseResult<std::string> formula_text_from_editing(std::string_view typed, bool spanish, const Workbook& workbook,
                                                   std::uint32_t sheet, std::uint32_t row, std::uint32_t column);
// The editor's text for a request to begin editing with `text` ("=SUM(" from
// Insert Function becomes "=SUMA(" in Spanish).
std::string localize_begin_edit_text(std::string_view text, bool spanish, const Workbook& workbook, std::uint32_t sheet);
// The name to show or insert for a function.
std::string localized_function_name(std::string_view name, bool spanish, const Workbook& workbook, std::uint32_t sheet);

// The tree as formula text (no leading "="), in the Spanish form when asked.
ParseResult<std::string> localize_formula(const Expr& tree, bool spanish, const Workbook& workbook,
                                                      std::uint32_t sheet);
// Reads formula text in the editor's form to a canonical tree.
ParseResult<Expr> parse_localized_formula(std::string_view text, bool spanish, const Workbook& workbook,
                                          std::uint32_t sheet);

bool has_kept_function_prefix(std::string_view text);
std::string strip_kept_function_prefixes(std::string_view text, bool spanish);

}  // namespace kg::sheet::ui
