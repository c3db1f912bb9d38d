/*
 * Checks the XML reader and writer through each way in: a whole document to a tree, one reader
 * kept for many documents, a stream that hands chosen subtrees to a sink, and a bare piece of
 * content. The tree tests compare names, attributes and text, and write the tree back where the
 * form matters. The sink tests turn events into a one-line log, so that a stream and a piece
 * holding the same rows can be compared as strings. Bounds and refusals are tried on each way in,
 * because they must agree on what they accept.
 */
#include "formats/opc/xml.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kg::formats::opc {
namespace {

TEST(Xml, KeepsNamesAttributeOrderAndTextThroughARoundTrip) {
    // Written in the writer's own form (double quotes, a line break after the declaration, its
    // choice of entities), since the comparison at the end is byte for byte.
    const std::string text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
        "<p:sld xmlns:p=\"urn:p\" z=\"1\" a=\"2\"><p:t xml:space=\"preserve\"> Tom &amp; Jerry &lt;3 </p:t>"
        "<x:unknown xmlns:x=\"urn:x\" v=\"&quot;q&quot;&#xA;\"/></p:sld>";
    const auto root = parse_xml(text);
    ASSERT_TRUE(root) << root.error().message;
    EXPECT_EQ(root->name, "p:sld");
    // The namespace declaration is an ordinary attribute of the tree and comes first, which puts z
    // at index 1, ahead of a as in the text.
    ASSERT_EQ(root->attributes.size(), 3u);
    EXPECT_EQ(root->attributes[1].first, "z");
    EXPECT_EQ(root->child("p:t")->children.front().text, " Tom & Jerry <3 ");
    // The line feed must be written as a reference again: a bare one in an attribute would be read
    // back as a space.
    EXPECT_EQ(*root->child("x:unknown")->attribute("v"), "\"q\"\n");
    EXPECT_EQ(write_xml(*root), text);
}

// An attribute and a text of several MiB, with entities and two-byte
// characters across every mebibyte, read whole and read again the same
// after they are written.
TEST(Xml, ReadsValuesLongerThanAMebibyteWhole) {
    std::string raw, escaped;
    // Three steps make 4 raw bytes but 9 escaped ones, so entities and two-byte characters fall at
    // shifting offsets. The loop ends at 3 MiB and 7 bytes raw, about 6.75 MiB escaped.
    for (int i = 0; raw.size() < (std::size_t{3} << 20) + 7; ++i) {
        raw += i % 3 == 0 ? "\"" : i % 3 == 1 ? "\xC3\xA9" : "x";
        escaped += i % 3 == 0 ? "&quot;" : i % 3 == 1 ? "\xC3\xA9" : "x";
    }
    const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<t v=\"" + escaped +
                             "\">" + escaped + "</t>";
    const auto root = parse_xml(text);
    ASSERT_TRUE(root) << root.error().message;
    EXPECT_EQ(*root->attribute("v"), raw);
    // However many pieces the parser delivers the text in, they must end up in a single text node.
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children.front().text, raw);
    const auto again = parse_xml(write_xml(*root));
    ASSERT_TRUE(again) << again.error().message;
    EXPECT_EQ(*again->attribute("v"), raw);
    EXPECT_EQ(again->children.front().text, raw);
}

TEST(Xml, RefusesHostileDocuments) {
    XmlLimits limits;
    limits.max_depth = 10;
    limits.max_elements = 50;
    limits.max_attributes = 3;
    std::string deep;
    // One level more than the limit of 10.
    for (int i = 0; i < 11; ++i) deep += "<a>";
    for (int i = 0; i < 11; ++i) deep += "</a>";
    std::string many = "<r>";
    // With the root this makes 61 elements, only two levels deep, so the element bound is what
    // refuses it.
    for (int i = 0; i < 60; ++i) many += "<e/>";
    many += "</r>";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {deep, "nested deeper than 10"},
        {many, "more than 50 elements"},
        {"<r a='1' b='2' c='3' d='4'/>", "more than 3 attributes"},
        {"<!DOCTYPE r [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]><r>&b;</r>", "document type declaration"},
        {"<r><unclosed></r>", "mismatched tag"},
        {"", "no element found"},
        {"<r>\xff</r>", "not well-formed"},
    };
    for (const auto& c : cases) {
        const auto root = parse_xml(c.text, limits);
        ASSERT_FALSE(root) << c.text;
        EXPECT_EQ(root.error().code, "bad_xml");
        EXPECT_NE(root.error().message.find(c.message), std::string::npos) << root.error().message;
    }
}

