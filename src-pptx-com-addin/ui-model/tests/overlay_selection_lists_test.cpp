// Selections from ids and indices, indices read back, the clicked range and
// chart id lists.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lists.h"

namespace kg::addin::overlay {
namespace {

// Series and point are both optional, because the lookups below decide by the absence of an index
// as well as by its value.
OverlayElement element(std::string id, std::uint8_t kind, std::optional<std::uint32_t> series,
                       std::optional<std::uint32_t> point) {
    OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.series_index = series;
    e.column_index = point;
    return e;
}

std::vector<std::uint32_t> series_of(const std::vector<ElementSelection>& selections) {
    return selection_indices(selections);
}

TEST(SelectionLists, SelectionsFromIdsAndIndices) {
    const struct {
        std::uint32_t first, last;
        // Both ends are included, and a reversed range is empty instead of being swapped. The last
        // case is the largest 32-bit value: a counter running while it is <= last would wrap to 0
        // there and never stop.
        std::vector<std::uint32_t> series;
    } ranges[] = {{2, 4, {2, 3, 4}}, {4, 2, {}}, {7, 7, {7}}, {4294967295u, 4294967295u, {4294967295u}}};
    for (const auto& r : ranges) EXPECT_EQ(series_of(series_selections_of_range(r.first, r.last)), r.series);
    // The given order is kept; the indices are not sorted.
    EXPECT_EQ(series_of(series_selections_of_indices({5, 1})), (std::vector<std::uint32_t>{5, 1}));
    const auto picked = element_selections_of_ids({"title", "legend"});
    ASSERT_EQ(picked.size(), 2u);
    EXPECT_TRUE(selection_equals(picked[1], ElementSelection::element("legend")));
    // A selection of a named element carries no series index, so it adds nothing to the list.
    EXPECT_TRUE(selection_indices({ElementSelection::element("title")}).empty());
}

TEST(SelectionLists, IndicesOfElements) {
    // Each element lacks something different: the total has a category but no series, segment-1-2
    // has a series but no category, and the label and the marker are not bars.
    const std::vector<OverlayElement> elements{
        element("segment-0-1", 1, 0, 1), element("segment-1-total", 1, std::nullopt, 3),
        element("segment-1-2", 1, 1, std::nullopt), element("dataLabel-0-4", 3, 0, 4), element("marker-9", 15, std::nullopt, 9)};
    // Every id is listed, so whatever is missing from the results was dropped for its kind or its
    // indices.
    const std::vector<std::string> all{"segment-0-1", "segment-1-total", "segment-1-2", "dataLabel-0-4", "marker-9"};
    EXPECT_EQ(series_indices_of_bar_elements(elements), (std::vector<std::uint32_t>{0, 1}));
    // Bars only, and only those with a category.
    EXPECT_EQ(point_indices_of_listed_bars(elements, all), (std::vector<std::uint32_t>{1, 3}));
    // Any kind, but only with a series as well.
    EXPECT_EQ(point_indices_of_listed_points(elements, all), (std::vector<std::uint32_t>{1, 4}));
}

TEST(SelectionLists, RangeBetweenClicksAndIdLists) {
    const std::vector<OverlayElement> e{element("e0", 1, 0, 0), element("e1", 1, 0, 1), element("e2", 1, 0, 2),
                                        element("f0", 1, 1, 0), element("f1", 1, 1, 1), element("g0", 1, 2, 0)};
    // The groups hold pointers into e, so that vector must outlive them and must not be resized.
    const ElementGroups groups{{0, {&e[0], &e[1], &e[2]}}, {1, {&e[3], &e[4]}}, {2, {&e[5]}}};
    std::vector<std::string> ids;
    // The range is a rectangle over groups 0 to 1 and positions 1 to 2, not a run from one click
    // to the other: f0 lies between the clicks yet is left out. Group 1 has no position 2, which
    // is simply skipped.
    for (const OverlayElement* x : elements_in_key_and_position_range(groups, {0, 1, 2}, 0, 1, 1, 2)) ids.push_back(x->id);
    EXPECT_EQ(ids, (std::vector<std::string>{"e1", "e2", "f1"}));

    const auto id_of = [](const SelectedChart& c) { return c.chart_id; };
    EXPECT_TRUE(chart_id_list(std::nullopt, std::vector<SelectedChart>{}, id_of).empty());
    // The single chart id goes in front of the ids read from the selected charts, whose order is
    // kept.
    EXPECT_EQ(chart_id_list("c1", std::vector<SelectedChart>{{"c2", {}}, {"c3", {}}}, id_of),
              (std::vector<std::string>{"c1", "c2", "c3"}));
}

}  // namespace
}  // namespace kg::addin::overlay
