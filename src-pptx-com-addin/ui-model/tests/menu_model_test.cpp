// The menu model's description of hit elements, selection targets, popup
// rows and the commands attached to them: small hand-made drawings for the
// rules' edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/ui-model/menu/context_menu.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"
#include "src-pptx-com-addin/ui-model/menu/selection_targets.h"
#include "src-pptx-com-addin/ui-model/overlay/targets/shaded_region_edits.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;
using chart::DrawElement;
using chart::ElementKind;

// Builds a bare drawn element. Side, key and text stay unset, so a test that needs them sets them
// afterwards. The series comes before the category here, while segment ids name the column first:
// "segment-3-1" is series 1 in category 3.
DrawElement el(std::string id, ElementKind kind, std::optional<std::uint32_t> series = std::nullopt,
               std::optional<std::uint32_t> category = std::nullopt) {
    DrawElement e;
    e.id = std::move(id);
    e.kind = kind;
    e.series = series;
    e.category = category;
    return e;
}

// Takes the element by value and gives it a fresh text style, so the calls can be nested around
// el() and the caller's element is not changed.
DrawElement with_text(DrawElement e, std::string text) {
    e.text = chart::TextStyle{};
    e.text->text = std::move(text);
    return e;
}

chart::ChartDrawing drawing_of(std::vector<DrawElement> elements) {
    chart::ChartDrawing d;
    d.elements = std::move(elements);
    return d;
}

// The braces choose the vector's range constructor, because a pointer to const char* does not
// convert to std::string. The result owns copies of the texts.
std::vector<std::string> V(std::initializer_list<const char*> items) { return {items.begin(), items.end()}; }

// ---- element descriptions ----------------------------------------------------

TEST(MenuHitElement, AnUnknownIdIsTheChartBackgroundWithTheFirstLeftAxisLabel) {
    // The side is set by hand, since el() does not derive it from the id "axisLabel-left-0".
    DrawElement label = with_text(el("axisLabel-left-0", ElementKind::AxisLabel), "1,000");
    label.side = chart::Side::Left;
    const auto drawing = drawing_of({el("frame", ElementKind::Other), label});
    // The id "nothing" matches no element, so the lookup falls back to the background instead of
    // failing.
    const HitElement h = hit_element_for_id(J(R"({"chartType": "pie"})"), drawing, std::string("nothing"));
    EXPECT_EQ(h.tag, "rect");
    EXPECT_EQ(h.classes, V({"chart-background", "contextMenu", "contextMenu-generalMenu", "doubleClickable"}));
    ASSERT_TRUE(h.label);
    EXPECT_EQ(h.label->text, "1,000");
    // Not a cartesian chart: the value label's text stands, without its comma.
    EXPECT_EQ(h.label->data.at("data-value-original"), "1000");
    EXPECT_EQ(h.label->data.at("data-axis-position"), "left");
    // No id at all takes the same fallback, even for a document without a chart type.
    EXPECT_EQ(hit_element_for_id(J("{}"), drawing, std::nullopt).classes[0], "chart-background");
}

TEST(MenuHitElement, BarsOfEachChartTypeCarryTheirClassesAndIndices) {
    // The elements stay the same while the chart type varies, so differences between the results
    // come from the type alone. The "t" in an id marks a column total, which has a category but no
    // series.
    const auto drawing = drawing_of({el("segment-3-1", ElementKind::Segment, 1, 3), el("segment-0-t", ElementKind::Segment, std::nullopt, 0),
                                     el("segment-2-t", ElementKind::Segment, std::nullopt, 2)});
    const HitElement mekko = hit_element_for_id(J(R"({"chartType": "barMekko"})"), drawing, std::string("segment-3-1"));
    EXPECT_EQ(mekko.classes, V({"bar", "selectable", "selectable-bar", "series1", "column3", "contextMenu", "contextMenu-bar",
                                "variable-width-bar"}));
    // The whole map is compared, so an extra attribute on a variable-width bar would fail here
    // too.
    EXPECT_EQ(mekko.attributes, (AttributeMap{{"data-column-index", "3"}, {"data-series-index", "1"}}));
    // Column 0 of a waterfall is a total and a start bar.
    const HitElement start = hit_element_for_id(J(R"({"chartType": "waterfall"})"), drawing, std::string("segment-0-t"));
    EXPECT_EQ(start.attributes.at("data-is-start-column"), "true");
    // A total has no series number; the attribute holds the word "total" instead, and readers of
    // it must not expect digits.
    EXPECT_EQ(start.attributes.at("data-series-index"), "total");
    const HitElement area = hit_element_for_id(J(R"({"chartType": "stackedArea100"})"), drawing, std::string("segment-3-1"));
    // The segment that was a bar above is described as an area path here, and the column class is
    // gone.
    EXPECT_EQ(area.tag, "path");
    EXPECT_EQ(area.classes, V({"area", "series1", "contextMenu", "contextMenu-area"}));
}

