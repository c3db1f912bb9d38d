// The updater against a broken or hostile update server and a hostile local
// machine, through the whole update road and the local test server: whatever
// the server sends, the update fails with its reason, runs nothing, leaves no
// download behind and keeps the old install.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "install/src/feed.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/src/update_command.h"
#include "install/src/update_lock.h"
#include "install/src/verify/minisign.h"
#include "install/tests/update_home.h"
#include "platform/process/process.h"

namespace kg::setup::test {
namespace {

// The envelope of a signed file with more around it, as text.
std::string envelope_with(std::string_view payload_name, std::string_view extra_signed, std::string_view extra_top) {
    const std::string payload = base64_encode(slurp(signed_data(payload_name)));
    const std::string signature = base64_encode(slurp(signed_data(std::string(payload_name) + ".minisig")));
    return R"({"signed":{"payload":")" + payload + R"(","signature":")" + signature + "\"" + std::string(extra_signed) +
           "}" + std::string(extra_top) + "}";
}

std::string http_reply(std::string_view status, std::string_view headers, std::string_view body) {
    return "HTTP/1.1 " + std::string(status) + "\r\n" + std::string(headers) +
           "Connection: close\r\n\r\n" + std::string(body);
}

struct RefusedCase {
    const char* name;
    std::function<void(UpdateHome&)> arrange;
    std::string message;       // the start of the failure, after the program's prefix
    std::size_t fetched = 1;   // the downloads asked for: the feed, and the setup too
};

// The update fails with the message; nothing ran or stayed behind, and the
// install is the one it was.
void expect_refused(const RefusedCase& c) {
    SCOPED_TRACE(c.name);
    UpdateHome home;
    const std::string registry_before = home.registry.save_text().value();
    c.arrange(home);
    EXPECT_EQ(home.run({"update", "--quiet"}), 1);
    const std::string prefix = "Korvagraph for PowerPoint: ";
    EXPECT_EQ(home.err().substr(0, prefix.size() + c.message.size()), prefix + c.message) << home.err();
    EXPECT_EQ(home.out(), "");
    EXPECT_TRUE(home.runner.runs.empty());
    EXPECT_EQ(home.downloader().urls.size(), c.fetched);
    EXPECT_EQ(home.last_log_line().find("2027-01-15T08:00:00Z installed 1.9.16: failed: " + c.message), 0u)
        << home.last_log_line().substr(0, 300);
    EXPECT_TRUE(download_folders(home).empty());
    EXPECT_EQ(home.registry.save_text().value(), registry_before);
    // Where a redirect pointed, nothing was fetched.
    for (const std::string& path : home.server().requests()) EXPECT_FALSE(path.starts_with("/elsewhere")) << path;
}

// What the server sends in the feed's place: a signature that is not the
// feed's own, members written twice, nesting and counts far past any feed,
// versions that name no release, and a transfer cut short.
std::string repeated(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

TEST(HostileUpdateServer, RefusesFeedsThatAreNotTheSignedRelease) {
    const std::string mismatch = "the feed's signature: the minisign signature does not match; not installed";
    const std::string ok_payload = base64_encode(slurp(signed_data("payload-ok.json")));
    const std::string ok_signature = base64_encode(slurp(signed_data("payload-ok.json.minisig")));
    const std::string other_signature = base64_encode(slurp(signed_data("payload-wrong-platform.json.minisig")));
    const auto serve = [](std::string text) { return [text](UpdateHome& h) { h.server().put("/kg/feed.json", text); }; };
    const auto signed_feed = [](const char* name) { return [name](UpdateHome& h) { h.serve_feed(name); }; };
    std::string deep = R"({"signed":{"payload":")" + ok_payload + R"(","signature":")" + ok_signature + R"("},"x":)";
    deep += std::string(10000, '[') + std::string(10000, ']') + "}";
    std::string many = "[0";
    for (int i = 1; i < 1000000; ++i) many += ",0";
    many += "]";
    std::string members;
    for (int i = 0; i < 1000000; ++i) members += (i ? ",\"m" : "\"m") + std::to_string(i) + "\":0";
    const RefusedCase cases[] = {
        {"the signature of another feed",
         serve(R"({"signed":{"payload":")" + ok_payload + R"(","signature":")" + other_signature + R"("}})"), mismatch},
        {"the feed's signature and another's",
         serve(R"({"signed":{"payload":")" + ok_payload + R"(","signature":")" + ok_signature + R"(","signature":")" +
               other_signature + R"("}})"),
         "feed is not JSON: an object names the member \"signature\" twice"},
        {"another's signature, then the feed's",
         serve(R"({"signed":{"payload":")" + ok_payload + R"(","signature":")" + other_signature +
               R"(","signature":")" + ok_signature + R"("}})"),
         "feed is not JSON: an object names the member \"signature\" twice"},
        {"two payloads under one signature",
         serve(envelope_with("payload-ok.json", R"(,"payload":")" + base64_encode(R"({"version":"9.9"})") + "\"", "")),
         "feed is not JSON: an object names the member \"payload\" twice"},
        {"two signed envelopes", serve(envelope_with("payload-ok.json", "", R"(,"signed":{})")),
         "feed is not JSON: an object names the member \"signed\" twice"},
        {"a signed payload naming its version twice", signed_feed("payload-duplicate-version.json"),
         "the feed's signed payload is not JSON: an object names the member \"version\" twice"},
        {"nested 10,000 deep", serve(deep), "feed is not JSON: JSON nesting exceeds the limit of 32 levels"},
        {"a million values beside the signed part", serve(envelope_with("payload-ok.json", "", ",\"x\":" + many)),
         "feed is not JSON: JSON holds more than 4096 values"},
        {"a million members", serve("{" + members + "}"), "feed is not JSON: JSON holds more than 4096 values"},
        {"a negative version", signed_feed("payload-version-negative.json"),
         "feed version -1.9.17 is not dotted numbers"},
        {"a version with a suffix", signed_feed("payload-version-suffixed.json"),
         "feed version 1.9.17-beta is not dotted numbers"},
        {"a version part past 32 bits", signed_feed("payload-version-past-32-bits.json"),
         "feed version 1.4294967296 is not dotted numbers"},
        // A message shows at most 64 bytes of what the feed says.
        {"a version of 100,000 digits", signed_feed("payload-version-huge-number.json"),
         "feed version " + std::string(64, '9') + "\u2026 is not dotted numbers"},
        {"dotted numbers too long for a file name", signed_feed("payload-version-too-long.json"),
         "feed version " + repeated("1.", 32) + "\u2026 is longer than 64 characters; not updating"},
        // The saved setup's name is made of the version: a path is no version.
        {"a version that leads out of the folder", signed_feed("payload-version-parent-path.json"),
         "feed version ../../../victim is not dotted numbers"},
        {"a version that is an absolute path", signed_feed("payload-version-absolute-path.json"),
         "feed version /tmp/victim is not dotted numbers"},
        {"a feed cut off mid-transfer",
         [](UpdateHome& h) {
             const std::string feed = envelope(slurp(signed_data("payload-ok.json")), slurp(signed_data("payload-ok.json.minisig")));
             h.server().put_raw("/kg/feed.json",
                                {http_reply("200 OK", "Content-Length: " + std::to_string(feed.size()) + "\r\n",
                                            feed.substr(0, feed.size() / 2))});
         },
         "download of http://127.0.0.1/kg/feed.json failed: curl: (18) "},
    };
    for (const RefusedCase& c : cases) expect_refused(c);
}

