// Routines the command modules share: names and texts, cell scans, moving
// per-cell objects, geometry, sizing and the data helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "components/core/cell_input.h"
#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/support/cells/cell_object_moves.h"
#include "components/engine/cmd/support/cells/cell_scans.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/engine/cmd/support/data/validation_check.h"
#include "components/engine/cmd/support/find/find_match.h"
#include "components/engine/cmd/support/geometry/print_geometry.h"
#include "components/engine/cmd/support/geometry/sizing.h"
#include "components/engine/cmd/support/names/a1_texts.h"
#include "components/engine/cmd/support/names/name_text.h"
#include "components/engine/io/workbook_file.h"
#include "components/model/display/cell_text.h"

namespace kg::sheet {
namespace {

// Calls the shared helpers on small hand-built inputs and compares what they return with literal
// results. Tests that need a sheet or workbook build their own, interning styles first because a
// cell stores just a style id. The stepping searches, next_formula_cell and next_find_match, take
// the position of the last hit and go on after it, so their tests feed one result into the next
// call. The find and list-rule tests run tables of cases, and one find test also compares a whole
// walk with a plain match on each displayed text.
TEST(NameText, QuotingAndLabels) {
    EXPECT_EQ(replace_char_with_pair("O'Brien's", '\'', "''"), "O''Brien''s");
    EXPECT_EQ(replace_char_with_pair("plain", '\'', "''"), "plain");
    // Apostrophes collapse in pairs: the four in a row become two, while the single one before "c"
    // has no partner and stays.
    EXPECT_EQ(unquote_doubled_apostrophes("a''''b'c"), "a''b'c");
    // One underscore replaces each unusable character and runs are not merged, so the space and
    // the bracket before "net" give two. Digits stay, as do the dot and the UTF-8 bytes in the
    // cases below.
    EXPECT_EQ(label_to_defined_name("Sales 2024 (net)"), "Sales_2024__net_");
    EXPECT_EQ(label_to_defined_name("Ums\xC3\xA4tze"), "Ums\xC3\xA4tze");
    EXPECT_EQ(label_to_defined_name("Q1.Total"), "Q1.Total");
    EXPECT_EQ(ascii_upper_copy(std::string_view("now(\xC3\xA4")), "NOW(\xC3\xA4");
    // A missing text stays missing instead of becoming an empty string.
    EXPECT_EQ(ascii_upper_copy(std::nullopt), std::nullopt);
}

TEST(NameText, A1TextsOfRangeAndCellLists) {
    // Rows and columns count from 0 in the model and from 1 in the text: row 6, column 1 is B7,
    // and rows 2 to 4 are 3:5.
    EXPECT_EQ(ranges_to_a1_texts({RangeRef::cell({6, 1}), RangeRef::whole_rows(2, 4)}),
              (std::vector<std::string>{"B7", "3:5"}));
    // Columns 0 to 25 are A to Z and 26 is AA, so 27 is AB.
    EXPECT_EQ(cells_to_a1_texts({CellRef{0, 27}}), (std::vector<std::string>{"AB1"}));
}

TEST(NameText, FirstReferencePieceSkipsEmptyPieces) {
    // Pieces holding nothing but spaces or tabs are passed over, and the piece returned is
    // trimmed. What follows it, here C3, is ignored.
    EXPECT_EQ(first_reference_piece(" , \t, Sheet2!B2 ,C3"), std::optional<std::string_view>("Sheet2!B2"));
    EXPECT_EQ(first_reference_piece("B2"), std::optional<std::string_view>("B2"));
    EXPECT_EQ(first_reference_piece(" , ,"), std::nullopt);
    EXPECT_EQ(first_reference_piece(""), std::nullopt);
}

TEST(NameText, ListMembershipIgnoresAsciiCase) {
    EXPECT_TRUE(all_in_list_ci({"EAST"}, {"East", "West"}));
    // An empty set of wanted values passes whatever the list holds, since no value is missing from
    // it.
    EXPECT_TRUE(all_in_list_ci({}, {"East"}));
    EXPECT_FALSE(all_in_list_ci({"East"}, {}));
    EXPECT_EQ(position_in_list_ci("west", {"East", "West"}), 1u);
    // Entries are compared whole, so the start of an entry is no match.
    EXPECT_FALSE(any_in_list_ci("Wes", {"West"}));
    const std::vector<std::pair<std::uint32_t, RangeRef>> ranges{{0, *parse_range_ref("B2:C3")}};
    // The first number is the sheet index. Row 2, column 2 is C3, the far corner of B2:C3, so the
    // ends of a range belong to it; the same cell on sheet 1 does not match.
    EXPECT_TRUE(cell_in_sheet_ranges(0, 2, 2, ranges));
    EXPECT_FALSE(cell_in_sheet_ranges(1, 2, 2, ranges));
    EXPECT_EQ(ok_or_cmd_error<int>(std::nullopt, CmdError::msg("need it")).error().text(), "need it");
    EXPECT_EQ(*ok_or_cmd_error<int>(3, CmdError::msg("unused")), 3);
}

TEST(CellScans, EmptySheetAndStyleOnlyCells) {
    Workbook wb = new_workbook();
    const RangeRef all{{0, 0}, {kLastRow, kLastCol}};
    EXPECT_FALSE(next_formula_cell(wb.sheet(0), std::nullopt));
    EXPECT_FALSE(any_content(wb.sheet(0), all));
    EXPECT_EQ(count_value_cells(wb.sheet(0)), 0u);
    // This cell is stored but has neither value nor formula. A search for stored cells finds it,
    // while the content check and the value count must pass it by, or formatting alone would make
    // a sheet look filled.
    wb.sheet_mut(0)->cells.set(70, 3, Cell{Value(), nullptr, 5});
    EXPECT_EQ(first_other_cell(wb.sheet(0), all, CellRef{0, 0}), (CellRef{70, 3}));
    EXPECT_FALSE(any_content(wb.sheet(0), all));
    EXPECT_EQ(count_value_cells(wb.sheet(0)), 0u);
}

TEST(CellScans, FormulaWalkCheckboxesAndFitting) {
    Workbook wb = new_workbook();
    Style box = wb.styles.get(0);
    box.num_fmt = make_format_code("checkbox");
    const std::uint32_t box_id = wb.styles.intern(box);
    Style big = wb.styles.get(0);
    big.font.size = 11.5f;
    const std::uint32_t big_id = wb.styles.intern(big);
    Sheet& s = *wb.sheet_mut(0);
    // The formulas are set in reverse on purpose: the walk must go by row, giving row 3 before row
    // 200 even though row 3's formula was stored later and lies further right.
    s.cells.set(200, 1, cell_from_formula(parse_formula_input("=1")));
    s.cells.set(3, 4, cell_from_formula(parse_formula_input("=2")));
    s.cells.set(0, 0, Cell{Value::boolean(false), nullptr, box_id});
    s.cells.set(1, 0, Cell{Value::boolean(true), nullptr, box_id});
    s.cells.set(5, 0, Cell{Value::text("x"), nullptr, big_id});
    s.cells.set(6, 0, Cell{Value::text("y"), nullptr, 0});
    auto first = next_formula_cell(s, std::nullopt);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->at, (CellRef{3, 4}));
    // The search goes on strictly after the given cell; if it included that cell, a caller looping
    // on the result would never end.
    auto second = next_formula_cell(s, first->at);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->at, (CellRef{200, 1}));
    EXPECT_FALSE(next_formula_cell(s, second->at));
    EXPECT_EQ(count_formula_cells(s), 2u);
    // A1 has the checkbox format but holds FALSE, so the format alone does not count as ticked.
    // Adding A2, which holds TRUE, changes the answer.
    EXPECT_FALSE(any_ticked_checkbox(s, wb.styles, *parse_range_ref("A1")));
    EXPECT_TRUE(any_ticked_checkbox(s, wb.styles, *parse_range_ref("A1:A2")));
}

