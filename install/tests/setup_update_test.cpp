/*
 * Runs the update command from end to end: fetch the signed feed, decide whether its release is
 * wanted, download and check the installer, run it, and log the outcome. An UpdateHome starts at
 * version 1.9.16 with a local server that offers 1.9.17, and its runner records what would be
 * started, or really starts it when pass_through is set. Tests spoil one input, run the command
 * and compare exit code, output, log, registry and leftover files. A refusal gives exit code 1 and
 * starts no setup, while having nothing to do gives 0. The last tests cover the rollback made at
 * the start of an update and the trimming of the log.
 */
#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/json.h"
#include "install/src/feed.h"
#include "install/src/locations.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/src/update_command.h"
#include "install/src/verify/minisign.h"
#include "install/tests/update_home.h"

namespace kg::setup::test {
namespace {

using platform::Hive;

TEST(UpdateCommand, InstallsANewerSignedReleaseFromTheFeed) {
    UpdateHome home;
    ASSERT_EQ(home.run({"update"}), 0) << home.err();
    EXPECT_EQ(home.out(), "updated from 1.9.16 to 1.9.17\n");
    ASSERT_EQ(home.runner.runs.size(), 1u);
    const fs::path program = home.runner.runs[0].program;
    EXPECT_EQ(program.filename(), "setup-1.9.17.exe");
    // The setup lies exactly two levels below tmp: in a folder of its own, whose name ends in a
    // part that the test can't predict and so checks only by prefix.
    EXPECT_EQ(program.parent_path().parent_path(), home.root() / "tmp");
    EXPECT_TRUE(program.parent_path().filename().string().starts_with("kg-pptx-update-korvagraph-4242-"));
    // "/S" is the whole command line that the new setup gets.
    EXPECT_EQ(home.runner.runs[0].args, std::vector<std::string>{"/S"});
    // The version after "installed" is the one found when the run began, so a successful update
    // still logs the old number there.
    EXPECT_EQ(home.last_log_line(), "2027-01-15T08:00:00Z installed 1.9.16: updated from 1.9.16 to 1.9.17");
    EXPECT_TRUE(download_folders(home).empty());
    // The feed is fetched first and the installer second, with no further requests.
    EXPECT_EQ(home.downloader().urls,
              (std::vector<std::string>{"http://127.0.0.1/kg/feed.json", "http://127.0.0.1/kg/setup-1.9.17.exe"}));
}

// Where each run reads the registry from a file at its start and writes it
// back at its end, the new setup the update runs is another such run: it
// starts from what the update wrote so far, and what it registers stays,
// never overwritten by the update's older copy when the update ends.
TEST(UpdateCommand, KeepsWhatTheNewSetupWroteToTheRegistryFile) {
    UpdateHome home;
    const std::string file = (home.root() / "registry.json").string();
    home.keep_registry_in(file);
    // Stays empty if the callback never ran or could not load the file, so the check below also
    // proves that the update saved its registry before it started the setup.
    std::optional<std::string> seen;
    // Plays the part of the new setup while the update waits for it: a separate registry object
    // loads the file, changes the version and writes the file back.
    home.runner.while_running = [&] {
        platform::MemoryRegistry setup;
        if (!setup.load_file(file).ok()) return;
        seen = read_apps_entry_version(setup);
        (void)set_apps_entry_version(setup, "1.9.17");
        write_text(file, *setup.save_text());
    };
    ASSERT_EQ(home.run({"update"}), 0) << home.err();
    EXPECT_EQ(seen, "1.9.16");
    // The update has to load the file again after the setup ends. Saving its own earlier copy
    // would bring back 1.9.16.
    EXPECT_EQ(read_apps_entry_version(home.registry), "1.9.17");

    // A file the new setup left unreadable is a failed update, not a success.
    home.runner.while_running = [&] { write_text(file, "not a registry"); };
    home.serve_feed("payload-ok.json");
    (void)set_apps_entry_version(home.registry, "1.9.16");
    // The version was put back to 1.9.16 just above. Left at 1.9.17, this run would end as up to
    // date and never reach the setup that spoils the file.
    EXPECT_EQ(home.run({"update"}), 1);
    EXPECT_NE(home.err().find("reading the registry the setup of 1.9.17 wrote: "), std::string::npos) << home.err();
}

// Another user's folder under the expected name, open to all, with links
// planted where the feed and the setup would go: the updater makes its own
// private folder instead, writes through no link, and runs the setup from a
// folder only this user owns and can enter (checked by owner and mode, so the
// test means the same when it runs as root).
TEST(UpdateCommand, NeverUsesAPlantedDownloadFolderOrWritesThroughItsLinks) {
    UpdateHome home;
    // The name the updater uses, but without the random last part, so a folder name built from the
    // process id alone would land here.
    const fs::path planted = home.root() / "tmp" / "kg-pptx-update-korvagraph-4242";
    fs::create_directories(planted);
    fs::permissions(planted, fs::perms::all);
    const fs::path victim = home.root() / "victim.txt";
    write_text(victim, "a file the updater must never write");
    // Following either link would overwrite the victim file, whose text is compared after the run.
    fs::create_symlink(victim, planted / "feed.json");
    fs::create_symlink(victim, planted / "setup-1.9.17.exe");

    ASSERT_EQ(home.run({"update"}), 0) << home.err();
    EXPECT_EQ(slurp(victim), "a file the updater must never write");
    ASSERT_EQ(home.runner.runs.size(), 1u);
    EXPECT_NE(fs::path(home.runner.runs[0].program).parent_path(), planted);
    ASSERT_EQ(home.runner.folders.size(), 1u);
    // Owner and mode are those the runner noted while the setup was started, because the folder is
    // gone by the time the command returns.
    EXPECT_EQ(home.runner.folders[0].owner, ::geteuid());
    EXPECT_EQ(home.runner.folders[0].mode, 0700u);
    // The planted folder is not cleaned up either: its name lacks the last part, so it does not
    // count as a download folder of an ended run.
    EXPECT_TRUE(fs::is_symlink(planted / "feed.json"));
    EXPECT_TRUE(download_folders(home).empty());
}

// An update killed while it downloaded leaves its folder (with up to the
// whole setup inside); the next update removes this user's folders of ended
// runs, and never one of a run going on, a link, or a name of another form.
TEST(UpdateCommand, RemovesTheDownloadFoldersOfEndedRuns) {
    UpdateHome home;
    const fs::path tmp = home.root() / "tmp";
    const fs::path ended = tmp / "kg-pptx-update-korvagraph-99999999-Ab12Cd";  // no such process id
    // The test's own process id stands for an update still going on, since that process is certain
    // to be alive.
    const fs::path running = tmp / ("kg-pptx-update-korvagraph-" + std::to_string(::getpid()) + "-Ef34Gh");
    // Differs from the ended folder only by the extra "-mine", so matching just the start of the
    // name would delete it.
    const fs::path other = tmp / "kg-pptx-update-korvagraph-99999999-Ab12Cd-mine";
    const fs::path victim = home.root() / "victim";
    for (const fs::path& folder : {ended, running, other, victim}) write_text(folder / "setup-1.9.17.exe", "part");
    // The name has the right form and its process has ended, so only its being a link keeps it.
    // The file inside the victim folder shows that the removal did not go through the link.
    const fs::path link = tmp / "kg-pptx-update-korvagraph-99999998-Ij56Kl";
    fs::create_directory_symlink(victim, link);

    ASSERT_EQ(home.run({"update"}), 0) << home.err();
    EXPECT_FALSE(fs::exists(ended));
    for (const fs::path& kept : {running, other, victim}) EXPECT_TRUE(fs::exists(kept / "setup-1.9.17.exe")) << kept;
    EXPECT_TRUE(fs::is_symlink(link));
}

// A download is created afresh: an existing file or a link at its path is
// refused and left as it was.
TEST(UpdateDownload, RefusesAnExistingFileOrLinkAtThePath) {
    UpdateHome home;
    const fs::path victim = home.root() / "victim.txt";
    write_text(victim, "kept");
    const fs::path link = home.root() / "tmp" / "link.json";
    fs::create_symlink(victim, link);
    const fs::path existing = home.root() / "tmp" / "existing.json";
    write_text(existing, "kept too");
    for (const fs::path& path : {link, existing}) {
        SCOPED_TRACE(path.string());
        // Both paths fail with the same message, and the two files are read afterwards to show
        // that neither was emptied or replaced before the refusal.
        auto done = home.downloader().download({"http://127.0.0.1/kg/feed.json", path.string(), true, true, 10, 1 << 20});
        ASSERT_FALSE(done.ok());
        EXPECT_EQ(done.error().message, "could not write " + path.string());
    }
    EXPECT_EQ(slurp(victim), "kept");
    EXPECT_EQ(slurp(existing), "kept too");
}

TEST(UpdateCommand, RunsTheCheckedSetupSilently) {
    UpdateHome home;
    // Here the downloaded file is really started, not just recorded. It writes its version and
    // arguments to the file named in the environment variable, which is how the test sees that it
    // ran with "/S".
    home.runner.pass_through = true;
    const fs::path marker = home.root() / "setup-ran.txt";
    home.runner.environment = {{"KG_SETUP_TEST_MARKER", marker.string()}};
    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    EXPECT_EQ(slurp(marker), "setup 1.9.17 /S\n");
}

// The setup of the next release is a build of this program: the update runs
// it as it runs any new setup, and the built program takes that command line
// as a silent install. A command line it refuses is a failed update.
TEST(UpdateCommand, RunsABuiltSetupAsTheNewRelease) {
    UpdateHome home;
    // The registry passes to and from the new setup through the file it reads.
    home.keep_registry_in(home.program_registry_file());
    home.runner.pass_through = true;
    // The update still downloads and checks the file on the server; only at the start does the
    // runner put the built program in its place. The recorded arguments are thus those the update
    // chose.
    home.runner.substitute_program = KG_SETUP_PROGRAM;
    home.runner.environment = home.program_environment();
    // Read before the update, because the new setup replaces this value and the test must show
    // that it changed.
    const std::string before = *user_store(home.registry).read_string(product_key_path(), "Current");

    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err() << home.runner.output.second;
    EXPECT_EQ(home.runner.runs.at(0).args, std::vector<std::string>{"/S"});
    EXPECT_EQ(home.out(), "");
    EXPECT_EQ(home.runner.output, (std::pair<std::string, std::string>{"", ""}));
    // The built setup installed itself and its build, and made that build current.
    EXPECT_EQ(slurp(home.installed_setup()), slurp(KG_SETUP_PROGRAM));
    const auto current = user_store(home.registry).read_string(product_key_path(), "Current");
    // An ASSERT, as the lines below dereference the value.
    ASSERT_TRUE(current);
    EXPECT_NE(*current, before);
    EXPECT_TRUE(fs::exists(home.folder() + "/versions/" + *current + "/kg_ppt_addin.dll"));
    EXPECT_EQ(home.last_log_line(), "2027-01-15T08:00:00Z installed 1.9.16: updated from 1.9.16 to 1.9.17");
    EXPECT_TRUE(download_folders(home).empty());

    // Replaces "/S" with an argument that the built program does not know. It exits with 1, and
    // the update must pass that on as its own failure while still removing its download folder.
    home.runner.substitute_args = std::vector<std::string>{"/Q"};
    EXPECT_EQ(home.run({"update", "--quiet"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: the setup of 1.9.17 failed (exit code: 1)\n");
    EXPECT_NE(home.runner.output.second.find("unknown command /Q"), std::string::npos) << home.runner.output.second;
    EXPECT_EQ(home.last_log_line(),
              "2027-01-15T08:00:00Z installed 1.9.16: failed: the setup of 1.9.17 failed (exit code: 1)");
    EXPECT_TRUE(download_folders(home).empty());
}

TEST(UpdateCommand, ReportsTheSetupsExitCode) {
    UpdateHome home;
    // 3221225477 is 0xC0000005. A code this large is reported in hex, whereas small ones such as 1
    // or 1603 appear in decimal.
    home.runner.exit_code = 3221225477u;
    EXPECT_EQ(home.run({"update"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: the setup of 1.9.17 failed (exit code: 0xc0000005)\n");
    EXPECT_EQ(home.last_log_line(),
              "2027-01-15T08:00:00Z installed 1.9.16: failed: the setup of 1.9.17 failed (exit code: 0xc0000005)");
}

// Tampered feeds and installers are refused and nothing runs.
TEST(UpdateCommand, RefusesTamperedFeedsAndInstallersAndRunsNothing) {
    struct Case {
        const char* name;
        std::function<void(UpdateHome&)> arrange;
        // Searched for within the error output, so it may leave out the program's name and the
        // prefix in front of it.
        std::string message;
    };
    const std::string refused_setup =
        "refusing https://downloads.example.net/kg/setup-1.9.17.exe: not on the feed's host 127.0.0.1";
    // An entry spoils one thing in an otherwise good release and names the message of the check
    // that must catch it. Some spoil the feed itself, so that the installer is not reached, and
    // others only the installer or what the feed says about it.
    const Case cases[] = {
        {"changed payload",
         [](UpdateHome& h) {
             // Only the first digit of the version changes, which makes it 2.9.17, and the
             // signature of the unchanged payload is sent along. The payload is still well formed,
             // so the signature check has to be what stops it.
             std::string payload = slurp(signed_data("payload-ok.json"));
             payload[payload.find("1.9.17")] = '2';
             h.server().put("/kg/feed.json", envelope(payload, slurp(signed_data("payload-ok.json.minisig"))));
         },
         "the feed's signature: the minisign signature does not match; not installed"},
        {"other key", [](UpdateHome& h) { h.serve_feed("payload-ok.json", ".other.minisig"); },
         "the feed's signature: the minisign signature does not match; not installed"},
        {"legacy signature", [](UpdateHome& h) { h.serve_feed("payload-ok.json", ".legacy.minisig"); },
         "the feed's signature: the minisign signature does not match; not installed"},
        {"no signature",
         [](UpdateHome& h) { h.server().put("/kg/feed.json", envelope(slurp(signed_data("payload-ok.json")), std::nullopt)); },
         "the feed's signature: the feed has no signature for this file"},
        {"not signed", [](UpdateHome& h) { h.server().put("/kg/feed.json", R"({"version":"9.9"})"); },
         "the feed is not signed; not updating"},
        {"past the feed's bound",
         [](UpdateHome& h) { h.server().put("/kg/feed.json", std::string(kFeedLimits.max_bytes + 1, ' ')); },
         "the feed is larger than 16 MiB; not updating"},
        {"expired", [](UpdateHome& h) { h.now = 4102444800 + 3 * 86400 + 1; }, "the feed expired 3 day(s) ago; not updating"},
        {"wrong platform", [](UpdateHome& h) { h.serve_feed("payload-wrong-platform.json"); },
         "the feed is signed for platform \"windows-arm64\", not windows-x86_64; not updating"},
        {"feed missing", [](UpdateHome& h) { h.system().settings.feed_url = "http://127.0.0.1/kg/none.json"; },
         "download of http://127.0.0.1/kg/none.json failed: curl: (22) The requested URL returned error: 404"},
        {"changed installer byte",
         [](UpdateHome& h) {
             std::string setup = slurp(signed_data("setup-1.9.17.exe"));
             // Flips one bit of the last byte. The length stays the same, so only the hash can
             // tell the difference.
             setup.back() ^= 1;
             h.server().put("/kg/setup-1.9.17.exe", setup);
         },
         "the download does not match the feed's sha256; not installed"},
        {"wrong hash", [](UpdateHome& h) { h.serve_feed("payload-wrong-sha.json"); },
         "the download does not match the feed's sha256; not installed"},
        {"installer signed with another key", [](UpdateHome& h) { h.serve_feed("payload-installer-other-key.json"); },
         "the minisign signature does not match; not installed"},
        {"installer without signature", [](UpdateHome& h) { h.serve_feed("payload-no-installer-signature.json"); },
         "the feed has no signature for this file"},
        {"installer not signed by a publisher", [](UpdateHome& h) { fs::remove(h.stand_ins() / "authenticode.json"); },
         "setup-1.9.17.exe has no valid Authenticode signature (0x800B0100)"},
        {"installer of another publisher", [](UpdateHome& h) { h.sign_as("korvagraph b.v."); },
         "setup-1.9.17.exe is signed by \"korvagraph b.v.\", not \"Korvagraph B.V.\"; not installed"},
        {"installer on another host", [](UpdateHome& h) { h.serve_feed("payload-other-host.json"); }, refused_setup},
        {"no update key", [](UpdateHome& h) { h.system().settings.update_key = " "; },
         "the feed's signature: this build has no update key; updates are refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new home for each case, because the arrangements change the server, the clock, the
        // settings and the signer, and one left over could cause the next case's failure.
        UpdateHome home;
        c.arrange(home);
        EXPECT_EQ(home.run({"update", "--quiet"}), 1);
        EXPECT_NE(home.err().find(c.message), std::string::npos) << home.err();
        // Nothing may be started even where the installer was fully downloaded before it was
        // refused.
        EXPECT_TRUE(home.runner.runs.empty());
        EXPECT_NE(home.last_log_line().find("installed 1.9.16: failed: "), std::string::npos);
        EXPECT_TRUE(download_folders(home).empty());
        // A failed update must leave the registered version alone, so that a later run still sees
        // 1.9.17 as newer.
        EXPECT_EQ(read_apps_entry_version(home.registry), "1.9.16");
    }
}

// A feed past its bound is fetched only up to that bound, per user and per
// machine alike; nothing of it stays, and nothing runs.
TEST(UpdateCommand, AFeedPastItsBoundStopsItsDownload) {
    // Both modes are run because they keep the feed in different places: a private folder under
    // tmp for a user, and the updates folder of the install for the machine.
    for (const bool per_machine : {false, true}) {
        SCOPED_TRACE(per_machine ? "per machine" : "per user");
        UpdateHome home;
        const std::string programs = (home.root() / "programs").string();
        if (per_machine) home.install_for_machine();
        // 17 MiB of spaces, one MiB above the limit of 16. The message names the size and not bad
        // JSON, so the bound is applied before the content is parsed.
        home.server().put("/kg/feed.json", std::string(17u << 20, ' '));
        EXPECT_EQ(home.run(per_machine ? std::vector<std::string>{"update", "--machine"}
                                       : std::vector<std::string>{"update"}),
                  1);
        EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: the feed is larger than 16 MiB; not updating\n");
        EXPECT_TRUE(download_folders(home).empty());
        if (per_machine) {
            // A successful per-machine update leaves its feed.json in this folder, so its absence
            // shows that the cut-off download was removed.
            EXPECT_FALSE(fs::exists(programs + "/Korvagraph/updates/feed.json"));
        }
        EXPECT_TRUE(home.runner.runs.empty());
        // The file in which the msiexec fake notes its calls is missing, so Windows Installer was
        // not asked for anything.
        EXPECT_FALSE(fs::exists(home.stand_ins() / "msi" / "requests.jsonl"));
    }
}

TEST(UpdateCommand, IfDueChecksAtMostEveryFourHours) {
    UpdateHome home;
    auto store = user_store(home.registry);
    // Four hours are 14400 seconds. At 14399 the command ends silently without a request to the
    // server; at exactly 14400 the check is due.
    ASSERT_TRUE(store.write_string(product_key_path(), "LastCheck", std::to_string(home.now - 14399)).ok());
    EXPECT_EQ(home.run({"update", "--if-due"}), 0);
    EXPECT_EQ(home.out(), "");
    EXPECT_TRUE(home.server().requests().empty());
    ASSERT_TRUE(store.write_string(product_key_path(), "LastCheck", std::to_string(home.now - 14400)).ok());
    EXPECT_EQ(home.run({"update", "--if-due"}), 0);
    // The check records its own time, which starts the next four hours.
    EXPECT_EQ(store.read_string(product_key_path(), "LastCheck"), std::to_string(home.now));
    EXPECT_EQ(home.runner.runs.size(), 1u);
    // Texts that are not a whole number, or that overflow as the 21 digits do, count as no earlier
    // check. A damaged value then leads to one check too many and not to updates that stay off.
    for (const char* text : {"", "+", "-", "12a", " 5", "123456789012345678901"})
        EXPECT_TRUE(is_check_due(std::string(text), 100)) << text;
    // A leading plus sign is accepted: "+17" is read as 17, and 14399 seconds have passed since
    // then, one too few.
    EXPECT_FALSE(is_check_due(std::string("+17"), 17 + 14399));
    // A last check at 200 lies ahead of the present time, 100. It counts as due, as a clock that
    // was set back would otherwise hold up checks until it caught up.
    EXPECT_TRUE(is_check_due(std::string("200"), 100));
}

TEST(UpdateCommand, StopsOnPolicyAndOnTheSettingsSwitch) {
    UpdateHome home;
    // The policy is read from the machine hive and wins even over --now.
    ASSERT_TRUE(home.registry.write_value(Hive::LocalMachine, policy_key_path, "DisableAutoUpdate",
                                          platform::RegistryValue::dword(1)).ok());
    ASSERT_EQ(home.run({"update", "--now"}), 0);
    EXPECT_EQ(home.out(), "updates are turned off by policy (DisableAutoUpdate)\n");
    EXPECT_EQ(home.last_log_line(), "2027-01-15T08:00:00Z installed 1.9.16: updates are turned off by policy (DisableAutoUpdate)");
    // Removed first, so that the next message can come only from the user's own setting.
    ASSERT_TRUE(home.registry.delete_tree(Hive::LocalMachine, policy_key_path).ok());
    ASSERT_TRUE(user_store(home.registry).write_number(product_key_path(), "AutoUpdate", 0).ok());
    ASSERT_EQ(home.run({"update"}), 0);
    EXPECT_EQ(home.out(), "updates are turned off in Settings\n");
    EXPECT_TRUE(home.runner.runs.empty());
    // The user's switch stops only automatic runs; asking with --now goes past it, unlike the
    // policy.
    ASSERT_EQ(home.run({"update", "--now"}), 0);
    EXPECT_EQ(home.out(), "updated from 1.9.16 to 1.9.17\n");
}

TEST(UpdateCommand, NotInstalledAndUpToDateAreNoFailures) {
    // A plain SetupHome has no installed version, and an update there has to end with 0, as a
    // scheduled run for such a user is no error.
    SetupHome fresh;
    ASSERT_EQ(fresh.run({"update"}), 0);
    EXPECT_EQ(fresh.out(), "Korvagraph for PowerPoint is not installed for this user; nothing to update\n");
    UpdateHome home;
    // Equal versions count as up to date; the offered one must be newer.
    ASSERT_TRUE(set_apps_entry_version(home.registry, "1.9.17").ok());
    ASSERT_EQ(home.run({"update"}), 0);
    EXPECT_EQ(home.out(), "up to date (1.9.17; the feed offers 1.9.17)\n");
    EXPECT_TRUE(home.runner.runs.empty());
}

TEST(UpdateCommand, PerMachineHandsThePackageToWindowsInstaller) {
    UpdateHome home;
    const std::string programs = (home.root() / "programs").string();
    home.install_for_machine();
    ASSERT_EQ(home.run({"update", "--machine", "--if-due"}), 0) << home.err();
    EXPECT_EQ(home.out(), "updated from 1.9.16 to 1.9.17\n");
    const std::string updates = programs + "/Korvagraph/updates";
    // The fake writes one JSON array of arguments per call, so comparing the whole file also
    // proves that there was just one call.
    EXPECT_EQ(slurp(home.stand_ins() / "msi" / "requests.jsonl"),
              dump_compact(Json{"/i", updates + "/update-1.9.17.msi", "/qn", "/norestart", "REBOOT=ReallySuppress",
                                "MSIRESTARTMANAGERCONTROL=Disable", "/l*v", updates + "/install.log"}) + "\n");
    // The package is deleted once it is installed, while the feed stays in the updates folder.
    EXPECT_FALSE(fs::exists(updates + "/update-1.9.17.msi"));
    EXPECT_TRUE(fs::exists(updates + "/feed.json"));
    // Makes the fake msiexec fail. The run gets that far because the fake installs nothing, which
    // leaves the machine's version at 1.9.16.
    write_text(home.stand_ins() / "msi" / "exit-code", "1603\n");
    EXPECT_EQ(home.run({"update", "--machine"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: msiexec for 1.9.17 failed (exit code: 1603); see " + updates +
                              "/install.log\n");
    // A per-machine install removes this user's own copy.
    ASSERT_EQ(home.run({"update", "--quiet"}), 0);
    EXPECT_FALSE(fs::exists(home.folder()));
    EXPECT_FALSE(read_apps_entry_version(home.registry));
}

TEST(RollbackCommand, AnUpdateRollsBackABuildThatNeverLoaded) {
    UpdateHome home;
    const std::string first = *user_store(home.registry).read_string(product_key_path(), "Current");
    write_text(home.folder() + "/versions/2.0.0-33333333/kg_ppt_addin.dll", "build 2.0.0");
    write_text(home.folder() + "/versions/2.0.0-33333333/korvagraph-data.exe", "data program");
    // Activation is run as the installed setup, the copy that belongs to the folder holding the
    // builds.
    home.running_program = home.installed_setup();
    // Makes 2.0.0 current and the first build the previous one, which is where the rollback finds
    // its target.
    ASSERT_EQ(home.run({"activate", "2.0.0-33333333", "--quiet"}), 0) << home.err();
    auto store = user_store(home.registry);
    ASSERT_TRUE(set_apps_entry_version(home.registry, "2.0.0").ok());
    // Two starts without a loaded ribbon.
    ASSERT_TRUE(store.write_number(product_key_path(), "StartAttempts", 2).ok());
    // One run does both steps: it goes back to the first build, then compares the feed with 1.9.16
    // and not 2.0.0. Without the rollback, 1.9.17 would look older than what is installed.
    ASSERT_EQ(home.run({"update"}), 0) << home.err();
    EXPECT_EQ(home.out(), "rolled back from 2.0.0-33333333 to " + first + "; 2.0.0 is skipped\n"
                          "updated from 1.9.16 to 1.9.17\n");
    EXPECT_EQ(store.read_string(product_key_path(), "Current"), first);
    // Cleared by the rollback, so the failed build can't become the target of another one.
    EXPECT_FALSE(store.read_string(product_key_path(), "Previous"));
    EXPECT_EQ(store.read_string(product_key_path(), "Skipped"), "2.0.0");
    EXPECT_EQ(registered_dll_path(home.registry), home.folder() + "/versions/" + first + "/kg_ppt_addin.dll");
    // The version after "installed" was read before the rollback, hence 2.0.0, while the message
    // itself speaks of 1.9.16.
    EXPECT_EQ(home.last_log_line(), "2027-01-15T08:00:00Z installed 2.0.0: updated from 1.9.16 to 1.9.17");
    // A release that was rolled back is not offered again.
    UpdateOffer offer{"2.0.0", "", "", "", std::nullopt};
    // The function returns the reason not to update, or nothing when the update should go ahead.
    EXPECT_EQ(decide_update(offer, "1.9.16", {"2.0.0"}), "2.0.0 was rolled back on this PC; waiting for a newer release");
    // The installed 1.9.16 is now below the lowest version that the feed allows, and this
    // outweighs the skipped list: the rolled back release is offered after all.
    offer.min_version = "1.9.17";
    EXPECT_FALSE(decide_update(offer, "1.9.16", {"2.0.0"}));
}

TEST(UpdateLog, KeepsTheNewest200Lines) {
    SetupHome home;
    fs::create_directories(home.folder());
    std::string old;
    // Written with CRLF endings to show that the kept lines are rewritten with a plain line feed.
    for (int i = 0; i < 500; ++i) old += "line " + std::to_string(i) + "\r\n";
    write_text(home.folder() + "/update.log", old);
    append_update_log(home.system(), home.folder(), "installed 1.9.16: x");
    const std::string log = slurp(home.folder() + "/update.log");
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 200);
    EXPECT_EQ(log.find('\r'), std::string::npos);
    // The new line takes one of the 200 places, which leaves 199 for the old ones: 301 to 499.
    EXPECT_EQ(log.substr(0, 9), "line 301\n");
    // Not valid UTF-8, so the old content is dropped and the log starts over with the new line
    // alone.
    write_text(home.folder() + "/update.log", "\xFF\xFE bad");
    // A clock before 1970 is raised to zero, which gives the first second of 1970 as the time.
    home.now = -5;
    append_update_log(home.system(), home.folder(), "t");
    EXPECT_EQ(slurp(home.folder() + "/update.log"), "1970-01-01T00:00:00Z t\n");
    // A file far past what 200 lines take is no log of ours: begun afresh,
    // and not read whole (one without end would never be done).
    write_text(home.folder() + "/update.log", std::string((std::size_t{1} << 20) + 1, 'x'));
    append_update_log(home.system(), home.folder(), "t");
    EXPECT_EQ(slurp(home.folder() + "/update.log"), "1970-01-01T00:00:00Z t\n");
    fs::remove(home.folder() + "/update.log");
    // Reading this device never reaches an end and its content has no line breaks, so an append
    // without a bound on what it reads would hang here.
    fs::create_symlink("/dev/zero", home.folder() + "/update.log");
    // The device is not written: the log takes the link's place.
    append_update_log(home.system(), home.folder(), "t");
    EXPECT_FALSE(fs::is_symlink(home.folder() + "/update.log"));
    EXPECT_EQ(slurp(home.folder() + "/update.log"), "1970-01-01T00:00:00Z t\n");
}

}  // namespace
}  // namespace kg::setup::test
