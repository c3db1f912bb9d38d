// A headless window for the core's tests: one font set for the whole run,
// a test clock, frames without rendering unless asked.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"

namespace kg::toolkit {

inline std::shared_ptr<FontSet> test_fonts() {
    static const std::shared_ptr<FontSet> fonts = [] {
        auto set = FontSet::create(installed_font_families());
        EXPECT_TRUE(set.ok());
        return set.ok() ? *set : nullptr;
    }();
    return fonts;
}

struct TestWindow {
    platform::TestClock clock;
    HeadlessWindow window{test_fonts(), clock, {320, 200, 1, Color::rgb(0xFFFFFF)}};
    std::function<void(Context&)> app = [](Context&) {};

    FullOutput frame(std::vector<Event> events = {}, double advance_ms = 16) {
        clock.advance_ms(advance_ms);
        auto f = window.run_frame(std::move(events), app, false);
        EXPECT_TRUE(f.ok());
        return f.ok() ? std::move(f->output) : FullOutput{};
    }
    Context& ctx() { return window.ctx(); }
};

inline PointerButtonEvent press(Point p, PointerButton b = PointerButton::Primary) { return {p, b, true, {}}; }
inline PointerButtonEvent release(Point p, PointerButton b = PointerButton::Primary) { return {p, b, false, {}}; }
inline KeyEvent key(Key k, bool pressed = true, Modifiers m = {}) { return {k, std::nullopt, pressed, false, m}; }

// The middle of a rectangle or of a widget's: where a test clicks it.
inline Point centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
inline Point centre(const WidgetRecord* r) { return centre(r->rect); }

// The record of the widget named `name` in a frame's output, or null.
inline const WidgetRecord* find_widget(const FullOutput& out, const std::string& name) {
    for (const WidgetRecord& r : out.widgets)
        if (r.info && r.info->label == name) return &r;
    return nullptr;
}

}  // namespace kg::toolkit
