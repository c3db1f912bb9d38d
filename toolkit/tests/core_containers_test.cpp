// Panels, areas on layers, pop-ups, modals; repaints from another thread;
// window commands, zoom and the bounds on a frame's input.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <thread>

#include "toolkit/core/tab_strip.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

TEST(CoreContainers, PanelsTakeExactSizesFromTheWindowEdges) {
    TestWindow w;  // 320 x 200
    Response top, left, right, bottom, central;
    w.app = [&](Context& ctx) {
        top = TopBottomPanel::top("top").exact_height(32).show(ctx, [](Ui&) {});
        bottom = TopBottomPanel::bottom("bottom").exact_height(20).show(ctx, [](Ui&) {});
        left = SidePanel::left("left").exact_width(60).show(ctx, [](Ui&) {});
        right = SidePanel::right("right").exact_width(40).show(ctx, [](Ui&) {});
        central = CentralPanel().show(ctx, [](Ui&) {});
    };
    w.frame();
    EXPECT_EQ(top.rect, (Rect{0, 0, 320, 32}));
    EXPECT_EQ(bottom.rect, (Rect{0, 180, 320, 20}));
    EXPECT_EQ(left.rect, (Rect{0, 32, 60, 148}));
    EXPECT_EQ(right.rect, (Rect{280, 32, 40, 148}));
    EXPECT_EQ(central.rect, (Rect{60, 32, 220, 148}));
}

TEST(CoreContainers, APanelWithoutExactHeightFitsItsContentFromTheNextFrame) {
    TestWindow w;
    Response panel;
    w.app = [&](Context& ctx) {
        panel = TopBottomPanel::top("bar").show(ctx, [](Ui& ui) {
            ui.allocate_space({10, 40});
        });
    };
    EXPECT_EQ(w.frame().repaint_after, 0.0);
    EXPECT_EQ(panel.rect.height, 20);  // the least height at first
    w.frame();
    EXPECT_EQ(panel.rect.height, 44);  // 40 and the frame's margins of 2
}

// A button "Open" that toggles a pop-up with a button "Item", and a button
// "Under" placed where the pop-up opens; nothing lies at (300, 190).
struct PopupWindow : TestWindow {
    int item_clicks = 0, under_clicks = 0;
    PopupWindow() {
        app = [this](Context& ctx) {
            CentralPanel().show(ctx, [&](Ui& ui) {
                const Id popup = ui.make_persistent_id("popup");
                Response open = ui.button("Open");
                if (open.clicked()) ui.memory().toggle_popup(popup);
                if (ui.button("Under").clicked()) ++under_clicks;
                popup_below_widget(ui, popup, open, [&](Ui& menu) {
                    if (menu.add_button({"Item", {120, 30}}).clicked()) ++item_clicks;
                });
            });
        };
    }
    Point at(const std::string& name) {
        const FullOutput out = frame();
        const WidgetRecord* r = find_widget(out, name);
        EXPECT_NE(r, nullptr) << name;
        return r ? centre(r->rect) : Point{};
    }
    void click(Point p) { frame({PointerMoved{p}, press(p), release(p)}); }
    bool open() { return ctx().memory().any_popup_open(); }
};

TEST(CoreContainers, PopupOpensOnItsButtonAndClosesOnAClickOutside) {
    PopupWindow w;
    const Point open = w.at("Open"), elsewhere{300, 190};
    w.click(open);
    EXPECT_TRUE(w.open());
    const Point item = w.at("Item");
    // The pop-up covers "Under": a click there goes to the pop-up's item.
    w.click(item);
    EXPECT_EQ(w.item_clicks, 1);
    EXPECT_EQ(w.under_clicks, 0);
    EXPECT_TRUE(w.open());  // a click inside keeps it open
    w.click(elsewhere);
    EXPECT_FALSE(w.open());
    // Its button toggles it; Escape closes it.
    w.click(open);
    EXPECT_TRUE(w.open());
    w.click(open);
    EXPECT_FALSE(w.open());
    w.click(open);
    w.frame({key(Key::Escape)});
    EXPECT_FALSE(w.open());
}

TEST(CoreContainers, ModalBackdropTakesThePointerFromWhatLiesUnder) {
    TestWindow w;
    bool modal = false;
    int under_clicks = 0, ok_clicks = 0;
    ModalResponse shown;
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) {
            if (ui.add_button({"Under", {100, 30}}).clicked()) ++under_clicks;
        });
        if (modal)
            shown = Modal(Id::make("message")).content_width(120).show(ctx, [&](Ui& ui) {
                ui.label("Saved.");
                if (ui.button("OK").clicked()) ++ok_clicks;
            });
    };
    const FullOutput first = w.frame();
    const Point under = centre(find_widget(first, "Under")->rect);
    w.frame({PointerMoved{under}, press(under), release(under)});
    EXPECT_EQ(under_clicks, 1);
    modal = true;
    w.frame();
    const FullOutput out = w.frame();  // laid out after its sizing pass
    EXPECT_EQ(shown.response.rect.width, 120 + 2 * w.ctx().style().spacing.window_margin);
    EXPECT_NEAR(centre(shown.response.rect).x, 160, 1e-9);
    // The backdrop is painted over the panel, the content over the backdrop.
    ASSERT_EQ(out.layers.size(), 2u);
    EXPECT_EQ(out.layers[1], (LayerId{Order::Foreground, Id::make("message")}));
    w.frame({PointerMoved{under}, press(under), release(under)});
    EXPECT_EQ(under_clicks, 1);
    EXPECT_TRUE(shown.backdrop_clicked);
    const FullOutput with_ok = w.frame();
    const WidgetRecord* ok = find_widget(with_ok, "OK");
    ASSERT_NE(ok, nullptr);
    const Point on_ok = centre(ok->rect);
    w.frame({PointerMoved{on_ok}, press(on_ok), release(on_ok)});
    EXPECT_EQ(ok_clicks, 1);
    EXPECT_FALSE(shown.backdrop_clicked);
    w.frame({key(Key::Escape)});
    EXPECT_TRUE(shown.escape_pressed);
}

