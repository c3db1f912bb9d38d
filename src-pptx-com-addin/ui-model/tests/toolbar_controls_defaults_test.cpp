// The new control sections on the default charts, from the module to the
// document: the section a module gives, the command a choice on one of its
// items gives, the settings check of that command, what it writes, and undo
// back to the same bytes.
#include <utility>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"
#include "src-pptx-com-addin/ui-model/tests/drawn_chart_fixture.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/module_sections.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;

// A composite is undone child by child from the last to the first, because a later child may have
// changed what an earlier one wrote. Nested composites are handled by the recursion. A plain
// command applies its undo operations in the order they are stored.
void undo_toolbar_choice(const EditCommand& command, Json& document) {
    if (command.kind == CommandKind::Composite) {
        for (auto it = command.children.rbegin(); it != command.children.rend(); ++it) undo_toolbar_choice(*it, document);
        return;
    }
    for (const PathOp& op : command.undo_ops) apply_path_op(document, op);
}

// A case takes one of two routes: with an element set, the toolbar model builds the modules from
// the drawn chart; with the element null, the module in the case is used as it stands.
struct ControlCase {
    const char* chart;
    Json patch;               // merged into the default document first
    const char* element;      // the selected element, whose toolbar the model builds; or
    Json module;              // a module given as the toolbar model describes it
    const char* item;         // the item chosen
    std::optional<std::string> option;  // the label of the option chosen; none: a fixed item
    // Pairs of document path and expected value. Only these paths are compared after the change,
    // while the undo step compares the whole document.
    std::vector<std::pair<std::string, Json>> writes;  // the document after the change
    // Lets one choice reach several marks: in the size case two line points are selected and both
    // receive radius 1.0.
    std::vector<std::string> selected = {};             // with a module: the selected elements
};

