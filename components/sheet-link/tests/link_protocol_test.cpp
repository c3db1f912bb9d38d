/*
 * Pins the JSON lines that the add-in and the data sheet's helper exchange, one builder and one
 * parser for each direction. Bad lines are checked for their exact error texts, sparse lines for
 * the fallbacks their fields take, and then messages are built, parsed and built again. Since the
 * second build must give the same line, a field lost in parsing shows up as a text difference.
 * Builders end a line with a line feed, while the parsers are handed lines without it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "components/sheet-link/link_protocol.h"

namespace kg::sheet::link {
namespace {

// The rows also fix the order of the checks: the version comes before the type, and the type
// before the fields. "{}" lacks both version and type and is reported for its version; version 5
// is reported although pid is missing too. A field of the wrong kind gets the same text as an
// absent one: seq 3.0 is a float, and 18446744073709551615 is past the signed 64-bit range. "open"
// is unknown here because it belongs to the other direction, and type names are case-sensitive.
TEST(SheetLinkProtocol, BadLinesGiveTheirTexts) {
    const struct {
        const char* line;
        // Compared whole, so rewording an error in the parser has to be matched here.
        const char* error;
    } cases[] = {
        {"{}", "not a message: no protocol version"},
        {R"({"v":4.0,"type":"ready"})", "not a message: no protocol version"},
        {R"({"v":"4","type":"ready"})", "not a message: no protocol version"},
        {R"({"v":-4,"type":"ready"})", "not a message: no protocol version"},
        {R"({"v":5,"type":"ready"})", "protocol version 5; this side speaks 4"},
        {R"({"v":4})", "not a message: no type"},
        {R"({"v":4,"type":7})", "not a message: no type"},
        {R"({"v":4,"type":"Ready"})", R"(unknown message type "Ready")"},
        {R"({"v":4,"type":"open"})", R"(unknown message type "open")"},
        {R"({"v":4,"type":"a\"b\\c\nd\u0001"})", R"(unknown message type "a\"b\\c\nd\u0001")"},
        {"[1,2]", "not a message: not a JSON object"},
        {R"({"v":4,"type":"ready","hwnd":1})", "pid is missing"},
        {R"({"v":4,"type":"changed","chartRef":"c","seq":3.0})", "seq is missing"},
        {R"({"v":4,"type":"changed","chartRef":"c","seq":18446744073709551615})", "seq is missing"},
        {R"({"v":4,"type":"changed","seq":1})", "chartRef is missing"},
        {R"({"v":4,"type":"error"})", "message is missing"},
        {R"({"v":4,"type":"state","visible":true})", "id is missing"},
    };
    for (const auto& c : cases) {
        auto r = parse_to_addin_message(c.line);
        ASSERT_FALSE(r) << c.line;
        EXPECT_EQ(r.error(), c.error) << c.line;
    }
    auto bad = parse_to_addin_message("{not json");
    ASSERT_FALSE(bad);
    // rfind with position 0 can match only at the start, so this is a prefix test; the detail
    // after the prefix is left open.
    EXPECT_EQ(bad.error().rfind("not a message: ", 0), 0u);
}

// Fields absent or of the wrong kind fall back here instead of failing the line, unlike pid, seq
// or id in the test above.
TEST(SheetLinkProtocol, HelperMessagesReadWithTheirFallbacks) {
    // Unknown keys are ignored; a carriage return before the line feed is harmless.
    auto ready = parse_to_addin_message("{\"v\":4,\"type\":\"ready\",\"pid\":4294967297,\"hwnd\":-5,\"extra\":[1]}\r");
    ASSERT_TRUE(ready);
    // 4294967297 is 2^32 + 1; the low 32 bits that remain are 1.
    EXPECT_EQ(std::get<ReadyMessage>(*ready).pid, 1u);
    EXPECT_EQ(std::get<ReadyMessage>(*ready).hwnd, -5);

    auto opened = parse_to_addin_message(R"({"v":4,"type":"opened","chartRef":"pptcom:a"})");
    ASSERT_TRUE(opened);
    // An absent ms reads as NaN, which is unequal even to itself, so only isnan can test for it.
    EXPECT_TRUE(std::isnan(std::get<OpenedMessage>(*opened).ms));

    auto closed = parse_to_addin_message(R"({"v":4,"type":"closed","chartRef":3})");
    ASSERT_TRUE(closed);
    EXPECT_EQ(std::get<ClosedMessage>(*closed).why, "");
    // A closed message may name no chart: the number 3 is read as no reference, whereas a changed
    // message without a chartRef is refused.
    EXPECT_FALSE(std::get<ClosedMessage>(*closed).chart_ref);

    auto state = parse_to_addin_message(R"({"v":4,"type":"state","id":9,"visible":"yes","cells":[[1,null,"a"]]})");
    ASSERT_TRUE(state);
    const auto& s = std::get<StateMessage>(*state);
    EXPECT_EQ(s.id, 9u);
    // Only a JSON boolean counts; the text "yes" reads as false.
    EXPECT_FALSE(s.visible);
    EXPECT_EQ(dump_compact(s.cells), R"([[1,null,"a"]])");

    auto changed = parse_to_addin_message(R"({"v":4,"type":"changed","chartRef":"c","seq":2,"transposed":"no"})");
    ASSERT_TRUE(changed);
    const auto& ch = std::get<ChangedMessage>(*changed);
    EXPECT_EQ(ch.seq, 2);
    // transposed is an optional, so this checks that it holds no value, not that it holds false:
    // "no" is dropped, not interpreted.
    EXPECT_FALSE(ch.transposed);
    EXPECT_TRUE(ch.series_data.is_null());
    EXPECT_TRUE(ch.sheet.is_null());
}

TEST(SheetLinkProtocol, OpenLinesKeepTheirKeyOrderAndPlace) {
    const std::string line =
        build_to_helper_message(OpenMessage{"pptcom:x", Json{{"a", 1}}, "T - Data", WindowPlace{-10, 20, 1280, 820}});
    // Keys come out in alphabetical order, whatever the order of the message's fields.
    EXPECT_EQ(line, R"({"chartRef":"pptcom:x","document":{"a":1},"place":[-10,20,1280,820],"title":"T - Data","type":"open","v":4})"
                    "\n");
    // A missing place is written as null, not left out.
    EXPECT_EQ(build_to_helper_message(OpenMessage{"c", nullptr, "", std::nullopt}),
              R"({"chartRef":"c","document":null,"place":null,"title":"","type":"open","v":4})"
              "\n");
    // The largest unsigned 64-bit id must keep all its digits; passing through a double would
    // round it up to 18446744073709551616.
    EXPECT_EQ(build_to_helper_message(QueryMessage{18446744073709551615u}),
              R"({"id":18446744073709551615,"type":"query","v":4})"
              "\n");
    EXPECT_EQ(build_to_helper_message(OwnerMessage{-2}), R"({"hwnd":-2,"type":"owner","v":4})"
                                                         "\n");
    // Read back as the data sheet reads it.
    auto back = parse_to_helper_message(line.substr(0, line.size() - 1));
    ASSERT_TRUE(back);
    // The outer parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    EXPECT_EQ(std::get<OpenMessage>(*back).place, (WindowPlace{-10, 20, 1280, 820}));
    auto no_title = parse_to_helper_message(R"({"v":4,"type":"open","chartRef":"c","place":null})");
    ASSERT_TRUE(no_title);
    EXPECT_EQ(std::get<OpenMessage>(*no_title).title, "");
    EXPECT_FALSE(std::get<OpenMessage>(*no_title).place);
    // A place that is present but malformed fails the whole message, while null just means no
    // place. The last row is one past the signed 32-bit maximum, 2147483647.
    for (const char* place : {"[1,2,3]", "[1,2,3,4.5]", "\"1,2,3,4\"", "[1,2,3,2147483648]"}) {
        auto bad = parse_to_helper_message(std::string(R"({"v":4,"type":"open","chartRef":"c","place":)") + place + "}");
        ASSERT_FALSE(bad) << place;
        EXPECT_EQ(bad.error().rfind("place is not [left, top, width, height]: ", 0), 0u) << bad.error();
    }
    auto follow = parse_to_helper_message(R"({"v":4,"type":"follow"})");
    ASSERT_FALSE(follow);
    EXPECT_EQ(follow.error(), "shown is missing");
}

TEST(SheetLinkProtocol, HelperLinesRoundTrip) {
    const HelperMessage messages[] = {
        ReadyMessage{7, -1},
        OpenedMessage{"c", 2.5},
        ChangedMessage{"c", 3, Json::array({Json::array({"", "A"})}), nullptr, true},
        ClosedMessage{std::nullopt, "user"},
        ErrorMessage{"x"},
        StateMessage{4, std::string("c"), true, Json::array(), std::nullopt},
        OpenSourceMessage{"c"},
    };
    for (const HelperMessage& m : messages) {
        const std::string line = build_to_addin_message(m);
        // Must hold before the next line cuts off the last character, which would otherwise be the
        // closing brace.
        ASSERT_EQ(line.back(), '\n');
        auto back = parse_to_addin_message(line.substr(0, line.size() - 1));
        ASSERT_TRUE(back) << line;
        // index() tells which message type the variant holds; the rebuilt line below covers the
        // fields.
        EXPECT_EQ(back->index(), m.index());
        EXPECT_EQ(build_to_addin_message(*back), line);
    }
    // A number that is not finite is written as null.
    EXPECT_EQ(build_to_addin_message(OpenedMessage{"c", std::nan("")}), R"({"chartRef":"c","ms":null,"type":"opened","v":4})"
                                                                         "\n");
}

// Every message of both directions with a distinct value in each field:
// the line written holds each field under its own key, and the line read
// back gives the same message (its rebuilt line, checked just before, is
// the same), so a field dropped, swapped or cast on either side shows.
TEST(SheetLinkProtocol, EveryMessageCarriesEveryFieldBothWays) {
    // follow appears with and without a place, so both forms of the optional are written and read.
    // The hwnd 4611686018427387904 is 2^62, so a cut to 32 bits would show.
    const struct {
        AddinMessage message;
        const char* line;
    } to_helper[] = {
        {OpenMessage{"pptcom:o", Json{{"d", 1}}, "Deck - Data", WindowPlace{-1, 2, 3, 4}},
         R"({"chartRef":"pptcom:o","document":{"d":1},"place":[-1,2,3,4],"title":"Deck - Data","type":"open","v":4})"},
        {SwitchMessage{"pptcom:s", Json{{"d", 2}}, "Other - Data"},
         R"({"chartRef":"pptcom:s","document":{"d":2},"title":"Other - Data","type":"switch","v":4})"},
        {CloseMessage{}, R"({"type":"close","v":4})"},
        {OwnerMessage{4611686018427387904}, R"({"hwnd":4611686018427387904,"type":"owner","v":4})"},
        {QuitMessage{}, R"({"type":"quit","v":4})"},
        {QueryMessage{9}, R"({"id":9,"type":"query","v":4})"},
        {FailedMessage{"pptcom:f", 7, "no room"}, R"({"chartRef":"pptcom:f","message":"no room","seq":7,"type":"failed","v":4})"},
        {FollowMessage{true, WindowPlace{5, 6, 700, 800}}, R"({"place":[5,6,700,800],"shown":true,"type":"follow","v":4})"},
        {FollowMessage{false, std::nullopt}, R"({"place":null,"shown":false,"type":"follow","v":4})"},
    };
    for (const auto& c : to_helper) {
        // The table's lines carry no line feed; the builder adds it.
        EXPECT_EQ(build_to_helper_message(c.message), std::string(c.line) + "\n");
        auto back = parse_to_helper_message(c.line);
        ASSERT_TRUE(back) << c.line << ": " << back.error();
        EXPECT_EQ(back->index(), c.message.index()) << c.line;
        EXPECT_EQ(build_to_helper_message(*back), std::string(c.line) + "\n");
    }
    // The pid 4000000000 fits an unsigned 32-bit field but not a signed one. In the two changed
    // rows, transposed is written when false and left out when it has no value, while a null
    // seriesData or sheet is still written as null.
    const struct {
        HelperMessage message;
        const char* line;
    } to_addin[] = {
        {ReadyMessage{4000000000u, -3}, R"({"hwnd":-3,"pid":4000000000,"type":"ready","v":4})"},
        {OpenedMessage{"pptcom:o", 12.5}, R"({"chartRef":"pptcom:o","ms":12.5,"type":"opened","v":4})"},
        {ChangedMessage{"pptcom:c", 5, Json::array({Json::array({"", "A"})}), Json{{"cells", Json::object()}}, false},
         R"({"chartRef":"pptcom:c","seq":5,"seriesData":[["","A"]],"sheet":{"cells":{}},"transposed":false,"type":"changed","v":4})"},
        {ChangedMessage{"pptcom:c", 6, nullptr, nullptr, std::nullopt},
         R"({"chartRef":"pptcom:c","seq":6,"seriesData":null,"sheet":null,"type":"changed","v":4})"},
        {ClosedMessage{std::string("pptcom:x"), "close"}, R"({"chartRef":"pptcom:x","type":"closed","v":4,"why":"close"})"},
        {ErrorMessage{"bad"}, R"({"message":"bad","type":"error","v":4})"},
        {StateMessage{8, std::string("pptcom:t"), true, Json::array({Json::array({1, "a"})}), std::string("note")},
         R"({"cells":[[1,"a"]],"chartRef":"pptcom:t","id":8,"notice":"note","type":"state","v":4,"visible":true})"},
        {StateMessage{1, std::nullopt, false, nullptr, std::nullopt},
         R"({"cells":null,"chartRef":null,"id":1,"notice":null,"type":"state","v":4,"visible":false})"},
        {OpenSourceMessage{"pptcom:e"}, R"({"chartRef":"pptcom:e","type":"openSource","v":4})"},
    };
    for (const auto& c : to_addin) {
        EXPECT_EQ(build_to_addin_message(c.message), std::string(c.line) + "\n");
        auto back = parse_to_addin_message(c.line);
        ASSERT_TRUE(back) << c.line << ": " << back.error();
        EXPECT_EQ(back->index(), c.message.index()) << c.line;
        EXPECT_EQ(build_to_addin_message(*back), std::string(c.line) + "\n");
    }
}

// Each direction has its own pipe, named by a fixed suffix on the shared base, so both sides must
// start from the same base to meet.
TEST(SheetLinkProtocol, PipeNamesFollowTheirBase) {
    EXPECT_EQ(to_helper_pipe_name("b"), "b-to-helper");
    EXPECT_EQ(to_addin_pipe_name("b"), "b-to-addin");
}

}  // namespace
}  // namespace kg::sheet::link
