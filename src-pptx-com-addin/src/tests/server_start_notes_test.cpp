// What an installed version notes in the registry at its starts and when its
// ribbon loads, the update check's schedule and the updater it starts, and
// the per-user registration of the COM server.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>

#include "base/addin_classes.h"
#include "platform/com/office_addin.h"
#include "platform/registry/registry_store.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/server/module_path.h"
#include "src-pptx-com-addin/src/server/registration.h"
#include "src-pptx-com-addin/src/server/start_notes.h"
#include "src-pptx-com-addin/src/update/registry_state.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

// The library's two registration entry points, declared by hand for this test. extern "C" keeps
// their names unmangled, as COM's registration tools look them up by exactly these names.
extern "C" kg::platform::com::HRESULT DllRegisterServer();
extern "C" kg::platform::com::HRESULT DllUnregisterServer();

namespace kg::addin {
namespace {

using platform::Hive;
using platform::RegistryValue;

// The fixed time, in seconds, that both the schedule cases and the checker's clock use, so ages
// such as kNow − 14399 do not depend on when the tests run.
constexpr std::int64_t kNow = 1'700'000'000;

TEST(UpdateCheck, IsDueWhenMissingUnreadableInTheFutureOrFourHoursOld) {
    // Four hours are 14400 seconds: at an age of 14399 the check is not yet due, at 14400 it is.
    // Text that is no plain number counts as due. "++1699999000" would be just 1000 seconds old if
    // it were read, so its being due shows that it was refused. Leading zeros do not matter.
    const struct {
        std::optional<std::string> last_check;
        bool due;
    } cases[] = {
        {std::nullopt, true},
        {"", true},
        {"abc", true},
        {"-5", true},
        {"++1699999000", true},
        {"1699999000x", true},
        {std::to_string(kNow + 1), true},                   // in the future
        {std::to_string(kNow - 14399), false},
        {"+" + std::to_string(kNow - 14399), false},        // one plus allowed
        {std::to_string(kNow - 14400), true},
        {"0000" + std::to_string(kNow), false},
        {"99999999999999999999999", true},                  // beyond any number
    };
    for (const auto& c : cases) EXPECT_EQ(platform::update_check_due(c.last_check, kNow), c.due) << c.last_check.value_or("<none>");
}

// The notes run on an update checker over a registry and a launcher of the
// test's own, with the test's clock.
class StartNotes : public testing::LogHome {
protected:
    // The base class comes first, because dir_ must be set before paths are built on it. The
    // folders form an installation: the updater at its root and the library in a folder named
    // after its version. The library file itself is not made, only its path.
    void SetUp() override {
        LogHome::SetUp();
        local_ = dir_ / "local";
        root_ = local_ / "Korvagraph";
        std::filesystem::create_directories(root_ / "versions" / "2.0.1");
        std::ofstream(root_ / "setup.exe") << "updater";
        library_ = (root_ / "versions" / "2.0.1" / "kg_ppt_addin.so").string();
    }
    // The checker gets pointers to this fixture's members, so it must not outlive the test. The
    // built-in version, 1.9.16, differs on purpose of comparison from the folder 2.0.1: the notes
    // must name the version in the path.
    update::UpdateServices services(std::string library, std::optional<std::string> local_app_data) {
        update::UpdateServices s;
        s.user = &user_;
        s.machine = &machine_;
        s.dll_path = std::move(library);
        s.local_app_data = std::move(local_app_data);
        s.temp_folder = "/tmp/work";
        s.launcher = &launcher_;
        s.runner = &platform::machine_runner();
        s.built_in_version = "1.9.16";
        s.now_seconds = [] { return std::uint64_t(kNow); };
        return s;
    }
    // Each start gets a checker of its own, as each run of the program would. What carries over
    // from one start to the next is therefore just what stands in the registry.
    void start(std::string library, std::optional<std::string> local_app_data) {
        update::UpdateChecker checker(services(std::move(library), std::move(local_app_data)));
        note_start_and_check_updates(checker);
    }
    void start() { start(library_, local_.string()); }
    // Also works on a new checker, so a good version is noted without anything remembered from the
    // start before it.
    void ribbon_loaded(std::string library) {
        update::UpdateChecker checker(services(std::move(library), local_.string()));
        note_version_good(checker);
    }
    // A missing value gives an empty optional, which keeps "not written" apart from a written 0.
    std::optional<std::uint64_t> number(std::string_view name) {
        auto v = registry_.read_value(Hive::CurrentUser, update::add_in_key_path(), name);
        return v ? std::optional(v->number) : std::nullopt;
    }
    // Reads the first string of the value; at() throws if a value holds none, which fails the test
    // instead of reading past the end.
    std::optional<std::string> text(std::string_view name) {
        auto v = registry_.read_value(Hive::CurrentUser, update::add_in_key_path(), name);
        return v ? std::optional(v->strings.at(0)) : std::nullopt;
    }
    void put(std::string_view name, RegistryValue value) {
        ASSERT_TRUE(registry_.write_value(Hive::CurrentUser, update::add_in_key_path(), name, std::move(value)));
    }

