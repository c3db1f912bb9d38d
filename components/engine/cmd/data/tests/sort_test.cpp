// Sorting lists: key reading, header guess, the value order, case, custom
// lists, colours, column orientation, what moves with the lines, and the
// refusals.
#include <gtest/gtest.h>

#include <algorithm>

#include "components/engine/cmd/data/tests/data_fixture.h"
#include "components/engine/cmd/support/data/data_routines.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet {
namespace {

using namespace datatest;

TEST(DataSort, MixedValuesAscendingAndDescending) {
    const std::string rows = R"([["Key"],[2],["b"],[true],["#N/A"],[null],["A"],[false],[1]])";
    Engine up = book_with(rows);
    const CmdResult r = run(up, "data.sort", R"({"range":"A1:A9","keys":[{"column":"A"}]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(r->dump(), R"({"sorted":"A2:A9"})");
    EXPECT_EQ(column_texts(up, 0, 1, 8), (Texts{"1", "2", "A", "b", "FALSE", "TRUE", "#N/A", ""}));

    Engine down = book_with(rows);
    ASSERT_TRUE(run(down, "data.sort", R"({"range":"A1:A9","keys":[{"column":0,"order":"desc"}]})").ok());
    EXPECT_EQ(column_texts(down, 0, 1, 8), (Texts{"#N/A", "TRUE", "FALSE", "b", "A", "2", "1", ""}));
}

// On a protected sheet the list commands follow the protection's
// allowances: sorting needs "sort" and unlocked cells, filtering needs
// "autofilter", and an AutoFilter is never turned on or off.
TEST(DataSort, ProtectedSheetsHonourTheirAllowances) {
    constexpr const char* kProtected = "The cell or chart you're trying to change is on a protected sheet.";
    struct Case {
        const char* protect;  // review.protectSheet arguments
        bool unlocked;        // the list's cells unlocked first
        const char* command;
        const char* args;
        const char* error;  // nullptr: allowed
    };
    const Case cases[] = {
        {"{}", true, "data.sort", R"({"range":"A1:A4","keys":[{"column":"A"}]})", kProtected},
        {R"({"sort":true})", true, "data.sort", R"({"range":"A1:A4","keys":[{"column":"A"}]})", nullptr},
        {R"({"sort":true})", true, "data.sortDescending", R"({"range":"A1:A4"})", nullptr},
        {"{}", true, "data.sortAscending", R"({"range":"A1:A4"})", kProtected},
        {R"({"sort":true})", false, "data.sort", R"({"range":"A1:A4","keys":[{"column":"A"}]})", kProtected},
        {"{}", true, "data.filterBy", R"({"column":"A","values":["b"]})", kProtected},
        {R"({"autofilter":true})", true, "data.filterBy", R"({"column":"A","values":["b"]})", nullptr},
        {R"({"autofilter":true})", true, "data.clearFilter", "{}", nullptr},
        {"{}", true, "data.reapply", "{}", kProtected},
        {R"({"autofilter":true})", true, "data.filter", "{}", kProtected},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.protect) + " " + c.command);
        Engine engine = book_with(R"([["Key"],["c"],["a"],["b"]])");
        ASSERT_TRUE(run(engine, "data.filter", R"({"range":"A1:A4"})").ok());
        if (c.unlocked) {
            ASSERT_TRUE(run(engine, "home.lockCell", R"({"range":"A1:A4","on":false})").ok());
        }
        ASSERT_TRUE(run(engine, "review.protectSheet", c.protect).ok());
        const std::string before = cmdtest::saved_text(engine);
        const CmdResult r = run(engine, c.command, c.args);
        if (c.error == nullptr) {
            EXPECT_TRUE(r.ok()) << error_text(r);
        } else {
            EXPECT_EQ(error_text(r), c.error);
            EXPECT_EQ(cmdtest::saved_text(engine), before);
        }
    }
}

