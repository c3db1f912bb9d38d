// The context menus of data labels, line points, axis labels and area
// series, and of annotations, the legend and the size key, on small
// hand-made documents: one table per builder, rows written "#" for a
// header, "-" for a separator and "label/command" for an item.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/menu/annotation_menus.h"
#include "src-pptx-com-addin/ui-model/menu/context_menus.h"
#include "src-pptx-com-addin/ui-model/menu/label_menus.h"
#include "src-pptx-com-addin/ui-model/tests/menu_request_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::menu {
namespace {

using addin::testing::J;
using menu::test_support::hit_with;
using menu::test_support::Request;

// Flattens a menu into one string so that a whole menu compares in one EXPECT_EQ. An empty menu
// gives "", which is how the tables state that no menu is offered. An item without a command keeps
// its slash, as in "Remove/", and a separator drops any label or command it carries. The enabled
// flag is not part of the text, so a test that cares about it has to look at the entry itself.
std::string label_menu_rows(const std::vector<MenuEntry>& entries) {
    std::string out;
    for (const MenuEntry& e : entries) {
        // The joiner goes in front of every row but the first. Testing the output for emptiness
        // works as a first-row check because each row adds at least one character, even a header
        // or item with an empty label.
        if (!out.empty()) out += " | ";
        if (e.kind == MenuEntry::Kind::separator) out += "-";
        else if (e.kind == MenuEntry::Kind::header) out += "#" + e.label;
        else out += e.label + "/" + e.command.value_or("");
    }
    return out;
}

// Splits the text of a JSON array into its elements, in order, to serve as the selection of a
// request. "[]" gives an empty vector, meaning nothing is selected and the menu rests on the hit
// element alone.
std::vector<Json> items(const char* text) {
    std::vector<Json> out;
    for (const Json& j : J(text)) out.push_back(j);
    return out;
}

// Whether the menu offers Show or Hide depends on the state read for the label under the hit, or
// on the whole selection when several labels are selected. Chart types without this menu and hits
// without a usable number must give no rows at all.
TEST(LabelMenus, DataLabelMenu) {
    const HitElement bar_label = hit_with({"contextMenu", "contextMenu-dataLabel"},
                                          {{"data-column-index", "0"}, {"data-series-index", "1"}, {"data-value-original", "12"}});
    // The background carries no data attributes of its own. The indices and the value sit on its
    // label, so a menu for this hit proves that the builder reads them from there.
    HitElement background = hit_with({"selectable-text-background", "contextMenu", "contextMenu-dataLabel"});
    background.label = HitLabel{"12", {{"data-column-index", "0"}, {"data-series-index", "1"}, {"data-value-original", "12"}}};
    // Copied before the label is cleared, so the two elements differ only in the label and the
    // empty menu of the bare one can have no other cause.
    HitElement bare_background = background;
    bare_background.label.reset();
    // The series index is the word "total" instead of a number. Such a hit must still get a menu,
    // with its state read from the total's settings for column 1.
    const HitElement total = hit_with({"contextMenu", "contextMenu-dataLabel"},
                                      {{"data-column-index", "1"}, {"data-series-index", "total"}, {"data-value-original", "7"}});
    struct Case {
        const char* name;
        const char* document;
        HitElement hit;
        const char* selection;
        const char* expected;
    };
    // The pie array is read by series index: the hit has series 1 and column 0, and entry 1 is
    // false, so Show is offered; entry 0 would have given Hide. A plain false in the same place
    // has no entries to read and leaves the label counted as shown. In the stacked total row, the
    // override under waterfall column 1 wins over the chart-wide visible true. With three labels
    // selected, two of them hidden by overrides, the wording turns plural, Show is offered and a
    // marker section follows.
    const Case cases[] = {
        {"pie array", R"({"chartType": "pie", "annotations": {"dataLabels": {"visible": [true, false]}}})", bar_label, "[]",
         "Show label/showDataLabel"},
        {"pie boolean has no child", R"({"chartType": "pie", "annotations": {"dataLabels": {"visible": false}}})", bar_label,
         "[]", "Hide label/hideDataLabel"},
        {"scatter", R"({"chartType": "scatter"})", bar_label, "[]", ""},
        {"no value", R"({"chartType": "stackedBar"})",
         hit_with({"contextMenu"}, {{"data-column-index", "0"}, {"data-series-index", "1"}}), "[]", ""},
        {"value not a number", R"({"chartType": "stackedBar"})",
         hit_with({"contextMenu"}, {{"data-column-index", "0"}, {"data-series-index", "1"}, {"data-value-original", "abc"}}),
         "[]", ""},
        {"bar shown by default", R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"visible": true}}})",
         bar_label, "[]", "Hide label/hideDataLabel"},
        {"background reads its text", R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"visible": true}}})",
         background, "[]", "Hide label/hideDataLabel"},
        {"background without text", R"({"chartType": "stackedBar"})", bare_background, "[]", ""},
        {"stacked total", R"({"chartType": "stackedBar", "waterfall": {"overrides": {"1": {"total": {"dataLabel": {"visible": false}}}}},
            "annotations": {"dataLabels": {"visible": true}}})",
         total, "[]", "Show label/showDataLabel"},
        {"three line labels, one visible",
         R"({"chartType": "line", "line": {"dataLabels": {"overrides": {"1": {"0": {"visible": false}, "1": {"visible": false}}}}}})",
         bar_label,
         R"([{"type": "dataLabel", "seriesIndex": 1, "columnIndex": 0}, {"type": "dataLabel", "seriesIndex": 1, "columnIndex": 1},
             {"type": "dataLabel", "seriesIndex": 1, "columnIndex": 2}])",
         "Show data labels/showDataLabel | - | #Marker | Add markers/showLinePoints"},
        {"donut", R"({"chartType": "donut"})", bar_label, "[]", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request r{J(c.document), c.hit, items(c.selection), {}};
        EXPECT_EQ(label_menu_rows(data_label_context_menu(r.context())), c.expected);
    }
}

