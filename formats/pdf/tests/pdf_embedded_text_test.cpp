// Text WinAnsi cannot carry, written with embedded faces through a shaper of
// our own (two glyphs a character, named by their code points), and text it
// carries left exactly as the standard fonts write it.
#include <gtest/gtest.h>

#include <algorithm>

#include <zlib.h>

#include "base/utf8.h"
#include "formats/pdf/page_observer.h"
#include "formats/pdf/pdf_writer.h"

namespace kg::formats::pdf {
namespace {

// A face whose cut program is the text "cut:" and its glyphs, numbering
// each kept glyph from 1 in order.
class FakeFace final : public PdfFontFace {
public:
    explicit FakeFace(bool cff = false) {
        info_.cff = cff;
        info_.postscript_name = "Fake Face(1)";
        info_.units_per_em = 2048;
        info_.ascent = 1854;
        info_.descent = 434;
        info_.bbox = {-2048, -1024, 4096, 2048};
    }
    const PdfFaceInfo& info() const override { return info_; }
    std::optional<PdfFontProgram> subset(const std::vector<std::uint32_t>& glyphs) const override {
        ++cuts;
        PdfFontProgram program;
        program.bytes = "cut:";
        std::uint32_t next = 1;
        for (const std::uint32_t g : glyphs) {
            program.bytes += std::to_string(g) + ' ';
            program.glyph_map.emplace_back(g, next++);
        }
        return program;
    }
    mutable int cuts = 0;

private:
    PdfFaceInfo info_;
};

// Each character one glyph (its code point), 500 thousandths wide, drawn
// in reverse order: a right-to-left line.
class FakeShaper final : public PdfTextShaper {
public:
    std::optional<PdfShapedLine> shape(std::string_view utf8, const PdfTextFont& font) const override {
        asked.emplace_back(font.standard, std::string(font.face));
        texts.emplace_back(utf8);
        PdfShapedLine line;
        PdfGlyphRun run;
        run.face = face;
        std::vector<char32_t> chars = decode_utf8(utf8);
        float x = 0;
        for (auto c = chars.rbegin(); c != chars.rend(); ++c) {
            PdfGlyph g;
            g.glyph = static_cast<std::uint32_t>(*c);
            g.width = 500;
            g.x = x;
            g.text = encode_utf8(&*c, &*c + 1);
            run.glyphs.push_back(g);
            x += 500;
        }
        line.runs.push_back(run);
        line.width = x;
        return line;
    }
    bool shapes_all_text(const PdfTextFont& font) const override {
        return !all_text_face.empty() && font.face == all_text_face;
    }
    std::shared_ptr<FakeFace> face = std::make_shared<FakeFace>();
    std::string all_text_face;  // the face whose text WinAnsi carries is shaped too
    mutable std::vector<std::pair<int, std::string>> asked;  // each line's standard font and face
    mutable std::vector<std::string> texts;                  // and its text
};

std::string inflate_stream(const std::string& pdf, std::size_t stream_start, std::size_t length) {
    std::string plain(1 << 16, '\0');
    uLongf size = plain.size();
    if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size,
                   reinterpret_cast<const Bytef*>(pdf.data() + stream_start), length) != Z_OK)
        return {};
    plain.resize(size);
    return plain;
}

// Every stream of the file, inflated.
std::vector<std::string> streams_of(const std::string& pdf) {
    std::vector<std::string> out;
    for (std::size_t at = pdf.find("<< /Length "); at != std::string::npos; at = pdf.find("<< /Length ", at + 1)) {
        const std::size_t length = std::stoul(pdf.substr(at + 11));
        const std::size_t start = pdf.find(">>\nstream\n", at) + 10;
        out.push_back(inflate_stream(pdf, start, length));
    }
    return out;
}

struct ShaperScope {
    explicit ShaperScope(std::shared_ptr<const PdfTextShaper> shaper) { set_pdf_text_shaper(std::move(shaper)); }
    ~ShaperScope() { set_pdf_text_shaper(nullptr); }
};

PdfDocument latin_document() {
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    page.draw_text(10, 20, 12, 0, 0, "Price (net) \xE2\x82\xAC 12 \xE2\x80\x94 na\xC3\xAFve \\ \xC5\x93uvre\ttab");
    page.draw_text(10, 40, 9, 5, pdf_rgb(200, 0, 0), "Z\xC3\xBCrich", 0.5f);
    return doc;
}

TEST(PdfEmbeddedText, TextWinAnsiCarriesIsWrittenAsWithoutAShaper) {
    const std::string without = pdf_writer(latin_document());
    const auto shaper = std::make_shared<FakeShaper>();
    const ShaperScope scope(shaper);
    EXPECT_EQ(pdf_writer(latin_document()), without);
    EXPECT_EQ(shaper->face->cuts, 0);
    EXPECT_FLOAT_EQ(drawn_text_width(0, "Zurich", 10), standard_text_width(0, "Zurich", 10));
}

