// execute_command: look-up, enabled checks, the unexpected-failure guard,
// the command log with its password redaction and trimming, and undo entries.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>

#include "base/test_files.h"
#include "components/engine/tests/command_test_support.h"
#include "components/engine/lib/registry.h"

namespace kg::sheet {
namespace {

using cmdtest::args_of;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

TEST(ExecuteCommand, ErrorTextsOfRefusals) {
    Engine none(all_commands());
    struct Case {
        std::string id;
        std::string text;
    };
    const Case cases[] = {
        {"no.such", "unknown command `no.such`"},
        {"edit.undo", "command `edit.undo` is not available right now: no workbook open"},
        {"cell.set", "command `cell.set` is not available right now: no workbook open"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_text(run(none, c.id)), c.text) << c.id;
    Engine engine = engine_with_new_book();
    EXPECT_EQ(error_text(run(engine, "edit.undo")), "command `edit.undo` is not available right now: nothing to undo");
    EXPECT_EQ(error_text(run(engine, "edit.redo")), "command `edit.redo` is not available right now: nothing to redo");
    EXPECT_EQ(error_text(run(engine, "edit.pasteSpecial")),
              "command `edit.pasteSpecial` is not available right now: the clipboard is empty");
    EXPECT_TRUE(none.command_log.empty());
}

TEST(ExecuteCommand, CommandWithoutRoutineSaysSoAndChangesNothing) {
    Engine engine = engine_with_new_book();
    // Every catalog command has its routine now: a one-row table stands for one still being built.
    CommandSpec unbuilt;
    unbuilt.id = "pivot.unbuilt";
    unbuilt.logged = true;
    unbuilt.undoable = true;
    const CommandSpec table[] = {unbuilt};
    engine.commands = table;
    const SharedWorkbook before = engine.active_document()->workbook;
    const CmdResult r = run(engine, "pivot.unbuilt");
    EXPECT_EQ(error_text(r), "command `pivot.unbuilt` is not implemented yet");
    EXPECT_EQ(engine.active_document()->workbook, before);
    EXPECT_TRUE(engine.command_log.empty());
    EXPECT_TRUE(engine.active_document()->undo.empty());
}

TEST(ExecuteCommand, ErrorDisplayTexts) {
    EXPECT_EQ(CmdError::invalid_params("range", "not a range: `x`").text(),
              "invalid parameters for `range`: not a range: `x`");
    EXPECT_EQ(CmdError::no_workbook().text(), "no workbook open");
    EXPECT_EQ(CmdError::msg("You can't change part of an array.").text(), "You can't change part of an array.");
    EXPECT_EQ(CmdError::internal("cell.set", "boom").text(),
              "internal error in `cell.set` (the workbook was kept as it was): boom");
    Engine none(all_commands());
    const auto text = execute_command_text_error(none, "nope", nullptr);
    ASSERT_FALSE(text.ok());
    EXPECT_EQ(text.error(), "unknown command `nope`");
}

TEST(ExecuteCommand, UnexpectedFailureRestoresTheDocument) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    OpenWorkbook& doc = *engine.active_document();
    const SharedWorkbook before = doc.workbook;
    const Selection selection = doc.selection;
    const std::size_t undo = doc.undo.size();
    const std::uint64_t edits = doc.edit_count;
    for (bool typed : {true, false}) {
        engine.edit_fault_probe = [typed](EditStep step) -> std::optional<CmdError> {
            if (step != EditStep::Body) return std::nullopt;
            if (typed) throw std::runtime_error("boom");
            throw 42;
        };
        const CmdResult r = run(engine, "cell.set", R"({"cell":"B2","input":"=A1*2"})");
        EXPECT_EQ(error_text(r), std::string("internal error in `cell.set` (the workbook was kept as it was): ") +
                                     (typed ? "boom" : "panic"));
        EXPECT_EQ(doc.workbook, before);
        EXPECT_EQ(doc.selection, selection);
        EXPECT_EQ(doc.undo.size(), undo);
        EXPECT_EQ(doc.edit_count, edits);
    }
    EXPECT_EQ(engine.command_log.size(), 1u);
}

// The whole table and test.stepsThenFail: two cells typed through
// execute_command, then an unexpected failure.
std::vector<CommandSpec> with_steps_then_fail() {
    std::vector<CommandSpec> table(all_commands().begin(), all_commands().end());
    CommandSpec steps;
    steps.id = "test.stepsThenFail";
    steps.label = "Steps";
    steps.logged = true;
    steps.undoable = true;
    steps.handler = [](Engine& e, kg::Json) -> CmdResult {
        for (const char* cell : {"C1", "C2"}) {
            const CmdResult done = run(e, "cell.set", std::string(R"({"cell":")") + cell + R"(","input":"9"})");
            if (!done.ok()) return done;
        }
        throw std::runtime_error("after the steps");
    };
    table.push_back(steps);
    return table;
}

// A command made of steps that fails in its own code after its steps ran:
// the document goes back, and so does its history (the steps' entries go,
// the redo list and the edit count come back), so an undo never shows a
// state that was not committed.
TEST(ExecuteCommand, UnexpectedFailureAfterInnerCommandsRestoresTheHistory) {
    Engine engine = engine_with_new_book();
    const std::vector<CommandSpec> table = with_steps_then_fail();
    engine.commands = table;

    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"2"})").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    OpenWorkbook& doc = *engine.active_document();
    const SharedWorkbook before = doc.workbook;
    const std::uint64_t edits = doc.edit_count;
    ASSERT_EQ(doc.undo.size(), 1u);
    ASSERT_EQ(doc.redo.size(), 1u);
    const UndoEntry kept = doc.undo[0];
    const std::size_t lines = engine.command_log.size();

