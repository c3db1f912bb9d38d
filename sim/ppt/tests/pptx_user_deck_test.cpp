// A deck as users have them (scripts/gen-user-deck.py, made by Impress:
// placeholders, a table, a group, a picture, notes, a hidden slide, a
// transition, a hyperlink, a chart of Impress's own and a custom show):
// slide edits leave what the user had on it where it was.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "formats/opc/package.h"
#include "sim/ppt/pptx/pptx.h"

namespace kg::sim::ppt {
namespace {

using formats::opc::Package;

std::string user_deck() {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/user_deck.pptx", std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

PresentationPtr open_user_deck(const std::shared_ptr<SimApp>& app) {
    auto p = read_pptx(user_deck());
    EXPECT_TRUE(p.ok()) << p.error().message;
    app->presentations = {*p};
    return *p;
}

Package saved(const Presentation& p) {
    auto bytes = write_pptx(p);
    EXPECT_TRUE(bytes.ok()) << bytes.error().message;
    auto pkg = formats::opc::read_package(*bytes);
    EXPECT_TRUE(pkg.ok());
    return std::move(*pkg);
}

// The slide parts a custom show lists, in its order.
std::vector<std::string> show_slides(const Package& pkg, const std::string& show) {
    auto tree = formats::opc::parse_xml(pkg.part("/ppt/presentation.xml")->data);
    auto rels = pkg.relationships("/ppt/presentation.xml");
    EXPECT_TRUE(tree.ok() && rels.ok());
    std::vector<std::string> parts;
    const auto* list = tree->child("p:custShowLst");
    if (!list) return parts;
    for (const auto* s : list->elements()) {
        if (s->attribute("name").value_or("") != show || !s->child("p:sldLst")) continue;
        for (const auto* e : s->child("p:sldLst")->elements()) {
            const std::string id(e->attribute("r:id").value_or(""));
            std::string target = "(no relationship " + id + ")";
            for (const auto& r : *rels)
                if (r.id == id) target = *formats::opc::resolve_target("/ppt/presentation.xml", r.target);
            parts.push_back(target);
        }
    }
    return parts;
}

TEST(PptxUserDeck, AnEditOnOneSlideLeavesEveryOtherPartByteForByte) {
    auto app = SimApp::create();
    auto p = open_user_deck(app);
    auto added = app->add_shape(*p->slides[1], msoShapeRectangle, 100, 100, 200, 100);
    added->tags.add("KGNATIVE", "1");
    const Package before = *formats::opc::read_package(user_deck());
    const Package after = saved(*p);
    for (const auto& part : before.parts()) {
        if (part.name == "/ppt/slides/slide2.xml" || part.name == "/ppt/slides/_rels/slide2.xml.rels" ||
            part.name == "/[Content_Types].xml")
            continue;
        SCOPED_TRACE(part.name);
        const auto* now = after.part(part.name);
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->data == part.data);
    }
}

TEST(PptxUserDeck, CustomShowsFollowTheirSlidesThroughAddsAndDeletes) {
    auto app = SimApp::create();
    auto p = open_user_deck(app);
    ASSERT_EQ(p->slides.size(), 4u);
    ASSERT_EQ(show_slides(saved(*p), "Short version"),
              (std::vector<std::string>{"/ppt/slides/slide1.xml", "/ppt/slides/slide3.xml"}));

    // A slide added in front: the show still lists the title and the details
    // slides, not the new one.
    app->add_slide(*p, 1);
    EXPECT_EQ(show_slides(saved(*p), "Short version"),
              (std::vector<std::string>{"/ppt/slides/slide1.xml", "/ppt/slides/slide3.xml"}));

    // The title slide deleted: it leaves the show (its notes leave the file),
    // and neither the slide after it nor the new slide takes its place.
    p->slides.erase(p->slides.begin() + 1);
    app->add_slide(*p, 1);
    const Package after = saved(*p);
    EXPECT_EQ(show_slides(after, "Short version"), (std::vector<std::string>{"/ppt/slides/slide3.xml"}));
    EXPECT_FALSE(after.part("/ppt/notesSlides/notesSlide1.xml"));
    EXPECT_TRUE(after.part("/ppt/notesSlides/notesSlide2.xml"));
}

TEST(PptxUserDeck, ALinkToADeletedSlideGoesNowhere) {
    // The revenue slide's button jumps to the title slide; the title slide
    // is deleted. The button keeps its link element, with no relationship
    // id left pointing at a relationship the slide no longer has.
    Package pkg = *formats::opc::read_package(user_deck());
    const std::string slide = "/ppt/slides/slide2.xml";
    std::string xml = pkg.part(slide)->data;
    const std::string button = "name=\"More button\"/>";
    ASSERT_NE(xml.find(button), std::string::npos);
    xml.replace(xml.find(button), button.size(),
                "name=\"More button\"><a:hlinkClick r:id=\"rId9\" action=\"ppaction://hlinksldjump\"/></p:cNvPr>");
    pkg.put_part({slide, pkg.part(slide)->content_type, xml});
    auto rels = *pkg.relationships(slide);
    rels.push_back({"rId9", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide", "slide1.xml", false});
    pkg.set_relationships(slide, rels);
    auto p = read_pptx(*formats::opc::write_package(pkg));
    ASSERT_TRUE(p.ok()) << p.error().message;
    (*p)->slides.erase((*p)->slides.begin());
    const Package after = saved(**p);
    const std::string now = after.part(slide)->data;
    EXPECT_NE(now.find("r:id=\"\" action=\"ppaction://hlinksldjump\""), std::string::npos) << now;
    const auto kept = after.relationships(slide);
    ASSERT_TRUE(kept.ok());
    for (const auto& r : *kept) EXPECT_NE(r.id, "rId9");
}

TEST(PptxUserDeck, NewNotesLeaveTheSlidesPartsAsTheyWere) {
    // The details slide has a table, a group and a picture and no notes:
    // its first notes add a relationship, and the picture keeps its own id,
    // so the slide's part stays byte for byte.
    auto app = SimApp::create();
    auto p = open_user_deck(app);
    Slide& details = *p->slides[2];
    ASSERT_EQ(notes_text(details), "");
    notes_body(details)->text = TextFrameData{};
    notes_body(details)->text->runs.push_back({"Fresh notes", {}});
    const Package before = *formats::opc::read_package(user_deck());
    const Package after = saved(*p);
    const auto* slide = after.part("/ppt/slides/slide3.xml");
    ASSERT_TRUE(slide);
    EXPECT_TRUE(slide->data == before.part("/ppt/slides/slide3.xml")->data);
    auto rels = after.relationships("/ppt/slides/slide3.xml");
    ASSERT_TRUE(rels.ok());
    bool notes = false;
    for (const auto& r : *rels) notes = notes || r.target.find("notesSlide") != std::string::npos;
    EXPECT_TRUE(notes);
}

}  // namespace
}  // namespace kg::sim::ppt
