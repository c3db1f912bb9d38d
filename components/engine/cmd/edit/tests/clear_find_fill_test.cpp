// Clearing, find and replace, flash fill and range.fill, run through
// execute_command.
#include <gtest/gtest.h>

#include "components/engine/cmd/edit/flash_fill.h"
#include "components/model/display/cell_text.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with;
using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;

// Writes straight into the model without a command, so it leaves no undo entry. The tests use it
// to prepare a workbook before an engine is made from it.
void put(Workbook& wb, std::uint32_t row, std::uint32_t col, Value value, std::uint32_t style = 0) {
    Cell cell;
    cell.value = std::move(value);
    cell.style = style;
    wb.sheet_mut(0)->cells.set(row, col, std::move(cell));
}

// Returns null where the first sheet stores no cell, which lets a test tell a removed cell from
// one that is stored but empty.
const Cell* cell_at(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    return engine.active_document()->workbook->sheet(0).cells.get(row, col);
}

// Gives the text as it would be edited, so a formula comes back as `=A1+10` and not as its result.
std::string input_at(const Engine& engine, std::uint32_t row, std::uint32_t col) {
    return cell_input_text_at(engine.active_document()->workbook->sheet(0), row, col);
}

// Writes the texts downwards from `first`, one to a row. The fatal assertion needs a function
// returning void, and it leaves just this helper, not the test that called it.
void set_column(Engine& engine, const std::string& first, const std::vector<std::string>& texts) {
    kg::Json rows = kg::Json::array();
    for (const std::string& t : texts) rows.push_back(kg::Json::array({t}));
    ASSERT_TRUE(execute_command(engine, "range.setValues", kg::Json{{"range", first}, {"values", rows}}).ok());
}

// ---- clear

TEST(Clear, EachKindRemovesItsPart) {
    Workbook wb = new_workbook();
    Style bold = wb.styles.get(0);
    bold.font.bold = true;
    const std::uint32_t bold_id = wb.styles.intern(bold);
    for (std::uint32_t r = 0; r < 5; ++r) {
        // The value tells the position: row times 10 plus column, so B1 holds 1 and E5 holds 44.
        // Every cell is bold, which makes a lost style visible.
        for (std::uint32_t c = 0; c < 5; ++c) put(wb, r, c, Value::number(r * 10 + c), bold_id);
    }
    Sheet& s = *wb.sheet_mut(0);
    s.comments[CellRef{0, 0}] = Comment{"me", "note", {}, false, false, false, {}, std::nullopt, {}, {}};
    s.hyperlinks[CellRef{0, 1}] = Hyperlink{"https://example.com", std::nullopt, true};
    // B2:C3 lies wholly inside the cleared A1:D4, while D4:E5 just overlaps it at D4. The kinds
    // that clear formats are expected to leave one of the two merges.
    s.merges = {RangeRef{{1, 1}, {2, 2}}, RangeRef{{3, 3}, {4, 4}}};

    // The flags say what must survive the command, so a case with all flags true and two merges
    // would be one that changes nothing.
    struct Case {
        const char* id;
        bool value_kept;
        bool style_kept;
        bool comment_kept;
        bool link_kept;
        std::size_t merges_left;
    };
    const Case cases[] = {
        {"edit.clearContents", false, true, true, true, 2},  {"edit.clearAll", false, false, false, false, 1},
        {"edit.clearFormats", true, false, true, true, 1},   {"edit.clearComments", true, true, false, true, 2},
        {"edit.clearHyperlinks", true, true, true, false, 2},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine on the same prepared workbook, so one clearing does not
        // affect the next.
        Engine engine = engine_with(wb);
        const CmdResult r = run(engine, c.id, R"({"range":"A1:D4"})");
        ASSERT_TRUE(r.ok()) << c.id << ": " << error_text(r);
        EXPECT_TRUE(r->is_null());
        const Sheet& now = engine.active_document()->workbook->sheet(0);
        // B1 serves for the value, the style and the hyperlink, while the comment sits on A1; both
        // are inside the cleared range.
        EXPECT_EQ(!value_at(engine, 0, 0, 1).is_empty(), c.value_kept) << c.id;
        EXPECT_EQ(effective_style_id(now, 0, 1) == bold_id, c.style_kept) << c.id;
        EXPECT_EQ(now.comments.contains(CellRef{0, 0}), c.comment_kept) << c.id;
        EXPECT_EQ(now.hyperlinks.contains(CellRef{0, 1}), c.link_kept) << c.id;
        EXPECT_EQ(now.merges.size(), c.merges_left) << c.id;
        // Outside the range nothing changes.
        EXPECT_EQ(value_at(engine, 0, 4, 4).as_number(), 44.0) << c.id;
        // One undo has to bring back everything the command removed. Comparing the whole saved
        // text also catches changes that none of the checks above looks at.
        ASSERT_TRUE(run(engine, "edit.undo").ok());
        EXPECT_EQ(cmdtest::saved_text(engine), io::write_workbook_json(wb).value()) << c.id;
    }
}

