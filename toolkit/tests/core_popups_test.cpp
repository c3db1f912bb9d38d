// Pop-ups opened from pop-ups: submenus, a palette and a searchable list in
// a menu, several open at once, closed innermost first.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "toolkit/core/popups.h"
#include "toolkit/core/widgets.h"
#include "toolkit/tests/core_test_support.h"

namespace kg::toolkit {
namespace {

const std::vector<Color> kPalette = {Color::rgb(0xD32F2F), Color::rgb(0x388E3C), Color::rgb(0x1976D2),
                                     Color::rgb(0xFBC02D)};
const std::vector<std::string> kFonts = {"Liberation Sans", "Liberation Serif", "DejaVu Sans", "Carlito"};

// The name of the widget that holds the keyboard focus in a frame, or "".
std::string focused_label(const FullOutput& out) {
    for (const WidgetRecord& r : out.widgets)
        if (r.focused && r.info) return r.info->label;
    return "";
}

// The name of the widget the next frame shows focused; with `k`, after a
// frame in which that key is pressed and let go.
std::string focus_after(TestWindow& w, FullOutput& out, std::optional<Key> k = std::nullopt) {
    if (k) w.frame({key(*k), key(*k, false)});
    out = w.frame();
    return focused_label(out);
}

// A menu bar with a menu "Format": an entry "Bold", a submenu "Colour" (a
// palette button "fill" and an entry "Reset") and a submenu "Font" (a
// searchable list "family"). Nothing lies at (310, 190).
struct MenuWindow : TestWindow {
    Color colour = kPalette[0];
    std::size_t family = 0;
    int bold = 0;
    bool colour_entry = true;
    MenuWindow() {
        window.resize(480, 320, 1);
        app = [this](Context& ctx) {
            CentralPanel().show(ctx, [&](Ui& ui) {
                menu_bar(ui, [&](Ui& bar) {
                    menu_button(bar, "Format", [&](Ui& menu) {
                        if (menu_item(menu, "Bold").clicked()) ++bold;
                        if (colour_entry) submenu_button(menu, "Colour", [&](Ui& sub) {
                            color_palette_button(sub, "fill", colour, kPalette, 2);
                            menu_item(sub, "Reset");
                        });
                        submenu_button(menu, "Font", [&](Ui& sub) { searchable_list(sub, "family", family, kFonts); });
                    });
                });
            });
        };
        frame();
    }
    const WidgetRecord* find(const std::string& name) {
        last = frame();
        return find_widget(last, name);
    }
    Point at(const std::string& name) {
        const WidgetRecord* r = find(name);
        EXPECT_NE(r, nullptr) << name;
        return r ? centre(r->rect) : Point{};
    }
    // Moves onto a point from a little to its left, as a pointer does.
    void hover(Point p) {
        frame({PointerMoved{{p.x - 3, p.y}}});
        frame({PointerMoved{p}});
    }
    void click(Point p) {
        hover(p);
        frame({press(p), release(p)});
    }
    std::size_t open_count() const { return const_cast<MenuWindow*>(this)->ctx().memory().popups.size(); }
    FullOutput last;
};

TEST(CorePopups, SubmenuOpensOnHoverAndRightAndClosesOnLeftAndOtherEntries) {
    MenuWindow w;
    w.click(w.at("Format"));
    ASSERT_EQ(w.open_count(), 1u);
    w.hover(w.at("Colour"));
    EXPECT_EQ(w.open_count(), 2u);
    ASSERT_NE(w.find("Reset"), nullptr);
    // The submenu lies to the right of its entry, on a layer above the menu's.
    const Rect entry = w.find("Colour")->rect;
    const WidgetRecord* reset = w.find("Reset");
    EXPECT_GE(reset->rect.left(), entry.right());
    const auto rank = [&](const LayerId& l) {
        return std::find(w.last.layers.begin(), w.last.layers.end(), l) - w.last.layers.begin();
    };
    EXPECT_GT(rank(reset->layer), rank(w.find("Bold")->layer));

    // Left closes it and resting on the entry does not open it again; Right does.
    w.frame({key(Key::ArrowLeft)});
    w.frame();
    EXPECT_EQ(w.open_count(), 1u);
    w.frame({key(Key::ArrowRight)});
    EXPECT_EQ(w.open_count(), 2u);
    // Moving onto another entry closes it; onto the other submenu swaps them.
    w.hover(w.at("Bold"));
    EXPECT_EQ(w.open_count(), 1u);
    w.hover(w.at("Font"));
    EXPECT_EQ(w.open_count(), 2u);
    EXPECT_EQ(w.find("Reset"), nullptr);
    EXPECT_NE(w.find("family"), nullptr);
}

// What a driver of the window reads of the open pop-ups: each one,
// outermost first, on the layer its entries' records name, at the place the
// last frame showed it, with its kind and the widget it opened from (a
// submenu its entry); none once they close.
TEST(CorePopups, ShownPopupsListEveryOpenOneOnItsLayer) {
    MenuWindow w;
    const auto shown_now = [&] {
        std::vector<ShownPopup> got;
        const auto app = w.app;
        w.app = [&](Context& ctx) {
            got = ctx.shown_popups();
            app(ctx);
        };
        w.last = w.frame();
        w.app = app;
        return got;
    };
    EXPECT_TRUE(shown_now().empty());
    w.click(w.at("Format"));
    w.hover(w.at("Font"));
    w.click(w.at("family"));
    ASSERT_EQ(w.open_count(), 3u);
    w.frame();  // the list is sized, then placed
    const std::vector<ShownPopup> popups = shown_now();
    ASSERT_EQ(popups.size(), 3u);
    EXPECT_EQ(popups[0].kind, ShownPopup::Kind::Menu);
    EXPECT_EQ(popups[1].kind, ShownPopup::Kind::Menu);
    EXPECT_EQ(popups[2].kind, ShownPopup::Kind::List);
    const WidgetRecord* bold = find_widget(w.last, "Bold");
    const WidgetRecord* family = find_widget(w.last, "family");
    const WidgetRecord* serif = find_widget(w.last, "Liberation Serif");
    ASSERT_TRUE(bold && family && serif);
    const std::pair<const ShownPopup*, const WidgetRecord*> holds[] = {
        {&popups[0], bold}, {&popups[1], family}, {&popups[2], serif}};
    for (const auto& [popup, widget] : holds) {
        EXPECT_EQ(popup->layer, widget->layer) << widget->info->label;
        ASSERT_TRUE(popup->rect.has_value()) << widget->info->label;
        EXPECT_TRUE(popup->rect->contains(centre(widget->rect))) << widget->info->label;
    }
    // The submenu names the menu entry it came from; the list its box.
    const WidgetRecord* font = find_widget(w.last, "Font");
    ASSERT_TRUE(font);
    EXPECT_EQ(popups[1].opener, std::optional<Id>(font->id));
    EXPECT_EQ(popups[2].opener, std::optional<Id>(family->id));
    const Json records = popup_records_json(popups);
    EXPECT_EQ(records[2]["kind"], "list");
    EXPECT_EQ(records[2]["layer"], widget_records_json({*serif})[0]["layer"]);

    w.frame({key(Key::Escape)});
    w.frame({key(Key::Escape)});
    w.frame({key(Key::Escape)});
    EXPECT_TRUE(shown_now().empty());
}

// An area its owner shows as a pop-up (a field's list of suggestions) is
// listed after the stack's pop-ups while frames show it, with its rectangle,
// kind, opener and text, and is gone from the first frame that does not.
TEST(CorePopups, AnAreaNotedAsAPopUpIsListedWhileItShows) {
    MenuWindow w;
    bool suggesting = true;
    std::vector<ShownPopup> got;
    const auto app = w.app;
    const Id field = Id::make("field");
    w.app = [&](Context& ctx) {
        got = ctx.shown_popups();
        app(ctx);
        if (!suggesting) return;
        const Response shown = Area(Id::make("suggestions")).order(Order::Foreground).fixed_pos({200, 100}).show(ctx, [](Ui& ui) {
            ui.label("SUM");
        });
        ctx.note_area_popup(shown, ShownPopup::Kind::List, field, "SUM");
    };
    w.click(w.at("Format"));
    w.frame();
    w.frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].kind, ShownPopup::Kind::Menu);
    EXPECT_EQ(got[1].kind, ShownPopup::Kind::List);
    EXPECT_EQ(got[1].opener, std::optional<Id>(field));
    EXPECT_EQ(got[1].layer, (LayerId{Order::Foreground, Id::make("suggestions")}));
    ASSERT_TRUE(got[1].rect.has_value());
    EXPECT_EQ(got[1].rect->x, 200);
    EXPECT_EQ(popup_records_json(got)[1]["kind"], "list");
    suggesting = false;
    w.frame();
    w.frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].kind, ShownPopup::Kind::Menu);
}

