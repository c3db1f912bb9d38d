// Subtotals built from other commands, and data validation: setting and
// clearing rules, checking entries, listing invalid cells.
#include <gtest/gtest.h>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/model/workbook/validations_cond_formats.h"

namespace kg::sheet {
namespace {

using namespace datatest;

TEST(Subtotal, GroupsLabelsFormulasBoldAndOutline) {
    Engine engine = book_with(
        R"([["Region","Item","Sales"],["East","a",1],["East","b",2],["West","c",3],["West","d",4],["West","e",5],["North","f",6]])");
    const CmdResult r = run(engine, "data.subtotal", R"({"range":"A1:C7","groupBy":"A"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(r->dump(), R"({"groups":3})");
    EXPECT_EQ(column_texts(engine, 0, 3, 10), (Texts{"East Total", "West", "West", "West", "West Total", "North", "North Total", "Grand Total"}));
    EXPECT_EQ(formula_at(engine, 3, 2), "SUBTOTAL(9,C2:C3)");
    EXPECT_EQ(formula_at(engine, 7, 2), "SUBTOTAL(9,C5:C7)");
    EXPECT_EQ(formula_at(engine, 9, 2), "SUBTOTAL(9,C9)");
    EXPECT_EQ(formula_at(engine, 10, 2), "SUBTOTAL(9,C2:C10)");
    EXPECT_EQ(column_texts(engine, 2, 3, 10), (Texts{"3", "3", "4", "5", "12", "6", "6", "21"}));
    const Workbook& wb = *engine.active_document()->workbook;
    EXPECT_TRUE(wb.styles.get(effective_style_id(sheet0(engine), 7, 1)).font.bold);
    EXPECT_FALSE(wb.styles.get(effective_style_id(sheet0(engine), 10, 0)).font.bold);
    EXPECT_EQ(sheet0(engine).rows.at(4).outline, 1);
    EXPECT_EQ(sheet0(engine).rows.count(7) ? sheet0(engine).rows.at(7).outline : 0, 0);
}

TEST(Subtotal, CountAndNoColumns) {
    Engine engine = book_with(R"([["K","V"],["x",1],["x",2]])");
    ASSERT_TRUE(run(engine, "data.subtotal", R"({"range":"A1:B3","function":"count","columns":["B"]})").ok());
    EXPECT_EQ(formula_at(engine, 3, 1), "SUBTOTAL(3,B2:B3)");
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(engine), 4, 0)), "Grand Count");
    Engine none = book_with(R"([["K","V"],["x",1]])");
    ASSERT_TRUE(run(none, "data.subtotal", R"({"range":"A1:B2","function":"Sum","columns":[]})").ok());
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(none), 2, 0)), "x Total");
    EXPECT_EQ(formula_at(none, 2, 1), "(none)");
}

// The steps are one command: one undo entry that takes the whole subtotal
// back, one log line; a step that fails leaves the list as it was.
TEST(Subtotal, OneUndoEntryAllOrNothing) {
    Engine engine = book_with(R"([["K","V"],["x",1],["x",2],["y",3],["y",4]])");
    const std::string before = cmdtest::saved_text(engine);
    const std::size_t undo_before = engine.active_document()->undo.size();
    const std::size_t log_before = engine.command_log.size();
    ASSERT_TRUE(run(engine, "data.subtotal", R"({"range":"A1:B5"})").ok());
    EXPECT_EQ(engine.active_document()->undo.size(), undo_before + 1);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Subtotal");
    ASSERT_EQ(engine.command_log.size(), log_before + 1);
    EXPECT_EQ(engine.command_log.back().id, "data.subtotal");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(cmdtest::saved_text(engine), before);

    // The label of the first run does not go in (it is entered as typed, and
    // "=) Total" is no formula): the second run's rows, done first, are
    // taken back too.
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    const char* keys[] = {"K", "=)", "=)", "y"};
    for (std::uint32_t r = 0; r < 4; ++r) {
        s.cells.set(r, 0, Cell{Value::text(keys[r]), nullptr, 0});
        if (r > 0) s.cells.set(r, 1, Cell{Value::number(r), nullptr, 0});
    }
    Engine failing = cmdtest::engine_with(std::move(wb));
    const std::string untouched = cmdtest::saved_text(failing);
    const CmdResult r = run(failing, "data.subtotal", R"({"range":"A1:B4"})");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(cmdtest::saved_text(failing), untouched);
    EXPECT_TRUE(failing.active_document()->undo.empty());
    EXPECT_TRUE(failing.command_log.empty());
}

