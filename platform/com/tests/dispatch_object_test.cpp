/*
 * Drives a small DispatchObject the way a late-binding caller does, and checks the per-thread
 * error info, the message filter and GUID text besides. Counter describes its members in a table;
 * the tests look up a member's id by name, then pass arguments through Invoke, which checks and
 * converts them before the handler runs. dispatch_call hides the reversed argument order and frees
 * the arguments afterwards. Failures raised by a handler are read back through GetErrorInfo.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/com/dispatch_object.h"
#include "platform/com/message_filter.h"

namespace kg::platform::com {
namespace {

// A counter with a default member, a method with an optional parameter and
// an indexed property.
class Counter final : public DispatchObject {
public:
    int value = 0;
    std::string label = "c";
    const MemberTable& members() const override {
        // Built once and shared by the Counter objects, so the handlers capture nothing and get
        // the object as a parameter.
        static const MemberTable table =
            Members<Counter>()
                .get("Value", [](Counter& c, const Args&, VARIANT* r) { *r = make_i4(c.value); return S_OK; })
                .as_default()
                .put("Value", p_i4(), [](Counter& c, const Args& a, VARIANT*) { c.value = a.i4(0); return S_OK; })
                .method("Add", {p_i4(), p_i4(true)},
                        [](Counter& c, const Args& a, VARIANT* r) {
                            // An omitted second argument counts as 1. From 0, Add(3, 2) gives 6,
                            // and Add(1) then gives 7.
                            c.value += a.i4(0) * (a.present(1) ? a.i4(1) : 1);
                            *r = make_i4(c.value);
                            return S_OK;
                        })
                .put("Label", p_bstr(), [](Counter& c, const Args& a, VARIANT*) { c.label = a.text(0) + a.text(1); return S_OK; },
                     {p_bstr(true)})
                .method("Fail", {}, [](Counter&, const Args&, VARIANT*) {
                    // Returns the failure code and leaves the text as this thread's error info,
                    // which the ErrorInfo test picks up.
                    return raise_error(E_INVALIDARG, "Counter", "Fail : no.\r\n");
                })
                .build();
        return table;
    }
    std::string_view type_name() const override { return "Counter"; }
};

DISPID id_of(IDispatch* d, const char16_t* name) {
    // Stays at DISPID_UNKNOWN if the lookup writes nothing, since its result code is not looked at
    // here.
    DISPID id = -1;
    d->GetIDsOfNames(IID_NULL, &name, 1, 0, &id);
    return id;
}

// Invokes with arguments given in source order (reversed here for the wire).
HRESULT dispatch_call(IDispatch* d, const char16_t* name, std::uint16_t flags, std::vector<VARIANT> args, VARIANT* out,
             bool named_put = true, std::uint32_t* arg_err = nullptr) {
    // A call f(1, 2) becomes {2, 1}. This is a shallow copy: strings still belong to args.
    std::vector<VARIANT> wire(args.rbegin(), args.rend());
    DISPID put = DISPID_PROPERTYPUT;
    DISPPARAMS p;
    p.rgvarg = wire.data();
    p.cArgs = std::uint32_t(wire.size());
    // A property put names its new value with DISPID_PROPERTYPUT, and that value is first on the
    // wire. Passing named_put as false leaves the name out to provoke the error.
    if (flags == DISPATCH_PROPERTYPUT && named_put) {
        p.rgdispidNamedArgs = &put;
        p.cNamedArgs = 1;
    }
    HRESULT hr = d->Invoke(id_of(d, name), IID_NULL, 0, flags, &p, out, nullptr, arg_err);
    // Only args is cleared; clearing wire too would free the same strings twice.
    for (auto& v : args) VariantClear(&v);
    return hr;
}

TEST(DispatchObject, NamesMatchIgnoringCaseAndUnknownNamesFail) {
    ComPtr<Counter> c = ComPtr<Counter>::adopt(new Counter);
    EXPECT_EQ(id_of(c.get(), u"value"), id_of(c.get(), u"VALUE"));
    // Ordinary members are numbered from 1, as 0 is DISPID_VALUE, the default member.
    EXPECT_GE(id_of(c.get(), u"Add"), 1);
    const char16_t* name = u"Nope";
    // Starts at 0 so that the check below proves DISPID_UNKNOWN was written.
    DISPID id = 0;
    EXPECT_EQ(c->GetIDsOfNames(IID_NULL, &name, 1, 0, &id), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(id, DISPID_UNKNOWN);
}

TEST(DispatchObject, StrictArgumentRules) {
    ComPtr<Counter> c = ComPtr<Counter>::adopt(new Counter);
    VARIANT r{};
    const std::uint16_t get = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
    struct Case {
        const char16_t* member;
        std::uint16_t flags;
        std::vector<VARIANT> args;
        bool named;
        HRESULT hr;
    };
    std::vector<Case> cases;
    // In order: too few arguments, too many, a required one marked missing, text that is no
    // number, a put without its named value, a put on a method, and 3e9, which is above the I4
    // maximum of 2147483647.
    cases.push_back({u"Add", get, {}, true, DISP_E_BADPARAMCOUNT});
    cases.push_back({u"Add", get, {make_i4(1), make_i4(2), make_i4(3)}, true, DISP_E_BADPARAMCOUNT});
    cases.push_back({u"Add", get, {make_missing()}, true, DISP_E_PARAMNOTOPTIONAL});
    cases.push_back({u"Add", get, {make_bstr("x")}, true, DISP_E_TYPEMISMATCH});
    cases.push_back({u"Value", DISPATCH_PROPERTYPUT, {make_i4(1)}, false, DISP_E_PARAMNOTFOUND});
    cases.push_back({u"Add", DISPATCH_PROPERTYPUT, {make_i4(1)}, true, DISP_E_MEMBERNOTFOUND});
    cases.push_back({u"Add", get, {make_r8(3e9)}, true, DISP_E_OVERFLOW});
    // The call frees the strings in its copy of args, so a case can be run only once.
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(dispatch_call(c.get(), cases[i].member, cases[i].flags, cases[i].args, &r, cases[i].named), cases[i].hr)
            << "case " << i;
    // No handler may run when its arguments are refused, so the counter has not moved.
    EXPECT_EQ(c->value, 0);

    // A start value no valid index here could equal, so the 0 below must have been written by
    // Invoke.
    std::uint32_t arg_err = 99;
    EXPECT_EQ(dispatch_call(c.get(), u"Add", get, {make_i4(1), make_bstr("x")}, &r, true, &arg_err), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(arg_err, 0u);  // the last argument is first on the wire
}

TEST(DispatchObject, CallsConvertArgumentsAndDefaultMembers) {
    ComPtr<Counter> c = ComPtr<Counter>::adopt(new Counter);
    VARIANT r{};
    // Both arguments are converted to I4 first: "3" and 2.0 give 3 * 2 = 6.
    ASSERT_EQ(dispatch_call(c.get(), u"Add", DISPATCH_METHOD, {make_bstr("3"), make_r8(2.0)}, &r), S_OK);
    EXPECT_EQ(r.lVal, 6);
    // An argument explicitly marked missing acts like one left out: 6 + 1 * 1 = 7.
    ASSERT_EQ(dispatch_call(c.get(), u"Add", DISPATCH_METHOD, {make_i4(1), make_missing()}, &r), S_OK);
    EXPECT_EQ(r.lVal, 7);
    ASSERT_EQ(dispatch_call(c.get(), u"value", DISPATCH_PROPERTYPUT, {make_r4(9.0f)}, nullptr), S_OK);
    EXPECT_EQ(c->value, 9);
    // In source order the index comes first and the assigned value last, so "a" is the index and
    // "b" the value. The next put leaves the optional index out.
    ASSERT_EQ(dispatch_call(c.get(), u"Label", DISPATCH_PROPERTYPUT, {make_bstr("a"), make_bstr("b")}, nullptr), S_OK);
    EXPECT_EQ(c->label, "ab");
    ASSERT_EQ(dispatch_call(c.get(), u"Label", DISPATCH_PROPERTYPUT, {make_bstr("z")}, nullptr), S_OK);
    EXPECT_EQ(c->label, "z");

    // An object converts through its default member.
    Variant obj(make_dispatch(c.get()));
    double d = 0;
    // Reads Value, the default member, which the put above set to 9.
    EXPECT_EQ(VariantToDouble(*obj, &d), S_OK);
    EXPECT_EQ(d, 9);
}

TEST(ErrorInfo, IsPerThreadAndTakenOnce) {
    ComPtr<Counter> c = ComPtr<Counter>::adopt(new Counter);
    VARIANT r{};
    EXPECT_EQ(dispatch_call(c.get(), u"Fail", DISPATCH_METHOD, {}, &r), E_INVALIDARG);
    // The failure happened on the test's thread, so another thread must find nothing. Joining at
    // once keeps the order of the checks fixed.
    std::thread([] {
        IErrorInfo* other = nullptr;
        EXPECT_EQ(GetErrorInfo(0, &other), S_FALSE);
    }).join();
    IErrorInfo* info = nullptr;
    // Reading the error info also takes it away, so the same query further down answers S_FALSE.
    ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
    BSTR d = nullptr;
    info->GetDescription(&d);
    EXPECT_EQ(utf16_to_utf8(bstr_view(d)), "Fail : no.\r\n");
    // The description and the info object both belong to the caller and are released separately.
    SysFreeString(d);
    info->Release();
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    // A successful call clears what an earlier failure left.
    dispatch_call(c.get(), u"Fail", DISPATCH_METHOD, {}, &r);
    dispatch_call(c.get(), u"Value", DISPATCH_PROPERTYGET, {}, &r);
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
}

class NullFilter final : public RefCounted<IMessageFilter> {
public:
    std::uint32_t HandleInComingCall(std::uint32_t, void*, std::uint32_t, void*) override { return 7; }
    std::uint32_t RetryRejectedCall(void*, std::uint32_t, std::uint32_t) override { return 0; }
    std::uint32_t MessagePending(void*, std::uint32_t, std::uint32_t) override { return 0; }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IMessageFilter; }
};

TEST(MessageFilter, RegisterHandsBackThePreviousOne) {
    // The object starts with one reference, held by the test; registration takes its own.
    auto* a = new NullFilter;
    IMessageFilter* prev = nullptr;
    EXPECT_EQ(CoRegisterMessageFilter(a, &prev), S_OK);
    EXPECT_EQ(prev, nullptr);
    EXPECT_EQ(current_message_filter(), a);
    EXPECT_EQ(CoRegisterMessageFilter(nullptr, &prev), S_OK);
    EXPECT_EQ(prev, a);
    // Gives back the reference that the registration held and passed on through prev; the next
    // line drops the test's own, after which the filter is gone.
    prev->Release();
    a->Release();
    EXPECT_EQ(current_message_filter(), nullptr);
}

TEST(Guid, RandomIdsInRegistryForm) {
    GUID a, b;
    ASSERT_EQ(CoCreateGuid(&a), S_OK);
    ASSERT_EQ(CoCreateGuid(&b), S_OK);
    EXPECT_NE(guid_text(a), guid_text(b));
    // Numbers are padded with zeros to full width. The first two bytes of data4 form the fourth
    // group and the other six the last.
    EXPECT_EQ(guid_text(GUID{0x1, 0x2, 0x3, {0xAB, 0, 0, 0, 0, 0, 0, 0xFF}}), "00000001-0002-0003-ab00-0000000000ff");
}

}  // namespace
}  // namespace kg::platform::com