// The document turns data labels on for the chart and hides just the one at series 0, column 1.
// Point 0/0 alone is therefore visible and gets Hide. Selecting it together with 0/1 makes a mixed
// set, and one hidden label is enough to turn the offer into Add, in the plural.
TEST(LabelMenus, LinePointMenu) {
    const char* doc = R"({"chartType": "line", "line": {"dataLabels": {"overrides": {"0": {"1": {"visible": false}}}}},
        "annotations": {"dataLabels": {"visible": true}}})";
    struct Case {
        AttributeMap attributes;
        const char* selection;
        const char* expected;
    };
    // The last two rows cover bad input: a series index that is not a number and a missing column
    // index. Either one empties the whole menu, including the marker section.
    const Case cases[] = {
        {{{"data-series-index", "0"}, {"data-column-index", "0"}}, "[]",
         "#Labels | Hide data label/hideDataLabel | - | #Marker | Add marker/showLinePoints"},
        {{{"data-series-index", "0"}, {"data-column-index", "0"}},
         R"([{"type": "linePoint", "seriesIndex": 0, "columnIndex": 0}, {"type": "linePoint", "seriesIndex": 0, "columnIndex": 1}])",
         "#Labels | Add data labels/showDataLabel | - | #Marker | Add markers/showLinePoints"},
        {{{"data-series-index", "x"}, {"data-column-index", "0"}}, "[]", ""},
        {{{"data-series-index", "0"}}, "[]", ""},
    };
    for (const Case& c : cases) {
        Request r{J(doc), hit_with({"contextMenu", "contextMenu-linePoint"}, c.attributes), items(c.selection), {}};
        EXPECT_EQ(label_menu_rows(line_point_context_menu(r.context())), c.expected);
    }
}

