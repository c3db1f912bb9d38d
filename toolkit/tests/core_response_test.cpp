// Input to response: every sense of a widget from scripted events.
#include <gtest/gtest.h>

#include <map>

#include "toolkit/core/text_edit.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

// One widget at (10, 10)-(110, 50) on the background layer, sensing clicks and
// drags, and the response of each frame.
struct OneWidget : TestWindow {
    Response last;
    Sense sense = Sense::click_and_drag();
    OneWidget() {
        app = [this](Context& ctx) {
            last = ctx.interact({10, 10, 100, 40}, Id::make("target"), sense, LayerId::background());
            last.widget_info({WidgetType::Button, "target"});
        };
    }
};

struct Flags {
    bool hovered = false, pressed = false, clicked = false, double_clicked = false, secondary = false;
    bool drag_started = false, dragged = false, drag_stopped = false;
    friend bool operator==(const Flags&, const Flags&) = default;
};

Flags flags(const Response& r) {
    return {r.hovered(), r.is_pointer_button_down_on(), r.clicked(), r.double_clicked(), r.secondary_clicked(),
            r.drag_started(), r.dragged(), r.drag_stopped()};
}

std::ostream& operator<<(std::ostream& os, const Flags& f) {
    return os << "hovered " << f.hovered << " pressed " << f.pressed << " clicked " << f.clicked << " double "
              << f.double_clicked << " secondary " << f.secondary << " drag_started " << f.drag_started
              << " dragged " << f.dragged << " drag_stopped " << f.drag_stopped;
}

