/*
 * Pins down the bytes that pdf_writer and its helpers produce, by comparing exact text or by
 * searching the finished file for object fragments. Page tests build a PdfDocument through
 * add_page, draw with y running down from the top, and expect content streams with y flipped to
 * PDF's bottom-left origin. Expected object numbers follow the order of writing: catalog, page
 * tree and info take 1 to 3, then come shared fonts or images, then a content stream and a page
 * object for each page. Adding a font, image or page to a test therefore shifts the numbers it
 * searches for.
 */
#include "formats/pdf/pdf_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include <zlib.h>

namespace kg::formats::pdf {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(PdfWriter, EmptyDocumentIsOneLetterPage) {
    const std::string pdf = pdf_writer(PdfDocument{});
    // Searching backwards from position 0 can match only at the very start, so this anchors the
    // header without scanning the file.
    EXPECT_EQ(pdf.rfind("%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", 0), 0u);
    EXPECT_NE(pdf.find("4 0 obj\n<< /Length 0 >>\nstream\nendstream\nendobj\n"), std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /ProcSet "
                       "[/PDF /Text /ImageB /ImageC] /Font << >> >> /Contents 4 0 R >>"),
              std::string::npos);
    EXPECT_EQ(pdf.find("/XObject"), std::string::npos);
    EXPECT_NE(pdf.find("/Size 6 /Root 1 0 R /Info 3 0 R"), std::string::npos);
    EXPECT_NE(pdf.find("/Kids [5 0 R] /Count 1"), std::string::npos);
    // Every cross-reference offset points at its object.
    const std::size_t xref = pdf.find("xref\n0 6\n");
    ASSERT_NE(xref, std::string::npos);
    for (int n = 1; n < 6; ++n) {
        // The matched header is 9 bytes and a cross-reference entry is 20, with entry 0 being the
        // head of the free list. Object 1 is thus at xref + 29, and its first ten characters are
        // the zero-padded byte offset.
        const std::size_t line = xref + 9 + 20 * static_cast<std::size_t>(n);
        const std::size_t offset = std::stoul(pdf.substr(line, 10));
        EXPECT_EQ(pdf.compare(offset, 7, std::to_string(n) + " 0 obj"), 0) << n;
    }
    EXPECT_NE(pdf.find("startxref\n" + std::to_string(xref) + "\n%%EOF\n"), std::string::npos);
}

TEST(PdfWriter, FontsUsedAreSharedByEveryPage) {
    PdfDocument doc;
    add_page(doc, 612, 792).draw_text(10, 20, 12, 0, 0, "a");
    // The fourth argument is the font index. Index 5 appears as /F6, since resource names count
    // from 1, while object numbers are handed out only to the fonts used: 4 for index 0 and 5 for
    // index 5.
    add_page(doc, 612, 792).draw_text(10, 20, 12, 5, 0, "b");
    const std::string pdf = pdf_writer(std::move(doc));
    EXPECT_NE(pdf.find("4 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"),
              std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold"), std::string::npos);
    EXPECT_EQ(pdf.find("6 0 obj\n<< /Type /Font"), std::string::npos);
    std::size_t count = 0;
    // Stepping one past each match keeps find from returning the same one forever. Both pages must
    // carry the identical font dictionary, hence the expected count of 2.
    for (std::size_t at = 0; (at = pdf.find("/Font << /F1 4 0 R /F6 5 0 R >>", at)) != std::string::npos; ++at) ++count;
    EXPECT_EQ(count, 2u);
}

// Numbers are expected with float precision, at most three decimals, no trailing zeros and no
// exponent, since PDF syntax has none. NaN becomes 0, large values stop at ten million, and a tiny
// negative must not come out as "-0". The colour shows the scaling: 0xB0 is 176, and 176 / 255 =
// 0.6902, written 0.69.
TEST(PdfWriter, NumbersColoursAndDashes) {
    EXPECT_EQ(pdf_number(0.1 + 0.2), "0.3");
    EXPECT_EQ(pdf_number(1e8), "10000000");
    EXPECT_EQ(pdf_number(std::nan("")), "0");
    EXPECT_EQ(pdf_number(-0.0004), "0");
    EXPECT_EQ(pdf_number(2.5), "2.5");
    EXPECT_EQ(pdf_number(-1.5), "-1.5");
    EXPECT_EQ(pdf_number(0.69), "0.69");
    EXPECT_EQ(pdf_number(-0.05), "-0.05");
    EXPECT_EQ(pdf_number(792 - 11.255f), "780.745");
    EXPECT_EQ(pdf_number(1234567.891), "1234567.875");  // the float nearest
    EXPECT_EQ(pdf_number(-4096.125), "-4096.125");
    EXPECT_EQ(pdf_color_op(pdf_rgb(0xB0, 0, 0xFF), false), "0.69 0 1 rg");
    EXPECT_EQ(pdf_dash_array({3, 2}), "3 2");
    // An empty result means a solid line. A pattern of zeros alone or one holding NaN falls back
    // to that, while a single negative entry is only raised to 0.
    EXPECT_EQ(pdf_dash_array({0, 0}), "");
    EXPECT_EQ(pdf_dash_array({kNaN, 2}), "");
    EXPECT_EQ(pdf_dash_array({-1, 2}), "0 2");
    EXPECT_EQ(pdf_dash_array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), "1 2 3 4 5 6 7 8");  // at most eight
}

