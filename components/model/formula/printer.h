// The formula printer: Expr back to formula text (no leading "="). The text
// keeps the parsed shape: parentheses only where a Paren node stands, no
// spaces around operators except the one-space intersection.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/formula/expr.h"

namespace kg::sheet {

std::string expr_to_formula_text(const Expr& expr);
// The printed text with where each reference node's text lies in it, in
// the order printed, for a tree whose references print apart from what
// stands around them: the text of the same tree with other areas in its
// references is then this one with each reference's text put in its place
// (a shared formula's cells print from their first cell's this way). None
// for a tree holding a range operator between operands or a trim, where
// the words either side weigh on the text.
struct PrintedReference {
    const Reference* ref = nullptr;
    std::size_t begin = 0;
    std::size_t end = 0;
};
struct PrintedWithReferences {
    std::string text;
    std::vector<PrintedReference> references;
};
std::optional<PrintedWithReferences> print_with_reference_places(const Expr& expr);
// The same text as spreadsheet files hold it: this row of a table in its
// long form ("Table[[#This Row],[Col]]"), which files require.
std::string expr_to_file_formula_text(const Expr& expr);

// What the printed text of a tree can be, found in one walk without
// printing: at most `bytes` long, and, without `function_forms` (a trim,
// "@" or spill, which may print as a call around its operand), nested as
// deeply as the text the tree was read from.
struct PrintedFormBound {
    std::size_t bytes = 0;
    bool function_forms = false;
};
PrintedFormBound printed_form_bound(const Expr& expr);
// Apostrophes around names that could not be read back bare ("My Sheet",
// "2024", "A1", "TRUE", "Sales-EU"), inner apostrophes doubled.
std::string quote_sheet_name(std::string_view name);
bool sheet_name_needs_quotes(std::string_view name);
// The other way: (sheet name, address) of a text split at the last "!",
// outer apostrophes removed and doubled ones made single; no sheet without
// a "!".
std::pair<std::optional<std::string>, std::string_view> split_sheet_qualified_ref(std::string_view text);
// A reference with its sheet prefix; `separator` replaces ":" (trim texts).
std::string reference_to_text(const Reference& ref, std::string_view separator = ":");
// The same text appended to `out`.
void append_reference_text(std::string& out, const Reference& ref, std::string_view separator = ":");

}  // namespace kg::sheet
