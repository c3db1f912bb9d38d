// The dependency graph: how references are classified, what edits leave in
// the indexes, and the dependants the queries return (checked against a
// brute-force scan of random spans).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "components/calc/recalc/dependency_graph.h"
#include "components/calc/tests/eval_support.h"

namespace kg::sheet {
namespace {

// Text that parse_range_ref does not take is read as one cell, and that second parse is
// dereferenced unchecked, so a1 must be a valid reference.
Area area(std::string_view a1, std::uint64_t sheet = 0) {
    if (const auto r = parse_range_ref(a1)) return Area::of(sheet, *r);
    return Area::of(sheet, RangeRef::cell(*parse_cell_ref(a1)));
}

// A multiset ignores the order of the results but keeps repeats, so a reader reported twice
// differs from one reported once.
std::multiset<CellKey> as_set(const std::vector<CellKey>& v) { return {v.begin(), v.end()}; }

TEST(RecalcGraph, ClassifiesByShapeAndDropsRepeats) {
    struct Case {
        std::vector<std::string_view> areas;
        // The limit lies between BL, column 64, where a range is still split into one span per
        // column, and BM, column 65, where it is kept as one wide span.
        std::size_t cells, columns, wide;
    } cases[] = {
        {{"A1", "A1"}, 1, 0, 0},
        {{"A1:A1"}, 1, 0, 0},
        {{"A1:B2", "B1:B2"}, 0, 2, 0},  // A1:A2 and B1:B2 (twice)
        {{"A1:BL1"}, 0, 64, 0},
        {{"A1:BM1"}, 0, 0, 1},
        {{"A1:BM1", "A1:BM1", "C3"}, 1, 0, 1},
    };
    for (const Case& c : cases) {
        std::vector<Area> areas;
        for (std::string_view a : c.areas) areas.push_back(area(a));
        const ClassifiedReferences got = classify_references(areas);
        EXPECT_EQ(got.cells.size(), c.cells) << c.areas.front();
        EXPECT_EQ(got.column_spans.size(), c.columns) << c.areas.front();
        EXPECT_EQ(got.wide_spans.size(), c.wide) << c.areas.front();
    }
}

TEST(RecalcGraph, UnchangedReferencesOnlyClearFlags) {
    DependencyGraph g;
    const CellKey f{0, 0, 5};
    // Enough readers that the column index is compacted into sorted entries.
    for (std::uint32_t r = 0; r < 40; ++r) set_cell_dependencies(g, CellKey{0, r, 6}, {{area("A1:A100")}, false});
    set_cell_dependencies(g, f, {{area("A1:A10"), area("B2")}, false});
    compact_dirty_indexes(g);
    // This reference is read again after the second registration, so column A's index has to stay
    // in the map until then.
    const IntervalIndex<ColumnSpan>& column_a = g.column_index.at(SheetColumn{0, 0});
    // With nothing pending here, a pending entry found later can only come from the second
    // registration.
    ASSERT_EQ(column_a.pending_count(), 0u);
    set_cell_dependencies(g, f, {{area("A1:A10"), area("B2")}, false});
    compact_dirty_indexes(g);
    EXPECT_EQ(column_a.pending_count(), 0u);
    EXPECT_EQ(column_a.removed_count(), 0u);
    // The 40 readers of A1:A100 plus the A1:A10 span of f; B2 is a single cell and adds no column
    // span.
    EXPECT_EQ(column_a.entries().size(), 41u);
}

TEST(RecalcGraph, RemovingLeavesNothingBehind) {
    DependencyGraph g;
    // Removing an unknown cell must not create an empty record or mark a column dirty.
    remove_cell_dependencies(g, CellKey{0, 1, 1});  // never registered
    EXPECT_TRUE(g.precedents.empty() && g.volatile_cells.empty() && g.dirty_columns.empty());

    const CellKey f{0, 0, 3};
    // One area for each index: A1:B9 gives spans in columns A and B, A1:ZZ2 is 702 columns wide
    // and C1 is a single cell. The flag makes the formula volatile.
    set_cell_dependencies(g, f, {{area("A1:B9"), area("A1:ZZ2"), area("C1")}, true});
    compact_dirty_indexes(g);
    EXPECT_TRUE(g.volatile_cells.contains(f));
    EXPECT_TRUE(g.column_index.contains(SheetColumn{0, 1}));
    remove_cell_dependencies(g, f);
    // The maps are checked for emptiness only after compaction; the test does not ask that removal
    // alone empties them.
    compact_dirty_indexes(g);
    EXPECT_FALSE(is_registered(g, f));
    EXPECT_TRUE(g.column_index.empty());
    EXPECT_TRUE(g.wide_index.empty());
    EXPECT_TRUE(g.cell_dependents.empty());
    EXPECT_TRUE(g.volatile_cells.empty());
}

TEST(RecalcGraph, DependentsThroughEveryIndex) {
    DependencyGraph g;
    const CellKey direct_and_range{0, 0, 9}, wide{0, 1, 9}, other_sheet{1, 0, 0};
    set_cell_dependencies(g, direct_and_range, {{area("B5"), area("B1:B10")}, false});
    set_cell_dependencies(g, wide, {{area("A4:CZ6")}, false});
    // The reader sits on sheet 1 but its area is on sheet 0, the default of area().
    set_cell_dependencies(g, other_sheet, {{area("B5")}, false});
    compact_dirty_indexes(g);
    // Read both directly and through a range: reported twice.
    EXPECT_EQ(as_set(dependents_of_cell(g, CellKey{0, 4, 1})),
              (std::multiset<CellKey>{direct_and_range, direct_and_range, wide, other_sheet}));
    // B7 lies below B5 and below the last row of A4:CZ6, so only B1:B10 covers it.
    EXPECT_EQ(as_set(dependents_of_cell(g, CellKey{0, 6, 1})), (std::multiset<CellKey>{direct_and_range}));
    EXPECT_TRUE(dependents_of_cell(g, CellKey{1, 4, 1}).empty());
    // The queried area meets A4:CZ6 in the single corner cell CZ6, which is enough to count as an
    // overlap.
    EXPECT_EQ(as_set(dependents_of_area(g, 0, *parse_range_ref("CZ6:DA9"))), (std::multiset<CellKey>{wide}));
    // 4,096 and 4,097 cells (per-cell look-ups against a scan) find the same readers.
    const auto small = dependents_of_area(g, 0, *parse_range_ref("A1:D1024"));
    const auto large = dependents_of_area(g, 0, *parse_range_ref("A1:D1025"));
    // Sets are compared because the two ways may differ in order and in how often they report a
    // reader.
    EXPECT_EQ(std::set<CellKey>(small.begin(), small.end()), std::set<CellKey>(large.begin(), large.end()));
    // Precedents come back as the area that was registered, not split by column.
    EXPECT_EQ(precedents_of_cell(g, wide), std::vector<Area>{area("A4:CZ6")});
    EXPECT_TRUE(precedents_of_cell(g, CellKey{0, 50, 50}).empty());
}

TEST(RecalcGraph, IntervalQueriesMatchAScanThroughEditsAndCompactions) {
    std::mt19937 rng(7);
    IntervalIndex<ColumnSpan> index;
    std::set<ColumnSpan> live;
    for (int step = 0; step < 3000; ++step) {
        const std::uint32_t a = rng() % 500, b = a + rng() % 60;
        const ColumnSpan s{a, b, CellKey{0, static_cast<std::uint32_t>(rng() % 40), 1}};
        if (rng() % 3 == 0 && !live.empty()) {
            // The victim is drawn from the live spans, so each removal concerns a span the index
            // should hold.
            const ColumnSpan victim = *std::next(live.begin(), static_cast<long>(rng() % live.size()));
            index.remove(victim);
            live.erase(victim);
        } else {
            // The same span can be drawn twice. The model keeps it once, so the index must also
            // report it once after a repeated add.
            index.add(s);
            live.insert(s);
        }
        if (step % 17 == 0) index.compact_if_needed();
        // Checks and compactions fall on the same step only at multiples of 850, so most checks
        // run with recent edits made since the last compaction call. At step 50 that call was at
        // step 34.
        if (step % 50 == 0) {
            const std::uint32_t low = rng() % 560, high = low + rng() % 20;
            std::multiset<ColumnSpan> got, want;
            index.overlapping(low, high, [&](const ColumnSpan& x) { got.insert(x); });
            for (const ColumnSpan& x : live) {
                // Both ends are inclusive: rows 10 to 20 overlap a query of 20 to 25.
                if (x.start_row <= high && x.end_row >= low) want.insert(x);
            }
            ASSERT_EQ(got, want) << "step " << step;
        }
    }
}

TEST(RecalcGraph, RebuildSkipsFormulasThatDoNotParse) {
    Workbook wb = new_workbook();
    test::put(wb, "B1", "=A1*2");
    test::put(wb, "B2", "=A1+");
    DependencyGraph g;
    rebuild_dependency_graph(g, wb);
    EXPECT_TRUE(is_registered(g, CellKey{0, 0, 1}));
    EXPECT_FALSE(is_registered(g, CellKey{0, 1, 1}));
    // The inner parentheses keep the commas of the CellKey from splitting the macro's arguments.
    EXPECT_EQ(dependents_of_cell(g, CellKey{0, 0, 0}), std::vector<CellKey>{(CellKey{0, 0, 1})});
}


// A record's areas through their forms (none, one in place, several on the
// heap): copied, moved and assigned over one another, each keeps its list
// (the sanitizer build catches a block freed twice or lost).
TEST(RecalcGraph, RecordAreasKeepTheirListsThroughCopiesAndMoves) {
    // One list for each form, so the nested loops try all nine pairs of old and new form.
    const std::vector<std::vector<Area>> lists = {{}, {area("B2")}, {area("A1:A3"), area("C1", 1), area("D4:E5")}};
    for (const auto& from : lists) {
        for (const auto& over : lists) {
            SCOPED_TRACE(std::to_string(from.size()) + " over " + std::to_string(over.size()));
            const RecordAreas source(from);
            RecordAreas copy(over);
            copy = source;
            EXPECT_EQ(std::vector<Area>(copy.begin(), copy.end()), from);
            RecordAreas moved(over);
            moved = std::move(copy);
            EXPECT_EQ(std::vector<Area>(moved.begin(), moved.end()), from);
            EXPECT_TRUE(copy.empty());  // NOLINT(bugprone-use-after-move): a moved-from list is empty
            const RecordAreas taken(std::move(moved));
            // The source must still hold its own list after its copy was moved on twice.
            EXPECT_TRUE(taken == source);
            EXPECT_EQ(taken.size(), from.size());
        }
    }
}
}  // namespace
}  // namespace kg::sheet
