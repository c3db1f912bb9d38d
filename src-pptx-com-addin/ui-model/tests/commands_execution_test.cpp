#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/commands/edit_command.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(CommandExecution, UndoOperationsRestoreTheDocument) {
    EditCommand hide = make_set_property_command("legend.visible", false);
    EXPECT_EQ(command_kind_name(hide.kind), "SetPropertyCommand");
    EXPECT_EQ(static_cast<int>(hide.kind), 18);
    Json doc = J(R"({"chartType": "line"})");
    execute_edit_command(hide, doc);
    EXPECT_EQ(doc, J(R"({"chartType": "line", "legend": {"visible": false}})"));
    // The write made "legend" too: undo takes it away again.
    EXPECT_EQ(hide.undo_ops, (std::vector<PathOp>{PathOp::remove("legend")}));
    // A path made through a padded array and a replaced number comes back whole.
    EditCommand deep = make_change_property_command("bar.series.2.overrides.1.dataLabel.visible", true);
    Json grown = J(R"({"bar": {"series": [5]}, "n": 1})");
    const Json grown_before = grown;
    execute_edit_command(deep, grown);
    EXPECT_EQ(deep.undo_ops, (std::vector<PathOp>{PathOp::set("bar.series", J("[5]"))}));
    for (const PathOp& op : deep.undo_ops) apply_path_op(grown, op);
    EXPECT_EQ(grown.dump(), grown_before.dump());
    EditCommand through = make_change_property_command("n.x", true);
    execute_edit_command(through, grown);
    EXPECT_EQ(through.undo_ops, (std::vector<PathOp>{PathOp::set("n", 1)}));

    // Three operations: the inverses come back last first and undo all.
    EditCommand three = make_change_property_command("a", 1);
    three.ops.push_back(PathOp::set("a", 2));
    three.ops.push_back(PathOp::push("list", 9));
    Json before = J(R"({"a": 3, "list": [1]})");
    Json after = before;
    execute_edit_command(three, after);
    EXPECT_EQ(after, J(R"({"a": 2, "list": [1, 9]})"));
    EXPECT_EQ(three.undo_ops, (std::vector<PathOp>{PathOp::set("list", J("[1]")), PathOp::set("a", 1), PathOp::set("a", 3)}));
    for (const PathOp& op : three.undo_ops) apply_path_op(after, op);
    EXPECT_EQ(after, before);

    // A push onto what is no array changes nothing; replacing the document
    // returns the whole old one.
    Json plain = J(R"({"list": {"x": 1}})");
    apply_path_op(plain, PathOp::push("list", 2));
    EXPECT_EQ(plain, J(R"({"list": {"x": 1}})"));
    const PathOp back = apply_path_op(plain, PathOp::replace_document(J("{}")));
    EXPECT_EQ(back.value, J(R"({"list": {"x": 1}})"));

    // A command told to skip its next execution changes nothing once, then
    // acts; one told to keep its undo operations leaves them as they were.
    EditCommand skipped = make_set_property_command("a", 5);
    skipped.skip_next_execute = true;
    Json twice = J(R"({"a": 1})");
    execute_edit_command(skipped, twice);
    EXPECT_EQ(twice, J(R"({"a": 1})"));
    EXPECT_FALSE(skipped.skip_next_execute);
    EXPECT_TRUE(skipped.undo_ops.empty());
    execute_edit_command(skipped, twice);
    EXPECT_EQ(twice, J(R"({"a": 5})"));
    EditCommand kept = make_set_property_command("a", 7);
    kept.keep_undo = true;
    kept.undo_ops = {PathOp::remove("b")};
    execute_edit_command(kept, twice);
    EXPECT_EQ(twice, J(R"({"a": 7})"));
    EXPECT_EQ(kept.undo_ops, (std::vector<PathOp>{PathOp::remove("b")}));

    const EditCommand order = make_stack_order_command("stackOrder", J("[1, 0]"));
    EXPECT_TRUE(order.writes.empty());
    EXPECT_TRUE(order.marker);
    EXPECT_EQ(command_kind_name(order.kind), "ChangeStackOrderCommand");
}

