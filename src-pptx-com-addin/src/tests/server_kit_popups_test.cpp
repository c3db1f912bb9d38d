// The module toolbar's colour picker and kit panel windows, each in its own
// loop, with the user's input given step by step through the loop's input
// source, as a user acts while the popup is open.
#include <functional>

#include "platform/colour_dialog/colour_dialog.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/modal_popup.h"
#include "src-pptx-com-addin/src/server/colour_popup.h"
#include "src-pptx-com-addin/src/server/kit_panel_window.h"
#include "src-pptx-com-addin/src/server/kit_popup_window.h"
#include "src-pptx-com-addin/src/server/kit_menu_popup.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/src/tests/control_edge_probes.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

// A colour dialog that answers as told and keeps the start colours it was
// asked with and the picker's snapshot while it ran.
class ScriptedColourDialog final : public platform::ColourDialog {
public:
    // The answer is fixed for the dialog's whole life, so each ask gets the same one; nullopt
    // plays a dialog the user cancelled.
    explicit ScriptedColourDialog(std::optional<std::string> answer) : answer_(std::move(answer)) {}
    std::optional<std::string> pick(const std::string& initial) override {
        asked.push_back(initial);
        // Read inside the call, since this is the moment the picker has handed over to the dialog;
        // a snapshot taken after the run would be null.
        seen = colour_popup_snapshot();
        return answer_;
    }
    // Start colours in the order of the asks, one entry per dialog run, so its size also tells how
    // often the dialog was asked.
    std::vector<std::string> asked;
    Json seen;

private:
    std::optional<std::string> answer_;
};

// Gives each test a visible owner window in front and a clock moved by hand, so a popup's loop
// runs with no real input and no real waiting. The popup calls block until their loop ends, so a
// test must hand over its steps with feed() before it opens a popup.
class KitPopups : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        // The message loop reads the fixture's clock from here on, so a step that calls advance_ms
        // makes timers due without sleeping.
        pw::set_message_clock(&clock_);
        pw::WindowDesc desc;
        desc.class_name = "OwnerFrame";
        desc.rect = {100, 100, 900, 700};
        owner_ = pw::CreateWindow(desc);
        pw::ShowWindow(owner_, true);
        pw::SetForegroundWindow(owner_);
    }
    void TearDown() override {
        // The source goes first, as it holds the steps and a pointer to this fixture. The clock is
        // taken out before the base class tears down, so the message code is not left with a
        // pointer to it.
        pw::set_modal_input_source({});
        pw::DestroyWindow(owner_);
        pw::kill_thread_timers();
        pw::set_message_clock(nullptr);
        LogHome::TearDown();
    }
    // One step of input per ask of the loop; `seen` is what the snapshot
    // said at the first ask.
    void feed(std::vector<std::function<void()>> steps) {
        // The counter is a member and not a local, because the source runs after feed() has
        // returned; tests can also read it to see how many steps ran.
        next_ = 0;
        // The steps are captured by copy for the same reason: the parameter is gone by the time
        // the loop asks. Returning false tells the loop that there is no more input, which ends it
        // even if no step closed the popup.
        pw::set_modal_input_source([this, steps] {
            if (next_ >= steps.size()) return false;
            steps[next_++]();
            return true;
        });
    }
    // Opens the picker over fixed sections and returns what the user's steps chose, or nullopt
    // when they chose nothing. The spec's 2, 0 and 3 colours plus the custom entry make six cells,
    // and the cell numbers in the tests rest on that.
    std::optional<std::string> pick(std::vector<std::function<void()>> steps, bool from_keyboard = false,
                                    std::optional<std::string> current = std::nullopt) {
        feed(std::move(steps));
        ColourPopupSpec spec;
        // The middle section is empty on purpose, to show that it adds no cell and does not stop
        // the arrow keys. The red is in lower case so that tests can tell the spec's own spelling
        // from the upper case one of the snapshot.
        spec.sections = {{"Organization", {"#112233", "#445566"}, false, false},
                         {"Presentation colors", {}, false, true},
                         {"Standard", {"#000000", "#FFFFFF", "#ff0000"}, true, true}};
        spec.current = std::move(current);
        spec.title = "Fill";
        spec.anchor = {300, 200, 340, 224};
        spec.owner = owner_;
        spec.from_keyboard = from_keyboard;
        auto picked = run_colour_popup(spec);
        // Steps may refer to locals of the test, so the source must not outlive this run.
        pw::set_modal_input_source({});
        return picked;
    }
    static void key(std::uint32_t vk) {
        pw::InjectKey(vk, true);
        pw::InjectKey(vk, false);
    }
    // Moves the pointer to the point before pressing, as a real mouse does. An `up` of 0 leaves
    // out the release, for a press that is not followed by one.
    static void click(pw::Point p, std::uint32_t down = pw::WM_LBUTTONDOWN, std::uint32_t up = pw::WM_LBUTTONUP) {
        pw::InjectMouse(pw::WM_MOUSEMOVE, p);
        pw::InjectMouse(down, p);
        if (up) pw::InjectMouse(up, p);
    }
    // The middle of a cell of the open picker, from its snapshot.
    static pw::Point cell_centre(std::size_t cell) {
        // Call this from inside a step: the cells have places only while the picker is open.
        // Without a picker, or with a cell number past the end, the answer is {0, 0}, which lies
        // outside the owner window.
        const Json open = colour_popup_snapshot();
        if (!open.is_object() || cell >= open["cells"].size()) return {0, 0};
        const Json& r = open["cells"][cell]["rect_px"];
        // Integer halves are enough here: edges 10 and 31 give 20, still well inside the cell.
        return {(r["left"].get<int>() + r["right"].get<int>()) / 2, (r["top"].get<int>() + r["bottom"].get<int>()) / 2};
    }
    std::size_t next_ = 0;
    pw::Hwnd owner_ = 0;
};

