// The standard widgets from scripted input: what a click, a drag, a key or
// the wheel does to the value each one edits.
#include <gtest/gtest.h>

#include <map>

#include <algorithm>

#include "base/number_text.h"
#include "toolkit/core/tab_strip.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

std::vector<Event> click_at(Point p, PointerButton b = PointerButton::Primary) { return {PointerMoved{p}, press(p, b), release(p, b)}; }

// A window whose app lays widgets out top down in one region.
struct Widgets : TestWindow {
    std::function<void(Ui&)> add;
    explicit Widgets(std::function<void(Ui&)> f) : add(std::move(f)) {
        app = [this](Context& c) {
            Ui ui(c, LayerId::background(), Id::make("root"), c.screen_rect());
            add(ui);
        };
    }
    // Clicks the widget named `name` in the last frame's records.
    FullOutput click(const FullOutput& last, const std::string& name, PointerButton b = PointerButton::Primary) {
        const WidgetRecord* r = find_widget(last, name);
        EXPECT_NE(r, nullptr) << name;
        return r ? frame(click_at(centre(r), b), 400) : last;
    }
};

TEST(CoreWidgets, CheckboxAndRadioButtonsChangeTheirValues) {
    bool checked = false;
    int kind = 0;
    bool changed = false;
    Widgets w([&](Ui& ui) {
        changed = checkbox(ui, checked, "Legend").changed() || changed;
        bool big = false;
        (void)checkbox(ui, big, "Big", FontRequest{"", 20});
        radio_value(ui, kind, 0, "Columns");
        radio_value(ui, kind, 1, "Lines");
    });
    FullOutput out = w.frame();
    EXPECT_EQ(find_widget(out, "Legend")->info->selected, false);
    bool big_font = false;
    for (const Shape& s : out.shapes.shapes)
        if (const auto* t = std::get_if<TextShape>(&s); t && t->text == "Big") big_font = t->font.size == 20;
    EXPECT_TRUE(big_font);  // a label in the font asked for
    out = w.click(out, "Legend");
    EXPECT_TRUE(checked);
    EXPECT_TRUE(changed);
    out = w.click(out, "Legend");
    EXPECT_FALSE(checked);
    out = w.click(out, "Lines");
    EXPECT_EQ(kind, 1);
    out = w.frame();
    EXPECT_EQ(find_widget(out, "Lines")->info->selected, true);
    EXPECT_EQ(find_widget(out, "Columns")->info->selected, false);
    // Keyboard: Tab to the check box, Space toggles it.
    w.frame({key(Key::Tab)});
    w.frame({key(Key::Space)});
    EXPECT_TRUE(checked);
}

// A check box or radio button reached by Tab shows a ring round its whole
// row, checked or not, as a focused button shows its frame; focus taken by
// a click draws none.
TEST(CoreWidgets, CheckboxAndRadioButtonShowTheFocusTabGaveThem) {
    const auto ring_round = [](const FullOutput& out, const std::string& name) {
        const Rect row = find_widget(out, name)->rect;
        return std::any_of(out.shapes.shapes.begin(), out.shapes.shapes.end(), [&](const Shape& s) {
            const auto* r = std::get_if<RectShape>(&s);
            return r && r->stroke && r->stroke->width > 0 && r->rect.x < row.x && r->rect.right() > row.right() &&
                   r->rect.y <= row.y && r->rect.bottom() >= row.bottom();
        });
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "checked" : "not checked");
        bool checked = on;
        Widgets w([&](Ui& ui) {
            (void)checkbox(ui, checked, "Legend");
            (void)radio_button(ui, on, "Lines");
        });
        FullOutput out = w.frame();
        EXPECT_FALSE(ring_round(out, "Legend"));
        out = w.frame({key(Key::Tab)});
        out = w.frame();
        EXPECT_TRUE(ring_round(out, "Legend"));
        EXPECT_FALSE(ring_round(out, "Lines"));
        out = w.frame({key(Key::Tab)});
        out = w.frame();
        EXPECT_FALSE(ring_round(out, "Legend"));
        EXPECT_TRUE(ring_round(out, "Lines"));
        out = w.click(out, "Legend");
        out = w.frame();
        EXPECT_TRUE(find_widget(out, "Legend")->focused);
        EXPECT_FALSE(ring_round(out, "Legend"));
    }
}