TEST(CoreResponse, InputEventsGiveTheSensesOfAWidget) {
    const Point in{50, 30}, in2{52, 31}, far{80, 40}, farther{90, 45}, out{200, 150};
    const PointerButton secondary = PointerButton::Secondary;
    struct Case {
        const char* name;
        std::vector<ScriptFrame> frames;  // the response of the last frame is checked
        Flags want;
    };
    const std::vector<Case> cases = {
        {"pointer over", {{16, {PointerMoved{in}}}}, {.hovered = true}},
        {"pointer outside", {{16, {PointerMoved{out}}}}, {}},
        {"pointer gone", {{16, {PointerMoved{in}}}, {16, {PointerGone{}}}}, {}},
        {"held down", {{16, {PointerMoved{in}}}, {16, {press(in)}}}, {.hovered = true, .pressed = true}},
        {"press and release in one frame", {{16, {PointerMoved{in}}}, {16, {press(in), release(in)}}},
         {.hovered = true, .clicked = true}},
        {"release a frame later", {{16, {PointerMoved{in}}}, {16, {press(in)}}, {16, {release(in)}}},
         {.hovered = true, .clicked = true}},
        {"a small wobble is still a click", {{16, {PointerMoved{in}}}, {16, {press(in), PointerMoved{in2}, release(in2)}}},
         {.hovered = true, .clicked = true}},
        {"four button events in one frame", {{16, {PointerMoved{in}}}, {16, {press(in), release(in), press(in), release(in)}}},
         {.hovered = true, .clicked = true, .double_clicked = true}},
        {"two clicks 0.2 s apart", {{16, {PointerMoved{in}}}, {16, {press(in), release(in)}}, {200, {press(in), release(in)}}},
         {.hovered = true, .clicked = true, .double_clicked = true}},
        {"two clicks 0.4 s apart", {{16, {PointerMoved{in}}}, {16, {press(in), release(in)}}, {400, {press(in), release(in)}}},
         {.hovered = true, .clicked = true}},
        {"secondary click", {{16, {PointerMoved{in}}}, {16, {press(in, secondary), release(in, secondary)}}},
         {.hovered = true, .secondary = true}},
        {"press outside, release inside", {{16, {PointerMoved{out}}}, {16, {press(out)}}, {16, {PointerMoved{in}, release(in)}}},
         {.hovered = true}},
        {"drag starts past the threshold", {{16, {PointerMoved{in}}}, {16, {press(in)}}, {16, {PointerMoved{far}}}},
         {.hovered = true, .pressed = true, .drag_started = true, .dragged = true}},
        {"drag goes on", {{16, {PointerMoved{in}}}, {16, {press(in)}}, {16, {PointerMoved{far}}}, {16, {PointerMoved{farther}}}},
         {.hovered = true, .pressed = true, .dragged = true}},
        {"drag stops on release, no click", {{16, {PointerMoved{in}}}, {16, {press(in)}}, {16, {PointerMoved{far}}}, {16, {release(far)}}},
         {.hovered = true, .drag_stopped = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneWidget w;
        w.frame();  // the widget is known before the input arrives
        for (const ScriptFrame& f : c.frames) w.frame(f.events, f.advance_ms);
        EXPECT_EQ(flags(w.last), c.want);
    }
}

TEST(CoreResponse, DragDeltaAndPointerFollowTheMoves) {
    OneWidget w;
    w.frame();
    w.frame({PointerMoved{{50, 30}}});
    w.frame({press({50, 30})});
    w.frame({PointerMoved{{70, 35}}});
    w.frame({PointerMoved{{75, 45}}});
    EXPECT_EQ(w.last.drag_delta(), (Point{5, 10}));
    EXPECT_EQ(w.last.interact_pointer_pos(), (Point{75, 45}));
    // Dragged outside the widget, it keeps the drag and nothing else is hovered.
    w.frame({PointerMoved{{300, 190}}});
    EXPECT_TRUE(w.last.dragged());
}

TEST(CoreResponse, AClickOnlyWidgetNeverDrags) {
    OneWidget w;
    w.sense = Sense::clickable();
    w.frame();
    w.frame({PointerMoved{{50, 30}}});
    w.frame({press({50, 30})});
    w.frame({PointerMoved{{90, 45}}});
    EXPECT_FALSE(w.last.dragged());
    w.frame({release({90, 45})});
    EXPECT_FALSE(w.last.clicked());  // moved too far for a click
}

TEST(CoreResponse, KeyboardActivationOfTheFocusedWidget) {
    OneWidget w;
    Id focused_at_start;
    const auto app = w.app;
    w.app = [&](Context& ctx) {
        app(ctx);
        focused_at_start = ctx.focus_at_frame_start().value_or(Id());
    };
    w.frame();
    w.frame({key(Key::Tab)});
    EXPECT_TRUE(w.last.has_focus());
    EXPECT_TRUE(w.last.gained_focus());
    for (Key k : {Key::Enter, Key::Space}) {
        w.frame({key(k), key(k, false)});
        EXPECT_TRUE(w.last.clicked());
        EXPECT_TRUE(w.last.keyboard_activated());
        EXPECT_FALSE(w.last.gained_focus());
    }
    // Escape drops the focus; Enter then does nothing.
    w.frame({key(Key::Escape)});
    EXPECT_TRUE(w.last.lost_focus());
    EXPECT_EQ(focused_at_start, Id::make("target"));  // what the frame began with
    w.frame({key(Key::Enter)});
    EXPECT_FALSE(w.last.clicked());
    // A press elsewhere drops the focus too.
    w.frame({key(Key::Tab)});
    w.frame({press({300, 190}), release({300, 190})});
    EXPECT_FALSE(w.last.has_focus());
}

TEST(CoreResponse, TooltipShowsAfterThePointerRests) {
    TestWindow w;
    w.app = [](Context& ctx) {
        CentralPanel().show(ctx, [](Ui& ui) { ui.button("Save").on_hover_text("Saves the file"); });
    };
    FullOutput out = w.frame();
    const WidgetRecord* save = find_widget(out, "Save");
    ASSERT_NE(save, nullptr);
    const Point on{save->rect.x + 4, save->rect.y + 4};
    out = w.frame({PointerMoved{on}});
    EXPECT_EQ(find_widget(out, "Saves the file"), nullptr);
    ASSERT_TRUE(out.repaint_after.has_value());  // the window is asked to come back
    EXPECT_NEAR(*out.repaint_after, 0.5, 1e-9);
    out = w.frame({}, 300);
    EXPECT_EQ(find_widget(out, "Saves the file"), nullptr);
    EXPECT_NEAR(out.repaint_after.value_or(-1), 0.2, 1e-9);
    out = w.frame({}, 200);
    const WidgetRecord* tip = find_widget(out, "Saves the file");
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->layer.order, Order::Tooltip);
    // A move restarts the wait; a press hides it.
    out = w.frame({PointerMoved{{on.x + 1, on.y}}}, 16);
    EXPECT_EQ(find_widget(out, "Saves the file"), nullptr);
    out = w.frame({}, 600);
    EXPECT_NE(find_widget(out, "Saves the file"), nullptr);
    out = w.frame({press({on.x + 1, on.y})});
    EXPECT_EQ(find_widget(out, "Saves the file"), nullptr);
}

// The text of the tooltip the frame showed, if any.
std::optional<std::string> tooltip_of(const FullOutput& out) {
    for (const WidgetRecord& r : out.widgets)
        if (r.info && r.info->type == WidgetType::Tooltip) return r.info->label;
    return std::nullopt;
}

TEST(CoreResponse, ATooltipWaitsWhileAPopupIsOpenOverItsWidget) {
    // A button opens a menu below it, with room for a tooltip above: the
    // button's tooltip once moved there, beside the open menu. The menu's
    // own entries show theirs; a submenu opened from an entry hides the
    // entry's, as the menu hides the button's; so does a tip at the pointer.
    TestWindow w;
    const Id menu = Id::make("menu"), sub = Id::make("sub");
    std::optional<Response> pointer_tip;
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) {
            ui.add_space(60);
            Response open = ui.button("Undo list").on_hover_text("Shows the steps");
            if (open.clicked()) ui.memory().toggle_popup(menu);
            popup_below_widget(ui, menu, open, [&](Ui& m) {
                m.add_button({"Undo Typing", {120, 24}}).on_hover_text("Takes the typing back");
                Response more = m.add_button({"More", {120, 24}}).on_hover_text("Older");
                if (more.clicked()) m.memory().toggle_popup_above(m.layer_id().id, sub);
                // Beside its entry, as a submenu opens.
                popup_at(m.ctx(), sub, {more.rect.right() + 8, more.rect.y}, Align2::left_top(),
                         [](Ui& s) { s.add_button({"Undo Paste", {120, 24}}); },
                         PopupCloseBehavior::CloseOnClickOutside, more.rect);
            });
        });
        pointer_tip = show_tooltip_at_pointer(ctx, Id::make("pointer_tip"), [](Ui& t) { t.label("At the pointer"); });
    };
    FullOutput out = w.frame();
    const WidgetRecord* button = find_widget(out, "Undo list");
    ASSERT_NE(button, nullptr);
    const Point on{button->rect.x + 4, button->rect.y + 4};
    w.frame({PointerMoved{on}});
    out = w.frame({}, 600);
    EXPECT_EQ(tooltip_of(out), "Shows the steps");
    EXPECT_TRUE(pointer_tip.has_value());
    // Open, the menu hides the tooltip however long the pointer rests.
    w.frame({press(on), release(on)});
    for (int i = 0; i < 3; ++i) {
        out = w.frame({}, 600);
        ASSERT_NE(find_widget(out, "Undo Typing"), nullptr);  // the menu is open
        EXPECT_EQ(tooltip_of(out), std::nullopt) << i;
        EXPECT_FALSE(pointer_tip.has_value());
    }
    // An entry of the open menu shows its own.
    const auto centre = [&](const char* name) {
        const WidgetRecord* r = find_widget(out, name);
        return r ? Point{r->rect.x + r->rect.width / 2, r->rect.y + r->rect.height / 2} : Point{-1, -1};
    };
    w.frame({PointerMoved{centre("Undo Typing")}});
    out = w.frame({}, 600);
    EXPECT_EQ(tooltip_of(out), "Takes the typing back");
    // A submenu opened from an entry hides that entry's tooltip.
    const Point more = centre("More");
    w.frame({PointerMoved{more}, press(more), release(more)});
    out = w.frame({}, 600);
    ASSERT_NE(find_widget(out, "Undo Paste"), nullptr);
    EXPECT_EQ(tooltip_of(out), std::nullopt);
    // Closed, the button's tooltip comes back once the pointer rests anew.
    w.frame({PointerMoved{on}});
    w.frame({key(Key::Escape)});
    out = w.frame({key(Key::Escape)});
    ASSERT_EQ(find_widget(out, "Undo Typing"), nullptr);
    out = w.frame({}, 16);
    EXPECT_EQ(tooltip_of(out), std::nullopt);
    out = w.frame({}, 600);
    const WidgetRecord* tip = find_widget(out, "Shows the steps");
    ASSERT_NE(tip, nullptr);
    EXPECT_GT(tip->rect.y, on.y);  // below the pointer, where nothing is open now
    EXPECT_TRUE(pointer_tip.has_value());
}

