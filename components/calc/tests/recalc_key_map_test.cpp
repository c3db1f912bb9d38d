// CellKeyMap, the graph's open-addressing map, against std::map: random
// adds, overwrites, erases (whose backward shifts must keep every probe run
// whole) and re-keying by a row or column move, on a small key space so that
// keys collide, runs wrap round the table's end and the table grows.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

#include "components/calc/recalc/cell_key.h"

namespace kg::sheet {
namespace {

void key_map_expect_same(const CellKeyMap<int>& map, const std::map<CellKey, int>& model, int step) {
    ASSERT_EQ(map.size(), model.size()) << "step " << step;
    std::map<CellKey, int> walked;
    for (const auto& [key, value] : map) EXPECT_TRUE(walked.emplace(key, value).second) << "step " << step;
    ASSERT_EQ(walked, model) << "step " << step;
    for (const auto& [key, value] : model) {
        const auto it = map.find(key);
        ASSERT_NE(it, map.end()) << "step " << step;
        EXPECT_EQ(it->second, value);
    }
}

TEST(RecalcKeyMap, AgreesWithAnOrderedMap) {
    std::mt19937 rng(60);
    for (int round = 0; round < 20; ++round) {
        CellKeyMap<int> map;
        std::map<CellKey, int> model;
        const std::uint32_t rows = 4 + static_cast<std::uint32_t>(rng() % 40);
        for (int step = 0; step < 600; ++step) {
            const CellKey key{rng() % 2, static_cast<std::uint32_t>(rng() % rows), static_cast<std::uint32_t>(rng() % 5)};
            const int op = static_cast<int>(rng() % 10);
            if (op < 5) {
                map[key] = step;
                model[key] = step;
            } else if (op < 6) {
                map.insert_or_assign(key, -step);
                model[key] = -step;
            } else if (op < 9) {
                EXPECT_EQ(map.erase(key), model.erase(key) == 1);
                EXPECT_FALSE(map.contains(key));
            } else {
                // Rows (or columns) from `at` on sheet 0 move by one, as an
                // insert does; the last line falls off, as a key past the
                // sheet's end would, so it is erased first.
                const bool by_rows = rng() % 2 == 0;
                const std::uint32_t limit = by_rows ? rows : 5;
                const std::uint32_t at = static_cast<std::uint32_t>(rng() % limit);
                std::map<CellKey, int> moved;
                for (const auto& [key, v] : model) {
                    CellKey k = key;
                    std::uint32_t& line = by_rows ? k.row : k.col;
                    if (k.sheet == 0 && line + 1 >= limit) {
                        map.erase(k);
                        continue;
                    }
                    if (k.sheet == 0 && line >= at) ++line;
                    moved.emplace(k, v);
                }
                model = std::move(moved);
                map.rekey([&](CellKey& k) {
                    std::uint32_t& line = by_rows ? k.row : k.col;
                    if (k.sheet != 0 || line < at) return false;
                    ++line;
                    return true;
                });
            }
            key_map_expect_same(map, model, step);
            if (testing::Test::HasFatalFailure()) return;
        }
        map.clear();
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(map.begin(), map.end());
    }
}

TEST(RecalcKeyMap, CopiesAreIndependent) {
    CellKeyMap<int> a;
    for (std::uint32_t r = 0; r < 100; ++r) a[CellKey{0, r, r % 3}] = static_cast<int>(r);
    CellKeyMap<int> b = a;
    b.erase(CellKey{0, 5, 2});
    b[CellKey{0, 7, 1}] = 70;
    EXPECT_EQ(a.size(), 100u);
    EXPECT_EQ(b.size(), 99u);
    EXPECT_EQ(a.find(CellKey{0, 7, 1})->second, 7);
    EXPECT_TRUE(a.contains(CellKey{0, 5, 2}));
}

// A cell's readers through every form they take (one in place, a short list
// on the heap, a hash set): random inserts and erases against std::set, the
// set copied, moved and remapped on the way.
TEST(RecalcReaderSet, AgreesWithASetThroughEveryForm) {
    std::mt19937 rng(7);
    for (const std::uint32_t keys : {2u, 6u, 40u}) {
        SCOPED_TRACE(keys);
        ReaderSet set;
        std::set<CellKey> model;
        for (int step = 0; step < 3000; ++step) {
            const CellKey k{rng() % 2, static_cast<std::uint32_t>(rng() % keys), 1};
            if (rng() % 3 == 0) EXPECT_EQ(set.erase(k), model.erase(k) == 1);
            else EXPECT_EQ(set.insert(k), model.insert(k).second);
            if (step % 97 == 0) {
                ReaderSet copy(set);
                set = ReaderSet(std::move(copy));
            }
            if (step % 211 == 0) {
                // Every reader one row down, and back.
                set.remap([](CellKey& r) { ++r.row; return true; });
                set.remap([](CellKey& r) { --r.row; return true; });
            }
            ASSERT_EQ(set.size(), model.size());
            std::set<CellKey> seen;
            set.for_each([&](const CellKey& r) { EXPECT_TRUE(seen.insert(r).second); });
            ASSERT_EQ(seen, model);
            EXPECT_EQ(set.empty(), model.empty());
        }
    }
}

}  // namespace
}  // namespace kg::sheet
