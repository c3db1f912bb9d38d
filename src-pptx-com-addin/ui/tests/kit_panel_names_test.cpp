// The names a kit panel gives its controls: the row's title and the
// control's own text, or for a table's check box the column's heading.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui/kit/panel_names.h"

namespace kg::addin::kit {
namespace {

using toolbar::ChoiceAction;
using toolbar::CommandAction;
using toolbar::ToolbarControl;
using toolbar::ToolbarControlGroup;

ToolbarControl check_box(std::string id, std::string label, bool checked) {
    return ToolbarControl{"generalChart.seriesVisibility.legend." + id, std::move(label), std::nullopt,
                          CommandAction{Json(true)}, checked};
}

std::vector<std::string> names(const std::vector<KitPanelControlNode>& nodes) {
    std::vector<std::string> out;
    for (const KitPanelControlNode& n : nodes) out.push_back(n.name);
    return out;
}

TEST(KitPanelNames, ACheckBoxOfAListPanelIsNamedByItsRowAndLabel) {
    const ToolbarControlGroup row{"Series 1", {check_box("0", "Legend", true), check_box("1", "Hidden", false)}};
    const std::vector<KitPanelControlNode> nodes = name_panel_controls(row, {});
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], (KitPanelControlNode{row.controls[0].id, "Series 1: Legend", 50002, true, 1}));
    EXPECT_EQ(nodes[1].name, "Series 1: Hidden");
    EXPECT_EQ(nodes[1].toggle, 0);
}

TEST(KitPanelNames, ATablesCheckBoxesAreNamedByTheirColumnsUntilOneWithoutHeading) {
    // A heads the row titles; B takes one control, C two, D (no heading) ends the search.
    const std::vector<PanelColumn> columns = {{"A", 0}, {"B", 1}, {"C", 2}, {"", 1}};
    const ToolbarControlGroup row{"R", {check_box("0", "zero", true), check_box("1", "one", false),
                                        check_box("2", "two", false), check_box("3", "three", false)}};
    EXPECT_EQ(names(name_panel_controls(row, columns)),
              (std::vector<std::string>{"R: B", "R: C", "R: C", "R: three"}));
    // A single column, or none, names every control by its own text.
    EXPECT_EQ(names(name_panel_controls(row, {{"A", 0}})),
              (std::vector<std::string>{"R: zero", "R: one", "R: two", "R: three"}));
}

TEST(KitPanelNames, OtherKindsKeepTheirTextAndTakeTheirControlType) {
    const std::vector<PanelColumn> columns = {{"A", 0}, {"B", 1}, {"C", 1}};
    const ChoiceAction list{{{"Left", Json("left")}, {"Right", Json("right")}}, 0};
    const ToolbarControlGroup row{"", {ToolbarControl{"label.position", "Position ▾", std::nullopt, list, false},
                                       ToolbarControl{"label.bold", "Bold", std::nullopt, CommandAction{}, true}}};
    const std::vector<KitPanelControlNode> nodes = name_panel_controls(row, columns);
    ASSERT_EQ(nodes.size(), 2u);
    // The row title stands even when empty.
    EXPECT_EQ(nodes[0].name, ": Position ▾");
    EXPECT_EQ(nodes[0].control_type, 50003u);
    EXPECT_EQ(nodes[0].toggle, 2);
    EXPECT_EQ(nodes[1].control_type, 50000u);
}

TEST(KitPanelNames, TwoControlsWithOneIdTakeThePlaceOfTheFirst) {
    const std::vector<PanelColumn> columns = {{"A", 0}, {"B", 1}, {"C", 1}};
    const ToolbarControlGroup row{"R", {check_box("0", "x", true), check_box("0", "y", true)}};
    EXPECT_EQ(names(name_panel_controls(row, columns)), (std::vector<std::string>{"R: B", "R: B"}));
}

}  // namespace
}  // namespace kg::addin::kit
