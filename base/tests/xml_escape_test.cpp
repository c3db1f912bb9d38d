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
    std::string out = "x";
    append_xml_escaped(out, "&", kXmlEscapeMarkup);
    EXPECT_EQ(out, "x&amp;");
}

}  // namespace
}  // namespace kg
