#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/ribbon/compact/ds_menus.h"
#include "components/ui-desktop/ribbon/compact/ds_ribbon.h"
#include "components/ui-desktop/ribbon/common/font_pickers.h"
#include "components/ui-desktop/ribbon/common/ribbon_services.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "platform/clock/clock.h"
#include "toolkit/core/containers.h"
#include "toolkit/core/headless.h"

namespace kg::sheet::ui {
namespace {

SpreadsheetUi ribbon_ui() {
    Engine engine(all_commands());
    engine.new_untitled_workbook();
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    ui.data_sheet = true;
    return ui;
}

// Runs `body` in a frame whose fonts hold the "ui" family.
void ribbon_frame(const std::function<void(toolkit::Context&)>& body) {
    static const std::shared_ptr<toolkit::FontSet> fonts =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    platform::TestClock clock;
    toolkit::HeadlessWindow window(fonts, clock, {800, 200, 1, toolkit::Color::rgb(0xFFFFFF)});
    ASSERT_TRUE(window.run_frame({}, body).ok());
}

// The last command the engine logged, as {"command", "params"}.
Json ribbon_last_command(const SpreadsheetUi& ui) {
    if (ui.engine.command_log.empty()) return nullptr;
    const CommandLogEntry& e = ui.engine.command_log.back();
    return Json{{"command", e.id}, {"params", e.args}};
}

TEST(DataSheetRibbon, NarrowingFoldsTheGroupsInTheirOrderAndDataNeverFolds) {
    SpreadsheetUi ui = ribbon_ui();
    ribbon_frame([&](toolkit::Context& ctx) {
        EXPECT_EQ(data_sheet_fit_levels(ctx, ui, 5000), FitLevels{});
        // The levels after each number of reduction steps; as the width
        // shrinks the ribbon only ever moves on along this list (a step
        // that does not make the row narrower enough is passed at once).
        const std::pair<std::size_t, std::uint8_t> steps[] = {
            {6, 1}, {5, 1}, {3, 1}, {2, 1}, {4, 1}, {1, 1}, {0, 1}, {6, 3},
            {5, 3}, {4, 3}, {3, 3}, {1, 2}, {0, 2}, {1, 3}, {2, 3}};
        std::vector<FitLevels> after{FitLevels{}};
        for (const auto& step : steps) {
            FitLevels next = after.back();
            next[step.first] = step.second;
            after.push_back(next);
        }
        std::size_t reached = 0;
        for (double width = 1600; width >= 0; width -= 1) {
            const FitLevels got = data_sheet_fit_levels(ctx, ui, width);
            std::size_t k = reached;
            while (k < after.size() && after[k] != got) ++k;
            ASSERT_LT(k, after.size()) << "at " << width << " the levels are off the list";
            reached = k;
        }
        EXPECT_EQ(reached, after.size() - 1);
        const FitLevels expected = after.back();
        EXPECT_EQ(expected[0], 2);  // Data shrinks but stays a group
        // Widths: icon buttons, split buttons, fields, the narrow levels.
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 10, 0), 26);
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 25, 0), 36);
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 14, 2), 36);
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 6, 0), 132);
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 6, 1), 92);
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 31, 1), 36);
        EXPECT_EQ(data_sheet_button_width(ctx, ui, 3, 2), 26);
        EXPECT_GT(data_sheet_button_width(ctx, ui, 3, 0), 26);
    });
}

// The ribbon drawn in one frame 1440 wide: its widgets and shapes.
toolkit::HeadlessFrame ribbon_shown(SpreadsheetUi& ui) {
    static const std::shared_ptr<toolkit::FontSet> fonts =
        toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value();
    platform::TestClock clock;
    toolkit::HeadlessWindow window(fonts, clock, {1440, 120, 1, toolkit::Color::rgb(0xFFFFFF)});
    auto f = window.run_frame({}, [&](toolkit::Context& ctx) {
        toolkit::CentralPanel().show(ctx, [&](toolkit::Ui& area) { show_data_sheet_ribbon(ui, area); });
    });
    EXPECT_TRUE(f.ok());
    return f.ok() ? std::move(*f) : toolkit::HeadlessFrame{};
}