TEST(MenuHitElement, LabelsLegendEntriesAndLevelLines) {
    // Level lines are told apart by the element's key, not its id. The key "hll-x" lacks the
    // "hll-line-" prefix, so the element gets the label classes and an empty line id;
    // "hll-line-L1" yields "L1".
    DrawElement level = el("hll-a", ElementKind::Annotation);
    level.key = "hll-x";
    DrawElement level_line = el("hll-b", ElementKind::Annotation);
    level_line.key = "hll-line-L1";
    // Several of these elements have no series set, which forces the lookup to read the number
    // from the id. The ids ending in "x" and "z" have none to read.
    const auto drawing = drawing_of({
        with_text(el("dataLabel-7-total", ElementKind::DataLabel, std::nullopt, 7), "42"),
        with_text(el("seriesLabel-seriesLabel-1", ElementKind::DataLabel), "B"),
        with_text(el("seriesLabel-x", ElementKind::DataLabel), "C"),
        el("legendIcon-4", ElementKind::LegendItem),
        el("legendIcon-z", ElementKind::LegendItem),
        with_text(el("legendText-2", ElementKind::LegendItem, 2), "Series\n3"),
        level,
        level_line,
    });
    // The values 1, 1 and 2 sum to 4. Slice 1 begins after a quarter of the circle and ends at its
    // half, hence the angles pi/2 and pi expected below.
    const Json pie = J(R"({"chartType": "pie", "seriesData": [["", "v"], ["a", 1], ["b", 1], ["c", 2]]})");
    const HitElement total = hit_element_for_id(J(R"({"chartType": "stackedBar"})"), drawing, std::string("dataLabel-7-total"));
    EXPECT_EQ(total.attributes.at("data-series-index"), "total");
    // The text of a data label is reported through label, and the element's own text stays empty.
    EXPECT_TRUE(total.text.empty());
    EXPECT_EQ(total.label_data->at("data-datalabel-part-id"), "absolute");
    EXPECT_EQ(total.label->text, "42");
    // The id repeats its prefix, and the index behind the second one must still be found.
    const HitElement twice = hit_element_for_id(pie, drawing, std::string("seriesLabel-seriesLabel-1"));
    EXPECT_EQ(twice.attributes.at("data-series-index"), "1");
    // The expected text goes through number_text, so both sides are formatted alike and can be
    // compared as strings.
    EXPECT_EQ(twice.attributes.at("data-start-angle"), number_text(M_PI / 2));
    EXPECT_EQ(twice.attributes.at("data-end-angle"), number_text(M_PI));
    const HitElement no_number = hit_element_for_id(pie, drawing, std::string("seriesLabel-x"));
    // Without an index there is no slice, and both angles are "0" instead of absent.
    EXPECT_EQ(no_number.attributes.at("data-start-angle"), "0");
    EXPECT_EQ(no_number.attributes.at("data-end-angle"), "0");
    EXPECT_EQ(hit_element_for_id(pie, drawing, std::string("legendIcon-4")).legend_series, "4");
    // An icon whose id has no number counts as series 0, so the legend menu always has a series to
    // act on.
    EXPECT_EQ(hit_element_for_id(pie, drawing, std::string("legendIcon-z")).legend_series, "0");
    const HitElement text = hit_element_for_id(pie, drawing, std::string("legendText-2"));
    // The line break of a wrapped legend text is removed and not replaced by a space.
    EXPECT_EQ(text.text, "Series3");
    EXPECT_TRUE(text.in_legend);
    EXPECT_TRUE(text.has_class("contextMenu-legend-text"));
    const HitElement label_of_line = hit_element_for_id(pie, drawing, std::string("hll-a"));
    EXPECT_EQ(label_of_line.classes, V({"contextMenu", "contextMenu-levelLineLabel"}));
    EXPECT_EQ(label_of_line.attributes.at("data-level-line-id"), "");
    EXPECT_EQ(hit_element_for_id(pie, drawing, std::string("hll-b")).attributes.at("data-level-line-id"), "L1");
}

// ---- lookups -------------------------------------------------------------------

