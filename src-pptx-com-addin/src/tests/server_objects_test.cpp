// The COM server's objects as PowerPoint meets them: the class factory's
// answers, and an add-in object connected to the simulated application,
// started by its timers, answering a ribbon insert and disconnected again
// with every COM object it took given back.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/com/dispatch_object.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/server/startup.h"
#include "src-pptx-com-addin/src/server/ui_services.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/update/registry_state.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"
#include "platform/window/windows.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"

namespace kg::addin {
namespace {

namespace com = platform::com;
namespace window = platform::window;

// The ribbon control a callback receives.
class Control final : public com::DispatchObject {
public:
    explicit Control(std::string tag) : tag_(std::move(tag)) {}
    std::string_view type_name() const override { return "IRibbonControl"; }
    // The table is built once, on the first call, and shared by all Control objects; the getter
    // receives the instance as its argument, so nothing belonging to one object is kept in it. Tag
    // is the sole member, so a callback that asks for another name gets an error.
    const com::MemberTable& members() const override {
        static const com::MemberTable t = com::Members<Control>()
                                              .get("Tag", [](Control& c, const com::Args&, com::VARIANT* r) {
                                                  *r = com::make_bstr(c.tag_);
                                                  return com::S_OK;
                                              })
                                              .build();
        return t;
    }

private:
    // The chart type code that a press hands to the insert callback, such as "waterfall".
    std::string tag_;
};

// Walks the factory through its refusals first and then through one real creation, which is done
// for the Excel class.
TEST(ClassFactory, AnswersAsAnInProcessServer) {
    void* out = reinterpret_cast<void*>(1);
    const com::GUID unknown{1, 2, 3, {}};
    EXPECT_EQ(get_class_object(&unknown, &com::IID_IClassFactory, &out), com::CLASS_E_CLASSNOTAVAILABLE);
    // A null class ID gets the same answer as an unknown one, so it must be checked before it is
    // read.
    EXPECT_EQ(get_class_object(nullptr, &com::IID_IClassFactory, &out), com::CLASS_E_CLASSNOTAVAILABLE);
    // The count is taken before a call that has nowhere to write its result; a factory left over
    // from that call would show as one object more.
    const std::int64_t before = com::live_com_objects();
    EXPECT_EQ(get_class_object(&CLSID_PptAddin, &com::IID_IClassFactory, nullptr), com::E_POINTER);
    EXPECT_EQ(com::live_com_objects(), before);  // the factory made for the call is gone again

    com::ComPtr<com::IClassFactory> factory;
    // The XlAddin class is asked for here, which is why the ribbon text further down has to name
    // OnXlRibbonLoad.
    ASSERT_EQ(get_class_object(&CLSID_XlAddin, &com::IID_IClassFactory, reinterpret_cast<void**>(factory.put())), com::S_OK);
    com::ComPtr<com::IUnknown> agile;
    // The factory claims to be agile, so COM may call it from any apartment. The add-in object it
    // makes refuses the same interface below, because it belongs to the thread that made it.
    EXPECT_EQ(factory->QueryInterface(com::IID_IAgileObject, reinterpret_cast<void**>(agile.put())), com::S_OK);
    // Lock and unlock come as a pair, so that this test leaves no server lock behind.
    EXPECT_EQ(factory->LockServer(true), com::S_OK);
    EXPECT_EQ(factory->LockServer(false), com::S_OK);
    // An outer object asks for aggregation, which the add-in refuses.
    com::IUnknown* outer = agile.get();
    void* made = nullptr;
    EXPECT_EQ(factory->CreateInstance(outer, com::IID_IUnknown, &made), com::CLASS_E_NOAGGREGATION);
    com::ComPtr<com::IRibbonExtensibility> ribbon;
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IRibbonExtensibility, reinterpret_cast<void**>(ribbon.put())),
              com::S_OK);
    EXPECT_EQ(ribbon->QueryInterface(com::IID_IAgileObject, &made), com::E_NOINTERFACE);
    // Neither refusal may leave a pointer behind, since a COM caller would take it for a reference
    // to release.
    EXPECT_EQ(made, nullptr);
    // The caller owns the string that GetCustomUI returns; it is converted to UTF-8 before
    // SysFreeString gives it back.
    com::BSTR xml = nullptr;
    ASSERT_EQ(ribbon->GetCustomUI(u"", &xml), com::S_OK);
    EXPECT_NE(com::utf16_to_utf8(com::bstr_view(xml)).find("OnXlRibbonLoad"), std::string::npos);
    com::SysFreeString(xml);
    // A missing output pointer is answered with E_FAIL here, whereas get_class_object answers it
    // with E_POINTER.
    EXPECT_EQ(ribbon->GetCustomUI(u"", nullptr), com::E_FAIL);
    // The object started the UI font warm-up, which reads the environment
    // that the next test's set-up writes.
    join_ui_font_warmup();
}