// Runs each way of ending the picker through the same spec, and checks after each that nothing of
// the popup is left open.
TEST_F(KitPopups, ColourPickerAnswersTheSwatchTheUserPicks) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        std::optional<std::string> picked;
    };
    // With no current colour and no opening by key, no cell has the focus at first, so the first
    // Right lands on cell 0 and the second on 1, "#445566". Down from cell 0 passes the empty
    // section and lands on cell 2, "#000000". Tab closes the picker without taking the focused
    // cell. The foreground case needs three clock steps, as one check that finds another program
    // in front is not enough to close it.
    const Case cases[] = {
        // Cells: Organization 0, 1; Standard 2, 3, 4; the custom entry 5.
        {"click on a standard swatch", {[] { click(cell_centre(4)); }}, "#ff0000"},  // as its section gives it
        {"right, right, enter", {[] { key(0x27); }, [] { key(0x27); }, [] { key(0x0D); }}, "#445566"},
        {"enter before any arrow does nothing", {[] { key(0x0D); }, [] { key(0x27); }, [] { key(0x0D); }}, "#112233"},
        {"down from the first row", {[] { key(0x27); }, [] { key(0x28); }, [] { key(0x20); }}, "#000000"},
        {"escape", {[] { key(0x1B); }}, std::nullopt},
        {"tab", {[] { key(0x27); }, [] { key(0x09); }}, std::nullopt},
        {"right press on the picker", {[] { click(cell_centre(0), pw::WM_RBUTTONDOWN, pw::WM_RBUTTONUP); }}, std::nullopt},
        {"press outside", {[] { click({850, 650}); }}, std::nullopt},
        {"custom colour: the dialog's", {[] { click(cell_centre(5)); }}, "#ABCDEF"},
        {"another program in front for three checks",
         {[] { pw::SetForegroundWindow(0); }, [this] { clock_.advance_ms(100); }, [this] { clock_.advance_ms(100); },
          [this] { clock_.advance_ms(100); }},
         std::nullopt},
    };
    ScriptedColourDialog dialog("#ABCDEF");
    platform::stand_in_machine_colour_dialog(&dialog);
    for (const Case& c : cases) {
        // A case may leave no window in the foreground, and a picker opened like that would be on
        // its way to closing before its first step.
        pw::SetForegroundWindow(owner_);
        EXPECT_EQ(pick(c.steps), c.picked) << c.what;
        // Both the snapshot and the modal flag must be clear again whichever way the picker ended,
        // or the next popup would find a stale one.
        EXPECT_TRUE(colour_popup_snapshot().is_null()) << c.what;
        EXPECT_FALSE(modal_popup_flag_tls()) << c.what;
    }
    platform::stand_in_machine_colour_dialog(nullptr);
}

