// The ribbon callbacks as Office calls them: getters that follow the sign-in
// and the selection, actions whose features are still missing (logged and
// told to the user), the pictures, the ribbon state kept for the overlay and
// Excel's ribbon.
#include <algorithm>
#include <gtest/gtest.h>

#include "platform/com/dispatch_object.h"
#include "platform/com/picture.h"
#include "platform/window/message_box.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/account/stored_session.h"
#include "src-pptx-com-addin/src/server/future_services.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"
#include "src-pptx-com-addin/src/server/connect_ai_window.h"
#include "src-pptx-com-addin/src/server/settings_window.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/tests/test_user_session.h"

namespace kg::addin {
namespace {

namespace com = platform::com;
namespace window = platform::window;
// The IRibbonControl of a callback: its Id and Tag.
class IdTagControl final : public com::DispatchObject {
public:
    IdTagControl(std::string id, std::string tag) : id_(std::move(id)), tag_(std::move(tag)) {}
    std::string_view type_name() const override { return "IRibbonControl"; }
    const com::MemberTable& members() const override {
        static const com::MemberTable t = com::Members<IdTagControl>()
                                              .get("Id", [](IdTagControl& c, const com::Args&, com::VARIANT* r) {
                                                  *r = com::make_bstr(c.id_);
                                                  return com::S_OK;
                                              })
                                              .get("Tag", [](IdTagControl& c, const com::Args&, com::VARIANT* r) {
                                                  *r = com::make_bstr(c.tag_);
                                                  return com::S_OK;
                                              })
                                              .build();
        return t;
    }

private:
    std::string id_, tag_;
};

// The IRibbonUI: notes what it is asked to invalidate ("*": everything).
class RecordingRibbonUi final : public com::DispatchObject {
public:
    std::string_view type_name() const override { return "IRibbonUI"; }
    const com::MemberTable& members() const override {
        static const com::MemberTable t = com::Members<RecordingRibbonUi>()
                                              .method("Invalidate", {},
                                                      [](RecordingRibbonUi& o, const com::Args&, com::VARIANT*) {
                                                          o.invalidated.push_back("*");
                                                          return com::S_OK;
                                                      })
                                              .method("InvalidateControl", {com::p_bstr()},
                                                      [](RecordingRibbonUi& o, const com::Args& a, com::VARIANT*) {
                                                          o.invalidated.push_back(a.text(0));
                                                          return com::S_OK;
                                                      })
                                              .build();
        return t;
    }
    std::vector<std::string> invalidated;
};

class Callbacks : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        window::kill_thread_timers();
        (void)window::take_message_boxes();
        ppt = com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(AddinClass::powerpoint));
        xl = com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(AddinClass::excel));
    }
    void TearDown() override {
        if (!account::process_sign_in_state().is_signed_in()) testing::sign_in_test_user();
        store_ribbon_ui(nullptr);
        set_drawing_measuring(nullptr);  // OnConnection installed the host's
        ppt = nullptr;
        xl = nullptr;
        window::kill_thread_timers();
        NativeDeck::TearDown();
    }
    void connect() {
        ASSERT_EQ(ppt->OnConnection(app_obj.get(), com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
        ASSERT_EQ(xl->OnConnection(app_obj.get(), com::ext_cm_Startup, nullptr, nullptr), com::S_OK);
        window::kill_thread_timers();
        mark = log_lines().size();
    }
    // Invokes a callback by name with a control (or the argument given).
    com::Variant call(com::IDTExtensibility2* object, std::u16string name, const std::string& id = "",
                      const std::string& tag = "", com::IDispatch* argument = nullptr) {
        const char16_t* names[] = {name.c_str()};
        com::DISPID dispid = 0;
        EXPECT_EQ(object->GetIDsOfNames(com::IID_NULL, names, 1, 0, &dispid), com::S_OK);
        com::VARIANT arg{};
        arg.vt = com::VT_DISPATCH;
        arg.pdispVal = argument ? argument : new IdTagControl(id, tag);
        if (argument) argument->AddRef();
        com::DISPPARAMS params{&arg, nullptr, 1, 0};
        com::Variant result;
        EXPECT_EQ(object->Invoke(dispid, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, result.get(), nullptr, nullptr),
                  com::S_OK);
        com::VariantClear(&arg);
        return result;
    }
    std::optional<bool> boolean(com::IDTExtensibility2* object, std::u16string name, const std::string& id = "") {
        com::Variant r = call(object, std::move(name), id);
        if (r->vt != com::VT_BOOL) return std::nullopt;
        return r->boolVal != 0;
    }
    std::string text(std::u16string name, const std::string& id = "") {
        com::Variant r = call(ppt.get(), std::move(name), id);
        return r->vt == com::VT_BSTR ? com::utf16_to_utf8(com::bstr_view(r->bstrVal)) : "<none>";
    }
    std::vector<std::string> new_lines() {
        auto lines = log_lines();
        return std::vector<std::string>(lines.begin() + std::ptrdiff_t(std::min(mark, lines.size())), lines.end());
    }

    com::ComPtr<com::IDTExtensibility2> ppt, xl;
    std::size_t mark = 0;
};

TEST_F(Callbacks, GettersFollowTheSignInAndLeaveTheStoredStateAloneWhenSignedOut) {
    connect();
    EXPECT_EQ(boolean(ppt.get(), u"GetSignedIn"), true);
    EXPECT_EQ(boolean(ppt.get(), u"GetConvertVisible"), false);  // no chart picture selected
    EXPECT_EQ(text(u"GetSignInLabel"), "Sign in");

    ribbon_state().convert_visible = true;
    ribbon_state().tc_enabled = true;
    testing::sign_out_test_user();
    EXPECT_EQ(boolean(ppt.get(), u"GetSignedIn"), false);
    EXPECT_EQ(boolean(ppt.get(), u"GetSignedOut"), true);
    EXPECT_EQ(boolean(ppt.get(), u"GetConvertVisible"), false);
    EXPECT_EQ(boolean(ppt.get(), u"GetTcEnabled"), false);
    EXPECT_TRUE(ribbon_state().convert_visible);  // left as it was
    EXPECT_TRUE(ribbon_state().tc_enabled);
    EXPECT_EQ(text(u"GetSignInLabel"), "Sign in");
    EXPECT_EQ(boolean(ppt.get(), u"GetUpdateReady"), false);
}

TEST_F(Callbacks, SignInStartsTheBrowserSignInAndANoConnectionEndsItWithTheMessage) {
    connect();
    testing::sign_out_test_user();
    mark = log_lines().size();
    call(ppt.get(), u"OnSignIn");
    EXPECT_TRUE(window::take_message_boxes().empty());
    testing::wait_for_account_workers();
    // The service's address is a closed port: the attempt ends signed out
    // with the message the Settings window and automation show.
    EXPECT_EQ(account::process_sign_in_state().signed_in_account().status, account::SignInStatus::signed_out);
    EXPECT_EQ(account::process_sign_in_state().last_sign_in_error(), account::kNoConnection);
    EXPECT_EQ(text(u"GetSignInLabel"), "Sign in");
    EXPECT_EQ(boolean(ppt.get(), u"GetSignedOut"), true);
}

// The control of a ribbon callback is its first parameter, the last
// argument COM passes; no argument, or one that is no object, has no id.
TEST(RibbonControlId, IsReadFromTheLastArgument) {
    com::VARIANT args[2]{};
    args[0].vt = com::VT_I4;
    args[0].lVal = 7;
    args[1].vt = com::VT_DISPATCH;
    args[1].pdispVal = new IdTagControl("kgXlLink", "tag");
    const com::DISPPARAMS two{args, nullptr, 2, 0};
    EXPECT_EQ(read_ribbon_control_id(&two), "kgXlLink");
    EXPECT_EQ(read_ribbon_control_tag(&two), "tag");
    const com::DISPPARAMS number{args, nullptr, 1, 0};
    EXPECT_EQ(read_ribbon_control_id(&number), std::nullopt);
    const com::DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(read_ribbon_control_id(&none), std::nullopt);
    EXPECT_EQ(read_ribbon_control_id(nullptr), std::nullopt);
    com::VariantClear(&args[1]);
}

TEST_F(Callbacks, ExcelButtonsFollowTheSelectedChartsLink) {
    connect();
    for (const auto& [id, enabled] : std::vector<std::pair<std::string, bool>>{
             {"kgXlUpdateAll", true}, {"kgXlLink", false}, {"kgXlUpdate", false}, {"kgXlOpen", false}, {"kgXlUnlink", false}})
        EXPECT_EQ(boolean(ppt.get(), u"GetExcelEnabled", id), enabled) << id;
    EXPECT_EQ(text(u"GetExcelLabel", "kgXlLink"), "Link to Excel");
    const ExcelLinkSelection none{}, chart{true, false}, linked{true, true};
    EXPECT_TRUE(excel_button_enabled("kgXlLink", chart));
    EXPECT_FALSE(excel_button_enabled("kgXlUnlink", chart));
    EXPECT_TRUE(excel_button_enabled("kgXlUnlink", linked));
    EXPECT_TRUE(excel_button_enabled("kgXlUpdateAll", none));
}

TEST_F(Callbacks, RibbonActionsOpenTheirWindowsOrLogWhyNot) {
    connect();
    // Connect AI opens the connect-AI window in front, without a message box.
    use_connect_ai_services_for_tests(
        ConnectAiServices{[](connect::ConnectAiAction, std::uint8_t) { return connect::ConnectAiResult{}; }, {}});
    mark = log_lines().size();
    call(ppt.get(), u"OnConnectAi", "kgConnectAi");
    ASSERT_NE(connect_ai_window_hwnd_for_tests(), 0u);
    EXPECT_TRUE(window::IsWindowVisible(connect_ai_window_hwnd_for_tests()));
    EXPECT_EQ(window::GetForegroundWindow(), connect_ai_window_hwnd_for_tests());
    EXPECT_TRUE(new_lines().empty());
    EXPECT_TRUE(window::take_message_boxes().empty());
    window::message_clock().settle_workers();
    destroy_connect_ai_window();
    use_connect_ai_services_for_tests(std::nullopt);
    // An Excel-group action that needs a chart, with none selected: logged only.
    mark = log_lines().size();
    call(ppt.get(), u"OnExcel", "kgXlLink", "link");
    EXPECT_EQ(new_lines(), std::vector<std::string>{"WARN excel link: link without a selected chart"});
    EXPECT_TRUE(window::take_message_boxes().empty());
    // The settings window opens on the Account tab from Settings and on the
    // Updates tab from the update-ready button: one window, no message box.
    mark = log_lines().size();
    call(ppt.get(), u"OnUpdateReady", "kgUpdateReady");
    const window::Hwnd settings = settings_window_hwnd();
    ASSERT_NE(settings, 0u);
    EXPECT_TRUE(window::IsWindowVisible(settings));
    EXPECT_EQ(settings_ui_state_for_tests().tab, 1);
    call(ppt.get(), u"OnSettings", "kgSettings");
    EXPECT_EQ(settings_window_hwnd(), settings);
    EXPECT_EQ(settings_ui_state_for_tests().tab, 0);
    EXPECT_TRUE(new_lines().empty());
    EXPECT_TRUE(window::take_message_boxes().empty());
    destroy_settings_window();
    // Converting with nothing of the other add-in selected is refused in the
    // log and in the kept reply, without a message box.
    mark = log_lines().size();
    call(ppt.get(), u"OnConvertTc");
    EXPECT_EQ(new_lines(), std::vector<std::string>{
                               "WARN convert chart refused: select a chart from another add-in, or one of its labels (not_tc)"});
    EXPECT_TRUE(window::take_message_boxes().empty());
    EXPECT_EQ(ribbon_state_json()["last_tc"]["code"], "not_tc");
    EXPECT_TRUE(ribbon_state_json()["last_tc"]["chart_ref"].is_null());
    // Signed in, the sign-in button has nothing to do.
    mark = log_lines().size();
    call(ppt.get(), u"OnSignIn");
    EXPECT_TRUE(new_lines().empty());
    EXPECT_TRUE(window::take_message_boxes().empty());
}

TEST_F(Callbacks, AFailedConversionIsKeptLoggedAndShownAsAnError) {
    call(ppt.get(), u"OnConvertChart");  // before OnConnection: nothing
    EXPECT_TRUE(log_lines().empty());
    connect();
    call(ppt.get(), u"OnConvertChart");  // no chart picture selected
    const Json last = ribbon_state_json()["last_convert"];
    EXPECT_TRUE(last["chart_ref"].is_null());
    EXPECT_EQ(last["error"], "select a chart made by the Office.js add-in (not_office_chart)");
    EXPECT_EQ(new_lines(), std::vector<std::string>{"WARN convert to native chart failed: select a chart made by the "
                                                    "Office.js add-in (not_office_chart)"});
    auto boxes = window::take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Korvagraph: select a chart made by the Office.js add-in");
    EXPECT_EQ(boxes[0].flags, window::MB_ICONERROR);
}

TEST_F(Callbacks, PictureGettersAnswerPictures) {
    for (std::u16string name : {u"GetSignInImage", u"GetSettingsImage", u"GetConnectAiImage"}) {
        com::Variant r = call(ppt.get(), name);
        EXPECT_EQ(r->vt, com::VT_DISPATCH) << com::utf16_to_utf8(name);
    }
    EXPECT_EQ(call(xl.get(), u"GetXlSignInImage")->vt, com::VT_DISPATCH);
}

TEST_F(Callbacks, ChartTypeImageIsTheTagsIcon) {
    struct Case {
        std::string tag;
        std::int32_t width;  // 0: no picture
    };
    const Case cases[] = {{"pie", 16}, {"waterfall", 20}, {"table", 0}, {"Pie", 0}, {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        com::Variant r = call(ppt.get(), u"GetChartTypeImage", "kgInsertChart_" + c.tag, c.tag);
        if (c.width == 0) {
            EXPECT_EQ(r->vt, com::VT_EMPTY);
            continue;
        }
        ASSERT_EQ(r->vt, com::VT_DISPATCH);
        auto bits = com::picture_bits(r->pdispVal);
        ASSERT_TRUE(bits);
        EXPECT_EQ(bits->width, c.width);
        EXPECT_EQ(bits->height, 16);
    }
    // A control that answers no Tag gives none.
    auto plain = com::ComPtr<RecordingRibbonUi>::adopt(new RecordingRibbonUi());
    EXPECT_EQ(call(ppt.get(), u"GetChartTypeImage", "", "", plain.get())->vt, com::VT_EMPTY);
}

TEST_F(Callbacks, TheSyncTickTurnsTheConvertButtonOffWhileOurChartIsSelected) {
    auto ui = com::ComPtr<RecordingRibbonUi>::adopt(new RecordingRibbonUi());
    call(ppt.get(), u"OnRibbonLoad", "", "", ui.get());
    ribbon_state().tc_enabled = true;
    ribbon_state().convert_visible = true;
    EXPECT_FALSE(refresh_ribbon_state(true, app_obj.get()));
    EXPECT_FALSE(ribbon_state().tc_enabled);
    EXPECT_FALSE(ribbon_state().convert_visible);
    EXPECT_EQ(ui->invalidated, std::vector<std::string>{"kgConvertTc"});
    EXPECT_FALSE(refresh_ribbon_state(false, app_obj.get()));  // no change: nothing invalidated
    EXPECT_EQ(ui->invalidated.size(), 1u);
    EXPECT_TRUE(ribbon_state_json()["loaded"].get<bool>());
}

TEST_F(Callbacks, ExcelLearnsTheSignInEveryThirteenthCallAndInvalidatesOnAChange) {
    auto ui = com::ComPtr<RecordingRibbonUi>::adopt(new RecordingRibbonUi());
    call(xl.get(), u"OnXlRibbonLoad", "", "", ui.get());
    // Excel's process counts a stored session as a signed-in user.
    testing::sign_in_test_user();
    EXPECT_EQ(boolean(xl.get(), u"GetXlSignedIn"), true);  // call 1: read
    ASSERT_TRUE(account::delete_stored_session(platform::machine_credential_store()).ok());
    for (int i = 2; i <= 13; ++i) EXPECT_EQ(boolean(xl.get(), u"GetXlSignedIn"), true) << i;
    EXPECT_TRUE(ui->invalidated.empty());
    EXPECT_EQ(boolean(xl.get(), u"GetXlSignedOut"), true);  // call 14: read again
    EXPECT_EQ(ui->invalidated, std::vector<std::string>{"*"});
}

TEST_F(Callbacks, ExcelConnectionMakesTheRangeMarksWindowsAndDisconnectionEndsThem) {
    auto marks_windows = [] {
        std::vector<std::string> out;
        for (window::Hwnd h : window::EnumWindows())
            if (window::GetClassName(h).starts_with("KorvagraphXl")) out.push_back(window::GetClassName(h));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto before = marks_windows();  // left by earlier sessions of this thread
    connect();
    auto made = marks_windows();
    for (const std::string& name : before) made.erase(std::find(made.begin(), made.end(), name));
    EXPECT_EQ(made, (std::vector<std::string>{"KorvagraphXlBadge", "KorvagraphXlHandleNW", "KorvagraphXlMarks",
                                              "KorvagraphXlMove"}));
    ASSERT_EQ(xl->OnDisconnection(com::ext_dm_HostShutdown, nullptr), com::S_OK);
    EXPECT_EQ(marks_windows(), before);
}

TEST_F(Callbacks, ExcelLinkedRangesAskForAWorkbook) {
    connect();
    call(xl.get(), u"OnXlLinked");
    EXPECT_TRUE(new_lines().empty());
    auto boxes = window::take_message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Open a workbook first.");
    EXPECT_EQ(boxes[0].flags, window::MB_ICONINFORMATION);
}

}  // namespace
}  // namespace kg::addin
