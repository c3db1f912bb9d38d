// The drawing's JSON form (round trip, omitted optionals, errors) and its SVG
// picture.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "src-pptx-com-addin/engine/drawing/drawing_json.h"
#include "src-pptx-com-addin/engine/drawing/svg_writer.h"

namespace kg::chart {
namespace {

// Reads the shared sample drawing from the folder named by the KG_TEST_DATA_DIR macro, which the
// build must define as a string literal. The check is EXPECT, since gtest's ASSERT macros can't be
// used in a function that returns a value; after a failed parse the caller gets a null Json and
// its own ASSERT_TRUE has to stop the test.
Json sample_json() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/drawing/sample-drawing.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = parse_json(ss.str());
    EXPECT_TRUE(parsed.ok());
    return parsed.ok() ? *parsed : Json();
}

// Goes from file to record to JSON to record to JSON. The file's own text is not compared with the
// written JSON, because a file may spell kinds and sides as names while the writer puts out
// numbers. What has to hold is that the second round changes nothing.
TEST(DrawingJson, RoundTrip) {
    const auto first = drawing_from_json(sample_json());
    ASSERT_TRUE(first.ok()) << first.error().message;
    const Json written = drawing_to_json(*first);
    const auto second = drawing_from_json(written);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(drawing_to_json(*second), written);

    // A field the reader drops would be missing from both records and still compare equal, so
    // these checks pin values against the file itself. The indices are positions in
    // sample-drawing.json: an element inserted there before the last one used moves them.
    const ChartDrawing& d = *first;
    EXPECT_EQ(d.padding_pass_count, 2u);
    EXPECT_EQ(d.padding_settled, true);
    // Names and numbers read alike; colour texts become palette colours.
    EXPECT_EQ(d.elements[1].kind, ElementKind::PlotArea);
    EXPECT_EQ(d.elements[3].side, Side::Left);
    EXPECT_EQ(d.elements[6].fill, (PaletteColor{"#FF4500", 1, 1}));
    EXPECT_EQ(d.elements[6].rounded_end, Side::Top);
    EXPECT_EQ(d.elements[9].path->at(2), PathCommand::quad_to(480, 110, 540, 160));
    EXPECT_EQ(d.elements[9].path->at(5).verb, PathVerb::Close);
}

TEST(DrawingJson, WritesRecordFieldsAndLeavesOutAbsentOptionals) {
    DrawElement e;
    e.id = "segment-0-1";
    e.kind = ElementKind::Segment;
    e.x = 0.1 + 0.2;  // shortest round-trip digits: 0.30000000000000004
    e.width = 10;
    const Json j = element_to_json(e);
    // The whole object is compared, so an extra key fails as surely as a missing one. Geometry,
    // visible and the corner radius are written even at their defaults, while unset fill, stroke,
    // side or text, and an over_cap that is false, leave no key behind.
    EXPECT_EQ(j, (Json{{"id", "segment-0-1"}, {"kind", 1u}, {"x", 0.1 + 0.2}, {"y", 0.0}, {"width", 10.0},
                       {"height", 0.0}, {"visible", 1u}, {"rounded_end_radius", 0.0}}));
    EXPECT_EQ(dump_compact(j["x"]), "0.30000000000000004");
    // A label the cap left out says so, and reads back so.
    e.over_cap = true;
    const Json capped = element_to_json(e);
    EXPECT_EQ(capped["over_cap"], true);
    // This hand-made drawing also shows how little the reader needs: width, height and elements,
    // with no id or version.
    const auto read = drawing_from_json(Json{{"width", 10}, {"height", 10}, {"elements", Json::array({capped})}});
    ASSERT_TRUE(read.ok());
    EXPECT_TRUE(read->elements.at(0).over_cap);

    ChartDrawing d = ChartDrawing::make("c", "kg-pptx-engine", 720, 405);
    const Json dj = drawing_to_json(d);
    EXPECT_FALSE(dj.contains("padding_pass_count"));
    EXPECT_FALSE(dj.contains("padding_settled"));
    EXPECT_EQ(dj["version"], 1u);
}

// A message is the path of the field, a colon and the reason. Both are compared in full, so
// rewording a message in the reader means changing this table.
TEST(DrawingJson, ErrorsNameTheField) {
    struct Case { Json input; std::string message; };
    const Json base = {{"width", 10}, {"height", 10}};
    // Puts the element under test second, behind a valid one. The expected paths therefore say
    // elements[1], which proves that the reader counts and doesn't just name the first element.
    auto with_element = [&](Json element) {
        Json d = base;
        d["elements"] = Json::array({{{"id", "a"}, {"kind", 1}, {"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}},
                                     std::move(element)});
        return d;
    };
    const Json good = {{"id", "b"}, {"kind", 1}, {"x", 0}, {"y", 0}, {"width", 1}, {"height", 1}};
    // Copies the valid element and sets or adds a single key, so an error can come from that key
    // alone.
    auto changed = [&](const char* key, Json value) {
        Json e = good;
        e[key] = std::move(value);
        return with_element(e);
    };
    // Each value misses its rule narrowly: 256 is one past the largest kind, and verb 7 lies
    // outside 0-3. For a path the index of the bad command is named, for dash just the array, even
    // though its second entry is the bad one.
    const Case cases[] = {
        {Json::array(), "drawing: expected an object"},
        {Json{{"height", 1}}, "width: missing"},
        {changed("x", "1"), "elements[1].x: expected a number, got string"},
        {changed("kind", "Bar"), "elements[1].kind: unknown kind Bar"},
        {changed("kind", 256), "elements[1].kind: expected a whole number from 0 to 255"},
        {changed("side", "middle"), "elements[1].side: unknown side middle"},
        {changed("fill", "red"), "elements[1].fill: not a colour: red"},
        {changed("fill", Json{{"palette", 1}}), "elements[1].fill.color: missing"},
        {changed("path", Json::array({Json::array({7, 1, 2})})), "elements[1].path[0]: expected [verb 0-3, a, b, c, d]"},
        {changed("dash", Json::array({1, "2"})), "elements[1].dash: expected an array of numbers"},
        {changed("text", Json{{"font_size", "12"}}), "elements[1].text.font_size: expected a number, got string"},
        {changed("gradient", Json::array({"#000000"})), "elements[1].gradient: expected [top colour, bottom colour]"},
    };
    for (const auto& c : cases) {
        const auto r = drawing_from_json(c.input);
        ASSERT_FALSE(r.ok()) << c.input;
        EXPECT_EQ(r.error().code, "invalid_drawing");
        EXPECT_EQ(r.error().message, c.message);
    }
}

// Every text element's text replaced by `text`.
void replace_texts(Json& node, const std::string& text) {
    // Walks the tree and changes it in place. The key "text" can hold a string or a style object,
    // so the type is tested too: a string is replaced, an object is searched further.
    if (node.is_object()) {
        for (auto& [key, value] : node.items()) {
            if (key == "text" && value.is_string()) value = text;
            else replace_texts(value, text);
        }
    } else if (node.is_array()) {
        for (Json& item : node) replace_texts(item, text);
    }
}

TEST(DrawingSvg, CharactersXmlForbidsNeverReachTheOutput) {
    Json json = sample_json();
    // U+FFFE, U+FFFF, a control, a lone lead byte and an encoded surrogate.
    replace_texts(json, "a\xEF\xBF\xBE b\xEF\xBF\xBF c\x01 d\xC3 e\xED\xA0\x80 f\xC3\xA9");
    const auto d = drawing_from_json(json);
    ASSERT_TRUE(d.ok());
    const std::string svg = drawing_to_svg(*d);
    EXPECT_EQ(svg.find("\xEF\xBF\xBE"), std::string::npos);
    EXPECT_EQ(svg.find("\xEF\xBF\xBF"), std::string::npos);
    EXPECT_EQ(svg.find('\x01'), std::string::npos);
    EXPECT_EQ(svg.find("\xED\xA0"), std::string::npos);
    // U+FFFE, U+FFFF and the lone lead byte each become U+FFFD (EF BF BD), while the control
    // character becomes a space, hence the two spaces after c. The match ends at e, so how many
    // replacements the surrogate's three bytes yield is left open.
    EXPECT_NE(svg.find("a\xEF\xBF\xBD b\xEF\xBF\xBD c  d\xEF\xBF\xBD e"), std::string::npos);
    EXPECT_NE(svg.find("f\xC3\xA9"), std::string::npos);  // valid text is kept byte for byte
}

// Looks for literal pieces of the SVG, so attribute order and number formatting are part of what
// is tested. In the rounded segment the side runs from y 270 to 310, a height of 40: the radius of
// 100 is cut to 20 and the corner curves from (250, 290) to (230, 310).
TEST(DrawingSvg, ShapesPaintAndText) {
    const auto d = drawing_from_json(sample_json());
    ASSERT_TRUE(d.ok());
    const std::string svg = drawing_to_svg(*d);
    auto has = [&](const std::string& s) { return svg.find(s) != std::string::npos; };
    EXPECT_TRUE(has("viewBox=\"0 0 720 405\""));
    // Not drawn: invisible elements, the plot area, docked blocks, the unpainted frame.
    EXPECT_FALSE(has("hidden-marker"));
    EXPECT_FALSE(has("data-id=\"plotArea\""));
    EXPECT_FALSE(has("data-id=\"legend\""));
    EXPECT_FALSE(has("data-id=\"frame\""));
    // Dashes in multiples of the stroke width: [4, 2] x 0.75.
    EXPECT_TRUE(has("<line data-id=\"gridline-left-0\" x1=\"60\" y1=\"130\" x2=\"680\" y2=\"130\" fill=\"none\" "
                    "stroke=\"#D9D9D9\" stroke-width=\"0.75\" stroke-dasharray=\"3,1.5\"/>"));
    // A negative-size rectangle is normalised.
    EXPECT_TRUE(has("<rect data-id=\"segment-2-0\" x=\"290\" y=\"180\" width=\"60\" height=\"90\""));
    // Rounded end capped at half the shorter side (100 -> 20).
    EXPECT_TRUE(has("data-id=\"segment-1-0\" d=\"M190 270 L250 270 L250 290 Q250 310 230 310"));
    EXPECT_TRUE(has("Q480 110 540 160"));
    // Gradient colours go into a stop list that the shape refers to by id, here g0; the two must
    // agree or the fill is lost.
    EXPECT_TRUE(has("<stop offset=\"0\" stop-color=\"#B0D8FF\"/>"));
    EXPECT_TRUE(has("fill=\"url(#g0)\" fill-opacity=\"0.9\""));
    EXPECT_TRUE(has("rx=\"4\" ry=\"4\""));
    EXPECT_TRUE(has("transform=\"rotate(-90 26 200)\""));
    EXPECT_TRUE(has("Quarterly sales &amp; margin &lt;2024&gt;"));
    EXPECT_TRUE(has("fill=\"#1E90FF\" text-anchor=\"start\" font-weight=\"bold\""));
    EXPECT_TRUE(has("text-anchor=\"end\""));
    // A line centred on its box (346 + 14 / 2) sits on a baseline half its
    // ascent less its descent below the centre, given as a number: renderers
    // that ignore dominant-baseline draw it in the same place.
    EXPECT_TRUE(has("<text x=\"120\" y=\"356.467\" font-family=\"Arial\" font-size=\"10\""));
    // Traced: the centre is 346 + 7 = 353 and the baseline 356.467, so the text sits 3.467 below
    // the centre at font size 10.
    EXPECT_FALSE(has("dominant-baseline"));
    // The second line repeats x because a tspan would otherwise continue where the first line
    // ended; dy then moves it down from the line before.
    EXPECT_TRUE(has("<tspan x=\"680\" dy=\"9.6\">and a second line</tspan>"));
    EXPECT_TRUE(has("font-style=\"italic\" text-decoration=\"underline\""));
}

}  // namespace
}  // namespace kg::chart
