/*
 * Writes single values into chart documents by dotted path and holds each outcome against the
 * exact message or the exact resulting document. What is permitted depends on two things at once,
 * the schema and the keys the document already holds, so the tests start from default documents
 * and plant or remove keys where that matters. An accepted write is read back from the document,
 * and a refused one must leave the document as it was. Two tests pass a small schema of their own
 * to the four-argument overload, so that their expectations do not hang on the chart schema. The
 * last tests cover the helpers that load the schema and read types, children and openness from its
 * nodes.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/chart_schema.h"
#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace kg::chart {
namespace {

// One write and its outcome. The value is JSON text, so a string needs its own quotes: R"("top")"
// is a string, while null, 1 and true stand bare. The error is the whole message, compared
// character by character.
struct WriteCase {
    const char* document_type;
    const char* path;
    const char* value;  // JSON text
    const char* error;  // nullptr: the write succeeds
};

// Every message form, each checked on a fresh default document.
const WriteCase kCases[] = {
    // Keys the document holds, with and without schema entries.
    {"stackedBar", "legend.position", R"("top")", nullptr},
    {"clusteredBar", "bar.maxWidth", R"("wide")", nullptr},
    {"line", "bar.maxWidth", R"("wide")", "bar.maxWidth: bar has no property maxWidth"},
    // Unknown keys and their nearest valid keys.
    {"stackedBar", "legend.positon", R"("top")",
     "legend.positon: legend has no property positon; nearest valid keys: position"},
    {"stackedBar", "chartTyp", R"("line")",
     "chartTyp: the chart document has no property chartTyp; nearest valid keys: chartType"},
    {"stackedBar", "foo", "1", "foo: the chart document has no property foo; nearest valid keys: footnote"},
    {"stackedBar", "legend.Visible", "true",
     "legend.Visible: legend has no property Visible; nearest valid keys: visible"},
    {"stackedBar", "title.text.x", "1", "title.text.x: title.text has no property x"},
    // Allowed values, written as compact JSON.
    {"stackedBar", "title.fontWeight", R"("heavy")", R"(title.fontWeight takes one of "normal", "bold")"},
    {"stackedBar", "chartType", R"("area")",
     R"(chartType takes one of "barMekko", "bubble", "clusteredBar", "combo", "donut", "line", "mekko", )"
     R"("pie", "scatter", "stackedArea", "stackedArea100", "stackedBar", "stackedBar100", "waterfall")"},
    {"stackedBar", "combo.baseChartType", "null", nullptr},
    {"stackedBar", "combo.baseChartType", R"("line")",
     R"(combo.baseChartType takes one of "clusteredBar", "stackedBar", null)"},
    // Bounds: inclusive, "-" for a missing one.
    {"stackedBar", "title.fontSize", "-1", "title.fontSize takes 0 to -"},
    {"stackedBar", "legend.entryGap", "6", nullptr},
    {"stackedBar", "legend.entryGap", "6.5", "legend.entryGap takes 0 to 6"},
    {"stackedBar", "annotations.totals.fontSize", "2.5", nullptr},
    {"stackedBar", "area.fillOpacity", "1.5", "area.fillOpacity takes 0 to 1"},
    // Every number of a document lies within the finite range ±1e100; a
    // schema bound inside it is kept.
    {"stackedBar", "seriesData.1.1", "1e100", nullptr},
    {"stackedBar", "seriesData.1.1", "1e101", "seriesData.1.1 takes -1e+100 to 1e+100"},
    {"stackedBar", "seriesData.1.1", "-1e308", "seriesData.1.1 takes -1e+100 to 1e+100"},
    {"stackedBar", "canvas.width", "1e300", "canvas.width takes 0 to 1e+100"},
    {"stackedBar", "legend.entryGap", "1e300", "legend.entryGap takes 0 to 6"},
    {"stackedBar", "axes.left.labels.anything", "-1e200", "axes.left.labels.anything takes -1e+100 to 1e+100"},
    {"stackedBar", "annotations.levelLines.L1", R"({"value": [1, 2e300]})",
     "annotations.levelLines.L1.value.1 takes -1e+100 to 1e+100"},
    // Custom number formats: typed fields, at most 100 decimals.
    {"stackedBar", "annotations.dataLabels.numberFormat.customFormat.decimalPlaces", "100", nullptr},
    {"stackedBar", "annotations.dataLabels.numberFormat.customFormat.decimalPlaces", "101",
     "annotations.dataLabels.numberFormat.customFormat.decimalPlaces takes 0 to 100"},
    {"stackedBar", "annotations.dataLabels.numberFormat.customFormat.decimalPlaces", R"("two")",
     "annotations.dataLabels.numberFormat.customFormat.decimalPlaces takes number, not string"},
    {"stackedBar", "annotations.totals.numberFormat.customFormat.scaleDown", R"("3")",
     "annotations.totals.numberFormat.customFormat.scaleDown takes number, not string"},
    {"stackedBar", "annotations.totals.numberFormat.customFormat.scaleDown", "-2.5", nullptr},
    {"stackedBar", "annotations.totals.numberFormat.customFormat.forceDecimals", "false", nullptr},
    // Types; an integer also passes as a number.
    {"stackedBar", "isDataTransposed", "1", "isDataTransposed takes boolean, not integer"},
    {"stackedBar", "version", "2", "version takes string, not integer"},
    {"stackedBar", "canvas.width", R"("wide")", "canvas.width takes number, not string"},
    {"stackedBar", "canvas.width", "640.5", nullptr},
    {"stackedBar", "origin", "5", "origin takes object, not integer"},
    {"stackedBar", "annotations.dataLabels.visible", "true", nullptr},
    {"stackedBar", "annotations.dataLabels.visible", "[true, false]", nullptr},
    {"stackedBar", "annotations.dataLabels.visible", R"("yes")",
     "annotations.dataLabels.visible takes boolean or array, not string"},
    // Arrays are never grown.
    {"stackedBar", "seriesData.9.1", "1", "seriesData.9.1: seriesData has no item 9 (it holds items 0 to 2); write the whole chart document to change the list's length"},
    {"stackedBar", "seriesData.1.9", "5",
     "seriesData.1.9: seriesData.1 has no item 9 (it holds items 0 to 3); write the whole chart document to change the list's length"},
    {"stackedBar", "seriesData.1.+2", "5", nullptr},
    // Nothing on the way may be a scalar, or something the schema says is not an object.
    {"stackedBar", "axes.left.labels.fontSize.x", "1",
     "axes.left.labels.fontSize.x: axes.left.labels.fontSize is a integer, not an object"},
    {"stackedBar", "sizeKey.values.0", "3", "sizeKey.values.0: sizeKey.values is array or null, not an object"},
    {"stackedBar", "scatter.labelContent.0", R"("name")",
     "scatter.labelContent.0: scatter.labelContent is array, not an object"},
    // Open objects are not looked into.
    {"stackedBar", "axes.left.labels.anything.deep", "1", nullptr},
    {"stackedBar", "axes.left.tickMarks.length", R"("long")", nullptr},
    {"stackedBar", "annotations.levelLines.L1", R"({"value": 12, "axis": "primaryRange"})", nullptr},
    {"stackedBar", "axes.middle.id", R"("domain")", nullptr},
    {"stackedBar", "axes.left.breaks.0", R"({"value": 50})",
     "axes.left.breaks.0: axes.left.breaks has no item 0 (it holds none); write the whole chart document to change the list's length"},
    // Empty segments.
    {"stackedBar", "title..text", R"("x")", "bad property path 'title..text'"},
    {"stackedBar", "", "1", "bad property path ''"},
    {"stackedBar", "legend.", "1", "bad property path 'legend.'"},
};

// Runs each row on its own document, so that no row sees what an earlier one wrote and rows can be
// added or reordered freely. The message depends on the document as well as the schema:
// axes.left.labels.fontSize holds a number in the default document and is reported by its kind,
// whereas sizeKey is absent there and is reported by the types the schema lists.
TEST(CheckedWrite, AcceptsOrRefusesWithTheExactMessage) {
    for (const WriteCase& c : kCases) {
        SCOPED_TRACE(std::string(c.document_type) + " " + c.path + " = " + c.value);
        std::optional<Json> doc = default_document_for_type(c.document_type);
        ASSERT_TRUE(doc);
        // A deep copy, since Json has value semantics; later changes to the document do not reach
        // it.
        const Json before = *doc;
        Json value = Json::parse(c.value);
        const Result<void> result = check_document_value(*doc, c.path, value);
        if (!c.error) {
            ASSERT_TRUE(result.ok()) << result.error().message;
            // Reading back by the same path shows where the value landed: "seriesData.1.+2" must
            // reach item 2 of the inner list, not a new key "+2". The strict comparison is there
            // because plain Json equality takes 1 and 1.0 as equal.
            const Json* written = get_document_path(*doc, c.path);
            ASSERT_NE(written, nullptr);
            EXPECT_TRUE(strict_equal(*written, value));
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().code, "invalid_property");
            // The message is a std::string, so this compares text, not pointers.
            EXPECT_EQ(result.error().message, c.error);
            EXPECT_TRUE(strict_equal(*doc, before)) << "a refused write changed the document";
        }
    }
}

// Missing objects on the way are created, in contrast to list items, which a write never adds.
// Each comparison covers the whole created object, so a stray extra key beside the written one
// would fail too.
TEST(CheckedWrite, CreatesMissingObjectsAlongThePath) {
    Json doc = *default_document_for_type("stackedBar");
    // The key must be absent beforehand, or the write below would prove nothing about creating it.
    ASSERT_FALSE(doc["legend"].contains("frame"));
    ASSERT_TRUE(check_document_value(doc, "legend.frame.fill", nullptr).ok());
    EXPECT_EQ(doc["legend"]["frame"], (Json{{"fill", nullptr}}));

    // Here "anything" is missing and becomes an object holding just "deep"; the labels object
    // above it exists already.
    ASSERT_TRUE(check_document_value(doc, "axes.left.labels.anything.deep", 1).ok());
    EXPECT_EQ(doc["axes"]["left"]["labels"]["anything"], (Json{{"deep", 1}}));

    // A null on the way is replaced by an object.
    doc["sizeKey"] = nullptr;
    // The path needs two new objects: one in place of the null and one for "circles" inside it.
    ASSERT_TRUE(check_document_value(doc, "sizeKey.circles.fill", "bubbles").ok());
    EXPECT_EQ(doc["sizeKey"], (Json{{"circles", {{"fill", "bubbles"}}}}));
}

TEST(CheckedWrite, WrittenDocumentsStayWithinTheDocumentNesting) {
    // "axes.left.labels.anything.deep" puts the value five levels below the
    // document object: a value of 59 levels makes 64 in all, one more is
    // refused, so that get and check read back whatever set wrote.
    auto nested = [](int levels) {
        // The scalar itself is no level: nested(0) is 1 and nested(2) is [[1]].
        Json v = 1;
        // Json::array keeps the one-element list an array on each pass. With plain braces, Json{v}
        // may be read as a copy of v, depending on the compiler, and the nesting would not grow.
        for (int i = 0; i < levels; ++i) v = Json::array({std::move(v)});
        return v;
    };
    Json doc = *default_document_for_type("stackedBar");
    EXPECT_TRUE(check_document_value(doc, "axes.left.labels.anything.deep", nested(59)).ok());
    // Taken after the accepted write, so it is the document of exactly 64 levels. It serves twice:
    // as the state the refused write must leave alone, and as the text that must still parse at
    // the limit.
    const Json before = doc;
    const Result<void> deeper = check_document_value(doc, "axes.left.labels.anything.deep", nested(60));
    ASSERT_FALSE(deeper.ok());
    // Depth has its own code, apart from the "invalid_property" of path, type and range errors.
    EXPECT_EQ(deeper.error().code, "json_too_deep");
    EXPECT_TRUE(strict_equal(doc, before));
    EXPECT_TRUE(parse_chart_document(dump_compact(before)).ok());
}

// The same key is refused while absent and accepted once the document holds it, which shows that
// presence in the document is enough where the schema has no entry.
TEST(CheckedWrite, KeysOutsideTheSchemaAreRefusedAtTheRootUnlessPresent) {
    // The engine reads seriesVisibility, but only whole-object writes may add it.
    Json doc = *default_document_for_type("stackedBar");
    const Result<void> refused = check_document_value(doc, "seriesVisibility", Json::object());
    ASSERT_FALSE(refused.ok());
    // No list of nearest keys follows, because no known key is close enough; the message then ends
    // after the key instead of carrying an empty list.
    EXPECT_EQ(refused.error().message, "seriesVisibility: the chart document has no property seriesVisibility");

    doc["seriesVisibility"] = Json::object();
    // The object is still empty, so "0" is taken as a new key in it, not as a list index.
    EXPECT_TRUE(check_document_value(doc, "seriesVisibility.0", false).ok());
}

// A write touches its own path and nothing beside it: changing legend.position must not drop
// legend.items, and changing the totals must not drop a sibling under annotations. A write that
// rebuilt the parent from schema keys alone would fail here.
TEST(CheckedWrite, KeysTheSchemaDoesNotNameSurviveOtherWrites) {
    Json doc = *default_document_for_type("scatter");
    // Put in directly, around the check. On a non-const Json, operator[] creates whatever levels
    // are missing.
    doc["annotations"]["horizontalLevelLines"]["H1"] = Json{{"value", 3}};
    const Json items = doc["legend"]["items"];
    ASSERT_TRUE(check_document_value(doc, "legend.position", "top").ok());
    ASSERT_TRUE(check_document_value(doc, "annotations.totals.visible", false).ok());
    EXPECT_EQ(doc["legend"]["items"], items);
    EXPECT_EQ(doc["annotations"]["horizontalLevelLines"], (Json{{"H1", {{"value", 3}}}}));
}

// The kind comes from the value, not from how it is stored: 2.0 is a double yet counts as
// "integer", 2.5 is "number". The same names appear in the refusals, so the two writes to
// title.text differ only in the last word.
TEST(CheckedWrite, FloatsWithoutFractionCountAsIntegers) {
    EXPECT_EQ(document_kind_name(Json(2.0)), "integer");
    EXPECT_EQ(document_kind_name(Json(2.5)), "number");
    EXPECT_EQ(document_kind_name(Json(-3)), "integer");
    Json doc = *default_document_for_type("stackedBar");
    EXPECT_EQ(check_document_value(doc, "title.text", 2.0).error().message, "title.text takes string, not integer");
    EXPECT_EQ(check_document_value(doc, "title.text", 2.5).error().message, "title.text takes string, not number");
}

// Enum matching is stricter than type matching. Though 1.0 counts as an integer when types are
// checked, it does not match the enum entry 1, and the string "1" is a third, separate value.
// Plain Json equality would let 1.0 through.
TEST(CheckedWrite, EnumCompareKeepsTheNumberKind) {
    const Json schema = Json::parse(R"({"type": "object", "properties": {"n": {"enum": [1, "1"]}}})");
    Json doc = Json::object();
    EXPECT_TRUE(check_document_value(schema, doc, "n", 1).ok());
    EXPECT_EQ(check_document_value(schema, doc, "n", 1.0).error().message, R"(n takes one of 1, "1")");
}

// Candidates are the schema's keys together with the document's own, cut off after eight. "zzzz"
// is four edits from a two-letter key and is not near enough to be one of them.
TEST(CheckedWrite, SuggestionsComeFromSchemaAndDocumentKeysAtMostEight) {
    // Nine keys at distance 1 from "ab": only the eight nearest in byte order.
    const Json schema = Json::parse(R"({"type": "object", "properties": {
        "a": {}, "abc": {}, "abd": {}, "abe": {}, "abf": {}, "abg": {}, "abh": {}, "abi": {}, "zzzz": {}}})");
    // "abj" is also one edit away but sorts ninth, after "abi", so the limit drops it. Raising the
    // limit would bring it into the message.
    Json doc = Json{{"abj", 1}};
    EXPECT_EQ(check_document_value(schema, doc, "ab", 1).error().message,
              "ab: the chart document has no property ab; nearest valid keys: a, abc, abd, abe, abf, abg, abh, abi");
}

// The text breaks off before the value, and parsing must return that as an error, not let an
// exception escape.
TEST(CheckedWrite, BrokenSchemaTextIsReportedNotFatal) {
    const Result<Json> parsed = parse_chart_schema("{\"type\": ");
    ASSERT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error().message, "chart-schema.json is JSON");
    ASSERT_TRUE(shared_chart_schema().ok());
    // Both calls must give the same address: the result is one long-lived object returned by
    // reference, not parsed anew or copied for each caller.
    EXPECT_EQ(&shared_chart_schema(), &shared_chart_schema());
}

// A schema node may state its type directly, as a list of names, or through anyOf branches, which
// can nest. The helpers have to look through all three forms.
TEST(ChartSchema, ReadsTypeNamesAndChildrenThroughAnyOf) {
    const Json node = Json::parse(R"({"anyOf": [{"type": "string"}, {"type": ["number", "null"]},
                                                 {"anyOf": [{"type": "boolean"}]}]})");
    // The names come out flat, in the order of the branches: the "number", "null" list stays in
    // place and the nested anyOf adds "boolean" last.
    EXPECT_EQ(schema_type_names(node), (std::vector<std::string>{"string", "number", "null", "boolean"}));
    EXPECT_TRUE(schema_type_names(Json::object()).empty());

    const Json list = Json::parse(R"({"anyOf": [{"type": "boolean"}, {"type": "array", "items": {"type": "boolean"}}]})");
    // Only the second branch is an array, so the lookup has to go past the first. Any valid index,
    // such as 3, leads to the one "items" schema; the list has no length here. "x" is no index and
    // finds nothing.
    ASSERT_NE(schema_child(list, "3"), nullptr);
    EXPECT_EQ(schema_child(list, "x"), nullptr);

    // Open means that the node says nothing about its contents: no constraint at all, a
    // description alone, or an object that admits further properties. A "properties" entry closes
    // it, even an empty one beside additionalProperties true, and so does a plain object type
    // without that flag.
    EXPECT_TRUE(is_open_schema_node(Json::object()));
    EXPECT_TRUE(is_open_schema_node(Json{{"description", "anything"}}));
    EXPECT_TRUE(is_open_schema_node(Json{{"type", "object"}, {"additionalProperties", true}}));
    EXPECT_FALSE(is_open_schema_node(Json{{"type", "object"}}));
    EXPECT_FALSE(is_open_schema_node(Json{{"type", "object"}, {"additionalProperties", true},
                                          {"properties", Json::object()}}));
    // JSON Schema also allows true as a schema that accepts anything, but it does not count as
    // open here.
    EXPECT_FALSE(is_open_schema_node(Json(true)));
}

}  // namespace
}  // namespace kg::chart
