// The edit transaction: a failure at any step leaves the document exactly as
// it was (byte for byte as saved, same record, same selection, a working
// calculation state); a commit copies one sheet and one band.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "components/engine/tests/command_test_support.h"
#include "components/core/profile_switch.h"
#include "components/engine/lib/edit_transaction.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;
using cmdtest::value_at;

// A1:A200 holds 1 to 200, so B2's sum starts at 20100, and B1 starts at 2. An edit of A1 reaches
// both formulas, an edit further down the column only B2. The second sheet is there to stay
// untouched by edits of the first.
Workbook two_sheet_book() {
    Workbook wb = new_workbook();
    wb.push_sheet(new_sheet("Data"));
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 200; ++r) s.cells.set(r, 0, Cell{Value::number(r + 1.0), nullptr, 0});
    s.cells.set(0, 1, cell_from_formula(parse_formula_input("=A1*2")));
    s.cells.set(1, 1, cell_from_formula(parse_formula_input("=SUM(A1:A200)")));
    return wb;
}

// Each step is made to fail in both ways a step can, by a returned error and by an exception, each
// time on a fresh engine so that no case inherits state from the one before.
TEST(EditTransaction, FaultAtEachStepLeavesTheDocumentAsItWas) {
    const EditStep steps[] = {EditStep::Copied,    EditStep::Body,       EditStep::HeaderSync, EditStep::LockedCheck,
                              EditStep::ArrayCheck, EditStep::Recalc,    EditStep::RowFit};
    for (EditStep step : steps) {
        for (bool throws : {false, true}) {
            Engine engine = engine_with(two_sheet_book());
            OpenWorkbook& doc = *engine.active_document();
            // C3 is neither the default selection nor the edited cell, so a selection that was
            // reset or moved to the edit would show.
            doc.selection = Selection::one_cell({2, 2});
            const std::string before = saved_text(engine);
            // This is a shared pointer, so the later comparison asks for the very same record, not
            // an equal copy. Holding it here also keeps the record alive, so its address cannot be
            // reused by a new one.
            const SharedWorkbook record = doc.workbook;
            const Selection selection = doc.selection;
            // The probe is asked at every step and lets the edit go on by answering std::nullopt.
            // It holds references to this iteration's variables, so it must not outlive them.
            engine.edit_fault_probe = [&](EditStep at) -> std::optional<CmdError> {
                if (at != step) return std::nullopt;
                if (throws) throw std::runtime_error("injected");
                return CmdError::msg("injected");
            };
            const CmdResult r = run(engine, "cell.set", R"({"cell":"A1","input":"100"})");
            SCOPED_TRACE(static_cast<int>(step));
            EXPECT_FALSE(r.ok());
            // A returned error reaches the caller word for word. An exception is turned into an
            // internal error that names the command and keeps the exception's text.
            EXPECT_EQ(error_text(r), throws ? "internal error in `cell.set` (the workbook was kept as it was): injected"
                                            : "injected");
            EXPECT_EQ(saved_text(engine), before);
            EXPECT_EQ(doc.workbook, record);
            EXPECT_EQ(doc.selection, selection);
            EXPECT_TRUE(doc.undo.empty());
            // A document's edit count starts at 1, so 1 means the failed edit was not counted.
            EXPECT_EQ(doc.edit_count, 1u);

            // The calculation state still follows the document: the next
            // edit recalculates its dependants.
            engine.edit_fault_probe = nullptr;
            // With A1 = 7, B1 is 14 and B2 is 20100 - 1 + 7 = 20106. A calculation state left
            // behind by the failed edit could miss these readers or work from its 100.
            ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"7"})").ok());
            EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 14.0);
            EXPECT_EQ(value_at(engine, 0, 1, 1).as_number(), 20106.0);
        }
    }
}

TEST(EditTransaction, BodyErrorLeavesDocumentAndHistory) {
    Engine engine = engine_with(two_sheet_book());
    OpenWorkbook& doc = *engine.active_document();
    const SharedWorkbook record = doc.workbook;
    // The body changes both a cell and the selection before it fails, so there is something to
    // discard. It works through the context, and the document must show neither change.
    const CmdResult r = run_edit_transaction(engine, [](EditContext& ctx) -> CmdResult {
        ctx.workbook.sheet_mut(0)->cells.set(5, 5, Cell{Value::number(1), nullptr, 0});
        ctx.selection = Selection::one_cell({9, 9});
        return CmdError::msg("no");
    });
    EXPECT_EQ(error_text(r), "no");
    EXPECT_EQ(doc.workbook, record);
    EXPECT_EQ(doc.selection, Selection::one_cell({0, 0}));
}

