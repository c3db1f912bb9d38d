// A deck written by LibreOffice Impress (scripts/gen-impress-deck.py) loads,
// saves and reloads with nothing lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "formats/opc/package.h"
#include "sim/ppt/pptx/pptx.h"

namespace kg::sim::ppt {
namespace {

using formats::opc::Package;

// Reads a deck that LibreOffice Impress wrote and checks it as loaded, after a save without edits,
// and after a save with edits. impress_deck gives the raw bytes, read_pptx turns them into a
// model, and model_json turns a model into JSON that can be compared as a whole. The two save
// tests also open the packages themselves, since equal models alone don't show that content
// outside the model was kept.
std::string impress_deck() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/impress_deck.pptx", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Dumps one presentation through a fresh app, so it is entry 0 whatever app it is in elsewhere.
// That app shares the pointer and takes no copy of the deck, while the JSON is a snapshot that
// later edits don't alter.
Json model_json(const PresentationPtr& p) {
    auto app = SimApp::create();
    app->presentations = {p};
    return app->dump()["presentations"][0];
}

TEST(PptxImpressDeck, LoadsWithWhatImpressWrote) {
    auto p = read_pptx(impress_deck());
    ASSERT_TRUE(p.ok()) << p.error().message;
    ASSERT_EQ((*p)->slides.size(), 2u);
    const auto& shapes = (*p)->slides[0]->shapes;
    ASSERT_EQ(shapes.size(), 6u);
    // 1/100 mm from Impress: 1000 is 360,000 EMU, 28.35 pt.
    EXPECT_EQ(shapes[0]->name, "Impress box");
    EXPECT_FLOAT_EQ(shapes[0]->left, 360000.0f / 12700.0f);
    // PowerPoint colours hold red in the low byte: this is red 0x44, green 0x72, blue 0xC4.
    EXPECT_EQ(shapes[0]->fill.fore.rgb, 0x00C47244);
    EXPECT_EQ(shapes[0]->text->text(), "Made by Impress\rSecond paragraph");
    EXPECT_EQ(shapes[1]->auto_shape_type, msoShapeOval);
    EXPECT_EQ(shapes[2]->type, msoLine);
    EXPECT_EQ(shapes[3]->type, msoFreeform);
    EXPECT_EQ(shapes[3]->nodes.size(), 4u);
    EXPECT_EQ(shapes[4]->type, msoGroup);
    ASSERT_EQ(shapes[4]->items.size(), 2u);
    EXPECT_EQ(shapes[4]->items[1]->name, "Group part B");
    EXPECT_EQ(shapes[5]->type, msoTextBox);
    // Impress turns 30 degrees counterclockwise: 330 clockwise.
    EXPECT_FLOAT_EQ((*p)->slides[1]->shapes[0]->rotation, 330.0f);
}

TEST(PptxImpressDeck, SavesAndReloadsWithNothingLost) {
    const std::string original = impress_deck();
    auto p = read_pptx(original);
    ASSERT_TRUE(p.ok()) << p.error().message;
    auto saved = write_pptx(**p);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    auto back = read_pptx(*saved);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(model_json(*back), model_json(*p));

    // Every part is still there: relationships parts with the same
    // relationships, the XML parts the model reads with the same tree, every
    // other part byte for byte.
    auto before = formats::opc::read_package(original);
    auto after = formats::opc::read_package(*saved);
    ASSERT_TRUE(before.ok() && after.ok());
    for (const auto& part : before->parts()) {
        SCOPED_TRACE(part.name);
        const auto* now = after->part(part.name);
        ASSERT_TRUE(now);
        EXPECT_EQ(now->content_type, part.content_type);
        // Equal bytes need no further check. A part that did change must be a relationships part
        // or parse as XML below, so a changed binary part fails the test.
        if (now->data == part.data) continue;
        if (part.content_type == formats::opc::kRelationshipsType) {
            const std::size_t at = part.name.rfind("/_rels/");
            // Takes the source part's name out of the relationships part's name; 7 is the length
            // of "/_rels/" and 5 that of ".rels". For "/ppt/slides/_rels/slide1.xml.rels", at is
            // 11 and the 10 characters from 18 give "slide1.xml", so source becomes
            // "/ppt/slides/slide1.xml". "/_rels/.rels" leaves file empty, and its source is the
            // package itself, "/".
            const std::string file = part.name.substr(at + 7, part.name.size() - at - 7 - 5);
            const std::string source = file.empty() ? "/" : part.name.substr(0, at + 1) + file;
            auto ra = before->relationships(source), rb = after->relationships(source);
            ASSERT_TRUE(ra.ok() && rb.ok());
            // The order of relationships carries no meaning, so both lists are sorted by id before
            // they are compared.
            auto sorted = [](std::vector<formats::opc::Relationship> v) {
                std::sort(v.begin(), v.end(), [](const auto& x, const auto& y) { return x.id < y.id; });
                return v;
            };
            EXPECT_EQ(sorted(*ra), sorted(*rb));
            continue;
        }
        auto a = formats::opc::parse_xml(part.data), b = formats::opc::parse_xml(now->data);
        ASSERT_TRUE(a.ok() && b.ok());
        EXPECT_TRUE(*a == *b);
    }
    // Each original part was found by name above, so an equal count means the save added none.
    EXPECT_EQ(after->parts().size(), before->parts().size());
}

TEST(PptxImpressDeck, AnEditKeepsTheRestOfTheSlide) {
    auto p = read_pptx(impress_deck());
    ASSERT_TRUE(p.ok());
    auto app = SimApp::create();
    app->presentations = {*p};
    Slide& one = *(*p)->slides[0];
    app->move_shape(*one.shapes[4], 100, 50);  // the group
    one.shapes[0]->text->runs[0].font.bold = true;
    one.shapes[0]->tags.add("KGNATIVE", "1");
    // Taken after the three edits but before the save, so the reloaded deck is held against the
    // model as it was edited.
    const Json expected = model_json(*p);
    auto saved = write_pptx(**p);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    auto back = read_pptx(*saved);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(model_json(*back), expected);
    // The oval's element, untouched, is as Impress wrote it.
    auto before = formats::opc::read_package(impress_deck());
    auto after = formats::opc::read_package(*saved);
    auto a = formats::opc::parse_xml(before->part("/ppt/slides/slide1.xml")->data);
    auto b = formats::opc::parse_xml(after->part("/ppt/slides/slide1.xml")->data);
    const auto* tree_a = a->child("p:cSld")->child("p:spTree");
    const auto* tree_b = b->child("p:cSld")->child("p:spTree");
    EXPECT_TRUE(*tree_a->elements()[3] == *tree_b->elements()[3]);  // nvGrpSpPr, grpSpPr, box, oval
}

}  // namespace
}  // namespace kg::sim::ppt
