#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <thread>
#include <vector>

#include "components/model/formula/expr.h"
#include "components/model/formula/printer.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/cell.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {
namespace {

TEST(FormulaCells, TypedTextIsStoredInThePrintersForm) {
    const Formula f = parse_formula_input("=sum(a1:b2) + 1");
    EXPECT_EQ(f.text(), "SUM(A1:B2)+1");
    ASSERT_TRUE(f.ast);
    EXPECT_FALSE(f.array);
    EXPECT_EQ(cell_input_text(cell_from_formula(f)), "=SUM(A1:B2)+1");
    EXPECT_EQ(parse_formula_input("A1").text(), "A1");  // without "=" too
}

TEST(FormulaCells, TextThatDoesNotParseIsKeptAsTyped) {
    const Formula f = parse_formula_input("=1+");
    EXPECT_EQ(f.text(), "1+");
    EXPECT_FALSE(f.ast);
    EXPECT_FALSE(f.ast_copy());
    EXPECT_EQ(f.ast_shared(), nullptr);
    EXPECT_EQ(cell_input_text(cell_from_formula(f)), "=1+");
}

TEST(FormulaCells, TreesFromTheKeptTreeOrFromTheText) {
    const Formula kept = parse_formula_input("=A1*2");
    EXPECT_EQ(kept.ast_shared(), kept.ast);  // the same tree, shared
    EXPECT_EQ(*kept.ast_copy(), *kept.ast);

    Formula bare;
    bare.set_text("A1*2");  // never parsed
    const auto t1 = bare.ast_shared();
    const auto t2 = bare.ast_shared();
    ASSERT_TRUE(t1 && t2);
    EXPECT_NE(t1, t2);  // two separate trees; the formula keeps none
    EXPECT_EQ(*t1, *t2);
    EXPECT_FALSE(bare.ast);

    const Formula from_tree = formula_from_expr(*kept.ast);
    EXPECT_EQ(from_tree.text(), "A1*2");
    EXPECT_TRUE(formulas_equal(from_tree, kept));
    EXPECT_FALSE(formulas_equal(from_tree, bare));  // one tree present, one absent
}

// Followers made in blocks are the formulas one made alone is, wherever a
// block ends (the growing blocks and the first of the largest size), and
// each keeps its block after the maker and the others go.
TEST(FormulaCells, FollowersMadeInBlocksAreThoseMadeAlone) {
    const SharedFirstTree first(parse_formula_input("=A1*2+$C$1+SUM(B$1:B1)").ast);
    SharedFormula kept;
    {
        SharedFormulaFollowers maker;
        std::vector<SharedFormula> made;
        for (std::int32_t r = 1; r <= static_cast<std::int32_t>(SharedFormulaFollowers::kBlock) + 2; ++r)
            made.push_back(maker.make(first, r, r % 3, r % 2 == 0));
        for (std::size_t i = 0; i < made.size(); ++i) {
            const std::int32_t r = static_cast<std::int32_t>(i) + 1;
            const SharedFormula alone = shared_formula_follower(first, r, r % 3, r % 2 == 0);
            EXPECT_EQ(made[i]->text(), alone->text()) << r;
            EXPECT_EQ(made[i]->legacy(), alone->legacy()) << r;
            EXPECT_TRUE(formulas_equal(*made[i], *alone)) << r;
        }
        EXPECT_EQ(made[0]->text(), "B2*2+$C$1+SUM(C$1:C2)");
        EXPECT_EQ(made.back()->text(), "A259*2+$C$1+SUM(B$1:B259)");
        kept = made.back();
    }
    EXPECT_EQ(kept->text(), "A259*2+$C$1+SUM(B$1:B259)");
    EXPECT_EQ(*kept->ast_copy(), *parse_formula_input("=A259*2+$C$1+SUM(B$1:B259)").ast);
}

// A follower of a shared formula writes its first cell's text with its own
// areas in the places of the references: the text of its tree printed
// whole, whatever the references (sheets, "$", whole rows and columns,
// areas wrapping round the sheet's edges) and whatever stands around them
// (a text holding "A1", spills, percents, intersections, "@"); a tree whose
// words weigh on each other across ":" or a trim is printed whole. Read
// under a print hold, as a search reads them, nested holds included.
TEST(FormulaCells, FollowerTextsAreTheirTreesPrinted) {
    const struct {
        const char* text;
        bool apart;  // its references print apart from what stands around them
    } firsts[] = {{"=A1*B1", true},
                  {"=VLOOKUP(C1,Keys!A:B,2,FALSE)", true},
                  {"=SUM($A$1:A1)+'My Sheet'!B$2-Sheet1:Sheet3!C3%", true},
                  {"=IF(A1=\"A1\",A1#,@B1:C2)&D1 E1:F9", true},
                  {"=SUM(1:1,$2:3,A:A,$B:C)+XFD1048576", true},
                  {"=LET(v,A1,v+B2)+{1,2;3,4}", true},
                  {"=A1:INDEX(B:B,2)+B7", false},
                  {"=SUM(A1.:.B7)", false}};
    const std::pair<std::int32_t, std::int32_t> offsets[] = {{0, 0},  {1, 0},   {199'999, 0},        {0, 5},
                                                             {3, 2}, {-1, -1}, {1'048'575, 16'383}};
    const FormulaPrintHold hold;
    for (const auto& [text, apart] : firsts) {
        const SharedFirstTree first(parse_formula_input(text).ast);
        ASSERT_TRUE(first) << text;
        EXPECT_EQ(print_with_reference_places(*first.tree()).has_value(), apart) << text;
        for (const auto& [dr, dc] : offsets) {
            const FormulaPrintHold nested;
            const SharedFormula follower = shared_formula_follower(first, dr, dc);
            EXPECT_EQ(follower->text(), expr_to_formula_text(offset_relative_refs_wrapping(*first.tree(), dr, dc)))
                << text << " moved " << dr << "," << dc;
        }
    }
}

// The trees lent for formulas met one after another are each formula's own:
// a formula's kept tree itself, a follower's the first tree moved to it,
// set in the one tree kept for its first tree once that is given back, and
// a tree of its own while it is lent; more first trees than are kept take
// turns.
TEST(FormulaCells, LentTreesAreEachFormulasOwn) {
    const Formula plain = parse_formula_input("=A1*2");
    std::vector<SharedFirstTree> firsts;
    for (const char* text : {"=A1*2", "=SUM($B$1:B1)", "=C1&\"x\"", "=D1+1", "=E1-1", "=XFD1+A1048576"})
        firsts.emplace_back(parse_formula_input(text).ast);
    FollowerTrees trees;
    {
        const FollowerTrees::Lent lent = trees.tree_of(plain);
        EXPECT_EQ(lent.get(), plain.ast.get());
    }
    for (std::int32_t r = 1; r <= 3; ++r) {
        for (const SharedFirstTree& first : firsts) {
            const SharedFormula follower = shared_formula_follower(first, r, r % 2, false);
            const FollowerTrees::Lent lent = trees.tree_of(*follower);
            ASSERT_NE(lent.get(), nullptr);
            EXPECT_EQ(*lent, *follower->ast_copy()) << follower->text();
        }
    }
    const Expr* kept = nullptr;
    for (std::int32_t r = 1; r <= 3; ++r) {
        const SharedFormula a = shared_formula_follower(firsts[1], r, 0, false);
        const SharedFormula b = shared_formula_follower(firsts[1], r + 1, 0, false);
        const FollowerTrees::Lent outer = trees.tree_of(*a);
        {
            const FollowerTrees::Lent inner = trees.tree_of(*b);  // while the kept one is lent
            EXPECT_NE(inner.get(), outer.get());
            EXPECT_EQ(*inner, *b->ast_copy());
        }
        EXPECT_EQ(*outer, *a->ast_copy());
        if (kept != nullptr) {
            EXPECT_EQ(outer.get(), kept) << "the kept tree is set again, not made";
        }
        kept = outer.get();
    }
}

// Copies taken and given back on several threads at once leave every count
// as it was; the last use of a follower, given back on another thread than
// its maker's, frees its block (the sanitizers see a use too many or too
// few), and a formula made alone its own record.
TEST(FormulaCells, UsesAreCountedAcrossThreads) {
    const SharedFirstTree first(parse_formula_input("=A1*2").ast);
    std::vector<SharedFormula> formulas;
    {
        SharedFormulaFollowers maker;
        for (std::int32_t r = 1; r <= 40; ++r) formulas.push_back(maker.make(first, r, 0));
    }
    formulas.push_back(make_formula(parse_formula_input("=1+1")));
    const long block_uses = formulas.front().use_count();
    EXPECT_EQ(block_uses, 8);  // the first block's eight followers; the maker's use is given back
    EXPECT_EQ(formulas.back().use_count(), 1);
    std::atomic<int> wrong{0};
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&formulas, &wrong] {
                for (int round = 0; round < 200; ++round) {
                    std::vector<SharedFormula> copies(formulas.begin(), formulas.end());
                    const SharedFormula moved = std::move(copies.back());
                    if (moved != formulas.back() || copies.back() != nullptr) ++wrong;
                }
            });
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(formulas.front().use_count(), block_uses);
    EXPECT_EQ(formulas.back().use_count(), 1);
    std::vector<std::thread> last;
    for (std::size_t i = 0; i < formulas.size(); i += 10)
        last.emplace_back([mine = std::vector<SharedFormula>(std::make_move_iterator(formulas.begin() + i),
                                                            std::make_move_iterator(formulas.begin() +
                                                                                    std::min(formulas.size(), i + 10)))]() mutable {
            EXPECT_FALSE(mine.front()->text().empty());
            mine.clear();
        });
    for (std::thread& thread : last) thread.join();
}

TEST(FormulaCells, InputTextOfConstants) {
    Cell text;
    text.value = Value::text("007");
    EXPECT_EQ(cell_input_text(text), "007");
    Cell third;
    third.value = Value::number(1.0 / 3.0);
    EXPECT_EQ(cell_input_text(third), "0.333333333333333");
    Cell styled;
    styled.style = 3;
    EXPECT_EQ(cell_input_text(styled), "");
    Cell truth;
    truth.value = Value::boolean(true);
    EXPECT_EQ(cell_input_text(truth), "TRUE");
}

TEST(LambdaNames, CallsTakeTheDefinedSpelling) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"MyFn", std::nullopt, "= lambda(x, x*2)", "", false});
    wb.names.push_back(DefinedName{"Uses", std::nullopt, "=myfn(2)+1", "", false});
    wb.names.push_back(DefinedName{"Broken", std::nullopt, "=myfn(", "", false});
    wb.push_sheet(new_sheet("Other"));
    wb.sheet_mut(0)->cells.set(0, 0, cell_from_formula(parse_formula_input("=myfn(3)")));
    Cell kept = cell_from_formula(parse_formula_input("=SUM(1)"));
    kept.value = Value::number(1);
    kept.style = 2;
    wb.sheet_mut(0)->cells.set(1, 0, kept);
    wb.sheet_mut(1)->cells.set(0, 0, cell_from_formula(parse_formula_input("=1+1")));
    EXPECT_EQ(lambda_name_list(wb), std::vector<std::string>{"MyFn"});
    EXPECT_EQ(formula_from_expr(normalize_lambda_calls(wb, *parse_formula_input("MYFN(1)+myfnx(2)").ast)).text(),
              "MyFn(1)+MYFNX(2)");

    const Workbook before = wb;
    normalize_workbook_lambda_calls(wb);
    EXPECT_EQ(wb.sheet(0).cells.get(0, 0)->formula->text(), "MyFn(3)");
    EXPECT_EQ(before.sheet(0).cells.get(0, 0)->formula->text(), "MYFN(3)");
    EXPECT_EQ(wb.sheet(0).cells.get(1, 0)->formula, before.sheet(0).cells.get(1, 0)->formula);  // untouched
    EXPECT_EQ(wb.sheets[1], before.sheets[1]);  // nothing changed there: still shared
    EXPECT_EQ(wb.names[1].formula, "MyFn(2)+1");
    EXPECT_EQ(wb.names[2].formula, "=myfn(");  // does not parse: left alone
}

TEST(LambdaNames, WorkbookWithoutLambdaNamesIsUntouched) {
    Workbook wb = new_workbook();
    wb.names.push_back(DefinedName{"Rate", std::nullopt, "=0.1", "", false});
    wb.sheet_mut(0)->cells.set(0, 0, cell_from_formula(parse_formula_input("=rate*2")));
    const Workbook before = wb;
    normalize_workbook_lambda_calls(wb);
    EXPECT_EQ(wb.sheets[0], before.sheets[0]);
    EXPECT_EQ(wb.names, before.names);
}

}  // namespace
}  // namespace kg::sheet