// Printable ASCII and 0xA0 to 0xFF map to themselves, and a tab becomes a space. Other control
// codes and characters outside the encoding become '?', while a few such as the euro sign (0x20AC)
// have their own byte below 0xA0.
TEST(PdfWriter, WinAnsiBytesAtTheEdgesOfTheirRanges) {
    struct Case {
        char32_t c;
        std::uint8_t byte;
    };
    for (const Case c : {Case{U' ', 32}, {U'~', 126}, {0x1F, '?'}, {0x7F, '?'}, {0x9F, '?'}, {0xA0, 0xA0},
                         {0xFF, 0xFF}, {0x100, '?'}, {U'\t', ' '}, {0x20AC, 0x80}, {0x2122, 0x99}, {0x0152, 0x8C}})
        EXPECT_EQ(winansi_byte(c.c), c.byte) << std::hex << static_cast<std::uint32_t>(c.c);
}

TEST(PdfWriter, StringsAreEscaped) {
    // The two UTF-8 bytes are one character, U+00E9, whose WinAnsi byte 0xE9 is 351 in octal.
    EXPECT_EQ(pdf_literal_string("a(b)\xC3\xA9"), "(a\\(b\\)\\351)");
    EXPECT_EQ(pdf_literal_string("back\\slash \xE2\x82\xAC \xE4\xB8\xAD\n"), "(back\\\\slash \\200 ?" "?)");
    // Text outside ASCII switches to hexadecimal UTF-16BE with a byte order mark. The input
    // literal is split because 'b' and 'e' are hex digits and would be absorbed into the \x9C
    // escape.
    EXPECT_EQ(pdf_text_string("\xC3\x9C" "ber"), "<FEFF00DC006200650072>");
    EXPECT_EQ(pdf_text_string("Plain (1)"), "(Plain \\(1\\))");
    // U+1F600 needs a surrogate pair: less 0x10000 it is 0xF600, whose upper ten bits give D83D
    // and lower ten DE00.
    EXPECT_EQ(pdf_text_string("\xF0\x9F\x98\x80"), "<FEFFD83DDE00>");
    // 2000 characters are cut to 1024, and the two parentheses make 1026.
    EXPECT_EQ(pdf_text_string(std::string(2000, 'a')).size(), 1026u);
}