// Gives each test a fresh PowerPoint add-in object that is not connected yet, and timers that
// follow the test's clock, so a test moves time on with advance_ms instead of waiting.
class Connected : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        // The clock goes in before the add-in exists, so every timer the add-in sets is measured
        // on it.
        window::set_message_clock(&clock_);
        // A timer left on this thread by an earlier test would otherwise be counted by
        // run_due_timers and pending_timers.
        window::kill_thread_timers();
        // Counted after the base set-up and before the add-in is made: the simulated application
        // belongs to the baseline, the add-in and all it takes do not.
        objects_before = com::live_com_objects();
        // adopt takes over the reference that make_addin_object returns. Adding another would keep
        // the object alive after the tests let go of it.
        addin = com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(AddinClass::powerpoint));
    }
    // The add-in is released first, while the application and the clock it may still use exist;
    // then its remaining timers go, and the base fixture comes last.
    void TearDown() override {
        addin = nullptr;
        window::kill_thread_timers();
        // The clock is a part of the fixture, so the window layer must not keep its address once
        // the test is over.
        window::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
    // Calls the insert callback by its number, 2, with the control as the one argument, much as a
    // ribbon button does. S_OK is expected even for an unknown tag, because the callback reports
    // that in the log and not through its result.
    void press_type(const std::string& tag) {
        com::VARIANT arg{};
        arg.vt = com::VT_DISPATCH;
        // The VARIANT holds the new control's reference and VariantClear gives it back; without
        // that, each press would leave one object in the live count.
        arg.pdispVal = new Control(tag);
        com::DISPPARAMS params{&arg, nullptr, 1, 0};
        EXPECT_EQ(addin->Invoke(2, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), com::S_OK);
        com::VariantClear(&arg);
    }
    // The file stands for a running session: it is written at the start and removed on
    // disconnection, so finding one at the next start means the last session did not get that far.
    std::filesystem::path marker() const { return dir_ / "pptx-com-addin.running"; }

    // The live object count that the full-session test must come back to.
    std::int64_t objects_before = 0;
    com::ComPtr<com::IDTExtensibility2> addin;
};

// The marker an earlier run left is told in the log; a large file in its
// place is read no further than a marker goes, and replaced.
TEST_F(Connected, AnEarlierMarkerIsReadNoFurtherThanAMarkerGoes) {
    // An ofstream creates no folders, so the directory has to be there before the marker is
    // written by hand.
    std::filesystem::create_directories(dir_);
    { std::ofstream(marker()) << std::string(std::size_t{1} << 20, 'x'); }
    // The call writes this run's marker and returns what the earlier one said. The file holds 1 <<
    // 20 = 1,048,576 bytes, far over the limit of 256, so a fixed text is returned in place of its
    // content.
    EXPECT_EQ(write_running_marker(), "a marker over 256 bytes");
    // The second call finds the marker that the first one wrote; its "pid=" start proves that the
    // large file was replaced and not added to.
    const auto again = write_running_marker();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->rfind("pid=", 0), 0u) << *again;
    remove_running_marker();
    // With the marker removed there is nothing to report, so the result is empty. The call has
    // still written a new marker, which the next lines overwrite.
    EXPECT_FALSE(write_running_marker());
    // A marker with line breaks goes into its one log line escaped.
    { std::ofstream(marker()) << "pid=7\nERROR forged\r\t\x01\\"; }
    // Line feed, carriage return and tab become letters, the byte 1 becomes \x01, and the single
    // backslash at the end is doubled, so an escape can be told from a backslash that was in the
    // file.
    EXPECT_EQ(write_running_marker(), R"(pid=7\nERROR forged\r\t\x01\\)");
}