// A redirect may lead only to https: never to plain http (on this host or
// another), to a file of this machine or to another protocol, for the feed
// and for the setup alike. Nothing is fetched from where it points.
TEST(HostileUpdateServer, FollowsNoRedirectAwayFromHttps) {
    const auto redirect = [](std::string path, std::string target) {
        return [path, target](UpdateHome& h) {
            std::string to = target;
            if (const auto at = to.find("PORT"); at != std::string::npos) to.replace(at, 4, std::to_string(h.server().port()));
            h.server().put_raw(path, {http_reply("302 Found", "Location: " + to + "\r\nContent-Length: 0\r\n", "")});
            h.server().put("/elsewhere/feed.json", "never fetched");
        };
    };
    const std::string feed_failed = "download of http://127.0.0.1/kg/feed.json failed: curl: (1) ";
    const std::string setup_failed = "download of http://127.0.0.1/kg/setup-1.9.17.exe failed: curl: (1) ";
    const RefusedCase cases[] = {
        {"feed to a file of this machine", redirect("/kg/feed.json", "file:///etc/passwd"), feed_failed},
        {"feed to http on this host", redirect("/kg/feed.json", "http://127.0.0.1:PORT/elsewhere/feed.json"), feed_failed},
        {"feed to http on another name", redirect("/kg/feed.json", "http://localhost:PORT/elsewhere/feed.json"), feed_failed},
        {"feed to ftp", redirect("/kg/feed.json", "ftp://127.0.0.1:PORT/feed.json"), feed_failed},
        {"setup to http", redirect("/kg/setup-1.9.17.exe", "http://localhost:PORT/elsewhere/feed.json"), setup_failed, 2},
        {"setup to a file", redirect("/kg/setup-1.9.17.exe", "file:///bin/sh"), setup_failed, 2},
    };
    for (const RefusedCase& c : cases) expect_refused(c);
}

