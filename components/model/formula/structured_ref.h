// Structured references: table parts by name ("Sales[Qty]",
// "Sales[[#Headers],[Qty]:[Price]]", "[@Qty]"). Which cells they denote is
// decided at evaluation; this module reads and writes their bracket text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "components/model/formula/expr.h"
#include "components/model/formula/token.h"

namespace kg::sheet {

// `table` is the word before the brackets (may be empty), `text` the inside
// of the outer brackets. A failure's message says why; its position is 0
// (the caller knows where the brackets stand).
ParseResult<StructuredRef> parse_structured_ref(std::string_view table, std::string_view text);
// "#All", "#Data", "#Headers", "#Totals", "#This Row", trimmed, any ASCII case.
std::optional<TableItem> parse_table_item(std::string_view s);
// Removes apostrophe escapes; an unescaped "[" or "]" is an error.
ParseResult<std::string> parse_struct_column(std::string_view s);
// at_shorthand: "[@Qty]" for this-row references (formula text); false spells
// out "[#This Row]" (file form).
std::string print_structured_ref(const StructuredRef& ref, bool at_shorthand);
// Precedes each apostrophe, "[", "]" and "#" with an apostrophe.
std::string escape_struct_column(std::string_view name);
std::string_view table_item_text(TableItem item);

}  // namespace kg::sheet
