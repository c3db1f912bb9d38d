// The built kg_pptx_setup run as a process on a hostile machine: killed
// midway, on a full disk, into folders another account may write, through
// links planted where it writes, under odd paths and environments. Whatever
// happens, a run finishes or puts back what it changed, leaves no
// temporary file of its own behind, writes nothing outside the install and
// never reports a half-made install as installed.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/test_files.h"
#include "install/src/setup_system.h"
#include "install/src/uninstall.h"
#include "install/src/update_lock.h"
#include "platform/process/process.h"

namespace kg::setup::test {
namespace {

namespace fs = std::filesystem;
using kg::test_files::slurp;
using kg::test_files::write_text;

// A temporary home for the program: its own HOME, data folder, LOCALAPPDATA
// and temporary folder.
class ProgramHome {
public:
    ProgramHome() {
        std::string pattern = (fs::temp_directory_path() / "kg-setup-machine-XXXXXX").string();
        root_ = fs::path(::mkdtemp(pattern.data()));
        for (const char* sub : {"home", "data", "local", "tmp", "cwd"}) fs::create_directories(root_ / sub);
        local = (root_ / "local").string();
    }
    ~ProgramHome() {
        std::error_code ignored;
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (auto it = fs::recursive_directory_iterator(root_, ignored); !ignored && it != fs::end(it);
             it.increment(ignored))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(root_, ignored);
    }
    fs::path root() const { return root_; }
    std::string folder() const { return local + "/Korvagraph/PowerPoint add-in"; }

    // The program with the arguments; `shell` runs first in the shell that
    // then becomes the program (limits, variables taken away).
    platform::ProgramRun run(std::vector<std::string> args, const std::string& shell = "") {
        platform::RunLimits limits;
        limits.environment = {{"HOME", (root_ / "home").string()},
                              {"XDG_DATA_HOME", (root_ / "data").string()},
                              {"LOCALAPPDATA", local},
                              {"TMPDIR", (root_ / "tmp").string()}};
        std::vector<std::string> sh{"-c", "ulimit -c 0; " + shell + " exec \"$0\" \"$@\"", KG_SETUP_PROGRAM};
        sh.insert(sh.end(), args.begin(), args.end());
        auto ran = platform::run_program_limited({"/bin/sh", sh, (root_ / "cwd").string(), 0}, limits);
        EXPECT_TRUE(ran.ok());
        return ran.ok() ? *ran : platform::ProgramRun{255, {}, {}};
    }
    std::string status() { return run({"status"}).out; }
    // Where the program keeps the registry's file and the installations' locks.
    std::string stand_ins() const { return (root_ / "data" / "korvagraph" / "stand-ins").string(); }
    std::string build_folder() const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder() + "/versions", ec)) return entry.path().string();
        return {};
    }

    std::string local;

private:
    fs::path root_;
};

// The temporary files and kept copies a run makes beside what it writes,
// the task documents it hands to the task tool, and any file of that name
// under the folder.
std::vector<std::string> leftovers(const fs::path& folder) {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::end(it); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.ends_with(".tmp") || name.find(".rollback-") != std::string::npos || name.starts_with("kg-pptx-task-"))
            found.push_back(it->path().string());
    }
    return found;
}

bool is_regular_file_itself(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(path, ec));
}

// Killed as it copies its own program into the install (the process may
// write no file past 1 MiB): the kill leaves its temporary file and a build
// folder nothing registered. The install is not reported as installed, and
// the next run finishes it and leaves nothing of the killed one.
TEST(HostileMachine, AnInstallKilledMidwayIsFinishedByTheNextRun) {
    ASSERT_GT(fs::file_size(KG_SETUP_PROGRAM), std::uintmax_t{2} << 20);
    ProgramHome home;
    const auto killed = home.run({"install", "--quiet"}, "ulimit -f 2048;");
    EXPECT_EQ(killed.exit_code, 128u + SIGXFSZ);
    ASSERT_FALSE(leftovers(home.folder()).empty());
    const std::string before = home.status();
    EXPECT_NE(before.find("registered file: none"), std::string::npos) << before;
    EXPECT_NE(before.find("Apps entry: no"), std::string::npos) << before;

    const auto again = home.run({"install", "--quiet"});
    EXPECT_EQ(again.exit_code, 0u) << again.err;
    EXPECT_EQ(leftovers(home.folder()), std::vector<std::string>{});
    EXPECT_EQ(leftovers(home.root() / "tmp"), std::vector<std::string>{});
    EXPECT_EQ(slurp(home.folder() + "/setup.exe"), slurp(KG_SETUP_PROGRAM));
    const std::string after = home.status();
    EXPECT_NE(after.find("Apps entry: release " + std::string(version_text)), std::string::npos) << after;
    EXPECT_NE(after.find("(present)"), std::string::npos) << after;
}