// A setup whose bytes are not the signed release's: cut off as the
// connection drops, or whole but with one byte changed. The part that came
// is never kept, nor checked, nor run.
TEST(HostileUpdateServer, NeverRunsATruncatedOrChangedSetup) {
    const std::string setup = slurp(signed_data("setup-1.9.17.exe"));
    const RefusedCase cases[] = {
        {"connection dropped mid-setup",
         [setup](UpdateHome& h) {
             h.server().put_raw("/kg/setup-1.9.17.exe",
                                {http_reply("200 OK", "Content-Length: " + std::to_string(setup.size()) + "\r\n",
                                            setup.substr(0, setup.size() - 10))});
         },
         "download of http://127.0.0.1/kg/setup-1.9.17.exe failed: curl: (18) ", 2},
        {"no length, cut short",
         [setup](UpdateHome& h) {
             h.server().put_raw("/kg/setup-1.9.17.exe", {http_reply("200 OK", "", setup.substr(0, setup.size() - 10))});
         },
         "the download does not match the feed's sha256; not installed", 2},
        {"announced past the setup's bound",
         [](UpdateHome& h) {
             h.server().put_raw("/kg/setup-1.9.17.exe",
                                {http_reply("200 OK", "Content-Length: " + std::to_string(kMaxSetupDownloadBytes + 1) + "\r\n",
                                            "#!/bin/sh\n")});
         },
         "download of http://127.0.0.1/kg/setup-1.9.17.exe failed: curl: (63) Maximum file size exceeded", 2},
        {"more than the release",
         [setup](UpdateHome& h) { h.server().put("/kg/setup-1.9.17.exe", setup + "\nrm -rf \"$HOME\"\n"); },
         "the download does not match the feed's sha256; not installed", 2},
    };
    for (const RefusedCase& c : cases) expect_refused(c);
}

