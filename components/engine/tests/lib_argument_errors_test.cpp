// Bad arguments are refused with an error that names the command the user
// ran and what was wrong, before anything changes; and every catalogued
// command survives wrong-typed arguments without a crash or another
// command's name in its error.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "components/engine/tests/command_test_support.h"
#include "components/model/workbook/charts.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// K/V in A1:B3 (x, x), a chart over it, and with `foot` a short list at the
// foot of the sheet (A1048574:B1048576).
Engine argument_book(bool foot = true) {
    Engine engine = cmdtest::engine_with_new_book();
    const char* cells[][2] = {{"A1", "K"},        {"B1", "V"},        {"A2", "x"},        {"B2", "1"},
                              {"A3", "x"},        {"B3", "2"},        {"A1048574", "K"},  {"B1048574", "V"},
                              {"A1048575", "y"},  {"B1048575", "3"},  {"A1048576", "z"},  {"B1048576", "4"}};
    for (const auto& [cell, input] : cells) {
        if (!foot && std::string_view(cell).size() > 3) continue;
        const CmdResult set = run(engine, "cell.set", std::string(R"({"cell":")") + cell + R"(","input":")" + input + "\"}");
        EXPECT_TRUE(set.ok()) << error_text(set);
    }
    const CmdResult chart = run(engine, "insert.chart", R"({"range":"A1:B3"})");
    EXPECT_TRUE(chart.ok()) << error_text(chart);
    EXPECT_TRUE(run(engine, "selection.set", R"({"range":"A1"})").ok());
    return engine;
}

TEST(CommandArguments, RefusedByNameBeforeAnyChange) {
    struct Case {
        const char* id;
        const char* args;
        CmdErrorKind kind;
        std::string text;
    };
    const Case cases[] = {
        {"data.subtotal", R"({"range":"A1048574:B1048576"})", CmdErrorKind::Message,
         "There's no room for the subtotals: the list ends at row 1048576 and its 3 total rows would go past the last "
         "row of the sheet."},
        {"review.changeSpelling", R"({"word":"","to":"x","all":true})", CmdErrorKind::InvalidParams,
         "invalid parameters for `review.changeSpelling`: `word` is empty: give the word to change"},
        {"data.getData", "{\"text\":\"[1,\\n  x]\"}", CmdErrorKind::InvalidParams,
         "invalid parameters for `data.getData`: `text`: not valid JSON: unexpected text at line 2, column 3"},
        {"data.getData", R"({"text":"[{\"a\":1}"})", CmdErrorKind::InvalidParams,
         "invalid parameters for `data.getData`: `text`: not valid JSON: the text ends early, at line 1, column 9"},
        {"pivot.grandTotals", R"({"mode":"on"})", CmdErrorKind::Unavailable,
         "command `pivot.grandTotals` is not available right now: select a cell in a PivotTable (or pass `pivot`)"},
        {"pivot.subtotals", R"({"mode":"top"})", CmdErrorKind::Unavailable,
         "command `pivot.subtotals` is not available right now: select a cell in a PivotTable (or pass `pivot`)"},
        {"automate.newScript", R"({"name":"","commands":[]})", CmdErrorKind::InvalidParams,
         "invalid parameters for `automate.newScript`: `name` is empty: a script needs a name"},
    };
    for (const Case& c : cases) {
        Engine engine = argument_book();
        const std::string before = cmdtest::saved_text(engine);
        const std::size_t undo_before = engine.active_document()->undo.size();
        const CmdResult r = run(engine, c.id, c.args);
        ASSERT_FALSE(r.ok()) << c.id << " " << c.args;
        EXPECT_EQ(r.error().kind, c.kind) << c.id << " " << c.args;
        EXPECT_EQ(r.error().text(), c.text) << c.id << " " << c.args;
        EXPECT_EQ(cmdtest::saved_text(engine), before) << c.id << " " << c.args;
        EXPECT_EQ(engine.active_document()->undo.size(), undo_before) << c.id;
    }
    // The choices still run as before.
    Engine engine = argument_book(false);
    const CmdResult max = run(engine, "data.subtotal", R"({"range":"A1:B3","function":"max"})");
    ASSERT_TRUE(max.ok()) << error_text(max);
    EXPECT_EQ(value_display_text(cmdtest::value_at(engine, 0, 3, 0)), "x Max");
    ASSERT_TRUE(run(engine, "chart.changeType", R"({"type":"boxWhisker"})").ok());
    EXPECT_EQ(engine.active_document()->workbook->sheet(0).charts.at(0).kind, ChartKind::BoxWhisker);
    const CmdResult imported = run(engine, "data.getData", R"({"text":"[{\"a\":1}]"})");
    EXPECT_TRUE(imported.ok()) << error_text(imported);
}

// A recording stopped under an empty name is not saved under it: the
// refusal leaves the recording running, to be stopped under a name.
TEST(CommandArguments, RecordingRefusesAnEmptyScriptNameAndKeepsRecording) {
    Engine engine = argument_book();
    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"C1","input":"5"})").ok());
    const CmdResult refused = run(engine, "automate.recordActions", R"({"stop":true,"name":""})");
    EXPECT_EQ(error_text(refused), "invalid parameters for `automate.recordActions`: `name` is empty: a script needs a name");
    EXPECT_TRUE(engine.recording_start.has_value());
    const CmdResult saved = run(engine, "automate.recordActions", R"({"stop":true,"name":"Mine"})");
    ASSERT_TRUE(saved.ok()) << error_text(saved);
    EXPECT_EQ(saved->dump(), R"({"recording":false,"saved":"Mine","steps":1})");
    // Not recording, the name is not read.
    EXPECT_EQ(run(engine, "automate.recordActions", R"({"stop":true,"name":""})")->dump(), R"({"recording":false})");
}

