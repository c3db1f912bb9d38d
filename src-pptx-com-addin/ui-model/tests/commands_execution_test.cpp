#include <string>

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
    three.ops.push_back(PathOp{PathOp::Kind::Append, "list", 9, {}});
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
    apply_path_op(plain, PathOp{PathOp::Kind::Append, "list", 2, {}});
    EXPECT_EQ(plain, J(R"({"list": {"x": 1}})"));
    const PathOp back = apply_path_op(plain, PathOp{PathOp::Kind::Replace, {}, J("{}"), {}});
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
    const auto refused = check_settings_change(history, make_composite_command(children), doc);
    ASSERT_FALSE(refused.empty());
    EXPECT_EQ(doc["title"]["text"], "a");  // the first child is not applied either
    EXPECT_TRUE(history.undo.empty());
    EXPECT_EQ(history.redo.size(), 1u);

    EXPECT_TRUE(check_settings_change(history, make_change_property_command("title.text", "b"), doc).empty());
    EXPECT_EQ(doc["title"]["text"], "b");
    ASSERT_EQ(history.undo.size(), 1u);
    EXPECT_EQ(history.undo[0].undo_ops, (std::vector<PathOp>{PathOp::set("title.text", "a")}));
    EXPECT_TRUE(history.redo.empty());

    // Without claimed writes nothing is checked.
    EXPECT_TRUE(check_settings_change(history, make_stack_order_command("stackOrder", 99), doc).empty());
    EXPECT_EQ(doc["stackOrder"], 99);
}

}  // namespace
}  // namespace kg::addin