// A text's own face goes to the shaper with what WinAnsi cannot carry; what
// it carries stays in the standard font the face maps to.
TEST(PdfEmbeddedText, ANamedFaceShowsOnlyWhatWinAnsiCannotCarry) {
    const auto shaper = std::make_shared<FakeShaper>();
    const ShaperScope scope(shaper);
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    page.draw_text(10, 20, 12, PdfTextFont(5, "Georgia"), 0, "Zurich");
    EXPECT_NE(page.content.find("/F6 12 Tf"), std::string::npos);
    EXPECT_TRUE(shaper->asked.empty());
    page.draw_text(10, 40, 12, PdfTextFont(5, "Georgia"), 0, "\xD0\x96");
    EXPECT_EQ(page.faces_used.size(), 1u);
    EXPECT_NE(drawn_text_width(PdfTextFont(9, "Courier New"), "\xD0\x96", 10), standard_text_width(9, "\xD0\x96", 10));
    const std::vector<std::pair<int, std::string>> want = {{5, "Georgia"}, {9, "Courier New"}};
    EXPECT_EQ(shaper->asked, want);
}

// A face the shaper shapes all text of takes its road for Latin text too,
// measured as drawn; the other faces keep the standard font.
TEST(PdfEmbeddedText, AFaceShapedForAllTextTakesItsRoadForLatinText) {
    const auto shaper = std::make_shared<FakeShaper>();
    shaper->all_text_face = "Calibri";
    const ShaperScope scope(shaper);
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    page.draw_text(10, 20, 11, PdfTextFont(0, "Calibri"), 0, "12345678");
    page.draw_text(10, 40, 11, PdfTextFont(0, "Arial"), 0, "12345678");
    EXPECT_EQ(page.faces_used.size(), 1u);
    EXPECT_NE(page.content.find("/E1 11 Tf"), std::string::npos);
    // The Arial line alone in the standard font.
    const std::size_t standard = page.content.find("/F1 11 Tf");
    ASSERT_NE(standard, std::string::npos);
    EXPECT_EQ(page.content.find("/F1 11 Tf", standard + 1), std::string::npos);
    EXPECT_NE(page.content.find("(12345678) Tj"), std::string::npos);
    EXPECT_FLOAT_EQ(drawn_text_width(PdfTextFont(0, "Calibri"), "12345678", 10), 40.0f);  // eight glyphs of 500
    EXPECT_FLOAT_EQ(drawn_text_width(PdfTextFont(0, "Arial"), "12345678", 10), standard_text_width(0, "12345678", 10));
    // The Calibri line shaped to be drawn and to be measured; the Arial one never.
    const std::vector<std::pair<int, std::string>> want = {{0, "Calibri"}, {0, "Calibri"}};
    EXPECT_EQ(shaper->asked, want);
    // The file carries the digits in the face's ToUnicode map.
    const std::string pdf = pdf_writer(std::move(doc));
    bool digits = false;
    for (const std::string& s : streams_of(pdf)) digits = digits || s.find("<0031> <0031>") != std::string::npos;
    EXPECT_TRUE(digits);
    // A tab is shaped as a space, as the standard fonts write it (a face
    // has no glyph for it and would show its missing-glyph box).
    EXPECT_FLOAT_EQ(drawn_text_width(PdfTextFont(0, "Calibri"), "1\t2", 10), 15.0f);
    EXPECT_EQ(shaper->texts.back(), "1 2");
}

TEST(PdfEmbeddedText, WithoutAShaperOtherCharactersPrintAsQuestionMarks) {
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    page.draw_text(10, 20, 12, 0, 0, "\xD7\xA9\xD7\x9C x");
    EXPECT_NE(page.content.find("(?? x) Tj"), std::string::npos);
    EXPECT_TRUE(page.faces_used.empty());
    EXPECT_FALSE(winansi_carries("\xD7\xA9"));
    EXPECT_TRUE(winansi_carries("caf\xC3\xA9 \xE2\x82\xAC\t?"));
    // A character in a long run of printable ASCII, at each place in its
    // eight bytes: WinAnsi carries a tab, an accented letter, the euro sign
    // and a space or tilde at the edges of the range, not a Hebrew letter,
    // a control character or DEL.
    const struct {
        const char* inserted;
        bool carried;
    } cases[] = {{"\t", true},  {"\xC3\xA9", true}, {"\xE2\x82\xAC", true}, {" ~", true},
                 {"\xD7\xA9", false}, {"\x01", false}, {"\x7F", false}};
    for (const auto& c : cases)
        for (std::size_t at = 0; at <= 16; ++at) {
            std::string text(24, 'k');
            text.insert(at, c.inserted);
            EXPECT_EQ(winansi_carries(text), c.carried) << at << ' ' << static_cast<int>(c.inserted[0]);
        }
}

