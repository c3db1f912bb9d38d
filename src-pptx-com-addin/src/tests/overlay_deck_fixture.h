// A native deck whose application has its windows open and whose message
// loop runs on the deck's clock, for tests that drive the overlay window.
// Tear-down removes the overlay and every window and timer it left.
#pragma once

#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/overlay/overlay_window.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin::testing {

class OverlayDeck : public NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        // A test that ran before without an overlay may have left the
        // thread's selection follower armed (MissNextTakeover) or holding
        // another deck's charts; the overlay starts from a fresh one.
        reset_selection_follower();
        platform::window::ResetWindowSystem();
        platform::window::set_message_clock(&clock_);
        sim::ppt::open_app_windows(*app);
    }
    void TearDown() override {
        destroy_overlay();
        platform::window::ResetWindowSystem();
        platform::window::kill_thread_timers();
        platform::window::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
};

}  // namespace kg::addin::testing