TEST(DataSheetRibbon, UndoFollowsTheEngineAndTheActiveCellsStyleMarksItsButtons) {
    SpreadsheetUi ui = ribbon_ui();
    toolkit::HeadlessFrame f = ribbon_shown(ui);
    ASSERT_NE(toolkit::widget_labelled(f, "Undo"), nullptr);
    EXPECT_FALSE(toolkit::widget_labelled(f, "Undo")->info->enabled);
    EXPECT_FALSE(toolkit::widget_labelled(f, "Redo")->info->enabled);
    ASSERT_TRUE(execute_command_text_error(ui.engine, "cell.set", Json{{"cell", "A1"}, {"input", "1"}}).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "home.bold", Json::object()).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "home.alignRight", Json::object()).ok());
    ASSERT_TRUE(execute_command_text_error(ui.engine, "home.alignTop", Json::object()).ok());
    f = ribbon_shown(ui);
    EXPECT_TRUE(toolkit::widget_labelled(f, "Undo")->info->enabled);
    // The selected background (#E3EBFD) lies under Bold, Align Right and
    // Top Align and under no other button.
    std::vector<toolkit::Rect> selected;
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* r = std::get_if<toolkit::RectShape>(&s); r && r->fill == toolkit::Color::rgb(0xE3EBFD))
            selected.push_back(r->rect);
    std::vector<std::string> marked;
    for (const char* name : {"Bold (Ctrl+B)", "Italic (Ctrl+I)", "Align Left", "Center", "Align Right", "Top Align",
                             "Middle Align", "Bottom Align", "Wrap Text"}) {
        const toolkit::WidgetRecord* w = toolkit::widget_labelled(f, name);
        ASSERT_NE(w, nullptr) << name;
        for (const toolkit::Rect& r : selected)
            if (r == w->rect) marked.push_back(name);
    }
    EXPECT_EQ(marked, (std::vector<std::string>{"Bold (Ctrl+B)", "Align Right", "Top Align"}));
}

TEST(DataSheetRibbon, FieldTexts) {
    EXPECT_EQ(font_size_text(11.0f), "11");
    EXPECT_EQ(font_size_text(10.5f), "10.5");
    EXPECT_EQ(font_size_text(10.3f), "10.3");
    SpreadsheetUi ui = ribbon_ui();
    ASSERT_TRUE(execute_command_text_error(ui.engine, "cell.set", Json{{"cell", "A1"}, {"input", "0.5"}}).ok());
    const auto options = number_format_options(ui);
    ASSERT_EQ(options.size(), 12u);
    EXPECT_EQ(options[4].first, "Short Date");
    EXPECT_EQ(options[7].second, "Percentage     50.00%");
    EXPECT_EQ(options.back().first, "__more");
    EXPECT_EQ(font_picker_families().front(), "Aptos");
}

TEST(DataSheetRibbon, MenusRememberTheirChoiceForTheSplitButtons) {
    SpreadsheetUi ui = ribbon_ui();
    data_sheet_colour_chosen(ui, false, "none");
    EXPECT_EQ(ribbon_last_command(ui), (Json{{"command", "home.fontColor"}, {"params", {{"color", "auto"}}}}));
    EXPECT_EQ(ui.last_font_color, "#C00000");
    data_sheet_colour_chosen(ui, true, "none");
    EXPECT_EQ(ribbon_last_command(ui), (Json{{"command", "home.fillColor"}, {"params", {{"color", "none"}}}}));
    EXPECT_EQ(ui.last_fill_color, "#FFFF00");
    data_sheet_colour_chosen(ui, true, "#00B050");
    EXPECT_EQ(ui.last_fill_color, "#00B050");
    // The preset is kept even when the command then fails.
    ui.engine.workbooks.clear();
    data_sheet_border_chosen(ui, "thickBottom");
    EXPECT_EQ(ui.last_border, "thickBottom");
}

