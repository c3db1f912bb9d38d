/*
 * Pins down the default document of each chart type and the recorded fixture that goes with the
 * stacked bar. Documents are fetched by exact type name and compared with literal values, with
 * each other and with a second fetch, so a change to a default shows up here. The fixture tests
 * check the shape of its oracle and then the width table built from it. The last test feeds a
 * whole default document back through the checked write, leaf by leaf, which ties the defaults to
 * the schema: a new default the schema does not accept fails there.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"

namespace kg::chart {
namespace {

// In byte order, because Json objects iterate with sorted keys and the comparison is of whole
// lists. A new key belongs at its sorted place, not at the end.
const std::vector<std::string> kTopLevelKeys = {
    "annotations", "area", "axes", "backgroundColor", "bar", "barMekko", "canvas",
    "chartPositionPercentages", "chartType", "combo", "footnote", "isDataTransposed", "legend", "line",
    "mekko", "multilines", "orientation", "origin", "pie", "scatter", "seriesData", "seriesDataSource",
    "seriesLabels", "subtitle", "title", "version", "waterfall",
};

std::vector<std::string> keys_of(const Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The exact key list also proves that no "id" is present, for a document from here is not yet a
// particular chart.
TEST(DefaultDocuments, EveryTypeHasTheSharedKeysAndNoId) {
    ASSERT_EQ(default_document_type_names().size(), 14u);
    for (std::string_view name : default_document_type_names()) {
        SCOPED_TRACE(std::string(name));
        std::optional<Json> doc = default_document_for_type(name);
        ASSERT_TRUE(doc);
        EXPECT_EQ(keys_of(*doc), kTopLevelKeys);
        // Two names are aliases: their documents carry the type they are drawn as, so asking for
        // "donut" gives chartType "pie".
        const std::string resolved = name == "donut" ? "pie" : name == "bubble" ? "scatter" : std::string(name);
        EXPECT_EQ((*doc)["chartType"], resolved);
    }
}

// Lookup is case-sensitive and does no trimming or path handling. "area" is a key of the documents
// but not a chart type.
TEST(DefaultDocuments, NamesMatchExactly) {
    EXPECT_FALSE(default_document_for_type("Pie"));
    EXPECT_FALSE(default_document_for_type("area"));
    EXPECT_FALSE(default_document_for_type("area100"));
    EXPECT_FALSE(default_document_for_type(""));
    EXPECT_FALSE(default_document_for_type("../chart-schema"));
    // The explicit length of 4 keeps the zero byte in the name. A lookup that compared C strings
    // would stop before it and find "pie".
    EXPECT_FALSE(default_document_for_type(std::string_view("pie\0", 4)));
}

TEST(DefaultDocuments, AliasesDifferFromTheirTypeOnlyWhereSeeded) {
    // A donut is a pie with a hole of half its radius.
    Json donut = *default_document_for_type("donut");
    Json pie = *default_document_for_type("pie");
    EXPECT_EQ(donut["pie"]["innerRadiusRatio"], 0.5);
    EXPECT_EQ(pie["pie"]["innerRadiusRatio"], 0);
    // The one expected difference is removed from both sides, so that the comparison below proves
    // the rest identical.
    donut["pie"].erase("innerRadiusRatio");
    pie["pie"].erase("innerRadiusRatio");
    EXPECT_EQ(donut, pie);

    Json bubble = *default_document_for_type("bubble");
    Json scatter = *default_document_for_type("scatter");
    // Item 0 is the header, hence "Point 2" at item 2. The alias rows differ in the fourth cell,
    // 45 against 1.
    EXPECT_EQ(bubble["seriesData"][2], (Json{"Point 2", 12, 25, 45, "Metric Y"}));
    EXPECT_EQ(scatter["seriesData"][2], (Json{"Point 2", 12, 25, 1, "Metric Y"}));
    bubble.erase("seriesData");
    scatter.erase("seriesData");
    EXPECT_EQ(bubble, scatter);
}

TEST(DefaultDocuments, TypeSpecificValues) {
    const Json combo = *default_document_for_type("combo");
    // Series are named by their index written as an object key, so "0" is the line, and
    // boundSeries refers to the same series by the number 0.
    EXPECT_EQ(combo["combo"]["seriesTypes"], (Json{{"0", "line"}, {"1", "bar"}, {"2", "bar"}}));
    EXPECT_EQ(combo["axes"]["right"]["boundSeries"], Json::array({0}));
    EXPECT_EQ(combo["axes"]["right"]["visible"], true);
    const Json mekko = *default_document_for_type("mekko");
    EXPECT_EQ(mekko["axes"]["left"]["labels"]["numberFormat"]["customFormat"]["postfix"], "%");
    EXPECT_EQ(mekko["axes"]["bottom"]["labels"]["preferredTickInterval"], 20);
    const Json waterfall = *default_document_for_type("waterfall");
    EXPECT_EQ(waterfall["waterfall"]["columns"], (Json{{"2", {{"isTotal", true}}}}));
    EXPECT_EQ(waterfall["bar"]["maxWidth"], 251.1071319580078);
    EXPECT_EQ(waterfall["axes"]["left"]["labels"]["customTickInterval"], 25);
    const Json pie = *default_document_for_type("pie");
    EXPECT_EQ(pie["seriesLabels"]["visible"], true);
    // An explicit null, not an absent key: operator[] on a const Json requires the key to exist.
    EXPECT_EQ(pie["axes"]["left"]["labels"]["customTickInterval"], nullptr);
    EXPECT_FALSE(pie["axes"]["bottom"]["enabled"].get<bool>());
}

// Changing one document must reach neither a copy fetched before the change nor one fetched after
// it, so callers may edit what they get.
TEST(DefaultDocuments, CallsGiveIndependentDocuments) {
    Json first = *default_document_for_type("line");
    const Json second = *default_document_for_type("line");
    first["legend"]["visible"] = false;
    EXPECT_EQ(second["legend"]["visible"], true);
    EXPECT_EQ(*default_document_for_type("line"), second);
}

TEST(DefaultFixture, HoldsTheStackedBarDocumentAndAWellFormedOracle) {
    EXPECT_EQ(default_fixture_document(), *default_document_for_type("stackedBar"));

    const Json fixture = default_fixture();
    EXPECT_EQ(keys_of(fixture), (std::vector<std::string>{"about", "chartId", "document", "oracle"}));
    EXPECT_EQ(fixture["chartId"], "defaults-stackedBar-v");
    // The stored document has an id, whereas default_fixture_document() equals the default without
    // one; the accessor leaves it out.
    EXPECT_TRUE(fixture["document"].contains("id"));
    const Json& oracle = fixture["oracle"];
    EXPECT_EQ(oracle["format"], "korvagraph-layout-oracle");
    EXPECT_EQ(oracle["version"], 2);
    ASSERT_TRUE(oracle["fonts"].is_array());
    ASSERT_TRUE(oracle["measurements"].is_array());
    ASSERT_TRUE(oracle["final"]["layout"].is_object());
    for (const Json& m : oracle["measurements"]) {
        EXPECT_TRUE(m["api"].is_string());
        EXPECT_TRUE(m["result"].is_object());
        // A measurement refers to its font by position in the fonts list, so the index must be an
        // unsigned number below the list's size. The assertion comes first because get would
        // otherwise convert or throw.
        ASSERT_TRUE(m["font"].is_number_unsigned());
        EXPECT_LT(m["font"].get<std::size_t>(), oracle["fonts"].size());
    }
}

TEST(DefaultFixture, OracleGivesTheRecordedLookupTable) {
    const text::OracleMeasurements oracle = text::load_oracle_measurements(default_fixture()["oracle"]);
    // The table below also has 11 rows, so finding each of them shows that the lookup holds
    // nothing else.
    EXPECT_EQ(oracle.lookup.size(), 11u);
    struct Entry {
        const char* text;
        double size_px;
        double width, height;
    };
    // Text and size together select an entry: "4" is 7.413 wide at 13.333 px and 8.893 at 16 px. A
    // height of 0 is an expected recorded value, not a failed lookup.
    const Entry entries[] = {
        {"0", 16, 8.893, 18},      {"25", 13.333, 14.827, 15}, {"3", 13.333, 7.413, 0},
        {"30", 13.333, 14.827, 15}, {"4", 13.333, 7.413, 0},    {"4", 16, 8.893, 0},
        {"40", 13.333, 14.827, 15}, {"40", 16, 17.786, 18},    {"Q1", 16, 21.33, 18},
        {"Q2", 16, 21.33, 18},     {"Q3", 16, 21.33, 18},
    };
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.text);
        auto got = text::oracle_width(oracle.lookup, e.text, "ARIAL", e.size_px);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->width, e.width);
        EXPECT_EQ(got->height, e.height);
    }
    EXPECT_TRUE(oracle.final_layout.is_object());
}

// Calls visit(path, value) for every scalar and every empty array or object.
void for_each_leaf(const Json& node, const std::string& path,
                   const std::function<void(const std::string&, const Json&)>& visit) {
    // The root has the empty path and must not put a dot in front, or the first segment of each
    // path would be empty and refused by the write.
    auto child_path = [&](const std::string& segment) { return path.empty() ? segment : path + "." + segment; };
    if (node.is_object() && !node.empty()) {
        for (auto it = node.begin(); it != node.end(); ++it) for_each_leaf(it.value(), child_path(it.key()), visit);
    } else if (node.is_array() && !node.empty()) {
        for (std::size_t i = 0; i < node.size(); ++i) for_each_leaf(node[i], child_path(std::to_string(i)), visit);
    } else {
        // Empty containers end up here with the scalars. They have no children to stand for them
        // and would otherwise go unvisited.
        visit(path, node);
    }
}

TEST(DefaultDocuments, EveryLeafPassesTheCheckedWriteAtItsPath) {
    for (std::string_view name : default_document_type_names()) {
        const Json doc = *default_document_for_type(name);
        // Writing each leaf's own value back leaves the document as it was.
        Json written = doc;
        // The walk runs over the const original while the writes go to the copy, so neither the
        // iterators nor the value reference can be upset by a write.
        for_each_leaf(doc, "", [&](const std::string& path, const Json& value) {
            const Result<void> result = check_document_value(written, path, value);
            EXPECT_TRUE(result.ok()) << name << ": " << path << ": " << result.error().message;
        });
        EXPECT_EQ(written, doc) << name;
    }
}

}  // namespace
}  // namespace kg::chart
