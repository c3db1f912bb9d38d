// The context menus built from the document alone: the shared sections and
// lookups, and the menus of bars, pies, axes, gridlines, lines and scatter
// points on small hand-made documents, one rule's edge cases each.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/editing/json_model.h"
#include "src-pptx-com-addin/ui-model/menu/element_controls.h"
#include "src-pptx-com-addin/ui-model/menu/element_menus.h"
#include "src-pptx-com-addin/ui-model/menu/menu_sections.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;

// "#" a header, "-" a separator, an item as "label/command".
std::string rows(const std::vector<MenuEntry>& entries) {
    // Flattens a menu into one string, so that a single comparison checks labels, commands, order
    // and separators together. An empty menu gives an empty string, and an item without a command
    // ends in a bare slash.
    std::string out;
    for (const MenuEntry& e : entries) {
        if (!out.empty()) out += " | ";
        if (e.kind == MenuEntry::Kind::separator) out += "-";
        else if (e.kind == MenuEntry::Kind::header) out += "#" + e.label;
        else out += e.label + "/" + e.command.value_or("");
    }
    return out;
}

using menu::test_support::hit_with;

using menu::test_support::Request;

// The wording follows two things: how many of the given points can have a marker, which decides
// singular or plural, and whether more than half of those show one, which decides add or remove.
TEST(MenuSections, MarkerSectionCountsVisibleMarkers) {
    // Markers are off for the whole line, and the overrides switch them on for series 0 at columns
    // 1, 2 and 3. The first text of a pair is the series and the second the column.
    const Json line = J(R"({"chartType": "line", "line": {"drawPoints": false,
        "pointMarker": {"overrides": {"0": {"1": {"visible": true}, "2": {"visible": true}, "3": {"visible": true}}}}}})");
    struct Case {
        std::vector<IndexTextPair> pairs;
        const char* expected;
    };
    // The second case has two visible markers out of four, {0,1} and {0,2}, and a tie still offers
    // to add. The third has three out of four, so it offers to remove. The last has its single
    // marker visible.
    const Case cases[] = {
        {{{"0", "0"}}, "- | #Marker | Add marker/showLinePoints"},
        {{{"0", "0"}, {"0", "1"}, {"0", "2"}, {"1", "0"}}, "- | #Marker | Add markers/showLinePoints"},
        {{{"0", "0"}, {"0", "1"}, {"0", "2"}, {"0", "3"}}, "- | #Marker | Remove markers/hideLinePoints"},
        {{{"0", "1"}}, "- | #Marker | Remove marker/hideLinePoints"},
    };
    for (const Case& c : cases) {
        Request r{line, {}, {}, {}};
        std::vector<MenuEntry> menu;
        marker_menu_section(r.context(), c.pairs, menu);
        EXPECT_EQ(rows(menu), c.expected);
    }
    // Bars never draw markers; a combo only its line series.
    Request bars{J(R"({"chartType": "clusteredBar", "line": {}})"), {}, {}, {}};
    // The section appends to the vector it is given. This one is shared by the next three calls,
    // so it has to be still empty before the last call for that comparison to hold.
    std::vector<MenuEntry> none;
    marker_menu_section(bars.context(), {{"0", "0"}}, none);
    EXPECT_TRUE(none.empty());
    Request combo{J(R"({"chartType": "combo", "line": {}})"), {}, {}, {}};
    // Series 0 of the combo is drawn as bars and series 1 as a line. This map in the state is what
    // tells them apart; the document says nothing about it.
    combo.state.combo_series_kinds = std::map<std::string, std::string>{{"0", "bar"}, {"1", "line"}};
    marker_menu_section(combo.context(), {{"0", "0"}}, none);
    EXPECT_TRUE(none.empty());
    // Two points are passed but the label is singular, because the point on the bar series is left
    // out before counting.
    marker_menu_section(combo.context(), {{"0", "0"}, {"1", "0"}}, none);
    EXPECT_EQ(rows(none), "- | #Marker | Add marker/showLinePoints");
}

