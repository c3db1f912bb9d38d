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
#include "src-pptx-com-addin/src/server/startup.h"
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
    std::string tag_;
};

TEST(ClassFactory, AnswersAsAnInProcessServer) {
    void* out = reinterpret_cast<void*>(1);
    const com::GUID unknown{1, 2, 3, {}};
    EXPECT_EQ(get_class_object(&unknown, &com::IID_IClassFactory, &out), com::CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(get_class_object(nullptr, &com::IID_IClassFactory, &out), com::CLASS_E_CLASSNOTAVAILABLE);
    const std::int64_t before = com::live_com_objects();
    EXPECT_EQ(get_class_object(&CLSID_PptAddin, &com::IID_IClassFactory, nullptr), com::E_POINTER);
    EXPECT_EQ(com::live_com_objects(), before);  // the factory made for the call is gone again

    com::ComPtr<com::IClassFactory> factory;
    ASSERT_EQ(get_class_object(&CLSID_XlAddin, &com::IID_IClassFactory, reinterpret_cast<void**>(factory.put())), com::S_OK);
    com::ComPtr<com::IUnknown> agile;
    EXPECT_EQ(factory->QueryInterface(com::IID_IAgileObject, reinterpret_cast<void**>(agile.put())), com::S_OK);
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
    EXPECT_EQ(made, nullptr);
    com::BSTR xml = nullptr;
    ASSERT_EQ(ribbon->GetCustomUI(u"", &xml), com::S_OK);
    EXPECT_NE(com::utf16_to_utf8(com::bstr_view(xml)).find("OnXlRibbonLoad"), std::string::npos);
    com::SysFreeString(xml);
    EXPECT_EQ(ribbon->GetCustomUI(u"", nullptr), com::E_FAIL);
}

class Connected : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        window::set_message_clock(&clock_);
        window::kill_thread_timers();
        objects_before = com::live_com_objects();
        addin = com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(AddinClass::powerpoint));
    }
    void TearDown() override {
        addin = nullptr;
        window::kill_thread_timers();
        window::set_message_clock(nullptr);
        NativeDeck::TearDown();
    }
    void press_type(const std::string& tag) {
        com::VARIANT arg{};
        arg.vt = com::VT_DISPATCH;
        arg.pdispVal = new Control(tag);
        com::DISPPARAMS params{&arg, nullptr, 1, 0};
        EXPECT_EQ(addin->Invoke(2, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, nullptr, nullptr, nullptr), com::S_OK);
        com::VariantClear(&arg);
    }
    std::filesystem::path marker() const { return dir_ / "pptx-com-addin.running"; }

    std::int64_t objects_before = 0;
    com::ComPtr<com::IDTExtensibility2> addin;
};

TEST_F(Connected, StartsInItsStepsInsertsFromTheRibbonAndGivesEverythingBack) {
    std::filesystem::create_directories(dir_);
    { std::ofstream(marker()) << "pid=7 since=2024-01-01T00:00:00.000Z"; }
    com::ComPtr<com::IDispatch> comaddin = app_obj;  // any object stands for the COMAddIn
    ASSERT_EQ(addin->OnConnection(app_obj.get(), com::ext_cm_Startup, comaddin.get(), nullptr), com::S_OK);
    EXPECT_TRUE(log_lines().empty());  // OnConnection stays short: the rest runs from the loop
    EXPECT_EQ(window::run_due_timers(), 1);
    auto lines = log_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("WARN the previous session did not end cleanly (pid=7 since=2024-01-01T00:00:00.000Z)"),
              std::string::npos);
    EXPECT_NE(lines[1].find("INFO connected kg_ppt_addin 1.9.16; OnConnection took "), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(marker()));
    clock_.advance_ms(499);
    EXPECT_EQ(window::run_due_timers(), 0);
    clock_.advance_ms(1);
    EXPECT_EQ(window::run_due_timers(), 1);
    EXPECT_NE(log_lines().back().find("INFO text measurer "), std::string::npos);

    press_type("waterfall");
    EXPECT_NE(log_lines().back().find("INFO ribbon Insert chart (waterfall): pptcom:"), std::string::npos);
    press_type("nonsense\\");
    EXPECT_NE(log_lines().back().find(R"(WARN ribbon Insert chart: unknown chart type "nonsense\\")"), std::string::npos);
    EXPECT_TRUE(window::take_message_boxes().empty());

    ASSERT_EQ(addin->OnDisconnection(com::ext_dm_HostShutdown, nullptr), com::S_OK);
    EXPECT_NE(log_lines().back().find("INFO disconnected"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(marker()));
    addin = nullptr;
    comaddin = nullptr;
    EXPECT_EQ(com::live_com_objects(), objects_before);
    EXPECT_EQ(connection_times().ui_thread_id != 0, true);
}

TEST_F(Connected, WithoutAnApplicationNothingStarts) {
    ASSERT_EQ(addin->OnConnection(nullptr, com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
    EXPECT_EQ(window::pending_timers(), 0u);
    auto lines = log_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ERROR OnConnection: PowerPoint passed no application object"), std::string::npos);
    press_type("line");  // no Application held: nothing happens
    EXPECT_EQ(log_lines().size(), 1u);
}

TEST(InstalledVersion, OnlyALibraryInAVersionsFolderHasOne) {
    EXPECT_EQ(installed_version("/opt/kg/versions/1.9.16/kg_ppt_addin.so"), "1.9.16");
    EXPECT_EQ(installed_version("/opt/kg/VERSIONS/2.0/kg_ppt_addin.so"), "2.0");
    EXPECT_EQ(installed_version("/work/build/kg_ppt_addin.so"), std::nullopt);
    EXPECT_EQ(installed_version("kg_ppt_addin.so"), std::nullopt);
}

}  // namespace
}  // namespace kg::addin
