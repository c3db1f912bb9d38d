/*
 * Runs the setup program's commands as a user would and checks the exit status, the printed text,
 * the registry and the files they leave. Each test builds a SetupHome, calls run() with the
 * arguments and then reads out() and err() for that run. Most tests install quietly first, because
 * repair, uninstall and activate act on an existing install. Faults are arranged as denied
 * registry keys or as files and folders placed in the way, and a registry snapshot taken before
 * the failing run shows whether everything was put back. The first test calls the command line
 * parser directly.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "install/src/locations.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/tests/setup_home.h"

namespace kg::setup::test {
namespace {

using platform::Hive;

// Gives nullopt when the value is absent, which lets a test tell a missing Previous from an empty
// one.
std::optional<std::string> product_value(SetupHome& home, std::string_view name) {
    return user_store(home.registry).read_string(product_key_path(), name);
}

// The release, a dash and the first 8 hex digits of the library's hash. It is worked out from the
// image set at the time of the call, so tests save the tag before they change the image.
std::string build_tag(const SetupHome& home) { return "1.9.16-" + sha256_hex(home.addin_image).substr(0, 8); }

TEST(CommandLine, ParsesOptionsAnywhereAndRefusesTheFirstBadArgument) {
    // One extra word after the command is accepted, and a second is refused by name. Of several
    // bad arguments the first is reported, so --frobnicate hides the wrong client after it. Letter
    // case counts for "/S", which is an option, while "/s" is read as a command.
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: parses
        // Compared only for rows that parse; the failing rows leave it empty.
        std::string command;
    } cases[] = {
        {{}, "", "install"},
        {{"--quiet"}, "", "install"},
        {{"install", "extra"}, "", "install"},
        {{"install", "a", "b"}, "unknown argument b", ""},
        {{"--"}, "unknown argument --", ""},
        {{"--frobnicate", "--client", "nope"}, "unknown argument --frobnicate", ""},
        {{"-x"}, "", "-x"},
        {{"/S"}, "", "install"},
        {{"/s"}, "", "/s"},
        {{"status", "--client"}, "--client takes claude-desktop, claude-code, codex, cursor, opencode or antigravity", ""},
        {{"status", "--client", "foo"}, "--client takes claude-desktop, claude-code, codex, cursor, opencode or antigravity", ""},
        {{"register-mcp", "--client", "Claude-Desktop"}, "", "register-mcp"},
        {{"update", "--feed", "--quiet"}, "", "update"},
    };
    for (const Case& c : cases) {
        auto parsed = parse_command_line(c.args);
        if (c.error.empty()) {
            // An ASSERT leaves the whole test, so the first row that parses the wrong way ends the
            // run through the table and later rows go unchecked.
            ASSERT_TRUE(parsed.ok()) << c.args.size();
            EXPECT_EQ(parsed->command, c.command);
        } else {
            ASSERT_FALSE(parsed.ok()) << c.error;
            EXPECT_EQ(parsed.error().message, c.error);
        }
    }
    // --feed takes the next word whatever it looks like, so "--quiet" becomes the feed and the
    // quiet option stays off.
    auto feed = parse_command_line({"update", "--feed", "--quiet"});
    EXPECT_EQ(feed->feed, "--quiet");
    EXPECT_FALSE(feed->quiet);
    // As the last word, --feed still parses and leaves the feed unset, whereas --client without a
    // value is an error.
    EXPECT_FALSE(parse_command_line({"update", "--feed"})->feed);
    // The client is kept as an index into the known names, matched without regard to case;
    // claude-desktop is the first, hence 0.
    EXPECT_EQ(parse_command_line({"--client", "Claude-Desktop"})->client, 0);
    // "/S", the silent install an update asks of the new setup, is --quiet.
    EXPECT_TRUE(parse_command_line({"/S"})->quiet);
    EXPECT_TRUE(parse_command_line({"uninstall", "/S"})->quiet);
    EXPECT_FALSE(parse_command_line({"/s"})->quiet);
}

TEST(CommandLine, ReportsFailuresOnStandardErrorWithStatusOne) {
    SetupHome home;
    // Command names are case-sensitive: "Install" is unknown, though close enough for the message
    // to suggest real commands.
    EXPECT_EQ(home.run({"Install"}), 1);
    EXPECT_EQ(home.err(),
              "Korvagraph for PowerPoint: unknown command Install; nearest: install, uninstall; use install, activate, "
              "repair, uninstall, update, status, version, register-mcp or unregister-mcp\n");
    // An empty command resembles nothing, so the message goes from the blank name straight to the
    // list, without a "nearest" part.
    EXPECT_EQ(home.run({""}), 1);
    EXPECT_NE(home.err().find("unknown command ; use"), std::string::npos);
    // version prints its line even with --quiet, unlike status, which prints nothing then.
    EXPECT_EQ(home.run({"version", "--quiet"}), 0);
    EXPECT_EQ(home.out(), "1.9.16\n");
    // machine-task is recognised although the list of commands above leaves it out. The missing
    // verb shows as the blank before the colon.
    EXPECT_EQ(home.run({"machine-task"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: machine-task : use create or delete\n");
    EXPECT_EQ(home.run({"activate"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: activate needs the build folder under versions\\\n");
    home.env.erase("LOCALAPPDATA");
    EXPECT_EQ(home.run({"status"}), 0);  // the user's data folder stands in
    // With the second source of the data folder gone too, status has nowhere to look and fails,
    // naming the first variable.
    home.env.erase("HOME");
    EXPECT_EQ(home.run({"status"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: LOCALAPPDATA is not set\n");
}

// A build folder whose library differs from the carried one (a damaged
// copy) gets the carried library as a new file: a PowerPoint that has the
// old one loaded keeps reading its bytes instead of a half-written file.
TEST(InstallCommand, ALoadedLibraryIsReplacedNotWrittenOver) {
    SetupHome home;
    const std::string dll = home.folder() + "/versions/" + build_tag(home) + "/kg_ppt_addin.dll";
    // The damaged copy has to lie under the tag of the carried image, so that the install meets it
    // in the very folder it is about to fill.
    write_text(dll, "a damaged copy of the build");
    // Opened before the install and read only after it. An open file keeps its old content when
    // another file takes over its name, but would show the new bytes if it were written in place.
    std::ifstream loaded(dll, std::ios::binary);
    ASSERT_EQ(home.run({}), 0) << home.err();
    EXPECT_EQ(slurp(dll), home.addin_image);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(loaded), {}), "a damaged copy of the build");
}

TEST(InstallCommand, RegistersTheCarriedBuildAndReportsIt) {
    SetupHome home;
    // No arguments at all means install.
    ASSERT_EQ(home.run({}), 0) << home.err();
    const std::string tag = build_tag(home);
    const std::string dll = home.folder() + "/versions/" + tag + "/kg_ppt_addin.dll";
    EXPECT_EQ(slurp(dll), home.addin_image);
    // The add-in finds the data-sheet program beside itself.
    EXPECT_EQ(slurp(home.folder() + "/versions/" + tag + "/korvagraph-data.exe"), home.data_sheet_image);
    EXPECT_EQ(slurp(home.installed_setup()), "the setup program's own bytes");
    EXPECT_EQ(slurp(home.folder() + "/kg-pptx-mcp.exe"), home.mcp_image);
    EXPECT_EQ(product_value(home, "Current"), tag);
    // Nothing was registered before, so activate_build has no outgoing tag to record.
    EXPECT_FALSE(product_value(home, "Previous"));
    EXPECT_EQ(user_store(home.registry).read_number(product_key_path(), "StartAttempts"), 0u);
    EXPECT_EQ(registered_dll_path(home.registry), dll);
    EXPECT_EQ(read_load_behavior(home.registry), 3u);
    EXPECT_EQ(read_apps_entry_version(home.registry), "1.9.16");
    // The program path stands in quotes, so that a space in the folder name does not split the
    // command.
    EXPECT_EQ(read_registry_text(home.registry, Hive::CurrentUser, apps_entry_key(), "QuietUninstallString"),
              "\"" + home.installed_setup() + "\" uninstall --quiet");
    const std::string task = slurp(home.task_file());
    ASSERT_GE(task.size(), 2u);
    // FF FE is the byte order mark of UTF-16 little-endian, the encoding in which the task
    // document is written.
    EXPECT_EQ(task.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(home.out(), "Korvagraph for PowerPoint 1.9.16 installed for this user in " + home.folder() +
                              "\n  MCP server for AI agents: " + home.folder() + "/kg-pptx-mcp.exe" +
                              "\n  add it to Claude Desktop, Cursor and Claude Code with: \"" + home.installed_setup() +
                              "\" register-mcp\n");
    // The temporary task document is gone.
    EXPECT_FALSE(fs::exists(home.root() / "tmp" / "kg-pptx-task-4242.xml"));
}

TEST(InstallCommand, AgainWritesNothingNewAndKeepsThePreviousBuild) {
    SetupHome home;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    EXPECT_EQ(home.out(), "");
    const std::string first = build_tag(home);
    // The expected tag is hashed from addin_image and the install carries carried_addin, so both
    // have to change together; otherwise build_tag would name a folder that the install did not
    // make.
    home.addin_image = "add-in library image of a newer build";
    home.system().carried_addin = home.addin_image;
    // A running PowerPoint does not stop the install; it only adds the note about the next start
    // that is checked below.
    home.processes = {"bash", "POWERPNT.EXE"};
    ASSERT_EQ(home.run({}), 0) << home.err();
    const std::string second = build_tag(home);
    EXPECT_EQ(product_value(home, "Current"), second);
    EXPECT_EQ(product_value(home, "Previous"), first);
    // The build just replaced stays on disk, since a rollback needs its library.
    EXPECT_TRUE(fs::exists(home.folder() + "/versions/" + first));
    EXPECT_NE(home.out().find("PowerPoint is open: the add-in loads the next time PowerPoint starts.\n"),
              std::string::npos);
    // A third build prunes the first one.
    home.addin_image = "add-in library image of a third build";
    home.system().carried_addin = home.addin_image;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    // Only the current and the previous build are kept: after builds one, two and three, the
    // folders of two and three remain.
    EXPECT_FALSE(fs::exists(home.folder() + "/versions/" + first));
    EXPECT_TRUE(fs::exists(home.folder() + "/versions/" + second));
}

// A run ended part way (killed while it copied) leaves the copies it kept to
// put files back, each as large as the file, the temporary files it wrote
// through and the task document it handed to the task tool; the next install
// removes those of runs no longer running, and never one of a run going on
// beside it.
TEST(InstallCommand, RemovesTheCopiesOfARunEndedPartWay) {
    SetupHome home;
    // The first install creates the folders and files beside which the leftovers are placed. The
    // second carries the same build, so the tag in the names stays valid.
    ASSERT_EQ(home.run({"--quiet"}), 0) << home.err();
    const std::string ended = "99999999";  // past any process id the system hands out
    // The test's own process is certain to exist while the test runs, so its id stands for a run
    // still going on.
    const std::string running = std::to_string(::getpid());
    // Below the install folder, and the task documents in the temporary folder.
    const std::string tmp = "../../../tmp/";
    // Each name holds the ended id in one of the forms a run writes: a kept copy, a temporary file
    // with a random part, or a task document.
    const std::vector<std::string> left{"setup.exe.rollback-" + ended,
                                        ".setup.exe.rollback-" + ended + ".0123456789abcdef.tmp",
                                        ".setup.exe.run-" + ended + ".0123456789abcdef.tmp",
                                        "versions/" + build_tag(home) + "/.kg_ppt_addin.dll.run-" + ended + ".0123456789abcdef.tmp",
                                        "kg-pptx-mcp.exe.rollback-" + ended,
                                        tmp + "kg-pptx-task-" + ended + ".xml"};
    // These differ from the names above in one respect each: the id belongs to a live process, or
    // more text such as "-notes" or ".txt" follows it. A looser match on the name would delete
    // them.
    const std::vector<std::string> kept{"setup.exe.rollback-" + running, "setup.exe.rollback-" + ended + "-notes",
                                        ".setup.exe.run-" + running + ".0123456789abcdef.tmp",
                                        "kg-pptx-mcp.exe.rollback-" + ended + ".txt",
                                        tmp + "kg-pptx-task-" + running + ".xml"};
    for (const auto* names : {&left, &kept})
        for (const std::string& name : *names) write_text(home.folder() + "/" + name, "a kept copy");
    ASSERT_EQ(home.run({"--quiet"}), 0) << home.err();
    for (const std::string& name : left) EXPECT_FALSE(fs::exists(home.folder() + "/" + name)) << name;
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(home.folder() + "/" + name)) << name;
}

// The task document goes to the temporary folder under a name known ahead:
// a link planted there is replaced, and the file it named is not written.
TEST(InstallCommand, NeverWritesTheTaskDocumentThroughALink) {
    SetupHome home;
    const fs::path victim = home.root() / "victim.txt";
    write_text(victim, "the user's own file");
    // Same name as the task document that the install test expects to be gone afterwards. Opening
    // it for writing without care would follow the link and overwrite the victim.
    fs::create_symlink(victim, home.root() / "tmp" / "kg-pptx-task-4242.xml");
    ASSERT_EQ(home.run({"--quiet"}), 0) << home.err();
    EXPECT_EQ(slurp(victim), "the user's own file");
    // Replacing the link must not cost the task itself, which is still created.
    EXPECT_TRUE(fs::exists(home.task_file()));
}

TEST(InstallCommand, ReportsARefusedUpdateTaskAndStillInstalls) {
    SetupHome home;
    // The first line selects what the task tool refuses, "logon" for sign-in triggers or "all" for
    // everything; the rest is the error it prints.
    write_text(home.stand_ins() / "tasks" / "refuse", "logon\nERROR: sign-in triggers are refused here.\n");
    ASSERT_EQ(home.run({}), 0);
    EXPECT_NE(home.out().find("\n  updates are checked daily (this PC refused a check at sign-in)\n"), std::string::npos);
    // Searches the UTF-16 text for "<LogonTr". Every letter takes two bytes, so 8 letters make 16,
    // the last zero being the literal's own terminator. The length is given because a plain C
    // string would end at the first zero.
    EXPECT_EQ(slurp(home.task_file()).find(std::string("<\0L\0o\0g\0o\0n\0T\0r", 16)), std::string::npos);
    // Even with no task at all the install succeeds with status 0 and passes the tool's error on
    // in its report.
    write_text(home.stand_ins() / "tasks" / "refuse", "all\nERROR: Access is denied.\n");
    ASSERT_EQ(home.run({}), 0);
    EXPECT_NE(home.out().find("\n  no automatic updates: could not create the update task: ERROR: Access is denied.\n"),
              std::string::npos);
}

// A fault at any step of an install leaves the registry and the files as
// they were before it.
TEST(InstallCommand, AFaultAtAnyStepRollsBackToTheInstallBefore) {
    struct Fault {
        const char* name;
        // Runs after the older build is installed and before the newer one, so it can rely on the
        // older build's files and keys being there.
        std::function<void(SetupHome&)> arrange;
        std::string message;
    };
    // Each fault stops the install at a different step. The messages are fragments because the
    // full text holds paths and tags that vary with the test folder.
    const Fault faults[] = {
        {"build folder",
         [](SetupHome& h) {
             // A plain file takes the name of the new build's folder, so the folder cannot be
             // made. The text hashed here has to equal the newer image set in the loop below, or
             // the file would block nothing.
             write_text(h.folder() + "/versions/1.9.16-" + sha256_hex("add-in library image of release 1.9.16").substr(0, 8),
                        "a file");
         },
         "/versions/1.9.16-"},
        {"registration",
         [](SetupHome& h) { h.registry.deny_write(Hive::CurrentUser, "Software\\Classes\\Korvagraph.XlAddin"); },
         "registering 1.9.16-"},
        {"Apps entry", [](SetupHome& h) { h.registry.deny_write(Hive::CurrentUser, apps_entry_key()); },
         "adding the Apps entry: Access is denied. (os error 5)"},
        {"MCP server",
         [](SetupHome& h) {
             // A folder in its place that cannot be renamed aside either.
             fs::remove(h.folder() + "/kg-pptx-mcp.exe");
             fs::create_directories(h.folder() + "/kg-pptx-mcp.exe");
             // The file inside keeps this folder from being empty, and a folder cannot be renamed
             // onto one that is not empty.
             write_text(h.folder() + "/kg-pptx-mcp.old-4242.exe/held", "");
         },
         "/kg-pptx-mcp.exe' is not a regular file; nothing was written"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // A new home for each fault, so that denied keys and planted files do not carry over to
        // the next one.
        SetupHome home;
        // An older build is installed and registered.
        home.addin_image = "add-in library image of release 1.9.15";
        home.system().carried_addin = home.addin_image;
        ASSERT_EQ(home.run({"--quiet"}), 0);
        const std::string older = build_tag(home);
        fault.arrange(home);
        // Taken after the fault is arranged and just before the failing run, as text of the whole
        // registry, so a single value left changed or missing shows up.
        const std::string registry_before = home.registry.save_text().value();
        home.addin_image = "add-in library image of release 1.9.16";
        home.system().carried_addin = home.addin_image;
        EXPECT_EQ(home.run({"--quiet"}), 1);
        EXPECT_NE(home.err().find(fault.message), std::string::npos) << home.err();
        EXPECT_EQ(home.registry.save_text().value(), registry_before);
        // Looks for the library rather than the folder, because in the first case the planted file
        // keeps the folder's name.
        EXPECT_FALSE(fs::exists(home.folder() + "/versions/" + build_tag(home) + "/kg_ppt_addin.dll"));
        EXPECT_EQ(slurp(home.folder() + "/versions/" + older + "/kg_ppt_addin.dll"),
                  "add-in library image of release 1.9.15");
        // The copies the rollback kept of the files it could put back are gone.
        for (const auto& entry : fs::recursive_directory_iterator(home.folder()))
            EXPECT_EQ(entry.path().filename().string().find(".rollback-"), std::string::npos) << entry.path();
    }
    // On a clean profile a failed install leaves no folder behind.
    SetupHome home;
    // No older install exists here, so putting things back means removing everything, including
    // the install folder itself and the update task.
    home.registry.deny_write(Hive::CurrentUser, apps_entry_key());
    EXPECT_EQ(home.run({}), 1);
    EXPECT_FALSE(fs::exists(home.folder()));
    EXPECT_FALSE(fs::exists(home.task_file()));
}

TEST(ActivateCommand, SwitchesToABuildFolderFromTheInstalledSetupOnly) {
    SetupHome home;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    const std::string first = build_tag(home);
    // The program running by default is not the installed setup, so activate refuses before it
    // looks for the build.
    EXPECT_EQ(home.run({"activate", "2.0.0"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: activate runs from the installed " + home.installed_setup() + "\n");
    home.running_program = home.installed_setup();
    // A bare slash names no folder, which is a different error from giving no argument at all.
    EXPECT_EQ(home.run({"activate", "/"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: activate needs a build folder\n");
    // Only the library at first: check_build_folder must refuse the folder until the data program
    // is beside it.
    write_text(home.folder() + "/versions/2.0.0/kg_ppt_addin.dll", "build 2.0.0");
    EXPECT_EQ(home.run({"activate", home.folder() + "/versions/2.0.0"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: " + home.folder() +
                              "/versions/2.0.0 has no korvagraph-data.exe; not activated\n");
    write_text(home.folder() + "/versions/2.0.0/korvagraph-data.exe", "data program");
    // A bare tag is enough here, while the call above gave the full path; both lead to the same
    // folder under versions.
    ASSERT_EQ(home.run({"activate", "2.0.0"}), 0) << home.err();
    // The first 42 characters reach up to the space after "installed" and leave out the part that
    // depends on the folder.
    EXPECT_EQ(home.out().substr(0, 42), "Korvagraph for PowerPoint 2.0.0 installed ");
    EXPECT_EQ(product_value(home, "Current"), "2.0.0");
    // The refused attempts before changed nothing, so the outgoing build is still the first one.
    EXPECT_EQ(product_value(home, "Previous"), first);
}

TEST(StatusCommand, DescribesTheInstallOneFactALine) {
    SetupHome home;
    const std::string tag = build_tag(home);
    // status reports the configured feed, not the one given with --feed. Before an install, each
    // fact still has its line, with "none" or "no".
    ASSERT_EQ(home.run({"status", "--feed", "https://elsewhere.example/feed.json"}), 0);
    EXPECT_EQ(home.out(), "Korvagraph for PowerPoint (Korvagraph.PptAddin, " + std::string(ppt_class_id) + ")\n" +
                              "install folder: " + home.folder() + "\n" +
                              "registered file: none\nLoadBehavior: none\nApps entry: no\nupdate task: no\n" +
                              "update feed: http://127.0.0.1/kg/feed.json\nMCP server: none\ncarried build: " + tag +
                              "\n");
    ASSERT_EQ(home.run({"--quiet"}), 0);
    const std::string dll = home.folder() + "/versions/" + tag + "/kg_ppt_addin.dll";
    ASSERT_EQ(home.run({"status"}), 0);
    // Found as one piece, so the order of these lines is checked along with their text.
    EXPECT_NE(home.out().find("registered file: " + dll + " (present)\nLoadBehavior: 3\nApps entry: release 1.9.16\n"
                              "update task: yes\n"),
              std::string::npos);
    EXPECT_NE(home.out().find("build: " + home.folder() + "/versions/" + tag + "\nMCP server: " + home.folder() +
                              "/kg-pptx-mcp.exe\n"),
              std::string::npos);
    // Only the file goes and the registration stays, so status can name the path and mark it as
    // missing. This still counts as a successful status run.
    fs::remove(dll);
    ASSERT_EQ(home.run({"status"}), 0);
    EXPECT_NE(home.out().find("registered file: " + dll + " (MISSING)\n"), std::string::npos);
    ASSERT_EQ(home.run({"status", "--quiet"}), 0);
    EXPECT_EQ(home.out(), "");
}

TEST(RepairCommand, UndoesOfficesRecordsThenFindsNothingToRepair) {
    SetupHome home;
    // repair needs an install to work on; without one it fails instead of creating one.
    EXPECT_EQ(home.run({"repair"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: Korvagraph for PowerPoint is not installed for this user\n");
    ASSERT_EQ(home.run({"--quiet"}), 0);
    const std::string resiliency = "Software\\Microsoft\\Office\\16.0\\PowerPoint\\Resiliency";
    // With LoadBehavior at 2 the add-in no longer loads at start-up; repair has to set it back and
    // report the value it found.
    ASSERT_TRUE(home.registry.write_value(Hive::CurrentUser, ppt_addin_key(), "LoadBehavior",
                                          platform::RegistryValue::dword(2)).ok());
    // The install folder in UTF-16 with other letter case, and as 8-bit text.
    std::string utf16;
    // Each character is upper-cased and followed by a zero byte, so "/t" becomes 2F 00 54 00. The
    // cast to unsigned char is needed because toupper is undefined for negative values.
    for (char c : home.folder()) {
        utf16 += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        utf16 += '\0';
    }
    platform::RegistryValue binary;
    binary.type = platform::RegistryType::Binary;
    // Other bytes come first, so the path has to be found inside the record and not only at its
    // start.
    binary.bytes = "\x01\x02" + utf16;
    ASSERT_TRUE(home.registry.write_value(Hive::CurrentUser, resiliency + "\\DisabledItems", "a1", binary).ok());
    binary.bytes = "path " + home.folder() + "/versions";
    ASSERT_TRUE(home.registry.write_value(Hive::CurrentUser, resiliency + "\\DisabledItems", "b2", binary).ok());
    // This record does not mention the install folder and must survive, or repair would switch on
    // somebody else's add-in.
    binary.bytes = "another add-in";
    ASSERT_TRUE(home.registry.write_value(Hive::CurrentUser, resiliency + "\\DisabledItems", "c3", binary).ok());
    // Here the add-in is recognised by the value's name, not by the data in it.
    ASSERT_TRUE(home.registry.write_value(Hive::CurrentUser, resiliency + "\\CrashingAddinList", "Korvagraph.PptAddin",
                                          platform::RegistryValue::dword(1)).ok());
    ASSERT_EQ(home.run({"repair"}), 0) << home.err();
    // The two disabled items removed share one line, so the report has three lines for four
    // changes.
    EXPECT_EQ(home.out(),
              "load at start-up switched back on (LoadBehavior was 2)\nremoved from Office's disabled items\n"
              "Office's crash record cleared\n");
    EXPECT_EQ(*home.registry.value_names(Hive::CurrentUser, resiliency + "\\DisabledItems"),
              std::vector<std::string>{"c3"});
    // A second run finds nothing, which shows that the first one really wrote its changes.
    ASSERT_EQ(home.run({"repair"}), 0);
    EXPECT_EQ(home.out(), "Korvagraph for PowerPoint is installed and switched on; nothing to repair\n");
    // The registered build's file is gone: pointed at the newest build there is.
    const std::string dll = *registered_dll_path(home.registry);
    // Once the registered library is deleted, this is the only folder with a library in it. The
    // registered build's own folder still exists but no longer counts as a build.
    write_text(home.folder() + "/versions/1.9.10-aaaaaaaa/kg_ppt_addin.dll", "older build");
    fs::remove(dll);
    ASSERT_EQ(home.run({"repair"}), 0);
    EXPECT_EQ(home.out(), "pointed at the installed build " + home.folder() + "/versions/1.9.10-aaaaaaaa/kg_ppt_addin.dll\n");
    // No build left at all: a failure, and never "nothing to repair" before it.
    fs::remove_all(home.folder() + "/versions");
    EXPECT_EQ(home.run({"repair"}), 1);
    // The output stays empty, so no success line precedes the failure.
    EXPECT_EQ(home.out(), "");
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: the registered add-in file is missing and no installed build was "
                          "found; run setup again\n");
}

TEST(UninstallCommand, RemovesEverythingOfTheUser) {
    SetupHome home;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    // A key that does not belong to the product, to show that uninstall removes its own keys and
    // no others.
    ASSERT_TRUE(home.registry.write_value(Hive::CurrentUser, "Software\\Other", "Keep", platform::RegistryValue::dword(1)).ok());
    ASSERT_EQ(home.run({"uninstall"}), 0) << home.err();
    EXPECT_EQ(home.out(), "Korvagraph for PowerPoint removed for this user\n");
    EXPECT_FALSE(fs::exists(home.folder()));
    // The folder above the install folder goes as well.
    EXPECT_FALSE(fs::exists(fs::path(home.folder()).parent_path()));
    EXPECT_FALSE(fs::exists(home.task_file()));
    EXPECT_FALSE(registered_dll_path(home.registry));
    EXPECT_FALSE(read_apps_entry_version(home.registry));
    EXPECT_FALSE(product_value(home, "Current"));
    // Reading the value names fails only when the key is gone, so this is stricter than checking
    // for empty keys.
    for (const std::string& key : registration_key_paths())
        EXPECT_FALSE(home.registry.value_names(Hive::CurrentUser, key).ok()) << key;
    EXPECT_TRUE(home.registry.read_value(Hive::CurrentUser, "Software\\Other", "Keep").ok());
    // The setup was not running from the install folder, so it could delete the folder itself and
    // needed no helper process.
    EXPECT_TRUE(home.launcher.launched().empty());
    // Nothing left: a second uninstall succeeds as well.
    ASSERT_EQ(home.run({"uninstall", "--quiet"}), 0);
    EXPECT_EQ(home.out(), "");
}

// An entry of versions that cannot be removed stands for a build that
// PowerPoint holds.
TEST(UninstallCommand, LeavesAHeldBuildToTheNextSignIn) {
    SetupHome home;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    // A plain file does the job, because remove_folder refuses whatever is not a real folder and
    // the entry is then reported as still there.
    write_text(home.folder() + "/versions/held", "held");
    ASSERT_EQ(home.run({}), 0);
    EXPECT_NE(home.out().find("\n  1 older build(s) still in use by PowerPoint; removed next time\n"), std::string::npos);
    // A file left behind does not make uninstall fail: it returns 0 and puts off the rest.
    ASSERT_EQ(home.run({"uninstall"}), 0);
    EXPECT_EQ(home.out(), "Korvagraph for PowerPoint removed for this user\n"
                          "PowerPoint still holds the add-in's file; it is removed at your next sign-in.\n");
    EXPECT_TRUE(fs::exists(home.folder() + "/versions/held"));
    // One held entry does not stop the others from being removed.
    EXPECT_FALSE(fs::exists(home.folder() + "/versions/" + build_tag(home)));
    const auto cleanup = read_registry_text(home.registry, Hive::CurrentUser,
                                            "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce",
                                            "Korvagraph.PptAddin cleanup");
    // Stops the test here if the entry is missing, since the next line reads through the optional.
    ASSERT_TRUE(cleanup);
    // The cleanup command carries the folder in single quotes, which keeps a path with spaces in
    // one piece.
    EXPECT_NE(cleanup->find("'" + home.folder() + "'"), std::string::npos);
}

TEST(UninstallCommand, FromTheInstalledSetupLeavesTheFolderToADeferredRemoval) {
    SetupHome home;
    ASSERT_EQ(home.run({"--quiet"}), 0);
    // Now the running program lies inside the folder to be removed, and Windows does not let a
    // running program delete its own file.
    home.running_program = home.installed_setup();
    ASSERT_EQ(home.run({"uninstall"}), 0);
    // Exactly one helper is started; the check also guards the front() call below.
    ASSERT_EQ(home.launcher.launched().size(), 1u);
    const auto request = home.launcher.launched().front();
    EXPECT_EQ(request.program, "/bin/sh");
    EXPECT_EQ(request.args.back(), home.folder());  // an argument, never inside the command text
    // Without this flag a console window would appear on the user's screen.
    EXPECT_EQ(request.creation_flags, platform::CREATE_NO_WINDOW);
    // The uninstall leaves the folder in place itself and hands its removal to the started shell.
    EXPECT_TRUE(fs::exists(home.folder()));
}

TEST(UninstallCommand, AFaultBeforeTheFilesGoPutsTheInstallBack) {
    struct Fault {
        const char* name;
        std::function<void(SetupHome&)> arrange;
        std::string message;
    };
    // Denying writes to a key also makes its removal fail. The two keys belong to different steps,
    // and the message tells which step stopped.
    const Fault faults[] = {
        {"registration", [](SetupHome& h) { h.registry.deny_write(Hive::CurrentUser, apps_entry_key()); },
         "removing the registration: Access is denied. (os error 5)"},
        {"settings", [](SetupHome& h) { h.registry.deny_write(Hive::CurrentUser, product_key_path()); },
         "removing the settings: Access is denied. (os error 5)"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        SetupHome home;
        ASSERT_EQ(home.run({"--quiet"}), 0);
        // Arranged only after the install, which has to write these same keys itself.
        fault.arrange(home);
        const std::string registry_before = home.registry.save_text().value();
        EXPECT_EQ(home.run({"uninstall"}), 1);
        EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: " + fault.message + "\n");
        // Values removed before the fault must be back, so the whole registry text has to match
        // the snapshot.
        EXPECT_EQ(home.registry.save_text().value(), registry_before);
        // The update task and the build's library must be there too, so the add-in works as before
        // the failed uninstall.
        EXPECT_TRUE(fs::exists(home.task_file()));
        EXPECT_TRUE(fs::exists(home.folder() + "/versions/" + build_tag(home) + "/kg_ppt_addin.dll"));
    }
}

}  // namespace
}  // namespace kg::setup::test