// Every catalogued command, once with each kind of wrong argument under the
// names commands read: no command crashes (an internal error), and an
// error that names a command names the one that ran, never one it ran
// inside itself or a parameter in a command's place.
TEST(CommandArguments, EveryCommandSurvivesWrongTypedArguments) {
    // Commands that reach outside the engine (files, printing, links, the
    // network) or end the session are left to their own tests.
    const std::set<std::string> skipped_prefixes = {"file.", "print.", "link.", "app."};
    const char* const wrong[] = {
        R"({"range":5,"cell":true,"rows":[1],"cols":{},"sheet":-1,"column":"???","name":7,"text":9})",
        R"({"type":"no-such-kind","mode":"no-such-mode","kind":"no-such-kind","function":"no-such","what":"no-such"})",
        R"({"count":-3,"width":-1,"height":-5,"size":-2,"index":-1,"n":-4,"value":[]})",
        R"({"range":"A1:","cell":"ZZZZ0","to":null,"on":"yes","all":"yes","chart":"none","pivot":42})",
    };
    std::set<std::string> ids;
    for (const CommandSpec& spec : all_commands()) ids.insert(spec.id);
    for (const CommandSpec& spec : all_commands()) {
        const std::string& id = spec.id;
        bool skip = false;
        for (const std::string& prefix : skipped_prefixes) skip = skip || id.starts_with(prefix);
        if (skip) continue;
        for (const char* args : wrong) {
            Engine engine = argument_book();
            const CmdResult r = run(engine, id, args);
            if (r.ok()) continue;
            const CmdError& e = r.error();
            EXPECT_NE(e.kind, CmdErrorKind::Internal) << id << " " << args << ": " << e.text();
            if (e.kind == CmdErrorKind::Unavailable || (e.kind == CmdErrorKind::InvalidParams && ids.contains(e.subject))) {
                EXPECT_EQ(e.subject, id) << args << ": " << e.text();
            }
        }
    }
}

}  // namespace
}  // namespace kg::sheet