// One reader for many documents answers each as a reader of its own does:
// the same tree or the same refusal, whatever the documents before it were
// (one it refused part-way, one cut short, one over a bound).
TEST(Xml, AReaderKeptForManyDocumentsAnswersEachAsAlone) {
    // These bounds refuse three of the documents below: one nested 5 deep, one with 3 attributes,
    // one of 107 bytes. The others given them fit, and show that a refusal leaves nothing behind.
    XmlLimits tight;
    tight.max_depth = 3;
    tight.max_elements = 6;
    tight.max_attributes = 2;
    tight.max_bytes = 80;
    XmlLimits doctype_skipped;
    doctype_skipped.skip_doctype = true;
    const struct {
        std::string text;
        XmlLimits limits;
    } documents[] = {
        {"<si><r><rPr><b/></rPr><t xml:space=\"preserve\">a &amp; b</t></r></si>", {}},
        {"<si><r><t>cut", {}},
        {"<si><a><b><c><d/></c></b></a></si>", tight},
        {"<si><r><t>after the deep one</t></r></si>", tight},
        {"<r a='1' b='2' c='3'/>", tight},
        {"<!DOCTYPE r [<!ENTITY a \"aaaa\">]><r>&a;</r>", {}},
        {"<!DOCTYPE r [<!ENTITY a \"aaaa\">]><r>&a; &amp;</r>", doctype_skipped},
        {"<r>" + std::string(100, 'x') + "</r>", tight},
        {"", {}},
        {"<r>\xff</r>", {}},
        {"<x:si xmlns:x=\"urn:x\"><x:t>\xC3\xA9</x:t><!-- note --><?pi?></x:si>", {}},
        {"<si><r><t>last</t></r></si>", tight},
    };
    // Declared outside the loops on purpose: state left over from one document would show in the
    // next.
    XmlReader reader;
    // In the second round even the first document follows others, and each is read by a reader
    // that has already met every kind of refusal here.
    for (int round = 0; round < 2; ++round) {
        for (const auto& d : documents) {
            SCOPED_TRACE(d.text);
            const auto alone = parse_xml(d.text, d.limits);
            const auto kept = reader.parse(d.text, d.limits);
            ASSERT_EQ(kept.ok(), alone.ok());
            if (alone) {
                EXPECT_EQ(*kept, *alone);
            } else {
                EXPECT_EQ(kept.error().code, alone.error().code);
                EXPECT_EQ(kept.error().message, alone.error().message);
            }
        }
    }
    // The tree of the first document, written back without a declaration.
    std::string written = "[";
    // Appends to what the string holds, so the bracket stays in front; unlike `write_xml` it adds
    // no declaration.
    append_xml(written, *reader.parse(documents[0].text));
    EXPECT_EQ(written, "[" + documents[0].text);
}

TEST(Xml, SkipsADocumentTypeDeclarationWhenAskedAndNeverExpandsItsEntities) {
    XmlLimits limits;
    limits.skip_doctype = true;
    // References to declared or undeclared entities stay in the text as written, while the
    // predefined ones and character references are decoded. The third case hides brackets and > in
    // a comment and a quoted value, where they must not end the declaration; its CDATA and the
    // reference after it join into one text.
    const struct {
        std::string text;
        std::string t;  // the text of <t>
    } cases[] = {
        {"<?xml version=\"1.0\" standalone=\"yes\"?><!DOCTYPE sst [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;\">]>"
         "<sst><t>x &b; &lt;y&gt; &#65;</t></sst>",
         "x &b; <y> A"},
        {"<!-- note --><!DOCTYPE sst SYSTEM \"x.dtd\"><sst><t>&undeclared; &amp;</t></sst>", "&undeclared; &"},
        {"<!DOCTYPE sst [<!-- ']' > --><!ENTITY q '\">'>]><sst><t><![CDATA[&q;]]>&q;</t></sst>", "&q;&q;"},
        {"<sst><t>plain</t></sst>", "plain"},
    };
    for (const auto& c : cases) {
        const auto root = parse_xml(c.text, limits);
        ASSERT_TRUE(root) << c.text << ": " << root.error().message;
        EXPECT_EQ(root->child("t")->children.front().text, c.t) << c.text;
    }
    // An unclosed declaration is still refused.
    EXPECT_FALSE(parse_xml("<!DOCTYPE sst [<!ENTITY a 'x'><sst/>", limits));
}

