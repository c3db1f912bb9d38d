// Records of the overlay-state snapshot against the simulated application:
// the frame resize handles and the last drag.
#include <gtest/gtest.h>

#include "platform/sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "src-pptx-com-addin/ui-model/overlay/handle_drag.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

class OverlaySnapshot : public OverlayDeck {
protected:
};

TEST_F(OverlaySnapshot, ResizeHandlesSitOnTheChartOutlineWhileTheChartIsSelected) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    auto inserted = insert_native_chart(app_obj.get(), options);
    ASSERT_TRUE(inserted.ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));

    Json reply = overlay_state_reply(app_obj.get());
    EXPECT_EQ(reply["overlay"]["resize_handles_px"], Json::array()) << "nothing shown yet";
    EXPECT_EQ(reply["overlay"]["resize_sides_px"], Json::array());

    app->user_select(*pres, {chart});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    reply = overlay_state_reply(app_obj.get());
    const Json& o = reply["overlay"];
    ASSERT_TRUE(o["chart_outline_px"].is_object()) << o.dump();
    const Json& outline = o["chart_outline_px"];
    auto edge = [&](const char* key) { return std::llround(outline[key].get<double>()); };
    const auto l = edge("left"), t = edge("top"), r = edge("right"), b = edge("bottom");
    struct Expect {
        const char* name;
        long long x, y;
    };
    const Expect corners[] = {{"top_left", l, t}, {"top_right", r, t}, {"bottom_left", l, b}, {"bottom_right", r, b}};
    const Expect sides[] = {{"top", std::llround((l + r) / 2.0), t},
                            {"bottom", std::llround((l + r) / 2.0), b},
                            {"left", l, std::llround((t + b) / 2.0)},
                            {"right", r, std::llround((t + b) / 2.0)}};
    ASSERT_EQ(o["resize_handles_px"].size(), 4u);
    ASSERT_EQ(o["resize_sides_px"].size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Json& c = o["resize_handles_px"][i];
        EXPECT_EQ(c["corner"], corners[i].name);
        EXPECT_FALSE(c.contains("side"));
        EXPECT_EQ(c["chart_ref"], inserted->chart_ref);
        EXPECT_NEAR(c["x"].get<double>(), double(corners[i].x), 1) << corners[i].name;
        EXPECT_NEAR(c["y"].get<double>(), double(corners[i].y), 1) << corners[i].name;
        const Json& s = o["resize_sides_px"][i];
        EXPECT_EQ(s["side"], sides[i].name);
        EXPECT_EQ(s["corner"], sides[i].name);
        EXPECT_NEAR(s["x"].get<double>(), double(sides[i].x), 1) << sides[i].name;
        EXPECT_NEAR(s["y"].get<double>(), double(sides[i].y), 1) << sides[i].name;
    }
    // The inner plot box lies inside the outline; its brackets sit on it.
    ASSERT_TRUE(o["plot_area_px"].is_array()) << o.dump();
    const Json& plot = o["plot_area_px"];
    ASSERT_EQ(plot.size(), 4u);
    EXPECT_GE(plot[0].get<std::int64_t>(), l);
    EXPECT_GE(plot[1].get<std::int64_t>(), t);
    EXPECT_LE(plot[2].get<std::int64_t>(), r);
    EXPECT_LE(plot[3].get<std::int64_t>(), b);
    EXPECT_LT(plot[0].get<std::int64_t>(), plot[2].get<std::int64_t>());
    const Json& inner = o["inner_plot"];
    ASSERT_TRUE(inner.is_object());
    EXPECT_EQ(inner["plot_px"], plot);
    EXPECT_EQ(inner["look"], "hovered");
    ASSERT_EQ(inner["brackets_px"].size(), 8u);
    EXPECT_EQ(inner["brackets_px"][0], (Json{{"corner", "top_left"}, {"x", plot[0]}, {"y", plot[1]}}));
    EXPECT_EQ(inner["brackets_px"][3], (Json{{"corner", "bottom_right"}, {"x", plot[2]}, {"y", plot[3]}}));
    EXPECT_TRUE(o["drag"].is_null());
    EXPECT_TRUE(o["last_move"].is_null());
    EXPECT_TRUE(o["suggest_tc"].is_boolean());
}

TEST_F(OverlaySnapshot, TheLastDragReportsItsKindAndValues) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["levelLines"] = Json{{"goal", Json{{"value", 20}}}};
    options.document = doc;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    ASSERT_TRUE(install_overlay(app_obj.get()));
    app->user_select(*pres, {slide1->shapes.back()});
    pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
    clock_.advance_ms(20);
    pw::PumpMessages();
    std::optional<overlay::LevelLineTarget> line;
    with_overlay_state([&](OverlayState& s) {
        if (!s.model || !s.model->model) return;
        for (const auto& t : overlay::value_handle_targets(*s.model->model))
            if (auto* l = std::get_if<overlay::LevelLineTarget>(&t)) line = *l;
    });
    ASSERT_TRUE(line);
    const overlay::OverlayPoint from{line->box.x + line->box.width / 2, line->box.y + line->box.height / 2};
    pw::InjectMouse(pw::WM_LBUTTONDOWN, sim::ppt::slide_to_screen(*app, from.x, from.y));
    pw::PumpMessages();
    for (int i = 1; i <= 4; ++i) {
        pw::InjectMouse(pw::WM_MOUSEMOVE, sim::ppt::slide_to_screen(*app, from.x, from.y + 10 * i));
        pw::PumpMessages();
    }
    // While it runs the drag reports itself.
    const Json running = overlay_state_reply(app_obj.get())["overlay"]["drag"];
    ASSERT_TRUE(running.is_object());
    EXPECT_EQ(running["kind"], "level_line");
    EXPECT_EQ(running["start"], 20);
    EXPECT_EQ(running["value"], running["padding"]);
    EXPECT_GE(running["frames"].get<int>(), 1);
    pw::InjectMouse(pw::WM_LBUTTONUP, sim::ppt::slide_to_screen(*app, from.x, from.y + 40));
    pw::PumpMessages();

    const Json stored = *parse_json(slide1->shapes.back()->tags.get("KGNATIVEDOC"));
    const Json last = overlay_state_reply(app_obj.get())["overlay"]["last_drag"];
    ASSERT_TRUE(last.is_object());
    EXPECT_EQ(last["kind"], "level_line");
    EXPECT_EQ(last["start"], 20.0);
    EXPECT_EQ(last["end"], stored["annotations"]["levelLines"]["goal"]["value"]);
    EXPECT_EQ(last["cancelled"], false);
    EXPECT_TRUE(last["start_padding"].is_null()) << "only a bar-gap drag carries paddings";
}

}  // namespace
}  // namespace kg::addin::testing
