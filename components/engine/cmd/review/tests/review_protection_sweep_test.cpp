// A protected sheet refuses every command that would change its locked
// cells: each registered command runs with a few typical argument sets
// against a protected sheet whose cells are all locked, and afterwards the
// cells' contents must be as they were.
#include <gtest/gtest.h>

#include "components/engine/lib/post_edit_checks.h"
#include "components/engine/lib/registry.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

// A1:D6 with numbers, texts and a formula, all locked (the default style).
Workbook protected_book() {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 6; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            s.cells.set(r, c, Cell{c == 1 ? Value::text("t" + std::to_string(r)) : Value::number(r + c), nullptr, 0});
        }
    }
    s.cells.set(6, 0, cell_from_formula(parse_formula_input("SUM(A1:A6)")));
    s.protection = SheetProtection{};
    wb.push_sheet(new_sheet("Other"));
    return wb;
}

const char* const kArgumentSets[] = {
    "{}",
    R"({"range":"A1:D7"})",
    R"({"range":"A1"})",
    R"({"cell":"A1","input":"changed"})",
    R"({"range":"A1:D7","value":"changed","values":[["changed"]],"input":"changed","text":"changed"})",
    R"({"range":"B2:C3","direction":"down","count":1,"shift":"up","find":"t","replace":"x","all":true})",
    R"({"range":"1:2"})",
    // Whole columns are left out: filling a series down whole columns takes
    // seconds under the sanitizers before the protection check refuses it.
};

TEST(ProtectedSheetSweep, NoCommandChangesLockedCells) {
    const Workbook original = protected_book();
    const std::vector<CommandSpec> commands(all_commands().begin(), all_commands().end());
    std::vector<std::string> changed_by;
    for (const CommandSpec& spec : commands) {
        if (spec.handler == nullptr) continue;
        for (const char* args : kArgumentSets) {
            Engine engine = cmdtest::engine_with(original);
            engine.active_document()->selection = Selection{{RangeRef{{0, 0}, {6, 3}}}, {0, 0}, {0, 0}};
            (void)cmdtest::run(engine, spec.id, args);
            if (engine.workbooks.empty()) continue;  // the document was closed (file.close): nothing saved changed
            const Workbook& after = *engine.workbooks[0].workbook;
            const auto index = sheet_index_by_name(after, "Sheet1");
            if (!index) continue;  // the sheet itself went away (a workbook-level command)
            const Sheet& sheet = after.sheet(*index);
            if (!sheet.protection) continue;  // unprotecting without a password is allowed
            bool same = true;
            for (std::uint32_t r = 0; r < 8 && same; ++r) {
                for (std::uint32_t c = 0; c < 5 && same; ++c) {
                    same = cells_equal_ignoring_style(original.sheet(0).cells.get(r, c), sheet.cells.get(r, c));
                }
            }
            if (!same) changed_by.push_back(spec.id + " " + args);
        }
    }
    EXPECT_TRUE(changed_by.empty()) << [&] {
        std::string out;
        for (const std::string& s : changed_by) out += s + "\n";
        return out;
    }();
}

}  // namespace
}  // namespace kg::sheet
