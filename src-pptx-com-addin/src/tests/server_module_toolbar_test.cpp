// The module toolbar window against the simulated application: the user
// selects a chart, the overlay asks for its toolbar, and the toolbar window
// shows the kit's painted toolbar above the chart (its frame compared with a
// golden picture up to anti-aliasing); the toolbar hides when the
// selection goes. KG_KIT_GOLDEN_UPDATE=1 writes the golden picture anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <variant>

#include "base/file_replace.h"
#include "base/json.h"
#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "platform/window/tooltip.h"
#include "platform/window/uia.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_press.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/module_toolbar_sink.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/overlay/state_snapshot.h"
#include "src-pptx-com-addin/src/server/module_toolbar.h"
#include "src-pptx-com-addin/src/tests/control_edge_probes.h"
#include "src-pptx-com-addin/src/tests/overlay_deck_fixture.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;

class ModuleToolbar : public OverlayDeck {
protected:
    void TearDown() override {
        destroy_module_toolbar();
        OverlayDeck::TearDown();
    }
    pw::Hwnd toolbar_window() {
        for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
            if (pw::GetClassName(h) == "KorvagraphToolbar") return h;
        return 0;
    }
    void settle() {
        pw::NotifyWinEvent(pw::EVENT_OBJECT_SELECTION, app->slide_pane, 0);
        clock_.advance_ms(20);
        pw::PumpMessages();
    }
};

TEST_F(ModuleToolbar, SelectingAChartShowsItsPaintedToolbarAboveTheChart) {
    InsertOptions options;
    options.position = std::pair{100.0, 120.0};
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ASSERT_TRUE(install_module_toolbar());
    const pw::Hwnd toolbar = toolbar_window();
    ASSERT_NE(toolbar, 0u);
    EXPECT_FALSE(pw::IsWindowVisible(toolbar));
    EXPECT_EQ(module_toolbar_shown().status, "starting");
    // Not laid out yet: presses go through to the host.
    EXPECT_EQ(pw::SendMessage(toolbar, pw::WM_NCHITTEST, 0, pw::PackPoint({10, 10})), pw::HTTRANSPARENT);
    EXPECT_EQ(pw::SendMessage(toolbar, pw::WM_MOUSEACTIVATE, 0, 0), pw::MA_NOACTIVATE);

    app->user_select(*pres, {chart});
    settle();
    ASSERT_TRUE(pw::IsWindowVisible(toolbar));
    const pw::Rect at = *pw::GetWindowRect(toolbar);
    const pw::Rect chart_at = *pw::GetWindowRect(overlay_hwnd());
    // Above the chart (card style, no settings file): the toolbar's body
    // (ceil(10·s) + 1 = 11 px in from its frame for the shadow) ends 12 px
    // over the chart's frame, centred on it, kept inside the application
    // window.
    constexpr std::int32_t m = 11;
    const pw::Point frame_top_left = sim::ppt::slide_to_screen(*app, 100, 120);
    const pw::Point frame_right = sim::ppt::slide_to_screen(*app, 100 + double(chart->width), 120);
    const pw::Rect main = *pw::GetWindowRect(app->main_window);
    const std::int32_t body_width = at.right - at.left - 2 * m;
    const double centred = frame_top_left.x + (frame_right.x - frame_top_left.x - body_width) * 0.5;
    EXPECT_NEAR(at.left + m, std::clamp(centred, double(main.left), double(main.right - body_width)), 1.0);
    EXPECT_LE(at.right - m, main.right);
    EXPECT_EQ(at.bottom - m + 12, frame_top_left.y);
    EXPECT_LT(at.bottom, chart_at.bottom);
    // Only the body takes presses: its left and top edges are in, the
    // shadow around it and its right and bottom edges are not.
    auto hit = [&](std::int32_t x, std::int32_t y) { return pw::SendMessage(toolbar, pw::WM_NCHITTEST, 0, pw::PackPoint({x, y})); };
    EXPECT_EQ(hit(at.left + m, at.top + m), pw::HTCLIENT);
    EXPECT_EQ(hit(at.left + m - 1, at.top + m), pw::HTTRANSPARENT);
    EXPECT_EQ(hit(at.left + m, at.bottom - m + 1), pw::HTTRANSPARENT);
    EXPECT_EQ(hit(at.left + m, at.bottom - m - 2), pw::HTCLIENT);

    auto frame = pw::LayeredFrameOf(toolbar);
    ASSERT_TRUE(frame);
    toolkit::Image image{frame->width, frame->height, frame->pixels};
    auto png = toolkit::write_png(image);
    ASSERT_TRUE(png.ok());
    ASSERT_TRUE(replace_file("module_toolbar.png", *png).ok());  // to look at
    const std::string golden = std::string(KG_TEST_DATA_DIR) + "/golden/module_toolbar.png";
    if (std::getenv("KG_KIT_GOLDEN_UPDATE")) {
        ASSERT_TRUE(replace_file(golden, *png).ok());
    } else {
        const toolkit::Image expected = toolkit::read_golden(golden);
        ASSERT_GT(expected.width, 0) << "missing golden picture";
        EXPECT_EQ(toolkit::mismatch(image, expected), "");
    }

    EXPECT_EQ(module_toolbar_shown().status, "");
    EXPECT_EQ(module_toolbar_shown().kind, "general");
    // The items with a tip have their tools on the toolbar's tooltip window,
    // numbered by their place.
    std::optional<pw::TooltipView> tips;
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetClassName(h) == pw::TOOLTIPS_CLASS && pw::GetOwner(h) == toolbar) tips = pw::TooltipOf(h);
    ASSERT_TRUE(tips);
    EXPECT_GT(tips->tools, 0u);
    EXPECT_LE(tips->tools, module_toolbar_press_report()["controls_px"].size());

    // A press on the bare slide ends the selection: the toolbar hides, with
    // the overlay's reason.
    const pw::Point bare = sim::ppt::slide_to_screen(*app, 700, 500);
    pw::InjectMouse(pw::WM_LBUTTONDOWN, bare);
    pw::InjectMouse(pw::WM_LBUTTONUP, bare);
    pw::PumpMessages();
    EXPECT_TRUE(selected_chart_keys().empty());
    EXPECT_FALSE(pw::IsWindowVisible(toolbar));
    EXPECT_NE(module_toolbar_shown().status, "");
    EXPECT_NE(module_toolbar_shown().status, "starting");
}