TEST(MenuSections, LegendItemAndSeriesLabels) {
    // Entry 1 is false, so series 1 is offered for showing. Series 5 lies past the end of the list
    // and counts as visible, so it gets the hide item just as series 0 does.
    Request r{J(R"({"chartType": "line", "legend": {"itemVisibility": [true, false]}})"), {}, {}, {}};
    for (const auto& [key, expected] : std::vector<std::pair<std::string, std::string>>{
             {"1", "Show in legend/showLegend"}, {"0", "Hide from legend/hideLegend"}, {"5", "Hide from legend/hideLegend"}}) {
        std::vector<MenuEntry> menu;
        legend_visibility_item(r.context(), {"line"}, key, menu);
        EXPECT_EQ(rows(menu), expected) << key;
    }
    // Two selected series, one hidden: a tie offers to show.
    Request tie{J(R"({"legend": {"itemVisibility": {"0": false}}})"),
                {},
                {J(R"({"type": "line", "seriesIndex": 0})"), J(R"({"type": "line", "seriesIndex": 1})")},
                {}};
    // Here itemVisibility is an object instead of a list. Series 1 has no entry and counts as
    // visible, which makes one visible out of two. Hiding is offered only when more than half are
    // visible. The selection decides this, not the key "1" alone, which would give the hide item.
    std::vector<MenuEntry> menu;
    legend_visibility_item(tie.context(), {"line"}, "1", menu);
    EXPECT_EQ(rows(menu), "Show in legend/showLegend");

    struct Case {
        const char* document;
        const char* expected;
    };
    // The direct label flag must be the boolean true: the number 1 still offers to show the
    // labels. The reset item depends on manualPlacement being present and not null, so false
    // brings it up and null does not. Horizontal orientation removes the section for a line chart
    // but not for a stacked bar chart, and clustered bars get no section.
    const Case cases[] = {
        {R"({"chartType": "line", "directLabels": {"visible": 1}})", "Show series labels/showLegend"},
        {R"({"chartType": "line", "directLabels": {"visible": true, "overrides": {"0": {"manualPlacement": false}}}})",
         "Show legend/showLegend | Reset series label positions/showLegend"},
        {R"({"chartType": "line", "directLabels": {"visible": true, "overrides": {"0": {"manualPlacement": null}}}})",
         "Show legend/showLegend"},
        {R"({"chartType": "stackedBar", "orientation": "horizontal"})", "Show series labels/showLegend"},
        {R"({"chartType": "line", "orientation": "horizontal"})", ""},
        {R"({"chartType": "clusteredBar"})", ""},
    };
    for (const Case& c : cases) {
        Request s{J(c.document), {}, {}, {}};
        EXPECT_EQ(rows(series_label_menu_section(s.context())), c.expected) << c.document;
    }
}

TEST(MenuSections, SeriesDataLabelFlags) {
    // The list covers series 0 only. The results below keep two outcomes apart: a false value, and
    // nullopt for no value at all. Code that treats both as "off" would lose that difference.
    const Json listed = J(R"({"annotations": {"dataLabels": {"visible": [true]}}})");
    EXPECT_EQ(series_data_labels_visible_value_padded(listed, "5", "3", false), Json(false));
    EXPECT_EQ(series_data_labels_visible_value_padded(listed, "1", "3", false), std::nullopt);
    // An index with a plus sign is read as a number, so "+0" finds entry 0. A minus sign, an empty
    // text or a lone plus is no index and gives nullopt.
    EXPECT_EQ(series_data_labels_visible_value(listed, "+0", false), Json(true));
    for (const char* bad : {"-0", "", "+"}) EXPECT_EQ(series_data_labels_visible_value(listed, bad, false), std::nullopt) << bad;
    // With a plain flag in place of a list, the last argument is returned and not the flag itself:
    // the document says true, yet passing false gives false. This holds up to index 9; index 10
    // gives nullopt.
    const Json global = J(R"({"annotations": {"dataLabels": {"visible": true}}})");
    EXPECT_EQ(series_data_labels_visible_value(global, "9", true), Json(true));
    EXPECT_EQ(series_data_labels_visible_value(global, "9", false), Json(false));
    EXPECT_EQ(series_data_labels_visible_value(global, "10", true), std::nullopt);
}

