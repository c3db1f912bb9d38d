// The button that flips the direct labels to the other side: shown for a
// selection naming a series with a drawn label, beside all the labels.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/pointer/series_label_button.h"
#include "src-pptx-com-addin/ui-model/tests/overlay_controller_fixture.h"

namespace kg::addin::overlay {
namespace {

using controller_fixture::controller_element;

TEST(SeriesLabelKnob, ShownForASeriesWithADrawnLabelBesideAllTheLabels) {
    auto model = controller_fixture::controller_model();
    model->elements.push_back(controller_element("directLabel-0", 2, {200, 40, 30, 10}));
    model->elements.push_back(controller_element("directLabel-1", 2, {200, 80, 30, 10}));
    OverlayController c = controller_fixture::controller_for(model);
    // Above the middle of the whole column: the side toggle moves them all.
    const std::optional<chart::Rect> above = chart::Rect{215 - 6.75, 40 - 4.5 - 13.5, 13.5, 13.5};
    const struct {
        ElementSelection selection;
        std::optional<chart::Rect> want;
    } cases[] = {
        {ElementSelection::element("directLabel-1"), above},
        {ElementSelection::of_series(0), above},                       // a series' segments
        {ElementSelection::element("segment-0-0"), above},             // series 0 by its segment
        {ElementSelection::of_series(2), std::nullopt},                // no label of series 2
        {ElementSelection::element("legend"), std::nullopt},
        {ElementSelection::list({ElementSelection::element("title"), ElementSelection::of_series(1)}), above},
    };
    for (const auto& k : cases) {
        c.selection = ControllerSelection{"c1", k.selection};
        EXPECT_EQ(series_label_knob_box(c), k.want) << k.selection.text;
    }
    // Not on a chart that is not engaged.
    c.selection = ControllerSelection{"c1", ElementSelection::element("directLabel-0")};
    c.placement.view.engaged = false;
    EXPECT_FALSE(series_label_knob_box(c));
}

}  // namespace
}  // namespace kg::addin::overlay
