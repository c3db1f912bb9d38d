// The connect-AI window: its picture, focus steps, row actions and
// accessibility snapshot as plain steps over a state, then the window
// itself driven with keys and the pointer, its workers answered by a fake
// action runner, and its painted frame compared with a golden picture up to
// anti-aliasing. KG_KIT_GOLDEN_UPDATE=1 writes the picture anew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>

#include "base/file_replace.h"
#include "base/utf8.h"
#include "platform/clock/clock.h"
#include "platform/window/clipboard.h"
#include "platform/window/message_loop.h"
#include "platform/window/uia.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/src/server/connect_ai_window.h"
#include "toolkit/image/image_files.h"
#include "toolkit/tests/golden_pictures.h"

namespace kg::addin::testing {
namespace {

namespace pw = platform::window;
using connect::ConnectAiAction;
using connect::ConnectAiButtonRef;
using connect::ConnectAiResult;
using connect::ConnectAiRow;

ConnectAiRow row_of(std::uint8_t provider, std::uint8_t status, bool installed = true) {
    ConnectAiRow row;
    row.provider = provider;
    row.status = status;
    row.installed = installed;
    return row;
}

// Every client idle: Claude Desktop connected, Claude Code to update,
// ChatGPT/Codex broken, Cursor not connected with a restart pending,
// OpenCode not found, Antigravity connected with the hub as well.
std::vector<ConnectAiRow> settled_rows() {
    std::vector<ConnectAiRow> rows = {row_of(0, 0), row_of(1, 2), row_of(2, 3), row_of(3, 1),
                                      row_of(4, 1, false), row_of(5, 0)};
    rows[1].message = "The entry points to an older server program.";
    rows[2].message = "Existing config.toml is not valid TOML: a key without a value at line 3";
    rows[3].message = "Restart Cursor to load the change.";
    rows[3].restart_app = "Cursor";
    rows[5].hub_connected = true;
    return rows;
}

const kit::TextShape* text_shape(const kit::DrawList& list, std::string_view text) {
    for (const kit::KitShape& shape : list)
        if (const auto* t = std::get_if<kit::TextShape>(&shape); t && t->text == text) return t;
    return nullptr;
}

// The fill of the button whose label is drawn right after it.
std::optional<kit::KitColor> button_fill(const kit::DrawList& list, std::string_view label) {
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        const auto* t = std::get_if<kit::TextShape>(&list[i + 1]);
        if (!t || t->text != label || !t->centred) continue;
        for (std::size_t k = i + 1; k-- > 0;)
            if (const auto* r = std::get_if<kit::RoundRectShape>(&list[k]); r && r->fill) return r->fill;
    }
    return std::nullopt;
}

TEST(ConnectAiPicture, FreshRowsAreBusyAndStatusWordsTakeTheirColours) {
    ConnectAiWindowState state;
    reset_connect_ai_state(state);
    const kit::OverlayTheme& t = kit::default_theme();
    kit::DrawList list = connect_ai_draw_list(state, 1, 0, 0, t, true, 0);
    std::size_t status_words = 0, busy_texts = 0, not_found = 0;
    for (const kit::KitShape& shape : list)
        if (const auto* text = std::get_if<kit::TextShape>(&shape)) {
            // Each row's status word (at x 180) and its busy mark's text.
            if (text->text == "Working…") ++(text->color == t[13] && text->x == 180 ? status_words : busy_texts);
            if (text->text == "Not found") ++not_found;
        }
    EXPECT_EQ(status_words, 6u);
    EXPECT_EQ(busy_texts, 6u);
    EXPECT_EQ(not_found, 6u);
    EXPECT_EQ(connect_ai_window_rect(state, 1.5, 10.5, 20.25), (pw::Rect{10, 20, 1031, 705}));

    state.rows = settled_rows();
    list = connect_ai_draw_list(state, 1, 0, 0, t, true, 0);
    ASSERT_TRUE(text_shape(list, "Connected"));
    EXPECT_EQ(text_shape(list, "Connected")->color, kit::KitColor::rgb(0x1E7B34));
    EXPECT_EQ(text_shape(list, "Not connected")->color, t[2]);
    EXPECT_EQ(text_shape(list, "Update needed")->color, kit::KitColor::rgb(0xB25E00));
    EXPECT_EQ(text_shape(list, "Broken entry")->color, kit::KitColor::rgb(0xC42B1C));
    // Connected rows offer a plain Disconnect; the others a primary button.
    EXPECT_EQ(button_fill(list, "Disconnect"), t[4]);
    EXPECT_EQ(button_fill(list, "Connect"), t[7]);
    EXPECT_EQ(button_fill(list, "Restart Cursor"), t[4]);
    ASSERT_TRUE(text_shape(list, "Connect AI agents to Korvagraph for PowerPoint"));
    // With a host palette the fixed status colours give way to theme colour 3.
    list = connect_ai_draw_list(state, 1, 0, 0, t, false, 0);
    EXPECT_EQ(text_shape(list, "Connected")->color, t[3]);
    // The hub sentence joins the detail of its row.
    EXPECT_TRUE(text_shape(connect_ai_draw_list(state, 1, 0, 0, t, true, 0), "Hub is connected too (both servers active)."));
}

TEST(ConnectAiPicture, BusyArcTurnsOnlyWithAnimation) {
    ConnectAiWindowState state;
    reset_connect_ai_state(state);
    EXPECT_EQ(connect_ai_busy_angle(state, 5000, true), 0);
    state.busy_since_ms = 1000;
    EXPECT_NEAR(connect_ai_busy_angle(state, 1450, true), 3.14159265, 1e-6);
    EXPECT_NEAR(connect_ai_busy_angle(state, 1000 + 900 * 3, true), 0, 1e-9);
    EXPECT_EQ(connect_ai_busy_angle(state, 1450, false), 0);
}

TEST(ConnectAiFocus, TabWrapsAndRowActionsMoveTheFocusToCopy) {
    ConnectAiWindowState state;
    reset_connect_ai_state(state);
    // Busy rows: only "Copy config" and "Close" take the focus.
    EXPECT_EQ(move_connect_ai_focus(state, true), (std::pair<bool, std::size_t>{true, 1}));
    EXPECT_EQ(state.focused, (ConnectAiButtonRef{3, 0}));
    EXPECT_EQ(move_connect_ai_focus(state, false), (std::pair<bool, std::size_t>{true, 0}));
    state.rows.clear();
    state.focused.reset();
    EXPECT_EQ(move_connect_ai_focus(state, false), (std::pair<bool, std::size_t>{true, 0}));

    state.rows = settled_rows();
    state.focused = ConnectAiButtonRef{1, 3};  // Cursor's restart
    state.note = "Copied the JSON for mcpServers.";
    // A row without a client and the bottom buttons start nothing; the note goes anyway.
    EXPECT_FALSE(begin_connect_ai_row_action(state, ConnectAiButtonRef{2, 0}));
    EXPECT_TRUE(state.note.empty());
    auto action = begin_connect_ai_row_action(state, ConnectAiButtonRef{1, 3});
    ASSERT_TRUE(action);
    EXPECT_EQ(*action, (std::pair{ConnectAiAction::restart, std::uint8_t(3)}));
    EXPECT_TRUE(state.rows[3].busy);
    EXPECT_EQ(state.rows[3].activity, "Restarting Cursor…");
    EXPECT_FALSE(state.rows[3].restart_app);
    EXPECT_EQ(state.focused, (ConnectAiButtonRef{2, 0}));
    EXPECT_EQ(*begin_connect_ai_row_action(state, ConnectAiButtonRef{0, 0}), (std::pair{ConnectAiAction::disconnect, std::uint8_t(0)}));
    EXPECT_EQ(*begin_connect_ai_row_action(state, ConnectAiButtonRef{0, 1}), (std::pair{ConnectAiAction::connect, std::uint8_t(1)}));
    EXPECT_FALSE(begin_connect_ai_row_action(state, ConnectAiButtonRef{0, 9}));

    // A result whose layout lacks the focused button drops the focus.
    state.focused = ConnectAiButtonRef{0, 4};
    std::vector<ConnectAiRow> rows = settled_rows();
    rows[4].provider = connect::kNoClient;
    apply_connect_ai_results(state, ConnectAiResult{rows, std::nullopt, connect::kNoClient, {}});
    EXPECT_EQ(state.focused, std::nullopt);
}

TEST(ConnectAiAccess, ButtonsThenOneTextPerClient) {
    ConnectAiWindowState state;
    state.rows = settled_rows();
    state.rows[4].busy = true;
    state.focused = ConnectAiButtonRef{3, 0};
    const ConnectAiAccessTree tree = connect_ai_accessible_tree(state, 2, 100, 50);
    EXPECT_EQ(tree.root.name, "Connect AI agents");
    EXPECT_EQ(tree.root.control_type, 50033);
    // Five idle rows (Cursor with its restart) and the two bottom buttons.
    ASSERT_EQ(tree.children.size(), 8u + 6u);
    EXPECT_EQ(tree.children[0].name, "Disconnect Claude Desktop");
    EXPECT_EQ(tree.children[0].left, 100 + 888);
    EXPECT_EQ(tree.children[4].name, "Restart Cursor");
    EXPECT_EQ(tree.children[7].name, "Close");
    EXPECT_EQ(tree.focused, 7u);
    const KitAccessibleElement& cursor = tree.children[8 + 3];
    EXPECT_EQ(cursor.control_type, 50020);
    EXPECT_EQ(cursor.name, "Cursor, installed: Not connected. Restart Cursor to load the change.");
    EXPECT_EQ((std::array{cursor.left, cursor.top, cursor.right}), (std::array{100, 50 + 2 * (52 + 58 + 58 + 74), 100 + 880}));
    EXPECT_EQ(tree.children[8 + 4].name, "OpenCode, not found: Working.");
}

class ConnectAiWindow : public ::testing::Test {
protected:
    void SetUp() override {
        pw::ResetWindowSystem();
        pw::set_message_clock(&clock);
        set_host_clock(&clock);
        ConnectAiServices s;
        s.run_action = [this](ConnectAiAction action, std::uint8_t provider) {
            std::lock_guard lock(mutex);
            calls.push_back({action, provider});
            ConnectAiResult r;
            r.rows = rows;
            r.provider = provider;
            if (action != ConnectAiAction::refresh) {
                r.note = note;
                r.restart_app = restart_app;
            }
            return r;
        };
        s.config_snippet = [] { return std::string("{\"mcpServers\": {}}"); };
        use_connect_ai_services_for_tests(std::move(s));
    }
    void TearDown() override {
        clock.settle_workers();
        destroy_connect_ai_window();
        use_connect_ai_services_for_tests(std::nullopt);
        pw::ClearClipboard();
        pw::SetClipboardFault(pw::ClipboardFault::none);
        pw::ResetWindowSystem();
        set_host_clock(nullptr);
        pw::set_message_clock(nullptr);
    }
    pw::Hwnd make_frame(pw::Rect rect, std::int32_t dpi) {
        pw::WindowDesc d;
        d.class_name = "PPTFrameClass";
        d.style = pw::WS_VISIBLE;
        d.rect = rect;
        d.dpi = dpi;
        return pw::CreateWindow(d);
    }
    // The workers' posts delivered.
    void settle() {
        clock.settle_workers();
        pw::PumpMessages();
    }
    void pointer(std::int32_t x, std::int32_t y, std::uint32_t message) {
        pw::SendMessage(connect_ai_window_hwnd_for_tests(), message, 0, pw::PackPoint({x, y}));
    }
    void key(std::uint32_t vk) { pw::SendMessage(connect_ai_window_hwnd_for_tests(), pw::WM_KEYDOWN, vk, 0); }
    void check_golden(const std::string& name) {
        auto frame = pw::LayeredFrameOf(connect_ai_window_hwnd_for_tests());
        ASSERT_TRUE(frame);
        toolkit::Image image{frame->width, frame->height, frame->pixels};
        auto png = toolkit::write_png(image);
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(replace_file(name + ".png", *png).ok());  // to look at
        const std::string golden = std::string(KG_TEST_DATA_DIR) + "/golden/" + name + ".png";
        if (std::getenv("KG_KIT_GOLDEN_UPDATE")) {
            ASSERT_TRUE(replace_file(golden, *png).ok());
            return;
        }
        const toolkit::Image expected = toolkit::read_golden(golden);
        ASSERT_GT(expected.width, 0) << "missing golden picture " << golden;
        EXPECT_EQ(toolkit::mismatch(image, expected), "") << name;
    }

