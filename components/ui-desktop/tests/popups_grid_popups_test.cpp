/*
 * Checks the grid's filter pop-up, its context menu entries and its cell tips at two levels. The
 * filter search, filter arguments and paste entry are tested by calling their functions directly,
 * the last with an Engine whose clipboard is filled by hand. The remaining tests build a Desk, set
 * up the sheet through text commands, run frames with or without input, and then look up widgets
 * by their text. State carries over within such a test, so each key press or click starts from the
 * focus and pop-ups the previous one left.
 */
#include <gtest/gtest.h>

#include "components/engine/cmd/assembly/all_commands.h"
#include "components/engine/lib/execute.h"
#include "components/ui-desktop/popups/grid_popups.h"
#include "components/ui-desktop/tests/full_ribbon_desk.h"

namespace kg::sheet::ui {
namespace {

TEST(FilterPopup, TheSearchIsTrimmedAndMatchesWithoutLetterCase) {
    // The needle is prepared once and then passed to the matcher. Only the outer spaces go: "ab"
    // is not found in "a b", because the match needs the letters side by side.
    const std::string needle = filter_search_needle("  ab ");
    EXPECT_EQ(needle, "ab");
    EXPECT_TRUE(filter_search_matches("CAB", needle));
    EXPECT_FALSE(filter_search_matches("a b", needle));
    EXPECT_TRUE(filter_search_matches("anything", filter_search_needle("   ")));
}

TEST(FilterPopup, ApplySendsTheCheckedValuesThatMatchTheSearch) {
    // With the search " E", the values east, West and Next match and (Blanks) does not. Next is
    // unchecked, so east and West are sent and blanks turns false. With "x" only Next matches,
    // which leaves an empty list.
    const std::vector<FilterValue> values = {{"east", true}, {"West", true}, {"(Blanks)", true}, {"Next", false}};
    struct Case {
        const char* name;
        std::vector<FilterValue> values;
        // The raw text as typed, spaces and capitals included; filter_apply_args does the trimming
        // itself.
        const char* search;
        Json expected;
    };
    const Case cases[] = {
        {"everything checked, no search: the filter is cleared", {{"a", true}, {"b", true}}, "",
         Json{{"column", "AB"}, {"clear", true}}},
        {"(Blanks) goes as blanks", values, "", Json{{"column", "AB"}, {"values", {"east", "West"}}, {"blanks", true}}},
        {"values outside the search count as unchecked", values, " E", Json{{"column", "AB"}, {"values", {"east", "West"}}, {"blanks", false}}},
        {"a search for x keeps only its results", values, "x", Json{{"column", "AB"}, {"values", Json::array()}, {"blanks", false}}},
        {"nothing checked: an empty list", {{"a", false}}, "", Json{{"column", "AB"}, {"values", Json::array()}, {"blanks", false}}},
        {"an empty list clears", {}, "", Json{{"column", "AB"}, {"clear", true}}},
        {"dates go by their days", {{"3/5/2024", true, FilterDay{2024, 3, 5}}, {"n/a", true}, {"4/1/2024", false, FilterDay{2024, 4, 1}}},
         "", Json{{"column", "AB"}, {"values", {"n/a"}}, {"blanks", false}, {"dates", Json::array({Json{{"year", 2024}, {"month", 3}, {"day", 5}}})}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Column indexes count from zero: 25 is Z, 26 is AA, so 27 is AB. The whole object is
        // compared, so a "dates" key in a case without checked dates would fail too.
        EXPECT_EQ(filter_apply_args(27, c.values, c.search), c.expected);
    }
}

TEST(ContextMenus, TheExtraPasteEntryFollowsWhatTheClipboardHolds) {
    Engine engine{all_commands()};
    engine.new_untitled_workbook();
    // The cases tell this book from another by document id. No second workbook is opened; here + 1
    // is simply an id that differs.
    const std::uint64_t here = engine.active_document()->doc_id;
    struct Case {
        const char* name;
        RangeRef range;
        bool cut;
        std::uint64_t source;
        // No label means that no entry is offered, and the id of such a case is never compared.
        std::optional<std::string> label;
        std::string id;
    };
    const RangeRef block{{1, 1}, {3, 2}}, rows = RangeRef::whole_rows(2, 4), columns = RangeRef::whole_columns(1, 1);
    const Case cases[] = {
        {"a copied block asks how to shift", block, false, here, "Insert Copied Cells\u2026", "ui:insertPaste"},
        {"copied rows", rows, false, here, "Insert Copied Cells", "home.insertCopiedCells"},
        {"copied columns", columns, false, here, "Insert Copied Cells", "home.insertCopiedCells"},
        {"the whole sheet is no line copy", RangeRef{{0, 0}, {kLastRow, kLastCol}}, false, here, "Insert Copied Cells\u2026",
         "ui:insertPaste"},
        {"cut rows of this book", rows, true, here, "Insert Cut Cells", "home.insertCopiedCells"},
        {"a cut block of this book: none", block, true, here, std::nullopt, ""},
        {"a cut block of another book counts as a copy", block, true, here + 1, "Insert Copied Cells\u2026", "ui:insertPaste"},
    };
    // This has to come before the loop, which leaves the clipboard filled.
    EXPECT_FALSE(insert_copied_cells_item(engine));  // nothing copied
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh clipboard for each case, so that nothing carries over from the one before.
        ClipboardContent clip;
        clip.range = c.range;
        clip.cut = c.cut;
        clip.source_doc = c.source;
        engine.clipboard = clip;
        const auto item = insert_copied_cells_item(engine);
        // Stops the test on a mismatch, so the label can be dereferenced below whenever there is
        // an item.
        ASSERT_EQ(item.has_value(), c.label.has_value());
        if (!item) continue;
        EXPECT_EQ(item->label, *c.label);
        EXPECT_EQ(item->id, c.id);
        // It goes in just before Delete.
        const auto menu = with_insert_copied_cells(header_context_menu_entries(true), engine, "Delete");
        ASSERT_EQ(menu.size(), header_context_menu_entries(true).size() + 1);
        // Delete stands at index 5 in the plain header menu, so the new entry takes 5 and pushes
        // Delete to 6. Adding an entry above Delete shifts both numbers.
        EXPECT_EQ(menu[5].label, *c.label);
        EXPECT_EQ(menu[6].label, "Delete");
    }
}

TEST(CellTips, TheInputMessageWaitsWhileTheCellsListIsOpen) {
    Desk d;
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "data.validation",
                                           Json{{"range", "C3"}, {"type", "list"}, {"formula1", "\"low,high\""},
                                                {"inputMessage", "Pick a level"}})
                    .ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "selection.set", Json{{"range", "C3"}}).ok());
    d.frame();
    d.frame();
    EXPECT_NE(d.find("Pick a level"), nullptr);
    // The layout comes from the frames drawn above and is dereferenced below to find the button.
    ASSERT_TRUE(d.ui.grid.last_layout);
    const Sheet& sheet = d.ui.engine.active_document()->workbook->sheet(0);
    // C3 is row 2, column 2 when counted from zero.
    const auto button = validation_dropdown_rect(sheet, *d.ui.grid.last_layout, 2, 2);
    ASSERT_TRUE(button);
    d.frame(Desk::click_at({button->x + button->width / 2, button->y + button->height / 2}));
    d.frame();
    // The list covers the message's place: the message goes while it is open.
    EXPECT_NE(d.find("low", true), nullptr);
    EXPECT_EQ(d.find("Pick a level"), nullptr);
    // Closing the list is enough to bring the message back; C3 is not selected again.
    d.frame({toolkit::KeyEvent{toolkit::Key::Escape, std::nullopt, true, false, {}}});
    d.frame();
    EXPECT_EQ(d.find("low", true), nullptr);
    EXPECT_NE(d.find("Pick a level"), nullptr);
}