// An install into a folder it must not use, or on a disk that takes no more:
// it fails with its reason, puts back what it made, leaves no temporary file
// and writes nothing outside the install folder.
TEST(HostileMachine, AnInstallThatCannotBeMadeSafelyPutsEverythingBack) {
    struct Case {
        const char* name;
        std::function<void(ProgramHome&)> plant;
        std::string shell;
        std::string refusal;  // in the error output
    };
    const Case cases[] = {
        {"a full disk (a write past the size limit fails)", [](ProgramHome&) {}, "trap '' XFSZ; ulimit -f 2048;",
         "File too large"},
        {"an install folder other users may write",
         [](ProgramHome& h) {
             fs::create_directories(h.folder());
             fs::permissions(h.folder(), fs::perms::all);
         },
         "", "PowerPoint add-in: other users may write it; nothing was installed"},
        {"a product folder open to the group",
         [](ProgramHome& h) {
             fs::create_directories(h.local + "/Korvagraph");
             fs::permissions(h.local + "/Korvagraph", fs::perms::owner_all | fs::perms::group_all);
         },
         "", "Korvagraph: other users may write it; nothing was installed"},
        {"a link in place of the versions folder",
         [](ProgramHome& h) {
             fs::create_directories(h.folder());
             fs::create_directories(h.root() / "elsewhere");
             fs::create_directory_symlink(h.root() / "elsewhere", h.folder() + "/versions");
         },
         "", "versions is a link; it is not followed and nothing was installed"},
        {"a file in place of the install folder",
         [](ProgramHome& h) {
             fs::create_directories(h.local + "/Korvagraph");
             write_text(h.folder(), "a file");
         },
         "", "PowerPoint add-in is not a folder; nothing was installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHome home;
        c.plant(home);
        const auto ran = home.run({"install", "--quiet"}, c.shell);
        EXPECT_EQ(ran.exit_code, 1u);
        EXPECT_NE(ran.err.find(c.refusal), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find('\n'), ran.err.size() - 1) << ran.err;
        const std::string status = home.status();
        EXPECT_NE(status.find("Apps entry: no"), std::string::npos) << status;
        EXPECT_EQ(leftovers(home.root()), std::vector<std::string>{});
        EXPECT_FALSE(fs::exists(home.folder() + "/setup.exe"));
        if (fs::exists(home.root() / "elsewhere")) {
            EXPECT_TRUE(fs::is_empty(home.root() / "elsewhere"));
        }
    }
}

// What stands in place of the add-in of an install made before (a folder,
// a read-only file with other bytes) is not replaced: the run says so, and
// the install before stays registered.
TEST(HostileMachine, AnInstallOverABrokenBuildSaysWhyAndKeepsTheInstall) {
    const struct {
        const char* name;
        bool folder;
        std::string refusal;
    } cases[] = {
        {"a folder", true, "kg_ppt_addin.dll' is not a regular file; nothing was written\n"},
        {"a read-only file", false, "kg_ppt_addin.dll' is read-only; it was not replaced\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHome home;
        ASSERT_EQ(home.run({"install", "--quiet"}).exit_code, 0u);
        const std::string dll = home.build_folder() + "/kg_ppt_addin.dll";
        fs::remove(dll);
        if (c.folder) {
            fs::create_directories(dll + "/inside");
        } else {
            write_text(dll, "other bytes");
            fs::permissions(dll, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        const auto ran = home.run({"install", "--quiet"});
        EXPECT_EQ(ran.exit_code, 1u);
        EXPECT_TRUE(ran.err.ends_with(c.refusal)) << ran.err;
        EXPECT_NE(home.status().find("Apps entry: release " + std::string(version_text)), std::string::npos);
        EXPECT_EQ(leftovers(home.root()), std::vector<std::string>{});
    }
}

// Links planted where the install writes its files, pointing out of it: the
// files take the links' places, and what the links named is untouched. A
// folder in the setup copy's place is moved aside, not lost.
TEST(HostileMachine, AnInstallNeverWritesThroughALinkPlantedInItsFolder) {
    ProgramHome home;
    ASSERT_EQ(home.run({"install", "--quiet"}).exit_code, 0u);
    const std::string build = home.build_folder();
    ASSERT_FALSE(build.empty());
    const std::vector<std::string> planted{build + "/kg_ppt_addin.dll", build + "/korvagraph-data.exe",
                                           home.folder() + "/kg-pptx-mcp.exe"};
    std::vector<fs::path> victims;
    for (std::size_t i = 0; i < planted.size(); ++i) {
        victims.push_back(home.root() / ("victim-" + std::to_string(i)));
        write_text(victims.back(), "the user's own file");
        fs::remove(planted[i]);
        fs::create_symlink(victims.back(), planted[i]);
    }
    fs::remove(home.folder() + "/setup.exe");
    fs::create_directories(home.folder() + "/setup.exe/inside");

    const auto ran = home.run({"install", "--quiet"});
    EXPECT_EQ(ran.exit_code, 0u) << ran.err;
    for (const fs::path& victim : victims) EXPECT_EQ(slurp(victim), "the user's own file") << victim;
    for (const std::string& path : planted) EXPECT_TRUE(is_regular_file_itself(path)) << path;
    EXPECT_EQ(slurp(home.folder() + "/setup.exe"), slurp(KG_SETUP_PROGRAM));
    EXPECT_EQ(leftovers(home.root()), std::vector<std::string>{});
    const std::string status = home.status();
    EXPECT_NE(status.find("(present)"), std::string::npos) << status;
}

// Odd but valid places and environments: install, status and uninstall work
// in a folder named with spaces, quotes, shell characters and non-ASCII
// letters, or with a name near the system's limit; a relative data folder
// counts as none; with no folder to go by, the run says so.
TEST(HostileMachine, OddPathsAndEnvironments) {
    struct Case {
        const char* name;
        std::string local;  // a folder below the home's root; empty: LOCALAPPDATA unset
        std::string shell;
        std::string installed_in;  // below the home's root; empty: refused
        std::string refusal = {};
    };
    const std::string odd = "Ann's \"Präsentationen\" $(touch pwned) `touch pwned` & ; 幻灯片";
    const std::string long_name(240, 'n');
    const Case cases[] = {
        {"quotes, shell characters, non-ASCII", "local/" + odd, "", "local/" + odd},
        {"a name near the limit", "local/" + long_name, "", "local/" + long_name},
        {"a relative data folder", "", "XDG_DATA_HOME=data;", "home/.local/share"},
        {"no HOME, LOCALAPPDATA or data folder", "", "unset HOME XDG_DATA_HOME;", "",
         "Korvagraph for PowerPoint: LOCALAPPDATA is not set\n"},
        {"a name past the system's limit", "local/" + std::string(300, 'n'), "", "",
         "nnnn: File name too long (os error 36)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramHome home;
        const std::string shell = (c.local.empty() ? "unset LOCALAPPDATA; " : "") + c.shell;
        if (!c.local.empty()) home.local = (home.root() / c.local).string();
        const auto installed = home.run({"install"}, shell);
        if (c.installed_in.empty()) {
            EXPECT_EQ(installed.exit_code, 1u);
            EXPECT_TRUE(installed.err.ends_with(c.refusal)) << installed.err;
            EXPECT_EQ(leftovers(home.root()), std::vector<std::string>{});
            continue;
        }
        const std::string folder = (home.root() / c.installed_in / "Korvagraph" / "PowerPoint add-in").string();
        ASSERT_EQ(installed.exit_code, 0u) << installed.err;
        EXPECT_NE(installed.out.find("installed for this user in " + folder + "\n"), std::string::npos)
            << installed.out;
        const auto status = home.run({"status"}, shell);
        EXPECT_NE(status.out.find("registered file: " + folder + "/versions/"), std::string::npos) << status.out;
        EXPECT_NE(status.out.find("(present)"), std::string::npos) << status.out;
        const auto removed = home.run({"uninstall", "--quiet"}, shell);
        EXPECT_EQ(removed.exit_code, 0u) << removed.err;
        EXPECT_FALSE(fs::exists(folder));
        EXPECT_FALSE(fs::exists(home.root() / "cwd" / "pwned"));
    }
}

// Two runs at once over one installation, made deterministic by the test
// holding the lock a run would hold: a run that would change the install is
// refused at once with the reason and touches nothing, the registry's file
// included; a run that only reads goes ahead. This user's and this PC's
// installations are apart: a run over one does not stop a run over the
// other.
TEST(HostileMachine, ARunBesideAnotherOverTheSameInstallIsRefused) {
    ProgramHome home;
    ASSERT_EQ(home.run({"install", "--quiet"}).exit_code, 0u);
    const std::string registry = slurp(home.stand_ins() + "/registry.json");
    const std::string refused = "Korvagraph for PowerPoint: another setup of Korvagraph for PowerPoint is running for ";
    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    {
        auto held = take_install_lock(home.stand_ins(), {InstallScope::User, "testing"});
        ASSERT_TRUE(held.ok()) << held.error().message;
        const Case cases[] = {{{"uninstall", "--quiet"}, "this user; not uninstalling\n"},
                              {{"install", "--quiet"}, "this user; not installing\n"},
                              {{"repair", "--quiet"}, "this user; not repairing\n"},
                              {{"activate", home.build_folder()}, "this user; not activating\n"},
                              {{"update", "--quiet", "--feed", "http://127.0.0.1:1/kg/feed.json"},
                               "this user; not updating\n"}};
        for (const Case& c : cases) {
            const auto ran = home.run(c.args);
            EXPECT_EQ(ran.exit_code, 1u) << c.args[0];
            EXPECT_EQ(ran.err, refused + c.refusal);
        }
        EXPECT_EQ(slurp(home.stand_ins() + "/registry.json"), registry);
        EXPECT_FALSE(fs::exists(home.folder() + "/update.log"));
        EXPECT_EQ(slurp(home.folder() + "/setup.exe"), slurp(KG_SETUP_PROGRAM));
        EXPECT_NE(home.status().find("Apps entry: release " + std::string(version_text)), std::string::npos);
        const auto machine = home.run({"update", "--machine"});
        EXPECT_EQ(machine.exit_code, 0u) << machine.err;
        EXPECT_EQ(machine.out, "Korvagraph for PowerPoint is not installed for this PC; nothing to update\n");
    }
    {
        auto held = take_install_lock(home.stand_ins(), {InstallScope::Machine, "testing"});
        ASSERT_TRUE(held.ok()) << held.error().message;
        const auto machine = home.run({"update", "--machine", "--quiet"});
        EXPECT_EQ(machine.exit_code, 1u);
        EXPECT_EQ(machine.err, refused + "this PC; not updating\n");
        // The per-machine package runs machine-task as it installs, within
        // the update that holds the lock: it is never refused.
        const auto task = home.run({"machine-task", "delete"});
        EXPECT_EQ(task.exit_code, 0u) << task.err;
        const auto uninstalled = home.run({"uninstall", "--quiet"});
        EXPECT_EQ(uninstalled.exit_code, 0u) << uninstalled.err;
    }
    EXPECT_FALSE(fs::exists(home.folder()));
    // Once the lock is free (the lock file stays), the next run goes ahead.
    EXPECT_EQ(home.run({"install", "--quiet"}).exit_code, 0u);
    EXPECT_NE(home.status().find("Apps entry: release " + std::string(version_text)), std::string::npos);
}

// Killed as it writes the update log, then the registry's file (the process
// may write no file past 512 bytes): each kill leaves its temporary file,
// named with its process id, and so would one in the task document's write.
// The next runs remove those of a process no longer running and keep those
// of one still going.
TEST(HostileMachine, TheTemporaryFilesOfARunKilledAsItWroteGo) {
    ProgramHome home;
    ASSERT_EQ(home.run({"install", "--quiet"}).exit_code, 0u);
    const std::vector<std::string> update{"update", "--if-due", "--quiet", "--feed", "http://127.0.0.1:1/kg/feed.json"};
    const auto temporaries = [&](const std::string& folder, const std::string& stem) {
        std::vector<std::string> found;
        for (const std::string& path : leftovers(folder))
            if (fs::path(path).filename().string().starts_with("." + stem + ".run-")) found.push_back(path);
        return found;
    };
    write_text(home.folder() + "/update.log", std::string(1000, 'x') + "\n");
    EXPECT_EQ(home.run(update, "ulimit -f 1;").exit_code, 128u + SIGXFSZ);
    EXPECT_EQ(temporaries(home.folder(), "update.log").size(), 1u);
    fs::remove(home.folder() + "/update.log");
    EXPECT_EQ(home.run(update, "ulimit -f 1;").exit_code, 128u + SIGXFSZ);
    EXPECT_EQ(temporaries(home.folder(), "update.log"), std::vector<std::string>{});
    EXPECT_EQ(temporaries(home.stand_ins(), "registry.json").size(), 1u);

    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string tmp = (home.root() / "tmp").string();
    const std::string task_of = tmp + "/.kg-pptx-task-";
    const std::string ended = std::to_string(child);
    const std::string going = std::to_string(::getpid());
    write_text(task_of + ended + ".xml.run-" + ended + ".0123456789abcdef.tmp", "half");
    const std::vector<std::string> kept{home.stand_ins() + "/.registry.json.run-" + going + ".0123456789abcdef.tmp",
                                        task_of + going + ".xml.run-" + going + ".0123456789abcdef.tmp"};
    for (const std::string& path : kept) write_text(path, "half");

    const auto again = home.run({"install", "--quiet"});
    EXPECT_EQ(again.exit_code, 0u) << again.err;
    std::vector<std::string> left = leftovers(home.root());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, kept);
}

// A link to a folder in the setup copy's place is moved aside, as anything
// the install cannot write there is, and then taken away itself: no link is
// left behind, and the folder it named keeps what it held.
TEST(HostileMachine, ALinkToAFolderInTheSetupCopysPlaceGoes) {
    ProgramHome home;
    ASSERT_EQ(home.run({"install", "--quiet"}).exit_code, 0u);
    const fs::path victim = home.root() / "victim-folder";
    write_text(victim / "inside.txt", "the user's own file");
    fs::remove(home.folder() + "/setup.exe");
    fs::create_directory_symlink(victim, home.folder() + "/setup.exe");

    const auto ran = home.run({"install", "--quiet"});
    EXPECT_EQ(ran.exit_code, 0u) << ran.err;
    EXPECT_TRUE(is_regular_file_itself(home.folder() + "/setup.exe"));
    for (const auto& entry : fs::directory_iterator(home.folder()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("setup.old-")) << entry.path();
    EXPECT_EQ(slurp(victim / "inside.txt"), "the user's own file");
}

// The removal left to the next sign-in runs through the shell: a folder
// named with quotes and shell characters is removed, and nothing in its
// name runs.
TEST(HostileMachine, TheSignInRemovalRunsNothingOfTheFolderName) {
    ProgramHome home;
    const fs::path folder = home.root() / "it's \"$(touch pwned)\" `touch pwned` ; touch pwned";
    fs::create_directories(folder / "versions");
    const SignInCleanup entry = sign_in_cleanup_entry(folder.string());
    auto ran = platform::run_program_limited({"/bin/sh", {"-c", entry.value}, (home.root() / "cwd").string(), 0}, {});
    ASSERT_TRUE(ran.ok());
    EXPECT_EQ(ran->exit_code, 0u) << ran->err;
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_FALSE(fs::exists(home.root() / "cwd" / "pwned"));
}

}  // namespace
}  // namespace kg::setup::test