TEST(MenuLookups, ElementsIdsAndDocumentProbes) {
    const std::vector<DrawElement> elements{el("axisBreak-1-top", ElementKind::Other), el("area-x-1", ElementKind::Other)};
    // An id without its trailing part still finds the element, but only at a dash: "axisBreak-1"
    // finds "axisBreak-1-top". The bare prefix "axisBreak-" and "axisBreak-1x" find nothing, so a
    // partial or longer number cannot hit the wrong break.
    ASSERT_NE(find_drawing_element(elements, "axisBreak-1"), nullptr);
    EXPECT_EQ(find_drawing_element(elements, "axisBreak-1")->id, "axisBreak-1-top");
    EXPECT_EQ(find_drawing_element(elements, "axisBreak-"), nullptr);
    EXPECT_EQ(find_drawing_element(elements, "axisBreak-1x"), nullptr);
    // "x" is not a number and the element has no series, which gives 0. The next id shows that the
    // number is read from "areaLine-" ids as well.
    EXPECT_EQ(area_series_index(elements[1]), 0u);
    EXPECT_EQ(area_series_index(el("areaLine-5-top", ElementKind::Line)), 5u);

    // The first data row after the header holds the column widths and does not count towards the
    // total. Column 0 sums to 1 + 2.5 = 3.5 without the 100. Column 1 has text and null only, and
    // yields no total rather than 0.
    const Json mekko = J(R"({"chartType": "barMekko", "seriesData": [["", "A", "B"], ["w", 100, 100], ["s", 1, "x"], ["t", 2.5, null]]})");
    EXPECT_EQ(mekko_column_total_text(mekko, 0), "3.5");
    EXPECT_EQ(mekko_column_total_text(mekko, 1), std::nullopt);

    // A negative value takes no room. The sum is 1 + 0 + 2 = 3, the first slice ends at a third of
    // the circle, and slice 1 starts and ends there.
    const Json pie = J(R"({"seriesData": [["", "v"], ["a", 1], ["b", -4], ["c", 2]]})");
    EXPECT_EQ(pie_slice_angles(pie, 1), (std::pair{2 * M_PI / 3, 2 * M_PI / 3}));
    // There are three slices, so index 3 is one past the last and has no angles.
    EXPECT_EQ(pie_slice_angles(pie, 3), std::nullopt);

    // Both axes have the id "primaryRange". The left one has two breaks and the right one three,
    // so index 2 exists only on the right.
    const Json breaks = J(R"({"axes": {"left": {"id": "primaryRange", "breaks": [{"id": "b0"}, {"id": "b1"}]},
                                       "right": {"id": "primaryRange", "breaks": [{"id": "r0"}, {"id": "r1"}, {"id": "r2"}]}}})");
    EXPECT_EQ(axis_break_id(breaks, "axisBreak-1-top"), "b1");
    EXPECT_EQ(axis_break_id(breaks, "axisBreak-2"), std::nullopt);  // the first qualifying axis decides
    // The second dash would make the index -1, which is refused.
    EXPECT_EQ(axis_break_id(breaks, "axisBreak--1"), std::nullopt);

    EXPECT_EQ(data_label_total_column(el("dataLabel-7-total", ElementKind::DataLabel)), 7u);
    // An empty column number gives no value here; it is not read as column 0.
    EXPECT_EQ(data_label_total_column(el("dataLabel--total", ElementKind::DataLabel)), std::nullopt);
    // An entry that is null counts as absent, but the search goes on through the other annotation
    // kinds and finds the empty object, which counts as present.
    EXPECT_TRUE(annotation_entry_present(J(R"({"annotations": {"cagrs": {"a": null}, "levelArrows": {"a": {}}}})"), "a"));
    EXPECT_FALSE(annotation_entry_present(J(R"({"annotations": {"cagrs": {"a": null}}})"), "a"));
}

