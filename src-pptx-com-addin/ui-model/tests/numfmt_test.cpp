/*
 * Checks how numbers and number formats pass between typed text, JSON members and displayed
 * labels. The first tests cover the plain conversions from text to double and back. The next ones
 * render a value with a custom format, then go the other way and derive a format from an example
 * the user typed for a known sample value. The last ones look up the format a chart element uses
 * in a document, including defaults and links from one element to another. Most tests are tables
 * of rows, so a new case is usually a new row, and the failure message prints the row's input.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/format_input.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/settings/value_text.h"

namespace kg::addin::numfmt {
namespace {

using testing::J;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The parser takes the longest number at the start of the text and ignores what follows. "1e+"
// gives 1 because an exponent without digits is left unread, "1e5e5" stops at the second e, "0x1A"
// stops at the x and gives 0, and "1,5" gives 1 because a comma is no decimal point. The word
// Infinity is matched with its exact case and may have a tail, so "Infinityx" is infinite while
// "inf" is no number.
TEST(ToolbarValueText, ParseNumberText) {
    struct Case {
        // The row with the ideographic space splits its literal in two, since a 4 directly after
        // \x80 would be read as part of the same hex escape.
        const char* text;
        double value;  // NaN: no number
    } cases[] = {
        {"12", 12}, {"  12px", 12}, {"12 ", 12}, {"-3.5", -3.5}, {"+7", 7}, {".5", 0.5}, {"-.5", -0.5},
        {"5.", 5}, {"1e3", 1000}, {"2E-2", 0.02}, {"1.e2", 100}, {"1e", 1}, {"1e+", 1}, {"1e5e5", 100000},
        {"1.2.3", 1.2}, {"1,5", 1}, {"0x1A", 0}, {"5-3", 5}, {"1e400", kInf}, {"1e-400", 0},
        {"Infinity", kInf}, {"+Infinity", kInf}, {"Infinityx", kInf}, {"-Infinity", -kInf},
        {"\xE3\x80\x80" "4", 4},
        {"", NAN}, {"   ", NAN}, {"+", NAN}, {"-", NAN}, {"--1", NAN}, {"- 1", NAN}, {"abc", NAN}, {".", NAN},
        {".e5", NAN}, {"e5", NAN}, {"E5", NAN}, {"NaN", NAN}, {"inf", NAN}, {"infinity", NAN}, {"Infinit", NAN},
    };
    for (const Case& c : cases) {
        const double got = parse_number_text(c.text);
        // NaN is unequal to itself, so rows that expect no number need isnan instead of the
        // equality check.
        if (std::isnan(c.value)) {
            EXPECT_TRUE(std::isnan(got)) << c.text << " " << got;
        } else {
            EXPECT_EQ(got, c.value) << c.text;
        }
    }
    // Negative zero equals zero in a comparison, so the kept sign shows only through signbit.
    EXPECT_TRUE(std::signbit(parse_number_text("-0")));
}

// Numbers are written without an exponent, at both ends of the range. An integer such as 2^60
// shows its exact digits, but from 1e21 on the shortest digits that identify the double are padded
// with zeros: 2^70 is 1180591620717411303424 and prints as 1180591620717411300000.
TEST(ToolbarValueText, FormatNumberTextAndValues) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"}, {-0.0, "0"}, {12, "12"}, {-3, "-3"}, {2.5, "2.5"}, {-0.25, "-0.25"}, {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"}, {0.1 + 0.2, "0.30000000000000004"}, {100.0 / 3, "33.333333333333336"},
        {1.5e-7, "0.00000015"}, {1e-6, "0.000001"}, {std::ldexp(1.0, 60), "1152921504606846976"},
        {1e20, "100000000000000000000"}, {1e21, "1000000000000000000000"},
        {std::ldexp(1.0, 70), "1180591620717411300000"}, {NAN, "NaN"}, {kInf, "Infinity"}, {-kInf, "-Infinity"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(format_number_text(c.value), c.text) << c.text;
        // Finite values must survive the trip through text unchanged. Negative zero prints as "0"
        // and still passes, because the two zeros compare equal.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(parse_number_text(format_number_text(c.value)), c.value) << c.text;
        }
    }
    // A null inside an array becomes empty text and a nested array is joined into the same comma
    // list, which is why [null] alone gives an empty string.
    EXPECT_EQ(json_value_to_text(J(R"([1, null, "a", [2, 3], true])")), "1,,a,2,3,true");
    EXPECT_EQ(json_value_to_text(J("[null]")), "");
    EXPECT_EQ(json_value_to_text(J(R"({"a": 1})")), "[object Object]");
    // The integer 2^64 - 1 has no exact double. It goes to the nearest one, 2^64, so the last
    // digit changes from 5 to 6.
    EXPECT_EQ(json_value_to_text(J("18446744073709551615")), "18446744073709551616");
}

// scaleDown is a power of ten: 1250000 with 6 becomes 1.25, and one decimal place rounds it to
// 1.3. Members of odd types are converted first, so true counts as 1 (25 becomes 2.5, shown as 3)
// and "2.9" places become 2. An empty thousandSeparator turns grouping off, while null falls back
// to the comma. The prefix stands before the minus sign, and a value that rounds to zero keeps its
// sign. 1.005 gives 1.00 because the stored double lies just below the tie.
TEST(CustomFormat, Rendering) {
    struct Case {
        double value;
        const char* members;  // on top of the default custom format
        const char* text;
    } cases[] = {
        {1234.5, "{}", "1,235"},
        {1234.5, R"({"decimalPlaces": 2})", "1,234.50"},
        {-1234567.891, R"({"thousandSeparator": ".", "decimalSeparator": ",", "decimalPlaces": 2})", "-1.234.567,89"},
        {1250000, R"({"prefix": "$", "postfix": "M", "scaleDown": 6, "decimalPlaces": 1})", "$1.3M"},
        {-1234, R"({"prefix": "$"})", "$-1,234"},
        {1234, R"({"thousandSeparator": ""})", "1234"},
        {1234, R"({"thousandSeparator": null})", "1,234"},
        {999.5, "{}", "1,000"},
        {0.5, "{}", "1"},
        {25, R"({"scaleDown": true})", "3"},
        {5, R"({"scaleDown": "abc", "prefix": "$"})", "$NaN"},
        {3.7, R"({"decimalPlaces": -2})", "4"},
        {3.14159, R"({"decimalPlaces": "2.9"})", "3.14"},
        {NAN, R"({"postfix": "%"})", "NaN%"},
        {1e21, R"({"decimalPlaces": 2})", "1,000,000,000,000,000,000,000"},
        {-0.001, R"({"decimalPlaces": 2})", "-0.00"},
        {1.005, R"({"decimalPlaces": 2})", "1.00"},
    };
    for (const Case& c : cases) {
        Json format = default_custom_format();
        // update overwrites members one by one and stores a null as null, so a row can test an
        // explicit null as distinct from the default.
        format.update(J(c.members));
        EXPECT_EQ(format_with_custom_format(c.value, format), c.text) << c.value << " " << c.members;
    }
    Json many = default_custom_format();
    many["decimalPlaces"] = 150;
    const std::string text = format_with_custom_format(1.23456, many);
    // Counts the characters after the decimal point: 150 requested places are cut to 100. This
    // works because the default postfix is empty.
    EXPECT_EQ(text.size() - text.find('.') - 1, 100u);
    // Both values are exact in binary and so are true ties. They round away from zero, where
    // rounding half to even would give -2 and 0.12.
    EXPECT_EQ(number_to_fixed_text(-2.5, 0), "-3");
    EXPECT_EQ(number_to_fixed_text(0.125, 2), "0.13");

    // The value is first divided by ten to the given power, so 1500 with power 3 is 1.5 and needs
    // one decimal. Digits past the sixth place do not count: 1.0000001 needs none and 0.1234567
    // needs six.
    struct Need {
        double value, power;
        std::uint32_t decimals;
    } needs[] = {{1234.5, 0, 1}, {2, 0, 0}, {1.0000001, 0, 0}, {0.1234567, 0, 6}, {1500, 3, 1}, {0, 0, 0}, {-2.25, 0, 2}};
    for (const Need& n : needs) EXPECT_EQ(decimals_needed(n.value, n.power), n.decimals) << n.value;
}

// The typed text is read against the sample, so "1.234,56" for 1234.56 shows that the point groups
// and the comma is the decimal mark. Text around the number becomes prefix and postfix. In "1,5"
// the comma is the decimal mark, which leaves the grouping empty, while "1.2k" keeps the current
// grouping comma and scale. Text without a digit returns the current format untouched,
// forceDecimals included, though a successful parse drops that member. With an empty current
// format, "7" yields no decimalSeparator or scaleDown.
TEST(CustomFormat, ParsingTypedFormats) {
    struct Case {
        double sample;
        const char* text;
        const char* current;  // nullptr: the default custom format
        const char* result;
    } cases[] = {
        {1234.56, "1.234,56", nullptr,
         R"({"thousandSeparator": ".", "decimalSeparator": ",", "decimalPlaces": 2, "prefix": "", "postfix": "", "scaleDown": 0})"},
        {1234.56, "$1,234.6M", nullptr,
         R"({"prefix": "$", "postfix": "M", "thousandSeparator": ",", "decimalSeparator": ".", "decimalPlaces": 1, "scaleDown": 0})"},
        {1234.56, "1234", nullptr,
         R"({"thousandSeparator": "", "decimalSeparator": ".", "decimalPlaces": 0, "prefix": "", "postfix": "", "scaleDown": 0})"},
        {1234.56, "EUR 1 234,56", nullptr,
         R"({"prefix": "EUR ", "postfix": "", "thousandSeparator": " ", "decimalSeparator": ",", "decimalPlaces": 2, "scaleDown": 0})"},
        {-1234.5, "-1.234,5", nullptr,
         R"({"prefix": "", "postfix": "", "thousandSeparator": ".", "decimalSeparator": ",", "decimalPlaces": 1, "scaleDown": 0})"},
        {1.5, "1,5", nullptr,
         R"({"prefix": "", "postfix": "", "thousandSeparator": "", "decimalSeparator": ",", "decimalPlaces": 1, "scaleDown": 0})"},
        {1234.56, "1.2k", R"({"thousandSeparator": ",", "decimalSeparator": ".", "scaleDown": 3, "forceDecimals": true})",
         R"({"prefix": "", "postfix": "k", "thousandSeparator": ",", "decimalSeparator": ".", "decimalPlaces": 1, "scaleDown": 3})"},
        {1234.56, "abc", R"({"forceDecimals": true})", R"({"forceDecimals": true})"},
        {5, "7", "{}", R"({"prefix": "", "postfix": "", "thousandSeparator": "", "decimalPlaces": 0})"},
    };
    for (const Case& c : cases) {
        const Json current = c.current ? J(c.current) : default_custom_format();
        EXPECT_TRUE(strict_equal(parse_custom_format_text(c.text, c.sample, current), J(c.result)))
            << c.text << ": " << parse_custom_format_text(c.text, c.sample, current).dump();
    }
}

TEST(CustomFormat, TypedFormatChecks) {
    const Json current = default_custom_format();
    // The action returns either a message, when the text is refused, or the new format as JSON.
    // The lambda folds both into one string so that the checks below can compare them alike.
    auto message = [&](std::string_view text) {
        const auto r = apply_number_format_action(text, 1234.56, current, Json(0));
        return std::holds_alternative<std::string>(r) ? std::get<std::string>(r) : std::string("(accepted)");
    };
    // 29 characters is the longest accepted text; the next line crosses the limit by one.
    EXPECT_EQ(message(std::string(29, '1')), "(accepted)");
    EXPECT_EQ(message(std::string(30, '1')), "a format is 1 to 29 characters");
    EXPECT_EQ(message(""), "a format is 1 to 29 characters");
    EXPECT_EQ(message("1,234.5 \xE2\x82\xAC"), "(accepted)");
    EXPECT_EQ(message("Umsatz 1.234,5"), "(accepted)");
    // The cent sign is refused although the euro sign passes, and the message quotes the whole
    // two-byte character.
    EXPECT_EQ(message("1,234.5 \xC2\xA2"), "\xC2\xA2 is not allowed in a format");
    EXPECT_EQ(message("1_234"), "_ is not allowed in a format");
    EXPECT_EQ(message("1&2"), "& is not allowed in a format");
    EXPECT_EQ(message("EUR"), "a format needs a digit");
    EXPECT_EQ(message("Total: 1,234.56"), "(accepted)");
    const std::string decimals = message("1,234.567891234567");
    EXPECT_NE(decimals, "(accepted)");
    // The other refusals in this test all contain the word "format", so its absence shows that
    // these twelve decimals were stopped by a different check.
    EXPECT_EQ(decimals.find("format"), std::string::npos) << decimals;  // the house-style check's own message

    const auto dollars = apply_number_format_action("$1,234.6", 1234.56, current, Json(0));
    ASSERT_TRUE(std::holds_alternative<Json>(dollars));
    EXPECT_TRUE(strict_equal(std::get<Json>(dollars),
                             J(R"({"prefix": "$", "postfix": "", "thousandSeparator": ",", "decimalSeparator": ".", "decimalPlaces": 1, "scaleDown": 0})")));
    // With no scaleDown in the current format, the last argument supplies it and is stored as
    // given, even when it is null.
    Json no_scale = current;
    no_scale.erase("scaleDown");
    for (const char* scale : {"3", "null"}) {
        const auto r = apply_number_format_action("1,234", 1234.56, no_scale, J(scale));
        ASSERT_TRUE(std::holds_alternative<Json>(r));
        EXPECT_TRUE(strict_equal(std::get<Json>(r)["scaleDown"], J(scale))) << scale;
    }
}

TEST(NumberFormatModel, EffectiveFormatsAndDefaults) {
    const Json bare = J(R"({"chartType": "stackedBar"})");
    const Json custom_default = Json{{"mode", "custom"}, {"customFormat", default_custom_format()}};
    // With nothing stored, these targets get the plain default as a custom format. The percentage
    // targets below add a "%" postfix, and the size key starts as a link to the data labels.
    for (const char* target : {"dataLabels", "totalLabels", "primaryRangeAxis"})
        EXPECT_TRUE(strict_equal(effective_number_format(bare, target), custom_default)) << target;
    for (const char* target : {"dataLabelPercentage", "arrowPercentage"})
        EXPECT_EQ(effective_number_format(bare, target)["customFormat"]["postfix"], "%") << target;
    EXPECT_TRUE(strict_equal(effective_number_format(bare, "sizeKey"),
                             Json{{"mode", "linked"}, {"source", "dataLabels"}, {"customFormat", default_custom_format()}}));

    // A customFormat that is an empty string gives the defaults, while true counts as present but
    // has no members, giving an empty object. An unknown mode makes the stored format ignored,
    // even with a usable customFormat beside it.
    struct Case {
        const char* stored;  // annotations.dataLabels.numberFormat
        const char* custom;  // expected customFormat
    } cases[] = {
        {R"({"mode": "custom", "customFormat": ""})", nullptr},
        {R"({"mode": "custom", "customFormat": true})", "{}"},
        {R"({"mode": "custom", "customFormat": {"prefix": "$", "forceDecimals": true}})", R"({"prefix": "$", "forceDecimals": true})"},
        {R"({"mode": "other", "customFormat": {"prefix": "$"}})", nullptr},
    };
    for (const Case& c : cases) {
        Json doc = bare;
        doc["annotations"]["dataLabels"]["numberFormat"] = J(c.stored);
        const Json expected = c.custom ? J(c.custom) : default_custom_format();
        EXPECT_TRUE(strict_equal(effective_number_format(doc, "dataLabels")["customFormat"], expected)) << c.stored;
    }
    // A stored 0, false or empty string counts as no format at all, so the size key keeps its
    // default link.
    for (const char* size_key : {"0", "false", R"("")"}) {
        Json doc = bare;
        doc["sizeKey"]["numberFormat"] = J(size_key);
        EXPECT_EQ(effective_number_format(doc, "sizeKey")["mode"], "linked") << size_key;
    }

    // A null pointer means nothing is stored, and the default then depends on the target.
    EXPECT_TRUE(strict_equal(target_custom_format(nullptr, "arrowPercentage"), default_percent_custom_format()));
    const Json zero = J(R"({"customFormat": 0})");
    const Json yes = J(R"({"customFormat": true})");
    const Json empty = J(R"({"customFormat": {}})");
    EXPECT_TRUE(strict_equal(target_custom_format(&zero, "dataLabels"), default_custom_format()));
    EXPECT_TRUE(strict_equal(target_custom_format(&yes, "dataLabels"), Json::object()));
    // An empty object is a real choice and stays empty; it is not filled up with default members.
    EXPECT_TRUE(strict_equal(target_custom_format(&empty, "dataLabels"), Json::object()));

    const Json axes = J(R"({"axes": {"left": {"id": "domain"}, "bottom": {"id": "primaryRange"}, "top": {"id": "primaryRange"}}})");
    // Two sides carry the primary range here, and the bottom one is chosen over the top.
    EXPECT_EQ(find_primary_range_axis(axes)->first, "bottom");
    EXPECT_FALSE(find_primary_range_axis(J(R"({"axes": {"left": {"id": "domain"}}})")));
    EXPECT_FALSE(stored_number_format(J(R"({"axes": {"left": {"id": "domain"}}})"), "primaryRangeAxis"));

    EXPECT_TRUE(axis_side_shows_values(bare, "left"));
    EXPECT_FALSE(axis_side_shows_values(bare, "bottom"));
    EXPECT_TRUE(axis_side_shows_values(J(R"({"chartType": "bubble"})"), "top"));
}

TEST(NumberFormatModel, LinksAndTheirLoops) {
    const Json axis_custom = J(R"({"prefix": "ax"})");
    Json doc = J(R"({"axes": {"left": {"id": "primaryRange", "labels": {"numberFormat": {"mode": "custom"}}}},
        "annotations": {"dataLabels": {"numberFormat": {"mode": "custom", "customFormat": {"prefix": "dl"}}},
                        "totals": {"numberFormat": {"mode": "linked", "source": "primaryRangeAxis"}}}})");
    doc["axes"]["left"]["labels"]["numberFormat"]["customFormat"] = axis_custom;

    // The size key has no stored format in this document, so the link found here is its default
    // one.
    const ResolvedNumberFormat size = resolve_number_format_for_menu(doc, nullptr, "sizeKey");
    EXPECT_TRUE(size.linked);
    EXPECT_EQ(size.source_id, "dataLabels");
    EXPECT_EQ(size.source_label, "Data labels");
    EXPECT_EQ(size.custom_format, J(R"({"prefix": "dl"})"));

    // A level line linked to the totals, which follow the axis: the chain's end.
    const Json level = J(R"({"mode": "linked", "source": "totalLabels"})");
    // The format to resolve can be passed in directly instead of being looked up in the document.
    // The result names the direct source, the totals, but carries the custom format from the end
    // of the chain, the axis.
    const ResolvedNumberFormat r = resolve_number_format_for_menu(doc, &level, "levelLineLabel");
    EXPECT_TRUE(r.linked);
    EXPECT_EQ(r.source_id, "totalLabels");
    EXPECT_EQ(r.source_label, "Total labels");
    EXPECT_EQ(r.custom_format, axis_custom);

    Json loop = J(R"({"annotations": {"dataLabels": {"numberFormat": {"mode": "linked", "source": "totalLabels"}},
                                      "totals": {"numberFormat": {"mode": "linked", "source": "dataLabels"}}}})");
    // Data labels and totals point at each other, so no custom format can be reached. The result
    // is reported as unlinked with the default format, and the lookup ends instead of circling.
    const ResolvedNumberFormat looped = resolve_number_format_for_menu(loop, nullptr, "dataLabels");
    EXPECT_FALSE(looped.linked);
    EXPECT_EQ(looped.source_id, "custom");
    EXPECT_EQ(looped.source_label, "Custom");
    EXPECT_TRUE(strict_equal(looped.custom_format, default_custom_format()));
    // The second argument is the element that would get the link and the third is the source it
    // would follow. A source that already points back is refused, and so is the element itself.
    EXPECT_EQ(link_unavailable_reason(loop, "dataLabels", "totalLabels"),
              "Unavailable: Total labels already points to Data labels");
    EXPECT_EQ(link_unavailable_reason(loop, "dataLabels", "dataLabels"),
              "Unavailable: Data labels already is Data labels");
    EXPECT_EQ(link_unavailable_reason(loop, "dataLabels", "sizeKey"), std::nullopt);

    // Sources outside the target's list resolve unlinked.
    const Json odd = J(R"({"annotations": {"dataLabels": {"numberFormat": {"mode": "linked", "source": "sizeKey"}},
                                          "totals": {"numberFormat": {"mode": "linked", "source": "totalLabels"}}}})");
    EXPECT_FALSE(resolve_number_format_for_menu(odd, nullptr, "dataLabels").linked);
    // The totals name themselves as their source, the shortest possible loop, and also come out
    // unlinked.
    EXPECT_FALSE(resolve_number_format_for_menu(odd, nullptr, "totalLabels").linked);
    std::vector<std::string> visited;
    resolve_linked_number_format(doc, nullptr, "sizeKey", visited);
    // The list of visited names must be empty again after a resolution, or leftovers would carry
    // over to a caller that reuses it.
    EXPECT_TRUE(visited.empty());
}

}  // namespace
}  // namespace kg::addin::numfmt