TEST(CommandExecution, SettingsCheckRefusesWholeCommands) {
    CommandHistory history;
    history.redo.push_back(make_change_property_command("x", 1));
    Json doc = J(R"({"chartType": "stackedBar", "title": {"text": "a"}})");

    std::vector<EditCommand> children{make_change_property_command("title.text", "b"),
                                      make_change_property_command("annotations.dataLabels.numberFormat.customFormat.decimalPlaces", 99)};
    const auto refused = check_settings_change(history, make_composite_command(children), doc, ignoring_command_manager());
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(doc["title"]["text"], "a");  // the first child is not applied either
    EXPECT_TRUE(history.undo.empty());
    EXPECT_EQ(history.redo.size(), 1u);

    EXPECT_TRUE(check_settings_change(history, make_change_property_command("title.text", "b"), doc, ignoring_command_manager()).empty());
    EXPECT_EQ(doc["title"]["text"], "b");
    ASSERT_EQ(history.undo.size(), 1u);
    EXPECT_EQ(history.undo[0].undo_ops, (std::vector<PathOp>{PathOp::set("title.text", "a")}));
    EXPECT_TRUE(history.redo.empty());

    // Without claimed writes nothing is checked.
    EXPECT_TRUE(check_settings_change(history, make_stack_order_command("stackOrder", 99), doc, ignoring_command_manager()).empty());
    EXPECT_EQ(doc["stackOrder"], 99);
}

// Keeps every value handed over, in order.
struct CommandExecutionRecordingManager final : CommandManager {
    std::vector<Json> received;
    void apply_delegated(const Json& value) override { received.push_back(value); }
};

EditCommand command_execution_delegated(Json first, Json second) {
    EditCommand c;
    c.kind = CommandKind::DelegateToManager;
    c.delegated = Delegated{std::move(first), std::move(second)};
    return c;
}

TEST(CommandExecution, DelegatedPayloadGoesToTheManagerOnly) {
    CommandExecutionRecordingManager manager;
    Json doc = J(R"({"a": 1})");
    EditCommand handed = command_execution_delegated("target", J(R"({"columns": [2]})"));
    // Operations beside a delegated payload are not run: the payload decides.
    handed.ops.push_back(PathOp::set("a", 2));
    handed.undo_ops = {PathOp::remove("b")};
    execute_edit_command(handed, doc, manager);
    EXPECT_EQ(doc, J(R"({"a": 1})"));
    ASSERT_EQ(manager.received.size(), 1u);
    EXPECT_EQ(manager.received[0], J(R"({"columns": [2]})"));  // the second value, not the first
    EXPECT_EQ(handed.undo_ops, (std::vector<PathOp>{PathOp::remove("b")}));

    // Skipped once, handed over on the next execution.
    EditCommand later = command_execution_delegated(nullptr, 7);
    later.skip_next_execute = true;
    execute_edit_command(later, doc, manager);
    EXPECT_EQ(manager.received.size(), 1u);
    execute_edit_command(later, doc, manager);
    ASSERT_EQ(manager.received.size(), 2u);
    EXPECT_EQ(manager.received[1], 7);

    // Inside a composite the children act in order around it; applying
    // without undo hands it over the same way.
    std::vector<EditCommand> children;
    children.push_back(make_change_property_command("a", 3));
    children.push_back(command_execution_delegated(1, "middle"));
    children.push_back(make_change_property_command("a", 4));
    EditCommand composite = make_composite_command(std::move(children));
    execute_edit_command(composite, doc, manager);
    EXPECT_EQ(doc, J(R"({"a": 4})"));
    ASSERT_EQ(manager.received.size(), 3u);
    EXPECT_EQ(manager.received[2], "middle");
    apply_edit_command(doc, composite, manager);
    EXPECT_EQ(manager.received.size(), 4u);

    // The add-in's manager ignores what it is handed.
    EditCommand ignored = command_execution_delegated(1, 2);
    execute_edit_command(ignored, doc, ignoring_command_manager());
    EXPECT_EQ(doc, J(R"({"a": 4})"));
}