TEST(MenuLookups, ListSteps) {
    // Rows that are not arrays are dropped, while an empty array is kept as a row.
    EXPECT_EQ(array_rows(J(R"([[1, 2], "x", []])")).size(), 2u);
    EXPECT_EQ(step_value_texts(25, 0), V({"0", "25", "50", "75", "100"}));
    // The texts are the shortest ones that read back to the same double, so thirds show their
    // rounding error while the last step is still "100".
    EXPECT_EQ(step_value_texts(100.0 / 3, 0), V({"0", "33.333333333333336", "66.66666666666667", "100"}));
    // A step of zero would never reach the end of the range, so it gives an empty list.
    EXPECT_TRUE(step_value_texts(0, 0).empty());
    EXPECT_EQ(value_texts_after({0, 0.5, 1}, 1), V({"0.5", "1"}));
    // Categories within half a category of the range; past the names, or
    // with an empty name, a numbered one; nothing without a range.
    EXPECT_EQ(overlay::category_labels_in_range({0, 1, 1.5, 2.6}, 0, std::pair{1.0, 2.0}, V({"N0", "N1"})),
              V({"N1", "Category 3"}));
    // The second argument shifts the category numbers: position 0.5 is the first of the list, its
    // index becomes 0 + 4, and the label counts from one, hence "Category 5". Position 3 lies
    // beyond the range's end of 1 plus one half.
    EXPECT_EQ(overlay::category_labels_in_range({0.5, 3}, 4, std::pair{0.0, 1.0}, V({"a"})), V({"Category 5"}));
    // An empty name is replaced by the numbered one, yet the following category keeps its own
    // name.
    EXPECT_EQ(overlay::category_labels_in_range({0, 1}, 0, std::pair{0.0, 1.0}, V({"", "b"})), V({"Category 1", "b"}));
    EXPECT_TRUE(overlay::category_labels_in_range({0, 1}, 0, std::nullopt, V({"a", "b"})).empty());
    // Ids that do not give a non-negative number are skipped, not turned into 0. A leading plus
    // sign is accepted, so "+2" gives 2.
    EXPECT_EQ(direct_label_indices_of_ids(V({"directLabel-3", "directLabel-", "directLabel-+2", "directLabel--1", "x"})),
              (std::vector<std::uint32_t>{3, 2}));
    // The count is in seconds: 19782 whole days after the epoch, which falls on a leap day.
    EXPECT_EQ(utc_date_text(1709164800), "2024-02-29");
    // A time before the epoch is held at the epoch's date; it does not go back to 1969.
    EXPECT_EQ(utc_date_text(-5), "1970-01-01");

    // The table and drawing lists.
    const Json combo = J(R"({"chartType": "combo", "combo": {"seriesTypes": {"1": "line"}}})");
    // Of three series, series 1 is drawn as a line. The bar list and the line list split the
    // series between them, so none appears in both.
    EXPECT_EQ(bar_series_indices(combo, 0, 3), (std::vector<std::uint64_t>{0, 2}));
    EXPECT_EQ(combo_line_series_indices(combo, 0, 3), (std::vector<std::uint32_t>{1}));
    // The series types count only in a combo chart. A plain bar chart with the same member left in
    // its document still lists all three as bars.
    EXPECT_EQ(bar_series_indices(J(R"({"chartType": "bar", "combo": {"seriesTypes": {"1": "line"}}})"), 0, 3),
              (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_TRUE(combo_line_series_indices(J(R"({"chartType": "bar"})"), 0, 3).empty());
    const std::vector<Json> rows = array_rows(J(R"([["A", 1], ["B", "x"], ["C"]])"));
    // Text and missing cells are left out, so positions in this result do not correspond to rows.
    EXPECT_EQ(column_numbers(rows, 0, 0), std::vector<double>{1});
    // This list keeps one entry per row instead: the negative, the missing and the textual value
    // each become 0, and the later values stay aligned with their categories.
    EXPECT_EQ(first_series_values(array_rows(J(R"([["A", 5], ["B", -3], ["C"], ["D", "x"]])")), 0),
              (std::vector<double>{5, 0, 0, 0}));
    // The second argument is the first row taken, and the label cell is cut off. The row of "C"
    // has nothing behind its label and stays as an empty row.
    EXPECT_EQ(series_value_rows(rows, 1), (std::vector<std::vector<Json>>{{Json("x")}, {}}));
    // The comma and the line break must both be stripped before the text parses as 1250.
    DrawElement value_label = with_text(el("axisLabel-left-1", ElementKind::AxisLabel), "1,250\n");
    // The text "7" would parse as a number. The element has a category, though, and that keeps it
    // out of the value axis labels.
    DrawElement category_label = with_text(el("axisLabel-bottom-0", ElementKind::AxisLabel, std::nullopt, 0), "7");
    DrawElement word = with_text(el("axisLabel-left-2", ElementKind::AxisLabel), "n/a");
    EXPECT_EQ(axis_label_value(value_label), 1250.0);
    EXPECT_FALSE(axis_label_value(word));
    EXPECT_EQ(value_axis_label_values({value_label, category_label, word}), std::vector<double>{1250});
    // The prefix and the separator of the number format are taken off before parsing, so "$1,000"
    // gives 1000. The label "big" still does not parse and is dropped.
    const Json dollars = J(R"({"prefix": "$", "postfix": "", "thousandSeparator": ","})");
    EXPECT_EQ(size_key_values({with_text(el("sizeKeyLabel-0", ElementKind::Other), "$1,000"),
                               with_text(el("sizeKeyLabel-1", ElementKind::Other), "big")},
                              &dollars),
              std::vector<double>{1000});
    // A label's index comes from the end of its id: "+7" reads as 7, while "7a" is not a number as
    // a whole and gives 0 instead of 7.
    DrawElement plus_seven = with_text(el("axisLabel-left-+7", ElementKind::AxisLabel), "7");
    DrawElement seven_a = with_text(el("axisLabel-left-7a", ElementKind::AxisLabel), "8");
    plus_seven.side = seven_a.side = chart::Side::Left;
    const std::vector<AxisLabelEntry> entries = axis_label_entries({plus_seven, seven_a}, J("{}"));
    // The size has to be certain before the two entries are read.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].index, 7u);
    EXPECT_EQ(entries[1].index, 0u);
    EXPECT_EQ(entries[0].side, "left");
}

// ---- selection targets ---------------------------------------------------------

TEST(MenuSelectionTargets, KeysNameTheDocumentPart) {
    // The key is the shortest text of the double 0.1 + 0.2, a value that decimal rounding would
    // turn into 0.3. It checks that the key passes through unchanged.
    DrawElement grid = el("gridLine-left-1", ElementKind::Gridline);
    grid.side = chart::Side::Left;
    grid.key = "0.30000000000000004";
    // This gridline has no key, so its value is taken as 0 and its target becomes
    // "gridLine-left-0".
    DrawElement grid_none = el("gridLine-left-2", ElementKind::Gridline);
    grid_none.side = chart::Side::Left;
    const auto drawing = drawing_of({el("segment-3-t", ElementKind::Segment, std::nullopt, 3), el("segment-3-1", ElementKind::Segment, 1, 3),
                                     el("area-2-a", ElementKind::Segment, 2), el("area-2-b", ElementKind::Segment, 2),
                                     el("dataLabel-7-total", ElementKind::DataLabel), el("dataLabel-x", ElementKind::DataLabel),
                                     grid, grid_none, el("legendLine-2", ElementKind::Line), el("line-2", ElementKind::Line, 2),
                                     with_text(el("legendText-2", ElementKind::LegendItem, 2), "S")});
    const Json bar = J(R"({"chartType": "stackedBar"})");
    auto key_of = [&](const Json& doc, const char* id) {
        auto t = selection_targets_for_element(doc, drawing, std::string(id));
        return t.empty() ? std::string("<none>") : t[0]["key"].get<std::string>();
    };
    auto total = selection_targets_for_element(bar, drawing, std::string("segment-3-t"));
    ASSERT_EQ(total.size(), 1u);
    // The series index is the string "total" while the column index is a number, so code that
    // reads the series index has to handle both types.
    EXPECT_EQ(total[0], J(R"({"key": "total-3", "selected": true, "type": "bar", "seriesIndex": "total", "columnIndex": 3})"));
    // The target's key puts the series first, the reverse of the element's id: "segment-3-1"
    // becomes "1-3".
    EXPECT_EQ(key_of(bar, "segment-3-1"), "1-3");
    EXPECT_EQ(key_of(bar, "dataLabel-7-total"), "dataLabel-7-total");
    // A data label id without readable numbers falls back to series 0 and column 0, and the target
    // is still made.
    EXPECT_EQ(key_of(bar, "dataLabel-x"), "dataLabel-0-0");
    // A gridline is named by its override entry as the drawing finds it:
    // with no entry and no laid-out scale, the drawn value's own key (the
    // decimal's entry is met through a laid-out chart: gridline styles test).
    EXPECT_EQ(key_of(bar, "gridLine-left-1"), "gridLine-left-0.30000000000000004");
    // The tick value is a number parsed from the key, and it must be the very same double for a
    // later lookup by value to match.
    EXPECT_EQ(selection_targets_for_element(bar, drawing, std::string("gridLine-left-1"))[0]["tickValue"],
              0.30000000000000004);
    EXPECT_EQ(key_of(bar, "gridLine-left-2"), "gridLine-left-0");
    EXPECT_EQ(key_of(bar, "nothing"), "<none>");
    EXPECT_TRUE(selection_targets(bar, drawing, std::nullopt, {}).empty());

    const Json area = J(R"({"chartType": "stackedArea100"})");
    // One area can be drawn in several pieces. Both belong to series 2, so they share a key and
    // yield a single target.
    EXPECT_EQ(selection_targets(area, drawing, std::nullopt, V({"area-2-a", "area-2-b"})).size(), 1u);
    // The hit legend line and a selected series line are two parts; the
    // legend text is the legend again.
    const auto both = selection_targets(bar, drawing, std::string("legendLine-2"), V({"line-2", "legendText-2", "segment-3-1", "segment-3-1"}));
    // Five ids give three targets. The hit element comes first and the selected ones follow in
    // their order; an id whose key is already present adds nothing, which drops the legend text
    // and the second "segment-3-1".
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(both[0]["key"], "legend");
    EXPECT_EQ(both[1]["key"], "line-series-2");
    EXPECT_EQ(both[2]["key"], "1-3");
}

// ---- entries, rows and kinds ---------------------------------------------------

TEST(MenuRows, PopupRowsFromEntries) {
    // Separators stand at the start, doubled in the middle and at the end, the three places where
    // a popup must not show them as they are.
    const std::vector<MenuEntry> entries{MenuEntry::separator(), MenuEntry::header("Marker"), MenuEntry::item("A", "cmdA"),
                                         MenuEntry::separator(), MenuEntry::separator(), MenuEntry::item("<b>B</b> &amp; c ", "cmdB"),
                                         MenuEntry::separator()};
    const std::vector<Json> rows = popup_items_from_menu(entries, 7);
    ASSERT_EQ(rows.size(), 4u);
    // Numbering starts at the first row that is shown. The header is the second entry, but the
    // dropped separator before it uses up no number, and its id ends in 0.
    EXPECT_EQ(rows[0], J(R"({"kind": "item", "id": "kgctx-7-0", "label": "Marker", "enabled": false})"));
    EXPECT_EQ(rows[1], J(R"({"kind": "item", "id": "kgctx-7-1", "label": "A", "enabled": true, "iconName": "cmdA"})"));
    EXPECT_EQ(rows[2], J(R"({"kind": "separator"})"));
    // Tags are removed, the entity is decoded and the trailing space goes.
    EXPECT_EQ(rows[3]["label"], "B & c");
    MenuEntry check = MenuEntry::item("C", "cmdC");
    check.checked = true;
    // Setting checked turns the item into a "check" row, which has no icon name.
    EXPECT_EQ(popup_items_from_menu({check}, 3)[0], J(R"({"kind": "check", "id": "kgctx-3-0", "label": "C", "enabled": true, "checked": true})"));
    EXPECT_TRUE(popup_items_from_menu({MenuEntry::separator()}, 1).empty());
    // A label without markup is returned as it is, spaces included; trimming happens only once
    // there is something to strip.
    EXPECT_EQ(markup_label_plain_text("  spaced  "), "  spaced  ");
    // Entities are decoded once. A second pass would turn the result into "<".
    EXPECT_EQ(markup_label_plain_text("&amp;lt;"), "&lt;");
}

TEST(MenuRows, ContextMenuKindsByClass) {
    struct Case {
        std::vector<std::string> classes;
        std::optional<ContextMenuKind> kind;
    };
    // The class "contextMenu" is required, and names are compared with their case. When several
    // kinds match, the order of the rules decides and not the order of the classes: the legend
    // wins over the bar listed before it, the legend text over the axes, and the line point over
    // the line.
    const Case cases[] = {
        {{}, std::nullopt},
        {{"contextMenu-bar"}, std::nullopt},
        {{"contextMenu", "contextMenu-bar", "contextMenu-legend-main"}, ContextMenuKind::Legend},
        {{"contextMenu", "contextMenu-axes", "contextMenu-legend-text"}, ContextMenuKind::LegendText},
        {{"contextMenu", "contextMenu-sizekey-part"}, ContextMenuKind::SizeKey},
        {{"contextMenu", "contextMenu-line", "contextMenu-linePoint"}, ContextMenuKind::LinePoint},
        {{"contextMenu", "contextMenu-Line"}, std::nullopt},
    };
    for (const Case& c : cases) {
        HitElement h;
        h.classes = c.classes;
        EXPECT_EQ(context_menu_kind(h), c.kind) << ::testing::PrintToString(c.classes);
    }
    // The kind's own name and the name of its target are separate mappings. A shaded region is
    // handled as "general", and a multiline selection has no target name.
    EXPECT_EQ(context_menu_kind_name(ContextMenuKind::PieCenterLabel), "PieCenterLabel");
    EXPECT_EQ(context_menu_target_name(ContextMenuKind::ShadedRegion), "general");
    EXPECT_EQ(context_menu_target_name(ContextMenuKind::Multiline), std::nullopt);
}

TEST(MenuRows, RowsArePairedWithEntriesAndJudged) {
    // The document hides series 1 in the legend, the same series that the hit names below, so the
    // command has a value to turn around.
    const Json doc = J(R"({"chartType": "stackedBar", "legend": {"itemVisibility": {"1": false}}})");
    HitElement hit;
    hit.classes = {"contextMenu", "contextMenu-legend-text"};
    hit.in_legend = true;
    hit.legend_series = "1";
    const std::vector<Json> targets;
    const ChartMenuState state;
    const MenuContext context{doc, hit, targets, state};
    // The list holds a header, a usable command, an item without an id and an item with an unknown
    // id; a disabled item is added afterwards. The leading separator makes the entries' positions
    // differ from the rows' positions.
    std::vector<MenuEntry> entries{MenuEntry::separator(), MenuEntry::header("Legend"), MenuEntry::item("Show in legend", "showLegend"),
                                   MenuEntry::item("No id", std::nullopt), MenuEntry::item("Unknown", "noSuchCommand")};
    MenuEntry off = MenuEntry::item("Off", "showLegend");
    off.enabled = false;
    entries.push_back(off);
    // The popup rows must be made from the same entries that are passed alongside them, since rows
    // and entries are paired up again after separators have been dropped.
    auto rows = port_menu_rows(popup_items_from_menu(entries, 1), entries, std::uint8_t(ContextMenuKind::LegendText), context);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].row["header"], true);
    // A header is not judged at all: it gets no "ported" member, neither true nor false.
    EXPECT_FALSE(rows[0].row.contains("ported"));
    ASSERT_TRUE(rows[1].command);
    EXPECT_EQ(rows[1].row["ported"], true);
    // The path ends in the series of the hit legend entry, and the value true reverses the stored
    // false.
    EXPECT_EQ(rows[1].command->writes[0], (DocumentWrite{"legend.itemVisibility.1", true}));
    // Three different reasons lead to the same result: no id, an unknown id, and a disabled entry
    // whose command id is known. Such a row stays in the menu but is greyed out.
    for (std::size_t i : {2u, 3u, 4u}) {
        EXPECT_FALSE(rows[i].command) << i;
        EXPECT_EQ(rows[i].row["ported"], false) << i;
        EXPECT_EQ(rows[i].row["enabled"], false) << i;
    }
    // Without a kind no row gets a command.
    auto none = port_menu_rows(popup_items_from_menu(entries, 1), entries, kNoMenuKind, context);
    // This is the row that had a command above. The kind takes part in choosing the command, so
    // the id alone is not enough.
    EXPECT_FALSE(none[1].command);
    EXPECT_TRUE(port_menu_rows({}, entries, 3, context).empty());
}