    EXPECT_EQ(error_text(run(engine, "test.stepsThenFail")),
              "internal error in `test.stepsThenFail` (the workbook was kept as it was): after the steps");
    EXPECT_EQ(doc.workbook, before);
    // Nor does the log name the steps whose change is gone.
    EXPECT_EQ(engine.command_log.size(), lines);
    EXPECT_EQ(engine.command_log.back().id, "edit.undo");
    ASSERT_EQ(doc.undo.size(), 1u);
    EXPECT_EQ(doc.undo[0].workbook, kept.workbook);
    EXPECT_EQ(doc.edit_count, edits);
    ASSERT_EQ(doc.redo.size(), 1u);

    // The history still works as before the failure: redo brings A2 back,
    // two undos give the empty book.
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    ASSERT_TRUE(cmdtest::value_at(engine, 0, 1, 0).is_number());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 1, 0).as_number(), 2.0);
    EXPECT_TRUE(cmdtest::value_at(engine, 0, 0, 2).is_empty());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(cmdtest::value_at(engine, 0, 0, 0).is_empty());
    EXPECT_TRUE(cmdtest::value_at(engine, 0, 0, 2).is_empty());
    EXPECT_EQ(error_text(run(engine, "edit.undo")), "command `edit.undo` is not available right now: nothing to undo");
}