// A server that sends a byte now and then and never ends: the transfer is
// cut at the updater's time bound (120 seconds for every download; the test
// sets a second in its place, so it need not wait two minutes).
TEST(HostileUpdateServer, CutsATransferThatNeverEndsAtTheTimeBound) {
    const auto trickle = [](std::string path) {
        return [path](UpdateHome& h) {
            h.downloader().time_limit = {{path, 1L}};
            h.server().put_raw(path, {http_reply("200 OK", "Content-Length: 1000000\r\n", "{"), true});
        };
    };
    const RefusedCase cases[] = {
        {"the feed", trickle("/kg/feed.json"), "download of http://127.0.0.1/kg/feed.json failed: curl: (28) "},
        {"the setup", trickle("/kg/setup-1.9.17.exe"),
         "download of http://127.0.0.1/kg/setup-1.9.17.exe failed: curl: (28) ", 2},
    };
    for (const RefusedCase& c : cases) expect_refused(c);

    // The bounds the updater asks of each download: the time, and the size
    // of a feed and of a setup.
    UpdateHome home;
    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    ASSERT_EQ(home.downloader().requests.size(), 2u);
    for (const platform::DownloadRequest& request : home.downloader().requests) {
        EXPECT_EQ(request.max_seconds, 120);
        EXPECT_TRUE(request.redirects_https_only);
    }
    EXPECT_EQ(home.downloader().requests[0].max_bytes, kFeedLimits.max_bytes);
    EXPECT_EQ(home.downloader().requests[1].max_bytes, kMaxSetupDownloadBytes);
}

// A feed offering an older release, the same one, or one the installed
// version cannot be compared with is no update: nothing beyond the feed is
// fetched and nothing runs.
TEST(HostileUpdateServer, NeverDowngradesOrReinstalls) {
    const struct {
        const char* installed;
        const char* message;
    } cases[] = {
        {"1.9.18", "up to date (1.9.18; the feed offers 1.9.17)"},
        {"1.10", "up to date (1.10; the feed offers 1.9.17)"},
        {"1.9.17", "up to date (1.9.17; the feed offers 1.9.17)"},
        {"1.9.17.0", "up to date (1.9.17.0; the feed offers 1.9.17)"},
        {"-1", "up to date (-1; the feed offers 1.9.17)"},
        {"99999999999", "up to date (99999999999; the feed offers 1.9.17)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.installed);
        UpdateHome home;
        ASSERT_TRUE(set_apps_entry_version(home.registry, c.installed).ok());
        ASSERT_EQ(home.run({"update"}), 0) << home.err();
        EXPECT_EQ(home.out(), std::string(c.message) + "\n");
        EXPECT_EQ(home.downloader().urls.size(), 1u);
        EXPECT_TRUE(home.runner.runs.empty());
        EXPECT_TRUE(download_folders(home).empty());
    }
}

// Two update runs at once (the add-in's check and the scheduled task) would
// each run a new setup over the same install: the second fails at once, runs
// and fetches nothing and leaves the four-hour window where it was; once the
// first has ended, the next run goes ahead.
TEST(UpdateLock, ASecondUpdateWhileOneRunsIsRefused) {
    UpdateHome home;
    auto store = user_store(home.registry);
    ASSERT_TRUE(store.write_string(product_key_path(), "LastCheck", "5").ok());
    std::ostringstream second_out, second_err;
    System second = home.system();
    std::vector<int> statuses;
    std::size_t fetched_during = 0;
    bool inside = false;  // a second run let through would run its setup here again
    home.runner.while_running = [&] {
        if (std::exchange(inside, true)) return;
        const std::size_t before = home.downloader().urls.size();
        System other{second.registry, second.tasks, second.msi, second.signer, second.downloader, second.runner,
                     second.launcher, second_out, second_err, second.env, second.process_names, second.clock,
                     second.temp_folder, 4343, second.running_program, second.settings, second.carried_addin,
                     second.carried_mcp, second.carried_data_sheet};
        statuses.push_back(run_setup(other, {"update", "--quiet", "--if-due"}));
        statuses.push_back(run_setup(other, {"update", "--quiet", "--now"}));
        fetched_during = home.downloader().urls.size() - before;
    };
    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    EXPECT_EQ(statuses, (std::vector<int>{1, 1}));
    const std::string refused = "Korvagraph for PowerPoint: another update of Korvagraph for PowerPoint is running; "
                                "not updating\n";
    EXPECT_EQ(second_err.str(), refused + refused);
    EXPECT_EQ(fetched_during, 0u);
    EXPECT_EQ(home.runner.runs.size(), 1u);
    EXPECT_EQ(store.read_string(product_key_path(), "LastCheck"), "5");

    home.runner.while_running = nullptr;
    EXPECT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    EXPECT_EQ(home.runner.runs.size(), 2u);
}

// Per machine the runs share one download folder, which each begins by
// wiping: while another run holds the lock, an update leaves that folder (and
// the package another run is handing to Windows Installer) alone. A link
// planted in the lock's place is refused, never followed.
TEST(UpdateLock, StopsAPerMachineUpdateWhileAnotherHoldsIt) {
    UpdateHome home;
    const std::string folder = home.install_for_machine();
    write_text(folder + "/updates/update-1.9.17.msi", "another run's package");
    {
        auto held = take_update_lock(folder);
        ASSERT_TRUE(held.ok()) << held.error().message;
        EXPECT_EQ(home.run({"update", "--machine", "--quiet"}), 1);
        EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: another update of Korvagraph for PowerPoint is running; "
                              "not updating\n");
        EXPECT_EQ(slurp(folder + "/updates/update-1.9.17.msi"), "another run's package");
        EXPECT_TRUE(home.downloader().urls.empty());
    }
    fs::remove(folder + "/update.lock");
    const fs::path victim = home.root() / "victim.txt";
    write_text(victim, "kept");
    fs::create_symlink(victim, folder + "/update.lock");
    EXPECT_EQ(home.run({"update", "--machine", "--quiet"}), 1);
    EXPECT_EQ(home.err().find("Korvagraph for PowerPoint: " + folder + "/update.lock: "), 0u) << home.err();
    EXPECT_EQ(slurp(victim), "kept");
    EXPECT_TRUE(fs::exists(folder + "/updates/update-1.9.17.msi"));
    // Once the lock is free the update goes ahead.
    fs::remove(folder + "/update.lock");
    EXPECT_EQ(home.run({"update", "--machine", "--quiet"}), 0) << home.err();
    EXPECT_FALSE(fs::exists(folder + "/updates/update-1.9.17.msi"));
}