// Tab and Shift+Tab stay inside an open modal, wrapping at its ends; the
// focus moves into it as it opens (to the control it marks to take the
// keys first, else to its default control when it marks one) and goes back
// to what held it when it closes.
TEST(CoreContainers, AModalKeepsTheTabWalkAndHandsTheFocusBack) {
    struct Case {
        int controls;
        int default_control;  // -1: none marked
        bool opener_stays;    // whether the widget focused before is still shown after
        int first_focus = -1;  // -1: none marked
    };
    for (const Case& c : {Case{1, -1, true}, Case{3, -1, true}, Case{3, 2, true}, Case{2, -1, false}, Case{0, -1, true},
                          Case{3, 2, true, 1}, Case{3, -1, true, 2}}) {
        SCOPED_TRACE(::testing::Message() << c.controls << " controls, default " << c.default_control << ", first "
                                          << c.first_focus);
        TestWindow w;
        bool modal = false, opener = true;
        w.app = [&](Context& ctx) {
            CentralPanel().show(ctx, [&](Ui& ui) {
                // The opener last: the others keep their ids when it goes.
                ui.button("Before");
                ui.button("After");
                if (opener) ui.button("Opener");
            });
            if (!modal) return;
            Modal(Id::make("dialog")).content_width(120).show(ctx, [&](Ui& ui) {
                ui.label("Pick one");
                for (int i = 0; i < c.controls; ++i) {
                    const Response r = ui.button("C" + std::to_string(i));
                    if (i == c.default_control) ctx.mark_default_control(r);
                    if (i == c.first_focus) ctx.mark_first_focus(r);
                }
            });
        };
        const FullOutput first = w.frame();
        const auto id_of = [&](const FullOutput& out, const std::string& name) {
            const WidgetRecord* r = find_widget(out, name);
            return r ? std::optional<Id>(r->id) : std::nullopt;
        };
        w.ctx().memory().request_focus(*id_of(first, "Opener"));
        modal = true;
        w.frame();
        const FullOutput shown = w.frame();
        std::vector<Id> controls;
        for (int i = 0; i < c.controls; ++i) controls.push_back(*id_of(shown, "C" + std::to_string(i)));
        const int from = c.first_focus >= 0 ? c.first_focus : std::max(0, c.default_control);
        const std::optional<Id> start = c.controls == 0 ? std::nullopt : std::optional<Id>(controls[from]);
        EXPECT_EQ(w.ctx().memory().focused, start);
        // Tab from the last control wraps to the first; a whole round comes back.
        for (int step = 1; c.controls > 0 && step <= c.controls + 1; ++step) {
            w.frame({key(Key::Tab)});
            EXPECT_EQ(w.ctx().memory().focused, controls[(from + step) % c.controls]) << "Tab " << step;
        }
        if (c.controls == 0) {
            w.frame({key(Key::Tab)});
            EXPECT_EQ(w.ctx().memory().focused, std::nullopt);
        } else {
            w.ctx().memory().request_focus(controls.front());
            w.frame({key(Key::Tab, true, Modifiers{.shift = true})});
            EXPECT_EQ(w.ctx().memory().focused, controls.back());
        }
        modal = false;
        opener = c.opener_stays;
        const FullOutput closed = w.frame();
        EXPECT_EQ(w.ctx().memory().focused, c.opener_stays ? id_of(closed, "Opener") : std::nullopt);
        // Closed, Tab walks the whole window again (from the opener, the last, it wraps).
        w.frame({key(Key::Tab)});
        EXPECT_EQ(w.ctx().memory().focused, id_of(closed, "Before"));
    }
}

