/*
 * Pins down the number formats, escapes and attribute readers of xml_text, and the subtree
 * streaming of the opc XML parser. Number cases go through both format_xml_number and
 * append_xml_number, since the two reach their text by different code and must agree byte for
 * byte. Escape cases compare whole strings, so an extra or missing character fails as surely as a
 * wrong one. The parser cases work on small documents written inline.
 */
#include "formats/xlsx/xml_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace kg::formats::xlsx {
namespace {

// The cases sit on the borders between formats: 1e15 - 1 is the last whole number without a point,
// 1e15 gains ".0", and 1e16 turns to exponent form. Negative zero loses its sign because whole
// numbers pass through an integer.
TEST(XlsxXmlText, FormatsNumbers) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {3, "3"},          {1e15 - 1, "999999999999999"}, {1e15, "1000000000000000.0"}, {1e16, "1E16"},
        {2.5e-5, "2.5E-5"}, {1.5e-7, "1.5E-7"},           {0.0001, "0.0001"},             {0.5, "0.5"},
        {-0.0, "0"},       {-2.25, "-2.25"},              {std::nan(""), "0"},
        {std::numeric_limits<double>::infinity(), "0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(format_xml_number(c.x), c.text) << c.x;
        // Starting from "<v>" shows that the number is added after what the string already holds.
        std::string out = "<v>";
        append_xml_number(out, c.x);
        EXPECT_EQ(out, std::string("<v>") + c.text) << c.x;
    }
}

// The writer's path appends decimals without a string of its own: the same
// text as format_xml_number over every magnitude it writes in plain form.
TEST(XlsxXmlText, AppendsNumbersAsFormatted) {
    std::vector<double> xs = {0.1 + 0.2, 123456.789, 4503599627370495.5, -0.000123, 1500000000000000.5,
                              9.999999999999999e15, 1e-4 * 1.0000000000000002, 0.25 * 399, -1e15 - 0.5};
    // The fixed seed repeats the same values from run to run, so a failure can be reproduced.
    std::mt19937_64 random(122);
    for (int i = 0; i < 20000; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
        // The exponents reach past both switches to exponent form: 10 * 2^-16 is about 1.5e-4, and
        // 10 * 2^52 is about 4.5e16.
        xs.push_back(std::ldexp(mantissa, std::uniform_int_distribution<int>(-16, 52)(random)));
    }
    // Short decimals, where the shortest form may come plain or with an
    // exponent (0.00012 and 1.2e-04 are as long).
    for (int k = 1; k <= 2000; ++k)
        for (const double scale : {1e-5, 1e-4, 0.01, 0.25, 1e11, 1e14})
            xs.push_back(k * scale + (scale >= 1e11 ? 0.5 : 0));
    // An ASSERT ends the test at the first mismatch instead of reporting thousands of them.
    for (const double x : xs) {
        std::string out = "x";
        append_xml_number(out, x);
        ASSERT_EQ(out, "x" + format_xml_number(x)) << x;
    }
}

TEST(XlsxXmlText, EscapesAndTextElements) {
    EXPECT_EQ(escape_xml_attr("a\"b<c>&'\t\n\r\x01"), "a&quot;b&lt;c&gt;&amp;'&#9;&#10;&#13;");
    EXPECT_EQ(escape_xml_text("a\"b\t\x01"), "a\"b\t");
    // The underscore of the look-alike becomes "_x005F_", "x0041_" follows unchanged, and the
    // control character becomes "_x0001_".
    EXPECT_EQ(escape_ooxml_string("_x0041_\x01"), "_x005F_x0041__x0001_");
    // DEL and C1 controls are XML characters: kept as they are (Calc shows an escape literally).
    EXPECT_EQ(escape_ooxml_string("a\x7F\u0085b"), "a\x7F\u0085b");
    EXPECT_EQ(write_text_element(" lead"), "<t xml:space=\"preserve\"> lead</t>");
    EXPECT_EQ(write_text_element("in\tner"), "<t>in\tner</t>");
    EXPECT_EQ(write_text_element("a\nb"), "<t xml:space=\"preserve\">a\nb</t>");
    EXPECT_EQ(write_text_element("a\r\nb"), "<t xml:space=\"preserve\">a_x000D_\nb</t>");
    EXPECT_EQ(write_text_element("a\rb"), "<t>a_x000D_b</t>");
    EXPECT_EQ(write_text_element("end ", "v"), "<v xml:space=\"preserve\">end </v>");
    // Decoding is a single pass: the underscore made from "_x005F_" does not join "x0041_" into a
    // new escape. A surrogate such as D800 is no character by itself and stays as written.
    EXPECT_EQ(unescape_ooxml_string("_x005F_x0041_ _x0041_ _xD800_"), "_x0041_ A _xD800_");
}

