/*
 * Checks gridline restyling from the selected keys to the edited document, and the font actions of
 * the quick style toolbar. The selection is first reduced to one side, a scope and the value
 * texts; the command then replaces that side's whole gridlines object and keeps overrides only
 * where they differ from the axis style. The toolbar tests pass items through the shared action
 * function, whose context points at the document, so the document must outlive it. One test also
 * draws the chart before and after the command, to see the new colour arrive.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/gridline_styles.h"
#include "src-pptx-com-addin/engine/style/color.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin {
namespace {

using testing::J;
using Ids = std::vector<std::string>;

// The left side has three gridlines, so All means these three and not the whole list. The double
// dash belongs to the value -20.
const Ids kAll{"gridLine-left-0", "gridLine-left-20", "gridLine-left--20", "gridLine-bottom-1", "gridLine-bottom-2",
               "legend"};

TEST(GridlineScope, SideCountAndKeys) {
    // Keys that are not gridlines are ignored, but gridlines of two sides give no scope. Two of
    // the three left lines are Some. A value that is no number still counts as a line, with the
    // text NaN, while a key without any value part does not count.
    const struct {
        Ids selected;
        std::optional<GridlineScope> scope;
        Ids keys;
    } cases[] = {
        {{"legend"}, std::nullopt, {}},
        {{"gridLine-left-0", "gridLine-bottom-1"}, std::nullopt, {}},
        {{"legend", "gridLine-left-20"}, GridlineScope::One, {"20"}},
        {{"gridLine-left-0", "gridLine-left-20", "gridLine-left--20"}, GridlineScope::All, {"0", "20", "-20"}},
        {{"gridLine-left-0", "gridLine-left-x"}, GridlineScope::Some, {"0", "NaN"}},
        {{"gridLine-left"}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto got = gridline_selection_scope(c.selected, kAll);
        ASSERT_EQ(got.has_value(), c.scope.has_value()) << c.selected.front();
        // Stops here for rows that expect no scope, as there is nothing to dereference.
        if (!got) continue;
        EXPECT_EQ(got->side, "left");
        EXPECT_EQ(got->scope, *c.scope);
        EXPECT_EQ(got->value_texts, c.keys);
    }
    // When a side has a single gridline, One wins over All.
    EXPECT_EQ(gridline_selection_scope({"gridLine-top-5"}, {"gridLine-top-5"})->scope, GridlineScope::One);
}

// The gridlines object after the command.
Json after(const Json& doc, const Ids& selected, const std::vector<std::pair<std::string, Json>>& changes) {
    // Returns null after a failed expectation, because ASSERT cannot be used in a function with a
    // return value. The first op carries the complete object, so the caller can check members that
    // should have stayed as they were.
    const auto command = gridline_style_command(doc, selected, kAll, changes);
    EXPECT_TRUE(command);
    if (!command) return nullptr;
    EXPECT_EQ(command->kind, CommandKind::ScopeAwareChangeGridlineProperty);
    EXPECT_EQ(command->ops.at(0).path, "axes.left.gridlines");
    return command->ops.at(0).value;
}

TEST(GridlineStyleCommand, OverridesKeptMinimal) {
    const Json doc = J(R"({"axes": {"left": {"gridlines": {"color": "#cccccc", "width": 1, "dashArray": "", "overrides": {}}}}})");
    EXPECT_EQ(after(doc, {"gridLine-left-20"}, {{"color", "red"}}).at("overrides"), J(R"({"20": {"color": "red"}})"));

    // The four entries cover a colour alone, a colour with a width, a value that is no object, and
    // an entry without a colour.
    Json coloured = doc;
    coloured["axes"]["left"]["gridlines"]["overrides"] = J(R"({"20": {"color": "red"}, "0": {"color": "red", "width": 2},
                                                              "x": 5, "-20": {"glow": 1}})");
    // Back to the axis colour: the override goes; the empty object stays.
    Json back = doc;
    back["axes"]["left"]["gridlines"]["overrides"] = J(R"({"20": {"color": "red"}})");
    EXPECT_EQ(after(back, {"gridLine-left-20"}, {{"color", "#cccccc"}}).at("overrides"), Json::object());

    // With the whole side selected the colour goes to the axis style and is taken out of the
    // overrides. Entry "20" is then empty and disappears, "0" keeps its width, and the other two
    // are left alone.
    const Json all = after(coloured, {"gridLine-left-0", "gridLine-left-20", "gridLine-left--20"}, {{"color", "blue"}});
    EXPECT_EQ(all.at("color"), "blue");
    EXPECT_EQ(all.at("overrides"), J(R"({"0": {"width": 2}, "x": 5, "-20": {"glow": 1}})"));

    // Width and dash array equal to the axis style (1 and 1.0 the same).
    Json styled = doc;
    styled["axes"]["left"]["gridlines"]["overrides"] = J(R"({"20": {"width": 3, "dashArray": "5,5"}})");
    EXPECT_EQ(after(styled, {"gridLine-left-20"}, {{"width", 1.0}, {"dashArray", ""}}).at("overrides"), Json::object());

    // The axis stores no width to compare with, so the 2 is kept as an override, and the missing
    // table is created.
    Json lacking = J(R"({"axes": {"left": {"gridlines": {"color": "#cccccc"}}}})");
    EXPECT_EQ(after(lacking, {"gridLine-left-20"}, {{"width", 2}}).at("overrides"), J(R"({"20": {"width": 2}})"));
    // Without a gridlines object there is nothing to edit and no command.
    EXPECT_FALSE(gridline_style_command(J("{}"), {"gridLine-left-20"}, kAll, {{"color", "red"}}));
}

TEST(GridlineStyleCommand, ThroughTheToolbarAction) {
    const Json doc = J(R"({"axes": {"left": {"gridlines": {"color": "#cccccc", "width": 1, "dashArray": ""}}}})");
    toolbar::ToolbarViewContext context;
    context.document = &doc;
    context.selected_keys = {"gridLine-left-20", "gridLine-left-0"};
    // The scope is worked out against this list, which the context holds as a JSON array.
    context.gridline_scope.first = Json(kAll);
    toolbar::ToolbarItem item;
    item.id = "gridline.strokeStyle";
    item.action.form = toolbar::ItemActionForm::GridlineStyle;
    const struct {
        const char* value;
        bool made;
    } cases[] = {{"2|5,5", true}, {"2", false}, {"x|5,5", false}, {"inf|5,5", false}};
    // The stroke text needs a finite width, a bar and the dash array. "2" has no bar, "x" is no
    // number and "inf" is not finite, so these three make no command.
    for (const auto& c : cases) {
        item.value = toolbar::FixedValue{"strokeStyle", Json(c.value)};
        const auto command = toolbar::apply_toolbar_action(item, false, 0, std::nullopt, context);
        ASSERT_EQ(command.has_value(), c.made) << c.value;
        if (c.made) {
            // Two of the three left lines are selected, so each gets its own entry and the axis
            // style is not touched.
            EXPECT_EQ(command->ops.at(0).value.at("overrides"), J(R"({"0": {"width": 2.0, "dashArray": "5,5"},
                                                                   "20": {"width": 2.0, "dashArray": "5,5"}})"));
        }
    }
    // A property that the gridline action does not handle makes no command.
    item.value = toolbar::FixedValue{"opacity", Json(1)};
    EXPECT_FALSE(toolbar::apply_toolbar_action(item, false, 0, std::nullopt, context));
}

// The gridline at the tick labelled 0.6 on a value axis by 0.2 is drawn at
// 3 x 0.2 = 0.6000000000000001, and its override may be keyed by either
// text. Selected on the drawing and recoloured through the toolbar, it keeps
// one entry: the one the drawing reads, which the new colour then reaches.
TEST(GridlineStyleCommand, SelectedGridlineRecolorsTheEntryTheDrawingReads) {
    const std::string exact = "0.6000000000000001";
    const Json dashed = {{"dashArray", "2,2"}};
    // The selected key follows the entry that already exists, under either text. With no entry at
    // all it is the exact value; with a table that holds only another tick, it is the decimal.
    const struct {
        const char* name;
        Json table;           // `axes.left.gridlines.overrides` before
        std::string key;      // the selected gridline's key
        Json written;         // the table after
    } cases[] = {
        {"entry under the exact value", {{exact, dashed}}, "gridLine-left-" + exact,
         {{exact, {{"dashArray", "2,2"}, {"color", "#ff0000"}}}}},
        {"entry under the decimal", {{"0.6", dashed}}, "gridLine-left-0.6",
         {{"0.6", {{"dashArray", "2,2"}, {"color", "#ff0000"}}}}},
        {"another tick's entry only", {{"0.2", dashed}}, "gridLine-left-0.6",
         {{"0.2", dashed}, {"0.6", {{"color", "#ff0000"}}}}},
        {"no entry", Json::object(), "gridLine-left-" + exact, {{exact, {{"color", "#ff0000"}}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Drawn d = testing::drawn_default(
            "stackedBar", J(R"({"seriesData": [["", "A", "B", "C"], ["S1", 0.3, 0.5, 0.95]],
                               "axes": {"left": {"labels": {"customTickInterval": null, "preferredTickInterval": 0.2},
                                                 "gridlines": {"visible": true, "color": "#aaaaaa"}}}})"));
        // The overrides are set after the defaults were drawn, so the chart has to be built again
        // before a line is looked up.
        d.document["axes"]["left"]["gridlines"]["overrides"] = c.table;
        // Static, so the measurements are loaded once for all rows.
        static const chart::text::OracleMeasurements oracle = chart::text::load_oracle_measurements();
        d.drawing = chart::build_chart_without_measurer(d.document, oracle).value();
        const chart::DrawElement* line = menu::find_drawing_element(d.drawing.elements, "gridline-left-3");
        ASSERT_NE(line, nullptr);
        // The drawn element carries the exact value in every row, whichever text the table uses.
        ASSERT_EQ(line->key, exact);

        const toolbar::ToolbarView view =
            toolbar::toolbar_view_for_selection(d.document, d.drawing, std::string("gridline-left-3"), {"gridline-left-3"});
        EXPECT_EQ(view.context.selected_keys, std::vector<std::string>{c.key});
        toolbar::ToolbarItem item;
        item.action.form = toolbar::ItemActionForm::GridlineStyle;
        item.value = toolbar::FixedValue{"color", Json("#ff0000")};
        auto command = toolbar::apply_toolbar_action(item, false, 0, std::nullopt, view.context);
        ASSERT_TRUE(command);
        // The command is applied to a copy, which leaves the first document and the view made from
        // it unchanged.
        Json after = d.document;
        execute_edit_command(*command, after);
        EXPECT_EQ(after["axes"]["left"]["gridlines"]["overrides"], c.written);
        const chart::ChartDrawing redrawn = chart::build_chart_without_measurer(after, oracle).value();
        const chart::DrawElement* recoloured = menu::find_drawing_element(redrawn.elements, "gridline-left-3");
        ASSERT_NE(recoloured, nullptr);
        // The stroke is compared in the form that the palette matching returns, not as the raw hex
        // text.
        EXPECT_EQ(recoloured->stroke, chart::match_palette_color("#ff0000"));
    }
}

TEST(QuickStyleAction, KeysAndValueKinds) {
    const Json doc = J(R"({"chartType": "line", "legend": {"fontSize": 12, "fontColor": "#333333", "fontFamily": "Arial"}})");
    toolbar::ToolbarViewContext context;
    context.document = &doc;
    toolbar::ToolbarItem item;
    item.action.form = toolbar::ItemActionForm::QuickStyleFont;
    // The last column is the path of the expected write. A size must be an integer in JSON, so 1
    // is taken and 1.0 is not, and a colour must be text. Choosing the stored "Arial" again
    // changes nothing and makes no command, and neither does a path this action does not know,
    // such as bold.
    const struct {
        const char* path;
        Json value;
        const char* written;  // nullptr: no command
    } cases[] = {
        {"quickStyle.fontSize", 1, "legend.fontSize"},
        {"quickStyle.fontSize", 1.0, nullptr},
        {"quickStyle.fontColor", "#000000", "legend.fontColor"},
        {"quickStyle.fontColor", 3, nullptr},
        {"quickStyle.fontFamily", "Tahoma", "legend.fontFamily"},
        {"quickStyle.fontFamily", "Arial", nullptr},
        {"quickStyle.bold", true, nullptr},
    };
    for (const auto& c : cases) {
        item.value = toolbar::FixedValue{c.path, c.value};
        const auto command = toolbar::apply_toolbar_action(item, false, 0, std::nullopt, context);
        ASSERT_EQ(command.has_value(), c.written != nullptr) << c.path << " " << c.value;
        if (command) {
            // Only the path is compared; the value written is not checked here.
            EXPECT_EQ(command->writes.at(0).path, c.written);
        }
    }
}

}  // namespace
}  // namespace kg::addin