// The menu has two independent parts. The gridline part needs a value axis, and the remove or show
// part needs a usable label index, so a row can show both, one or neither.
TEST(LabelMenus, AxisLabelMenu) {
    struct Case {
        const char* name;
        const char* document;
        AttributeMap attributes;
        const char* selection;
        const char* expected;
    };
    // Bars show the axis split: the bottom axis gets no gridline rows although its gridlines are
    // visible, while the left axis does. The value "10.0" finds the override stored under "10", so
    // it is matched as a number and not as raw text. An override of "no" is not a boolean and is
    // passed over, leaving the axis setting true and the offer Hide. A label without a value
    // counts as hidden and gets Show, whereas index -1 gets no action. In the last row tick 20 is
    // hidden and tick 10 is not, so the pair gets Show labels.
    const Case cases[] = {
        {"category axis of bars", R"({"chartType": "clusteredBar", "axes": {"bottom": {"gridlines": {"visible": true}}}})",
         {{"data-axis-position", "bottom"}, {"data-value-original", "A"}, {"data-label-index", "2"}}, "[]",
         "#Actions | Remove label/hideAxisLabel"},
        {"value axis of bars", R"({"chartType": "clusteredBar", "axes": {"left": {"gridlines": {"visible": true}}}})",
         {{"data-axis-position", "left"}, {"data-value-original", "10"}, {"data-label-index", "2"}}, "[]",
         "#Gridline | Hide gridline/hideHorizontalGridlines | - | #Actions | Remove label/hideAxisLabel"},
        {"override by tick key",
         R"({"chartType": "line", "axes": {"left": {"gridlines": {"visible": true, "overrides": {"10": {"visible": false}}}}}})",
         {{"data-axis-position", "left"}, {"data-value-original", "10.0"}, {"data-label-index", "1"}}, "[]",
         "#Gridline | Show gridline/showHorizontalGridlines | - | #Actions | Remove label/hideAxisLabel"},
        {"override not a boolean",
         R"({"chartType": "line", "axes": {"left": {"gridlines": {"visible": true, "overrides": {"10": {"visible": "no"}}}}}})",
         {{"data-axis-position", "left"}, {"data-value-original", "10"}}, "[]",
         "#Gridline | Hide gridline/hideHorizontalGridlines"},
        {"no value: hidden label", R"({"chartType": "clusteredBar", "axes": {"bottom": {}}})",
         {{"data-axis-position", "bottom"}, {"data-label-index", "0"}}, "[]", "#Actions | Show label/showAxisLabel"},
        {"index -1", R"({"chartType": "clusteredBar", "axes": {"bottom": {}}})",
         {{"data-axis-position", "bottom"}, {"data-value-original", "A"}, {"data-label-index", "-1"}}, "[]", ""},
        {"axis false", R"({"chartType": "line", "axes": {"left": false}})",
         {{"data-axis-position", "left"}, {"data-value-original", "10"}, {"data-label-index", "0"}}, "[]", ""},
        {"two labels, one visible",
         R"({"chartType": "line", "axes": {"left": {"labels": {"overrides": {"byValue": {"20": {"visible": false}}}}}}})",
         {{"data-axis-position", "left"}, {"data-value-original", "10"}, {"data-label-index", "0"}},
         R"([{"type": "axisLabel", "position": "left", "tickValue": 10, "tickIndex": 0},
             {"type": "axisLabel", "position": "left", "tickValue": 20, "tickIndex": 1}])",
         "#Actions | Show labels/showAxisLabel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Request r{J(c.document), hit_with({"contextMenu", "contextMenu-axisLabel"}, c.attributes), items(c.selection), {}};
        EXPECT_EQ(label_menu_rows(axis_label_context_menu(r.context())), c.expected);
    }
}

