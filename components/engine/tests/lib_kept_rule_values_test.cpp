// The window keeps a rule formula's reading and the values of its calls
// that read no position for the book it shows (cf_keep_values_for): each
// change a command makes, and each undo, gives a book of its own, so a
// frame after it draws what a view that never kept anything draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "components/calc/condformat/conditional_format.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// Which cells of A1:B6 the sheet's rules draw over, as a frame of the
// window draws them with `kept` the view's kept rules.
std::vector<bool> drawn(const SharedWorkbook& shown, CfCoverCache& kept) {
    cf_keep_values_for(kept, shown);
    CfStatsCache cache;
    cache.kept = &kept;
    std::vector<bool> held;
    for (std::uint32_t r = 0; r < 6; ++r)
        for (std::uint32_t c = 0; c < 2; ++c) {
            const auto o = render_conditional_formats(cache, *shown, 0, r, c, 45658.5);
            held.push_back(o && o->style && o->style->fill.pattern != FillPattern::None);
        }
    return held;
}

TEST(KeptRuleValues, EachChangeAndUndoDrawsAsAFreshView) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "range.setValues",
                    R"({"range":"A1","values":[[1,10],[2,20],[3,30],[4,40],[5,50],[6,60]]})")
                    .ok());
    ASSERT_TRUE(run(engine, "formulas.defineName", R"({"name":"Limit","refersTo":"=3"})").ok());
    ASSERT_TRUE(run(engine, "home.conditionalFormat",
                    R"~({"range":"A1:B6","rule":{"type":"expression","formula":"=A1+Limit>MAX($A$1:$A$6)"}})~")
                    .ok());

    // Each step, and the cells the rule then holds for (A1:B6 row by row).
    const struct {
        const char* what;
        const char* id;
        const char* args;
        int held;
    } steps[] = {
        {"the rule as made: MAX 6, Limit 3", nullptr, nullptr, 9},
        {"a cell the kept MAX reads", "cell.set", R"({"cell":"A3","input":"100"})", 1},
        {"the name redefined", "formulas.defineName", R"({"name":"Limit","refersTo":"=50"})", 2},
        {"a name spelled like the kept call", "formulas.defineName", R"~({"name":"MAX","refersTo":"=LAMBDA(r,0)"})~", 12},
        {"undo: MAX the function again", "edit.undo", "{}", 2},
        {"the rules cleared", "home.clearRules", R"({"sheet":true})", 0},
        {"another rule's kept MIN", "home.conditionalFormat",
         R"({"range":"A1:B6","rule":{"type":"expression","formula":"=A1<MIN($B$1:$B$6)+Limit"}})", 10},
        {"undo: no rule", "edit.undo", "{}", 0},
        {"undo: the first rule again", "edit.undo", "{}", 2},
        {"undo: Limit 3", "edit.undo", "{}", 1},
        {"undo: A3 3", "edit.undo", "{}", 9},
        {"redo: A3 100", "edit.redo", "{}", 1},
    };
    CfCoverCache kept;
    for (const auto& step : steps) {
        if (step.id != nullptr) {
            const CmdResult done = run(engine, step.id, step.args);
            ASSERT_TRUE(done.ok()) << step.what << ": " << error_text(done);
        }
        const SharedWorkbook shown = engine.active_document()->workbook;
        const std::vector<bool> with_kept = drawn(shown, kept);
        CfCoverCache none;
        EXPECT_EQ(with_kept, drawn(shown, none)) << step.what;
        EXPECT_EQ(std::count(with_kept.begin(), with_kept.end(), true), step.held) << step.what;
        // A second frame of the same book takes what the first kept.
        EXPECT_EQ(drawn(shown, kept), with_kept) << step.what;
    }
}

}  // namespace
}  // namespace kg::sheet
