// The measuring chain: recorded measurements, then the host measurer, then the
// built-in estimate; line heights.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>

#include "src-pptx-com-addin/engine/blocks/chart_text_boxes.h"
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/oracle_measurements.h"
#include "src-pptx-com-addin/engine/text/text_estimate.h"
#include "src-pptx-com-addin/engine/text/text_metrics.h"

namespace kg::chart::text {
namespace {

// A file that can't be opened leaves the stream empty and hands the parser an empty text. A parse
// error is recorded with the file name and a null value is returned, so the calling test runs on
// and can report further failures.
Json read_test_json(const std::string& name) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/text/" + name);
    std::stringstream ss;
    ss << in.rdbuf();
    auto parsed = parse_json(ss.str());
    EXPECT_TRUE(parsed.ok()) << name;
    return parsed.ok() ? *parsed : Json();
}

// Every character 5/12 em wide; Calibri and Arial available; "fail" fails.
FakeTextMeasurer fake_host() {
    // Widths scale with the point size: four characters at 9 pt are 4 * 5/12 * 9 = 15 points. The
    // text "fail" exists to push the chain on to the estimate.
    FakeTextMeasurer host;
    host.advance_em = 5.0 / 12;
    host.families = {"Calibri", "Arial"};
    host.failing_texts = {"fail"};
    return host;
}

// The list keeps more records than the lookup has keys, since a record needs more than a text to
// be found by width. The eleven cases below cover the whole lookup.
TEST(TextOracle, ReferenceLookupTable) {
    const OracleMeasurements oracle = load_oracle_measurements(read_test_json("oracle-reference.json"));
    // Every entry with a text api stays in the list; the lookup has 11 keys.
    EXPECT_EQ(oracle.measurements.size(), 20u);
    EXPECT_EQ(oracle.lookup.size(), 11u);
    EXPECT_EQ(oracle.final_layout, (Json{{"canvas", {{"width", 960}, {"height", 540}}}}));

    struct Case { const char* text; double size; double width; double height; };
    // "4" and "40" occur at two sizes with different widths, so the size has to be part of the
    // key. A height of 0 is still a hit.
    const Case cases[] = {
        {"0", 16, 8.893, 18},      {"25", 13.333, 14.827, 15}, {"3", 13.333, 7.413, 0},
        {"30", 13.333, 14.827, 15}, {"4", 13.333, 7.413, 0},    {"4", 16, 8.893, 0},
        {"40", 13.333, 14.827, 15}, {"40", 16, 17.786, 18},     {"Q1", 16, 21.33, 18},
        {"Q2", 16, 21.33, 18},     {"Q3", 16, 21.33, 18},
    };
    for (const auto& c : cases) {
        const auto hit = oracle_width(oracle.lookup, c.text, "Arial", c.size);
        ASSERT_TRUE(hit) << c.text << " @ " << c.size;
        EXPECT_EQ(hit->width, c.width) << c.text;
        EXPECT_EQ(hit->height, c.height) << c.text;
    }
}

// The size key is the pixel size times 100, rounded: 15.995 gives 1599.5 and so 1600, the same key
// as 16. A size with another key misses outright; the nearest recorded size is not used.
TEST(TextOracle, SizeKeyAndFamilyCase) {
    const OracleMeasurements oracle = load_oracle_measurements(read_test_json("oracle-reference.json"));
    // 15.995 px rounds to the size key 1600, 16.005 px to 1601.
    EXPECT_EQ(oracle_width(oracle.lookup, "Q1", "ARIAL", 15.995), (MeasuredSize{21.33, 18}));
    EXPECT_EQ(oracle_width(oracle.lookup, "Q1", "Arial", 15.996), (MeasuredSize{21.33, 18}));
    EXPECT_FALSE(oracle_width(oracle.lookup, "Q1", "Arial", 16.005));
    EXPECT_FALSE(oracle_width(oracle.lookup, "q1", "Arial", 16));  // text is case-sensitive
    // Families match as whole names without regard to case, so a longer name that starts with
    // Arial is a different family.
    EXPECT_FALSE(oracle_width(oracle.lookup, "Q1", "Arial Black", 16));
    EXPECT_FALSE(oracle_width(oracle.lookup, "wrapped", "Arial", 16));  // finite maxWidth
    EXPECT_FALSE(oracle_width(oracle.lookup, "two lines", "Arial", 16));
    EXPECT_FALSE(oracle_width(oracle.lookup, "legend", "Arial", 16));
    EXPECT_FALSE(oracle_width(OracleLookup{}, "Q1", "Arial", 16));
}

// A measurement names its font by position in the "fonts" array. A bad font or result costs the
// record only the fields that can't be read; the record itself stays in the list.
TEST(TextOracle, ParsingRules) {
    const Json oracle = {
        {"fonts", Json::array({
                      {{"font-family", "'Segoe UI', Arial"}, {"font-size", " 14px "}},
                      {{"font-family", 5}, {"font-size", 12}},
                      {{"font-family", "Arial"}, {"font-size", "12pt"}},
                      {{"font-family", "Arial"}, {"font-size", "px"}},
                      "not an object",
                  })},
        {"measurements",
         Json::array({
             {{"api", "measureText"}, {"font", 0}, {"text", "a"}, {"result", {{"width", 1}}}},
             {{"api", "measureText"}, {"font", 1}, {"text", "b"}, {"result", {{"width", 2}}}},
             {{"api", "measureText"}, {"font", 2}, {"text", "c"}, {"result", {{"width", 3}}}},
             {{"api", "measureText"}, {"font", 3}, {"text", "d"}, {"result", {{"width", 4}}}},
             {{"api", "measureText"}, {"font", 4}, {"text", "e"}, {"result", {{"width", 5}}}},
             {{"api", "measureText"}, {"font", 7}, {"text", "f"}, {"result", "not an object"}},
             {{"api", "getBBox"}, {"text", 3}, {"maxWidth", "-Infinity"}, {"fit", true}, {"subject", "x"}},
             {{"api", "pretext.layoutWithLines"},
              {"font", 0},
              {"text", "g"},
              {"maxWidth", 100},
              {"result", {{"lines", Json::array({{{"width", "NaN"}}, {{"width", 7}}, {{"width", 3}}, 1})}}}},
         })}};
    const auto list = parse_oracle_measurements(oracle);
    // All eight records survive in input order, which lets the checks below address them by
    // position.
    ASSERT_EQ(list.size(), 8u);
    // The first family of a CSS list is taken and its quotes are removed. The size may be a plain
    // number or a text ending in px, with spaces around it.
    EXPECT_EQ(list[0].font_family, "Segoe UI");
    EXPECT_EQ(list[0].font_size, 14.0);
    EXPECT_EQ(list[1].font_family, "");  // a non-text family is the empty family, present
    EXPECT_EQ(list[1].font_size, 12.0);
    EXPECT_EQ(list[2].font_family, "Arial");
    EXPECT_FALSE(list[2].font_size);   // "12pt"
    EXPECT_FALSE(list[3].font_size);   // "px" alone
    EXPECT_FALSE(list[4].font_family);  // the font is no object
    EXPECT_FALSE(list[5].font_family);  // index out of range
    EXPECT_FALSE(list[5].width);
    // A text that is no string is read as empty.
    EXPECT_EQ(list[6].text, "");
    EXPECT_EQ(list[6].subject, "x");
    EXPECT_TRUE(list[6].fit);
    EXPECT_FALSE(list[6].max_width);  // not finite
    EXPECT_EQ(list[7].width, 7.0);    // a number replaces NaN, the largest wins
    // The line count covers all four entries, including the one with a NaN width and the one that
    // is no object, although neither adds to the width.
    EXPECT_EQ(list[7].line_count, 4u);
    EXPECT_EQ(list[7].max_width, 100.0);

    const auto lookup = index_oracle_measurements(list);
    // Only "a" and "b" can be looked up. "c" and "d" lack a size, "e" and "f" lack a font, the
    // getBBox record has no width, and "g" was measured with a finite maxWidth.
    EXPECT_EQ(lookup.size(), 2u);
    EXPECT_EQ(oracle_width(lookup, "a", "segoe ui", 14), (MeasuredSize{1, 0}));
    // An empty family is a usable key, unlike an absent one. The height is 0 because the record
    // holds none.
    EXPECT_EQ(oracle_width(lookup, "b", "", 12), (MeasuredSize{2, 0}));
}

// A renderer's "getBBox" of a rendered label box carries the box's `y` and
// the renderer as its owner; other records carry neither.
TEST(TextOracle, LabelBoxRecords) {
    // Passing null for either argument leaves that field out of the record, which differs from
    // writing a null into it.
    const auto bbox = [](Json measured_by, Json y) {
        Json m = {{"api", "getBBox"}, {"text", "12%"}, {"result", {{"width", 20}, {"height", 14}}}};
        if (!measured_by.is_null()) m["measuredBy"] = measured_by;
        if (!y.is_null()) m["result"]["y"] = y;
        return m;
    };
    // This is a full label box record apart from its api, so the api alone must be what denies it
    // y and owner.
    Json measure_text = bbox("LineChartRenderer.measureRenderedLabelBox", -3.5);
    measure_text["api"] = "measureText";
    const Json oracle = {{"measurements", Json::array({
                                              bbox("LineChartRenderer.measureRenderedLabelBox", -3.5),
                                              bbox(".measureRenderedLabelBox", 2),
                                              bbox("reference", 2),
                                              bbox(Json(), 2),
                                              bbox("LineChartRenderer.measureRenderedLabelBox", Json()),
                                              bbox("LineChartRenderer.measureRenderedLabelBox", "-Infinity"),
                                              bbox("LineChartRenderer.measureRenderedLabelBox", "1"),
                                              measure_text,
                                          })}};
    const auto list = parse_oracle_measurements(oracle);
    // The loop below indexes the expected table by the length of the list, so the lengths must
    // agree before it runs.
    ASSERT_EQ(list.size(), 8u);
    // The owner is the part of measuredBy before ".measureRenderedLabelBox". A record may have y
    // without an owner, but gets no owner without a finite numeric y.
    const struct {
        std::optional<double> y;
        std::optional<std::string> owner;
    } expected[] = {
        {-3.5, "LineChartRenderer"},
        {2, ""},                      // an empty renderer name is still a name
        {2, std::nullopt},            // not a label box measurement
        {2, std::nullopt},            // no measurer
        {std::nullopt, std::nullopt}, // no y: no owner either
        {std::nullopt, std::nullopt}, // not finite
        {std::nullopt, std::nullopt}, // a text that is no number
        {std::nullopt, std::nullopt}, // only "getBBox" records carry them
    };
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].y, expected[i].y) << i;
        EXPECT_EQ(list[i].owner, expected[i].owner) << i;
        // Losing y or the owner must not cost the record its height.
        EXPECT_EQ(list[i].height, 14.0) << i;
    }
}