TEST(DataSort, MultipleKeysCaseAndCustomList) {
    Engine engine = book_with(R"([["Region","Size","N"],["east","Low",1],["West","High",2],["East","High",3],["west","Medium",4]])");
    const CmdResult r = run(engine, "data.sort",
                            R"({"range":"A1:C5","keys":[{"column":"A"},{"column":"b","customList":["High","Medium","Low"]}]})");
    ASSERT_TRUE(r.ok()) << error_text(r);
    EXPECT_EQ(column_texts(engine, 2, 1, 4), (Texts{"3", "1", "2", "4"}));

    Engine cased = book_with(R"([["W"],["Apple"],["aB"],["apple"],["ab"]])");
    ASSERT_TRUE(run(cased, "data.sort", R"({"range":"A1:A5","header":true,"matchCase":true,"keys":[{"column":"A"}]})").ok());
    EXPECT_EQ(column_texts(cased, 0, 1, 4), (Texts{"ab", "aB", "apple", "Apple"}));
}

TEST(DataSort, HeaderGuess) {
    struct Case {
        const char* rows;
        bool header;
    };
    const Case cases[] = {
        {R"([["Name"],[3],[1]])", true},    // text over a number
        {R"([["b"],["a"],["c"]])", false},  // texts only
        {R"([[3],[1],[2]])", false},
    };
    for (const Case& c : cases) {
        Engine engine = book_with(c.rows);
        const CmdResult r = run(engine, "data.sortAscending", R"({"range":"A1:A3"})");
        ASSERT_TRUE(r.ok()) << error_text(r);
        EXPECT_EQ((*r)["sorted"], c.header ? "A2:A3" : "A1:A3") << c.rows;
    }
}

TEST(DataSort, FormulasRowRecordsAndHiddenRows) {
    Engine engine = book_with(R"([["K","V","F"],[3,30,"=B2*10"],[1,10,"=B3*10"],[2,20,"=$E$1"]])");
    auto wb = *engine.active_document()->workbook;
    Sheet& s = *wb.sheet_mut(0);
    s.rows[2].size = 40.0f;  // row 3, a height set by hand
    s.rows[2].custom = true;
    s.rows[3].hidden = true;  // row 4 stays hidden
    engine.active_document()->workbook = std::make_shared<const Workbook>(wb);
    ASSERT_TRUE(run(engine, "data.sort", R"({"range":"A1:C4","keys":[{"column":"A"}]})").ok());
    EXPECT_EQ(column_texts(engine, 0, 1, 3), (Texts{"1", "2", "3"}));
    EXPECT_EQ(formula_at(engine, 1, 2), "B2*10");
    EXPECT_EQ(formula_at(engine, 2, 2), "$E$1");
    EXPECT_EQ(formula_at(engine, 3, 2), "B4*10");
    EXPECT_EQ(column_texts(engine, 2, 1, 3), (Texts{"100", "0", "300"}));
    EXPECT_EQ(sheet0(engine).rows.at(1).size, 40.0f);
    EXPECT_TRUE(row_hidden(engine, 3));
    EXPECT_FALSE(row_hidden(engine, 1));
}