    platform::TestClock clock;
    std::mutex mutex;
    std::vector<std::pair<ConnectAiAction, std::uint8_t>> calls;
    std::vector<ConnectAiRow> rows = settled_rows();
    std::optional<std::string> note, restart_app;
};

TEST_F(ConnectAiWindow, OpensCentredBusyThenShowsTheRefresh) {
    const pw::Hwnd frame = make_frame({100, 50, 1301, 951}, 144);
    ASSERT_TRUE(open_connect_ai_window());
    const pw::Hwnd h = connect_ai_window_hwnd_for_tests();
    EXPECT_EQ(pw::GetClassName(h), "KorvagraphConnectAi");
    EXPECT_EQ(pw::GetWindowText(h), "Connect AI agents");
    EXPECT_EQ(pw::GetOwner(h), frame);
    EXPECT_EQ(pw::GetForegroundWindow(), h);
    // At 144 dpi: 1020 × 684 (456 × 1.5), centred on PowerPoint's window.
    EXPECT_EQ(*pw::GetWindowRect(h), (pw::Rect{190, 158, 1210, 842}));
    EXPECT_TRUE(pw::HasWindowTimer(h, kConnectAiAnimationTimer));
    settle();
    EXPECT_EQ(calls, (std::vector<std::pair<ConnectAiAction, std::uint8_t>>{{ConnectAiAction::refresh, 255}}));
    EXPECT_FALSE(connect_ai_state_for_tests().rows[0].busy);
    EXPECT_FALSE(pw::HasWindowTimer(h, kConnectAiAnimationTimer));
    // The rows grew (wrapped details): the height follows, the top stays.
    const double content = connect::connect_ai_content_height(connect_ai_state_for_tests().rows);
    EXPECT_GT(content, 456);
    EXPECT_EQ(*pw::GetWindowRect(h), (pw::Rect{190, 158, 1210, 158 + std::int32_t(content * 1.5)}));
}

TEST_F(ConnectAiWindow, KeysAndThePointerDriveTheButtons) {
    const pw::Hwnd frame = make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_connect_ai_window());
    settle();
    const pw::Hwnd h = connect_ai_window_hwnd_for_tests();
    // Enter with no focus is not taken; Tab goes to the first button and
    // tells a listening screen reader.
    EXPECT_FALSE(connect_ai_window_key(h, 0x0D));
    pw::set_uia_clients_listening(true);
    key(0x09);
    pw::set_uia_clients_listening(false);
    EXPECT_EQ(connect_ai_state_for_tests().focused, (ConnectAiButtonRef{0, 0}));
    EXPECT_EQ(pw::take_uia_events().size(), 1u);
    // The window's root provider reads the same tree.
    pw::SendMessage(h, 0x003D, 0, pw::LParam(pw::UiaRootObjectId));
    const auto root = pw::UiaRootProviderOf(h);
    ASSERT_TRUE(root);
    EXPECT_EQ(std::get<std::string>(root->GetPropertyValue(pw::UIA_NamePropertyId)), "Connect AI agents");
    const auto first = root->Navigate(pw::UiaNavigate::first_child);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::get<std::string>(first->GetPropertyValue(pw::UIA_NamePropertyId)), "Disconnect Claude Desktop");
    pw::InjectKey(pw::VK_SHIFT, true);
    key(0x09);
    pw::InjectKey(pw::VK_SHIFT, false);
    EXPECT_EQ(connect_ai_state_for_tests().focused, (ConnectAiButtonRef{3, 0}));  // wrapped back to Close
    for (int i = 0; i < 4; ++i) key(0x09);  // on to Cursor's Connect
    note = "Restart Cursor to load the change.";
    restart_app = "Cursor";
    key(0x20);  // Space presses it
    EXPECT_TRUE(connect_ai_state_for_tests().rows[3].busy);
    EXPECT_EQ(connect_ai_state_for_tests().rows[3].activity, "Connecting…");
    // The focus moves on to "Copy config", which the same key does not press.
    EXPECT_EQ(connect_ai_state_for_tests().focused, (ConnectAiButtonRef{2, 0}));
    EXPECT_TRUE(connect_ai_state_for_tests().note.empty());
    EXPECT_FALSE(pw::ClipboardText());
    settle();
    EXPECT_EQ(calls.back(), (std::pair{ConnectAiAction::connect, std::uint8_t(3)}));
    EXPECT_FALSE(connect_ai_state_for_tests().rows[3].busy);
    EXPECT_EQ(connect_ai_state_for_tests().rows[3].message, "Restart Cursor to load the change.");

    // The pointer: hover marks the button under it, a release presses it.
    const auto buttons = connect::layout_connect_ai_rows(connect_ai_state_for_tests().rows);
    const connect::ConnectAiButton& restart = buttons[4];
    ASSERT_EQ(restart.ref, (ConnectAiButtonRef{1, 3}));
    pointer(std::int32_t(restart.left) + 5, std::int32_t(restart.top) + 5, pw::WM_MOUSEMOVE);
    EXPECT_EQ(connect_ai_state_for_tests().hovered, restart.ref);
    pointer(5, 5, pw::WM_MOUSEMOVE);
    EXPECT_EQ(connect_ai_state_for_tests().hovered, std::nullopt);
    note = "Restarted.";
    restart_app.reset();
    pointer(std::int32_t(restart.left) + 5, std::int32_t(restart.top) + 5, pw::WM_LBUTTONUP);
    settle();
    EXPECT_EQ(calls.back(), (std::pair{ConnectAiAction::restart, std::uint8_t(3)}));
    EXPECT_EQ(connect_ai_state_for_tests().rows[3].message, "Restarted.");

    // Copy config puts the snippet on the clipboard and says so; a held
    // clipboard says why not.
    const connect::ConnectAiButton copy = connect::layout_connect_ai_rows(connect_ai_state_for_tests().rows).end()[-2];
    ASSERT_EQ(copy.ref.kind, 2);
    pointer(std::int32_t(copy.left) + 1, std::int32_t(copy.top) + 1, pw::WM_LBUTTONUP);
    EXPECT_EQ(pw::ClipboardText(), u"{\"mcpServers\": {}}");
    EXPECT_EQ(connect_ai_state_for_tests().note, "Copied the JSON for mcpServers.");
    pw::SetClipboardFault(pw::ClipboardFault::held_open);
    pointer(std::int32_t(copy.left) + 1, std::int32_t(copy.top) + 1, pw::WM_LBUTTONUP);
    EXPECT_EQ(connect_ai_state_for_tests().note, "Could not copy: the clipboard is open in another program");
    // The header outside a button moves the window.
    const pw::Rect at = *pw::GetWindowRect(h);
    EXPECT_EQ(pw::SendMessage(h, pw::WM_NCHITTEST, 0, pw::PackPoint({at.left + 300, at.top + 20})), 2);
    EXPECT_EQ(pw::SendMessage(h, pw::WM_NCHITTEST, 0, pw::PackPoint({at.left + 300, at.top + 80})), pw::HTCLIENT);

    // Escape hides it and gives PowerPoint the foreground.
    key(pw::VK_ESCAPE);
    EXPECT_FALSE(pw::IsWindowVisible(h));
    EXPECT_EQ(pw::GetForegroundWindow(), frame);
}