TEST(MenuRows, DirectLabelsHaveTheirOwnMenu) {
    // The three overrides cover the cases of a placement reset: one that holds nothing but a
    // placement, one with another member beside it, and one that is not an object.
    const Json doc = J(R"({"chartType": "line", "directLabels": {"visible": true, "overrides": {"0": {"manualPlacement": {"x": 1}}, "1": {"manualPlacement": {}, "color": "red"}, "2": 5}}})");
    const auto drawing = drawing_of({el("line-0", ElementKind::Line, 0)});
    // No element of the drawing has the id "directLabel-3", so the menu is chosen from the id's
    // text alone.
    ContextMenu menu = context_menu_for_hit({doc, drawing, std::string("directLabel-3"), V({"line-0"}), 4, std::nullopt});
    EXPECT_EQ(menu.menu_id, "directLabel");
    EXPECT_EQ(menu.kind, kNoMenuKind);
    ASSERT_EQ(menu.rows.size(), 2u);
    EXPECT_EQ(menu.rows[0].row["label"], "Show legend");
    EXPECT_EQ(menu.rows[1].row["iconName"], "showLegend");
    ASSERT_TRUE(menu.rows[1].command);
    // Removing the placements leaves override 1 with its color. Override 0 becomes empty and is
    // dropped, and so is the 5; the whole overrides object is then written at once.
    EXPECT_EQ(menu.rows[1].command->writes[0].value, J(R"({"1": {"color": "red"}})"));
    EXPECT_EQ(menu.rows[0].command->writes,
              (std::vector<DocumentWrite>{{"directLabels.visible", false}, {"legend.visible", true}}));
    // "directLabel-" alone or with a sign goes the general way.
    for (const char* id : {"directLabel-", "directLabel--1", "directLabel-x"})
        EXPECT_NE(context_menu_for_hit({doc, drawing, std::string(id), {}, 4, std::nullopt}).menu_id, "directLabel") << id;
}

