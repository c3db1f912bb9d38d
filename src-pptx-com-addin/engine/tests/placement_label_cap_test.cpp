/*
 * Checks the cap of 200 on data labels. parse_data_label_id turns an id into a key of two numbers,
 * label_cap_select groups the keys by the first number and marks which to keep, and the split
 * functions divide the items into kept and dropped lists. Whole groups are kept, spread evenly
 * over the input, unless a single group is itself above the cap. Items whose id gives no key are
 * not counted and stay, and the kept items hold their order.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/engine/details/label_placement_pass.h"
#include "src-pptx-com-addin/engine/placement/label_cap.h"

namespace kg::chart {
namespace {

// Which of a plain list of ids the cap keeps.
std::vector<bool> label_cap_keep_mask(std::span<const std::string_view> ids) {
    // Splits positions rather than the ids themselves, so that the kept entries can be mapped back
    // onto the mask.
    std::vector<std::size_t> order(ids.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    const LabelCapSplit<std::size_t> split =
        split_by_label_cap(std::move(order), [&](std::size_t i) { return ids[i]; });
    std::vector<bool> keep(ids.size(), false);
    for (std::size_t i : split.kept) keep[i] = true;
    return keep;
}

constexpr std::uint64_t kNone = kNoLabelNumber;

// After the prefix, which is matched with its case, the rest is split at its last dash. "1-2-3"
// gives "1-2", which is no number, and 3; "-5" gives an empty first part and 5. A leading plus is
// allowed. A part that is no number becomes kNone without voiding the key; so does one that
// overflows, such as 2^64 in the long row, where 2^64 - 1 still fits.
TEST(PlacementLabelCap, ParsesDataLabelIds) {
    const struct {
        const char* id;
        std::optional<DataLabelKey> key;
    } rows[] = {
        {"dataLabel-3-7", DataLabelKey{3, 7}},
        {"dataLabel-3-x", DataLabelKey{3, kNone}},
        {"dataLabel-12", DataLabelKey{12, kNone}},
        {"dataLabel-1-2-3", DataLabelKey{kNone, 3}},
        {"dataLabel-+4-+0", DataLabelKey{4, 0}},
        {"dataLabel--5", DataLabelKey{kNone, 5}},
        {"dataLabel-+-3a", DataLabelKey{kNone, kNone}},
        {"dataLabel-18446744073709551615-18446744073709551616", DataLabelKey{18446744073709551615ull, kNone}},
        {"point-3-7", std::nullopt},
        {"datalabel-3-7", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(parse_data_label_id(row.id), row.key) << row.id;
    // A missing number sorts after the real one here, so such a label comes behind the numbered
    // label of its group.
    EXPECT_LT(*parse_data_label_id("dataLabel-3-7"), *parse_data_label_id("dataLabel-3-x"));
}

std::vector<DataLabelKey> groups_of(std::size_t groups, std::size_t per_group) {
    std::vector<DataLabelKey> keys;
    for (std::size_t g = 0; g < groups; ++g)
        for (std::size_t s = 0; s < per_group; ++s) keys.push_back({g, s});
    return keys;
}

// Lists the first number of each kept group once. Only neighbours are merged, so the keys must
// come grouped by first number, as groups_of builds them.
std::vector<std::uint64_t> kept_firsts(const std::vector<DataLabelKey>& keys, const std::vector<bool>& mask) {
    std::vector<std::uint64_t> out;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (mask[i] && (out.empty() || out.back() != keys[i].first)) out.push_back(keys[i].first);
    return out;
}

std::size_t kept_count(const std::vector<bool>& mask) { return static_cast<std::size_t>(std::count(mask.begin(), mask.end(), true)); }

TEST(PlacementLabelCap, KeepsWholeGroupsSpreadEvenly) {
    // Exactly 200 labels are within the cap, and nullopt means that nothing has to be dropped.
    EXPECT_EQ(label_cap_select(groups_of(200, 1)), std::nullopt);

    // 250 points of one series: kept points floor(i x 250 / 200).
    const std::vector<DataLabelKey> points = groups_of(250, 1);
    const auto mask = label_cap_select(points);
    ASSERT_TRUE(mask);
    EXPECT_EQ(kept_count(*mask), 200u);
    const std::vector<std::uint64_t> kept = kept_firsts(points, *mask);
    // i = 4 gives 5 and i = 8 gives 10, so points 4 and 9 are the first to go. The last, i = 199,
    // gives 248.75, cut to 248.
    EXPECT_EQ(std::vector<std::uint64_t>(kept.begin(), kept.begin() + 9), (std::vector<std::uint64_t>{0, 1, 2, 3, 5, 6, 7, 8, 10}));
    EXPECT_EQ(kept.back(), 248u);

    // 10 groups of 30: 6 groups, at positions 0, 1, 3, 5, 6, 8.
    const std::vector<DataLabelKey> thirty = groups_of(10, 30);
    const auto mask30 = label_cap_select(thirty);
    // 200 / 30 allows 6 whole groups, and floor(i x 10 / 6) gives their positions. The 20 places
    // left over stay unused, because a seventh group would have to be split.
    EXPECT_EQ(kept_firsts(thirty, *mask30), (std::vector<std::uint64_t>{0, 1, 3, 5, 6, 8}));
    EXPECT_EQ(kept_count(*mask30), 180u);

    // 3 groups of 150: only the first, whole.
    const std::vector<DataLabelKey> big = groups_of(3, 150);
    const auto mask150 = label_cap_select(big);
    EXPECT_EQ(kept_firsts(big, *mask150), (std::vector<std::uint64_t>{0}));
    EXPECT_EQ(kept_count(*mask150), 150u);

    // 201 labels in 3 groups of 67: 200 / 67 = 2 groups.
    const std::vector<DataLabelKey> odd = groups_of(3, 67);
    // floor(i x 3 / 2) gives 0 and 1, so 134 labels stay although there were only 201.
    EXPECT_EQ(kept_firsts(odd, *label_cap_select(odd)), (std::vector<std::uint64_t>{0, 1}));
}

TEST(PlacementLabelCap, OneHugeGroupKeepsItsSmallestSecondNumbers) {
    std::vector<DataLabelKey> keys;
    // The test runs before the decrement, so the unsigned counter goes from 499 to 0 without
    // wrapping. In this order, keeping the first 200 by position would keep 499 to 300 instead of
    // the smallest numbers.
    for (std::uint64_t s = 500; s-- > 0;) keys.push_back({7, s});  // descending order of labels
    keys.push_back({9, 0});
    const auto mask = label_cap_select(keys);
    ASSERT_TRUE(mask);
    EXPECT_EQ(kept_count(*mask), 200u);
    // Group 7 alone is above the cap and is cut to its numbers 0 to 199; group 9 gets no place,
    // small as it is.
    for (std::size_t i = 0; i < keys.size(); ++i) EXPECT_EQ((*mask)[i], keys[i].first == 7 && keys[i].second < 200) << i;
}

TEST(PlacementLabelCap, SplitsItemsAndSparesUnkeyedOnes) {
    std::vector<DetailFreeLabel> items;
    for (int i = 0; i < 201; ++i) {
        DetailFreeLabel item;
        item.element.id = "dataLabel-" + std::to_string(i) + "-0";
        items.push_back(item);
        // Adds five items without a key, at i = 0, 50, 100, 150 and 200, each right after a data
        // label, so that a change of order would show.
        if (i % 50 == 0) {
            item.element.id = "total-" + std::to_string(i);
            items.push_back(item);
        }
    }
    const LabelCapSplit<DetailFreeLabel> split = apply_label_cap(items);
    EXPECT_EQ(split.kept.size() + split.dropped.size(), items.size());
    // Only the 201 keyed items count, so one goes; counting all 206 would drop more.
    EXPECT_EQ(split.dropped.size(), 1u);
    EXPECT_EQ(split.kept.size(), 200u + 5u);
    EXPECT_EQ(split.kept.front().element.id, "dataLabel-0-0");
    EXPECT_EQ(split.kept[1].element.id, "total-0");

    // 200 keyed labels and any number of others: nothing dropped.
    std::vector<std::string> ids;
    for (int i = 0; i < 200; ++i) ids.push_back("dataLabel-" + std::to_string(i));
    for (int i = 0; i < 50; ++i) ids.push_back("seriesLabel-" + std::to_string(i));
    // The views point into the strings of ids, so ids must not change while they are in use.
    const std::vector<std::string_view> views(ids.begin(), ids.end());
    const std::vector<bool> keep = label_cap_keep_mask(views);
    EXPECT_EQ(std::count(keep.begin(), keep.end(), false), 0);
}

TEST(PlacementLabelCap, ScatterLabelsKeepTheirStateAndOffsetInStep) {
    // 250 labels of one series: points 0 to 249, one label each.
    std::vector<CappedScatterLabel> labels;
    for (std::uint64_t p = 0; p < 250; ++p) {
        CappedScatterLabel label;
        label.item.element.id = "dataLabel-" + std::to_string(p) + "-0";
        // The id, px, group and offset all carry the same point number, so a part that came apart
        // from its label in the split would show below.
        label.item.px = static_cast<double>(p);
        label.state.group = p;
        if (p % 2 == 0) label.stored_offset = std::pair{static_cast<double>(p), -1.0};
        labels.push_back(std::move(label));
    }
    const LabelCapSplit<CappedScatterLabel> split = apply_scatter_label_cap(labels);
    ASSERT_EQ(split.kept.size(), 200u);
    ASSERT_EQ(split.dropped.size(), 50u);
    for (std::uint64_t i = 0; i < 200; ++i) {
        const CappedScatterLabel& kept = split.kept[i];
        const std::uint64_t point = i * 250 / 200;  // floor(1.25 i): 0, 1, 2, 3, 5, 6, ...
        EXPECT_EQ(kept.item.element.id, "dataLabel-" + std::to_string(point) + "-0");
        EXPECT_EQ(kept.item.px, static_cast<double>(point));
        EXPECT_EQ(kept.state.group, point);
        EXPECT_EQ(kept.stored_offset.has_value(), point % 2 == 0);
    }
    EXPECT_EQ(split.dropped.front().item.element.id, "dataLabel-4-0");

    // 200 labels: no cap.
    labels.resize(200);
    EXPECT_TRUE(apply_scatter_label_cap(labels).dropped.empty());
}

}  // namespace
}  // namespace kg::chart