// A shaped text reaches an observer once, as the text drawn (not its
// glyphs a second time); a line shaped by the caller, as its glyphs' text.
TEST(PdfEmbeddedText, AnObserverIsToldShapedTextOnce) {
    const auto shaper = std::make_shared<FakeShaper>();
    ShaperScope scope(shaper);
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    PdfPageRecorder recorder;
    page.observer = &recorder;
    page.draw_text(10, 20, 12, 0, 0, "\xD7\xA9\xD7\x9C");
    page.draw_shaped_line(10, 40, 12, 0, *shaper->shape("ab", 0));
    const std::vector<PdfDrawCall> expected = {
        PdfRecordedText{10, 20, 12, 0, "", 0, "\xD7\xA9\xD7\x9C", 0},
        PdfRecordedText{10, 40, 12, 0, "", 0, "ba", 0},
    };
    EXPECT_EQ(recorder.calls(), expected);
    EXPECT_NE(page.content.find("/E1"), std::string::npos);
}

TEST(PdfEmbeddedText, OtherTextIsAnEmbeddedSubsetWithItsCharacters) {
    const auto shaper = std::make_shared<FakeShaper>();
    const ShaperScope scope(shaper);
    EXPECT_FLOAT_EQ(drawn_text_width(0, "\xD7\xA9\xD7\x9C", 10), 10.0f);  // two glyphs of 500
    PdfDocument doc;
    // U+05E9 U+05DC on two pages, U+05DD on the second only: one face, cut
    // once to the three glyphs.
    add_page(doc, 612, 792).draw_text(10, 20, 12, 0, 0, "\xD7\xA9\xD7\x9C");
    add_page(doc, 612, 792).draw_text(10, 20, 12, 0, 0, "\xD7\x9C\xD7\x9D");
    const std::string pdf = pdf_writer(std::move(doc));
    EXPECT_EQ(shaper->face->cuts, 1);

    // The font: a Type0 of a CID TrueType with the tagged name, widths by
    // CIDs, the glyphs' ids in the whole face, which its CIDToGIDMap maps to
    // the cut program's glyphs, the cut program and its ToUnicode map.
    EXPECT_NE(pdf.find("/Subtype /Type0 /BaseFont /"), std::string::npos);
    const std::size_t name = pdf.find("+FakeFace1 /Encoding /Identity-H");
    ASSERT_NE(name, std::string::npos);
    for (std::size_t i = name - 6; i < name; ++i) EXPECT_TRUE(pdf[i] >= 'A' && pdf[i] <= 'Z') << pdf.substr(name - 7, 8);
    EXPECT_NE(pdf.find("/Subtype /CIDFontType2"), std::string::npos);
    EXPECT_NE(pdf.find("/W [1500 [500 500] 1513 [500]] /CIDToGIDMap "), std::string::npos);
    EXPECT_NE(pdf.find("/FontBBox [-1000 -500 2000 1000] /ItalicAngle 0 /Ascent 905 /Descent -212"),
              std::string::npos);
    EXPECT_NE(pdf.find("/FontFile2"), std::string::npos);
    const std::vector<std::string> streams = streams_of(pdf);
    bool program = false, cmap = false, cid_map = false;
    std::vector<std::string> contents;
    for (const std::string& s : streams) {
        program = program || s == "cut:1500 1501 1513 ";
        if (s.find("beginbfchar") != std::string::npos) {
            cmap = true;
            EXPECT_NE(s.find("3 beginbfchar\n<05DC> <05DC>\n<05DD> <05DD>\n<05E9> <05E9>\nendbfchar"),
                      std::string::npos) << s;
        }
        if (s.find(" TJ") != std::string::npos) contents.push_back(s);
        // Two bytes a CID up to the last one shown: 1500, 1501 and 1513 to
        // the program's 1, 2 and 3, every other to 0.
        if (s.size() == 2 * 1514) {
            std::string want(2 * 1514, '\0');
            want[2 * 1500 + 1] = 1, want[2 * 1501 + 1] = 2, want[2 * 1513 + 1] = 3;
            cid_map = s == want;
        }
    }
    EXPECT_TRUE(program);
    EXPECT_TRUE(cmap);
    EXPECT_TRUE(cid_map);
    // The content names the glyphs by their CIDs, drawn right to left; each
    // page names the face by its own resource.
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_NE(contents[0].find("/E1 12 Tf\n[<05DC><05E9>] TJ\n"), std::string::npos) << contents[0];
    EXPECT_NE(contents[1].find("/E1 12 Tf\n[<05DD><05DC>] TJ\n"), std::string::npos) << contents[1];
    EXPECT_NE(pdf.find("/Font << /E1 "), std::string::npos);
}

