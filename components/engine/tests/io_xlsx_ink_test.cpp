// Shapes of drawings: ink strokes in their written form and the strict
// reading of it, and ink and preset shapes carried through a whole package.
#include <gtest/gtest.h>

#include "components/engine/io/xlsx/ink_shape.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "formats/opc/xml.h"

namespace kg::sheet::io {
namespace {

// Builds an ink stroke at B2 (row 1, column 1, counted from 0) whose size is w by h pixels. The
// tests also use it as a base for other kinds of shape, changing the kind and the fields that
// differ.
Shape stroke(std::string points, std::uint32_t width, float w, float h) {
    Shape s;
    s.kind = ShapeKind::Ink;
    s.text = std::move(points);
    // Ink has no fill colour of its own: the red byte of this field holds the stroke's width, so
    // width 2 becomes 0x020000.
    s.fill = Color::from_rgb(width << 16);
    s.line = Color::from_rgb(0x2040A0);
    s.anchor.cell = CellRef{1, 1};
    s.anchor.width = w;
    s.anchor.height = h;
    return s;
}

// Parses a written shape and reads it again. The anchor is passed separately because the fragment
// does not hold it. The expectation on the tree keeps malformed XML from passing as a shape the
// reader declined, as both return nullopt.
std::optional<Shape> reread(const std::string& sp, const Anchor& anchor) {
    auto tree = formats::opc::parse_xml("<xdr:wsDr>" + sp + "</xdr:wsDr>");
    EXPECT_TRUE(tree.ok());
    if (!tree || tree->elements().empty()) return std::nullopt;
    return read_drawing_shape(*tree->elements().front(), anchor);
}

TEST(XlsxInk, WritesThePathAndReadsItBack) {
    const Theme theme = default_theme();
    const Shape s = stroke("0,0;10,5", 2, 10, 5);
    auto sp = write_drawing_shape(s, theme, 7);
    ASSERT_TRUE(sp);
    EXPECT_NE(sp->find("<xdr:cNvPr id=\"7\" name=\"Ink 7\"/>"), std::string::npos);
    // Lengths are in EMU, 9525 to a pixel: the 10 by 5 box becomes 95250 by 47625, and the point
    // 10,5 its far corner.
    EXPECT_NE(sp->find("<a:path w=\"95250\" h=\"47625\" fill=\"none\"><a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo>"
                       "<a:lnTo><a:pt x=\"95250\" y=\"47625\"/></a:lnTo></a:path>"),
              std::string::npos)
        << *sp;
    // Width 2 gives 2 * 9525 = 19050. The colour element is empty, so a stroke this thin has no
    // alpha.
    EXPECT_NE(sp->find("<a:ln w=\"19050\" cap=\"flat\"><a:solidFill><a:srgbClr val=\"2040A0\"></a:srgbClr>"),
              std::string::npos);
    auto back = reread(*sp, s.anchor);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->kind, ShapeKind::Ink);
    EXPECT_EQ(back->text, "0,0;10,5");
    EXPECT_EQ(back->fill, Color::from_rgb(0x020000));
    EXPECT_EQ(back->line, Color::from_rgb(0x2040A0));

