// The drawing helpers of the page renderer: wrapping, border edges, object
// rectangles, the overflow test and colours over white.
#include <gtest/gtest.h>

#include "components/engine/cmd/print/print_drawing.h"
#include "base/utf8.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

namespace pdf = kg::formats::pdf;

using Lines = std::vector<std::string>;

TEST(PrintDrawing, WrapTextLines) {
    // Helvetica at 10 pt: "one" is 16.67 pt, "one two" 33.35 pt.
    const struct {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"", 100, {""}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"one two", 20, {"one", "two"}},
        {"one two", 40, {"one two"}},
        {"abcdef", 12, {"ab", "cd", "ef"}},  // "a" 5.56 pt: two letters a line
        {"abc", 1, {"a", "b", "c"}},         // narrower than one letter
        {"a  b", 100, {"a  b"}},
        {"end\n", 100, {"end", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(wrap_text_lines(c.text, 0, 10, c.width), c.lines) << c.text;
}

// A face one em wide a character, as the program's shaper draws CJK text.
class EmWideShaper final : public pdf::PdfTextShaper {
public:
    std::optional<pdf::PdfShapedLine> shape(std::string_view utf8, const pdf::PdfTextFont&) const override {
        pdf::PdfShapedLine line;
        line.width = 1000.0f * static_cast<float>(utf8_to_utf32(utf8).size());
        return line;
    }
};

TEST(PrintDrawing, WrapTextLinesMeasuresShapedTextAsDrawn) {
    pdf::set_pdf_text_shaper(std::make_shared<EmWideShaper>());
    // Ten characters at 10 pt in 35 pt: three a line as drawn. The standard
    // font's stand-in widths would put more on a line than the cell holds,
    // and the clip would cut them off.
    const Lines lines = wrap_text_lines("日本語のテキストです", pdf::PdfTextFont(0, "Calibri"), 10, 35);
    pdf::set_pdf_text_shaper(nullptr);
    EXPECT_EQ(lines, (Lines{"日本語", "のテキ", "ストで", "す"}));
}

std::string edge(BorderStyle style, float s, float x2 = 10, float y2 = 0) {
    pdf::PdfPage page;
    page.height = 100;
    BorderLine line;
    line.style = style;
    draw_border_edge(page, line, Theme{}, 0, 0, x2, y2, s);
    return page.content;
}

TEST(PrintDrawing, BorderEdges) {
    EXPECT_EQ(edge(BorderStyle::None, 1), "");
    EXPECT_EQ(edge(BorderStyle::Thin, 1), "0 0 0 RG\n1 w [] 0 d\n0 100 m 10 100 l S\n");
    EXPECT_NE(edge(BorderStyle::Medium, 1).find("2 w [] 0 d"), std::string::npos);
    EXPECT_NE(edge(BorderStyle::Thick, 1).find("3 w [] 0 d"), std::string::npos);
    EXPECT_NE(edge(BorderStyle::Thick, 4).find("6 w [] 0 d"), std::string::npos);
    EXPECT_NE(edge(BorderStyle::Hair, 1).find("1 w [0.75 0.75] 0 d"), std::string::npos);
    EXPECT_NE(edge(BorderStyle::Dashed, 0.1f).find("0.25 w [0.8 0.4] 0 d"), std::string::npos);
    EXPECT_NE(edge(BorderStyle::MediumDashDotDot, 1).find("2 w [4 1.5 1 1.5 1 1.5] 0 d"), std::string::npos);
    // Double: two thin lines one s either side of the edge.
    EXPECT_EQ(edge(BorderStyle::Double, 1),
              "0 0 0 RG\n0.75 w [] 0 d\n0 101 m 10 101 l S\n0 0 0 RG\n0.75 w [] 0 d\n0 99 m 10 99 l S\n");
    EXPECT_NE(edge(BorderStyle::Double, 1, 0, 10).find("-1 100 m -1 90 l S"), std::string::npos);
}

TEST(PrintDrawing, ColoursOverWhite) {
    EXPECT_EQ(compose_over_white(0x80FF0000u), 0xFF7F7Fu);
    EXPECT_EQ(compose_over_white(0x00123456u), 0xFFFFFFu);
    EXPECT_EQ(compose_over_white(0xFF123456u), 0x123456u);
}

TEST(PrintDrawing, Anchors) {
    Sheet sheet = new_sheet("S");
    Anchor anchor;
    anchor.cell = {2, 1};
    anchor.dx = 5;
    anchor.dy = 3;
    anchor.width = -4;
    anchor.height = 30;
    EXPECT_EQ(anchor_rect(sheet, anchor), (ObjectRect{69, 43, 0, 30}));
}

}  // namespace
}  // namespace kg::sheet
