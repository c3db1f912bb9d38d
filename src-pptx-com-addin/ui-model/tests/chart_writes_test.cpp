/*
 * Tests the commands behind chart edits: type change, shaded regions, orientation, legend and
 * series visibility, series colour, label text and series overrides. Each case builds a small
 * document, asks for a command and checks its kind and its write paths in order, or applies it to
 * a copy and compares the result. Where an edit would change nothing, several of these functions
 * return an empty optional, which the cases test before or instead of reading the command.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/chart_writes/chart_type_writes.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_override.h"
#include "src-pptx-com-addin/ui-model/chart_writes/shaded_regions.h"

namespace kg::addin {
namespace {

using testing::J;

// Keeps order and repeats, so a comparison also fixes the sequence of the writes.
std::vector<std::string> paths_of(const EditCommand& c) {
    std::vector<std::string> out;
    for (const DocumentWrite& w : c.writes) out.push_back(w.path);
    return out;
}

// Takes the document by value, so the caller's copy stays as it was and can be compared or edited
// again.
Json applied(Json doc, const EditCommand& c) {
    apply_edit_command(doc, c);
    return doc;
}

using Paths = std::vector<std::string>;

// The gridlines an axis is given on a type change. The right axis differs in colour and opacity,
// which its test overrides.
const char* kResetGridlines =
    R"({"visible": false, "color": "#aaaaaa", "width": 0.5, "dashArray": "5,5", "opacity": 0.8, "overrides": {}})";

TEST(ChartTypeWrites, NothingForTheSameTypeOrCombo) {
    const Json doc = J(R"({"chartType": "line"})");
    EXPECT_FALSE(chart_type_writes(doc, "line"));
    // A switch to "combo" yields no command here, just like a switch to the current type.
    EXPECT_FALSE(chart_type_writes(doc, "combo"));
    // Already reset: only the type changes.
    Json reset = J(R"({"chartType": "line", "combo": {"barLayout": "stacked", "baseChartType": null, "seriesTypes": {}},
                       "annotations": {"cagrs": {}, "differenceArrows": {}, "levelArrows": false}})");
    // Indexing creates the missing axes and left members on the way.
    reset["axes"]["left"]["gridlines"] = J(kResetGridlines);
    auto c = chart_type_writes(reset, "stackedBar");
    ASSERT_TRUE(c);
    EXPECT_EQ(c->kind, CommandKind::Composite);
    // Combo, axes and annotations already hold their reset values, so their writes are left out
    // and one child remains.
    ASSERT_EQ(c->children.size(), 1u);
    EXPECT_EQ(c->children[0].kind, CommandKind::ChangeProperty);
    EXPECT_EQ(paths_of(*c), Paths{"chartType"});
    // A false levelArrows counts as already reset and stays false; the next test shows an array
    // being turned into an object.
    EXPECT_EQ(applied(reset, *c)["annotations"]["levelArrows"], false);
}

TEST(ChartTypeWrites, SecondaryAxisKeptOnlyForLineAndArea) {
    const Json doc = J(R"({"chartType": "stackedBar", "axes": {"right": {"id": "secondaryRange", "boundSeries": [1],
                           "enabled": true, "visible": true}}, "annotations": {"levelArrows": []}})");
    const Json to_line = applied(doc, *chart_type_writes(doc, "line"));
    // Built from the source axis: for a line chart its binding, enabled and visible members must
    // all survive, and only the gridlines are new.
    Json right = doc["axes"]["right"];
    right["gridlines"] = J(kResetGridlines);
    right["gridlines"]["color"] = "#cccccc";
    right["gridlines"]["opacity"] = 0.5;
    EXPECT_EQ(to_line["axes"]["right"], right);
    EXPECT_EQ(to_line["annotations"]["levelArrows"], Json::object());
    const Json to_bars = applied(doc, *chart_type_writes(doc, "clusteredBar"));
    // Clustered bars have no use for the secondary axis here, so its series are unbound and it is
    // switched off and hidden.
    EXPECT_EQ(to_bars["axes"]["right"]["boundSeries"], Json::array());
    EXPECT_EQ(to_bars["axes"]["right"]["enabled"], false);
    EXPECT_EQ(to_bars["axes"]["right"]["visible"], false);
    EXPECT_FALSE(to_bars["axes"].contains("left"));  // only truthy axes get gridlines
}

TEST(ChartTypeWrites, EnteringAndLeavingBarMekkoShiftsSeriesTables) {
    // Entering barMekko inserts a Width row of ones as the first series, so whatever refers to a
    // series by index must move up by one or it would point at its neighbour.
    const Json doc = J(R"({"chartType": "stackedBar", "seriesData": [["", "A", "B"], ["S1", 1, 2]],
        "legend": {"colors": ["#111111"]}, "bar": {"series": [{"x": 1}]},
        "seriesVisibility": {"overrides": {"0": false, "a": 1, "+4": 2}}, "axes": {"left": {"boundSeries": [0, 2, -1, 1.5]}}})");
    auto c = chart_type_writes(doc, "barMekko");
    ASSERT_TRUE(c);
    const Json in = applied(doc, *c);
    EXPECT_EQ(in["seriesData"], J(R"([["", "A", "B"], ["Width", 1, 1], ["S1", 1, 2]])"));
    EXPECT_EQ(in["legend"]["colors"], J(R"(["#111111", "#111111"])"));
    EXPECT_EQ(in["bar"]["series"], J(R"([{}, {"x": 1}])"));
    // "0" becomes "1" and "+4" becomes "5"; "a" is no index and is kept.
    EXPECT_EQ(in["seriesVisibility"]["overrides"], J(R"({"1": false, "a": 1, "5": 2})"));
    // 0 and 2 move to 1 and 3, while -1 and 1.5 are no valid indexes and drop out.
    EXPECT_EQ(in["axes"]["left"]["boundSeries"], J("[1, 3]"));
    // The exact order is part of the check; the type itself is written last.
    EXPECT_EQ(paths_of(*c), (Paths{"combo", "axes", "annotations", "seriesData", "legend.colors",
                                   "seriesVisibility.overrides", "bar.series", "chartType"}));

    // Leaving removes the Width row and moves indexes down. Entries for series 0 belonged to that
    // row and go with it: visibility key "2" becomes "1", and bound series 0 and 1 shrink to a
    // single 0.
    const Json mekko = J(R"({"chartType": "barMekko", "seriesData": [["", "A"], ["Width", 1], ["S1", 1]],
        "legend": {"itemVisibility": {"0": true, "2": false}}, "axes": {"left": {"boundSeries": [0, 1]}}})");
    const Json out = applied(mekko, *chart_type_writes(mekko, "stackedBar"));
    EXPECT_EQ(out["seriesData"], J(R"([["", "A"], ["S1", 1]])"));
    EXPECT_EQ(out["legend"]["itemVisibility"], J(R"({"1": false})"));
    EXPECT_EQ(out["axes"]["left"]["boundSeries"], J("[0]"));
    // Two rows only: the data stays as it is.
    const Json short_data = J(R"({"chartType": "barMekko", "seriesData": [["", "A"], ["S1", 1]]})");
    EXPECT_EQ(applied(short_data, *chart_type_writes(short_data, "stackedBar"))["seriesData"], short_data["seriesData"]);
}

// True shifts up, false down. A plus sign and leading zeros are accepted but not kept: "007"
// becomes "8". Text that is no index, a negative number or one too large to hold comes back
// unchanged. Key "0" has nowhere to go when shifting down and gives an empty result, so the entry
// is dropped.
TEST(ChartTypeWrites, ShiftSeriesKey) {
    EXPECT_EQ(shift_series_key("a", true), "a");
    EXPECT_EQ(shift_series_key("-1", true), "-1");
    EXPECT_EQ(shift_series_key("+", false), "+");
    EXPECT_EQ(shift_series_key("+4", true), "5");
    EXPECT_EQ(shift_series_key("+4", false), "3");
    EXPECT_EQ(shift_series_key("007", true), "8");
    EXPECT_EQ(shift_series_key("0", false), std::nullopt);
    EXPECT_EQ(shift_series_key("99999999999999999999", true), "99999999999999999999");
}

TEST(ShadedRegionCommands, AddUpdateDelete) {
    const Json none = J(R"({"annotations": {}})");
    const Json one = J(R"({"annotations": {"shadedRegions": {"r1": {"opacity": 1}}}})");
    const EditCommand first = add_shaded_region_command(none, "r2", J(R"({"opacity": 0.5})"));
    // Without a shadedRegions object the first add must create it too, hence a composite.
    EXPECT_EQ(first.kind, CommandKind::Composite);
    EXPECT_EQ(applied(none, first), J(R"({"annotations": {"shadedRegions": {"r2": {"opacity": 0.5}}}})"));
    const EditCommand second = add_shaded_region_command(one, "r2", J("{}"));
    // With the container present, the add is a single object creation whose writes list stays
    // empty, so code that reads only writes does not see it.
    EXPECT_EQ(second.kind, CommandKind::CreateObjectProperty);
    EXPECT_TRUE(second.writes.empty());
    EXPECT_FALSE(update_shaded_region_command(one, "r1", J(R"({"opacity": 1})")));
    // The integer 1 and 1.0 count as different here, although plain JSON equality would call them
    // the same.
    EXPECT_TRUE(update_shaded_region_command(one, "r1", J(R"({"opacity": 1.0})")));
    EXPECT_FALSE(update_shaded_region_command(one, "r9", J("{}")));
    EXPECT_FALSE(delete_shaded_region_command(one, "r9"));
    auto removed = delete_shaded_region_command(one, "r1");
    ASSERT_TRUE(removed);
    // Deleting the last region leaves the empty container in place.
    EXPECT_EQ(applied(one, *removed), J(R"({"annotations": {"shadedRegions": {}}})"));
    EXPECT_EQ(shaded_region_element_id("r1"), "shaded-region-r1");
}

TEST(OrientationCommand, DefaultChartTurnsAndTurnsBack) {
    const Json doc = *chart::default_document_for_type("stackedBar");
    // The expectations below rest on this starting layout, so the test stops if the default
    // differs.
    ASSERT_EQ(doc["axes"]["left"]["id"], "primaryRange");
    EXPECT_FALSE(orientation_command(doc, "vertical"));
    auto turn = orientation_command(doc, "horizontal");
    ASSERT_TRUE(turn);
    // Axes and orientation go into one command, so they cannot get out of step.
    EXPECT_EQ(paths_of(*turn), (Paths{"axes", "orientation"}));
    const Json h = applied(doc, *turn);
    const Json& left = h["axes"]["left"];
    EXPECT_EQ(left["id"], "domain");
    EXPECT_EQ(left["position"], "left");
    EXPECT_EQ(left["axisTitle"]["id"], "multiline-left-title");
    EXPECT_EQ(left["axisTitle"]["rotation"], -90);
    EXPECT_EQ(left["labels"]["position"], "left");
    EXPECT_EQ(h["axes"]["bottom"]["id"], "primaryRange");
    EXPECT_EQ(h["axes"]["bottom"]["axisTitle"]["id"], "multiline-bottom-title");
    EXPECT_EQ(h["axes"]["top"]["id"], "secondaryRange");
    EXPECT_EQ(h["axes"]["right"]["axisTitle"]["rotation"], 90);
    EXPECT_EQ(h["axes"]["right"]["axisTitle"]["id"], "multiline-right-title");
    const Json back = applied(h, *orientation_command(h, "vertical"));
    // Turning back must restore these three sides with the title ids they began with; the top is
    // not compared.
    for (const char* side : {"left", "right", "bottom"}) {
        EXPECT_EQ(back["axes"][side]["id"], doc["axes"][side]["id"]) << side;
        EXPECT_EQ(back["axes"][side]["axisTitle"]["id"], doc["axes"][side]["axisTitle"]["id"]) << side;
    }
}

TEST(OrientationCommand, PlaceholdersTitleIdsAndDroppedMembers) {
    const Json axes = J(R"({"left": {"id": "primaryRange", "axisTitle": {"id": "axis-x"}}, "bottom": {"id": "domain"},
                           "extra": 1})");
    // Only the four sides are carried over, so "extra" is lost. Sides without an axis get an
    // unused one.
    const Json h = axes_for_orientation(axes, "horizontal");
    EXPECT_FALSE(h.contains("extra"));
    EXPECT_EQ(h["right"]["id"], "unused");
    EXPECT_EQ(h["right"]["axisTitle"]["id"], "multiline-right-title");
    EXPECT_EQ(h["top"]["axisTitle"]["id"], "multiline-top-title");
    // The title moves from left to bottom, and the "axis" part of its id is replaced by the new
    // side.
    EXPECT_EQ(h["bottom"]["axisTitle"]["id"], "bottom-x");
    Json result = Json::object();
    place_axis_on_side(result, J(R"({"axisTitle": {"id": "plain"}})"), "right");
    // An id without a side part, such as "plain", is kept; only the rotation is added.
    EXPECT_EQ(result["right"]["axisTitle"], J(R"({"id": "plain", "rotation": 90})"));
    // Without axes there is nothing to turn, so no command results.
    EXPECT_FALSE(orientation_command(J(R"({"orientation": "vertical"})"), "horizontal"));
}

TEST(SeriesCommands, LegendEntryHidesTheLegendWhenNoneIsLeft) {
    const Json doc = J(R"({"legend": {"itemVisibility": {"0": false, "1": false}}})");
    // Entries 0 and 1 are already hidden, so hiding 2 of 3 leaves none and the legend's own
    // visibility is written as well.
    EXPECT_EQ(paths_of(legend_item_visibility_command(doc, 2, false, 3)),
              (Paths{"legend.itemVisibility.2", "legend.visible"}));
    EXPECT_EQ(paths_of(legend_item_visibility_command(doc, 2, true, 3)), Paths{"legend.itemVisibility.2"});
    // Series 1 is hidden in the plot and not in the legend, yet it too counts as having no entry
    // left.
    const Json hidden_in_plot = J(R"({"legend": {"itemVisibility": {"0": false}}, "seriesVisibility": {"overrides": {"1": false}}})");
    EXPECT_EQ(paths_of(legend_item_visibility_command(hidden_in_plot, 2, false, 3)),
              (Paths{"legend.itemVisibility.2", "legend.visible"}));
    const Json mekko = J(R"({"chartType": "barMekko"})");
    // In a barMekko, series 0 is the Width row and does not count as an entry. With one series in
    // total none is left, even though the item is being shown.
    EXPECT_EQ(paths_of(legend_item_visibility_command(mekko, 0, true, 1)),
              (Paths{"legend.itemVisibility.0", "legend.visible"}));
}

TEST(SeriesCommands, VisibilityColourAndRgb) {
    const EditCommand show = series_visibility_overrides_command(J(R"({"seriesVisibility": {"overrides": {"1": false}, "x": 1}})"), 1, true);
    EXPECT_EQ(show.kind, CommandKind::DelegateToManager);
    EXPECT_TRUE(show.marker);
    EXPECT_FALSE(show.skip_next_execute);
    EXPECT_FALSE(show.keep_undo);
    ASSERT_EQ(show.ops.size(), 1u);
    // Showing series 1 empties the overrides, and the whole seriesVisibility member is removed,
    // "x" included.
    EXPECT_EQ(show.ops[0], PathOp::remove("seriesVisibility"));
    const EditCommand hide = series_visibility_overrides_command(J("{}"), 2, false);
    // Hiding sets the whole member at once, as there is no object yet to hold the override.
    EXPECT_EQ(hide.ops[0], PathOp::set("seriesVisibility", J(R"({"overrides": {"2": false}})")));

    EXPECT_EQ(series_color_command(J("{}"), 0, "#fff").children.size(), 1u);
    // Point colours would mask the new series colour, so they are stripped: point 0 held nothing
    // else and goes, point 1 keeps its opacity.
    const Json bars = J(R"({"bar": {"series": [{"overrides": {"0": {"color": "#fff"}, "1": {"color": "#000", "opacity": 0.5}}}]}})");
    const EditCommand colour = series_color_command(bars, 0, "rgb(255, 128, 0)");
    ASSERT_EQ(colour.writes.size(), 2u);
    // The colour is stored as hex: 255 is FF, 128 is 80 and 0 is 00.
    EXPECT_EQ(colour.writes[0].value, "#FF8000");
    EXPECT_EQ(colour.writes[1].value, J(R"([{"overrides": {"1": {"opacity": 0.5}}}])"));

    // Spaces are accepted before rgb and around the numbers, but not before the closing
    // parenthesis, where the text comes back unchanged. The alpha of RGBA is dropped, and text
    // that is not rgb passes through.
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{" rgb( 10 , 20 , 30)", "#0A141E"}, {"rgb(10, 20, 30 )", "rgb(10, 20, 30 )"},
                 {"rgb(1,2)", "rgb(1,2)"},         {"rgb(300,0,0)", "#12C0000"},
                 {"RGBA(1,2,3,0.5)", "#010203"},   {"#abc", "#abc"},
                 {"red", "red"}};
    for (const Case& c : cases) EXPECT_EQ(rgb_color_to_hex(c.in), c.out) << c.in;
}

TEST(SeriesCommands, DataLabelText) {
    const Json bars = J(R"({"chartType": "stackedBar"})");
    // The first index is the category and the second the series, as the path shows. The series
    // array is written first so that entry 2 has a place to go; then "text" is added to the label
    // parts so that the typed text can show.
    const EditCommand c = data_label_text_command(bars, 0, 2, "Peak");
    EXPECT_EQ(paths_of(c), (Paths{"bar.series", "bar.series.2.overrides.0.dataLabel.textLabel",
                                  "annotations.dataLabels.labelParts"}));
    EXPECT_EQ(c.writes.back().value, J(R"(["text", "absolute"])"));
    const Json applied_doc = applied(bars, c);
    EXPECT_EQ(applied_doc["bar"]["series"][2]["overrides"]["0"]["dataLabel"]["textLabel"], "Peak");
    // Entries before the edited series are padded with null.
    EXPECT_EQ(applied_doc["bar"]["series"][0], nullptr);
    // For a pie the text is the last write, with no label parts after it; blank text on bars
    // behaves the same.
    EXPECT_EQ(paths_of(data_label_text_command(J(R"({"chartType": "pie"})"), 0, 2, "Peak")).back(),
              "bar.series.2.overrides.0.dataLabel.textLabel");
    EXPECT_EQ(paths_of(data_label_text_command(bars, 0, 2, "  ")).back(), "bar.series.2.overrides.0.dataLabel.textLabel");
    // A waterfall label given without a series belongs to the category's total.
    EXPECT_EQ(paths_of(data_label_text_command(J(R"({"chartType": "waterfall"})"), 3, std::nullopt, "x"))[1],
              "waterfall.overrides.3.total.dataLabel.textLabel");
}

TEST(SeriesOverrideCommand, OneCommandPerIndex) {
    // An empty selection gives no command.
    EXPECT_FALSE(series_override_command("area", {}, "fillOpacity", 0.5));
    auto one = series_override_command("area", {2}, "fillOpacity", 0.5);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->kind, CommandKind::ChangeProperty);
    EXPECT_EQ(paths_of(*one), Paths{"area.overrides.2.fillOpacity"});
    // Several indexes give one composite, in the order given; the repeated 1 is written twice and
    // not merged.
    auto many = series_override_command("area", {1, 1, 7}, "fillOpacity", 0.5);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->kind, CommandKind::Composite);
    EXPECT_EQ(paths_of(*many),
              (Paths{"area.overrides.1.fillOpacity", "area.overrides.1.fillOpacity", "area.overrides.7.fillOpacity"}));
}

}  // namespace
}  // namespace kg::addin