TEST(Clear, CheckBoxesAreUncheckedFirstThenRemoved) {
    Workbook wb = new_workbook();
    const std::uint32_t box = wb.styles.with_number_format(0, "checkbox");
    // A1 is checked and A6 is not, and the command gets them as two separate ranges.
    put(wb, 0, 0, Value::boolean(true), box);
    put(wb, 5, 0, Value::boolean(false), box);
    Engine engine = engine_with(wb);
    // The checked box in the first range decides for the second range too.
    ASSERT_TRUE(run(engine, "edit.clearContents", R"({"range":"A1,A6"})").ok());
    // An unchecked box holds false, which is still a value; the boxes and their style remain after
    // the first clear.
    EXPECT_FALSE(value_at(engine, 0, 0, 0).as_bool());
    EXPECT_TRUE(value_at(engine, 0, 5, 0).is_bool());
    EXPECT_EQ(cell_at(engine, 0, 0)->style, box);
    // Now no box in the range is checked, so the same command removes the boxes instead of
    // unchecking them.
    ASSERT_TRUE(run(engine, "edit.clearContents", R"({"range":"A1:A6"})").ok());
    EXPECT_TRUE(value_at(engine, 0, 0, 0).is_empty());
    // The box's style less its format is the default style: nothing is left.
    EXPECT_EQ(cell_at(engine, 5, 0), nullptr);
}

TEST(Clear, OnlyTheUsedRectangleIsVisited) {
    Workbook wb = new_workbook();
    // The used rectangle is C1:D10. Column A does not meet it, so clearing A:A must leave the
    // saved text exactly as it was, while A:XFD covers all of it.
    put(wb, 0, 2, Value::number(1));
    put(wb, 9, 3, Value::number(2));
    Engine engine = engine_with(wb);
    const std::string before = cmdtest::saved_text(engine);
    ASSERT_TRUE(run(engine, "edit.clearAll", R"({"range":"A:A"})").ok());
    EXPECT_EQ(cmdtest::saved_text(engine), before);
    ASSERT_TRUE(run(engine, "edit.clearAll", R"({"range":"A:XFD"})").ok());
    EXPECT_TRUE(engine.active_document()->workbook->sheet(0).cells.empty());
    // Clearing a sheet with no cells succeeds with a null result; just a range that cannot be read
    // is an error.
    Engine empty = engine_with_new_book();
    const CmdResult r = run(empty, "edit.clearContents", R"({"range":"A1:Z99"})");
    ASSERT_TRUE(r.ok());
    EXPECT_TRUE(r->is_null());
    EXPECT_EQ(error_text(run(empty, "edit.clearAll", R"({"range":"A1:??"})")),
              "invalid parameters for `range`: not a range: `A1:??`");
}

// ---- find and replace

Engine find_book() {
    // The grid is abc, ABC, a*c in row 1, then ac, abcd, =1+1, then x, Banana and a blank C3. The
    // counts in the find and replace tests come from it. EXPECT is used because a fatal assertion
    // cannot stand in a function that returns a value.
    Engine engine = engine_with_new_book();
    EXPECT_TRUE(run(engine, "range.setValues",
                    R"({"range":"A1","values":[["abc","ABC","a*c"],["ac","abcd","=1+1"],["x","Banana",null]]})")
                    .ok());
    return engine;
}