TEST(MenuSections, AxisSidesInUse) {
    // The first row of seriesData holds the column headings, so the document has three series, s0
    // to s2. The state starts with none of them on the secondary axis.
    const Json document = J(R"({"seriesData": [["", "a"], ["s0", 1], ["s1", 2], ["s2", 3]],
        "axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange"}, "bottom": {"id": "domain"}}})");
    ChartMenuState state;
    EXPECT_TRUE(axis_side_in_use(document, state, "left"));
    EXPECT_FALSE(axis_side_in_use(document, state, "right"));
    EXPECT_TRUE(axis_side_in_use(document, state, "bottom"));
    EXPECT_FALSE(axis_side_in_use(document, state, "top"));
    // All three series are now on the secondary axis, which leaves the primary side without any.
    // The 1.0 must match series 1: if it did not, one series would remain on the left and the next
    // check would fail.
    state.secondary_axis_series = {Json(0), Json(1.0), Json(2)};
    EXPECT_FALSE(axis_side_in_use(document, state, "left"));
    EXPECT_TRUE(axis_side_in_use(document, state, "right"));
    // With only series 0 moved, s1 and s2 still need the primary axis, so the left side is in use
    // again.
    state.secondary_axis_series = {Json(0)};
    EXPECT_TRUE(axis_side_in_use(document, state, "left"));
    EXPECT_EQ(axis_side_for_id(document, "domain"), "bottom");

    // The element carries a left and a right class for both prefixes, with left listed first each
    // time. Axes resolve to right and gridlines to left, so the preferred side depends on the
    // prefix and not on the order of the classes.
    const HitElement both = hit_with({"contextMenu-axes-left", "contextMenu-axes-right", "contextMenu-gridLine-left",
                                      "contextMenu-gridLine-right"});
    EXPECT_EQ(hit_class_side(both, "contextMenu-axes"), "right");
    EXPECT_EQ(hit_class_side(both, "contextMenu-gridLine"), "left");
    EXPECT_EQ(hit_class_side(both, "contextMenu-bar"), std::nullopt);
}

TEST(MenuSections, AnnotationEntriesAndTitlePaths) {
    // Presence means that the member exists and is not null. A value of false therefore counts as
    // present, while a missing collection or a document without annotations counts as absent and
    // raises no error.
    const Json document = J(R"({"annotations": {"cagrs": {"a": {}, "b": null, "c": false}}})");
    EXPECT_TRUE(annotation_member_present(document, "cagrs", "a"));
    EXPECT_TRUE(annotation_member_present(document, "cagrs", "c"));
    EXPECT_FALSE(annotation_member_present(document, "cagrs", "b"));
    EXPECT_FALSE(annotation_member_present(document, "levelArrows", "a"));
    EXPECT_FALSE(annotation_member_present(J("{}"), "cagrs", "a"));
    EXPECT_EQ(axis_title_paths({"left", "top"}), (std::vector<std::string>{"axes.left.axisTitle", "axes.top.axisTitle"}));
}