TEST(XlsxXmlText, ReadsTypedAttributesByLocalName) {
    auto root = opc::parse_xml(
        "<x:a xmlns:x=\"u\" x:b=\" true \" c=\"TRUE\" u=\"+42\" n=\"-0\" big=\"4294967296\" i=\"-7\" f=\"1e3\" "
        "inf=\"inf\" e=\".5\"><x:si><x:t>a_x0042_</x:t><x:r><x:t>c</x:t></x:r><x:rPh><x:t>no</x:t></x:rPh></x:si></x:a>");
    ASSERT_TRUE(root);
    EXPECT_EQ(xml_attr_bool(*root, "b"), true);
    EXPECT_EQ(xml_attr_bool(*root, "c"), std::nullopt);
    EXPECT_EQ(xml_attr_u32(*root, "u"), 42u);
    EXPECT_EQ(xml_attr_u32(*root, "n"), std::nullopt);
    // 4294967296 is 2^32, one more than 32 bits hold.
    EXPECT_EQ(xml_attr_u32(*root, "big"), std::nullopt);
    EXPECT_EQ(xml_attr_i64(*root, "i"), -7);
    EXPECT_EQ(xml_attr_f64(*root, "f"), 1000.0);
    EXPECT_EQ(xml_attr_f64(*root, "inf"), std::nullopt);
    EXPECT_EQ(xml_attr_f64(*root, "e"), 0.5);
    const opc::XmlNode* si = xml_child(*root, "si");
    ASSERT_NE(si, nullptr);
    // The text of `rPh` is left out, and "_x0042_" is decoded to "B".
    EXPECT_EQ(shared_string_item_text(*si), "aBc");
}

TEST(XlsxXmlText, StreamsSubtreesWithoutKeepingThem) {
    std::string text = "<w><d>";
    for (int i = 0; i < 1000; ++i) text += "<row r=\"" + std::to_string(i) + "\"><c/></row>";
    text += "</d><tail/></w>";
    int rows = 0;
    // Counting the root as depth 0, the rows lie at depth 2, so each goes to the callback. An
    // empty string lets parsing go on; 2000 is out of reach with 1000 rows.
    opc::XmlStream stream{2, [&](opc::XmlNode& n) -> std::string {
                              if (n.name == "row") ++rows;
                              return rows == 2000 ? "stop" : "";
                          },
                          {}};
    auto root = opc::parse_xml_stream(text, opc::XmlLimits{}, stream);
    ASSERT_TRUE(root);
    EXPECT_EQ(rows, 1000);
    // `d` itself stays in the tree without its rows, while `tail` at depth 1 is kept.
    EXPECT_TRUE(xml_child(*xml_child(*root, "d"), "row") == nullptr);
    EXPECT_NE(xml_child(*root, "tail"), nullptr);
    // A non-empty result ends the parse, and its text must turn up in the error message.
    stream.on_subtree = [](opc::XmlNode&) -> std::string { return "enough"; };
    auto stopped = opc::parse_xml_stream(text, opc::XmlLimits{}, stream);
    ASSERT_FALSE(stopped);
    EXPECT_NE(stopped.error().message.find("enough"), std::string::npos);
}

}  // namespace
}  // namespace kg::formats::xlsx