// A column filled with one shared formula, as files hold it: each cell
// that follows the first one's tree still follows it after the sort, at
// its new offset, and a plain formula becomes a follower of its own tree
// (a copy of the tree per cell cost a sorted list of 400,000 such formulas
// 200 MB more each sort). A follower whose references wrap
// round the sheet's edge where it stood is rewritten as a moved tree is,
// and turns #REF! where the move pushes a reference off the sheet.
TEST(DataSort, FollowersOfASharedFormulaStayFollowers) {
    Engine engine = book_with(R"([[3,"=A1*10","=A1048576+1"],[1],[2],[4]])");
    auto wb = *engine.active_document()->workbook;
    Sheet& s = *wb.sheet_mut(0);
    for (std::uint32_t col : {1u, 2u}) {
        const SharedFirstTree first(s.cells.get(0, col)->formula->ast);
        for (std::uint32_t r = 1; r < 4; ++r) {
            Cell cell;
            cell.formula = shared_formula_follower(first, static_cast<std::int32_t>(r), 0, false);
            set_cell_at(s, r, col, std::move(cell));
        }
    }
    engine.active_document()->workbook = std::make_shared<const Workbook>(wb);
    ASSERT_EQ(formula_at(engine, 1, 2), "A1+1");
    ASSERT_TRUE(run(engine, "data.sort", R"({"range":"A1:C4","header":false,"keys":[{"column":"A"}]})").ok());
    EXPECT_EQ(column_texts(engine, 0, 0, 3), (Texts{"1", "2", "3", "4"}));
    EXPECT_EQ(column_texts(engine, 1, 0, 3), (Texts{"10", "20", "30", "40"}));
    // Rows 2, 3 and 4 were followers; the first cell (row 1), which went to
    // row 3, follows its own tree now.
    for (std::uint32_t r = 0; r < 4; ++r) {
        SCOPED_TRACE(r);
        EXPECT_EQ(formula_at(engine, r, 1), "A" + std::to_string(r + 1) + "*10");
        EXPECT_TRUE(sheet0(engine).cells.get(r, 1)->formula->follows_shared());
    }
    // C's followers wrap: C2 reads A1 (A1048576 a row down), C3 A2. Moved up
    // a row they read A0, off the sheet, and A1; the first cell, moved two
    // rows down, reads A1048578, off the sheet too.
    EXPECT_EQ(formula_at(engine, 0, 2), "#REF!+1");
    EXPECT_EQ(formula_at(engine, 1, 2), "A1+1");
    EXPECT_EQ(formula_at(engine, 2, 2), "#REF!+1");
    EXPECT_EQ(formula_at(engine, 3, 2), "A3+1");
}