TEST(CoreWidgets, ACollapsingHeaderOpensAndClosesByItsTitleAndRemembersIt) {
    int bodies = 0;
    Widgets w([&](Ui& ui) {
        (void)collapsing_header(ui, Id::make("legend"), "Legend", [&](Ui& body) {
            ++bodies;
            (void)body.button("Bottom");
        });
        (void)ui.button("After");
    });
    FullOutput out = w.frame();
    EXPECT_EQ(bodies, 0);  // closed at first
    EXPECT_EQ(find_widget(out, "Legend")->info->selected, false);
    EXPECT_EQ(find_widget(out, "Bottom"), nullptr);
    const double after_closed = find_widget(out, "After")->rect.y;
    out = w.click(out, "Legend");
    out = w.frame();
    EXPECT_EQ(find_widget(out, "Legend")->info->selected, true);
    const WidgetRecord* bottom = find_widget(out, "Bottom");
    ASSERT_NE(bottom, nullptr);
    EXPECT_GT(bottom->rect.x, find_widget(out, "Legend")->rect.x);  // indented
    EXPECT_GT(find_widget(out, "After")->rect.y, after_closed);      // the body pushes what follows down
    out = w.click(out, "Legend");
    out = w.frame();
    EXPECT_EQ(find_widget(out, "Bottom"), nullptr);
}

TEST(CoreWidgets, AHyperlinkAsksOnceForItsAddressUnlessTheAppTakesIt) {
    bool take = false;
    std::vector<std::string> taken;
    Widgets w([&](Ui& ui) {
        hyperlink(ui, "Profile", "https://example.com/u");
        if (take) taken = ui.ctx().take_open_urls();
    });
    FullOutput out = w.frame();
    EXPECT_TRUE(out.open_urls.empty());
    out = w.click(out, "Profile");
    EXPECT_EQ(out.open_urls, std::vector<std::string>{"https://example.com/u"});
    out = w.frame();
    EXPECT_TRUE(out.open_urls.empty());
    // Taken by the app, the address is not left to the backend.
    take = true;
    out = w.click(out, "Profile");
    EXPECT_EQ(taken, std::vector<std::string>{"https://example.com/u"});
    EXPECT_TRUE(out.open_urls.empty());
}

TEST(CoreWidgets, ComboBoxOpensItsListAndChooses) {
    std::size_t chosen = 0;
    const std::vector<std::string> items = {"Liberation Sans", "Carlito", "DejaVu Sans"};
    Widgets w([&](Ui& ui) { combo_box(ui, "font", chosen, items); });
    FullOutput out = w.frame();
    EXPECT_EQ(find_widget(out, "font")->info->value, "Liberation Sans");
    out = w.click(out, "font");
    out = w.frame();  // the list's sizing pass is done
    ASSERT_NE(find_widget(out, "DejaVu Sans"), nullptr);
    out = w.click(out, "DejaVu Sans");
    EXPECT_EQ(chosen, 2u);
    out = w.frame();
    EXPECT_EQ(find_widget(out, "Carlito"), nullptr);  // closed
    // Up and Down while focused, never past the ends.
    w.frame({key(Key::Tab)});
    w.frame({key(Key::ArrowUp)});
    EXPECT_EQ(chosen, 1u);
    w.frame({key(Key::ArrowDown)});
    w.frame({key(Key::ArrowDown)});
    EXPECT_EQ(chosen, 2u);
}

// The picking form tells a choice of the item already shown too.
TEST(CoreWidgets, ComboBoxPickTellsTheShownItemPickedAgain) {
    std::size_t chosen = 1;
    std::vector<std::optional<std::size_t>> picks;
    const std::vector<std::string> items = {"Liberation Sans", "Carlito"};
    Widgets w([&](Ui& ui) { picks.push_back(combo_box_pick(ui, "font", chosen, items)); });
    FullOutput out = w.frame();
    out = w.click(out, "font");
    out = w.frame();
    picks.clear();
    out = w.click(out, "Carlito");
    EXPECT_EQ(chosen, 1u);
    EXPECT_NE(std::find(picks.begin(), picks.end(), std::optional<std::size_t>(1u)), picks.end());
    picks.clear();
    w.frame();
    EXPECT_TRUE(std::all_of(picks.begin(), picks.end(), [](const auto& p) { return !p; }));  // once only
    picks.clear();
    w.frame({key(Key::Tab)});
    w.frame({key(Key::ArrowUp)});
    EXPECT_EQ(picks.back(), std::optional<std::size_t>(0u));
}