TEST(ToolbarControlsOnDefaultCharts, ChoicesWriteTheDocumentAndUndo) {
    // The colour cases pick their option by label, so "#FF0000" and "#00B050" have to be among
    // these swatches.
    const std::vector<std::string> swatches{"#000000", "#FF0000", "#00B050"};
    // The label chosen and the value stored often differ: opacity "15" is stored as 0.75, and
    // "Solid 2" sets both a width of 2.0 and an empty dash array. Reversing the growth arrow swaps
    // its ends, from start 0 and end 1 to start 1 and end 0. "Wave 6px" likewise sets a style and
    // a gap together.
    const ControlCase cases[] = {
        {"pie", nullptr, "slice-0", nullptr, "fillAndStroke.strokeColor", "#FF0000", {{"pie.overrides.0.stroke", "#FF0000"}}},
        {"pie", nullptr, "slice-0", nullptr, "fillAndStroke.strokeStyle", "Solid 2",
         {{"pie.overrides.0.strokeWidth", 2.0}, {"pie.overrides.0.strokeDashArray", ""}}},
        {"scatter", nullptr, "point-0-0", nullptr, "fillAndStroke.fillColor", "#00B050",
         {{"scatter.overrides.0.color", "#00B050"}}},
        {"line", nullptr, "legendText-0", nullptr, "text.bold", std::nullopt, {{"legend.text.fontWeight", "bold"}}},
        {"line", nullptr, "legendText-0", nullptr, "text.fontSize.up", std::nullopt, {{"legend.text.fontSize", 12.0}}},
        {"pie", nullptr, "seriesLabel-0", nullptr, "text.fontColor", "Red", {{"seriesLabels.fontColor", "rgba(214,39,40,1)"}}},
        {"line", nullptr, nullptr, J(R"({"type": "line", "config": {"seriesIndex": 1, "identity": "line-1"}})"),
         "line.smoothness.on", std::nullopt, {{"line.overrides.1.curveType", "cardinal"}, {"line.overrides.1.curveParameter", 0.85}}},
        {"line", nullptr, nullptr, J(R"({"type": "line", "config": {"seriesIndex": 0}})"), "line.drawPoints.on",
         std::nullopt, {{"line.overrides.0.drawPoints", true}}},
        {"stackedArea", nullptr, nullptr,
         J(R"({"type": "line", "config": {"seriesIndex": 1, "identity": "area-1", "controls": {"fillOpacity": {"currentValue": 10}}}})"),
         "line.fillOpacity", "15", {{"area.overrides.1.fillOpacity", 0.75}}},
        {"line", nullptr, nullptr, J(R"({"type": "fillAndStroke", "config": {"identity": "linePoint-1-2", "size": 3}})"),
         "fillAndStroke.size", "1.0",
         {{"line.pointMarker.overrides.1.2.radius", 1.0}, {"line.pointMarker.overrides.0.3.radius", 1.0}},
         {"linePoint-1-2", "linePoint-0-3"}},
        {"waterfall", nullptr, nullptr, J(R"({"type": "waterfallColumn", "config": {"columnIndex": 2}})"),
         "waterfallColumn.type.total", std::nullopt, {{"waterfall.columns.2", J(R"({"isTotal": true})")}}},
        {"stackedBar", J(R"({"annotations": {"cagrs": {"c1": {"start": 0, "end": 1, "startSeries": null, "endSeries": null}}}})"),
         nullptr, J(R"({"type": "arrow", "config": {"isCAGR": true, "arrowID": "c1"}})"), "arrow.reverseDirection",
         std::nullopt, {{"annotations.cagrs.c1.start", 1}, {"annotations.cagrs.c1.end", 0}}},
        {"line", J(R"({"axes": {"left": {"breaks": [{"id": "b1", "position": 20, "style": "slashPair", "gapPixels": 4}]}}})"),
         nullptr, J(R"({"type": "break", "config": {"identity": "break-b1", "controls": {"breakStyle": {}, "coverageMode": {}}}})"),
         "break.breakStyle", "Wave 6px", {{"axes.left.breaks.0.style", "wave"}, {"axes.left.breaks.0.gapPixels", 6}}},
        {"line", nullptr, nullptr, J(R"({"type": "categoryAlignment", "config": {"identity": "categoryAlignment-bottom"}})"),
         "categoryAlignment.center", std::nullopt, {{"axes.bottom.categoryAlignment", "center"}}},
        {"line", nullptr, nullptr,
         J(R"({"type": "axisLabelPosition", "config": {"identity": "axisLabelPosition-bottom",
             "controls": {"labelPosition": {"options": [{"value": "Below Axis Line"}, {"value": "Above Axis Line"}]}}}})"),
         "axisLabelPosition.labelPosition.top", std::nullopt, {{"axes.bottom.labels.position", "top"}}},
    };
    for (const ControlCase& c : cases) {
        const std::string name = std::string(c.chart) + " " + c.item;
        const testing::Drawn d = testing::drawn_default(c.chart, c.patch);
        Json reply;
        // Both routes end in a reply with a "modules" list, so everything from here on is the same
        // for an element and for a given module.
        if (c.element != nullptr) reply = toolbar_view_for_selection(d.document, d.drawing, std::string(c.element), {c.element}).reply;
        else reply = Json{{"modules", Json::array({c.module})}};
        ToolbarViewContext context;
        // Points at the untouched default document. The command is built against it and later
        // applied to a separate copy.
        context.document = &d.document;
        context.swatch_colors = swatches;
        context.selected_keys = c.element != nullptr ? std::vector<std::string>{c.element} : c.selected;
        // Will point into the sections below, which therefore have to stay alive until the action
        // has been applied. It stays null if no item has the id, and the assertion after the
        // search stops the test then.
        const ToolbarItem* chosen = nullptr;
        const std::vector<ItemSection> sections = module_sections(reply, context);
        for (const ItemSection& section : sections)
            for (const ToolbarItem& item : section.items)
                if (item.id == c.item) chosen = &item;
        ASSERT_NE(chosen, nullptr) << name << "\n" << reply.dump();
        // Stays 0 for a fixed item, where the index has no meaning. For a list it is the position
        // of the first option with the wanted label.
        std::size_t index = 0;
        if (c.option) {
            const auto* list = std::get_if<ListValue>(&chosen->value);
            ASSERT_NE(list, nullptr) << name;
            while (index < list->options.size() && list->options[index].label != *c.option) ++index;
            // The search ends at the size of the list when no label matches, so this catches a
            // missing option before the index is used.
            ASSERT_LT(index, list->options.size()) << name;
        }
        // The second argument tells whether a list option was picked; without it the item's own
        // fixed value is applied.
        auto command = apply_toolbar_action(*chosen, c.option.has_value(), index, std::nullopt, context);
        ASSERT_TRUE(command.has_value()) << name;
        // A copy, so that the drawn document remains available for the comparison after undo.
        Json document = d.document;
        CommandHistory history;
        // Checks the command and carries it out on the copy, recording the undo step in the
        // history.
        const auto violations = check_settings_change(history, *command, document, ignoring_command_manager());
        // The message is built only when the assertion fails, so front() is not called on an empty
        // list.
        ASSERT_TRUE(violations.empty()) << name << ": " << violations.front().message;
        // One choice must give one undo step, also when it writes several paths.
        ASSERT_EQ(history.undo.size(), 1u) << name;
        for (const auto& [path, value] : c.writes) {
            const Json* found = get_path_value(std::as_const(document), path);
            ASSERT_NE(found, nullptr) << name << " " << path;
            EXPECT_EQ(*found, value) << name << " " << path;
        }
        undo_toolbar_choice(history.undo.back(), document);
        // Compares the serialised text, so an empty object left behind by the undo would show up
        // as a difference.
        EXPECT_EQ(document.dump(), d.document.dump()) << name;
    }
}

}  // namespace
}  // namespace kg::addin::toolbar
