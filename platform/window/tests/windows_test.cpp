#include "platform/window/windows.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/clock/clock.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"

namespace kg::platform::window {
namespace {

struct Fresh : ::testing::Test {
    TestClock clock;
    void SetUp() override {
        ResetWindowSystem();
        kill_thread_timers();
        set_message_clock(&clock);
    }
    void TearDown() override {
        ResetWindowSystem();
        kill_thread_timers();
        set_message_clock(nullptr);
    }
};

struct Seen {
    std::uint32_t msg;
    WParam w;
    LParam l;
};

Hwnd window(std::vector<Seen>* seen, Rect r, std::uint32_t ex = 0, Hwnd parent = 0, LResult hit = HTCLIENT) {
    WindowDesc d;
    d.class_name = "test";
    d.style = WS_VISIBLE | (parent ? WS_CHILD : 0);
    d.ex_style = ex;
    d.rect = r;
    d.parent = parent;
    d.proc = [seen, hit](Hwnd, std::uint32_t m, WParam w, LParam l) -> LResult {
        if (m == WM_NCHITTEST) return hit;
        if (seen) seen->push_back({m, w, l});
        return 0;
    };
    return CreateWindow(d);
}

TEST_F(Fresh, DpiAwarenessIsPerThreadAndShapesWhatACallSees) {
    // PowerPoint's default; an unknown value changes nothing.
    EXPECT_EQ(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    EXPECT_EQ(SetThreadDpiAwarenessContext(-7), 0);
    EXPECT_EQ(SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT_SYSTEM_AWARE), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    SetSystemDpi(120);
    WindowDesc d;
    d.class_name = "test";
    d.rect = {300, 150, 600, 450};
    d.dpi = 144;
    const Hwnd system_aware = CreateWindow(d);
    {
        const DpiAwarenessScope scope(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        const Hwnd aware = CreateWindow(d);
        // Per-monitor aware: physical pixels and the monitor's DPI.
        EXPECT_EQ(GetWindowRect(aware), (Rect{300, 150, 600, 450}));
        EXPECT_EQ(GetDpiForWindow(aware), 144);
        EXPECT_EQ(GetWindowDpiAwarenessContext(aware), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        // Another thread keeps its own context.
        DpiAwarenessContext other = 0;
        std::thread([&] { other = GetThreadDpiAwarenessContext(); }).join();
        EXPECT_EQ(other, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
        {
            const DpiAwarenessScope inner(DPI_AWARENESS_CONTEXT_UNAWARE);
            EXPECT_EQ(GetWindowRect(aware), (Rect{200, 100, 400, 300}));  // seen at 96 dpi
        }
        EXPECT_EQ(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
    // Back in the system-aware context: the system DPI's view.
    EXPECT_EQ(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_SYSTEM_AWARE);
    EXPECT_EQ(GetWindowRect(system_aware), (Rect{250, 125, 500, 375}));
    EXPECT_EQ(GetDpiForWindow(system_aware), 120);
    ResetWindowSystem();
    EXPECT_EQ(GetThreadDpiAwarenessContext(), DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

TEST_F(Fresh, ClientAreasDescendantsRootsAndScrollBarMetrics) {
    const Hwnd top = window(nullptr, {100, 50, 1100, 850});
    const Hwnd a = window(nullptr, {100, 60, 600, 400}, 0, top);
    const Hwnd a1 = window(nullptr, {110, 70, 300, 200}, 0, a);
    const Hwnd b = window(nullptr, {600, 60, 1100, 400}, 0, top);
    const Hwnd a2 = window(nullptr, {310, 70, 500, 200}, 0, a);
    EXPECT_EQ(GetClientRect(top), (Rect{0, 0, 1000, 800}));
    EXPECT_EQ(ClientToScreen(a1, {5, 7}), (Point{115, 77}));
    EXPECT_EQ(EnumChildWindows(top), (std::vector<Hwnd>{a, a1, a2, b}));
    EXPECT_TRUE(EnumChildWindows(a1).empty());
    EXPECT_EQ(GetAncestorRoot(a2), top);
    EXPECT_EQ(GetAncestorRoot(top), top);
    DestroyWindow(top);
    EXPECT_EQ(GetClientRect(a1), std::nullopt);
    EXPECT_EQ(ClientToScreen(a1, {0, 0}), std::nullopt);
    EXPECT_EQ(GetAncestorRoot(a1), Hwnd(0));
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CXVSCROLL, 96), 17);
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CYHSCROLL, 144), 26);  // 25.5 rounds up
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CYHSCROLL, 192), 34);
    EXPECT_EQ(GetSystemMetricsForDpi(SM_CXVSCROLL, 0), 0);
    EXPECT_EQ(GetSystemMetricsForDpi(99, 96), 0);
}

TEST_F(Fresh, ChildrenMoveWithTheirParentAndVisibilityNeedsEveryParent) {
    const Hwnd top = window(nullptr, {100, 100, 500, 400});
    const Hwnd child = window(nullptr, {120, 150, 300, 300}, 0, top);
    const Hwnd grandchild = window(nullptr, {130, 160, 200, 200}, 0, child);
    EXPECT_TRUE(IsChild(top, grandchild));
    EXPECT_FALSE(IsChild(grandchild, top));
    SetWindowRect(top, {110, 100, 510, 400});
    EXPECT_EQ(GetWindowRect(grandchild)->left, 140);
    ShowWindow(top, false);
    EXPECT_FALSE(IsWindowVisible(grandchild));
    EXPECT_EQ(WindowFromPoint({150, 170}), Hwnd(0));
    ShowWindow(top, true);
    EXPECT_EQ(WindowFromPoint({150, 170}), grandchild);
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(Fresh, TransparentLayeredWindowLetsThePointThrough) {
    std::vector<Seen> below_seen, layer_seen;
    const Hwnd below = window(&below_seen, {0, 0, 400, 400});
    const Hwnd layer = window(&layer_seen, {0, 0, 400, 400}, WS_EX_LAYERED, 0, HTTRANSPARENT);
    EXPECT_EQ(WindowFromPoint({10, 10}), below);
    (void)layer;
    EXPECT_EQ(InjectMouse(WM_LBUTTONDOWN, {50, 60}), below);
    PumpMessages();
    // The window under the pointer is asked for its cursor first.
    ASSERT_EQ(below_seen.size(), 2u);
    EXPECT_EQ(below_seen[0].msg, WM_SETCURSOR);
    EXPECT_EQ(below_seen[0].w, WParam(below));
    EXPECT_EQ(below_seen[0].l, LParam(HTCLIENT) | (LParam(WM_LBUTTONDOWN) << 16));
    EXPECT_EQ(UnpackPoint(below_seen[1].l), (Point{50, 60}));
    EXPECT_TRUE(GetKeyState(VK_LBUTTON));
}

TEST_F(Fresh, ASentMessageIsSeenWithItsAnswerAfterTheWindowProcedure) {
    std::vector<Seen> seen;
    const Hwnd w = window(&seen, {0, 0, 100, 100});
    std::vector<CallWndProcRetInfo> after;
    const HookHandle h = SetWindowsHook(HookKind::call_wnd_proc_ret, [&](int, WParam, LParam l) -> LResult {
        after.push_back(*reinterpret_cast<const CallWndProcRetInfo*>(l));
        return 0;
    });
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, PackPoint({5, 5})), HTCLIENT);
    PostMessage(w, WM_APP, 0, 0);  // posted ones are not seen
    PumpMessages();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].message, WM_NCHITTEST);
    EXPECT_EQ(after[0].hwnd, w);
    EXPECT_EQ(after[0].result, HTCLIENT);
    UnhookWindowsHook(h);
}

TEST_F(Fresh, HooksSeeInputFirstAndMaySwallowIt) {
    std::vector<Seen> seen;
    const Hwnd w = window(&seen, {0, 0, 100, 100});
    SetFocus(w);
    std::vector<std::uint32_t> keys;
    const HookHandle h = SetWindowsHook(HookKind::keyboard, [&](int, WParam vk, LParam) -> LResult {
        keys.push_back(std::uint32_t(vk));
        return vk == VK_ESCAPE ? 1 : 0;
    });
    EXPECT_FALSE(InjectKey(VK_ESCAPE, true));
    EXPECT_TRUE(InjectKey('A', true));
    PumpMessages();
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{VK_ESCAPE, 'A'}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].w, WParam('A'));
    EXPECT_TRUE(UnhookWindowsHook(h));
    EXPECT_FALSE(UnhookWindowsHook(h));
}