// The keys walk a menu: Up and Down (wrapping), Home and End, Right into a
// submenu and Left back to its entry, Enter to choose.
TEST(CorePopups, ArrowKeysWalkTheEntriesOfTheInnermostMenu) {
    MenuWindow w;
    w.click(w.at("Format"));
    ASSERT_EQ(w.open_count(), 1u);
    const auto focused = [&]() -> std::string {
        w.last = w.frame();
        return focused_label(w.last);
    };
    const auto press_key = [&](Key k) {
        w.frame({key(k), key(k, false)});
        return focused();
    };
    EXPECT_EQ(press_key(Key::ArrowDown), "Bold");
    EXPECT_EQ(press_key(Key::ArrowDown), "Colour");
    EXPECT_EQ(press_key(Key::ArrowDown), "Font");
    EXPECT_EQ(press_key(Key::ArrowDown), "Bold");  // past the last, the first
    EXPECT_EQ(press_key(Key::ArrowUp), "Font");
    EXPECT_EQ(press_key(Key::Home), "Bold");
    EXPECT_EQ(press_key(Key::End), "Font");
    EXPECT_EQ(press_key(Key::ArrowUp), "Colour");
    EXPECT_EQ(press_key(Key::PageDown), "Colour");  // no page keys in a menu
    // Right opens the focused submenu; the keys walk it, not the menu below.
    (void)press_key(Key::ArrowRight);
    ASSERT_EQ(w.open_count(), 2u);
    EXPECT_EQ(press_key(Key::ArrowDown), "fill");
    EXPECT_EQ(press_key(Key::ArrowDown), "Reset");
    EXPECT_EQ(w.open_count(), 2u);
    // Left closes it and the keys go on from its entry.
    EXPECT_EQ(press_key(Key::ArrowLeft), "Colour");
    EXPECT_EQ(w.open_count(), 1u);
    EXPECT_EQ(press_key(Key::ArrowUp), "Bold");
    // Enter chooses the focused entry as a click does and closes the menu;
    // the focus goes back to the button the click that opened it focused.
    EXPECT_EQ(press_key(Key::Enter), "Format");
    EXPECT_EQ(w.bold, 1);
    EXPECT_EQ(w.open_count(), 0u);
    // With no menu open the arrows move no focus.
    EXPECT_EQ(press_key(Key::ArrowDown), "Format");
}