    // Must stay above the two stores: members are initialised in the order of their declaration,
    // and both stores are made from this registry.
    platform::MemoryRegistry registry_;
    update::RegistryStore user_ = platform::user_store(registry_);
    update::RegistryStore machine_ = platform::machine_store(registry_);
    // Notes what would be launched and starts no program; it can also be told to refuse.
    platform::RecordingLauncher launcher_;
    std::filesystem::path local_, root_;
    std::string library_;
};

TEST_F(StartNotes, CountsStartsUntilTheRibbonLoadsThenLeavesAGoodVersionAlone) {
    start();
    start();
    EXPECT_EQ(number("StartAttempts"), 2u);
    // The ribbon's loading is the sign that a start went well: it records the running version as
    // good and sets the count back to 0.
    ribbon_loaded(library_);
    EXPECT_EQ(text("LastGoodVersion"), "2.0.1");
    EXPECT_EQ(number("StartAttempts"), 0u);
    put("LastGoodVersion", RegistryValue::text("2.0.1"));
    // The good version is the one running, so the start is not counted and the number stays at 0.
    start();
    EXPECT_EQ(number("StartAttempts"), 0u);
    // A count at its end stays there.
    put("LastGoodVersion", RegistryValue::text("1.0"));
    put("StartAttempts", RegistryValue::dword(UINT32_MAX));
    start();
    EXPECT_EQ(number("StartAttempts"), UINT32_MAX);
    EXPECT_TRUE(log_lines().empty());
}

TEST_F(StartNotes, StartsTheUpdaterWhenDueAndAllowed) {
    // There is no LastCheck yet, which counts as due, so the first start launches the updater from
    // the installation's root with the services' temporary folder as its working folder.
    start();
    const platform::LaunchRequest expected{(root_ / "setup.exe").string(),
                                           {"update", "--if-due", "--quiet"},
                                           "/tmp/work",
                                           0x8004008};
    EXPECT_EQ(launcher_.launched(), std::vector<platform::LaunchRequest>{expected});

    put("LastCheck", RegistryValue::text(std::to_string(kNow - 14399)));
    start();
    EXPECT_EQ(launcher_.launched().size(), 1u);  // checked lately: not again
    // An unreadable time makes the check due again, so the setting alone holds the updater back
    // here. Turning the setting on, with nothing else changed, then brings the second launch.
    put("LastCheck", RegistryValue::text("abc"));
    put("AutoUpdate", RegistryValue::dword(0));
    start();
    EXPECT_EQ(launcher_.launched().size(), 1u);  // turned off in the settings
    put("AutoUpdate", RegistryValue::dword(1));
    start();
    EXPECT_EQ(launcher_.launched().size(), 2u);
}

TEST_F(StartNotes, ALibraryOutsideAnInstallationOrAnUpdaterElsewhereStartsNothing) {
    // The path has no versions folder in it, so neither call writes anything: even the add-in's
    // key does not exist afterwards.
    start((dir_ / "build" / "kg_ppt_addin.so").string(), local_.string());
    ribbon_loaded((dir_ / "build" / "kg_ppt_addin.so").string());
    EXPECT_EQ(registry_.value_names(Hive::CurrentUser, update::add_in_key_path()).error().code, "not_found");

    // An installation outside the local application data folder.
    start(library_, (dir_ / "elsewhere").string());
    // No local application data folder at all, or a ".." way out of it.
    start(library_, std::nullopt);
    // The folder outside holds a real updater file, so a missing file cannot be why nothing
    // starts. As plain text the path begins with the local folder; the ".." leads out of it.
    std::filesystem::create_directories(dir_ / "outside" / "versions" / "2.0.1");
    std::ofstream(dir_ / "outside" / "setup.exe") << "updater";
    start((local_ / ".." / "outside" / "versions" / "2.0.1" / "kg_ppt_addin.so").string(), local_.string());
    std::filesystem::remove(root_ / "setup.exe");
    start();
    EXPECT_TRUE(launcher_.launched().empty());
    // The four starts are the one with the folder elsewhere, the one without a folder, the one
    // through ".." and the one with the updater removed. The library in the build folder is not
    // counted.
    EXPECT_EQ(number("StartAttempts"), 4u);  // the start notes were made all the same
}

TEST_F(StartNotes, FailedWritesAndStartsAreLoggedAndStopNothing) {
    // Both the registry and the launcher refuse, so each of the three steps fails on its own.
    // Three log lines show that a failure does not keep the next step from running.
    registry_.deny_write(Hive::CurrentUser, update::add_in_key_path());
    launcher_.refuse_with(Error{"launch_failed", "no such program"});
    start();
    ribbon_loaded(library_);
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 3u);
    // The end of this line is the registry's own error text, so just the beginning is compared.
    // The launcher's message was set by the test and can be checked in full.
    EXPECT_TRUE(lines[0].starts_with("WARN could not note the start of 2.0.1: ")) << lines[0];
    EXPECT_EQ(lines[1], "WARN could not start the update check: no such program");
    EXPECT_TRUE(lines[2].starts_with("WARN could not note 2.0.1 as good: ")) << lines[2];
}

TEST(Registration, WritesBothClassesAndTheOfficeKeysAndRemovesThem) {
    platform::MemoryRegistry reg;
    // An empty library path is refused before a class could be registered with no file behind it.
    EXPECT_EQ(register_com_server(reg, "", "").error().code, "invalid_path");
    const std::string lib = "/opt/kg/versions/2.0/kg_ppt_addin.so";
    const std::string ppt = "Software\\Classes\\CLSID\\{6B1D3E2A-5C47-4F8E-9A21-3D7C0B9E4F15}";
    const std::string xl = "Software\\Classes\\CLSID\\{1858BD14-B482-41B7-B3B3-0A9DF78D1A5F}";
    const std::string ppt_office = "Software\\Microsoft\\Office\\PowerPoint\\Addins\\Korvagraph.PptAddin";
    const std::string xl_office = "Software\\Microsoft\\Office\\Excel\\Addins\\Korvagraph.XlAddin";
    // One row for each value looked at: the key without the prefix, the name, where an empty one
    // is the key's default value, and the content. The same rows serve to check the writing and
    // the removal.
    const struct {
        std::string key, name;
        RegistryValue value;
    } expected[] = {
        {ppt, "", RegistryValue::text("Korvagraph for PowerPoint")},
        {ppt + "\\InprocServer32", "", RegistryValue::text(lib)},
        {ppt + "\\InprocServer32", "ThreadingModel", RegistryValue::text("Apartment")},
        {ppt + "\\ProgID", "", RegistryValue::text("Korvagraph.PptAddin")},
        {"Software\\Classes\\Korvagraph.PptAddin", "", RegistryValue::text("Korvagraph for PowerPoint")},
        {"Software\\Classes\\Korvagraph.PptAddin\\CLSID", "", RegistryValue::text("{6B1D3E2A-5C47-4F8E-9A21-3D7C0B9E4F15}")},
        {ppt_office, "FriendlyName", RegistryValue::text("Korvagraph for PowerPoint")},
        {ppt_office, "Description", RegistryValue::text("Korvagraph charts for PowerPoint")},
        {ppt_office, "LoadBehavior", RegistryValue::dword(3)},
        {xl, "", RegistryValue::text("Korvagraph for Excel")},
        {xl + "\\InprocServer32", "", RegistryValue::text(lib)},
        {xl + "\\ProgID", "", RegistryValue::text("Korvagraph.XlAddin")},
        {"Software\\Classes\\Korvagraph.XlAddin\\CLSID", "", RegistryValue::text("{1858BD14-B482-41B7-B3B3-0A9DF78D1A5F}")},
        {xl_office, "FriendlyName", RegistryValue::text("Korvagraph for Excel")},
        {xl_office, "Description", RegistryValue::text("Shows which Excel ranges feed Korvagraph charts in PowerPoint")},
        {xl_office, "LoadBehavior", RegistryValue::dword(3)},
    };
    // The whole tree under a prefix, then at the root.
    for (const std::string prefix : {"Software\\Test\\", ""}) {
        SCOPED_TRACE(prefix);
        ASSERT_TRUE(register_com_server(reg, prefix, lib));
        for (const auto& e : expected) {
            auto v = reg.read_value(Hive::CurrentUser, prefix + e.key, e.name);
            ASSERT_TRUE(v) << e.key << " " << e.name;
            EXPECT_EQ(*v, e.value) << e.key << " " << e.name;
        }
    }
    // The entry in the list of installed programs is not written by the registration, so the test
    // adds it by hand to see that the removal takes it away too.
    const std::string apps = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Korvagraph.PptAddin";
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, apps, "DisplayName", RegistryValue::text("Korvagraph")));
    ASSERT_TRUE(unregister_com_server(reg, ""));
    for (const auto& e : expected) {
        EXPECT_FALSE(reg.read_value(Hive::CurrentUser, e.key, e.name)) << e.key;
        // Removing with an empty prefix must leave the tree under the test prefix whole.
        EXPECT_TRUE(reg.read_value(Hive::CurrentUser, "Software\\Test\\" + e.key, e.name)) << e.key;
    }
    EXPECT_FALSE(reg.read_value(Hive::CurrentUser, apps, "DisplayName"));
    EXPECT_TRUE(unregister_com_server(reg, ""));  // nothing left to remove is no failure

    // The first failing write stops the registration; what was written stays.
    reg.deny_write(Hive::CurrentUser, "Software\\Classes\\Korvagraph.PptAddin");
    EXPECT_EQ(register_com_server(reg, "", "/x/kg_ppt_addin.so").error().code, "access_denied");
    EXPECT_TRUE(reg.read_value(Hive::CurrentUser, ppt + "\\ProgID", ""));
    EXPECT_FALSE(reg.read_value(Hive::CurrentUser, xl, ""));
}