// "Custom Color...": the picker gives way to the colour dialog, which starts
// from the current colour; a cancelled dialog picks nothing.
TEST_F(KitPopups, CustomColourAsksTheColourDialog) {
    // No answer: the dialog is cancelled each time it is asked.
    ScriptedColourDialog dialog(std::nullopt);
    platform::stand_in_machine_colour_dialog(&dialog);
    EXPECT_EQ(pick({[] { key(0x28); }, [] { click(cell_centre(5)); }}, false, "#ff0000"), std::nullopt);
    // The current colour was given as "#ff0000", so this also shows that it reaches the dialog in
    // upper case. Checked before the second pick, while there is just one entry.
    ASSERT_EQ(dialog.asked, (std::vector<std::string>{"#FF0000"}));
    // The picker still has a snapshot while the dialog runs, and marks there that the dialog is
    // up.
    EXPECT_EQ(dialog.seen["dialog"], true);
    EXPECT_TRUE(colour_popup_snapshot().is_null());
    EXPECT_EQ(pick({[] { click(cell_centre(5)); }}), std::nullopt);
    EXPECT_EQ(dialog.asked.back(), "");  // no current colour: the dialog's own start
    platform::stand_in_machine_colour_dialog(nullptr);
}

// Opening by key puts the focus on a cell at once, so Enter as the first key picks it, unlike
// after opening by mouse. The first step only looks, and the second one closes the picker.
TEST_F(KitPopups, ColourPickerOpenedByKeyStartsOnTheCurrentColour) {
    Json seen;
    std::optional<AccessibilitySnapshot> read;
    const auto look = [&] {
        seen = colour_popup_snapshot();
        // The picker's handle is not handed out, so its window is found by class among this
        // thread's windows, while the loop is still running.
        for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
            if (pw::GetClassName(h) == kKitColourClass) read = accessibility_snapshot(h);
    };
    // "#fff" is the standard swatch "#FFFFFF".
    EXPECT_EQ(pick({look, [] { key(0x0D); }}, true, "#fff"), "#FFFFFF");
    // Cells 0 and 1 are the organization's, 2 is black and 3 is white, so "#fff" was matched after
    // being widened to six digits.
    EXPECT_EQ(seen["focus"], 3);
    // A screen reader sees a list named by the title, the current swatch selected and focused.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, "Fill");
    // Two swatches, none, three swatches and the custom entry: 2 + 0 + 3 + 1. The empty section
    // adds no node.
    ASSERT_EQ(read->nodes.size(), 6u);
    EXPECT_EQ(read->nodes[3].name, "Standard #FFFFFF");
    EXPECT_EQ(read->nodes[3].selected, 1);
    EXPECT_EQ(read->nodes[0].selected, 0);
    EXPECT_EQ(read->nodes[5].name, "Custom Color...");
    EXPECT_EQ(read->focused, 3u);
    // The snapshot gives the current colour in its full upper case form, not as the "#fff" that
    // was passed in.
    EXPECT_EQ(seen["current"], "#FFFFFF");
    EXPECT_EQ(seen["class"], "KorvagraphKitColour");
    EXPECT_EQ(seen["cells"][3]["name"], "Standard #FFFFFF");
    EXPECT_EQ(seen["cells"][4]["colour"], "#FF0000");
    // The custom entry stands for no colour of its own, so it has a name but a null colour.
    EXPECT_TRUE(seen["cells"][5]["colour"].is_null());
    EXPECT_EQ(seen["cells"][5]["name"], "Custom Color...");
    // The empty "Presentation colors" keeps its title; the counts are the sections'.
    EXPECT_EQ(seen["sections"], Json::parse(R"([{"title":"Organization","count":2},{"title":"Presentation colors","count":0},
                                                {"title":"Standard","count":3}])"));
    // A colour no swatch has: the first swatch.
    EXPECT_EQ(pick({look, [] { key(0x0D); }}, true, "#abcdef"), "#112233");
    // The look step ran again in the second pick and overwrote `seen`, so this is the focus of
    // that run.
    EXPECT_EQ(seen["focus"], 0);
}