TEST(CoreResponse, TextFieldTakesFocusOnPressAndEditsText) {
    TestWindow w;
    std::string text = "ab";
    Response field;
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) { field = TextEdit::singleline(text).desired_width(120).show(ui).response; });
    };
    w.frame();
    const Point on{field.rect.right() - 5, field.rect.y + 5};  // past the text: the cursor at its end
    w.frame({PointerMoved{on}, press(on), release(on)});
    EXPECT_TRUE(field.has_focus());
    w.frame({TextEvent{"cé"}, key(Key::Backspace), TextEvent{"d"}});
    EXPECT_EQ(text, "abcd");
    EXPECT_TRUE(field.changed());
    w.frame({key(Key::Enter)});
    EXPECT_TRUE(field.lost_focus());
    w.frame({TextEvent{"x"}});
    EXPECT_EQ(text, "abcd");
}

TEST(CoreResponse, WidgetRecordsNameRoleAndState) {
    TestWindow w;
    w.app = [](Context& ctx) {
        CentralPanel().show(ctx, [](Ui& ui) {
            ui.label("Title");
            // A control nobody named is in the tree all the same.
            ui.interact({200, 10, 20, 20}, Id::make("unnamed"), Sense::clickable());
            ui.add_button([] {
                ButtonOptions b("Bold");
                b.selected = true;
                return b;
            }());
        });
    };
    FullOutput out = w.frame();
    const WidgetRecord* bold = find_widget(out, "Bold");
    ASSERT_NE(bold, nullptr);
    const Rect bold_rect = bold->rect;
    const Point on{bold_rect.x + 2, bold_rect.y + 2};
    out = w.frame({PointerMoved{on}, press(on)});
    const Json json = widget_records_json(out.widgets);
    const Json* button = nullptr;
    for (const Json& item : json)
        if (item["name"] == "Bold") button = &item;
    ASSERT_NE(button, nullptr);
    EXPECT_EQ((*button)["role"], "button");
    EXPECT_EQ((*button)["state"], (Json{{"enabled", true}, {"focusable", true}, {"focused", true}, {"hovered", true},
                                        {"pressed", true}, {"selected", true}}));
    EXPECT_EQ((*button)["rect"][2].get<double>() - (*button)["rect"][0].get<double>(), bold_rect.width);
    bool has_label = false, has_panel = false, has_unnamed = false;
    for (const Json& item : json) {
        has_label |= item["role"] == "label" && item["name"] == "Title";
        has_panel |= item["role"] == "panel";
        has_unnamed |= item["role"] == "other" && item["name"] == "" && item["state"]["focusable"] == true;
        if (item["role"] == "label") {
            EXPECT_EQ(item["state"]["focusable"], false);
        }
    }
    EXPECT_TRUE(has_label);
    EXPECT_TRUE(has_panel);
    EXPECT_TRUE(has_unnamed);
}