// Covers the points switch and the data label switch of an area series, each of which can come
// from the chart or from the series.
TEST(LabelMenus, AreaMenu) {
    // The rows that follow the points section when a single series has no data labels showing.
    // Rows where labels are showing, or where several series are selected, word this part
    // differently and spell it out in full.
    const std::string tail = " | - | #Labels | Show data labels for this series/showDataLabel | - | #Annotations | "
                             "Hide from legend/hideLegend";
    struct Case {
        const char* document;
        const char* series;
        const char* selection;
        std::string expected;
    };
    // A series override beats the chart's drawPoints: series 1 with false gets Show while series 0
    // keeps the chart's true and gets Hide. An empty override object decides nothing, so the chart
    // value holds. The two seriesData rows pin the upper bound of the series index: the table has
    // three rows counting its header, index 2 still gets Hide for data labels, and index 3 gets
    // Show. With series 0 drawing points and series 1 not, the pair gets Show points.
    const Case cases[] = {
        {R"({"chartType": "stackedArea", "area": {"drawPoints": true, "overrides": {"1": {"drawPoints": false}}}})", "1", "[]",
         "#Points | Show Points for this Series/showLinePoints" + tail},
        {R"({"chartType": "stackedArea", "area": {"drawPoints": true, "overrides": {"1": {"drawPoints": false}}}})", "0", "[]",
         "#Points | Hide Points for this Series/hideLinePoints" + tail},
        {R"({"chartType": "stackedArea", "area": {"drawPoints": true, "overrides": {"1": {}}}})", "1", "[]",
         "#Points | Hide Points for this Series/hideLinePoints" + tail},
        {R"({"chartType": "stackedArea"})", "0", "[]", "#Points | Show Points for this Series/showLinePoints" + tail},
        {R"({"chartType": "stackedArea", "annotations": {"dataLabels": {"visible": true}}, "seriesData": [["", "a"], ["s0", 1], ["s1", 2]]})",
         "2", "[]",
         "#Points | Show Points for this Series/showLinePoints | - | #Labels | Hide data labels for this series/hideDataLabel | - | "
         "#Annotations | Hide from legend/hideLegend"},
        {R"({"chartType": "stackedArea", "annotations": {"dataLabels": {"visible": true}}, "seriesData": [["", "a"], ["s0", 1], ["s1", 2]]})",
         "3", "[]", "#Points | Show Points for this Series/showLinePoints" + tail},
        {R"({"chartType": "stackedArea", "area": {"overrides": {"0": {"drawPoints": true}}}})", "0",
         R"([{"type": "area", "seriesIndex": 0}, {"type": "area", "seriesIndex": 1}])",
         "#Points | Show points/showLinePoints | - | #Labels | Show data labels/showDataLabel | - | #Annotations | "
         "Hide from legend/hideLegend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Request r{J(c.document), hit_with({"contextMenu", "contextMenu-area"}, {{"data-series-index", c.series}}),
                  items(c.selection), {}};
        // Only the start of the menu is compared, so rows added after the legend item do not fail
        // the test. A menu shorter than expected still fails, since substr then returns the
        // shorter text. An empty expected string would match any menu, so this table cannot state
        // that no menu is offered.
        const std::string got = label_menu_rows(area_context_menu(r.context()));
        // The series-label entries follow the legend item.
        EXPECT_EQ(got.substr(0, c.expected.size()), c.expected);
    }
}

// The hide rows need only a text hit, while the arrow section also depends on the column of the
// total and on the number of columns.
TEST(LabelMenus, TotalLabelMenu) {
    const std::string labels = "#Labels | Hide label/hideTotalLabel | Hide all totals/hideTotalLabel";
    const std::string arrows = labels + " | - | #Annotations | Add CAGR/showCAGRArrow | "
                                        "Add difference arrow/showDifferenceArrow | Add level arrow/showLevelArrow";
    struct Case {
        const char* tag;
        const char* column;  // "" for no attribute
        std::uint64_t columns;
        std::string expected;
    };
    // The rows fit the arrows being offered when the column, with 0 taken as 1, is below the
    // column count: 1 < 2 and 2 < 3 give them, 1 < 1 does not. "2px" is read by its leading digits
    // as 2. Without a column the hide rows remain. A rect gets nothing, even with the same column
    // and count as the tspan row.
    const Case cases[] = {
        {"tspan", "0", 2, arrows},  // column 0 counts as 1
        {"text", "0", 1, labels},   {"text", "1", 2, arrows}, {"text", "2px", 3, arrows},
        {"text", "", 3, labels},    {"rect", "0", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.column);
        HitElement hit = hit_with({"contextMenu", "contextMenu-totalLabel"});
        hit.tag = c.tag;
        // Looks at the first character, so an empty string leaves the attribute off the element
        // instead of setting it to an empty value.
        if (*c.column) hit.attributes["data-column-index"] = c.column;
        Request r{J(R"({"chartType": "stackedBar"})"), hit, {}, {}};
        // The count comes from the request state, as this document holds no series data. It has to
        // be set before context() is called for the builder.
        r.state.column_count = c.columns;
        EXPECT_EQ(label_menu_rows(total_label_context_menu(r.context())), c.expected);
    }
}