TEST_F(ModuleToolbar, ASliderHeldWithTheMouseWritesItsStepsInOneUndoEntryUntilTheCaptureGoes) {
    InsertOptions options;
    options.position = std::pair{100.0, 50.0};
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["annotations"]["shadedRegions"]["r1"] = Json{{"y", Json{{"from", 10}, {"to", 20}}}};
    options.document = doc;
    ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ASSERT_TRUE(install_module_toolbar());
    const pw::Hwnd toolbar = toolbar_window();
    app->user_select(*pres, {chart});
    settle();
    // The region (10 to 20 on the value axis) selected: its toolbar shows.
    const pw::Point region = sim::ppt::slide_to_screen(*app, 354, 275);
    pw::InjectMouse(pw::WM_LBUTTONDOWN, region);
    pw::InjectMouse(pw::WM_LBUTTONUP, region);
    clock_.advance_ms(600);
    pw::PumpMessages();
    std::optional<pw::Rect> box;
    const Json shown = module_toolbar_press_report();
    for (const Json& c : shown["controls_px"])
        if (c["id"] == "shadedRegion.opacity")
            box = pw::Rect{c["left"].get<std::int32_t>(), c["top"].get<std::int32_t>(), c["right"].get<std::int32_t>(),
                           c["bottom"].get<std::int32_t>()};
    ASSERT_TRUE(box) << shown.dump();
    // The snapshot's slider: its value, its last step and the thumb between
    // the track's ends, halfway down the item.
    Json slider;
    const Json state = overlay_state_reply(app_obj.get());
    for (const Json& row : state["module_toolbar"]["shown"]["rows"])
        for (const Json& b : row["buttons"])
            if (b["id"] == "shadedRegion.opacity") slider = b;
    ASSERT_TRUE(slider["slider"].is_object()) << slider;
    EXPECT_FALSE(slider["choice"].get<bool>());
    const Json thumb = slider["slider"]["thumb_px"];
    EXPECT_GT(slider["slider"]["max"].get<int>(), 0);
    EXPECT_LT(thumb["x_min"].get<double>(), thumb["x_max"].get<double>()) << thumb;
    EXPECT_LE(thumb["x_min"].get<double>(), thumb["x"].get<double>()) << thumb;
    EXPECT_LE(thumb["x"].get<double>(), thumb["x_max"].get<double>()) << thumb;
    EXPECT_GE(thumb["x_min"].get<double>(), box->left);
    EXPECT_LE(thumb["x_max"].get<double>(), box->right);
    EXPECT_EQ(thumb["y"].get<double>(), (box->top + box->bottom) * 0.5);
    // The region's label is a text item: while its field is open the
    // snapshot shows what it holds, over the item.
    Json label;
    for (const Json& row : state["module_toolbar"]["shown"]["rows"])
        for (const Json& b : row["buttons"])
            if (b["id"] == "shadedRegion.labelText") label = b;
    ASSERT_EQ(label["text"], true) << label;
    // A colour choice shows its current colour as its swatch; other items none.
    for (const Json& row : state["module_toolbar"]["shown"]["rows"])
        for (const Json& b : row["buttons"]) {
            if (b["id"] == "shadedRegion.fillColor") {
                EXPECT_EQ(b["swatch"], "#7F7F7F") << b;
            } else if (b["id"] == "shadedRegion.opacity" || b["id"] == "shadedRegion.labelText") {
                EXPECT_TRUE(b["swatch"].is_null()) << b;
            }
        }
    EXPECT_TRUE(state["module_toolbar"]["editing"].is_null());
    // The text item's field: drawn in the toolbar's window under the item
    // (200 x 30 px, 2 px below it), typed into, its keys an edit box's.
    ASSERT_TRUE(open_module_toolbar_text_field("shadedRegion.labelText"));
    for (char32_t c : std::u32string(U"Sum")) ASSERT_TRUE(module_toolbar_text_char(c));
    EXPECT_TRUE(module_toolbar_text_edit_key(0x25));  // Left
    pw::InjectKey(pw::VK_SHIFT, true);
    EXPECT_TRUE(module_toolbar_text_edit_key(0x24));  // Shift+Home
    pw::InjectKey(pw::VK_SHIFT, false);
    const Json item = label["rect_px"];
    const std::int32_t left = item["left"].get<std::int32_t>(), top = item["bottom"].get<std::int32_t>() + 2;
    const Json field_px{{"left", left}, {"top", top}, {"right", left + 200}, {"bottom", top + 30}};
    const Json editing = overlay_state_reply(app_obj.get())["module_toolbar"]["editing"];
    EXPECT_EQ(editing, (Json{{"control", "shadedRegion.labelText"},
                             {"combo", false},
                             {"text", "Sum"},
                             {"caret", 0},
                             {"selection", {{"start", 0}, {"end", 2}}},
                             {"selected_text", "Su"},
                             {"rect_px", field_px}}));
    // The window reaches down over the field, whose face is painted there.
    const pw::Rect window = *pw::GetWindowRect(toolbar_window());
    EXPECT_GE(window.bottom, top + 30);
    const auto frame = pw::LayeredFrameOf(toolbar_window());
    ASSERT_TRUE(frame);
    const std::size_t face = std::size_t(top + 15 - window.top) * std::size_t(frame->width) + std::size_t(left + 190 - window.left);
    ASSERT_LT(face, frame->pixels.size());
    EXPECT_EQ(frame->pixels[face], 0xFFFFFFFFu) << "the field's white face";
    // Typing replaces the selection.
    ASSERT_TRUE(module_toolbar_text_char(U'X'));
    EXPECT_EQ(overlay_state_reply(app_obj.get())["module_toolbar"]["editing"]["text"], "Xm");
    close_module_toolbar_choice();
    EXPECT_TRUE(overlay_state_reply(app_obj.get())["module_toolbar"]["editing"].is_null());
    EXPECT_LT(pw::GetWindowRect(toolbar_window())->bottom, top + 30) << "the window gives the field's room back";
    auto send = [&](std::uint32_t msg, std::int32_t dx) {
        const pw::Rect at = *pw::GetWindowRect(toolbar);
        pw::SendMessage(toolbar, msg, 0, pw::PackPoint({box->left + dx - at.left, (box->top + box->bottom) / 2 - at.top}));
    };
    auto opacity = [&] {
        const Json d = *parse_json(slide1->shapes.back()->tags.get("KGNATIVEDOC"));
        return d["annotations"]["shadedRegions"]["r1"].value("fill", Json::object()).value("opacity", -1.0);
    };
    const auto undo = app->undo_entries_started;
    send(pw::WM_LBUTTONDOWN, 1);
    EXPECT_EQ(pw::GetCapture(), toolbar);
    EXPECT_EQ(module_toolbar_press_report()["pressed"], "shadedRegion.opacity");
    for (std::int32_t dx = 10; dx <= 60; dx += 10) send(pw::WM_MOUSEMOVE, dx);
    // Each changed step was written, all of them one undo entry.
    const double dragged = opacity();
    EXPECT_GT(dragged, 0.15);
    EXPECT_EQ(app->undo_entries_started, undo + 1);
    EXPECT_EQ(module_toolbar_press_report()["last_press"]["joined"], true);
    // Another window takes the capture: the drag ends without a point, and
    // the pointer moving on writes nothing.
    pw::SetCapture(app->slide_pane);
    EXPECT_TRUE(module_toolbar_press_report()["pressed"].is_null());
    EXPECT_TRUE(module_toolbar_press_report()["hovered"].is_null());
    send(pw::WM_MOUSEMOVE, 90);
    EXPECT_EQ(opacity(), dragged);
    // A new press starts an undo entry of its own.
    pw::ReleaseCapture();
    send(pw::WM_LBUTTONDOWN, 90);
    send(pw::WM_LBUTTONUP, 90);
    EXPECT_GT(opacity(), dragged);
    EXPECT_EQ(app->undo_entries_started, undo + 2);
    EXPECT_EQ(module_toolbar_press_report()["last_press"]["joined"], false);
    EXPECT_NE(pw::GetCapture(), toolbar);
}

