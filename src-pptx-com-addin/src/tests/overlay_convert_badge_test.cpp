/*
 * Checks the badge that offers to convert a chart: where it is placed, which part lies under a
 * point, what it paints and reports, and its tooltip. Placement is worked out from the frame and
 * the slide size alone, while the other functions read the badge's centre, scale, pane and side
 * from one OverlayState. The tooltip's window is kept in that state too, so the tests call the
 * update again after they change the hover, the visibility or the pane.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/overlay/convert_badge.h"

#include "platform/window/tooltip.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

TEST(ConvertBadge, PlacedBesideTheChartWithinTheSlideFirstFitWins) {
    // Badge 48 pt, gap 8 pt.
    const struct {
        const char* what;
        TcBox frame;
        double slide_width, slide_height;
        // Left, top and side index. Right of the first frame is 100 + 200 + 8 = 308. In the
        // second, 208 + 48 passes the slide's 200, so the badge goes left to 120 - 8 - 48 = 64.
        // Below and above it lines up with the frame's right edge, 200 - 48 = 152. Inside, the gap
        // counts from the corner: 200 - 8 - 48 = 144.
        BadgePlace want;
    } cases[] = {
        {"room on the right", {100, 50, 200, 100}, 960, 540, {308, 50, 0}},
        {"at the slide's right edge: left", {120, 50, 80, 100}, 200, 540, {64, 50, 1}},
        {"no room right or left: below", {0, 50, 200, 100}, 200, 540, {152, 158, 2}},
        {"nor below: above", {0, 100, 200, 100}, 200, 200, {152, 44, 3}},
        {"no room on any side: inside the bottom-right corner", {0, 0, 200, 100}, 200, 100, {144, 44, 4}},
        {"even inside too small: clamped to the slide", {0, 0, 30, 30}, 30, 30, {0, 0, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(place_convert_badge(c.frame, c.slide_width, c.slide_height, 48, 8), c.want);
    }
}

TEST(ConvertBadge, TheDismissBadgeWinsWhereItOverlapsTheCircle) {
    OverlayState s;
    s.visible = true;
    s.tc_button.cx = 500;
    s.tc_button.cy = 300;
    s.tc_button.scale = 1.5;
    s.tc_button.pane_px = {200, 150, 1400, 850};
    s.tc_button.side = 0;
    // The dismiss badge's centre: 20 × 1.5 × √½ ≈ 21.2 px up and right; radius 12 px.
    EXPECT_EQ(convert_badge_part_at(s, {521, 279}), BadgePart::dismiss);
    // The point is about 10 px from the dismiss centre and 20 px from the circle's, within both
    // radii of 12 and 30, so the dismiss part has to be tested first.
    EXPECT_EQ(convert_badge_part_at(s, {514, 286}), BadgePart::dismiss) << "inside both circles";
    EXPECT_EQ(convert_badge_part_at(s, {500, 300}), BadgePart::convert);
    EXPECT_EQ(convert_badge_part_at(s, {470, 300}), BadgePart::convert) << "on the rim, radius 30 px";
    EXPECT_EQ(convert_badge_part_at(s, {469, 300}), BadgePart::none);
    // The pane's right edge is now the point's own x, 500, which already counts as outside.
    s.tc_button.pane_px = {200, 150, 500, 850};
    EXPECT_EQ(convert_badge_part_at(s, {500, 300}), BadgePart::none) << "outside the slide pane";
    s.tc_button.pane_px = {200, 150, 1400, 850};
    s.visible = false;
    EXPECT_EQ(convert_badge_part_at(s, {500, 300}), BadgePart::none) << "the overlay is hidden";
    s.visible = true;
    s.tc_button.side = 255;
    EXPECT_EQ(convert_badge_part_at(s, {500, 300}), BadgePart::none) << "no badge";
    EXPECT_TRUE(convert_badge_json(s).is_null());
}

TEST(ConvertBadge, PaintedInsideItsSquareAndReported) {
    OverlayState s;
    s.visible = true;
    s.tc_button = ConvertBadge{.cx = 600.4, .cy = 200, .scale = 1, .pane_px = {200, 150, 1400, 850},
                               .chart_px = {300, 100, 560, 300}, .side = 0, .hover = BadgePart::dismiss,
                               .pressed = BadgePart::none};
    OverlayPaint paint;
    add_convert_badge_paint(s, paint);
    ASSERT_TRUE(paint.bounds);
    // The square reaches 24 px each way from the centre and is rounded outwards: 576.4 goes down
    // to 576 and 624.4 up to 625, so no painted pixel is cut off.
    EXPECT_EQ(*paint.bounds, (pw::Rect{576, 176, 625, 224}));
    EXPECT_FALSE(paint.list.shapes.empty());
    const Json j = convert_badge_json(s);
    EXPECT_EQ(j["side"], "right");
    EXPECT_EQ(j["hover"], "dismiss");
    EXPECT_EQ(j["circle"], (Json{{"cx", 600}, {"cy", 200}, {"r", 20}}));
    // The offset of about 14.14 px is added before rounding: 600.4 + 14.14 = 614.54 gives 615,
    // where the rounded centre would have given 614.
    EXPECT_EQ(j["badge"], (Json{{"cx", 615}, {"cy", 186}, {"r", 8}}));
    // The chart's and the pane's rectangles are rectangle objects of numbers.
    EXPECT_EQ(j["chart_px"].dump(), R"({"bottom":300.0,"left":300.0,"right":560.0,"top":100.0})");
    EXPECT_EQ(j["pane_px"].dump(), R"({"bottom":850.0,"left":200.0,"right":1400.0,"top":150.0})");
}

TEST(ConvertBadge, TheTooltipNamesTheHoveredPartBelowTheBadgeOrAboveNearThePaneBottom) {
    pw::ResetWindowSystem();
    pw::WindowDesc overlay;
    overlay.class_name = "KorvagraphOverlay";
    overlay.style = pw::WS_POPUP | pw::WS_VISIBLE;
    overlay.rect = {200, 150, 1400, 850};
    OverlayState s;
    s.hwnd = pw::CreateWindow(overlay);
    s.visible = true;
    s.tc_button = ConvertBadge{.cx = 500.7, .cy = 300, .scale = 1.5, .pane_px = {200, 150, 1400, 850},
                               .chart_px = {300, 100, 460, 400}, .side = 0, .hover = BadgePart::convert,
                               .pressed = BadgePart::none};
    // Reads the tooltip from the window system rather than from the overlay's state, so a tip that
    // the state believes hidden but is still on screen would show up here.
    auto shown = [&]() -> std::pair<std::u16string, pw::Point> {
        auto v = pw::TooltipOf(s.convert_tooltip.window);
        if (!v || !v->shown || !pw::IsWindowVisible(s.convert_tooltip.window)) return {u"hidden", {}};
        return {v->text, v->at};
    };
    using Shown = std::pair<std::u16string, pw::Point>;

    // Below the badge's square (24 × 1.5 px under the centre, then 2 px).
    update_convert_tooltip(s, true);
    ASSERT_TRUE(s.convert_tooltip.window);
    EXPECT_EQ(pw::GetClassName(s.convert_tooltip.window), "tooltips_class32");
    EXPECT_EQ(pw::GetOwner(s.convert_tooltip.window), s.hwnd);
    // The x drops its fraction, 500.7 to 500, and the y is 300 + 36 + 2.
    EXPECT_EQ(shown(), (Shown{u"Convert to Korvagraph chart", {500, 338}}));
    EXPECT_EQ(convert_badge_json(s)["tooltip"], (Json{{"text", "Convert to Korvagraph chart"}, {"x", 500}, {"y", 338}}));
    s.tc_button.hover = BadgePart::dismiss;
    update_convert_tooltip(s, true);
    EXPECT_EQ(shown(), (Shown{u"Don't suggest again", {500, 338}}));

    // Hidden off the badge, in the background or with the overlay hidden.
    const struct {
        const char* what;
        BadgePart hover;
        bool in_front, visible;
    } hidden[] = {{"off the badge", BadgePart::none, true, true},
                  {"another program in front", BadgePart::convert, false, true},
                  {"the overlay hidden", BadgePart::convert, true, false}};
    for (const auto& c : hidden) {
        SCOPED_TRACE(c.what);
        // Each case first brings a tooltip up, so that the later check proves it was taken down
        // and not merely never shown.
        s.tc_button.hover = BadgePart::dismiss;
        s.visible = true;
        update_convert_tooltip(s, true);
        ASSERT_EQ(shown().first, u"Don't suggest again");
        s.tc_button.hover = c.hover;
        s.visible = c.visible;
        update_convert_tooltip(s, c.in_front);
        EXPECT_EQ(shown().first, u"hidden");
        EXPECT_TRUE(convert_badge_json(s)["tooltip"].is_null());
    }

    // Near the pane's bottom it flips above the square: 300 - 36 - 32.
    s.visible = true;
    // One pixel too few: the tip would start at 338 and end at 370 with its height of 32.
    s.tc_button.pane_px.bottom = 369;
    s.tc_button.hover = BadgePart::convert;
    update_convert_tooltip(s, true);
    EXPECT_EQ(shown(), (Shown{u"Convert to Korvagraph chart", {500, 232}}));
    // Copied before the call so that the window itself can be checked afterwards.
    const pw::Hwnd tip = s.convert_tooltip.window;
    destroy_convert_tooltip(s);
    EXPECT_FALSE(pw::IsWindow(tip));

    // A tooltip that cannot be made leaves the badge without one.
    pw::DestroyWindow(s.hwnd);
    // The owner window is gone while the badge is still hovered, so an attempt to show the tip has
    // to fail quietly and leave a zero handle.
    update_convert_tooltip(s, true);
    EXPECT_EQ(s.convert_tooltip.window, pw::Hwnd(0));
    EXPECT_TRUE(convert_badge_json(s)["tooltip"].is_null());
    pw::ResetWindowSystem();
}

}  // namespace
}  // namespace kg::addin
