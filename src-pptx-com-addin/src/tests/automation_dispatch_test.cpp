// The automation object's COM surface and the frame every operation runs in.
#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "src-pptx-com-addin/src/automation/automation_object.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/tests/automation_fixture.h"

namespace kg::addin::testing {
namespace {

namespace com = platform::com;

// Exercises the automation object in two ways: invoke and ids_of go through its raw IDispatch
// methods, while call, inherited from the base fixture, enters the operation frame directly
// without COM. Both paths end in a JSON reply whose timing keys are stripped, so whole replies can
// be compared. Thread, sign-in and follow-up behaviour come from callbacks on the shared host,
// which tests replace before calling. A test that needs the object itself to see a changed host
// builds the object again afterwards.
class AutomationDispatch : public AutomationDeck {
protected:
    void SetUp() override {
        AutomationDeck::SetUp();
        // Made after the base SetUp, because that is where the host gets its application, thread
        // and sign-in callbacks.
        object = make_automation_object(host);
    }
    void TearDown() override {
        // The object goes first, while the host and the simulated deck behind it still exist.
        object = nullptr;
        // One test makes an operation throw, which switches automation off; without this reset the
        // next test could start with it off.
        reset_guard_areas_for_tests();
        AutomationDeck::TearDown();
    }
    // The names are taken by value, so the pointers collected in raw stay valid for the whole
    // call.
    HRESULT ids_of(std::vector<std::u16string> names, std::vector<com::DISPID>& ids) {
        std::vector<const char16_t*> raw;
        for (auto& n : names) raw.push_back(n.c_str());
        // 77 is filler: a slot that still holds it after the call was not written.
        ids.assign(names.size(), 77);
        return object->GetIDsOfNames(com::IID_NULL, raw.data(), std::uint32_t(raw.size()), 0, ids.data());
    }
    // Invokes with the wire's argument block (last argument first).
    Json invoke(com::DISPID id, std::vector<VARIANT> wire, std::uint32_t named = 0) {
        // An empty block passes a null array with count 0. named says how many of the leading
        // entries count as named; no array of their ids is passed along.
        com::DISPPARAMS params{wire.empty() ? nullptr : wire.data(), nullptr, std::uint32_t(wire.size()), named};
        com::Variant result;
        // Failures of an operation travel inside the JSON reply, so the HRESULT is S_OK even for
        // calls that are refused.
        EXPECT_EQ(object->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, result.get(), nullptr, nullptr), com::S_OK);
        // The caller owns the arguments in COM, and a plain VARIANT frees nothing by itself, so
        // the strings are released here after the call.
        for (VARIANT& v : wire) com::VariantClear(&v);
        EXPECT_EQ(result->vt, com::VT_BSTR);
        Json reply = Json::parse(com::utf16_to_utf8(com::bstr_view(result->bstrVal)));
        // These values change from run to run. Erasing a key that is absent does nothing, so
        // replies without them pass through as they are.
        for (const char* key : {"elapsed_ms", "entered_unix_ms", "left_unix_ms"}) reply.erase(key);
        return reply;
    }
    ComPtr<IDispatch> object;
};

TEST_F(AutomationDispatch, NamesAreMatchedIgnoringAsciiCaseOnly) {
    std::vector<com::DISPID> ids;
    EXPECT_EQ(ids_of({u"GETDATASHEETSTATE"}, ids), com::S_OK);
    EXPECT_EQ(ids[0], 10);
    EXPECT_EQ(ids_of({u"GetChartDocument"}, ids), com::S_OK);
    EXPECT_EQ(ids[0], 6);
    // The last name holds a dotted capital I, which wider Unicode case rules could fold to a plain
    // i and so match Ping.
    for (const char16_t* unknown : {u"Pingx", u"Version", u"", u"P\u0130ng"}) {
        EXPECT_EQ(ids_of({unknown}, ids), com::DISP_E_UNKNOWNNAME);
        EXPECT_EQ(ids[0], 77);  // untouched
    }
    // Named arguments are not supported: the method's id, then -1.
    EXPECT_EQ(ids_of({u"Call", u"argsJson"}, ids), com::DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], com::DISPID_UNKNOWN);
    const char16_t lone[] = {0xD800, 0};  // not valid UTF-16
    EXPECT_EQ(ids_of({lone}, ids), com::DISP_E_UNKNOWNNAME);
    // A null name array with a count of 1 is answered as an unknown name.
    EXPECT_EQ(object->GetIDsOfNames(com::IID_NULL, nullptr, 1, 0, ids.data()), com::DISP_E_UNKNOWNNAME);
}