TEST(CellScans, SpillOverlapsNeedMoreThanOneCell) {
    Workbook wb = new_workbook();
    // SEQUENCE(1) fills just its own cell, so it is no spill to collide with even though A1 lies
    // inside A1:B9.
    wb.sheet_mut(0)->cells.set(0, 0, cell_from_formula(parse_formula_input("=SEQUENCE(1)")));
    wb.sheet_mut(0)->cells.set(0, 2, cell_from_formula(parse_formula_input("=SEQUENCE(3)")));
    Engine engine = cmdtest::engine_with(std::move(wb));
    const Sheet& s = engine.active_document()->workbook->sheet(0);
    EXPECT_FALSE(any_spill_overlaps(s, *parse_range_ref("A1:B9")));
    // SEQUENCE(3) in C1 fills C1:C3, so C3:D9 touches its last cell without containing the formula
    // itself.
    EXPECT_TRUE(any_spill_overlaps(s, *parse_range_ref("C3:D9")));
}

TEST(CellObjectMoves, LinesAndCellShifts) {
    Sheet s = new_sheet("S");
    s.comments[CellRef{5, 0}] = Comment{"a", "row 6", {}, false, false, false, {}, std::nullopt, {}, {}};
    s.comments[CellRef{8, 0}] = Comment{"a", "row 9", {}, false, false, false, {}, std::nullopt, {}, {}};
    s.comments[CellRef{2, 0}] = Comment{"a", "row 3", {}, false, false, false, {}, std::nullopt, {}, {}};
    // Deletes three rows from index 4, that is 4 to 6. The note at 5 goes, the one at 8 moves to 8
    // - 3 = 5 and the one at 2 stays. The moved note lands on the key of the deleted one, so the
    // old entry must not survive or block it.
    relocate_cell_objects_by_lines(s, LineShift{EditAxis::Rows, false, 4, 3});
    EXPECT_EQ(s.comments.size(), 2u);
    EXPECT_EQ(s.comments.at(CellRef{5, 0}).text, "row 9");
    EXPECT_EQ(s.comments.at(CellRef{2, 0}).text, "row 3");

    s.hyperlinks[CellRef{0, 2}] = Hyperlink{"c", std::nullopt, false};
    s.hyperlinks[CellRef{0, 1}] = Hyperlink{"b", std::nullopt, false};
    // Two columns go in before index 2: the link at 2 moves to 4, and the link at 1 lies before
    // the insertion and stays.
    relocate_cell_objects_by_lines(s, LineShift{EditAxis::Cols, true, 2, 2});
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 4}).target, "c");
    EXPECT_EQ(s.hyperlinks.at(CellRef{0, 1}).target, "b");

    s.cell_pictures[CellRef{kLastRow - 1, 0}] = std::make_shared<const CellPicture>();
    // Moving five rows down from the last row but one would pass the end of the sheet, so the
    // picture is dropped rather than kept at an invalid key.
    relocate_cell_objects_by_lines(s, LineShift{EditAxis::Rows, true, 0, 5});
    EXPECT_TRUE(s.cell_pictures.empty());

    Sheet notes = new_sheet("N");
    notes.comments[CellRef{1, 1}] = Comment{"a", "deleted", {}, false, false, false, {}, std::nullopt, {}, {}};
    notes.comments[CellRef{5, 1}] = Comment{"a", "below", {}, false, false, false, {}, std::nullopt, {}, {}};
    notes.comments[CellRef{5, 4}] = Comment{"a", "other column", {}, false, false, false, {}, std::nullopt, {}, {}};
    // Deleting B2:C3 with the cells below moving up affects columns B and C alone. The note in B2
    // goes, the one at row 5 of column B rises by the two deleted rows to row 3, and the one in
    // column E stays at row 5.
    relocate_cell_objects_by_shift(notes, DeleteCells{*parse_range_ref("B2:C3"), EditAxis::Rows});
    EXPECT_EQ(notes.comments.size(), 2u);
    EXPECT_EQ(notes.comments.at(CellRef{3, 1}).text, "below");
    EXPECT_EQ(notes.comments.at(CellRef{5, 4}).text, "other column");
}

