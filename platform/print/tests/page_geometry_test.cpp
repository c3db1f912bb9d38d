/*
 * Checks the page geometry and the `lp` paper names against worked numbers, mostly in tables of
 * cases run by one loop. Sheets are built through sheet_geometry and dereferenced without a check,
 * so a fault there can upset the later tests as well. No printer or file is needed: PDFs are short
 * strings holding just the parts the scanner looks for.
 */
#include "platform/print/page_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/print/print.h"

namespace kg::platform {
namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Covers both edges of the range: 12288 pixels pass and 12288.5 do not, and zero, negative, NaN
// and infinite sides are refused. The paper sizes of refused rows are never compared.
TEST(SheetGeometry, SizesInHundredthsOfAnInchUpTo128Inches) {
    struct Case {
        double width, height;
        bool valid;
        bool landscape;
        int paper_width, paper_height;
    } cases[] = {
        {816, 1056, true, false, 850, 1100},    // Letter, portrait
        {1056, 816, true, true, 850, 1100},     // Letter, landscape: the paper stays portrait
        {793.7, 1122.5, true, false, 827, 1169},  // A4
        {12288, 12288, true, false, 12800, 12800},  // 128 inches is allowed
        {0.5, 0.5, true, false, 1, 1},          // at least 1
        {12288.5, 100, false, false, 0, 0},
        {0, 100, false, false, 0, 0},
        {100, -1, false, false, 0, 0},
        {kNan, 100, false, false, 0, 0},
        {100, kInf, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        const auto sheet = sheet_geometry(c.width, c.height);
        // An ASSERT ends the test at once, so the streamed size tells which row failed.
        ASSERT_EQ(bool(sheet), c.valid) << c.width << " x " << c.height;
        if (!sheet) {
            EXPECT_EQ(sheet.error().message, "the PDF sheet dimensions are invalid or exceed 128 inches");
            continue;
        }
        EXPECT_EQ(sheet->landscape, c.landscape) << c.width;
        EXPECT_EQ(sheet->paper_width, c.paper_width) << c.width;
        EXPECT_EQ(sheet->paper_height, c.paper_height) << c.width;
        // The draw width keeps its fraction where the paper is rounded: 793.7 pixels are about
        // 826.77 hundredths, on paper 827 wide.
        EXPECT_DOUBLE_EQ(sheet->draw_width, c.width * 100 / 96);
    }
}

TEST(ChoosePaper, MatchWithinOneHundredthElseDefaultWhenShrinkingElseCustom) {
    // The last two sizes overlap on purpose: a sheet of 850 x 1100 is within 1 of both, so the
    // order of the list decides, and "Letter" must win.
    const std::vector<PaperSize> offered = {{"A4", 827, 1169}, {"Letter", 850, 1100}, {"Letter wide", 851, 1101}};
    // Given as landscape, to show that matching goes by the portrait paper and not by the page's
    // orientation.
    const SheetGeometry letter = *sheet_geometry(1056, 816);
    const SheetGeometry near_letter = *sheet_geometry(817.5, 1057.5);  // 852 x 1102: within 1 of "Letter wide" only
    // Becomes 521 x 729, far from each offered size, so the scaling mode decides between the
    // default and a custom paper.
    const SheetGeometry odd = *sheet_geometry(500, 700);
    const PaperSize fallback{"Default", 827, 1169};
    struct Case {
        const SheetGeometry* sheet;
        PrintScaling scaling;
        std::optional<PaperSize> fallback;
        PaperChoice want;
    } cases[] = {
        {&letter, PrintScaling::Exact, fallback, {PaperSource::Matched, {"Letter", 850, 1100}}},
        {&letter, PrintScaling::ShrinkToFit, std::nullopt, {PaperSource::Matched, {"Letter", 850, 1100}}},
        {&near_letter, PrintScaling::Exact, fallback, {PaperSource::Matched, {"Letter wide", 851, 1101}}},
        {&odd, PrintScaling::ShrinkToFit, fallback, {PaperSource::PrinterDefault, fallback}},
        {&odd, PrintScaling::Exact, fallback, {PaperSource::Custom, {"PDF sheet", odd.paper_width, odd.paper_height}}},
    };
    for (const Case& c : cases) {
        const auto chosen = choose_paper(offered, *c.sheet, c.scaling, c.fallback);
        ASSERT_TRUE(chosen);
        EXPECT_EQ(*chosen, c.want) << c.want.paper.name;
    }
    // Kept out of the table because it is the one combination that fails: shrinking, no match and
    // no default paper.
    const auto none = choose_paper(offered, odd, PrintScaling::ShrinkToFit, std::nullopt);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().message, "the printer has no default paper for shrink-to-fit");
}

// In the first shrink case the area is 1050 wide and the sheet 850, which leaves 100 on each side;
// the area's offset of 10 and the hard margin of 10 cancel out, so x is 100. In the second, x is
// 212.5 less the margin of 5, and y is 0 less 5.
TEST(DrawBoxes, ExactFromThePaperCornerShrinkNeverEnlargesAndCentres) {
    const SheetGeometry letter = *sheet_geometry(816, 1056);  // 850 x 1100
    EXPECT_EQ(exact_draw_box(letter, 25, 30), (DrawBox{-25, -30, 850, 1100}));
    // An area larger than the sheet: drawn at its own size, centred.
    EXPECT_EQ(*shrink_draw_box(letter, {10, 20, 1050, 1300, 10, 20}), (DrawBox{100, 100, 850, 1100}));
    // Half as high: scaled by 0.5, centred across.
    EXPECT_EQ(*shrink_draw_box(letter, {0, 0, 850, 550, 5, 5}), (DrawBox{207.5, -5, 425, 550}));
    struct Bad {
        PrintableArea area;
        const char* message;
    } bad[] = {
        {{0, 0, kNan, 100, 0, 0}, "the printer reported an invalid printable area"},
        {{0, 0, 100, 100, kInf, 0}, "the printer reported an invalid printable area"},
        {{0, 0, 0, 100, 0, 0}, "the printer has no printable area"},
        {{0, 0, 100, -1, 0, 0}, "the printer has no printable area"},
    };
    // A value that is not finite is reported before an empty area, and a negative side counts as
    // empty.
    for (const Bad& b : bad) {
        const auto box = shrink_draw_box(letter, b.area);
        ASSERT_FALSE(box);
        EXPECT_EQ(box.error().message, b.message);
    }
    // A difference of exactly 2 still fits, in either direction; 2.5 on one side alone is enough
    // to fail.
    EXPECT_TRUE(page_bounds_fit(letter, 852, 1098));
    EXPECT_FALSE(page_bounds_fit(letter, 850, 1102.5));
    EXPECT_FALSE(page_bounds_fit(letter, 827, 1100));
}

TEST(RenderSize, ResolutionClampedAndRasterBounded) {
    const SheetGeometry letter = *sheet_geometry(816, 1056);
    // At 600 dpi this is 76800 x 600 pixels. The side limit scales both by 32768 / 76800, so the
    // height falls from 600 to 256 and the proportions hold.
    const SheetGeometry wide = *sheet_geometry(12288, 96);    // 128 x 1 inches
    // At 72 dpi each side is 9216, within the side limit, so here only the limit on the total
    // number of pixels applies.
    const SheetGeometry big = *sheet_geometry(12288, 12288);  // 128 x 128 inches
    struct Case {
        const SheetGeometry* sheet;
        double dpi;
        RenderSize want;
    } cases[] = {
        {&letter, 300, {2550, 3300}},
        {&letter, 10, {612, 792}},     // at least 72 dpi
        {&letter, 2400, {5100, 6600}},  // at most 600 dpi
        {&wide, 600, {32768, 256}},     // 76800 wide: a side at most 32768
        {&big, 72, {8000, 8000}},       // 9216 x 9216: 64 million pixels at most
    };
    for (const Case& c : cases) EXPECT_EQ(render_size(*c.sheet, c.dpi), c.want) << c.dpi;
}

TEST(PdfSheets, ReadsEachPageBoxAndRejectsAnOversizedOne) {
    // The second box has no space before its bracket, has spaces inside it and uses fractions. Its
    // 595.28 points are about 826.8 hundredths, hence a paper width of 827 for a page lying on its
    // side.
    const std::string pdf =
        "%PDF-1.4\n1 0 obj << /Type /Page /MediaBox [0 0 612 792] >>\n"
        "2 0 obj << /Type /Page /MediaBox[ 0 0 841.89 595.28 ] >>\n";
    const auto sheets = pdf_sheets(pdf);
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 2u);
    EXPECT_EQ((*sheets)[0].paper_width, 850);
    EXPECT_EQ((*sheets)[0].paper_height, 1100);
    EXPECT_TRUE((*sheets)[1].landscape);
    EXPECT_EQ((*sheets)[1].paper_width, 827);
    // Finding no page box is a success with an empty list, unlike the refused boxes below.
    EXPECT_TRUE(pdf_sheets("%PDF no pages")->empty());
    // One case for each way to fail: 9300 points are 12400 pixels, above the limit of 12288; a
    // width of 0; and a box that cannot be read, which counts as 0 x 0.
    for (const char* bad : {"/MediaBox [0 0 9300 100]", "/MediaBox [0 0 0 100]", "/MediaBox [0 0 x 1]"}) {
        const auto rejected = pdf_sheets(bad);
        ASSERT_FALSE(rejected) << bad;
        EXPECT_EQ(rejected.error().message, kInvalidSheetMessage);
    }
}

// The custom cases cover a plain fraction, a whole number with no point, a dropped trailing zero
// and a padded single digit. 1200 x 850 also shows that lp_media keeps the order it is given and
// does not turn the paper to portrait.
TEST(LpMedia, NamedMatchedPaperCustomInchesAndThePrintersOwn) {
    EXPECT_EQ(lp_media({PaperSource::Matched, {"A4", 827, 1169}}), "A4");
    EXPECT_EQ(lp_media({PaperSource::PrinterDefault, {"Default", 1, 1}}), "");
    EXPECT_EQ(lp_media({PaperSource::Custom, {"PDF sheet", 521, 729}}), "Custom.5.21x7.29in");
    EXPECT_EQ(lp_media({PaperSource::Custom, {"PDF sheet", 1200, 850}}), "Custom.12x8.5in");
    EXPECT_EQ(lp_media({PaperSource::Custom, {"PDF sheet", 105, 1}}), "Custom.1.05x0.01in");
}

}  // namespace
}  // namespace kg::platform
