#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/chart_schema.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/document/unknown_keys.h"

namespace kg::chart {
namespace {

std::vector<std::string> messages(const Json& schema, const Json& document) {
    std::vector<std::string> out;
    for (const Error& e : unknown_document_keys(schema, document)) {
        EXPECT_EQ(e.code, "invalid_property");
        out.push_back(e.message);
    }
    return out;
}

struct UnknownKeyCase {
    const char* additions;  // JSON object merged into the stackedBar default document
    std::vector<std::string> expected;
};

TEST(UnknownDocumentKeys, ReportsWhatTheSchemaDoesNotKnowWithTheWriteMessage) {
    const UnknownKeyCase cases[] = {
        {R"({"legend": {"positon": "top"}})",
         {"legend.positon: legend has no property positon; nearest valid keys: position"}},
        {R"({"chartTyp": "line"})",
         {"chartTyp: the chart document has no property chartTyp; nearest valid keys: chartType"}},
        {R"({"title": {"text": {"x": 1}}})", {"title.text.x: title.text has no property x"}},
        // Every side name takes the axis shape, whose keys are known.
        {R"({"axes": {"middle": {"id": "x", "colour": "red"}}})",
         {"axes.middle.colour: axes.middle has no property colour"}},
        // Open objects take any key, however deep.
        {R"({"origin": {"anything": {"goes": [1]}}, "axes": {"left": {"labels": {"free": 1}}}})", {}},
        // The system's own keys pass at their place only, and so does what they hold.
        {R"({"seriesVisibility": {"overrides": {"1": false}, "extra": 1}})", {}},
        {R"({"bar": {"maxWidth": 40}, "annotations": {"horizontalLevelLines": {"H1": {}}}})", {}},
        {R"({"legend": {"seriesVisibility": {}}})",
         {"legend.seriesVisibility: legend has no property seriesVisibility; nearest valid keys: itemVisibility, y"}},
        // A misspelt one of them is suggested like a schema key.
        {R"({"seriesVisibilty": {}})",
         {"seriesVisibilty: the chart document has no property seriesVisibilty; nearest valid keys: "
          "seriesVisibility"}},
        // In document order, several at once; nothing is looked at below an unknown key.
        {R"({"aaa": {"bbb": 1}, "legend": {"Visible": true}})",
         {"aaa: the chart document has no property aaa; nearest valid keys: area, bar",
          "legend.Visible: legend has no property Visible; nearest valid keys: visible"}},
    };
    const Result<Json>& schema = shared_chart_schema();
    ASSERT_TRUE(schema.ok());
    for (const UnknownKeyCase& c : cases) {
        SCOPED_TRACE(c.additions);
        Json doc = *default_document_for_type("stackedBar");
        doc.merge_patch(Json::parse(c.additions));
        EXPECT_EQ(messages(*schema, doc), c.expected);
    }
}

TEST(UnknownDocumentKeys, DefaultDocumentsHoldOnlyKnownKeys) {
    const Result<Json>& schema = shared_chart_schema();
    ASSERT_TRUE(schema.ok());
    for (std::string_view name : default_document_type_names()) {
        SCOPED_TRACE(std::string(name));
        EXPECT_EQ(messages(*schema, *default_document_for_type(name)), std::vector<std::string>{});
    }
    EXPECT_EQ(messages(*schema, default_fixture_document()), std::vector<std::string>{});
}

TEST(UnknownDocumentKeys, FollowsItemsAndReportsKeysNoPathCanName) {
    const Json schema = Json::parse(R"({"type": "object", "properties": {
        "rows": {"type": "array", "items": {"type": "object", "properties": {"v": {}}}},
        "grid": {"type": "array"}}})");
    const Json doc = Json::parse(R"({"rows": [{"v": 1}, {"w": 2}], "grid": [{"any": 1}], "a.b": 1, "": 2})");
    // Keys that are empty or hold a "." are never the schema's.
    EXPECT_EQ(messages(schema, doc),
              (std::vector<std::string>{
                  ": the chart document has no property ; nearest valid keys: grid, rows, seriesVisibility",
                  "a.b: the chart document has no property a.b",
                  "rows.1.w: rows.1 has no property w; nearest valid keys: v"}));
    // A document that is no object has no keys.
    EXPECT_TRUE(messages(schema, Json(3)).empty());
}

}  // namespace
}  // namespace kg::chart
