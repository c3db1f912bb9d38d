// The Settings window: its layout over the account and update states, hit
// tests, Tab's focus steps, the window's clicks and keys carried out through
// fake services, its placement on PowerPoint's window, the accessibility
// snapshot, and each tab's painted frame compared with a golden picture up
// to anti-aliasing. KG_KIT_GOLDEN_UPDATE=1 writes the pictures anew.
#include <gtest/gtest.h>

#include <cstdlib>

#include "base/file_replace.h"
#include "platform/window/message_loop.h"
#include "platform/window/uia.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/server/settings_window.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;
using A = SettingsAction;

// A flat copy of what the layout tests compare for one item: its label, its action, whether it can
// be pressed and its box, with (x0, y0) the top left corner and (x1, y1) the bottom right.
struct ItemLook {
    std::string label;
    A action;
    bool enabled;
    double x0, y0, x1, y1;
};

// The order of c.items is kept, so an index into the result is also the item's index in the
// content. The focus tests, the invoke message and the accessibility children count items by that
// same index.
std::vector<ItemLook> looks(const SettingsContent& c) {
    std::vector<ItemLook> out;
    for (const SettingsItem& i : c.items) out.push_back({i.name, settings_item_action(i), i.enabled, i.x0, i.y0, i.x1, i.y1});
    return out;
}

// A paragraph that wraps is held as several texts, one per line, so comparing this list checks the
// line breaks as well as the wording.
std::vector<std::string> texts(const SettingsContent& c) {
    std::vector<std::string> out;
    for (const SettingsText& t : c.texts) out.push_back(t.text);
    return out;
}

// Finds the first text that begins with the prefix, or null when there is none. rfind with
// position 0 can match at the very start and nowhere else, so a phrase in the middle of a line
// does not count. A prefix is enough because a test then need not know where a line wraps.
const SettingsText* text_of(const SettingsContent& c, std::string_view prefix) {
    for (const SettingsText& t : c.texts)
        if (t.text.rfind(prefix, 0) == 0) return &t;
    return nullptr;
}

// The switch reads and writes the caller's bool through the pointer, so that bool must outlive the
// switch. The description has 77 characters and so wraps to two lines at 58 characters a line; the
// row heights expected in the General tab test rest on that.
GeneralSwitch fixed_switch(std::string label, bool* value) {
    return {std::move(label), "Show a small button on a selected chart from another add-in that converts it.",
            [value] { return *value; }, [value](bool on) { *value = on; }};
}

// The base state the update cases start from: a version, an updater at hand and automatic updates
// on. Managed text, pending version, message and the running check keep their defaults, so a case
// sets just the fields it is about.
update::UpdateStatus plain_update() {
    update::UpdateStatus u;
    u.version_text = "1.4.0";
    u.updater_available = true;
    u.auto_update_on = true;
    return u;
}

TEST(SettingsLayout, AccountTabFollowsTheSignInState) {
    const struct {
        const char* what;
        account::AccountSnapshot account;
        std::string error;
        // The expected lines in order, beginning with the tab's title. Their number also feeds the
        // expected position of the button row below, so a changed line break moves the buttons
        // too.
        std::vector<std::string> texts;
        std::vector<std::pair<std::string, double>> buttons;  // label and width
    } cases[] = {
        {"signed out",
         {},
         "",
         {"Account", "Sign in with your Korvagraph account to use Korvagraph in",
          "PowerPoint. Your browser opens for the sign-in; PowerPoint", "never sees your password."},
         {{"Sign in", 73}}},
        {"signed out after a failure",
         {},
         "The sign-in timed out.",
         {"Account", "The sign-in timed out.",
          "Sign in with your Korvagraph account to use Korvagraph in",
          "PowerPoint. Your browser opens for the sign-in; PowerPoint", "never sees your password."},
         {{"Sign in", 73}}},
        {"signing in with a code",
         {account::SignInStatus::waiting, "https://example.test/device", "WXYZ-1234"},
         "",
         {"Account", "Waiting for your browser\u2026 Finish signing in in the browser",
          "window that opened. This updates by itself when you are done.", "Sign-in code: WXYZ-1234",
          "Approve in the browser only if it shows this same code."},
         {{"Open browser again", 150}, {"Cancel", 66}}},
        {"signing in before the code",
         {account::SignInStatus::waiting, "", ""},
         "",
         {"Account", "Waiting for your browser\u2026 Finish signing in in the browser",
          "window that opened. This updates by itself when you are done."},
         {{"Open browser again", 150}, {"Cancel", 66}}},
        {"signed in",
         {account::SignInStatus::signed_in, "Ada Lovelace", "ada@example.test"},
         "",
         {"Account", "Signed in to Korvagraph as Ada Lovelace (ada@example.test)."},
         {{"Sign out", 80}}},
        {"signed in without a name",
         {account::SignInStatus::signed_in, "", "ada@example.test"},
         "",
         {"Account", "Signed in to Korvagraph as ada@example.test."},
         {{"Sign out", 80}}},
    };
    // The default account of the first two cases is the signed-out state. They differ in the error
    // alone, which adds one line between the title and the invitation to sign in.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsModel m;
        m.account = c.account;
        m.last_sign_in_error = c.error;
        const SettingsContent content = build_settings_content(m);
        EXPECT_EQ(texts(content), c.texts);
        const auto items = looks(content);
        // Signed out this is 3 + 1 + 1 = 5 items, and while waiting for the browser 3 + 2 + 1 = 6.
        // It must stop the test on a mismatch, since the checks below index into the list.
        ASSERT_EQ(items.size(), 3 + c.buttons.size() + 1);
        // The tabs, then the buttons in one row under the texts, then Close.
        EXPECT_EQ(items[0].label, "Account");
        EXPECT_EQ(items[2].label, "General");
        // The tabs are 32 high and stand 36 apart: the first begins at 56, so the second runs from
        // 56 + 36 = 92 to 124.
        EXPECT_EQ((std::array{items[1].x0, items[1].y0, items[1].x1, items[1].y1}), (std::array{8.0, 92.0, 160.0, 124.0}));
        const double row_y = 60 + 24 + 18 * double(c.texts.size() - 1) + 4 +
                             (c.texts.size() > 3 && c.texts[3].rfind("Sign-in code", 0) == 0 ? 6 : 0);
        // Buttons start at 192 and follow each other with a gap of 8. While waiting, "Open browser
        // again" covers 192 to 342 and "Cancel" 350 to 416.
        double x = 192;
        for (std::size_t k = 0; k < c.buttons.size(); ++k) {
            const ItemLook& b = items[3 + k];
            EXPECT_EQ(b.label, c.buttons[k].first);
            EXPECT_EQ(b.x0, x);
            EXPECT_EQ(b.x1 - b.x0, c.buttons[k].second);
            EXPECT_EQ(b.y0, row_y);
            EXPECT_EQ(b.y1, row_y + 28);
            x = b.x1 + 8;
        }
        // Close comes last in the list and keeps its place at the bottom right whatever the
        // account state puts above it.
        EXPECT_EQ(items.back().action, (A{A::close, 0}));
        EXPECT_EQ((std::array{items.back().x0, items.back().y0, items.back().x1, items.back().y1}),
                  (std::array{528.0, 358.0, 624.0, 386.0}));
    }
    // The code line is the larger font in semi-bold.
    SettingsModel waiting;
    waiting.account = {account::SignInStatus::waiting, "u", "WXYZ-1234"};
    const SettingsText* code = text_of(build_settings_content(waiting), "Sign-in code");
    ASSERT_TRUE(code);
    EXPECT_EQ(code->size, 15);
    EXPECT_EQ(code->weight, 600u);
}

