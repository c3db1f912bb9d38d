#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/test_files.h"
#include "platform/clock/clock.h"
#include "sim/ppt/script.h"

namespace kg::sim::ppt {
namespace {

std::string read_file(const std::string& path) { return kg::test_files::slurp(path); }

// The script drives the simulated application only through IDispatch by
// name; the whole model afterwards must equal the golden dump. Set
// KG_UPDATE_GOLDEN=1 to rewrite the golden file after a deliberate change.
TEST(SimScript, DrivesTheModelToTheGoldenDump) {
    for (const char* name : {"ppt_script_basic", "ppt_script_deck"}) {
        SCOPED_TRACE(name);
        platform::TestClock clock;
        auto app = SimApp::create(clock);
        app->files = memory_files();  // the scripts name files like /decks/one.pptx
        const std::string base = std::string(KG_TEST_DATA_DIR) + "/" + name;
        ScriptOutcome out = run_script(*app, read_file(base + ".jsonl"));
        for (const auto& f : out.failures) ADD_FAILURE() << f;
        std::string dump = app->dump().dump(2) + "\n";
        if (std::getenv("KG_UPDATE_GOLDEN")) std::ofstream(base + ".golden.json", std::ios::binary) << dump;
        EXPECT_EQ(dump, read_file(base + ".golden.json"));
    }
}

TEST(SimScript, ReportsBadLinesAndUnexpectedResults) {
    auto app = SimApp::create();
    ScriptOutcome out = run_script(*app, "{\"call\": \"get\", \"member\": \"Name\", \"expect\": \"Excel\"}\n"
                                         "not json\n"
                                         "{\"call\": \"get\", \"path\": \"ActivePresentation\", \"member\": \"Name\"}\n");
    ASSERT_EQ(out.failures.size(), 3u);
    EXPECT_EQ(out.failures[0], "line 1: got \"Microsoft PowerPoint\", expected \"Excel\"");
    EXPECT_EQ(out.failures[1].rfind("line 2: ", 0), 0u);
    EXPECT_EQ(out.failures[2],
              "line 3: failed with 0x80004005 Application.ActivePresentation : Invalid request. There is no active "
              "presentation.");
}

TEST(SimScript, FaultRulesFromUserScriptsAreCheckedNotThrown) {
    auto app = SimApp::create();
    EXPECT_FALSE(add_fault_rule(*app, Json{{"member", "Add"}, {"object", "Tags"}, {"times", 1}}));
    ASSERT_EQ(app->faults.size(), 1u);
    EXPECT_EQ(app->faults[0].member, "Add");
    EXPECT_EQ(app->faults[0].times, 1);
    // Fields of the wrong kind, a bad HRESULT or no object at all are
    // refused with a reason and add nothing.
    for (const Json& bad : {Json{{"member", 5}}, Json{{"member", "Add"}, {"times", "once"}},
                            Json{{"member", "Add"}, {"hr", "nope"}}, Json{{"argEquals", Json::array({"x", 1})}},
                            Json::array({1})}) {
        EXPECT_TRUE(add_fault_rule(*app, bad)) << bad.dump();
    }
    EXPECT_EQ(app->faults.size(), 1u);
}

}  // namespace
}  // namespace kg::sim::ppt
