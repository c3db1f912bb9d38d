#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/test_files.h"
#include "base/test_waits.h"
#include "platform/registry/registry.h"
#include "platform/window/message_box.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/src/update/update_check.h"

namespace kg::addin::update {
namespace {

// An install root under a stand-in local application data folder with a
// stand-in updater: a shell script that records its arguments and answers
// with the exit code and error text the test puts beside it.
class UpdateCheckTest : public kg::addin::testing::LogHome {
protected:
    // The base class goes first because the paths here are built on its folder. The version folder
    // is created but the DLL is not: its path is enough to find the install root. The updater
    // script reads the answer files each time it runs, so a test changes the answer by rewriting
    // them, and it appends its arguments, so each run leaves one line.
    void SetUp() override {
        LogHome::SetUp();
        local = dir_ / "local";
        root = local / "Korvagraph" / "PowerPoint add-in";
        std::filesystem::create_directories(root / "versions" / "1.9.16");
        dll = (root / "versions" / "1.9.16" / "kg_ppt_addin.dll").string();
        write("answer_code", "0");
        write("answer_err", "");
        write("setup.exe", "#!/bin/sh\necho \"$@\" >> '" + (root / "runs").string() + "'\ncat '" +
                               (root / "answer_err").string() + "' >&2\nexit $(cat '" + (root / "answer_code").string() +
                               "')\n");
        ::chmod((root / "setup.exe").c_str(), 0755);
    }
    // Replaces the whole file, and the temporary stream closes it before the function returns, so
    // the updater can read or run it straight away.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    // Empty as long as the updater has not run, since the file does not exist until then.
    std::string runs() const {
        std::ifstream in(root / "runs");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    UpdateServices services() {
        UpdateServices s;
        s.user = &user;
        s.machine = &machine;
        s.dll_path = dll;
        s.local_app_data = local.string();
        s.temp_folder = dir_.string();
        s.launcher = &launcher;
        s.runner = &platform::machine_runner();
        s.built_in_version = "1.9.16";
        // Called from the checker's worker, hence the lock. The result is just queued here; the
        // test passes it on in deliver(), as a window would on its own thread.
        s.post_result = [this](std::optional<std::string> result) {
            std::lock_guard lock(mutex);
            posted.push_back(std::move(result));
        };
        s.invalidate_ribbon = [this] { ++invalidations; };
        return s;
    }
    // What the notification window does with a posted result.
    void deliver(UpdateChecker& checker) {
        // Without this wait the queue could still be empty. Exactly one result per check is
        // expected, so a click that started a second check would fail here.
        checker.wait_for_worker();
        std::lock_guard lock(mutex);
        ASSERT_EQ(posted.size(), 1u);
        checker.update_check_done(posted.front());
        posted.clear();
    }

    std::filesystem::path local, root;
    std::string dll;
    platform::MemoryRegistry registry;
    // The user and machine stores are two views of the one registry in memory, so it must be
    // declared before them.
    RegistryStore user = platform::user_store(registry);
    RegistryStore machine = platform::machine_store(registry);
    platform::RecordingLauncher launcher;
    std::mutex mutex;
    std::deque<std::optional<std::string>> posted;
    int invalidations = 0;
};

// With exit code 1 the message carries the updater's error text, trimmed of its outer spaces and
// newline, or a general sentence if there is none. Exit code 0 means the latest version is in use,
// unless the registry names another one by then.
TEST_F(UpdateCheckTest, CheckNowReportsTheUpdatersAnswer) {
    UpdateChecker checker(services());
    // The root is found by going up from the DLL: past its version folder and "versions", to the
    // folder that holds setup.exe.
    EXPECT_EQ(updater_exe_path(dll, local.string()), (root / "setup.exe").string());
    const struct {
        const char* code;
        const char* err;
        const char* message;
    } cases[] = {
        {"1", "", "The check failed. Try again later."},
        {"1", "  the feed is not signed\n", "The check failed: the feed is not signed"},
        {"0", "", "You have the latest version."},
    };
    for (const auto& c : cases) {
        write("answer_code", c.code);
        write("answer_err", c.err);
        checker.start_update_check_now();
        checker.start_update_check_now();  // a second click while checking does nothing
        // This holds even if the script has already finished, because its result waits in the
        // queue until deliver() hands it over.
        EXPECT_EQ(update_status_text(checker.read_update_status()), "Checking for updates\u2026");
        deliver(checker);
        EXPECT_EQ(checker.cell().message, c.message);
        EXPECT_FALSE(checker.cell().checking);
    }
    // Three cases with two clicks each leave three lines and not six: the second click started no
    // run.
    EXPECT_EQ(runs(), "update --now --quiet\nupdate --now --quiet\nupdate --now --quiet\n");
    // The installer activated a newer version meanwhile.
    ASSERT_TRUE(user.write_string(add_in_key_path(), "Current", "2.0.1-beta").ok());
    write("answer_code", "0");
    checker.start_update_check_now();
    deliver(checker);
    const UpdateStatus status = checker.read_update_status();
    // The message is left empty since the status text now announces the waiting version, shown as
    // 2.0.1 without its "-beta" suffix. The version text still names the running one.
    EXPECT_EQ(checker.cell().message, "");
    EXPECT_EQ(status.version_text, "1.9.16");
    EXPECT_EQ(update_status_text(status), "Version 2.0.1 is ready. Restart PowerPoint to use it.");
    EXPECT_FALSE(checker.refresh_update_ready_state());  // already seen when the check ended
}

TEST_F(UpdateCheckTest, StartUpCheckPolicyAndPaths) {
    UpdateChecker checker(services());
    checker.run_startup_check();
    ASSERT_EQ(launcher.launched().size(), 1u);
    EXPECT_EQ(launcher.launched()[0].args, (std::vector<std::string>{"update", "--if-due", "--quiet"}));
    EXPECT_EQ(launcher.launched()[0].creation_flags, 0x8004008u);
    // Checked less than four hours ago, or switched off: nothing starts.
    ASSERT_TRUE(user.write_string(add_in_key_path(), "LastCheck", std::to_string(seconds_since_epoch() - 60)).ok());
    checker.run_startup_check();
    // An empty time counts as due, so the switch alone holds back the next check. It also lets the
    // check further down get as far as the launcher.
    ASSERT_TRUE(user.write_string(add_in_key_path(), "LastCheck", "").ok());
    checker.set_update_switch(false);
    checker.run_startup_check();
    EXPECT_EQ(launcher.launched().size(), 1u);
    EXPECT_FALSE(checker.read_update_status().auto_update_on);
    // With the switch on again the check is attempted, and a launcher that refuses must cost no
    // more than a WARN line in the log.
    launcher.refuse_with(Error{"launch_failed", "no such program"});
    checker.set_update_switch(true);
    checker.run_startup_check();
    const auto lines = log_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "INFO automatic updates turned off"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "WARN could not start the update check: no such program"), lines.end());