// A panel of two rows: a toggle and a disabled button, then a list.
KitPanelContent two_rows() {
    // Tests count the controls straight through the rows: 0 and 1 are in "Series 1", 2 and 3 in
    // "Series 2". Changing a row here shifts the numbers they expect.
    KitPanelContent content{"Manage Series", {{"Series", 0}, {"Visible", 1}, {"Type", 1}}, {}};
    // The second control holds std::monostate, that is no action, and is the one the panel reports
    // as disabled.
    content.rows.push_back({"Series 1",
                            {toolbar::ToolbarControl{"visible.0", "Visible", std::nullopt, toolbar::CommandAction{Json(false)}, true},
                             toolbar::ToolbarControl{"type.0", "Line", std::nullopt, std::monostate{}, false}}});
    content.rows.push_back(
        {"Series 2",
         {toolbar::ToolbarControl{"visible.1", "Visible", std::nullopt, toolbar::CommandAction{Json(false)}, true},
          toolbar::ToolbarControl{"type.1", "Line", std::nullopt, toolbar::CommandAction{Json("line")}, false}}});
    return content;
}

// The panel does not act itself: it calls `activate` with the control's number and goes on by the
// answer. Close ends the loop, while Keep leaves it running for the next step.
TEST_F(KitPopups, PanelHandsActivatedControlsToItsCallerUntilClosed) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        PanelAnswer::Kind answer;
        std::vector<std::size_t> activated;  // controls counted over the rows
    };
    // Returns a step rather than a point, because the panel is not open yet when the table is
    // built; its boxes are read when the step runs.
    const auto control_centre = [](std::size_t k) {
        return [k] {
            const Json open = kit_panel_snapshot();
            const Json& r = open["controls"][k]["rect_px"];
            click({(r["left"].get<int>() + r["right"].get<int>()) / 2, (r["top"].get<int>() + r["bottom"].get<int>()) / 2});
        };
    };
    // In the disabled case the click on 1 activates nothing, the first Tab goes to 0, the second
    // passes over 1 to 2, and Enter activates 2. In the wrapping case End goes to 3 and Tab comes
    // round to 0. The right press at 10,10 is off the panel and closes it with no call. The screen
    // reader's invoke comes as a posted message that carries the control's number, here 3.
    const Case cases[] = {
        {"click, closed by the answer", {control_centre(2)}, PanelAnswer::Kind::Close, {2}},
        {"kept open: two clicks, then escape",
         {control_centre(0), control_centre(3), [] { key(0x1B); }}, PanelAnswer::Kind::Keep, {0, 3}},
        {"a disabled control is skipped and never activated",
         {control_centre(1), [] { key(0x09); }, [] { key(0x09); }, [] { key(0x0D); }}, PanelAnswer::Kind::Close, {2}},
        {"tab from the last wraps to the first", {[] { key(0x23); }, [] { key(0x09); }, [] { key(0x20); }},
         PanelAnswer::Kind::Close, {0}},
        {"right press", {[] { click({10, 10}, pw::WM_RBUTTONDOWN, pw::WM_RBUTTONUP); }}, PanelAnswer::Kind::Close, {}},
        {"a screen reader's invoke",
         {[] {
             for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
                 if (pw::GetClassName(h) == kKitPanelClass) (void)pw::PostMessage(h, pw::WM_APP + 75, 3, 0);
         }},
         PanelAnswer::Kind::Close,
         {3}},
    };
    for (const Case& c : cases) {
        pw::SetForegroundWindow(owner_);
        std::vector<std::size_t> activated;
        // Must come before run_kit_panel, which does not return until the panel has closed or the
        // steps have run out.
        feed(c.steps);
        KitPanelRequest request{two_rows(), {300, 200, 340, 224}, 1, owner_, false, {}};
        // Records the order of the calls as well as the numbers, so a control activated twice or
        // too early fails the comparison.
        request.activate = [&](std::size_t index, bool, pw::Rect) {
            activated.push_back(index);
            return PanelAnswer{c.answer, std::nullopt};
        };
        run_kit_panel(request);
        pw::set_modal_input_source({});
        EXPECT_EQ(activated, c.activated) << c.what;
        EXPECT_TRUE(kit_panel_snapshot().is_null()) << c.what;
        EXPECT_FALSE(kit_panel_is_open()) << c.what;
    }
}