TEST(CellObjectMoves, ColumnRecordsAndSpans) {
    LineMap cols;
    cols[5] = LineInfo{80.0f, false, 0, false, std::nullopt, true};
    // The record is looked up at 2 + 3 = 5 and returned under its new column 2. It also leaves the
    // map, so asking again finds nothing and one record cannot be placed twice.
    auto taken = take_moved_column_record(2, 3, cols);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->first, 2u);
    EXPECT_EQ(*taken->second.size, 80.0f);
    EXPECT_TRUE(cols.empty());
    EXPECT_FALSE(take_moved_column_record(2, 3, cols));
    // The span holds the first and the last column, both counted from 0 and both included: B is 1
    // and D is 3.
    EXPECT_EQ(range_line_span(*parse_range_ref("B3:D9"), EditAxis::Cols), (std::pair<std::uint32_t, std::uint32_t>{1, 3}));
}

TEST(PrintGeometry, SpansArcsEllipsesAndStrokes) {
    Sheet s = new_sheet("S");
    s.rows[1].hidden = true;
    s.rows[2].hidden = true;
    s.rows[3].size = 30.0f;
    // Both rows are hidden and add nothing, so the result is the starting amount passed last.
    EXPECT_EQ(row_span_sum(s, 1, 2, 5.0), 5.0);
    // Row 0 has the default height of 20, rows 1 and 2 are hidden and row 3 is set to 30: 20 + 0 +
    // 0 + 30 = 50.
    EXPECT_EQ(row_span_sum(s, 0, 3, 0.0), 50.0);
    // A span whose end lies before its start is empty and returns the starting amount, not an
    // error.
    EXPECT_EQ(row_span_sum(s, 3, 2, 7.0), 7.0);

    const float quarter = std::numbers::pi_v<float> / 2;
    // Angle 0 points straight up and angles grow clockwise, with y running down the page: around
    // (10, 10) with radius 5 the quarter arc runs from (10, 5) to (15, 10). Steps 0 to 18 include
    // both ends, hence 19 points.
    const auto arc = arc_points(10, 10, 5, 0, quarter, 18, 0, 18);
    ASSERT_EQ(arc.size(), 19u);
    EXPECT_NEAR(arc.front().x, 10.0f, 1e-5);
    EXPECT_NEAR(arc.front().y, 5.0f, 1e-5);
    EXPECT_NEAR(arc.back().x, 15.0f, 1e-5);
    EXPECT_NEAR(arc.back().y, 10.0f, 1e-5);
    // Giving the steps from high to low walks the same arc backwards. The points must be exactly
    // equal, not just near, so that two outlines meet without a gap.
    EXPECT_EQ(arc_points(10, 10, 5, 0, quarter, 18, 18, 0).front(), arc.back());
    EXPECT_EQ(arc_segment_count(0, 2 * std::numbers::pi_v<float>), 72u);
    // The count is held between 2 and 72: a tiny sweep still gets two segments, and 20 radians,
    // more than three turns, gets no more than a full circle.
    EXPECT_EQ(arc_segment_count(0, 0.001f), 2u);
    EXPECT_EQ(arc_segment_count(0, 20.0f), 72u);

    // With no horizontal radius the ellipse collapses to a vertical line, and x must then be
    // exactly 4 at all 72 points.
    const auto flat = ellipse_points(4, 0, 0, 10, 0, 72);
    ASSERT_EQ(flat.size(), 72u);
    for (const PagePoint& p : flat) EXPECT_EQ(p.x, 4.0f);
    // Points are scaled first and then moved: 1 * 2 + 10 = 12 and 2 * 2 + 20 = 24.
    EXPECT_EQ(place_shape_points({{1, 2}}, 10, 20, 2), (std::vector<PagePoint>{{12, 24}}));
    // Texts are relative to the origin and have one decimal. 9.96 - 10 = -0.04 rounds to zero but
    // keeps its sign, which is why "-0.0" is expected and must not be tidied to "0.0".
    EXPECT_EQ(stroke_point_texts({{12.0, 9.96}, {10.0, 9.96}}, 10.0, 10.0), (std::vector<std::string>{"2.0,-0.0", "0.0,-0.0"}));
}