    // A root outside local application data belongs to a machine install.
    UpdateServices elsewhere = services();
    elsewhere.local_app_data = (dir_ / "other").string();
    UpdateChecker machine_wide(elsewhere);
    UpdateStatus status = machine_wide.read_update_status();
    EXPECT_FALSE(status.updater_available);
    EXPECT_EQ(status.managed_text, "Installed for everyone on this PC; your IT department keeps it up to date.");
    // The policy text takes the place of the machine install's text, so the reason shown is the
    // stronger one. The policy is deleted again before the development build is looked at, where
    // it could hide that build's own text.
    ASSERT_TRUE(machine.write_number(std::string(kPolicyKeyPath), "DisableAutoUpdate", 1).ok());
    EXPECT_EQ(machine_wide.read_update_status().managed_text,
              "Your organisation manages updates: updates are turned off by policy (DisableAutoUpdate).");
    UpdateServices build = services();
    // No "versions" folder lies above this path, so there is no install root and no updater to
    // run.
    build.dll_path = (dir_ / "build" / "kg_ppt_addin.so").string();
    UpdateChecker development(build);
    ASSERT_TRUE(machine.delete_tree(std::string(kPolicyKeyPath)).ok());
    status = development.read_update_status();
    EXPECT_EQ(status.version_text, "1.9.16 (development build)");
    EXPECT_EQ(update_status_text(status), "A development build does not update itself.");
    development.start_update_check_now();  // no updater: nothing happens
    EXPECT_FALSE(development.cell().checking);
    // Tells whether the ready state changed since the last refresh, and the first one counts as a
    // change. Reading the status above did not count as that first look; the second call finds
    // nothing new.
    EXPECT_TRUE(development.refresh_update_ready_state());  // never read before
    EXPECT_FALSE(development.refresh_update_ready_state());
}

// Each row runs a fresh checker. The relaunch is started before PowerPoint is asked to quit: if it
// cannot start, Quit is not called, so PowerPoint is not closed with nothing there to open it
// again. When Quit fails, the relaunch is already under way and the log holds both lines.
TEST_F(UpdateCheckTest, RestartAsksThenRelaunchesAndQuits) {
    namespace window = platform::window;
    const std::string question =
        "PowerPoint closes and opens again to use version 1.9.17.\n\nSave your presentations first. PowerPoint asks "
        "about any unsaved changes; if you cancel there, PowerPoint stays open and nothing is lost.\n\nRestart "
        "PowerPoint now?";
    const std::string exe = "/opt/Office/POWERPNT.EXE";
    const struct {
        const char* label;
        bool pending;
        int answer;
        std::optional<Error> refusal;
        bool quit_fails;
        bool launched;
        int quits;
        std::vector<std::string> log;
        std::string message;
    } cases[] = {
        {"no pending version: no question", false, window::IDYES, std::nullopt, false, false, 0, {}, ""},
        {"answered No", true, window::IDNO, std::nullopt, false, false, 0, {}, ""},
        {"relaunched and asked to quit", true, window::IDYES, std::nullopt, false, true, 1,
         {"INFO restart for 1.9.17: PowerPoint asked to quit"}, ""},
        {"Quit failed", true, window::IDYES, std::nullopt, true, true, 1,
         {"INFO restart for 1.9.17: PowerPoint asked to quit", "WARN restart: PowerPoint's Quit failed"}, ""},
        {"the relaunch cannot start", true, window::IDYES, Error{"launch_failed", "no shell"}, false, false, 0,
         {"WARN restart: could not start the relaunch: no shell"},
         "PowerPoint could not be restarted for you. Close and open it yourself to use the new version."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The log is compared as a whole for each row, so the lines of the row before must go.
        std::filesystem::remove(log_path());
        platform::RecordingLauncher recorder;
        // No refusal (nullopt) lets the launch through; the recorder notes it and starts nothing.
        recorder.refuse_with(c.refusal);
        // A "Current" equal to the running 1.9.16 means that no version is pending.
        ASSERT_TRUE(user.write_string(add_in_key_path(), "Current", c.pending ? "1.9.17" : "1.9.16").ok());
        std::vector<window::MessageBoxShown> asked;
        int quits = 0;
        UpdateServices s = services();
        s.launcher = &recorder;
        s.ask = [&](std::string_view text, std::string_view caption, std::uint32_t flags) {
            asked.push_back({std::string(text), std::string(caption), flags});
            return c.answer;
        };
        s.executable_path = [&] { return std::optional<std::string>(exe); };
        s.process_id = 4242;
        // The call is counted before it can fail, so the row with a failing Quit still expects
        // one.
        s.quit_application = [&]() -> Result<void> {
            ++quits;
            if (c.quit_fails) return Error{"powerpoint", "busy"};
            return {};
        };
        UpdateChecker checker(s);
        checker.restart_powerpoint_for_update();
        if (c.pending) {
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].text, question);
            EXPECT_EQ(asked[0].caption, "Korvagraph for PowerPoint");
            EXPECT_EQ(asked[0].flags, 0x10134u);  // Yes/No, warning, No by default, to the front
        } else {
            EXPECT_TRUE(asked.empty());
        }
        if (c.launched) {
            ASSERT_EQ(recorder.launched().size(), 1u);
            // The request is compared with the one built for the same process id and path; what
            // such a request holds is checked in the UpdateRelaunch tests.
            EXPECT_EQ(recorder.launched()[0], relaunch_request(4242, exe, std::nullopt));
        } else {
            EXPECT_TRUE(recorder.launched().empty());
        }
        EXPECT_EQ(quits, c.quits);
        EXPECT_EQ(log_lines(), c.log);
        EXPECT_EQ(checker.cell().message, c.message);
    }
}