// The Borders menu: each preset a row of its own with the preset drawn
// beside its label; a click runs the preset.
TEST(DataSheetRibbon, TheBordersMenuDrawsEachPresetAndRunsTheClickedOne) {
    SpreadsheetUi ui = ribbon_ui();
    platform::TestClock clock;
    toolkit::HeadlessWindow window(toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value(), clock,
                                   {400, 600, 1, toolkit::Color::rgb(0xFFFFFF)});
    const auto frame = [&](std::vector<toolkit::Event> events = {}) {
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::CentralPanel().show(ctx, [&](toolkit::Ui& area) { data_sheet_borders_menu(ui, area); });
        });
        EXPECT_TRUE(f.ok());
        return f.ok() ? std::move(*f) : toolkit::HeadlessFrame{};
    };
    const toolkit::HeadlessFrame f = frame();
    std::size_t thick = 0;
    for (const toolkit::Shape& s : f.output.shapes.shapes)
        if (const auto* line = std::get_if<toolkit::LineShape>(&s); line && line->stroke.width == 3) ++thick;
    EXPECT_GE(thick, 4u + 2u) << "Thick Outside Borders' four sides and the thick bottoms of two more";
    const toolkit::WidgetRecord* row = toolkit::widget_labelled(f, "Thick Outside Borders");
    ASSERT_NE(row, nullptr);
    EXPECT_GE(row->rect.width, 254);
    EXPECT_GE(row->rect.height, 26);
    const toolkit::Point at{row->rect.x + row->rect.width / 2, row->rect.y + row->rect.height / 2};
    frame({toolkit::PointerMoved{at}, toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, true, {}},
           toolkit::PointerButtonEvent{at, toolkit::PointerButton::Primary, false, {}}});
    EXPECT_EQ(ribbon_last_command(ui), (Json{{"command", "home.borders"}, {"params", {{"preset", "thickOutside"}}}}));
    EXPECT_EQ(ui.last_border, "thickOutside");
}

TEST(DataSheetRibbon, FontSizeBoxText) {
    SpreadsheetUi ui = ribbon_ui();
    font_size_command(ui, "abc");
    EXPECT_EQ(ribbon_last_command(ui), nullptr);
    font_size_command(ui, "11");
    EXPECT_EQ(ribbon_last_command(ui), (Json{{"command", "home.fontSize"}, {"params", {{"size", 11.0}}}}));
    ui.engine.command_log.clear();
    font_size_command(ui, "inf");  // sent as null, which the command refuses with its message
    EXPECT_TRUE(ui.message_box.has_value());
}

TEST(DataSheetRibbon, RowWidthsSumTheItemsOfARow) {
    SpreadsheetUi ui = ribbon_ui();
    ribbon_frame([&](toolkit::Context& ctx) {
        // Font's second row at level 0: Bold, Italic, Strikethrough (26)
        // and the four split buttons (36), six gaps of 2.
        const std::vector<std::vector<std::uint8_t>> font = {{6, 7, 8, 9}, {10, 11, 12, 13, 14, 15, 16}};
        const std::vector<std::uint8_t> second = font[1];
        EXPECT_EQ(sum_data_sheet_button_widths(ctx, ui, second, 0), 3 * 26 + 4 * 36);
        // The Data group's items: Transpose (large) and the Undo and Redo stack.
        const std::span<const DataSheetColumn> data = data_sheet_groups()[0].columns;
        EXPECT_EQ(sum_data_sheet_item_widths(ctx, ui, data, 1),
                  data_sheet_button_width(ctx, ui, 0, 1) + std::max(data_sheet_button_width(ctx, ui, 1, 1),
                                                                    data_sheet_button_width(ctx, ui, 2, 1)));
        // The first row: the fields at their wide widths and two icon buttons.
        EXPECT_EQ(widest_data_sheet_button_row(ctx, ui, font, 0), std::max(132.0 + 50 + 2 * 26 + 3 * 2, 222.0 + 6 * 2));
        EXPECT_EQ(widest_data_sheet_button_row(ctx, ui, font, 1), 222.0 + 6 * 2);  // the font field narrows to 92
        // The group is as wide as its widest row (its name is narrower).
        EXPECT_EQ(data_sheet_group_width(ctx, ui, 2, 1), 222.0 + 6 * 2);
    });
}