// What a click on a widget does is in its record, whatever its label says:
// the command given, before or after the widget's name (a button names
// itself as it is made), and a pop-up it opens below itself, closed or
// open. Only a widget given one carries it.
TEST(CoreResponse, WidgetRecordsSayWhatAClickDoes) {
    TestWindow w;
    w.app = [](Context& ctx) {
        CentralPanel().show(ctx, [](Ui& ui) {
            ui.add_button(ButtonOptions("Fichier")).widget_command("ui.backstage");
            Response later = ui.interact({200, 10, 20, 20}, Id::make("later"), Sense::clickable());
            later.widget_command("file.save");
            later.widget_info(WidgetInfo(WidgetType::Button, "Enregistrer"));
            ui.add_button(ButtonOptions("Gras"));
            const Response menu = ui.add_button(ButtonOptions("Bordures"));
            popup_below_widget(ui, menu.id.with("menu"), menu, [](Ui& inside) { inside.label("Aucune"); });
        });
    };
    w.frame();
    const Json json = widget_records_json(w.frame().widgets);
    std::map<std::string, Json> by_name;
    for (const Json& item : json) by_name[item["name"].get<std::string>()] = item;
    ASSERT_TRUE(by_name.count("Fichier") && by_name.count("Enregistrer") && by_name.count("Gras") &&
                by_name.count("Bordures"));
    EXPECT_EQ(by_name["Fichier"].value("command", ""), "ui.backstage");
    EXPECT_EQ(by_name["Enregistrer"].value("command", ""), "file.save");
    EXPECT_EQ(by_name["Enregistrer"]["role"], "button");
    EXPECT_FALSE(by_name["Gras"].contains("command"));
    EXPECT_EQ(by_name["Bordures"].value("hasPopup", false), true);
    EXPECT_FALSE(by_name["Gras"].contains("hasPopup") || by_name["Fichier"].contains("hasPopup"));
}

// A frame that took an input asks for the next one at once: what the input
// changed shows there, not at the next mouse move. A frame without one, or
// with a pointer move alone, asks for nothing.
TEST(CoreResponse, InputAsksForTheFrameAfterIt) {
    TestWindow w;
    EXPECT_FALSE(w.frame().repaint_after.has_value());
    EXPECT_FALSE(w.frame({PointerMoved{{5, 5}}}).repaint_after.has_value());
    for (const Event& e : std::vector<Event>{press({5, 5}), release({5, 5}), key(Key::A), TextEvent{"a"}}) {
        EXPECT_EQ(w.frame({e}).repaint_after, 0.0) << e.index();
        EXPECT_FALSE(w.frame().repaint_after.has_value()) << e.index();
    }
}

}  // namespace
}  // namespace kg::toolkit