// The filter list's values walked by the arrow keys: the focused value is
// always scrolled into the list's view, down to the last and back up.
TEST(FilterPopup, TheArrowsKeepTheFocusedValueInView) {
    Desk d;
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set", Json{{"cell", "A1"}, {"input", "n"}}).ok());
    // A1 holds the header, so value i goes to row i + 1: 1 lands in A2 and 30 in A31, the last row
    // of the filtered range.
    for (int i = 1; i <= 30; ++i)
        ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set",
                                               Json{{"cell", "A" + std::to_string(i + 1)}, {"input", std::to_string(i)}})
                        .ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "data.filter", Json{{"range", "A1:A31"}}).ok());
    d.ui.grid.popup_request = GridPopupRequest{GridPopupRequest::Kind::Filter, CellRef{0, 0}, {40, 240}, {40, 220, 16, 16}};
    d.frame();
    d.frame();
    ASSERT_NE(d.find("30", true), nullptr);
    const auto key = [&](toolkit::Key k) {
        d.frame({toolkit::KeyEvent{k, std::nullopt, true, false, {}}});
        d.frame();
    };
    key(toolkit::Key::Tab);  // out of the search box: the arrows walk the entries
    // A failed ASSERT leaves only this lambda, not the test, so the walk goes on and the value in
    // the message tells which row failed.
    const auto check_in_view = [&](const std::string& value) {
        const toolkit::WidgetRecord* row = d.find(value, true);
        const toolkit::WidgetRecord* list = d.find("filter_values");
        ASSERT_NE(row, nullptr);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(row->focused) << value;
        // A record keeps the part of the row the list's clip leaves: whole,
        // it is as high as the check box above the list.
        EXPECT_GE(row->rect.y, list->rect.y) << value;
        EXPECT_LE(row->rect.bottom(), list->rect.bottom()) << value;
        // A row cut off by the list's edge still has a record inside the list and passes both edge
        // checks; only its smaller height gives it away.
        EXPECT_EQ(row->rect.height, d.find("(Select All)", true)->rect.height) << value;
    };
    // Down to the values, then through all of them.
    for (int i = 0; i < 12 && !(d.find("1", true) && d.find("1", true)->focused); ++i) key(toolkit::Key::ArrowDown);
    // The search for "1" gives up after 12 presses, in which case the first check here fails on
    // focus. No key follows 30, so the focus rests on the last value for the way back.
    for (int i = 1; i <= 30; ++i) {
        check_in_view(std::to_string(i));
        if (i < 30) key(toolkit::Key::ArrowDown);
    }
    for (int i = 29; i >= 1; --i) {
        // The key comes before the check here, since 30 was already checked on the way down.
        key(toolkit::Key::ArrowUp);
        check_in_view(std::to_string(i));
    }
}