TEST(SettingsLayout, UpdatesTabFollowsTheUpdateState) {
    // One update state and what the tab must show for it. explanation_start is a prefix to look
    // the text up by, and an empty status_weight means that the status line is not checked for
    // that case.
    struct Case {
        const char* what;
        update::UpdateStatus status;
        bool switch_enabled;
        std::vector<std::pair<std::string, bool>> buttons;  // label and enabled
        std::string explanation_start;
        std::optional<std::uint32_t> status_weight;
    };
    update::UpdateStatus managed = plain_update();
    managed.managed_text = "Your organisation manages updates of Korvagraph.";
    update::UpdateStatus no_updater = plain_update();
    no_updater.updater_available = false;
    update::UpdateStatus pending = plain_update();
    pending.pending_version = "1.5.0";
    // Copied from pending after its version was set, so this state has both a waiting version and
    // a running check. Both buttons must then be there but disabled.
    update::UpdateStatus pending_checking = pending;
    pending_checking.checking = true;
    update::UpdateStatus checked = plain_update();
    checked.message = "You have the latest version.";
    const Case cases[] = {
        {"the user decides", plain_update(), true, {{"Check now", true}}, "New versions download", std::nullopt},
        {"managed from outside", managed, false, {{"Check now", false}}, "Your organisation manages", std::nullopt},
        {"no updater program", no_updater, false, {{"Check now", false}}, "New versions download", std::nullopt},
        {"a version waits", pending, true, {{"Check now", true}, {"Restart now", true}}, "New versions download", 600},
        {"a check runs", pending_checking, true, {{"Check now", false}, {"Restart now", false}}, "New versions", 600},
        {"after a check", checked, true, {{"Check now", true}}, "New versions download", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SettingsModel m;
        m.tab = 1;
        m.update = c.status;
        const SettingsContent content = build_settings_content(m);
        const auto items = looks(content);
        // Three tabs, the switch row, the buttons and Close: 3 + 1 + 1 + 1 = 6 items as a rule,
        // and 7 when a waiting version adds "Restart now".
        ASSERT_EQ(items.size(), 3 + 1 + c.buttons.size() + 1);
        EXPECT_EQ(content.texts[0].text, "Updates");
        EXPECT_EQ(content.texts[1].text, "Korvagraph for PowerPoint, version 1.4.0");
        // y0 = 60 + 24 + 18 + 8 = 110
        const ItemLook& sw = items[3];
        EXPECT_EQ(sw.action, (A{A::switch_auto_update, 0}));
        EXPECT_EQ(sw.enabled, c.switch_enabled);
        // The box that takes clicks is larger than the text in it: it begins 4 above y0, at 106,
        // and is 48 high. Its left edge, 188, is likewise 4 left of the column at 192 where the
        // buttons start.
        EXPECT_EQ((std::array{sw.x0, sw.y0, sw.x1, sw.y1}), (std::array{188.0, 106.0, 624.0, 154.0}));
        const SettingsText* label = text_of(content, "Update automatically");
        ASSERT_TRUE(label);
        // The label is dimmed just when the switch cannot be used, while the explanation below it
        // is dimmed in each of these states.
        EXPECT_EQ(label->dimmed, !c.switch_enabled);
        const SettingsText* explanation = text_of(content, c.explanation_start);
        ASSERT_TRUE(explanation);
        EXPECT_TRUE(explanation->dimmed);
        EXPECT_EQ(explanation->y, 130);
        EXPECT_EQ(explanation->size, 11);
        // Managed text takes the place of the usual explanation, so the last sentence is looked
        // for in the other cases alone. Lines are 16 apart: 130, 146 and 162.
        if (!c.status.managed_text) {
            // The explanation ends within its three lines, not cut off.
            const SettingsText* last = text_of(content, "When this is off, only Check now downloads one.");
            ASSERT_TRUE(last);
            EXPECT_EQ(last->y, 130 + 2 * 16);
        }
        for (std::size_t k = 0; k < c.buttons.size(); ++k) {
            EXPECT_EQ(items[4 + k].label, c.buttons[k].first);
            EXPECT_EQ(items[4 + k].enabled, c.buttons[k].second);
            EXPECT_EQ(items[4 + k].y0, 190);
        }
        // The second button's place is measured from the first one's right edge, so this check
        // holds whatever width the label gives "Check now".
        if (c.buttons.size() == 2) {
            EXPECT_EQ(items[5].x0, items[4].x1 + 8);  // next to "Check now"
        }
        // The expected wording comes from the same function that makes the status text, so this
        // test pins the place and weight of the line and not its words. The weight is 600 for a
        // waiting version and 400 for a plain message.
        const std::string status = update::update_status_text(c.status);
        if (c.status_weight) {
            ASSERT_FALSE(status.empty());
            // The first ten characters are enough to find the line and still match if the rest of
            // the status wraps onto another one.
            const SettingsText* line = text_of(content, status.substr(0, 10));
            ASSERT_TRUE(line);
            EXPECT_EQ(line->y, 230);
            EXPECT_EQ(line->weight, *c.status_weight);
        }
    }
}

TEST(SettingsLayout, GeneralTabHasOneRowPerSwitch) {
    // The switches hold pointers to these two variables, which therefore stand before the model
    // and live as long as it does.
    bool a = true, b = false;
    SettingsModel m;
    m.tab = 2;
    m.switches = {fixed_switch("First", &a), fixed_switch("Second", &b)};
    const auto items = looks(build_settings_content(m));
    ASSERT_EQ(items.size(), 6u);
    // Two description lines at 58 characters: 16 × 2 + 36 high, 16 × 2 + 40 apart.
    EXPECT_EQ((std::array{items[3].x0, items[3].y0, items[3].x1, items[3].y1}), (std::array{188.0, 84.0, 624.0, 152.0}));
    // 84 + 16 × 2 + 40 = 156, while the first row ends at 84 + 16 × 2 + 36 = 152, so a gap of 4
    // that belongs to neither row lies between them.
    EXPECT_EQ(items[4].y0, 156);
    // The payload of flip_switch is the position in m.switches, not the item index: the rows are
    // items 3 and 4 but carry 0 and 1.
    EXPECT_EQ(items[3].action, (A{A::flip_switch, 0}));
    EXPECT_EQ(items[4].action, (A{A::flip_switch, 1}));
    EXPECT_EQ(items[4].label, "Second");
    // The add-in's own switch.
    const auto own = general_switches();
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].label, "Convert charts from other add-ins");
}