    // A highlighter is written half transparent and must be read so.
    auto wide = write_drawing_shape(stroke("0,0;1.5,2", 9, 10, 5), theme, 2);
    ASSERT_TRUE(wide);
    EXPECT_NE(wide->find("<a:alpha val=\"45000\"/>"), std::string::npos);
    EXPECT_TRUE(reread(*wide, s.anchor));
    std::string opaque = *wide;
    // 22 is the length of the alpha element, so exactly that is removed and the XML stays well
    // formed.
    opaque.replace(opaque.find("<a:alpha val=\"45000\"/>"), 22, "");
    EXPECT_FALSE(reread(opaque, s.anchor));
}

TEST(XlsxInk, DeclinesWhatItCannotHold) {
    const Theme theme = default_theme();
    EXPECT_FALSE(write_drawing_shape(stroke("1,1;oops;3,3", 2, 10, 5), theme, 2));  // one point left
    EXPECT_FALSE(write_drawing_shape(stroke("0,0;1,1", 41, 10, 5), theme, 2));
    EXPECT_FALSE(write_drawing_shape(stroke("0,0;1,1", 2, 0, 5), theme, 2));
    Shape automatic = stroke("0,0;1,1", 2, 10, 5);
    // Ink needs a colour of its own to be written, unlike the arrow in the package test below,
    // which is written without one.
    automatic.line = Color{};
    EXPECT_FALSE(write_drawing_shape(automatic, theme, 2));
    Shape box = stroke("0,0;1,1", 2, 10, 5);
    // This function writes ink only; text boxes and arrows are still saved by write_xlsx_workbook,
    // as the last test shows.
    box.kind = ShapeKind::Rectangle;
    EXPECT_FALSE(write_drawing_shape(box, theme, 2));

    const Shape s = stroke("0,0;10,5", 2, 10, 5);
    const std::string sp = *write_drawing_shape(s, theme, 2);
    // Replaces the first match in the written form. If the fragment is not there, find gives npos
    // and replace throws, so a case cannot pass with nothing changed.
    auto changed = [&](std::string_view from, std::string_view to) {
        std::string t = sp;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    EXPECT_FALSE(reread(changed("cap=\"flat\"", "cap=\"rnd\""), s.anchor));
    // 12700 is no whole number of pixels: 12700 / 9525 is about 1.33.
    EXPECT_FALSE(reread(changed("w=\"19050\"", "w=\"12700\""), s.anchor));
    // An element the writer does not produce makes the reader decline the shape, not drop the
    // element and read the rest.
    EXPECT_FALSE(reread(changed("<a:noFill/>", "<a:noFill/><a:effectLst/>"), s.anchor));
    Anchor other = s.anchor;
    other.width = 20;  // the transform no longer matches the anchor
    EXPECT_FALSE(reread(sp, other));
}

TEST(XlsxInk, StrokesTravelThroughAPackage) {
    Workbook wb = new_workbook();
    wb.sheet_mut(0)->shapes = {stroke("0,0;4,2;8,0", 3, 8, 2)};
    // The empty line between the two words checks that an empty paragraph survives.
    Shape box = stroke("Sales\n\nup", 2, 100, 40);
    box.kind = ShapeKind::TextBox;
    // For a text box this is a real colour, replacing the width that stroke() put there.
    box.fill = Color::from_rgb(0xFFEE00);
    box.format.bold = true;
    box.format.font_size = 14;
    box.format.align = TextAlign::Center;
    box.format.text_color = Color::from_rgb(0x112233);
    box.format.font = "Carlito";
    Shape arrow = stroke("", 2, 50, 1);
    arrow.kind = ShapeKind::Arrow;
    arrow.line = Color{};
    Shape unwritable = stroke("0,0", 2, 8, 2);  // one point: not written at all
    // The stroke that is not written stands last, so the indexes checked below match the order
    // here.
    wb.sheet_mut(0)->shapes = {stroke("0,0;4,2;8,0", 3, 8, 2), box, arrow, unwritable};
    auto bytes = write_xlsx_workbook(wb);
    ASSERT_TRUE(bytes);
    auto read = read_xlsx_workbook(*bytes);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->warnings.texts.empty());
    const auto& shapes = read->workbook.sheet(0).shapes;
    // Three of the four come back. This must stop the test on failure, as the lines below index
    // the list.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, ShapeKind::Ink);
    EXPECT_EQ(shapes[0].text, "0,0;4,2;8,0");
    EXPECT_EQ(shapes[0].anchor.cell, (CellRef{1, 1}));
    // stroke() sets no id, yet a shape that was read must have one other than 0.
    EXPECT_NE(shapes[0].id, 0u);
    // Preset shapes keep their kind, colours, text and first-run format.
    EXPECT_EQ(shapes[1].kind, ShapeKind::TextBox);
    EXPECT_EQ(shapes[1].text, "Sales\n\nup");
    EXPECT_EQ(shapes[1].fill, Color::from_rgb(0xFFEE00));
    EXPECT_EQ(shapes[1].line, Color::from_rgb(0x2040A0));
    EXPECT_TRUE(shapes[1].format.bold);
    EXPECT_EQ(shapes[1].format.font_size, std::optional<float>(14));
    EXPECT_EQ(shapes[1].format.align, std::optional<TextAlign>(TextAlign::Center));
    // The box was given no vertical anchor; reading returns Top explicitly.
    EXPECT_EQ(shapes[1].format.anchor, std::optional<TextAnchor>(TextAnchor::Top));
    EXPECT_EQ(shapes[1].format.text_color, std::optional<Color>(Color::from_rgb(0x112233)));
    EXPECT_EQ(shapes[1].format.font, std::optional<std::string>("Carlito"));
    EXPECT_EQ(shapes[2].kind, ShapeKind::Arrow);  // the arrow head comes back; the line is drawn black
    EXPECT_EQ(shapes[2].line, Color::from_rgb(0));
}

}  // namespace
}  // namespace kg::sheet::io
