// Text typed into the cell editor in both formula forms: no crash; a
// Spanish formula that is accepted is stored in the canonical form, which
// reads back; a stored formula shows in the editor without a crash.
#include <string_view>

#include "components/model/formula/parser.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/editing/formula_localization.h"
#include "fuzz/fuzz_target.h"

KG_FUZZ_TARGET(typed_formula) {
    static const kg::sheet::Workbook workbook = kg::sheet::new_workbook();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const bool spanish : {false, true}) {
        auto stored = kg::sheet::ui::formula_text_from_editing(text, spanish, workbook, 0, 0, 0);
        if (spanish && stored && stored->starts_with('=') && text.starts_with('='))
            KG_FUZZ_EXPECT(kg::sheet::parse_formula(*stored, false).ok());
        (void)kg::sheet::ui::formula_text_for_editing(text, spanish, workbook, 0);
    }
    return 0;
}