TEST(Find, ListsMatchesWithWildcardsCaseAndWholeCell) {
    Engine engine = find_book();
    struct Case {
        const char* args;
        const char* cells;  // the cells found, in order
    };
    // A star also matches nothing, so whole-cell `a*c` takes in `ac`, while `a?c` needs one
    // character between and leaves it out. C2 is found by its formula text `1+1`, and by its
    // result 2 when values are searched. A lone star does not find the blank C3.
    const Case cases[] = {
        {R"({"what":"b"})", "A1 B1 B2 B3"},
        {R"({"what":"b","wholeCell":true})", ""},
        {R"({"what":"abc"})", "A1 B1 B2"},
        {R"({"what":"abc","matchCase":true})", "A1 B2"},
        {R"({"what":"a*c","wholeCell":true})", "A1 B1 C1 A2"},
        {R"({"what":"a*c"})", "A1 B1 C1 A2 B2"},
        {R"({"what":"~*"})", "C1"},
        {R"({"what":"a?c","wholeCell":true})", "A1 B1 C1"},
        {R"({"what":"1+1"})", "C2"},
        {R"({"what":"2","lookIn":"values"})", "C2"},
        {R"({"what":"2"})", ""},
        {R"({"what":"c","byColumns":true})", "A1 A2 B1 B2 C1"},
        {R"({"what":"*","matchCase":"yes"})", "A1 B1 C1 A2 B2 C2 A3 B3"},
    };
    for (const Case& c : cases) {
        kg::Json args = cmdtest::args_of(c.args);
        // Asks for the list of matches, so the cases share one engine without depending on where
        // the active cell stands.
        args["all"] = true;
        const CmdResult r = execute_command(engine, "edit.find", args);
        std::string cells;
        if (r.ok()) {
            for (const kg::Json& m : (*r)["results"]) cells += (cells.empty() ? "" : " ") + m["cell"].get<std::string>();
            EXPECT_EQ((*r)["count"], (*r)["results"].size());
        } else {
            // Having no match is reported as an error, not as an empty list; `cells` then stays
            // empty, as those cases expect.
            EXPECT_EQ(error_text(r), "We couldn't find what you were looking for: " + args["what"].get<std::string>());
        }
        EXPECT_EQ(cells, c.cells) << c.args;
    }
    // An empty search text is refused in the same way as an absent one.
    EXPECT_EQ(error_text(run(engine, "edit.find", R"({"what":""})")), "invalid parameters for `edit.find`: missing `what`");
    EXPECT_EQ(error_text(run(engine, "edit.replace", "{}")), "invalid parameters for `edit.replace`: missing `what`");
}

TEST(Find, NextModeStepsWrapsAndCrossesSheets) {
    Engine engine = find_book();
    const CmdResult first = run(engine, "edit.find", R"({"what":"abc"})");
    ASSERT_TRUE(first.ok()) << error_text(first);
    // The search begins after the active cell, so abc in A1 is passed over and B1 comes first,
    // then B2, and the third call wraps round to A1. The count stays 3 throughout.
    EXPECT_EQ(kg::dump_compact(*first), R"({"cell":"B1","count":3,"sheet":0,"value":"ABC"})");
    EXPECT_EQ(kg::dump_compact(*run(engine, "edit.find", R"({"what":"abc"})")), R"({"cell":"B2","count":3,"sheet":0,"value":"abcd"})");
    EXPECT_EQ(kg::dump_compact(*run(engine, "edit.find", R"({"what":"abc"})")), R"({"cell":"A1","count":3,"sheet":0,"value":"abc"})");
    // The engine keeps the arguments of the last find, and the three searches add nothing to the
    // undo list.
    EXPECT_EQ(engine.last_find, cmdtest::args_of(R"({"what":"abc"})"));
    EXPECT_TRUE(engine.active_document()->undo.size() == 1);  // only the setValues
}