// A face of CFF outlines (CIDFontType0) has no CIDToGIDMap: its CIDs are
// the cut program's, and the content names the glyphs by their numbers in
// it, renamed once every page's glyphs are known.
TEST(PdfEmbeddedText, ACffFaceIsNamedByItsCutProgramsNumbers) {
    const auto shaper = std::make_shared<FakeShaper>();
    shaper->face = std::make_shared<FakeFace>(true);
    const ShaperScope scope(shaper);
    PdfDocument doc;
    add_page(doc, 612, 792).draw_text(10, 20, 12, 0, 0, "\xD7\xA9\xD7\x9C");
    add_page(doc, 612, 792).draw_text(10, 20, 12, 0, 0, "\xD7\x9C\xD7\x9D");
    const std::string pdf = pdf_writer(std::move(doc));
    EXPECT_NE(pdf.find("/Subtype /CIDFontType0 "), std::string::npos);
    EXPECT_NE(pdf.find("/W [1 [500 500 500]] >>"), std::string::npos);
    EXPECT_EQ(pdf.find("/CIDToGIDMap"), std::string::npos);
    std::vector<std::string> contents;
    for (const std::string& s : streams_of(pdf)) {
        if (s.find(" TJ") != std::string::npos) contents.push_back(s);
        if (s.find("beginbfchar") != std::string::npos) {
            EXPECT_NE(s.find("3 beginbfchar\n<0001> <05DC>\n<0002> <05DD>\n<0003> <05E9>\nendbfchar"),
                      std::string::npos) << s;
        }
    }
    ASSERT_EQ(contents.size(), 2u);
    EXPECT_NE(contents[0].find("/E1 12 Tf\n[<0001><0003>] TJ\n"), std::string::npos) << contents[0];
    EXPECT_NE(contents[1].find("/E1 12 Tf\n[<0002><0001>] TJ\n"), std::string::npos) << contents[1];
}

TEST(PdfEmbeddedText, GlyphsAwayFromTheirAdvancesAreMovedThere) {
    PdfPage page;
    auto face = std::make_shared<FakeFace>();
    PdfShapedLine line;
    PdfGlyphRun run;
    run.face = face;
    run.glyphs = {{7, 600, 0, 0, "a\xCC\x81"}, {8, 0, 300, 250, ""}, {9, 500, 650, 0, "b"}};
    line.runs.push_back(run);
    page.draw_shaped_line(0, 100, 10, 0, line);
    // A mark lifted by the text rise and pulled back over its base; the next
    // glyph placed 50 thousandths after the base's advance. The letter and
    // its mark tell their characters in one span.
    EXPECT_NE(page.content.find("/Span <</ActualText <FEFF00610301>>> BDC\n[<0007>] TJ 2.5 Ts [300 <0008>] TJ\n"
                                "EMC\n[] TJ 0 Ts [-350 <0009>] TJ\nET\n"),
              std::string::npos)
        << page.content;
}

// A glyph that stands for several texts carries its own characters in a
// marked span, and the face's ToUnicode map names it only by a glyph drawn
// for its own characters: characters the face lacks are all its glyph 0,
// and a joiner or a tab is drawn as the space glyph (the map named every
// missing character after the first one drawn, and a space after a joiner
// drawn before it).
TEST(PdfEmbeddedText, GlyphsStandingForOtherTextsCarryTheirOwnCharacters) {
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    auto face = std::make_shared<FakeFace>();
    PdfShapedLine line;
    PdfGlyphRun run;
    run.face = face;
    run.glyphs = {{7, 500, 0, 0, "a"},
                  {0, 500, 500, 0, "\xF0\x9F\x98\x80"},
                  {3, 0, 1000, 0, "\xE2\x80\x8D"},
                  {0, 500, 1000, 0, "\xE2\x9C\x93"},
                  {3, 250, 1500, 0, " "},
                  {3, 250, 1750, 0, "\t"}};
    line.runs.push_back(run);
    page.draw_shaped_line(0, 100, 10, 0, line);
    EXPECT_NE(page.content.find("[<0007>] TJ\n/Span <</ActualText <FEFFD83DDE00>>> BDC\n[<0000>] TJ\nEMC\n"
                                "[] TJ\n/Span <</ActualText <FEFF200D>>> BDC\n[<0003>] TJ\nEMC\n"
                                "[] TJ\n/Span <</ActualText <FEFF2713>>> BDC\n[<0000>] TJ\nEMC\n"
                                "[<0003>] TJ\n/Span <</ActualText <FEFF0009>>> BDC\n[<0003>] TJ\nEMC\n[] TJ\n"),
              std::string::npos)
        << page.content;
    const std::string pdf = pdf_writer(std::move(doc));
    bool cmap = false;
    for (const std::string& s : streams_of(pdf)) {
        if (s.find("beginbfchar") == std::string::npos) continue;
        cmap = true;
        EXPECT_NE(s.find("2 beginbfchar\n<0003> <0020>\n<0007> <0061>\nendbfchar"), std::string::npos) << s;
    }
    EXPECT_TRUE(cmap);
}

