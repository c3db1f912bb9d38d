/*
 * Checks how a click on a chart element becomes a selection, and how a selection is then toggled,
 * extended to a range, widened or joined with a legend pick. The tests build small element lists
 * by hand, pass them with the current selection to the functions under test, and compare the
 * result as a short string, so one comparison covers the form, entries and order of a selection.
 * The current selection goes in by pointer, and null stands for nothing selected.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/overlay/pointer/click_selection.h"

namespace kg::addin::overlay {
namespace {

using Sel = ElementSelection;

// Series and column stay empty unless given, and the box keeps its defaults, so a mark made from
// an id and a kind alone can be told apart only by its id.
OverlayElement sel_mark(std::string id, std::uint8_t kind, std::optional<std::uint32_t> series = std::nullopt,
                    std::optional<std::uint32_t> column = std::nullopt) {
    OverlayElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.series_index = series;
    e.column_index = column;
    return e;
}

// A stacked bar chart: three series over two columns, totals, a legend.
std::vector<OverlayElement> bar_chart() {
    std::vector<OverlayElement> out;
    // The id names the column first, while the arguments name the series first: segment-0-1 is
    // column 0, series 1.
    for (std::uint32_t s = 0; s < 3; ++s)
        for (std::uint32_t c = 0; c < 2; ++c)
            out.push_back(sel_mark("segment-" + std::to_string(c) + "-" + std::to_string(s), 1, s, c));
    // The total shares the segments' kind but has no series and no column.
    out.push_back(sel_mark("segment-0-total", 1));
    for (std::uint32_t s = 0; s < 3; ++s) {
        out.push_back(sel_mark("legendIcon-" + std::to_string(s), 2));
        out.push_back(sel_mark("legendText-" + std::to_string(s), 2));
    }
    // Labels are listed column by column, the order in which the tests below expect them back.
    for (std::uint32_t c = 0; c < 2; ++c)
        for (std::uint32_t s = 0; s < 3; ++s)
            out.push_back(sel_mark("dataLabel-" + std::to_string(c) + "-" + std::to_string(s), 3, s, c));
    return out;
}

std::string show(const std::optional<Sel>& s);
// Series and totals become S1 and T, an element or axis its id after E: or A:, and a list its
// entries in brackets, written by the same function. Series 2 with its legend icon reads [S2
// E:legendIcon-2].
std::string show(const Sel& s) {
    switch (s.form) {
        case Sel::Form::Series: return "S" + std::to_string(s.series);
        case Sel::Form::Totals: return "T";
        case Sel::Form::Element: return "E:" + s.text;
        case Sel::Form::Axis: return "A:" + s.text;
        case Sel::Form::List: {
            std::string out = "[";
            // The opening bracket alone has size 1, so a space goes in only from the second entry
            // on.
            for (const Sel& e : s.entries) out += (out.size() > 1 ? " " : "") + show(e);
            return out + "]";
        }
    }
    return "?";
}
// The dereferenced value matches the other overload exactly, so this call does not come back here.
std::string show(const std::optional<Sel>& s) { return s ? show(*s) : "none"; }

// An element that is one part of a larger item selects the whole item: axisBreak-2-top loses its
// last part, and areaLine-2-top becomes area-2. An id that names no part, such as segment-0-1, is
// kept. The mapping sees only the id.
TEST(OverlayClickSelection, TargetOfId) {
    struct Case { const char* id; const char* want; };
    const Case cases[] = {
        {"dataLabelBackground-3-1", "E:dataLabel-3-1"},  // even when no such label exists
        {"axisBreak-2-top", "E:axisBreak-2"},
        {"shaded-region-r1-body", "E:shaded-region-r1"},
        {"areaLine-2-top", "E:area-2"},
        {"segment-0-1", "E:segment-0-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(selection_target_of_id(c.id)), c.want) << c.id;
}

// Repeated clicks walk inwards: the whole legend, then all its texts or all its markers, then a
// single text. An icon clicked while the texts are selected switches to the markers first.
TEST(OverlayClickSelection, LegendWalkAndSeriesPick) {
    const std::vector<OverlayElement> chart = bar_chart();
    auto click = [&](const char* id, std::optional<Sel> current, const std::vector<OverlayElement>& elements) {
        return show(selection_for_clicked_element(sel_mark(id, 2), current ? &*current : nullptr, {}, elements));
    };
    EXPECT_EQ(click("legendText-1", std::nullopt, chart), "E:legend");
    EXPECT_EQ(click("legendText-1", Sel::element("legend"), chart), "E:legend-labels");
    EXPECT_EQ(click("legendText-1", Sel::element("legend-labels"), chart), "E:legendText-1");
    EXPECT_EQ(click("legendIcon-1", Sel::element("legend-labels"), chart), "E:legend-markers");
    // With the markers selected an icon picks its series.
    EXPECT_EQ(click("legendIcon-2", Sel::element("legend-markers"), chart), "[S2 E:legendIcon-2]");
    // An icon whose id does not end in a number picks the totals instead of a series.
    EXPECT_EQ(click("legendIcon-x", Sel::element("legend-markers"), chart), "[T E:legendIcon-x]");
    // The elements on the chart decide what stands for the series: its line here, each of its
    // point markers below, and the series itself for bar segments.
    const std::vector<OverlayElement> lines = {sel_mark("line-2", 13, 2)};
    EXPECT_EQ(click("legendIcon-2", Sel::element("legend-markers"), lines), "[E:line-2 E:legendIcon-2]");
    const std::vector<OverlayElement> markers = {sel_mark("marker-0-2", 15, 2), sel_mark("marker-1-2", 15, 2)};
    // One selected icon counts like the whole marker group, so the click picks the next series
    // directly.
    EXPECT_EQ(click("legendIcon-2", Sel::element("legendIcon-0"), markers),
              "[E:marker-0-2 E:marker-1-2 E:legendIcon-2]");
    EXPECT_EQ(click("legendIcon-2", Sel::element("legend-markers"), {}), "[S2 E:legendIcon-2]");
}

// A tick mark selects its whole axis only when that axis is in the list passed in; otherwise it
// selects itself.
TEST(OverlayClickSelection, WholeAxes) {
    const OverlayElement tick = sel_mark("tickMark-left-3", 6);
    EXPECT_EQ(show(selection_for_clicked_element(tick, nullptr, {"left"}, {})), "A:left");
    EXPECT_EQ(show(selection_for_clicked_element(tick, nullptr, {}, {})), "E:tickMark-left-3");
}

TEST(OverlayClickSelection, Toggle) {
    const Sel a = Sel::element("dataLabel-0-0"), b = Sel::element("dataLabel-1-0");
    // took_clicked stays false while the old selection is kept and added to, and turns true when
    // the clicked element replaces it.
    SelectionChange c = toggle_in_selection(&a, b);
    EXPECT_EQ(show(c.selection), "[E:dataLabel-0-0 E:dataLabel-1-0]");
    EXPECT_FALSE(c.took_clicked);
    // Removing the only selected element leaves no selection, not an empty list.
    c = toggle_in_selection(&a, a);
    EXPECT_EQ(show(c.selection), "none");
    const Sel legend = Sel::element("legend");
    c = toggle_in_selection(&a, legend);  // another family replaces the selection
    EXPECT_EQ(show(c.selection), "E:legend");
    EXPECT_TRUE(c.took_clicked);
}

TEST(OverlayClickSelection, Extend) {
    const std::vector<OverlayElement> chart = bar_chart();
    const Sel s3 = Sel::of_series(3);
    // The segment stands for its series, 1, and the range runs from the lower number to the higher
    // although 3 was selected first. Series 3 has no mark in this chart, yet it stays in the
    // result.
    SelectionChange c = extend_selection(&s3, Sel::element("segment-0-1"), chart);
    EXPECT_EQ(show(c.selection), "[S1 S2 S3]");
    EXPECT_FALSE(c.took_clicked);
    // Between two labels: the block of series and columns they span.
    const Sel from = Sel::element("dataLabel-0-0");
    // Series 2 lies outside the block, so dataLabel-0-2 and dataLabel-1-2 are left out.
    c = extend_selection(&from, Sel::element("dataLabel-1-1"), chart);
    EXPECT_EQ(show(c.selection), "[E:dataLabel-0-0 E:dataLabel-0-1 E:dataLabel-1-0 E:dataLabel-1-1]");
    c = extend_selection(&from, Sel::element("legendText-0"), chart);
    EXPECT_EQ(show(c.selection), "E:legendText-0");
    EXPECT_TRUE(c.took_clicked);
    // Legend texts have no series or column: every text of the family.
    const Sel text0 = Sel::element("legendText-0");
    c = extend_selection(&text0, Sel::element("legendText-2"), chart);
    EXPECT_EQ(show(c.selection), "[E:legendText-0 E:legendText-1 E:legendText-2]");
}

// Three upright stacks of three segments ("segment-<column>-<series>"),
// series 0 at the bottom; the columns listed out of order; three direct
// labels beside the last stack, from the top down.
std::vector<OverlayElement> stacked_grid(bool horizontal) {
    std::vector<OverlayElement> out;
    // Column 2 comes first here, so a range that merely kept the list's order would fail the
    // tests.
    for (const std::uint32_t c : {2u, 0u, 1u})
        for (std::uint32_t k = 0; k < 3; ++k) {
            OverlayElement e = sel_mark("segment-" + std::to_string(c) + "-" + std::to_string(k), 1, k, c);
            // With y growing downwards, series 0, 1 and 2 sit at y 80, 60 and 40 in an upright
            // chart. In a horizontal one they start at x 0, 20 and 40.
            const double along = 50.0 * c, across = 100 - 20.0 * (k + 1);
            if (horizontal) {
                e.x = 20.0 * k, e.y = along, e.width = 20, e.height = 40;
            } else {
                e.x = along, e.y = across, e.width = 40, e.height = 20;
            }
            out.push_back(std::move(e));
        }
    for (std::uint32_t k = 0; k < 3; ++k) {
        OverlayElement e = sel_mark("directLabel-" + std::to_string(k), 2, k);
        // Labels 0, 1 and 2 sit at 70, 40 and 10, the reverse of their numbers, which is why label
        // 1 is expected before label 0 below.
        const double at = 10.0 + 30.0 * (2 - k);  // label 0 lowest (or rightmost)
        // Across the chart the labels run the other way, so that only the
        // order along it gives the range below.
        if (horizontal) e.x = at, e.y = 160 + 30.0 * k;
        else e.x = 160 + 30.0 * k, e.y = at;
        e.width = e.height = 10;
        out.push_back(std::move(e));
    }
    return out;
}

TEST(OverlayClickSelection, ExtendOverTheGridAndDirectLabels) {
    // Only the geometry differs between the two passes, so both must give the same ids in the same
    // order.
    for (const bool horizontal : {false, true}) {
        const std::vector<OverlayElement> chart = stacked_grid(horizontal);
        // The bottom segment of column 0 to the second of column 2: the two
        // lowest of each column, column by column, bottom first.
        const Sel from = Sel::element("segment-0-0");
        SelectionChange c = extend_selection(&from, Sel::element("segment-2-1"), chart, horizontal);
        EXPECT_EQ(show(c.selection), "[E:segment-0-0 E:segment-0-1 E:segment-1-0 E:segment-1-1 E:segment-2-0 E:segment-2-1]")
            << horizontal;
        EXPECT_FALSE(c.took_clicked);
        // Within one column: the segments between the two.
        const Sel top = Sel::element("segment-1-2");
        // The range starts from the top segment, but the result still runs from series 0 upwards.
        c = extend_selection(&top, Sel::element("segment-1-0"), chart, horizontal);
        EXPECT_EQ(show(c.selection), "[E:segment-1-0 E:segment-1-1 E:segment-1-2]") << horizontal;
        // Direct labels in their order along the chart.
        const Sel label = Sel::element("directLabel-0");
        c = extend_selection(&label, Sel::element("directLabel-1"), chart, horizontal);
        EXPECT_EQ(show(c.selection), "[E:directLabel-1 E:directLabel-0]") << horizontal;
        // Both ends must be among the elements: 2 to 0 spans all three labels, while the unknown
        // directLabel-9 gives no range.
        ASSERT_TRUE(menu::direct_label_range(chart, horizontal, "directLabel-2", "directLabel-0"));
        EXPECT_EQ(menu::direct_label_range(chart, horizontal, "directLabel-2", "directLabel-0")->size(), 3u);
        EXPECT_FALSE(menu::direct_label_range(chart, horizontal, "directLabel-2", "directLabel-9"));
    }
}

TEST(OverlayClickSelection, ExpandAndLegendAdd) {
    const std::vector<OverlayElement> chart = bar_chart();
    // Each step widens the selection: a segment to its series, a series to all series with the
    // totals. Labels go from one to those of its series, then to all labels, and an axis stays as
    // it is.
    EXPECT_EQ(show(expand_selection(Sel::element("segment-0-1"), chart)), "S1");
    EXPECT_EQ(show(expand_selection(Sel::of_series(1), chart)), "[S0 S1 S2 T]");
    EXPECT_EQ(show(expand_selection(Sel::element("dataLabel-0-1"), chart)), "[E:dataLabel-0-1 E:dataLabel-1-1]");
    EXPECT_EQ(show(expand_selection(Sel::list({Sel::element("dataLabel-0-1"), Sel::element("dataLabel-1-1")}), chart)),
              "[E:dataLabel-0-0 E:dataLabel-0-1 E:dataLabel-0-2 E:dataLabel-1-0 E:dataLabel-1-1 E:dataLabel-1-2]");
    EXPECT_EQ(show(expand_selection(Sel::axis("left"), chart)), "A:left");

    // Without a current selection there is nothing to add to, so no result comes back.
    EXPECT_FALSE(add_legend_series_selection(nullptr, Sel::element("legendIcon-1"), true));
    const Sel pick = Sel::list({Sel::of_series(2), Sel::element("legendIcon-2")});
    const Sel current = Sel::of_series(0);
    // The last argument decides whether the current entries are kept: true puts S0 before the
    // pick, false leaves the pick alone.
    EXPECT_EQ(show(add_legend_series_selection(&current, pick, true)), "[S0 S2 E:legendIcon-2]");
    EXPECT_EQ(show(add_legend_series_selection(&current, pick, false)), "[S2 E:legendIcon-2]");
}

TEST(OverlayClickSelection, AxisLabelColumn) {
    // These labels carry no column of their own, so the 4 is read from the end of the id; an id
    // without a number gives no column.
    EXPECT_EQ(element_series_and_column(sel_mark("axisLabel-bottom-4", 7)).second, 4u);
    EXPECT_FALSE(element_series_and_column(sel_mark("axisLabel-bottom", 7)).second);
    EXPECT_EQ(element_series_and_column(sel_mark("segment-1-0", 1, 0, 1)).second, 1u);
}

}  // namespace
}  // namespace kg::addin::overlay