TEST_F(AutomationDispatch, DispidsOutsideTheTableLeaveTheResultAlone) {
    // 0 and 11 lie just outside the ids 1 to 10, and -1 is DISPID_UNKNOWN.
    for (com::DISPID id : {0, 11, -1}) {
        // The result starts as an integer, so finding VT_I4 afterwards shows that it was neither
        // cleared nor replaced by a reply.
        com::Variant result(com::make_i4(5));
        EXPECT_EQ(object->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD, nullptr, result.get(), nullptr, nullptr),
                  com::DISP_E_MEMBERNOTFOUND);
        EXPECT_EQ(result->vt, com::VT_I4);
    }
}

TEST_F(AutomationDispatch, PingRunsWithoutArgumentsAndWithoutAResultVariant) {
    const Json reply = invoke(1, {});
    EXPECT_EQ(reply["ok"], true);
    EXPECT_EQ(reply["op"], "Ping");
    EXPECT_EQ(reply["protocol"], 10);
    EXPECT_EQ(reply["features_off"], Json::array());
    // Both the argument block and the result pointer may be null; the operation still succeeds and
    // its reply is dropped.
    EXPECT_EQ(object->Invoke(1, com::IID_NULL, 0, com::DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), com::S_OK);
}

TEST_F(AutomationDispatch, CallTakesThePositionalArgumentsAfterTheNamedOnes) {
    // Wire order: rgvarg[0] is the named argument, [1] the second positional, [2] the first.
    const Json reply = invoke(3, {com::make_bstr("ignored"), com::make_bstr(R"({"index": 2})"), com::make_bstr("InspectSlide")}, 1);
    EXPECT_EQ(reply["ok"], true) << reply;
    EXPECT_EQ(reply["op"], "InspectSlide");
    // The index counts from 1, so 2 is the second slide.
    EXPECT_EQ(reply["slide_id"], slide2->slide_id);
    // More named arguments than arguments: nothing positional.
    const Json none = invoke(3, {com::make_bstr("Ping")}, 2);
    // With 1 argument and 2 named, the positional count must come out as none rather than wrap
    // around as an unsigned 1 - 2. The reply has no op key, since no operation name was read.
    EXPECT_EQ(none, Json::parse(R"({"error":{"code":"invalid_args","message":"Call(op, argsJson) needs an operation name"},"ok":false})"));
}

TEST_F(AutomationDispatch, ArgumentErrorsAreRepliesWithoutTimingKeys) {
    const Json bad = invoke(3, {com::make_bstr("{nope"), com::make_bstr("InspectSlide")});
    // The name is read before the JSON text, so the reply can say which operation was meant.
    EXPECT_EQ(bad["op"], "InspectSlide");
    EXPECT_EQ(code_of(bad), "invalid_args");
    // rfind with position 0 is a prefix test; the parser's own wording after it is left open.
    EXPECT_EQ(error_of(bad).rfind("not valid JSON: ", 0), 0u) << bad;
    const Json value = invoke(5, {com::make_bstr("[1,"), com::make_bstr("title"), com::make_bstr("pptcom:x")});
    EXPECT_EQ(value["op"], "SetChartProperty");
    // In wire order the unreadable text is the third positional argument, the value, and it gets
    // its own code instead of invalid_args.
    EXPECT_EQ(code_of(value), "invalid_value");
    // A number argument is read as its text.
    const Json number = invoke(3, {com::make_i4(7), com::make_bstr("Nope")});
    // 7 becomes the text "7", which is valid JSON, so the call gets past argument parsing and
    // fails only at the name lookup.
    EXPECT_EQ(code_of(number), "unknown_operation");
}