// Apart from real JSON numbers only the exact texts "NaN", "Infinity" and "-Infinity" are read.
// Ordinary digits in quotes are refused, as is "nan" in lower case.
TEST(TextOracle, ReadJsonNumber) {
    EXPECT_EQ(read_json_number(Json(3)), 3.0);
    EXPECT_EQ(read_json_number(Json(-3)), -3.0);
    EXPECT_EQ(read_json_number(Json(2.5)), 2.5);
    // NaN is not equal to itself, so an equality check would fail even on the right answer.
    EXPECT_TRUE(std::isnan(*read_json_number(Json("NaN"))));
    EXPECT_EQ(read_json_number(Json("Infinity")), std::numeric_limits<double>::infinity());
    EXPECT_EQ(read_json_number(Json("-Infinity")), -std::numeric_limits<double>::infinity());
    for (const Json& v : {Json(), Json(true), Json("nan"), Json("3"), Json::array(), Json::object()})
        EXPECT_FALSE(read_json_number(v)) << v;
}

// Advances are in thousandths of an em: A and V are 667 each and the pair is drawn 74 closer, so
// "AV" at 16 px is 1260 / 1000 * 16 = 20.16.
TEST(TextEstimate, AdvancesKerningAndFactor) {
    EXPECT_DOUBLE_EQ(estimate_text_width("AV", 16, "Arial"), (667 + 667 - 74) / 1000.0 * 16);
    // Exact equality also pins the order of the arithmetic: family factor times size, then times
    // the summed advances over 1000. Regrouping the terms can change the last bit and fail these
    // checks.
    EXPECT_EQ(estimate_text_width("AV", 16, "Arial"), 1.0 * 16 * (1260.0 / 1000));
    EXPECT_EQ(estimate_text_width("AV", 16, "arial"), estimate_text_width("AV", 16, "ARIAL"));
    // Kerning applies to Arial alone, in any letter case. Other families get the plain sum of
    // 1334, and Inter is also widened by 1.07.
    EXPECT_EQ(estimate_text_width("AV", 16, "Helvetica"), 16 * (1334.0 / 1000));
    EXPECT_EQ(estimate_text_width("AV", 16, "Arial Narrow"), 16 * (1334.0 / 1000));  // not kerned
    EXPECT_EQ(estimate_text_width("AV", 16, "Inter"), 1.07 * 16 * (1334.0 / 1000));
    EXPECT_EQ(estimate_text_width("VA", 16, "Arial"), 16 * (1260.0 / 1000));
    EXPECT_EQ(estimate_text_width("Wy", 10, "Arial"), 10 * ((944 + 500 - 9) / 1000.0));
    EXPECT_EQ(estimate_text_width("\u22125", 10, "x"), 10 * ((584 + 556) / 1000.0));
    // Characters are counted, not bytes: this letter takes two bytes in UTF-8 but adds one
    // advance.
    EXPECT_EQ(estimate_text_width("\u00e9", 10, "x"), 10 * (556 / 1000.0));
    EXPECT_EQ(estimate_text_width("@ W", 1, "x"), (1015 + 278 + 944) / 1000.0);
    EXPECT_EQ(estimate_text_width("", 16, "Arial"), 0);
    EXPECT_EQ(estimate_text_width("\xff", 10, "x"), 10 * (556 / 1000.0));  // an invalid byte counts as one character
}

