// Ctrl-clicks on the overlay's selection: an element is added, taken out
// again, the element clicked last stands for the selection, another chart
// or the plot area starts afresh.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/src/overlay/overlay_state.h"

namespace kg::addin {
namespace {

TEST(OverlaySelectionToggle, CtrlClicksAddAndTakeOut) {
    using Ids = std::vector<std::string>;
    struct Case {
        std::optional<OverlaySelection> current;
        const char* chart;
        const char* clicked;
        std::optional<std::string> element;  // none: nothing left selected
        Ids ids;
    };
    const OverlaySelection one{"c1", "segment-0-0"};
    const OverlaySelection two{"c1", "segment-0-1", {"segment-0-0", "segment-0-1"}};
    const Case cases[] = {
        {std::nullopt, "c1", "segment-0-0", "segment-0-0", {"segment-0-0"}},
        {one, "c1", "segment-0-1", "segment-0-1", {"segment-0-0", "segment-0-1"}},
        {two, "c1", "legend", "legend", {"segment-0-0", "segment-0-1", "legend"}},
        // Taken out: the last one left stands for the selection.
        {two, "c1", "segment-0-1", "segment-0-0", {"segment-0-0"}},
        {one, "c1", "segment-0-0", std::nullopt, {}},
        // Another chart's selection, or the plot area, is not added to.
        {one, "c2", "segment-0-1", "segment-0-1", {"segment-0-1"}},
        {OverlaySelection{"c1", "plotArea"}, "c1", "title", "title", {"title"}},
    };
    for (const Case& c : cases) {
        const auto got = toggle_overlay_selection(c.current, c.chart, c.clicked);
        ASSERT_EQ(got.has_value(), c.element.has_value()) << c.clicked;
        if (!got) continue;
        EXPECT_EQ(got->chart_ref, c.chart);
        EXPECT_EQ(got->element, *c.element) << c.clicked;
        EXPECT_EQ(got->ids(), c.ids) << c.clicked;
    }
}

}  // namespace
}  // namespace kg::addin