// A cluster drawn by several glyphs tells its characters once, in a span
// around them all, across a change of face: a letter from one face and
// three equal marks from another (a reader kept one of the marks drawn one
// over another), and a cluster ending the line. The face's map names a
// glyph only by a use of its own ("e" alone), none by a cluster's.
TEST(PdfEmbeddedText, AClusterOfSeveralGlyphsCarriesItsCharactersOnce) {
    PdfDocument doc;
    PdfPage& page = add_page(doc, 612, 792);
    auto letters = std::make_shared<FakeFace>(), marks = std::make_shared<FakeFace>();
    const std::string acute = "\xCC\x81";
    const auto run = [](std::shared_ptr<FakeFace> face, double x, std::vector<PdfGlyph> glyphs) {
        PdfGlyphRun r;
        r.face = std::move(face);
        r.x = x;
        r.glyphs = std::move(glyphs);
        return r;
    };
    PdfShapedLine line;
    line.runs = {run(letters, 0, {{0x65, 500, 0, 0, "e" + acute + acute + acute}}),
                 run(marks, 500, {{0x301, 0, 0, 0, ""}, {0x301, 0, 0, 0, ""}, {0x301, 0, 0, 0, ""}}),
                 run(letters, 500, {{0x20, 250, 0, 0, " "}, {0x65, 500, 250, 0, "e"}, {0x6F, 500, 750, 0, "o" + acute}}),
                 run(marks, 1750, {{0x301, 0, 0, 0, ""}})};
    page.draw_shaped_line(0, 100, 10, 0, line);
    EXPECT_NE(page.content.find("/E1 10 Tf\n[] TJ\n/Span <</ActualText <FEFF0065030103010301>>> BDC\n[<0065>] TJ\n"
                                "/E2 10 Tf\n[<0301><0301><0301>] TJ\n/E1 10 Tf\n[] TJ\nEMC\n[<0020><0065>] TJ\n"
                                "/Span <</ActualText <FEFF006F0301>>> BDC\n[<006F>] TJ\n/E2 10 Tf\n[<0301>] TJ\n"
                                "EMC\nET\n"),
              std::string::npos)
        << page.content;
    // A glyph whose characters take in a control character drawn by no
    // glyph: its span tells them, the map names the glyph by its own use.
    PdfShapedLine controlled;
    controlled.runs = {run(letters, 0, {{0x6C, 500, 0, 0, "l\x01"}, {0x6C, 500, 500, 0, "l"}})};
    page.draw_shaped_line(0, 120, 10, 0, controlled);
    EXPECT_NE(page.content.find("/E1 10 Tf\n[] TJ\n/Span <</ActualText <FEFF006C0001>>> BDC\n[<006C>] TJ\nEMC\n"
                                "[<006C>] TJ\nET\n"),
              std::string::npos)
        << page.content;
    std::vector<std::string> maps;
    for (const std::string& s : streams_of(pdf_writer(std::move(doc))))
        if (s.find("begincmap") != std::string::npos) maps.push_back(s);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_NE(maps[0].find("3 beginbfchar\n<0020> <0020>\n<0065> <0065>\n<006C> <006C>\nendbfchar"),
              std::string::npos)
        << maps[0];
    EXPECT_EQ(maps[1].find("beginbfchar"), std::string::npos) << maps[1];
}