TEST(PrintGeometry, UncoveredCellsAndNumbers) {
    // B2:C3 reaches outside A1:B2 and just its shared cell B2 counts. What is left comes row by
    // row: B1, then A2.
    EXPECT_EQ(uncovered_cells(*parse_range_ref("A1:B2"), {*parse_range_ref("A1"), *parse_range_ref("B2:C3")}),
              (std::vector<CellRef>{{0, 1}, {1, 0}}));
    Sheet s = new_sheet("S");
    // A text that looks like a number and a boolean are both set here to show that neither counts
    // as one.
    s.cells.set(0, 0, Cell{Value::text("1"), nullptr, 0});
    s.cells.set(0, 1, Cell{Value::boolean(true), nullptr, 0});
    EXPECT_FALSE(range_has_number(s, *parse_range_ref("A1:B1")));
    s.spilled[CellRef{0, 2}] = Value::number(5);  // a spilled value counts
    EXPECT_TRUE(range_has_number(s, *parse_range_ref("C1")));
    EXPECT_FALSE(ranges_hold_number(s, {*parse_range_ref("A1:B1"), *parse_range_ref("D1:D3")}));
    // D4 holds 0, which is still a number. The earlier check stopped at D3 and the later one
    // reaches D4, so a single row decides the answer.
    s.cells.set(3, 3, Cell{Value::number(0), nullptr, 0});
    EXPECT_TRUE(range_has_number(s, *parse_range_ref("A1:D4")));
    EXPECT_TRUE(ranges_hold_number(s, {*parse_range_ref("A1:B1"), *parse_range_ref("D1:D4")}));
    EXPECT_FALSE(ranges_hold_number(s, {}));
}

