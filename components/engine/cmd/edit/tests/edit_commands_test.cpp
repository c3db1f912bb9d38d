// Cell entry through cell.set and range.setValues, and stepping through the
// history with edit.undo and edit.redo.
#include <gtest/gtest.h>

#include "components/core/cell_ref.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

TEST(CellEntry, TypedInputBecomesValuesFormulasAndFormats) {
    Engine engine = engine_with_new_book();
    struct Case {
        const char* input;
        const char* shown;
    };
    const Case cases[] = {{"12%", "0.12"}, {"=1+2", "3"}, {"-SUM(1,2)", "-3"}, {"=SUM(1,2", "3"}, {"TRUE", "TRUE"},
                          {"-5", "-5"},   {"'007", "007"}};
    for (const Case& c : cases) {
        const CmdResult r = run(engine, "cell.set", std::string(R"({"cell":"B2","input":)") + kg::dump_compact(c.input) + "}");
        ASSERT_TRUE(r.ok()) << c.input << ": " << error_text(r);
        EXPECT_EQ((*r)["cell"], "B2");
        EXPECT_EQ((*r)["value"], c.shown) << c.input;
    }
    EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"B2"})")),
              "invalid parameters for `cell.set`: missing `input` (or `value`)");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","value":2.5})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 2).as_number(), 2.5);
}

// A sheet argument that names no sheet is refused and writes nothing; it
// never falls back to the active sheet.
TEST(CellEntry, ASheetThatIsNoSheetIsRefused) {
    Engine engine = engine_with_new_book();
    for (const char* sheet : {"-1", "1", "0.5", "-0.5", "true", "[0]", "{}", "4294967296"}) {
        const CmdResult r = run(engine, "cell.set", std::string(R"({"cell":"A1","input":"x","sheet":)") + sheet + "}");
        ASSERT_FALSE(r.ok()) << sheet;
        EXPECT_EQ(error_text(r), "invalid parameters for `sheet`: no such sheet") << sheet;
        EXPECT_TRUE(value_at(engine, 0, 0, 0).is_empty()) << sheet;
    }
    for (const char* sheet : {"0", "0.0", "null", R"("Sheet1")"}) {
        const CmdResult r = run(engine, "cell.set", std::string(R"({"cell":"A1","input":"7","sheet":)") + sheet + "}");
        ASSERT_TRUE(r.ok()) << sheet << ": " << error_text(r);
        EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 7.0) << sheet;
    }
}

TEST(CellEntry, SetValuesWritesRowsFromTheRangeCorner) {
    Engine engine = engine_with_new_book();
    const CmdResult r = run(engine, "range.setValues", R"({"range":"B2:Z9","values":[[1,"x",true,null],"=B2*10",[-0.0]]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["cells"], 6);
    EXPECT_EQ(value_at(engine, 0, 1, 1).as_number(), 1.0);
    EXPECT_EQ(value_at(engine, 0, 1, 2).as_text(), "x");
    EXPECT_TRUE(value_at(engine, 0, 1, 3).as_bool());
    EXPECT_TRUE(value_at(engine, 0, 1, 4).is_empty());
    EXPECT_EQ(value_at(engine, 0, 2, 1).as_number(), 10.0);
    EXPECT_FALSE(std::signbit(value_at(engine, 0, 3, 1).as_number()));
    EXPECT_EQ(error_text(run(engine, "range.setValues", R"({"values":3})")),
              "invalid parameters for `range.setValues`: missing `values` (array of rows)");
    // A conversion error writes nothing.
    const SharedWorkbook before = engine.active_document()->workbook;
    EXPECT_FALSE(run(engine, "range.setValues", R"({"range":"A1","values":[[1,"=1+"]]})").ok());
    EXPECT_EQ(engine.active_document()->workbook, before);
}

TEST(UndoRedo, StepsAndLabels) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A2","values":[[2]]})").ok());
    const CmdResult one = run(engine, "edit.undo", R"({"steps":0})");
    ASSERT_TRUE(one.ok());
    EXPECT_EQ(kg::dump_compact(*one), R"({"undone":"Set Values"})");
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    const CmdResult both = run(engine, "edit.undo", R"({"steps":5})");
    EXPECT_EQ(kg::dump_compact(*both), R"({"undone":"Enter Cell"})");
    EXPECT_TRUE(value_at(engine, 0, 0, 0).is_empty());
    EXPECT_EQ(engine.active_document()->redo.size(), 2u);
    const CmdResult history = run(engine, "history.list");
    EXPECT_EQ(kg::dump_compact(*history), R"({"redo":["Enter Cell","Set Values"],"undo":[]})");
}