// A command that folds its parts into itself is what the user ran: an
// error a part gives under its own id (refused parameters, unavailable,
// an unexpected failure) names the command, however deep the part, and
// keeps its kind and words. A command whose steps are its own passes a
// step's error on as the step's; an error naming a parameter, or an
// unknown command, is passed on as it is.
TEST(ExecuteCommand, FoldedCommandsNameThemselvesInTheirPartsErrors) {
    std::vector<CommandSpec> table(all_commands().begin(), all_commands().end());
    const auto runner = [](const char* id, InnerSteps steps) {
        CommandSpec spec;
        spec.id = id;
        spec.label = id;
        spec.logged = true;
        spec.undoable = true;
        spec.inner_steps = steps;
        spec.handler = [](Engine& e, kg::Json args) -> CmdResult {
            return execute_command(e, args.value("run", ""), args.value("args", kg::Json::object()));
        };
        return spec;
    };
    table.push_back(runner("test.fold", InnerSteps::Folded));
    table.push_back(runner("test.own", InnerSteps::Own));
    CommandSpec thrower;
    thrower.id = "test.throw";
    thrower.handler = [](Engine&, kg::Json) -> CmdResult { throw std::runtime_error("boom"); };
    table.push_back(thrower);
    CommandSpec by_param;
    by_param.id = "test.byParam";
    by_param.handler = [](Engine&, kg::Json) -> CmdResult { return CmdError::invalid_params("range", "not a range"); };
    table.push_back(by_param);

    Engine engine = engine_with_new_book();
    engine.commands = table;
    const std::string missing_input = R"("run":"cell.set","args":{"cell":"A1"})";
    struct Case {
        std::string id, args, text;
    };
    const Case cases[] = {
        {"test.fold", "{" + missing_input + "}", "invalid parameters for `test.fold`: missing `input` (or `value`)"},
        {"test.own", "{" + missing_input + "}", "invalid parameters for `cell.set`: missing `input` (or `value`)"},
        {"test.fold", R"({"run":"test.fold","args":{)" + missing_input + "}}",
         "invalid parameters for `test.fold`: missing `input` (or `value`)"},
        {"test.fold", R"({"run":"test.own","args":{)" + missing_input + "}}",
         "invalid parameters for `test.fold`: missing `input` (or `value`)"},
        {"test.fold", R"({"run":"test.throw"})", "internal error in `test.fold` (the workbook was kept as it was): boom"},
        {"test.fold", R"({"run":"edit.undo"})", "command `test.fold` is not available right now: nothing to undo"},
        {"test.fold", R"({"run":"test.byParam"})", "invalid parameters for `range`: not a range"},
        {"test.fold", R"({"run":"no.such"})", "unknown command `no.such`"},
    };
    for (const Case& c : cases) {
        const CmdResult r = run(engine, c.id, c.args);
        EXPECT_EQ(error_text(r), c.text) << c.id << " " << c.args;
    }
    // A part that fails and one that then succeeds: the command's result is
    // the later part's.
    EXPECT_TRUE(run(engine, "test.fold", R"({"run":"cell.set","args":{"cell":"A1","input":"4"}})").ok());
    EXPECT_TRUE(engine.command_log.size() == 1 && engine.command_log.back().id == "test.fold");
}

// The commands made of parts, refused by a part: the error names the
// command the user ran.
TEST(ExecuteCommand, FoldedCatalogCommandsNameThemselvesInTheirPartsErrors) {
    const test_files::TempFolder folder("kg-folded-errors");
    const std::string not_a_picture = folder.file("notes.txt");
    std::ofstream(not_a_picture) << "hello world";
    struct Case {
        std::string id, args, text;
    };
    const Case cases[] = {
        {"pageLayout.background", R"({"path":")" + not_a_picture + R"("})",
         "invalid parameters for `pageLayout.background`: the file is not a picture: its bytes are none of PNG, JPEG, "
         "GIF, BMP, WebP, TIFF or ICO"},
        {"pageLayout.themeColors", R"({"name":"Mine"})", "invalid parameters for `pageLayout.themeColors`: unknown theme `Mine`"},
        {"home.drawBorder", R"({"range":"A1:XFD1048576"})", "invalid parameters for `home.drawBorder`: selection too large"},
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        const CmdResult r = run(engine, c.id, c.args);
        EXPECT_EQ(error_text(r), c.text) << c.id;
        EXPECT_TRUE(r.ok() || r.error().kind == CmdErrorKind::InvalidParams);
    }
}