// Find Next goes where the list of every match says: the first match after
// the active cell on the active sheet in the search order, else the first
// on a later sheet in scope, else the first of the list; its count is the
// list's. It holds from every start (the first press counts the matches;
// the presses after it on the same book look only for the next one), by
// rows and by columns, within the sheet or the workbook, whatever the case,
// whole-cell and look-in options, hidden rows included.
TEST(Find, NextModeGoesWhereTheListOfMatchesSays) {
    Engine engine = engine_with_new_book();
    const char* sheets[][2] = {
        {"Sheet1", R"([["apple",null,"=\"pine\"&\"apple\"","x"],[null,"Apple","apple pie",null],)"
                   R"(["crab apple",null,null,"APPLE"],[null,"=1+1",null,"apple"]])"},
        {"Two", R"([[null,"apple"],["APPLE",null,"pineapple"],[null,null,"applesauce"]])"},
        {"Three", R"([["pear"]])"},
    };
    // The new book already has its first sheet, so just the second and third are inserted. Each is
    // activated before its values are written, because the range carries no sheet name.
    for (std::size_t i = 0; i < std::size(sheets); ++i) {
        if (i > 0) {
            ASSERT_TRUE(execute_command(engine, "home.insertSheet", kg::Json{{"name", sheets[i][0]}}).ok());
        }
        ASSERT_TRUE(execute_command(engine, "sheet.activate", kg::Json{{"sheet", sheets[i][0]}}).ok());
        ASSERT_TRUE(execute_command(engine, "range.setValues",
                                    kg::Json{{"range", "A1"}, {"values", cmdtest::args_of(sheets[i][1])}})
                        .ok());
    }
    // The loop above leaves the last sheet active, so Sheet1 has to be activated before its row is
    // hidden. Row 3 holds two of the matches, which must still be found.
    ASSERT_TRUE(run(engine, "sheet.activate", R"({"sheet":"Sheet1"})").ok());
    ASSERT_TRUE(run(engine, "home.hideRows", R"({"rows":"3:3"})").ok());
    // The list names its sheets while Find Next answers with an index, so names are turned into
    // indexes before the two are compared.
    const auto sheet_index = [&](const std::string& name) {
        const Workbook& wb = *engine.active_document()->workbook;
        for (std::uint32_t i = 0; i < wb.sheet_count(); ++i)
            if (wb.sheet(i).name == name) return i;
        return UINT32_MAX;
    };
    const char* searches[] = {
        R"({"what":"apple"})",
        R"({"what":"apple","byColumns":true})",
        R"({"what":"apple","within":"workbook"})",
        R"({"what":"apple","within":"workbook","byColumns":true})",
        R"({"what":"Apple","matchCase":true,"within":"workbook"})",
        R"({"what":"apple","wholeCell":true,"within":"workbook","byColumns":true})",
        R"({"what":"pine*","lookIn":"values","within":"workbook"})",
        R"({"what":"pine"})",
        R"({"what":"?","wholeCell":true,"within":"workbook"})",
        R"({"what":"zzz","within":"workbook"})",
    };
    for (const char* search : searches) {
        SCOPED_TRACE(search);
        const kg::Json args = cmdtest::args_of(search);
        const bool by_columns = args.value("byColumns", false);
        kg::Json list_args = args;
        list_args["all"] = true;
        CmdResult listed = kg::Json();  // over the sheets in scope from the start's sheet
        // Where the list says Find Next goes from the active cell, as its answer.
        const auto expected_from = [&](std::uint32_t sheet, CellRef active) -> std::string {
            // When the list finds nothing, Find Next has to fail with the same text.
            if (!listed.ok()) return error_text(listed);
            const kg::Json& results = (*listed)["results"];
            // Starts with the first match, which remains the answer when no later one is found;
            // this is the wrap to the start of the list.
            const kg::Json* next = &results.front();
            for (const kg::Json& m : results) {
                const std::uint32_t s = sheet_index(m["sheet"].get<std::string>());
                const CellRef at = *parse_cell_ref(m["cell"].get<std::string>());
                // From B2, C2 and A3 come after by rows, while B3 and C1 come after by columns.
                // The active cell itself does not count as after.
                const bool after = by_columns ? at.col > active.col || (at.col == active.col && at.row > active.row)
                                              : at.row > active.row || (at.row == active.row && at.col > active.col);
                // The first entry that qualifies is taken, so this relies on the list being in
                // search order with its sheets in rising order.
                if (s > sheet || (s == sheet && after)) {
                    next = &m;
                    break;
                }
            }
            return kg::dump_compact(kg::Json{{"cell", (*next)["cell"]},
                                             {"count", results.size()},
                                             {"sheet", sheet_index((*next)["sheet"].get<std::string>())},
                                             {"value", (*next)["value"]}});
        };
        // Returns the answer or the error as text, in the same form as expected_from, so that one
        // comparison covers both outcomes.
        const auto find_next = [&]() {
            const CmdResult r = execute_command(engine, "edit.find", args);
            return r.ok() ? kg::dump_compact(*r) : error_text(r);
        };
        const auto where = [&]() {
            const OpenWorkbook& doc = *engine.active_document();
            return std::pair(doc.workbook->active_sheet, doc.selection.active_cell);
        };
        // Three sheets with 25 starts each are tried for every search. The data fills at most four
        // rows and four columns, so the fifth row and column give starts beyond it.
        for (std::uint32_t sheet = 0; sheet < 3; ++sheet) {
            for (std::uint32_t row = 0; row < 5; ++row) {
                for (std::uint32_t col = 0; col < 5; ++col) {
                    const CellRef start{row, col};
                    SCOPED_TRACE("from sheet " + std::to_string(sheet) + " " + cell_ref_to_a1(start));
                    // Another search first: this one starts afresh.
                    (void)run(engine, "edit.find", R"({"what":"no such text"})");
                    ASSERT_TRUE(execute_command(engine, "sheet.activate", kg::Json{{"sheet", sheet}}).ok());
                    // The list depends on the active sheet when the search stays within one, so it
                    // is taken again after each activation. The start cell is selected afterwards,
                    // just before the first press.
                    listed = execute_command(engine, "edit.find", list_args);
                    ASSERT_TRUE(execute_command(engine, "selection.set", kg::Json{{"cell", cell_ref_to_a1(start)}}).ok());
                    EXPECT_EQ(find_next(), expected_from(sheet, start));
                    if (!listed.ok()) continue;
                    // The presses after it, through the whole list and round.
                    for (std::size_t press = 0; press <= (*listed)["count"].get<std::size_t>(); ++press) {
                        // The position is read before the press, because each press moves the
                        // active cell and so sets the start of the next one. There is one press
                        // more than there are matches, which forces a wrap.
                        const auto [s, at] = where();
                        EXPECT_EQ(find_next(), expected_from(s, at)) << "press " << press;
                    }
                    // From the start again on the same sheet, the count kept.
                    if (where().first != sheet) continue;
                    // Selecting a cell does not go back to another sheet here, so this part runs
                    // just when the last press ended on the starting sheet.
                    ASSERT_TRUE(execute_command(engine, "selection.set", kg::Json{{"cell", cell_ref_to_a1(start)}}).ok());
                    EXPECT_EQ(find_next(), expected_from(sheet, start));
                }
            }
        }
    }
}

