// Document properties and the options report.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::run;

TEST(FileProperties, SetsTextsOnly) {
    Engine engine = cmdtest::engine_with_new_book();
    // The subject is a number, not a text, so it is ignored without an error and stays empty while
    // the other two are set.
    auto result = run(engine, "file.properties", R"({"title": "Q3", "author": "Ana", "subject": 5})");
    ASSERT_TRUE(result.ok()) << cmdtest::error_text(result);
    EXPECT_EQ((*result)["title"], "Q3");
    EXPECT_EQ((*result)["author"], "Ana");
    EXPECT_EQ((*result)["subject"], "");
    // An empty text does clear a property, unlike one that is left out: the author stays "Ana".
    result = run(engine, "file.properties", R"({"title": ""})");
    EXPECT_EQ((*result)["title"], "");
    EXPECT_EQ(engine.active_document()->workbook->props.author, "Ana");
    // Each call is one undo step, so a single undo brings back the title "Q3".
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(engine.active_document()->workbook->props.title, "Q3");
}

TEST(FileProperties, OptionsReport) {
    Engine engine = cmdtest::engine_with_new_book();
    const auto result = run(engine, "file.options");
    ASSERT_TRUE(result.ok());
    EXPECT_EQ((*result)["calculation"],
              kg::Json::parse(R"({"iterative": false, "maxChange": 0.001, "maxIterations": 100, "mode": "automatic"})"));
    // With no workbook open the command still answers, with a null calculation.
    Engine none(all_commands());
    EXPECT_EQ((*run(none, "file.options"))["calculation"], nullptr);
}

}  // namespace
}  // namespace kg::sheet