TEST(UndoRedo, RedoRestoresTheSelectionFromBeforeTheCommand) {
    Engine engine = engine_with_new_book();
    OpenWorkbook& doc = *engine.active_document();
    doc.selection = Selection::one_cell({1, 1});
    ASSERT_TRUE(run(engine, "cell.set", R"({"input":"typed"})").ok());
    doc.selection = Selection::one_cell({3, 3});
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(doc.selection, Selection::one_cell({1, 1}));
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(value_at(engine, 0, 1, 1).as_text(), "typed");
    EXPECT_EQ(doc.selection, Selection::one_cell({1, 1}));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(doc.selection, Selection::one_cell({1, 1}));
}

// Sheet1 active at C5, Two remembering D6 and Three E7.
Engine engine_with_three_sheets() {
    Engine engine = engine_with_new_book();
    EXPECT_TRUE(run(engine, "home.insertSheet", R"({"name":"Two"})").ok());
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"D6"})").ok());
    EXPECT_TRUE(run(engine, "home.insertSheet", R"({"name":"Three"})").ok());
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"E7"})").ok());
    EXPECT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Sheet1"})").ok());
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"C5"})").ok());
    return engine;
}

// What each sheet shows when shown, in sheet order: "Two=D6", the active
// one marked "*".
std::string shown_selections(const Engine& engine) {
    const OpenWorkbook& doc = *engine.active_document();
    const std::vector<Selection> shown = doc.shown_sheet_selections();
    std::string out;
    for (std::size_t i = 0; i < doc.workbook->sheet_count(); ++i) {
        out += (out.empty() ? "" : " ") + doc.workbook->sheet(i).name + (i == doc.workbook->active_sheet ? "*=" : "=");
        for (std::size_t r = 0; r < shown[i].ranges.size(); ++r)
            out += (r == 0 ? "" : ",") + range_ref_to_a1(shown[i].ranges[r]);
    }
    return out;
}

// An undo shows every sheet as it was before the command. A redo shows the
// command's workbook with the selection from before the command where the
// sheet it was taken on is active again (a paste's target comes back as it
// was selected, a deleted sheet's neighbour keeps its earlier one), and
// where the command made another sheet active, that sheet's own as it
// stood (before, the new sheet showed Sheet1's C5).
TEST(UndoRedo, NoSheetShowsAnotherSheetsSelection) {
    struct Case {
        const char* id;
        const char* args;
        const char* after;
        const char* redone;
    };
    const Case cases[] = {
        {"home.insertSheet", R"({"name":"Ahead","before":0})", "Ahead*=A1 Sheet1=C5 Two=D6 Three=E7",
         "Ahead*=A1 Sheet1=C5 Two=D6 Three=E7"},
        {"home.insertSheet", R"({"name":"Next"})", "Sheet1=C5 Next*=A1 Two=D6 Three=E7",
         "Sheet1=C5 Next*=A1 Two=D6 Three=E7"},
        {"sheet.move", R"({"sheet":"Three","to":0})", "Three*=E7 Sheet1=C5 Two=D6", "Three*=E7 Sheet1=C5 Two=D6"},
        {"sheet.move", R"({"sheet":"Two","to":0,"copy":true})", "Two (2)*=D6 Sheet1=C5 Two=D6 Three=E7",
         "Two (2)*=D6 Sheet1=C5 Two=D6 Three=E7"},
        {"home.deleteSheet", R"({"sheet":"Sheet1"})", "Two*=A1 Three=E7", "Two*=A1 Three=E7"},
        {"home.deleteSheet", R"({"sheet":"Three"})", "Sheet1*=A1 Two=D6", "Sheet1*=C5 Two=D6"},
        {"cell.set", R"({"input":"typed"})", "Sheet1*=C5 Two=D6 Three=E7", "Sheet1*=C5 Two=D6 Three=E7"},
        {"edit.paste", "{}", "Sheet1*=C5:D6 Two=D6 Three=E7", "Sheet1*=C5 Two=D6 Three=E7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Engine engine = engine_with_three_sheets();
        ASSERT_TRUE(run(engine, "edit.copy", R"({"range":"A1:B2"})").ok());  // what the paste pastes
        const std::string before = shown_selections(engine);
        ASSERT_EQ(before, "Sheet1*=C5 Two=D6 Three=E7");
        ASSERT_TRUE(run(engine, c.id, c.args).ok());
        ASSERT_EQ(shown_selections(engine), c.after);
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(run(engine, "edit.undo").ok());
            EXPECT_EQ(shown_selections(engine), before) << "undone";
            ASSERT_TRUE(run(engine, "edit.redo").ok());
            EXPECT_EQ(shown_selections(engine), c.redone) << "redone";
        }
    }
}

