// The number-format model end to end: a format typed as an example of a
// label's value becomes the custom format of a document `numberFormat`
// object, and the engine's formatter then writes the label as typed; the
// toolbar's preview writes the same text.
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/custom_format.h"
#include "src-pptx-com-addin/ui-model/numfmt/number_format_model.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin::numfmt {
namespace {

using testing::J;

TEST(NumberFormatLabelTexts, TypedChoicesBecomeDocumentFormatsAndLabels) {
    struct Case {
        double sample;
        const char* typed;
        const char* current;         // the custom format in force before
        const char* custom_format;   // what the document then stores
        const char* label;           // the engine's label of the sample
    } cases[] = {
        {1234.56, "1.234,56", nullptr,
         R"({"prefix":"","postfix":"","thousandSeparator":".","decimalSeparator":",","decimalPlaces":2,"scaleDown":0})",
         "1.234,56"},
        {1234.56, "$1,234.6M", nullptr,
         R"({"prefix":"$","postfix":"M","thousandSeparator":",","decimalSeparator":".","decimalPlaces":1,"scaleDown":0})",
         "$1,234.6M"},
        {1234.56, "1234", nullptr,
         R"({"prefix":"","postfix":"","thousandSeparator":"","decimalSeparator":".","decimalPlaces":0,"scaleDown":0})",
         "1235"},
        {1234.56, "EUR 1 234,56", nullptr,
         R"({"prefix":"EUR ","postfix":"","thousandSeparator":" ","decimalSeparator":",","decimalPlaces":2,"scaleDown":0})",
         "EUR 1 234,56"},
        {-1234.5, "-1.234,5", nullptr,
         R"({"prefix":"","postfix":"","thousandSeparator":".","decimalSeparator":",","decimalPlaces":1,"scaleDown":0})",
         "-1.234,5"},
        {1.5, "1,5", nullptr,
         R"({"prefix":"","postfix":"","thousandSeparator":"","decimalSeparator":",","decimalPlaces":1,"scaleDown":0})",
         "1,5"},
        {1234.56, "1.2k",
         R"({"prefix":"","postfix":"","thousandSeparator":",","decimalSeparator":".","decimalPlaces":0,"scaleDown":3})",
         R"({"prefix":"","postfix":"k","thousandSeparator":",","decimalSeparator":".","decimalPlaces":1,"scaleDown":3})",
         "1.2k"},
        {1234.56, "abc", nullptr,
         R"({"prefix":"","postfix":"","thousandSeparator":",","decimalSeparator":".","decimalPlaces":0,"scaleDown":0})",
         "1,235"},
    };
    for (const Case& c : cases) {
        const Json current = c.current ? J(c.current) : default_custom_format();
        const Json parsed = parse_custom_format_text(c.typed, c.sample, current);
        EXPECT_EQ(parsed, J(c.custom_format)) << c.typed;
        // Stored as the data labels' format, it is their effective format.
        const Json document{{"annotations", {{"dataLabels", {{"numberFormat",
                                                               Json{{"mode", "custom"}, {"customFormat", parsed}}}}}}}};
        const Json effective = effective_number_format(document, "dataLabels");
        EXPECT_EQ(effective.at("customFormat"), parsed) << c.typed;
        EXPECT_EQ(chart::format_number(c.sample, effective), c.label) << c.typed;
        EXPECT_EQ(format_with_custom_format(c.sample, parsed), c.label) << c.typed;
    }
}

TEST(NumberFormatLabelTexts, LinkedChoiceWritesTheSourcesText) {
    // The totals follow the data labels; the size key follows them by default.
    const Json document = J(R"({"annotations":{
        "dataLabels":{"numberFormat":{"mode":"custom","customFormat":{"prefix":"$","postfix":"M","scaleDown":6,
            "decimalPlaces":1,"thousandSeparator":",","decimalSeparator":"."}}},
        "totals":{"numberFormat":{"mode":"linked","source":"dataLabels"}}}})");
    for (const char* target : {"totalLabels", "sizeKey"}) {
        const ResolvedNumberFormat r = resolve_number_format_for_menu(document, nullptr, target);
        EXPECT_TRUE(r.linked) << target;
        EXPECT_EQ(r.source_label, "Data labels");
        const Json resolved{{"mode", "custom"}, {"customFormat", r.custom_format}};
        EXPECT_EQ(chart::format_number(1250000, resolved), "$1.3M") << target;
        EXPECT_EQ(format_with_custom_format(1250000, r.custom_format), "$1.3M") << target;
    }
}

}  // namespace
}  // namespace kg::addin::numfmt