// The filter pop-up takes its keys as a list: from the search box Down
// enters the list, Up and Down step without wrapping, Home and End go to the
// list's ends, Space toggles the focused value, Enter applies and Escape
// closes it without filtering.
TEST(FilterPopup, ItsKeysWalkItAsAList) {
    Desk d;
    const char* const cells[] = {"n", "a", "b", "c"};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(execute_command_text_error(d.ui.engine, "cell.set",
                                               Json{{"cell", "A" + std::to_string(i + 1)}, {"input", cells[i]}})
                        .ok());
    ASSERT_TRUE(execute_command_text_error(d.ui.engine, "data.filter", Json{{"range", "A1:A4"}}).ok());
    const auto open = [&] {
        d.ui.grid.popup_request = GridPopupRequest{GridPopupRequest::Kind::Filter, CellRef{0, 0}, {40, 240}, {40, 220, 16, 16}};
        d.frame();
        d.frame();
    };
    const auto press = [&](toolkit::Key k) { d.press_key(k); };
    const auto focused = [&] { return d.focused_name(); };
    open();
    ASSERT_TRUE(d.window.ctx().memory().any_popup_open());
    EXPECT_EQ(focused(), "Search");
    struct Step {
        toolkit::Key key;
        const char* focus;
    };
    using K = toolkit::Key;
    // Each step starts from the focus the one before left, so the order matters. Down on "c" stays
    // there, as does End in the search box, while Up from the search box reaches the sort entry
    // above it. The last two steps put the focus on "a" for the Space below.
    const Step walk[] = {{K::ArrowDown, "(Select All)"}, {K::ArrowDown, "a"}, {K::End, "c"}, {K::ArrowDown, "c"},
                         {K::Home, "(Select All)"}, {K::ArrowUp, "Search"}, {K::ArrowUp, "\u2193  Sort Descending"},
                         {K::ArrowDown, "Search"}, {K::End, "Search"}, {K::ArrowDown, "(Select All)"}, {K::ArrowDown, "a"}};
    for (const Step& s : walk) {
        press(s.key);
        EXPECT_EQ(focused(), s.focus) << "after key " << static_cast<int>(s.key);
    }
    press(K::Space);  // "a" unchecked
    EXPECT_EQ(focused(), "a");
    ASSERT_TRUE(d.window.ctx().memory().any_popup_open());
    press(K::Enter);
    EXPECT_FALSE(d.window.ctx().memory().any_popup_open());
    // Unchecking "a" makes the command carry a value list; with everything checked it would ask to
    // clear the filter. The extra parentheses keep the commas inside the braces from splitting the
    // macro's arguments.
    EXPECT_EQ(d.last_command(), (Json{{"command", "data.filterBy"},
                                      {"params", {{"column", "A"}, {"values", {"b", "c"}}, {"blanks", false}}}}));

    // Counted before the pop-up opens again, so a command logged by opening it would be caught as
    // well.
    const std::size_t commands = d.ui.engine.command_log.size();
    open();
    ASSERT_TRUE(d.window.ctx().memory().any_popup_open());
    // Moves the focus into the list first, so Escape is tried from there and not from the search
    // box.
    press(K::ArrowDown);
    press(K::Escape);
    EXPECT_FALSE(d.window.ctx().memory().any_popup_open());
    EXPECT_EQ(d.ui.engine.command_log.size(), commands);
}

}  // namespace
}  // namespace kg::sheet::ui