TEST(Sizing, SpansAndNotices) {
    Sheet s = new_sheet("S");
    s.rows[4].hidden = true;
    // Rows 0 and 1 have the default height of 20 each and the hidden row 4 adds nothing, so the
    // spans total 40.
    EXPECT_EQ(spans_total_height(s, {{0, 1}, {4, 4}}), 40.0);
    // The notice leads an encrypted file's notices; an unencrypted file keeps
    // every notice, even one with the same words.
    const std::string removed(io::kPasswordRemovedNotice);
    EXPECT_EQ(drop_password_notice({removed, "a", "b"}, true), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(drop_password_notice({removed, "a"}, false), (std::vector<std::string>{removed, "a"}));
    EXPECT_EQ(drop_password_notice({}, true), std::vector<std::string>{});
}

TEST(DataRoutines, ListsHeadersAndForecastSeries) {
    // Items are trimmed, and the empty ones left by the trailing commas are dropped instead of
    // becoming blank choices.
    EXPECT_EQ(validation_list_items("a,  b,,"), (std::vector<std::string>{"a", "b"}));
    // The sheet name is passed already quoted and goes into the references as it is. The 24 data
    // rows start under the header in row 1, so they end at row 25.
    const auto series = forecast_chart_series("'My Data'", 1, 4, 24, true);
    ASSERT_EQ(series.size(), 4u);
    EXPECT_EQ(series[0].name, "'My Data'!$B$1");
    EXPECT_EQ(series[0].categories, "'My Data'!$A$2:$A$25");
    EXPECT_EQ(series[0].values, "'My Data'!$B$2:$B$25");
    EXPECT_FALSE(series[1].kind);
    EXPECT_EQ(series[2].kind, ChartKind::Line);
    EXPECT_EQ(series[3].kind, ChartKind::Line);

    Workbook wb = new_workbook();
    Sheet& sh = *wb.sheet_mut(0);
    sh.cells.set(0, 0, Cell{Value::text("Name"), nullptr, 0});
    sh.cells.set(0, 1, Cell{Value::error(CellError::NA), nullptr, 0});
    // Columns 0 to 2 give three texts: an error shows its code, and a cell that was never stored
    // gives an empty text, so positions still line up with the columns.
    EXPECT_EQ(table_header_texts(sh, 0, 0, 2), (std::vector<std::string>{"Name", "#N/A", ""}));
    Table shown;
    shown.range = *parse_range_ref("A1:C5");
    Table hidden = shown;
    hidden.header_row = false;
    // Both tables cover A1:C5, but the one without a header row must add nothing, which leaves one
    // entry: sheet 0, row 0, columns 0 to 2.
    sh.tables = {hidden, shown};
    EXPECT_EQ(table_header_ranges(wb), (std::vector<HeaderRow>{{0, 0, 0, 2}}));
}

TEST(DataRoutines, EditRangesListing) {
    Workbook wb = new_workbook();
    Sheet& sh = *wb.sheet_mut(0);
    sh.edit_ranges.push_back(EditRange{"Open", {*parse_range_ref("A1:B2"), *parse_range_ref("D4")}, std::nullopt, std::nullopt});
    sh.edit_ranges.push_back(EditRange{"Budget", {*parse_range_ref("C1")}, PasswordHash{}, std::nullopt});
    OpenWorkbook doc(std::move(wb), std::nullopt, "Book1");
    const Sheet& s = doc.workbook->sheet(0);
    EXPECT_EQ(kg::dump_compact(edit_ranges_json(s, doc)),
              R"([{"password":false,"range":"A1:B2,D4","title":"Open","unlocked":true},)"
              R"({"password":true,"range":"C1","title":"Budget","unlocked":false}])");
    // The unlock is recorded on the open document, not in the sheet, and is keyed by sheet name
    // and range title. The same sheet therefore lists the range as unlocked from now on.
    doc.unlocked_ranges.emplace_back("Sheet1", "Budget");
    EXPECT_TRUE(edit_ranges_json(s, doc)[1]["unlocked"].get<bool>());
}

TEST(FindMatching, TextsPatternsAndCase) {
    struct Case {
        const char* text;
        const char* what;
        bool match_case;
        bool whole_cell;
        bool found;
    };
    // The tilde makes a wildcard after it literal, so "~*" finds "2*3" but not "23", and before an
    // ordinary character it stands for itself, as in "a~b". At the end of a partial search it
    // behaves as if it escaped a closing star: "a*~" finds "ab*" but not "ab". An empty search
    // matches, and so does "*" on an empty text. Letter case folds beyond ASCII too.
    const Case cases[] = {
        {"abc", "b", false, false, true},       {"abc", "b", false, true, false},
        {"ABC", "abc", false, false, true},     {"ABC", "abc", true, false, false},
        {"abc", "a*c", false, true, true},      {"ac", "a*c", false, true, true},
        {"abcd", "a*c", false, true, false},    {"xabcx", "a*c", false, false, true},
        {"2*3", "~*", false, false, true},      {"23", "~*", false, false, false},
        {"a~b", "a~b", false, false, true},     {"ab*", "a*~", false, false, true},
        {"ab", "a*~", false, false, false},     {"", "*", false, false, true},
        {"abc", "a?c", false, true, true},      {"ac", "a?c", false, true, false},
        {"\xCE\x9F\xCE\xA3", "\xCE\xBF\xCF\x82", false, true, true},  // final sigma
        {"\xC3\x84pfel", "\xC3\xA4p", false, false, true},
        {"abc", "", false, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(find_text_match(c.text, c.what, c.match_case, c.whole_cell), c.found)
            << c.text << " / " << c.what << (c.whole_cell ? " whole" : "");
    }
    EXPECT_TRUE(wildcard_match("a*b", "a~*b"));
    EXPECT_FALSE(wildcard_match("axb", "a~*b"));
    // A matcher that tried each way of sharing 2000 letters among 1000 stars would not finish.
    // This pins that a run of stars stays cheap, with the answer still false because there is no
    // "b".
    EXPECT_FALSE(wildcard_match(std::string(2000, 'a'), std::string(1000, '*') + "b*"));
}

TEST(FindMatching, WalkOverStoredCells) {
    Workbook wb = new_workbook();
    Style styled = wb.styles.get(0);
    styled.font.bold = true;
    const std::uint32_t bold = wb.styles.intern(styled);
    Style hidden = wb.styles.get(0);
    hidden.protection.hidden = true;
    const std::uint32_t hidden_id = wb.styles.intern(hidden);
    Sheet& s = *wb.sheet_mut(0);
    s.cells.set(0, 1, Cell{Value::text("abc"), nullptr, 0});  // B1
    s.cells.set(1, 0, Cell{Value::text("ABC"), nullptr, 0});  // A2
    Cell sum = cell_from_formula(parse_formula_input("=1+1"));
    sum.value = Value::number(2);
    s.cells.set(2, 2, sum);                                   // C3
    s.cells.set(200, 0, Cell{Value(), nullptr, bold});         // A201: a style only
    // Collects all hits by starting each search after the last one. Without moving the position
    // on, the loop would find the first hit for ever.
    auto walk = [&](const Workbook& book, FindOptions options) {
        std::vector<std::string> found;
        std::optional<CellRef> after;
        while (auto m = next_find_match(book, 0, options, after)) {
            found.push_back(cell_ref_to_a1(m->at) + "=" + m->text);
            after = m->at;
        }
        return found;
    };
    // B1 comes before A2, so the walk goes row by row and not down the columns.
    EXPECT_EQ(walk(wb, {"abc", false, false, FindLookIn::formulas}), (std::vector<std::string>{"B1=abc", "A2=ABC"}));
    // The label adds "=" and the matched text is the formula with its own "=", hence the two in a
    // row.
    EXPECT_EQ(walk(wb, {"1+1", false, false, FindLookIn::formulas}), (std::vector<std::string>{"C3==1+1"}));
    // When looking in formulas, a formula cell is searched by its text, and "=1+1" has no 2 in it;
    // its value 2 is found in the values search that follows.
    EXPECT_TRUE(walk(wb, {"2", false, false, FindLookIn::formulas}).empty());
    EXPECT_EQ(walk(wb, {"2", false, false, FindLookIn::values}), (std::vector<std::string>{"C3=2"}));
    EXPECT_EQ(walk(wb, {"*", false, false, FindLookIn::formulas}).size(), 4u);  // the style-only cell too
    EXPECT_FALSE(next_find_match(wb, 0, {"abc", false, false, FindLookIn::formulas}, CellRef{kLastRow, kLastCol}));
    // A new workbook stores no cells, so even "*" finds nothing: the walk visits stored cells, not
    // the blank grid.
    EXPECT_FALSE(next_find_match(new_workbook(), 0, {"*", false, false, FindLookIn::formulas}, std::nullopt));

    // A formula hidden by protection is searched by what it shows.
    Sheet& p = *wb.sheet_mut(0);
    // Hiding takes both parts, protection on the sheet and the hidden flag in the cell's style.
    // The same search for "2" that found nothing above now finds C3.
    p.protection = SheetProtection{};
    p.cells.get_mut(2, 2)->style = hidden_id;
    EXPECT_EQ(walk(wb, {"2", false, false, FindLookIn::formulas}), (std::vector<std::string>{"C3=2"}));
}

// A cell is decided by what it shows in its own number format, also where
// the walk leaves a cell out without formatting it (a General number that
// lacks a character of the search) or compares a text without folding it
// first: each case's answer, and a walk over every case with one search,
// agree with matching the display text itself.
TEST(FindMatching, ShownTextsInTheirFormats) {
    struct Case {
        Value value;
        const char* code;
        const char* what;
        bool match_case;
        bool whole_cell;
        const char* found;  // the matched text; null: no match
    };
    // The expected text is what the cell shows, so the format decides. 45658 is 1 January 2025, a
    // Wednesday, and .75 adds 18 hours. A negative number has no date and shows "########"; 7
    // fails the condition "[>10]" and shows as a plain number; ";;;" hides a text, so nothing can
    // match it.
    const Case cases[] = {
        {Value::number(1e20), "General", "e+", false, false, "1E+20"},
        {Value::number(1e20), "General", "E+2", true, false, "1E+20"},
        {Value::number(1e20), "General", "e+2", true, false, nullptr},
        {Value::number(-0.5), "General", "-0.5", false, true, "-0.5"},
        {Value::number(12345678901234.0), "General", "1.2*e", false, false, "1.23457E+13"},
        {Value::number(2), "General", "?", false, true, "2"},
        {Value::number(2), "General", "~?", false, false, nullptr},
        {Value::number(5), "General", "kg", false, false, nullptr},
        {Value::number(5), "0 \"kg\"", "KG", false, false, "5 kg"},
        {Value::number(45658), "d mmm yyyy", "jan", false, false, "1 Jan 2025"},
        {Value::number(45658), "m/d/yyyy", "1/1/", false, false, "1/1/2025"},
        {Value::number(45658), "m/d/yyyy", "jan", false, false, nullptr},
        {Value::number(45658.75), "yyyy-mm-dd\\Thh:mm", "1t18", false, false, "2025-01-01T18:00"},
        {Value::number(45658.75), "yyyy-mm-dd\\Thh:mm", "1t18", true, false, nullptr},
        {Value::number(45658.75), "h:mm AM/PM", "pm", false, false, "6:00 PM"},
        {Value::number(45658), "dddd", "wed", false, false, "Wednesday"},
        {Value::number(45658), "mmmmm yy", "j 2", false, false, "J 25"},
        {Value::number(-1), "yyyy-mm-dd", "##", false, false, "########"},
        {Value::number(7), "[>10]yyyy", "7", false, true, "7"},
        {Value::number(45658), "yyyy*x", " ", false, false, "2025 "},
        {Value::number(45658), "yyyy\\\xC3\xA9", "\xC3\xA9", false, false, "2025\xC3\xA9"},
        {Value::number(std::numeric_limits<double>::infinity()), "General", "num", false, false, "#NUM!"},
        {Value::text("abc"), "@", "B", false, false, "abc"},
        {Value::text("abc"), "\"x\"@", "xa", false, false, "xabc"},
        {Value::text("abc"), ";;;", "abc", false, false, nullptr},
        {Value::text("ABC"), "General", "abc", false, true, "ABC"},
        {Value::text("ABC"), "General", "abc", true, false, nullptr},
        {Value::text("kilo"), "General", "\xE2\x84\xAA", false, false, "kilo"},  // the Kelvin sign folds to k
        {Value::text("\xC3\x84pfel"), "General", "\xC3\xA4P", false, false, "\xC3\x84pfel"},
        {Value::boolean(true), "0.00", "rue", false, false, "TRUE"},
    };
    Workbook wb = new_workbook();
    Sheet& s = *wb.sheet_mut(0);
    std::uint32_t row = 0;
    // Case n goes into row n of column A, with the number format added to the default style. The
    // loop below counts rows the same way, so the order of the cases ties the two together.
    for (const Case& c : cases) s.cells.set(row++, 0, Cell{c.value, nullptr, wb.styles.with_number_format(0, c.code)});
    row = 0;
    for (const Case& c : cases) {
        const FindOptions options{c.what, c.match_case, c.whole_cell, FindLookIn::formulas};
        // The last argument limits the search to this one cell, so another row that also matches
        // cannot hide a wrong answer here.
        const auto m = next_find_match(wb, 0, options, std::nullopt, nullptr, RangeRef{{row, 0}, {row, 0}});
        EXPECT_EQ(m ? m->text : "(none)", c.found ? c.found : "(none)") << "row " << row << ": " << c.what;
        ++row;
    }
    for (const Case& c : cases) {
        const FindOptions options{c.what, c.match_case, c.whole_cell, FindLookIn::values};
        std::vector<std::string> expected;
        s.cells.for_each([&](std::uint32_t r, std::uint32_t col, const Cell&) {
            // The expected list is built the slow way, by formatting each stored cell and matching
            // its text, so a shortcut in find_all_matches that skips a cell wrongly shows up as a
            // difference. Order counts as well.
            const std::string shown = cell_display_text(wb, 0, r, col);
            if (find_text_match(shown, c.what, c.match_case, c.whole_cell)) expected.push_back(shown);
            return true;
        });
        std::vector<std::string> found;
        for (const FindMatch& m : find_all_matches(wb, 0, options)) found.push_back(m.text);
        EXPECT_EQ(found, expected) << c.what;
    }
}

TEST(DataRoutines, CondFormatRuleListing) {
    CondFormat blanks;
    blanks.ranges = {*parse_range_ref("A1:B2"), *parse_range_ref("D4")};
    blanks.rule.kind = CfRuleKind::Blanks;
    CondFormat scale;
    scale.ranges = {*parse_range_ref("C:C")};
    scale.rule.kind = CfRuleKind::ColorScale;
    // The colour is listed as a decimal number: 0xF8696B is 16279915.
    scale.rule.stops = {{CfValue{}, Color::from_rgb(0xF8696B)}};  // Min
    const kg::Json listed = cf_rules_json({blanks, scale});
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(kg::dump_compact(listed[0]["ranges"]), R"(["A1:B2","D4"])");
    EXPECT_TRUE(listed[0]["rule"]["Blanks"].contains("style"));
    EXPECT_EQ(kg::dump_compact(listed[1]), R"({"ranges":["C:C"],"rule":{"ColorScale":{"stops":[["Min",{"Rgb":16279915}]]}}})");
    // No rules give an empty array rather than null, so a reader can loop over the result without
    // a special case.
    EXPECT_EQ(cf_rules_json({}), kg::Json::array());
}

TEST(DataRoutines, SortKeysOfRows) {
    Workbook wb = new_workbook();
    Style red = wb.styles.get(0);
    red.fill.pattern = FillPattern::Solid;
    red.fill.fg = Color::from_rgb(0xFF0000);
    red.font.color = Color::from_rgb(0x0000FF);
    const std::uint32_t red_id = wb.styles.intern(red);
    Sheet& sh = *wb.sheet_mut(0);
    sh.cells.set(1, 1, Cell{Value::number(3), nullptr, red_id});
    sh.cells.set(2, 1, Cell{Value::text("b"), nullptr, 0});
    sh.rows[3].style = red_id;  // an empty cell takes its row's style
    // The four keys all read column 1. The last spells its kind "CellColor", and as kinds are
    // matched by exact case it gets no colour: its entries stay 0.
    const std::vector<SortKey> keys{{"values", std::nullopt, 1, false},
                                    {"cellColor", std::nullopt, 1, false},
                                    {"fontColor", std::nullopt, 1, true},
                                    {"CellColor", std::nullopt, 1, false}};
    const auto rows = sort_row_keys(wb, 0, keys, 1, 3);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].value.as_number(), 3.0);
    EXPECT_EQ(rows[1][0].value.as_text(), "b");
    EXPECT_TRUE(rows[2][0].value.is_empty());
    // Rows are sheet rows 1 to 3 and columns are the three colour keys. 0xFFFFFFFF marks a cell
    // with no colour of its own; it cannot clash with a real colour, which needs just 24 bits.
    const std::uint32_t colors[3][3] = {{0xFF0000, 0x0000FF, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0}, {0xFF0000, 0x0000FF, 0}};
    for (std::size_t r = 0; r < 3; ++r) {
        // Key 0 sorts by value and has no colour to check, so keys start at 1 and the table column
        // is k - 1.
        for (std::size_t k = 1; k < 4; ++k) EXPECT_EQ(rows[r][k].color, colors[r][k - 1]) << r << "," << k;
    }
    // A first row after the last one gives no rows rather than an error.
    EXPECT_TRUE(sort_row_keys(wb, 0, keys, 4, 3).empty());
}