// Followers with absolute, mixed and other sheets' references keep each
// part as a copy of the formula would: the absolute parts stay, the
// relative ones read from the cell's new place, in either orientation. A
// column holding two shared formulas and a formula of its own moves each
// cell as its own: a moved follower takes the record its destination held
// only where that is the same formula, never one of the other shared
// formula at the same offsets.
TEST(DataSort, FollowersWithMixedReferencesAndTwoTreesInAColumn) {
    const auto with_other_sheet = [](Engine& engine, const auto& fill) {
        auto wb = *engine.active_document()->workbook;
        Sheet other = new_sheet("Other");
        for (std::uint32_t k = 0; k < 4; ++k) {
            other.cells.set(k, 1, Cell{Value::number(100.0 * (k + 1)), nullptr, 0});  // Other!B1:B4
            other.cells.set(9, k, Cell{Value::number(100.0 * (k + 1)), nullptr, 0});  // Other!A10:D10
        }
        wb.push_sheet(std::move(other));
        fill(*wb.sheet_mut(0));
        engine.active_document()->workbook = std::make_shared<const Workbook>(wb);
    };
    const auto followers = [](Sheet& s, std::uint32_t row, std::uint32_t col, const SharedFirstTree& first,
                              std::int32_t drow, std::int32_t dcol) {
        Cell cell;
        cell.formula = shared_formula_follower(first, drow, dcol, false);
        set_cell_at(s, row, col, std::move(cell));
    };

    // Rows: A holds the keys 4, 1, 2, 3; B one shared formula from B1; C1
    // a formula of its own that C2 follows, C3:C4 followers of another
    // shared formula, as if its first cells had been overwritten.
    Engine rows = book_with(R"x([[4,"=$A2*10+A$1+Other!$B1+SUM($A$1:A1)","=A1-1"],[1],[2],[3]])x");
    with_other_sheet(rows, [&](Sheet& s) {
        const SharedFirstTree b(s.cells.get(0, 1)->formula->ast);
        const SharedFirstTree c(s.cells.get(0, 2)->formula->ast);
        const SharedFirstTree other(parse_formula_input("B1*2").ast);
        for (std::uint32_t r = 1; r < 4; ++r) followers(s, r, 1, b, static_cast<std::int32_t>(r), 0);
        followers(s, 1, 2, c, 1, 0);
        for (std::uint32_t r = 2; r < 4; ++r) followers(s, r, 2, other, static_cast<std::int32_t>(r), 0);
    });
    ASSERT_EQ(formula_at(rows, 3, 2), "B4*2");
    ASSERT_TRUE(run(rows, "data.sort", R"({"range":"A1:C4","header":false,"keys":[{"column":"A"}]})").ok());
    // The rows 1, 2, 3, 4 now hold those of keys 1, 2, 3 and 4: rows 2, 3,
    // 4 and 1 as they stood.
    EXPECT_EQ(column_texts(rows, 0, 0, 3), (Texts{"1", "2", "3", "4"}));
    for (std::uint32_t r = 0; r < 4; ++r) {
        const std::string m = std::to_string(r + 1);
        EXPECT_EQ(formula_at(rows, r, 1), "$A" + std::to_string(r + 2) + "*10+A$1+Other!$B" + m + "+SUM($A$1:A" + m + ")");
        EXPECT_TRUE(sheet0(rows).cells.get(r, 1)->formula->follows_shared()) << r;
    }
    // Row m: A(m+1) * 10 + A1 + Other!Bm + the keys up to row m.
    EXPECT_EQ(column_texts(rows, 1, 0, 3), (Texts{"122", "234", "347", "411"}));
    // C1's own formula went to row 4, where a follower of the other shared
    // formula stood at the same offset from row 1.
    EXPECT_EQ((Texts{formula_at(rows, 0, 2), formula_at(rows, 1, 2), formula_at(rows, 2, 2), formula_at(rows, 3, 2)}),
              (Texts{"A1-1", "B2*2", "B3*2", "A4-1"}));
    EXPECT_EQ(column_texts(rows, 2, 0, 3), (Texts{"0", "468", "694", "3"}));

    // Columns: B1:D1 the keys 3, 1, 2; B2:D2 one shared formula from B2.
    Engine cols = book_with(R"([[null,3,1,2],[null,"=B$1*10+$A3+Other!B10"],[5]])");
    with_other_sheet(cols, [&](Sheet& s) {
        const SharedFirstTree first(s.cells.get(1, 1)->formula->ast);
        for (std::uint32_t c = 2; c < 4; ++c) followers(s, 1, c, first, 0, static_cast<std::int32_t>(c - 1));
    });
    ASSERT_TRUE(run(cols, "data.sort", R"({"range":"B1:D2","header":false,"orientation":"columns","keys":[{"row":1}]})").ok());
    for (const char col : {'B', 'C', 'D'}) {
        const std::string l(1, col);
        EXPECT_EQ(formula_at(cols, 1, static_cast<std::uint32_t>(col - 'A')), l + "$1*10+$A3+Other!" + l + "10");
    }
    // Column L: its key * 10 + A3 + Other!L10.
    EXPECT_EQ((Texts{value_display_text(cell_value_at(sheet0(cols), 1, 1)), value_display_text(cell_value_at(sheet0(cols), 1, 2)),
                     value_display_text(cell_value_at(sheet0(cols), 1, 3))}),
              (Texts{"215", "325", "435"}));
}