// A closed box keeps its width: a longer text ends in an ellipsis inside
// the face (before the arrow), never a word cut off at the face's edge; a
// text that fits is drawn whole.
TEST(CoreWidgets, AComboBoxEndsATextLongerThanItsFaceInAnEllipsis) {
    struct Case {
        const char* text;
        double width;
        bool cut;
    };
    const Case cases[] = {
        {"Auto", 120, false},
        {"Portugu\xC3\xAAs (Brasil)", 180, false},
        {"Portugu\xC3\xAAs (Brasil)", 120, true},
        {"Predeterminado de la impresora", 120, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        std::size_t chosen = 0;
        const std::vector<std::string> items = {c.text};
        Widgets w([&](Ui& ui) { combo_box(ui, "box", chosen, items, c.width, "Box"); });
        const FullOutput out = w.frame();
        const Rect face = find_widget(out, "Box")->rect;
        const TextShape* drawn = nullptr;
        for (const Shape& s : out.shapes.shapes)
            if (const auto* t = std::get_if<TextShape>(&s); t && t->text == c.text) drawn = t;
        ASSERT_NE(drawn, nullptr);
        const auto layout = w.ctx().layout_text(drawn->text, drawn->font, drawn->layout);
        EXPECT_EQ(layout->truncated(), c.cut);
        // Inside the face, left of the arrow's 20 points.
        EXPECT_GE(drawn->origin.x, face.x);
        EXPECT_LE(drawn->origin.x + layout->size().width, face.right() - 20);
        if (c.cut) {
            const TextLine& line = layout->lines().at(0);
            EXPECT_LT(line.end, drawn->text.size());  // the kept part, then the ellipsis
        }
    }
}

// A box sized to its items is measured again whenever they change (the
// same number of items, one text longer), never left at the width of the
// texts it showed before: the chosen item shows whole, and the first items
// give the first width back.
TEST(CoreWidgets, AComboBoxSizedToItsItemsFollowsTheirTexts) {
    std::vector<std::string> items = {"Auto", "75%"};
    std::size_t chosen = 1;
    double width = 0;
    Widgets w([&](Ui& ui) {
        width = combo_box_width_for(ui, items, 60);
        combo_box(ui, "box", chosen, items, width, "Box");
    });
    const auto shown_whole = [&](const FullOutput& out) {
        for (const Shape& s : out.shapes.shapes)
            if (const auto* t = std::get_if<TextShape>(&s); t && t->text == items[chosen])
                return !w.ctx().layout_text(t->text, t->font, t->layout)->truncated();
        return false;
    };
    EXPECT_TRUE(shown_whole(w.frame()));
    const double first = width;
    EXPECT_GE(first, 60);
    items[1] = "Predeterminado de la impresora";
    EXPECT_TRUE(shown_whole(w.frame()));
    EXPECT_GT(width, first + 60);
    EXPECT_EQ(find_widget(w.frame(), "Box")->rect.width, width);
    items[1] = "75%";
    w.frame();
    EXPECT_EQ(width, first);
    // Items narrower than the least width take the least width.
    items = {"a", "b"};
    w.frame();
    EXPECT_EQ(width, 60);
}

TEST(CoreWidgets, SliderAndDragValueFollowThePointerAndKeys) {
    double opacity = 0.5, gap = 10;
    Response slid, dragged;
    Widgets w([&](Ui& ui) {
        slid = slider(ui, opacity, {0, 1, 107, 2, false, "Opacity"});  // a rail of 93 points between the handle's ends
        dragged = drag_value(ui, gap, {0.5, 0, 20, 0, "", " pt", "Gap"});
    });
    w.frame();
    const Rect rail = slid.rect;
    w.frame(click_at({rail.x + 7, rail.y + rail.height / 2}), 400);
    EXPECT_EQ(opacity, 0.0);
    w.frame(click_at({rail.right() - 1, rail.y + rail.height / 2}), 400);
    EXPECT_EQ(opacity, 1.0);  // past the handle's end: clamped
    w.frame(click_at({rail.x + 7 + 93 * 0.25, rail.y + rail.height / 2}), 400);
    EXPECT_EQ(opacity, 0.25);
    w.frame({key(Key::ArrowRight)});
    w.frame({key(Key::ArrowRight)});
    EXPECT_EQ(opacity, 0.27);

    const Point d{dragged.rect.x + 5, dragged.rect.y + 5};
    w.frame({PointerMoved{d}, press(d)}, 400);
    w.frame({PointerMoved{{d.x + 10, d.y}}});
    w.frame({PointerMoved{{d.x + 14, d.y}}});
    EXPECT_EQ(gap, 17);  // 14 points at 0.5 a point
    w.frame({PointerMoved{{d.x + 100, d.y}}});
    EXPECT_EQ(gap, 20);  // clamped
    w.frame({release({d.x + 100, d.y})});
    w.frame({key(Key::ArrowLeft)});
    EXPECT_EQ(gap, 19);
}

// A number typed into a focused drag value (a margin reached by Tab) sets
// it on Enter or as Tab leaves it, a comma read as the point; letters are
// not typed; Escape drops what was typed; while typing, the arrows step
// nothing; a text that reads as no number leaves the value.
TEST(CoreWidgets, ANumberTypedIntoADragValueSetsIt) {
    double margin = 0.7;
    std::string after;
    Widgets w([&](Ui& ui) {
        drag_value(ui, margin, {0.5, 0, 100, 2, "", "", "Left margin"});
        TextEdit::singleline(after).id(Id::make("after")).show(ui);
    });
    w.frame();
    w.frame({key(Key::Tab)});
    struct Step {
        std::vector<Event> events;
        double expected;
    };
    const std::vector<Step> steps = {
        {{TextEvent{"1.5"}, key(Key::ArrowUp), key(Key::Enter)}, 1.5},
        {{TextEvent{"x2,25"}, key(Key::Backspace), key(Key::Enter)}, 2.2},
        {{TextEvent{"-"}, key(Key::Enter)}, 2.2},
        {{TextEvent{"3"}}, 2.2},
        {{key(Key::Tab)}, 3},  // set as Tab takes the focus on
        {{key(Key::Tab, true, Modifiers{.shift = true})}, 3},
        {{TextEvent{"9"}}, 3},
        {{key(Key::Escape)}, 3},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        w.frame(steps[i].events);
        EXPECT_DOUBLE_EQ(margin, steps[i].expected) << "step " << i;
    }
    EXPECT_EQ(after, "");
}

TEST(CoreWidgets, ScrollAreaIsAnItemThatWhatFollowsGoesBelow) {
    Response after;
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("list").max_height(100).width(200).show(ui, [&](Ui& inner) {
            for (int i = 0; i < 3; ++i) inner.add_button({"Row " + std::to_string(i), {180, 20}});
        });
        after = ui.button("After");
    });
    w.frame();
    w.frame();
    const ScrollState st = *w.ctx().data().get_temp<ScrollState>(Id::make("root").with("list"));
    EXPECT_GE(after.rect.y, st.viewport_height);
    EXPECT_LT(st.viewport_height, 100);  // as high as its three rows
}