TEST(SettingsLayout, HitsFindEnabledItemsWithExclusiveRightAndBottomEdges) {
    SettingsModel m;
    m.tab = 1;
    m.update = plain_update();
    m.update.managed_text = "Managed.";
    const SettingsContent c = build_settings_content(m);
    // The first tab covers x from 8 to 160 and y from 56 to 88. Its left and top edges belong to
    // it, so its very corner is a hit.
    EXPECT_EQ(settings_content_hit(c, 8, 56), (A{A::show_tab, 0}));
    EXPECT_EQ(settings_content_hit(c, 159.9, 87.9), (A{A::show_tab, 0}));
    // 88 is the first tab's bottom edge, which no longer belongs to it, and the second tab begins
    // at 92. The four units between them hit nothing.
    EXPECT_EQ(settings_content_hit(c, 20, 88), std::nullopt);  // between two tabs
    EXPECT_EQ(settings_content_hit(c, 20, 92), (A{A::show_tab, 1}));
    EXPECT_EQ(settings_content_hit(c, 160, 60), std::nullopt);
    EXPECT_EQ(settings_content_hit(c, 600, 370), (A{A::close, 0}));
    EXPECT_EQ(settings_content_hit(c, 624, 370), std::nullopt);
    // The managed switch and its disabled "Check now" are not hit.
    EXPECT_EQ(settings_content_hit(c, 300, 120), std::nullopt);
    EXPECT_EQ(settings_content_hit(c, 200, 200), std::nullopt);
    // The content is a snapshot of the model, so a change to the model shows after a new build.
    // The same point that missed the disabled switch now hits it.
    m.update.managed_text.reset();
    EXPECT_EQ(settings_content_hit(build_settings_content(m), 300, 120), (A{A::switch_auto_update, 0}));
}