// A long history is not copied while the steps run: they record nothing,
// so no entry of the undo list is held a second time (a kept copy would
// hold each entry's workbook twice), and the one entry comes on top.
TEST(Subtotal, StepsDoNotCopyALongHistory) {
    Engine engine = book_with(R"([["K","V"],["x",1],["x",2],["y",3]])");
    for (int i = 1; i <= 1000; ++i)
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"J1","input":")" + std::to_string(i) + "\"}").ok());
    OpenWorkbook& doc = *engine.active_document();
    ASSERT_EQ(doc.undo.size(), kMaxUndoEntries);
    const auto holders = [&doc] {
        std::vector<long> counts;
        for (const UndoEntry& e : doc.undo) counts.push_back(e.workbook.use_count());
        return counts;
    };
    const std::vector<long> before = holders();
    const SharedWorkbook oldest = doc.undo.front().workbook;
    std::size_t steps = 0;
    bool held_once = true;
    engine.edit_fault_probe = [&](EditStep step) -> std::optional<CmdError> {
        if (step != EditStep::Body) return std::nullopt;
        ++steps;
        // The copy held above adds one to the oldest entry's count.
        std::vector<long> now = holders();
        --now.front();
        held_once = held_once && now == before;
        return std::nullopt;
    };
    ASSERT_TRUE(run(engine, "data.subtotal", R"({"range":"A1:B4"})").ok());
    EXPECT_GT(steps, 5u);
    EXPECT_TRUE(held_once) << "the undo list was copied while the steps ran";
    ASSERT_EQ(doc.undo.size(), kMaxUndoEntries);
    EXPECT_EQ(doc.undo.back().label, "Subtotal");
    EXPECT_NE(doc.undo.front().workbook, oldest);  // the one new entry pushed out the oldest
}

TEST(Validation, SetSplitsOlderRuleAndClearRemoves) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "data.validation", R"({"range":"B1:B10","type":"whole","formula1":"0","formula2":"10"})").ok());
    ASSERT_TRUE(run(engine, "data.validation", R"({"range":"B2:B5","type":"list","formula1":"Yes, No"})").ok());
    const auto& rules = sheet0(engine).validations;
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].ranges, (std::vector<RangeRef>{{{0, 1}, {0, 1}}, {{5, 1}, {9, 1}}}));
    ASSERT_TRUE(run(engine, "data.validation", R"({"range":"B2:B5","clear":true})").ok());
    EXPECT_EQ(sheet0(engine).validations.size(), 1u);
    ASSERT_TRUE(run(engine, "data.validation", R"({"range":"B2"})").ok());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "dataValidation");
}