TEST(PdfWriter, RunLengthEncoding) {
    const std::string run = run_length_encode(std::vector<std::uint8_t>(200, 7));
    // A length byte above 128 repeats the next byte 257 - length times: 0x81 gives 128 copies and
    // 0xB9 gives 72, together 200. 0x80 ends the data.
    EXPECT_EQ(run, std::string("\x81\x07\xB9\x07\x80", 5));
    // A length byte below 128 is followed by length + 1 literal bytes, so 0x01 introduces two;
    // 0xFE then repeats 3 three times.
    EXPECT_EQ(run_length_encode({1, 2, 3, 3, 3}), std::string("\x01\x01\x02\xFE\x03\x80", 6));
    EXPECT_EQ(run_length_encode({}), std::string("\x80", 1));
}

// Decodes a RunLengthDecode stream; nullopt when it is malformed or has
// bytes after its end marker.
std::optional<std::vector<std::uint8_t>> run_length_decode(const std::string& in) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < in.size();) {
        const auto length = static_cast<std::uint8_t>(in[i++]);
        // The end marker counts only where a length byte is expected, so a data byte of 0x80 does
        // not stop decoding.
        if (length == 128) return i == in.size() ? std::optional(out) : std::nullopt;
        if (length < 128) {
            // i is already past the length byte here, so the check covers the whole literal group
            // before any of it is copied.
            if (i + length + 1 > in.size()) return std::nullopt;
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                       in.begin() + static_cast<std::ptrdiff_t>(i + length + 1));
            i += length + 1u;
        } else {
            if (i >= in.size()) return std::nullopt;
            out.insert(out.end(), 257u - length, static_cast<std::uint8_t>(in[i++]));
        }
    }
    // Reached when the input runs out without an end marker, which includes empty input.
    return std::nullopt;
}

TEST(PdfWriter, RunLengthGroupsRoundTripAcrossTheirLengthLimit) {
    const auto distinct = [](std::size_t n) {
        std::vector<std::uint8_t> v(n);
        // 7 is odd, so neighbouring bytes differ even after the value wraps at 256, and the
        // encoder finds no run in this data.
        for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::uint8_t>(i * 7);
        return v;
    };
    std::vector<std::vector<std::uint8_t>> inputs;
    // The sizes straddle one and two full groups of 128 bytes, where an encoder must split and can
    // leave a remainder of a single byte.
    for (const std::size_t n : {1u, 127u, 128u, 129u, 130u, 256u, 257u}) {
        inputs.push_back(std::vector<std::uint8_t>(n, 9));  // one run
        inputs.push_back(distinct(n));                      // one literal group
    }
    std::vector<std::uint8_t> mixed = distinct(129);
    // The last of the 129 distinct bytes is 128 * 7 mod 256 = 0x80 too, so a run of four begins
    // exactly after 128 literals. Its value equals the end marker, which the decoder has to take
    // as data here.
    mixed.insert(mixed.end(), 3, 0x80);
    mixed.push_back(1);
    inputs.push_back(mixed);
    for (const auto& bytes : inputs) {
        const auto decoded = run_length_decode(run_length_encode(bytes));
        ASSERT_TRUE(decoded) << bytes.size();
        EXPECT_EQ(*decoded, bytes) << bytes.size();
    }
}