// PowerShell gets the path inside its script text, where apostrophes need care, while the shell
// gets it as a separate argument. Without a Windows folder, PowerShell is looked for under
// C:\Windows.
TEST(UpdateRelaunch, PowerShellAndShellForms) {
    const auto ps = powershell_relaunch_request(7, "C:\\O'Brien\\POWERPNT.EXE", std::nullopt);
    EXPECT_EQ(ps.program, "C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    EXPECT_EQ(ps.args, (std::vector<std::string>{"-NoProfile", "-NonInteractive", "-WindowStyle", "Hidden", "-Command",
                                                 relaunch_script(7, "C:\\O'Brien\\POWERPNT.EXE")}));
    EXPECT_EQ(ps.creation_flags, 0x08000000u);
    EXPECT_EQ(powershell_relaunch_request(7, "x", "D:\\WINNT").program,
              "D:\\WINNT\\System32\\WindowsPowerShell\\v1.0\\powershell.exe");
    // The program's path is an argument of the shell, never part of its script.
    const auto sh = shell_relaunch_request(7, "/tmp/a'b; rm -rf x");
    EXPECT_EQ(sh.program, "/bin/sh");
    // After the script come its $0, then the process id as $1 and the program as $2. Quotes and
    // semicolons in the path therefore stay plain data, which the last check confirms by finding
    // no part of the path in the script.
    ASSERT_EQ(sh.args.size(), 5u);
    EXPECT_EQ(sh.args[3], "7");
    EXPECT_EQ(sh.args[4], "/tmp/a'b; rm -rf x");
    EXPECT_EQ(sh.args[1].find("a'b"), std::string::npos);
}

