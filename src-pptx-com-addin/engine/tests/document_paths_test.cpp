/*
 * Exercises reading and replacing values by dotted path, without a schema. Reading walks object
 * keys and list indexes and gives a null pointer when a step fails; replacing uses the same path
 * syntax but demands that the target exists, and names the failing segment otherwise. The two
 * differ on empty segments, which reading looks up as the key "" and replacing refuses.
 */
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::chart {
namespace {

// An empty expected means that nothing is found. That is distinct from Json(nullptr), where the
// key exists and holds null, as seriesDataSource does.
struct GetCase {
    const char* path;
    std::optional<Json> expected;
};

TEST(DocumentPaths, GetWalksKeysAndIndexes) {
    const Json doc = *default_document_for_type("stackedBar");
    const GetCase cases[] = {
        {"legend.colors.1", Json("#FF4500")},
        {"legend.colors.+1", Json("#FF4500")},
        {"legend.colors.01", Json("#FF4500")},
        {"legend.colors.2", std::nullopt},
        {"legend.colors.-1", std::nullopt},
        {"legend.colors.+", std::nullopt},
        {"legend.colors. 1", std::nullopt},
        {"legend.colors.18446744073709551616", std::nullopt},
        {"legend..colors", std::nullopt},
        {"Legend.colors", std::nullopt},
        {"title.text.x", std::nullopt},
        {"seriesData.1.0", Json("Series 1")},
        {"canvas.width", Json(800)},
        {"seriesDataSource", Json(nullptr)},
    };
    for (const GetCase& c : cases) {
        SCOPED_TRACE(c.path);
        const Json* got = get_document_path(doc, c.path);
        if (!c.expected) {
            EXPECT_EQ(got, nullptr);
        } else {
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(*got, *c.expected);
        }
    }
    const Json whole = get_document_path(doc, "legend") ? *get_document_path(doc, "legend") : Json();
    EXPECT_EQ(whole, doc["legend"]);
}

// Splitting n dots gives n + 1 segments: "." is two empty ones and reaches 7, while "" is one and
// reaches the inner object, not the whole document.
TEST(DocumentPaths, EmptySegmentsAreLookedUpAsTheEmptyKey) {
    const Json value = Json{{"", {{"", 7}}}};
    ASSERT_NE(get_document_path(value, "."), nullptr);
    EXPECT_EQ(*get_document_path(value, "."), 7);
    EXPECT_EQ(*get_document_path(value, ""), (Json{{"", 7}}));
}

// Digits with an optional leading plus, and leading zeros allowed. The largest index is 2^64 - 1
// where size_t has 64 bits; one more must be refused, not wrap round to 0.
TEST(DocumentPaths, IndexSyntax) {
    EXPECT_EQ(parse_path_index("0"), 0u);
    EXPECT_EQ(parse_path_index("+12"), 12u);
    EXPECT_EQ(parse_path_index("007"), 7u);
    EXPECT_EQ(parse_path_index("18446744073709551615"), std::optional<std::size_t>(18446744073709551615u));
    for (const char* bad : {"", "+", "-", "-0", "1e2", "0x1", " 1", "1 ", "++1", "18446744073709551616"})
        EXPECT_EQ(parse_path_index(bad), std::nullopt) << bad;
}

struct SetCase {
    const char* path;
    const char* error;  // nullptr: replaced
};

// A missing item is reported as "property" on the way and as "index" at the end of a path: compare
// seriesData.9.1 with seriesData.1.9. A null on the way is not turned into an object here, unlike
// in the checked write.
TEST(DocumentPaths, SetReplacesOnlyWhatExists) {
    const SetCase cases[] = {
        {"title.visible", nullptr},
        {"seriesData.1.+2", nullptr},
        {"title.nonexistent", "no property 'nonexistent' in path 'title.nonexistent'"},
        {"seriesData.9.1", "no property '9' in path 'seriesData.9.1'"},
        {"seriesData.1.9", "no index '9' in path 'seriesData.1.9'"},
        {"seriesData.1.x", "no index 'x' in path 'seriesData.1.x'"},
        {"title.text.x", "no property 'x' in path 'title.text.x'"},
        {"seriesDataSource.x", "no property 'x' in path 'seriesDataSource.x'"},
        {"legend..colors", "bad property path 'legend..colors'"},
        {"", "bad property path ''"},
        {".title", "bad property path '.title'"},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.path);
        Json doc = *default_document_for_type("stackedBar");
        const Json before = doc;
        const Result<void> result = set_document_path(doc, c.path, Json("new"));
        if (!c.error) {
            ASSERT_TRUE(result.ok()) << result.error().message;
            EXPECT_EQ(*get_document_path(doc, c.path), "new");
        } else {
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error().code, "invalid_property");
            EXPECT_EQ(result.error().message, c.error);
            // A failing step late in the path must not leave traces of the earlier ones.
            EXPECT_EQ(doc, before);
        }
    }
}

// No type check takes place: a list gives way to an object.
TEST(DocumentPaths, SetMayChangeTheKindOfTheReplacedValue) {
    Json doc = *default_document_for_type("stackedBar");
    ASSERT_TRUE(set_document_path(doc, "legend.colors", Json{{"a", 1}}).ok());
    EXPECT_EQ(doc["legend"]["colors"], (Json{{"a", 1}}));
}

}  // namespace
}  // namespace kg::chart
