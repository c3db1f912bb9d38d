// The whole window run headless frame by frame, for the full ribbon's
// tests: clicks on widgets by name, the engine's last command.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {

inline const std::shared_ptr<toolkit::FontSet>& desk_fonts() {
    static const std::shared_ptr<toolkit::FontSet> fonts =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    return fonts;
}

inline SpreadsheetUi desk_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    return new_spreadsheet_ui(std::move(engine), {});
}

// The whole window, frame by frame, with clicks on named widgets.
struct Desk {
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    SpreadsheetUi ui = desk_ui();
    toolkit::HeadlessFrame last;

    explicit Desk(int width = 1440) : window(desk_fonts(), clock, {width, 900, 1, toolkit::Color::rgb(0xFFFFFF)}) {
        frame();
        frame();
    }
    toolkit::HeadlessFrame& frame(std::vector<toolkit::Event> events = {}) {
        clock.advance_ms(400);  // never a double click by accident
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            update_spreadsheet_ui(ui, ctx);
            show_spreadsheet_ui(ui, ctx);
        });
        EXPECT_TRUE(f.ok());
        last = std::move(*f);
        return last;
    }
    // The named widget of the last frame: the first of that name, or the
    // last (an entry of an open menu, drawn after the ribbon).
    const toolkit::WidgetRecord* find(const std::string& name, bool last_one = false) const {
        const toolkit::WidgetRecord* hit = nullptr;
        for (const toolkit::WidgetRecord& w : last.output.widgets)
            if (w.info && w.info->label == name) {
                hit = &w;
                if (!last_one) break;
            }
        return hit;
    }
    static std::vector<toolkit::Event> click_at(toolkit::Point p, int count = 1) {
        std::vector<toolkit::Event> e{toolkit::PointerMoved{p}};
        for (int i = 0; i < count; ++i) {
            e.push_back(toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, true, {}});
            e.push_back(toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, false, {}});
        }
        return e;
    }
    bool click(const std::string& name, bool last_one = false) {
        const toolkit::WidgetRecord* w = find(name, last_one);
        if (!w) return false;
        const toolkit::Point p{w->rect.x + w->rect.width / 2, w->rect.y + w->rect.height / 2};
        frame(click_at(p));
        frame();
        return true;
    }
    // A key pressed and released, then the frame that shows what it did.
    void press_key(toolkit::Key k) {
        frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}, toolkit::KeyEvent{k, std::nullopt, false, false, {}}});
        frame();
    }
    // The name of the widget that holds the keyboard focus; empty for none.
    std::string focused_name() const {
        for (const toolkit::WidgetRecord& w : last.output.widgets)
            if (w.focused && w.info) return w.info->label;
        return "";
    }
    Json last_command() const {
        if (ui.engine.command_log.empty()) return nullptr;
        const CommandLogEntry& e = ui.engine.command_log.back();
        return Json{{"command", e.id}, {"params", e.args}};
    }
};

}  // namespace kg::sheet::ui
