// Text typed into the cell editor in both formula forms: no crash; a
// Spanish formula that is accepted is stored in the canonical form, which
// reads back; a stored formula shows in the editor without a crash, and in
// a book that defines the Spanish words as names its Spanish text reads
// back to the same formula text.
#include <string>
#include <string_view>

#include "base/ascii_text.h"
#include "components/model/formula/parser.h"
#include "components/model/formula/printer.h"
#include "components/model/formula/spanish_names.h"
#include "components/model/formula/token.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "fuzz/fuzz_target.h"

namespace {

// A book whose names are spelled like the Spanish booleans and functions:
// they win over the Spanish words in both directions.
kg::sheet::Workbook book_of_spanish_names() {
    kg::sheet::Workbook wb = kg::sheet::new_workbook();
    wb.names.push_back(kg::sheet::DefinedName{"VERDADERO", std::nullopt, "=Sheet1!$A$1:$B$2", "", false});
    wb.names.push_back(kg::sheet::DefinedName{"Falso", 0, "=Sheet1!$B$1:$C$3", "", false});
    wb.names.push_back(kg::sheet::DefinedName{"SUMA", std::nullopt, "=Sheet1!$C$1", "", false});
    return wb;
}

// Whether the stored text holds a word the Spanish form reads as another
// (a function of the file named like a Spanish one, a name spelled like a
// Spanish boolean) that the book does not define: such a formula keeps its
// text only when committed as shown, which the target does not reach.
bool has_undefined_spanish_word(const std::string& printed, const kg::sheet::Workbook& wb) {
    using kg::sheet::TokenKind;
    auto tokens = kg::sheet::tokenize_formula(printed, false);
    if (!tokens) return true;
    for (const kg::sheet::SpannedToken& t : *tokens) {
        if (t.token.kind != TokenKind::Func && t.token.kind != TokenKind::Word) continue;
        const std::string& w = t.token.text;
        const bool spanish = kg::sheet::parse_localized_bool(w) || !kg::ascii_iequals(kg::sheet::english_function_name(w), w);
        if (spanish && kg::sheet::find_defined_name(wb, w, 0) == nullptr) return true;
    }
    return false;
}

}  // namespace

KG_FUZZ_TARGET(typed_formula) {
    static const kg::sheet::Workbook workbook = kg::sheet::new_workbook();
    static const kg::sheet::Workbook named = book_of_spanish_names();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool spanish : {false, true}) {
        auto stored = kg::sheet::ui::formula_text_from_editing(text, spanish, workbook, 0, 0, 0);
        if (spanish && stored && stored->starts_with('=') && text.starts_with('='))
            KG_FUZZ_EXPECT(kg::sheet::parse_formula(*stored, false).ok());
        (void)kg::sheet::ui::formula_text_for_editing(text, spanish, workbook, 0);
    }
    // A stored formula shown in the Spanish form reads back to its own
    // text where the book names every word the Spanish form would read
    // otherwise (the text, not the tree: a trim may print as TRIMRANGE).
    if (text.starts_with('='))
        if (auto tree = kg::sheet::parse_formula(text.substr(1), false);
            tree && !has_undefined_spanish_word(kg::sheet::expr_to_formula_text(*tree), named))
            if (auto shown = kg::sheet::ui::localize_formula(*tree, true, named, 0)) {
                auto back = kg::sheet::ui::parse_localized_formula(*shown, true, named, 0);
                KG_FUZZ_EXPECT(back.ok() && kg::sheet::expr_to_formula_text(*back) == kg::sheet::expr_to_formula_text(*tree));
            }
    return 0;
}