// In a dialog, Enter on a focused choice (a check box, a radio button, a
// list's entry, a page's tab) is the dialog's default action and leaves the
// choice as it was; Space makes the choice and keeps the dialog. A push
// button keeps Enter: it is pressed.
TEST(CoreContainers, EnterOnAModalsChoiceIsItsDefaultAction) {
    struct Kind {
        const char* name;
        std::function<bool(Ui&)> show;  // true when the control acted this frame
        bool choice;
    };
    bool on = false;
    std::size_t tab = 0;  // the tab Shift+Tab reaches, "Two", not chosen
    const std::vector<Kind> kinds = {
        {"checkbox", [&](Ui& ui) { return checkbox(ui, on, "Tick").changed(); }, true},
        {"radio button", [](Ui& ui) { return radio_button(ui, false, "Pick").clicked(); }, true},
        {"list entry", [](Ui& ui) {
             ButtonOptions entry("Percentage", {}, false);
             entry.choice = true;
             return ui.add_button(entry).clicked();
         }, true},
        {"tab", [&](Ui& ui) { return tab_strip(ui, "tabs", {"One", "Two"}, tab).response.changed(); }, true},
        {"button", [](Ui& ui) { return ui.button("Choose").clicked(); }, false},
    };
    for (const Kind& kind : kinds)
        for (const Key k : {Key::Enter, Key::Space}) {
            SCOPED_TRACE(std::string(kind.name) + (k == Key::Enter ? " by Enter" : " by Space"));
            on = false;
            tab = 0;
            bool acted = false, ok = false;
            TestWindow w;
            w.app = [&](Context& ctx) {
                CentralPanel().show(ctx, [](Ui& ui) { ui.label("Behind"); });
                Modal(Id::make("dialog")).content_width(160).show(ctx, [&](Ui& ui) {
                    acted = kind.show(ui);
                    const Response r = ui.button("OK");
                    ctx.mark_default_control(r);
                    ok = r.clicked() || ui.input().key_pressed(Key::Enter);
                });
            };
            w.frame();
            w.frame();
            // The default button holds the focus as the dialog opens; the
            // control before it is one Shift+Tab away.
            w.frame({key(Key::Tab, true, Modifiers{.shift = true})});
            std::vector<Event> press = {key(k)};
            if (k == Key::Space) press.push_back(TextEvent{" "});
            press.push_back(key(k, false));
            w.frame(press);
            const bool enter_to_dialog = kind.choice && k == Key::Enter;
            EXPECT_EQ(acted, !enter_to_dialog);
            EXPECT_EQ(ok, enter_to_dialog);
        }
}

// Enter in a dialog's field ends its edit and presses the default button;
// a dialog that stays open after it (its OK refused the text) gives the
// focus back to the field, so more typing reaches it. Outside a dialog the
// field lets the focus go.
TEST(CoreContainers, EnterInAFieldOfADialogThatStaysKeepsTheKeysThere) {
    for (const bool in_dialog : {true, false}) {
        SCOPED_TRACE(in_dialog ? "in a dialog" : "in the window");
        TestWindow w;
        std::string typed;
        int oks = 0;
        const auto form = [&](Context& ctx, Ui& ui) {
            TextEdit::singleline(typed).id(Id::make("field")).show(ui);
            const Response r = ui.button("OK");
            ctx.mark_default_control(r);
            if (r.clicked() || ui.input().key_pressed(Key::Enter)) ++oks;
        };
        w.app = [&](Context& ctx) {
            CentralPanel().show(ctx, [&](Ui& ui) {
                ui.label("Behind");
                if (!in_dialog) form(ctx, ui);
            });
            if (in_dialog) Modal(Id::make("dialog")).content_width(160).show(ctx, [&](Ui& ui) { form(ctx, ui); });
        };
        w.frame();
        w.ctx().memory().request_focus(Id::make("field"));
        w.frame();
        w.frame({TextEvent{"x"}, key(Key::Enter), key(Key::Enter, false)});
        EXPECT_EQ(oks, 1);
        w.frame();
        EXPECT_EQ(w.ctx().memory().focused, in_dialog ? std::optional<Id>(Id::make("field")) : std::nullopt);
        w.frame({TextEvent{"y"}});
        EXPECT_EQ(typed, in_dialog ? "xy" : "x");
    }
}

// A focused control of a dialog that a change takes away (the rows after a
// choice) hands the focus to the control now at its place, or to the last
// one when the order got shorter; a dialog left without controls holds none.
TEST(CoreContainers, AModalsFocusedControlThatGoesLeavesTheFocusAtItsPlace) {
    struct Case {
        const char* name;
        std::vector<std::string> before, after;
        const char* focused;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"replaced in place", {"Allow", "Source", "OK"}, {"Allow", "Minimum", "Maximum", "OK"}, "Source", "Minimum"},
        {"the last one gone", {"Allow", "Source", "OK"}, {"Allow"}, "OK", "Allow"},
        {"another one gone: the focus stays", {"Allow", "Source", "OK"}, {"Allow", "OK"}, "OK", "OK"},
        {"none left", {"Source"}, {}, "Source", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow w;
        const std::vector<std::string>* rows = &c.before;
        w.app = [&](Context& ctx) {
            Modal(Id::make("dialog")).content_width(120).show(ctx, [&](Ui& ui) {
                ui.label("Rows");
                // Each control's id is its own, not its place.
                for (const std::string& name : *rows)
                    ui.interact(ui.allocate_space({80, 20}), Id::make(name), Sense::clickable())
                        .widget_info({WidgetType::Button, name});
            });
        };
        w.frame();
        const FullOutput shown = w.frame();
        w.ctx().memory().request_focus(find_widget(shown, c.focused)->id);
        w.frame();
        rows = &c.after;
        const FullOutput changed = w.frame();
        const std::optional<Id> expected =
            c.expected ? std::optional<Id>(find_widget(changed, *c.expected)->id) : std::nullopt;
        EXPECT_EQ(w.ctx().memory().focused, expected);
    }
}

