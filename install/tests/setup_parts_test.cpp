/*
 * Checks the parts that setup is built from: registry access, add-in registration, the choice of a
 * rollback target, build folders, install locations, the update task and the search for a path in
 * raw data. The registry is held in memory and wrapped in a store for the user or the machine
 * hive, so what one call writes is found by later calls given the same registry. Tests that need
 * files or a command line use a SetupHome, whose environment, running program and registry are
 * changed between calls to steer the next result. Steps within a test build on one another, so
 * moving one changes what the later ones find.
 */
#include <gtest/gtest.h>

#include "base/unicode_case.h"

#include "install/src/locations.h"
#include "install/src/office_repair.h"
#include "install/src/registration.h"
#include "install/src/registry_store.h"
#include "install/src/update_task.h"
#include "install/src/versions.h"
#include "install/tests/setup_home.h"

namespace kg::setup::test {
namespace {

using platform::Hive;

TEST(RegistryLayer, ReadsAsAbsentAndRefusesRootKeys) {
    platform::MemoryRegistry registry;
    RegistryStore store = user_store(registry);
    EXPECT_FALSE(store.read_number("K", "n"));
    ASSERT_TRUE(store.write_string("K", "n", "5").ok());
    EXPECT_FALSE(store.read_number("K", "n"));  // a text is no number
    platform::RegistryValue multi;
    multi.type = platform::RegistryType::MultiString;
    multi.strings = {"a", "b"};
    // Written to the registry directly, past the store, to give the store a value type to read
    // that its string and number writers are not used for here. It joins the strings with a line
    // feed.
    ASSERT_TRUE(registry.write_value(Hive::CurrentUser, "K", "m", multi).ok());
    EXPECT_EQ(store.read_string("K", "m"), "a\nb");
    // The explicit length 3 keeps both NULs in the string; built from the bare literal it would
    // end after "x". The read must drop such trailing NULs.
    ASSERT_TRUE(store.write_string("K", "t", std::string("x\0\0", 3)).ok());
    EXPECT_EQ(store.read_string("K", "t"), "x");
    EXPECT_EQ(store.delete_tree("Software").error().message, "refusing to delete a root key");
    // Deleting what is not there counts as success, so a removal can be run twice.
    EXPECT_TRUE(store.delete_tree("Software\\Missing\\Key").ok());
    EXPECT_TRUE(store.delete_value("New\\Key", "v").ok());
    EXPECT_TRUE(store.key_exists("New\\Key"));  // left created, empty
    // Nothing was written under the product's own keys in this test, so this also covers removal
    // on a PC that has none of them.
    EXPECT_TRUE(remove_registry_keys(store).ok());
    // Denied only now, because the earlier steps need to write to the same key.
    registry.deny_write(Hive::CurrentUser, "K");
    EXPECT_EQ(store.write_number("K", "n", 1).error().message, "Access is denied. (os error 5)");
}

TEST(Registration, RewritesOnlyTheServerPathsForAnotherBuild) {
    platform::MemoryRegistry registry;
    RegistryStore store = user_store(registry);
    ASSERT_TRUE(write_com_registration(store, "/a/kg_ppt_addin.dll").ok());
    const std::string first = registry.save_text().value();
    ASSERT_TRUE(write_com_registration(store, "/a/kg_ppt_addin.dll").ok());
    // Registering the same path twice must leave the saved registry text identical, which shows
    // that a repeated registration adds and changes nothing.
    EXPECT_EQ(registry.save_text().value(), first);
    ASSERT_TRUE(write_com_registration(store, "/b/kg_ppt_addin.dll").ok());
    std::string expected = first;
    // 19 is the length of the path being replaced. The loop ends because the new path does not
    // contain the old one, so each pass leaves one match fewer.
    for (std::size_t at; (at = expected.find("/a/kg_ppt_addin.dll")) != std::string::npos;)
        expected.replace(at, 19, "/b/kg_ppt_addin.dll");
    EXPECT_EQ(registry.save_text().value(), expected);
    EXPECT_EQ(read_load_behavior(registry), 3u);
    EXPECT_TRUE(set_apps_entry_version(registry, "2.0").ok());
    EXPECT_FALSE(read_apps_entry_version(registry));  // no entry, none made
}

// A target needs a current build not known to be good, enough failed starts or the caller's
// override, and a previous build whose add-in file exists. The steps change one of these at a
// time.
TEST(RollbackState, PicksATargetOnlyForABuildThatKeepsFailing) {
    SetupHome home;
    write_text(home.folder() + "/versions/1.9.16-22222222/kg_ppt_addin.dll", "b");
    VersionsState state;
    state.current = "2.0.0-33333333";
    state.previous = "1.9.16-22222222";
    state.start_attempts = 1;
    EXPECT_FALSE(pick_rollback_target(state, home.folder(), false));
    // With one failed start the answer hangs on the last argument alone: false gives no target,
    // true gives the previous build. From two failed starts on, false is enough.
    EXPECT_EQ(pick_rollback_target(state, home.folder(), true), "1.9.16-22222222");
    state.start_attempts = 2;
    EXPECT_EQ(pick_rollback_target(state, home.folder(), false), "1.9.16-22222222");
    state.last_good_version = "2.0.0-33333333";
    // A current build recorded as the last good one is kept, even with two failed starts and the
    // last argument true.
    EXPECT_FALSE(pick_rollback_target(state, home.folder(), true));
    // Cleared so that the next refusal can come only from the missing add-in file.
    state.last_good_version.reset();
    state.previous = "1.9.15-11111111";  // its folder has no add-in file
    EXPECT_FALSE(pick_rollback_target(state, home.folder(), true));

    RegistryStore store = user_store(home.registry);
    // An existing but empty list is the edge case: the rollback appends ";1.9.16" to it, and
    // reading splits that into an empty entry and "1.9.16".
    ASSERT_TRUE(store.write_string(product_key_path(), "Skipped", "").ok());
    ASSERT_TRUE(store.write_string(product_key_path(), "Current", "1.9.16-0a1b2c3d").ok());
    // The returned name is the build that was left, not the one gone to. Its part before the
    // hyphen, 1.9.16, is what goes on the skipped list.
    ASSERT_EQ(*roll_back(store, home.folder(), "1.9.16-22222222"), "1.9.16-0a1b2c3d");
    EXPECT_EQ(store.read_string(product_key_path(), "Skipped"), ";1.9.16");
    EXPECT_EQ(read_versions_state(store).skipped, (std::vector<std::string>{"", "1.9.16"}));
    // The folder name "Versions" is matched without regard to case, and the component after it is
    // the build's name. A path without that folder gives nothing.
    EXPECT_EQ(version_of_build_path("/x/Versions/2.0.0-3/kg_ppt_addin.dll"), "2.0.0-3");
    EXPECT_FALSE(version_of_build_path("/x/bin/kg_ppt_addin.dll"));
    EXPECT_EQ(version_base("2.0.0"), "2.0.0");
}

TEST(BuildFolders, ListNewestFirstAndPruneOnlyFolders) {
    SetupHome home;
    const std::string versions = home.folder() + "/versions";
    write_text(versions + "/a/kg_ppt_addin.dll", "a");
    write_text(versions + "/b/kg_ppt_addin.dll", "b");
    write_text(versions + "/c/other.txt", "c");
    write_text(versions + "/loose-file", "f");
    // Makes "a" an hour older than "b", so the expected order is the reverse of the alphabetical
    // one and can't come out right by chance. "c" is not listed, having no add-in file.
    fs::last_write_time(versions + "/a/kg_ppt_addin.dll", fs::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(installed_builds(home.folder()),
              (std::vector<std::string>{versions + "/b/kg_ppt_addin.dll", versions + "/a/kg_ppt_addin.dll"}));
    // "A" keeps the folder "a", as names to keep are compared without case. The result lists what
    // was left in place without being asked for, here the loose file, since only folders are
    // removed.
    EXPECT_EQ(remove_other_builds(home.folder(), {"A"}), std::vector<std::string>{versions + "/loose-file"});
    EXPECT_TRUE(fs::exists(versions + "/a"));
    EXPECT_FALSE(fs::exists(versions + "/b"));
    EXPECT_EQ(remove_build_folders(home.folder()), std::vector<std::string>{versions + "/loose-file"});
    EXPECT_TRUE(installed_builds(home.root().string()).empty());
}

TEST(Locations, PerMachineFolderLiesUnderTheProgramsFolder) {
    SetupHome home;
    home.env["ProgramW6432"] = "/opt/programs";
    RegistryStore machine = machine_store(home.registry);
    EXPECT_EQ(machine_install_folder(home.system(), machine).error().message,
              "the per-machine install has no InstallFolder");
    struct Case {
        const char* folder;
        // The third case shares its first letters with the programs folder but is another folder,
        // so a plain text prefix test would wrongly accept it.
        bool accepted;
    } cases[] = {{"/opt/programs/Korvagraph", true}, {"/opt/programs", true}, {"/opt/programs old/x", false},
                 {"/srv/tools", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(machine.write_string(product_key_path(), "InstallFolder", c.folder).ok());
        auto folder = machine_install_folder(home.system(), machine);
        EXPECT_EQ(folder.ok(), c.accepted) << c.folder;
        if (!c.accepted) {
            EXPECT_EQ(folder.error().message,
                      "refusing " + std::string(c.folder) + ": the per-machine install lives under /opt/programs");
        }
    }
    EXPECT_EQ(*mcp_server_path(home.system()), home.folder() + "/kg-pptx-mcp.exe");
}

TEST(Locations, PathsAreUnderABaseComponentByComponent) {
    // Paths are compared after "." and ".." are resolved. In "/opt/programs/a/../../etc" the first
    // ".." cancels "a" and the second leaves "programs", which gives "/opt/etc", outside the base.
    const struct {
        const char* path;
        const char* base;
        bool under;
    } table[] = {
        {"/opt/programs/Korvagraph", "/opt/programs/", true},  // a trailing separator on the base
        {"/opt/programs", "/opt/programs/", true},
        {"/opt/programs/./Korvagraph", "/opt/programs", true},
        {"/opt/programs/../etc", "/opt/programs", false},  // ".." leaves the base
        {"/opt/programs/a/../../etc", "/opt/programs/", false},
        {"/opt/programsX", "/opt/programs", false},
        {"/opt", "/opt/programs", false},
    };
    for (const auto& row : table) EXPECT_EQ(path_is_under(row.path, row.base), row.under) << row.path << " in " << row.base;
}

TEST(Locations, TheProgramsFolderFallsBackToProgramFilesThenOpt) {
    SetupHome home;
    home.env.erase("ProgramW6432");
    RegistryStore machine = machine_store(home.registry);
    ASSERT_TRUE(machine.write_string(product_key_path(), "InstallFolder", "/srv/apps/Korvagraph").ok());
    // With both variables gone the base is "/opt", and the install folder under "/srv/apps" is
    // refused. Setting ProgramFiles to "/srv/apps" then makes the same folder acceptable.
    home.env.erase("ProgramFiles");
    EXPECT_EQ(machine_install_folder(home.system(), machine).error().message,
              "refusing /srv/apps/Korvagraph: the per-machine install lives under /opt");
    home.env["ProgramFiles"] = "/srv/apps";
    EXPECT_EQ(*machine_install_folder(home.system(), machine), "/srv/apps/Korvagraph");
    home.env["ProgramW6432"] = "/opt/programs";  // ahead of ProgramFiles
    EXPECT_FALSE(machine_install_folder(home.system(), machine).ok());
}

TEST(MachineTask, CreatesFromThePerMachineInstallOnly) {
    SetupHome home;
    const std::string programs = (home.root() / "programs").string();
    home.env["ProgramW6432"] = programs;
    RegistryStore machine = machine_store(home.registry);
    ASSERT_TRUE(machine.write_string(product_key_path(), "InstallFolder", programs + "/Korvagraph").ok());
    fs::create_directories(programs + "/Korvagraph");
    EXPECT_EQ(home.run({"machine-task", "create"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: machine-task runs from the per-machine install, not " +
                              home.running_program + "\n");
    // The command compares the running program with the registered install folder, so creation
    // works only once the program lies there.
    home.running_program = programs + "/Korvagraph/setup.exe";
    ASSERT_EQ(home.run({"machine-task", "create"}), 0) << home.err();
    EXPECT_EQ(home.out(), "update task Korvagraph PowerPoint add-in update created\n");
    // Looks for "S-1-5-18" in UTF-16LE, 8 characters in 16 bytes. The NUL before a digit is
    // written \000, as \0 would take the digit into the octal escape, and the sixteenth byte is
    // the literal's own terminator.
    EXPECT_NE(slurp(home.task_file()).find(std::string("S\0-\0001\0-\0005\0-\0001\0008", 16)), std::string::npos);
    EXPECT_FALSE(fs::exists(programs + "/Korvagraph/update-task.xml"));
    // With the policy set, "create" succeeds but removes the task made above. The delete that
    // follows then finds no task and still returns 0.
    ASSERT_TRUE(machine.write_number(policy_key_path, "DisableAutoUpdate", 1).ok());
    ASSERT_EQ(home.run({"machine-task", "create"}), 0);
    EXPECT_EQ(home.out(), "updates are off for this PC; no update task\n");
    EXPECT_FALSE(fs::exists(home.task_file()));
    EXPECT_EQ(home.run({"machine-task", "delete"}), 0);
    EXPECT_EQ(home.run({"machine-task", "Create"}), 1);
    EXPECT_EQ(home.err(), "Korvagraph for PowerPoint: machine-task Create: use create or delete\n");
}

TEST(UpdateTask, WritesTheTaskDocumentLineByLine) {
    EXPECT_EQ(xml_escape("R&D \"x\" <y> 'z'"), "R&amp;D &quot;x&quot; &lt;y&gt; 'z'");
    const std::string doc = user_task_document("Keeps it.", "\\ann", "/R&D/setup.exe", true);
    EXPECT_EQ(doc,
              "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
              "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
              "  <RegistrationInfo><Description>Keeps it.</Description></RegistrationInfo>\n"
              "  <Triggers><LogonTrigger><Enabled>true</Enabled><UserId>\\ann</UserId><Delay>PT5M</Delay></LogonTrigger>"
              "<CalendarTrigger><StartBoundary>2026-01-01T12:00:00</StartBoundary><Enabled>true</Enabled>"
              "<RandomDelay>PT2H</RandomDelay><ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>"
              "</CalendarTrigger></Triggers>\n"
              "  <Principals><Principal id=\"Author\"><UserId>\\ann</UserId><LogonType>InteractiveToken</LogonType>"
              "<RunLevel>LeastPrivilege</RunLevel></Principal></Principals>\n"
              "  <Settings><StartWhenAvailable>true</StartWhenAvailable><RunOnlyIfNetworkAvailable>true"
              "</RunOnlyIfNetworkAvailable><DisallowStartIfOnBatteries>false</DisallowStartIfOnBatteries>"
              "<StopIfGoingOnBatteries>false</StopIfGoingOnBatteries><ExecutionTimeLimit>PT30M</ExecutionTimeLimit>"
              "<MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy></Settings>\n"
              "  <Actions Context=\"Author\"><Exec><Command>/R&amp;D/setup.exe</Command>"
              "<Arguments>update --quiet</Arguments></Exec></Actions>\n"
              "</Task>\n");
    const std::string machine = machine_task_document("d", "/s");
    EXPECT_NE(machine.find("<BootTrigger><Enabled>true</Enabled><Delay>PT10M</Delay></BootTrigger>"), std::string::npos);
    EXPECT_NE(machine.find("<UserId>S-1-5-18</UserId><RunLevel>HighestAvailable</RunLevel>"), std::string::npos);
    EXPECT_NE(machine.find("<Arguments>update --machine --quiet</Arguments>"), std::string::npos);
    // The literal is split after \xFE because a hex escape would otherwise swallow the "A". The
    // line feed stays a single character, with no carriage return added.
    EXPECT_EQ(utf16le_with_bom("A\n"), std::string("\xFF\xFE" "A\0\n\0", 6));
}

TEST(OfficeRepair, MatchesTheInstallFolderInEitherReading) {
    // The caller passes the needle already lowercased; the function folds only the case of the
    // data.
    const std::string needle = unicode_full_lower("/Home/Ünïcode/Add-in");
    std::string utf16;
    for (char16_t u : utf8_to_utf16("x/HOME/ÜNÏCODE/ADD-IN/versions")) {
        // Low byte first, giving UTF-16LE without a byte order mark. The leading "x/" shows that
        // the path may begin in mid-text.
        utf16 += static_cast<char>(u & 0xFF);
        utf16 += static_cast<char>(u >> 8);
    }
    EXPECT_TRUE(data_mentions_path(utf16, needle));
    // The \xFF byte is not valid UTF-8, and must not keep the rest of the data from being
    // searched.
    EXPECT_TRUE(data_mentions_path("\xFF path /home/ünïcode/add-in", needle));
    EXPECT_FALSE(data_mentions_path("/home/other", needle));
    // An empty needle would be found in any data, so it has to match nothing.
    EXPECT_FALSE(data_mentions_path("anything", ""));
}

}  // namespace
}  // namespace kg::setup::test
