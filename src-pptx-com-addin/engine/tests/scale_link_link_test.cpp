/*
 * Covers the life of the scaleLink object in a chart document: reading its id and range, writing
 * and removing it, and merging the ranges of several charts into one. Reading is strict and yields
 * nothing for input it cannot use. Writing replaces the object as a whole. Merging takes the
 * outermost ends and the largest interval, then moves the ends outwards to multiples of that
 * interval.
 */
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace kg::chart {
namespace {

// The range goes in as given, so tests can also pass malformed ones.
Json linked(Json range) { return Json{{"chartType", "stackedBar"}, {"scaleLink", {{"id", "a"}, {"range", range}}}}; }

TEST(ScaleLinkRead, IdAndRange) {
    Json doc = linked({{"min", 0}, {"max", 100}, {"interval", 20}});
    EXPECT_EQ(scale_link_id(doc), "a");
    EXPECT_EQ(read_scale_link_range(doc), (ScaleLinkRange{0, 100, 20}));
    // Signed, unsigned and fractional JSON numbers are all accepted and compared as doubles.
    EXPECT_EQ(read_scale_link_range(linked({{"min", -2.5}, {"max", 7u}, {"interval", 0.5}})),
              (ScaleLinkRange{-2.5, 7, 0.5}));
}

TEST(ScaleLinkRead, UnusableRangesReadAsNone) {
    // One flaw per entry: an empty or reversed span, an interval that is zero, negative or absent,
    // a number written as text, an infinite end, and a range that is not an object. A single flaw
    // discards the whole range.
    for (const Json& range : {Json{{"min", 5}, {"max", 5}, {"interval", 1}},
                              Json{{"min", 6}, {"max", 5}, {"interval", 1}},
                              Json{{"min", 0}, {"max", 100}, {"interval", 0}},
                              Json{{"min", 0}, {"max", 100}, {"interval", -5}},
                              Json{{"min", 0}, {"max", 100}},
                              Json{{"min", "0"}, {"max", 100}, {"interval", 20}},
                              Json{{"min", 0}, {"max", INFINITY}, {"interval", 20}},
                              Json(nullptr), Json::array({0, 100, 20})}) {
        EXPECT_FALSE(read_scale_link_range(linked(range))) << range.dump();
    }
    // `interval` beside `range` instead of inside it.
    Json beside{{"scaleLink", {{"id", "a"}, {"interval", 20}, {"range", {{"min", 0}, {"max", 100}}}}}};
    EXPECT_FALSE(read_scale_link_range(beside));
    EXPECT_FALSE(scale_link_id(Json{{"scaleLink", {{"id", 7}}}}));
    // A document that is not an object has no link; reading it must not throw.
    EXPECT_FALSE(scale_link_id(Json::array()));
    EXPECT_FALSE(read_scale_link_range(Json("text")));
}

TEST(ScaleLinkWrite, WritesTheWholeObjectSorted) {
    Json doc{{"chartType", "stackedBar"}, {"scaleLink", {{"id", "old"}, {"extra", true}}}};
    // The old id and the extra key disappear because the object is replaced, not merged. The
    // integers come out as 20.0 and so on, since the range holds doubles.
    write_scale_link(doc, "b", {-20, 100, 20});
    EXPECT_EQ(dump_compact(doc["scaleLink"]),
              R"({"id":"b","range":{"interval":20.0,"max":100.0,"min":-20.0}})");
    // JSON has no text for NaN or infinity, so the dump shows null for both.
    write_scale_link(doc, "b", {NAN, INFINITY, 5});
    EXPECT_EQ(dump_compact(doc["scaleLink"]["range"]), R"({"interval":5.0,"max":null,"min":null})");
    // A document that is not an object is left as it was.
    Json not_object = Json::array();
    write_scale_link(not_object, "b", {0, 1, 1});
    EXPECT_EQ(not_object, Json::array());
}

TEST(ScaleLinkWrite, RemoveAndCopyWithoutRange) {
    Json doc = linked({{"min", 0}, {"max", 100}, {"interval", 20}});
    Json copy = document_without_link_range(doc);
    EXPECT_EQ(dump_compact(copy["scaleLink"]), R"({"id":"a"})");
    EXPECT_TRUE(doc["scaleLink"].contains("range"));  // the original is untouched
    remove_scale_link(doc);
    EXPECT_FALSE(doc.contains("scaleLink"));
    remove_scale_link(doc);  // absent: nothing happens
    Json odd{{"scaleLink", 3}};
    // A scaleLink that is not an object has no range to drop, so the copy equals the source.
    EXPECT_EQ(document_without_link_range(odd), odd);
}

TEST(CombineLinkedRanges, SnapsEndsToTheLargestInterval) {
    std::vector<ScaleLinkRange> two{{0, 95, 20}, {-12, 40, 10}};
    // The lowest start is -12, the highest end 95 and the largest interval 20. -12 goes down to
    // -20 and 95 goes up to 100.
    EXPECT_EQ(combine_linked_ranges(two), (ScaleLinkRange{-20, 100, 20}));
    std::vector<ScaleLinkRange> same{{0, 100, 20}, {0, 100, 20}};
    EXPECT_EQ(combine_linked_ranges(same), (ScaleLinkRange{0, 100, 20}));
    // An end within 1e-6 of a multiple is kept exactly, not snapped.
    std::vector<ScaleLinkRange> near{{40.0000001, 100, 20}};
    EXPECT_EQ(combine_linked_ranges(near)->min, 40.0000001);
    // Snapped ends are brought to 10 decimals.
    std::vector<ScaleLinkRange> tenths{{0.05, 0.25, 0.1}};
    // 0.05 goes down to 0 and 0.25 up to three steps of 0.1, which is 0.30000000000000004 in
    // doubles until it is rounded to 0.3.
    EXPECT_EQ(combine_linked_ranges(tenths), (ScaleLinkRange{0, 0.3, 0.1}));
}

TEST(CombineLinkedRanges, NothingToCombine) {
    EXPECT_FALSE(combine_linked_ranges({}));
    // An interval that is zero, negative or NaN does not count, and without a usable one the ends
    // cannot be snapped.
    std::vector<ScaleLinkRange> no_interval{{0, 10, 0}, {0, 20, -1}, {0, 5, NAN}};
    EXPECT_FALSE(combine_linked_ranges(no_interval));
    // Undefined values are passed over.
    std::vector<ScaleLinkRange> partly{{NAN, 95, NAN}, {-12, NAN, 10}};
    // Values are skipped one by one, not range by range: the first range still supplies its end of
    // 95, the second its start of -12 and the interval of 10.
    EXPECT_EQ(combine_linked_ranges(partly), (ScaleLinkRange{-20, 100, 10}));
}

}  // namespace
}  // namespace kg::chart