// An application that keeps Tab while nothing is focused (a sheet's cells)
// sees it in the frame's events and no widget takes the focus; from a
// focused widget, and inside a modal layer, Tab and Shift+Tab walk as ever.
TEST(CoreContainers, TabWithNothingFocusedCanBeLeftToTheApp) {
    TestWindow w;
    bool modal = false, app_saw_tab = false;
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) {
            ui.button("One");
            ui.button("Two");
        });
        app_saw_tab = ctx.input().key_pressed(Key::Tab);
        if (modal) Modal(Id::make("dialog")).content_width(120).show(ctx, [&](Ui& ui) {
            ui.button("C0");
            ui.button("C1");
        });
    };
    const FullOutput first = w.frame();
    const Id one = find_widget(first, "One")->id, two = find_widget(first, "Two")->id;
    const Modifiers shift{.shift = true};
    std::optional<Id>& focused = w.ctx().memory().focused;
    // Off (as it starts): Tab from nothing walks to the first widget.
    w.frame({key(Key::Tab)});
    EXPECT_EQ(focused, one);
    focused.reset();
    w.ctx().set_unfocused_tab_to_app(true);
    for (const Modifiers m : {Modifiers{}, shift}) {
        w.frame({key(Key::Tab, true, m)});
        EXPECT_EQ(focused, std::nullopt) << m.shift;
        EXPECT_TRUE(app_saw_tab);
    }
    // A widget that holds the focus walks on, forth and back, wrapping.
    const Point at = centre(find_widget(first, "One"));
    w.frame({PointerMoved{at}, press(at), release(at)}, 400);
    ASSERT_EQ(focused, one);
    w.frame({key(Key::Tab)});
    EXPECT_EQ(focused, two);
    w.frame({key(Key::Tab)});
    EXPECT_EQ(focused, one);
    w.frame({key(Key::Tab, true, shift)});
    EXPECT_EQ(focused, two);
    // Escape lets the focus go: Tab is the application's again.
    w.frame({key(Key::Escape)});
    w.frame({key(Key::Tab)});
    EXPECT_EQ(focused, std::nullopt);
    // A modal layer with nothing focused still walks its own widgets.
    modal = true;
    const FullOutput shown = w.frame();
    focused.reset();
    w.frame({key(Key::Tab)});
    EXPECT_EQ(focused, find_widget(shown, "C0")->id);
}

// Behind an open modal no widget takes keys, even one the application
// focused itself: Enter and Space choose no button, typing fills no field.
// A modal opened over another stays on top whatever order they are drawn in,
// and the walk of Tab follows it.
TEST(CoreContainers, NothingBehindAModalTakesKeysAndTheLastOpenedIsOnTop) {
    TestWindow w;
    bool dialog = false, message = false;
    int behind_clicks = 0;
    std::string typed;
    w.app = [&](Context& ctx) {
        // The message first, the dialog under it after: a window that draws
        // its message box before its dialogs.
        if (message) Modal(Id::make("message")).content_width(80).show(ctx, [&](Ui& ui) { ui.button("Close"); });
        CentralPanel().show(ctx, [&](Ui& ui) {
            if (ui.button("Behind").clicked()) ++behind_clicks;
            TextEdit::singleline(typed).id(Id::make("field")).show(ui);
        });
        if (dialog) Modal(Id::make("dialog")).content_width(120).show(ctx, [&](Ui& ui) { ui.button("OK"); });
    };
    const FullOutput first = w.frame();
    dialog = true;
    w.frame();
    w.frame();
    w.ctx().memory().request_focus(find_widget(first, "Behind")->id);
    w.frame({key(Key::Enter), key(Key::Enter, false)});
    w.ctx().memory().request_focus(find_widget(first, "Behind")->id);
    w.frame({key(Key::Space), TextEvent{" "}, key(Key::Space, false)});
    w.ctx().memory().request_focus(Id::make("field"));
    w.frame({TextEvent{"x"}});
    EXPECT_EQ(behind_clicks, 0);
    EXPECT_EQ(typed, "");
    message = true;
    w.frame();
    const FullOutput both = w.frame();
    ASSERT_GE(both.layers.size(), 3u);
    EXPECT_EQ(both.layers.back(), (LayerId{Order::Foreground, Id::make("message")}));
    EXPECT_EQ(w.ctx().memory().focused, find_widget(both, "Close")->id);
    w.frame({key(Key::Tab)});
    EXPECT_EQ(w.ctx().memory().focused, find_widget(both, "Close")->id);
    // With the modals gone, the field takes keys again.
    dialog = message = false;
    w.frame();
    w.ctx().memory().request_focus(Id::make("field"));
    w.frame({TextEvent{"x"}});
    EXPECT_EQ(typed, "x");
}

// A dialog that opened another hands the focus back the way it came: the
// control in the first that opened the second takes it again when the
// second closes, and the control behind both when the first does. So
// whether the first stays shown under the second or waits hidden behind it
// (a window that shows one dialog at a time). Opened afresh later, the
// first starts on its first control again.
TEST(CoreContainers, NestedModalsHandTheFocusBackInTurn) {
    for (const bool first_stays_shown : {true, false}) {
        SCOPED_TRACE(first_stays_shown ? "first shown under the second" : "first hidden behind the second");
        TestWindow w;
        bool first = false, second = false;
        w.app = [&](Context& ctx) {
            CentralPanel().show(ctx, [&](Ui& ui) { ui.button("Opener"); });
            if (first && (first_stays_shown || !second))
                Modal(Id::make("manager")).content_width(120).show(ctx, [&](Ui& ui) {
                    ui.button("Close");
                    ui.button("New");
                });
            if (second) Modal(Id::make("form")).content_width(100).show(ctx, [&](Ui& ui) { ui.button("OK"); });
        };
        const FullOutput start = w.frame();
        std::optional<Id>& focused = w.ctx().memory().focused;
        focused = find_widget(start, "Opener")->id;
        first = true;
        w.frame();
        const FullOutput manager = w.frame();
        const Id close = find_widget(manager, "Close")->id, open_new = find_widget(manager, "New")->id;
        EXPECT_EQ(focused, close);
        focused = open_new;
        w.frame();
        second = true;
        w.frame();
        const FullOutput form = w.frame();
        EXPECT_EQ(focused, find_widget(form, "OK")->id);
        second = false;
        w.frame();
        w.frame();
        EXPECT_EQ(focused, open_new);
        first = false;
        w.frame();
        EXPECT_EQ(focused, find_widget(start, "Opener")->id);
        first = true;
        w.frame();
        w.frame();
        EXPECT_EQ(focused, close);
    }
}

