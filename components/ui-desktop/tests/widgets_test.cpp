// The window's own widgets in a headless window: their sizes, what they paint
// in each state, the colour palette's keyboard and the border previews.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/ui-desktop/theme/ui_fonts.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "components/ui-desktop/widgets/border_widgets.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/widgets/ribbon_buttons.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Event;
using toolkit::Point;
using toolkit::Rect;

// A window whose app lays the widgets out top down from (10, 10).
struct WidgetWindow {
    // Declared before the window, which is built from it: members initialise in declaration order.
    platform::TestClock clock;
    toolkit::HeadlessWindow window{*toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource())), clock, {}};
    // Called on each frame, so a test sets it before its first frame(); calling an empty
    // std::function throws. Most tests capture their state by reference, so changing a local
    // between two frames changes what the next one lays out.
    std::function<void(toolkit::Ui&)> add;
    toolkit::HeadlessFrame frame(std::vector<Event> events = {}) {
        // Each frame moves the time on by 16 ms before it runs; the clock does not move by itself
        // between frames.
        clock.advance_ms(16);
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::Ui ui(ctx, toolkit::LayerId::background(), toolkit::Id::make("root"), {10, 10, 600, 460});
            add(ui);
        });
        EXPECT_TRUE(f.ok());
        return std::move(*f);
    }
    toolkit::Context& ctx() { return window.ctx(); }
    // The expected widths are measured with the window's own "ui" font rather than written as
    // numbers, so they hold whichever face the font set found.
    double width_of(const std::string& text, double size) {
        return ctx().layout_text(text, {"ui", size})->size().width;
    }
};

Point centre(Rect r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
// Move, press and release all go into one frame, so a single frame() call with these events makes
// a whole click and its response can be read right after.
std::vector<Event> click_at(Point p) {
    return {toolkit::PointerMoved{p}, toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, true, {}},
            toolkit::PointerButtonEvent{p, toolkit::PointerButton::Primary, false, {}}};
}
Event key(toolkit::Key k) { return toolkit::KeyEvent{k, std::nullopt, true, false, {}}; }

// The shapes of one kind, in the order they were painted; tests that index the result rely on that
// order. They are copies, so the result may outlive the frame it came from, as when a temporary
// frame is passed in.
template <class S>
std::vector<S> shapes_of(const toolkit::HeadlessFrame& f) {
    std::vector<S> out;
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* x = std::get_if<S>(&s)) out.push_back(*x);
    return out;
}

bool has_fill(const toolkit::HeadlessFrame& f, toolkit::Color fill) {
    const auto rects = shapes_of<toolkit::RectShape>(f);
    return std::any_of(rects.begin(), rects.end(), [&](const toolkit::RectShape& r) { return r.fill == fill; });
}

}  // namespace

// A label decides its button's width only above a floor: "Cut" stays at the large button's 44,
// while the two-line label takes its wider line plus 12. Small buttons without text are 24 wide,
// or 36 when the last argument is true.
TEST(Widgets, RibbonButtonSizesFollowTheirLabels) {
    WidgetWindow w;
    std::vector<Rect> rects;
    w.add = [&](toolkit::Ui& ui) {
        // Cleared on each frame, so the list holds one frame's buttons however many frames run, in
        // the order of the expected table.
        rects.clear();
        rects.push_back(ribbon_large_button(ui, IconKind::ConditionalFormatting, "Conditional\nFormatting", "Conditional Formatting", true).rect);
        rects.push_back(ribbon_large_button(ui, IconKind::Cut, "Cut", "Cut", false).rect);
        rects.push_back(ribbon_small_button(ui, IconKind::Bold, "", "Bold", false).rect);
        rects.push_back(ribbon_small_button(ui, IconKind::Borders, "", "Borders", true).rect);
        rects.push_back(ribbon_small_button(ui, IconKind::WrapText, "Wrap Text", "Wrap Text", true).rect);
        rects.push_back(icon_button(ui, IconKind::Close, toolkit::Color::rgb(0), "Dismiss", 20, 20).rect);
        rects.push_back(ribbon_icon_button(ui, IconKind::AlignLeft, false, "Align Left").rect);
        rects.push_back(color_split_button(ui, IconKind::FillColor, toolkit::Color::rgb(0xFFFF00), "Fill Color").arrow.rect);
    };
    double sort = 0, wrap = 0;
    // A copy, taken before `add` is replaced below. The new callback calls this copy; calling
    // w.add there would call itself without end.
    const auto buttons = w.add;
    w.add = [&](toolkit::Ui& ui) {
        buttons(ui);
        // The second line is measured with 14 more, so "Formatting" may decide the width although
        // "Conditional" is the longer word. The 12 is added once, to the wider of the two.
        sort = std::max(w.width_of("Conditional", 11.5), w.width_of("Formatting", 11.5) + 14) + 12;
        wrap = w.width_of("Wrap Text", 12.5) + 30 + 12;
    };
    w.frame();
    // Were the label narrower than the floor of 44, the first row of the table would no longer
    // test the label's width.
    ASSERT_GT(sort, 44) << "the label decides the width";
    const struct {
        double width, height;
    } expected[] = {
        {sort, 72}, {44, 72}, {24, 23}, {36, 23}, {wrap, 23}, {20, 20}, {26, 24}, {13, 24},
    };
    ASSERT_EQ(rects.size(), std::size(expected));
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(rects[i].width, expected[i].width);
        EXPECT_DOUBLE_EQ(rects[i].height, expected[i].height);
    }
}