// A hover that moves repaints only the region it touched, and that region
// repaint leaves the bytes a whole new frame of the same state has.
TEST_F(ConnectAiWindow, AMovedHoverRepaintsItsRegionToTheBytesOfAWholeFrame) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_connect_ai_window());
    settle();
    const pw::Hwnd h = connect_ai_window_hwnd_for_tests();
    const pw::Rect at = *pw::GetWindowRect(h);
    const std::uint32_t width = std::uint32_t(at.right - at.left), height = std::uint32_t(at.bottom - at.top);
    const auto buttons = connect::layout_connect_ai_rows(connect_ai_state_for_tests().rows);
    ASSERT_GE(buttons.size(), 2u);
    pointer(std::int32_t(buttons[0].left) + 5, std::int32_t(buttons[0].top) + 5, pw::WM_MOUSEMOVE);
    pointer(std::int32_t(buttons[1].left) + 5, std::int32_t(buttons[1].top) + 5, pw::WM_MOUSEMOVE);
    ASSERT_EQ(connect_ai_state_for_tests().hovered, buttons[1].ref);
    const RepaintRegion region = connect_ai_frames_for_tests().last_region_for_tests();
    EXPECT_NE(region, RepaintRegion{});
    EXPECT_LT(std::uint64_t(region.x1 - region.x0) * (region.y1 - region.y0), std::uint64_t(width) * height);
    EXPECT_EQ(connect_ai_frames_for_tests().stats().pixels, std::uint64_t(region.x1 - region.x0) * (region.y1 - region.y0));
    const auto partial = pw::LayeredFrameOf(h);
    pw::ShowWindow(h, false);
    layout_connect_ai_window(h);
    EXPECT_EQ(connect_ai_frames_for_tests().last_region_for_tests(), (RepaintRegion{0, 0, width, height}));
    const auto whole = pw::LayeredFrameOf(h);
    ASSERT_TRUE(partial && whole);
    EXPECT_TRUE(partial->pixels == whole->pixels);
}