// The menu of a single bar and the menu of a legend swatch come from the same builder; its second
// argument chooses between them. The full text is compared, so a new item or a changed order shows
// up here.
TEST(ElementMenus, BarMenuForms) {
    struct Case {
        const char* document;
        AttributeMap attributes;
        bool series;
        std::size_t columns;
        const char* expected;
    };
    // The chart type decides which rows exist. Clustered bars name the total "for this bar", the
    // stacked forms "for this column". Waterfall keeps only the level arrow, and mekko has no
    // annotations section. A total label counts as shown unless the document hides it, as the
    // combo does. In the swatch cases a plain true under dataLabels still offers to show the
    // labels, while the list [false, true] offers to hide them for series 1. Without a series
    // index the legend section is absent.
    const Case cases[] = {
        {R"({"chartType": "clusteredBar"})", {{"data-series-index", "0"}, {"data-column-index", "0"}}, false, 1,
         "#Labels | Show data label for this bar/showDataLabel | Hide total label for this bar/hideTotalLabel | - | "
         "#Annotations | Add CAGR/showCAGRArrow | Add difference arrow/showDifferenceArrow | Add level arrow/showLevelArrow"},
        {R"({"chartType": "combo", "combo": {"barLayout": "stacked"}, "annotations": {"totals": {"visible": false}}})",
         {{"data-series-index", "0"}}, false, 2,
         "#Labels | Show data label for this bar/showDataLabel | Show total label for this column/showTotalLabel | "
         "Show series labels/showLegend | - | #Annotations | Add CAGR/showCAGRArrow | Add difference arrow/showDifferenceArrow | "
         "Add level arrow/showLevelArrow"},
        {R"({"chartType": "waterfall"})", {{"data-column-index", "0"}}, false, 1,
         "#Labels | Show data label for this bar/showDataLabel | Hide total label for this column/hideTotalLabel | - | "
         "#Annotations | Add level arrow/showLevelArrow"},
        {R"({"chartType": "mekko"})", {}, false, 3,
         "#Labels | Show data label for this bar/showDataLabel | Hide total label for this column/hideTotalLabel | "
         "Show series labels/showLegend"},
        // A segment's label read with canonical indices ("03" is column 3).
        {R"({"chartType": "stackedBar", "orientation": "horizontal",
             "bar": {"series": {"2": {"overrides": {"3": {"dataLabel": {"visible": true}}}}}}})",
         {{"data-series-index", "2"}, {"data-column-index", "03"}}, false, 4,
         "#Labels | Hide data label for this bar/hideDataLabel | Hide total label for this column/hideTotalLabel | "
         "Show series labels/showLegend | - | #Annotations | Add CAGR/showCAGRArrow | "
         "Add difference arrow/showDifferenceArrow | Add level arrow/showLevelArrow"},
        // Legend swatches: the series' own flag, only from a list.
        {R"({"chartType": "stackedBar100", "annotations": {"dataLabels": {"visible": true}}})",
         {{"data-series-index", "1"}}, true, 2,
         "#Labels | Show data labels for this series/showDataLabel | - | #Legend | Hide from legend/hideLegend | "
         "Show series labels/showLegend"},
        {R"({"chartType": "clusteredBar", "annotations": {"dataLabels": {"visible": [false, true]}}})",
         {{"data-series-index", "1"}}, true, 2,
         "#Labels | Hide data labels for this series/hideDataLabel | - | #Legend | Hide from legend/hideLegend"},
        {R"({"chartType": "clusteredBar"})", {}, true, 2, "#Labels | Show data labels for this series/showDataLabel"},
    };
    for (const Case& c : cases) {
        Request r{J(c.document), hit_with({"contextMenu", "contextMenu-bar"}, c.attributes), {}, {}};
        // The column count is taken from the state, so it has to be set before the builder runs;
        // these documents carry no seriesData to count from.
        r.state.column_count = c.columns;
        EXPECT_EQ(rows(bar_context_menu(r.context(), c.series)), c.expected) << c.document;
    }
    // Two of four selected bars with labels is no majority; three is.
    for (const auto& [labelled, expected] :
         std::vector<std::pair<int, std::string>>{{2, "Show data labels/showDataLabel"}, {3, "Hide data labels/hideDataLabel"}}) {
        Request r{J(R"({"chartType": "stackedBar"})"), hit_with({"contextMenu", "contextMenu-bar"}), {}, {}};
        for (int c = 0; c < 4; ++c) {
            // The hit element has no index attributes in this loop, so the outcome rests on these
            // four targets.
            r.targets.push_back(Json{{"type", "bar"}, {"seriesIndex", 0}, {"columnIndex", c}});
            // The column is used as a text key, so that overrides becomes an object keyed "0", "1"
            // and so on, as in the hand-written documents. An integer index would create an array.
            if (c < labelled) r.document["bar"]["series"]["0"]["overrides"][std::to_string(c)]["dataLabel"]["visible"] = true;
        }
        const std::string menu = rows(bar_context_menu(r.context(), false));
        // Only the start of the menu is searched for, because the rows after the data label item
        // do not depend on the number of labelled bars.
        EXPECT_NE(menu.find("#Labels | " + expected), std::string::npos) << menu;
    }
}