// The first frame only finds where the button lies and gives the context its palette; the hover
// frames then aim at that rectangle.
TEST(Widgets, ButtonBackgroundsShowHoverPressAndSelection) {
    WidgetWindow w;
    bool selected = false;
    Rect button;
    w.add = [&](toolkit::Ui& ui) { button = ribbon_icon_button(ui, IconKind::Bold, selected, "Bold").rect; };
    w.frame();
    const UiPalette p = ui_palette(w.ctx());
    EXPECT_FALSE(has_fill(w.frame(), p.hover_fill)) << "nothing behind a button at rest";
    EXPECT_TRUE(has_fill(w.frame({toolkit::PointerMoved{centre(button)}}), p.hover_fill));
    // Selected and hovered: the selected look, not the hover fill.
    selected = true;
    // `selected` is read when the frame runs, so this frame paints the new state with the pointer
    // over the button. The border must lie on the button's whole rectangle, not merely have the
    // right colour.
    const auto f = w.frame({toolkit::PointerMoved{centre(button)}});
    EXPECT_TRUE(has_fill(f, p.pressed_fill));
    EXPECT_FALSE(has_fill(f, p.hover_fill));
    const auto rects = shapes_of<toolkit::RectShape>(f);
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const toolkit::RectShape& r) {
        return r.stroke && r.stroke->color == p.selected_border && r.rect == button;
    }));
}

// The response is overwritten on each frame, so each click is checked before the next frame runs.
// The second click also proves that the main part's click does not linger.
TEST(Widgets, ColorSplitButtonReportsItsTwoParts) {
    WidgetWindow w;
    ColorSplitResponse got;
    w.add = [&](toolkit::Ui& ui) { got = color_split_button(ui, IconKind::FontColor, std::nullopt, "Font Color"); };
    w.frame();
    const Rect arrow = got.arrow.rect;
    // Only the arrow's rectangle is used to aim: 12 to the left of its left edge, at the same
    // height, falls in the main part.
    w.frame(click_at({arrow.x - 12, centre(arrow).y}));
    EXPECT_TRUE(got.main_clicked);
    EXPECT_FALSE(got.arrow.clicked());
    w.frame(click_at(centre(arrow)));
    EXPECT_FALSE(got.main_clicked);
    EXPECT_TRUE(got.arrow.clicked());
}