TEST(Replace, RewritesTextFormulasAndStyles) {
    Engine engine = find_book();
    const CmdResult r = run(engine, "edit.replace", R"({"what":"a","with":"x"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    // Six cells contain an a in either case. Banana counts once although all three of its letters
    // are replaced, so the number is of cells and not of occurrences.
    EXPECT_EQ((*r)["replaced"], 6);
    EXPECT_EQ(input_at(engine, 2, 1), "Bxnxnx");
    EXPECT_EQ(input_at(engine, 0, 1), "xBC");
    ASSERT_TRUE(run(engine, "edit.undo").ok());

    // abc and ABC both match as whole cells. An empty replacement leaves nothing to store, so A1
    // is removed and cell_at returns null.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"abc","with":"","wholeCell":true})"))["replaced"], 2);
    EXPECT_EQ(cell_at(engine, 0, 0), nullptr);
    ASSERT_TRUE(run(engine, "edit.undo").ok());

    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"D1","input":"=A1&1"})").ok());
    // D1 holds `=A1&1` and C2 holds `=1+1`; both are rewritten in their formula text, the row
    // number of the reference included, giving `=A2&2` and `=2+2`.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"1","with":"2","matchCase":true})"))["replaced"], 2);
    EXPECT_EQ(input_at(engine, 0, 3), "=A2&2");
    EXPECT_EQ(input_at(engine, 1, 2), "=2+2");
    // A replacement that breaks the formula keeps the text as typed, unstyled;
    // missing closing parentheses are not completed as when typing.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"2+2","with":"+"})"))["replaced"], 1);
    EXPECT_EQ(value_at(engine, 0, 1, 2).as_text(), "=+");
    EXPECT_EQ(cell_at(engine, 1, 2)->style, 0u);
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"A2","with":"(A2","matchCase":true})"))["replaced"], 1);
    EXPECT_EQ(value_at(engine, 0, 0, 3).as_text(), "=(A2&2");
    // The text begins with an equals sign, but the cell holds plain text and has no formula.
    EXPECT_FALSE(cell_at(engine, 0, 3)->formula);
    Engine lone = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(lone, "cell.set", R"({"cell":"A2","input":"=A1"})").ok());
    EXPECT_EQ((*run(lone, "edit.replace", R"({"what":"A","with":"("})"))["replaced"], 1);
    EXPECT_EQ(value_at(lone, 0, 1, 0).as_text(), "=(1");

    // all false touches the active cell only.
    engine.active_document()->selection = Selection::one_cell(CellRef{2, 1});
    // B3 is the active cell. With `all` false it is the one cell rewritten, even though the scope
    // given is the workbook.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"b","with":"Q","all":false,"within":"workbook"})"))["replaced"], 1);
    EXPECT_EQ(input_at(engine, 2, 1), "Qanana");
    // Replacing nothing is a success with a count of 0, unlike a find without matches.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"zzz","with":"Q","all":false})"))["replaced"], 0);
}