TEST(ElementMenus, PieAndCentreText) {
    struct Case {
        const char* document;
        const char* expected;
    };
    // A centre label exists only when the pie has a hole: with a ratio of 0 the visible flag is
    // ignored and adding is offered. The flag is read loosely here, so "yes" counts as visible and
    // 0 as hidden. The item to show the total appears when the content is custom, and a caption
    // turns the add item into a remove item. The chart type must be exactly "pie"; "donut" gives
    // an empty menu.
    const Case cases[] = {
        {R"({"chartType": "pie", "pie": {"innerRadiusRatio": 0, "centerLabel": {"visible": true}}})",
         "Add centre text/showDataLabel"},
        {R"({"chartType": "pie", "pie": {"innerRadiusRatio": 0.5, "centerLabel": {"visible": true, "content": "custom", "caption": "Total"}}})",
         "Show total in centre/showDataLabel | Remove centre caption/hideDataLabel | Remove centre text/hideDataLabel"},
        {R"({"chartType": "pie", "pie": {"innerRadiusRatio": 0.5, "centerLabel": {"visible": "yes"}}})",
         "Add centre caption/showDataLabel | Remove centre text/hideDataLabel"},
        {R"({"chartType": "pie", "pie": {"innerRadiusRatio": 0.5, "centerLabel": {"visible": 0}}})",
         "Add centre text/showDataLabel"},
        {R"({"chartType": "donut", "pie": {"innerRadiusRatio": 0.5, "centerLabel": {"visible": true}}})", ""},
    };
    for (const Case& c : cases) {
        Request r{J(c.document), {}, {}, {}};
        EXPECT_EQ(rows(pie_center_label_context_menu(r.context())), c.expected) << c.document;
    }
    // A plain true does not count for a slice; a per-series list does.
    Request plain{J(R"({"chartType": "pie", "annotations": {"dataLabels": {"visible": true}}})"),
                  hit_with({"contextMenu", "contextMenu-pie"}, {{"data-series-index", "0"}}), {}, {}};
    EXPECT_EQ(rows(pie_context_menu(plain.context())),
              "#Labels | Show data labels/showDataLabel | - | #Annotations | Hide from legend/hideLegend | "
              "Add centre text/showDataLabel");
    // The copy owns its document, hit and targets, so the edits below leave the first request as
    // it was. Each check calls context() again after the edits.
    Request listed = plain;
    listed.document["annotations"]["dataLabels"]["visible"] = Json::array({true});
    // The expected text is exactly 40 characters long, and so is its "Show" counterpart below.
    // Changing either label means changing the cut as well.
    EXPECT_EQ(rows(pie_context_menu(listed.context())).substr(0, 40), "#Labels | Hide data labels/hideDataLabel");
    // Slices 0 and 3 selected, hit on 3: one of two is no majority.
    listed.hit.attributes["data-series-index"] = "3";
    // The list has one entry, true for slice 0. Slice 3 lies past its end and counts as
    // unlabelled.
    listed.targets = {J(R"({"type": "pie", "seriesIndex": 0})"), J(R"({"type": "pie", "seriesIndex": 3})")};
    EXPECT_EQ(rows(pie_context_menu(listed.context())).substr(0, 40), "#Labels | Show data labels/showDataLabel");
}

