// The command registry: its catalog order, exact look-up and listing with the
// enabled state of the moment.
#include <gtest/gtest.h>

#include <set>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/lib/registry.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::run;

TEST(CommandRegistry, HoldsEveryCatalogInOrderWithUniqueIds) {
    const auto registry = all_commands();
    ASSERT_EQ(registry.size(), 341u);
    std::set<std::string> ids;
    for (const CommandSpec& spec : registry) EXPECT_TRUE(ids.insert(spec.id).second) << spec.id;
    // Catalog boundaries: file (11), edit (35), format (48), sheet (18), ...
    EXPECT_EQ(registry[0].id, "file.new");
    EXPECT_EQ(registry[10].id, "window.activate");
    EXPECT_EQ(registry[11].id, "cell.set");
    EXPECT_EQ(registry[46].id, "home.bold");
    EXPECT_EQ(registry[94].id, "home.insertRows");
    EXPECT_EQ(registry[340].id, "pageLayout.pageSetup");
    EXPECT_EQ(all_commands().data(), registry.data());  // built once
}

TEST(CommandRegistry, RowsCarryTheirCatalogFields) {
    const CommandSpec* print = find_command_spec(all_commands(), "file.print");
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut, "Cmd+P");
    EXPECT_EQ(print->label, "Print\xE2\x80\xA6");
    EXPECT_EQ(print->menu, std::vector<std::string>{"File"});
    EXPECT_TRUE(print->logged);
    EXPECT_FALSE(print->undoable);
    const CommandSpec* setup = find_command_spec(all_commands(), "pageLayout.pageSetup");
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->menu, (std::vector<std::string>{"Page Layout", "Page Setup"}));
    const CommandSpec* shrink = find_command_spec(all_commands(), "home.shrinkToFit");
    ASSERT_NE(shrink, nullptr);
    EXPECT_TRUE(shrink->menu.empty());
    EXPECT_EQ(find_command_spec(all_commands(), "view.formulaBar")->enabled, always_enabled);
    EXPECT_EQ(find_command_spec(all_commands(), "edit.undo")->enabled, can_undo);
}

TEST(CommandRegistry, LookUpIsExactAndCaseSensitive) {
    EXPECT_EQ(find_command_spec(all_commands(), "Edit.Undo"), nullptr);
    EXPECT_EQ(find_command_spec(all_commands(), "edit.und"), nullptr);
    ASSERT_NE(find_command_spec(all_commands(), "edit.undo"), nullptr);
    EXPECT_EQ(find_command_spec(all_commands(), "edit.undo")->label, "Undo");
}

TEST(CommandRegistry, ListingReportsTheEnabledStateOfTheMoment) {
    Engine none(all_commands());
    auto find = [](const std::vector<CommandInfo>& list, std::string_view id) {
        for (const CommandInfo& info : list) {
            if (info.id == id) return info;
        }
        return CommandInfo{};
    };
    const auto closed = list_command_specs(none);
    EXPECT_FALSE(find(closed, "edit.undo").enabled);
    EXPECT_EQ(find(closed, "edit.undo").disabled_reason, "no workbook open");
    EXPECT_TRUE(find(closed, "file.new").enabled);

    Engine engine = engine_with_new_book();
    const kg::Json empty_undo = serialize_command_info(find(list_command_specs(engine), "edit.undo"));
    EXPECT_EQ(kg::dump_compact(empty_undo),
              R"({"disabled_reason":"nothing to undo","enabled":false,"id":"edit.undo","label":"Undo",)"
              R"("menu":["Edit"],"params":"{steps?: 1}","shortcut":"Cmd+Z"})");
    ASSERT_TRUE(run(engine, "cell.set", R"({"cell":"A1","input":"1"})").ok());
    const kg::Json one_undo = serialize_command_info(find(list_command_specs(engine), "edit.undo"));
    EXPECT_TRUE(one_undo["enabled"].get<bool>());
    EXPECT_FALSE(one_undo.contains("disabled_reason"));
    EXPECT_TRUE(serialize_command_info(find(list_command_specs(engine), "cell.set"))["shortcut"].is_null());
}

TEST(CommandRegistry, AppCommandsListsEveryCommandWithSortedKeys) {
    Engine engine(all_commands());
    const CmdResult listed = run(engine, "app.commands");
    ASSERT_TRUE(listed.ok());
    ASSERT_EQ(listed->size(), 341u);
    const kg::Json& first = (*listed)[0];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"enabled", "id", "label", "menu", "params", "shortcut"}));
}

}  // namespace
}  // namespace kg::sheet