TEST(CoreWidgets, ScrollAreaScrollsByWheelAndBarWithinItsContent) {
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("list").max_height(100).width(200).show(ui, [&](Ui& inner) {
            for (int i = 0; i < 20; ++i) inner.add_button({"Row " + std::to_string(i), {180, 20}});
        });
    });
    w.frame();
    FullOutput out = w.frame();
    const auto offset = [&](const FullOutput& o) { return find_widget(o, "list")->info->value.value_or(""); };
    EXPECT_EQ(offset(out), "0");
    out = w.frame({PointerMoved{{50, 50}}, WheelEvent{{0, -60}, {}}});
    EXPECT_EQ(offset(out), "60");
    out = w.frame({WheelEvent{{0, -10000}, {}}});
    const ScrollState st = *w.ctx().data().get_temp<ScrollState>(Id::make("root").with("list"));
    EXPECT_EQ(offset(out), kg::fixed_decimals(st.content_height - st.viewport_height, 0));
    out = w.frame({WheelEvent{{0, 10000}, {}}});
    EXPECT_EQ(offset(out), "0");
    // Rows scrolled out of view keep no room to be clicked in.
    out = w.frame({WheelEvent{{0, -60}, {}}});
    EXPECT_EQ(find_widget(out, "Row 0")->rect.height, 0);
    EXPECT_GT(find_widget(out, "Row 4")->rect.height, 0);
    // Dragging the thumb down scrolls down.
    const WidgetRecord* bar = find_widget(out, "list");
    const Point thumb{bar->rect.right() - 4, bar->rect.y + 30};
    w.frame({PointerMoved{thumb}, press(thumb)}, 400);
    w.frame({PointerMoved{{thumb.x, thumb.y + 10}}});
    out = w.frame({PointerMoved{{thumb.x, thumb.y + 20}}});
    EXPECT_GT(std::stod(offset(out)), 60);
}

