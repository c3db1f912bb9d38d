#include <gtest/gtest.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/ui-desktop/bars/bottom_bars.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

TEST(BottomBars, ZoomButtonsStepByTen) {
    const struct {
        std::uint16_t z, in, out;
    } cases[] = {{100, 110, 90}, {105, 110, 100}, {400, 400, 390}, {10, 20, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(zoom_in_percent(c.z), c.in) << c.z;
        EXPECT_EQ(zoom_out_percent(c.z), c.out) << c.z;
    }
}

TEST(BottomBars, TabWidthsAndDrops) {
    EXPECT_EQ(sheet_tab_width(8), 72);
    EXPECT_EQ(sheet_tab_width(100), 132);
    // The third tab dragged one and a half widths left lands first; further
    // left still first; within half a width nothing moves.
    EXPECT_EQ(sheet_tab_drop_target(2, 100 - 1.5 * 80, 100, 80), std::optional<std::uint64_t>(0));
    EXPECT_EQ(sheet_tab_drop_target(2, 100 - 9 * 80, 100, 80), std::optional<std::uint64_t>(0));
    EXPECT_EQ(sheet_tab_drop_target(2, 100 + 0.4 * 80, 100, 80), std::nullopt);
    EXPECT_EQ(sheet_tab_drop_target(0, 100 + 1.2 * 80, 100, 80), std::optional<std::uint64_t>(1));
    EXPECT_EQ(sheet_tab_drop_target(1, std::nan(""), 100, 80), std::nullopt);
}

TEST(BottomBars, StatisticsOfTheSelection) {
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, 0});
    s.cells.set(1, 0, Cell{Value::number(2), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::text("a"), nullptr, 0});
    s.cells.set(1, 1, Cell{Value::text("b"), nullptr, 0});
    const auto sel = [](const char* a1) {
        Selection x;
        x.ranges = {*parse_range_ref(a1)};
        x.active_cell = x.ranges[0].start;
        return x;
    };
    EXPECT_EQ(status_statistics_texts(wb, s, sel("A1:A2")),
              (std::vector<std::string>{"Average: 1.5", "Count: 2", "Sum: 3"}));
    EXPECT_EQ(status_statistics_texts(wb, s, sel("B1:B2")), (std::vector<std::string>{"Count: 2"}));
    EXPECT_TRUE(status_statistics_texts(wb, s, sel("A1")).empty());
    // The words are the interface language's (Portuguese holds them).
    EXPECT_EQ(status_statistics_texts(wb, s, sel("A1:A2"), UiLanguage::Pt),
              (std::vector<std::string>{"Média: 1.5", "Contagem: 2", "Soma: 3"}));
    // General: grouped, at most ten significant digits (and ten decimals).
    for (const auto& [value, shown] : std::vector<std::pair<double, const char*>>{
             {1234567.5, "1,234,567.5"}, {6, "6"}, {345385.0 / 6, "57,564.16667"}, {-345385.0 / 6, "-57,564.16667"},
             {1.0 / 3, "0.3333333333"}, {2.0 / 3 * 1e-3, "0.0006666667"}, {123456789012.5, "123,456,789,013"}, {0, "0"}})
        EXPECT_EQ(format_status_number(wb, s, {0, 0}, value), shown) << value;
    // Any other format of the active cell is the figures' format.
    s.cells.set(0, 0, Cell{Value::number(1), nullptr, wb.styles.with_number_format(0, "0.00")});
    EXPECT_EQ(format_status_number(wb, s, {0, 0}, 345385.0 / 6), "57564.17");
}