TEST(DataRoutines, ForecastTimelineDatesStopAtTheFirstFailure) {
    Timeline linear;
    linear.start = 10;
    linear.step = 2;
    linear.last_index = 4;
    // Forecast steps count on from the last known point: step 1 is 10 + 2 * (4 + 1) = 20, then 22
    // and 24.
    EXPECT_EQ(*forecast_timeline_dates(linear, 1, 3), (std::vector<double>{20, 22, 24}));
    Timeline months;  // month ends from January 2024 (month index 2024 * 12)
    months.kind = TimelineKind::MonthEnd;
    months.start = 2024 * 12;
    months.step = 1;
    months.last_index = 0;
    // Month index 24288 + 1 is February 2024, which ends on the 29th in a leap year; the next end
    // is 31 days later. Adding a fixed number of days would miss this.
    EXPECT_EQ(*forecast_timeline_dates(months, 1, 2), (std::vector<double>{45351, 45382}));  // 2024-02-29, 2024-03-31
    Timeline huge = linear;
    huge.start = 0;
    huge.step = 1e308;
    huge.last_index = 0;
    const auto failed = forecast_timeline_dates(huge, 1, 5);
    ASSERT_FALSE(failed.ok());
    // Step 1 gives 1e308, which a double can still hold, but step 2 would be 2e308 and overflows.
    // The error is the number of the first step that failed, and no partial list is returned.
    EXPECT_EQ(failed.error(), 2u);
}