// The focus walked by Tab onto a row out of view scrolls the row into view,
// whole, and back up when it wraps to the first; a press on a row half in
// view leaves the list where it is.
TEST(CoreWidgets, ScrollAreaBringsTheRowTabFocusesIntoView) {
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("list").max_height(100).width(200).show(ui, [&](Ui& inner) {
            for (int i = 0; i < 8; ++i) inner.add_button({"Row " + std::to_string(i), {180, 20}});
        });
    });
    w.frame();
    FullOutput out = w.frame();
    const Rect view = find_widget(out, "list")->rect;
    const auto whole_in_view = [&](const FullOutput& o, const std::string& name) {
        const Rect r = find_widget(o, name)->rect;  // the part the clip leaves
        return r.height == 20 && r.y >= view.y && r.bottom() <= view.bottom();
    };
    ASSERT_FALSE(whole_in_view(out, "Row 4"));
    for (int i = 0; i < 8; ++i) {
        w.frame({key(Key::Tab)});
        out = w.frame();
        EXPECT_TRUE(whole_in_view(out, "Row " + std::to_string(i))) << i;
    }
    w.frame({key(Key::Tab)});
    out = w.frame();
    EXPECT_TRUE(whole_in_view(out, "Row 0"));
    const std::string offset = find_widget(out, "list")->info->value.value_or("");
    const WidgetRecord* half = find_widget(out, "Row 4");
    ASSERT_GT(half->rect.height, 0);
    ASSERT_LT(half->rect.height, 20);
    w.frame(click_at(centre(half)), 400);
    out = w.frame();
    EXPECT_TRUE(find_widget(out, "Row 4")->focused);
    EXPECT_EQ(find_widget(out, "list")->info->value.value_or(""), offset);
}

// A row the content asks to reveal (a list opening on its value) comes
// into view from the first frame the area is shown, before it knows its
// content's height; asked no more, the area scrolls as the wheel says.
TEST(CoreWidgets, ScrollAreaRevealsTheRectItsContentAsksFor) {
    bool reveal = true;
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("list").max_height(100).width(200).show(ui, [&](Ui& inner) {
            for (int i = 0; i < 20; ++i) {
                const Response r = inner.add_button({"Row " + std::to_string(i), {180, 20}});
                if (reveal && i == 14) inner.ctx().reveal_rect(r.rect);
            }
        });
    });
    w.frame();
    reveal = false;
    FullOutput out = w.frame();
    const Rect view = find_widget(out, "list")->rect, row = find_widget(out, "Row 14")->rect;
    EXPECT_EQ(row.height, 20);
    EXPECT_GE(row.y, view.y);
    EXPECT_LE(row.bottom(), view.bottom());
    out = w.frame({PointerMoved{{50, 50}}, WheelEvent{{0, 10000}, {}}});
    EXPECT_EQ(find_widget(out, "list")->info->value.value_or(""), "0");
}

// A list opening again heads its view with its value's row, wherever it
// was scrolled when it closed (it opened where it was left, the value out
// of sight), as far as the rows below reach; opening without a value it
// starts from its top.
TEST(CoreWidgets, AScrollAreaOpeningHeadsItsViewWithTheRowItReveals) {
    bool opening = false;
    std::optional<int> value;
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("list").max_height(100).width(200).opening(opening).show(ui, [&](Ui& inner) {
            inner.spacing().item_spacing.y = 0;
            for (int i = 0; i < 20; ++i) {
                const Response r = inner.add_button({"Row " + std::to_string(i), {180, 20}});
                if (opening && value == i) inner.ctx().reveal_rect(r.rect);
            }
        });
    });
    w.frame();
    w.frame();
    const auto offset = [](const FullOutput& o) { return find_widget(o, "list")->info->value.value_or(""); };
    struct Case {
        std::optional<int> value;
        bool left_at_end;    // scrolled to its end (else its top) as it closed
        const char* offset;  // 20 px rows, 100 px shown of 400
    };
    const Case cases[] = {{5, true, "100"}, {0, true, "0"}, {18, false, "300"}, {std::nullopt, true, "0"}};
    for (const Case& c : cases) {
        w.frame({PointerMoved{{50, 50}}, WheelEvent{{0, c.left_at_end ? -10000.0 : 10000.0}, {}}});
        opening = true;
        value = c.value;
        w.frame();
        opening = false;
        const FullOutput out = w.frame();
        EXPECT_EQ(offset(out), c.offset) << (c.value ? *c.value : -1);
    }
    // Once open, it scrolls as the wheel says.
    EXPECT_EQ(offset(w.frame({PointerMoved{{50, 50}}, WheelEvent{{0, -40}, {}}})), "40");
}

