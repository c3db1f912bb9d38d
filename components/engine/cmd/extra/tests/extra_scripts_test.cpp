// Automation scripts: saving, listing, running step by step with the
// dispatcher's checks, refusing steps that leave the workbook, and
// recording from the command log.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/names/hidden_stores.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet::scripts_test {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

kg::Json ok_json(const CmdResult& r) {
    EXPECT_TRUE(r.ok()) << error_text(r);
    return r.ok() ? *r : kg::Json();
}
std::string a1_text(const Engine& engine) {
    const Cell* c = engine.active_document()->workbook->sheet(0).cells.get(0, 0);
    return c == nullptr ? "(none)" : value_display_text(c->value);
}

TEST(Scripts, SaveListRunAndDelete) {
    Engine engine = engine_with_new_book();
    EXPECT_EQ(ok_json(run(engine, "automate.newScript", R"({"name":"Empty"})")), kg::Json({{"name", "Empty"}}));
    EXPECT_EQ(ok_json(run(engine, "automate.runScript", R"({"name":"Empty"})")), kg::Json({{"ran", 0}}));
    EXPECT_EQ(error_text(run(engine, "automate.newScript", R"({"name":"x","commands":null})")),
              "invalid parameters for `automate.newScript`: `commands` must be an array");
    EXPECT_EQ(error_text(run(engine, "automate.runScript", R"({"name":"nope"})")),
              "invalid parameters for `automate.runScript`: no such script");
    EXPECT_EQ(error_text(run(engine, "automate.runScript")), "invalid parameters for `automate.runScript`: missing `name`");

    ASSERT_TRUE(run(engine, "automate.newScript", R"({"name":"Fill","commands":[
        {"command":"cell.set","params":{"cell":"A1","input":"1"}},
        {"command":"automate.runScript","params":{"name":"Fill"}},
        {"command":"cell.set","params":{"cell":"A1","input":"2"}}]})")
                    .ok());
    ASSERT_TRUE(run(engine, "automate.newScript", R"({"name":"Broken","commands":[
        {"command":"cell.set","params":{"cell":"A1","input":"3"}}, 5,
        {"command":"cell.set","params":{"cell":"A1","input":"4"}}]})")
                    .ok());
    EXPECT_EQ(ok_json(run(engine, "automate.allScripts")), kg::Json::parse(R"([
        {"name":"Broken","steps":3},{"name":"Empty","steps":0},{"name":"Fill","steps":3}])"));

    EXPECT_EQ(ok_json(run(engine, "automate.runScript", R"({"name":"Fill"})")), kg::Json({{"ran", 2}}));
    EXPECT_EQ(a1_text(engine), "2");
    ASSERT_TRUE(run(engine, "edit.undo").ok());  // the script's own entry
    EXPECT_EQ(a1_text(engine), "(none)");

    const std::size_t undo = engine.active_document()->undo.size();
    EXPECT_EQ(error_text(run(engine, "automate.runScript", R"({"name":"Broken"})")), "unknown command ``");
    EXPECT_EQ(a1_text(engine), "3");
    EXPECT_EQ(engine.active_document()->undo.size(), undo + 1);  // the first step only

    EXPECT_EQ(ok_json(run(engine, "automate.deleteScript", R"({"name":"missing"})")), kg::Json(nullptr));
    ASSERT_TRUE(run(engine, "automate.deleteScript", R"({"name":"Broken"})").ok());
    EXPECT_EQ(ok_json(run(engine, "view.macros")).size(), 2u);
}