// The palette has rows 0 to 6 and columns 0 to 9. Left and Right wrap within the row, Up and Down
// stop at the first and last rows, and Up wins when both are pressed. Without a cursor, a sideways
// key moves as if from column 0 of row 0, giving column 1 or 9, while Up or Down only places the
// cursor at {0, 0}. No key leaves it absent.
TEST(Widgets, PaletteCursorMovesByTheArrowKeys) {
    using C = std::optional<PaletteCursor>;
    const struct {
        C from;
        ArrowKeys keys;
        C to;
    } cases[] = {
        {std::nullopt, {.right = true}, PaletteCursor{0, 1}},
        {std::nullopt, {.left = true}, PaletteCursor{0, 9}},
        {std::nullopt, {.down = true}, PaletteCursor{0, 0}},
        {std::nullopt, {.up = true}, PaletteCursor{0, 0}},
        {std::nullopt, {}, std::nullopt},
        {PaletteCursor{3, 0}, {.left = true}, PaletteCursor{3, 9}},
        {PaletteCursor{3, 9}, {.right = true}, PaletteCursor{3, 0}},
        {PaletteCursor{0, 4}, {.up = true}, PaletteCursor{0, 4}},
        {PaletteCursor{6, 4}, {.down = true}, PaletteCursor{6, 4}},
        {PaletteCursor{2, 4}, {.up = true, .down = true}, PaletteCursor{1, 4}},
    };
    for (const auto& c : cases) EXPECT_EQ(palette_cursor_after_keys(c.from, c.keys), c.to);
}

// A cursor is {row, column}. Row 0 gives the theme colour itself, rows 1 to 5 tints of it, and row
// 6 the standard colours, which do not depend on the theme.
TEST(Widgets, PaletteColorsAreTintedThemeColorsAndTheStandardRow) {
    std::array<std::uint32_t, 12> theme{};
    theme[0] = 0xffffff;
    theme[4] = 0x4472c4;
    EXPECT_EQ(palette_color_text(theme, {0, 4}), "#4472C4");
    EXPECT_EQ(palette_color_text(theme, {6, 3}), "#FFFF00");
    EXPECT_EQ(palette_color_text(theme, {6, 9}), "#7030A0");
    // Half of 255 is 127.5, which rounds up to 128, or 0x80 in each channel.
    EXPECT_EQ(palette_color_text(theme, {5, 0}), "#808080") << "white 50 % darker";
    // theme[1] was left at zero, so the tint goes from black: 80 % of 255 is 204, or 0xCC.
    EXPECT_EQ(palette_color_text(theme, {1, 1}), "#CCCCCC") << "black 80 % lighter";
}

TEST(Widgets, PaletteChoosesByKeysClicksAndTheNoneButton) {
    WidgetWindow w;
    std::array<std::uint32_t, 12> theme{};
    // A different grey for each slot, so a chosen colour tells which column it came from: slot 2
    // is 0x202020.
    for (std::size_t i = 0; i < theme.size(); ++i) theme[i] = 0x101010 * static_cast<std::uint32_t>(i);
    std::optional<std::string> chosen;
    // Assigned on each frame, so `chosen` holds only the last frame's choice and falls back to
    // empty when nothing was chosen.
    w.add = [&](toolkit::Ui& ui) { chosen = color_palette_popup(ui, theme, "No Fill"); };
    w.frame();
    w.frame();  // the swatch grid settles on its second frame
    w.frame({key(toolkit::Key::Enter)});
    EXPECT_FALSE(chosen) << "Enter without a cursor chooses nothing";
    // With no cursor yet, Right places it at {0, 1}; Down then moves it to {1, 1}, the swatch
    // Enter is expected to choose.
    w.frame({key(toolkit::Key::ArrowRight)});
    w.frame({key(toolkit::Key::ArrowDown)});
    // The keys the palette read are gone from the frame; Enter chooses.
    w.frame({key(toolkit::Key::Enter)});
    EXPECT_EQ(chosen, palette_color_text(theme, {1, 1}));
    // The cursor is still at {1, 1} after Enter. Five presses bring it to {6, 1} and the sixth
    // leaves it there; the two Lefts then go to column 0 and round to 9.
    for (int i = 0; i < 6; ++i) w.frame({key(toolkit::Key::ArrowDown)});
    w.frame({key(toolkit::Key::ArrowLeft)});
    w.frame({key(toolkit::Key::ArrowLeft)});
    w.frame({key(toolkit::Key::Enter)});
    EXPECT_EQ(chosen, "#7030A0") << "Down stops at the standard row; Left wraps from column 0 to 9";

    // Clicks: the none button, a theme swatch of row 0 (the colour itself).
    const auto swatches = [&] {
        std::vector<Rect> out;
        // Swatches are told from the other filled rectangles by their size alone, 16 by 14. A
        // change of that size must be made here too, or the count of 70 (7 rows of 10) fails.
        for (const auto& r : shapes_of<toolkit::RectShape>(w.frame()))
            if (r.rect.width == 16 && r.rect.height == 14 && r.fill) out.push_back(r.rect);
        return out;
    }();
    ASSERT_EQ(swatches.size(), 70u);
    // Swatches are painted row by row, so index 2 is row 0, column 2.
    w.frame(click_at(centre(swatches[2])));
    EXPECT_EQ(chosen, "#202020");
    const toolkit::WidgetRecord* none = nullptr;
    // Kept in a variable because `none` points into its widget list; the pointer would dangle if
    // the frame were a temporary.
    const auto last = w.frame();
    for (const auto& r : last.output.widgets)
        if (r.info && r.info->label == "No Fill") none = &r;
    ASSERT_NE(none, nullptr);
    w.frame(click_at(centre(none->rect)));
    EXPECT_EQ(chosen, "none");
}