TEST(PdfWriter, PageOperations) {
    PdfDocument doc;
    // Page sides are clamped to the range 3 to 14400, and a NaN width falls back to 612.
    EXPECT_EQ(add_page(doc, 1, 20000).width, 3);
    EXPECT_EQ(doc.pages[0].height, 14400);
    EXPECT_EQ(add_page(doc, kNaN, kNaN).width, 612);
    PdfPage& page = add_page(doc, 100, 200);
    page.fill_rect(10, 20, 30, 40, pdf_rgb(255, 0, 0));
    // Zero width draws nothing, so no operation for this call appears in the expected content.
    page.fill_rect(10, 20, 0, 40, 0);
    page.stroke_rect(1, 2, 3, 4, kNaN, 0);
    page.draw_line(0, 0, 10, 10, 1, 0, {3, 2});
    page.draw_line(0, 0, 10, 0, 1, 0, {3, 2}, 1.5f);
    // Without a dash pattern the phase is dropped: the expected operator is "[] 0 d", not 1.5.
    page.draw_line(0, 0, 10, 0, 1, 0, {}, 1.5f);
    page.draw_polygon({{0, 0}, {10, 0}, {10, 10}}, pdf_rgb(0, 0, 255), {});
    page.draw_text(5, 50, 12, 1, 0, "Hi", static_cast<float>(std::numbers::pi / 2));
    // An unknown font index falls back to /F1 and a NaN angle to upright text.
    page.draw_text(5, 50, 12, 99, 0, "x", kNaN);
    page.draw_text(5, 50, 12, 0, 0, "");
    // No save is open at this point, so this must write nothing; an unmatched Q would be invalid
    // in the stream.
    page.restore_state();
    page.save_state();
    page.clip_rect(0, 0, -5, 10);
    page.save_state();
    // The page is 200 high, so a rectangle at y 20 with height 40 lands at 200 - 20 - 40 = 140,
    // and text at y 50 has its baseline at 150. The negative clip width becomes 0, which clips
    // everything rather than nothing.
    EXPECT_EQ(page.content,
              "1 0 0 rg\n10 140 30 40 re f\n"
              "0 0 0 RG\n0 w [] 0 d\n1 194 3 4 re S\n"
              "0 0 0 RG\n1 w [3 2] 0 d\n0 200 m 10 190 l S\n"
              "0 0 0 RG\n1 w [3 2] 1.5 d\n0 200 m 10 200 l S\n"
              "0 0 0 RG\n1 w [] 0 d\n0 200 m 10 200 l S\n"
              "0 0 1 rg\n0 200 m 10 200 l 10 190 l h f\n"
              "BT\n0 0 0 rg\n/F2 12 Tf\n0 -1 1 0 5 150 Tm\n(Hi) Tj\nET\n"
              "BT\n0 0 0 rg\n/F1 12 Tf\n1 0 0 1 5 150 Tm\n(x) Tj\nET\n"
              "q\n0 190 0 10 re W n\nq\n");
    // Taken before the move below, since page refers into doc. Two saves are still open, so the
    // writer has to append two Q operators.
    const std::string expected = page.content + "Q\nQ\n";
    const std::string pdf = pdf_writer(std::move(doc));
    // The content is deflated in zlib's format and says so; it inflates to the
    // operations with the open saves closed.
    // (The first two pages are empty, their streams plain.)
    const std::size_t begin = pdf.find(" /Filter /FlateDecode >>\nstream\n");
    ASSERT_NE(begin, std::string::npos);
    // Two fonts take objects 4 and 5, and the two empty pages take 6 to 9, which makes 10 the
    // third page's content stream.
    const std::string head = "10 0 obj\n<< /Length ";
    const std::size_t at = pdf.rfind(head, begin);
    ASSERT_NE(at, std::string::npos);
    const std::size_t length = std::stoul(pdf.substr(at + head.size()));
    // 32 is the length of the text searched for above, so data is the first compressed byte.
    const std::size_t data = begin + 32;
    EXPECT_EQ(pdf.compare(data + length, 18, "\nendstream\nendobj\n"), 0);
    std::string plain(4096, '\0');
    // uncompress reads this as the buffer's capacity and overwrites it with the inflated size.
    // Content beyond 4096 bytes would fail with Z_BUF_ERROR, so the buffer must grow if the
    // operations do.
    uLongf size = plain.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                         reinterpret_cast<const Bytef*>(pdf.data() + data), length),
              Z_OK);
    plain.resize(size);
    EXPECT_EQ(plain, expected);
}

