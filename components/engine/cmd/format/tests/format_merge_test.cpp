// The merge commands: what is merged and emptied, Merge & Center's unmerge
// test, and the edits a merge is refused.
#include <gtest/gtest.h>

#include "components/engine/cmd/format/tests/format_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;
using cmdtest::value_at;
using fmttest::book;
using fmttest::style_at;

std::vector<RangeRef> merges_of(const char* list) {
    std::vector<RangeRef> out;
    std::string_view rest = list;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        out.push_back(*parse_range_ref(rest.substr(0, comma)));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return out;
}

TEST(Merge, MergeCellsKeepsTheAnchorAndEmptiesTheRest) {
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[1,2,3],[null,null,4]]})").ok());
    ASSERT_TRUE(run(engine, "home.bold", R"({"range":"B1","on":true})").ok());
    ASSERT_TRUE(run(engine, "home.mergeCells", R"({"range":"A1:C2"})").ok());
    EXPECT_EQ(value_at(engine, 0, 0, 0).as_number(), 1.0);
    EXPECT_TRUE(value_at(engine, 0, 0, 1).is_empty());
    EXPECT_TRUE(value_at(engine, 0, 1, 2).is_empty());
    EXPECT_TRUE(style_at(engine, "B1").font.bold);  // styles stay
    EXPECT_EQ(style_at(engine, "A1").align.h, HAlign::General);
    EXPECT_EQ(book(engine).sheet(0).merges, merges_of("A1:C2"));
}

TEST(Merge, ModesOverExistingMerges) {
    struct Case {
        const char* before;  // merges already there, "" for none
        const char* command;
        const char* range;
        const char* after;
        HAlign a1;
    };
    const Case cases[] = {
        {"", "home.mergeCenter", "A1:C1", "A1:C1", HAlign::Center},
        {"A1:C1", "home.mergeCenter", "A1:C1", "", HAlign::General},  // exactly merged: unmerged
        {"A1:C1", "home.mergeCenter", "A1:D1", "A1:D1", HAlign::Center},
        {"A1:C1", "home.mergeCenter", "A1:C1,A3:B3", "A1:C1,A3:B3", HAlign::Center},
        {"", "home.mergeAcross", "A1:C3", "A1:C1,A2:C2,A3:C3", HAlign::General},
        {"A1:B3", "home.mergeAcross", "A1:A3", "", HAlign::General},
        {"A1:C3,E1:F2", "home.unmergeCells", "B2", "E1:F2", HAlign::General},
        {"A1:C3", "home.mergeCells", "B2", "", HAlign::General},
    };
    for (const Case& c : cases) {
        Workbook wb = new_workbook();
        if (*c.before) wb.sheet_mut(0)->merges = merges_of(c.before);
        Engine engine = cmdtest::engine_with(std::move(wb));
        ASSERT_TRUE(run(engine, c.command, std::string(R"({"range":")") + c.range + "\"}").ok()) << c.command << c.range;
        EXPECT_EQ(book(engine).sheet(0).merges, *c.after ? merges_of(c.after) : std::vector<RangeRef>())
            << c.command << " " << c.range;
        EXPECT_EQ(style_at(engine, "A1").align.h, c.a1) << c.command << " " << c.range;
    }
    // Merge & Center twice: merged and centred, then unmerged with the cells still centred.
    Engine engine = engine_with_new_book();
    ASSERT_TRUE(run(engine, "home.mergeCenter", R"({"range":"A1:C1"})").ok());
    ASSERT_TRUE(run(engine, "home.mergeCenter", R"({"range":"A1:C1"})").ok());
    EXPECT_TRUE(book(engine).sheet(0).merges.empty());
    EXPECT_EQ(style_at(engine, "C1").align.h, HAlign::Center);
    // One command, one undo step.
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_EQ(book(engine).sheet(0).merges, merges_of("A1:C1"));
    ASSERT_TRUE(run(engine, "edit.undo").ok());
    EXPECT_TRUE(book(engine).sheet(0).merges.empty());
    EXPECT_EQ(style_at(engine, "C1").align.h, HAlign::General);
}

