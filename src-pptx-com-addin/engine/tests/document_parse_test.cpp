/*
 * Checks that document text is parsed only when it is a JSON object within the size and depth
 * limits, with a separate error code for each kind of refusal.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/chart_document.h"

namespace kg::chart {
namespace {

// Keys are sorted at every level, so the inner "z" and "b" change places too.
TEST(ParseChartDocument, ReadsAnObjectWithItsKeysSorted) {
    auto doc = parse_chart_document(R"({"seriesData": [], "chartType": "line", "a": {"z": 1, "b": 2}})");
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(dump_compact(*doc), R"({"a":{"b":2,"z":1},"chartType":"line","seriesData":[]})");
}

TEST(ParseChartDocument, RefusesWhatIsNotABoundedObject) {
    struct Case {
        std::string text;
        const char* code;
    };
    const Case cases[] = {
        {"[1, 2]", "invalid_document"},
        {"null", "invalid_document"},
        {"{\"chartType\": ", "invalid_json"},
        {"", "invalid_json"},
        {std::string(100000, '[') + std::string(100000, ']'), "json_too_deep"},
        {"{\"a\": " + std::string(64, '[') + std::string(64, ']') + "}", "json_too_deep"},
        {"{\"a\": \"" + std::string(kChartDocumentLimits.max_bytes, 'x') + "\"}", "json_too_large"},
    };
    for (const Case& c : cases) {
        // Some texts run to 200,000 characters, so the trace shows just the start.
        SCOPED_TRACE(c.text.substr(0, 40));
        auto doc = parse_chart_document(c.text);
        ASSERT_FALSE(doc.ok());
        EXPECT_EQ(doc.error().code, c.code);
    }
    // The object counts as a level: 62 arrays make 63 and pass, 64 make 65 and are refused above.
    EXPECT_TRUE(parse_chart_document("{\"a\": " + std::string(62, '[') + std::string(62, ']') + "}").ok());
}

}  // namespace
}  // namespace kg::chart