TEST(SettingsFocus, TabCyclesTheEnabledItemsAndWraps) {
    SettingsModel m;
    m.tab = 1;
    m.update = plain_update();
    m.update.managed_text = "Managed.";
    const SettingsContent c = build_settings_content(m);
    // The stops are the enabled items in layout order. cycle_settings_focus takes this list
    // together with the content: it steps through the stops and looks the chosen one up among the
    // items.
    std::vector<A> order;
    for (const SettingsItem& i : c.items)
        if (i.enabled) order.push_back(settings_item_action(i));
    // The managed switch and the disabled "Check now" are no stops.
    EXPECT_EQ(order, (std::vector<A>{{A::show_tab, 0}, {A::show_tab, 1}, {A::show_tab, 2}, {A::close, 0}}));

    SettingsUiState s;
    EXPECT_EQ(cycle_settings_focus(s, order, false, c), 0u);  // from none: the first tab
    EXPECT_EQ(s.focused, (A{A::show_tab, 0}));
    SettingsUiState back;
    // The result is an index into c.items, not into the stops. Close is the fourth stop but the
    // sixth item, after three tabs, the disabled switch and the disabled button, hence 5.
    EXPECT_EQ(cycle_settings_focus(back, order, true, c), 5u);  // from none backwards: Close
    EXPECT_EQ(back.focused, (A{A::close, 0}));
    EXPECT_EQ(cycle_settings_focus(back, order, false, c), 0u);  // from Close: wraps to the first tab
    EXPECT_EQ(cycle_settings_focus(back, order, true, c), 5u);   // and back
    // A focus that is no stop any more starts afresh.
    SettingsUiState stale{std::nullopt, A{A::sign_out, 0}, 1};
    EXPECT_EQ(cycle_settings_focus(stale, order, false, c), 0u);
    // Without stops there is no focus.
    EXPECT_EQ(cycle_settings_focus(stale, {}, false, c), std::nullopt);
    // An empty list of stops also clears the focus left in the state, so no ring or key press can
    // refer to an item that cannot be reached.
    EXPECT_EQ(stale.focused, std::nullopt);

    // Only tabs and switches tell their payloads apart.
    EXPECT_NE((A{A::show_tab, 1}), (A{A::show_tab, 2}));
    // For an action without a payload of its own the number is ignored, so Close equals Close
    // whatever number it carries. Without this a focus could fail to match its own item.
    EXPECT_EQ((A{A::close, 0}), (A{A::close, 7}));
    // Two switches of the General tab are two stops.
    bool x = false, y = true;
    SettingsModel g;
    g.tab = 2;
    g.switches = {fixed_switch("X", &x), fixed_switch("Y", &y)};
    const SettingsContent gc = build_settings_content(g);
    SettingsUiState gs{std::nullopt, A{A::flip_switch, 0}, 2};
    const std::vector<A> gorder{{A::flip_switch, 0}, {A::flip_switch, 1}};
    // If the payload of flip_switch were ignored, both switches would compare equal and Tab could
    // not tell the second from the first. Item 4 is the second row, after the three tabs.
    EXPECT_EQ(cycle_settings_focus(gs, gorder, false, gc), 4u);
    EXPECT_EQ(gs.focused, (A{A::flip_switch, 1}));
}

// ---- The window, on fakes ----

struct SettingsFakes {
    // These fields are what the window reads through its services. A test changes them and then
    // makes the window paint, or asks for the accessibility tree, to see the change take effect.
    account::AccountSnapshot account;
    std::string error;
    update::UpdateStatus update = plain_update();
    bool suggest = false;
    // One entry for each action carried out, in order. Tests clear it before the step they look
    // at.
    std::vector<std::string> calls;
};

