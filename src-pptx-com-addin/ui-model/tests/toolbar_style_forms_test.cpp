/*
 * Runs toolbar items through apply_toolbar_action and checks the edit command that comes back. The
 * first test builds an item and a context from each table row, executes the command on a copy of
 * the document, reads the changed path, then undoes the command and compares the serialized text
 * with the start. The second test executes nothing and looks only at the paths a command would
 * write when one or several elements are selected. In both, the context points at a document owned
 * by the test, which must outlive the call.
 */
#include <utility>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/path/path_edit.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"
#include "src-pptx-com-addin/ui-model/toolbar/toolbar_action.h"

namespace kg::addin::toolbar {
namespace {

using testing::J;

// Reverts an executed command in place by walking its tree: a composite hands over to its
// children, and any other command applies its own undo_ops in their stored order. The document has
// to be in the state the execution left it in, since the operations restore values by path.
void undo_style_command(const EditCommand& command, Json& document) {
    if (command.kind == CommandKind::Composite) {
        // Children are undone last to first. If two of them touch the same object, the later one
        // was applied on top of the earlier one's result and has to come off first.
        for (auto it = command.children.rbegin(); it != command.children.rend(); ++it) undo_style_command(*it, document);
        return;
    }
    for (const PathOp& op : command.undo_ops) apply_path_op(document, op);
}

// The label, axis-label and segment style forms: the command the style
// model makes, executed and undone to the same bytes.
TEST(ToolbarStyleForms, ExecuteAndUndo) {
    // The value is what the item offers and changed is what must be found in the document, and the
    // two can differ. "#ABCDEF" is stored in lower case, "3|2,2" is split so that the dash path
    // receives "2,2", and "percentage|absolute|percentage|name" loses its repeat and the unknown
    // "name". The key "dataLabel-1-0" means column 1 of series 0: a bar chart stores it under
    // series then column, a waterfall under column then series.
    const struct {
        const char* name;
        ItemActionForm form;
        std::uint8_t label_kind;
        const char* payload;
        const char* path;
        Json value;
        std::vector<std::string> selected;
        const char* document;
        const char* changed_path;  // nullptr: no command
        Json changed;
    } cases[] = {
        {"data label bold", ItemActionForm::LabelStyle, 1, "", "dataLabel.fontWeight", "bold", {"dataLabel-1-0"},
         R"({"chartType": "stackedBar", "annotations": {"dataLabels": {"fontSize": 9}}})", "bar.series.0.overrides.1.dataLabel.fontWeight",
         "bold"},
        {"total label colour", ItemActionForm::LabelStyle, 0, "", "totalLabel.fontColor", "#ABCDEF",
         {"totalLabel-0", "totalLabel-1"}, R"({"annotations": {"totals": {}}})", "annotations.totals.fontColor", "#abcdef"},
        {"unknown label kind", ItemActionForm::LabelStyle, 2, "", "x.fontWeight", "bold", {"dataLabel-1-0"},
         R"({"annotations": {"dataLabels": {}}})", nullptr, nullptr},
        {"axis label size", ItemActionForm::AxisLabelStyle, 0, "", "axisLabel.fontSize", 11, {"axisLabel-bottom-1-B"},
         R"({"chartType": "line", "axes": {"bottom": {"labels": {"color": "red"}}}})",
         "axes.bottom.labels.overrides.byIndex.1.fontSize", 11},
        {"axis label, no labels object", ItemActionForm::AxisLabelStyle, 0, "", "fontSize", 11, {"axisLabel-bottom-1-B"},
         R"({"axes": {"bottom": {}}})", nullptr, nullptr},
        {"segment stroke", ItemActionForm::SeriesStrokeStyle, 0, "strokeStyle", "fillAndStroke.strokeStyle", "3|2,2",
         {"0-1"}, R"({"chartType": "clusteredBar", "seriesData": [["", "a", "b"], ["s", 1, 2]]})",
         "bar.series.0.overrides.1.strokeDashArray", "2,2"},
        {"segment colour on a pie", ItemActionForm::SeriesStrokeStyle, 0, "color", "fillAndStroke.color", "red", {"0-1"},
         R"({"chartType": "pie"})", nullptr, nullptr},
        {"label parts of every data label", ItemActionForm::LabelParts, 0, "annotations.dataLabels", "dataLabel.parts",
         "percentage|absolute|percentage|name", {}, R"({"annotations": {"dataLabels": {"fontSize": 9}}})",
         "annotations.dataLabels.labelParts", J(R"(["percentage", "absolute"])")},
        {"label parts of one bar's label", ItemActionForm::LabelParts, 0, "dataLabel-1-0", "dataLabel.parts",
         "text|absolute", {}, R"({"chartType": "stackedBar", "annotations": {"dataLabels": {}}})",
         "bar.series.0.overrides.1.dataLabel.labelParts", J(R"(["text", "absolute"])")},
        {"label parts of one waterfall label", ItemActionForm::LabelParts, 0, "dataLabel-1-0", "dataLabel.parts",
         "absolute", {}, R"({"chartType": "waterfall", "annotations": {"dataLabels": {}}})",
         "waterfall.overrides.1.0.dataLabel.labelParts", J(R"(["absolute"])")},
        {"label parts naming no part", ItemActionForm::LabelParts, 0, "annotations.dataLabels", "dataLabel.parts",
         "value|", {}, R"({"annotations": {"dataLabels": {}}})", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        // Kept const as the reference for the undo check. The context points at it too, so the
        // command is made from the untouched document.
        const Json before = J(c.document);
        ToolbarViewContext context;
        context.document = &before;
        context.selected_keys = c.selected;
        // Two columns matter for the segment stroke row: the key "0-1" covers one of two drawn
        // points, so the stroke remains an override of that point and does not move to the whole
        // series.
        context.category_count = 2;
        context.series_count = 1;
        context.axis_label_scope = J(R"([{"side": "bottom", "text": "A", "index": 0}, "axisLabel-bottom-1-B"])");
        ToolbarItem item;
        item.id = c.path;
        item.value = FixedValue{c.path, c.value};
        item.action.form = c.form;
        item.action.label_kind = c.label_kind;
        item.action.text = c.payload;
        auto command = apply_toolbar_action(item, false, 0, std::nullopt, context);
        // Rows without a changed path expect no command at all and end at the next line. The
        // assertion also stops a row that expects a command from dereferencing an empty result.
        ASSERT_EQ(command.has_value(), c.changed_path != nullptr) << c.name;
        if (!command) continue;
        Json document = before;
        execute_edit_command(*command, document);
        // The pointer refers into the edited document, so it is read before the undo below changes
        // that document.
        const Json* written = get_path_value(std::as_const(document), c.changed_path);
        ASSERT_NE(written, nullptr) << c.name << " " << document.dump();
        EXPECT_EQ(*written, c.changed) << c.name;
        undo_style_command(*command, document);
        // Text is compared rather than values because equal JSON numbers can serialize
        // differently, such as 2 and 2.0. An object created on the way and left behind would show
        // up here as well.
        EXPECT_EQ(document.dump(), before.dump()) << c.name;
    }
}

// Several like elements selected: the multi-selection answer comes first,
// a "nothing to change" included; other selections go on to the form.
TEST(ToolbarStyleForms, MultiSelectionAskedFirst) {
    // The document has no series data, so the outcome depends on the item id, the value and the
    // selected keys.
    const Json doc = J(R"({"chartType": "line"})");
    ToolbarViewContext context;
    context.document = &doc;
    ToolbarItem item;
    // This form writes the item's own path, which makes the two routes easy to tell apart:
    // "line.strokeStyle" as a path means the form ran, and "legend.colors.0" means the
    // multi-selection answer did.
    item.action.form = ItemActionForm::Apply;
    const struct {
        const char* id;
        std::vector<std::string> selected;
        Json value;
        std::vector<std::string> paths;  // empty: no command
    } cases[] = {
        {"line.seriesColor", {"line-series-0", "line-series-2"}, "red", {"legend.colors.0", "legend.colors.2"}},
        {"line.strokeStyle", {"line-series-0", "line-series-2"}, "2", {}},
        {"line.strokeStyle", {"line-series-0"}, "2", {"line.strokeStyle"}},
        {"line.glow", {"line-series-0", "line-series-2"}, 1, {"line.glow"}},
    };
    // With two series selected, the stroke style "2" gives no command, and the item's own path
    // must not be written in its place. The same item with one series selected does reach the
    // form, and so does "line.glow", an id the multi-selection does not handle.
    for (const auto& c : cases) {
        context.selected_keys = c.selected;
        item.id = c.id;
        item.value = FixedValue{c.id, c.value};
        const auto command = apply_toolbar_action(item, false, 0, std::nullopt, context);
        std::vector<std::string> paths;
        if (command)
            for (const DocumentWrite& write : command->writes) paths.push_back(write.path);
        EXPECT_EQ(paths, c.paths) << c.id << " " << c.selected.size();
    }
}

}  // namespace
}  // namespace kg::addin::toolbar