// Replace reads each cell's input text, as Find does in its formulas: a
// filled column's copies by their own moved formula (the copies of two
// columns met in turn), a number by its General text and never by what its
// format shows; a rewritten number keeps its style.
TEST(Replace, InputTextsOfFilledColumnsAndNumbers) {
    Workbook wb = new_workbook();
    // A1:A5 hold 1 to 5, and the results checked further down come from these.
    for (std::uint32_t r = 0; r < 5; ++r) put(wb, r, 0, Value::number(r + 1.0));
    wb.sheet_mut(0)->cells.set(0, 1, cell_from_formula(parse_formula_input("=A1*2+$A$5")));
    wb.sheet_mut(0)->cells.set(0, 2, cell_from_formula(parse_formula_input("=A1+10")));
    const std::uint32_t percent = wb.styles.with_number_format(0, "0%");
    const std::uint32_t thousands = wb.styles.with_number_format(0, "#,##0");
    put(wb, 5, 0, Value::number(0.25), percent);     // A6 shows 25%
    put(wb, 6, 0, Value::number(1500), thousands);   // A7 shows 1,500
    put(wb, 7, 0, Value::number(1e20));              // A8 is 1E+20
    Engine engine = engine_with(wb);
    ASSERT_TRUE(run(engine, "edit.fillDown", R"({"range":"B1:C5"})").ok());
    // Tells whether a cell takes its formula from a shared one instead of holding its own. The
    // assertion below makes sure that B3 and C3 are such copies, since the rest of the test is
    // about them.
    const auto follows = [&](std::uint32_t row, std::uint32_t col) {
        return cell_at(engine, row, col)->formula && cell_at(engine, row, col)->formula->follows_shared();
    };
    ASSERT_TRUE(follows(2, 1) && follows(2, 2));

    const CmdResult found = run(engine, "edit.find", R"({"what":"a3","all":true})");
    ASSERT_TRUE(found.ok()) << error_text(found);
    // B3 and C3 are the two copies whose own text contains A3, found in row order. The absolute
    // $A$5 stays the same in every copy and does not match.
    EXPECT_EQ((*found)["results"][0]["value"], "=A3*2+$A$5");
    EXPECT_EQ((*found)["results"][1]["value"], "=A3+10");
    EXPECT_EQ((*found)["count"], 2);

    struct Step {
        const char* args;
        int replaced;
        std::uint32_t row, col;
        const char* input;  // the cell's input text after the step
    };
    // The copies rewritten recalculate; undone, they are the filled copies
    // again, with their values.
    ASSERT_EQ((*run(engine, "edit.replace", R"({"what":"+10","with":"-10"})"))["replaced"], 5);
    EXPECT_EQ(input_at(engine, 2, 2), "=A3-10");
    // C3 was 3 + 10 and becomes 3 - 10, so -7 shows that the rewritten copy was recalculated. Undo
    // brings back 13, and redo gives 5 - 10 = -5 in C5.
    EXPECT_EQ(value_at(engine, 0, 2, 2).as_number(), -7);
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(input_at(engine, 2, 2), "=A3+10");
    EXPECT_EQ(value_at(engine, 0, 2, 2).as_number(), 13);
    // Undo must restore the sharing as well as the text; C3 was rewritten by the replacement and
    // B4 was not.
    EXPECT_TRUE(follows(2, 2) && follows(3, 1));
    ASSERT_TRUE(run(engine, "edit.redo").ok());
    EXPECT_EQ(input_at(engine, 4, 2), "=A5-10");
    EXPECT_EQ(value_at(engine, 0, 4, 2).as_number(), -5);

    // The steps run in order on one engine, so each starts from what the last one left. The
    // percent sign and the comma exist just in the displayed text and match nothing. `e+` finds
    // the E+ of 1E+20 because case is ignored, and `$a$5` fails with matchCase but then matches
    // all five formulas of column B.
    const Step steps[] = {
        {R"({"what":"%","with":"x"})", 0, 5, 0, "0.25"},
        {R"({"what":",","with":"x"})", 0, 6, 0, "1500"},
        {R"({"what":"25","with":"75"})", 1, 5, 0, "0.75"},
        {R"({"what":"e+","with":"E-"})", 1, 7, 0, "1E-20"},
        {R"({"what":"1500","with":"7","wholeCell":true})", 1, 6, 0, "7"},
        {R"({"what":"$a$5","with":"$A$4","matchCase":true})", 0, 3, 1, "=A4*2+$A$5"},
        {R"({"what":"$a$5","with":"$A$4"})", 5, 3, 1, "=A4*2+$A$4"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.args);
        const CmdResult r = run(engine, "edit.replace", step.args);
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["replaced"], step.replaced);
        EXPECT_EQ(input_at(engine, step.row, step.col), step.input);
    }
    // B5 is now `=A5*2+$A$4`, which is 5 * 2 + 4 = 14.
    EXPECT_EQ(value_at(engine, 0, 4, 1).as_number(), 14);
    EXPECT_EQ(cell_at(engine, 5, 0)->style, percent);
    // A6 went from 0.25 to 0.75 and kept its percent style, so it shows 75%. A8, now 1E-20, was
    // read back as a number and not as text.
    EXPECT_EQ(cell_formatted_text(*engine.active_document()->workbook, 0, 5, 0), "75%");
    EXPECT_TRUE(value_at(engine, 0, 7, 0).is_number());
}

