// Header and footer codes: field names, sections, the expansion for a page
// and the date and time texts.
#include <gtest/gtest.h>

#include "components/engine/cmd/support/geometry/header_footer.h"

namespace kg::sheet {
namespace {

// Follows a header or footer text through its forms: field names such as &[Page] become short
// codes, codes are split into left, centre and right, and expansion fills in page, sheet, file and
// date for one page. Sections always come in that order, and text without a section code belongs
// to the centre. Formatting codes leave no text but set bold, italic, size or font of their
// section. Date and time texts are made separately from a moment in milliseconds.
TEST(HeaderFooter, FieldNamesAndCodes) {
    // Field names must match in letter case, so "&[page]" stays as typed. "&&" is a literal
    // ampersand, so the "[Page]" after it is plain text, and a lone "&" at the end is doubled to
    // keep it literal.
    const struct {
        const char* in;
        const char* out;
    } to_codes[] = {
        {"Page &[Page] of &[Pages]", "Page &P of &N"}, {"&[page]", "&[page]"}, {"AT&T", "AT&T"},
        {"R&", "R&&"}, {"&&[Page]", "&&[Page]"}, {"&[Tab] &[Picture]", "&A &G"},
    };
    for (const auto& c : to_codes) EXPECT_EQ(header_footer_fields_to_codes(c.in), c.out) << c.in;
    // Codes, unlike field names, are read in either letter case.
    EXPECT_EQ(header_footer_codes_to_fields("&LPage &p&R&d"), "&LPage &[Page]&R&[Date]");
    // In this direction a lone "&" at the end starts no code and is dropped.
    EXPECT_EQ(header_footer_codes_to_fields("A&"), "A");
    EXPECT_EQ(header_footer_codes_to_fields("&&&B&12"), "&&&B&12");
}

TEST(HeaderFooter, SectionsSplitAndJoin) {
    // "Top " comes before any section code and lands in the centre; the later &C adds " mid" to
    // it, hence the two blanks.
    EXPECT_EQ(split_header_footer_sections("Top &L left &R right &C mid"),
              (HeaderFooterParts{" left ", "Top  mid", " right "}));
    // A quoted font code is passed over whole and stays in the section where it stands.
    EXPECT_EQ(split_header_footer_sections("&\"Arial,Bold\"&LX"), (HeaderFooterParts{"X", "&\"Arial,Bold\"", ""}));
    EXPECT_EQ(split_header_footer_sections("&lA&rB&"), (HeaderFooterParts{"A", "", "B"}));
    EXPECT_EQ(join_header_footer_sections("", "", ""), "");
    EXPECT_EQ(join_header_footer_sections("", "Page &P", ""), "&CPage &P");
    // Empty sections get no code at all.
    EXPECT_EQ(join_header_footer_sections("a", "", "c"), "&La&Rc");
}

TEST(HeaderFooter, Expansion) {
    HeaderFooterContext context;
    context.sheet_name = "Sales";
    context.date = "1/1/2026";
    context.page_number = 3;
    context.page_count = 12;
    auto s = expand_header_footer("&LPage &P of &N&R&D", context);
    EXPECT_EQ(s[0].text, "Page 3 of 12");
    EXPECT_EQ(s[1].text, "");
    EXPECT_EQ(s[2].text, "1/1/2026");
    // The cases below count from page 2: "&P+10" gives 12 and "&P-5" gives -3, while in "&P+" the
    // sign without digits is dropped. A size takes at most three digits, so "&1234X" is size 123
    // followed by the text "4X", and size 0 is raised to 1. A second &B switches bold off again.
    context.page_number = 2;
    const struct {
        const char* in;
        const char* text;
        bool bold;
        bool italic;
        std::optional<float> size;
        const char* font;
    } cases[] = {
        {"&P+10", "12", false, false, {}, ""},
        {"&P-5", "-3", false, false, {}, ""},
        {"&B&BX", "X", false, false, {}, ""},
        {"&14X", "X", false, false, 14.0f, ""},
        {"&1234X", "4X", false, false, 123.0f, ""},
        {"&0X", "X", false, false, 1.0f, ""},
        {"&KFF0000Red", "Red", false, false, {}, ""},
        {"&GLogo and &ULine", "Logo and Line", false, false, {}, ""},
        {"&\"Times New Roman,Bold Italic\"T", "T", true, true, {}, "Times New Roman"},
        {"&\"Arial,Regular\"&BT", "T", true, false, {}, "Arial"},
        // A style is the whole style: "Regular" after bold and italic turns both off.
        {"&B&I&\"Arial,Regular\"T", "T", false, false, {}, "Arial"},
        {"&I&\"Arial,Bold\"T", "T", true, false, {}, "Arial"},
        // "-" keeps the face in use; a code without its closing quote still names one.
        {"&\"-,Bold\"T", "T", true, false, {}, ""},
        {"&\" Georgia ", "", false, false, {}, "Georgia"},
        {"&A &&", "Sales &", false, false, {}, ""},
        {"&P+", "2", false, false, {}, ""},
    };
    for (const auto& c : cases) {
        // None of these texts has a section code, so the result is in the centre, index 1.
        const auto centre = expand_header_footer(c.in, context)[1];
        EXPECT_EQ(centre.text, c.text) << c.in;
        EXPECT_EQ(centre.bold, c.bold) << c.in;
        EXPECT_EQ(centre.italic, c.italic) << c.in;
        EXPECT_EQ(centre.size, c.size) << c.in;
        EXPECT_EQ(centre.font, c.font) << c.in;
    }
    // &Z is the folder, &F the name: "&Z&F" prints the path once.
    const struct {
        const char* path;
        const char* in;
        const char* text;
    } paths[] = {
        {"/books/q1/sales.xlsx", "&Z&F", "/books/q1/sales.xlsx"},
        {"/books/q1/sales.xlsx", "&Z", "/books/q1/"},
        {"C:\\Books\\sales.xlsx", "&Z&F", "C:\\Books\\sales.xlsx"},
        {"sales.xlsx", "[&Z]&F", "[]sales.xlsx"},
        {"", "[&Z]", "[]"},
    };
    // The name for &F is set once, while &Z takes the folder from the path that changes below. The
    // folder keeps its last slash or backslash, and a path without one has an empty folder.
    context.file_name = "sales.xlsx";
    for (const auto& c : paths) {
        context.path = c.path;
        EXPECT_EQ(expand_header_footer(c.in, context)[1].text, c.text) << c.path << " " << c.in;
    }
    // Each section keeps its own formatting.
    s = expand_header_footer("&Ba&Lb", context);
    EXPECT_TRUE(s[1].bold);
    EXPECT_FALSE(s[0].bold);
}

TEST(HeaderFooter, DateAndTime) {
    Workbook book = new_workbook();
    const std::int64_t ms = 1'767'281'400'000;  // 2026-01-01 15:30 UTC
    // The time is shown in UTC, on a 12-hour clock and without leading zeros.
    EXPECT_EQ(header_footer_date_time_at(book, ms), (std::pair<std::string, std::string>{"1/1/2026", "3:30 PM"}));
    book.date_system = DateSystem::D1904;
    // The date system changes how a day is numbered, not which day it is, so the text stays the
    // same.
    EXPECT_EQ(header_footer_date_time_at(book, ms), (std::pair<std::string, std::string>{"1/1/2026", "3:30 PM"}));
}

}  // namespace
}  // namespace kg::sheet