// The words of a process's command line; none once it has gone.
std::vector<std::string> command_words(const std::filesystem::path& process) {
    std::vector<std::string> words;
    // The words are each ended by a NUL. "/bin/sleep", NUL, "600", NUL is 15 characters: the words
    // are cut at 0 to 10 and 11 to 14, and position 15 ends the loop. The min() covers a last word
    // without its NUL.
    const std::string line = test_files::slurp(process / "cmdline");
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t end = std::min(line.find('\0', at), line.size());
        words.push_back(line.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// Whether the relaunch script for the program (a shell whose $0 is
// "kg-relaunch") has looked at the process it waits for and found it
// running: it then sleeps until its next look, a "sleep" child of the shell.
bool relaunch_script_waits(const std::string& program) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> shells;
    std::vector<std::pair<std::string, std::string>> sleepers;  // (pid, parent pid)
    // Processes come and go during the walk, so errors end the loop through the error code instead
    // of throwing.
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        // Names that are not all digits are not processes.
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        const std::vector<std::string> words = command_words(it->path());
        if (words.size() == 6 && words[0] == "/bin/sh" && words[3] == "kg-relaunch" && words[5] == program)
            shells.push_back(pid);
        // "<pid> (<name>) <state> <parent pid> ...": the name may hold spaces.
        const std::string stat = test_files::slurp(it->path() / "stat");
        // The last ")" ends the name, because the name itself may contain one. The check for npos
        // must come before compare(): on an empty text, from a process that has gone, compare()
        // would throw for a start position past the end. For pid 123 the eight characters from
        // position 3 are " (sleep)".
        const std::size_t name_end = stat.rfind(')');
        if (name_end == std::string::npos || stat.compare(pid.size(), 8, " (sleep)") != 0) continue;
        std::istringstream rest(stat.substr(name_end + 1));
        std::string state, parent;
        if (rest >> state >> parent) sleepers.emplace_back(pid, parent);
    }
    // Matched after the walk, because a sleeper may be listed before the shell that started it.
    for (const auto& [pid, parent] : sleepers)
        if (std::find(shells.begin(), shells.end(), parent) != shells.end()) return true;
    return false;
}