// Each of the three builders looks up the id from the hit in the document and gives a menu only if
// it finds something usable there. The document mixes entries that must be found with ones that
// exist but must not count.
TEST(AnnotationMenus, BreakLevelLineAndShadedRegion) {
    const Json doc = J(R"({"axes": {"left": {"id": "primaryRange", "breaks": [{"id": "b1"}]},
                                    "right": {"id": "secondaryRange", "breaks": [{"id": "b2"}]},
                                    "top": {"id": "unused", "breaks": {"b3": {}}}},
        "annotations": {"levelLines": {"l1": {}, "l2": false, "l3": 0},
                        "shadedRegions": {"s1": {"start": 0}, "s2": null}}})");
    struct Case {
        const char* attribute;
        const char* id;
        const char* expected;
    };
    // Break b1 is found on the left axis, while b2 on the right axis and b3 on the top axis are
    // not. An empty object is enough for level line l1 to count, but false, 0 and null are treated
    // like an id that is absent. Shaded regions are deleted through the same hideLevelLine command
    // as level lines, so the header and label are what tell the two menus apart.
    const Case cases[] = {
        {"data-break-id", "b1", "Remove break/removeAxisBreak"}, {"data-break-id", "b2", ""}, {"data-break-id", "b3", ""},
        {"data-break-id", "", ""},
        {"data-level-line-id", "l1", "Remove/hideLevelLine"},   {"data-level-line-id", "l2", ""},
        {"data-level-line-id", "l3", ""},                        {"data-level-line-id", "l9", ""},
        {"data-level-line-id", "", ""},
        {"data-shaded-region-id", "s1", "#Shaded region | Delete shaded region/hideLevelLine"},
        {"data-shaded-region-id", "s2", ""},                     {"data-shaded-region-id", "s9", ""},
        {"data-shaded-region-id", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.attribute) + "=" + c.id);
        Request r{doc, hit_with({"contextMenu"}, {{c.attribute, c.id}}), {}, {}};
        const std::string_view a = c.attribute;
        // The attribute name picks the builder. Any name other than the first two falls through to
        // the shaded region menu, so a row with a new attribute needs its own branch here.
        const auto menu = a == "data-break-id"        ? axis_break_context_menu(r.context())
                          : a == "data-level-line-id" ? level_line_context_menu(r.context())
                                                      : shaded_region_context_menu(r.context());
        EXPECT_EQ(label_menu_rows(menu), c.expected);
    }
    // Breaks of a document whose breaks are an object are never found.
    Request object_breaks{J(R"({"axes": {"left": {"id": "primaryRange", "breaks": {"b1": {"id": "b1"}}}}})"),
                          hit_with({"contextMenu"}, {{"data-break-id", "b1"}}), {}, {}};
    // The axis and the break id are the same as in the row that finds b1, which leaves the object
    // in place of an array as the only reason for the empty menu.
    EXPECT_TRUE(axis_break_context_menu(object_breaks.context()).empty());
}

