/*
 * Builds a small sample interface and plays a fixed script of pointer events against it in a
 * headless window, keeping each frame with its name. The script finds its targets in the widget
 * records of the last frame kept, so a widget must have been shown before it can be aimed at. Time
 * comes from a test clock that the script advances by hand. The first frame or lookup that fails
 * ends the run with its error. A second, separate app fills a panel with a given number of
 * widgets.
 */
#include "toolkit/demo/demo.h"

#include <cmath>

#include "toolkit/core/containers.h"

namespace kg::toolkit {
namespace {

const char* const kColours[] = {"Red", "Green", "Blue"};

// Takes the first widget whose label equals `name` exactly, so labels the script aims at should be
// unique in a frame. The centre is rounded down to whole points: x 10 with width 45 gives 32.
std::optional<Point> centre_of(const HeadlessFrame& frame, const std::string& name) {
    for (const WidgetRecord& r : frame.output.widgets)
        if (r.info && r.info->label == name)
            return Point{std::floor(r.rect.x + r.rect.width / 2), std::floor(r.rect.y + r.rect.height / 2)};
    return std::nullopt;
}

}  // namespace

void demo_app(Context& ctx, DemoState& state) {
    TopBottomPanel::top("title_bar").exact_height(32).show(ctx, [&](Ui& ui) {
        ui.with_layout(Layout::left_to_right(Align::Center), [&](Ui& row) {
            row.heading("Korvagraph");
            row.with_layout(Layout::right_to_left(Align::Center), [&](Ui& right) {
                right.button("Help").on_hover_text("Opens the help pages");
                // The reset happens while the frame is being built, so the central panel below
                // already shows the count 0 and the colour "none".
                if (right.button("Reset").clicked()) state = DemoState{};
            });
        });
    });
    SidePanel::left("sheets").exact_width(110).show(ctx, [&](Ui& ui) {
        ui.add_space(6);
        ui.strong("Sheets");
        for (const char* name : {"Sheet1", "Sheet2", "Sheet3"}) ui.add_button({name, {94, 0}, false});
    });
    CentralPanel().show(ctx, [&](Ui& ui) {
        LabelOptions text{"An immediate-mode frame: panels, buttons, a label that wraps to the room "
                          "left, and a pop-up that closes on a click outside it."};
        text.wrap = true;
        ui.add_label(text);
        ui.add_space(6);
        ui.horizontal([&](Ui& row) {
            Response add = row.button("Add");
            add.on_hover_text("Adds one");
            if (add.clicked()) ++state.count;
            const Id popup = row.make_persistent_id("colour_popup");
            Response colour = row.button("Colour");
            // Toggling before `popup_below_widget` runs, and with the same id, lets the pop-up
            // open in the frame of the click; the script relies on this to find "Green" right
            // after it.
            if (colour.clicked()) row.memory().toggle_popup(popup);
            popup_below_widget(row, popup, colour, [&](Ui& menu) {
                for (const char* c : kColours)
                    if (menu.add_button({c, {80, 0}, false}).clicked()) {
                        state.colour = c;
                        menu.memory().close_popup();
                    }
            });
        });
        ui.add_space(6);
        ui.label("Count: " + std::to_string(state.count) + ", colour: " + state.colour);
    });
}

Result<DemoRun> run_demo(std::shared_ptr<FontSet> fonts, double pixels_per_point) {
    platform::TestClock clock;
    HeadlessOptions options;
    // The demo's size is in points and the window's in pixels: at 1.5 pixels per point, 480 by 300
    // becomes 720 by 450.
    options.width = static_cast<int>(std::lround(kDemoWidth * pixels_per_point));
    options.height = static_cast<int>(std::lround(kDemoHeight * pixels_per_point));
    options.native_pixels_per_point = pixels_per_point;
    HeadlessWindow window(std::move(fonts), clock, options);
    DemoRun run;
    const auto app = [&](Context& ctx) { demo_app(ctx, run.state); };
    const auto frame = [&](std::vector<Event> events, double advance_ms, const char* name) -> Result<void> {
        // The clock moves before the frame runs, so `advance_ms` is the time since the previous
        // frame.
        clock.advance_ms(advance_ms);
        auto f = window.run_frame(std::move(events), app);
        if (!f) return f.error();
        run.frames.push_back(std::move(*f));
        run.names.push_back(name);
        return {};
    };
    // Reads the last kept frame, so at least one must have run.
    const auto at = [&](const std::string& name) -> Result<Point> {
        if (auto p = centre_of(run.frames.back(), name)) return *p;
        return Error{"demo_failed", "no widget named " + name};
    };
    const auto click = [](Point p) -> std::vector<Event> {
        return {PointerButtonEvent{p, PointerButton::Primary, true, {}},
                PointerButtonEvent{p, PointerButton::Primary, false, {}}};
    };
// A macro, since a lambda could not return from `run_demo` itself.
#define KG_DEMO_TRY(expr)                  \
    if (auto r_ = (expr); !r_) return r_.error()
    KG_DEMO_TRY(frame({}, 0, "first"));
    auto add = at("Add");
    if (!add) return add.error();
    KG_DEMO_TRY(frame({PointerMoved{*add}}, 16, "hover"));
    KG_DEMO_TRY(frame({}, 600, "tooltip"));
    KG_DEMO_TRY(frame(click(*add), 16, "add-once"));
    KG_DEMO_TRY(frame(click(*add), 400, "add-twice"));
    auto colour = at("Colour");
    if (!colour) return colour.error();
    KG_DEMO_TRY(frame({PointerMoved{*colour}}, 16, "move"));
    KG_DEMO_TRY(frame(click(*colour), 16, "popup"));
    auto green = at("Green");
    if (!green) return green.error();
    KG_DEMO_TRY(frame({PointerMoved{*green}}, 16, "popup-hover"));
    KG_DEMO_TRY(frame(click(*green), 16, "chosen"));
    // The choice closes the pop-up while "chosen" is still being built, so it takes one more frame
    // to show it gone.
    KG_DEMO_TRY(frame({}, 16, "closed"));
#undef KG_DEMO_TRY
    return run;
}

void many_widgets_app(Context& ctx, int count) {
    CentralPanel().show(ctx, [&](Ui& ui) {
        ui.horizontal_wrapped([&](Ui& row) {
            for (int i = 0; i < count; ++i) {
                // Even places get buttons and odd ones labels, so `count` is the total of both.
                // The numbers start again at 0 after 99.
                if (i % 2 == 0) row.button("Button " + std::to_string(i % 100));
                else row.label("Label " + std::to_string(i % 100));
            }
        });
    });
}

}  // namespace kg::toolkit