TEST_F(AutomationDispatch, TheFrameGuardsThreadAndSignIn) {
    host.ui_thread_id = [] { return std::uint64_t(1); };  // not this thread
    EXPECT_EQ(code_of(call("Ping")), "wrong_thread");
    host.ui_thread_id = [] { return current_thread_id(); };
    // The host's callback reads this member on every call, so flipping it takes effect at once.
    signed_in = false;
    EXPECT_EQ(call("Ping")["ok"], true);
    EXPECT_EQ(code_of(call("ListPresentations")), "signed_out");
    EXPECT_EQ(code_of(call("NoSuchThing")), "signed_out");  // the gate comes before the name lookup
    signed_in = true;
    // The quote inside the name is echoed as it is. Only the start is compared, because the
    // suggestions depend on the table of names.
    EXPECT_EQ(error_of(call("No\"Such")).rfind(R"(no operation "No\"Such"; nearest: )", 0), 0u);
    // A mistyped name is answered with the nearest names.
    EXPECT_EQ(error_of(call("ListChart")), R"(no operation "ListChart"; nearest: ListCharts)");
    EXPECT_EQ(call("ListPresentations")["op"], "ListPresentations");
}

// What runs after an operation (the data sheet's check of its chart) runs
// after every operation that ran, failed or not, signed in or not, and
// after nothing that was refused before it ran.
TEST_F(AutomationDispatch, TheStepAfterAnOperationFollowsEveryOperationThatRan) {
    int after = 0;
    // The callback refers to a local variable, so no operation may run after the test body;
    // TearDown then clears the host.
    host.after_operation = [&] { ++after; };
    struct Row {
        bool on_ui_thread, signed_in;
        const char* op;
        int runs;
    };
    // The first three rows are refused for the thread, the sign-in and the name, in that order.
    // The last three run, DeleteShapes without any arguments.
    for (const Row& row : {Row{false, true, "Ping", 0}, Row{true, false, "ListPresentations", 0},
                           Row{true, true, "NoSuchThing", 0}, Row{true, false, "Ping", 1},
                           Row{true, true, "ListPresentations", 1}, Row{true, true, "DeleteShapes", 1}}) {
        after = 0;
        // The flag is copied into the callback, so it does not depend on the row that set it.
        host.ui_thread_id = [ui = row.on_ui_thread] { return ui ? current_thread_id() : std::uint64_t(1); };
        signed_in = row.signed_in;
        (void)call(row.op);
        EXPECT_EQ(after, row.runs) << row.op;
    }
}

TEST_F(AutomationDispatch, TheAccountOperationsRunSignedOutAndAnswerTheState) {
    signed_in = false;
    std::vector<bool> forced;
    host.sign_in = [&](bool force_login) {
        forced.push_back(force_login);
        return Json{{"state", "waiting"}};
    };
    host.sign_out = [] { return Json{{"state", "signed_out"}}; };
    host.auth_state = [] { return Json{{"state", "signed_out"}, {"error", ""}}; };
    // "force_login" counts only as a JSON boolean.
    for (const Json& args : {Json::object(), Json{{"force_login", true}}, Json{{"force_login", "true"}}, Json(nullptr)})
        EXPECT_EQ(call("SignIn", args), (Json{{"ok", true}, {"op", "SignIn"}, {"state", "waiting"}})) << args;
    // One entry per call, in order: no key, true, the text "true", and null instead of an argument
    // object. Only the second forces a login.
    EXPECT_EQ(forced, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(call("SignOut")["state"], "signed_out");
    EXPECT_EQ(call("GetAuthState")["error"], "");
    // A host without the account says so rather than pretending.
    EXPECT_EQ(code_of(call("CancelSignIn")), "not_available");
}

TEST_F(AutomationDispatch, AFailureEscapingAnOperationSwitchesAutomationOff) {
    // The object is rebuilt so that it is made from the host with the throwing callback.
    object = nullptr;
    host.signed_in = []() -> bool { throw std::runtime_error("broken sign-in"); };
    object = make_automation_object(host);
    const Json first = invoke(3, {com::make_bstr("ListPresentations")});
    // The exception does not cross the COM boundary: invoke still sees S_OK. The reply names Call,
    // the method that was dispatched, not the operation passed to it.
    EXPECT_EQ(first, Json::parse(automation_disabled_reply("Call")));
    const Json later = invoke(1, {});  // Ping needs no sign-in, but automation is off now
    EXPECT_EQ(later, Json::parse(automation_disabled_reply("Ping")));
    std::vector<com::DISPID> ids;
    // Name lookup keeps working while automation is off, so a client can still reach the reply
    // that says so.
    EXPECT_EQ(ids_of({u"Ping"}, ids), com::S_OK);
}

TEST_F(AutomationDispatch, AFailedOperationIsLoggedAtWarn) {
    const Json reply = call("GetChartDocument", Json{{"chart_ref", 5}});
    // A chart_ref of the wrong type is reported like a missing one.
    EXPECT_EQ(reply, Json::parse(R"({"error":{"code":"invalid_args","message":"chart_ref is required"},"ok":false,"op":"GetChartDocument"})"));
    bool logged = false;
    // The text is searched for inside each line, so whatever surrounds it does not matter.
    for (const auto& line : log_lines())
        logged = logged || line.find("WARN GetChartDocument failed: chart_ref is required (invalid_args)") != std::string::npos;
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace kg::addin::testing