TEST(MenuRows, FailuresAreReportedWithTheKind) {
    const auto drawing = drawing_of({el("segment-0-0", ElementKind::Segment, 0, 0), el("legendIcon-0", ElementKind::LegendItem, 0)});
    // The same segment id is used for the bar and the area menu; the chart type decides which one
    // opens. The kinds are compared as plain numbers, so renumbering them fails these checks.
    const ContextMenu bar = context_menu_for_hit({J(R"({"chartType": "stackedBar"})"), drawing, std::string("segment-0-0"), {}, 1, std::nullopt});
    EXPECT_EQ(bar.menu_id, "bar");
    EXPECT_EQ(bar.kind, 5);
    const ContextMenu area = context_menu_for_hit({J(R"({"chartType": "stackedArea"})"), drawing, std::string("segment-0-0"), {}, 1, std::nullopt});
    EXPECT_EQ(area.menu_id, "area");
    EXPECT_EQ(area.kind, 8);
    // A waterfall's swatch takes the series form of the bar menu.
    const ContextMenu swatch = context_menu_for_hit({J(R"({"chartType": "waterfall"})"), drawing, std::string("legendIcon-0"), {}, 1, std::nullopt});
    EXPECT_EQ(swatch.menu_id, "legend-rect");
    // Row 1 is read next, so the size is asserted and not merely expected.
    ASSERT_GE(swatch.rows.size(), 2u);
    EXPECT_EQ(swatch.rows[1].row["label"], "Show data labels for this series");
    // A combo's swatch of a series not drawn as a line: the bar menu too.
    const ContextMenu combo = context_menu_for_hit({J(R"({"chartType": "combo"})"), drawing, std::string("legendIcon-0"), {}, 1, std::nullopt});
    EXPECT_EQ(combo.menu_id, "legend-rect");
    // The failure is checked as well as the id, because a menu can carry a kind and still report
    // that it has no rows.
    EXPECT_FALSE(combo.failure);
    ASSERT_GE(combo.rows.size(), 2u);
    EXPECT_EQ(combo.rows[1].row["label"], "Show data labels for this series");
    const ContextMenu donut = context_menu_for_hit({J(R"({"chartType": "donut"})"), drawing, std::string("legendIcon-0"), {}, 1, std::nullopt});
    // A menu that ends up empty names its reason in failure and still reports its kind.
    EXPECT_EQ(donut.failure, "no_items");
    EXPECT_EQ(donut.kind, 0);
}