TEST(Validation, Checks) {
    struct Case {
        const char* rule;
        const char* input;
        bool ok;
    };
    const Case cases[] = {
        {R"("type":"whole","formula1":"10","formula2":"1")", "5", true},
        {R"("type":"whole","formula1":"0","formula2":"10")", "3.5", false},
        {R"("type":"whole","formula1":"0","formula2":"10")", "word", false},
        {R"("type":"whole","formula1":"0")", "5", false},  // between without a second bound
        {R"("type":"decimal","formula1":"0","formula2":"1")", "50%", true},
        {R"("type":"list","formula1":"Yes, No")", "no", true},
        {R"("type":"list","formula1":"Yes, No")", " Yes", false},
        {R"("type":"list","formula1":"=$D$1:$D$3")", "1.5", true},
        {R"("type":"list","formula1":"=$D$1:$D$3")", "1.50", true},  // numbers by value
        {R"("type":"list","formula1":"1.5, 2")", "1.50", true},
        {R"("type":"list","formula1":"1.5, 2")", "2.5", false},
        {R"("type":"list","formula1":"1/5/2024, 1/6/2024")", "2024-01-06", true},
        {R"("type":"textLength","operator":"lessOrEqual","formula1":"3")", "éèê", true},
        {R"("type":"custom","formula1":"A1>0")", "-1", false},
        {R"("type":"custom","formula1":"A1>0")", "2", true},
        {R"("type":"whole","formula1":"0","formula2":"10","ignoreBlank":false)", "", false},
        {R"("type":"whole","formula1":"0","formula2":"10")", "", true},
        // Criteria typed as dates and times, as the dialog takes them.
        {R"("type":"date","formula1":"2023-01-01","formula2":"2023-12-31")", "2023-06-01", true},
        {R"("type":"date","formula1":"2023-01-01","formula2":"2023-12-31")", "2024-06-01", false},
        {R"("type":"time","operator":"less","formula1":"12:00")", "09:00", true},
        {R"("type":"time","operator":"less","formula1":"12:00")", "13:00", false},
        {R"("type":"decimal","operator":"greaterOrEqual","formula1":"=D1")", "1.5", true},
    };
    for (const Case& c : cases) {
        Engine engine = book_with(R"([[null,null,null,1.5],[null,null,null,"x"]])");
        ASSERT_TRUE(run(engine, "data.validation", std::string(R"({"range":"A1:A10",)") + c.rule + "}").ok()) << c.rule;
        const CmdResult r = run(engine, "data.validate", std::string(R"({"cell":"A5","input":")") + c.input + R"("})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["ok"], c.ok) << c.rule << " " << c.input;
    }
}

// A criterion typed as a value is kept as its number (the file holds the
// criteria as formulas); one given as a formula, and a list's items, stay as
// typed.
TEST(Validation, TypedCriteriaKeptAsNumbers) {
    struct Case {
        const char* rule;
        const char* f1;
        const char* f2;
    };
    const Case cases[] = {
        {R"("type":"date","formula1":"2023-01-01","formula2":"12/31/2023")", "44927", "45291"},
        {R"("type":"time","formula1":"6:00","formula2":"12:00 PM")", "0.25", "0.5"},
        {R"("type":"decimal","formula1":"50%","formula2":"1,000")", "0.5", "1000"},
        {R"x("type":"date","formula1":"=TODAY()","formula2":"=$D$1")x", "TODAY()", "$D$1"},
        {R"("type":"whole","formula1":"Limit","formula2":"10")", "Limit", "10"},
        {R"("type":"list","formula1":"1/5/2024, 2","formula2":"2023-01-01")", "1/5/2024, 2", "2023-01-01"},
    };
    for (const Case& c : cases) {
        Engine engine = cmdtest::engine_with_new_book();
        ASSERT_TRUE(run(engine, "data.validation", std::string(R"({"range":"A1",)") + c.rule + "}").ok()) << c.rule;
        const Validation& v = sheet0(engine).validations.at(0);
        EXPECT_EQ(v.f1, c.f1) << c.rule;
        EXPECT_EQ(v.f2.value_or(""), c.f2) << c.rule;
    }
    Workbook book = new_workbook();
    book.date_system = DateSystem::D1904;
    Engine from1904 = cmdtest::engine_with(std::move(book));
    ASSERT_TRUE(run(from1904, "data.validation", R"({"range":"A1","type":"date","formula1":"2023-01-01"})").ok());
    EXPECT_EQ(sheet0(from1904).validations.at(0).f1, "43465");
}

TEST(Validation, RejectionMessageAndCircleInvalid) {
    Engine engine = book_with(R"([[1],[20],["=5"],[null]])");
    ASSERT_TRUE(run(engine, "data.validation", R"({"range":"A1:A4","type":"whole","formula1":"0","formula2":"10","errorStyle":"warning","errorTitle":"T"})").ok());
    const CmdResult r = run(engine, "data.validate", R"({"cell":"A1","input":"11"})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->dump(), R"({"message":"This value doesn't match the data validation restrictions defined for this cell.","ok":false,"style":"Warning","title":"T"})");
    EXPECT_EQ(run(engine, "data.circleInvalid")->dump(), R"({"invalid":["A2","A3"]})");
}

// Two rules a paste left in pieces, one cell a range, woven through one
// column: every check finds the cell's own rule among forty ranges.
TEST(Validation, RulesInManyRangesCheckEachCellByItsOwnRule) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    Validation small, large;
    small.kind = large.kind = ValidationKind::Whole;
    small.f1 = large.f1 = "0";
    small.f2 = "10";
    large.f2 = "30";
    for (std::uint32_t r = 0; r < 40; ++r) {
        s.cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
        (r % 2 == 0 ? small : large).ranges.push_back(RangeRef::cell({r, 0}));
    }
    s.validations = {small, large};
    Engine engine = cmdtest::engine_with(std::move(wb));

    std::string invalid;
    for (std::uint32_t row = 11; row <= 39; row += 2) invalid += "\"A" + std::to_string(row) + "\",";
    for (std::uint32_t row = 32; row <= 40; row += 2) invalid += "\"A" + std::to_string(row) + "\",";
    invalid.pop_back();
    EXPECT_EQ(run(engine, "data.circleInvalid")->dump(), R"({"invalid":[)" + invalid + "]}");

    const struct {
        const char* cell;
        const char* input;
        bool ok;
    } entries[] = {{"A1", "10", true}, {"A3", "11", false}, {"A2", "30", true}, {"A40", "31", false}, {"B1", "99", true}};
    for (const auto& e : entries) {
        const CmdResult r = run(engine, "data.validate", std::string(R"({"cell":")") + e.cell + R"(","input":")" + e.input + R"("})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["ok"], e.ok) << e.cell << " " << e.input;
    }

    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"A1:B45"})").ok());
    const CmdResult found = run(engine, "edit.goToSpecial", R"({"kind":"dataValidation"})");
    ASSERT_TRUE(found.ok()) << error_text(found);
    EXPECT_EQ((*found)["selection"], "A1:A40");
}

// Rules and ranges laid over one another (a damaged file's, or a paste's):
// each invalid cell is circled once, by the first rule that holds it.
TEST(Validation, CircleInvalidListsACellUnderOverlapsOnce) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t r = 0; r < 6; ++r) s.cells.set(r, 0, Cell{Value::number(5.0 * r), nullptr, 0});
    Validation upto10, upto20;
    upto10.kind = upto20.kind = ValidationKind::Whole;
    upto10.f1 = upto20.f1 = "0";
    upto10.f2 = "10";
    upto20.f2 = "20";
    // A1:A4 twice over (A3:A4 in both ranges); A3:A6 under the second rule,
    // A3:A4 of it under the first, which decides them.
    upto10.ranges = {RangeRef{{0, 0}, {3, 0}}, RangeRef{{2, 0}, {3, 0}}};
    upto20.ranges = {RangeRef{{2, 0}, {5, 0}}};
    s.validations = {upto10, upto20};
    Engine engine = cmdtest::engine_with(std::move(wb));
    EXPECT_EQ(run(engine, "data.circleInvalid")->dump(), R"({"invalid":["A4","A6"]})");
}

}  // namespace
}  // namespace kg::sheet