TEST(Registration, TheClassIdsTheFactoryAnswersAreTheRegisteredOnes) {
    // Brings a GUID into the form of the registered ids: upper case and in braces. The cast to
    // unsigned char is needed because toupper is undefined for negative values.
    auto registry_form = [](const platform::com::GUID& g) {
        std::string text = platform::com::guid_text(g);
        for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
        return "{" + text + "}";
    };
    // The ids exist twice, as binary GUIDs for the class factory and as text for the registry. If
    // they differed, COM would load the library and then ask it for a class it does not know.
    EXPECT_EQ(registry_form(CLSID_PptAddin), kPptAddinClass.class_id);
    EXPECT_EQ(registry_form(CLSID_XlAddin), kXlAddinClass.class_id);
}

TEST(Registration, TheExportsRegisterThisLibrarysOwnFile) {
    const std::string path = addin_module_path();
    ASSERT_FALSE(path.empty());
    // COM loads the server from the path in the registry, whatever the current folder is then, so
    // a relative path would not do.
    EXPECT_TRUE(std::filesystem::path(path).is_absolute());
    EXPECT_TRUE(std::filesystem::exists(path));

    // The exports take no registry as an argument and work on this shared one. It is cleared
    // before and after, so that entries do not pass between this test and others.
    platform::MemoryRegistry& reg = platform::machine_memory_registry();
    reg.clear();
    ASSERT_EQ(DllRegisterServer(), platform::com::S_OK);
    auto server = reg.read_value(Hive::CurrentUser,
                                 "Software\\Classes\\CLSID\\{6B1D3E2A-5C47-4F8E-9A21-3D7C0B9E4F15}\\InprocServer32", "");
    ASSERT_TRUE(server);
    EXPECT_EQ(server->strings, std::vector<std::string>{path});
    ASSERT_EQ(DllUnregisterServer(), platform::com::S_OK);
    // The value is read again into the same variable, and the assigned result is what EXPECT_FALSE
    // tests.
    EXPECT_FALSE(server = reg.read_value(Hive::CurrentUser,
                                         "Software\\Classes\\CLSID\\{6B1D3E2A-5C47-4F8E-9A21-3D7C0B9E4F15}\\InprocServer32", ""));
    reg.deny_write(Hive::CurrentUser, "Software\\Classes\\Korvagraph.PptAddin");
    // The exports report a failed write or removal as the plain E_FAIL; the registry's own error
    // code does not reach the caller.
    EXPECT_EQ(DllRegisterServer(), platform::com::E_FAIL);
    EXPECT_EQ(DllUnregisterServer(), platform::com::E_FAIL);
    reg.clear();
}

}  // namespace
}  // namespace kg::addin