// Regions of a window (a ribbon, a task pane): Tab from a widget of one
// walks that region only, wrapping; the region cycle steps from the
// application's place (nothing focused) through the regions that show a
// focusable widget, to each one's first, and back to nothing.
TEST(CoreContainers, FocusRegionsKeepTheTabWalkAndCycle) {
    TestWindow w;
    const Id ribbon = Id::make("ribbon region"), pane = Id::make("pane region");
    const std::vector<Id> cycle{pane, ribbon};
    bool pane_shown = true;
    std::optional<Id> reached;
    w.app = [&](Context& ctx) {
        if (ctx.input().key_pressed(Key::F6)) reached = ctx.cycle_focus_regions(cycle, ctx.input().modifiers().shift);
        TopBottomPanel::top("top").exact_height(30).show(ctx, [&](Ui& ui) {
            ui.horizontal([&](Ui& row) {
                row.button("Tab header");
                const FocusRegion region(ctx, ribbon);
                row.button("R0");
                row.button("R1");
            });
        });
        if (pane_shown)
            SidePanel::right("pane").exact_width(80).show(ctx, [&](Ui& ui) {
                const FocusRegion region(ctx, pane);
                ui.set_enabled(false);
                ui.button("P-off");
                ui.set_enabled(true);
                ui.button("P0");
                ui.button("P1");
            });
        CentralPanel().show(ctx, [&](Ui& ui) { ui.button("Cell"); });
    };
    const FullOutput out = w.frame();
    const auto id = [&](const std::string& name) { return find_widget(out, name)->id; };
    std::optional<Id>& focused = w.ctx().memory().focused;
    const Modifiers shift{.shift = true};
    struct Step {
        Key key;
        Modifiers m;
        std::optional<std::string> focus;  // none: nothing focused
    };
    const std::vector<Step> steps = {
        {Key::F6, {}, "P0"},     {Key::Tab, {}, "P1"},     {Key::Tab, {}, "P0"},   {Key::Tab, shift, "P1"},
        {Key::F6, {}, "R0"},     {Key::Tab, {}, "R1"},     {Key::Tab, {}, "R0"},   {Key::F6, {}, std::nullopt},
        {Key::F6, shift, "R0"},  {Key::F6, shift, "P0"},   {Key::F6, shift, std::nullopt},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        w.frame({key(steps[i].key, true, steps[i].m)});
        EXPECT_EQ(focused, steps[i].focus ? std::optional<Id>(id(*steps[i].focus)) : std::nullopt) << "step " << i;
    }
    // A hidden region is passed over. From a widget outside every region
    // (pressed: no focus drawn) the cycle starts at the application's
    // place, and draws the focus it moves; Tab from such a widget walks
    // the whole window.
    pane_shown = false;
    w.frame();
    const Point cell = centre(find_widget(out, "Cell"));
    w.frame({PointerMoved{cell}, press(cell), release(cell)}, 400);
    ASSERT_EQ(focused, id("Cell"));
    ASSERT_FALSE(w.ctx().focus_visible());
    w.frame({key(Key::F6)});
    EXPECT_EQ(focused, id("R0"));
    EXPECT_EQ(reached, ribbon);
    EXPECT_TRUE(w.ctx().focus_visible());
    focused = id("Cell");
    w.frame({key(Key::Tab)});
    EXPECT_EQ(focused, id("Tab header"));
}

TEST(CoreContainers, ModalOffsetMovesTheContentFromTheCentre) {
    TestWindow w;
    ModalResponse centred, raised;
    w.app = [&](Context& ctx) {
        centred = Modal(Id::make("a")).content_width(100).show(ctx, [&](Ui& ui) { ui.label("A"); });
        raised = Modal(Id::make("b")).content_width(100).offset(0, -40).show(ctx, [&](Ui& ui) { ui.label("A"); });
    };
    w.frame();
    w.frame();
    EXPECT_EQ(raised.response.rect.width, centred.response.rect.width);
    EXPECT_NEAR(centre(raised.response.rect).x, centre(centred.response.rect).x, 1e-9);
    EXPECT_NEAR(centre(raised.response.rect).y, centre(centred.response.rect).y - 40, 1e-9);
}

TEST(CoreContainers, ModalContentMinHeightLeavesRoomBelowShortContent) {
    TestWindow w;
    ModalResponse plain, tall, taller_content;
    w.app = [&](Context& ctx) {
        plain = Modal(Id::make("a")).content_width(100).show(ctx, [&](Ui& ui) { ui.label("A"); });
        tall = Modal(Id::make("b")).content_width(100).content_min_height(240).show(ctx, [&](Ui& ui) { ui.label("A"); });
        taller_content = Modal(Id::make("c")).content_width(100).content_min_height(20).show(ctx, [&](Ui& ui) {
            ui.allocate_space({10, 300});
        });
    };
    w.frame();
    w.frame();
    EXPECT_LT(plain.response.rect.height, 100);
    EXPECT_GE(tall.response.rect.height, 240);
    EXPECT_LT(tall.response.rect.height, 240 + 40);
    EXPECT_GE(taller_content.response.rect.height, 300);
    EXPECT_LT(taller_content.response.rect.height, 300 + 40);
}