// The pair text must hold exactly two characters in the given order. The dash case shows that it
// is decoded from UTF-8 first, since that character alone takes three bytes.
TEST(TextEstimate, KernPairMatches) {
    EXPECT_TRUE(kern_pair_matches("AV", U'A', U'V'));
    EXPECT_FALSE(kern_pair_matches("AV", U'V', U'A'));
    EXPECT_FALSE(kern_pair_matches("AVA", U'A', U'V'));
    EXPECT_FALSE(kern_pair_matches("A", U'A', U'V'));
    EXPECT_TRUE(kern_pair_matches("T\u2014", U'T', U'\u2014'));
}

TEST(TextChain, OracleThenHostThenEstimate) {
    const OracleMeasurements oracle = load_oracle_measurements(read_test_json("oracle-reference.json"));
    FakeTextMeasurer host = fake_host();
    TextMetrics metrics;
    // The metrics hold plain pointers, so the oracle and the host must outlive them.
    metrics.oracle = &oracle.lookup;
    metrics.measurer = &host;

    EXPECT_EQ(metrics.measure_width("Q1", 16, "Arial"), 21.33);
    EXPECT_TRUE(host.requests.empty());  // a recorded width never reaches the host

    // Host answer w points -> w / 1.009765625 / 0.75 px; asked at 12 px x 0.75 = 9 pt.
    const double w = metrics.measure_width("abcd", 12, "Calibri");
    // The host answers 15 points, which is about 19.81 px after both divisions.
    EXPECT_EQ(w, (4 * (5.0 / 12) * 9) / 1.009765625 / 0.75);
    ASSERT_EQ(host.requests.size(), 1u);
    EXPECT_EQ(host.requests[0].first, "abcd");
    // The host is asked in points, not pixels, so the size must be converted on the way in as well
    // as on the way out.
    EXPECT_EQ(host.requests[0].second, (FontSpec{"Calibri", 9, 0, 0}));

    // A failed host measurement is not passed on as an error; the estimate takes over and the
    // source says so.
    EXPECT_EQ(metrics.measure_width("fail", 16, "Arial"), estimate_text_width("fail", 16, "Arial"));
    EXPECT_EQ(measure_width_with_source(metrics, "fail", 16, "Arial").source, WidthSource::Estimate);
    EXPECT_EQ(measure_width_with_source(metrics, "Q1", 16, "Arial").source, WidthSource::Oracle);
    EXPECT_EQ(measure_width_with_source(metrics, "x", 16, "Arial").source, WidthSource::Host);

    // With neither recorded widths nor a host, the chain goes straight to the estimate, even for a
    // text that has a recorded width elsewhere.
    const TextMetrics bare;
    EXPECT_EQ(bare.measure_width("Q1", 16, "Arial"), estimate_text_width("Q1", 16, "Arial"));
}