// A selection made after the command on the sheet active at the undo stays
// with that sheet when the undo makes another sheet active (before, it gave
// way to the one the sheet had before the command); the selection the
// command set there itself does not (the neighbour of a deleted sheet shows
// A1 only while the sheet is gone). A sheet active on the redo that is not
// the one the selection from before the command was taken on shows what it
// showed at the undo.
TEST(UndoRedo, ASelectionMadeAfterTheCommandStaysWithItsSheet) {
    {
        Engine engine = engine_with_three_sheets();
        ASSERT_TRUE(run(engine, "home.deleteSheet", R"({"sheet":"Sheet1"})").ok());
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(shown_selections(engine), "Sheet1*=C5 Two=D6 Three=E7") << "the command's A1";
    }
    {
        Engine engine = engine_with_three_sheets();
        ASSERT_TRUE(run(engine, "home.deleteSheet", R"({"sheet":"Sheet1"})").ok());
        ASSERT_TRUE(run(engine, "selection.set", R"({"range":"F9:G10"})").ok());
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(shown_selections(engine), "Sheet1*=C5 Two=F9:G10 Three=E7") << "selected since";
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(shown_selections(engine), "Two*=F9:G10 Three=E7") << "as it stood at the undo";
    }
    {
        Engine engine = engine_with_three_sheets();
        ASSERT_TRUE(run(engine, "home.insertSheet", R"({"name":"Ahead","before":0})").ok());
        ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Two"})").ok());
        ASSERT_TRUE(run(engine, "selection.set", R"({"range":"H2"})").ok());
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(shown_selections(engine), "Sheet1*=C5 Two=H2 Three=E7");
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(shown_selections(engine), "Ahead=A1 Sheet1=C5 Two*=H2 Three=E7");
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(shown_selections(engine), "Sheet1*=C5 Two=H2 Three=E7");
    }
}

TEST(UndoRedo, RestoredFormulasKeepTheirValuesAndDependantsStillUpdate) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[2,"=A1*3"]]})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"5"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 15.0);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 6.0);
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"4"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 12.0);

    // A formula that undo brings back, and one that redo brings back, follow
    // their precedents again: the history's books are not the one the
    // dependencies were last worked out for.
    ASSERT_TRUE(run(engine, "edit.clearContents", R"({"range":"B1"})").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"7"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 21.0);
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"=A1+1"})").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 2).as_number(), 2.0);
    EXPECT_EQ(value_at(engine, 0, 0, 1).as_number(), 3.0);
}

