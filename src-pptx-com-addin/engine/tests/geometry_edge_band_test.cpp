// Opposite edge bands that overfill the canvas shrink in proportion.
#include <gtest/gtest.h>
#include <vector>

#include "src-pptx-com-addin/engine/geometry/edge_band.h"

namespace kg::chart {
namespace {

EdgeBand padding(double total, double start, double size) {
    EdgeBand p;
    p.parts = {{"boundPadding", total, 1}};
    p.total = total;
    p.entries["boundPadding"] = {start, start + size, size};
    p.entries["topChartPadding"] = {size, size, 0};
    return p;
}

TEST(EdgeBandOppositePaddings, ScaleOnlyWhenTheyOverfill) {
    {  // 200 + 100 fit into 500 - 12.
        EdgeBand a = padding(200, 0, 200), b = padding(100, 0, 100);
        const EdgeBand a0 = a, b0 = b;
        fit_opposite_paddings(500, a, b);
        EXPECT_EQ(a, a0);
        EXPECT_EQ(b, b0);
    }
    {  // 60 + 40 in 100: k = 88 / 100.
        EdgeBand a = padding(60, 10, 50), b = padding(40, 0, 40);
        fit_opposite_paddings(100, a, b);
        EXPECT_DOUBLE_EQ(a.total, 52.8);
        EXPECT_DOUBLE_EQ(b.total, 35.2);
        EXPECT_EQ(a.entries["boundPadding"], (BandSpan{10 * 0.88, 60 * 0.88, 50}));
        EXPECT_EQ(a.entries["topChartPadding"], (BandSpan{50 * 0.88, 50 * 0.88, 0}));
        EXPECT_EQ(b.entries["boundPadding"], (BandSpan{0, 40 * 0.88, 40}));
        EXPECT_EQ(a.parts[0].amount, 60);  // parts are kept
    }
    {  // Not even 12 px: everything collapses to 0, sizes stay.
        EdgeBand a = padding(6, 1, 5), b = padding(4, 0, 4);
        fit_opposite_paddings(10, a, b);
        EXPECT_EQ(a.total, 0);
        EXPECT_EQ(b.total, 0);
        EXPECT_EQ(a.entries["boundPadding"], (BandSpan{0, 0, 5}));
    }
    {  // The room claimed past the plot (its chart padding, the band's inner
       // end) keeps its size; the parts outside it take the squeeze: 100 px
       // in 112, 20 held, k = 80 / 100.
        EdgeBand a = edge_band_from_parts(std::vector<BandPart>{{"legend", 60, 1}, {"rightChartPadding", 20, 1}});
        EdgeBand b = padding(40, 0, 40);
        fit_opposite_paddings(112, a, b);
        EXPECT_DOUBLE_EQ(a.total, 60 * 0.8 + 20);
        EXPECT_EQ(a.entries["rightChartPadding"], (BandSpan{60 * 0.8, 60 * 0.8 + 20, 20}));
        EXPECT_DOUBLE_EQ(b.total, 40 * 0.8);
        // Held rooms that leave nothing for the rest scale with it.
        EdgeBand c = edge_band_from_parts(std::vector<BandPart>{{"legend", 10, 1}, {"rightChartPadding", 60, 1}});
        EdgeBand d = edge_band_from_parts(std::vector<BandPart>{{"leftChartPadding", 60, 1}});
        fit_opposite_paddings(100, c, d);
        EXPECT_DOUBLE_EQ(c.total, 70 * 88.0 / 130);
        EXPECT_DOUBLE_EQ(d.total, 60 * 88.0 / 130);
    }
    {  // Empty sides never change, whatever the extent.
        EdgeBand a = padding(0, 0, 0), b = padding(0, 3, 0);
        const EdgeBand b0 = b;
        fit_opposite_paddings(-50, a, b);
        EXPECT_EQ(b, b0);
    }
}

}  // namespace
}  // namespace kg::chart
