// The fixed order of arrow endpoints that share a place.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/annotations/arrow_endpoint_order.h"

namespace kg::chart {
namespace {

TEST(ArrowEndpoints, KeysAndOrder) {
    const ArrowAnnotation a = read_arrow_annotation("a", {{"startSeries", 0}, {"endSeries", 1}});
    const ArrowAnnotation odd = read_arrow_annotation("odd", {{"startSeries", 1.5}, {"endSeries", 1.0}});
    const ArrowAnnotation neg = read_arrow_annotation("neg", {{"startSeries", -1}, {"endSeries", "2"}});
    const std::vector<ArrowItem> items = {
        {"b", 3, 12, &a}, {"a", 3, 2, &a}, {"c", 10, 2, &odd}, {"d", 2, 2, &neg}, {"e", 2, 0, nullptr},
    };
    EXPECT_EQ(arrow_endpoint_key(items, 0, false).value(), "3:0");
    EXPECT_EQ(arrow_endpoint_key(items, 0, true).value(), "12:1");
    // Series read as the series pair of an arrow reads them: truncated.
    EXPECT_EQ(arrow_endpoint_key(items, 2, false).value(), "10:1");  // 1.5
    EXPECT_EQ(arrow_endpoint_key(items, 2, true).value(), "2:1");    // 1.0, a floating-point number
    EXPECT_EQ(arrow_endpoint_key(items, 3, false).value(), "2:0");   // -1
    EXPECT_EQ(arrow_endpoint_key(items, 3, true).value(), "2:0");    // a string
    EXPECT_EQ(arrow_endpoint_key(items, 4, true).value(), "0:0");

    // An index beyond the items is an internal error, not an abort; such an
    // endpoint sorts with everything.
    set_internal_error_observer([](const Error&) {});
    const Result<std::string> beyond = arrow_endpoint_key(items, 5, false);
    set_internal_error_observer(nullptr);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().code, "internal_error");
    EXPECT_FALSE(arrow_endpoint_less(items, {5, false}, {0, false}));
    EXPECT_FALSE(arrow_endpoint_less(items, {0, false}, {5, false}));

    // Same key 3:0: arrow "a" first.
    EXPECT_TRUE(arrow_endpoint_less(items, {1, false}, {0, false}));
    EXPECT_FALSE(arrow_endpoint_less(items, {0, false}, {1, false}));
    EXPECT_FALSE(arrow_endpoint_less(items, {0, false}, {0, false}));
    // Text order: "10:1" < "2:0" and "12:1" < "3:0".
    EXPECT_TRUE(arrow_endpoint_less(items, {2, false}, {3, false}));
    EXPECT_TRUE(arrow_endpoint_less(items, {0, true}, {0, false}));

    std::vector<ArrowEndpoint> ends = {{0, false}, {1, false}, {2, false}, {3, false}, {3, true}};
    std::stable_sort(ends.begin(), ends.end(),
                     [&](const ArrowEndpoint& x, const ArrowEndpoint& y) { return arrow_endpoint_less(items, x, y); });
    // 10:1 (c), 2:0 (d start), 2:0 (d end; same id, list order), 3:0 (a), 3:0 (b).
    const std::vector<std::pair<std::size_t, bool>> want = {{2, false}, {3, false}, {3, true}, {1, false}, {0, false}};
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(ends[i].item, want[i].first) << i;
        EXPECT_EQ(ends[i].end, want[i].second) << i;
    }
}

}  // namespace
}  // namespace kg::chart