// The snapshot's rows: each with its index and the rectangle of the popup
// item that shows it; a row no popup item shows (a header the popup skips)
// and a popup item without a rectangle (scrolled away) give null.
TEST(MenuRows, SnapshotItemsCarryTheirIndexAndThePopupRowsRectangle) {
    // The row "Hide" already has an index of 7, which the snapshot must replace with the row's
    // position, 1.
    const Json rows = Json::parse(R"([{"label": "Labels", "header": true}, {"label": "Hide", "index": 7},
                                      {"label": "Delete"}, {"label": "Far"}])");
    const Json box = Json::parse(R"({"left": 1, "top": 2, "right": 3, "bottom": 4})");
    const Json popup = Json::array({Json{{"rect_px", box}}, Json{{"rect_px", box}}, Json{{"rect_px", nullptr}}});
    // The middle argument tells which row each popup item shows: items 0, 1 and 2 show rows 1, 2
    // and 3. Row 0 is not listed and gets null; row 3 is listed, but its popup item has no
    // rectangle.
    const Json items = context_menu_snapshot_items(rows, {1, 2, 3}, popup);
    ASSERT_EQ(items.size(), 4u);
    std::vector<Json> rects;
    for (std::size_t j = 0; j < items.size(); ++j) {
        EXPECT_EQ(items[j]["index"], j);
        EXPECT_EQ(items[j]["label"], rows[j]["label"]);
        rects.push_back(items[j]["rect_px"]);
    }
    EXPECT_EQ(rects, (std::vector<Json>{nullptr, box, box, nullptr}));
    // With an empty mapping and a null popup the rows are still all returned.
    EXPECT_EQ(context_menu_snapshot_items(rows, {}, Json()).size(), 4u) << "no popup: every rectangle null";
}

}  // namespace
}  // namespace kg::addin::menu