class SettingsWindow : public ::testing::Test {
protected:
    // The window system is reset first so that no window of an earlier test is found. The services
    // are closures over this fixture, so changes to fakes show at the next call without installing
    // them again.
    void SetUp() override {
        pw::ResetWindowSystem();
        SettingsServices s;
        s.account = [this] { return fakes.account; };
        s.last_sign_in_error = [this] { return fakes.error; };
        s.update_status = [this] { return fakes.update; };
        // The list is built anew at each call, but its getter and setter work on fakes.suggest, so
        // the state outlasts the list. The description is the product's own, which makes the row
        // wrap and the golden picture show the real text.
        s.switches = [this] {
            return std::vector<GeneralSwitch>{{"Convert charts from other add-ins",
                                               general_switches()[0].description,
                                               [this] { return fakes.suggest; },
                                               [this](bool on) {
                                                   fakes.suggest = on;
                                                   fakes.calls.push_back(on ? "suggest on" : "suggest off");
                                               }}};
        };
        s.start_sign_in = [this](bool force) { fakes.calls.push_back(force ? "sign in forced" : "sign in"); };
        s.cancel_sign_in = [this] { fakes.calls.push_back("cancel"); };
        s.sign_out = [this] { fakes.calls.push_back("sign out"); };
        // Besides noting the call, this changes the state the window reads back. A second click on
        // the switch therefore asks for the opposite value, as ClicksCarryOutEachAction expects.
        s.set_update_switch = [this](bool on) {
            fakes.update.auto_update_on = on;
            fakes.calls.push_back(on ? "updates on" : "updates off");
        };
        s.start_update_check_now = [this] { fakes.calls.push_back("check now"); };
        s.restart_powerpoint_for_update = [this] { fakes.calls.push_back("restart"); };
        use_settings_services_for_tests(std::move(s));
    }
    // The order matters: the window goes first, while the services it may call still exist, then
    // the closures that point into this fixture, and last the window system the window lived in.
    void TearDown() override {
        destroy_settings_window();
        use_settings_services_for_tests(std::nullopt);
        pw::ResetWindowSystem();
    }
    // Makes the window that plays PowerPoint's main window. The settings window finds it, centres
    // itself on it, takes it as its owner and scales itself by its dpi, so tests about placement
    // choose both the rectangle and the dpi.
    pw::Hwnd make_frame(pw::Rect rect, std::int32_t dpi) {
        pw::WindowDesc d;
        d.class_name = "PPTFrameClass";
        d.style = pw::WS_VISIBLE;
        d.rect = rect;
        d.dpi = dpi;
        return pw::CreateWindow(d);
    }
    // Sends just the button's release, which is what the window acts on. The point is in the
    // window's own pixels, which equal layout units at 96 dpi; fractions are cut off.
    void click_at(double x, double y) {
        const pw::Hwnd h = settings_window_hwnd();
        pw::SendMessage(h, pw::WM_LBUTTONUP, 0, pw::PackPoint({std::int32_t(x), std::int32_t(y)}));
    }
    // Compares the frame the window last presented, so a caller must have made it paint first. A
    // failed ASSERT leaves this helper but not the test that called it, so the pictures after it
    // are still checked.
    void check_golden(const std::string& name) {
        auto frame = pw::LayeredFrameOf(settings_window_hwnd());
        ASSERT_TRUE(frame);
        toolkit::Image image{frame->width, frame->height, frame->pixels};
        auto png = toolkit::write_png(image);
        ASSERT_TRUE(png.ok());
        // Written before the comparison, so the actual picture is there to look at when the
        // comparison fails.
        ASSERT_TRUE(replace_file(name + ".png", *png).ok());  // to look at
        const std::string golden = std::string(KG_TEST_DATA_DIR) + "/golden/" + name + ".png";
        // In update mode the golden file is replaced and nothing is compared, so such a run passes
        // whatever the window looks like. The pictures must then be looked at by eye.
        if (std::getenv("KG_KIT_GOLDEN_UPDATE")) {
            ASSERT_TRUE(replace_file(golden, *png).ok());
            return;
        }
        const toolkit::Image expected = toolkit::read_golden(golden);
        // A width of 0 is how a picture that could not be read shows here. Stopping at it gives a
        // clear message instead of a pixel mismatch.
        ASSERT_GT(expected.width, 0) << "missing golden picture " << golden;
        EXPECT_EQ(toolkit::mismatch(image, expected), "") << name;
    }
    SettingsFakes fakes;
};

TEST_F(SettingsWindow, OpensOnTheAskedTabCentredOnPowerPointAndIsReused) {
    // 1201 × 901 pixels, odd on purpose of the sums below: the centre falls on a half pixel in
    // both directions and so shows how it is rounded.
    const pw::Hwnd frame = make_frame({100, 50, 1301, 951}, 144);
    ASSERT_TRUE(open_settings_window(1));
    const pw::Hwnd h = settings_window_hwnd();
    ASSERT_NE(h, 0u);
    EXPECT_EQ(pw::GetClassName(h), "KorvagraphSettings");
    EXPECT_EQ(pw::GetWindowText(h), "Settings");
    EXPECT_TRUE(pw::IsWindowVisible(h));
    EXPECT_EQ(pw::GetOwner(h), frame);
    EXPECT_EQ(pw::GetForegroundWindow(), h);
    EXPECT_EQ(settings_ui_state_for_tests().tab, 1);
    // At 144 dpi: 960 × 600, centred ((100 + 1301) / 2 = 700, − 480).
    EXPECT_EQ(*pw::GetWindowRect(h), (pw::Rect{220, 200, 1180, 800}));
    auto frame_px = pw::LayeredFrameOf(h);
    ASSERT_TRUE(frame_px);
    EXPECT_EQ(frame_px->width, 960);
    EXPECT_EQ(frame_px->height, 600);

    // Focus and hover are reset at the next opening; the window is the same.
    settings_ui_state_for_tests().focused = A{A::close, 0};
    // Close hides the window instead of destroying it and gives the foreground back to PowerPoint.
    // That is why the next opening finds the same handle and must clear the old focus itself.
    settings_window_click(h, A{A::close, 0});
    EXPECT_FALSE(pw::IsWindowVisible(h));
    EXPECT_EQ(pw::GetForegroundWindow(), frame);
    ASSERT_TRUE(open_settings_window(0));
    EXPECT_EQ(settings_window_hwnd(), h);
    EXPECT_EQ(settings_ui_state_for_tests().tab, 0);
    EXPECT_EQ(settings_ui_state_for_tests().focused, std::nullopt);
}

TEST_F(SettingsWindow, WithoutPowerPointItStandsAtTwoHundred) {
    ASSERT_TRUE(open_settings_window(0));
    // With no window to centre on, the place is fixed and the size is the unscaled 640 × 400.
    EXPECT_EQ(*pw::GetWindowRect(settings_window_hwnd()), (pw::Rect{200, 200, 840, 600}));
}

