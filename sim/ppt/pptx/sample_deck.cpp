/*
 * Builds a fixed two-slide presentation, and a small PNG for one of its pictures, by calls to the
 * application model. The deck is filled from top to bottom: a shape is added to a slide first and
 * its fields are set through the returned pointer, and shapes are grouped once they exist. The
 * picture's bytes are put together in memory from a signature and three chunks, with zlib doing
 * the compression and the checksums. Nothing is read from outside, so each call gives a deck with
 * the same content.
 */
#include "sim/ppt/pptx/sample_deck.h"

#include <zlib.h>

namespace kg::sim::ppt {

namespace {

// PNG stores its integers with the high byte first, so the shift runs from 24 down to 0: the value
// 4 becomes the bytes 00 00 00 04 on a machine of either byte order.
void put_be32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length field counts the data alone, while the checksum covers the four type letters and the
// data, which is why these two are joined in one string before the CRC is taken.
void png_chunk(std::string& out, const char* type, const std::string& data) {
    put_be32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put_be32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
}

TextRun run(std::string text, float size, bool bold = false) {
    TextRun r;
    r.text = std::move(text);
    r.font.size = size;
    r.font.bold = bold;
    return r;
}

}  // namespace

std::string sample_png() {
    std::string raw;
    for (int y = 0; y < 4; ++y) {
        raw += '\0';  // no filter
        for (int x = 0; x < 4; ++x) raw += (x + y) % 2 ? std::string("\x44\x72\xC4", 3) : std::string("\xED\x7D\x31", 3);
    }
    // The packed size is unknown beforehand, so the buffer gets zlib's upper bound for the 52 raw
    // bytes (4 rows of 1 filter byte and 12 colour bytes). The call overwrites size with the real
    // length, and the resize below cuts the spare zeros off.
    uLongf size = compressBound(uLong(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    packed.resize(size);
    std::string ihdr;
    put_be32(ihdr, 4);
    put_be32(ihdr, 4);
    // The length 5 is given because the text holds zero bytes, at which a plain C string would
    // end. With width and height the header comes to the 13 bytes PNG asks for.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
    std::string png("\x89PNG\r\n\x1a\n", 8);
    png_chunk(png, "IHDR", ihdr);
    png_chunk(png, "IDAT", packed);
    png_chunk(png, "IEND", "");
    return png;
}

PresentationPtr add_sample_deck(SimApp& app) {
    PresentationPtr p = app.add_presentation();
    p->tags.add("KGDECK", "sample <deck> & \"friends\"");
    Slide& one = *app.add_slide(*p, 1);
    one.tags.add("KGSLIDE", "first");

    ShapePtr title = app.add_shape(one, msoAutoShape, 40, 30, 400, 80);
    title->name = "Title box";
    title->auto_shape_type = msoShapeRoundedRectangle;
    title->adjustments = {0.25f};
    title->fill.type = msoFillGradient;
    // The number holds blue, green and red from high to low, so 0x00C47244 is red 44, green 72,
    // blue C4. The second value is a theme colour number, with 0 for a plain colour.
    title->fill.fore = ColorValue{0x00C47244, 5};
    title->fill.back = ColorValue{0x00F0D9BD, 0};
    title->fill.gradient_angle = 90;
    title->line.visible = false;
    title->text->runs = {run("Korvagraph", 32, true)};
    title->text->runs[0].font.color = ColorValue{0x00FFFFFF, 0};
    title->text->alignment = 2;
    title->text->vertical_anchor = 3;
    title->tags.add("KGNATIVE", "1");
    // The tab and the newline matter as much as the quotes: an XML parser turns them into spaces
    // inside an attribute unless they are written as character references.
    title->tags.add("KGNATIVEDOC", "{\"title\": \"<Sales & \\\"Costs\\\">\", \"note\": 'x'}\ttab\nline");

    ShapePtr oval = app.add_shape(one, msoAutoShape, 480, 40, 160, 100);
    oval->name = "Half-clear oval";
    oval->auto_shape_type = msoShapeOval;
    oval->rotation = 30;
    oval->fill.fore = ColorValue{0x0047AD70, 0};
    oval->fill.transparency = 0.5f;
    oval->line.fore = ColorValue{0x00000000, 0};
    oval->line.weight = 2.5f;
    oval->line.dash_style = 4;  // dash

    ShapePtr arrow = app.add_shape(one, msoLine, 700, 40, 200, 100);
    arrow->name = "Arrow";
    arrow->hflip = true;
    arrow->fill.visible = false;
    arrow->line.fore = ColorValue{0x000000C0, 0};
    arrow->line.weight = 3;
    arrow->line.begin_arrowhead = 5;  // diamond
    arrow->line.end_arrowhead = 2;    // triangle

    ShapePtr tri = app.add_shape(one, msoFreeform, 0, 0, 0, 0);
    tri->name = "Freeform triangle";
    tri->nodes = {{60, 460}, {200, 300}, {300, 480}, {60, 460}};
    // The frame is the box around the nodes and is set by hand: x runs from 60 to 300 and y from
    // 300 to 480, so the size is 240 by 180. Change the nodes and these four lines must follow.
    tri->left = 60;
    tri->top = 300;
    tri->width = 240;
    tri->height = 180;
    tri->auto_shape_type = msoShapeMixed;
    tri->fill.fore = ColorValue{0x0000C0FF, 8};
    tri->line.fore = ColorValue{0x00404040, 0};

    // A group: a box with two paragraphs and a line break, a text box with
    // mixed runs, and a group inside it. Its members and it carry tags
    // as a chart's shapes do, but not the storage marker: the group holds
    // no chart document, so the add-in's readers must not take it for a
    // chart (it would be listed as a damaged one).
    ShapePtr box = app.add_shape(one, msoAutoShape, 360, 200, 220, 120);
    box->name = "Two paragraphs";
    box->fill.fore = ColorValue{0x00E1E7E7, 4};
    // A carriage return at the end of a run closes the paragraph, and a vertical tab breaks the
    // line inside one. The shape reader builds its runs in the same form.
    box->text->runs = {run("First paragraph\r", 16), run("Second\vline", 14, true)};
    box->text->runs[1].font.italic = true;
    box->text->margin_left = 10;
    box->text->word_wrap = true;
    ShapePtr label = app.add_shape(one, msoTextBox, 360, 330, 220, 40);
    label->name = "Mixed runs";
    label->text->runs = {run("under ", 14), run("struck ", 14), run("coloured", 14)};
    label->text->runs[0].font.underline = true;
    label->text->runs[1].font.strike = true;
    label->text->runs[2].font.color = ColorValue{0x000000FF, 0};
    label->text->runs[2].font.name = "Liberation Serif";
    label->tags.add("KGNATIVEEL", "label");
    ShapePtr dot1 = app.add_shape(one, msoAutoShape, 600, 220, 40, 40);
    dot1->auto_shape_type = msoShapeOval;
    dot1->name = "Dot 1";
    ShapePtr dot2 = app.add_shape(one, msoAutoShape, 660, 280, 40, 40);
    dot2->auto_shape_type = msoShapeOval;
    dot2->name = "Dot 2";
    dot2->fill.fore = ColorValue{0x00317DED, 6};
    // The inner group has to be made first, since it is itself a member of the outer one.
    ShapePtr inner = app.group_shapes({dot1, dot2}, "Inner group");
    inner->tags.add("KGNATIVEID", "inner");
    ShapePtr outer = app.group_shapes({box, label, inner}, "Chart group");
    outer->tags.add("KGNATIVEID", "chart-1");

    ShapePtr hidden = app.add_shape(one, msoAutoShape, 760, 400, 100, 60);
    hidden->name = "Hidden note";
    hidden->visible = false;
    hidden->description = "Not shown: \"alt\" text <here>";

    ShapePtr pic = app.add_shape(one, msoPicture, 760, 200, 80, 80);
    pic->name = "Checkerboard";
    pic->picture_data = std::make_shared<const std::string>(sample_png());
    pic->picture_type = "image/png";
    pic->fill.visible = false;
    pic->line.visible = false;

    Slide& two = *app.add_slide(*p, 2);
    two.layout = 1;
    ShapePtr text = app.add_shape(two, msoTextBox, 100, 200, 760, 100);
    text->name = "Second slide text";
    text->text->runs = {run("A second slide", 40)};
    text->text->alignment = 2;
    return p;
}

}  // namespace kg::sim::ppt