TEST(PdfWriter, DegenerateShapesDrawNothing) {
    const PdfStroke stroke{true, 0, 1};
    // Lambdas without captures convert to plain function pointers, so one table holds them all.
    // The cases cover empty or negative sizes, shapes with neither fill nor stroke, too few points
    // and NaN coordinates.
    const std::vector<void (*)(PdfPage&, const PdfStroke&)> draws = {
        [](PdfPage& p, const PdfStroke& s) { p.draw_circle(10, 10, 0, 0, s); },
        [](PdfPage& p, const PdfStroke& s) { p.draw_circle(10, 10, -1, 0, s); },
        [](PdfPage& p, const PdfStroke&) { p.draw_circle(10, 10, 5, std::nullopt, {}); },
        [](PdfPage& p, const PdfStroke&) { p.draw_polyline({{1, 1}}, 1, 0, {}); },
        [](PdfPage& p, const PdfStroke&) { p.draw_polyline({{1, 1}, {kNaN, 2}}, 1, 0, {}); },
        [](PdfPage& p, const PdfStroke& s) { p.draw_polygon({{1, 1}}, 0, s); },
        [](PdfPage& p, const PdfStroke&) { p.draw_polygon({{1, 1}, {2, 2}, {3, 1}}, std::nullopt, {}); },
        [](PdfPage& p, const PdfStroke&) { p.fill_rect(0, 0, 10, -1, 0); },
        [](PdfPage& p, const PdfStroke&) { p.draw_text(0, 10, 0, 0, 0, "x"); },
        [](PdfPage& p, const PdfStroke&) { p.draw_line(0, kNaN, 1, 1, 1, 0, {}); },
    };
    for (std::size_t i = 0; i < draws.size(); ++i) {
        // A fresh page for each case keeps output from one out of the next comparison; the index
        // in the message tells which case failed.
        PdfPage page;
        draws[i](page, stroke);
        EXPECT_EQ(page.content, "") << i;
    }
    PdfPage page;
    page.draw_polyline({{0, 0}, {10, 10}}, 2, 0, {});
    // A default page is 792 high, so y 10 becomes 782. Two points are enough for a polyline.
    EXPECT_EQ(page.content, "0 0 0 RG\n2 w [] 0 d 1 j\n0 792 m 10 782 l  S\n");
}

