// The knob that moves the selected series' direct labels to the other side.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/overlay/controller/series_label_knob.h"

namespace kg::addin::overlay {
namespace {

OverlayElement label(std::string id, double x, double y) {
    OverlayElement e;
    e.id = std::move(id);
    e.x = x, e.y = y, e.width = 30, e.height = 10;
    return e;
}

TEST(SeriesLabelKnob, BesideTheSeriesLabelsOnTheirSide) {
    const std::vector<OverlayElement> elements{label("directLabel-0", 200, 40), label("directLabel-1", 200, 80),
                                               label("directLabel-10", 200, 120)};
    const chart::Rect frame{0, 0, 300, 200};
    struct Case {
        const char* document;
        std::vector<std::uint32_t> series;
        std::optional<chart::Rect> want;
    } cases[] = {
        {"{}", {0, 1}, chart::Rect{234, 59, 12, 12}},                        // right of both labels
        {R"({"directLabels": {"side": "left"}})", {1}, chart::Rect{184, 79, 12, 12}},
        {R"({"orientation": "horizontal"})", {0}, chart::Rect{209, 54, 12, 12}},  // below
        {"{}", {2}, std::nullopt},                                           // no label of series 2
        {"{}", {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(place_series_label_knob(Json::parse(c.document), elements, c.series, frame), c.want) << c.document;
    // Kept inside the frame.
    EXPECT_EQ(place_series_label_knob(Json::object(), elements, {10}, {0, 0, 235, 200}), (chart::Rect{223, 119, 12, 12}));
}

}  // namespace
}  // namespace kg::addin::overlay
