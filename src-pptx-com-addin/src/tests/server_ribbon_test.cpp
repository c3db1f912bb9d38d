// The ribbon documents and the callbacks they name: well-formed XML, every
// callback answers on the object that serves the document, every control id
// once; the callback name lookup and Invoke's answers.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "formats/opc/xml.h"
#include "platform/com/bstr.h"
#include "src-pptx-com-addin/src/server/addin_objects.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"
#include "src-pptx-com-addin/src/server/ribbon_xml.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"

namespace kg::addin {
namespace {

namespace com = platform::com;
using formats::opc::XmlNode;

// Visits the node itself and then its descendants in document order, so the root's own attributes
// are checked as well.
void walk(const XmlNode& node, const std::function<void(const XmlNode&)>& visit) {
    visit(node);
    for (const XmlNode* child : node.elements()) walk(*child, visit);
}

// Holds one add-in object and questions it through its COM interfaces, as Office does, without
// connecting it.
struct AddinRef {
    com::ComPtr<com::IDTExtensibility2> object;
    explicit AddinRef(AddinClass cls) : object(com::ComPtr<com::IDTExtensibility2>::adopt(make_addin_object(cls))) {}
    // Asks for the same name count times, so that a test can see how the places after the first
    // are treated. The local copy n must outlive the call, because each entry of names points into
    // it.
    com::HRESULT lookup(std::u16string_view name, std::vector<com::DISPID>* ids, std::uint32_t count = 1) {
        std::u16string n(name);
        std::vector<const char16_t*> names(count, n.c_str());
        ids->assign(count, 0);
        return object->GetIDsOfNames(com::IID_NULL, names.data(), count, 0, ids->data());
    }
    // Reads the ribbon document with an ID that no ribbon has: the object's class decides which
    // document comes back, not the ID. The string is copied before it is freed.
    std::string custom_ui() {
        com::ComPtr<com::IRibbonExtensibility> ribbon;
        EXPECT_EQ(object->QueryInterface(com::IID_IRibbonExtensibility, reinterpret_cast<void**>(ribbon.put())), com::S_OK);
        com::BSTR xml = nullptr;
        EXPECT_EQ(ribbon->GetCustomUI(u"Some.Unknown.Ribbon", &xml), com::S_OK);
        std::string text = com::utf16_to_utf8(com::bstr_view(xml));
        com::SysFreeString(xml);
        return text;
    }
};

// The log home lets a test check that a callback wrote nothing.
class RibbonDocument : public testing::LogHome {};

TEST_F(RibbonDocument, BothDocumentsAreXmlWithUniqueIdsAndCallbacksTheirObjectAnswers) {
    for (AddinClass cls : {AddinClass::powerpoint, AddinClass::excel}) {
        AddinRef addin(cls);
        const std::string text = addin.custom_ui();
        EXPECT_EQ(text, cls == AddinClass::powerpoint ? ppt_ribbon_xml() : excel_ribbon_xml());
        auto doc = formats::opc::parse_xml(text);
        ASSERT_TRUE(doc) << doc.error().message;
        EXPECT_EQ(doc->attribute("xmlns"), kCustomUiNamespace);
        std::set<std::string> ids;
        std::size_t callbacks = 0;
        walk(*doc, [&](const XmlNode& e) {
            // An ID used twice makes the insert fail, and the message names it.
            if (auto id = e.attribute("id")) {
                EXPECT_TRUE(ids.insert(std::string(*id)).second) << "id twice: " << *id;
            }
            for (const auto& [name, value] : e.attributes) {
                // The attribute's name marks a callback: onAction or getLabel hold the name of
                // one, while id or label hold plain values.
                if (!(name.starts_with("on") || name.starts_with("get"))) continue;
                ++callbacks;
                std::vector<com::DISPID> dispid;
                // The lookup goes to the object that served the document, so a callback of the
                // other add-in's ribbon is found out here.
                EXPECT_EQ(addin.lookup(com::utf8_to_utf16(value), &dispid), com::S_OK) << name << "=" << value;
            }
        });
        // The minimum keeps the test from passing because the walk found few callbacks or none.
        EXPECT_GT(callbacks, cls == AddinClass::powerpoint ? 60u : 5u);
    }
}

TEST(RibbonXml, MenuHoldsTheFourteenTypesByCategoryAndEscapesItsTexts) {
    // The caller escapes the text and the menu puts it in as it comes. After parsing, the supertip
    // reads A&B; escaped a second time it would read A&amp;B.
    auto menu = formats::opc::parse_xml(insert_chart_menu_xml("kgInsertChart", xml_escape("A&B")));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->attribute("id"), "kgInsertChartSplit");
    const XmlNode* types = menu->child("menu");
    ASSERT_NE(types, nullptr);
    std::vector<std::string> order;
    for (const XmlNode* e : types->elements()) order.push_back(std::string(e->attribute("id").value_or("")));
    // The separators stand at 0, 8 and 12, which leaves groups of 7, 3 and 4 types.
    ASSERT_EQ(order.size(), 17u);  // 3 separators, 14 types
    EXPECT_EQ(order[0], "kgInsertChart_BarCharts");
    EXPECT_EQ(order[1], "kgInsertChart_stackedBar");
    EXPECT_EQ(order[8], "kgInsertChart_LineCharts");
    EXPECT_EQ(order[12], "kgInsertChart_Other");
    EXPECT_EQ(types->elements()[2]->attribute("label"), "100% Stacked Bar");
    EXPECT_EQ(menu->child("button")->attribute("supertip"), "Insert a A&B chart on this slide");
    EXPECT_EQ(xml_escape("a&b<c>\"d'"), "a&amp;b&lt;c&gt;&quot;d'");

