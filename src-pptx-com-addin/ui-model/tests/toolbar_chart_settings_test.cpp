/*
 * Checks the "Chart Settings" toolbar section by feeding a hand-made generalChart module and a
 * chart document to the section builder and reading back the items it returns. Two helpers carry
 * most tests: one builds the section from a key order, the other picks a grid out of it by item
 * id. The tests then compare ids, labels, pressed states and the value each item would write. Some
 * go one step further and pass an item to the toolbar action, so that the resulting edit command
 * is checked too. The last test runs the whole selection-to-toolbar path on the default charts.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/chart_writes/combo_series.h"
#include "src-pptx-com-addin/ui-model/overlay/model/trial_layouts.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/chart_settings.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;

// The key order is JSON text, so a caller can pass "null" or mix in entries that are no strings.
// The chartType control is the same for every caller, whatever chart type the document holds.
Json settings_module(const char* key_order) {
    return Json{{"type", "generalChart"},
                {"config", {{"controls", {{"keyOrder", J(key_order)},
                                          {"chartType", {{"currentValue", "line"},
                                                         {"options", {"stackedBar", "line", "mekko"}}}}}}}}};
}

// The context only points at the caller's document, while the section comes back as a copy and
// outlives the context. The series count is not derived from the document here: a test that
// expects rows for ordinary series has to pass it.
ItemSection settings_of(const Json& doc, const char* key_order, std::uint64_t series = 0,
                        std::vector<std::string> swatches = {}) {
    ToolbarViewContext context;
    context.document = &doc;
    context.series_count = series;
    context.swatch_colors = std::move(swatches);
    auto sections = quick_style_control(settings_module(key_order), context);
    EXPECT_EQ(sections.size(), 1u);
    return sections.front();
}

// The result refers into the given section. Callers that pass a temporary section copy the grid
// into a GridValue, since a reference would dangle once the statement ends. An unknown id throws,
// and so does std::get when the item holds another kind of value; either way the test fails.
const GridValue& grid_of(const ItemSection& section, std::string_view id) {
    for (const ToolbarItem& item : section.items)
        if (item.id == id) return std::get<GridValue>(item.value);
    throw std::runtime_error("no grid item");
}

// The input names quickStyle before chartType, yet chartType comes out first, so the order is the
// section's own. "orientation" and the number 3 give no item, and Data is appended without being
// asked for.
TEST(ChartSettings, KeysInTheirFixedOrderThenDataLast) {
    const Json doc = J(R"({"chartType": "line"})");
    const ItemSection section = settings_of(doc, R"(["quickStyle", "legend", "chartType", "orientation", 3])");
    EXPECT_EQ(section.label, "Chart Settings");
    std::vector<std::string> ids, labels;
    for (const ToolbarItem& item : section.items) ids.push_back(item.id), labels.push_back(item.label);
    EXPECT_EQ(ids, (std::vector<std::string>{"generalChart.chartType", "generalChart.quickStyle", "generalChart.legend",
                                             "generalChart.data"}));
    EXPECT_EQ(labels, (std::vector<std::string>{"Line ▾", "Quick style", "legend", "Data"}));
    const auto& types = std::get<ListValue>(section.items[0].value);
    // Index 1 because "line" is the second of the three options the module offers: stackedBar,
    // line, mekko.
    EXPECT_EQ(types.current, 1u);
    EXPECT_EQ(types.options.at(2).label, "Marimekko");
    EXPECT_EQ(section.items.back().action.form, ItemActionForm::OpenDataSheet);
    EXPECT_EQ(settings_of(doc, "null").items.size(), 1u) << "the Data item alone";
}

TEST(ChartSettings, ManageSeriesRows) {
    // On a bar Mekko the row "w" is no series, so the rows start at "A". It still counts in the
    // index: w is 0, A is 1, B is 2, which is why the legend entry "2" belongs to the second grid
    // row.
    const Json mekko = J(R"({"chartType": "barMekko", "seriesData": [["", "a"], ["w", 1], ["A", 1], ["B", 2], ["C", 3]],
                            "legend": {"itemVisibility": {"2": false}}})");
    const GridValue grid = grid_of(settings_of(mekko, R"(["seriesVisibility"])", 3), "generalChart.seriesVisibility");
    std::vector<std::string> rows;
    for (const ItemSection& row : grid.rows) rows.push_back(row.label);
    EXPECT_EQ(rows, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(grid.columns.size(), 4u) << "no type or axis column on a bar Mekko";
    // Row position and series index differ here: grid row 1 is B, and its id ends in 2.
    EXPECT_EQ(grid.rows[1].items.at(1).id, "generalChart.seriesVisibility.legend.2");
    EXPECT_FALSE(grid.rows[1].items.at(1).active);

    // A hidden series: its visibility writes true and its legend item is
    // unchecked and inert; "false" as a text or 0 count as visible. The
    // stored colour picks its swatch ignoring case, an unknown valid one is
    // added, an invalid one selects nothing; a blank name is "Series <n>".
    const Json bar = J(R"({"chartType": "stackedBar", "seriesData": [["", "a"], ["  ", 1], [" Q1 ", 1], ["C", 1], ["D", 1]],
                          "seriesVisibility": {"overrides": {"0": false, "1": "false", "2": 0}},
                          "legend": {"colors": ["#4a90e2", "#12ab34", "blue", "#12ab3"]}})");
    const std::vector<std::string> palette{"#4A90E2", "#808080", "#000000"};
    // Calls the row builder directly, without the module, so that the palette and the range of
    // four series are given by the test.
    const std::vector<ItemSection> series =
        quick_style_series_rows(bar, palette, "generalChart.seriesVisibility", 0, 4, SeriesRowFacts{});
    ASSERT_EQ(series.size(), 4u);
    EXPECT_EQ(series[0].label, "Series 1");
    EXPECT_EQ(series[1].label, " Q1 ");
    // Item 0 of a row is the visibility button and item 1 the legend button; on a chart without
    // type and axis buttons the fill list follows at 2.
    const ToolbarItem& hidden = series[0].items.at(0);
    EXPECT_FALSE(hidden.active);
    EXPECT_EQ(std::get<FixedValue>(hidden.value).value, Json(true));
    EXPECT_FALSE(series[0].items.at(1).active);
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(series[0].items.at(1).value));
    // Rows 1 and 2 carry the overrides "false" (a text) and 0 (a number). Only the JSON boolean
    // false in row 0 hides a series.
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(series[i].items.at(0).active) << i;
        EXPECT_TRUE(std::holds_alternative<FixedValue>(series[i].items.at(1).value)) << i;
    }
    // Row 0 matches the first of the three swatches. Row 1 has a colour outside the palette, so
    // the list grows to four and the new entry at index 3 is current. "blue" and the five-digit
    // "#12ab3" leave the list at three with nothing selected.
    const struct {
        std::size_t row;
        std::size_t options;
        std::optional<std::size_t> current;
    } colours[] = {{0, 3, 0}, {1, 4, 3}, {2, 3, std::nullopt}, {3, 3, std::nullopt}};
    for (const auto& c : colours) {
        const auto& fill = std::get<ListValue>(series[c.row].items.at(2).value);
        EXPECT_EQ(fill.options.size(), c.options) << c.row;
        EXPECT_EQ(fill.current, c.current) << c.row;
    }

    const Json line = J(R"({"chartType": "line", "seriesData": [["", "a"], ["S", 1]]})");
    // Unlike the Mekko, a line chart has the Type and Axis columns, which makes six instead of
    // four.
    const GridValue line_grid = grid_of(settings_of(line, R"(["seriesVisibility"])", 1), "generalChart.seriesVisibility");
    std::vector<std::string> columns;
    for (const auto& [title, kind] : line_grid.columns) columns.push_back(title);
    EXPECT_EQ(columns, (std::vector<std::string>{"Series", "Visible", "Type", "Axis", "Legend", "Fill"}));

    // A waterfall: the total row first, its colour the spreadsheet's
    // second colour entry when it is "spreadsheet".
    const Json waterfall = J(R"({"chartType": "waterfall", "waterfall": {"totalBarColor": "spreadsheet"},
                                "seriesDataColors": [null, ["#111111", "#222222"]]})");
    // The series count is 0 and the document has no seriesData, so the one row expected below
    // comes from the waterfall total alone.
    const GridValue totals = grid_of(settings_of(waterfall, R"(["seriesVisibility"])", 0, {"#000000"}),
                                     "generalChart.seriesVisibility");
    ASSERT_EQ(totals.rows.size(), 1u);
    EXPECT_EQ(totals.rows[0].label, "Total");
    // The palette passed in holds only #000000. An option labelled #222222 can therefore come only
    // from the document's colours, and it has to be the current one.
    const auto& colour = std::get<ListValue>(totals.rows[0].items.at(2).value);
    EXPECT_EQ(colour.options.at(*colour.current).label, "#222222");
    EXPECT_TRUE(totals.rows[0].items.at(1).active);
}

// One button per series type and per axis: id, label, what it writes
// (null: nothing) and whether it is pressed, for the first series' row.
TEST(ChartSettings, SeriesTypeAndAxisButtons) {
    struct Button {
        std::string id;
        std::string label;
        Json write;
        bool pressed;
    };
    const std::string p = "generalChart.seriesVisibility.";
    const Button line{p + "type.0.line", "Line", Json("line"), false};
    const Button stacked{p + "type.0.stacked", "Stacked bar, applies to all bar series", Json("stacked"), false};
    const Button clustered{p + "type.0.clustered", "Clustered bar, applies to all bar series", Json("clustered"),
                           false};
    // Takes the button by value, so the shared definitions above stay unchanged and can be used
    // again in other cases. A pressed button has nothing left to write, hence the null.
    const auto pressed = [](Button b) {
        b.write = nullptr;
        b.pressed = true;
        return b;
    };
    // Differs from a pressed button only in the flag: the button is shown unpressed but offers no
    // change.
    const auto inert = [](Button b) {
        b.write = nullptr;
        return b;
    };
    const Button left{p + "axis.0.primaryRange", "Left axis", Json("primaryRange"), false};
    const Button right{p + "axis.0.secondaryRange", "Right axis", Json("secondaryRange"), false};
    // The document decides which buttons appear: bar charts get the type buttons without axis
    // buttons, a line chart gets both, a pie neither. In the last case boundSeries lists series 0
    // under the right axis, so the right button is the pressed one.
    const struct {
        const char* doc;
        std::vector<Button> buttons;
    } cases[] = {
        {R"({"chartType": "stackedBar"})", {line, pressed(stacked), clustered}},
        {R"({"chartType": "clusteredBar", "combo": {"barLayout": "clustered"}})", {line, stacked, pressed(clustered)}},
        {R"({"chartType": "line"})", {pressed(line), stacked, clustered, pressed(left), right}},
        {R"({"chartType": "pie"})", {}},
        // A combo chart's bar series keeps its axis: both shown, neither writes.
        {R"({"chartType": "combo", "combo": {"seriesTypes": {"0": "bar", "1": "line"}}})",
         {line, pressed(stacked), clustered, pressed(left), inert(right)}},
        {R"({"chartType": "combo", "combo": {"seriesTypes": {"0": "line"}},
             "axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange", "boundSeries": [0]}}})",
         {pressed(line), stacked, clustered, left, pressed(right)}},
    };
    for (const auto& c : cases) {
        Json doc = J(c.doc);
        // All cases share two series, S and T, so the chart type and the combo and axis settings
        // are the only differences between them.
        doc["seriesData"] = J(R"([["", "a"], ["S", 1], ["T", 2]])");
        const GridValue grid = grid_of(settings_of(doc, R"(["seriesVisibility"])", 2), "generalChart.seriesVisibility");
        const std::vector<ToolbarItem>& items = grid.rows.at(0).items;
        // Three items surround the expected buttons: visibility in front, legend and one more at
        // the end. A pie with no buttons has exactly those 3, a line chart with five has 8. The
        // check must stop the case on a mismatch, because the loop below indexes by position.
        ASSERT_EQ(items.size(), c.buttons.size() + 3) << c.doc;
        EXPECT_EQ(items.front().id, p + "visible.0") << c.doc;
        EXPECT_EQ(items.at(items.size() - 2).id, p + "legend.0") << c.doc;
        for (std::size_t i = 0; i < c.buttons.size(); ++i) {
            // Shifted by one to skip the visibility button at the front.
            const ToolbarItem& item = items[i + 1];
            const Button& want = c.buttons[i];
            const bool type = want.id.find(".type.") != std::string::npos;
            EXPECT_EQ(item.id, want.id) << c.doc;
            EXPECT_EQ(item.label, want.label) << want.id;
            // Buttons of one row and kind share a group id, so the type buttons form one set and
            // the axis buttons another.
            EXPECT_EQ(item.group, p + (type ? "type.0" : "axis.0")) << want.id;
            EXPECT_EQ(item.action.form, type ? ItemActionForm::ComboSeriesType : ItemActionForm::ComboAxis) << want.id;
            EXPECT_EQ(item.action.index, 0) << want.id;
            EXPECT_EQ(item.active, want.pressed) << c.doc << " " << want.id;
            const auto* fixed = std::get_if<FixedValue>(&item.value);
            if (want.write.is_null()) {
                EXPECT_TRUE(std::holds_alternative<EmptyValue>(item.value)) << c.doc << " " << want.id;
            } else {
                // Stops before the pointer is used if the item holds no fixed value.
                ASSERT_TRUE(fixed) << c.doc << " " << want.id;
                // A type button carries a real document path, an axis button just the word "axis".
                // Turning that into writes is left to the ComboAxis action.
                EXPECT_EQ(fixed->path, type ? "combo.seriesTypes.0" : "axis") << want.id;
                EXPECT_EQ(fixed->value, want.write) << want.id;
            }
        }
    }

    // A press does what choosing the option did: the series-type or axis
    // change as one command; the pressed option does nothing.
    const Json doc = J(R"({"chartType": "combo", "seriesData": [["", "a"], ["S", 1], ["T", 2]],
                          "combo": {"seriesTypes": {"0": "line", "1": "bar"}},
                          "axes": {"left": {"id": "primaryRange"}, "right": {"id": "secondaryRange"}}})");
    const GridValue grid = grid_of(settings_of(doc, R"(["seriesVisibility"])", 2), "generalChart.seriesVisibility");
    ToolbarViewContext context;
    context.document = &doc;
    context.series_count = 2;
    // Applies the button as a fixed item: no list option is chosen, so the flag is false and the
    // index 0. An id that is not in the row is recorded as a failure and returns no command.
    const auto press = [&](std::string_view id) {
        for (const ToolbarItem& item : grid.rows.at(0).items)
            if (item.id == id) return apply_toolbar_action(item, false, 0, std::nullopt, context);
        ADD_FAILURE() << "no item " << id;
        return std::optional<EditCommand>{};
    };
    // No command becomes an empty list of writes. The presence of the command is therefore
    // asserted first, or a button that did nothing could compare equal to an empty expectation.
    const auto writes = [](const std::optional<EditCommand>& command) {
        return command ? command->writes : std::vector<DocumentWrite>{};
    };
    const auto to_bars = press(p + "type.0.clustered");
    ASSERT_TRUE(to_bars);
    // The button's own value is just "clustered"; the action must turn it into series type "bar"
    // plus the layout "clustered".
    EXPECT_EQ(writes(to_bars), writes(combo_type_change(doc, 0, "bar", "clustered")));
    const auto to_right = press(p + "axis.0.secondaryRange");
    ASSERT_TRUE(to_right);
    EXPECT_EQ(writes(to_right), writes(combo_axis_assignment(doc, {0}, "secondaryRange")));
    // Series 0 is already a line, and with no boundSeries it sits on the left axis. Both buttons
    // are pressed, so neither yields a command.
    EXPECT_FALSE(press(p + "type.0.line"));
    EXPECT_FALSE(press(p + "axis.0.primaryRange"));
}

TEST(ChartSettings, QuickStyleTable) {
    // The first colour equals the fourth quick button, at index 3, and the fifth button then reads
    // "+". The other two match none of the four, and the fifth button is labelled as the other
    // colour instead.
    const struct {
        const char* colour;
        std::optional<std::size_t> active;
        const char* other_label;
    } colours[] = {{"#1F3864", 3, "+"}, {"#ff0000", std::nullopt, "Other colour ▾"}, {"#fff", std::nullopt, "Other colour ▾"}};
    for (const auto& c : colours) {
        const Json doc{{"legend", {{"fontColor", c.colour}, {"fontFamily", "Segoe UI"}, {"fontSize", 12}}}};
        const GridValue grid = grid_of(settings_of(doc, R"(["quickStyle"])"), "generalChart.quickStyle");
        ASSERT_EQ(grid.rows.size(), 3u);
        EXPECT_EQ(grid.note, "Quick style");
        const auto& buttons = grid.rows[2].items;
        ASSERT_EQ(buttons.size(), 5u);
        // An empty optional equals no index, so for the unmatched colours all four buttons must be
        // unpressed.
        for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(buttons[i].active, c.active == i) << c.colour;
        EXPECT_EQ(buttons[4].label, c.other_label) << c.colour;
        const auto& other = std::get<ListValue>(buttons[4].value);
        // A full six-digit colour outside the quick ones is the last of the five options and is
        // the current one.
        if (std::string_view(c.colour) == "#ff0000") {
            EXPECT_EQ(other.options.size(), 5u);
            EXPECT_EQ(other.current, 4u);
        }
        // The grid's rows are size, font family and colour, in that order.
        EXPECT_EQ(grid.rows[1].items.at(0).label, "Segoe UI ▾");
    }

    // Garamond heads the list of nine families. At size 96 the smaller button still writes a value
    // while the larger one is empty, so 96 acts as an upper limit.
    const Json garamond = J(R"({"title": {"fontFamily": "Garamond", "fontSize": 96}})");
    const GridValue grid = grid_of(settings_of(garamond, R"(["quickStyle"])"), "generalChart.quickStyle");
    const auto& families = std::get<ListValue>(grid.rows[1].items.at(0).value);
    EXPECT_EQ(families.options.size(), 9u);
    EXPECT_EQ(families.options.front().label, "Garamond");
    EXPECT_EQ(grid.rows[0].items.at(0).id, "generalChart.quickStyle.sizeDown");
    EXPECT_TRUE(std::holds_alternative<FixedValue>(grid.rows[0].items.at(0).value));
    EXPECT_TRUE(std::holds_alternative<EmptyValue>(grid.rows[0].items.at(1).value)) << "no text can grow";
}

TEST(ChartSettings, SeriesNamesAndColumnRows) {
    // Series index n is read from data row n + 1, because row 0 is the header. A blank name counts
    // as no name, a number is shown as text, and index 4 beyond the data falls back to "Series 5".
    EXPECT_EQ(series_display_name(J(R"({"seriesData": [["", "2023"], ["  ", 5]]})"), 0), "Series 1");
    EXPECT_EQ(series_display_name(J(R"({"seriesData": [["", "2023"], [7, 5]]})"), 0), "7");
    EXPECT_EQ(series_display_name(J(R"({"seriesData": [["", "2023"]]})"), 4), "Series 5");

    // The header holds three column names, the second empty. Column keys are zero-based, so "2"
    // makes "End" a total with segments.
    const Json doc = J(R"({"chartType": "waterfall", "seriesData": [["", " Q1 ", "", "End"], ["s", 1, 2, 3]],
                          "waterfall": {"columns": {"2": {"isTotal": true, "showSegments": true}}}})");
    const GridValue grid = grid_of(settings_of(doc, R"(["columnProperties"])"), "generalChart.columnProperties");
    ASSERT_EQ(grid.rows.size(), 3u);
    EXPECT_EQ(grid.rows[0].label, " Q1 ") << "a name is shown as it stands";
    EXPECT_EQ(grid.rows[1].label, "Column 2");
    // Per row: the three type buttons, then the two display buttons.
    const auto buttons = [](const ItemSection& row) {
        // Each button becomes one text: a star if it is pressed, a plus if it holds a value to
        // write. "Start+" can be chosen, "Start*" is the present state, and a bare "Total" is
        // shown but does nothing.
        std::vector<std::string> out;
        for (const ToolbarItem& item : row.items)
            out.push_back(item.label + (item.active ? "*" : "") + (std::holds_alternative<FixedValue>(item.value) ? "+" : ""));
        return out;
    };
    using Texts = std::vector<std::string>;
    EXPECT_EQ(buttons(grid.rows[0]), (Texts{"Start*", "Contribution", "Total", "Solid total bar*", "Segmented (stacked series)+"}))
        << "the first column is a start bar whose type stays";
    EXPECT_EQ(buttons(grid.rows[1]), (Texts{"Start+", "Contribution*", "Total+", "Solid total bar*", "Segmented (stacked series)"}))
        << "a contribution offers no display change";
    // The stored isTotal and showSegments press Total and Segmented; every other button in the row
    // can be chosen.
    EXPECT_EQ(buttons(grid.rows[2]), (Texts{"Start+", "Contribution+", "Total*", "Solid total bar+", "Segmented (stacked series)*"}));
    EXPECT_EQ(grid.rows[2].items.at(3).id, "generalChart.columnProperties.2.display.solid");
    EXPECT_EQ(grid.rows[2].items.at(3).group, std::optional<std::string>("generalChart.columnProperties.2.display"));
    // Making the second column a total goes through the waterfall-column action.
    ToolbarViewContext context;
    context.document = &doc;
    // Item 2 is the Total button, after Start and Contribution.
    const auto command = apply_toolbar_action(grid.rows[1].items.at(2), false, 0, std::nullopt, context);
    ASSERT_TRUE(command);
    // Column 1 has no stored entry, so the value written is just the total flag.
    EXPECT_EQ(command->ops.at(0).value, J(R"({"isTotal": true})"));
}

// With no element selected every default chart shows its built
// "Chart Settings" group, closed by the "Data" item.
TEST(ChartSettings, ChartLevelToolbarOfTheDefaultCharts) {
    for (const std::string_view name : chart::default_document_type_names()) {
        const Json doc = *chart::default_document_for_type(name);
        const auto drawing = overlay::drawing_from_document_value(doc);
        ASSERT_TRUE(drawing.ok()) << name;
        // The plot area stands for the chart as a whole, so selecting it gives the chart-level
        // toolbar.
        const ToolbarView toolbar = toolbar_view_for_selection(doc, drawing.value(), std::string("plotArea"), {"plotArea"});
        ASSERT_EQ(toolbar.groups.size(), 1u) << name;
        EXPECT_EQ(toolbar.groups[0].name, "Chart Settings") << name;
        EXPECT_EQ(toolbar.groups[0].controls.back().id, "generalChart.data") << name;
    }
}

}  // namespace
}  // namespace kg::addin::toolbar