// Records the events of the `row` elements it takes, as one line each.
class RowEvents : public XmlSubtreeSink {
public:
    std::string log;
    // Empty lets the read go on; anything else stops it with these words in the error.
    std::string answer;  // what `finish` says
    bool takes(std::string_view name) override { return name == "row"; }
    // The attributes are a flat array of name and value in turn, ended by a null, hence the step
    // of two.
    void start(std::string_view name, const char* const* attributes) override {
        log += "<" + std::string(name);
        for (const char* const* a = attributes; *a != nullptr; a += 2) log += std::string(" ") + a[0] + "=" + a[1];
        log += ">";
    }
    void end() override { log += "/"; }
    // No mark is put between calls, so the log is the same however the characters are split up.
    void text(std::string_view characters) override { log += characters; }
    // Called after the end of each row taken; the bar in the log shows where.
    std::string finish() override {
        log += "|";
        return answer;
    }
};

TEST(Xml, HandsTakenSubtreesToASinkUnderTheTreesBounds) {
    RowEvents rows;
    XmlStream stream;
    // Counts the elements around a candidate: a row inside <w><d> is offered to the sink, while
    // the one directly under <w> is not.
    stream.split_depth = 2;
    stream.sink = &rows;
    const std::string text = "<w><d><row r=\"1\"><c>a&amp;<v>1</v></c></row><other/><row/></d><row x='2'/></w>";
    auto root = parse_xml_stream(text, XmlLimits{}, stream);
    ASSERT_TRUE(root) << root.error().message;
    // The three slashes end v, c and row; then `finish` adds the bar. The row with x='2' is
    // absent.
    EXPECT_EQ(rows.log, "<row r=1><c>a&<v>1///|<row>/|");
    // What the sink did not take, and what is not at its depth, stays in the tree.
    ASSERT_NE(root->child("d"), nullptr);
    ASSERT_EQ(root->child("d")->children.size(), 1u);
    EXPECT_EQ(root->child("d")->children[0].name, "other");
    EXPECT_NE(root->child("row"), nullptr);

    XmlLimits limits;
    limits.max_depth = 4;
    limits.max_elements = 8;
    limits.max_attributes = 1;
    // Elements outside the taken rows count too. The first text reaches depth 5 with w and d; the
    // second has 8 elements in its rows and passes the bound only through those two.
    const struct {
        std::string text;
        const char* message;
    } refused[] = {
        {"<w><d><row><c><v/></c></row></d></w>", "nested deeper than 4"},
        {"<w><d><row/><row/><row/><row><c/><c/><c/><c/></row></d></w>", "more than 8 elements"},
        {"<w><d><row><c a='1' b='2'/></row></d></w>", "more than 1 attributes"},
    };
    for (const auto& c : refused) {
        RowEvents sink;
        stream.sink = &sink;
        auto bad = parse_xml_stream(c.text, limits, stream);
        ASSERT_FALSE(bad) << c.text;
        EXPECT_NE(bad.error().message.find(c.message), std::string::npos) << bad.error().message;
    }
    rows.answer = "enough";
    // The stream holds a bare pointer, and the sinks of the loop are gone, so it must be set again
    // before the next read.
    stream.sink = &rows;
    auto stopped = parse_xml_stream(text, XmlLimits{}, stream);
    ASSERT_FALSE(stopped);
    EXPECT_NE(stopped.error().message.find("enough"), std::string::npos);
}

TEST(Xml, ReadsAPieceOfContentAsTheStreamReadsIt) {
    // The rows of the streaming test above, as a piece inside <w><d>: the
    // same events, white space between them passed over.
    RowEvents rows;
    // The 2 stands for the two elements that surround the piece in its part.
    auto read = parse_xml_content("<row r=\"1\"><c>a&amp;<v>1</v></c></row>\n  <row/>", XmlLimits{}, 2, rows);
    ASSERT_TRUE(read) << read.error().message;
    // The answer is the number of elements in the piece: row, c, v and row.
    EXPECT_EQ(*read, 4u);
    EXPECT_EQ(rows.log, "<row r=1><c>a&<v>1///|<row>/|");
    EXPECT_EQ(*parse_xml_content("", XmlLimits{}, 2, rows), 0u);

    // Refused: the bounds as the whole part has them (depth counted from
    // the two elements around the piece), and whatever a cut could make.
    XmlLimits limits;
    // The first piece is 3 deep by itself, which with the 2 around it makes 5.
    limits.max_depth = 4;
    limits.max_elements = 8;
    limits.max_attributes = 1;
    // After the three bounds come text and elements outside a row, a comment, a CDATA section and
    // a row left open, an end tag that closes nothing in the piece, an undeclared entity and a
    // document type declaration.
    const char* refused[] = {
        "<row><c><v/></c></row>",
        "<row/><row/><row/><row><c/><c/><c/><c/><c/></row>",
        "<row><c a='1' b='2'/></row>",
        "text<row/>",
        "<row/><other/>",
        "<row/><!-- <row/>",
        "<row/><![CDATA[<row/>",
        "<row><c>",
        "<row/></_><row/>",
        "<row>&undeclared;</row>",
        "<!DOCTYPE d><row/>",
    };
    for (const char* piece : refused) {
        RowEvents sink;
        EXPECT_FALSE(parse_xml_content(piece, limits, 2, sink)) << piece;
    }
    RowEvents enough;
    enough.answer = "enough";
    EXPECT_FALSE(parse_xml_content("<row/>", limits, 2, enough));
    // Already set when the read starts, and the piece breaks no other rule, so the refusal comes
    // from the flag.
    std::atomic<bool> stop{true};
    EXPECT_FALSE(parse_xml_content("<row/>", limits, 2, rows, &stop));
}