TEST(CoreWidgets, WhatFollowsAScrollAreaIsLaidOutBelowItsViewport) {
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("list").max_height(100).width(200).show(ui, [&](Ui& inner) {
            for (int i = 0; i < 20; ++i) inner.add_button({"Row " + std::to_string(i), {180, 20}});
        });
        ui.label("Below");
    });
    w.frame();
    const FullOutput out = w.frame();
    EXPECT_GE(find_widget(out, "Below")->rect.y, find_widget(out, "list")->rect.bottom());
}

// The widgets of a scroll area's content and those of a row laid out after
// it never share an id (a filter list's first value and its Clear button
// did, and Tab from the last value came back to the first).
TEST(CoreWidgets, AScrollAreasContentAndTheRowAfterItHaveIdsOfTheirOwn) {
    bool on = true;
    Widgets w([&](Ui& ui) {
        ScrollArea::vertical("values").max_height(100).width(200).show(ui, [&](Ui& list) {
            for (const char* value : {"apple", "fig"}) checkbox(list, on, value);
        });
        ui.horizontal([](Ui& row) {
            row.button("Clear");
            row.button("Apply");
        });
    });
    w.frame();
    const FullOutput out = w.frame();
    std::vector<Id> ids;
    for (const char* name : {"apple", "fig", "Clear", "Apply"}) {
        const WidgetRecord* r = find_widget(out, name);
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), r->id), 0) << name;
        ids.push_back(r->id);
    }
}

TEST(CoreWidgets, ADefaultButtonKeepsItsOwnFillAndTextColourWhenHovered) {
    const Color accent{0.1f, 0.4f, 0.9f, 1}, white{1, 1, 1, 1};
    Widgets w([&](Ui& ui) {
        ButtonOptions ok("OK");
        ok.fill = accent;
        ok.text_color = white;
        ui.add_button(ok);
    });
    FullOutput out = w.frame();
    const Rect button = find_widget(out, "OK")->rect;
    out = w.frame({PointerMoved{{button.x + 2, button.y + 2}}});
    bool filled = false, white_text = false;
    for (const Shape& s : out.shapes.shapes) {
        if (const auto* r = std::get_if<RectShape>(&s); r && r->fill && *r->fill == accent) filled = true;
        if (const auto* t = std::get_if<TextShape>(&s); t && t->text == "OK" && t->color == white) white_text = true;
    }
    EXPECT_TRUE(filled);
    EXPECT_TRUE(white_text);
}

TEST(CoreWidgets, AListRowButtonPutsItsTextAtTheLeftPadding) {
    Widgets w([&](Ui& ui) {
        ButtonOptions row("SUM", {220, 20}, false);
        row.text_at_left = true;
        ui.add_button(row);
        ui.add_button(ButtonOptions("AVERAGE", {220, 20}, false));
    });
    const FullOutput out = w.frame();
    std::map<std::string, double> left;
    for (const Shape& s : out.shapes.shapes)
        if (const auto* t = std::get_if<TextShape>(&s)) left[t->text] = t->origin.x;
    const Rect sum = find_widget(out, "SUM")->rect, average = find_widget(out, "AVERAGE")->rect;
    EXPECT_DOUBLE_EQ(left["SUM"], sum.x + w.ctx().style().spacing.button_padding.x);
    EXPECT_GT(left["AVERAGE"], average.x + 40);  // centred
}