// The six places are top, bottom, the two other sides, then the two inner lines. An unknown name
// gives the same empty result as "none".
TEST(Widgets, BorderPresetsGiveTheirSegments) {
    using B = BorderStyle;
    EXPECT_EQ(border_preset_segments("thickOutside"), (std::array<B, 6>{B::Thick, B::Thick, B::Thick, B::Thick, B::None, B::None}));
    EXPECT_EQ(border_preset_segments("topDoubleBottom"), (std::array<B, 6>{B::Thin, B::Double, B::None, B::None, B::None, B::None}));
    EXPECT_EQ(border_preset_segments("inside"), (std::array<B, 6>{B::None, B::None, B::None, B::None, B::Thin, B::Thin}));
    EXPECT_EQ(border_preset_segments("none"), (std::array<B, 6>{}));
    EXPECT_EQ(border_preset_segments("Top"), (std::array<B, 6>{})) << "names are exact";
}

TEST(Widgets, BorderPreviewsDrawLinesAndDottedGuides) {
    WidgetWindow w;
    std::string preset = "thickOutside";
    w.add = [&](toolkit::Ui& ui) { border_menu_item(ui, "Thick Outside Borders", preset); };
    auto f = w.frame();
    const auto lines = shapes_of<toolkit::LineShape>(f);
    // One line for each outer side; the two inner segments have no border, so they appear as dots.
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_TRUE(std::all_of(lines.begin(), lines.end(), [](const toolkit::LineShape& l) { return l.stroke.width == 3; }));
    const std::size_t inner_dots = shapes_of<toolkit::CircleShape>(f).size();
    EXPECT_GT(inner_dots, 0u);
    preset = "none";
    f = w.frame();
    EXPECT_TRUE(shapes_of<toolkit::LineShape>(f).empty());
    EXPECT_GT(shapes_of<toolkit::CircleShape>(f).size(), inner_dots) << "six dotted guides";

    // The dialog's preview: four dotted sides and no diagonal without borders;
    // an automatic diagonal is black.
    Borders borders;
    w.add = [&](toolkit::Ui& ui) { dialog_preview_box(ui, borders, default_theme()); };
    f = w.frame();
    EXPECT_TRUE(shapes_of<toolkit::LineShape>(f).empty());
    const std::size_t sides = shapes_of<toolkit::CircleShape>(f).size();
    EXPECT_GT(sides, 0u);
    borders.diag_down.style = BorderStyle::Thin;
    borders.left = {BorderStyle::Thick, sheet::Color::from_rgb(0xFF0000)};
    f = w.frame();
    const auto drawn = shapes_of<toolkit::LineShape>(f);
    // The left side is painted before the diagonal, which the two indexes below rely on.
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].stroke.color, toolkit::Color::rgb(0xFF0000));
    EXPECT_EQ(drawn[1].stroke.color, toolkit::Color::rgb(0));
    // The diagonal spans 188 across, and the positive difference means it is drawn from left to
    // right.
    EXPECT_NEAR(drawn[1].to.x - drawn[1].from.x, 248 - 60, 1e-9) << "corner to corner of the inner cell";
    // Only three dotted sides remain. The diagonal never had dots, so giving it a line does not
    // lower the count.
    EXPECT_LT(shapes_of<toolkit::CircleShape>(f).size(), sides) << "the left side is no longer a guide";
}

}  // namespace kg::sheet::ui
