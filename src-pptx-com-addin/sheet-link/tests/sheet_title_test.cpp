#include <gtest/gtest.h>

#include "src-pptx-com-addin/sheet-link/sheet_title.h"

namespace kg::addin::sheet {
namespace {

TEST(DataSheetTitle, TitlesLoseTheirMarkup) {
    const struct {
        Json title;
        const char* expected;
    } cases[] = {
        {Json{{"text", "Sales"}, {"visible", false}}, "Chart - Data"},
        {Json{{"text", "<b>Q1</b> &amp; Q2"}}, "Q1 & Q2 - Data"},
        {Json{{"text", "A&amp;lt;B"}}, "A<B - Data"},
        {Json{{"text", " \n\t "}}, "Chart - Data"},
        {Json{{"text", "a&nbsp;&nbsp;b\u00a0 c>"}}, "a b c - Data"},
        {Json{{"text", 5}}, "Chart - Data"},
    };
    for (const auto& c : cases) EXPECT_EQ(data_sheet_title(Json{{"title", c.title}}), c.expected) << c.title.dump();
    EXPECT_EQ(data_sheet_title(nullptr), "Chart - Data");
}

}  // namespace
}  // namespace kg::addin::sheet