// Rows of a list with their texts in columns: each column's texts start at
// one x in every row, past the widest text of the column before it, and a
// click on a row chooses it, named by its texts.
TEST(CoreWidgets, ListRowsLineTheirTextsUpInColumns) {
    const std::vector<std::vector<std::string>> rows = {{"ABS", "Math"}, {"WORKDAY.INTL", "Date"}, {"IF", "Logical"}};
    std::optional<std::size_t> chosen;
    std::vector<double> stops;
    Widgets w([&](Ui& ui) {
        stops = list_column_stops(ui, rows, 16);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (list_row(ui, chosen == i, rows[i], stops, {300, 20}).clicked()) chosen = i;
    });
    FullOutput out = w.frame();
    ASSERT_EQ(stops.size(), 2u);
    std::map<std::string, double> left;
    double widest_name = 0;
    for (const Shape& s : out.shapes.shapes)
        if (const auto* t = std::get_if<TextShape>(&s)) left[t->text] = t->origin.x;
    for (const auto& row : rows) widest_name = std::max(widest_name, w.ctx().layout_text(row[0], w.ctx().style().font(TextStyle::Body))->size().width);
    EXPECT_DOUBLE_EQ(left["ABS"], left["IF"]);
    EXPECT_DOUBLE_EQ(left["Math"], left["Date"]);
    EXPECT_DOUBLE_EQ(left["Math"], left["Logical"]);
    EXPECT_DOUBLE_EQ(left["Date"] - left["WORKDAY.INTL"], widest_name + 16);
    out = w.click(out, "WORKDAY.INTL Date");
    EXPECT_EQ(chosen, 1u);
    out = w.frame();
    EXPECT_EQ(find_widget(out, "WORKDAY.INTL Date")->info->selected, true);
}

TEST(CoreWidgets, ADraggableButtonTellsADragFromAClick) {
    bool clicked = false, stopped = false;
    Widgets w([&](Ui& ui) {
        ButtonOptions b("Field", {120, 20});
        b.draggable = true;
        const Response r = ui.add_button(b);
        clicked = clicked || r.clicked();
        stopped = stopped || r.drag_stopped();
    });
    const FullOutput out = w.frame();
    const Point at = centre(find_widget(out, "Field"));
    (void)w.frame(click_at(at), 400);
    EXPECT_TRUE(clicked);
    EXPECT_FALSE(stopped);
    clicked = false;
    const Point far{at.x + 60, at.y + 80};
    (void)w.frame({PointerMoved{at}, press(at)});
    (void)w.frame({PointerMoved{far}});
    (void)w.frame({release(far)});
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(clicked);
}
TEST(CoreWidgets, MenusOpenCloseAndReportTheirItems) {
    std::string chosen;
    bool legend = false;
    Widgets w([&](Ui& ui) {
        menu_bar(ui, [&](Ui& bar) {
            menu_button(bar, "File", [&](Ui& m) {
                if (menu_item(m, "Save", "Ctrl+S").clicked()) chosen = "Save";
                menu_item(m, "Redo", "", false);
            });
            menu_button(bar, "View", [&](Ui& m) { checkbox(m, legend, "Legend"); });
        });
        LabelOptions label{"Table"};
        label.sense_click = true;
        Response area = ui.add_label(label);
        context_menu(ui, area, [&](Ui& m) {
            if (menu_item(m, "Insert row").clicked()) chosen = "Insert row";
        });
    });
    FullOutput out = w.frame();
    out = w.click(out, "File");
    out = w.frame();
    EXPECT_EQ(find_widget(out, "File")->info->selected, true);
    EXPECT_EQ(find_widget(out, "Redo")->info->enabled, false);
    out = w.click(out, "Redo");  // disabled: nothing, the menu stays
    out = w.frame();
    ASSERT_NE(find_widget(out, "Save"), nullptr);
    // Moving onto another menu of the bar opens it.
    out = w.frame({PointerMoved{centre(find_widget(out, "View"))}});
    out = w.frame();
    EXPECT_EQ(find_widget(out, "Save"), nullptr);
    ASSERT_NE(find_widget(out, "Legend"), nullptr);
    out = w.click(out, "File");
    out = w.frame();
    out = w.click(out, "Save");
    EXPECT_EQ(chosen, "Save");
    out = w.frame();
    EXPECT_EQ(find_widget(out, "Save"), nullptr);
    // A secondary click opens the context menu at the pointer.
    out = w.click(out, "Table", PointerButton::Secondary);
    out = w.frame();
    const WidgetRecord* insert = find_widget(out, "Insert row");
    ASSERT_NE(insert, nullptr);
    EXPECT_GE(insert->rect.y, find_widget(out, "Table")->rect.y);
    w.click(out, "Insert row");
    EXPECT_EQ(chosen, "Insert row");
}