// A run is one entry on the undo list, the steps' own entries folded into
// it: the next undo takes back what was done before the run, and never
// brings a step of the run back. Its steps stay in the log, each once.
TEST(Scripts, ARunIsOneUndoEntry) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"mine"})").ok());
    ASSERT_TRUE(run(engine, "automate.newScript", R"({"name":"Two","commands":[
        {"command":"cell.set","params":{"cell":"A1","input":"1"}},
        {"command":"cell.set","params":{"cell":"A1","input":"2"}}]})")
                    .ok());
    const std::size_t undo = engine.active_document()->undo.size();
    const std::size_t log = engine.command_log.size();
    ASSERT_TRUE(run(engine, "automate.runScript", R"({"name":"Two"})").ok());
    EXPECT_EQ(engine.active_document()->undo.size(), undo + 1);
    ASSERT_EQ(engine.command_log.size(), log + 3);
    EXPECT_EQ(engine.command_log[log].args, kg::Json::parse(R"({"cell":"A1","input":"1"})"));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(a1_text(engine), "(none)");
    ASSERT_TRUE(run(engine, "edit.undo").ok());  // the script's saving
    ASSERT_TRUE(run(engine, "edit.undo").ok());  // B1
    EXPECT_EQ(a1_text(engine), "(none)");
    EXPECT_TRUE(cmdtest::value_at(engine, 0, 0, 1).is_empty());
    ASSERT_TRUE(run(engine, "edit.redo", R"({"steps":3})").ok());
    EXPECT_EQ(a1_text(engine), "2");
}

TEST(Scripts, StepsThatLeaveTheWorkbookAreRefused) {
    for (const char* step : {R"({"command":"file.save","params":{"path":"/tmp/kg-script-escape.xlsx"}})",
                             R"({"command":"file.open","params":{"path":"/etc/passwd"}})",
                             R"({"command":"data.fromTextCsv","params":{"path":"/etc/passwd"}})",
                             R"({"command":"link.open","params":{"target":"http://example.com"}})",
                             R"({"command":"insert.picture","params":{"path":"/etc/hostname"}})"}) {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "automate.newScript", std::string(R"({"name":"S","commands":[)") + step + "]}").ok());
        const auto done = run(engine, "automate.runScript", R"({"name":"S"})");
        EXPECT_NE(error_text(done).find("A script can't run"), std::string::npos) << step << ": " << error_text(done);
        EXPECT_EQ(engine.workbooks.size(), 1u);
    }
}

TEST(Scripts, RecordingSavesTheLoggedCommands) {
    Engine engine = engine_with_new_book();
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions", R"({"stop":true})")), kg::Json({{"recording", false}}));
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"x"})").ok());
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions")), kg::Json({{"recording", true}}));
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"5"})").ok());
    ASSERT_TRUE(run(engine, "review.protectSheet", R"({"password":"pw"})").ok());
    EXPECT_FALSE(run(engine, "cell.set", R"({"cell":"A1","input":"6"})").ok());  // refused: not recorded
    (void)run(engine, "automate.allScripts");  // not logged
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions", R"({"stop":false,"name":"Fill"})")),
              kg::Json::parse(R"({"recording":false,"saved":"Fill","steps":2})"));
    const kg::Json listed = ok_json(run(engine, "automate.allScripts"));
    EXPECT_EQ(listed, kg::Json::parse(R"([{"name":"Fill","steps":2}])"));
    // The protection step carries no password.
    EXPECT_EQ(cmdtest::saved_text(engine).find("\"pw\""), std::string::npos);

    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    const std::uint64_t start = *engine.recording_start;
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions")),
              kg::Json({{"recording", false}, {"saved", "Script " + std::to_string(start)}, {"steps", 0}}));

    Workbook with_macros = new_workbook();
    with_macros.vba_project = std::vector<std::uint8_t>(2048, 0);
    Engine vba = cmdtest::engine_with(std::move(with_macros));
    EXPECT_EQ(ok_json(run(vba, "view.macros")),
              kg::Json::parse(R"j([{"executed":false,"kind":"vba","name":"(VBA)","size":2048,"steps":0}])j"));
}

// Lines standing for commands run earlier, put straight into the log so
// that a trim comes within a few real commands.
void fill_log(Engine& engine, std::size_t lines) {
    for (std::size_t i = 0; i < lines; ++i)
        engine.command_log.push_back(CommandLogEntry{"cell.set", kg::Json{{"cell", "Z1"}, {"input", "earlier"}}});
}

