// From a selection to the ids of the elements it covers, and back.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/elements/selection_lookups.h"

namespace kg::addin::overlay {
namespace {

// Leaving out the series creates an element without a series index, which is how totals and axis
// parts are set up here.
OverlayElement element(std::string id, std::uint8_t kind, std::optional<std::uint32_t> series = std::nullopt) {
    OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.series_index = series;
    return e;
}

using Ids = std::vector<std::string>;

TEST(SelectionLookups, SeriesTotalsAndAxes) {
    // Several entries are near misses: segment-3-total is named like a total but has a series,
    // marker-total has no series but is the wrong kind, and axisLabel-leftish-0 merely begins like
    // a left axis label.
    const std::vector<OverlayElement> elements{
        element("segment-1-0", 1, 1),       element("segment-2-0", 1, 2),   element("segment-2-1", 1, 2),
        element("pointMarker-2-0", 15, 2),  element("segment-0-total", 1),  element("segment-3-total", 1, 3),
        element("marker-total", 15),        element("axisLine-left", 4),    element("tickMark-left-0", 4),
        element("axisLabel-left-2", 2),     element("axisTitle-left", 2),   element("axisLabel-leftish-0", 2),
    };
    // Series 2 also owns pointMarker-2-0, but its kind is 15, so it does not count among the
    // segments.
    EXPECT_EQ(series_element_ids(elements, 2), (Ids{"segment-2-0", "segment-2-1"}));
    EXPECT_TRUE(series_element_ids(elements, 7).empty());
    // Only kind 1 without a series index counts as a total.
    EXPECT_EQ(total_element_ids(elements), (Ids{"segment-0-total"}));
    // The side must match as a whole part of the id, since a bare prefix test would let "leftish"
    // in. The axis title is not part of the axis selection either.
    EXPECT_EQ(axis_element_ids(elements, "left"), (Ids{"axisLine-left", "tickMark-left-0", "axisLabel-left-2"}));
    EXPECT_EQ(selected_element_ids(elements, "segment-2-1"), (Ids{"segment-2-1"}));
    // The overlay's dispatch on a list concatenates its entries' ids, twice-covered ones twice.
    const ElementSelection list = ElementSelection::list(
        {ElementSelection::of_series(1), ElementSelection::totals(), ElementSelection::element("segment-1-0")});
    EXPECT_EQ(selected_overlay_elements(list, elements), (Ids{"segment-1-0", "segment-0-total", "segment-1-0"}));

    // This is the counterpart to the segment lookup: it returns only the series' point markers,
    // each as an element selection. Series 1 has a segment but no marker and so gives an empty
    // list.
    const std::vector<ElementSelection> points = series_point_selections(elements, 2);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(selection_equals(points[0], ElementSelection::element("pointMarker-2-0")));
    EXPECT_TRUE(series_point_selections(elements, 1).empty());
}

TEST(SelectionLookups, ElementTextsOfASelection) {
    using S = ElementSelection;
    // Only entries that name an element have a text. Series and axis selections are passed over
    // without leaving a gap, and the order of the list is kept.
    const struct {
        S selection;
        Ids texts;
    } cases[] = {
        {S::list({S::of_series(0), S::element("title"), S::element("legend")}), {"title", "legend"}},
        {S::element("title"), {"title"}},
        {S::list({}), {}},
        {S::axis("left"), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(selection_element_texts(c.selection), c.texts);
}

TEST(SelectionLookups, SelectionGroups) {
    // All four share kind 2, so the title can only be kept out by its family, not by its kind.
    const std::vector<OverlayElement> elements{element("dataLabel-0-0", 2, 0), element("dataLabel-0-total", 2),
                                               element("dataLabel-1-0", 2, 1), element("title", 2)};
    const auto ids = [](const std::vector<const OverlayElement*>& found) {
        Ids out;
        for (const OverlayElement* e : found) out.push_back(e->id);
        return out;
    };
    // The key is taken from one member instead of being spelled out, so the test does not depend
    // on how keys are written.
    const std::string group = selection_family_key(ElementSelection::element("dataLabel-0-0"));
    EXPECT_EQ(ids(elements_of_selection_group(elements, group)), (Ids{"dataLabel-0-0", "dataLabel-0-total", "dataLabel-1-0"}));
    // The flag splits the group into two parts that do not overlap: false gives the labels of the
    // series, true gives the total's label. Together they make up the three ids found above.
    EXPECT_EQ(ids(elements_in_selection_group(elements, group, false)), (Ids{"dataLabel-0-0", "dataLabel-1-0"}));
    EXPECT_EQ(ids(elements_in_selection_group(elements, group, true)), (Ids{"dataLabel-0-total"}));
    EXPECT_TRUE(elements_of_selection_group(elements, "no-such-group").empty());
}

}  // namespace
}  // namespace kg::addin::overlay