// A request without modules (a selection that offers none) hides the
// shown toolbar and says why; nothing stands in for them.
// A press on a text item opens its field in a loop of its own, which
// takes the user's input (one step per turn of `inputs`) until something
// ends it.
class TextFieldLoop : public ModuleToolbar {
protected:
    void SetUp() override {
        ModuleToolbar::SetUp();
        InsertOptions options;
        options.position = std::pair{100.0, 50.0};
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["annotations"]["shadedRegions"]["r1"] = Json{{"y", Json{{"from", 10}, {"to", 20}}}};
        options.document = doc;
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        ASSERT_TRUE(install_overlay(app_obj.get()));
        ASSERT_TRUE(install_module_toolbar());
        app->user_select(*pres, {slide1->shapes.back()});
        settle();
        const pw::Point region = sim::ppt::slide_to_screen(*app, 354, 275);
        pw::InjectMouse(pw::WM_LBUTTONDOWN, region);
        pw::InjectMouse(pw::WM_LBUTTONUP, region);
        clock_.advance_ms(600);
        pw::PumpMessages();
    }
    void TearDown() override {
        pw::set_modal_input_source({});
        ModuleToolbar::TearDown();
    }
    // Presses the region's label item with the inputs as the user's; the
    // field's state as each input found it.
    std::vector<Json> press(std::vector<std::function<void()>> inputs) {
        std::vector<Json> seen;
        std::size_t next = 0;
        pw::set_modal_input_source([&]() -> bool {
            seen.push_back(module_toolbar_press_report()["text_field"]);
            if (next >= inputs.size()) return false;
            inputs[next++]();
            return true;
        });
        EXPECT_TRUE(module_toolbar_press_report()["controls_px"].dump().find("shadedRegion.labelText") != std::string::npos)
            << module_toolbar_press_report().dump();
        press_module_toolbar_control("shadedRegion.labelText");
        pw::set_modal_input_source({});
        pw::PumpMessages();
        return seen;
    }
    static void key(std::uint32_t vk) {
        pw::InjectKey(vk, true);
        pw::InjectKey(vk, false);
    }
    static void type(std::u32string_view text) {
        for (char32_t c : text) pw::InjectChar(c);
    }
    std::uint64_t undo() const { return app->undo_entries_started; }
};

