/*
 * Checks edits that turn combo series into lines or bars and that move series between the left and
 * right value axes. The documents are small texts, most of them with the same three series. Where
 * a function returns a command, its writes are compared as text and in order, without being
 * applied; an empty result means there is nothing to change. The remaining checks read back the
 * axis, layout and series type that the menus show.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

// "path=value" of each write, in order.
std::vector<std::string> writes_of(const std::optional<EditCommand>& command) {
    // A missing command and one without writes both give an empty list.
    std::vector<std::string> out;
    if (command)
        for (const DocumentWrite& w : command->writes) out.push_back(w.path + "=" + w.value.dump());
    return out;
}

// The first row is the header, so series n is row n + 1.
const char* kThree = R"("seriesData": [["", "a"], ["s0", 1], ["s1", 2], ["s2", 3]])";

// The members are spliced in after a comma, so they must not be empty or carry their own braces.
Json doc_with(const std::string& members) { return J(("{" + std::string(kThree) + ", " + members + "}").c_str()); }

TEST(ComboSeries, TypeChanges) {
    // Each row lists the complete writes. When the last line or bar goes, the chart type changes
    // as well, and annotations are adjusted to the new layout. Under stacked, arrow "a" goes
    // because it starts and ends at 1, "b" loses its series ends, and "c" stays untouched. Under
    // clustered, the growth arrow's end at series 0, a line, moves to bar 2. When series 0 leaves
    // the right axis only the hidden series 1 remains, so the axis is switched off.
    const struct {
        const char* name;
        std::string members;
        std::uint64_t series;
        const char* type;
        std::optional<std::string_view> layout;
        std::vector<std::string> writes;
    } cases[] = {
        {"line to combo", R"("chartType": "line")", 1, "bar", "clustered",
         {R"(combo.seriesTypes.1="bar")", R"(combo.barLayout="clustered")", R"(combo.baseChartType="line")",
          R"(combo.barLayout="clustered")", R"(chartType="combo")"}},
        {"last line series to bars", R"("chartType": "combo", "combo": {"seriesTypes": {"0": "line", "1": "bar", "2": "bar"},
           "barLayout": "clustered"})", 0, "bar", std::nullopt,
         {R"(combo.seriesTypes.0="bar")", R"(chartType="clusteredBar")"}},
        {"last bar series to line", R"("chartType": "combo", "combo": {"seriesTypes": {"0": "line", "1": "line", "2": "bar"}},
           "annotations": {"cagrs": {"c": {"start": 0, "end": 1}}, "differenceArrows": {}})", 2, "line", std::nullopt,
         {R"(combo.seriesTypes.2="line")", R"(annotations.cagrs={})", R"(chartType="line")"}},
        {"stacked layout drops and clears arrows", R"("chartType": "combo", "combo": {"seriesTypes": {"0": "line", "1": "bar", "2": "line"},
           "barLayout": "clustered"}, "annotations": {"differenceArrows": {"a": {"start": 1, "end": 1}, "b": {"start": 0, "end": 2,
           "startSeries": 1, "endSeries": null}, "c": {"start": 0, "end": 1}}})", 2, "bar", "stacked",
         {R"(combo.seriesTypes.2="bar")", R"(combo.barLayout="stacked")",
          R"(annotations.differenceArrows={"b":{"end":2,"endSeries":null,"start":0,"startSeries":null},"c":{"end":1,"start":0}})"}},
        {"clustered layout fills arrow ends", R"("chartType": "combo", "combo": {"seriesTypes": {"0": "line", "1": "bar", "2": "line"}},
           "annotations": {"cagrs": {"a": {"startSeries": 1, "endSeries": 0}}})", 2, "bar", "clustered",
         {R"(combo.seriesTypes.2="bar")", R"(combo.barLayout="clustered")", R"(annotations.cagrs={"a":{"endSeries":2,"startSeries":1}})"}},
        {"secondary series becomes a bar", R"("chartType": "combo", "combo": {"seriesTypes": {"0": "line", "1": "line", "2": "bar"}},
           "axes": {"left": {"id": "primaryRange", "boundSeries": []}, "right": {"id": "secondaryRange", "boundSeries": [0, 1]}},
           "seriesVisibility": {"overrides": {"1": false}})", 0, "bar", std::nullopt,
         {R"(combo.seriesTypes.0="bar")", R"(axes.right.boundSeries=[1])", R"(axes.right.visible=false)",
          R"(axes.right.enabled=false)"}},
        {"other chart types keep their type", R"("chartType": "stackedBar100")", 0, "line", std::nullopt,
         {R"(combo.seriesTypes.0="line")"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(writes_of(combo_type_change(doc_with(c.members), c.series, c.type, c.layout)), c.writes) << c.name;
}

// Series 0 is a line by default; 1 is hidden; 2 is the first visible bar.
TEST(ComboSeries, AnyVisibleBarSeriesStopsAtTheFirst) {
    const Json document = J(R"({"chartType": "combo", "seriesVisibility": {"overrides": {"1": false}}})");
    // The cursor is both input and output: it stops one past the bar that was found, or at the
    // limit when there is none.
    std::uint64_t next = 0;
    EXPECT_TRUE(any_visible_bar_series(document, next, 4));
    EXPECT_EQ(next, 3u);
    next = 0;
    EXPECT_FALSE(any_visible_bar_series(document, next, 2));
    EXPECT_EQ(next, 2u);
    next = 0;  // series 2 about to become a line
    EXPECT_FALSE(any_visible_bar_series(document, next, 3, std::pair<std::uint64_t, std::string>{2, "line"}));
}

TEST(ComboSeries, AxisAssignmentAndChoices) {
    // Only whole, non-negative numbers count as bound series, so 1.5, -1 and "2" are skipped. The
    // 3 is kept although the data ends at series 2.
    const Json doc = doc_with(R"("chartType": "combo", "axes": {"left": {"id": "primaryRange"},
        "right": {"id": "secondaryRange", "boundSeries": [0, 1.5, -1, "2", 3]}})");
    EXPECT_EQ(axis_bound_series(doc, "right"), (std::vector<std::uint64_t>{0, 3}));
    // Series 0 is already on the right axis and series 1 already on the left, so neither request
    // makes a command.
    EXPECT_FALSE(combo_axis_assignment(doc, {0}, "secondaryRange"));
    EXPECT_FALSE(combo_axis_assignment(doc, {1}, "primaryRange"));
    // The write holds the filtered list with the new series at its end, not sorted.
    EXPECT_EQ(writes_of(combo_axis_assignment(doc, {1}, "secondaryRange")),
              (std::vector<std::string>{"axes.right.boundSeries=[0,3,1]"}));
    EXPECT_EQ(writes_of(combo_axis_assignment(doc, {0}, "primaryRange")),
              (std::vector<std::string>{"axes.right.boundSeries=[3]"}));
    EXPECT_EQ(combo_series_range_axis(doc, 3), "secondaryRange");
    EXPECT_EQ(combo_series_range_axis(doc, 1), "primaryRange");

    const Json none = doc_with(R"("chartType": "combo")");
    // Without a right axis there is nothing to bind to, although the choices below still offer
    // one.
    EXPECT_FALSE(combo_axis_assignment(none, {0}, "secondaryRange"));
    EXPECT_EQ(combo_series_range_axis(none, 0), "primaryRange");
    const auto choices = combo_axis_choice_control(none);
    EXPECT_EQ(choices.at(1), (std::pair<std::string, std::string>{"secondaryRange", "Right axis"}));
    const Json swapped = doc_with(R"("axes": {"right": {"id": "primaryRange"}, "left": {"id": "secondaryRange"}})");
    // The left axis comes first in the list, whichever id it carries.
    EXPECT_EQ(combo_axis_choice_control(swapped).front().first, "secondaryRange");

    // Series 0 is a line by default, so the control shows "line"; a bar series shows the bar
    // layout instead.
    EXPECT_EQ(combo_bar_layout_control(doc_with(R"("chartType": "combo")"), 0), "line");
    EXPECT_EQ(combo_bar_layout_control(doc_with(R"("chartType": "combo", "combo": {"barLayout": "clustered"})"), 1), "clustered");
    EXPECT_EQ(combo_bar_layout_control(doc_with(R"("chartType": "stackedBar")"), 0), "stacked");
    EXPECT_TRUE(chart_has_line_series(doc_with(R"("chartType": "combo")")));
    // Series 0 was the only default line, so storing it as a bar leaves none.
    EXPECT_FALSE(chart_has_line_series(doc_with(R"("chartType": "combo", "combo": {"seriesTypes": {"0": "bar"}})")));
}

}  // namespace
}  // namespace kg::addin