TEST(DataSort, ColumnOrientationAndOutsideKey) {
    Engine engine = book_with(R"([[3,1,2],["c","a","b"]])");
    ASSERT_TRUE(run(engine, "data.sort", R"({"range":"A1:C2","header":false,"orientation":"columns","keys":[{"row":1}]})").ok());
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(engine), 1, 0)), "a");
    EXPECT_EQ(value_display_text(cell_value_at(sheet0(engine), 1, 2)), "c");

    // A header line stays first however few lines follow it, in either
    // orientation.
    const struct {
        const char* rows;
        const char* args;
        Texts first_row, first_col;
    } headers[] = {
        {R"([["Z","B"],["A","A"]])", R"({"range":"A1:B2","header":true,"keys":[{"column":"A"}]})", {"Z", "B"}, {"Z", "A"}},
        {R"([["Z","A"],["B","A"]])", R"({"range":"A1:B2","header":true,"orientation":"columns","keys":[{"row":1}]})",
         {"Z", "A"}, {"Z", "B"}},
    };
    for (const auto& h : headers) {
        Engine book = book_with(h.rows);
        const CmdResult sorted = run(book, "data.sort", h.args);
        ASSERT_TRUE(sorted.ok()) << h.args << error_text(sorted);
        EXPECT_EQ((Texts{value_display_text(cell_value_at(sheet0(book), 0, 0)),
                         value_display_text(cell_value_at(sheet0(book), 0, 1))}),
                  h.first_row)
            << h.args;
        EXPECT_EQ(column_texts(book, 0, 0, 1), h.first_col) << h.args;
    }

    // A key column outside the range orders the rows; only the range moves.
    Engine outside = book_with(R"([["x",null,null,"z"],["y",null,null,"a"]])");
    ASSERT_TRUE(run(outside, "data.sort", R"({"range":"A1:A2","header":false,"keys":[{"column":"D"}]})").ok());
    EXPECT_EQ(column_texts(outside, 0, 0, 1), (Texts{"y", "x"}));
    EXPECT_EQ(column_texts(outside, 3, 0, 1), (Texts{"z", "a"}));
    // sortAscending clamps its column into the range.
    ASSERT_TRUE(run(outside, "data.sortAscending", R"({"range":"A1:A2","column":"Z"})").ok());
    EXPECT_EQ(column_texts(outside, 0, 0, 1), (Texts{"x", "y"}));
}

TEST(DataSort, DialogRefusalsAndUnchangedOrder) {
    Engine engine = book_with(R"([["H"],[1],[2]])");
    const CmdResult dialog = run(engine, "data.sort", R"({"range":"A1:A3","keys":[{"column":"1B"}]})");
    ASSERT_TRUE(dialog.ok());
    EXPECT_TRUE(dialog->is_null());
    ASSERT_EQ(engine.ui_requests.size(), 1u);
    EXPECT_EQ(engine.ui_requests[0].text, "sort");
    EXPECT_EQ(engine.ui_requests[0].payload.dump(), R"({"header":true,"range":"A1:A3"})");

    const auto before = engine.active_document()->workbook;
    const CmdResult same = run(engine, "data.sort", R"({"range":"A1:A3","keys":[{"column":"A"}]})");
    ASSERT_TRUE(same.ok());
    EXPECT_EQ((*same)["sorted"], "A2:A3");
    EXPECT_EQ(&before->sheet(0), &engine.active_document()->workbook->sheet(0));

    std::string many = R"({"range":"A1:A3","keys":[)";
    for (int i = 0; i < 65; ++i) many += std::string(i ? "," : "") + R"({"column":"A"})";
    EXPECT_EQ(error_text(run(engine, "data.sort", many + "]}")), "invalid parameters for `data.sort`: too many sort levels (64 max)");
    EXPECT_EQ(error_text(run(engine, "data.sort", R"({"range":"A1:FOZ4474","keys":[{"column":"A"}]})")),
              "invalid parameters for `data.sort`: range too large");
    EXPECT_EQ(error_text(run(engine, "data.sort", R"({"range":"A1:C3","orientation":"columns","keys":[{"row":0}]})")),
              "invalid parameters for `data.sort`: sort key row must be 1 or greater");
}

TEST(DataSort, MergedAreaInsideRefuses) {
    Engine engine = book_with(R"([["H","x"],[2,"a"],[1,"b"]])");
    auto wb = *engine.active_document()->workbook;
    wb.sheet_mut(0)->merges.push_back(RangeRef{{2, 0}, {2, 1}});
    engine.active_document()->workbook = std::make_shared<const Workbook>(wb);
    EXPECT_EQ(error_text(run(engine, "data.sort", R"({"range":"A1:B3","keys":[{"column":"A"}]})")),
              "To do this, all the merged cells need to be the same size.");
    EXPECT_EQ(column_texts(engine, 0, 1, 2), (Texts{"2", "1"}));
}