TEST(EditTransaction, CommitCopiesOneSheetAndOneBand) {
    Engine engine = engine_with(two_sheet_book());
    OpenWorkbook& doc = *engine.active_document();
    const SharedWorkbook before = doc.workbook;
    // A150 is row index 149, inside band 2. Its value goes from 150 to 5, which takes B2 from
    // 20100 to 19955, while B1 reads only A1 and keeps its value.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A150","input":"5"})").ok());
    const SharedWorkbook after = doc.workbook;
    ASSERT_NE(after, before);
    // Sheets are held by pointer, so equality here means that both records share one object.
    EXPECT_EQ(after->sheets[1], before->sheets[1]);
    ASSERT_NE(after->sheets[0], before->sheets[0]);
    const CellStore& old_cells = before->sheet(0).cells;
    const CellStore& new_cells = after->sheet(0).cells;
    // Band 2 (rows 128..191) took the edit; band 0 held the formulas whose
    // values changed, so it was rewritten too; band 1 stays shared.
    EXPECT_EQ(new_cells.shared_band_count(old_cells), old_cells.band_count() - 2);
    EXPECT_TRUE(after->styles.shares_storage_with(before->styles));
    ASSERT_EQ(doc.undo.size(), 1u);
    // The undo entry is the earlier record itself, not a copy of it, which is why records must not
    // be changed once committed.
    EXPECT_EQ(doc.undo[0].workbook, before);
}

TEST(EditTransaction, ProfilingWritesThreeCommitLines) {
    Engine engine = engine_with(two_sheet_book());
    set_sheet_profiling(true);
    testing::internal::CaptureStderr();
    const CmdResult r = run(engine, "cell.set", R"({"cell":"D4","input":"1"})");
    const std::string err = testing::internal::GetCapturedStderr();
    // The switch is global, so it is turned off before the first assertion that could leave the
    // test and keep profiling on for later ones.
    set_sheet_profiling(false);
    ASSERT_TRUE(r.ok());
    const std::size_t edit = err.find("commit: edit ");
    const std::size_t recalc = err.find("commit: + recalc ");
    const std::size_t rows = err.find("commit: + rows ");
    ASSERT_NE(edit, std::string::npos) << err;
    // The 11 characters before the line's end are compared. Nothing reads D4, so the edited cell
    // is the only one changed.
    EXPECT_EQ(err.substr(err.find('\n', edit) - 11, 11), ", 1 changed");
    EXPECT_LT(edit, recalc);
    EXPECT_LT(recalc, rows);
    // A missing recalc line already fails the comparison with rows, but a missing rows line gives
    // npos, the largest value, and would pass it. It needs this check of its own.
    EXPECT_NE(rows, std::string::npos);
}

TEST(EditTransaction, ElapsedTimeTexts) {
    struct Case {
        std::uint64_t ns;
        const char* text;
    };
    // The unit is the largest one that leaves at least 1, and trailing zeros are dropped:
    // 2,500,000 ns is "2.5ms", while 3,000,001 ns keeps all six decimals.
    const Case cases[] = {{2'500'000, "2.5ms"},     {840'000, "840\xC2\xB5s"},   {1'000'213'000, "1.000213s"},
                          {950, "950ns"},           {1'000'000'000, "1s"},       {1'234, "1.234\xC2\xB5s"},
                          {3'000'001, "3.000001ms"}};
    for (const Case& c : cases) EXPECT_EQ(format_elapsed(c.ns), c.text) << c.ns;
}

// A style of 20-point text; `count` changed-cell entries at B1 of that style.
CmdResult big_edit(Engine& engine, std::size_t count) {
    return run_edit_transaction(engine, [count](EditContext& ctx) -> CmdResult {
        Style big = ctx.workbook.styles.get(0);
        big.font.size = 20.0f;
        const std::uint32_t style = ctx.workbook.styles.intern(big);
        ctx.workbook.sheet_mut(0)->cells.set(0, 1, Cell{Value::text("x"), nullptr, style});
        // The same cell is entered `count` times, so the size limit can be reached without filling
        // that many cells: it is the entries that count, not distinct cells.
        ctx.changed_cells.assign(count, ChangedCell{0, 0, 1});
        return kg::Json(nullptr);
    });
}

TEST(EditTransaction, RowsAreFittedOnlyForEditsUpTo200000Cells) {
    for (std::size_t count : {200'000u, 200'001u}) {
        Engine engine = engine_with(new_workbook());
        ASSERT_TRUE(big_edit(engine, count).ok());
        const Sheet& s = engine.active_document()->workbook->sheet(0);
        // The 20-point text needs a taller row, so fitting leaves an entry for row 0. At 200,001
        // entries the edit still succeeds, but the row gets none.
        EXPECT_EQ(s.rows.contains(0), count == 200'000u) << count;
    }
}

}  // namespace
}  // namespace kg::sheet