TEST(ElementMenus, AxesAndGridlines) {
    Request axis{J(R"({"chartType": "stackedBar100", "axes": {"left": {}, "bottom": false,
        "right": {"id": "domain", "visible": true}}})"),
                 hit_with({"contextMenu", "contextMenu-axes", "contextMenu-axes-left"}), {}, {}};
    // Both flags of this tally are false, and the menu offers to hide the labels and gridlines.
    // The tally set for the right side further down has both true, and there the menu offers to
    // show them.
    axis.state.axes["left"] = AxisTally{5, false, 5, false};
    EXPECT_EQ(rows(axes_context_menu(axis.context())),
              "#Axis | Show axis title/showAxisTitle | Show tickmarks/showTickMarks | - | #Labels | "
              "Hide all axis labels/hideAxisLabel | - | #Gridlines | Hide all horizontal gridlines/hideHorizontalGridlines");
    // The attribute takes precedence over the class: the element still carries
    // contextMenu-axes-left, but the menu is now built for the bottom axis. That axis is false in
    // the document, so nothing is offered.
    axis.hit.attributes["data-axis-position"] = "bottom";
    EXPECT_TRUE(axes_context_menu(axis.context()).empty());
    axis.hit.attributes["data-axis-position"] = "right";
    axis.state.axes["right"] = AxisTally{4, true, 4, true};
    EXPECT_EQ(rows(axes_context_menu(axis.context())),
              "#Axis | Show axis title/showAxisTitle | Show tickmarks/showTickMarks | - | #Labels | "
              "Show all axis labels/showAxisLabel | - | #Gridlines | Show all horizontal gridlines/showHorizontalGridlines");
    axis.document["chartType"] = "line";
    axis.document["axes"]["right"]["id"] = "primaryRange";
    axis.document["chartType"] = "mekko";
    // The right axis is now the primaryRange one and is visible, so an item to hide it comes
    // first. The gridlines section is gone although the tally has not changed.
    EXPECT_EQ(rows(axes_context_menu(axis.context())),
              "#Axis | Hide range axis/hideYAxis | Show axis title/showAxisTitle | Show tickmarks/showTickMarks | - | "
              "#Labels | Show all axis labels/showAxisLabel");
    axis.document["chartType"] = "line";
    // The axis is the same as in the mekko check, where no break item was offered, so the change
    // of chart type brings it in.
    EXPECT_NE(rows(axes_context_menu(axis.context())).find("#Break | Add break/addAxisBreak"), std::string::npos);

    // The axis shows its gridlines, with tick 10 switched off by its own override. The null
    // override of tick 20 counts as none, so that line follows the axis and is visible.
    const Json grid = J(R"({"axes": {"left": {"gridlines": {"visible": true,
        "overrides": {"10": {"visible": false}, "20": {"visible": null}}}}}})");
    struct Case {
        const char* tick;
        std::vector<Json> selected;
        const char* expected;
    };
    // Selected gridlines carry the tick as a number, whereas the override keys are texts. The
    // lookup has to bring 10.0 and "10" together.
    auto at = [](double tick) { return Json{{"type", "gridLine"}, {"position", "left"}, {"tickValue", tick}}; };
    // The first label repeats the attribute's text, "10.0", although the override is found under
    // "10". A tick that is not a number gives no menu. In the fifth case tick 10 is selected twice
    // and counts twice: two visible out of four is a tie, so showing is offered. Counted once it
    // would be two out of three, and hiding would be offered. The last case has three visible out
    // of four.
    const Case cases[] = {
        {"10.0", {}, "Show Horizontal Gridline (10.0)/showHorizontalGridlines | Hide All Horizontal Gridlines/hideHorizontalGridlines"},
        {"20", {}, "Hide Horizontal Gridline (20)/hideHorizontalGridlines | Hide All Horizontal Gridlines/hideHorizontalGridlines"},
        {"abc", {}, ""},
        {"", {}, ""},
        {"30", {at(10), at(20), at(30), at(10)}, "Show Horizontal gridlines/showHorizontalGridlines | Hide All Horizontal Gridlines/hideHorizontalGridlines"},
        {"30", {at(10), at(20), at(30), at(40)}, "Hide Horizontal gridlines/hideHorizontalGridlines | Hide All Horizontal Gridlines/hideHorizontalGridlines"},
    };
    for (const Case& c : cases) {
        Request r{grid, hit_with({"contextMenu", "contextMenu-gridLine", "contextMenu-gridLine-left"}, {{"data-tick-value", c.tick}}),
                  c.selected, {}};
        EXPECT_EQ(rows(gridline_context_menu(r.context())), c.expected) << c.tick;
    }
}