TEST_F(Fresh, KeyStateIsThatOfTheInputBeingDispatched) {
    // Ctrl+Left pressed and released before a loop takes the keys: the
    // Left still reads Ctrl down, as it was when it was queued.
    std::vector<std::pair<std::uint32_t, bool>> seen;
    WindowDesc d;
    d.class_name = "test";
    d.style = WS_VISIBLE;
    d.rect = {0, 0, 10, 10};
    d.proc = [&](Hwnd, std::uint32_t m, WParam w, LParam) -> LResult {
        if (m == WM_KEYDOWN || m == WM_CHAR) seen.emplace_back(std::uint32_t(w), GetKeyState(VK_CONTROL));
        return 0;
    };
    SetFocus(CreateWindow(d));
    constexpr std::uint32_t VK_LEFT = 0x25;
    InjectKey(VK_CONTROL, true);
    InjectKey(VK_LEFT, true);
    InjectKey(VK_LEFT, false);
    InjectKey(VK_CONTROL, false);
    InjectChar(U'a');
    EXPECT_FALSE(GetKeyState(VK_CONTROL)) << "outside a dispatch: as injected";
    PumpMessages();
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, bool>>{{VK_CONTROL, true}, {VK_LEFT, true}, {U'a', false}}));
    EXPECT_FALSE(GetKeyState(VK_CONTROL));
    EXPECT_FALSE(GetAsyncKeyState(VK_CONTROL));
}

