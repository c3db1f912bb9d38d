// The arrow annotation a drawn element id names: its key among the
// document's arrows, longest first.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/document/annotation_parts.h"

namespace kg::chart {
namespace {

Json parsed(const char* text) { return Json::parse(text); }

TEST(AnnotationParts, ArrowAnnotationParts) {
    const Json doc = parsed(R"({"annotations": {"cagrs": {"a": {}, "a1": {}}, "levelArrows": {"n": 3},
                                    "differenceArrows": {"d": {"from": 1}}}})");
    struct Case { const char* id; bool want; };
    const Case cases[] = {
        {"annotation-a1-line", true},  {"annotation-a1", false},  {"annotation-a-label", true},
        {"annotation-a12-line", false}, {"annotation-d-", true},  {"annotation-n-line", false},
        {"annotation-", false},         {"annotationX-a-line", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_arrow_annotation_part(doc, c.id), c.want) << c.id;
    EXPECT_FALSE(is_arrow_annotation_part(parsed(R"({"annotations": []})"), "annotation-a-line"));
    EXPECT_FALSE(is_arrow_annotation_part(parsed("null"), "annotation-a-line"));
    // The key of the arrow: the longest that matches, dashes in keys and
    // part names alike.
    const Json dashed = parsed(R"({"annotations": {"cagrs": {"a": {}}, "differenceArrows": {"a-b": {}}}})");
    for (const auto& [id, want] : {std::pair{"annotation-a-b-text-percentage", "a-b"}, std::pair{"annotation-a-line", "a"},
                                   std::pair{"annotation-a-text-label", "a"}}) {
        std::string key;
        EXPECT_TRUE(is_arrow_annotation_part(dashed, id, &key)) << id;
        EXPECT_EQ(key, want) << id;
    }
}

}  // namespace
}  // namespace kg::chart