// The click on control 0 is answered with new content, and the next step reads the panel again. No
// step closes it; the loop ends when the source has nothing more.
TEST_F(KitPopups, PanelShowsReplacedContentInPlace) {
    Json before, after;
    feed({[&] {
              before = kit_panel_snapshot();
              const Json& r = before["controls"][0]["rect_px"];
              click({(r["left"].get<int>() + r["right"].get<int>()) / 2, (r["top"].get<int>() + r["bottom"].get<int>()) / 2});
          },
          [&] { after = kit_panel_snapshot(); }});
    KitPanelRequest request{two_rows(), {300, 200, 340, 224}, 1, owner_, false, {}};
    request.activate = [](std::size_t, bool, pw::Rect) {
        // Built afresh with one row less and the toggle off, so both a change of size and a change
        // of state must show.
        KitPanelContent fewer = two_rows();
        fewer.rows.pop_back();
        fewer.rows[0].controls[0].pressed = false;
        return PanelAnswer{PanelAnswer::Kind::Replace, fewer};
    };
    run_kit_panel(request);
    // Both steps ran, so the panel was still open after the replace; had it closed, the second
    // snapshot would not have been taken.
    EXPECT_EQ(next_, 2u);
    ASSERT_TRUE(before.is_object());
    ASSERT_TRUE(after.is_object());
    EXPECT_EQ(before["class"], "KorvagraphKitPanel");
    EXPECT_EQ(before["name"], "Manage Series");
    EXPECT_EQ(before["rows"], Json::array({"Series 1", "Series 2"}));
    EXPECT_EQ(before["controls"].size(), 4u);
    // The name joins the row's title and the control's label, as "Visible" alone would be the same
    // in both rows.
    EXPECT_EQ(before["controls"][0]["name"], "Series 1: Visible");
    EXPECT_EQ(before["controls"][0]["pressed"], true);
    EXPECT_EQ(before["controls"][1]["enabled"], false);
    // Opened under the anchor, 4 px below it; the same corner after the replace.
    EXPECT_EQ(before["panel_px"]["left"], 300);
    EXPECT_EQ(before["panel_px"]["top"], 228);
    // The panel is now shorter, but its top must not move under the user's pointer.
    EXPECT_EQ(after["panel_px"]["top"], 228);
    EXPECT_EQ(after["rows"], Json::array({"Series 1"}));
    EXPECT_EQ(after["controls"][0]["pressed"], false);
}

// Presses on a live control's first and last pixel column and row (by the
// box the snapshot reports) activate it, a press one pixel outside does
// not; at 96 dpi and at 144, where the laid-out boxes are fractional. The
// module toolbar answers the same points alike.
TEST_F(KitPopups, APressOnAControlsEdgePixelHitsItAndOnePixelOutsideNot) {
    for (const double scale : {1.0, 1.5}) {
        struct Probe {
            testing::EdgeProbe probe;
            std::size_t control;
        };
        // The source works through this plan one click per ask. The number of answers so far is
        // also the index of the next probe, so the two lists stay in step.
        std::vector<Probe> plan;
        std::vector<std::optional<std::size_t>> answers;
        std::optional<std::size_t> hit;
        bool started = false, done = false;
        pw::SetForegroundWindow(owner_);
        pw::set_modal_input_source([&] {
            // Stops the loop after the Escape has been given, even if the panel did not close on
            // it.
            if (done) return false;
            if (!started) {
                started = true;
                const Json open = kit_panel_snapshot();
                for (std::size_t k = 0; k < open["controls"].size(); ++k) {
                    const Json& c = open["controls"][k];
                    // A disabled control never calls `activate`, so a hit on it would look like a
                    // miss; three of the four controls are probed.
                    if (!c["enabled"].get<bool>()) continue;
                    const Json& r = c["rect_px"];
                    const pw::Rect box{r["left"].get<std::int32_t>(), r["top"].get<std::int32_t>(),
                                       r["right"].get<std::int32_t>(), r["bottom"].get<std::int32_t>()};
                    for (const testing::EdgeProbe& e : testing::edge_probes(box)) plan.push_back({e, k});
                }
            } else {
                // This ask follows the previous click, so its outcome is known now. Taking the hit
                // and clearing it in one go makes the next click start from "nothing hit".
                answers.push_back(std::exchange(hit, std::nullopt));
            }
            // Also true at the first ask if no control gave a probe: the panel is then closed at
            // once, and the check for an empty plan fails the test.
            if (answers.size() == plan.size()) {
                done = true;
                key(0x1B);
            } else {
                click(plan[answers.size()].probe.at);
            }
            return true;
        });
        KitPanelRequest request{two_rows(), {300, 200, 340, 224}, scale, owner_, false, {}};
        request.activate = [&](std::size_t index, bool, pw::Rect) {
            hit = index;
            // Keep leaves the panel open with its content unchanged, so the boxes read at the
            // first ask stay right for all the probes.
            return PanelAnswer{PanelAnswer::Kind::Keep, std::nullopt};
        };
        run_kit_panel(request);
        pw::set_modal_input_source({});
        ASSERT_FALSE(plan.empty()) << scale;
        ASSERT_EQ(answers.size(), plan.size()) << "the panel closed early at scale " << scale;
        for (std::size_t i = 0; i < plan.size(); ++i) {
            const Probe& p = plan[i];
            if (p.probe.hits) {
                EXPECT_EQ(answers[i], p.control) << scale << " control " << p.control << " " << p.probe.what;
            } else {
                // Only this control is ruled out, not every control: the pixel just outside one
                // box may belong to its neighbour.
                EXPECT_NE(answers[i], p.control) << scale << " control " << p.control << " " << p.probe.what;
            }
        }
    }
}

