/*
 * Exercises the late-bound call helpers, the tag and colour readers, the message filter and the
 * list of Excel applications against small COM objects written for the tests. Recorder implements
 * Invoke by hand, so a test sees the raw DISPPARAMS; the other objects derive from DispatchObject
 * and answer through a member table. The CallLayer fixture puts a test clock behind the host
 * clock, which makes lookup times exact. Call statistics carry over from one call to the next, so
 * a test takes a snapshot first and compares differences.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

#include "platform/clock/clock.h"
#include "platform/com/dispatch_object.h"
#include "platform/com/office_addin.h"
#include "platform/com/safearray.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/com/message_filter.h"
#include "src-pptx-com-addin/host/host_clock.h"

namespace kg::addin {
namespace {

using namespace kg::platform::com;

// An IDispatch written by hand that records what arrives on the wire.
class Recorder final : public RefCounted<IDispatch> {
public:
    std::vector<std::string> wire;  // argument texts in wire order
    std::uint16_t flags = 0;
    std::uint32_t named = 0;
    DISPID named_id = 0;
    HRESULT invoke_hr = S_OK;
    // When set, Invoke fails through raise_error with invoke_hr as the code, so a test sets both.
    // When null, a failing invoke_hr is returned bare, with no description behind it.
    const char* error_text = nullptr;
    platform::TestClock* clock = nullptr;

    HRESULT GetIDsOfNames(const GUID&, const char16_t* const* names, std::uint32_t, LCID, DISPID* ids) override {
        // The clock moves before the name is checked, so a failed lookup takes 2.5 ms as well and
        // a test can tell whether that time was counted.
        if (clock) clock->advance_ms(2.5);
        if (std::u16string_view(names[0]) == u"Missing") return DISP_E_UNKNOWNNAME;
        *ids = 7;
        return S_OK;
    }
    HRESULT Invoke(DISPID, const GUID&, LCID, std::uint16_t f, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                   std::uint32_t*) override {
        // Far larger than the lookup's 2.5 ms, so time spent in Invoke would show at once if it
        // leaked into the lookup total.
        if (clock) clock->advance_ms(100);
        flags = f;
        named = p->cNamedArgs;
        // The array of named ids is read only when the count says it has an entry; a call without
        // named arguments need not supply one.
        named_id = p->cNamedArgs ? p->rgdispidNamedArgs[0] : 0;
        // One Recorder serves several calls in a test, so the list is emptied to hold the last
        // call's arguments only.
        wire.clear();
        for (std::uint32_t i = 0; i < p->cArgs; ++i) {
            std::string t;
            VariantToText(p->rgvarg[i], &t);
            wire.push_back(t);
        }
        if (error_text) return raise_error(invoke_hr, "Test", error_text);
        if (FAILED(invoke_hr)) return invoke_hr;
        *result = make_bstr("done");
        return S_OK;
    }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IDispatch; }
};

// A tag collection for the shape tag helpers. Add overwrites an earlier value of the same name,
// and Item answers an unknown name with empty text instead of an error.
class Tags final : public DispatchObject {
public:
    std::map<std::string, std::string> values;
    std::string corrupt;  // read back in place of every value when set
    const MemberTable& members() const override {
        // Built on first use and shared by every instance, which is why the handlers capture
        // nothing and receive the object as their first parameter.
        static const MemberTable t =
            Members<Tags>()
                .method("Add", {p_bstr(), p_bstr()},
                        [](Tags& s, const Args& a, VARIANT*) { s.values[a.text(0)] = a.text(1); return S_OK; })
                .get("Item", [](Tags& s, const Args& a, VARIANT* r) {
                    // A set `corrupt` wins even over a stored value, so a write can succeed and
                    // still read back wrongly.
                    auto it = s.values.find(a.text(0));
                    *r = make_bstr(!s.corrupt.empty() ? s.corrupt : it == s.values.end() ? "" : it->second);
                    return S_OK;
                }, {p_bstr()})
                .build();
        return t;
    }
    std::string_view type_name() const override { return "Tags"; }
};

// An object tree for path, conversion and colour reads. Color hands back the node itself, so
// reading Color and then RGB ends at this node's `rgb` without a second class. Child and Plain
// both fail with E_FAIL, the first with a description and the second without one.
class Node final : public DispatchObject {
public:
    ComPtr<Node> child;
    ComPtr<Tags> tags = ComPtr<Tags>::adopt(new Tags);
    double rgb = 255;
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<Node>()
                .get("Child", [](Node& n, const Args&, VARIANT* r) {
                    // The trailing line break is there to be trimmed; the expected message in the
                    // path test ends at the full stop.
                    if (!n.child) return raise_error(E_FAIL, "Node", "Child : there is no child.\r\n");
                    *r = make_dispatch(n.child.get());
                    return S_OK;
                })
                .get("Tags", [](Node& n, const Args&, VARIANT* r) { *r = make_dispatch(n.tags.get()); return S_OK; })
                .get("Color", [](Node& n, const Args&, VARIANT* r) { *r = make_dispatch(&n); return S_OK; })
                .get("RGB", [](Node& n, const Args&, VARIANT* r) { *r = make_r8(n.rgb); return S_OK; })
                .get("Number", [](Node&, const Args&, VARIANT* r) { *r = make_i4(5); return S_OK; })
                .get("Flag", [](Node&, const Args&, VARIANT* r) { *r = make_bool(true); return S_OK; })
                .get("Plain", [](Node&, const Args&, VARIANT*) { return E_FAIL; })
                .build();
        return t;
    }
    std::string_view type_name() const override { return "Node"; }
};

class CallLayer : public ::testing::Test {
protected:
    // The host clock is a global pointer to this fixture's member, so TearDown must reset it
    // before the fixture is destroyed; otherwise later code would read a dead clock.
    void SetUp() override { set_host_clock(&clock); }
    void TearDown() override { set_host_clock(nullptr); }
    platform::TestClock clock;
};

TEST_F(CallLayer, ArgumentsGoReversedAndPutsCarryTheNamedArgument) {
    ComPtr<Recorder> r = ComPtr<Recorder>::adopt(new Recorder);
    Variant a(make_bstr("a")), b(make_i4(2)), c(make_r8(3.5));
    // IDispatch takes its arguments last first, so {"a", 2, 3.5} given in reading order must
    // arrive as "3.5", "2", "a".
    auto got = dispatch_invoke(r.get(), "Do", kCallFlags, {*a, *b, *c});
    ASSERT_TRUE(got.ok());
    EXPECT_EQ(utf16_to_utf8(bstr_view((*got)->bstrVal)), "done");
    EXPECT_EQ(r->wire, (std::vector<std::string>{"3.5", "2", "a"}));
    EXPECT_EQ(r->named, 0u);
    EXPECT_EQ(utf16_to_utf8(bstr_view(a->bstrVal)), "a");  // the caller's VARIANTs are untouched

    // A property put must mark the new value with the named id DISPID_PROPERTYPUT, so one named
    // argument is expected here, where the plain call above had none.
    ASSERT_TRUE(dispatch_invoke(r.get(), "Left", kPutFlags, {*c}).ok());
    EXPECT_EQ(r->flags, kPutFlags);
    EXPECT_EQ(r->named, 1u);
    EXPECT_EQ(r->named_id, DISPID_PROPERTYPUT);
}

TEST_F(CallLayer, CountsResolvedNamesAndTheirLookupTimeOnly) {
    ComPtr<Recorder> r = ComPtr<Recorder>::adopt(new Recorder);
    r->clock = &clock;
    // The counters are not reset between calls, so every check below is relative to this snapshot.
    DispatchCallStats before = dispatch_call_stats();
    auto unknown = dispatch_invoke(r.get(), "Missing", kCallFlags);
    ASSERT_FALSE(unknown.ok());
    // The message starts with the member's name, followed by the system's text for the code.
    EXPECT_EQ(unknown.error(), (ComError{DISP_E_UNKNOWNNAME, "Missing: Unknown name."}));
    EXPECT_EQ(dispatch_call_stats().count, before.count);

    r->invoke_hr = DISP_E_TYPEMISMATCH;
    // The name resolves this time and Invoke fails, yet the count rises by one: a call counts from
    // its successful lookup, whatever its outcome.
    auto failed = dispatch_invoke(r.get(), "Width", kCallFlags);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error(), (ComError{DISP_E_TYPEMISMATCH, "Width: Type mismatch."}));
    EXPECT_EQ(dispatch_call_stats().count, before.count + 1);
    // Only the resolved lookup counts (2.5 ms); neither the failed lookup nor
    // Invoke's 100 ms do.
    EXPECT_DOUBLE_EQ(dispatch_call_stats().total_ms - before.total_ms, 2.5);
}

// Walks down the sources of an error text in order of preference: restricted error information,
// the error object's description, the system's text for the code, and at last nothing. A source
// that is blank after trimming is passed over.
TEST_F(CallLayer, ErrorTextsComeFromTheErrorObjectTrimmedElseTheSystem) {
    ComPtr<Recorder> r = ComPtr<Recorder>::adopt(new Recorder);
    r->invoke_hr = E_INVALIDARG;
    r->error_text = "Item : Integer out of range. 7 is not in the valid range of 1 to 3.\r\n \t";
    auto e = dispatch_invoke(r.get(), "Item", kCallFlags);
    // "Item" appears twice because the helper's prefix is added to a description that already
    // begins with that word. The trailing line break, space and tab are gone.
    EXPECT_EQ(e.error().message, "Item: Item : Integer out of range. 7 is not in the valid range of 1 to 3.");
    EXPECT_EQ(e.error().code, E_INVALIDARG);

    // Restricted error information wins when it is not blank.
    SetRestrictedErrorInfo(ComPtr<IRestrictedErrorInfo>::adopt(create_restricted_error_info("Busy.\n")).get());
    EXPECT_EQ(dispatch_invoke(r.get(), "Item", kCallFlags).error().message, "Item: Busy.");
    // Two spaces trim to nothing, so the error object's description is used again although
    // restricted information is present.
    SetRestrictedErrorInfo(ComPtr<IRestrictedErrorInfo>::adopt(create_restricted_error_info("  ")).get());
    EXPECT_EQ(dispatch_invoke(r.get(), "Item", kCallFlags).error().message,
              "Item: Item : Integer out of range. 7 is not in the valid range of 1 to 3.");

    r->error_text = " \r\n";  // a blank description falls back to the system's text
    EXPECT_EQ(dispatch_invoke(r.get(), "Item", kCallFlags).error().message, "Item: The parameter is incorrect.");
    r->error_text = nullptr;
    r->invoke_hr = hr_from_bits(0x80041234);  // no system text either
    // The prefix stays even when no source yields a text, so the message ends right after the
    // colon and space.
    EXPECT_EQ(dispatch_invoke(r.get(), "Item", kCallFlags).error().message, "Item: ");
}

TEST_F(CallLayer, WrappersReadObjectsNumbersTextsAndPaths) {
    ComPtr<Node> root = ComPtr<Node>::adopt(new Node);
    root->child = ComPtr<Node>::adopt(new Node);
    root->child->child = ComPtr<Node>::adopt(new Node);
    // Each part of the path is read as a property of the object the part before it returned, so
    // two parts lead from the root to its grandchild.
    EXPECT_EQ(dispatch_get_path(root.get(), "Child.Child")->get(), root->child->child.get());
    // The third step fails, and the message names only that step, not the whole path.
    EXPECT_EQ(dispatch_get_path(root.get(), "Child.Child.Child").error().message, "Child: Child : there is no child.");
    // The gap between the two dots is looked up as a member with an empty name, hence nothing
    // before the colon.
    EXPECT_EQ(dispatch_get_path(root.get(), "Child..Child").error(), (ComError{DISP_E_UNKNOWNNAME, ": Unknown name."}));
    // An empty path is an error too; it does not stand for the root object.
    EXPECT_EQ(dispatch_get_path(root.get(), "").error().code, DISP_E_UNKNOWNNAME);
    // Number returns a VT_I4; the wrappers convert it to the requested type, 5.0 here and "5" on
    // the next line.
    EXPECT_EQ(*dispatch_get_f64(root.get(), "Number"), 5.0);
    EXPECT_EQ(*dispatch_get_string(root.get(), "Number"), "5");
    EXPECT_EQ(*dispatch_get_string(root.get(), "Flag"), "True");
    // The call itself succeeds and only the conversion of its result fails, so this message has no
    // member name in front.
    EXPECT_EQ(dispatch_get_object(root.get(), "Number").error(), (ComError{TYPE_E_TYPEMISMATCH, "Type mismatch."}));
    // Plain returns a bare E_FAIL, so the text comes from the system.
    EXPECT_EQ(dispatch_get_string(root.get(), "Plain").error().message, "Plain: Unspecified error");
}

TEST_F(CallLayer, VariantToDispatchKinds) {
    ComPtr<Node> n = ComPtr<Node>::adopt(new Node);
    Variant d(make_dispatch(n.get())), u(make_unknown(n.get())), i(make_i4(1)), empty;
    EXPECT_EQ(variant_to_dispatch(*d)->get(), n.get());
    // A VT_UNKNOWN value is accepted as well when its object answers a query for IDispatch; the
    // result is the same pointer.
    EXPECT_EQ(variant_to_dispatch(*u)->get(), n.get());
    EXPECT_EQ(variant_to_dispatch(*i).error().code, TYPE_E_TYPEMISMATCH);
    EXPECT_EQ(variant_to_dispatch(*empty).error().code, TYPE_E_TYPEMISMATCH);
    // The type is right but the pointer is null, which is reported as a type mismatch and not as a
    // successful null object.
    VARIANT null_dispatch{};
    null_dispatch.vt = VT_DISPATCH;
    EXPECT_EQ(variant_to_dispatch(null_dispatch).error().code, TYPE_E_TYPEMISMATCH);
    // An object that offers no IDispatch.
    ComPtr<IErrorInfo> info = ComPtr<IErrorInfo>::adopt(create_error_info("s", "d"));
    // The variant type is acceptable here and the query fails, so the code is E_NOINTERFACE and
    // not the type mismatch of the cases above.
    Variant other(make_unknown(info.get()));
    EXPECT_EQ(variant_to_dispatch(*other).error().code, E_NOINTERFACE);
}

TEST_F(CallLayer, ShapeTagsReadAndWriteWithReadBackCheck) {
    ComPtr<Node> n = ComPtr<Node>::adopt(new Node);
    // A tag that was never written reads as empty text, not as an error.
    EXPECT_EQ(*read_shape_tag(n.get(), "KGNATIVE"), "");
    ASSERT_TRUE(write_shape_tag(n.get(), "KGNATIVE", "1").ok());
    EXPECT_EQ(*read_shape_tag(n.get(), "KGNATIVE"), "1");
    // "xyz" is stored but "abc" comes back. Both have three bytes, so the check has to compare
    // contents; the message reports only the lengths.
    n->tags->corrupt = "abc";
    auto bad = write_shape_tag(n.get(), "KGNATIVEID", "xyz");
    EXPECT_EQ(bad.error(), (ComError{E_FAIL, "tag KGNATIVEID: wrote 3 bytes, read back 3 bytes"}));
}

// Objects counted alive: every reference the wrappers take is given back.
class Counted final : public DispatchObject {
public:
    // Shared by all instances, so the test below relies on no Counted being alive when it starts.
    static inline int live = 0;
    Counted() { ++live; }
    ~Counted() override { --live; }
    const MemberTable& members() const override {
        static const MemberTable t =
            Members<Counted>()
                .get("Next", [](Counted&, const Args&, VARIANT* r) {
                    *r = VARIANT{};
                    r->vt = VT_DISPATCH;
                    // Each read of Next makes a new object whose first reference goes straight
                    // into the result, so whoever clears that VARIANT frees the object.
                    r->pdispVal = new Counted;
                    return S_OK;
                })
                .get("Text", [](Counted&, const Args&, VARIANT* r) { *r = make_bstr("t"); return S_OK; })
                .build();
        return t;
    }
    std::string_view type_name() const override { return "Counted"; }
};

TEST_F(CallLayer, WrappersReleaseEveryReferenceTheyTake) {
    {
        // The inner block ends the lifetime of the root, the leaf and the raw result before the
        // final count is taken.
        ComPtr<Counted> root = ComPtr<Counted>::adopt(new Counted);
        // Three objects are created on the way; the first two must be released once the next step
        // has been read, leaving the leaf and the root.
        auto leaf = dispatch_get_path(root.get(), "Next.Next.Next");
        ASSERT_TRUE(leaf.ok());
        EXPECT_EQ(Counted::live, 2);  // the root and the path's last object
        EXPECT_EQ(*dispatch_get_string(leaf->get(), "Text"), "t");
        // Next creates one object before Nope fails, so the failing path has to release it too.
        // The count below would be 4 otherwise.
        EXPECT_FALSE(dispatch_get_path(root.get(), "Next.Nope").ok());
        auto raw = dispatch_invoke(root.get(), "Next", kCallFlags);
        // Root, leaf and the object held by the raw result.
        EXPECT_EQ(Counted::live, 3);
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST_F(CallLayer, ReadRgbHexReadsBgrColoursInRange) {
    ComPtr<Node> n = ComPtr<Node>::adopt(new Node);
    // Red sits in the lowest byte: 255 gives "#FF0000", and 0x00336699 has the bytes 99, 66, 33
    // from the bottom up, giving "#996633". The range ends at 16777215, so 16777216, negative
    // values and NaN give none. Fractions are cut off, not rounded: 12.9 becomes 12, which is 0C.
    const std::pair<double, std::optional<std::string>> cases[] = {
        {255, "#FF0000"},           {0x00336699, "#996633"},  {16777215, "#FFFFFF"}, {-0.0, "#000000"},
        {16777216, std::nullopt},   {-1, std::nullopt},       {NAN, std::nullopt},   {12.9, "#0C0000"},
    };
    for (const auto& [rgb, expected] : cases) {
        n->rgb = rgb;
        EXPECT_EQ(read_rgb_hex(n.get(), "Color"), expected) << rgb;
    }
    // A property that cannot be read gives the same empty result as a colour out of range; no
    // error reaches the caller.
    EXPECT_EQ(read_rgb_hex(n.get(), "Missing"), std::nullopt);
}

TEST(TruncateToChars, CountsScalarValues) {
    // The text has four characters in seven bytes, so a limit of 4 keeps it whole only when
    // characters are counted. The flag tells whether anything was cut.
    EXPECT_EQ(truncate_to_chars("äbc€", 4), (std::pair<std::string, bool>{"äbc€", false}));
    EXPECT_EQ(truncate_to_chars("äbc€", 3), (std::pair<std::string, bool>{"äbc", true}));
    EXPECT_EQ(truncate_to_chars("", 0), (std::pair<std::string, bool>{"", false}));
}

TEST(MessageFilter, RetriesBusyServersForOneAndAHalfSeconds) {
    // Created with one reference that the test owns and gives back with Release at the end.
    auto* f = new AddinMessageFilter(nullptr);
    // The second argument is the time in milliseconds since the call began. COM reads a result of
    // 100 or more as the wait before the next try, and 0xFFFFFFFF as giving up; the switch comes
    // exactly at 1500.
    EXPECT_EQ(f->RetryRejectedCall(nullptr, 0, SERVERCALL_RETRYLATER), 100u);
    EXPECT_EQ(f->RetryRejectedCall(nullptr, 1499, SERVERCALL_RETRYLATER), 100u);
    EXPECT_EQ(f->RetryRejectedCall(nullptr, 1500, SERVERCALL_RETRYLATER), 0xFFFFFFFFu);
    // A server that rejects the call outright is not retried, even at time 0.
    EXPECT_EQ(f->RetryRejectedCall(nullptr, 0, SERVERCALL_REJECTED), 0xFFFFFFFFu);
    EXPECT_EQ(f->MessagePending(nullptr, 0, 0), PENDINGMSG_WAITDEFPROCESS);
    EXPECT_EQ(f->HandleInComingCall(0, nullptr, 0, nullptr), SERVERCALL_ISHANDLED);
    f->Release();
}

// The filter answers IUnknown and IMessageFilter with one new reference;
// any other interface clears the out pointer.
TEST(MessageFilter, AnswersItsOwnInterfacesOnly) {
    auto* f = new AddinMessageFilter(nullptr);
    const struct {
        const char* label;
        GUID iid;
        HRESULT hr;
    } cases[] = {
        {"IUnknown", IID_IUnknown, S_OK},
        {"IMessageFilter", IID_IMessageFilter, S_OK},
        {"IDispatch", IID_IDispatch, E_NOINTERFACE},
        {"IAgileObject", IID_IAgileObject, E_NOINTERFACE},
        {"IMarshal", IID_IMarshal, E_NOINTERFACE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts as a non-null value, so the check for null below proves that a refused query
        // really cleared it.
        void* out = reinterpret_cast<void*>(std::uintptr_t(1));
        EXPECT_EQ(f->QueryInterface(c.iid, &out), c.hr);
        if (c.hr == S_OK) {
            EXPECT_EQ(out, static_cast<IMessageFilter*>(f));
            // Release returns the count that remains: 1 is the reference from construction.
            EXPECT_EQ(f->Release(), 1u);  // the reference QueryInterface added
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_EQ(f->QueryInterface(IID_IUnknown, nullptr), E_POINTER);
    // Reaching 0 here shows that the refused queries and the null out pointer left no reference
    // behind.
    EXPECT_EQ(f->Release(), 0u);
}

TEST(MessageFilter, SetAndRestoreThePreviousFilter) {
    auto* outer = new AddinMessageFilter(nullptr);
    CoRegisterMessageFilter(outer, nullptr);
    // Installs the add-in's own filter and returns the one it displaced, which the caller must
    // keep in order to register it again later.
    ComPtr<IMessageFilter> previous = set_com_message_filter();
    EXPECT_EQ(previous.get(), outer);
    EXPECT_NE(current_message_filter(), outer);
    CoRegisterMessageFilter(previous.get(), nullptr);
    EXPECT_EQ(current_message_filter(), outer);
    // Unregistered before the test drops its own reference, so that no filter stays installed for
    // later tests.
    CoRegisterMessageFilter(nullptr, nullptr);
    outer->Release();
}

// The window handle read from Hwnd is the key of the list. An application whose handle is already
// listed, or cannot be read, is left out.
TEST(ExcelApplications, AddedOncePerWindowHandle) {
    class App final : public DispatchObject {
    public:
        // A double, so that a test can give a handle beyond the 64-bit integer range.
        double hwnd;
        explicit App(double h) : hwnd(h) {}
        const MemberTable& members() const override {
            static const MemberTable t = Members<App>()
                                             .get("Hwnd", [](App& a, const Args&, VARIANT* r) {
                                                 if (a.hwnd < 0) return E_FAIL;
                                                 *r = make_r8(a.hwnd);
                                                 return S_OK;
                                             })
                                             .build();
            return t;
        }
        std::string_view type_name() const override { return "Application"; }
    };
    std::vector<std::pair<std::int64_t, ComPtr<IDispatch>>> list;
    add_excel_application_once(list, ComPtr<IDispatch>::adopt(new App(10)));
    add_excel_application_once(list, ComPtr<IDispatch>::adopt(new App(10)));
    add_excel_application_once(list, ComPtr<IDispatch>::adopt(new App(-1)));
    add_excel_application_once(list, ComPtr<IDispatch>::adopt(new App(1e30)));
    // The second 10 is a duplicate and -1 makes the property fail, which leaves 10 and 1e30. The
    // latter does not fit and is held at INT64_MAX.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].first, INT64_MAX);
}

}  // namespace
}  // namespace kg::addin
