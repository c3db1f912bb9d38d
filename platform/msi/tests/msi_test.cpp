/*
 * Runs the recording installer twice in a temporary folder and checks both exit codes and the
 * exact text of the log.
 */
#include "platform/msi/msi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/test_files.h"

namespace kg::platform {
namespace {

namespace fs = std::filesystem;

TEST(RecordingWindowsInstaller, RecordsRequestsAndAnswersTheChosenCode) {
    const kg::test_files::TempFolder folder("kg-msi-test");
    RecordingWindowsInstaller msi(folder.string());
    EXPECT_EQ(*msi.run({"/i", "a b.msi", "/qn"}), 0u);
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // next run, which reads the code anew.
    std::ofstream(folder / "exit-code") << "1603\n";
    EXPECT_EQ(*msi.run({"/x"}), 1603u);
    std::ifstream log(folder / "requests.jsonl");
    std::stringstream text;
    text << log.rdbuf();
    EXPECT_EQ(text.str(), "[\"/i\",\"a b.msi\",\"/qn\"]\n[\"/x\"]\n");
}

}  // namespace
}  // namespace kg::platform