TEST(CommandExecution, KindNeverDecidesExecution) {
    CommandExecutionRecordingManager manager;
    // A DelegateToManagerCommand with operations changes the document itself.
    EditCommand columns = make_change_property_command("waterfall.columns.1", J(R"({"isTotal": true})"));
    columns.writes.clear();
    columns.kind = CommandKind::DelegateToManager;
    Json doc = J(R"({"waterfall": {}})");
    execute_edit_command(columns, doc, manager);
    EXPECT_EQ(doc, J(R"({"waterfall": {"columns": {"1": {"isTotal": true}}}})"));
    EXPECT_TRUE(manager.received.empty());
    EXPECT_EQ(columns.undo_ops, (std::vector<PathOp>{PathOp::set("waterfall", J("{}"))}));

    // A composite of no children is no change.
    EditCommand nothing = make_composite_command({});
    EXPECT_TRUE(nothing.writes.empty());
    const Json before = doc;
    execute_edit_command(nothing, doc, manager);
    EXPECT_EQ(doc, before);
}

TEST(CommandExecution, UndoThenRedoOfAComposite) {
    // Undo: each child's undo operations, the last child first; redo: the
    // same command executed again, with fresh undo operations.
    const Json before = J(R"({"title": {"text": "a"}, "list": [{"id": "m1"}, {"id": "m2"}, {"id": "m1"}, 5]})");
    std::vector<EditCommand> children;
    children.push_back(make_change_property_command("title.text", "b"));
    children.push_back(make_change_property_command("title.text", "c"));
    EditCommand drop;
    drop.kind = CommandKind::Delete;
    drop.ops.push_back(PathOp::remove_by_id("list", "m1"));
    children.push_back(std::move(drop));
    EditCommand composite = make_composite_command(std::move(children));
    EXPECT_EQ(composite.writes, (std::vector<DocumentWrite>{{"title.text", "b"}, {"title.text", "c"}}));
    const Json after = J(R"({"title": {"text": "c"}, "list": [{"id": "m2"}, 5]})");
    Json doc = before;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        execute_edit_command(composite, doc);
        EXPECT_EQ(doc, after);
        for (auto child = composite.children.rbegin(); child != composite.children.rend(); ++child)
            for (const PathOp& op : child->undo_ops) apply_path_op(doc, op);
        EXPECT_EQ(doc.dump(), before.dump());
    }
}

TEST(CommandExecution, SettingsCheckRunsWithTheGivenManager) {
    CommandExecutionRecordingManager manager;
    CommandHistory history;
    history.redo.push_back(make_change_property_command("x", 1));
    Json doc = J(R"({"chartType": "line"})");
    // No claimed writes: passed unchecked, handed over, recorded.
    EXPECT_TRUE(check_settings_change(history, command_execution_delegated(1, "v"), doc, manager).empty());
    EXPECT_EQ(manager.received, (std::vector<Json>{"v"}));
    EXPECT_EQ(history.undo.size(), 1u);
    EXPECT_TRUE(history.redo.empty());
    EXPECT_EQ(doc, J(R"({"chartType": "line"})"));

    // Refused: the delegated child is not handed over and nothing is kept.
    std::vector<EditCommand> children;
    children.push_back(command_execution_delegated(1, "w"));
    children.push_back(make_change_property_command("annotations.dataLabels.numberFormat.customFormat.decimalPlaces", 99));
    EXPECT_FALSE(check_settings_change(history, make_composite_command(std::move(children)), doc, manager).empty());
    EXPECT_EQ(manager.received.size(), 1u);
    EXPECT_EQ(history.undo.size(), 1u);
}

}  // namespace
}  // namespace kg::addin
