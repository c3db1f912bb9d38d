// The machine of the server tests (see test_user_session.h), set up once
// before the first test.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "base/test_files.h"
#include "platform/credentials/credential_store.h"
#include "sim/ppt/addin_machine.h"
#include "src-pptx-com-addin/src/account/sign_in_state.h"
#include "src-pptx-com-addin/src/account/stored_session.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/src/server/ui_services.h"
#include "src-pptx-com-addin/src/tests/test_user_session.h"

namespace kg::addin::testing {

namespace {

platform::MemoryCredentialStore& test_user_store() {
    static platform::MemoryCredentialStore store;
    return store;
}

// Before the first test: a home of the process's own for the first sign-in.
class TestUserMachine : public ::testing::Environment {
public:
    void SetUp() override {
        platform::use_host_credential_store(&test_user_store());
        folder_ = std::filesystem::temp_directory_path() / kg::test_files::own_temp_name("kg-addin-test-user");
        set_host_environment_for_tests(HostEnvironment{true, folder_, folder_});
        sign_in_test_user();
        reset_home_folder_for_tests();
    }
    void TearDown() override {
        wait_for_account_workers();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

private:
    std::filesystem::path folder_;
};

[[maybe_unused]] ::testing::Environment* const g_test_user_machine =
    ::testing::AddGlobalTestEnvironment(new TestUserMachine);

// A test that made an add-in object through the class factory waits for the
// UI font warm-up it started before it ends: a thread of one test must not
// run on into the next (whose set-up puts its own home folder in place). One
// left running fails the test that left it, and is waited for.
class UiFontWarmupJoined : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        if (join_ui_font_warmup()) ADD_FAILURE() << "the UI font warm-up still ran as the test ended (join_ui_font_warmup)";
    }
};

[[maybe_unused]] const bool g_ui_font_warmup_joined = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new UiFontWarmupJoined);
    return true;
}();

}  // namespace

void sign_in_test_user() {
    if (auto home = home_folder()) {
        ASSERT_TRUE(sim::ppt::point_addin_backend_at_closed_port(*home).ok());
    }
    const Session session{"server-test-session", "Test User", "test.user@example.com"};
    ASSERT_TRUE(account::write_stored_session(test_user_store(), session).ok());
    account::process_sign_in_state().restore_at_startup();
    wait_for_account_workers();
    ASSERT_TRUE(account::process_sign_in_state().is_signed_in());
}

void sign_out_test_user() {
    if (auto home = home_folder()) {
        ASSERT_TRUE(sim::ppt::point_addin_backend_at_closed_port(*home).ok());
    }
    account::process_sign_in_state().sign_out();
    wait_for_account_workers();
    ASSERT_FALSE(account::process_sign_in_state().is_signed_in());
}

void wait_for_account_workers() { account::process_sign_in_state().wait_for_workers(); }

}  // namespace kg::addin::testing