// The lock file a killed run leaves behind holds no lock (the system let it
// go with the process): the next update goes ahead.
TEST(UpdateLock, ALockFileLeftByAKilledRunDoesNotBlock) {
    UpdateHome home;
    write_text(home.folder() + "/update.lock", "");
    EXPECT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    EXPECT_EQ(home.runner.runs.size(), 1u);
}

// The same between two processes, the second the built program: it refuses,
// and leaves the registry file that the first run and its new setup share
// as it found it (a run that changed nothing writes nothing back).
TEST(UpdateLock, ASecondProgramRunIsRefusedAndLeavesTheRegistryFile) {
    UpdateHome home;
    const std::string file = home.program_registry_file();
    home.keep_registry_in(file);
    std::optional<platform::ProgramRun> second;
    ino_t inode_before = 0, inode_after = 0;
    home.runner.while_running = [&] {
        struct stat info{};
        if (::stat(file.c_str(), &info) == 0) inode_before = info.st_ino;
        platform::RunLimits limits;
        limits.environment = home.program_environment();
        auto ran = platform::run_program_limited(
            {KG_SETUP_PROGRAM, {"update", "--quiet", "--feed", "http://127.0.0.1:1/kg/feed.json"}, {}, 0}, limits);
        if (ran.ok()) second = *ran;
        if (::stat(file.c_str(), &info) == 0) inode_after = info.st_ino;
    };
    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->exit_code, 1u);
    EXPECT_EQ(second->err, "Korvagraph for PowerPoint: another update of Korvagraph for PowerPoint is running; "
                           "not updating\n");
    EXPECT_NE(inode_before, 0u);
    EXPECT_EQ(inode_after, inode_before);
}

