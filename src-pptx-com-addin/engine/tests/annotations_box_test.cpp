// Label box sizes per box shape.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src-pptx-com-addin/engine/tests/annotations_test_support.h"
#include "src-pptx-com-addin/engine/annotations/label_box.h"

namespace kg::chart::annotations {
namespace {

using test::item_at;

// One line of size 8: pixel size 10.664, height max(10.664, floor(12.2304)) = 12,
// base 12, padX max(2.6, 3) = 3, padY max(1.4, 1.8) = 1.8. Its text core:
constexpr double kMargin = 0.2 * 10.664;               // 2.1328
constexpr double kCoreDy = kMargin + 10.664 / 2;       // min(12 / 2, 10.664 / 2) = 5.332
double core_dx(double width) { return kMargin + width / 2; }

struct BoxCase {
    std::string name;
    std::vector<LabelItem> items;
    std::string shape;
    double width, height;
};

TEST(AnnotationLabelBox, SizesPerShape) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Pill of one line: u = max(16 / 2, dy + 0.5) = 8; the core's corner must
    // lie inside the end circle, which pushes the half width past W0 / 2 = 14.
    const double pill_half = core_dx(20) - std::sqrt(8 * 8 - kCoreDy * kCoreDy) + 8;
    // Circle of one line: H0 = 12 + 2 x (1.8 + 0.35) + 0.02 x 12 = 16.54, but the
    // core needs u = dy / 0.85; then o = dx / sqrt(1 - 0.85^2).
    const double circle_u = kCoreDy / 0.85;
    // A 30 pt line: pixel size 39.99, height 44, padY 5.3; the core (0.2 x 39.99 +
    // 39.99 / 2 each way) outgrows the padded height 44 + 2 x 5.3.
    const double big_core_h = 2 * (0.2 * 39.99 + 39.99 / 2);

    const std::vector<BoxCase> cases = {
        {"none: pads 2 on each side", {item_at(8, 30)}, "none", 30 + 2 * 2, 12 + 2 * 2},
        {"none: two lines add 0.8 a side", {item_at(8, 20), item_at(8, 30)}, "none", 30 + 2 * 2, 25 + 2 * (2 + 0.8)},
        {"none: a NaN width counts as 0", {item_at(8, nan)}, "none", 0 + 2 * 2, 12 + 2 * 2},
        {"pill: corner inside the end circle", {item_at(8, 20)}, "pill", 2 * pill_half, 16},
        {"pill: at least 1.05 times as wide as tall", {item_at(8, 0)}, "pill", 1.05 * 16, 16},
        {"circle: ellipse around the core", {item_at(8, 20)}, "circle",
         2 * core_dx(20) / std::sqrt(1 - 0.85 * 0.85), 2 * circle_u},
        {"other text: padded rectangle", {item_at(8, 20)}, "box", 20 + 2 * 3, 12 + 2 * 1.8},
        {"shape compared exactly: Pill is a rectangle", {item_at(8, 20)}, "Pill", 20 + 2 * 3, 12 + 2 * 1.8},
        {"other text: two lines add 0.9 a side", {item_at(8, 20), item_at(8, 30)}, "box", 30 + 2 * 3,
         25 + 2 * (1.8 + 0.9)},
        {"other text: three lines add 1.6 a side", {item_at(8, 10), item_at(8, 10), item_at(8, 10)}, "box",
         10 + 2 * 3, 38 + 2 * (1.8 + 1.6)},
        {"other text: a large font's core outgrows the padding", {item_at(30, 20)}, "box", 20 + 2 * 9.7,
         big_core_h},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BoxSize box = label_box_size(c.items, c.shape);
        EXPECT_NEAR(box.width, c.width, 1e-9);
        EXPECT_NEAR(box.height, c.height, 1e-9);
    }
}

TEST(AnnotationLabelBox, PillAndCircleAreNeverNarrowerThanTheirMinimumRatio) {
    for (const std::vector<LabelItem>& items :
         {std::vector<LabelItem>{item_at(8, 0)}, {item_at(8, 0), item_at(8, 0)}, {item_at(12, 1), item_at(6, 1)}}) {
        const BoxSize pill = label_box_size(items, "pill");
        const BoxSize circle = label_box_size(items, "circle");
        EXPECT_GE(pill.width, 1.05 * pill.height - 1e-9);
        EXPECT_GE(circle.width, (items.size() >= 2 ? 1.14 : 1.06) * circle.height - 1e-9);
    }
}

TEST(AnnotationLabelBox, NoItemsGiveAnEmptyBox) {
    const BoxSize box = label_box_size({}, "pill");
    EXPECT_EQ(box.width, 0);
    EXPECT_EQ(box.height, 0);
}

}  // namespace
}  // namespace kg::chart::annotations