TEST(CoreContainers, LayersPaintAndTakeThePointerInOrder) {
    TestWindow w;
    int clicks_a = 0, clicks_b = 0;
    bool raise_a = false;
    FullOutput out;
    w.app = [&](Context& ctx) {
        const Area a = Area(Id::make("a")).order(Order::Foreground).fixed_pos({20, 20});
        const Area b = Area(Id::make("b")).order(Order::Foreground).fixed_pos({40, 30});
        if (raise_a) ctx.move_to_top(a.layer());
        a.show(ctx, [&](Ui& ui) { clicks_a += ui.add_button({"A", {60, 40}}).clicked(); });
        b.show(ctx, [&](Ui& ui) { clicks_b += ui.add_button({"B", {60, 40}}).clicked(); });
        Area(Id::make("tip")).order(Order::Tooltip).fixed_pos({0, 0}).interactable(false).show(ctx, [](Ui& ui) {
            ui.label("tip");
        });
        Area(Id::make("back")).order(Order::Background).fixed_pos({0, 0}).show(ctx, [](Ui& ui) { ui.label("back"); });
    };
    w.frame();
    out = w.frame();
    const std::vector<Order> orders = [&] {
        std::vector<Order> o;
        for (const LayerId& l : out.layers) o.push_back(l.order);
        return o;
    }();
    EXPECT_EQ(orders, (std::vector<Order>{Order::Background, Order::Foreground, Order::Foreground, Order::Tooltip}));
    EXPECT_EQ(out.layers[2].id, Id::make("b"));  // shown last, on top
    const Point overlap{50, 40};
    w.frame({PointerMoved{overlap}, press(overlap), release(overlap)});
    EXPECT_EQ(clicks_b, 1);
    EXPECT_EQ(clicks_a, 0);
    raise_a = true;
    out = w.frame();
    EXPECT_EQ(out.layers[2].id, Id::make("a"));
    w.frame({press(overlap), release(overlap)});
    EXPECT_EQ(clicks_a, 1);
    EXPECT_EQ(clicks_b, 1);
}

TEST(CoreContainers, AreaPivotPlacesItsSizeAfterASizingPass) {
    TestWindow w;
    Response area;
    w.app = [&](Context& ctx) {
        area = Area(Id::make("centred")).pivot(Align2::center_center()).fixed_pos({160, 100}).show(ctx, [](Ui& ui) {
            ui.allocate_space({50, 20});
        });
    };
    const FullOutput first = w.frame();
    EXPECT_TRUE(first.shapes.shapes.empty() || first.layers.empty());
    EXPECT_EQ(first.repaint_after, 0.0);
    w.frame();
    EXPECT_EQ(area.rect, (Rect{135, 90, 50, 20}));
}

TEST(CoreRepaint, RequestsFromAnotherThreadReachTheWindow) {
    TestWindow w;
    const RepaintHandle handle = w.ctx().repaint_handle();
    std::atomic<bool> stop{false};
    std::thread other([&] {
        for (int i = 0; i < 2000 && !stop; ++i) {
            handle.request_repaint_after(0.25);
            if (i % 7 == 0) handle.request_repaint();
        }
    });
    for (int i = 0; i < 200; ++i) w.frame();
    other.join();
    stop = true;
    handle.take();
    // Requests keep the earliest time until the window takes them.
    handle.request_repaint_after(0.5);
    handle.request_repaint_after(0.2);
    EXPECT_EQ(w.frame().repaint_after, 0.2);
    EXPECT_EQ(w.frame().repaint_after, std::nullopt);
    // A waiting window wakes up when asked (the bound only keeps a broken
    // build from hanging: the wait ends when the other thread asks).
    std::thread waker([&] { w.ctx().request_repaint_after(1); });
    EXPECT_TRUE(handle.wait_for(120));
    waker.join();
    EXPECT_EQ(handle.take(), 1.0);
    EXPECT_FALSE(handle.wait_for(0.01));
}

TEST(CoreWindow, AFrameFindsItsWidgetsByTheirLabels) {
    platform::TestClock clock;
    HeadlessWindow window(test_fonts(), clock, {200, 100, 1, Color::rgb(0xFFFFFF)});
    const auto frame = window.run_frame({}, [](Context& ctx) {
        CentralPanel().show(ctx, [](Ui& ui) {
            ui.button("Save");
            ui.button("Save As");
        });
    }, false);
    ASSERT_TRUE(frame.ok());
    const WidgetRecord* save = widget_labelled(*frame, "Save");
    const WidgetRecord* save_as = widget_labelled(*frame, "Save As");
    ASSERT_NE(save, nullptr);
    ASSERT_NE(save_as, nullptr);
    EXPECT_LT(save->rect.y, save_as->rect.y);  // whole labels, not prefixes
    EXPECT_EQ(widget_labelled(*frame, "Sav"), nullptr);
}