// The new setup an update runs installs into the install its parent holds
// the lock of: the update lends it the lock, and the built setup goes on
// under it. Not lent, the new setup finds the lock taken and fails, as any
// run beside another does.
TEST(UpdateLock, TheNewSetupGoesOnUnderTheLockItsUpdateLends) {
    for (const bool lent : {true, false}) {
        UpdateHome home;
        home.keep_registry_in(home.program_registry_file());
        home.runner.pass_through = true;
        home.runner.substitute_program = KG_SETUP_PROGRAM;
        home.runner.environment = home.program_environment();
        const std::string stand_ins = fs::path(home.program_registry_file()).parent_path().string();
        auto held = take_install_lock(stand_ins, {InstallScope::User, "updating"});
        ASSERT_TRUE(held.ok()) << held.error().message;
        if (lent) home.system().lend_lock = [&](bool now) { held->lend(now); };
        const int status = home.run({"update", "--quiet"});
        if (lent) {
            EXPECT_EQ(status, 0) << home.err() << home.runner.output.second;
            EXPECT_EQ(slurp(home.installed_setup()), slurp(KG_SETUP_PROGRAM));
            EXPECT_EQ(home.last_log_line(), "2027-01-15T08:00:00Z installed 1.9.16: updated from 1.9.16 to 1.9.17");
        } else {
            EXPECT_EQ(status, 1);
            EXPECT_EQ(home.runner.output.second, "Korvagraph for PowerPoint: another setup of Korvagraph for "
                                                 "PowerPoint is running for this user; not installing\n");
            EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: the setup of 1.9.17 failed (exit code: 1)\n");
        }
        // The lock is this run's again once the new setup has ended, and
        // passes to no program started after.
        const auto again = platform::run_program_limited({KG_SETUP_PROGRAM, {"install", "--quiet"}, {}, 0},
                                                          {home.program_environment(), 0, nullptr});
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(again->exit_code, 1u) << lent;
    }
}