// The macro notice stays in English in every language (it is no key of
// the tables, so it is not noted as one they lack); "Calculate" is one.
TEST(BottomBars, TheMacroNoticeIsNotTranslated) {
    Workbook wb = new_workbook();
    wb.vba_project = std::vector<std::uint8_t>{1, 2, 3};
    wb.calc.mode = CalcMode::Manual;
    Engine engine(all_commands());
    engine.push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book1"));
    SpreadsheetUi ui = new_spreadsheet_ui(std::move(engine), {});
    ui.ui_state.language = UiLanguage::De;
    record_untranslated(true);
    const std::vector<StatusNotice> notices = status_notices(ui);
    ASSERT_EQ(notices.size(), 2U);
    EXPECT_EQ(notices[0].text, "Macros preserved (not executed)");
    EXPECT_TRUE(notices[0].warning);
    EXPECT_EQ(notices[1].text, "Berechnen");
    EXPECT_TRUE(untranslated_keys().empty());
    record_untranslated(false);
}

TEST(BottomBars, TabEntriesAndTheTabMenu) {
    Workbook wb = new_workbook();
    Sheet hidden = new_sheet("Hidden");
    hidden.visibility = SheetVisibility::Hidden;
    wb.push_sheet(std::move(hidden));
    wb.push_sheet(new_sheet("Data"));
    wb.sheet_mut(2)->tab_color = sheet::Color{sheet::Color::Kind::Rgb, 0xFF0000};
    const std::vector<SheetTabEntry> tabs = sheet_tab_entries(wb);
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[1].sheet, 2u);
    EXPECT_EQ(tabs[1].color, std::optional<std::uint32_t>(0xFF0000));
    EXPECT_TRUE(tabs[0].active);

    // Duplicate of the last sheet goes to the sheet count; the protect entry
    // follows the active sheet, not the clicked one.
    wb.sheet_mut(2)->protection = SheetProtection{};
    std::vector<SheetTabMenuEntry> menu = sheet_tab_menu_entries(wb, 2);
    const auto find = [&](const std::string& label) {
        for (const SheetTabMenuEntry& e : menu)
            if (e.label == label) return e;
        return SheetTabMenuEntry{};
    };
    EXPECT_EQ(find("Duplicate").args, (Json{{"copy", true}, {"sheet", 2}, {"to", 3}}));
    EXPECT_EQ(find("Insert Sheet").args, (Json{{"before", 2}}));
    EXPECT_EQ(find("Protect Sheet\xE2\x80\xA6").id, "protectSheet");
    wb.active_sheet = 2;
    menu = sheet_tab_menu_entries(wb, 0);
    EXPECT_EQ(find("Unprotect Sheet\xE2\x80\xA6").id, "unprotectSheet");
    EXPECT_EQ(find("Select All Sheets").action, SheetTabMenuEntry::Action::Close);
}

TEST(BottomBars, TabRowScrollBarRangeAndThumb) {
    Sheet sheet;
    const GridLayout l = grid_metrics_for_zoom(sheet, {0, 0, 500, 400}, 0, 0);
    // An empty sheet scrolls over A..Z; the thumb keeps 24 points at least.
    TabRowScroll s = tab_row_scroll(sheet.cells.used_range(), l, 0, 100, 300, false);
    const double visible = l.cell_area.width / l.scale;
    EXPECT_DOUBLE_EQ(s.range, column_scroll_offset(l, 26) - visible);
    EXPECT_DOUBLE_EQ(s.thumb_left, 100);
    // Used up to AX: the range reaches AX + 10; scrolled past it the range
    // grows with the offset, and the thumb sits at the end.
    sheet.cells.set(0, 49, Cell{Value::number(1), nullptr, 0});
    s = tab_row_scroll(sheet.cells.used_range(), l, 0, 100, 300, false);
    EXPECT_DOUBLE_EQ(s.range, column_scroll_offset(l, 59) - visible);
    s = tab_row_scroll(sheet.cells.used_range(), l, 1e6, 100, 300, false);
    EXPECT_DOUBLE_EQ(s.range, 1e6);
    EXPECT_GE(s.thumb, 24);
    EXPECT_DOUBLE_EQ(s.thumb_left, 400 - s.thumb);
    // Right to left the thumb starts at the right end.
    s = tab_row_scroll(sheet.cells.used_range(), l, 0, 100, 300, true);
    EXPECT_DOUBLE_EQ(s.thumb_left, 400 - s.thumb);
}

}  // namespace
}  // namespace kg::sheet::ui