// The arrow's id comes from one of several attributes, and its kind, which decides the command,
// comes from the collection that holds that id.
TEST(AnnotationMenus, ArrowMenu) {
    const Json doc = J(R"({"annotations": {"cagrs": {"c1": {}}, "differenceArrows": {"d1": {}, "x": null},
                                           "levelArrows": {"d1": {}, "l1": {}}}})");
    struct Case {
        AttributeMap attributes;
        const char* expected;
    };
    // An empty arrow-line-id does not stop the search: the next attribute supplies c1. The id d1
    // is in both differenceArrows and levelArrows, and the difference arrow wins, so the lookup
    // order matters. The id x maps to null and matches no kind, yet the item is still given,
    // without a command. The attribute data-arrow-id is not one that is read, so even the valid id
    // c1 gives no menu.
    const Case cases[] = {
        {{{"arrow-line-id", ""}, {"CAGR-Text-id", "c1"}}, "Remove/hideCAGRArrow"},
        {{{"arrow-line-id", "d1"}}, "Remove/hideDifferenceArrow"},
        {{{"level-Rect-id", "l1"}}, "Remove/hideLevelArrow"},
        {{{"arrow-line-id", "x"}}, "Remove/"},
        {{{"data-arrow-id", "c1"}}, ""},
    };
    for (const Case& c : cases) {
        Request r{doc, hit_with({"contextMenu", "contextMenu-arrow"}, c.attributes), {}, {}};
        const auto menu = arrow_context_menu(r.context());
        EXPECT_EQ(label_menu_rows(menu), c.expected);
        // The last row gives an empty menu, and indexing it would be undefined behaviour. The
        // check also covers the "Remove/" row: that item stays enabled although it has no command.
        if (!menu.empty()) {
            EXPECT_TRUE(menu[0].enabled);
        }
    }
}

// Both menus are built from the same request, because the legend menu also carries an item for the
// size key and the two must agree on whether there is one.
TEST(AnnotationMenus, LegendAndSizeKeyMenus) {
    struct Case {
        const char* document;
        // These two flags go into the request state and not into the document, so a row can set
        // them independently of what its JSON says.
        bool has_size_key, hidden_flag;
        const char* legend;
        const char* size_key;
    };
    // Show all appears for an itemVisibility entry of exactly false, or when the state flag
    // reports a hidden item; an entry of 0 does not count, as the second and third rows show. A
    // legend without a visible setting is taken as hidden. Without the size key flag, the size key
    // menu is empty and the legend menu has no row for it. A sizeKey.visible of 1 instead of true
    // still allows hiding the key but drops the title row. Hiding the title and hiding the key
    // share one command and differ here only in their label.
    const Case cases[] = {
        {R"({"legend": {"visible": true, "itemVisibility": {"0": true, "1": false}}})", false, false,
         "Hide legend/hideLegend | Show all legend items/showAll", ""},
        {R"({"legend": {"visible": true, "itemVisibility": {"0": true, "1": 0}}})", false, false, "Hide legend/hideLegend", ""},
        {R"({"legend": {"itemVisibility": {"0": true, "1": 0}}})", false, true,
         "Show legend/showLegend | Show all legend items/showAll", ""},
        {R"({"legend": {"visible": true}, "sizeKey": {"visible": true}})", true, false,
         "Hide legend/hideLegend | Hide size key/hideSizeKey",
         "Hide key title/hideSizeKey | Hide size key/hideSizeKey"},
        {R"({"sizeKey": {"visible": true, "titleVisible": false}})", true, false,
         "Show legend/showLegend | Hide size key/hideSizeKey", "Show key title/showSizeKey | Hide size key/hideSizeKey"},
        {R"({"sizeKey": {"visible": 1}})", true, false, "Show legend/showLegend | Hide size key/hideSizeKey",
         "Hide size key/hideSizeKey"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        Request r{J(c.document), hit_with({"contextMenu"}), {}, {}};
        r.state.has_size_key = c.has_size_key;
        r.state.legend_has_hidden_item = c.hidden_flag;
        EXPECT_EQ(label_menu_rows(legend_context_menu(r.context())), c.legend);
        EXPECT_EQ(label_menu_rows(size_key_context_menu(r.context())), c.size_key);
    }
}

}  // namespace
}  // namespace kg::addin::menu
