// The row order of the sort command: values in both directions with empty
// cells last, case, custom lists and colour ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "components/engine/cmd/support/data/data_routines.h"

namespace kg::sheet {
namespace {

// Sorts small sets of rows with compare_sort_lines and compares the result with a written-out
// order, then looks values up with position_ci. The helper wraps each key record in a row of its
// own, sorts row indices and turns the sorted values into texts, so an expected order reads as a
// plain list of strings.
Value text(const char* t) { return Value::text(t); }

// The values of one-key rows after a stable sort, as texts ("" for empty).
std::vector<std::string> sorted(const SortKey& key, const std::vector<SortKeyRecord>& records, bool match_case) {
    std::vector<std::vector<SortKeyRecord>> rows;
    for (const SortKeyRecord& r : records) rows.push_back({r});
    std::vector<std::size_t> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Two rows that compare equal are not Less either way, so stability keeps them in input order.
    // The case-blind "Apple", "apple" check below relies on this.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) {
                         return compare_sort_lines({&key, 1}, match_case, rows[a], rows[b]) == Ordering::Less;
                     });
    std::vector<std::string> out;
    for (std::size_t i : order) {
        const Value& v = rows[i][0].value;
        // Numbers are cut to int here, so 1.2 and 1.9 would both read "1": keep test numbers
        // whole.
        out.push_back(v.is_text() ? v.as_text() : v.is_number() ? std::to_string(static_cast<int>(v.as_number())) : "");
    }
    return out;
}

TEST(SortRows, Orders) {
    const std::vector<SortKeyRecord> numbers = {{Value::number(2)}, {Value()}, {Value::number(3)}, {Value::number(1)}};
    SortKey up;
    SortKey down;
    down.descending = true;
    EXPECT_EQ(sorted(up, numbers, false), (std::vector<std::string>{"1", "2", "3", ""}));
    // Descending turns the values round but not the empty cell, so this is not the ascending order
    // mirrored.
    EXPECT_EQ(sorted(down, numbers, false), (std::vector<std::string>{"3", "2", "1", ""}));

    const std::vector<SortKeyRecord> cased = {{text("Apple")}, {text("apple")}};
    EXPECT_EQ(sorted(up, cased, true), (std::vector<std::string>{"apple", "Apple"}));
    EXPECT_EQ(sorted(up, cased, false), (std::vector<std::string>{"Apple", "apple"}));

    SortKey listed;
    listed.custom_list = std::vector<std::string>{"High", "Medium", "Low"};
    const std::vector<SortKeyRecord> levels = {{text("low")}, {text("HIGH")}, {text("Medium")}, {text("Other")}};
    // "Other" is not in the list and goes after the listed values.
    EXPECT_EQ(sorted(listed, levels, false), (std::vector<std::string>{"HIGH", "Medium", "low", "Other"}));

    // A colour key looks at the stored ranks only.
    SortKey colour;
    colour.by = "cellColor";
    const std::vector<SortKeyRecord> ranked = {{text("a"), 2}, {text("b"), 0}, {text("c"), 1}};
    EXPECT_EQ(sorted(colour, ranked, false), (std::vector<std::string>{"b", "c", "a"}));
}

TEST(SortRows, PositionInList) {
    const std::vector<std::string> list = {"High", "Medium", "Low"};
    EXPECT_EQ(position_ci(list, text("medium")), 1u);
    // UINT64_MAX is above any real index, so an unlisted value compares as last.
    EXPECT_EQ(position_ci(list, text("None")), UINT64_MAX);
    EXPECT_EQ(position_ci(list, Value::number(5)), UINT64_MAX);
}

}  // namespace
}  // namespace kg::sheet