TEST(Xml, ReadsEveryPieceAsExpatReadsItsPart) {
    // Plain markup is read without expat, the rest (from the row it starts
    // in) by expat: the events, and what is refused, are those of the part
    // read whole. Cases of both kinds, and pieces that go from one to the
    // other.
    std::string many = "<row";
    for (int i = 0; i < 20; ++i) many += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    many += "/>";
    const std::string cases[] = {
        "<row r=\"1\" s='x\"y'><c t=\"s\">a &lt;&gt;&amp;&quot;&apos; b<v>1</v></c>\n\t<c/></row>",
        "<row a='1\t2\n3' b=\"&lt;&amp;\" c='>'><c>x>y ] ]] </c></row>",
        "<row xmlns:x='u' x:r='2'/><row><x:c/></row >",
        "<row><c>\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 \xEF\xBF\xBD</c><c a='\xC3\xA9'/></row>",
        "<row/><row>&#65;&#x42;</row><row r='3'/>",
        "<row/><row a='&#10;'/><row/>",
        "<row>a\r\nb</row><row/>",
        "<row a='x\ry'/>",
        "<row/><!-- c --><row/>",
        "<row><c><![CDATA[<x>]]></c></row>",
        "<row><?pi x?><c/></row>",
        "<row>\xC3\xA9</row><row><r\xC3\xA9w/></row>",
        many + "<row a='1'/>",
        "<row a='1' a='2'/>",
        "<row a='1'b='2'/>",
        "<row>]]></row>",
        "<row>\xC3</row>",
        "<row>\xED\xA0\x80</row>",
        "<row>\xEF\xBF\xBE</row>",
        "<row>\xE0\x80\xAF</row>",
        "<row>\x01</row>",
        "<row><c></row></c>",
        "<row a=1/>",
        "<row>&amp</row>",
        "<row a='<'/>",
        "<row><c>",
    };
    for (const std::string& piece : cases) {
        // The reference answer: the same piece wrapped in the two elements and read as a whole
        // document.
        RowEvents whole;
        XmlStream stream;
        stream.split_depth = 2;
        stream.sink = &whole;
        const bool read_whole = parse_xml_stream("<w><d>" + piece + "</d></w>", XmlLimits{}, stream).ok();
        RowEvents pieces;
        const auto read = parse_xml_content(piece, XmlLimits{}, 2, pieces);
        EXPECT_EQ(read.ok(), read_whole) << piece;
        // Logs are compared only where both reads succeed; after a refusal the events handed over
        // so far may differ.
        if (read && read_whole) {
            EXPECT_EQ(pieces.log, whole.log) << piece;
        }
    }
    // The bounds hold on both sides of a hand-over to expat.
    XmlLimits limits;
    limits.max_elements = 3;
    RowEvents sink;
    // Three elements just meet the bound. In the next two pieces the count has to carry over the
    // hand-over: 1 before and 3 from there on, then 2 and 2, each making 4.
    EXPECT_TRUE(parse_xml_content("<row/><row a='&#10;'/><row/>", limits, 2, sink));
    EXPECT_FALSE(parse_xml_content("<row/><row a='&#10;'/><row/><row/>", limits, 2, sink));
    EXPECT_FALSE(parse_xml_content("<row/><row/><row a='&#10;'/><row/>", limits, 2, sink));
}

}  // namespace
}  // namespace kg::formats::opc
