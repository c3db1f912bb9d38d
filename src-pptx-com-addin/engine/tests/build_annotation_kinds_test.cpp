// Every default chart, upright and on its side, built with each kind of
// annotation: the build succeeds and draws the kinds its chart type carries.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"

namespace kg::chart {
namespace {

struct AnnotationKindCase {
    const char* kind;     // the member of `annotations`
    const char* id_part;  // what its drawn element ids start with
    Json entries;
};

const std::vector<AnnotationKindCase>& annotation_kind_cases() {
    static const std::vector<AnnotationKindCase> cases = {
        {"differenceArrows", "annotation-d-", {{"d", {{"start", 0}, {"end", 2}}}}},
        {"cagrs", "annotation-c-", {{"c", {{"start", 0}, {"end", 2}}}}},
        {"levelArrows", "annotation-l-",
         {{"l", {{"anchorPoints", {{{"columnIndex", 0}, {"seriesIndex", 0}}, {{"columnIndex", 2}, {"seriesIndex", 0}}}}}}}},
        {"levelLines", "annotation-hll-line-h-", {{"h", {{"value", 12}}}}},
        {"shadedRegions", "shaded-region-s-", {{"s", {{"y", {{"from", 2}, {"to", 6}}}}}}},
    };
    return cases;
}

// Which kinds a chart type draws: bar-family charts every kind; bar-Mekko
// and upright line charts no CAGR arrow; areas, Mekko and scatter charts no
// arrows; pie and donut charts, without a value axis, nothing over their
// slices; shaded regions not on Mekko columns.
bool draws_kind(std::string_view type, bool horizontal, std::string_view kind) {
    const bool no_value_axis = type == "pie" || type == "donut";
    if (kind == "levelLines") return !no_value_axis;
    // Regions stand on category bands or a scatter x axis: Mekko columns
    // have neither.
    if (kind == "shadedRegions") return !no_value_axis && type != "mekko" && type != "barMekko";
    if (type == "pie" || type == "donut" || type == "scatter" || type == "bubble" || type == "mekko" ||
        type == "stackedArea" || type == "stackedArea100")
        return false;
    if (kind == "cagrs") return type != "barMekko" && !(type == "line" && !horizontal);
    return true;
}

std::set<std::string> kinds_drawn(const ChartDrawing& drawing) {
    std::set<std::string> kinds;
    for (const AnnotationKindCase& c : annotation_kind_cases())
        for (const DrawElement& e : drawing.elements)
            if (std::string_view(e.id).starts_with(c.id_part)) kinds.insert(c.kind);
    return kinds;
}

TEST(BuildAnnotationKinds, EveryChartTypeWithEveryKindBuilds) {
    static const text::OracleMeasurements kNoMeasurements;
    for (std::string_view type : default_document_type_names()) {
        for (const bool horizontal : {false, true}) {
            if (horizontal && (type == "scatter" || type == "bubble")) continue;  // drawn upright only
            Json all = *default_document_for_type(type);
            if (horizontal) all["orientation"] = "horizontal";
            std::set<std::string> expected_all;
            for (const AnnotationKindCase& c : annotation_kind_cases()) {
                SCOPED_TRACE(std::string(type) + (horizontal ? " horizontal " : " ") + c.kind);
                Json doc = *default_document_for_type(type);
                if (horizontal) doc["orientation"] = "horizontal";
                doc["annotations"][c.kind] = c.entries;
                all["annotations"][c.kind] = c.entries;
                const Result<ChartDrawing> drawing = build_chart_without_measurer(doc, kNoMeasurements);
                ASSERT_TRUE(drawing) << drawing.error().message;
                const bool drawn = draws_kind(type, horizontal, c.kind);
                EXPECT_EQ(kinds_drawn(*drawing).count(c.kind), drawn ? 1u : 0u);
                if (drawn) expected_all.insert(c.kind);
            }
            SCOPED_TRACE(std::string(type) + (horizontal ? " horizontal" : "") + " all kinds");
            const Result<ChartDrawing> drawing = build_chart_without_measurer(all, kNoMeasurements);
            ASSERT_TRUE(drawing) << drawing.error().message;
            EXPECT_EQ(kinds_drawn(*drawing), expected_all);
        }
    }
}

}  // namespace
}  // namespace kg::chart
