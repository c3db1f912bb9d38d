// The desktop portal's file chooser against a stand-in portal on a private
// session bus: what each pick asks for, and how each answer comes back (a
// path, cancelled, or not shown so the window draws its own dialog).
#include <gtest/gtest.h>

#include <cstdlib>
#include <future>
#include <optional>
#include <string_view>
#include <thread>

#include "platform/file_dialog/portal_dialogs.h"
#include "sim/desktop_portal/stand_in_portal.h"

namespace kg::platform {
namespace {

using sim::desktop_portal::ChooserAnswer;
using sim::desktop_portal::PrivateBus;
using sim::desktop_portal::StandInPortal;

const std::vector<FileFilter> kBooks = {{"Spreadsheets", {"xlsx", "csv"}}, {"CSV", {"csv"}}};
const std::vector<FileFilter> kSaveTypes = {{"Excel Workbook (.xlsx)", {"xlsx"}}, {"CSV UTF-8 (.csv)", {"csv"}}};

struct Desktop {
    std::unique_ptr<PrivateBus> bus;
    std::unique_ptr<StandInPortal> portal;
    std::unique_ptr<FileDialogs> dialogs;

    explicit Desktop(bool with_portal = true, PortalSettings settings = {}) {
        auto started = PrivateBus::start();
        if (!started) {
            ADD_FAILURE() << started.error().message;
            return;
        }
        bus = std::move(*started);
        if (with_portal) {
            auto serving = StandInPortal::start(bus->address());
            if (!serving) {
                ADD_FAILURE() << serving.error().message;
                return;
            }
            portal = std::move(*serving);
        }
        settings.bus_address = bus->address();
        dialogs = portal_file_dialogs(settings);
    }
};

TEST(PortalDialogs, AnOpenAsksForTheTypesAndGivesThePathOfTheChosenUri) {
    Desktop d;
    ASSERT_TRUE(d.portal);
    d.portal->answer_with({0, {"file:///tmp/two%20words/Q1%20%25%20report.xlsx"}, "", true});
    const FilePick got = d.dialogs->pick_open(kBooks);
    EXPECT_TRUE(got.shown) << got.problem;
    EXPECT_EQ(got.path, std::optional<std::string>("/tmp/two words/Q1 % report.xlsx"));
    const auto calls = d.portal->calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "OpenFile");
    const Json& o = calls[0].options;
    const Json filters = Json::parse(
        "[[\"Spreadsheets\", [[0, \"*.xlsx\"], [0, \"*.XLSX\"], [0, \"*.csv\"], [0, \"*.CSV\"]]],"
        " [\"CSV\", [[0, \"*.csv\"], [0, \"*.CSV\"]]]]");
    EXPECT_EQ(o["filters"], filters);
    EXPECT_EQ(o["current_filter"], o["filters"][0]);
    EXPECT_EQ(o["modal"], true);
    EXPECT_EQ(o["multiple"], false);
    EXPECT_TRUE(o["handle_token"].get<std::string>().starts_with("korvagraph_"));
}

// A save proposes the name and the first type; a name chosen without an
// extension takes the one of the type chosen in the dialog.
TEST(PortalDialogs, ASaveProposesTheNameAndTakesTheChosenTypesExtension) {
    Desktop d;
    ASSERT_TRUE(d.portal);
    const struct {
        const char* uri;
        const char* type;
        const char* want;
    } cases[] = {{"file:///w/out", "CSV UTF-8 (.csv)", "/w/out.csv"},
                 {"file:///w/out.xlsx", "CSV UTF-8 (.csv)", "/w/out.xlsx"},
                 {"file://localhost/w/v1.2/out", "Excel Workbook (.xlsx)", "/w/v1.2/out.xlsx"},
                 {"file:///w/out", "", "/w/out"}};
    for (const auto& c : cases) {
        d.portal->answer_with({0, {c.uri}, c.type, true});
        const FilePick got = d.dialogs->pick_save("Q3 report.xlsx", kSaveTypes);
        EXPECT_EQ(got.path, std::optional<std::string>(c.want)) << c.uri;
    }
    const auto calls = d.portal->calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].method, "SaveFile");
    EXPECT_EQ(calls[0].options["current_name"], "Q3 report.xlsx");
    const Json first_type = Json::parse("[\"Excel Workbook (.xlsx)\", [[0, \"*.xlsx\"], [0, \"*.XLSX\"]]]");
    EXPECT_EQ(calls[0].options["current_filter"], first_type);
}