// A pattern matched inside a cell replaces nothing there and is not counted;
// its literal occurrences still are.
TEST(Replace, PatternsInsideCellsReplaceOnlyLiteralText) {
    Engine engine = find_book();
    const std::string before = cmdtest::saved_text(engine);
    // `a?c` matches inside several cells, but no cell contains those three characters literally,
    // so nothing changes.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"a?c","with":"x"})"))["replaced"], 0);
    EXPECT_EQ(cmdtest::saved_text(engine), before);
    // C1 is the one cell that contains `a*c` literally. It becomes x, which leaves A1, B1 and A2
    // for the whole-cell search after it, and so the count of 3.
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"a*c","with":"x"})"))["replaced"], 1);
    EXPECT_EQ(input_at(engine, 0, 2), "x");
    EXPECT_EQ((*run(engine, "edit.replace", R"({"what":"a*c","with":"x","wholeCell":true})"))["replaced"], 3);
}

TEST(Replace, WildcardsAreLinearInTheText) {
    Workbook wb = new_workbook();
    // The text has no b, so the pattern must fail. A matcher that retried every way of sharing
    // 30,000 letters among the stars would take far too long to finish; the test measures no time
    // and just checks the result.
    put(wb, 0, 0, Value::text(std::string(30000, 'a')));
    Engine engine = engine_with(wb);
    const CmdResult r = run(engine, "edit.find", R"({"what":"*a*a*a*a*a*a*a*a*b","all":true})");
    EXPECT_EQ(error_text(r), "We couldn't find what you were looking for: *a*a*a*a*a*a*a*a*b");
}

// ---- flash fill

TEST(FlashFill, FillsByExample) {
    // `typed` is what column B holds before the command and `expected` what it holds after it. A
    // `filled` of -1 means that the command must refuse.
    struct Case {
        std::vector<std::string> sources;
        std::vector<std::string> typed;  // "" = blank
        std::vector<std::string> expected;
        int filled;
    };
    // With `cd` and `gh` typed both the second and the last word fit, and the third row shows that
    // the second is used: `kl`, not `mn`. In the row with `b` and `e` the second word fails on `c
    // d e`, so the last word is used. The 1234.5 row shows that a full stop separates words too.
    const Case cases[] = {
        {{"John Smith", "Ann Lee", "Bob Stone"}, {"Smith", "", ""}, {"Smith", "Lee", "Stone"}, 2},
        {{"john smith", "ann lee"}, {"J. Smith", ""}, {"J. Smith", "A. Lee"}, 1},
        {{"ab cd", "ef gh", "ij kl mn"}, {"cd", "gh", ""}, {"cd", "gh", "kl"}, 1},
        {{"smith", "lee"}, {"Dr. SMITH", ""}, {"Dr. SMITH", "Dr. LEE"}, 1},
        {{"1234.5", "77.25"}, {"5", ""}, {"5", "25"}, 1},
        {{"a b", "c d e", "f g h i"}, {"b", "e", ""}, {"b", "e", "i"}, 1},  // words counted from the last
        {{"a b c", "d"}, {"b", ""}, {"b", ""}, -1},                 // no word 1 and no word -2: nothing written
    };
    for (const Case& c : cases) {
        Engine engine = engine_with_new_book();
        set_column(engine, "A1", c.sources);
        for (std::size_t i = 0; i < c.typed.size(); ++i) {
            // Blank entries are skipped, so those cells stay empty and are the ones to be filled.
            if (c.typed[i].empty()) continue;
            ASSERT_TRUE(execute_command(engine, "cell.set",
                                        kg::Json{{"cell", "B" + std::to_string(i + 1)}, {"input", c.typed[i]}})
                            .ok());
        }
        const CmdResult r = run(engine, "edit.flashFill", R"({"range":"B2"})");
        // The refused case still goes on to the loop below, which checks that column B is
        // unchanged.
        if (c.filled < 0) {
            EXPECT_EQ(error_text(r), "We looked at all the data next to your selection and didn't see a pattern for "
                                     "filling in values for you.");
        } else {
            ASSERT_TRUE(r.ok()) << c.sources[0] << ": " << error_text(r);
            EXPECT_EQ((*r)["filled"], c.filled) << c.sources[0];
        }
        for (std::size_t i = 0; i < c.expected.size(); ++i) {
            // The display text is compared because an entry such as 5 may be held as a number and
            // not as text.
            EXPECT_EQ(value_display_text(value_at(engine, 0, static_cast<std::uint32_t>(i), 1)), c.expected[i])
                << c.sources[0] << " row " << i;
        }
    }
}