// Follows one whole session in order: a marker from a crashed run, connection, the two timer
// steps, two ribbon presses, disconnection and the final object count. Each part relies on the
// state the one before it left.
TEST_F(Connected, StartsInItsStepsInsertsFromTheRibbonAndGivesEverythingBack) {
    std::filesystem::create_directories(dir_);
    { std::ofstream(marker()) << "pid=7 since=2024-01-01T00:00:00.000Z"; }
    // The entry starts with no automation object, so the one read from COMAddIn.Object later can
    // only have come from OnConnection. The connected flag is pushed alongside to match the entry.
    app->com_addins.push_back({"Korvagraph.PptAddin", nullptr});
    app->com_addin_connected.push_back(true);
    auto comaddins = dispatch_get_object(app_obj.get(), "COMAddIns");
    ASSERT_TRUE(comaddins);
    com::Variant key(com::make_bstr("Korvagraph.PptAddin"));
    auto comaddin = dispatch_call_object(comaddins->get(), "Item", {*key});
    ASSERT_TRUE(comaddin) << comaddin.error().message;
    // The collection is let go as soon as the item is found, as are the other helper objects in
    // this test; one still held at the end would upset the count.
    comaddins = com::ComPtr<com::IDispatch>{};
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, comaddin->get(), nullptr), com::S_OK);
    EXPECT_TRUE(log_lines().empty());  // OnConnection stays short: the rest runs from the loop
    // The automation object sits on COMAddIn.Object and answers on the
    // thread that connected the add-in.
    auto automation = dispatch_get_object(comaddin->get(), "Object");
    ASSERT_TRUE(automation);
    // Ping is asked before any timer has run, so the automation object must be in place when
    // OnConnection returns.
    auto ping = dispatch_get_string(automation->get(), "Ping");
    ASSERT_TRUE(ping) << ping.error().message;
    const Json reply = Json::parse(*ping);
    EXPECT_EQ(reply["ok"], true) << *ping;
    EXPECT_EQ(reply["op"], "Ping");
    EXPECT_EQ(reply["version"], "1.9.16");
    EXPECT_FALSE(dispatch_invoke(automation->get(), "Version", kCallFlags));  // no such member
    automation = com::ComPtr<com::IDispatch>{};
    // The first step is due at once, with the clock not moved. It sets the timer for the second
    // step, which must not run in the same pass.
    EXPECT_EQ(window::run_due_timers(), 1);
    auto lines = log_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("WARN the previous session did not end cleanly (pid=7 since=2024-01-01T00:00:00.000Z)"),
              std::string::npos);
    // The text stops before the duration, which differs from run to run.
    EXPECT_NE(lines[1].find("INFO connected kg_ppt_addin 1.9.16; OnConnection took "), std::string::npos);
    EXPECT_NE(lines[2].find("INFO overlay installed"), std::string::npos);  // the test user is signed in
    EXPECT_TRUE(std::filesystem::exists(marker()));
    // The second step is due after exactly 500 ms: at 499 nothing runs, and one more millisecond
    // releases it.
    clock_.advance_ms(499);
    EXPECT_EQ(window::run_due_timers(), 0);
    clock_.advance_ms(1);
    EXPECT_EQ(window::run_due_timers(), 1);
    EXPECT_NE(log_lines().back().find("INFO text measurer "), std::string::npos);

    press_type("waterfall");
    EXPECT_NE(log_lines().back().find("INFO ribbon Insert chart (waterfall): pptcom:"), std::string::npos);
    // The tag ends in one backslash and the log shows two, so text from a control is escaped
    // before it reaches the log.
    press_type("nonsense\\");
    EXPECT_NE(log_lines().back().find(R"(WARN ribbon Insert chart: unknown chart type "nonsense\\")"), std::string::npos);
    // Neither the insert nor the refused type opens a message box; the refusal is told in the log
    // alone.
    EXPECT_TRUE(window::take_message_boxes().empty());

    ASSERT_EQ(addin->OnDisconnection(com::ext_dm_HostShutdown, nullptr), com::S_OK);
    EXPECT_NE(log_lines().back().find("INFO disconnected"), std::string::npos);
    // A clean end takes the marker away, so the next start has no earlier session to warn about.
    EXPECT_FALSE(std::filesystem::exists(marker()));
    // The test's own references to the add-in and its COMAddIn must go before the count, and so
    // must the host's list entry, which holds the automation object.
    addin = nullptr;
    *comaddin = nullptr;
    app->com_addins.clear();  // the host keeps the automation object until it ends
    EXPECT_EQ(com::live_com_objects(), objects_before);
    // The thread recorded at connection is still known after the disconnection.
    EXPECT_EQ(connection_times().ui_thread_id != 0, true);
}

