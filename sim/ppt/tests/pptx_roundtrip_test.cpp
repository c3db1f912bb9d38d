// Presentations saved as .pptx and read back: the model survives, the bytes
// are the same for the same model, and what the model does not read is kept.
#include <gtest/gtest.h>

#include "formats/opc/package.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/sample_deck.h"
#include "sim/ppt/sim_object.h"

namespace kg::sim::ppt {
namespace {

using formats::opc::Package;

// The model of one presentation, without what a file does not hold.
Json model_of(SimApp& app, const PresentationPtr& p) {
    app.presentations = {p};
    app.active = 0;
    Json j = app.dump()["presentations"][0];
    for (const char* key : {"name", "path", "saved", "selection"}) j.erase(key);
    return j;
}

PresentationPtr reread(const std::string& bytes) {
    auto p = read_pptx(bytes);
    EXPECT_TRUE(p.ok()) << (p.ok() ? "" : p.error().message);
    return p.ok() ? *p : nullptr;
}

std::string part_text(const std::string& bytes, const std::string& name) {
    auto pkg = formats::opc::read_package(bytes);
    if (!pkg) return {};
    const auto* part = pkg->part(name);
    return part ? part->data : std::string();
}

// A deck of `slides` blank slides with `shapes` (slide XML) at the end of
// the shape tree of slide `slide`, read back.
PresentationPtr deck_with_shapes(SimApp& app, int slides, int slide, const std::string& shapes) {
    PresentationPtr p = app.add_presentation();
    for (int i = 1; i <= slides; ++i) app.add_slide(*p, i);
    auto pkg = formats::opc::read_package(*write_pptx(*p));
    if (!pkg.ok()) return nullptr;
    const auto* part = pkg->part("/ppt/slides/slide" + std::to_string(slide) + ".xml");
    if (!part) return nullptr;
    std::string xml = part->data;
    xml.insert(xml.find("</p:spTree>"), shapes);
    pkg->put_part({part->name, part->content_type, xml});
    return reread(*formats::opc::write_package(*pkg));
}

TEST(PptxRoundTrip, SampleDeckReadsBackAsTheSameModelAndTheSameBytes) {
    auto app = SimApp::create();
    PresentationPtr p = add_sample_deck(*app);
    auto first = write_pptx(*p);
    ASSERT_TRUE(first.ok()) << first.error().message;
    auto again = write_pptx(*p);
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(*first, *again);  // deterministic

    const Json before = model_of(*app, p);
    PresentationPtr read = reread(*first);
    ASSERT_TRUE(read);
    EXPECT_EQ(model_of(*app, read), before);

    // Saved again unchanged and read again: still the same model, and the
    // saved file of the read deck is itself stable.
    auto second = write_pptx(*read);
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(*write_pptx(*read), *second);
    PresentationPtr third = reread(*second);
    ASSERT_TRUE(third);
    EXPECT_EQ(model_of(*app, third), before);
}

TEST(PptxRoundTrip, NewPresentationsOfEachSizeRoundTrip) {
    for (std::size_t slides : {0u, 1u, 3u}) {
        SCOPED_TRACE(slides);
        auto app = SimApp::create();
        PresentationPtr p = app->add_presentation();
        for (std::size_t i = 1; i <= slides; ++i) app->add_slide(*p, i);
        p->slide_width = 720;
        p->slide_height = 405;
        const Json before = model_of(*app, p);
        PresentationPtr read = reread(*write_pptx(*p));
        ASSERT_TRUE(read);
        EXPECT_EQ(model_of(*app, read), before);
    }
}

TEST(PptxRoundTrip, TagsKeepEveryCharacter) {
    auto app = SimApp::create();
    PresentationPtr p = app->add_presentation();
    Slide& s = *app->add_slide(*p, 1);
    ShapePtr box = app->add_shape(s, msoAutoShape, 10, 10, 50, 50);
    const std::string nasty = std::string("<a href=\"x\">&amp;</a> 'q' \t\r\n _x0041_ \x01\x1f end ") + "\xC3\xA9\xE2\x82\xAC";
    box->tags.add("kgNativeDoc", nasty);
    box->text->runs[0].text = "ctl\x02 and _x0042_";
    box->name = "name\x03<&>";
    box->description = "descr\x04\"";
    PresentationPtr read = reread(*write_pptx(*p));
    ASSERT_TRUE(read);
    const Shape& back = *read->slides[0]->shapes[0];
    EXPECT_EQ(back.text->runs[0].text, "ctl\x02 and _x0042_");
    EXPECT_EQ(back.name, "name\x03<&>");
    EXPECT_EQ(back.description, "descr\x04\"");
    EXPECT_EQ(back.tags.get("KGNATIVEDOC"), nasty);
    EXPECT_EQ(back.tags.entries[0].first, "KGNATIVEDOC");
}

// Characters XML cannot hold (controls, U+FFFE, U+FFFF) go through the
// "_xHHHH_" escape wherever the writer writes text, font names included; a
// byte that is not UTF-8 is written as U+FFFD. The file always reads again.
TEST(PptxRoundTrip, TextXmlCannotHoldIsEscapedEverywhere) {
    auto app = SimApp::create();
    PresentationPtr p = app->add_presentation();
    p->theme.major_font = "Major\x05\xEF\xBF\xBF";
    Slide& s = *app->add_slide(*p, 1);
    s.name = "slide \xEF\xBF\xBE";
    ShapePtr box = app->add_shape(s, msoAutoShape, 10, 10, 50, 50);
    const std::string nonchars = "a\xEF\xBF\xBF b\xEF\xBF\xBE c\x01 _xFFFF_ \xEF\xBF\xBD";
    box->text->runs[0].text = nonchars;
    box->text->runs[0].font.name = "Arial\x01\xEF\xBF\xBF";
    box->tags.add("doc", nonchars);
    box->name = nonchars;
    ShapePtr broken = app->add_shape(s, msoAutoShape, 10, 70, 50, 50);
    broken->text->runs[0].text = "cut \xE2\x82 and \xFF";
    PresentationPtr read = reread(*write_pptx(*p));
    ASSERT_TRUE(read);
    const Shape& back = *read->slides[0]->shapes[0];
    EXPECT_EQ(back.text->runs[0].text, nonchars);
    EXPECT_EQ(back.text->runs[0].font.name, "Arial\x01\xEF\xBF\xBF");
    EXPECT_EQ(back.tags.get("DOC"), nonchars);
    EXPECT_EQ(back.name, nonchars);
    EXPECT_EQ(read->slides[0]->name, "slide \xEF\xBF\xBE");
    EXPECT_EQ(read->theme.major_font, "Major\x05\xEF\xBF\xBF");
    EXPECT_EQ(read->slides[0]->shapes[1]->text->runs[0].text, "cut \xEF\xBF\xBD\xEF\xBF\xBD and \xEF\xBF\xBD");
}

TEST(PptxRoundTrip, EditsAfterReadingAreSaved) {
    auto app = SimApp::create();
    PresentationPtr p = add_sample_deck(*app);
    PresentationPtr read = reread(*write_pptx(*p));
    ASSERT_TRUE(read);
    app->presentations = {read};
    Slide& one = *read->slides[0];
    // Move a member deep inside the groups, recolour and retext shapes, drop
    // a slide, add a shape and change a tag.
    ShapePtr chart = one.shapes[4];
    ASSERT_EQ(chart->name, "Chart group");
    ShapePtr inner = chart->items[2];
    app->move_shape(*inner->items[1], 30, -20);
    one.shapes[0]->fill.fore = ColorValue{0x00123456, 0};
    chart->items[0]->text->runs[0].text = "Changed\r";
    chart->tags.add("KGNATIVEID", "chart-2");
    read->slides.erase(read->slides.begin() + 1);
    app->add_shape(one, msoAutoShape, 1, 2, 3, 4)->name = "Added";
    read->theme.colors[9] = 0x00010203;  // accent 6, which no shape uses
    read->theme.major_font = "Liberation Serif";

    const Json expected = model_of(*app, read);
    auto bytes = write_pptx(*read);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    PresentationPtr back = reread(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(model_of(*app, back), expected);
    EXPECT_EQ(back->slides.size(), 1u);
    EXPECT_EQ(back->theme.major_font, "Liberation Serif");
    EXPECT_EQ(back->theme.colors[9], 0x00010203);
    // The dropped slide's part is gone.
    EXPECT_EQ(part_text(*bytes, "/ppt/slides/slide2.xml"), "");
}

// A hidden fill keeps its colour and transparency, a hidden line its
// weight, through the file; showing them again brings them back.
TEST(PptxRoundTrip, HiddenFillsAndLinesKeepTheirLooks) {
    auto app = SimApp::create();
    PresentationPtr p = app->add_presentation();
    Slide& slide = *app->add_slide(*p, 1);
    ShapePtr box = app->add_shape(slide, msoAutoShape, 10, 10, 100, 50);
    box->fill.fore = ColorValue{0x00B16300, 0};
    box->fill.transparency = 0.5f;
    box->fill.visible = false;
    box->line.weight = 3;
    box->line.visible = false;
    PresentationPtr back = reread(*write_pptx(*p));
    ASSERT_TRUE(back);
    const Shape& read = *back->slides[0]->shapes[0];
    EXPECT_FALSE(read.fill.visible);
    EXPECT_EQ(read.fill.fore.rgb, 0x00B16300);
    EXPECT_FLOAT_EQ(read.fill.transparency, 0.5f);
    EXPECT_FALSE(read.line.visible);
    EXPECT_FLOAT_EQ(read.line.weight, 3);

    // Shown again and saved: no hidden-fill extension is left behind.
    app->presentations = {back};
    back->slides[0]->shapes[0]->fill.visible = true;
    const std::string shown = part_text(*write_pptx(*back), "/ppt/slides/slide1.xml");
    EXPECT_EQ(shown.find("hiddenFill"), std::string::npos);
    EXPECT_EQ(shown.find("a:extLst"), std::string::npos);
    EXPECT_NE(shown.find("<a:alpha val=\"50000\"/>"), std::string::npos);
}

TEST(PptxRoundTrip, WhatTheModelDoesNotReadIsKept) {
    auto app = SimApp::create();
    PresentationPtr p = add_sample_deck(*app);
    auto pkg = formats::opc::read_package(*write_pptx(*p));
    ASSERT_TRUE(pkg.ok());
    // An unknown part related from the slide, an unknown element inside a
    // shape's properties, an unknown attribute, and a table the model does not read.
    const auto* slide = pkg->part("/ppt/slides/slide1.xml");
    ASSERT_TRUE(slide);
    std::string xml = slide->data;
    const std::string glow = "<a:effectLst><a:glow rad=\"63500\"><a:srgbClr val=\"FF0000\"/></a:glow></a:effectLst>";
    const std::size_t ln_end = xml.find("</a:ln>", xml.find("Half-clear oval"));
    ASSERT_NE(ln_end, std::string::npos);
    xml.insert(ln_end + 7, glow);
    const std::string frame =
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"90\" name=\"Table 1\"/><p:cNvGraphicFramePr/><p:nvPr/>"
        "</p:nvGraphicFramePr><p:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"12700\" cy=\"12700\"/></p:xfrm><a:graphic>"
        "<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl/></a:graphicData></a:graphic>"
        "</p:graphicFrame>";
    xml.insert(xml.find("</p:spTree>"), frame);
    xml.replace(xml.find("<p:cSld"), 7, "<p:cSld kgx=\"kept\"");
    pkg->put_part({"/ppt/slides/slide1.xml", slide->content_type, xml});
    pkg->put_part({"/ppt/notes/extra.bin", "application/octet-stream", std::string("\x00\x01kept", 6)});
    auto rels = pkg->relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(rels.ok());
    rels->push_back({"rId99", "http://example.com/extra", "../notes/extra.bin", false});
    pkg->set_relationships("/ppt/slides/slide1.xml", *rels);
    auto crafted = formats::opc::write_package(*pkg);
    ASSERT_TRUE(crafted.ok());

    PresentationPtr read = reread(*crafted);
    ASSERT_TRUE(read);
    Slide& one = *read->slides[0];
    ASSERT_EQ(one.shapes.back()->name, "Table 1");
    EXPECT_EQ(one.shapes.back()->type, 19);  // a table
    one.shapes[1]->rotation = 45;             // the oval changes; its glow stays
    app->move_shape(*one.shapes.back(), 10, 0);
    auto saved = write_pptx(*read);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    const std::string out = part_text(*saved, "/ppt/slides/slide1.xml");
    EXPECT_NE(out.find(glow), std::string::npos);
    EXPECT_NE(out.find("<a:tbl/>"), std::string::npos);
    EXPECT_NE(out.find("kgx=\"kept\""), std::string::npos);
    EXPECT_NE(out.find("rot=\"2700000\""), std::string::npos);
    EXPECT_NE(out.find("<a:off x=\"127000\" y=\"0\"/>"), std::string::npos);
    EXPECT_EQ(part_text(*saved, "/ppt/notes/extra.bin"), std::string("\x00\x01kept", 6));
    auto out_rels = formats::opc::read_package(*saved)->relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(out_rels.ok());
    bool extra = false;
    for (const auto& r : *out_rels) extra |= r.id == "rId99" && r.target == "../notes/extra.bin";
    EXPECT_TRUE(extra);
}

// Word-made decks link to notes inside the slide's own text ("#_ftn1").
TEST(PptxRoundTrip, AFragmentHyperlinkIsReadAndSavedAsWritten) {
    auto app = SimApp::create();
    PresentationPtr p = add_sample_deck(*app);
    auto pkg = formats::opc::read_package(*write_pptx(*p));
    ASSERT_TRUE(pkg.ok());
    auto rels = pkg->relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(rels.ok());
    rels->push_back({"rId98", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink", "#_ftn1",
                     false});
    pkg->set_relationships("/ppt/slides/slide1.xml", *rels);
    PresentationPtr read = reread(*formats::opc::write_package(*pkg));
    ASSERT_TRUE(read);
    read->slides[0]->shapes[1]->rotation = 45;
    auto saved = write_pptx(*read);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    auto out_rels = formats::opc::read_package(*saved)->relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(out_rels.ok());
    bool kept = false;
    for (const auto& r : *out_rels) kept |= r.id == "rId98" && r.target == "#_ftn1";
    EXPECT_TRUE(kept);
}

TEST(PptxRoundTrip, AScaledGroupFromAFileKeepsItsMembersInPlace) {
    // A group whose child space is half its frame (members' numbers are
    // doubled on the slide), holding a shape and a table frame.
    auto app = SimApp::create();
    const std::string group =
        "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"Scaled\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr><p:grpSpPr><a:xfrm>"
        "<a:off x=\"127000\" y=\"127000\"/><a:ext cx=\"2540000\" cy=\"1270000\"/><a:chOff x=\"0\" y=\"0\"/>"
        "<a:chExt cx=\"1270000\" cy=\"635000\"/></a:xfrm></p:grpSpPr>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"6\" name=\"Box\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"635000\" cy=\"635000\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:sp>"
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"7\" name=\"Table\"/><p:cNvGraphicFramePr/><p:nvPr/></p:nvGraphicFramePr>"
        "<p:xfrm><a:off x=\"635000\" y=\"0\"/><a:ext cx=\"635000\" cy=\"635000\"/></p:xfrm><a:graphic><a:graphicData "
        "uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl/></a:graphicData></a:graphic></p:graphicFrame></p:grpSp>";
    PresentationPtr read = deck_with_shapes(*app, 1, 1, group);
    ASSERT_TRUE(read);
    Shape& g = *read->slides[0]->shapes[0];
    ASSERT_EQ(g.items.size(), 2u);
    EXPECT_FLOAT_EQ(g.items[0]->width, 100);  // 50 pt in the child space, doubled
    EXPECT_FLOAT_EQ(g.items[1]->left, 110);   // 10 + 50 * 2
    app->presentations = {read};
    app->move_shape(*g.items[0], 0, 20);  // the group's frame grows: its child space is written anew
    const Json expected = model_of(*app, read);
    PresentationPtr back = reread(*write_pptx(*read));
    ASSERT_TRUE(back);
    EXPECT_EQ(model_of(*app, back), expected);
    EXPECT_FLOAT_EQ(back->slides[0]->shapes[0]->items[1]->left, 110);
}

// What diagram tools leave in a deck: a group whose child space is scaled
// against its frame, holding a diagram frame and a freeform with guides,
// connection sites and two contours. A save after an edit on another slide
// writes the group as it was read.
// Impress writes an empty descr on every shape and other programs a
// hidden="0": a shape whose name, description and visibility are as read
// keeps those attributes, on an untouched slide (so it stays byte for byte)
// and on one a chart was added to; a changed field is written.
TEST(PptxRoundTrip, AShapesNonVisualAttributesAsReadAreKept) {
    auto app = SimApp::create();
    const std::string cnv = "<p:cNvPr id=\"5\" name=\"Box\" descr=\"\" hidden=\"0\"/>";
    const std::string box = "<p:sp><p:nvSpPr>" + cnv +
                            "<p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm><a:off x=\"127000\" y=\"127000\"/>"
                            "<a:ext cx=\"1270000\" cy=\"635000\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/>"
                            "</a:prstGeom></p:spPr></p:sp>";
    PresentationPtr read = deck_with_shapes(*app, 2, 2, box);
    ASSERT_TRUE(read);
    app->presentations = {read};
    const std::string before = part_text(*write_pptx(*read), "/ppt/slides/slide2.xml");
    EXPECT_NE(before.find(cnv), std::string::npos) << before;

    app->add_shape(*read->slides[0], msoAutoShape, 10, 10, 100, 50);
    EXPECT_EQ(part_text(*write_pptx(*read), "/ppt/slides/slide2.xml"), before);
    app->add_shape(*read->slides[1], msoAutoShape, 200, 10, 100, 50);
    const std::string touched = part_text(*write_pptx(*read), "/ppt/slides/slide2.xml");
    EXPECT_NE(touched.find(box), std::string::npos) << touched;

    Shape& shape = *read->slides[1]->shapes[0];
    shape.description = "A box";
    shape.visible = false;
    const std::string edited = part_text(*write_pptx(*read), "/ppt/slides/slide2.xml");
    EXPECT_NE(edited.find("<p:cNvPr id=\"5\" name=\"Box\" descr=\"A box\" hidden=\"1\"/>"), std::string::npos)
        << edited;
}

TEST(PptxRoundTrip, AnUntouchedScaledGroupIsSavedAsItWasRead) {
    auto app = SimApp::create();
    const std::string group =
        "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"5\" name=\"Diagram group\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x=\"127000\" y=\"254000\"/><a:ext cx=\"3810000\" cy=\"1905000\"/>"
        "<a:chOff x=\"50800\" y=\"25400\"/><a:chExt cx=\"2540000\" cy=\"1016000\"/></a:xfrm></p:grpSpPr>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"6\" name=\"Callout\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr><a:xfrm>"
        "<a:off x=\"50800\" y=\"25400\"/><a:ext cx=\"1270000\" cy=\"508000\"/></a:xfrm><a:custGeom><a:avLst/>"
        "<a:gdLst><a:gd name=\"mid\" fmla=\"*/ w 1 2\"/></a:gdLst><a:ahLst/><a:cxnLst><a:cxn ang=\"0\"><a:pos x=\"mid\" "
        "y=\"0\"/></a:cxn></a:cxnLst><a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst><a:path w=\"100\" h=\"40\">"
        "<a:moveTo><a:pt x=\"0\" y=\"0\"/></a:moveTo><a:lnTo><a:pt x=\"100\" y=\"0\"/></a:lnTo><a:lnTo><a:pt x=\"50\" "
        "y=\"40\"/></a:lnTo><a:close/></a:path><a:path w=\"100\" h=\"40\"><a:moveTo><a:pt x=\"40\" y=\"10\"/></a:moveTo>"
        "<a:lnTo><a:pt x=\"60\" y=\"10\"/></a:lnTo></a:path></a:pathLst></a:custGeom></p:spPr></p:sp>"
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"7\" name=\"Diagram\"/><p:cNvGraphicFramePr/><p:nvPr/>"
        "</p:nvGraphicFramePr><p:xfrm><a:off x=\"1320800\" y=\"25400\"/><a:ext cx=\"1270000\" cy=\"1016000\"/></p:xfrm>"
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/diagram\"/></a:graphic>"
        "</p:graphicFrame><p:extLst><p:ext uri=\"{kg-group-ext}\"/></p:extLst></p:grpSp>";
    // The shape tree's own extension list after its members: it and the
    // group's are kept, each once, behind the members written from the model.
    const std::string tree_ext = "<p:extLst><p:ext uri=\"{kg-tree-ext}\"/></p:extLst>";
    PresentationPtr read = deck_with_shapes(*app, 2, 2, group + tree_ext);
    ASSERT_TRUE(read);
    const Shape& g = *read->slides[1]->shapes[0];
    ASSERT_EQ(g.items.size(), 2u);
    EXPECT_FLOAT_EQ(g.items[0]->left, 10);    // at the child space's origin: the group's left
    EXPECT_FLOAT_EQ(g.items[1]->width, 150);  // 100 pt in the child space, scaled by 1.5
    app->presentations = {read};
    app->add_shape(*read->slides[0], msoAutoShape, 10, 10, 100, 50);
    auto saved = write_pptx(*read);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    const std::string out = part_text(*saved, "/ppt/slides/slide2.xml");
    EXPECT_NE(out.find(group + tree_ext + "</p:spTree>"), std::string::npos) << out;
    EXPECT_EQ(out.find("{kg-group-ext}"), out.rfind("{kg-group-ext}")) << out;

    // Moving the diagram writes the group's child space anew; the freeform
    // keeps its guides, sites and both contours.
    app->move_shape(*read->slides[1]->shapes[0]->items[1], 0, 20);
    const std::string moved = part_text(*write_pptx(*read), "/ppt/slides/slide2.xml");
    const std::size_t geometry = group.find("<a:custGeom>");
    const std::string custom = group.substr(geometry, group.find("</a:custGeom>") - geometry);
    EXPECT_EQ(moved.find(group), std::string::npos);
    EXPECT_NE(moved.find(custom), std::string::npos) << moved;
}

}  // namespace
}  // namespace kg::sim::ppt

namespace kg::sim::ppt {
namespace {

// A deck with a table, a transition, a background, animations and notes.
PresentationPtr show_deck(SimApp& app) {
    PresentationPtr p = app.add_presentation();
    SlidePtr s1 = app.add_slide(*p, 1);
    SlidePtr s2 = app.add_slide(*p, 2);
    ShapePtr t = add_table_shape(app, *s1, 2, 3, 40, 60, 600, 80);
    t->table->cells[0]->text->runs[0].text = "Region";
    t->table->cells[4]->text->runs[0].text = "12\r13";
    t->table->cells[1]->fill.fore = ColorValue{0x0000C0FF, 0};
    t->table->cells[2]->fill.visible = false;
    t->table->spans[3] = TableCellSpan{1, 2, false, false};
    t->table->spans[4].h_merge = true;
    t->table->row_heights = {30, 50};
    t->table->last_col = true;
    s1->transition = SlideTransition{3849, 1.25f, false, true, 2.5f};
    s1->follow_master_background = false;
    background_shape(*s1)->fill.fore = ColorValue{0x00FAF3EE, 0};
    ShapePtr a = app.add_shape(*s2, msoTextBox, 10, 10, 200, 40);
    ShapePtr b = app.add_shape(*s2, msoAutoShape, 10, 100, 200, 40);
    s2->animations = {{a->id, 10, 1, 0.75f, 0}, {b->id, 2, 3, 0.5f, 0.25f}, {a->id, 53, 2, 1, 0}};
    s2->transition.entry_effect = 257;
    notes_body(*s2)->text->runs[0].text = "Say this\rthen that";
    return p;
}

TEST(PptxRoundTrip, TablesShowSettingsAndNotesReadBack) {
    auto app = SimApp::create();
    PresentationPtr p = show_deck(*app);
    auto bytes = write_pptx(*p);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    const Json before = model_of(*app, p);
    PresentationPtr read = reread(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(model_of(*app, read), before);
    auto again = write_pptx(*read);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ(*write_pptx(*read), *again);
    EXPECT_EQ(part_text(*again, "/ppt/slides/slide1.xml"), part_text(*bytes, "/ppt/slides/slide1.xml"));
    EXPECT_NE(part_text(*bytes, "/ppt/notesSlides/notesSlide1.xml").find("Say this"), std::string::npos);
    EXPECT_NE(part_text(*bytes, "/ppt/presentation.xml").find("p:notesMasterIdLst"), std::string::npos);

    // Edits after reading reach the file: a cell, the notes, the transition, the animations.
    read->slides[0]->shapes[0]->table->cells[0]->text->runs[0].text = "Area";
    read->slides[1]->notes->text->runs[0].text = "Only this";
    read->slides[1]->transition.entry_effect = 0;
    read->slides[1]->animations.pop_back();
    const Json edited = model_of(*app, read);
    auto third = write_pptx(*read);
    ASSERT_TRUE(third.ok()) << third.error().message;
    PresentationPtr back = reread(*third);
    ASSERT_TRUE(back);
    EXPECT_EQ(model_of(*app, back), edited);
    EXPECT_EQ(part_text(*third, "/ppt/notesSlides/notesSlide1.xml").find("Say this"), std::string::npos);
}

TEST(PptxRoundTrip, TitleOnlySlidesKeepTheirLayout) {
    auto app = SimApp::create();
    PresentationPtr p = app->add_presentation();
    app->add_slide(*p, 1)->layout = 11;
    auto bytes = write_pptx(*p);
    ASSERT_TRUE(bytes.ok());
    PresentationPtr read = reread(*bytes);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->slides[0]->layout, 11);
}

}  // namespace
}  // namespace kg::sim::ppt

namespace kg::sim::ppt {
namespace {

// A table from a file whose cells carry what the model does not read (a
// border): an edit of one cell's text keeps every cell's border.
TEST(PptxRoundTrip, AnEditedTableFromAFileKeepsItsCellsBorders) {
    auto app = SimApp::create();
    PresentationPtr p = app->add_presentation();
    SlidePtr s = app->add_slide(*p, 1);
    add_table_shape(*app, *s, 2, 2, 40, 60, 400, 80);
    auto bytes = write_pptx(*p);
    ASSERT_TRUE(bytes.ok());
    auto pkg = formats::opc::read_package(*bytes);
    ASSERT_TRUE(pkg.ok());
    const auto* part = pkg->part("/ppt/slides/slide1.xml");
    ASSERT_TRUE(part);
    std::string xml = part->data;
    const std::string border = "<a:lnL w=\"25400\"><a:solidFill><a:srgbClr val=\"FF0000\"/></a:solidFill></a:lnL>";
    std::size_t n = 0;
    for (std::size_t at = xml.find("<a:tcPr/>"); at != std::string::npos; at = xml.find("<a:tcPr/>", at), ++n)
        xml.replace(at, 9, "<a:tcPr>" + border + "</a:tcPr>");
    ASSERT_EQ(n, 4u);
    pkg->put_part({part->name, part->content_type, xml});
    auto patched = formats::opc::write_package(*pkg);
    ASSERT_TRUE(patched.ok());
    PresentationPtr read = reread(*patched);
    ASSERT_TRUE(read);
    read->slides[0]->shapes[0]->table->cells[3]->text->runs[0].text = "changed";
    read->slides[0]->shapes[0]->table->cells[2]->fill.fore = ColorValue{0x000000FF, 0};
    auto saved = write_pptx(*read);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    const std::string out = part_text(*saved, "/ppt/slides/slide1.xml");
    std::size_t borders = 0;
    for (std::size_t at = out.find("<a:lnL w=\"25400\">"); at != std::string::npos; at = out.find("<a:lnL w=\"25400\">", at + 1)) ++borders;
    EXPECT_EQ(borders, 4u);
    EXPECT_NE(out.find("changed"), std::string::npos);
    PresentationPtr back = reread(*saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->slides[0]->shapes[0]->table->cells[2]->fill.fore.rgb, 0x000000FF);
}

}  // namespace
}  // namespace kg::sim::ppt