TEST(FlashFill, BlockStyleAndRefusals) {
    Engine engine = engine_with_new_book();
    // The empty text in A3 ends the block. From B2 just row 2 is filled, and B4 stays empty
    // although A4 has text with a second word.
    set_column(engine, "A1", {"a x", "b y", "", "c z"});
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"B1","input":"x"})").ok());
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A5","values":[[7]]})").ok());
    const CmdResult r = run(engine, "edit.flashFill", R"({"range":"B2"})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ((*r)["filled"], 1);
    EXPECT_EQ(value_at(engine, 0, 1, 1).as_text(), "y");
    EXPECT_TRUE(value_at(engine, 0, 3, 1).is_empty());  // beyond the empty source cell
    const std::string expected_message =
        "We looked at all the data next to your selection and didn't see a pattern for filling in values for you.";
    // A1 has no column to its left, and the column to the left of D1 is empty; both are refused
    // with the message used when no pattern is found.
    EXPECT_EQ(error_text(run(engine, "edit.flashFill", R"({"range":"A1"})")), expected_message);
    EXPECT_EQ(error_text(run(engine, "edit.flashFill", R"({"range":"D1"})")), expected_message);
}

// ---- range.fill and edit.beginEdit

TEST(RangeFill, FormulasFollowEachCellAndSizeIsCapped) {
    Engine engine = engine_with_new_book();
    // The input is read as if typed in the active cell, C3. `=A1` stays as it is there, becomes
    // `=B1` one column to the right and `=A2` one row down.
    engine.active_document()->selection = Selection::one_cell(CellRef{2, 2});
    ASSERT_TRUE(run(engine, "range.fill", R"({"range":"C3:D4","input":"=A1"})").ok());
    EXPECT_EQ(input_at(engine, 2, 2), "=A1");
    EXPECT_EQ(input_at(engine, 2, 3), "=B1");
    EXPECT_EQ(input_at(engine, 3, 2), "=A2");
    EXPECT_EQ(input_at(engine, 3, 3), "=B2");
    const SharedWorkbook before = engine.active_document()->workbook;
    // The second range alone has 1,000,001 rows by 2 columns, which is 2,000,002 cells. The
    // command refuses the whole list, so the small first range is not written either.
    EXPECT_EQ(error_text(run(engine, "range.fill", R"({"range":"A1,A1:B1000001","input":"1"})")),
              "invalid parameters for `range.fill`: range too large");
    EXPECT_EQ(engine.active_document()->workbook, before);
    const CmdResult begin = run(engine, "edit.beginEdit");
    ASSERT_TRUE(begin.ok());
    EXPECT_TRUE(begin->is_null());
    // The command edits nothing itself: it leaves one request for the user interface, with no text
    // to start the edit from.
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].kind, UiRequest::Kind::BeginEdit);
    EXPECT_FALSE(engine.ui_requests[0].edit_text);
}

TEST(FlashFill, FirstProgramMatchingExamples) {
    // Builds a program step that takes one word. Indexes count from 0, and negative ones count
    // back from the last word.
    const auto word = [](std::int32_t index, CaseMode mode = CaseMode::AsIs) {
        return FlashFillStep{FlashFillStep::Kind::Word, "", index, mode};
    };
    const FlashFillProgram second{word(1)};    // the second word
    const FlashFillProgram last{word(-1)};     // the last word
    const FlashFillProgram upper{word(0, CaseMode::Upper)};
    using Examples = std::vector<FlashFillExample>;
    struct Case { Examples examples; std::optional<FlashFillProgram> expected; };
    // The candidates are tried in the order second, last. Both fit `a b` to `b`, so the earlier
    // one wins in the first case. With no examples nothing can fail, and the first candidate is
    // returned.
    const Case cases[] = {
        {{{"a b", "b"}, {"c d", "d"}}, second},
        {{{"a b", "b"}, {"c d e", "e"}}, last},        // the first candidate fails on the second example
        {{{"a b", "b"}, {"c", "c"}}, last},            // no second word: no text, so it fails
        {{{"a b", "B"}}, std::nullopt},                // output differs in a byte
        {{}, second},
    };
    for (const Case& c : cases) {
        const auto found = first_program_matching_examples({second, last}, c.examples);
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (found) {
            EXPECT_EQ(*found, *c.expected);
        }
    }
    // With no candidates there is nothing to return, whatever the examples are. The line after it
    // runs a program directly, to check the first word and the upper-case mode.
    EXPECT_EQ(first_program_matching_examples({}, {{"a", "a"}}), std::nullopt);
    EXPECT_EQ(apply_flash_fill_program(upper, "ab cd"), "AB");
}

}  // namespace
}  // namespace kg::sheet