TEST_F(ConnectAiWindow, ResultsArePlacedOnlyFromThisProcess) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_connect_ai_window());
    settle();
    const pw::Hwnd h = connect_ai_window_hwnd_for_tests();
    // Another process's post carries an address that means nothing here.
    auto* foreign = new ConnectAiResult{};
    foreign->rows = {row_of(0, 0)};
    ASSERT_TRUE(pw::PostMessageAs(pw::Sender{pw::GetCurrentProcessId() + 1, 1}, h, WM_CONNECT_AI_RESULT, 0,
                                  pw::LParam(reinterpret_cast<std::intptr_t>(foreign))));
    pw::PumpMessages();
    EXPECT_EQ(connect_ai_state_for_tests().rows.size(), 6u);
    delete foreign;
    // A result that reaches a destroyed window is dropped by its worker.
    key(0x09);
    key(0x0D);  // Claude Desktop's Disconnect
    destroy_connect_ai_window();
    clock.settle_workers();
    EXPECT_EQ(calls.back(), (std::pair{ConnectAiAction::disconnect, std::uint8_t(0)}));
}

// A result still queued when the window goes is freed with it (the leak
// checker fails the run otherwise), and once it is gone no post reaches it,
// so a worker finishing then frees its own.
TEST_F(ConnectAiWindow, QueuedResultsAreFreedWhenTheWindowGoes) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_connect_ai_window());
    settle();
    const pw::Hwnd h = connect_ai_window_hwnd_for_tests();
    ASSERT_TRUE(pw::PostMessage(h, WM_CONNECT_AI_RESULT, 0, pw::LParam(reinterpret_cast<std::intptr_t>(new ConnectAiResult{}))));
    destroy_connect_ai_window();
    EXPECT_FALSE(pw::PeekMessage(h, WM_CONNECT_AI_RESULT, WM_CONNECT_AI_RESULT, false));
    auto* late = new ConnectAiResult{};
    EXPECT_FALSE(pw::PostMessage(h, WM_CONNECT_AI_RESULT, 0, pw::LParam(reinterpret_cast<std::intptr_t>(late))));
    delete late;
}

TEST_F(ConnectAiWindow, MatchesItsGolden) {
    make_frame({0, 0, 1280, 800}, 96);
    ASSERT_TRUE(open_connect_ai_window());
    settle();
    // Claude Code busy with its action, the focus on Cursor's Connect, the
    // pointer over Close, a footer note.
    connect_ai_state_for_tests().rows[1].busy = true;
    connect_ai_state_for_tests().rows[1].activity = "Updating…";
    connect_ai_state_for_tests().focused = ConnectAiButtonRef{0, 3};
    connect_ai_state_for_tests().note = "Copied the JSON for mcpServers.";
    connect_ai_state_for_tests().busy_since_ms.reset();
    const auto buttons = connect::layout_connect_ai_rows(connect_ai_state_for_tests().rows);
    pointer(std::int32_t(buttons.back().left) + 3, std::int32_t(buttons.back().top) + 3, pw::WM_MOUSEMOVE);
    check_golden("connect_ai_window");
}

}  // namespace
}  // namespace kg::addin::testing