TEST(CoreWidgets, TableRowsAreChosenByClicksAndSwatchesByName) {
    std::optional<std::size_t> row;
    int swatch = -1;
    Widgets w([&](Ui& ui) {
        const std::vector<TableColumn> columns = {{"Series", 100}, {"Q1", 50}};
        TableResponse t = table(ui, "t", columns, {{"North", "1"}, {"South", "2"}, {"East", "3"}}, row);
        if (t.clicked) row = t.clicked;
        if (color_swatch(ui, Color::rgb(0xFF0000), {24, 16}, swatch == 0, "red").clicked()) swatch = 0;
    });
    FullOutput out = w.frame();
    out = w.click(out, "South");
    EXPECT_EQ(row, 1u);
    out = w.frame();
    EXPECT_EQ(find_widget(out, "South")->info->selected, true);
    w.click(out, "red");
    EXPECT_EQ(swatch, 0);
}

// Every kind of control reached by Tab and chosen by Enter or Space acts on
// the press and keeps it: a default button drawn after it (which Enter
// presses) does not fire, and the space is typed nowhere.
TEST(CoreWidgets, AControlChosenByAKeyKeepsThePress) {
    struct Kind {
        const char* name;
        std::function<bool(Ui&)> show;  // true when the control acted this frame
    };
    bool on = false;
    std::size_t chosen = 0, tab = 1;
    const std::vector<TableColumn> columns = {{"Name", 100}};
    const std::vector<Kind> kinds = {
        {"button", [](Ui& ui) { return ui.button("Choose").clicked(); }},
        {"checkbox", [&](Ui& ui) { return checkbox(ui, on, "Tick").changed(); }},
        {"radio button", [](Ui& ui) { return radio_button(ui, false, "Pick").clicked(); }},
        {"collapsing header", [&](Ui& ui) {
             const bool was = on;
             on = collapsing_header(ui, Id::make("more"), "More", [](Ui&) {});
             return on != was;
         }},
        {"combo box", [&](Ui& ui) { return combo_box(ui, "size", chosen, {"Small", "Large"}, 120).clicked(); }},
        {"table row", [&](Ui& ui) { return table(ui, "rows", columns, {{"North"}, {"South"}}, {}, false).clicked.has_value(); }},
        {"tab", [&](Ui& ui) { return tab_strip(ui, "tabs", {"One", "Two"}, tab).response.changed(); }},
        {"colour swatch", [](Ui& ui) { return color_swatch(ui, Color::rgb(0xFF0000), {24, 16}, false, "red").clicked(); }},
        {"hyperlink", [](Ui& ui) { return hyperlink(ui, "Help", "https://example.com/help").clicked(); }},
    };
    for (const Kind& kind : kinds)
        for (const Key k : {Key::Enter, Key::Space}) {
            SCOPED_TRACE(std::string(kind.name) + (k == Key::Enter ? " by Enter" : " by Space"));
            on = false;
            chosen = 0;
            tab = 1;
            bool acted = false, ok = false;
            std::string typed;
            Widgets w([&](Ui& ui) {
                acted = kind.show(ui);
                ok = ui.button("OK").clicked() || ui.input().key_pressed(Key::Enter);
                typed = ui.input().text();
            });
            w.frame();
            w.frame({key(Key::Tab)});
            std::vector<Event> press = {key(k)};
            if (k == Key::Space) press.push_back(TextEvent{" "});
            press.push_back(key(k, false));
            w.frame(press);
            EXPECT_TRUE(acted);
            EXPECT_FALSE(ok);
            EXPECT_EQ(typed, "");
        }
}

TEST(CoreWidgets, AContextMenuNearTheBottomEdgeMovesOntoTheScreen) {
    Widgets w([&](Ui& ui) {
        ui.add_space(180);  // the window is 200 points high
        LabelOptions label{"Tab"};
        label.sense_click = true;
        Response tab = ui.add_label(label);
        context_menu(ui, tab, [&](Ui& m) {
            for (const char* item : {"Insert", "Delete", "Rename", "Hide"}) menu_item(m, item);
        });
    });
    FullOutput out = w.frame();
    out = w.click(out, "Tab", PointerButton::Secondary);
    // Placed at the pointer first, its size now known: another frame is
    // asked for at once, and there it lies inside the window.
    ASSERT_TRUE(out.repaint_after.has_value());
    EXPECT_EQ(*out.repaint_after, 0);
    out = w.frame();
    const WidgetRecord* hide = find_widget(out, "Hide");
    ASSERT_NE(hide, nullptr);
    EXPECT_LE(hide->rect.bottom(), 200);
}

}  // namespace
}  // namespace kg::toolkit