TEST_F(TextFieldLoop, EnterWritesWhatWasTypedAsOneUndoEntry) {
    const auto before = undo();
    const pw::Hwnd had_focus = pw::GetFocus();
    const std::vector<Json> seen = press({[] { type(U"Q1"); }, [] { key(0x25); }, [] { type(U"x"); },
                                          [] { key(0x0D); }});
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0]["control"], "shadedRegion.labelText") << "open before the first input";
    EXPECT_EQ(seen[1]["text"], "Q1");
    EXPECT_EQ(seen[2]["caret"], 1) << "Left went to the field";
    EXPECT_EQ(seen[3]["text"], "Qx1");
    const Json last = module_toolbar_press_report()["last_press"];
    EXPECT_EQ(last["typed"], "Qx1") << last;
    EXPECT_GT(last["writes"].get<int>(), 0) << last;
    EXPECT_EQ(undo(), before + 1);
    EXPECT_TRUE(module_toolbar_press_report()["text_field"].is_null());
    EXPECT_EQ(pw::GetFocus(), had_focus) << "the focus goes back where it was";
}

TEST_F(TextFieldLoop, EscapeAPressElsewhereTheFocusGoingOrTheInputEndingDropTheText) {
    const pw::Point elsewhere = sim::ppt::slide_to_screen(*app, 700, 500);
    const pw::Hwnd pane = app->slide_pane;
    const std::vector<std::pair<const char*, std::function<void()>>> enders{
        {"Escape", [] { key(pw::VK_ESCAPE); }},
        {"a press on the slide", [elsewhere] { pw::InjectMouse(pw::WM_LBUTTONDOWN, elsewhere); }},
        {"the focus to the slide", [pane] { pw::SetFocus(pane); pw::PostMessage(pane, 0, 0, 0); }},
    };
    for (const auto& [what, end] : enders) {
        SCOPED_TRACE(what);
        const auto before = undo();
        const std::vector<Json> seen = press({[] { type(U"gone"); }, end, [] { key(0x0D); }});
        EXPECT_EQ(seen.size(), 2u) << "the loop ended before the Enter";
        const Json last = module_toolbar_press_report()["last_press"];
        EXPECT_TRUE(last["typed"].is_null()) << last;
        EXPECT_EQ(last["writes"], 0) << last;
        EXPECT_EQ(undo(), before);
        pw::PumpMessages();
    }
    // No more input: the field closes unwritten.
    EXPECT_EQ(press({[] { type(U"gone"); }}).size(), 2u);
    EXPECT_TRUE(module_toolbar_press_report()["last_press"]["typed"].is_null());
    EXPECT_TRUE(module_toolbar_press_report()["text_field"].is_null());
}

TEST_F(TextFieldLoop, TheCaretBlinksAndAPressInTheFieldPlacesIt) {
    std::vector<std::vector<std::uint32_t>> frames;
    auto frame = [&] { frames.push_back(pw::LayeredFrameOf(toolbar_window())->pixels); };
    std::optional<pw::Rect> box;
    const std::vector<Json> seen = press({
        [&] { frame(); clock_.advance_ms(530); },
        [&] { frame(); clock_.advance_ms(530); },
        [&] {
            frame();
            const Json r = module_toolbar_press_report()["text_field"]["rect_px"];
            box = pw::Rect{r["left"].get<std::int32_t>(), r["top"].get<std::int32_t>(), r["right"].get<std::int32_t>(),
                           r["bottom"].get<std::int32_t>()};
            pw::InjectMouse(pw::WM_LBUTTONDOWN, {box->left + 2, (box->top + box->bottom) / 2});
            pw::InjectMouse(pw::WM_LBUTTONUP, {box->left + 2, (box->top + box->bottom) / 2});
        },
        [] { key(pw::VK_ESCAPE); },
    });
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NE(frames[0], frames[1]) << "the caret went off";
    EXPECT_EQ(frames[0], frames[2]) << "and came back";
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3]["caret"], 0) << "the press put the cursor at the start: " << seen[3];
    EXPECT_EQ(seen[3]["selection"]["start"], seen[3]["selection"]["end"]);
}

TEST_F(TextFieldLoop, FromTheKeyboardModeTheFieldTakesTheKeysThenTheModeGoesOn) {
    // F6, Tab to the label item, Enter opens its field inside the mode's
    // loop: the kit's keyboard hook lets the keys through to the field,
    // Enter writes what was typed, and the mode's ring comes back.
    std::vector<std::string> steps;
    bool typed = false;
    pw::set_modal_input_source([&]() -> bool {
        const Json press = module_toolbar_press_report();
        if (press["text_field"].is_object()) {
            if (typed) return false;
            steps.push_back("field");
            type(U"Q9");
            key(0x0D);
            typed = true;
            return true;
        }
        if (typed) {
            steps.push_back(press["keyboard_focus"].is_string() ? "ring" : "none");
            if (steps.size() > 40) return false;
            key(pw::VK_ESCAPE);
            return true;
        }
        if (steps.size() > 40) return false;
        steps.push_back(press["keyboard_focus"].dump());
        key(press["keyboard_focus"] == "shadedRegion.labelText" ? 0x0D : 0x09);
        return true;
    });
    key(0x75);  // F6
    pw::PumpMessages();
    pw::set_modal_input_source({});
    pw::PumpMessages();
    ASSERT_TRUE(typed) << Json(steps).dump();
    EXPECT_EQ(steps.back(), "ring") << Json(steps).dump();
    EXPECT_EQ(module_toolbar_press_report()["last_press"]["typed"], "Q9");
    EXPECT_GT(module_toolbar_press_report()["last_press"]["writes"].get<int>(), 0);
    EXPECT_TRUE(module_toolbar_press_report()["keyboard_focus"].is_null()) << "Escape ended the mode";
}

TEST_F(TextFieldLoop, AColourWrittenFromTheToolbarRepaintsItsSwatch) {
    // The region's fill choice shows its current colour as its swatch; a
    // pick of another colour changes no caption, yet the swatch follows.
    const std::vector<std::uint32_t> before = pw::LayeredFrameOf(toolbar_window())->pixels;
    ASSERT_TRUE(run_module_toolbar_item("shadedRegion.fillColor", 0));
    clock_.advance_ms(600);
    pw::PumpMessages();
    std::string swatch;
    const Json state = overlay_state_reply(app_obj.get());
    for (const Json& row : state["module_toolbar"]["shown"]["rows"])
        for (const Json& b : row["buttons"])
            if (b["id"] == "shadedRegion.fillColor") swatch = b["swatch"].get<std::string>();
    ASSERT_NE(swatch, "#7F7F7F");
    EXPECT_NE(pw::LayeredFrameOf(toolbar_window())->pixels, before) << "the toolbar still shows the old swatch";
}