// Which entry of a list rule a value stands for: the one rule behind the
// check of a typed entry and the entry a cell's drop-down opens on.
// The entries a typed list gives (texts), then those a range gives (its
// values as they are).
std::vector<Value> list_rule_entries() {
    // The tests below name entries by their position here, counted from 0: "50%" is 3, 3.25 is 5,
    // "Mid" is 7 and 45300 is 10. Add new entries at the end, or those numbers shift.
    return {Value::text("1.5"),     Value::text("low"),    Value::text("TRUE"),          Value::text("50%"),
            Value::text("1/5/2024"), Value::number(3.25), Value::boolean(false),       Value::text("Mid"),
            Value::error(CellError::NA), Value::text("#DIV/0!"), Value::number(45300)};
}

TEST(ListEntryMatch, TypedEntriesMatchByWhatTheCellWouldHold) {
    const struct {
        const char* typed;
        std::optional<std::size_t> entry;
    } cases[] = {
        // Numbers by value, whatever form they are typed in.
        {"1.5", 0}, {"1.50", 0}, {"1.5e0", 0}, {"1.51", std::nullopt}, {"0.5", 3}, {"50.0%", 3}, {"3.250", 5},
        // Dates by their serial: a typed entry read as a date, a range's number.
        {"2024-01-05", 4}, {"January 5, 2024", 4}, {"1/9/2024", 10},
        // Texts by their bytes, ASCII case aside, not trimmed.
        {"low", 1}, {"LOW", 1}, {"mid", 7}, {"'low", 1}, {" low", std::nullopt}, {"lo", std::nullopt},
        // A text is a text: it matches a typed entry's text, never a number.
        {"'1.5", 0}, {"'3.25", std::nullopt},
        {"true", 2}, {"FALSE", 6},
        // Errors and nothing match nothing, not even an error's own text.
        {"#N/A", std::nullopt}, {"#DIV/0!", std::nullopt}, {"", std::nullopt},
    };
    const std::vector<Value> entries = list_rule_entries();
    for (const auto& c : cases) {
        // The text goes through the same parsing as cell input, so a leading apostrophe forces a
        // text, "50.0%" becomes 0.5 and a date becomes its serial.
        const Value typed = parse_cell_input(c.typed, DateSystem::D1900).value;
        EXPECT_EQ(validation_list_match(entries, typed, DateSystem::D1900), c.entry) << c.typed;
    }
}