TEST(CellEntry, ArrayFormulaOverTheSelection) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A2","values":[["old"]]})").ok());
    engine.active_document()->selection = Selection{{*parse_range_ref("A1:A3")}, {0, 0}, {0, 0}};
    const CmdResult r = run(engine, "cell.set", R"({"cell":"A1","input":"=ROW(A1:A3)*10","array":true})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["value"], "10");
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    ASSERT_TRUE(s.cells.get(0, 0)->formula);
    EXPECT_EQ(s.cells.get(0, 0)->formula->array, parse_range_ref("A1:A3"));
    EXPECT_EQ(value_at(engine, 0, 1, 0).as_number(), 20.0);
    EXPECT_EQ(value_at(engine, 0, 2, 0).as_number(), 30.0);
    EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"A2","input":"5"})")), "You can't change part of an array.");

    // Outside the selection the array is the target cell alone.
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"=1+1","array":true})").ok());
    EXPECT_EQ(s.cells.get(0, 2) == nullptr, true);  // the old record; the document has a new one
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).cells.get(0, 2)->formula->array, parse_range_ref("C1"));

    Workbook wb = new_workbook();
    Table t;
    t.name = "T";
    t.range = *parse_range_ref("B2:C4");
    t.columns.resize(2);
    t.columns[0].name = "a";
    t.columns[1].name = "b";
    wb.sheet_mut(0)->tables.push_back(t);
    Engine tabled = cmdtest::engine_with(std::move(wb));
    tabled.active_document()->selection = Selection{{*parse_range_ref("A1:B2")}, {0, 0}, {0, 0}};
    EXPECT_EQ(error_text(run(tabled, "cell.set", R"({"input":"=1","array":true})")),
              "Multi-cell array formulas aren't allowed in tables.");
}

TEST(CellEntry, FunctionArgumentCounts) {
    Engine engine = engine_with_new_book();
    const std::string many = "=SUM(" + [] {
        std::string args = "1";
        for (int i = 1; i < 256; ++i) args += ",1";
        return args;
    }() + ")";
    struct Case {
        std::string input;
        const char* error;
    };
    const Case cases[] = {
        {"=ROUND(1)", "ROUND has too few arguments. Use ROUND(number, num_digits)"},
        {"=ABS(1,2)", "ABS has too many arguments. Use ABS(number)"},
        {many, "There's a problem with this formula: too many arguments"},  // the parser stops at 256
        {"=ABS(1,2)+ROUND(1)", "ABS has too many arguments. Use ABS(number)"},  // the first call met
        {"=ABS(ROUND(1))", "ROUND has too few arguments. Use ROUND(number, num_digits)"},
        {"=NOSUCHFUNCTION(1,2,3)", "(ok)"},
        {"=SUM(1,2)", "(ok)"},
        // The evaluator's own forms take fewer arguments than their catalogue
        // rows: =IF(TRUE) is TRUE, =IFS(TRUE) #VALUE!, INDEX(A1:C3) the range.
        {"=IF(TRUE)", "(ok)"},
        {"=IFS(TRUE)", "(ok)"},
        {"=INDEX(B1:C3)", "(ok)"},
        {"=IF(1,2,3,4)", "IF has too many arguments. Use IF(logical_test, [value_if_true], [value_if_false])"},
        // The fault named is the one in what was typed, not in the text with
        // the closing parentheses typing tries adding.
        {"=1+", "There's a problem with this formula: unexpected end of formula"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"A1","input":)" + kg::dump_compact(c.input) + "}")), c.error)
            << c.input.substr(0, 30);
    }
}

// A sheet asked for that the workbook does not have is one error whichever
// command meets it; a window index that is no whole number is a missing one.
// A function of whole columns or rows stored in a cell spills as it
// evaluates: every column (row) of the reference gives its value.
TEST(CellEntry, WholeLineFunctionsSpillTheirWholeResult) {
    struct Case {
        const char* input;
        std::vector<CellRef> cells;  // C5 and where the rest spills
        std::vector<double> values;
    };
    const Case cases[] = {
        {"=COLUMN(B:D)", {{4, 2}, {4, 3}, {4, 4}}, {2, 3, 4}},
        {"=ROW(2:4)", {{4, 2}, {5, 2}, {6, 2}}, {2, 3, 4}},
        {"=COLUMNS(B:D)+COLUMN(B:D)*0", {{4, 2}, {4, 3}, {4, 4}}, {3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "cell.set", std::string(R"({"cell":"C5","input":")") + c.input + "\"}").ok());
        for (std::size_t i = 0; i < c.cells.size(); ++i) {
            const Value v = cell_value_at(engine.active_document()->workbook->sheet(0), c.cells[i].row, c.cells[i].col);
            EXPECT_TRUE(v.is_number() && v.as_number() == c.values[i]) << i << " " << value_display_text(v);
        }
    }
}

