// Undo of the commands that change a workbook: each one, run on a small
// book, records one undo entry; undo brings back the workbook exactly as it
// was (its saved form byte for byte) and redo brings back the change.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;
using cmdtest::saved_text;

// Two columns with a header, a repeated row, a formula and a second sheet.
Engine small_book() {
    Engine engine = cmdtest::engine_with_new_book();
    EXPECT_TRUE(run(engine, "range.setValues",
                    R"({"range":"A1","values":[["Name","N"],["b",2],["a",1],["b",2],["c","=B2*2"]]})")
                    .ok());
    EXPECT_TRUE(run(engine, "home.insertSheet", R"({"name":"Two"})").ok());
    EXPECT_TRUE(run(engine, "sheet.activate", R"({"sheet":0})").ok());
    return engine;
}

TEST(UndoRestores, EveryChangingCommandComesBackExactly) {
    struct Step {
        const char* id;
        const char* args;
    };
    // A case may first set the book up (a table, a chart, a group to take
    // apart); the workbook after the set-up is the one undo must give back.
    struct Case {
        const char* id;
        const char* args;
        std::vector<Step> setup = {};
    };
    const Step table{"insert.table", R"({"range":"A1:B5","name":"T"})"};
    const Step chart{"insert.chart", R"({"range":"A1:B5","type":"column"})"};
    const Step pivot{"insert.pivotTable", R"({"source":"A1:B5","rows":"Name","values":[{"field":"N"}]})"};
    const Case cases[] = {
        // cells and editing
        {"cell.set", R"({"cell":"A2","input":"=1+1"})"},
        {"range.setValues", R"({"range":"C1","values":[[true,"x"]]})"},
        {"range.fill", R"({"range":"C1:C3","input":"=ROW()+1"})"},
        {"edit.clearContents", R"({"range":"A2:B3"})"},
        {"edit.clearAll", R"({"range":"A1:B5"})"},
        {"edit.clearFormats", R"({"range":"A1:B1"})", {{"home.bold", R"({"range":"A1:B1"})"}}},
        {"edit.clearComments", R"({"range":"A1"})", {{"review.newComment", R"({"cell":"A1","text":"note"})"}}},
        {"edit.clearHyperlinks", R"({"range":"A1"})",
         {{"insert.link", R"({"cell":"A1","target":"https://example.com"})"}}},
        {"edit.fillDown", R"({"range":"B2:B4"})"},
        {"edit.fillRight", R"({"range":"A2:C2"})"},
        {"edit.autoFill", R"({"source":"B2:B3","target":"B2:B8"})"},
        {"edit.paste", R"({"at":"D1","text":"1\t2\n3\t4"})"},
        {"edit.replace", R"({"what":"b","with":"z"})"},
        {"insert.link", R"({"cell":"A1","target":"https://example.com"})"},
        {"insert.checkbox", R"({"range":"C1:C2"})"},
        // formats and sizes
        {"home.bold", R"({"range":"A1:B1"})"},
        {"home.italic", R"({"range":"A2"})"},
        {"home.underline", R"({"range":"A2","style":"double"})"},
        {"home.fontName", R"({"range":"A1","name":"Arial"})"},
        {"home.fontSize", R"({"range":"A1","size":14})"},
        {"home.fontColor", R"({"range":"A1","color":"#C00000"})"},
        {"home.fillColor", R"({"range":"A1:B2","color":"#FFFF00"})"},
        {"home.borders", R"({"range":"A1:B2","preset":"all"})"},
        {"home.drawBorder", R"({"range":"A1:B2","edge":"grid"})"},
        {"pageLayout.themeFonts", R"({"major":"Arial","minor":"Georgia"})"},
        {"chart.changeType", R"({"type":"line"})", {chart}},
        {"insert.symbol", R"({"char":"€"})"},
        {"home.alignCenter", R"({"range":"A1:A5"})"},
        {"home.wrapText", R"({"range":"A1"})"},
        {"home.increaseIndent", R"({"range":"A2"})"},
        {"home.orientation", R"({"range":"A1","angle":45})"},
        {"home.numberFormat", R"({"range":"B2:B5","format":"0.00"})"},
        {"home.percent", R"({"range":"B2"})"},
        {"home.increaseDecimal", R"({"range":"B2"})"},
        {"home.cellStyle", R"({"range":"A1","name":"Good"})"},
        {"home.lockCell", R"({"range":"A1","on":false})"},
        {"home.newCellStyle", R"({"name":"Mine","fromCell":"A1"})", {{"home.bold", R"({"range":"A1"})"}}},
        {"home.mergeCenter", R"({"range":"A1:B1"})"},
        {"home.unmergeCells", R"({"range":"A1:B1"})", {{"home.mergeCells", R"({"range":"A1:B1"})"}}},
        {"home.conditionalFormat", R"({"range":"B2:B5","rule":{"operator":"between","value":1,"value2":2}})"},
        {"home.clearRules", R"({"range":"B2:B5"})",
         {{"home.conditionalFormat", R"({"range":"B2:B5","rule":{"operator":"between","value":1,"value2":2}})"}}},
        {"home.columnWidth", R"({"cols":"B:B","width":80})"},
        {"home.rowHeight", R"({"rows":"2:3","height":30})"},
        {"home.defaultWidth", R"({"width":100})"},
        {"home.hideRows", R"({"rows":"2:3"})"},
        {"home.hideColumns", R"({"cols":"B:B"})"},
        {"home.unhideRows", R"({"rows":"1:5"})", {{"home.hideRows", R"({"rows":"2:3"})"}}},
        {"home.unhideColumns", R"({"cols":"A:C"})", {{"home.hideColumns", R"({"cols":"B:B"})"}}},
        // lines, cells and sheets
        {"home.insertRows", R"({"rows":"2:3"})"},
        {"home.deleteRows", R"({"rows":"2:2"})"},
        {"home.insertColumns", R"({"cols":"A:A"})"},
        {"home.deleteColumns", R"({"cols":"A:A"})"},
        {"sheet.moveColumns", R"({"cols":"B:B","before":0})"},
        {"home.insertCells", R"({"range":"A2","shift":"down"})"},
        {"home.deleteCells", R"({"range":"A2","shift":"up"})"},
        {"sheet.rename", R"({"name":"Renamed"})"},
        {"sheet.tabColor", R"({"color":"#FF0000"})"},
        {"sheet.hide", R"({"sheet":1})"},
        {"sheet.unhide", R"({"sheet":"Two"})", {{"sheet.hide", R"({"sheet":1})"}}},
        {"sheet.move", R"({"sheet":1,"to":0})"},
        {"sheet.move", R"({"sheet":0,"to":2,"copy":true})"},
        {"home.insertSheet", R"({"name":"Three"})"},
        {"home.deleteSheet", R"({"sheet":1})"},
        // protection, names, notes and comments
        {"review.protectSheet", "{}"},
        {"review.unprotectSheet", "{}", {{"review.protectSheet", "{}"}}},
        {"review.protectWorkbook", R"({"on":true})"},
        {"formulas.defineName", R"({"name":"Rate","refersTo":"=Sheet1!$B$2"})"},
        {"formulas.deleteName", R"({"name":"Rate"})",
         {{"formulas.defineName", R"({"name":"Rate","refersTo":"=Sheet1!$B$2"})"}}},
        {"formulas.createFromSelection", R"({"range":"A1:B5","top":true})"},
        {"formulas.calculationOptions", R"({"mode":"manual"})"},
        {"review.newComment", R"({"cell":"A1","text":"note"})"},
        {"review.replyComment", R"({"cell":"A1","text":"reply"})",
         {{"review.newComment", R"({"cell":"A1","text":"note"})"}}},
        {"review.deleteComment", R"({"cell":"A1"})", {{"review.newComment", R"({"cell":"A1","text":"note"})"}}},
        {"review.newNote", R"({"cell":"B2","text":"note"})"},
        {"review.convertToComments", "{}", {{"review.newNote", R"({"cell":"B2","text":"note"})"}}},
        // data
        {"data.sortAscending", R"({"range":"A2:B4"})"},
        {"data.sortDescending", R"({"range":"A2:B4"})"},
        {"data.sort", R"({"range":"A1:B4","header":true,"keys":[{"column":"B","order":"desc"}]})"},
        {"data.filter", R"({"range":"A1:B5"})"},
        {"data.filterBy", R"({"column":"A","values":["b"]})", {{"data.filter", R"({"range":"A1:B5"})"}}},
        {"data.clearFilter", "{}",
         {{"data.filter", R"({"range":"A1:B5"})"}, {"data.filterBy", R"({"column":"A","values":["b"]})"}}},
        {"data.removeDuplicates", R"({"range":"A1:B5","header":true})"},
        {"data.textToColumns", R"({"range":"A7","delimiters":[","]})", {{"cell.set", R"({"cell":"A7","input":"x,y"})"}}},
        {"data.validation", R"({"range":"B2:B5","type":"whole","operator":"between","formula1":"0","formula2":"9"})"},
        {"data.group", R"({"rows":"2:3"})"},
        {"data.ungroup", R"({"rows":"2:3"})", {{"data.group", R"({"rows":"2:3"})"}}},
        {"data.hideDetail", R"({"rows":"2:3"})", {{"data.group", R"({"rows":"2:3"})"}}},
        {"data.subtotal", R"({"range":"A1:B5","groupBy":"A","function":"sum","columns":["B"]})"},
        {"data.scenarioAdd", R"({"name":"S1","changing":"B2","values":[5]})"},
        {"data.goalSeek", R"({"set":"B5","to":10,"changing":"B2"})"},
        // tables, charts, objects and pivots
        {"insert.table", R"({"range":"A1:B5"})"},
        {"table.totalRow", R"({"table":"T","on":true})", {table}},
        {"table.bandedRows", R"({"table":"T","on":false})", {table}},
        {"table.style", R"({"table":"T","style":"TableStyleLight1"})", {table}},
        {"table.rename", R"({"table":"T","name":"Sales"})", {table}},
        {"table.resize", R"({"table":"T","range":"A1:B4"})", {table}},
        {"table.convertToRange", R"({"table":"T"})", {table}},
        {"insert.chart", R"({"range":"A1:B5","type":"column"})"},
        {"chart.set", R"({"title":"Sales","legend":"top"})", {chart}},
        {"chart.delete", "{}", {chart}},
        {"insert.shape", R"({"kind":"rectangle","at":"D2"})"},
        {"insert.textBox", R"({"at":"D2","text":"hi"})"},
        {"insert.sparkline", R"({"range":"B2:B5","location":"C2"})"},
        {"insert.pivotTable", pivot.args},
        // view and page
        {"view.freezePanes", R"({"cell":"B2"})"},
        {"view.unfreezePanes", "{}", {{"view.freezePanes", R"({"cell":"B2"})"}}},
        {"view.gridlines", R"({"on":false})"},
        {"view.zoom", R"({"percent":150})"},
        {"pageLayout.orientation", R"({"orientation":"landscape"})"},
        {"pageLayout.margins", R"({"preset":"narrow"})"},
        {"pageLayout.printArea", R"({"range":"A1:B5"})"},
        {"pageLayout.printTitles", R"({"rows":"1:1"})"},
        {"pageLayout.scaleToFit", R"({"scale":80})"},
        {"pageLayout.headerFooter", R"({"header":"&CTitle"})"},
        {"pageLayout.theme", R"({"name":"Slate"})"},
        {"file.properties", R"({"title":"Sales"})"},
    };
    // Each case in a function of its own, so that one failing case ends
    // only itself.
    const auto check = [&](const Case& c) {
        Engine engine = small_book();
        for (const Step& step : c.setup) ASSERT_TRUE(run(engine, step.id, step.args).ok()) << step.id;
        const std::string before = saved_text(engine);
        const std::size_t entries = engine.active_document()->undo.size();
        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const std::string after = saved_text(engine);
        EXPECT_NE(after, before) << "the command changed nothing";
        ASSERT_EQ(engine.active_document()->undo.size(), entries + 1);
        EXPECT_EQ(engine.active_document()->undo.back().label, undo_label(find_command_spec(all_commands(), c.id)->label));
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(saved_text(engine), before);
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(saved_text(engine), after);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        check(c);
    }
}

// Remove Duplicates of a table hands its work to the data command, as a part
// of its own: one entry, the table command's, goes back to the workbook.
TEST(UndoRestores, TableRemoveDuplicatesBringsTheRowsBack) {
    Engine engine = small_book();
    ASSERT_TRUE(run(engine, "insert.table", R"({"range":"A1:B4","name":"T"})").ok());
    const std::string before = saved_text(engine);
    const std::size_t entries = engine.active_document()->undo.size();
    const CmdResult done = run(engine, "table.removeDuplicates", R"({"table":"T"})");
    ASSERT_TRUE(done.ok()) << error_text(done);
    EXPECT_NE(saved_text(engine), before);
    ASSERT_EQ(engine.active_document()->undo.size(), entries + 1);
    EXPECT_EQ(engine.active_document()->undo.back().label, "Remove Duplicates");
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(saved_text(engine), before);
}

struct PartsCase {
    const char* id;
    const char* args;
    std::vector<std::pair<const char*, const char*>> setup;
    bool one_part = false;  // runs a single inner command
};

// A 2 x 2 picture of our own (red, green, blue, white).
constexpr const char* kSmallPng =
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEUlEQVR4nGP4zwAEUOL///8AI+wF+9WqHmYAAAAASUVORK5CYII=";

// The commands made of other commands that the user sees as one: the copied
// rows inserted, the cut rows moved, the subtotals, the spelling changes,
// and the front ends that hand their action to another command.
const std::vector<PartsCase>& commands_made_of_parts() {
    static const std::string background = std::string(R"({"base64":")") + kSmallPng + "\"}";
    static const std::vector<PartsCase> table = {
        {"home.insertCopiedCells", R"({"at":"A4"})", {{"edit.copy", R"({"range":"2:3"})"}}},
        {"home.insertCopiedCells", R"({"at":"A5"})", {{"edit.cut", R"({"range":"2:2"})"}}},
        {"home.insertCopiedCells", R"({"at":"D2","shift":"right"})", {{"edit.copy", R"({"range":"A2:B3"})"}}},
        {"data.subtotal", R"({"range":"A1:B5"})", {}},
        {"review.changeSpelling", R"({"cell":"A2","word":"b","to":"bee"})", {}, true},
        {"review.changeSpelling", R"({"word":"b","to":"bee","all":true})", {}, true},
        {"chart.changeType", R"({"type":"line"})", {{"insert.chart", R"({"range":"A1:B5","type":"column"})"}}, true},
        {"table.removeDuplicates", R"({"table":"T"})", {{"insert.table", R"({"range":"A1:B5","name":"T"})"}}, true},
        {"data.flashFill", R"({"range":"C2:C5"})", {{"cell.set", R"({"cell":"C2","input":"n2"})"}}, true},
        {"pageLayout.themeColors", R"({"name":"Ocean"})", {}, true},
        {"pageLayout.themeFonts", R"({"major":"Arial","minor":"Georgia"})", {}, true},
        {"pageLayout.background", background.c_str(), {}, true},
        {"home.drawBorder", R"({"range":"A1:B2","edge":"grid"})", {}, true},
        {"insert.symbol", R"({"char":"€"})", {{"selection.set", R"({"cell":"A3"})"}}, true},
        {"formulas.autoSum", R"({"range":"B6"})", {}, true},
    };
    return table;
}

// The small book with one edit undone (a redo entry for the command to
// empty, or to leave when it fails), then the case's set-up.
void set_up(Engine& engine, const PartsCase& c) {
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"F9","input":"undone"})").ok());
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    for (const auto& [id, args] : c.setup) ASSERT_TRUE(run(engine, id, args).ok()) << id;
}

// What a command finds of the history and the log.
struct Found {
    Selection selection;
    std::size_t entries = 0;
    std::size_t lines = 0;
    std::uint64_t edits = 0;
};

Found found_in(const Engine& engine) {
    const OpenWorkbook& doc = *engine.active_document();
    return Found{doc.selection, doc.undo.size(), engine.command_log.size(), doc.edit_count};
}

// Each is one undo step and one log line, its own, however many commands it
// runs inside: undo gives back the workbook and the selection exactly, redo
// the change, and the redo list it found is emptied as by any edit.
TEST(UndoRestores, CommandsMadeOfPartsAreOneStepAndOneLogLine) {
    // Each case in a function of its own, so that one failing case ends
    // only itself.
    const auto check = [](const PartsCase& c) {
        Engine engine = small_book();
        ASSERT_NO_FATAL_FAILURE(set_up(engine, c));
        OpenWorkbook& doc = *engine.active_document();
        const Found found = found_in(engine);
        const std::string before = saved_text(engine);

        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        const std::string after = saved_text(engine);
        ASSERT_NE(after, before);
        ASSERT_EQ(doc.undo.size(), found.entries + 1);
        EXPECT_EQ(doc.undo.back().label, undo_label(find_command_spec(all_commands(), c.id)->label));
        EXPECT_TRUE(doc.redo.empty());
        EXPECT_EQ(doc.edit_count, found.edits + 1);
        ASSERT_EQ(engine.command_log.size(), found.lines + 1);
        EXPECT_EQ(engine.command_log.back().id, c.id);
        EXPECT_EQ(engine.command_log.back().args, cmdtest::args_of(c.args));

        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(saved_text(engine), before);
        EXPECT_EQ(doc.selection, found.selection);
        EXPECT_EQ(doc.undo.size(), found.entries);
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(saved_text(engine), after);
    };
    for (const PartsCase& c : commands_made_of_parts()) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        check(c);
    }
}

// What the log keeps of the command, replayed step by step through the
// dispatcher as a script does, does it once: on a fresh copy of the book
// the replay gives the same workbook, its saved form byte for byte.
TEST(UndoRestores, CommandsMadeOfPartsReplayOnceFromTheLog) {
    // Each case in a function of its own, so that one failing case ends
    // only itself.
    const auto check = [](const PartsCase& c) {
        Engine engine = small_book();
        ASSERT_NO_FATAL_FAILURE(set_up(engine, c));
        Engine fresh = small_book();
        ASSERT_NO_FATAL_FAILURE(set_up(fresh, c));
        ASSERT_EQ(saved_text(fresh), saved_text(engine));
        const std::size_t mark = engine.command_log.size();

        const CmdResult done = run(engine, c.id, c.args);
        ASSERT_TRUE(done.ok()) << error_text(done);
        for (std::size_t i = mark; i < engine.command_log.size(); ++i) {
            const CommandLogEntry& line = engine.command_log[i];
            const CmdResult replayed = execute_command(fresh, line.id, line.args);
            ASSERT_TRUE(replayed.ok()) << line.id << ": " << error_text(replayed);
        }
        EXPECT_EQ(saved_text(fresh), saved_text(engine));
    };
    for (const PartsCase& c : commands_made_of_parts()) {
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        check(c);
    }
}

// A step refused after the first one went in: the command is none of it.
// The workbook, the selection, both lists, the edit count, the log and the
// clipboard are as the command found them.
TEST(UndoRestores, CommandMadeOfPartsThatFailsLeavesNoTrace) {
    for (const PartsCase& c : commands_made_of_parts()) {
        if (c.one_part) continue;
        SCOPED_TRACE(std::string(c.id) + " " + c.args);
        Engine engine = small_book();
        ASSERT_NO_FATAL_FAILURE(set_up(engine, c));
        OpenWorkbook& doc = *engine.active_document();
        const Found found = found_in(engine);
        const SharedWorkbook before = doc.workbook;
        const bool had_clipboard = engine.clipboard.has_value();
        int bodies = 0;
        engine.edit_fault_probe = [&bodies](EditStep step) -> std::optional<CmdError> {
            if (step == EditStep::Body && ++bodies == 2) return CmdError::msg("refused here");
            return std::nullopt;
        };

        EXPECT_EQ(error_text(run(engine, c.id, c.args)), "refused here");
        engine.edit_fault_probe = nullptr;
        EXPECT_EQ(doc.workbook, before);
        EXPECT_EQ(doc.selection, found.selection);
        EXPECT_EQ(doc.undo.size(), found.entries);
        EXPECT_EQ(doc.redo.size(), 1u);
        EXPECT_EQ(doc.edit_count, found.edits);
        EXPECT_EQ(engine.command_log.size(), found.lines);
        EXPECT_EQ(engine.clipboard.has_value(), had_clipboard);
        // The history works on: redo gives back the edit undone before.
        ASSERT_TRUE(run(engine, "edit.redo").ok());
        EXPECT_EQ(cmdtest::value_at(engine, 0, 8, 5).as_text(), "undone");
    }
}

// A script's steps stay its own, and a step made of parts is still one:
// the log lines of the typed cell, the subtotal and the run. The run's one
// undo entry stands for its steps' entries.
TEST(UndoRestores, ScriptStepsStayTheirOwnAroundAStepMadeOfParts) {
    Engine engine = small_book();
    ASSERT_TRUE(run(engine, "automate.newScript",
                    R"({"name":"S","commands":[{"command":"cell.set","params":{"cell":"F1","input":"x"}},)"
                    R"({"command":"data.subtotal","params":{"range":"A1:B5"}}]})")
                    .ok());
    const Found found = found_in(engine);
    ASSERT_TRUE(run(engine, "automate.runScript", R"({"name":"S"})").ok());
    const OpenWorkbook& doc = *engine.active_document();
    const std::vector<std::string> ids = {"cell.set", "data.subtotal", "automate.runScript"};
    ASSERT_EQ(doc.undo.size(), found.entries + 1);
    EXPECT_EQ(doc.undo.back().label, "Run Script");
    ASSERT_EQ(engine.command_log.size(), found.lines + ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(engine.command_log[found.lines + i].id, ids[i]);
}

}  // namespace
}  // namespace kg::sheet
