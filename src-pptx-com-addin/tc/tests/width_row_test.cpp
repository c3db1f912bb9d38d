/*
 * Checks the three functions that give a bar-Mekko document its width row: building the cells,
 * raising the series keys, and the insertion that uses both. Results are mostly compared as dumped
 * text, which also pins the number format and the exact key spelling.
 */
#include "src-pptx-com-addin/tc/width_row.h"

#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace kg::tc {
namespace {

TEST(WidthRow, CellsAndKeys) {
    EXPECT_EQ(width_row_cells({}).dump(), R"(["Width"])");
    EXPECT_EQ(width_row_cells({2.5, NAN, INFINITY, std::nullopt}).dump(), R"(["Width",2.5,null,null,""])");
    // Keys that are not plain unsigned numbers stay as they are. Those that are get rewritten in
    // canonical form, so "+3" becomes "4" and "007" becomes "8".
    const Json keys = Json::parse(R"({"0":"P","1":"Q","x":"R","-1":1,"":2,"1a":3,"+":4,"+3":5,"007":6,
                                      "18446744073709551615":7})");
    EXPECT_EQ(shift_series_keys(keys).dump(),
              Json::parse(R"({"1":"P","2":"Q","x":"R","-1":1,"":2,"1a":3,"+":4,"4":5,"8":6,"18446744073709551616":7})").dump());
    // "01" and "1" both become "2": the one that sorts later ("1") wins.
    EXPECT_EQ(shift_series_keys(Json::parse(R"({"01":"a","1":"b"})")).dump(), R"({"2":"b"})");
}

TEST(WidthRow, RenumbersEverySeriesReferenceOfABarMekkoDocument) {
    Json d = *chart::default_document_for_type("barMekko");
    d["seriesData"] = Json::parse(R"([["","A","B"],["Height",1,2]])");
    d["legend"]["colors"] = Json::parse(R"(["#8B0000","#FF4500"])");
    d["legend"]["itemVisibility"] = Json::parse(R"({"1":false})");
    // An index that is missing, negative or floating-point must stay untouched, and so must the
    // entry that is no object.
    d["annotations"]["levelArrows"] = Json::parse(
        R"({"tc0":{"anchorPoints":[{"columnIndex":2,"seriesIndex":0},{"columnIndex":2},{"columnIndex":1,"seriesIndex":1.0},
                                   {"columnIndex":1,"seriesIndex":-1}]},"tc1":true})");
    d["annotations"]["differenceArrows"] = Json::parse(R"({"tc0":{"startSeries":0,"endSeries":3},"tc1":{"endSeries":0}})");
    // The outer keys are not series numbers and stay; the keys one level down are.
    d["barMekko"]["overrides"] = Json::parse(R"({"2":{"0":{"color":"#111111"},"x":{}},"3":true})");
    insert_width_row(d, {3.0, std::nullopt});
    EXPECT_EQ(d["seriesData"].dump(), R"([["","A","B"],["Width",3.0,""],["Height",1,2]])");
    // The first colour is doubled, so the height series keeps #8B0000 after moving from 0 to 1.
    EXPECT_EQ(d["legend"]["colors"].dump(), R"(["#8B0000","#8B0000","#FF4500"])");
    EXPECT_EQ(d["legend"]["itemVisibility"].dump(), R"({"0":false,"2":false})");
    ASSERT_TRUE(d["annotations"]["dataLabels"]["visible"].is_array());
    EXPECT_EQ(d["annotations"]["dataLabels"]["visible"][0], false);
    EXPECT_EQ(d["annotations"]["levelArrows"].dump(),
              Json::parse(R"({"tc0":{"anchorPoints":[{"columnIndex":2,"seriesIndex":1},{"columnIndex":2},
                                     {"columnIndex":1,"seriesIndex":1.0},{"columnIndex":1,"seriesIndex":-1}]},"tc1":true})")
                  .dump());
    EXPECT_EQ(d["annotations"]["differenceArrows"].dump(), R"({"tc0":{"endSeries":4,"startSeries":1},"tc1":{"endSeries":1}})");
    EXPECT_EQ(d["barMekko"]["overrides"].dump(), R"({"2":{"1":{"color":"#111111"},"x":{}},"3":true})");
    // A sparse document: the empty colour list gains a null, the single visibility flag stays a
    // flag, and the absent arrows and overrides are not created.
    Json empty = Json::parse(R"({"seriesData":[[""]],"legend":{"colors":[]},"annotations":{"dataLabels":{"visible":true}}})");
    insert_width_row(empty, {});
    EXPECT_EQ(empty.dump(), R"({"annotations":{"dataLabels":{"visible":true}},"legend":{"colors":[null],"itemVisibility":{"0":false}},"seriesData":[[""],["Width"]]})");
}

}  // namespace
}  // namespace kg::tc
