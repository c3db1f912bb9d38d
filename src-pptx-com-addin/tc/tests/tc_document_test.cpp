/*
 * Feeds small slide descriptions to TcDocument and checks how it finds objects by number, follows
 * references, picks fields by version and reads typed values. Each test opens one document through
 * the helper below and then queries it with nodes that the document itself handed out. The last
 * test covers the step above single fields: gathering the shapes that belong to each element of a
 * container.
 */
#include "src-pptx-com-addin/tc/tc_document.h"

#include <gtest/gtest.h>

namespace kg::tc {
namespace {

// Wraps the body in a root element with version 4 unless told otherwise; an empty version string
// leaves the element out.
TcDocument open(const std::string& body, const std::string& version = R"(<version val="4"/>)") {
    auto doc = TcDocument::open("<root>" + version + body + "</root>");
    EXPECT_TRUE(doc) << doc.error().text;
    return std::move(*doc);
}

TEST(TcDocument, RefusesWhatIsNotASlideDescription) {
    EXPECT_EQ(TcDocument::open("<chart/>").error().text, "the slide data starts with <chart>, not <root>");
    EXPECT_FALSE(TcDocument::open("<root><a></root>"));
    // Without a version element the document still opens and reports version 0.
    EXPECT_EQ(open("", "").version(), 0u);
}

TEST(TcDocument, FieldsFollowTheVersionAndReferencesReadStrictly) {
    // Raw strings are joined into one body. The object C carries a field twice for different
    // versions, fields with odd version bounds, and five references; X and Y share the number 7.
    const TcDocument doc = open(R"(<C id="2"><m_font><m_nSize val="10"/></m_font><m_font reqver="5"><m_nSize val="20"/></m_font>)"
                                R"(<m_only reqver="9" val=" 2.5 "/><m_bad reqver="x" endver="" val="1"/>)"
                                R"(<a idref="+7"/><b idref="-3"/><c idref=" 7"/><d idref=""/><e idref="0"/></C>)"
                                R"(<X id="7"/><Y id="7"/>)");
    const XmlNode* c = doc.object_by_id(2);
    ASSERT_NE(c, nullptr);
    // Version 4: the field for version 5 and above does not apply.
    EXPECT_EQ(doc.child_number(doc.find_child(c, "m_font"), "m_nSize"), 10.0);
    // The only element of its name is found even outside its versions, and
    // its value is trimmed; unreadable bounds impose none.
    EXPECT_EQ(doc.child_number(c, "m_only"), 2.5);
    EXPECT_EQ(doc.child_number(c, "m_bad"), 1.0);
    // Two objects with one number: the later one.
    ASSERT_NE(doc.child_ref(c, "a"), nullptr);
    EXPECT_EQ(doc.child_ref(c, "a")->name, "Y");
    // References are stricter than numbers: a leading plus is accepted, but a minus sign, a
    // leading space, an empty value and 0 all lead nowhere.
    for (const char* field : {"b", "c", "d", "e"}) EXPECT_EQ(doc.child_ref(c, field), nullptr) << field;
    // A null element reads as a missing field, so lookups can be chained without a check after
    // each step.
    EXPECT_EQ(open(R"(<C id="2"><m_font><m_nSize val="10"/></m_font><m_font reqver="5"><m_nSize val="20"/></m_font></C>)",
                   R"(<version val="5"/>)")
                  .child_number(nullptr, "x"),
              std::nullopt);
}

TEST(TcDocument, VariantsColoursAndNumberFormats) {
    const TcDocument doc = open(
        R"(<P id="2"><n><m_varval type="1" val="3"/></n><q><m_varval type="1" val="0.25"/></q><t><m_varval type="5">12</m_varval></t>)"
        R"(<s><m_varval type="1" val=" 2.5"/></s><r idref="3"/><z><m_varval type="1" val="-0"/></z></P>)"
        R"(<V id="3"><m_varval type="1" val="1e21"/></V>)"
        R"(<F1 id="4"><m_fill><m_bVisible val="0"/><m_col><m_rgb r="ff" g="8" b="0"/></m_col></m_fill></F1>)"
        R"(<F2 id="5"><m_fill><m_bVisible val="nan"/><m_col><m_msothmcolidx val="0"/><m_rgb r="ff" g="8" b="0"/></m_col></m_fill></F2>)"
        R"(<F3 id="6"><m_fill><m_col><m_msothmcolidx val="5.7"/></m_col></m_fill></F3>)"
        R"(<N id="7"><m_strPrefix>a</m_strPrefix><m_strPrefix1>b</m_strPrefix1><m_strPrefixA>c</m_strPrefixA>)"
        R"(<m_nDecimalDigits val="-1"/><m_chDecimalSymbol></m_chDecimalSymbol><m_nMagnitude val="x"/></N>)");
    const XmlNode* p = doc.object_by_id(2);
    EXPECT_EQ(doc.variant_text(p, "n"), "3");
    EXPECT_EQ(doc.variant_text(p, "q"), "0.25");
    // The field r holds only a reference, so the value comes from object 3. Large numbers are
    // written out in full, without an exponent.
    EXPECT_EQ(doc.variant_text(p, "r"), "1000000000000000000000");
    EXPECT_EQ(doc.variant_text(p, "z"), "-0");
    EXPECT_EQ(doc.variant_text(p, "t"), "12");
    EXPECT_EQ(doc.variant_number(p, "t"), std::nullopt);  // a text is no number
    EXPECT_EQ(doc.variant_number(p, "s"), std::nullopt);  // variants are not trimmed
    // An invisible fill has no colour, even though an RGB value is present.
    EXPECT_EQ(doc.read_colour(doc.object_by_id(4)), TcColour{});
    // The unreadable visibility does not hide the fill, and theme index 0 gives way to the RGB
    // value beside it.
    EXPECT_EQ(doc.read_colour(doc.object_by_id(5)), TcColour{TcRgb{"#FF80"}});
    // The index is cut to a whole number, not rounded: 5.7 gives 5.
    EXPECT_EQ(doc.read_colour(doc.object_by_id(6)), TcColour{TcTheme{5}});
    const TcNumberFormat f = doc.read_number_format(doc.object_by_id(7));
    EXPECT_EQ(f.prefix, "b");
    // The reader passes the negative digit count on unchanged; custom_number_format_json is what
    // raises it to 0.
    EXPECT_EQ(f.decimal_digits, -1);
    // An empty symbol counts as absent, while an unreadable magnitude falls back to 0.
    EXPECT_EQ(f.decimal_symbol, std::nullopt);
    EXPECT_EQ(f.magnitude, 0);
    EXPECT_EQ(theme_slot_name(16), "bg2");
    EXPECT_EQ(theme_slot_name(17), std::nullopt);
}

TEST(TcDocument, ValueAxisBreaksAndTicks) {
    const TcDocument doc = open(
        R"(<A id="2"><m_linestyle><m_bVisible val="1"/></m_linestyle><m_etickmark val="-4142"/>)"
        R"(<m_vecintvlOrdinal><elem><begin val="1"/><end val="2"/></elem><elem><begin val="3"/><end val="4"/></elem>)"
        R"(<elem><begin val="5"/><end val="6"/></elem></m_vecintvlOrdinal>)"
        R"(<m_cdaxisbreak><elem idref="3"/><elem idref="4"/><elem idref="5"/></m_cdaxisbreak><m_fUserScaleUnit val="5"/></A>)"
        R"(<B id="3"><m_nOrdinal val="1"/></B><B id="4"><m_nOrdinal val="7"/></B><B id="5"><m_nOrdinal val="x"/></B>)");
    const TcValueAxis a = doc.read_value_axis(doc.object_by_id(2));
    EXPECT_FALSE(a.ticks_shown);
    // Each break names its interval by an ordinal counted from 0. Ordinal 1 picks the second
    // interval, 3 to 4; ordinal 7 lies past the three intervals and "x" is no number, so both of
    // those breaks are dropped.
    EXPECT_EQ(a.breaks, (std::vector<std::pair<double, double>>{{3, 4}}));
    EXPECT_EQ(a.scale_unit, 5.0);
    EXPECT_EQ(a.id, 2u);
}

TEST(TcDocument, ElementsGatherTheShapesTheyReachButNotOtherElements) {
    // Object 2 reaches 4, which refers to itself and to 5, so the walk must cope with a loop. It
    // also refers to 3, but that is an element of the container in its own right, and its shape
    // must not be counted as the chart's.
    const TcDocument doc = open(
        R"(<CContainerSE id="1"><m_cse><elem idref="2"/><elem idref="3"/><elem idref="9"/></m_cse></CContainerSE>)"
        R"(<CChartSE id="2"><m_x idref="4"/><m_other idref="3"/></CChartSE>)"
        R"(<CLegendSE id="3"><m_cse idref="2"/><m_bstrShapeName>legend</m_bstrShapeName></CLegendSE>)"
        R"(<CPart id="4"><m_bstrShapeName>frame</m_bstrShapeName><m_loop idref="4"/><m_y idref="5"/></CPart>)"
        R"(<CPart id="5"><m_bstrShapeName>frame</m_bstrShapeName><m_bstrShapeName>label</m_bstrShapeName></CPart>)"
        R"(<CTextSE id="9"><m_bstrShapeName>text</m_bstrShapeName></CTextSE>)");
    const auto& entries = doc.container_elements();
    ASSERT_EQ(entries.size(), 3u);
    // The name "frame" occurs in two parts and is listed once.
    EXPECT_EQ(entries[0].shape_names, (std::vector<std::string>{"frame", "label"}));
    auto by_legend = doc.find_element_by_shape("legend");
    ASSERT_TRUE(by_legend);
    // The legend points at the chart through m_cse, so a search by the legend's shape answers with
    // the chart and adds the legend's class and shape to it.
    EXPECT_EQ(by_legend->class_name, "CChartSE");
    EXPECT_EQ(by_legend->attached_classes, std::vector<std::string>{"CLegendSE"});
    EXPECT_EQ(by_legend->shape_names, (std::vector<std::string>{"frame", "label", "legend"}));
    EXPECT_EQ(doc.find_element_by_shape("text")->class_name, "CTextSE");
    EXPECT_FALSE(doc.find_element_by_shape("nobody"));
}

}  // namespace
}  // namespace kg::tc