// The ribbon in a window of `width` x 82 (the room the data sheet's ribbon
// panel leaves), kept across frames.
struct NarrowRibbon {
    SpreadsheetUi ui = ribbon_ui();
    platform::TestClock clock;
    toolkit::HeadlessWindow window;
    explicit NarrowRibbon(int width)
        : window(toolkit::FontSet::create(build_font_set(UiLanguage::En, FontSource{})).value(), clock,
                 {width, 82, 1, toolkit::Color::rgb(0xFFFFFF)}) {}
    toolkit::HeadlessFrame frame(std::vector<toolkit::Event> events = {}) {
        auto f = window.run_frame(std::move(events), [&](toolkit::Context& ctx) {
            toolkit::CentralPanel().frame(toolkit::Frame::none()).show(ctx, [&](toolkit::Ui& area) {
                show_data_sheet_ribbon(ui, area);
            });
        });
        EXPECT_TRUE(f.ok());
        return f.ok() ? std::move(*f) : toolkit::HeadlessFrame{};
    }
};

TEST(DataSheetRibbon, ARowTooWideEvenFoldedScrollsSideways) {
    NarrowRibbon r(300);
    toolkit::HeadlessFrame f = r.frame();
    FitLevels levels{};
    ribbon_frame([&](toolkit::Context& ctx) { levels = data_sheet_fit_levels(ctx, r.ui, 300); });
    EXPECT_EQ(levels, (FitLevels{2, 3, 3, 3, 3, 3, 3}));  // everything taken, and still too wide
    const toolkit::WidgetRecord* bar = toolkit::widget_labelled(f, "ds_ribbon_row horizontal");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->rect, (toolkit::Rect{0, 74, 300, 8}));  // under the 72-high row
    const toolkit::WidgetRecord* editing = toolkit::widget_labelled(f, "Editing");
    ASSERT_NE(editing, nullptr);
    const double start = editing->rect.x;
    EXPECT_GT(editing->rect.right(), 300);
    // The wheel over the row, up and down, moves it sideways, no further
    // than its end.
    f = r.frame({toolkit::PointerMoved{{150, 30}}, toolkit::WheelEvent{{0, -60}, {}}});
    EXPECT_EQ(toolkit::widget_labelled(f, "Editing")->rect.x, start - 60);
    f = r.frame({toolkit::WheelEvent{{0, -5000}, {}}});
    EXPECT_EQ(toolkit::widget_labelled(f, "Editing")->rect.right(), 300);
    // Wide enough again: no bar, the row starts at the left.
    NarrowRibbon wide(1600);
    f = wide.frame();
    EXPECT_EQ(toolkit::widget_labelled(f, "ds_ribbon_row horizontal"), nullptr);
}

TEST(DataSheetRibbon, EnterPicksTheThemeColourUnderTheCursorInTheFillMenu) {
    NarrowRibbon r(1600);
    r.frame();
    r.ui.ui_state.keytip_target = "home.fillColor";  // a key tip opens the fill colour menu
    toolkit::HeadlessFrame f = r.frame();
    const std::string expected = palette_color_text(workbook_theme_colors(r.ui), {1, 4});
    ASSERT_NE(toolkit::widget_labelled(f, expected), nullptr) << "the fill menu's palette is not open";
    // Down starts in the first row, Down moves to the second, Right four times
    // to the fifth column; Enter picks that tint.
    for (const toolkit::Key key : {toolkit::Key::ArrowDown, toolkit::Key::ArrowDown, toolkit::Key::ArrowRight,
                                   toolkit::Key::ArrowRight, toolkit::Key::ArrowRight, toolkit::Key::ArrowRight,
                                   toolkit::Key::Enter}) {
        toolkit::KeyEvent e;
        e.key = key;
        e.pressed = true;
        r.frame({e});
    }
    EXPECT_EQ(ribbon_last_command(r.ui), (Json{{"command", "home.fillColor"}, {"params", {{"color", expected}}}}));
    EXPECT_EQ(r.ui.last_fill_color, expected);
}

}  // namespace
}  // namespace kg::sheet::ui