// The first step's line trims a full log; the failure still takes back just
// the steps' lines, and the newest lines from before stay.
TEST(ExecuteCommand, UnexpectedFailureTakesBackInnerLogLinesAcrossATrim) {
    Engine engine = engine_with_new_book();
    const std::vector<CommandSpec> table = with_steps_then_fail();
    engine.commands = table;
    for (int i = 0; i < 10'000; ++i) engine.command_log.push_back(CommandLogEntry{"window.activate", kg::Json{{"n", i}}});
    EXPECT_FALSE(run(engine, "test.stepsThenFail").ok());
    ASSERT_EQ(engine.command_log.size(), 5'000u);
    EXPECT_EQ(engine.command_log.front().args, (kg::Json{{"n", 5'000}}));
    EXPECT_EQ(engine.command_log.back().args, (kg::Json{{"n", 9'999}}));
    ASSERT_TRUE(run(engine, "window.activate", R"({"index":0})").ok());
    EXPECT_EQ(engine.command_log.size(), 5'001u);
}

TEST(ExecuteCommand, LogKeepsArgumentsWithoutPasswordsAtAnyDepth) {
    Engine engine = engine_with_new_book();
    EXPECT_FALSE(execute_command(engine, "window.activate", nullptr).ok());  // no index: not logged
    ASSERT_TRUE(run(engine, "window.activate", R"({"index":0})").ok());
    ASSERT_TRUE(run(engine, "window.activate",
                    R"({"index":0,"password":"p","openPassword":"q","passwordHint":"h",)"
                    R"("nested":{"password":"x","keep":1,"deeper":[{"writePassword":"y","z":2}]}})")
                    .ok());
    ASSERT_EQ(engine.command_log.size(), 2u);
    EXPECT_EQ(engine.command_log[1].id, "window.activate");
    EXPECT_EQ(kg::dump_compact(engine.command_log[1].args),
              R"({"index":0,"nested":{"deeper":[{"z":2}],"keep":1},"passwordHint":"h"})");
}

TEST(ExecuteCommand, NullArgumentsReachTheHandlerAsAnEmptyObject) {
    Engine engine(all_commands());
    ASSERT_TRUE(execute_command(engine, "file.new", nullptr).ok());
    ASSERT_EQ(engine.command_log.size(), 1u);
    EXPECT_EQ(kg::dump_compact(engine.command_log[0].args), "{}");
}

TEST(ExecuteCommand, LogIsTrimmedToItsNewestEntries) {
    Engine engine = engine_with_new_book();
    for (int i = 0; i < 10'000; ++i) ASSERT_TRUE(run(engine, "window.activate", R"({"index":0})").ok());
    EXPECT_EQ(engine.command_log.size(), 10'000u);
    ASSERT_TRUE(run(engine, "window.activate", R"({"index":0,"last":true})").ok());
    EXPECT_EQ(engine.command_log.size(), 5'001u);
    EXPECT_TRUE(engine.command_log.back().args.contains("last"));
}

TEST(ExecuteCommand, UndoEntriesAreCappedAndNewChangesEmptyRedo) {
    Engine engine = engine_with_new_book();
    for (int i = 0; i < 101; ++i) {
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":")" + std::to_string(i) + R"("})").ok());
    }
    OpenWorkbook& doc = *engine.active_document();
    EXPECT_EQ(doc.undo.size(), 100u);
    EXPECT_EQ(doc.edit_count, 102u);
    EXPECT_EQ(doc.undo.back().label, "Enter Cell");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(doc.redo.size(), 1u);
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"x"})").ok());
    EXPECT_TRUE(doc.redo.empty());
    EXPECT_EQ(error_text(run(engine, "edit.redo")), "command `edit.redo` is not available right now: nothing to redo");
}

// A list of `rows` rows whose every row a sort rewrites: A a number, B a
// small one, C =A*B.
Workbook sortable_list(std::uint32_t rows) {
    Workbook wb = new_workbook();
    CellStore& cells = wb.sheet_mut(0)->cells;
    for (std::uint32_t r = 0; r < rows; ++r) {
        cells.set(r, 0, Cell{Value::number(r + 1), nullptr, 0});
        cells.set(r, 1, Cell{Value::number((r * 7) % 11), nullptr, 0});
        const std::string n = std::to_string(r + 1);
        cells.set(r, 2, cell_from_formula(parse_formula_input("=A" + n + "*B" + n)));
    }
    return wb;
}

std::string sort_list_by_a(const char* order) {
    return std::string(R"({"range":"A1:C2000","header":false,"keys":[{"column":"A","order":")") + order + R"("}]})";
}

std::vector<std::string> undo_entry_labels(const OpenWorkbook& doc) {
    std::vector<std::string> out;
    for (const UndoEntry& e : doc.undo) out.push_back(e.label);
    return out;
}

// Past the memory budget the oldest entries go, whatever they cost, until
// the rest fit; cheap edits fit many at a time. What is left undoes and
// redoes to the very versions the commands made.
TEST(ExecuteCommand, UndoEntriesPastTheMemoryBudgetDropTheOldest) {
    Engine engine = cmdtest::engine_with(sortable_list(2000));
    OpenWorkbook& doc = *engine.active_document();
    ASSERT_TRUE(run(engine, "data.sort", sort_list_by_a("desc")).ok());
    const std::size_t sort_bytes = doc.undo.back().held_bytes;
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    ASSERT_TRUE(doc.undo.empty());
    // A whole-sheet rewrite holds the sheet's rows: 2000 rows of three cells.
    EXPECT_GT(sort_bytes, 2000u * 3 * sizeof(Cell));
    engine.undo_memory_budget = sort_bytes * 5 / 2;

    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"E1","input":")" + std::to_string(i) + R"("})").ok());
    ASSERT_EQ(doc.undo.size(), 30u);
    // An edit of one cell holds one band of the sheet, not the sheet.
    EXPECT_LT(doc.undo.back().held_bytes, sort_bytes / 10);

    std::vector<SharedWorkbook> versions{doc.workbook};
    const auto step = [&](const char* id, const std::string& args) {
        ASSERT_TRUE(run(engine, id, args).ok()) << id;
        versions.push_back(doc.workbook);
    };
    step("data.sort", sort_list_by_a("desc"));
    step("data.sort", sort_list_by_a("asc"));
    EXPECT_EQ(doc.undo.size(), 32u);  // the edits and two sorts fit
    step("cell.set", R"({"cell":"E2","input":"x"})");
    step("data.sort", sort_list_by_a("desc"));
    // The third sort passes the budget: the edits go, then the first sort.
    EXPECT_EQ(undo_entry_labels(doc), (std::vector<std::string>{"Sort", "Enter Cell", "Sort"}));
    std::size_t held = 0;
    for (const UndoEntry& e : doc.undo) held += e.held_bytes;
    EXPECT_LE(held, engine.undo_memory_budget);
    EXPECT_TRUE(doc.redo.empty());

    for (std::size_t back = 1; back <= 3; ++back) {
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(doc.workbook, versions[versions.size() - 1 - back]) << back;
    }
    EXPECT_TRUE(cmdtest::value_at(engine, 0, 0, 0).as_number() == 2000 && cmdtest::value_at(engine, 0, 1999, 0).as_number() == 1);
    EXPECT_EQ(error_text(run(engine, "edit.undo")), "command `edit.undo` is not available right now: nothing to undo");
    // Redo walks the same versions forward; the entries it hands back to
    // the undo list hold what they held when they were made.
    const std::vector<std::size_t> held_before{doc.redo[2].held_bytes, doc.redo[1].held_bytes, doc.redo[0].held_bytes};
    for (std::size_t forward = 1; forward <= 3; ++forward) {
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(doc.workbook, versions[versions.size() - 4 + forward]) << forward;
    }
    EXPECT_EQ(undo_entry_labels(doc), (std::vector<std::string>{"Sort", "Enter Cell", "Sort"}));
    ASSERT_EQ(doc.undo.size(), 3u);
    EXPECT_GT(doc.undo[0].held_bytes, 0u);
    EXPECT_GT(doc.undo[2].held_bytes, 0u);
}

// The entry of the command just done stays, even alone over the budget:
// undo then takes that command back exactly.
TEST(ExecuteCommand, TheNewestUndoEntryStaysOverTheMemoryBudget) {
    Engine engine = cmdtest::engine_with(sortable_list(2000));
    engine.undo_memory_budget = 1;
    OpenWorkbook& doc = *engine.active_document();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"E1","input":"1"})").ok());
    const SharedWorkbook edited = doc.workbook;
    ASSERT_TRUE(run(engine, "data.sort", sort_list_by_a("desc")).ok());
    EXPECT_EQ(undo_entry_labels(doc), std::vector<std::string>{"Sort"});
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(doc.workbook, edited);
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 0).as_number(), 1);
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 4).as_number(), 1);
    EXPECT_EQ(error_text(run(engine, "edit.undo")), "command `edit.undo` is not available right now: nothing to undo");
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(cmdtest::value_at(engine, 0, 0, 0).as_number(), 2000);
    EXPECT_EQ(undo_entry_labels(doc), std::vector<std::string>{"Sort"});
}

// A filter over a long column whose blanks fail hides each blank row in a
// record of its own; an edit of one cell after it copies the sheet with
// them, and its undo entry holds that copy: its held bytes count the row
// records, so the budget drops the oldest entries instead of keeping a
// copy of them for every edit.
TEST(ExecuteCommand, AnUndoEntryCountsTheRowRecordsItHolds) {
    Engine engine = engine_with_new_book();
    OpenWorkbook& doc = *engine.active_document();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"Fruit"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"apple"})").ok());
    ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:A20001"})").ok());
    ASSERT_TRUE(run(engine, "data.filterBy", R"({"column":"A","values":["apple"]})").ok());
    ASSERT_EQ(doc.workbook->sheet(0).rows.size(), 19'999u);
    // The filter's own entry holds the sheet as it was, without them.
    EXPECT_LT(doc.undo.back().held_bytes, 19'999u * sizeof(LineInfo));
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"1"})").ok());
    const std::size_t edit_bytes = doc.undo.back().held_bytes;
    EXPECT_GT(edit_bytes, 19'999u * sizeof(LineMap::value_type));
    engine.undo_memory_budget = edit_bytes * 5 / 2;
    for (int i = 2; i <= 6; ++i)
        ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":")" + std::to_string(i) + R"("})").ok());
    std::size_t held = 0;
    for (const UndoEntry& e : doc.undo) held += e.held_bytes;
    EXPECT_LE(held, engine.undo_memory_budget);
    EXPECT_EQ(doc.undo.size(), 2u);
}