TEST_F(ModuleToolbar, ARequestWithoutModulesHidesTheToolbar) {
    ASSERT_TRUE(insert_native_chart(app_obj.get(), InsertOptions{}).ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    ASSERT_TRUE(install_module_toolbar());
    app->user_select(*pres, {chart});
    settle();
    ASSERT_TRUE(pw::IsWindowVisible(toolbar_window()));
    OverlayState empty;
    empty.toolbar.show = true;
    notify_module_toolbar(empty);
    const Json state = overlay_state_reply(app_obj.get())["module_toolbar"];
    EXPECT_EQ(state["visible"], false) << state;
    EXPECT_EQ(state["hidden_reason"], "no_modules") << state;
    EXPECT_TRUE(state["shown"].is_null());
    EXPECT_FALSE(pw::IsWindowVisible(toolbar_window()));
}

// A machine without the toolbar's fonts: the toolbar is installed all the
// same, says why in the log, and stays hidden whatever is selected.
TEST_F(ModuleToolbar, WithoutItsPaintersTheToolbarLogsAndStaysHidden) {
    ASSERT_TRUE(insert_native_chart(app_obj.get(), InsertOptions{}).ok());
    auto chart = slide1->shapes.back();
    ASSERT_TRUE(install_overlay(app_obj.get()));
    const auto no_fonts = []() -> Result<ModuleToolbarPainters> { return Error{"no_fonts", "no fonts found"}; };
    ASSERT_TRUE(install_module_toolbar(no_fonts));
    const std::vector<std::string> lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "WARN module toolbar: Direct2D is not available (no fonts found); it will not show"),
              lines.end());
    ASSERT_NE(toolbar_window(), 0u);
    app->user_select(*pres, {chart});
    settle();
    const Json state = overlay_state_reply(app_obj.get())["module_toolbar"];
    EXPECT_EQ(state["visible"], false) << state;
    EXPECT_EQ(state["hidden_reason"], "no_direct2d") << state;
    EXPECT_FALSE(pw::IsWindowVisible(toolbar_window()));
}

// The title of a chart selected in the overlay: its element toolbar shows.
class ToolbarView : public ModuleToolbar {
protected:
    void SetUp() override {
        ModuleToolbar::SetUp();
        // PowerPoint's windows on the monitor of that density.
        for (pw::Hwnd h : {app->main_window, app->slide_pane}) pw::SetWindowDpi(h, dpi_);
        InsertOptions options;
        options.position = std::pair{100.0, 120.0};
        Json doc = *chart::default_document_for_type("stackedBar");
        doc["title"]["visible"] = true;
        options.document = doc;
        ASSERT_TRUE(insert_native_chart(app_obj.get(), options).ok());
        auto chart = slide1->shapes.back();
        ASSERT_TRUE(install_overlay(app_obj.get()));
        ASSERT_TRUE(install_module_toolbar());
        toolbar = toolbar_window();
        app->user_select(*pres, {chart});
        settle();
        sim::ppt::ShapePtr title;
        for (const auto& item : chart->items)
            if (item->tags.get("KGNATIVEEL") == "title") title = item;
        ASSERT_TRUE(title);
        const pw::Point at = sim::ppt::slide_to_screen(*app, title->left + 4, title->top + title->height / 2);
        pw::InjectMouse(pw::WM_LBUTTONDOWN, at);
        pw::InjectMouse(pw::WM_LBUTTONUP, at);
        pw::PumpMessages();
        root = pw::UiaRootProviderOf(toolbar);
        ASSERT_TRUE(root);
        ASSERT_GE(controls().size(), 3u) << "the title's toolbar";
    }
    // The controls as the snapshot reports them: id and screen box.
    std::vector<std::pair<std::string, pw::Rect>> controls() {
        std::vector<std::pair<std::string, pw::Rect>> out;
        const Json report = module_toolbar_press_report();
        for (const Json& c : report["controls_px"])
            out.emplace_back(c["id"].get<std::string>(), pw::Rect{c["left"].get<std::int32_t>(), c["top"].get<std::int32_t>(),
                                                                   c["right"].get<std::int32_t>(), c["bottom"].get<std::int32_t>()});
        return out;
    }
    Json report(const char* key) { return module_toolbar_press_report()[key]; }
    // F6 on the shown toolbar, `steps` taken one by one while keyboard mode
    // runs (each turn of its loop takes the next).
    static void keyboard_mode(const std::vector<std::function<void()>>& steps) {
        std::size_t next = 0;
        pw::set_modal_input_source([&] {
            if (next >= steps.size()) return false;
            steps[next++]();
            return true;
        });
        pw::InjectKey(0x75, true);
        pw::InjectKey(0x75, false);
        pw::PumpMessages();
        pw::set_modal_input_source({});
    }
    // A request that shows `groups` in a toolbar of its own.
    static OverlayState shown_request(std::vector<toolbar::ToolbarControlGroup> groups) {
        OverlayState state;
        state.toolbar.show = true;
        state.toolbar.chart_ref = "test";
        state.toolbar.anchor_px = state.toolbar.frame_px = pw::Rect{300, 300, 600, 450};
        state.toolbar.groups = std::move(groups);
        return state;
    }
    // The pointer moved onto each control's first and last pixel column and
    // row marks it, one pixel outside does not (a press hits what the
    // pointer marks); no pixel belongs to two controls.
    void probe_control_edges() {
        const auto boxes = controls();
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const auto& [id, box] = boxes[k];
            for (std::size_t j = k + 1; j < boxes.size(); ++j) {
                const pw::Rect& o = boxes[j].second;
                EXPECT_FALSE(box.left < o.right && o.left < box.right && box.top < o.bottom && o.top < box.bottom)
                    << id << " and " << boxes[j].first << " share pixels";
            }
            for (const testing::EdgeProbe& e : testing::edge_probes(box)) {
                pw::SendMessage(toolbar, pw::WM_MOUSELEAVE, 0, 0);
                pw::InjectMouse(pw::WM_MOUSEMOVE, e.at);
                pw::PumpMessages();
                const Json hovered = report("hovered");
                if (e.hits) {
                    EXPECT_EQ(hovered, id) << e.what;
                } else {
                    EXPECT_NE(hovered, id) << e.what;
                }
            }
        }
    }
    std::int32_t dpi_ = 96;
    pw::Hwnd toolbar = 0;
    std::shared_ptr<pw::UiaProvider> root;
};