// Cancelled: shown, nothing chosen. Ended otherwise, no portal on the bus,
// no bus at all: not shown, with the reason, so the window draws its own.
TEST(PortalDialogs, CancelledOrNotShown) {
    Desktop d;
    ASSERT_TRUE(d.portal);
    d.portal->answer_with({1, {}, "", true});
    FilePick got = d.dialogs->pick_open(kBooks);
    EXPECT_TRUE(got.shown);
    EXPECT_FALSE(got.path);
    d.portal->answer_with({2, {}, "", true});
    got = d.dialogs->pick_open(kBooks);
    EXPECT_FALSE(got.shown);
    EXPECT_NE(got.problem.find("ended without a choice"), std::string::npos) << got.problem;
    // A URI that names no local file is not opened.
    d.portal->answer_with({0, {"https://example.com/book.xlsx"}, "", true});
    got = d.dialogs->pick_open(kBooks);
    EXPECT_FALSE(got.path);
    EXPECT_NE(got.problem.find("no local file"), std::string::npos) << got.problem;

    Desktop bare(false);
    ASSERT_TRUE(bare.bus);
    got = bare.dialogs->pick_open(kBooks);
    EXPECT_FALSE(got.shown);
    EXPECT_NE(got.problem.find("did not answer"), std::string::npos) << got.problem;

    PortalSettings nowhere;
    nowhere.bus_address = "unix:path=/nonexistent/kg-bus";
    got = portal_file_dialogs(nowhere)->pick_open(kBooks);
    EXPECT_FALSE(got.shown);
    EXPECT_NE(got.problem.find("cannot reach"), std::string::npos) << got.problem;
}

// The URIs an answer may carry: only a local file's, its escapes decoded;
// a NUL, escaped or not, would cut the path where the file is opened.
TEST(PortalDialogs, TheLocalPathOfAnAnswersUri) {
    using namespace std::string_view_literals;
    const struct {
        std::string_view uri;
        std::optional<std::string> path;
    } cases[] = {
        {"file:///tmp/a%20b%2fc", "/tmp/a b/c"},
        {"FILE://LocalHost/w/x", "/w/x"},
        {"file://host/w/x", std::nullopt},
        {"file://relative", std::nullopt},
        {"file:///a%4", std::nullopt},
        {"file:///a%zz", std::nullopt},
        {"file:///a%00b", std::nullopt},
        {"file:///a\0b"sv, std::nullopt},
        {"https://example.com/book.xlsx", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(local_path_of_uri(c.uri), c.path) << c.uri;
}

// A portal that leaves the bus while its dialog is open ends the wait (not
// shown); one that never answers is given up past the time limit.
TEST(PortalDialogs, APortalThatGoesOrNeverAnswersEndsTheWait) {
    Desktop d;
    ASSERT_TRUE(d.portal);
    d.portal->answer_with({0, {}, "", false});
    auto pick = std::async(std::launch::async, [&] { return d.dialogs->pick_open(kBooks); });
    while (d.portal->calls().empty()) std::this_thread::yield();
    d.portal.reset();
    FilePick got = pick.get();
    EXPECT_FALSE(got.shown);
    EXPECT_NE(got.problem.find("left the session bus"), std::string::npos) << got.problem;

    PortalSettings brief;
    brief.answer_timeout_ms = 50;
    Desktop silent(true, brief);
    ASSERT_TRUE(silent.portal);
    silent.portal->answer_with({0, {}, "", false});
    got = silent.dialogs->pick_open(kBooks);
    EXPECT_TRUE(got.shown);
    EXPECT_FALSE(got.path);
    EXPECT_NE(got.problem.find("no answer in time"), std::string::npos) << got.problem;
}

TEST(PortalDialogs, TheSessionBusAndThePatterns) {
    Desktop d(false);
    ASSERT_TRUE(d.bus);
    const std::string address = d.bus->address();
    const std::string folder = address.substr(address.find('=') + 1, address.rfind("/bus") - address.find('=') - 1);
    const auto environment = [](const char* address, const char* runtime) {
        return [=](const std::string& name) -> std::optional<std::string> {
            const char* v = name == "DBUS_SESSION_BUS_ADDRESS" ? address : name == "XDG_RUNTIME_DIR" ? runtime : nullptr;
            return v ? std::optional<std::string>(v) : std::nullopt;
        };
    };
    EXPECT_EQ(session_bus_address(environment("unix:path=/somewhere", folder.c_str())), "unix:path=/somewhere");
    EXPECT_EQ(session_bus_address(environment("", folder.c_str())), "unix:path=" + folder + "/bus");
    EXPECT_EQ(session_bus_address(environment(nullptr, "/nonexistent")), "");
    EXPECT_EQ(session_bus_address(environment(nullptr, nullptr)), "");

    EXPECT_EQ(portal_patterns({"Book", {"xlsx", "CSV"}}), (std::vector<std::string>{"*.xlsx", "*.XLSX", "*.csv", "*.CSV"}));
    EXPECT_EQ(portal_patterns({"All", {}}), std::vector<std::string>{"*"});
}

// Without a session bus the portal is not offered. The dialogs read the
// process's own environment: it is changed only in a process of this test
// alone (the binary started again), where no other thread can be reading it.
TEST(PortalDialogs, NotAvailableWithoutASessionBus) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            unsetenv("DBUS_SESSION_BUS_ADDRESS");
            setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
            std::exit(portal_file_dialogs()->available() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kg::platform