TEST(CoreWindow, CommandsActOnTheHeadlessWindow) {
    platform::TestClock clock;
    HeadlessWindow window(test_fonts(), clock, {200, 100, 1, Color::rgb(0xFFFFFF)});
    int step = 0;
    std::vector<std::uint64_t> screenshots;
    const auto app = [&](Context& ctx) {
        for (const Event& e : ctx.input().events())
            if (const auto* s = std::get_if<ScreenshotEvent>(&e)) {
                screenshots.push_back(s->user_data);
                EXPECT_EQ(s->image->width, 200);
            }
        ViewportCommand c;
        if (step == 0) {
            c.kind = ViewportCommand::Kind::Screenshot;
            c.user_data = 42;
        } else if (step == 1) {
            c.kind = ViewportCommand::Kind::Title;
            c.title = "Book1";
        } else if (step == 2) {
            c.kind = ViewportCommand::Kind::InnerSize;
            c.size = {400, 300};
        } else if (step == 3) {
            c.kind = ViewportCommand::Kind::Close;
        }
        if (step <= 3) ctx.send_viewport_cmd(c);
    };
    for (step = 0; step < 5; ++step) ASSERT_TRUE(window.run_frame({}, app, false).ok());
    EXPECT_EQ(screenshots, (std::vector<std::uint64_t>{42}));
    EXPECT_EQ(window.title(), "Book1");
    EXPECT_EQ(window.width(), 400);
    EXPECT_EQ(window.height(), 300);
    EXPECT_TRUE(window.closed());
    // A close request is taken once; a window that stayed open is asked anew.
    EXPECT_TRUE(window.take_close_request());
    EXPECT_FALSE(window.take_close_request());
    EXPECT_FALSE(window.closed());
}

// A window never asks for a frame past 16,384 pixels a side or an 8K
// display's area: a larger size keeps its shape within them, and the
// headless window's own size follows.
TEST(CoreWindow, FrameSizesStayWithinWhatThePainterHolds) {
    const struct {
        double w, h;
        int want_w, want_h;
    } cases[] = {{1440, 900, 1440, 900},   {0.4, -3, 1, 1},        {std::nan(""), 500, 1, 500},
                 {60000, 60000, 5760, 5760}, {20000, 300, 16384, 300}, {7680, 4320, 7680, 4320},
                 {15360, 8640, 7680, 4320}};
    for (const auto& c : cases) {
        const FrameSize got = fit_frame_size(c.w, c.h);
        EXPECT_EQ(got.width, c.want_w) << c.w << " x " << c.h;
        EXPECT_EQ(got.height, c.want_h) << c.w << " x " << c.h;
        EXPECT_LE(static_cast<double>(got.width) * got.height, kMaxFrameArea);
    }
    platform::TestClock clock;
    HeadlessWindow window(test_fonts(), clock, {200, 100, 1, Color::rgb(0xFFFFFF)});
    const auto resize = [](Context& ctx) {
        ViewportCommand c;
        c.kind = ViewportCommand::Kind::InnerSize;
        c.size = {60000, 60000};
        ctx.send_viewport_cmd(c);
    };
    ASSERT_TRUE(window.run_frame({}, resize, false).ok());
    EXPECT_EQ(window.width(), 5760);
    EXPECT_EQ(window.height(), 5760);
}

TEST(CoreWindow, ZoomScalesPointsToPixels) {
    platform::TestClock clock;
    HeadlessWindow window(test_fonts(), clock, {300, 200, 2, Color::rgb(0xFFFFFF)});
    window.ctx().set_zoom_factor(1.5);
    Rect screen;
    auto frame = window.run_frame({}, [&](Context& ctx) {
        screen = ctx.screen_rect();
        Painter(ctx, LayerId::background(), ctx.screen_rect()).rect_filled({10, 10, 20, 20}, 0, Color::rgb(0));
    });
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame->output.pixels_per_point, 3);
    EXPECT_EQ(screen, (Rect{0, 0, 100, 200.0 / 3}));
    EXPECT_EQ(std::get<RectShape>(frame->pixels.shapes.at(0)).rect, (Rect{30, 30, 60, 60}));
    EXPECT_EQ(frame->image.at(45, 45), 0xFF000000u);
    EXPECT_EQ(frame->image.at(25, 45), 0xFFFFFFFFu);
}

TEST(CoreInput, AFramesInputIsBounded) {
    TestWindow w;
    std::vector<Event> many(kMaxEventsPerFrame + 10, PointerMoved{{1, 1}});
    std::string text(kMaxTextEventBytes - 1, 'a');
    text += "é";  // two bytes across the limit
    many[0] = TextEvent{text};
    w.frame(std::move(many));
    EXPECT_EQ(w.ctx().input().events().size(), kMaxEventsPerFrame);
    EXPECT_EQ(w.ctx().input().text(), std::string(kMaxTextEventBytes - 1, 'a'));
}

// A press becomes a drag only once the pointer goes past the threshold
// (6 points): a release at the threshold is still a click.
TEST(CoreInput, APressIsAClickUpToTheDragThresholdAndADragPastIt) {
    const double threshold = InputOptions{}.drag_threshold;
    struct Case {
        double moved;
        bool click, dragging;
    } cases[] = {{0, true, false}, {threshold, true, false}, {threshold + 0.5, false, true}};
    for (const Case& c : cases) {
        TestWindow w;
        const Point at{100, 100}, to{100 + c.moved, 100};
        w.frame({PointerMoved{at}, PointerButtonEvent{at, PointerButton::Primary, true, {}}, PointerMoved{to}});
        EXPECT_EQ(w.ctx().input().is_decidedly_dragging(), c.dragging) << c.moved;
        w.frame({PointerButtonEvent{to, PointerButton::Primary, false, {}}});
        EXPECT_EQ(w.ctx().input().clicks().size(), c.click ? 1u : 0u) << c.moved;
    }
}