TEST(ListEntryMatch, CellValuesMatchWhateverTheyShow) {
    const std::vector<Value> entries = list_rule_entries();
    EXPECT_EQ(validation_list_match(entries, Value::number(1.5), DateSystem::D1900), 0u);
    // 45296 is the serial of 5 January 2024, so a plain number matches the typed entry "1/5/2024".
    EXPECT_EQ(validation_list_match(entries, Value::number(45296), DateSystem::D1900), 4u);
    EXPECT_EQ(validation_list_match(entries, Value::boolean(true), DateSystem::D1900), 2u);
    EXPECT_EQ(validation_list_match(entries, Value(), DateSystem::D1900), std::nullopt);
    // A typed date entry is read by the book's calendar.
    EXPECT_EQ(validation_list_match(entries, Value::number(45296 - 1462), DateSystem::D1904), 4u);
    // The 1904 calendar starts 1462 days later, so 5 January 2024 is 45296 - 1462 = 43834 there.
    // The unshifted 45296 names a day about four years on, which no entry stands for.
    EXPECT_EQ(validation_list_match(entries, Value::number(45296), DateSystem::D1904), std::nullopt);
    // The first entry standing for the value is the one.
    const std::vector<Value> twice = {Value::text("x"), Value::text("2"), Value::number(2)};
    // The text "2" at position 1 already stands for the number 2, so it wins over the true number
    // at position 2.
    EXPECT_EQ(validation_list_match(twice, Value::number(2), DateSystem::D1900), 1u);
}

}  // namespace
}  // namespace kg::sheet