// The per-machine download folder is made afresh for this account alone,
// whatever the file mode mask, and a folder someone left in its place (open
// to all, with a link where the feed goes) is wiped, never written through.
TEST(HostileLocalMachine, PerMachineDownloadsGoToAFolderOnlyThisAccountCanEnter) {
    UpdateHome home;
    const fs::path updates = home.install_for_machine() + "/updates";
    fs::create_directories(updates);
    fs::permissions(updates, fs::perms::all);
    const fs::path victim = home.root() / "victim.txt";
    write_text(victim, "kept");
    fs::create_symlink(victim, updates / "feed.json");

    const mode_t mask = ::umask(0);
    const int status = home.run({"update", "--machine", "--quiet"});
    ::umask(mask);
    ASSERT_EQ(status, 0) << home.err();
    EXPECT_EQ(slurp(victim), "kept");
    struct stat info{};
    ASSERT_EQ(::lstat(updates.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::geteuid());
    EXPECT_EQ(info.st_mode & 07777, 0700u);
    EXPECT_FALSE(fs::is_symlink(updates / "feed.json"));
}

// A link planted in the update log's place, pointing out of the install: the
// log takes the link's place, and the file it named is neither read into
// the log nor written.
TEST(HostileLocalMachine, TheUpdateLogIsNeverWrittenThroughALink) {
    UpdateHome home;
    const fs::path victim = home.root() / "victim.txt";
    write_text(victim, "the user's own file\n");
    fs::create_symlink(victim, home.folder() + "/update.log");
    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err();
    EXPECT_EQ(slurp(victim), "the user's own file\n");
    EXPECT_FALSE(fs::is_symlink(home.folder() + "/update.log"));
    EXPECT_EQ(slurp(home.folder() + "/update.log").find("the user's own file"), std::string::npos);
    EXPECT_NE(home.last_log_line().find("updated from 1.9.16 to 1.9.17"), std::string::npos) << home.last_log_line();
}

// The private download folder is made only in a temporary folder where no
// other account can rename or remove it (and swap the checked setup for
// another before it runs): one others may write is refused unless it is
// sticky, as is one that belongs to another account.
TEST(HostileLocalMachine, RefusesATemporaryFolderOthersMayRearrange) {
    const char* taken = ": others may replace what is in the temporary folder; not updating";
    const struct {
        const char* name;
        fs::perms mode;
        int owner;  // -1: this account
        const char* refusal;
    } cases[] = {
        {"open to all", fs::perms::all, -1, taken},
        {"open to the group", fs::perms::owner_all | fs::perms::group_all, -1, taken},
        {"open to all and sticky", fs::perms::all | fs::perms::sticky_bit, -1, nullptr},
        {"another account's", fs::perms::owner_all, 4711, ": the temporary folder belongs to another user; not updating"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateHome home;
        const fs::path tmp = home.root() / "tmp";
        fs::permissions(tmp, c.mode);
        // Only an administrator can give a folder away; elsewhere that case
        // cannot be made.
        if (c.owner >= 0 && ::chown(tmp.c_str(), static_cast<uid_t>(c.owner), static_cast<gid_t>(-1)) != 0) continue;
        const int status = home.run({"update", "--quiet"});
        (void)::chown(tmp.c_str(), ::geteuid(), static_cast<gid_t>(-1));
        if (!c.refusal) {
            EXPECT_EQ(status, 0) << home.err();
            EXPECT_EQ(home.runner.runs.size(), 1u);
            continue;
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: " + tmp.string() + c.refusal + "\n");
        EXPECT_TRUE(home.downloader().urls.empty());
        EXPECT_TRUE(home.runner.runs.empty());
        EXPECT_TRUE(download_folders(home).empty());
    }
}

// The new setup cut off in the middle of its install (here: killed as it
// writes a file past the size its process may write): the update fails with
// the setup's exit, and the install it began from still works, its build
// registered and whole, its setup copy whole; the next update installs.
TEST(HostileLocalMachine, AnInstallCutOffMidwayLeavesTheOldInstallWorking) {
    UpdateHome home;
    home.keep_registry_in(home.program_registry_file());
    home.runner.pass_through = true;
    home.runner.substitute_program = "/bin/sh";
    // 1 MiB: the carried images fit, the program's own copy does not.
    home.runner.substitute_args =
        std::vector<std::string>{"-c", "ulimit -c 0; ulimit -f 2048; exec \"$0\" /S", KG_SETUP_PROGRAM};
    home.runner.environment = home.program_environment();
    ASSERT_GT(fs::file_size(KG_SETUP_PROGRAM), std::uintmax_t{2} << 20);
    const std::string registry_before = home.registry.save_text().value();
    const auto dll = registered_dll_path(home.registry);
    ASSERT_TRUE(dll);
    const std::string dll_bytes = slurp(*dll);
    const std::string setup_bytes = slurp(home.installed_setup());

    EXPECT_EQ(home.run({"update", "--quiet"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: the setup of 1.9.17 failed (exit code: 153)\n");
    EXPECT_EQ(home.registry.save_text().value(), registry_before);
    EXPECT_EQ(slurp(*dll), dll_bytes);
    EXPECT_EQ(slurp(home.installed_setup()), setup_bytes);
    EXPECT_TRUE(download_folders(home).empty());

    home.runner.substitute_args = std::nullopt;
    home.runner.substitute_program = KG_SETUP_PROGRAM;
    ASSERT_EQ(home.run({"update", "--quiet"}), 0) << home.err() << home.runner.output.second;
    EXPECT_EQ(slurp(home.installed_setup()), slurp(KG_SETUP_PROGRAM));
}

}  // namespace
}  // namespace kg::setup::test