TEST(DataSort, AnchoredPictureFollowsItsRow) {
    Engine engine = book_with(R"([["H"],[2],[1]])");
    auto wb = *engine.active_document()->workbook;
    Image image;
    image.anchor.cell = CellRef{2, 0};
    image.anchor.mode = AnchorMode::MoveOnly;
    wb.sheet_mut(0)->images.push_back(image);
    engine.active_document()->workbook = std::make_shared<const Workbook>(wb);
    ASSERT_TRUE(run(engine, "data.sort", R"({"range":"A1:A3","keys":[{"column":"A"}]})").ok());
    EXPECT_EQ(sheet0(engine).images[0].anchor.cell, (CellRef{1, 0}));
}

// A move-and-size picture whose start and end rows are both sorted keeps its
// size: its end corner is taken in the unsorted rows (heights 30, 10, 50,
// which travel with their rows) and moved with its row.
TEST(DataSort, AnchoredPictureKeepsItsSizeWhenItsRowsTravelTogether) {
    Engine engine = book_with(R"([["H"],[3],[1],[2]])");
    auto wb = *engine.active_document()->workbook;
    Sheet& s = *wb.sheet_mut(0);
    for (const auto& [row, height] : {std::pair{1u, 30.0f}, {2u, 10.0f}, {3u, 50.0f}}) {
        s.rows[row].size = height;
        s.rows[row].custom = true;  // not re-fitted after the sort
    }
    Image image;
    image.anchor.cell = CellRef{2, 0};  // top 52, bottom 72: ends 12 px into row 3
    image.anchor.dy = 2;
    image.anchor.height = 20;
    image.anchor.mode = AnchorMode::MoveAndSize;
    s.images.push_back(image);
    engine.active_document()->workbook = std::make_shared<const Workbook>(wb);
    ASSERT_TRUE(run(engine, "data.sort", R"({"range":"A1:A4","keys":[{"column":"A"}]})").ok());
    const Anchor& moved = sheet0(engine).images[0].anchor;
    EXPECT_EQ(moved.cell, (CellRef{1, 0}));
    EXPECT_FLOAT_EQ(moved.height, 20.0f);
    EXPECT_EQ(sheet0(engine).rows.at(1).size, std::optional<float>(10.0f));
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

using namespace datatest;

// The packed comparison of the command orders as the record comparison
// does: long texts sharing their first bytes, texts of eight bytes, mixed
// kinds and blanks, in both directions.
TEST(DataSort, PackedOrderMatchesRecordOrder) {
    const std::string rows =
        R"([["H"],["alphabet soup 2"],[3],["ALPHABET SOUP 10"],["alphabet"],[null],["Alphabet"],[true],["#N/A"],)"
        R"(["alphabetA"],[-1],["zz"],["alphabet soup 2"],[false],["ß"],["ss"],[2.5],[null],["alphabe"]])";
    for (const bool descending : {false, true}) {
        Engine engine = book_with(rows);
        const Workbook before = *engine.active_document()->workbook;
        SortKey key;
        key.key_line = 0;
        key.descending = descending;
        const auto records = sort_row_keys(before, 0, {key}, 1, 19);
        std::vector<std::size_t> order(records.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) {
                             return compare_sort_lines({&key, 1}, false, records[a], records[b]) == Ordering::Less;
                         });
        Texts expected;
        for (std::size_t i : order) expected.push_back(value_display_text(records[i][0].value));
        const std::string args = std::string(R"({"range":"A1:A20","header":true,"keys":[{"column":"A","order":")") +
                                 (descending ? "desc" : "asc") + R"("}]})";
        ASSERT_TRUE(run(engine, "data.sort", args).ok());
        EXPECT_EQ(column_texts(engine, 0, 1, 19), expected) << descending;
    }
}