// The title's toolbar on a 150 % monitor: its layout's boxes are fractional.
class ScaledToolbarView : public ToolbarView {
protected:
    ScaledToolbarView() { dpi_ = 144; }
};

TEST_F(ToolbarView, ThePointerOnAControlsEdgePixelMarksItAndOnePixelOutsideNot) { probe_control_edges(); }

TEST_F(ScaledToolbarView, ThePointerOnAControlsEdgePixelMarksItAndOnePixelOutsideNot) {
    // At 144 dpi the toolbar is laid out at 1.5 times its size.
    EXPECT_EQ(module_toolbar_shown().scale, 1.5);
    probe_control_edges();
}

TEST_F(ToolbarView, AScreenReaderReadsItsControlsFromTheWindow) {
    const auto boxes = controls();
    EXPECT_EQ(std::get<std::string>(root->GetPropertyValue(pw::UIA_NamePropertyId)), "Chart formatting");
    EXPECT_EQ(std::get<std::int32_t>(root->GetPropertyValue(pw::UIA_ControlTypePropertyId)), pw::UIA_ToolBarControlTypeId);
    EXPECT_FALSE(std::get<bool>(root->GetPropertyValue(pw::UIA_HasKeyboardFocusPropertyId)));
    EXPECT_FALSE(root->GetFocus());
    EXPECT_EQ(root->ProviderOptions(), 34);
    // The root spans the controls; the children walk them in order.
    const pw::UiaRect span = root->BoundingRectangle();
    EXPECT_EQ(span.x, boxes.front().second.left);
    EXPECT_EQ(span.x + span.width, boxes.back().second.right);
    auto first = root->Navigate(pw::UiaNavigate::first_child);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::get<std::string>(first->GetPropertyValue(pw::UIA_AutomationIdPropertyId)), "kit-0");
    EXPECT_EQ(first->GetRuntimeId(), (std::vector<std::int32_t>{pw::UiaAppendRuntimeId, 1}));
    EXPECT_FALSE(first->Navigate(pw::UiaNavigate::previous_sibling));
    auto second = first->Navigate(pw::UiaNavigate::next_sibling);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->BoundingRectangle().x, boxes[1].second.left);
    EXPECT_TRUE(second->HasPattern(pw::UIA_InvokePatternId));
    // Each child's control type follows its kit control's kind: the title's
    // font family is a list to choose from, its other controls buttons.
    std::vector<std::int32_t> types;
    for (auto child = first; child; child = child->Navigate(pw::UiaNavigate::next_sibling))
        types.push_back(std::get<std::int32_t>(child->GetPropertyValue(pw::UIA_ControlTypePropertyId)));
    EXPECT_EQ(types.size(), boxes.size());
    EXPECT_NE(std::find(types.begin(), types.end(), 50003), types.end());
    EXPECT_NE(std::find(types.begin(), types.end(), pw::UIA_ButtonControlTypeId), types.end());
    auto last = root->Navigate(pw::UiaNavigate::last_child);
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->Navigate(pw::UiaNavigate::next_sibling));
    // A point on the second control (its right edge is outside it).
    const pw::Rect b = boxes[1].second;
    auto under = root->ElementProviderFromPoint(b.left, b.top);
    ASSERT_TRUE(under);
    EXPECT_EQ(std::get<std::string>(under->GetPropertyValue(pw::UIA_AutomationIdPropertyId)), "kit-1");
    auto edge = root->ElementProviderFromPoint(b.right - 1, b.top);
    ASSERT_TRUE(edge);
    EXPECT_EQ(std::get<std::string>(edge->GetPropertyValue(pw::UIA_AutomationIdPropertyId)), "kit-1");
    EXPECT_FALSE(root->ElementProviderFromPoint(b.left, b.top - 200));
    // Other object ids are the default's; a window gone answers nothing.
    EXPECT_EQ(pw::SendMessage(toolbar, pw::WM_GETOBJECT, 0, -4), 0);
    destroy_module_toolbar();
    EXPECT_TRUE(std::holds_alternative<std::monostate>(second->GetPropertyValue(pw::UIA_NamePropertyId)));
    EXPECT_FALSE(second->Activate());
}

