#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/test_files.h"
#include "platform/clock/clock.h"
#include "platform/sim/ppt/script.h"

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

}  // namespace
}  // namespace kg::sim::ppt