// Sorts rows 2..(last_row + 1) of columns A.. by `keys` (each key's column
// is its key line) and checks that the row numbers kept in column
// `number_column` come out in the order a stable sort under
// compare_sort_lines gives the lines' records.
void expect_sort_in_record_order(Engine& engine, const std::vector<SortKey>& keys, std::uint32_t last_row,
                                 std::uint32_t number_column, const std::string& note) {
    const Workbook before = *engine.active_document()->workbook;
    const auto records = sort_row_keys(before, 0, keys, 1, last_row);
    std::vector<std::size_t> order(records.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return compare_sort_lines(keys, false, records[a], records[b]) == Ordering::Less;
    });
    Texts expected;
    for (std::size_t i : order) expected.push_back(std::to_string(i + 1));
    std::string args = R"({"range":"A1:)" + std::string(1, static_cast<char>('A' + number_column)) +
                       std::to_string(last_row + 1) + R"(","header":true,"keys":[)";
    for (std::size_t k = 0; k < keys.size(); ++k) {
        args += std::string(k == 0 ? "" : ",") + R"({"column":")" + std::string(1, static_cast<char>('A' + k)) +
                R"(","order":")" + (keys[k].descending ? "desc" : "asc") + R"("})";
    }
    args += "]}";
    ASSERT_TRUE(run(engine, "data.sort", args).ok()) << args;
    EXPECT_EQ(column_texts(engine, number_column, 1, last_row), expected) << args << note;
}

// With several keys the command orders as the lines' records compared key by
// key do (a stable sort under compare_sort_lines): ties of the first key go
// to the second, a third key is compared from the records, blanks, errors
// and texts longer than their packed bytes take the record comparison.
TEST(DataSort, SeveralKeysOrderAsTheRecordsDo) {
    const std::string rows =
        R"([["A","B","C","N"],["alphabet soup 2",3,"x",1],[1,"b",null,2],["alphabet soup 2",3,"a",3],)"
        R"([null,"b","x",4],[1,"#N/A","y",5],["alphabet soup 10",true,"y",6],[1,"b","a",7],["Alphabet",null,"z",8],)"
        R"(["alphabet",2.5,"a",9],["alphabet soup 2",-1,"x",10],[null,null,"a",11],["ALPHABET",2.5,"b",12],)"
        R"([1,"B","b",13],["#N/A","b","a",14],["alphabet soup 2",3,"x",15]])";
    for (int pattern = 0; pattern < 4; ++pattern) {
        Engine engine = book_with(rows);
        std::vector<SortKey> keys(3);
        for (std::uint32_t k = 0; k < 3; ++k) {
            keys[k].key_line = k;
            keys[k].descending = ((pattern >> (k % 2)) & 1) != 0;
        }
        expect_sort_in_record_order(engine, keys, 15, 3, "");
    }
}


// The packed prefix read straight from a text is the one of its folded
// record: ASCII, a sign folding to fewer bytes (KELVIN SIGN), one folding
// to more (capital I with dot), non-ASCII after eight bytes, zero bytes.
TEST(DataSort, FoldedPrefixOfATextIsThatOfItsRecord) {
    const std::string rows =
        R"([["key 1"],["KEY 12345"],["\u212A"],["\u212A\u212A\u212A\u212A\u212A\u212A\u212A\u212A\u212A"],)"
        R"(["\u0130\u0130\u0130"],["ABCDEFGH"],["ABCDEFGH\u00c9"],["abc\u0000"],["Stra\u00dfe"],["\u00c4"]])";
    Engine engine = book_with(rows);
    const Workbook wb = *engine.active_document()->workbook;
    SortKey key;
    const auto records = sort_row_keys(wb, 0, {key}, 0, 9);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::span<const SortKeyRecord> line = records[i];
        ASSERT_TRUE(line[0].folded) << value_display_text(line[0].value);
        const SortFoldedPrefix direct = sort_folded_prefix(line[0].value.as_text());
        const SortFoldedPrefix folded = sort_folded_prefix_of_folded(*line[0].folded);
        EXPECT_EQ(direct.word, folded.word) << value_display_text(line[0].value);
        EXPECT_EQ(direct.whole, folded.whole) << value_display_text(line[0].value);
    }
    EXPECT_EQ(sort_folded_prefix("AbC").word, 0x6162630000000000u);
    EXPECT_TRUE(sort_folded_prefix("").whole);
    EXPECT_FALSE(sort_folded_prefix("abcdefghi").whole);
}