// However a pop-up closes, the focus one of its entries held goes with it:
// back to the button whose click opened it, or to none when nothing held
// the focus as it opened (a pop-up the application opened). The entries
// keep their ids, yet the next opening finds none of them focused and Down
// starts from the first.
TEST(CorePopups, AClosingPopupGivesUpTheFocusOfItsEntries) {
    enum class Close { Chosen, Escape, ClickOutside, ByTheApplication, NotShown };
    struct Case {
        const char* how;
        Close close;
        bool from_button;
        const char* focus_then;
    };
    const Case cases[] = {
        {"an entry chosen", Close::Chosen, false, ""},
        {"Escape", Close::Escape, false, ""},
        {"a click outside", Close::ClickOutside, false, ""},
        {"closed by the application", Close::ByTheApplication, false, ""},
        {"not shown", Close::NotShown, false, ""},
        {"an entry chosen", Close::Chosen, true, "Open"},
        {"Escape", Close::Escape, true, "Open"},
        {"a click outside", Close::ClickOutside, true, ""},  // the press took the focus
        {"closed by the application", Close::ByTheApplication, true, "Open"},
        {"not shown", Close::NotShown, true, "Open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.how) + (c.from_button ? ", opened by a click on a button" : ", opened by the application"));
        TestWindow w;
        const Id list = Id::make("entries");
        bool shown = true;
        w.app = [&](Context& ctx) {
            CentralPanel().show(ctx, [&](Ui& ui) {
                const Response open = ui.button("Open");
                if (open.clicked()) ui.memory().open_popup_(list);
                if (shown)
                    popup_below_widget(ui, list, open, [&](Ui& menu) {
                        menu_column(menu, [&](Ui& column) {
                            for (const char* name : {"one", "two", "three"}) menu_item(column, name);
                        });
                    });
            });
        };
        FullOutput out = w.frame();
        const auto focused = [&] { return focus_after(w, out); };
        const auto press_key = [&](Key k) { return focus_after(w, out, k); };
        if (c.from_button) {
            const Point at = centre(find_widget(out, "Open"));
            w.frame({PointerMoved{at}, press(at), release(at)});
        } else {
            w.ctx().memory().open_popup_(list);
        }
        (void)w.frame();
        ASSERT_TRUE(w.ctx().memory().is_popup_open(list));
        (void)press_key(Key::ArrowDown);
        ASSERT_EQ(press_key(Key::ArrowDown), "two");
        switch (c.close) {
            case Close::Chosen: (void)press_key(Key::Enter); break;
            case Close::Escape: (void)press_key(Key::Escape); break;
            case Close::ClickOutside: w.frame({PointerMoved{{20, 180}}, press({20, 180}), release({20, 180})}); break;
            case Close::ByTheApplication:
                // Between frames: the next frame sees it closed and shows
                // the focus where it went from the one after.
                w.ctx().memory().close_popup(list);
                (void)w.frame();
                break;
            case Close::NotShown:
                shown = false;
                (void)w.frame();
                shown = true;
                break;
        }
        EXPECT_EQ(focused(), c.focus_then);
        EXPECT_FALSE(w.ctx().memory().is_popup_open(list));
        w.ctx().memory().open_popup_(list);
        EXPECT_EQ(focused(), c.focus_then) << "as it opens again";
        EXPECT_EQ(press_key(Key::ArrowDown), "one");
    }
}

// With a menu open, Tab and Shift+Tab walk its entries only, wrapping at
// its ends: from nothing focused and from the button that opened it.
TEST(CorePopups, TabWalksOnlyTheEntriesOfTheOpenMenu) {
    for (const bool opener_focused : {false, true}) {
        SCOPED_TRACE(opener_focused ? "from the opener" : "from nothing focused");
        MenuWindow w;
        w.click(w.at("Format"));
        ASSERT_EQ(w.open_count(), 1u);
        if (!opener_focused) w.ctx().memory().focused.reset();
        const auto tab = [&](Modifiers m = {}) -> std::string {
            w.frame({key(Key::Tab, true, m), key(Key::Tab, false, m)});
            w.last = w.frame();
            return focused_label(w.last);
        };
        EXPECT_EQ(tab(), "Bold");
        EXPECT_EQ(tab(), "Colour");
        EXPECT_EQ(tab(), "Font");
        EXPECT_EQ(tab(), "Bold");
        EXPECT_EQ(tab(Modifiers{.shift = true}), "Font");
        EXPECT_EQ(w.open_count(), 1u);
    }
}

// A pop-up of plain buttons (a combo box's list) is walked as a list: the
// arrows stop at its ends where a menu's wrap round. One that walks its own
// entries with the arrows is left to do so.
TEST(CorePopups, ArrowKeysWalkAListOfButtonsButNotAPopupThatWalksItself) {
    TestWindow w;
    std::size_t size = 0;
    const Id grid = Id::make("grid");
    w.app = [&](Context& ctx) {
        CentralPanel().show(ctx, [&](Ui& ui) {
            combo_box(ui, "size", size, {"Small", "Medium", "Large"}, 120);
            const Response opener = ui.button("Colours");
            if (opener.clicked()) ui.memory().toggle_popup(grid);
            popup_below_widget(ui, grid, opener, [&](Ui& list) {
                list.ctx().popup_takes_arrows(list.layer_id().id);
                list.button("Red");
                list.button("Blue");
            });
        });
    };
    FullOutput out = w.frame();
    const auto press_key = [&](Key k) { return focus_after(w, out, k); };
    const auto click = [&](const std::string& name) {
        const Point at = centre(find_widget(out, name));
        w.frame({PointerMoved{at}, press(at), release(at)});
        out = w.frame();
    };
    // Nothing is highlighted as the list opens: the keys start from the
    // box's value, Up to the entry before it and Down to the one after.
    size = 1;
    click("size");
    ASSERT_TRUE(w.ctx().memory().any_popup_open());
    EXPECT_EQ(press_key(Key::ArrowUp), "Small");
    EXPECT_EQ(press_key(Key::ArrowUp), "Small");  // the first stays
    EXPECT_EQ(press_key(Key::ArrowDown), "Medium");
    EXPECT_EQ(press_key(Key::End), "Large");
    EXPECT_EQ(press_key(Key::ArrowDown), "Large");  // the last stays
    EXPECT_EQ(press_key(Key::Home), "Small");
    (void)press_key(Key::Enter);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(w.ctx().memory().any_popup_open());
    click("size");
    EXPECT_EQ(press_key(Key::ArrowDown), "Medium");
    (void)press_key(Key::Enter);
    EXPECT_EQ(size, 1u);

    click("Colours");
    ASSERT_TRUE(w.ctx().memory().is_popup_open(grid));
    EXPECT_EQ(press_key(Key::ArrowDown), "Colours");
}

// One list step over five entries, three of them shown: from a highlight,
// and with none from the list's value or, without one, from its top.
TEST(CorePopups, ListKeyStepStartsFromTheValueWithNothingHighlighted) {
    constexpr std::size_t none = 5, no_value = static_cast<std::size_t>(-1);
    struct Case {
        std::size_t at;
        Key key;
        std::size_t current;
        std::size_t to;
    };
    const Case cases[] = {
        {4, Key::ArrowDown, no_value, 4}, {0, Key::ArrowUp, no_value, 0},   // the ends stay
        {1, Key::PageDown, no_value, 3},  {1, Key::ArrowUp, 3, 0},          // a highlight wins over the value
        {none, Key::ArrowUp, 2, 1},       {none, Key::ArrowDown, 2, 3},     // round the value
        {none, Key::PageUp, 3, 1},        {none, Key::PageDown, 2, 4},
        {none, Key::ArrowUp, 0, 0},       {none, Key::Home, 3, 0},         {none, Key::End, 1, 4},
        {none, Key::ArrowUp, no_value, 0}, {none, Key::ArrowDown, no_value, 0},  // no value: the top
        {none, Key::PageUp, no_value, 0}, {none, Key::End, no_value, 4},
        {2, Key::Enter, no_value, 2},     // not a list key
    };
    for (const Case& c : cases)
        EXPECT_EQ(list_key_step(c.at, 5, 3, c.key, c.current), c.to)
            << "from " << c.at << " by " << key_name(c.key) << " with value " << c.current;
    EXPECT_EQ(list_key_step(7, 0, 3, Key::ArrowDown, 0), 7u) << "an empty list";
}

// PageDown and PageUp move a combo box's open list by the entries it shows
// less one and stop at its ends.
TEST(CorePopups, PageKeysMoveAComboListByWhatItShows) {
    TestWindow w;
    std::vector<std::string> items;
    for (int i = 1; i <= 30; ++i) items.push_back("Item " + std::to_string(i));
    std::size_t chosen = 0;
    w.app = [&](Context& ctx) { CentralPanel().show(ctx, [&](Ui& ui) { combo_box(ui, "long", chosen, items, 120); }); };
    FullOutput out = w.frame();
    const Point opener = centre(find_widget(out, "long"));
    w.frame({PointerMoved{opener}, press(opener), release(opener)});
    out = w.frame();
    ASSERT_TRUE(w.ctx().memory().any_popup_open());
    // The entries whose middle lies in the window: the list runs past its foot.
    std::size_t shown = 0;
    for (const std::string& item : items)
        if (const WidgetRecord* r = find_widget(out, item); r && w.ctx().screen_rect().contains(centre(r))) ++shown;
    ASSERT_GT(shown, 2u);
    ASSERT_LT(shown, items.size() / 2);
    const auto press_key = [&](Key k) {
        w.frame({key(k), key(k, false)});
        out = w.frame();
        return focused_label(out);
    };
    EXPECT_EQ(press_key(Key::Home), "Item 1");
    EXPECT_EQ(press_key(Key::PageDown), "Item " + std::to_string(shown));
    EXPECT_EQ(press_key(Key::PageDown), "Item " + std::to_string(2 * shown - 1));
    EXPECT_EQ(press_key(Key::End), "Item 30");
    EXPECT_EQ(press_key(Key::PageDown), "Item 30");
    EXPECT_EQ(press_key(Key::PageUp), "Item " + std::to_string(30 - shown + 1));
    EXPECT_EQ(press_key(Key::Home), "Item 1");
    EXPECT_EQ(press_key(Key::PageUp), "Item 1");
}

// A drop-down is part of its opener's stop in the Tab order: Tab or
// Shift+Tab from the open list closes it and moves on from the opener, a
// combo box's list choosing the item the keys highlighted (none
// highlighted: the choice stays). In a dialog any drop-down does so (a
// palette too); outside one a list of choices does, as a menu does not.
TEST(CorePopups, TabFromADropDownClosesItAndMovesOn) {
    struct Case {
        const char* name;
        bool in_dialog;
        const char* opener;
        std::vector<Key> arrows;
        bool shift;
        std::size_t size;           // the combo's choice after the Tab
        const char* focus;          // the control focused after it
        bool open_after;
    };
    const Case cases[] = {
        {"down twice, Tab", true, "size", {Key::ArrowDown, Key::ArrowDown}, false, 2, "After", false},
        {"down, Shift+Tab", true, "size", {Key::ArrowDown}, true, 1, "Before", false},
        {"nothing highlighted", true, "size", {}, false, 0, "After", false},
        {"a palette closes, chooses nothing", true, "fill", {Key::ArrowDown}, false, 0, "Last", false},
        {"no dialog: down, Tab", false, "size", {Key::ArrowDown}, false, 1, "After", false},
        {"no dialog: down twice, Shift+Tab", false, "size", {Key::ArrowDown, Key::ArrowDown}, true, 2, "Before", false},
        {"no dialog, nothing highlighted", false, "size", {}, false, 0, "After", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWindow w;
        w.window.resize(480, 320, 1);
        std::size_t size = 0;
        Color colour = kPalette[0];
        const auto controls = [&](Ui& ui) {
            ui.button("Before");
            combo_box(ui, "size", size, {"Small", "Medium", "Large"}, 120);
            ui.button("After");
            color_palette_button(ui, "fill", colour, kPalette, 2);
            ui.button("Last");
        };
        w.app = [&](Context& ctx) {
            if (c.in_dialog) Modal(Id::make("dialog")).content_width(200).show(ctx, controls);
            else CentralPanel().show(ctx, controls);
        };
        FullOutput out = w.frame();
        out = w.frame();
        const Point at = centre(find_widget(out, c.opener));
        w.frame({PointerMoved{at}, press(at), release(at)});
        w.frame();
        ASSERT_TRUE(w.ctx().memory().any_popup_open());
        for (const Key k : c.arrows) w.frame({key(k), key(k, false)});
        w.frame({key(Key::Tab, true, Modifiers{.shift = c.shift})});
        out = w.frame();
        EXPECT_EQ(size, c.size);
        EXPECT_EQ(colour, kPalette[0]);
        EXPECT_EQ(w.ctx().memory().any_popup_open(), c.open_after);
        const WidgetRecord* focused = find_widget(out, c.focus);
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(w.ctx().memory().focused, focused->id);
    }
}

TEST(CorePopups, PaletteInASubmenuChoosesAndEscapeClosesInnermostFirst) {
    MenuWindow w;
    w.click(w.at("Format"));
    w.hover(w.at("Colour"));
    w.click(w.at("fill"));
    ASSERT_EQ(w.open_count(), 3u);
    // The palette's swatches are in a grid of two columns below its button.
    std::vector<Rect> swatches;
    for (const WidgetRecord& r : w.find("fill") ? w.last.widgets : std::vector<WidgetRecord>{})
        if (r.info && r.info->type == WidgetType::ColorSwatch && r.info->label.empty()) swatches.push_back(r.rect);
    ASSERT_EQ(swatches.size(), 4u);
    EXPECT_EQ(swatches[0].top(), swatches[1].top());
    EXPECT_GT(swatches[2].top(), swatches[0].top());
    // A swatch chooses its colour and closes the palette only.
    w.click(centre(swatches[3]));
    EXPECT_EQ(w.colour, kPalette[3]);
    EXPECT_EQ(w.open_count(), 2u);
    EXPECT_EQ(w.find("fill")->info->value, "#FBC02D");

    w.click(w.at("fill"));
    ASSERT_EQ(w.open_count(), 3u);
    for (std::size_t open = 2; open + 1 > 0; --open) {
        w.frame({key(Key::Escape)});
        EXPECT_EQ(w.open_count(), open);
    }
}

TEST(CorePopups, AClickClosesThePopupsItIsOutsideOf) {
    MenuWindow w;
    w.click(w.at("Format"));
    w.hover(w.at("Colour"));
    w.click(w.at("fill"));
    ASSERT_EQ(w.open_count(), 3u);
    // A click in the submenu beside its entries: outside the palette only.
    const WidgetRecord* reset = w.find("Reset");
    ASSERT_NE(reset, nullptr);
    w.click({reset->rect.right() - 4, reset->rect.bottom() + 3});
    EXPECT_EQ(w.open_count(), 2u);
    // A click in the palette keeps the menus it came from open.
    w.click(w.at("fill"));
    const WidgetRecord* fill = w.find("fill");
    w.click({fill->rect.left() + 2, fill->rect.bottom() + 8});
    EXPECT_EQ(w.open_count(), 3u);
    // Outside all of them: all close, and the entry under it is not clicked.
    w.click({310, 190});
    EXPECT_EQ(w.open_count(), 0u);
    EXPECT_EQ(w.bold, 0);
}

TEST(CorePopups, APopupWhoseOpenerIsGoneClosesWithThoseAboveIt) {
    MenuWindow w;
    w.click(w.at("Format"));
    w.hover(w.at("Colour"));
    w.click(w.at("fill"));
    ASSERT_EQ(w.open_count(), 3u);
    w.colour_entry = false;  // the entry is no longer shown: its submenu and palette close
    w.frame();
    EXPECT_EQ(w.open_count(), 1u);
    w.frame({key(Key::Escape)});  // and Escape reaches the menu
    EXPECT_EQ(w.open_count(), 0u);
}

TEST(CorePopups, SearchableListFiltersAndEnterChoosesTheFirstShown) {
    MenuWindow w;
    w.click(w.at("Format"));
    w.hover(w.at("Font"));
    w.click(w.at("family"));
    ASSERT_EQ(w.open_count(), 3u);
    const auto shown = [&] {
        std::vector<std::string> names;
        w.find("family");
        for (const WidgetRecord& r : w.last.widgets)
            if (r.info && r.info->type == WidgetType::Button) names.push_back(r.info->label);
        return names;
    };
    EXPECT_EQ(shown(), kFonts);
    w.frame({TextEvent{"SER"}});  // the search field has the focus; case is ignored
    EXPECT_EQ(shown(), (std::vector<std::string>{"Liberation Serif"}));
    w.frame({TextEvent{"x"}});
    EXPECT_TRUE(shown().empty());
    EXPECT_NE(w.find("No match"), nullptr);
    w.frame({key(Key::Backspace)});
    w.frame({key(Key::Enter)});
    EXPECT_EQ(w.family, 1u);
    EXPECT_EQ(w.open_count(), 2u);  // the list closed, the submenu and menu stay
    EXPECT_EQ(w.find("family")->info->value, "Liberation Serif");
    // Opened again, the search starts empty.
    w.click(w.at("family"));
    EXPECT_EQ(shown(), kFonts);
}

TEST(CorePopups, MemoryKeepsPopupsAboveTheirParent) {
    Memory m;
    const Id a = Id::make("a"), b = Id::make("b"), c = Id::make("c"), d = Id::make("d");
    m.open_popup_above(a, a);  // no open parent: alone
    m.open_popup_above(a, b);
    m.open_popup_above(b, c);
    EXPECT_EQ(m.popups, (std::vector<Id>{a, b, c}));
    m.open_popup_above(a, d);  // a sibling of b replaces it and what was above it
    EXPECT_EQ(m.popups, (std::vector<Id>{a, d}));
    m.toggle_popup_above(a, d);
    EXPECT_EQ(m.popups, (std::vector<Id>{a}));
    m.open_popup_above(a, b);
    m.open_popup_(c);  // a top-level pop-up closes the others
    EXPECT_EQ(m.popups, (std::vector<Id>{c}));
    m.close_popups_above(a);  // not open: nothing changes
    EXPECT_EQ(m.top_popup(), c);
}

}  // namespace
}  // namespace kg::toolkit
