/*
 * Checks how add_freeform_shape turns a path into a host freeform. A straight outline goes through
 * one AddPolyline call, whose result is kept only if its frame matches the points; curves, and
 * polylines whose frame is off, are built node by node with BuildFreeform. The tests tell the two
 * routes apart by the counts of host calls and compare the resulting nodes. One test also saves
 * the slide and reads it back, to show that curves survive in the file.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/render_fixture.h"
#include "src-pptx-com-addin/src/render/add_shape.h"
#include "formats/opc/package.h"
#include "sim/ppt/pptx/pptx.h"

namespace kg::addin {
namespace {

class Freeform : public testing::RenderSlide {
protected:
    // Clears the call counts after fetching Shapes, so that each test sees only the calls of its
    // latest add(). The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    ComResult<ComPtr<platform::com::IDispatch>> add(const std::vector<PathSegment>& path) {
        auto shapes = dispatch_get_object(slide_obj.get(), "Shapes");
        EXPECT_TRUE(shapes.ok());
        app->clear_calls();
        return add_freeform_shape(shapes->get(), path);
    }
};

TEST_F(Freeform, ClosedTriangleIsOnePolyline) {
    auto r = add({{plan::kPathMove, 10, 10}, {plan::kPathLine, 50, 10}, {plan::kPathLine, 30, 40}, {plan::kPathClose}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(calls_of("Shapes.AddPolyline"), 1u);
    EXPECT_EQ(calls_of("Shapes.BuildFreeform"), 0u);
    const auto& s = slide->shapes[0];
    // The close adds the starting point again as a fourth node.
    EXPECT_EQ(s->nodes, (std::vector<std::pair<float, float>>{{10, 10}, {50, 10}, {30, 40}, {10, 10}}));
    EXPECT_EQ(s->left, 10);
    // The frame spans the points: x from 10 to 50, y from 10 to 40.
    EXPECT_EQ(s->width, 40);
    EXPECT_EQ(s->height, 30);
}

TEST_F(Freeform, CurvesAndShortPathsAreBuiltNodeByNode) {
    // A quadratic curve anywhere: straight to BuildFreeform, traced by the
    // cubic with control points at two thirds towards the quad's control.
    auto r = add({{plan::kPathMove, 0, 0}, {plan::kPathLine, 30, 0}, {plan::kPathCurve, 30, 30, 0, 30}, {plan::kPathClose}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(calls_of("Shapes.AddPolyline"), 0u);
    // One call each for the line, the curve and the closing line; the move only sets where the
    // builder starts.
    EXPECT_EQ(calls_of("FreeformBuilder.AddNodes"), 3u);
    // The curve runs from (30, 0) to (0, 30) with its control at (30, 30). Two thirds of the way
    // from the start to the control is (30, 20), and from the end to the control (20, 30).
    EXPECT_EQ(slide->shapes[0]->nodes[2], (std::pair<float, float>{30, 20}));
    EXPECT_EQ(slide->shapes[0]->nodes[3], (std::pair<float, float>{20, 30}));
    EXPECT_EQ(slide->shapes[0]->node_segments, (std::vector<std::uint8_t>{0, 0, 1, 1, 1, 0}))
        << "the curve's control points and end stay curve nodes";
    // A path that starts with a line starts at (0, 0); its point is not used.
    auto line_first = add({{plan::kPathLine, 99, 99}, {plan::kPathLine, 10, 0}, {plan::kPathLine, 10, 10}});
    ASSERT_TRUE(line_first.ok());
    EXPECT_EQ(slide->shapes[1]->nodes.front(), (std::pair<float, float>{0, 0}));
    // Nodes at (0, 0), (10, 0) and (10, 10) span 10; had the point (99, 99) been used, the frame
    // would be far wider.
    EXPECT_EQ(slide->shapes[1]->width, 10);
    // One segment: BuildFreeform and ConvertToShape, no node.
    auto single = add({{plan::kPathMove, 5, 5}});
    EXPECT_EQ(calls_of("Shapes.BuildFreeform"), 1u);
    EXPECT_EQ(calls_of("FreeformBuilder.AddNodes"), 0u);
    EXPECT_EQ(calls_of("FreeformBuilder.ConvertToShape"), 1u);
    EXPECT_FALSE(single.ok()) << "the host refuses a freeform of one node";
}

TEST_F(Freeform, CurvesReachTheFileAsCubicCurves) {
    // A quarter circle of radius 40 closed through its centre, as a pie
    // slice is drawn: the saved slide holds one cubicBezTo with the curve's
    // two control points and end, and reads back as the same nodes.
    ASSERT_TRUE(add({{plan::kPathMove, 0, 0}, {plan::kPathLine, 40, 0}, {plan::kPathCurve, 40, 40, 0, 40}, {plan::kPathClose}}).ok());
    // A copy of the built shape, to compare with what is read back from the file.
    const sim::ppt::Shape built = *slide->shapes[0];
    auto bytes = sim::ppt::write_pptx(*pres);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto pkg = formats::opc::read_package(*bytes);
    ASSERT_TRUE(pkg.ok());
    const std::string& xml = pkg->part("/ppt/slides/slide1.xml")->data;
    const std::size_t at = xml.find("<a:cubicBezTo>");
    ASSERT_NE(at, std::string::npos) << xml;
    // The file counts 12,700 units to a point: 40 pt is 508000, and two thirds of 40 pt, about
    // 26.67, is 338667.
    EXPECT_EQ(xml.substr(at, xml.find("</a:cubicBezTo>") - at),
              "<a:cubicBezTo><a:pt x=\"508000\" y=\"338667\"/><a:pt x=\"338667\" y=\"508000\"/>"
              "<a:pt x=\"0\" y=\"508000\"/>");
    EXPECT_EQ(xml.find("<a:lnTo><a:pt x=\"508000\" y=\"338667\"/>"), std::string::npos) << "no straight line to a control point";
    auto read = sim::ppt::read_pptx(*bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    const sim::ppt::Shape& back = *(*read)->slides[0]->shapes[0];
    EXPECT_EQ(back.node_segments, built.node_segments);
    ASSERT_EQ(back.nodes.size(), built.nodes.size());
    for (std::size_t i = 0; i < back.nodes.size(); ++i) {
        // Saving rounds to whole file units, which moves a coordinate by up to half a unit, about
        // 0.00004 pt, so the nodes match only within a tolerance.
        EXPECT_NEAR(back.nodes[i].first, built.nodes[i].first, 1e-4) << i;
        EXPECT_NEAR(back.nodes[i].second, built.nodes[i].second, 1e-4) << i;
    }
}

TEST_F(Freeform, APolylineOfAnotherFrameIsReplaced) {
    struct Case {
        double off;
        bool replaced;
    };
    // The points span a width of 40. A reported 40.49 is near enough and the polyline stays; 40.5
    // is already too far, so the limit itself counts as another frame.
    for (const Case c : {Case{0.49, false}, Case{0.5, true}}) {
        app->faults.clear();
        sim::ppt::FaultRule wrong = fault("Width", "Shape");
        wrong.action = sim::ppt::FaultAction::wrong_result;
        wrong.result = platform::com::Variant(platform::com::make_r8(40 + c.off));
        wrong.times = 1;
        app->faults.push_back(wrong);
        // Both cases draw on the same slide, so the count is compared with the one before the
        // call. In the second case the rejected polyline must be deleted, or two shapes would be
        // added.
        const std::size_t before = slide->shapes.size();
        auto r = add({{plan::kPathMove, 10, 10}, {plan::kPathLine, 50, 10}, {plan::kPathLine, 30, 40}});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(slide->shapes.size(), before + 1) << "one shape stays";
        EXPECT_EQ(calls_of("Shapes.BuildFreeform"), c.replaced ? 1u : 0u) << c.off;
    }
    // The replaced case runs last, so its warning is the last line of the log.
    EXPECT_EQ(log_lines().back().substr(log_lines().back().find("WARN")),
              "WARN AddPolyline drew another frame than its points; using BuildFreeform");
}

}  // namespace
}  // namespace kg::addin