TEST(ExecuteCommand, RefusedChangeRecordsNothing) {
    Engine engine = engine_with_new_book();
    OpenWorkbook& doc = *engine.active_document();
    const std::uint64_t edits = doc.edit_count;
    EXPECT_EQ(error_text(run(engine, "cell.set", R"({"cell":"A1","input":"=1+"})")).rfind("There's a problem with this formula: ", 0),
              0u);
    EXPECT_TRUE(doc.undo.empty());
    EXPECT_EQ(doc.edit_count, edits);
    EXPECT_TRUE(engine.command_log.empty());
}

TEST(ExecuteCommand, UndoLabelsDropTrailingEllipses) {
    EXPECT_EQ(undo_label("Paste Special\xE2\x80\xA6"), "Paste Special");
    EXPECT_EQ(undo_label("Undo"), "Undo");
    EXPECT_EQ(undo_label("A\xE2\x80\xA6\xE2\x80\xA6"), "A");
}

// Each entry of the undo list says what was done, also after an undo and a
// redo carried it over.
TEST(ExecuteCommand, UndoEntriesNameTheirOwnAction) {
    Engine engine = engine_with_new_book();
    const OpenWorkbook& doc = *engine.active_document();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"5"})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"cell":"B2"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"input":"=A1*2"})").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":""})").ok());
    ASSERT_TRUE(run(engine, "selection.set", R"({"range":"C1:C3"})").ok());
    ASSERT_TRUE(run(engine, "range.fill", R"({"input":"a text longer than twenty-four"})").ok());
    ASSERT_TRUE(run(engine, "home.bold", "{}").ok());
    const auto actions = [&doc] {
        std::vector<std::string> out;
        for (const UndoEntry& e : doc.undo) out.push_back(e.action.empty() ? e.label : e.action);
        return out;
    };
    const std::vector<std::string> want{"Typing \"5\" in A1", "Typing \"=A1*2\" in B2", "Clear A1",
                                        "Typing \"a text longer than twent\xE2\x80\xA6\" in C1:C3", "Bold"};
    EXPECT_EQ(actions(), want);
    ASSERT_TRUE(run(engine, "edit.undo", R"({"steps":2})").ok());
    ASSERT_TRUE(run(engine, "edit.redo", R"({"steps":2})").ok());
    EXPECT_EQ(actions(), want);
}

}  // namespace
}  // namespace kg::sheet