// Each character one glyph in the text's order: "i" 300 thousandths wide,
// the others 600, a "V" after an "A" drawn 80 closer, as a kerned face; a
// combining mark a glyph of no advance over the one before, in its cluster
// (whose first glyph carries the cluster's characters).
class InOrderShaper final : public PdfTextShaper {
public:
    std::optional<PdfShapedLine> shape(std::string_view utf8, const PdfTextFont&) const override {
        PdfShapedLine line;
        PdfGlyphRun run;
        run.face = face;
        float x = 0;
        char32_t before = 0;
        std::size_t cluster = 0;  // the glyph the last cluster starts at
        for (const char32_t c : decode_utf8(utf8)) {
            if (c >= 0x300 && c < 0x370 && !run.glyphs.empty()) {
                run.glyphs[cluster].text += encode_utf8(&c, &c + 1);
                run.glyphs.push_back({static_cast<std::uint32_t>(c), 0, run.glyphs.back().x, 0, ""});
                continue;
            }
            if (before == U'A' && c == U'V') x -= 80;
            cluster = run.glyphs.size();
            PdfGlyph g;
            g.glyph = static_cast<std::uint32_t>(c);
            g.width = c == U'i' ? 300 : 600;
            g.x = x;
            g.text = encode_utf8(&c, &c + 1);
            run.glyphs.push_back(g);
            x += g.width;
            before = c;
        }
        line.runs.push_back(run);
        line.width = x;
        return line;
    }
    bool shapes_all_text(const PdfTextFont&) const override { return true; }
    std::shared_ptr<FakeFace> face = std::make_shared<FakeFace>();
};

// A long text drawn from its start keeps of itself what may show between
// two distances along its line (and an em either side), drawn where the
// whole text draws it; what the shaper reorders, or a part that would
// change road, stays whole.
TEST(PdfEmbeddedText, ATextsPartBetweenTwoPlacesDrawsWhereTheWholeDoes) {
    std::string text;
    for (int i = 0; i < 2000; ++i) text += (i % 7 == 0) ? "AV" : (i % 3 == 0 ? "i" : "m");
    const auto check = [&](const PdfTextFont& font, float from, float to) {
        const PdfTextPart part = drawn_text_part(font, text, 10, from, to);
        EXPECT_LT(part.end - part.begin, 200u) << "from " << from;
        const std::string_view before = std::string_view(text).substr(0, part.begin);
        const std::string_view kept = std::string_view(text).substr(part.begin, part.end - part.begin);
        // Where the whole text has the part's first character, and the
        // part reaching from an em before `from` to an em past `to`.
        EXPECT_NEAR(part.offset + drawn_text_width(font, kept.substr(0, 1), 10),
                    drawn_text_width(font, text.substr(0, part.begin + 1), 10), 1e-2f);
        EXPECT_LE(drawn_text_width(font, before, 10), from - 10 + 1e-2f);
        EXPECT_GE(part.offset + drawn_text_width(font, kept, 10), to + 10 - 1e-2f);
    };
    check(PdfTextFont(0), 100, 300);  // the standard font, no shaper
    check(PdfTextFont(0), 3000, 3500);
    const PdfTextPart none = drawn_text_part(PdfTextFont(0), text, 10, 1e6f, 1e6f + 10);
    EXPECT_EQ(none.begin, none.end) << "nothing shows past the text's end";
    const PdfTextPart all = drawn_text_part(PdfTextFont(0), "short", 10, -5, 500);
    EXPECT_EQ(all.begin, 0u);
    EXPECT_EQ(all.end, 5u);
    {
        const ShaperScope scope(std::make_shared<InOrderShaper>());
        check(PdfTextFont(0, "Kerned"), 100, 300);
        check(PdfTextFont(0, "Kerned"), 3000, 3500);
    }
    {
        // Drawn right to left: no part alone draws the same.
        const ShaperScope scope(std::make_shared<FakeShaper>());
        const std::string other = text + "\xD0\x96";
        const PdfTextPart whole = drawn_text_part(PdfTextFont(0), other, 10, 100, 300);
        EXPECT_EQ(whole.begin, 0u);
        EXPECT_EQ(whole.end, other.size());
    }
    {
        // A right-to-left word that reads the same both ways (שלש) passes
        // the check of the glyphs' characters against the text; a part cut
        // inside it would draw its letters in another order, so the text
        // stays whole.
        struct HebrewRunShaper final : PdfTextShaper {
            std::shared_ptr<InOrderShaper> inner = std::make_shared<InOrderShaper>();
            std::optional<PdfShapedLine> shape(std::string_view t, const PdfTextFont& f) const override {
                std::optional<PdfShapedLine> line = inner->shape(t, f);
                std::vector<PdfGlyph>& glyphs = line->runs.front().glyphs;
                const auto hebrew = [](const PdfGlyph& g) { return g.glyph >= 0x5D0 && g.glyph < 0x5F0; };
                for (auto it = glyphs.begin(); it != glyphs.end();) {
                    auto run_end = std::find_if_not(it, glyphs.end(), hebrew);
                    if (run_end == it) ++run_end;
                    else std::reverse(it, run_end);
                    it = run_end;
                }
                double x = 0;
                for (PdfGlyph& g : glyphs) {
                    g.x = x;
                    x += g.width;
                }
                return line;
            }
            bool shapes_all_text(const PdfTextFont&) const override { return true; }
        };
        const ShaperScope scope(std::make_shared<HebrewRunShaper>());
        const std::string other = std::string(300, 'm') + "\xD7\xA9\xD7\x9C\xD7\xA9" + std::string(300, 'm');
        // Drawn: 300 m of 6 pt, then the word's letters of 6 pt each, the
        // stretch (less an em) starting inside its middle letter.
        const PdfTextPart part = drawn_text_part(PdfTextFont(0, "Kerned"), other, 10, 1800 + 6 + 3 + 10, 2000);
        EXPECT_EQ(part.begin, 0u);
        EXPECT_EQ(part.end, other.size());
    }
    {
        // Its last character takes the whole text to the shaper; a part
        // of Latin letters alone would print in the standard font.
        auto in_order = std::make_shared<InOrderShaper>();
        struct LatinStandard final : PdfTextShaper {
            std::shared_ptr<InOrderShaper> inner;
            std::optional<PdfShapedLine> shape(std::string_view t, const PdfTextFont& f) const override {
                return inner->shape(t, f);
            }
        };
        auto shaper = std::make_shared<LatinStandard>();
        shaper->inner = in_order;
        const ShaperScope scope(shaper);
        const std::string other = text + "\xD0\x96";
        const PdfTextPart whole = drawn_text_part(PdfTextFont(0), other, 10, 100, 300);
        EXPECT_EQ(whole.begin, 0u);
        EXPECT_EQ(whole.end, other.size());
    }
}

