#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace kg::platform {
namespace {

TEST(MemoryRegistry, KeysAndNamesIgnoreLetterCaseAndKeepWriteOrder) {
    MemoryRegistry reg;
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "SOFTWARE\\Fonts", "Zeta", RegistryValue::text("z")));
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "software/fonts/", "Alpha", RegistryValue::dword(7)));
    ASSERT_TRUE(reg.write_value(Hive::LocalMachine, "Software\\Fonts", "ZETA", RegistryValue::text("z2")));

    const auto names = reg.value_names(Hive::LocalMachine, "software\\FONTS");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, (std::vector<std::string>{"Zeta", "Alpha"}));
    const auto zeta = reg.read_value(Hive::LocalMachine, "SOFTWARE\\Fonts", "zeta");
    ASSERT_TRUE(zeta);
    EXPECT_EQ(zeta->strings, std::vector<std::string>{"z2"});
    // Hives are apart.
    EXPECT_EQ(reg.value_names(Hive::CurrentUser, "SOFTWARE\\Fonts").error().code, "not_found");
}

TEST(MemoryRegistry, MissingAndDeniedReads) {
    MemoryRegistry reg;
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "A", "x").error().code, "not_found");
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, "A", "x", RegistryValue::text("1")));
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "A", "y").error().code, "not_found");
    reg.deny_read(Hive::CurrentUser, "a", "X");
    EXPECT_EQ(reg.read_value(Hive::CurrentUser, "A", "x").error().code, "access_denied");
    EXPECT_TRUE(reg.value_names(Hive::CurrentUser, "A"));  // the name is still listed
}

}  // namespace
}  // namespace kg::platform