// A popup repainted in place paints only the region of what changed (a
// hovered row), with the same pixels a whole frame has; the same picture
// again paints nothing.
TEST_F(KitPopups, ARepaintInPlacePaintsOnlyTheChangedRegion) {
    // The first window is painted step by step; the second lends only its painter, which has no
    // earlier frame to build on and so gives the picture to compare with.
    KitPopupWindow popup, whole;
    ASSERT_TRUE(ready_kit_popup_window(popup, "KitRegionTest", {}, "test"));
    ASSERT_TRUE(ready_kit_popup_window(whole, "KitRegionWhole", {}, "test"));
    const std::vector<kit::KitMenuItem> items = plain_kit_menu_items({"Red", "Green", "Blue", "Black"});
    const kit::KitMenuLayout layout = kit::place_dropdown_menu(items, {20, 10, 60, 30}, {0, 0, 400, 400}, 1,
                                                               popup.painter->measure(), {});
    // Items and layout stay the same between calls, so the hovered row is the only thing that can
    // differ from one picture to the next.
    const auto list = [&](std::optional<std::size_t> hovered) {
        return kit::paint_dropdown_menu(items, layout, std::nullopt, hovered, kit::default_theme(), 1, {});
    };
    const pw::Rect rect{0, 0, 200, 200};
    paint_kit_popup(popup, list(std::nullopt), rect, "test");
    // Nothing was painted before, so the first frame has to cover the whole 200 by 200 area.
    EXPECT_EQ(popup.frames.last_region_for_tests(), (RepaintRegion{0, 0, 200, 200}));
    paint_kit_popup(popup, list(2), rect, "test");
    const RepaintRegion region = popup.frames.last_region_for_tests();
    // The region must not be empty, or the height check below would pass with nothing painted.
    EXPECT_GT(region.x1, region.x0);
    EXPECT_LT(region.y1 - region.y0, 80u) << "one row, not the menu";
    auto full = whole.painter->paint(list(2), 200, 200);
    ASSERT_TRUE(full);
    const auto shown = pw::LayeredFrameOf(popup.window);
    ASSERT_TRUE(shown);
    // Compares the full frames and not just the region, so pixels wrongly left over from the
    // earlier picture would show too.
    EXPECT_TRUE(shown->pixels == *full);
    paint_kit_popup(popup, list(2), rect, "test");
    // A default region is the empty one: the picture was compared with the last and no pixel was
    // painted.
    EXPECT_EQ(popup.frames.last_region_for_tests(), RepaintRegion{});
    // The fixture destroys only its owner window, so these two are the test's to destroy.
    pw::DestroyWindow(popup.window);
    pw::DestroyWindow(whole.window);
}

}  // namespace
}  // namespace kg::addin