// Both callbacks are asked for "Q1" at 16 px, which is recorded as 21.33. The host alone answers 2
// * 5/12 * 12 = 10 points, about 13.20 px, so the two sources can't be confused.
TEST(TextChain, CallbacksSkipOrUseRecordedWidths) {
    const OracleMeasurements oracle = load_oracle_measurements(read_test_json("oracle-reference.json"));
    FakeTextMeasurer host = fake_host();
    TextMetrics metrics;
    metrics.oracle = &oracle.lookup;
    // The chain callback answers from the recorded widths...
    EXPECT_EQ(text_width_callback(metrics, 16, "Arial")("Q1"), 21.33);
    // ...the host-or-estimate width never does.
    EXPECT_EQ(host_or_estimate_width(&host)("Q1", 16, "Arial"), (2 * (5.0 / 12) * 12) / 1.009765625 / 0.75);
    // A null host is allowed and leads to the estimate, the same result as a host that fails.
    EXPECT_EQ(host_or_estimate_width(nullptr)("Q1", 16, "Arial"), estimate_text_width("Q1", 16, "Arial"));
    EXPECT_EQ(host_or_estimate_width(&host)("fail", 16, "Arial"), estimate_text_width("fail", 16, "Arial"));
    EXPECT_EQ(host_or_estimate_width(nullptr)("AV", 20, "Inter"), estimate_text_width("AV", 20, "Inter"));
}