TEST_F(SettingsWindow, ClicksCarryOutEachAction) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_settings_window(0));
    const pw::Hwnd h = settings_window_hwnd();
    // The rows run on one set of fakes, so their order counts: automatic updates start on and are
    // turned off, then on again, and the chart switch goes from off to on and back. Between rows
    // the list of calls is cleared but the state is not.
    const struct {
        A action;
        std::vector<std::string> calls;
    } cases[] = {
        {{A::sign_in, 0}, {"sign in"}},
        {{A::open_browser_again, 0}, {"sign in"}},
        {{A::cancel_sign_in, 0}, {"cancel"}},
        {{A::sign_out, 0}, {"sign out"}},
        {{A::switch_auto_update, 0}, {"updates off"}},
        {{A::switch_auto_update, 0}, {"updates on"}},
        {{A::check_now, 0}, {"check now"}},
        {{A::restart_now, 0}, {"restart"}},
        {{A::flip_switch, 0}, {"suggest on"}},
        {{A::flip_switch, 0}, {"suggest off"}},
        {{A::flip_switch, 1}, {}},  // no such switch
    };
    for (const auto& c : cases) {
        fakes.calls.clear();
        // Hands the action over directly, without a hit test, so actions whose buttons are not on
        // the shown tab can be tried too.
        settings_window_click(h, c.action);
        EXPECT_EQ(fakes.calls, c.calls) << int(c.action.tag);
    }
    settings_window_click(h, A{A::show_tab, 2});
    EXPECT_EQ(settings_ui_state_for_tests().tab, 2);
    EXPECT_TRUE(pw::IsWindowVisible(h));

    // The mouse: a release on the General tab's switch row flips it; a move
    // hovers; a release on a tab switches to it.
    fakes.calls.clear();
    // The General tab's first row covers 188 to 624 across and 84 to 152 down, so (300, 100) lies
    // in it. The two flips in the table left the switch off, so this click turns it on.
    click_at(300, 100);
    EXPECT_EQ(fakes.calls, std::vector<std::string>{"suggest on"});
    pw::SendMessage(h, pw::WM_MOUSEMOVE, 0, pw::PackPoint({50, 70}));
    EXPECT_EQ(settings_ui_state_for_tests().hovered, (A{A::show_tab, 0}));
    click_at(50, 70);
    EXPECT_EQ(settings_ui_state_for_tests().tab, 0);
    // The Invoke pattern's message runs an item by its index (3: "Sign in").
    fakes.calls.clear();
    // The index counts the items of the tab now shown, so this relies on the click above having
    // gone back to the Account tab. Index 99 is past the end and must do nothing, which leaves one
    // call in the list.
    pw::SendMessage(h, WM_SETTINGS_INVOKE_ITEM, 3, 0);
    pw::SendMessage(h, WM_SETTINGS_INVOKE_ITEM, 99, 0);
    EXPECT_EQ(fakes.calls, std::vector<std::string>{"sign in"});
}

TEST_F(SettingsWindow, ASignInChangeRepaintsTheShownWindowOnly) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_settings_window(0));
    const pw::Hwnd h = settings_window_hwnd();
    const auto signed_out = pw::LayeredFrameOf(h)->pixels;
    fakes.account = {account::SignInStatus::signed_in, "Ada", "ada@example.test"};
    // Changing the fakes alone paints nothing. This call stands for the notice that the sign-in
    // state has changed, and makes the window read its services again.
    repaint_settings_if_visible();
    const auto signed_in = pw::LayeredFrameOf(h)->pixels;
    EXPECT_NE(signed_in, signed_out);
    settings_window_click(h, A{A::close, 0});
    // The account goes back to signed out while the window is hidden. If that were painted, the
    // frame would differ from the signed-in pixels compared below; and the call must not show the
    // window again either.
    fakes.account = {};
    repaint_settings_if_visible();
    EXPECT_FALSE(pw::IsWindowVisible(h));
    EXPECT_EQ(pw::LayeredFrameOf(h)->pixels, signed_in);
}

TEST_F(SettingsWindow, TheTopStripMovesTheWindowOutsideItems) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_settings_window(0));
    const pw::Hwnd h = settings_window_hwnd();
    const pw::Rect at = *pw::GetWindowRect(h);
    // WM_NCHITTEST carries screen coordinates, unlike the mouse messages used elsewhere here, so
    // the window's own position is added to the point.
    auto hit = [&](int x, int y) { return pw::SendMessage(h, pw::WM_NCHITTEST, 0, pw::PackPoint({at.left + x, at.top + y})); };
    EXPECT_EQ(hit(300, 10), 2);   // HTCAPTION
    // The strip that drags the window is 52 high, with its lower edge exclusive: 51 is still
    // caption and 52 is client area.
    EXPECT_EQ(hit(300, 51), 2);
    EXPECT_EQ(hit(300, 52), pw::HTCLIENT);
    EXPECT_EQ(hit(20, 60), pw::HTCLIENT);
    EXPECT_EQ(pw::SendMessage(h, 0x0087, 0, 0), 0x0004);  // WM_GETDLGCODE: every key
}

