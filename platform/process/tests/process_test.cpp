#include "platform/process/process.h"
#include "platform/process/packages.h"
#include "base/test_files.h"
#include "base/test_waits.h"

#include <gtest/gtest.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

namespace kg::platform {
namespace {

using test_waits::eventually;

TEST(RecordingLauncher, NotesRequestsAndRefusesWhenTold) {
    RecordingLauncher launcher;
    const LaunchRequest request{"/opt/x/setup", {"update", "--quiet"}, "/tmp", DETACHED_PROCESS};
    ASSERT_TRUE(launcher.launch_detached(request));
    launcher.refuse_with(Error{"launch_failed", "no"});
    EXPECT_EQ(launcher.launch_detached(request).error().code, "launch_failed");
    EXPECT_EQ(launcher.launched(), std::vector<LaunchRequest>{request});
}

TEST(PackageCatalogs, LinuxHasNoneAndTheFakeAnswersWhatItWasGiven) {
    PackageCatalog& machine = machine_package_catalog();
    EXPECT_FALSE(machine.running_package_identity("Claude"));
    EXPECT_FALSE(machine.package_identity_by_name("Claude"));
    EXPECT_EQ(machine.start_package("Claude_pzs8sxrjxfjjc!Claude").error().code, "launch_failed");
    FakePackageCatalog fake;
    fake.set_running("Claude", "Claude_pzs8sxrjxfjjc!Claude");
    fake.set_installed("ChatGPT", "OpenAI.ChatGPT_2p2nqsd0c76g0!ChatGPT");
    EXPECT_EQ(fake.running_package_identity("Claude"), "Claude_pzs8sxrjxfjjc!Claude");
    EXPECT_FALSE(fake.running_package_identity("ChatGPT"));
    EXPECT_EQ(fake.package_identity_by_name("ChatGPT"), "OpenAI.ChatGPT_2p2nqsd0c76g0!ChatGPT");
    ASSERT_TRUE(fake.start_package("a!b").ok());
    fake.refuse_starts_with(Error{"launch_failed", "gone"});
    EXPECT_FALSE(fake.start_package("c!d").ok());
    EXPECT_EQ(fake.started(), std::vector<std::string>{"a!b"});
}

TEST(MachineLauncher, StartsTheProgramWithItsArgumentsUnread) {
    namespace fs = std::filesystem;
    const kg::test_files::TempFolder dir("kg-launch");
    const fs::path out = dir / "args.txt";
    // The argument with a semicolon and a dollar sign reaches the program
    // as one word: no shell reads it.
    ASSERT_TRUE(machine_launcher().launch_detached(
        {"/bin/sh", {"-c", "printf '%s|' \"$@\" > args.txt", "sh", "a;b", "$HOME"}, dir.string(), 0}));
    // The shell writes its line in one write; an empty read is a file made
    // and not yet written.
    std::string text;
    EXPECT_TRUE(eventually([&] {
        std::ifstream in(out);
        return std::getline(in, text) && !text.empty();
    }));
    EXPECT_EQ(text, "a;b|$HOME|");
    EXPECT_EQ(machine_launcher().launch_detached({"relative/setup", {}, "", 0}).error().code, "launch_failed");
    EXPECT_EQ(machine_launcher().launch_detached({(dir / "missing").string(), {}, "", 0}).error().code,
              "launch_failed");
}

TEST(MachineRunner, WaitsAndCapturesOutputAndExitCode) {
    auto run = machine_runner().run({"/bin/sh", {"-c", "echo out; echo err >&2; exit 3"}, {}, 0}, true);
    ASSERT_TRUE(run.ok()) << run.error().message;
    EXPECT_EQ(run->exit_code, 3u);
    EXPECT_EQ(run->out, "out\n");
    EXPECT_EQ(run->err, "err\n");
    auto missing = machine_runner().run({"/no/such/program", {}, {}, 0}, true);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error().code, "launch_failed");
    EXPECT_NE(missing.error().message.find("(os error 2)"), std::string::npos);
}

// A program is looked for in the search path of the environment given:
// only its absolute folders count, in order; no PATH at all is the
// system's folders.
TEST(ProgramSearch, LooksInTheGivenSearchPathsAbsoluteFolders) {
    const auto with_path = [](std::optional<std::string> path) {
        return [path](const std::string& name) -> std::optional<std::string> {
            return name == "PATH" ? path : std::nullopt;
        };
    };
    const test_files::TempFolder folder("kg-program-search");
    const std::filesystem::path dir = folder.path();
    const std::filesystem::path own = dir / "sh";
    std::ofstream(own) << "#!/bin/sh\n";
    std::filesystem::permissions(own, std::filesystem::perms::owner_all);
    EXPECT_EQ(find_program_on_path("sh", with_path("bin:" + dir.string() + ":/bin")), own.string());
    EXPECT_EQ(find_program_on_path("sh", with_path("/no/such:/bin")), "/bin/sh");
    EXPECT_EQ(find_program_on_path("sh", with_path(std::nullopt)), "/usr/bin/sh");
    EXPECT_EQ(find_program_on_path("sh", with_path("")), "");
    EXPECT_EQ(find_program_on_path("sh", with_path("bin:.")), "");
}

// A process that has ended is no longer running, even while its parent
// (here the test) has not collected it: a restart that waits for a program
// to quit must not wait on until its collector comes round.
TEST(RunningPrograms, AnEndedProcessIsGoneBeforeItIsCollected) {
    const std::string name = "kgended" + std::to_string(::getpid());
    const auto listed = [&] {
        const std::vector<std::string> names = running_program_names();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::prctl(PR_SET_NAME, name.c_str());
        for (;;) ::pause();
    }
    EXPECT_TRUE(eventually(listed));
    EXPECT_EQ(end_programs_named(name + ".exe", false), 1);
    siginfo_t info{};
    ASSERT_EQ(::waitid(P_PID, id_t(child), &info, WEXITED | WNOWAIT), 0);  // ended, not collected
    EXPECT_FALSE(listed());
    EXPECT_EQ(end_programs_named(name, true), 0);
    ::waitpid(child, nullptr, 0);
}

}  // namespace
}  // namespace kg::platform