// A LAMBDA name calling itself is bounded by the nesting limit: past it the
// result is #CALC!, also for a name spelt as a worksheet function (Fact,
// FACT): the user's LAMBDA is called, not the function.
TEST(CellEntry, RecursiveLambdaNamesStopAtTheNestingLimit) {
    Engine engine = engine_with_new_book();
    for (const char* name : {"Steps", "Fact"}) {
        const std::string body = std::string(name) == "Steps" ? "=LAMBDA(n,IF(n<=0,0,1+Steps(n-1)))"
                                                              : "=LAMBDA(n,IF(n<=1,1,n*Fact(n-1)))";
        ASSERT_TRUE(run(engine, "formulas.defineName",
                        std::string(R"({"name":")") + name + R"(","refersTo":")" + body + "\"}")
                        .ok());
    }
    const std::pair<const char*, const char*> cases[] = {
        {"=Steps(100)", "100"}, {"=Steps(1000)", "#CALC!"}, {"=Fact(5)", "120"}, {"=Fact(1000)", "#CALC!"}};
    for (const auto& [input, shown] : cases) {
        ASSERT_TRUE(run(engine, "cell.set", std::string(R"({"cell":"A1","input":")") + input + "\"}").ok());
        EXPECT_EQ(value_display_text(value_at(engine, 0, 0, 0)), shown) << input;
    }
}

TEST(CommandErrors, OneErrorForEachFault) {
    Engine engine = engine_with_new_book();
    const char* kNoSheet = "invalid parameters for `sheet`: no such sheet";
    for (const auto& [id, args] : std::initializer_list<std::pair<const char*, const char*>>{
             {"cell.set", R"({"sheet":7,"cell":"A1","input":"1"})"},
             {"home.insertCells", R"({"sheet":7,"range":"A1"})"},
             {"home.insertRows", R"({"sheet":7,"rows":"1:1"})"},
             {"edit.copy", R"({"sheet":7,"range":"A1"})"},
             {"insert.chart", R"({"sheet":7,"range":"A1:A2"})"},
             {"review.protectSheet", R"({"sheet":7})"},
         }) {
        EXPECT_EQ(error_text(run(engine, id, args)), kNoSheet) << id;
    }
    for (const char* index : {"1.5", "-1", "\"0\""}) {
        EXPECT_EQ(error_text(run(engine, "window.activate", std::string(R"({"index":)") + index + "}")),
                  "invalid parameters for `window.activate`: missing `index`")
            << index;
    }
    EXPECT_EQ(error_text(run(engine, "window.activate", R"({"index":1})")),
              "invalid parameters for `window.activate`: no such window");
}

TEST(UndoRedo, TheWatchListIsNotUndone) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    // A watch added after the edit (the watch commands keep their list in a hidden name).
    OpenWorkbook& doc = *engine.active_document();
    auto watched = std::make_shared<Workbook>(*doc.workbook);
    watched->names.push_back(DefinedName{"_zr_watch", std::nullopt, "\"Sheet1!A1\"", "", true});
    doc.workbook = watched;
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(value_at(engine, 0, 0, 0).is_empty());
    ASSERT_EQ(doc.workbook->names.size(), 1u);
    EXPECT_EQ(doc.workbook->names[0].formula, "\"Sheet1!A1\"");
    // Dropped from the list, it stays dropped after a redo.
    auto unwatched = std::make_shared<Workbook>(*doc.workbook);
    unwatched->names.clear();
    doc.workbook = unwatched;
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 1.0);
    EXPECT_TRUE(doc.workbook->names.empty());
}

}  // namespace
}  // namespace kg::sheet