TEST(Merge, SpillBlockedByAMergeSpillsOnceUnmerged) {
    // A1's array spills down into A2:A3; a merge over A2:B2 blocks it, and
    // removing that merge (by any of the commands, the clear of formats
    // too) lets it spill again, though A1 lies outside the rectangle. B3
    // widens the used range the clear works in.
    for (const char* command : {"home.unmergeCells", "home.mergeCells", "edit.clearFormats"}) {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"B3","values":[[7]]})").ok());
        ASSERT_TRUE(run(engine, "cell.set", R"j({"cell":"A1","input":"=SEQUENCE(3)"})j").ok());
        ASSERT_TRUE(run(engine, "home.mergeCells", R"({"range":"A2:B2"})").ok());
        ASSERT_TRUE(value_at(engine, 0, 0, 0).is_error());
        EXPECT_EQ(value_at(engine, 0, 0, 0).as_error(), CellError::Spill);
        const char* range = std::string_view(command) == "home.mergeCells" ? "A2" : "A2:B2";
        ASSERT_TRUE(run(engine, command, std::string(R"({"range":")") + range + "\"}").ok()) << command;
        EXPECT_TRUE(book(engine).sheet(0).merges.empty()) << command;
        EXPECT_TRUE(value_at(engine, 0, 0, 0).is_number()) << command;
        EXPECT_EQ(value_at(engine, 0, 2, 0).is_number() ? value_at(engine, 0, 2, 0).as_number() : 0.0, 3.0) << command;
    }
}

TEST(Merge, EmptyingLimit) {
    // 1,000 x 1,000 cells are emptied; one row more is merged as it stands.
    for (const auto& [range, emptied] : {std::pair{"A1:ALL1000", true}, std::pair{"A1:ALL1001", false}}) {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[1,2]]})").ok());
        ASSERT_TRUE(run(engine, "home.mergeCells", std::string(R"({"range":")") + range + "\"}").ok());
        EXPECT_EQ(book(engine).sheet(0).merges, merges_of(range));
        EXPECT_EQ(value_at(engine, 0, 0, 1).is_empty(), emptied) << range;
    }
}

TEST(Merge, RefusedWhereEmptyingWouldChangeProtectedOrArrayCells) {
    {
        Engine engine = engine_with_new_book();
        ASSERT_TRUE(run(engine, "range.setValues", R"({"range":"A1","values":[[1,2]]})").ok());
        fmttest::protect_sheet(engine, true);
        const std::string before = cmdtest::saved_text(engine);
        EXPECT_EQ(error_text(run(engine, "home.mergeCells", R"({"range":"A1:B1"})")),
                  "The cell or chart you're trying to change is on a protected sheet.");
        EXPECT_EQ(cmdtest::saved_text(engine), before);
        // Nothing locked to empty: the merge goes through.
        ASSERT_TRUE(run(engine, "home.mergeCells", R"({"range":"A3:B3"})").ok());
        EXPECT_EQ(book(engine).sheet(0).merges, merges_of("A3:B3"));
    }
    {
        // Merge & Center on a sheet that forbids formatting is refused whole.
        Engine engine = engine_with_new_book();
        fmttest::protect_sheet(engine, false);
        const std::string before = cmdtest::saved_text(engine);
        EXPECT_EQ(error_text(run(engine, "home.mergeCenter", R"({"range":"A3:B3"})")),
                  "The cell or chart you're trying to change is on a protected sheet.");
        // So are the other merge commands, with nothing locked in the way.
        for (const char* command : {"home.mergeCells", "home.mergeAcross", "home.unmergeCells"}) {
            EXPECT_EQ(error_text(run(engine, command, R"({"range":"A3:B3"})")),
                      "The cell or chart you're trying to change is on a protected sheet.")
                << command;
        }
        EXPECT_EQ(cmdtest::saved_text(engine), before);
        EXPECT_TRUE(engine.active_document()->undo.empty());
    }
    {
        Engine engine = engine_with_new_book();
        // The merge keeps the array's anchor A1 and would empty B1, a part of it.
        fmttest::select(engine, "A1:B1", "A1");
        ASSERT_TRUE(run(engine, "cell.set", R"j({"cell":"A1","input":"=COLUMN(A1:B1)","array":true})j").ok());
        const std::string before = cmdtest::saved_text(engine);
        EXPECT_EQ(error_text(run(engine, "home.mergeCells", R"({"range":"A1:B2"})")), "You can't change part of an array.");
        EXPECT_EQ(cmdtest::saved_text(engine), before);
    }
}

}  // namespace
}  // namespace kg::sheet