TEST_F(Fresh, WindowTimersPostOneTimerMessageAtATime) {
    std::vector<Seen> seen;
    const Hwnd w = window(&seen, {0, 0, 10, 10});
    SetWindowTimer(w, 7, 16);
    clock.advance_ms(100);
    run_due_timers();
    run_due_timers();
    EXPECT_EQ(QueuedMessages(), 1u);
    PumpMessages();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].msg, WM_TIMER);
    EXPECT_EQ(seen[0].w, 7u);
    EXPECT_TRUE(KillWindowTimer(w, 7));
    clock.advance_ms(100);
    PumpMessages();
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(Fresh, AMessageOnlyWindowGetsMessagesButIsNeverShownOrHit) {
    std::vector<Seen> seen;
    WindowDesc d;
    d.class_name = "notify";
    d.style = WS_VISIBLE;
    d.rect = {0, 0, 100, 100};
    d.parent = HWND_MESSAGE;
    d.proc = [&](Hwnd, std::uint32_t m, WParam w, LParam l) -> LResult {
        seen.push_back({m, w, l});
        return 0;
    };
    const Hwnd w = CreateWindow(d);
    ASSERT_NE(w, 0u);
    EXPECT_FALSE(IsWindowVisible(w));
    EXPECT_EQ(WindowFromPoint({5, 5}), 0u);
    EXPECT_TRUE(ThreadWindows(GetCurrentThreadId()).empty());
    std::thread([w] { EXPECT_TRUE(PostMessage(w, WM_APP + 0x41, 0, 0)); }).join();
    EXPECT_TRUE(SetWindowTimer(w, 1, 50));
    clock.advance_ms(50);
    PumpMessages();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].msg, WM_APP + 0x41);
    EXPECT_EQ(seen[1].msg, WM_TIMER);
    EXPECT_TRUE(DestroyWindow(w));
}

