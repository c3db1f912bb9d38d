// Guarded path writes: which paths each family takes, the kinds of value it
// accepts, the keys it may add, and its error texts (automation callers see
// them verbatim).
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/writes/guarded_writes.h"

namespace kg::addin::overlay {
namespace {

// Parsed anew on each call, so one test's writes never reach another. The gaps matter as much as
// the content: there is no sizeKey, no right axis, no scatter and no mekko, and both arrays hold
// exactly two entries.
Json doc() {
    return Json::parse(R"({
        "legend": {"position": "bottom"},
        "axes": {"left": {"labels": {"fontSize": 12}}},
        "annotations": {"cagrs": {"c1": {"start": 0}},
                        "levelArrows": {"a": {"anchorPoints": [{}, {"columnIndex": 1}]}}},
        "bar": {"series": [{}, {}]}
    })");
}

// A result of nullopt means the value was written; otherwise the text says why not. The value's
// kind is checked before the document: sizeKey.outsideChart given 1 reports the wrong kind, and
// the missing sizeKey is reported only once the value is a boolean.
TEST(GuardedWrites, DockFields) {
    Json d = doc();
    EXPECT_EQ(write_dock_field(d, "legend.x", 12), std::nullopt);
    EXPECT_EQ(d["legend"]["x"], 12);
    EXPECT_EQ(write_dock_field(d, "legend.x", "12"), "legend.x takes a number");
    EXPECT_EQ(write_dock_field(d, "legend.position", 1), "legend.position takes a string");
    EXPECT_EQ(write_dock_field(d, "sizeKey.outsideChart", 1), "sizeKey.outsideChart takes a boolean");
    EXPECT_EQ(write_dock_field(d, "sizeKey.outsideChart", true), "the chart document has no sizeKey");
    EXPECT_EQ(write_dock_field(d, "legend.x.y", 1), "legend.x.y is not a dock field");
    EXPECT_FALSE(is_dock_field_path("legend"));
}

TEST(GuardedWrites, CustomBounds) {
    Json d = doc();
    EXPECT_EQ(write_custom_bound(d, "axes.left.labels.customMax", nullptr), std::nullopt);
    // Null is a stored value here, not a removal. The key's presence has to be checked before the
    // next line, because operator[] on a mutable Json object inserts a null for a missing key and
    // is_null would then pass regardless.
    EXPECT_TRUE(d["axes"]["left"]["labels"].contains("customMax"));
    EXPECT_TRUE(d["axes"]["left"]["labels"]["customMax"].is_null());
    EXPECT_EQ(write_custom_bound(d, "axes.left.labels.customMin", 5), std::nullopt);
    EXPECT_EQ(d["axes"]["left"]["labels"]["customMin"], 5);
    EXPECT_EQ(write_custom_bound(d, "axes.left.labels.customMax", "5"), "axes.left.labels.customMax takes a number or null");
    // Infinity is a double but is still refused, with the same text as a string.
    EXPECT_EQ(write_custom_bound(d, "axes.left.labels.customMax", std::numeric_limits<double>::infinity()),
              "axes.left.labels.customMax takes a number or null");
    // An unknown axis name fails as a path, while "right" is a valid path that fails because the
    // document has no such object; the write does not create it.
    EXPECT_EQ(write_custom_bound(d, "axes.middle.labels.customMax", 1), "not a custom bound: 'axes.middle.labels.customMax'");
    EXPECT_EQ(write_custom_bound(d, "axes.right.labels.customMax", 1), "no object 'axes.right.labels'");
}

// Whole-number fields refuse both fractions and negatives, while offsets take either. Null is
// accepted for startSeries but not for endYOffset. Keys such as seriesIndex may be added to an
// existing entry, but an unknown annotation id like c9 is not created.
TEST(GuardedWrites, AnnotationDragFields) {
    struct Case {
        std::string_view path;
        Json value;
        std::optional<std::string> error;
    } cases[] = {
        {"annotations.cagrs.c1.startYOffset", -3.5, std::nullopt},
        {"annotations.cagrs.c1.start", 2.5, "annotations.cagrs.c1.start takes a whole number"},
        {"annotations.cagrs.c1.start", -1, "annotations.cagrs.c1.start takes a whole number"},
        {"annotations.cagrs.c1.start", 2, std::nullopt},
        {"annotations.cagrs.c1.startSeries", nullptr, std::nullopt},
        {"annotations.cagrs.c1.endYOffset", nullptr, "annotations.cagrs.c1.endYOffset takes a number"},
        {"annotations.cagrs..start", 1, "not an annotation drag field: 'annotations.cagrs..start'"},
        {"annotations.levelArrows.a.anchorPoints.1.seriesIndex", 0, std::nullopt},
        {"annotations.levelArrows.a.anchorPoints.2.seriesIndex", 0,
         "not an annotation drag field: 'annotations.levelArrows.a.anchorPoints.2.seriesIndex'"},
        {"annotations.cagrs.c9.start", 1, "no property 'c9' in path 'annotations.cagrs.c9.start'"},
    };
    for (const Case& c : cases) {
        // A new document per case keeps an earlier accepted write from changing what a later path
        // finds.
        Json d = doc();
        EXPECT_EQ(write_annotation_drag_field(d, c.path, c.value), c.error) << c.path;
    }
}

TEST(GuardedWrites, LabelPlacementsGrowOnlyWhereTheyMay) {
    Json d = doc();
    // The array has two series, so writing to index 5 extends it to six. Under overrides the "2"
    // is an object key, not an array position.
    EXPECT_EQ(write_label_placement(d, "bar.series.5.overrides.2.dataLabel.manualPlacement", Json{{"dx", 1}}), std::nullopt);
    EXPECT_EQ(d["bar"]["series"].size(), 6u);
    EXPECT_EQ(d["bar"]["series"][5]["overrides"]["2"]["dataLabel"]["manualPlacement"]["dx"], 1);
    // Growth is bounded: index 1000 is reported as a missing property instead of padding the array
    // up to it.
    EXPECT_EQ(write_label_placement(d, "bar.series.1000.overrides.2.dataLabel.manualPlacement", 1),
              "no property '1000' in path 'bar.series.1000.overrides.2.dataLabel.manualPlacement'");
    // Here even the top-level "scatter" object is absent and gets built along the way, whereas the
    // mekko path below fails at its first missing key.
    EXPECT_EQ(write_label_placement(d, "scatter.dataLabels.overrides.7.manualPlacement", 1), std::nullopt);
    EXPECT_EQ(d["scatter"]["dataLabels"]["overrides"]["7"]["manualPlacement"], 1);
    EXPECT_TRUE(is_label_placement_path("waterfall.overrides.0.total.dataLabel.manualPlacement"));
    EXPECT_FALSE(is_label_placement_path("waterfall.overrides.0.totals.dataLabel.manualPlacement"));
    // Being a placement path and being allowed to grow are separate questions, so the two
    // predicates are checked on their own.
    EXPECT_TRUE(is_growing_label_placement_path("line.dataLabels.overrides.1.2.manualPlacement"));
    EXPECT_FALSE(is_growing_label_placement_path("directLabels.overrides.1.manualPlacement"));
    EXPECT_EQ(write_label_placement(d, "mekko.overrides.0.0.dataLabel.manualPlacement", 1),
              "no property 'mekko' in path 'mekko.overrides.0.0.dataLabel.manualPlacement'");
}

// This entry point returns a plain bool without an error text. legend.position already exists,
// whereas customMax is a new key that the guarded families permit; "nothing" belongs to none of
// them, and legend.x refuses a string.
TEST(GuardedWrites, APlainWriteFirstThenTheGuardedOne) {
    Json d = doc();
    EXPECT_TRUE(write_with_guards(d, "legend.position", "top"));
    EXPECT_TRUE(write_with_guards(d, "axes.left.labels.customMax", 50));
    EXPECT_EQ(d["axes"]["left"]["labels"]["customMax"], 50);
    EXPECT_FALSE(write_with_guards(d, "axes.left.labels.nothing", 1));
    EXPECT_FALSE(write_with_guards(d, "legend.x", "left"));
}

}  // namespace
}  // namespace kg::addin::overlay