    // The link button's label changes at run time, so it names a callback and drops the fixed
    // text. Office does not accept label and getLabel on one control.
    auto link = formats::opc::parse_xml(excel_button_xml("kgXlLink", "link", "ignored", "I", "S", "large"));
    auto other = formats::opc::parse_xml(excel_button_xml("kgXlOpen", "open", "", "I", "S", "normal"));
    ASSERT_TRUE(link && other);
    EXPECT_EQ(link->attribute("getLabel"), "GetExcelLabel");
    EXPECT_FALSE(link->attribute("label"));
    // An empty label is still written as an attribute; a missing one would not compare equal to
    // "".
    EXPECT_EQ(other->attribute("label"), "");
    EXPECT_FALSE(other->attribute("getLabel"));
}

TEST_F(RibbonDocument, NamesMatchIgnoringAsciiCaseAndOnlyTheFirstIsLookedUp) {
    AddinRef ppt(AddinClass::powerpoint);
    std::vector<com::DISPID> ids;
    EXPECT_EQ(ppt.lookup(u"onribbonload", &ids), com::S_OK);
    EXPECT_EQ(ids, (std::vector<com::DISPID>{3}));
    // The second place gets DISPID_UNKNOWN although it holds the same name, and the call still
    // succeeds.
    EXPECT_EQ(ppt.lookup(u"OnRibbonLoad", &ids, 2), com::S_OK);
    EXPECT_EQ(ids, (std::vector<com::DISPID>{3, com::DISPID_UNKNOWN}));
    // One letter too many is enough to miss: the whole name must match, not just its start.
    EXPECT_EQ(ppt.lookup(u"GetSignedOutx", &ids), com::DISP_E_UNKNOWNNAME);
    // Half of a surrogate pair is not valid UTF-16; the lookup must answer that the name is
    // unknown and not stumble over the conversion.
    const std::u16string unpaired = u"On\xD800Insert";
    EXPECT_EQ(ppt.lookup(unpaired, &ids), com::DISP_E_UNKNOWNNAME);
    AddinRef xl(AddinClass::excel);
    EXPECT_EQ(xl.lookup(u"GETXLSIGNEDOUT", &ids), com::S_OK);
    // Each add-in numbers its callbacks for itself: 4 is a callback here, but no member of the
    // PowerPoint object, as the Invoke test shows.
    EXPECT_EQ(ids, (std::vector<com::DISPID>{4}));
    EXPECT_EQ(xl.lookup(u"OnInsertChart", &ids), com::DISP_E_UNKNOWNNAME);
}

TEST_F(RibbonDocument, InvokeAnswersByDispidAsTheCallbackKindSays) {
    AddinRef ppt(AddinClass::powerpoint);
    auto invoke = [&](com::DISPID id, com::VARIANT* result) {
        // No control is passed at all, so each callback called here has to cope with a missing
        // argument.
        com::DISPPARAMS none{};
        return ppt.object->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD, &none, result, nullptr, nullptr);
    };
    com::Variant r;
    EXPECT_EQ(invoke(4, r.get()), com::DISP_E_MEMBERNOTFOUND);
    EXPECT_EQ(invoke(25, r.get()), com::S_OK);  // signed out: the negation of signed in
    EXPECT_EQ(r->vt, com::VT_BOOL);
    EXPECT_EQ(r->boolVal, com::VARIANT_FALSE);
    EXPECT_EQ(invoke(30, r.get()), com::S_OK);
    EXPECT_EQ(r->vt, com::VT_BSTR);
    EXPECT_EQ(com::utf16_to_utf8(com::bstr_view(r->bstrVal)), "Sign in");
    com::Variant picture;
    EXPECT_EQ(invoke(16, picture.get()), com::S_OK);  // no control tag: no picture
    EXPECT_EQ(picture->vt, com::VT_EMPTY);
    // A null result pointer is allowed even for a callback that has an answer to give.
    EXPECT_EQ(invoke(21, nullptr), com::S_OK);  // no result wanted
    // An action before OnConnection: no Application, nothing inserted or logged.
    EXPECT_EQ(invoke(1, nullptr), com::S_OK);
    EXPECT_TRUE(log_lines().empty());
}

TEST(RibbonStateText, SignInLabelAndSnapshot) {
    using account::AccountSnapshot;
    using account::SignInStatus;
    EXPECT_EQ(sign_in_label({}), "Sign in");
    // The name and address of a signed-in user do not reach the label.
    EXPECT_EQ(sign_in_label(AccountSnapshot{SignInStatus::signed_in, "Ann", "ann@example.com"}), "Sign in");
    // Without a code the label ends at the ellipsis, with no space after it; with one, the code
    // follows, as in the next case.
    EXPECT_EQ(sign_in_label(AccountSnapshot{SignInStatus::waiting, "", ""}), "Signing in\u2026");
    EXPECT_EQ(sign_in_label(AccountSnapshot{SignInStatus::waiting, "https://account.korvagraph.com/d", "AB-12"}),
              "Signing in\u2026 AB-12");
    // The whole text is compared, so a key added to the state or a changed starting value shows up
    // here.
    EXPECT_EQ(ribbon_state_json().dump(),
              R"({"convert_visible":false,"last_convert":null,"last_tc":null,"loaded":false,"tc_enabled":false})");
}

}  // namespace
}  // namespace kg::addin