TEST_F(ToolbarView, ThePointerMarksTheControlUnderItUntilItLeaves) {
    const auto boxes = controls();
    const pw::Rect at = *pw::GetWindowRect(toolbar);
    auto move = [&](const pw::Rect& b) {
        pw::SendMessage(toolbar, pw::WM_MOUSEMOVE, 0, pw::PackPoint({b.left + 2 - at.left, b.top + 2 - at.top}));
    };
    const auto before = pw::LayeredFrameOf(toolbar);
    move(boxes[1].second);
    EXPECT_EQ(report("hovered"), boxes[1].first);
    const auto hovered = pw::LayeredFrameOf(toolbar);
    ASSERT_TRUE(before && hovered);
    EXPECT_NE(before->pixels, hovered->pixels) << "the hovered control is drawn as such";
    move(boxes[2].second);
    EXPECT_EQ(report("hovered"), boxes[2].first);
    pw::SendMessage(toolbar, pw::WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(report("hovered").is_null());
    EXPECT_EQ(pw::LayeredFrameOf(toolbar)->pixels, before->pixels);
}

// A mark that moves repaints only the region it touched, and that region
// repaint leaves the bytes a whole new frame of the same state has.
TEST_F(ToolbarView, AMovedMarkRepaintsItsRegionToTheBytesOfAWholeFrame) {
    const auto boxes = controls();
    const pw::Rect at = *pw::GetWindowRect(toolbar);
    const std::uint32_t width = std::uint32_t(at.right - at.left), height = std::uint32_t(at.bottom - at.top);
    auto move = [&](const pw::Rect& b) {
        pw::SendMessage(toolbar, pw::WM_MOUSEMOVE, 0, pw::PackPoint({b.left + 2 - at.left, b.top + 2 - at.top}));
    };
    move(boxes[2].second);
    move(boxes[1].second);
    const RepaintRegion region = module_toolbar_last_repaint_for_tests();
    EXPECT_NE(region, RepaintRegion{});
    EXPECT_LT((region.x1 - region.x0) * (region.y1 - region.y0), width * height) << "a region, not the frame";
    EXPECT_LE(region.x0, std::uint32_t(boxes[1].second.left - at.left));
    EXPECT_GE(region.x1, std::uint32_t(boxes[2].second.right - at.left)) << "both controls' marks changed";
    const auto partial = pw::LayeredFrameOf(toolbar);
    // Hidden, the window is painted whole at the next paint.
    move(boxes[2].second);
    pw::ShowWindow(toolbar, false);
    move(boxes[1].second);
    EXPECT_EQ(module_toolbar_last_repaint_for_tests(), (RepaintRegion{0, 0, width, height}));
    const auto whole = pw::LayeredFrameOf(toolbar);
    ASSERT_TRUE(partial && whole);
    EXPECT_TRUE(partial->pixels == whole->pixels);
}

TEST_F(ToolbarView, F6WalksTheControlsFromTheKeyboardUntilEscapeOrAPressElsewhere) {
    const auto boxes = controls();
    auto key = [](std::uint32_t vk, bool shift = false) {
        if (shift) pw::InjectKey(pw::VK_SHIFT, true);
        pw::InjectKey(vk, true);
        pw::InjectKey(vk, false);
        if (shift) pw::InjectKey(pw::VK_SHIFT, false);
    };
    // With Shift, or with a popup of the add-in running, F6 is the host's.
    key(0x75, true);
    pw::PumpMessages();
    EXPECT_TRUE(report("keyboard_focus").is_null());
    pw::set_uia_clients_listening(true);  // a screen reader runs
    (void)pw::take_uia_events();
    std::vector<std::function<void()>> steps;
    std::size_t next = 0;
    pw::set_modal_input_source([&] {
        if (next >= steps.size()) return false;
        steps[next++]();
        return true;
    });
    std::vector<Json> seen;
    auto look = [&] { seen.push_back(report("keyboard_focus")); };
    // The snapshot's "keys": the kit hook routes the keys to the toolbar
    // while the mode runs, and counts them.
    const auto hook_keys = [&] { return overlay_state_reply(app_obj.get())["module_toolbar"]["keys"]; };
    const Json keys_before = hook_keys();
    EXPECT_EQ(keys_before["routing"], false) << keys_before;
    Json keys_during;
    steps = {look,
             [&] { keys_during = hook_keys(); },
             [&] { key(0x09, true); },  // Shift+Tab from the first: the last
             look,
             [&] { key(0x09); },  // and on to the first again
             [&] { key(0x27); },  // Right
             look,
             [&] {
                 auto focus = root->GetFocus();
                 ASSERT_TRUE(focus);
                 EXPECT_EQ(std::get<std::string>(focus->GetPropertyValue(pw::UIA_AutomationIdPropertyId)), "kit-1");
                 EXPECT_TRUE(std::get<bool>(focus->GetPropertyValue(pw::UIA_HasKeyboardFocusPropertyId)));
             },
             [&] { key(pw::VK_ESCAPE); }};
    key(0x75);
    pw::PumpMessages();
    EXPECT_EQ(seen, (std::vector<Json>{boxes.front().first, boxes.back().first, boxes[1].first}));
    EXPECT_TRUE(report("keyboard_focus").is_null());
    EXPECT_EQ(report("focus_end"), "key");
    EXPECT_EQ(keys_during["routing"], true) << keys_during;
    EXPECT_GT(hook_keys()["routed"].get<std::uint64_t>(), keys_before["routed"].get<std::uint64_t>());
    EXPECT_EQ(hook_keys()["last_vk"], pw::VK_ESCAPE);
    EXPECT_EQ(hook_keys()["routing"], false);
    // Each focus change was told to screen readers.
    const auto events = pw::take_uia_events();
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.back().element, (pw::UiaElement{toolbar, 1}));
    EXPECT_EQ(events.back().event_id, pw::UIA_AutomationFocusChangedEventId);

    // A press on the slide ends it.
    next = 0;
    const pw::Point bare = sim::ppt::slide_to_screen(*app, 700, 500);
    steps = {[&] { pw::InjectMouse(pw::WM_LBUTTONDOWN, bare); }};
    key(0x75);
    pw::PumpMessages();
    EXPECT_EQ(report("focus_end"), "press");
    EXPECT_TRUE(report("keyboard_focus").is_null());
    pw::InjectMouse(pw::WM_LBUTTONUP, bare);
    pw::PumpMessages();
    pw::set_modal_input_source({});
    pw::set_uia_clients_listening(false);
}