TEST(CoreInput, WheelScrollsAndZoomsWithTheCommandKey) {
    TestWindow w;
    Modifiers command;
    command.ctrl = command.command = true;
    w.frame({WheelEvent{{0, 40}, {}}, WheelEvent{{5, -10}, {}}});
    EXPECT_EQ(w.ctx().input().smooth_scroll_delta(), (Point{5, 30}));
    EXPECT_EQ(w.ctx().input().wheel_zoom(), 1);
    w.frame({WheelEvent{{0, 40}, command}, ZoomEvent{1.5}});
    EXPECT_EQ(w.ctx().input().smooth_scroll_delta(), (Point{}));
    EXPECT_EQ(w.ctx().input().pinch_zoom(), 1.5);
    // One notch with the command key counts one: ln(zoom) / (40 x speed) = 1.
    const double notches = std::log(w.ctx().input().wheel_zoom()) /
                           (w.ctx().input().options().line_scroll_points * w.ctx().input().options().wheel_zoom_speed);
    EXPECT_NEAR(notches, 1, 1e-12);
    // Keys: logical and physical codes, repeats, modifiers.
    Modifiers shift;
    shift.shift = true;
    w.frame({KeyEvent{Key::A, Key::Q, true, true, shift}});
    EXPECT_TRUE(w.ctx().input().key_pressed(Key::A));
    EXPECT_TRUE(w.ctx().input().modifiers().shift);
    EXPECT_TRUE(w.ctx().input_mut().consume_key(shift, Key::A));
    EXPECT_FALSE(w.ctx().input().key_pressed(Key::A));
    EXPECT_EQ(key_from_name("f2"), std::nullopt);
    EXPECT_EQ(key_from_name("F2"), Key::F2);
    EXPECT_EQ(key_from_name("q"), Key::Q);
    EXPECT_EQ(key_from_name("AltLeft"), Key::AltLeft);
    EXPECT_STREQ(key_name(Key::SuperRight), "SuperRight");
    EXPECT_TRUE(is_modifier_key(Key::ShiftLeft) && !is_modifier_key(Key::F12));
}

}  // namespace
}  // namespace kg::toolkit

namespace kg::toolkit {

// Fonts handed to a window's context paint from the next frame on: the
// painter draws that frame's glyphs from the new set (it once kept the set
// the window was made with, so text laid out in another set's glyphs drew
// nothing).
TEST(CoreHeadless, FontsHandedToTheContextAreTheOnesPainted) {
    platform::TestClock clock;
    auto only_mono = FontSet::create({{"Mono", {{"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", 0}}}});
    ASSERT_TRUE(only_mono.ok());
    HeadlessWindow window(*only_mono, clock, {120, 40, 1, Color::rgb(0xFFFFFF)});
    const auto app = [](Context& ctx) {
        Painter(ctx, LayerId::background(), ctx.screen_rect())
            .text({4, 4}, Align2::left_top(), "Wide text", FontRequest{"", 20}, Color::rgb(0x000000));
    };
    const auto ink = [](const Image& image) {
        std::size_t dark = 0;
        for (std::uint32_t px : image.pixels) dark += (px & 0xFF) < 128;
        return dark;
    };
    auto first = window.run_frame({}, app);
    ASSERT_TRUE(first.ok());
    const std::size_t mono_ink = ink(first->image);
    EXPECT_GT(mono_ink, 20u);
    window.ctx().set_fonts(test_fonts());
    auto second = window.run_frame({}, app);
    ASSERT_TRUE(second.ok());
    EXPECT_GT(ink(second->image), 20u);
    EXPECT_NE(ink(second->image), mono_ink);
}

}  // namespace kg::toolkit

namespace kg::toolkit {
namespace {

// A frame in a region whose clip differs from what was painted before it:
// the clip's push stays in front of the frame (and everything after it is
// not painted under the region's clip).
TEST(CoreContainers, AFrameInAClippedRegionKeepsTheClipsPush) {
    TestWindow w;
    const Color fill = Color::rgb(0x123456);
    const Rect clip{20, 20, 100, 80};
    w.app = [&](Context& ctx) {
        Ui root(ctx, LayerId::background(), Id::make("root"), ctx.screen_rect());
        root.painter().rect_filled({0, 0, 10, 10}, 0, Color::rgb(0xFFFFFF));
        Ui clipped = root.child_ui(clip, Layout::top_down(Align::Min));
        clipped.set_clip_rect(clip);
        Frame frame = Frame::none().with_fill(fill).with_margin(Margin::same(4));
        (void)frame.show(clipped, [](Ui& inner) { (void)inner.label("in a frame"); });
    };
    const FullOutput out = w.frame();
    std::optional<std::size_t> push, framed;
    for (std::size_t i = 0; i < out.shapes.shapes.size(); ++i) {
        const Shape& s = out.shapes.shapes[i];
        if (const auto* p = std::get_if<PushClip>(&s); p && p->rect == clip && !push) push = i;
        if (const auto* r = std::get_if<RectShape>(&s); r && r->fill == fill) framed = i;
    }
    ASSERT_TRUE(push);
    ASSERT_TRUE(framed);
    EXPECT_LT(*push, *framed);
}

}  // namespace
}  // namespace kg::toolkit
