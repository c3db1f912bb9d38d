/*
 * Drives the registry state functions against a new MemoryRegistry in each test and checks both
 * what they return and what they leave stored. The steps within a test run in order and build on
 * values written earlier, so moving one changes what later lines expect. The second test also
 * covers reading a version from a DLL path and the four-hour rule for checks.
 */
#include <gtest/gtest.h>

#include "platform/registry/registry.h"
#include "src-pptx-com-addin/src/update/registry_state.h"

namespace kg::addin::update {
namespace {

TEST(UpdateRegistryState, VersionGuard) {
    platform::MemoryRegistry registry;
    RegistryStore user = platform::user_store(registry);
    const std::string key = add_in_key_path();
    ASSERT_TRUE(note_start_attempt(user, "1.9.16").ok());
    EXPECT_EQ(user.read_number(key, "StartAttempts"), 1u);
    // The largest 32-bit count has to stay put on the next start; adding one would wrap it to 0.
    ASSERT_TRUE(user.write_number(key, "StartAttempts", 0xFFFFFFFFu).ok());
    ASSERT_TRUE(note_start_attempt(user, "1.9.16").ok());
    EXPECT_EQ(user.read_number(key, "StartAttempts"), 0xFFFFFFFFu);
    // A good version stored as a number counts as missing.
    ASSERT_TRUE(user.write_number(key, "LastGoodVersion", 7).ok());
    ASSERT_TRUE(user.write_number(key, "StartAttempts", 2).ok());
    ASSERT_TRUE(note_start_attempt(user, "1.9.16").ok());
    EXPECT_EQ(user.read_number(key, "StartAttempts"), 3u);
    ASSERT_TRUE(mark_version_good(user, "1.9.16-RC").ok());
    EXPECT_EQ(user.read_string(key, "LastGoodVersion"), "1.9.16-RC");
    EXPECT_EQ(user.read_number(key, "StartAttempts"), 0u);
    // The same version in other letter case is not counted or written again.
    ASSERT_TRUE(note_start_attempt(user, "1.9.16-rc").ok());
    ASSERT_TRUE(mark_version_good(user, "1.9.16-rc").ok());
    EXPECT_EQ(user.read_number(key, "StartAttempts"), 0u);
    EXPECT_EQ(user.read_string(key, "LastGoodVersion"), "1.9.16-RC");

    ASSERT_TRUE(user.write_string(key, "Skipped", "1.0;;2.0").ok());
    ASSERT_TRUE(user.write_string(key, "Current", "2.0.1-beta").ok());
    const VersionsState state = read_versions_state(user);
    // The empty entry between the two semicolons is kept, so the list has three items.
    EXPECT_EQ(state.skipped, (std::vector<std::string>{"1.0", "", "2.0"}));
    EXPECT_EQ(pending_version(user, "1.9.16"), "2.0.1");
    // The whole stored text is compared, ignoring case, so the running beta is not pending even
    // though line one above reports it without its suffix.
    EXPECT_EQ(pending_version(user, "2.0.1-BETA"), std::nullopt);
}

TEST(UpdateRegistryState, PoliciesAndPaths) {
    platform::MemoryRegistry registry;
    RegistryStore machine = platform::machine_store(registry);
    RegistryStore user = platform::user_store(registry);
    EXPECT_EQ(read_managed_update_policy(machine, true), std::nullopt);
    ASSERT_TRUE(machine.write_number(add_in_key_path(), "AutoUpdate", 0).ok());
    EXPECT_EQ(read_managed_update_policy(machine, false), std::nullopt);
    EXPECT_EQ(read_managed_update_policy(machine, true), "updates are turned off for this PC (AUTOUPDATE=0)");
    // 2 rather than 1 shows that any nonzero number switches the policy on.
    ASSERT_TRUE(machine.write_number(std::string(kPolicyKeyPath), "DisableAutoUpdate", 2).ok());
    EXPECT_EQ(read_managed_update_policy(machine, false), "updates are turned off by policy (DisableAutoUpdate)");
    // The machine store still holds AutoUpdate = 0 under this same key path; no reason here shows
    // that the user store is read separately.
    EXPECT_EQ(read_update_policy(user), std::nullopt);
    ASSERT_TRUE(write_update_switch(user, false).ok());
    EXPECT_EQ(read_update_policy(user), "updates are turned off in Settings");
    ASSERT_TRUE(write_update_switch(user, true).ok());
    EXPECT_EQ(read_update_policy(user), std::nullopt);

    EXPECT_EQ(version_from_dll_path("C:\\Users\\a\\AppData\\Local\\Korvagraph\\Versions\\1.9.16\\kg.dll"), "1.9.16");
    // Third from the end is "test", not "versions".
    EXPECT_EQ(version_from_dll_path("/home/a/build/test/src/kg_ppt_addin.so"), std::nullopt);
    // The folder name must match as a whole, so a longer name that merely starts with "versions"
    // is refused.
    EXPECT_EQ(version_from_dll_path("/x/versionsX/1.0/kg.dll"), std::nullopt);
    // Text that gives no usable number makes a check due. The last one is 2^64, one more than 64
    // bits can hold.
    for (const char* text : {"", "x", "+", "-", "18446744073709551616"})
        EXPECT_TRUE(platform::update_check_due(std::string(text), 100000)) << text;
    EXPECT_TRUE(platform::update_check_due(std::nullopt, 100000));
    EXPECT_TRUE(platform::update_check_due(std::string("103600"), 100000));  // one hour ahead
    // 100000 - 85600 = 14400 seconds, exactly four hours, is already due; the next line is one
    // second short, and its leading plus sign is accepted.
    EXPECT_TRUE(platform::update_check_due(std::string("85600"), 100000));
    EXPECT_FALSE(platform::update_check_due(std::string("+85601"), 100000));
}

}  // namespace
}  // namespace kg::addin::update
