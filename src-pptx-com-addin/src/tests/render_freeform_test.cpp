#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/tests/render_fixture.h"
#include "src-pptx-com-addin/src/render/add_shape.h"

namespace kg::addin {
namespace {

using Verb = PathSegment::Verb;

class Freeform : public testing::RenderSlide {
protected:
    ComResult<ComPtr<platform::com::IDispatch>> add(const std::vector<PathSegment>& path) {
        auto shapes = dispatch_get_object(slide_obj.get(), "Shapes");
        EXPECT_TRUE(shapes.ok());
        app->clear_calls();
        return add_freeform_shape(shapes->get(), path);
    }
};

TEST_F(Freeform, ClosedTriangleIsOnePolyline) {
    auto r = add({{Verb::Move, 10, 10}, {Verb::Line, 50, 10}, {Verb::Line, 30, 40}, {Verb::Close}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(calls_of("Shapes.AddPolyline"), 1u);
    EXPECT_EQ(calls_of("Shapes.BuildFreeform"), 0u);
    const auto& s = slide->shapes[0];
    EXPECT_EQ(s->nodes, (std::vector<std::pair<float, float>>{{10, 10}, {50, 10}, {30, 40}, {10, 10}}));
    EXPECT_EQ(s->left, 10);
    EXPECT_EQ(s->width, 40);
    EXPECT_EQ(s->height, 30);
}

TEST_F(Freeform, CurvesAndShortPathsAreBuiltNodeByNode) {
    // A quadratic curve anywhere: straight to BuildFreeform, traced by the
    // cubic with control points at two thirds towards the quad's control.
    auto r = add({{Verb::Move, 0, 0}, {Verb::Line, 30, 0}, {Verb::Quad, 30, 30, 0, 30}, {Verb::Close}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(calls_of("Shapes.AddPolyline"), 0u);
    EXPECT_EQ(calls_of("FreeformBuilder.AddNodes"), 3u);
    EXPECT_EQ(slide->shapes[0]->nodes[2], (std::pair<float, float>{30, 20}));
    EXPECT_EQ(slide->shapes[0]->nodes[3], (std::pair<float, float>{20, 30}));
    // A path that starts with a line starts at (0, 0); its point is not used.
    auto line_first = add({{Verb::Line, 99, 99}, {Verb::Line, 10, 0}, {Verb::Line, 10, 10}});
    ASSERT_TRUE(line_first.ok());
    EXPECT_EQ(slide->shapes[1]->nodes.front(), (std::pair<float, float>{0, 0}));
    EXPECT_EQ(slide->shapes[1]->width, 10);
    // One segment: BuildFreeform and ConvertToShape, no node.
    auto single = add({{Verb::Move, 5, 5}});
    EXPECT_EQ(calls_of("Shapes.BuildFreeform"), 1u);
    EXPECT_EQ(calls_of("FreeformBuilder.AddNodes"), 0u);
    EXPECT_EQ(calls_of("FreeformBuilder.ConvertToShape"), 1u);
    EXPECT_FALSE(single.ok()) << "the host refuses a freeform of one node";
}

TEST_F(Freeform, APolylineOfAnotherFrameIsReplaced) {
    struct Case {
        double off;
        bool replaced;
    };
    for (const Case c : {Case{0.49, false}, Case{0.5, true}}) {
        app->faults.clear();
        sim::ppt::FaultRule wrong = fault("Width", "Shape");
        wrong.action = sim::ppt::FaultAction::wrong_result;
        wrong.result = platform::com::Variant(platform::com::make_r8(40 + c.off));
        wrong.times = 1;
        app->faults.push_back(wrong);
        const std::size_t before = slide->shapes.size();
        auto r = add({{Verb::Move, 10, 10}, {Verb::Line, 50, 10}, {Verb::Line, 30, 40}});
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(slide->shapes.size(), before + 1) << "one shape stays";
        EXPECT_EQ(calls_of("Shapes.BuildFreeform"), c.replaced ? 1u : 0u) << c.off;
    }
    EXPECT_EQ(log_lines().back().substr(log_lines().back().find("WARN")),
              "WARN AddPolyline drew another frame than its points; using BuildFreeform");
}

}  // namespace
}  // namespace kg::addin
