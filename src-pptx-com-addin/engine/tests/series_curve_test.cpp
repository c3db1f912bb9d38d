// Series curve paths: straight, basis, cardinal, Catmull-Rom and monotone
// curves flattened into line-tos.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/document/checked_write.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/series/curve_path.h"
#include "src-pptx-com-addin/engine/series/monotone_curve.h"

namespace kg::chart {
namespace {

// Starts from an empty path, so the sizes the tests expect include the opening command for the
// first point.
std::vector<PathCommand> series_curve_of(const std::vector<CurvePoint>& points, CurveKind kind,
                                  std::optional<double> parameter = std::nullopt,
                                  PathStart start = PathStart::MoveTo) {
    std::vector<PathCommand> path;
    append_curve_path(path, points, CurveSpec{kind, parameter}, start);
    return path;
}

// Demands a line-to, so it fails on the move-to at index 0. The tolerance is absolute, 1e-9 in
// both coordinates.
void expect_curve_point(const PathCommand& c, double x, double y) {
    EXPECT_EQ(c.verb, PathVerb::LineTo);
    EXPECT_NEAR(c.a, x, 1e-9);
    EXPECT_NEAR(c.b, y, 1e-9);
}

// x rises throughout while y turns at the middle point, so a monotone curve can be built along x
// but not along y.
const std::vector<CurvePoint> kCurvePeak{{0, 0}, {10, 10}, {20, 0}};

// A cubic at t = 0.5 weighs its end points and controls 1, 3, 3, 1 over 8. The first interval's y
// is therefore (0 + 3 x 5 + 3 x 10 + 10) / 8 = 6.875.
TEST(SeriesCurveMonotone, ThreePointsGiveTwentyFourLineTos) {
    std::vector<PathCommand> path{PathCommand::move_to(0, 0)};
    ASSERT_TRUE(append_monotone_curve(path, kCurvePeak));
    // The caller's move-to plus 12 line-tos per interval: 1 + 2 x 12. Input point k thus sits at
    // path[12 * k], and path[6] is the middle of the first interval.
    ASSERT_EQ(path.size(), 25u);
    // Through the middle point, flat at the peak: never above it.
    expect_curve_point(path[12], 10, 10);
    expect_curve_point(path[24], 20, 0);
    // Halfway along the first interval: controls (10/3, 5) and (20/3, 10).
    expect_curve_point(path[6], 5, 6.875);
    for (const PathCommand& c : path) EXPECT_LE(c.b, 10.0);
}

TEST(SeriesCurveMonotone, AxisChoiceAndRefusal) {
    struct Case {
        const char* name;
        std::vector<CurvePoint> points;
        // The expected return value, which also decides the expected path length below.
        bool drawn;
    };
    // x is preferred when it strictly rises or falls, and y is used when x does not. The overflow
    // row has strictly rising x, but its slope 1e100 / 1e-300 = 1e400 is beyond the range of a
    // double, so the curve is refused.
    const Case cases[] = {
        {"decreasing x", {{20, 0}, {10, 10}, {0, 0}}, true},
        {"repeated x, increasing y: along y", {{0, 0}, {0, 10}, {5, 20}}, true},
        {"neither way", {{0, 0}, {10, 10}, {5, 0}}, false},
        {"repeated x and y", {{0, 0}, {0, 0}, {5, 5}}, false},
        {"NaN in x, y increasing: no finite tangent", {{0, 0}, {NAN, 1}, {5, 5}}, false},
        {"NaN in both", {{0, 0}, {NAN, NAN}, {5, 5}}, false},
        {"two points", {{0, 0}, {5, 5}}, false},
        {"slopes overflow", {{0, 0}, {1e-300, 1e100}, {2e-300, 0}}, false},
    };
    for (const Case& c : cases) {
        std::vector<PathCommand> path{PathCommand::move_to(c.points[0].x, c.points[0].y)};
        EXPECT_EQ(append_monotone_curve(path, c.points), c.drawn) << c.name;
        // A refusal has to leave just the seeded move-to. A partly written curve would corrupt the
        // path for a caller that then draws straight lines instead.
        EXPECT_EQ(path.size(), c.drawn ? 1 + 12 * (c.points.size() - 1) : 1u) << c.name;
    }
    // Along y the curve ends on the points with x and y in place.
    std::vector<PathCommand> path{PathCommand::move_to(0, 0)};
    // With x repeated, the curve is computed with the two coordinates exchanged. Checking both
    // coordinates at the points catches a result that was not swapped back.
    ASSERT_TRUE(append_monotone_curve(path, std::vector<CurvePoint>{{0, 0}, {0, 10}, {5, 20}}));
    expect_curve_point(path[12], 0, 10);
    expect_curve_point(path[24], 5, 20);
}

TEST(SeriesCurveMonotone, TangentLimits) {
    // Equal slopes with equal intervals keep the tangent: a straight line.
    std::vector<PathCommand> straight{PathCommand::move_to(0, 0)};
    ASSERT_TRUE(append_monotone_curve(straight, std::vector<CurvePoint>{{0, 0}, {10, 10}, {20, 20}}));
    for (const PathCommand& c : straight) EXPECT_NEAR(c.a, c.b, 1e-12);
    // A flat middle interval stays flat at both ends.
    std::vector<PathCommand> flat{PathCommand::move_to(0, 0)};
    ASSERT_TRUE(append_monotone_curve(flat, std::vector<CurvePoint>{{0, 0}, {10, 5}, {20, 5}, {30, 10}}));
    // Indices 13 to 24 are the 12 line-tos of the second interval, from (10, 5) to (20, 5). A
    // nonzero tangent at either end would push the curve off 5 between them.
    for (std::size_t i = 13; i <= 24; ++i) EXPECT_DOUBLE_EQ(flat[i].b, 5.0) << i;
}

TEST(SeriesCurvePath, CommandCountsByKind) {
    // Neither x (0, 10, 5) nor y (0, 10, 0) keeps one direction, so the monotone curve declines
    // these points and the cardinal kind has to use its own spline.
    const std::vector<CurvePoint> three{{0, 0}, {10, 10}, {5, 0}};
    struct Case {
        const char* name;
        std::vector<CurvePoint> points;
        CurveKind kind;
        std::optional<double> parameter;
        std::size_t commands;
    };
    // Splines over three points take 1 + 2 x 12 = 25 commands. Basis takes 27, because a line
    // leads into the spline and another runs from its end to the last point. A tension of 1 or
    // more gives straight lines, as do two points for the kinds listed here.
    const Case cases[] = {
        {"no points", {}, CurveKind::Basis, std::nullopt, 0},
        {"one point", {{1, 2}}, CurveKind::Cardinal, std::nullopt, 1},
        {"two points, basis", {{0, 0}, {5, 5}}, CurveKind::Basis, std::nullopt, 2},
        {"two points, catmullRom", {{0, 0}, {5, 5}}, CurveKind::CatmullRom, std::nullopt, 2},
        {"two points, monotone", {{0, 0}, {5, 5}}, CurveKind::Monotone, std::nullopt, 2},
        {"straight", three, CurveKind::Straight, std::nullopt, 3},
        {"basis", three, CurveKind::Basis, std::nullopt, 27},
        {"cardinal at tension 1", three, CurveKind::Cardinal, 1.0, 3},
        {"cardinal at tension 3", three, CurveKind::Cardinal, 3.0, 3},
        {"cardinal spline", three, CurveKind::Cardinal, 0.85, 25},
        {"catmullRom", three, CurveKind::CatmullRom, std::nullopt, 25},
        {"monotone declined: straight", three, CurveKind::Monotone, std::nullopt, 3},
        {"monotone", kCurvePeak, CurveKind::Monotone, std::nullopt, 25},
    };
    for (const Case& c : cases) EXPECT_EQ(series_curve_of(c.points, c.kind, c.parameter).size(), c.commands) << c.name;

    // With PathStart::LineTo the first point is joined to what the path already holds instead of
    // opening a new subpath; only the first verb changes here.
    const auto continued = series_curve_of(kCurvePeak, CurveKind::Straight, std::nullopt, PathStart::LineTo);
    EXPECT_EQ(continued.front().verb, PathVerb::LineTo);
}

// An interval adds three line-tos: across to the middle x at the old value, up or down to the new
// value, then on to the point. From x = 10 to x = 30 the jump is at 20. Three points give 1 + 2 x
// 3 = 7 commands.
TEST(SeriesCurvePath, StepHoldsEachValueHalfWayToItsNeighbours) {
    const auto path = series_curve_of({{0, 0}, {10, 10}, {30, 4}}, CurveKind::Step);
    ASSERT_EQ(path.size(), 7u);
    EXPECT_EQ(path[0].verb, PathVerb::MoveTo);
    const double expected[][2] = {{5, 0}, {5, 10}, {10, 10}, {20, 10}, {20, 4}, {30, 4}};
    for (std::size_t i = 0; i < 6; ++i) expect_curve_point(path[i + 1], expected[i][0], expected[i][1]);
    // Two points still get the full step, 1 + 3 commands, not a single straight line.
    EXPECT_EQ(series_curve_of({{0, 0}, {8, 2}}, CurveKind::Step).size(), 4u);
}

TEST(SeriesCurvePath, CurveTypeNames) {
    EXPECT_EQ(curve_kind_from_text("basis"), CurveKind::Basis);
    EXPECT_EQ(curve_kind_from_text("cardinal"), CurveKind::Cardinal);
    EXPECT_EQ(curve_kind_from_text("catmullRom"), CurveKind::CatmullRom);
    EXPECT_EQ(curve_kind_from_text("monotone"), CurveKind::Monotone);
    EXPECT_EQ(curve_kind_from_text("step"), CurveKind::Step);
    // Matching is case-sensitive, and text that matches no other kind falls back to straight, as
    // do "linear", the empty string and a missing value.
    for (const char* straight : {"linear", "Step", "Cardinal", "BASIS", ""})
        EXPECT_EQ(curve_kind_from_text(straight), CurveKind::Straight) << straight;
    EXPECT_EQ(curve_kind_from_text(std::nullopt), CurveKind::Straight);
}

// The schema is stricter than curve_kind_from_text: a wrongly cased "catmullrom" is refused here,
// whereas the lookup has a straight fallback for unmatched text.
TEST(SeriesCurvePath, SchemaTakesEveryCurveTypeName) {
    // Stored documents keep "linear" and "step"; "catmullRom" is drawn, so
    // documents may hold it.
    for (const char* path : {"line.curveType", "area.curveType"}) {
        for (const char* name : {"linear", "cardinal", "step", "basis", "monotone", "catmullRom"}) {
            // A fresh document for each name keeps one check from influencing the next.
            Json doc = *default_document_for_type("stackedArea");
            EXPECT_TRUE(check_document_value(doc, path, name).ok()) << path << " " << name;
        }
        Json doc = *default_document_for_type("line");
        EXPECT_FALSE(check_document_value(doc, path, "catmullrom").ok()) << path;
    }
}

// A basis curve is pulled toward the middle point without reaching it: at the join y is (0 + 4 x
// 12 + 0) / 6 = 8, not 12. The spline itself ends at (11, 2), so the closing line-to is what
// brings the path to the last point.
TEST(SeriesCurvePath, BasisOverThreePoints) {
    const auto path = series_curve_of({{0, 0}, {6, 12}, {12, 0}}, CurveKind::Basis);
    ASSERT_EQ(path.size(), 27u);
    EXPECT_EQ(path[0], PathCommand::move_to(0, 0));
    expect_curve_point(path[1], 1, 2);     // (5 p0 + p1) / 6
    expect_curve_point(path[13], 6, 8);    // (p0 + 4 p1 + p2) / 6
    expect_curve_point(path[25], 11, 2);   // (p1 + 5 p2) / 6
    expect_curve_point(path[26], 12, 0);
}

TEST(SeriesCurvePath, CardinalSplineWhereMonotoneDeclines) {
    // The second control is p1 - k (p2 - p0), with k = (1 - tension) / 6. At 0.85 its x is 10 -
    // 0.025 x 5 = 9.875, and the midpoint x is (3 x 9.875 + 10) / 8 = 4.953125.
    const std::vector<CurvePoint> points{{0, 0}, {10, 10}, {5, 0}};
    // Tension 0.85: k = 0.025, first segment controls (0, 0) and (9.875, 10).
    expect_curve_point(series_curve_of(points, CurveKind::Cardinal, 0.85)[6], 4.953125, 5);
    // No tension: k = 1/6, second control (9 1/6, 10).
    expect_curve_point(series_curve_of(points, CurveKind::Cardinal)[6], 4.6875, 5);
    // Monotone points take the monotone curve under "cardinal".
    EXPECT_EQ(series_curve_of(kCurvePeak, CurveKind::Cardinal, 0.85), series_curve_of(kCurvePeak, CurveKind::Monotone));
}

TEST(SeriesCurvePath, CatmullRomGuards) {
    const std::vector<CurvePoint> points{{0, 0}, {10, 10}, {5, 0}, {20, 4}};
    // An exponent of 0 gives the same curve as 0.5, while the next check shows that 1 really
    // changes the shape.
    EXPECT_EQ(series_curve_of(points, CurveKind::CatmullRom, 0.0), series_curve_of(points, CurveKind::CatmullRom, 0.5));
    EXPECT_NE(series_curve_of(points, CurveKind::CatmullRom, 1.0), series_curve_of(points, CurveKind::CatmullRom, 0.5));
    // Coincident neighbours and extreme exponents or tensions stay finite.
    const std::vector<CurvePoint> doubled{{0, 0}, {0, 0}, {10, 5}, {10, 5}, {20, 0}};
    // Neighbouring slopes here are about 1e400 in size, which overflows to infinity in a double,
    // so a kind that divides by the x distance has to notice and fall back.
    const std::vector<CurvePoint> steep{{0, 0}, {1e-300, 1e100}, {2e-300, 0}, {3e-300, 1e100}};
    // The parameter goes to all four kinds, including those for which it has no meaning, and both
    // signs of a huge value are tried.
    for (double parameter : {0.5, 1e100, -1e100, 1e-300}) {
        for (CurveKind kind : {CurveKind::CatmullRom, CurveKind::Cardinal, CurveKind::Monotone, CurveKind::Basis}) {
            for (const auto& pts : {points, doubled, steep}) {
                const auto path = series_curve_of(pts, kind, parameter);
                EXPECT_TRUE(std::all_of(path.begin(), path.end(),
                                        [](const PathCommand& c) { return std::isfinite(c.a) && std::isfinite(c.b); }))
                    << parameter;
                // Whatever fallback was taken, the path still has to end with a line-to on the
                // last input point.
                expect_curve_point(path.back(), pts.back().x, pts.back().y);
            }
        }
    }
}

}  // namespace
}  // namespace kg::chart