// The log drops its oldest lines when it is full; a recording keeps to the
// commands run since it began, whatever the trim moved.
TEST(Scripts, RecordingSpanningALogTrimHoldsWhatWasRecorded) {
    Engine engine = engine_with_new_book();
    fill_log(engine, kMaxCommandLog - 10);
    const std::uint64_t began = engine.command_log.size();
    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    for (int row = 1; row <= 12; ++row) {
        const std::string args = R"({"cell":"A)" + std::to_string(row) + R"(","input":")" + std::to_string(row) + "\"}";
        ASSERT_TRUE(run(engine, "cell.set", args).ok());
    }
    ASSERT_GT(engine.command_log_trimmed, 0u) << "the log was not trimmed";
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions", R"({"stop":true,"name":"Rows"})")),
              kg::Json({{"recording", false}, {"saved", "Rows"}, {"steps", 12}}));
    // Replayed on the cleared cells, the script gives back those twelve and
    // nothing run before the recording.
    ASSERT_TRUE(run(engine, "edit.clearContents", R"({"range":"A1:A12"})").ok());
    EXPECT_EQ(ok_json(run(engine, "automate.runScript", R"({"name":"Rows"})")), kg::Json({{"ran", 12}}));
    for (std::uint32_t row = 0; row < 12; ++row)
        EXPECT_EQ(value_display_text(cmdtest::value_at(engine, 0, row, 0)), std::to_string(row + 1));
    EXPECT_TRUE(cmdtest::value_at(engine, 0, 0, 25).is_empty());

    // The default name counts from the log's first line ever.
    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    const std::uint64_t start = *engine.recording_start;
    EXPECT_EQ(start, engine.command_log_trimmed + engine.command_log.size() - 1);
    EXPECT_GT(start, began);
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions")),
              kg::Json({{"recording", false}, {"saved", "Script " + std::to_string(start)}, {"steps", 0}}));
}

// A recording whose first lines the trim dropped would save the end of
// what was done without its beginning: it ends unsaved, with a refusal.
TEST(Scripts, RecordingWhoseFirstStepsWereTrimmedIsRefused) {
    Engine engine = engine_with_new_book();
    const std::size_t began = engine.command_log.size();
    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"first"})").ok());
    fill_log(engine, kMaxCommandLog - engine.command_log.size());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"last"})").ok());
    ASSERT_GT(engine.command_log_trimmed, 0u) << "the log was not trimmed";
    const CmdResult stopped = run(engine, "automate.recordActions", R"({"stop":true,"name":"Lost"})");
    ASSERT_FALSE(stopped.ok());
    EXPECT_EQ(stopped.error().kind, CmdErrorKind::Message);
    EXPECT_EQ(error_text(stopped),
              "The recording was stopped and not saved: it ran past the 10000 commands the command log holds, "
              "and its first " + std::to_string(kMaxCommandLog - kCommandLogTrimTo - began) +
                  " are no longer in it.");
    EXPECT_FALSE(engine.recording_start.has_value());
    EXPECT_EQ(ok_json(run(engine, "automate.allScripts")), kg::Json::array());
}

// The line a trim drops last may be the recording's own start command:
// every step it recorded is still in the log, and it saves them all.
TEST(Scripts, RecordingWhoseStartLineAloneWasTrimmedIsSaved) {
    Engine engine = engine_with_new_book();
    const std::size_t dropped = kMaxCommandLog + 1 - kCommandLogTrimTo;
    fill_log(engine, dropped - 1 - engine.command_log.size());
    ASSERT_TRUE(run(engine, "automate.recordActions").ok());
    const std::uint64_t start = *engine.recording_start;
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"first"})").ok());
    fill_log(engine, kMaxCommandLog - engine.command_log.size());
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A2","input":"last"})").ok());
    ASSERT_EQ(engine.command_log_trimmed, start + 1) << "the trim did not stop at the start line";
    EXPECT_EQ(ok_json(run(engine, "automate.recordActions", R"({"stop":true,"name":"Whole"})")),
              kg::Json({{"recording", false}, {"saved", "Whole"}, {"steps", kCommandLogTrimTo}}));
    const kg::Json steps = read_hidden_json_store(*engine.active_document()->workbook, kScriptsStore)["Whole"];
    ASSERT_EQ(steps.size(), kCommandLogTrimTo);
    EXPECT_EQ(steps.front(), kg::Json::parse(R"({"command":"cell.set","params":{"cell":"A1","input":"first"}})"));
    EXPECT_EQ(steps.back(), kg::Json::parse(R"({"command":"cell.set","params":{"cell":"A2","input":"last"}})"));
}

}  // namespace
}  // namespace kg::sheet::scripts_test
