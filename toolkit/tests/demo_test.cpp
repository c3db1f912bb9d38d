// The scripted demo: what its clicks do, its frames against golden pictures,
// and the same bytes on every run.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/file_replace.h"
#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"
#include "toolkit/demo/demo.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::toolkit {
namespace {

std::shared_ptr<FontSet> fonts() {
    static const std::shared_ptr<FontSet> set = FontSet::create(installed_font_families()).value();
    return set;
}

TEST(Demo, TheScriptClicksItsWayThrough) {
    auto run = run_demo(fonts());
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(run->state.count, 2);
    EXPECT_EQ(run->state.colour, "Green");
    ASSERT_EQ(run->frames.size(), run->names.size());
    for (const HeadlessFrame& f : run->frames) {
        EXPECT_EQ(f.image.width, kDemoWidth);
        EXPECT_EQ(f.image.height, kDemoHeight);
    }
}

// KG_TOOLKIT_GOLDEN_UPDATE=1 writes the golden pictures anew (look at them first).
TEST(Demo, FramesMatchTheirGoldenPictures) {
    auto run = run_demo(fonts());
    ASSERT_TRUE(run.ok());
    const bool update = std::getenv("KG_TOOLKIT_GOLDEN_UPDATE") != nullptr;
    for (const char* name : {"tooltip", "popup-hover", "closed"}) {
        SCOPED_TRACE(name);
        std::size_t i = 0;
        while (i < run->names.size() && run->names[i] != name) ++i;
        ASSERT_LT(i, run->names.size());
        const std::string path = std::string(KG_TEST_DATA_DIR) + "/golden/demo-" + name + ".png";
        if (update) {
            auto png = write_png(run->frames[i].image);
            ASSERT_TRUE(png.ok());
            ASSERT_TRUE(replace_file(path, *png).ok());
            continue;
        }
        const Image expected = read_golden(path);
        ASSERT_GT(expected.width, 0) << "missing golden picture";
        EXPECT_EQ(mismatch(run->frames[i].image, expected), "");
    }
    // The comparison tells frames apart: the pop-up's frame is not the last one.
    if (!update) {
        const Image popup = read_golden(std::string(KG_TEST_DATA_DIR) + "/golden/demo-popup-hover.png");
        EXPECT_NE(mismatch(run->frames.back().image, popup), "");
    }
}

TEST(Demo, TheSameScriptGivesTheSameFramesByteForByte) {
    auto first = run_demo(fonts());
    auto second = run_demo(fonts());
    ASSERT_TRUE(first.ok() && second.ok());
    ASSERT_EQ(first->frames.size(), second->frames.size());
    for (std::size_t i = 0; i < first->frames.size(); ++i) {
        SCOPED_TRACE(first->names[i]);
        EXPECT_EQ(first->frames[i].pixels, second->frames[i].pixels);
        EXPECT_EQ(first->frames[i].image, second->frames[i].image);
        EXPECT_EQ(first->frames[i].output.repaint_after, second->frames[i].output.repaint_after);
    }
    // Frames differ where the script changes something.
    EXPECT_NE(first->frames.front().image, first->frames.back().image);
}

TEST(Demo, AWindowThatDoesNotCopyItsPixelsShowsTheSameFramesInPlace) {
    // Each frame of a copying window against the same frame of one that
    // keeps its pixels in place (a screenshot still gets its own copy).
    platform::TestClock clock_a, clock_b;
    HeadlessOptions in_place;
    in_place.copy_image = false;
    HeadlessWindow copying(fonts(), clock_a), keeping(fonts(), clock_b, in_place);
    EXPECT_EQ(keeping.last_image(), nullptr);
    int frame = 0;
    const auto app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) {
            ui.label("frame " + std::to_string(frame / 2));  // a frame the same as the one before, then one not
        });
    };
    for (frame = 0; frame < 5; ++frame) {
        auto a = copying.run_frame({PointerMoved{{30.0 + frame, 30}}}, app);
        auto b = keeping.run_frame({PointerMoved{{30.0 + frame, 30}}}, app);
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_TRUE(b->image.pixels.empty());
        ASSERT_NE(keeping.last_image(), nullptr);
        EXPECT_EQ(*keeping.last_image(), a->image);
    }
    auto skipped = keeping.run_frame({}, app, false);
    ASSERT_TRUE(skipped.ok());
    EXPECT_NE(keeping.last_image(), nullptr);  // the last rendered frame's
}

TEST(Demo, TwiceThePixelsPerPointPaintsTheSameFrameLarger) {
    auto run = run_demo(fonts(), 2);
    ASSERT_TRUE(run.ok());
    EXPECT_EQ(run->state.colour, "Green");
    EXPECT_EQ(run->frames.back().image.width, 2 * kDemoWidth);
    auto base = run_demo(fonts());
    ASSERT_TRUE(base.ok());
    EXPECT_EQ(run->frames.back().output.shapes, base->frames.back().output.shapes);  // the same points
}

}  // namespace
}  // namespace kg::toolkit