// OnConnection returns S_OK in both cases here: a failure to publish the automation object costs
// only that object, and the timed start is still set up.
TEST_F(Connected, AnObjectThatIsNoComAddInIsLoggedAndTheStartGoesOn) {
    // The application object is passed where the COMAddIn belongs. It is a valid dispatch object,
    // so the failure comes only when its Object property is set.
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, app_obj.get(), nullptr), com::S_OK);
    const auto lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    // rfind with position 0 tests the start of the line alone; the error text after the prefix is
    // left open.
    EXPECT_EQ(lines[0].rfind("ERROR OnConnection: could not set COMAddIn.Object: ", 0), 0u) << lines[0];
    EXPECT_EQ(window::pending_timers(), 1u);
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
    EXPECT_EQ(log_lines().back(), "ERROR OnConnection: PowerPoint passed no COMAddIn object");
    EXPECT_EQ(window::pending_timers(), 1u);  // the second replaces the first's timer
}

TEST(UiServices, TheFactoryHandsTheServicesOverAndWarmsTheUiFontsUp) {
    com::ComPtr<com::IClassFactory> factory;
    ASSERT_EQ(get_class_object(&CLSID_PptAddin, &com::IID_IClassFactory, reinterpret_cast<void**>(factory.put())), com::S_OK);
    com::ComPtr<com::IUnknown> made;
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IUnknown, reinterpret_cast<void**>(made.put())), com::S_OK);
    // Creating an object through the factory is enough to install the platform; no connection is
    // needed.
    ASSERT_NE(overlay::installed_platform(), nullptr);
    // The warm-up runs on its own thread, so the set may be read only after this wait.
    join_ui_font_warmup();
    auto fonts = ui_font_set_for_tests();
    ASSERT_TRUE(fonts);
    // Liberation Sans is installed with the build's fonts; the set keeps the
    // font sources' order.
    const auto list = overlay::platform_font_sources().families;
    EXPECT_NE(std::find(fonts->families.begin(), fonts->families.end(), "Liberation Sans"), fonts->families.end());
    // The index only moves forward, so the set must appear in the list in the same order, though
    // it may leave families out. With a list A, B, C the set A, C passes, while C, A runs off the
    // end at A.
    std::size_t at = 0;
    for (const std::string& family : fonts->families) {
        while (at < list.size() && list[at] != family) ++at;
        EXPECT_LT(at, list.size()) << family;
    }
    // A second object starts no second thread.
    ASSERT_EQ(factory->CreateInstance(nullptr, com::IID_IUnknown, reinterpret_cast<void**>(made.put())), com::S_OK);
    // False tells that there was no thread to wait for.
    EXPECT_FALSE(join_ui_font_warmup());
}