// A tab is shaped as a space, and a cluster of white space (a tab before a
// mark, tabs among spaces) stands for the text's own characters: a long line
// with them is drawn as the part that shows, where the whole line has it,
// placed from its start and from its end.
TEST(PdfEmbeddedText, ALineWithATabBeforeAMarkDrawsItsPartWhereTheWholeLineDoes) {
    const ShaperScope scope(std::make_shared<InOrderShaper>());
    const PdfTextFont font(0, "Kerned");
    constexpr float kSize = 10;
    const struct {
        const char* name;
        std::string gap;
    } gaps[] = {
        {"a tab before a mark", "\t\xCC\x81"},
        {"a tab before two marks", "\t\xCC\x81\xCC\xA3"},
        {"tabs and spaces before a mark", " \t\t\xCC\x81"},
        {"a tab alone", "\t"},
        {"a space before a mark", " \xCC\x81"},
    };
    for (const auto& g : gaps) {
        std::string text = g.gap;
        for (int i = 0; text.size() < 4000; ++i) text += "mAVi" + std::to_string(i) + g.gap;
        const float whole = drawn_text_width(font, text, kSize);
        // Where the whole line draws the part's first character: the width
        // of the text up to it and it, less its own.
        const auto place = [&](const PdfTextPart& part) {
            const std::string_view first = std::string_view(text).substr(part.begin, 1);
            return drawn_text_width(font, std::string_view(text).substr(0, part.begin + 1), kSize) -
                   drawn_text_width(font, first, kSize);
        };
        for (const float along : {0.02f, 0.4f, 0.9f}) {
            const float from = along * whole;
            SCOPED_TRACE(std::string(g.name) + " from " + std::to_string(from));
            const PdfTextPart part = drawn_text_part(font, text, kSize, from, from + 200);
            ASSERT_GT(part.begin, 0u);
            ASSERT_LT(part.end - part.begin, 200u) << "the part that shows, not the whole line";
            EXPECT_NEAR(part.offset, place(part), 1e-2f);
            const std::optional<PdfTextPart> end =
                drawn_text_end_part(font, text, kSize, from - whole, from + 200 - whole);
            ASSERT_TRUE(end);
            ASSERT_GT(end->begin, 0u);
            ASSERT_LT(end->end - end->begin, 200u);
            EXPECT_NEAR(end->offset, place(*end) - whole, 1e-2f);
        }
    }
}

// The kerned shaper of above that also shapes a line's start alone (a
// start of the kerned face is the whole line's but for its last pair), and
// the longest text it was asked to shape.
class StartShaper final : public PdfTextShaper {
public:
    std::optional<PdfShapedLine> shape(std::string_view utf8, const PdfTextFont& font) const override {
        longest = std::max(longest, utf8.size());
        return whole.shape(utf8, font);
    }
    bool shapes_all_text(const PdfTextFont&) const override { return true; }
    std::optional<PdfShapedLine> shape_start(std::string_view utf8, std::size_t bytes,
                                             const PdfTextFont& font) const override {
        if (declines) return std::nullopt;
        return shape(utf8.substr(0, bytes), font);
    }
    InOrderShaper whole;
    bool declines = false;
    mutable std::size_t longest = 0;
};