// A greyed-out control (one without an action) never takes the ring:
// F6 starts on the first enabled control, Tab and Shift+Tab step over the
// greyed one, and a toolbar whose only control is greyed gets no ring.
TEST_F(ToolbarView, KeyboardModeStepsOverGreyedOutControls) {
    auto show = [&](std::vector<toolbar::ToolbarControl> controls) {
        OverlayState state = shown_request({toolbar::ToolbarControlGroup{"Test", std::move(controls)}});
        notify_module_toolbar(state);
    };
    auto command = [](const char* id) { return toolbar::ToolbarControl{id, id, std::nullopt, toolbar::CommandAction{1}, false}; };
    auto greyed = [](const char* id) { return toolbar::ToolbarControl{id, id, std::nullopt, std::monostate{}, false}; };
    show({greyed("t.off"), command("t.a"), greyed("t.grey"), command("t.b")});
    ASSERT_EQ(controls().size(), 4u);
    auto key = [](std::uint32_t vk, bool shift = false) {
        if (shift) pw::InjectKey(pw::VK_SHIFT, true);
        pw::InjectKey(vk, true);
        pw::InjectKey(vk, false);
        if (shift) pw::InjectKey(pw::VK_SHIFT, false);
    };
    std::vector<Json> seen;
    auto look = [&] { seen.push_back(report("keyboard_focus")); };
    std::vector<std::function<void()>> steps = {look, [&] { key(0x09); }, look, [&] { key(0x09); }, look,
                                                [&] { key(0x09, true); }, look, [&] { key(0x27); }, look,
                                                [&] { key(pw::VK_ESCAPE); }};
    std::size_t next = 0;
    pw::set_modal_input_source([&] {
        if (next >= steps.size()) return false;
        steps[next++]();
        return true;
    });
    key(0x75);
    pw::PumpMessages();
    EXPECT_EQ(seen, (std::vector<Json>{"t.a", "t.b", "t.a", "t.b", "t.a"}));
    // Only a greyed control: F6 finds nothing to focus and the mode ends.
    show({greyed("t.grey")});
    seen.clear();
    next = 0;
    steps = {look};
    key(0x75);
    pw::PumpMessages();
    EXPECT_TRUE(seen.empty() || seen == std::vector<Json>{nullptr});
    EXPECT_TRUE(report("keyboard_focus").is_null());
    pw::set_modal_input_source({});
}

// A control that greys out, or comes back, with nothing else changed: the
// frame is painted anew each time, and the keys follow it.
TEST_F(ToolbarView, AControlGreyingOutOrComingBackRepaintsTheFrame) {
    auto show = [&](bool enabled) {
        toolbar::ToolbarAction action = toolbar::CommandAction{1};
        if (!enabled) action = std::monostate{};
        notify_module_toolbar(shown_request({toolbar::ToolbarControlGroup{
            "Test", {{"t.a", "t.a", std::nullopt, toolbar::CommandAction{1}, false},
                     {"t.b", "t.b", std::nullopt, std::move(action), false}}}}));
        return pw::LayeredFrameOf(toolbar);
    };
    const auto live = show(true);
    const auto greyed = show(false);
    const auto back = show(true);
    ASSERT_TRUE(live && greyed && back);
    EXPECT_FALSE(live->pixels == greyed->pixels) << "the greyed control is drawn greyed";
    EXPECT_TRUE(live->pixels == back->pixels) << "and live again once it comes back";
    // Greyed, the control is not in the keys' walk.
    show(false);
    std::vector<Json> seen;
    keyboard_mode({[&] { seen.push_back(report("keyboard_focus")); },
                   [] { pw::InjectKey(0x09, true); pw::InjectKey(0x09, false); },
                   [&] { seen.push_back(report("keyboard_focus")); },
                   [] { pw::InjectKey(pw::VK_ESCAPE, true); pw::InjectKey(pw::VK_ESCAPE, false); }});
    EXPECT_EQ(seen, (std::vector<Json>{"t.a", "t.a"}));
}

// Several charts: the toolbar is built from their records, so a chart that
// stops being linkable greys "Same scale" out though its caption and
// pressed state stay the same: F6 then finds nothing to focus.
TEST_F(ToolbarView, SeveralChartsToolbarFollowsTheirRecords) {
    auto show = [&](std::vector<toolbar::SameScaleEntry> entries) {
        OverlayState state = shown_request({toolbar::same_scale_module(entries)});
        state.toolbar.same_scale_entries = std::move(entries);
        notify_module_toolbar(state);
    };
    show({{"a", 0, std::nullopt, std::nullopt}, {"b", 0, std::nullopt, std::nullopt}});
    EXPECT_EQ(module_toolbar_state_key(OverlayState{}.toolbar), std::nullopt);
    std::vector<Json> seen;
    auto f6 = [&] {
        seen.clear();
        keyboard_mode({[&] { seen.push_back(report("keyboard_focus")); },
                       [] { pw::InjectKey(pw::VK_ESCAPE, true); pw::InjectKey(pw::VK_ESCAPE, false); }});
    };
    f6();
    EXPECT_EQ(seen, (std::vector<Json>{toolbar::kSameScaleItemId}));
    show({{"a", 0, std::nullopt, std::nullopt}, {"b", 2, std::nullopt, std::string("a pie has no value axis")}});
    f6();
    EXPECT_TRUE(seen.empty() || seen == std::vector<Json>{nullptr}) << Json(seen).dump();
    // The focus changes told to screen readers are this test's own.
    (void)pw::take_uia_events();
}

}  // namespace
}  // namespace kg::addin::testing