// Two keys of short texts, numbers and blanks are ordered by a radix sort;
// it must give the record comparison's order in every direction, also with
// -0 beside 0, and numbers the tolerant comparison calls equal (0.1 + 0.2
// and 0.3, 1 and the next double, 10^15 and 10^15 + 1) send the sort back
// to the comparison, with the same answer. Keys whose differing bits fit in
// one 64-bit word (the narrow sets: a text's last digits, small integers,
// blanks) are sorted by that composite word, the wide set by a pass per
// differing byte.
TEST(DataSort, RadixOrderMatchesRecordOrder) {
    const std::vector<std::string> wide = {R"("key 1")", R"("Key 1")", R"("key 10")", R"("ß")", R"("Äb")", R"("äa")",
                                           R"("")",      "null",       "-0.0",         "0",      "-5",      "1e300",
                                           "2.5",        "-1e-300",    R"("zz")",      "3",      "12345678.5",
                                           R"("\u212Ak")", R"("\u0130x")", R"("abcdefgh\u00e9")", R"("abcdefgH")"};
    const std::vector<std::string> narrow_texts = {R"("key 1")", R"("Key 2")", R"("key 10")", R"("key 11")",
                                                   R"("KEY 7")", "null"};
    const std::vector<std::string> narrow_numbers = {"null", "0", "-0.0", "1", "2", "3", "17", "40", "5"};
    // Whole numbers near 10^15, which the tolerant comparison calls equal.
    const std::vector<std::string> large_whole = {"null", "1000000000000000", "1000000000000002", "1000000000000008",
                                                  "1000000000000016"};
    struct Set {
        const char* name;
        const std::vector<std::string>& a;
        const std::vector<std::string>& b;
        const char* near[2];  // two numbers the tolerant comparison calls equal
    };
    const char* const near_wide[2] = {"0.30000000000000004", "0.3"};
    const char* const near_narrow[2] = {"1.0000000000000002", "1"};  // one bit apart
    const char* const near_whole[2] = {"1000000000000001", "1000000000000000"};  // whole, yet within the tolerance
    for (const Set& set : {Set{"wide", wide, wide, {near_wide[0], near_wide[1]}},
                           Set{"narrow", narrow_texts, narrow_numbers, {near_narrow[0], near_narrow[1]}},
                           Set{"narrow numbers first", narrow_numbers, narrow_texts, {near_narrow[0], near_narrow[1]}},
                           Set{"narrow, large whole numbers", narrow_texts, large_whole, {near_whole[0], near_whole[1]}}}) {
        for (const bool near_equal : {false, true}) {
            std::uint32_t seed = near_equal ? 7u : 3u;
            const auto next = [&seed] {
                seed = seed * 1103515245u + 12345u;
                return (seed >> 16) % 1000u;
            };
            std::string rows = R"([["A","B","N"])";
            constexpr std::uint32_t kRows = 60;
            for (std::uint32_t r = 1; r <= kRows; ++r) {
                std::string b = set.b[next() % set.b.size()];
                if (near_equal && r % 7 == 0) b = set.near[r % 2];
                rows += ",[" + set.a[next() % set.a.size()] + "," + b + "," + std::to_string(r) + "]";
            }
            rows += "]";
            for (int pattern = 0; pattern < 4; ++pattern) {
                Engine engine = book_with(rows);
                std::vector<SortKey> keys(2);
                for (std::uint32_t k = 0; k < 2; ++k) {
                    keys[k].key_line = k;
                    keys[k].descending = ((pattern >> k) & 1) != 0;
                }
                const std::string note = std::string(" ") + set.name + (near_equal ? " near_equal 1" : " near_equal 0");
                expect_sort_in_record_order(engine, keys, kRows, 2, note);
            }
        }
    }
}

}  // namespace
}  // namespace kg::sheet