TEST(ElementMenus, LineAndScatterSeries) {
    // A null override behaves differently here than for gridlines: series 2 has an entry, so the
    // line's own true is not used, and the null counts as points not drawn. The menu therefore
    // offers to show them.
    Request line{J(R"({"chartType": "line", "line": {"drawPoints": true, "overrides": {"2": {"drawPoints": null}}}})"),
                 hit_with({"contextMenu", "contextMenu-line"}, {{"data-series-index", "2"}}), {}, {}};
    EXPECT_EQ(rows(line_context_menu(line.context())),
              "#Points | Show points for this series/showLinePoints | - | #Labels | "
              "Show data labels for this series/showDataLabel | - | #Annotations | Hide from legend/hideLegend | "
              "Add level arrow/showLevelArrow | Show series labels/showLegend");
    line.hit.attributes["data-series-index"] = "x";  // no override: the line's own flag
    EXPECT_TRUE(rows(line_context_menu(line.context())).starts_with("#Points | Hide points for this series/hideLinePoints"));
    // Selected series: points drawn on 0 and 1 of three; labels only a boolean true counts.
    line.document["line"] = J(R"({"overrides": {"0": {"drawPoints": true}, "1": {"drawPoints": true}}})");
    // Only the first entry counts as a visible label, one out of three, so showing is offered. If
    // the number 1 counted too, it would be two out of three and the item would turn into hiding.
    // The points do reach two out of three.
    line.document["annotations"] = J(R"({"dataLabels": {"visible": [true, 1, false]}})");
    line.hit.attributes["data-series-index"] = "0";
    line.targets = {J(R"({"type": "line", "seriesIndex": 0})"), J(R"({"type": "line", "seriesIndex": 1})"),
                    J(R"({"type": "line", "seriesIndex": 2})")};
    EXPECT_TRUE(rows(line_context_menu(line.context()))
                    .starts_with("#Points | Hide points/hideLinePoints | - | #Labels | Show data labels/showDataLabel | -"));

    Request scatter{J(R"({"chartType": "scatter", "annotations": {"dataLabels": {"visible": [false, true]}}})"),
                    hit_with({"contextMenu", "contextMenu-scatter"}, {{"data-series-index", "1"}}), {}, {}};
    // The scatter menu has no header rows, and there is no size key item as long as neither the
    // state nor the document mentions one.
    EXPECT_EQ(rows(scatter_context_menu(scatter.context())),
              "Hide data labels for this series/hideDataLabel | - | Hide from legend/hideLegend");
    // Series 3 is past the end of this shorter list and counts as unlabelled, so the item changes
    // to showing.
    scatter.document["annotations"]["dataLabels"]["visible"] = Json::array({true});
    scatter.hit.attributes["data-series-index"] = "3";
    // The state says that the chart has a size key, and the document says whether it is visible.
    // Both are set here before the item to hide it is expected.
    scatter.state.has_size_key = true;
    scatter.document["sizeKey"] = J(R"({"visible": true})");
    EXPECT_EQ(rows(scatter_context_menu(scatter.context())),
              "Show data labels for this series/showDataLabel | - | Hide from legend/hideLegend | Hide size key/hideSizeKey");
}

TEST(ElementMenus, GeneralMenuEdges) {
    // No chart type: the Axes header stays, no totals, a level arrow but no level line.
    Request bare{J(R"({"title": {"visible": "yes"}, "subtitle": {"visible": 0}})"), {}, {}, {}};
    // Title flags are read loosely: "yes" counts as visible and 0 as hidden. The footnote has no
    // entry and is treated as hidden, unlike a legend entry, which is visible when missing.
    EXPECT_EQ(rows(general_context_menu(bare.context())),
              "#Titles & Text | Hide main title/hideTitle | Show subtitle/showSubtitle | Show footnote/showFootnote | "
              "Add text box/showTextBox | - | #Axes | - | #Legend | Show legend/showLegend | - | #Annotations | "
              "Add level arrow/showLevelArrow");
    // A clustered bar chart of one column and two series offers both arrows.
    Request clustered{J(R"({"chartType": "clusteredBar"})"), {}, {}, {}};
    clustered.state.column_count = 1;
    clustered.state.series_count = 2;
    std::string menu = rows(general_context_menu(clustered.context()));
    // The difference arrow comes before CAGR in this menu, while the bar menu lists them the other
    // way round. The search covers both items in one text, so it checks the order too.
    EXPECT_NE(menu.find("Add difference arrow/showDifferenceArrow | Add CAGR/showCAGRArrow"), std::string::npos) << menu;
    clustered.state.series_count = 1;
    menu = rows(general_context_menu(clustered.context()));
    // With one column and one series there is no second bar to compare with, and the difference
    // arrow is not offered.
    EXPECT_EQ(menu.find("Add difference arrow"), std::string::npos) << menu;
    // A combo's value gridlines from the document when the side has no tally; a line chart gets none.
    Request combo{J(R"({"chartType": "combo", "axes": {"left": {"id": "primaryRange", "gridlines": {"visible": false}}}})"),
                  {}, {}, {}};
    // The state has no tally for the left side, so the false in the document is used and the item
    // offers to show the gridlines.
    menu = rows(general_context_menu(combo.context()));
    EXPECT_NE(menu.find("Show all horizontal gridlines/showHorizontalGridlines"), std::string::npos) << menu;
    combo.document["chartType"] = "line";
    menu = rows(general_context_menu(combo.context()));
    // The search is for the bare lower-case word, so it rules out a show item as well as a hide
    // item.
    EXPECT_EQ(menu.find("gridlines"), std::string::npos) << menu;
}

}  // namespace
}  // namespace kg::addin::menu
