// The XML escape's forms: each writer's bytes.
#include <string>

#include <gtest/gtest.h>

#include "base/xml_escape.h"

namespace kg {
namespace {

TEST(XmlEscape, EachFormWritesItsOwnBytes) {
    const std::string text = "a&b<c>d\"e'f\tg\nh\ri";
    EXPECT_EQ(xml_escaped(text, kXmlEscapeMarkup), "a&amp;b&lt;c&gt;d\"e'f\tg\nh\ri");
    EXPECT_EQ(xml_escaped(text, kXmlEscapeText), "a&amp;b&lt;c&gt;d\"e'f\tg\nh&#xD;i");
    EXPECT_EQ(xml_escaped(text, kXmlEscapeAttribute), "a&amp;b&lt;c&gt;d&quot;e'f&#x9;g&#xA;h&#xD;i");
    const XmlEscapeRules all{.quote = true,
                             .apostrophe = true,
                             .tab_and_line_feed = true,
                             .carriage_return = true,
                             .decimal_references = true};
    EXPECT_EQ(xml_escaped(text, all), "a&amp;b&lt;c&gt;d&quot;e&apos;f&#9;g&#10;h&#13;i");
    // Bytes above ASCII pass through untouched, valid or not.
    EXPECT_EQ(xml_escaped("\xC3\xA9\xFF", all), "\xC3\xA9\xFF");
    // What XML cannot hold at all, replaced where a writer asks for it: other
    // controls, U+FFFE, U+FFFF, bytes that are not UTF-8 (a cut sequence, an
    // encoded surrogate); tab, line feed and carriage return are kept.
    const std::string unwritable = "\x01\t\xEF\xBF\xBF\xEF\xBF\xBE\xEF\xBF\xBD\xE2\x82!\xED\xA0\x80\xF0\x9F\x98\x80";
    const std::string fffd = "\xEF\xBF\xBD";
    EXPECT_EQ(xml_escaped(unwritable, kXmlEscapeMarkup), unwritable);
    EXPECT_EQ(xml_escaped(unwritable, kXmlEscapeText),
              fffd + "\t" + fffd + fffd + fffd + fffd + fffd + "!" + fffd + fffd + fffd + "\xF0\x9F\x98\x80");
    EXPECT_EQ(xml_escaped("\x7F\n", kXmlEscapeAttribute), "\x7F&#xA;");
    EXPECT_TRUE(xml_can_hold(0x10FFFF));
    EXPECT_FALSE(xml_can_hold(0xD800));
    std::string out = "x";
    append_xml_escaped(out, "&", kXmlEscapeMarkup);
    EXPECT_EQ(out, "x&amp;");
}

}  // namespace
}  // namespace kg