// The machine's relaunch with harmless stand-ins: a sleeping process plays
// PowerPoint, a script that leaves a mark plays the program started again.
TEST_F(UpdateCheckTest, TheRelaunchStartsTheProgramOnlyOnceTheProcessEnded) {
    const std::filesystem::path mark = dir_ / "relaunched";
    const std::filesystem::path program = dir_ / "stand-in-powerpoint";
    // The temporary stream closes the file at the end of this statement; Linux refuses to execute
    // a file that is still open for writing.
    std::ofstream(program) << "#!/bin/sh\necho again > '" << mark.string() << "'\n";
    ::chmod(program.c_str(), 0755);
    // The stand-in is ended and reaped however the test leaves, a refused
    // relaunch request included.
    struct StandIn {
        pid_t pid = 0;
        void end() {
            // Makes a second call harmless, as when the destructor follows the explicit end(). It
            // also matters for a process that was not started: kill() with pid 0 would signal the
            // test's whole process group.
            if (pid <= 0) return;
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
            // Once reaped, the number may be given to another process, so it must not be signalled
            // again.
            pid = 0;
        }
        ~StandIn() { end(); }
    } stand_in;
    // Long enough to outlast the test, yet the sleeper ends by itself after ten minutes if the
    // test process dies.
    const char* argv[] = {"/bin/sleep", "600", nullptr};
    ASSERT_EQ(::posix_spawn(&stand_in.pid, "/bin/sleep", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    ASSERT_TRUE(platform::machine_launcher()
                    .launch_detached(relaunch_request(std::uint32_t(stand_in.pid), program.string(), std::nullopt))
                    .ok());
    // Once the script has seen the process running, it must not start the
    // program.
    EXPECT_TRUE(test_waits::eventually([&] { return relaunch_script_waits(program.string()); },
                                       std::chrono::milliseconds(20)));
    // A missing mark means something only now that the script was seen waiting; earlier it could
    // just mean that the script had not got that far.
    EXPECT_FALSE(std::filesystem::exists(mark)) << "started while the process still ran";
    stand_in.end();
    // The script looks for the ended process once a second.
    EXPECT_TRUE(test_waits::eventually([&] { return std::filesystem::exists(mark); }, std::chrono::milliseconds(100)));
}

// In a single-quoted PowerShell string a doubled apostrophe stands for one, so O'Brien is written
// O''Brien. The wait is limited to 600000 ms, ten minutes; the process is then looked up again, so
// a PowerPoint that stayed open is not started a second time.
TEST(UpdateRelaunch, ScriptDoublesApostrophes) {
    EXPECT_EQ(relaunch_script(42, "C:\\Program Files\\O'Brien\\POWERPNT.EXE"),
              "$p = Get-Process -Id 42 -ErrorAction SilentlyContinue; if ($p) { [void]$p.WaitForExit(600000) }; "
              "if (-not (Get-Process -Id 42 -ErrorAction SilentlyContinue)) { Start-Process -FilePath "
              "'C:\\Program Files\\O''Brien\\POWERPNT.EXE' }");
}

}  // namespace
}  // namespace kg::addin::update