TEST_F(SettingsWindow, KeysMoveTheFocusPressItAndHide) {
    const pw::Hwnd frame = make_frame({0, 0, 1280, 800}, 96);
    // A waiting version adds "Restart now" as item 5 and moves Close to item 6. The backward steps
    // below depend on this order.
    fakes.update.pending_version = "1.5.0";
    ASSERT_TRUE(open_settings_window(1));
    const pw::Hwnd h = settings_window_hwnd();
    // A result of true means that the window used the key. The letter near the end returns false,
    // as the window has no use for it.
    EXPECT_TRUE(settings_window_key(h, 0x09));
    EXPECT_EQ(settings_ui_state_for_tests().focused, (A{A::show_tab, 0}));
    // The key handler looks at the state of Shift, so it is held for both presses and released
    // before the next plain Tab. Going back from the first tab wraps to Close, and once more
    // reaches "Restart now".
    pw::InjectKey(pw::VK_SHIFT, true);
    EXPECT_TRUE(settings_window_key(h, 0x09));
    EXPECT_TRUE(settings_window_key(h, 0x09));
    pw::InjectKey(pw::VK_SHIFT, false);
    EXPECT_EQ(settings_ui_state_for_tests().focused, (A{A::restart_now, 0}));
    EXPECT_TRUE(settings_window_key(h, 0x0D));  // Enter
    EXPECT_TRUE(settings_window_key(h, 0x09));  // on to Close
    fakes.calls.clear();
    // From Close the focus goes round to Account, then Updates, then General. Moving it does not
    // switch tabs; the Space that follows does.
    EXPECT_TRUE(settings_window_key(h, 0x09));  // wraps to the first tab
    EXPECT_TRUE(settings_window_key(h, 0x09));
    EXPECT_TRUE(settings_window_key(h, 0x09));  // the General tab
    EXPECT_TRUE(settings_window_key(h, 0x20));  // Space
    EXPECT_EQ(settings_ui_state_for_tests().tab, 2);
    EXPECT_FALSE(settings_window_key(h, 'A'));
    EXPECT_TRUE(settings_window_key(h, pw::VK_ESCAPE));
    EXPECT_FALSE(pw::IsWindowVisible(h));
    EXPECT_EQ(pw::GetForegroundWindow(), frame);
}

TEST_F(SettingsWindow, TheAccessibilityTreeDescribesEachItem) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_settings_window(1));
    settings_ui_state_for_tests().focused = A{A::check_now, 0};
    // Changed after the window was opened and without a repaint: the tree is built from the
    // services when it is asked for, so the switch must already read as off.
    fakes.update.auto_update_on = false;
    const SettingsAccessTree tree = settings_accessibility_tree();
    EXPECT_EQ(tree.root.name, "Settings");
    // UI Automation's standard control types: 50033 is a pane, 50019 a tab item, 50002 a check box
    // and 50000 a button.
    EXPECT_EQ(tree.root.control_type, 50033);
    EXPECT_EQ((std::array{tree.root.left, tree.root.top, tree.root.right, tree.root.bottom}),
              (std::array{320, 200, 960, 600}));
    ASSERT_EQ(tree.children.size(), 6u);
    EXPECT_EQ(tree.children[1].name, "Updates");
    EXPECT_EQ(tree.children[1].control_type, 50019);
    EXPECT_EQ(tree.children[1].selection_state, 1);
    EXPECT_EQ(tree.children[0].selection_state, 0);
    EXPECT_EQ(tree.children[3].control_type, 50002);
    EXPECT_EQ(tree.children[3].toggle_state, 0);
    EXPECT_EQ(tree.children[4].name, "Check now");
    EXPECT_EQ(tree.children[4].control_type, 50000);
    // Boxes in the tree are in screen pixels. The window stands at 640 − 320 = 320, and the button
    // 192 to the right of that.
    EXPECT_EQ(tree.children[4].left, 320 + 192);
    // The focus is given as an index into children, which follow the order of the items: three
    // tabs, the switch, then "Check now" at 4.
    EXPECT_EQ(tree.focused, 4u);
}

