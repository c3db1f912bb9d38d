// The kit menu popup's own loop, with the user's input given step by step
// through the loop's input source, as a user acts while the menu is open.
#include "src-pptx-com-addin/src/server/kit_menu_popup.h"

#include <functional>

#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin {
namespace {

namespace pw = platform::window;

class KitMenuPopup : public testing::LogHome {
protected:
    void SetUp() override {
        LogHome::SetUp();
        pw::set_message_clock(&clock_);
        pw::WindowDesc desc;
        desc.class_name = "OwnerFrame";
        desc.rect = {100, 100, 900, 700};
        owner_ = pw::CreateWindow(desc);
        pw::ShowWindow(owner_, true);
        pw::SetForegroundWindow(owner_);
    }
    void TearDown() override {
        pw::set_modal_input_source({});
        pw::DestroyWindow(owner_);
        pw::kill_thread_timers();
        pw::set_message_clock(nullptr);
        LogHome::TearDown();
    }
    // Runs the badge's menu with these steps of input, one per ask of the loop.
    std::optional<std::size_t> run(std::vector<std::function<void()>> steps,
                                   std::vector<kit::KitMenuItem> items = plain_kit_menu_items({"Transpose: series in rows",
                                                                                               "Unlink"})) {
        std::size_t next = 0;
        pw::set_modal_input_source([&, steps] {
            if (next >= steps.size()) return false;
            steps[next++]();
            return true;
        });
        KitMenuRequest request;
        request.title = "Linked range";
        request.items = std::move(items);
        request.anchor = {300, 200, 316, 216};
        request.owner = owner_;
        auto picked = run_kit_menu_for_index(request);
        pw::set_modal_input_source({});
        return picked;
    }
    static void key(std::uint32_t vk) {
        pw::InjectKey(vk, true);
        pw::InjectKey(vk, false);
    }
    // The middle of a row of the open popup.
    static pw::Point row_centre(std::size_t row) {
        const auto open = open_kit_menu();
        if (!open || row >= open->rows.size()) return {0, 0};
        const pw::Rect r = open->rows[row];
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    std::vector<std::string> closed_lines() const {
        std::vector<std::string> out;
        for (const std::string& l : log_lines())
            if (l.find("kit menu closed") != std::string::npos) out.push_back(l);
        return out;
    }
    pw::Hwnd owner_ = 0;
};

TEST_F(KitMenuPopup, PicksAndDismissesAsTheUserDoes) {
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        std::optional<std::size_t> picked;
        const char* logged;  // the close reason, or nothing
    };
    auto press_at_row = [](std::size_t row, std::uint32_t down, std::uint32_t up) {
        return [=] {
            const pw::Point p = row_centre(row);
            pw::InjectMouse(pw::WM_MOUSEMOVE, p);
            pw::InjectMouse(down, p);
            if (up) pw::InjectMouse(up, p);
        };
    };
    const Case cases[] = {
        {"down twice, enter", {[] { key(0x28); }, [] { key(0x28); }, [] { key(0x0D); }}, 1, nullptr},
        {"enter without a highlight, then escape", {[] { key(0x0D); }, [] { key(pw::VK_ESCAPE); }}, std::nullopt,
         "INFO kit menu closed: key 0x1b dismissed it"},
        {"type-ahead u, space", {[] { key('U'); }, [] { key(0x20); }}, 1, nullptr},
        {"click on the first row", {press_at_row(0, pw::WM_LBUTTONDOWN, pw::WM_LBUTTONUP)}, 0, nullptr},
        {"right press on the popup", {press_at_row(0, pw::WM_RBUTTONDOWN, 0)}, std::nullopt,
         "INFO kit menu closed: press outside (message 0x204"},
        {"press outside", {[] { pw::InjectMouse(pw::WM_LBUTTONDOWN, {700, 600}); }}, std::nullopt,
         "INFO kit menu closed: press outside (message 0x201 at 700,600 on window "},
        {"another program in front for three checks",
         {[] { pw::SetForegroundWindow(0); }, [this] { clock_.advance_ms(100); }, [this] { clock_.advance_ms(100); },
          [this] { clock_.advance_ms(100); }},
         std::nullopt, "INFO kit menu closed: PowerPoint lost the foreground (foreground 0x0)"},
        {"no more input", {}, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        pw::SetForegroundWindow(owner_);
        const std::size_t closed_before = closed_lines().size();
        EXPECT_EQ(run(c.steps), c.picked) << c.what;
        const auto closed = closed_lines();
        if (c.logged) {
            ASSERT_EQ(closed.size(), closed_before + 1) << c.what;
            EXPECT_EQ(closed.back().rfind(c.logged, 0), 0u) << c.what << ": " << closed.back();
        } else {
            EXPECT_EQ(closed.size(), closed_before) << c.what;
        }
        EXPECT_FALSE(open_kit_menu()) << c.what;
    }
}

// The popup walks its rows as every kit menu does: a separator (enabled,
// as rows start) never takes the highlight, Page Down moves by the visible
// rows, and type-ahead goes round from the highlight.
TEST_F(KitMenuPopup, KeysWalkTheRowsAsEveryMenuDoes) {
    std::vector<kit::KitMenuItem> items = plain_kit_menu_items({"Copy", "", "Cut", "Paste", "Crop"});
    items[1].kind = kit::KitMenuItemKind::Separator;
    struct Case {
        const char* what;
        std::vector<std::function<void()>> steps;
        std::optional<std::size_t> picked;
    };
    const Case cases[] = {
        {"down twice, enter", {[] { key(0x28); }, [] { key(0x28); }, [] { key(0x0D); }}, 2},
        {"down, up, up, enter", {[] { key(0x28); }, [] { key(0x28); }, [] { key(0x26); }, [] { key(0x0D); }}, 0},
        {"page down, enter", {[] { key(0x22); }, [] { key(0x0D); }}, 4},
        {"end, page up, enter", {[] { key(0x23); }, [] { key(0x21); }, [] { key(0x0D); }}, 0},
        {"type-ahead c three times, enter", {[] { key('C'); }, [] { key('C'); }, [] { key('C'); }, [] { key(0x0D); }}, 4},
        {"type-ahead q, enter", {[] { key('Q'); }, [] { key(0x0D); }}, std::nullopt},
    };
    for (const Case& c : cases) {
        pw::SetForegroundWindow(owner_);
        EXPECT_EQ(run(c.steps, items), c.picked) << c.what;
    }
}

// A list under its control headed by a title row: the header takes no
// highlight (Down goes to the first option), and the snapshot names the
// rows by role, the drop-down as no context menu, the window's class.
TEST_F(KitMenuPopup, AListHeadedByItsTitleRowReportsItsRows) {
    std::vector<kit::KitMenuItem> items = plain_kit_menu_items({"FILL", "Red", "Blue"});
    items[0].kind = kit::KitMenuItemKind::Header;
    items[0].enabled = false;
    Json seen;
    EXPECT_EQ(run({[&] { seen = open_kit_menu_json(); }, [] { key(0x28); }, [] { key(0x0D); }}, items), 1u);
    ASSERT_TRUE(seen.is_object());
    EXPECT_EQ(seen["class"], "KorvagraphKitMenu");
    EXPECT_EQ(seen["context"], false);
    EXPECT_EQ(seen["items"][0]["role"], "Header");
    EXPECT_EQ(seen["items"][1]["role"], "Item");
    EXPECT_EQ(seen["items"][0]["enabled"], false);
    EXPECT_TRUE(seen["items"][2]["rect_px"].is_object());
    EXPECT_TRUE(seen["hot"].is_null());
}

}  // namespace
}  // namespace kg::addin