// A long text measured against a limit and cut to what shows between two
// places: its start shaped alone answers as the whole line does (the same
// part at the same place; the whole width up to the limit, past it a width
// no less than the limit and no more than the whole), and the start alone
// is shaped where what is asked lies near the line's start.
TEST(PdfEmbeddedText, ALongTextsStartShapedAloneAnswersAsTheWholeLine) {
    std::string text;
    for (int i = 0; i < 20'000; ++i) text += (i % 7 == 0) ? "AV" : (i % 3 == 0 ? "i" : "m");
    const PdfTextFont font(0, "Kerned");
    const struct {
        float from, to;
        bool start_only;  // only a start of the text is shaped
    } windows[] = {{-5, 300, true}, {100, 300, true}, {3000, 3500, true}, {40'000, 40'400, true},
                   {150'000, 150'400, false}, {1e7f, 1e7f + 10, false}};
    const float limits[] = {50, 400, 5000, 80'000, 1e8f};
    std::vector<PdfTextPart> parts;
    float full = 0;
    {
        const ShaperScope scope(std::make_shared<InOrderShaper>());
        for (const auto& w : windows) parts.push_back(drawn_text_part(font, text, 10, w.from, w.to));
        full = drawn_text_width(font, text, 10);
    }
    ASSERT_GT(full, 100'000);
    const auto shaper = std::make_shared<StartShaper>();
    const ShaperScope scope(shaper);
    for (const bool declines : {false, true}) {
        shaper->declines = declines;
        for (std::size_t i = 0; i < std::size(windows); ++i) {
            SCOPED_TRACE(std::to_string(windows[i].from) + (declines ? " declined" : ""));
            shaper->longest = 0;
            const PdfTextPart part = drawn_text_part(font, text, 10, windows[i].from, windows[i].to);
            EXPECT_EQ(part.begin, parts[i].begin);
            EXPECT_EQ(part.end, parts[i].end);
            EXPECT_EQ(part.offset, parts[i].offset);
            EXPECT_EQ(shaper->longest < text.size(), windows[i].start_only && !declines) << shaper->longest;
        }
        for (const float limit : limits) {
            SCOPED_TRACE(limit);
            const float width = drawn_text_width_within(font, text, 10, limit);
            if (limit >= full || declines) {
                EXPECT_EQ(width, full);
            } else {
                EXPECT_GE(width, limit);
                EXPECT_LE(width, full);
            }
        }
    }
    // A short text is measured whole whatever the limit.
    EXPECT_EQ(drawn_text_width_within(font, "mAVi", 10, 1), drawn_text_width(font, "mAVi", 10));
}


// Pages packed once drawn write the file they write unpacked, byte for
// byte: a page in the standard fonts (its saved states still open), or one
// naming glyphs of a TrueType face (by their ids in the face), keeps only
// its packed content; one that names glyphs of a CFF face keeps its content
// whole, for the glyphs' renaming into the face's subset.
TEST(PdfEmbeddedText, PagesPackedOnceDrawnWriteTheSameFile) {
    const auto shaper = std::make_shared<FakeShaper>();
    const ShaperScope scope(shaper);
    const auto cff = std::make_shared<FakeShaper>();
    cff->face = std::make_shared<FakeFace>(true);
    const auto document = [&] {
        PdfDocument doc;
        for (int i = 0; i < 4; ++i) {
            PdfPage& page = add_page(doc, 612, 792);
            page.save_state();
            page.clip_rect(10, 10, 100, 100);
            page.draw_text(10, 20, 12, 0, 0, "Page " + std::to_string(i));
            // Shaped: in an embedded face, TrueType or CFF.
            if (i == 1) page.draw_text(10, 40, 12, 0, 0, "\xD7\xA9\xD7\x9C");
            if (i == 3) page.draw_shaped_line(10, 40, 12, 0, *cff->shape("\xD7\xA9\xD7\x9C", 0));
            page.fill_rect(5, 5, 50, 20, pdf_rgb(0, 0, 200));
        }
        return doc;
    };
    PdfDocument packed = document();
    for (PdfPage& page : packed.pages) pack_drawn_page(page);
    for (const int i : {0, 1, 2})
        EXPECT_TRUE(packed.pages[i].packed && packed.pages[i].content.empty() && packed.pages[i].save_depth == 0) << i;
    EXPECT_FALSE(packed.pages[3].packed);
    EXPECT_FALSE(packed.pages[3].content.empty());
    const std::string file = pdf_writer(std::move(packed));
    EXPECT_EQ(file, pdf_writer(document()));
    EXPECT_NE(file.find("/E1 "), std::string::npos);
}

}  // namespace
}  // namespace kg::formats::pdf