// A screen reader asks the window for its elements and gets the kit's
// provider over the window's own tree: names, kinds and states of the items,
// and an invoke that presses the item; moving the focus tells the reader.
TEST_F(SettingsWindow, ScreenReadersReadTheWindowThroughTheKitProvider) {
    make_frame({0, 0, 1280, 800}, 96);
    fakes.update.auto_update_on = true;
    ASSERT_TRUE(open_settings_window(1));
    const pw::Hwnd h = settings_window_hwnd();
    // 0x003D is WM_GETOBJECT, which UI Automation sends to ask a window for its provider. It has
    // to come before UiaRootProviderOf, which looks at the answer the window gave.
    pw::SendMessage(h, 0x003D, 0, pw::LParam(pw::UiaRootObjectId));
    const auto root = pw::UiaRootProviderOf(h);
    ASSERT_TRUE(root) << "the window answers no UI Automation query";
    const auto name = [](const pw::UiaProvider& p) { return std::get<std::string>(p.GetPropertyValue(pw::UIA_NamePropertyId)); };
    const auto type = [](const pw::UiaProvider& p) {
        return std::get<std::int32_t>(p.GetPropertyValue(pw::UIA_ControlTypePropertyId));
    };
    EXPECT_EQ(name(*root), "Settings");
    EXPECT_EQ(type(*root), 50033);
    std::vector<std::shared_ptr<pw::UiaProvider>> items;
    // Walks the children as a screen reader does, from the first to its next sibling, until a null
    // provider marks the end.
    for (auto child = root->Navigate(pw::UiaNavigate::first_child); child; child = child->Navigate(pw::UiaNavigate::next_sibling))
        items.push_back(child);
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(name(*items[0]), "Account");
    EXPECT_EQ(type(*items[1]), 50019);
    EXPECT_FALSE(items[0]->IsSelected());
    EXPECT_TRUE(items[1]->IsSelected()) << "the Updates tab is the current one";
    EXPECT_EQ(name(*items[3]), "Update automatically");
    ASSERT_TRUE(items[3]->HasPattern(pw::UIA_TogglePatternId));
    EXPECT_EQ(items[3]->ToggleState(), 1);
    EXPECT_EQ(name(*items[4]), "Check now");
    ASSERT_TRUE(items[4]->HasPattern(pw::UIA_InvokePatternId));
    fakes.calls.clear();
    EXPECT_TRUE(items[4]->Activate());
    // The messages are pumped before the check because the press can reach the window as a posted
    // message, not within Activate itself.
    pw::PumpMessages();
    EXPECT_EQ(fakes.calls, (std::vector<std::string>{"check now"}));

    // Events are recorded while a client listens. Listening is turned on for this one key press,
    // so the single event belongs to the move of the focus.
    pw::set_uia_clients_listening(true);
    EXPECT_TRUE(settings_window_key(h, 0x09));
    pw::set_uia_clients_listening(false);
    EXPECT_EQ(pw::take_uia_events().size(), 1u);
}

// A hover that moves repaints only the region it touched, and that region
// repaint leaves the bytes a whole new frame of the same state has.
TEST_F(SettingsWindow, AMovedHoverRepaintsItsRegionToTheBytesOfAWholeFrame) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_settings_window(0));
    const pw::Hwnd h = settings_window_hwnd();
    const pw::Rect at = *pw::GetWindowRect(h);
    const std::uint32_t width = std::uint32_t(at.right - at.left), height = std::uint32_t(at.bottom - at.top);
    EXPECT_EQ(settings_frames_for_tests().last_region_for_tests(), (RepaintRegion{0, 0, width, height})) << "the first frame is whole";
    // The third tab begins at 56 + 2 × 36 = 128 and ends at 160, so (40, 140) is over it.
    pw::SendMessage(h, pw::WM_MOUSEMOVE, 0, pw::PackPoint({40, 140}));  // over the General tab
    ASSERT_EQ(settings_ui_state_for_tests().hovered, (A{A::show_tab, 2}));
    // The last paint that presented painted the hovered tab's region only.
    const std::uint64_t pixels = settings_frames_for_tests().stats().pixels;
    EXPECT_GT(pixels, 0u);
    // More than nothing but less than the window: this tells a repaint of one region from a whole
    // frame, which would give the same picture.
    EXPECT_LT(pixels, std::uint64_t(width) * height);
    const auto partial = pw::LayeredFrameOf(h);
    // The same state painted again changes nothing; hidden, the window is
    // painted whole at the next paint.
    paint_settings_window(h);
    EXPECT_EQ(settings_frames_for_tests().last_region_for_tests(), RepaintRegion{});
    // Hiding makes the next paint a whole one without touching the hover or the tab, so both
    // frames show the same state.
    pw::ShowWindow(h, false);
    paint_settings_window(h);
    EXPECT_EQ(settings_frames_for_tests().last_region_for_tests(), (RepaintRegion{0, 0, width, height}));
    const auto whole = pw::LayeredFrameOf(h);
    ASSERT_TRUE(partial && whole);
    // Compared byte for byte, without the golden pictures' tolerance: even a small difference at
    // the edge of a region would be left on the screen as a seam.
    EXPECT_TRUE(partial->pixels == whole->pixels);
}

TEST_F(SettingsWindow, EachTabMatchesItsGolden) {
    make_frame({0, 0, 1280, 800}, 96);
    // The waiting state with a code fills the Account tab most: the wrapped notice, the larger
    // code line and both buttons.
    fakes.account = {account::SignInStatus::waiting, "https://example.test/device", "WXYZ-1234"};
    ASSERT_TRUE(open_settings_window(0));
    const pw::Hwnd h = settings_window_hwnd();
    settings_ui_state_for_tests().focused = A{A::open_browser_again, 0};
    // The focus was set directly in the state, which paints nothing, so the frame is painted by
    // hand. The later pictures need no such call, as the click and the mouse move repaint.
    paint_settings_window(h);
    check_golden("settings_account");

    fakes.update.pending_version = "1.5.0";
    fakes.update.message = "";
    settings_window_click(h, A{A::show_tab, 1});
    // The switch row covers 188 to 624 across and 106 to 154 down, so this picture holds the hover
    // look of a switch together with a waiting version.
    pw::SendMessage(h, pw::WM_MOUSEMOVE, 0, pw::PackPoint({300, 120}));  // over the switch
    check_golden("settings_updates");

    fakes.suggest = true;
    settings_window_click(h, A{A::show_tab, 2});
    // The pointer rests on the tab that is already selected, which shows how the hover and the
    // selection look together.
    pw::SendMessage(h, pw::WM_MOUSEMOVE, 0, pw::PackPoint({40, 140}));  // over its own tab
    check_golden("settings_general");
}

}  // namespace
}  // namespace kg::addin::testing