TEST(MessageBoxes, TheDefaultButtonOrTheQueuedAnswer) {
    EXPECT_EQ(MessageBox("a", "c", MB_OK), IDOK);
    EXPECT_EQ(MessageBox("b", "c", MB_YESNO | MB_ICONWARNING), IDYES);
    EXPECT_EQ(MessageBox("c", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
    queue_message_box_answer(IDYES);
    EXPECT_EQ(MessageBox("d", "c", MB_YESNO | MB_DEFBUTTON2), IDYES);
    EXPECT_EQ(MessageBox("e", "c", MB_YESNO | MB_DEFBUTTON2), IDNO);
    const auto boxes = take_message_boxes();
    ASSERT_EQ(boxes.size(), 5u);
    EXPECT_EQ(boxes[3].text, "d");
    EXPECT_EQ(boxes[3].flags, MB_YESNO | MB_DEFBUTTON2);
}

TEST_F(Fresh, TheQueueKnowsWhoPosted) {
    std::vector<Sender> senders;
    WindowDesc d;
    d.class_name = "test";
    d.proc = [&](Hwnd, std::uint32_t m, WParam, LParam) -> LResult {
        if (m == WM_APP + 1) senders.push_back(CurrentMessageSender());
        return 0;
    };
    const Hwnd w = CreateWindow(d);
    PostMessage(w, WM_APP + 1, 0, 0);
    std::thread([w] { PostMessage(w, WM_APP + 1, 0, 0); }).join();
    PostMessageAs(Sender{GetCurrentProcessId() + 1, 99}, w, WM_APP + 1, 0, 0);
    PumpMessages();
    ASSERT_EQ(senders.size(), 3u);
    EXPECT_EQ(senders[0], (Sender{GetCurrentProcessId(), GetCurrentThreadId()}));
    EXPECT_EQ(senders[1].process_id, GetCurrentProcessId());
    EXPECT_NE(senders[1].thread_id, GetCurrentThreadId());
    EXPECT_NE(senders[2].process_id, GetCurrentProcessId());
}

TEST_F(Fresh, LayeredFrameMustMatchItsRectangle) {
    const Hwnd plain = window(nullptr, {0, 0, 2, 2});
    const Hwnd layer = window(nullptr, {0, 0, 2, 2}, WS_EX_LAYERED);
    const std::vector<std::uint32_t> pixels{0xFF000000u, 0x80800000u};
    const LayeredFrameView f{2, 1, pixels, std::nullopt};
    EXPECT_FALSE(UpdateLayeredWindow(plain, {0, 0, 2, 1}, f));
    EXPECT_FALSE(UpdateLayeredWindow(layer, {0, 0, 3, 1}, f));
    EXPECT_TRUE(UpdateLayeredWindow(layer, {5, 6, 7, 7}, f));
    EXPECT_EQ(GetWindowRect(layer)->left, 5);
    EXPECT_EQ(LayeredFrameOf(layer)->pixels[1], 0x80800000u);
}

// The window copies only the dirty part over the frame it shows (the rest
// is the frame before, whatever the caller's memory holds there); a frame
// of another size is taken whole.
TEST_F(Fresh, ADirtyRectangleCopiesOnlyItsPartOfTheFrame) {
    const Hwnd layer = window(nullptr, {0, 0, 3, 2}, WS_EX_LAYERED);
    std::vector<std::uint32_t> pixels(6, 1u);
    ASSERT_TRUE(UpdateLayeredWindow(layer, {0, 0, 3, 2}, LayeredFrameView{3, 2, pixels, std::nullopt}));
    pixels.assign(6, 2u);
    ASSERT_TRUE(UpdateLayeredWindow(layer, {0, 0, 3, 2}, LayeredFrameView{3, 2, pixels, Rect{1, 1, 9, 2}}));
    EXPECT_EQ(LayeredFrameOf(layer)->pixels, (std::vector<std::uint32_t>{1, 1, 1, 1, 2, 2}));
    const std::vector<std::uint32_t> wide(4, 3u);
    ASSERT_TRUE(UpdateLayeredWindow(layer, {0, 0, 4, 1}, LayeredFrameView{4, 1, wide, Rect{0, 0, 1, 1}}));
    EXPECT_EQ(LayeredFrameOf(layer)->pixels, wide);
}

TEST(PackedPoints, WordsAreSignExtended) {
    EXPECT_EQ(UnpackPoint(PackPoint({-3, 70})), (Point{-3, 70}));
    EXPECT_EQ(UnpackPoint(PackPoint({32767, -32768})), (Point{32767, -32768}));
}

}  // namespace
}  // namespace kg::platform::window