TEST(TextChain, HostConversionExample) {
    // 10.1 points at 12 px: 10.1 / 1.009765625 / 0.75.
    struct Fixed : TextMeasurer {
        // The answer ignores text and font, so the result depends on the conversion alone.
        Result<double> measure(std::string_view, const FontSpec&) override { return 10.1; }
        bool has_font(const FontSpec&) override { return true; }
    } host;
    const auto w = measure_text_with_host(host, "x", 12, "Arial");
    ASSERT_TRUE(w);
    EXPECT_NEAR(*w, 13.3364, 5e-5);
    // The loose check above confirms the worked figure; this one also fixes the order of the two
    // divisions.
    EXPECT_EQ(*w, 10.1 / 1.009765625 / 0.75);
}

// Theme names and families the host lacks both become Arial, while the size and the other two font
// fields are carried over unchanged.
TEST(TextChain, FontSubstitution) {
    FakeTextMeasurer host = fake_host();
    struct Case { const char* family; const char* resolved; };
    const Case cases[] = {
        {"+mn-lt", "Arial"}, {"THEME", "Arial"}, {"theme", "Arial"}, {"", "Arial"},
        {"Wingdings", "Arial"}, {"Calibri", "Calibri"}, {"themes", "Arial"},
    };
    for (const auto& c : cases) {
        const FontSpec out = clone_font_spec(FontSpec{c.family, 10.5, 1, 1}, host);
        EXPECT_EQ(out, (FontSpec{c.resolved, 10.5, 1, 1})) << c.family;
    }
    EXPECT_TRUE(is_theme_font_name("+mj-lt"));
    EXPECT_TRUE(is_theme_font_name("Theme"));
    // The empty name and "themes" are not theme names. They end as Arial above only because the
    // host has no such font.
    EXPECT_FALSE(is_theme_font_name(""));
    EXPECT_FALSE(is_theme_font_name("themes"));
    EXPECT_FALSE(is_theme_font_name("Arial"));
}

// Ratios are multiples of the font size, found without regard to case. The empty name and Segoe UI
// get the same ascent.
TEST(TextLineMetrics, RatiosAndHeights) {
    EXPECT_EQ(font_line_ratios("").ascent, 1.0791);
    EXPECT_EQ(font_line_ratios("INTER").descent, 0.24145);
    EXPECT_EQ(font_line_ratios("Segoe UI").ascent, 1.0791);
    EXPECT_EQ(font_line_ratios("system-ui").descent, 0.251);
    EXPECT_EQ(font_line_ratios("Arial").line_gap, 0.0327);
    // Arial at 16 px: floor(14.4848 + 0.5) + floor(3.3904 + 0.5) = 14 + 3.
    EXPECT_EQ(text_line_height(16, "Arial"), 17);
    // Inter at 16 px: floor(15.5 + 0.5) + floor(3.8632 + 0.5) = 16 + 4.
    EXPECT_EQ(text_line_height(16, "inter"), 20);
}

}  // namespace
}  // namespace kg::chart::text

// The built-in fixture carries the reference lookup table.
#include "src-pptx-com-addin/engine/text/default_oracle.h"

namespace kg::chart::text {
namespace {

TEST(TextDefaultOracle, BuiltInFixtureLookup) {
    // Called without an argument, the loader uses the built-in fixture, so this test needs no data
    // file. Its answers must agree with those from the reference file above.
    const OracleMeasurements oracle = load_oracle_measurements();
    EXPECT_EQ(oracle.lookup.size(), 11u);
    EXPECT_EQ(oracle_width(oracle.lookup, "Q1", "Arial", 16), (MeasuredSize{21.33, 18}));
    EXPECT_EQ(oracle_width(oracle.lookup, "Q1", "ARIAL", 15.995), (MeasuredSize{21.33, 18}));
    EXPECT_FALSE(oracle_width(oracle.lookup, "Q1", "Arial", 16.005));
    EXPECT_EQ(oracle_width(oracle.lookup, "4", "Arial", 13.333), (MeasuredSize{7.413, 0}));
    EXPECT_EQ(oracle_width(oracle.lookup, "40", "arial", 16), (MeasuredSize{17.786, 18}));

    TextMetrics metrics;
    metrics.oracle = &oracle.lookup;
    // No host is set, so a miss would end in the estimate. 15.996 px rounds to the size key 1600
    // and finds the width recorded at 16 px.
    EXPECT_EQ(metrics.measure_width("Q3", 15.996, "Arial"), 21.33);
}

}  // namespace
}  // namespace kg::chart::text