TEST(PdfWriter, ImagesWithAndWithoutAlpha) {
    PdfDocument doc;
    PdfPage& page = add_page(doc, 100, 100);
    page.draw_image(0, 0, 10, 10, {1, 2, 3, 255, 4, 5, 6, 255}, 2, 1);
    // Two pixels by one need 8 bytes of RGBA and only 4 are given, so the image is skipped and
    // takes no name: the next one is /Im2.
    page.draw_image(0, 0, 10, 10, {1, 2, 3, 255}, 2, 1);  // short buffer
    page.draw_image(0, 0, 10, 10, {1, 2, 3, 128}, 1, 1);
    // Asserted rather than expected, because the lines below index both images.
    ASSERT_EQ(page.images.size(), 2u);
    EXPECT_FALSE(page.images[0].alpha);
    // Only an image with a pixel that is not fully opaque counts as having alpha. It costs an
    // extra object, the grey /SMask, so /Im2 is object 5 and its mask object 6.
    EXPECT_TRUE(page.images[1].alpha);
    EXPECT_NE(page.content.find("q 10 0 0 10 0 90 cm /Im2 Do Q\n"), std::string::npos);
    const std::string pdf = pdf_writer(std::move(doc));
    EXPECT_NE(pdf.find("4 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /Filter"),
              std::string::npos);
    EXPECT_NE(pdf.find("5 0 obj\n<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                       "/BitsPerComponent 8 /SMask 6 0 R"),
              std::string::npos);
    EXPECT_NE(pdf.find("6 0 obj\n<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray"),
              std::string::npos);
    EXPECT_NE(pdf.find("/XObject << /Im1 4 0 R /Im2 5 0 R >>"), std::string::npos);
}

// Widths are in thousandths of the font size. The indices used are 0 to 3 for Helvetica, 4 to 7
// for Times and 8 to 11 for Courier, where every glyph is 600 wide.
TEST(PdfWriter, GlyphWidthsAndFontFamilies) {
    EXPECT_EQ(standard_glyph_width(0, U' '), 278);
    EXPECT_EQ(standard_glyph_width(0, U'0'), 556);
    EXPECT_EQ(standard_glyph_width(0, U'm'), 833);
    EXPECT_EQ(standard_glyph_width(0, U'W'), 944);
    EXPECT_EQ(standard_glyph_width(0, U'i'), 222);
    EXPECT_EQ(standard_glyph_width(1, U'i'), 278);
    EXPECT_EQ(standard_glyph_width(4, U' '), 250);
    EXPECT_EQ(standard_glyph_width(4, U'0'), 500);
    EXPECT_EQ(standard_glyph_width(5, U'%'), 1000);
    EXPECT_EQ(standard_glyph_width(7, U'W'), 1000);
    EXPECT_EQ(standard_glyph_width(8, U'i'), 600);
    EXPECT_EQ(standard_glyph_width(11, 0x4E2D), 600);
    EXPECT_EQ(standard_glyph_width(12, U'i'), 222);  // out of range: Helvetica
    for (const char32_t wide : {0x2014, 0x2026, 0x2030, 0x2122}) EXPECT_EQ(standard_glyph_width(0, wide), 1000);
    EXPECT_EQ(standard_glyph_width(0, 0x00E9), 556);  // as "e"
    // A character without a width or substitute is given the width of '0' in its font: 556 here
    // and 500 for font 4.
    EXPECT_EQ(standard_glyph_width(0, 0x4E2D), 556);
    EXPECT_EQ(standard_glyph_width(4, 0x4E2D), 500);
    // 833 for "m" plus 222 for "i" is 1055, and 1055 * 10 / 1000 = 10.55.
    EXPECT_FLOAT_EQ(standard_text_width(0, "mi", 10), 10.55f);
    // Accented letters measure as their base letter: both ends of each run.
    struct Sub {
        char32_t c;
        char32_t as;
    };
    for (const Sub s : {Sub{0xA2, U'0'}, {0xA5, U'0'}, {0xC0, U'A'}, {0xC5, U'A'}, {0xC6, U'W'}, {0xC8, U'E'},
                        {0xCB, U'E'}, {0xCC, U'I'}, {0xCF, U'I'}, {0xD2, U'O'}, {0xD6, U'O'}, {0xD8, U'O'},
                        {0xD9, U'U'}, {0xDC, U'U'}, {0xE0, U'a'}, {0xE5, U'a'}, {0xE8, U'e'}, {0xEB, U'e'},
                        {0xEC, U'i'}, {0xEF, U'i'}, {0xF2, U'o'}, {0xF6, U'o'}, {0xF9, U'u'}, {0xFC, U'u'},
                        {0xFF, U'y'}, {0x2013, U'0'}, {U'\t', U' '}})
        EXPECT_EQ(width_substitute(s.c), s.as) << std::hex << static_cast<std::uint32_t>(s.c);
    // No substitute is an empty optional, which leaves the fallback width to the caller.
    EXPECT_FALSE(width_substitute(0x4E2D));
    EXPECT_EQ(classify_font_family("Calibri"), 0);
    EXPECT_EQ(classify_font_family("Times New Roman"), 1);
    // The name contains "Serif" yet must be classed as 0, so a match on that word alone is not
    // enough. Class 1 holds the serif families and 2 the fixed-width ones.
    EXPECT_EQ(classify_font_family("Microsoft Sans Serif"), 0);
    EXPECT_EQ(classify_font_family("Consolas"), 2);
    EXPECT_EQ(classify_font_family("Book Antiqua"), 1);
}

}  // namespace
}  // namespace kg::formats::pdf