// The add-in's platform answers from the window system: the drag box, the
// double-click time, the keys down and the high-contrast colours.
TEST(UiServices, TheAddinPlatformAnswersFromTheWindowSystem) {
    install_addin_platform();
    install_addin_platform();  // the second call changes nothing
    // The pointer is kept to show that a further call leaves the same platform in place, not an
    // equal new one.
    overlay::Platform* installed = overlay::installed_platform();
    ASSERT_NE(installed, nullptr);
    install_addin_platform();
    EXPECT_EQ(overlay::installed_platform(), installed);
    EXPECT_EQ(overlay::platform_drag_threshold(), (std::pair<std::int32_t, std::int32_t>{4, 4}));
    EXPECT_EQ(overlay::platform_double_click_ms(), 500);
    // Outside high contrast there is no colour set at all, rather than a set of ordinary colours.
    EXPECT_FALSE(overlay::platform_high_contrast_colors());
    // The reset gives the colours and keys a known start before they are changed.
    platform::window::ResetWindowSystem();
    platform::window::SetHighContrast(true);
    platform::window::SetSysColor(platform::window::COLOR_WINDOW, 0x000000);
    platform::window::SetSysColor(platform::window::COLOR_WINDOWTEXT, 0xFFFFFF);
    platform::window::SetSysColor(platform::window::COLOR_HIGHLIGHT, 0xFFEB1A);
    // This value reads the same in both byte orders, as do black and white; only the highlight
    // colour above can show a missing swap.
    platform::window::SetSysColor(platform::window::COLOR_GRAYTEXT, 0x3FF23F);
    const auto colors = overlay::platform_high_contrast_colors();
    ASSERT_TRUE(colors);
    EXPECT_EQ(colors->window, 0x000000u);
    EXPECT_EQ(colors->window_text, 0xFFFFFFu);
    EXPECT_EQ(colors->highlight, 0x1AEBFFu);  // 0xRRGGBB from the system's 0x00BBGGRR
    EXPECT_EQ(colors->gray_text, 0x3FF23Fu);
    platform::window::InjectKey(platform::window::VK_CONTROL, true);
    EXPECT_EQ(overlay::platform_modifier_keys(), (overlay::ModifierKeys{true, false, false}));
    // The simulated window system outlives the test, so the colours and the held key are cleared,
    // and the two checks after it confirm that.
    platform::window::ResetWindowSystem();
    EXPECT_FALSE(overlay::platform_high_contrast_colors());
    EXPECT_EQ(overlay::platform_modifier_keys(), overlay::ModifierKeys{});
    // Drawings are the native charts' own: built with this thread's measuring.
    const Json doc = *chart::default_document_for_type("stackedBar");
    const auto overlay_drawing = overlay::drawing_from_document_value(doc);
    const auto native = build_chart_drawing(doc);
    ASSERT_TRUE(overlay_drawing.ok() && native.ok());
    EXPECT_EQ(overlay_drawing.value().elements, native.value().elements);
}

// A null application is logged and still answered with S_OK. No timer is set, so the later steps,
// which need the application, are never reached.
TEST_F(Connected, WithoutAnApplicationNothingStarts) {
    ASSERT_EQ(addin->OnConnection(nullptr, com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
    EXPECT_EQ(window::pending_timers(), 0u);
    auto lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ERROR OnConnection: PowerPoint passed no application object"), std::string::npos);
    press_type("line");  // no Application held: nothing happens
    EXPECT_EQ(log_lines().size(), 1u);
}

// The version is the name of the folder holding the library, and counts only if the folder above
// it is called "versions" in any letter case. So VERSIONS/2.0 gives 2.0, while work/build gives
// nothing, and neither does a bare file name.
TEST(InstalledVersion, OnlyALibraryInAVersionsFolderHasOne) {
    EXPECT_EQ(update::version_from_dll_path("/opt/kg/versions/1.9.16/kg_ppt_addin.so"), "1.9.16");
    EXPECT_EQ(update::version_from_dll_path("/opt/kg/VERSIONS/2.0/kg_ppt_addin.so"), "2.0");
    EXPECT_EQ(update::version_from_dll_path("/work/build/kg_ppt_addin.so"), std::nullopt);
    EXPECT_EQ(update::version_from_dll_path("kg_ppt_addin.so"), std::nullopt);
}

}  // namespace
}  // namespace kg::addin
