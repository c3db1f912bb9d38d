// XML read as namespace-resolved events: names by URI and local name,
// unprefixed attributes without a namespace, self-closing tags told apart,
// decoded text, and the reasons a read stops.
#include <gtest/gtest.h>

#include <string>

#include "formats/opc/xml_events.h"

namespace kg::formats::opc {
namespace {

// Writes each event as a short line; stops at an element named "stop".
class Recorder final : public XmlEventHandler {
public:
    std::string log;
    std::string on_start(std::string_view ns, std::string_view local, const std::vector<XmlEventAttribute>& attributes,
                         bool self_closing) override {
        if (local == "stop") return "stopped at stop";
        log += "<{" + std::string(ns) + "}" + std::string(local) + (self_closing ? "/" : "");
        for (const auto& a : attributes)
            log += " {" + std::string(a.ns) + "}" + std::string(a.local) + "=" + std::string(a.value);
        log += ">";
        return {};
    }
    std::string on_end() override {
        log += "</>";
        return {};
    }
    std::string on_text(std::string_view text) override {
        log += "[" + std::string(text) + "]";
        return {};
    }
    std::string on_doctype() override { return "no doctype"; }
};

TEST(XmlEvents, NamesAttributesAndText) {
    Recorder r;
    EXPECT_FALSE(read_xml_events("<a:r xmlns:a=\"urn:a\" xmlns=\"urn:d\" a:x=\"1\" y=\"&lt;\"><e/><a:f>t&amp;&#65;</a:f></a:r>", r));
    EXPECT_EQ(r.log, "<{urn:a}r {urn:a}x=1 {}y=<><{urn:d}e/></><{urn:a}f>[t][&][A]</></>");
}

TEST(XmlEvents, Refusals) {
    Recorder stop;
    const auto stopped = read_xml_events("<a><stop/></a>", stop);
    ASSERT_TRUE(stopped);
    EXPECT_TRUE(stopped->from_handler);
    EXPECT_EQ(stopped->message, "stopped at stop");
    Recorder doctype;
    const auto declared = read_xml_events("<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>", doctype);
    ASSERT_TRUE(declared);
    EXPECT_EQ(declared->message, "no doctype");
    EXPECT_EQ(doctype.log, "");  // nothing it declares is ever used
    Recorder entity;
    const auto undefined = read_xml_events("<a>&nbsp;</a>", entity);
    ASSERT_TRUE(undefined);
    EXPECT_TRUE(undefined->undefined_entity);
    Recorder mismatch;
    const auto bad = read_xml_events("<a></b>", mismatch);
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->from_handler);
    EXPECT_EQ(bad->message.rfind("line 1 column ", 0), 0u);
}

}  // namespace
}  // namespace kg::formats::opc
