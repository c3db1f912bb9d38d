// A deck as users have them (scripts/gen-user-deck.py, made by Impress:
// placeholders, a table, a group, a picture, notes, a hidden slide, a
// transition, a hyperlink, a chart of Impress's own and a custom show):
// slide edits leave what the user had on it where it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "formats/opc/package.h"
#include "formats/opc/zip.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/sample_deck.h"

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

// A package as the deck's reader takes it: relationships may point to parts it lacks.
Result<Package> read_deck_package(std::string_view bytes) {
    formats::opc::PackageLimits limits;
    limits.any_may_point_nowhere = true;
    return formats::opc::read_package(bytes, limits);
}

Package saved(const Presentation& p) {
    auto bytes = write_pptx(p);
    EXPECT_TRUE(bytes.ok()) << bytes.error().message;
    auto pkg = read_deck_package(*bytes);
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

// The relationship each r:id attribute of a slide names, as "type -> target".
std::vector<std::string> relationships_named(const Package& pkg, const std::string& slide) {
    auto rels = pkg.relationships(slide);
    auto tree = formats::opc::parse_xml(pkg.part(slide)->data);
    EXPECT_TRUE(rels.ok() && tree.ok());
    std::vector<std::string> named;
    std::vector<const formats::opc::XmlNode*> todo{&*tree};
    while (!todo.empty()) {
        const auto* x = todo.back();
        todo.pop_back();
        for (const auto& [key, value] : x->attributes) {
            if (key != "r:id" || x->name == "p:tags") continue;
            std::string said = value + " names nothing";
            for (const auto& r : *rels)
                if (r.id == value)
                    said = r.type.substr(r.type.rfind('/') + 1) + " -> " +
                           (r.external ? r.target : *formats::opc::resolve_target(slide, r.target));
            named.push_back(said);
        }
        for (const auto* c : x->elements()) todo.push_back(c);
    }
    std::sort(named.begin(), named.end());
    return named;
}

// Shapes pasted onto another slide name that slide's relationships: the
// revenue slide's linked text and the chart slide's Impress chart pasted on
// the details slide link as it did and chart with a copy of its chart part,
// from this deck or another.
TEST(PptxUserDeck, ShapesPastedOntoAnotherSlideKeepWhatTheirRelationshipsNamed) {
    for (const bool other_deck : {false, true}) {
        SCOPED_TRACE(other_deck ? "from another deck" : "from the same deck");
        auto app = SimApp::create();
        auto p = open_user_deck(app);
        auto from = other_deck ? *read_pptx(user_deck()) : p;
        std::vector<ShapePtr> copied;
        for (const auto& [slide, name] : {std::pair{1, "Source"}, std::pair{3, "Impress chart"}})
            for (const auto& sh : from->slides[std::size_t(slide)]->shapes)
                if (sh->name == name) copied.push_back(sh);
        ASSERT_EQ(copied.size(), 2u);
        app->copy_shapes(copied);
        app->paste_shapes(*p->slides[2]);
        const Package after = saved(*p);
        const std::vector<std::string> expected{"chart -> /ppt/charts/chart2.xml", "hyperlink -> https://example.com/report"};
        EXPECT_EQ(relationships_named(after, "/ppt/slides/slide3.xml"), expected);
        EXPECT_EQ(after.part("/ppt/slides/slide2.xml")->data, read_deck_package(user_deck())->part("/ppt/slides/slide2.xml")->data);
    }
}

// The sample deck's parts with `edit` applied to them, as a zip.
std::string edited_sample(const std::function<void(std::map<std::string, std::string>&)>& edit) {
    auto app = SimApp::create();
    auto entries = formats::opc::read_zip(*write_pptx(*add_sample_deck(*app)));
    EXPECT_TRUE(entries.ok());
    std::map<std::string, std::string> parts;
    for (auto& e : *entries) parts[e.name] = std::move(e.data);
    edit(parts);
    std::vector<formats::opc::ZipEntry> out;
    for (auto& [name, data] : parts) out.push_back({name, std::move(data)});
    return *formats::opc::write_zip(out);
}

void replace_once(std::string& text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

void expect_parts_kept(const Package& before, const Package& after, const std::set<std::string>& touched) {
    for (const auto& part : before.parts()) {
        if (touched.count(part.name)) continue;
        SCOPED_TRACE(part.name);
        const auto* now = after.part(part.name);
        ASSERT_TRUE(now);
        EXPECT_TRUE(now->data == part.data);
    }
}

const Shape* shape_tagged(const std::vector<ShapePtr>& shapes, const std::string& tag) {
    for (const auto& s : shapes) {
        if (!s->tags.get(tag).empty()) return s.get();
        if (const Shape* in = shape_tagged(s->items, tag)) return in;
    }
    return nullptr;
}

// Other programs leave decks with relationships to parts they do not hold
// (a layout, a shape's tags, custom XML, a notes slide): such a deck opens,
// each is named, and saving keeps them as they were, also on slides edited.
TEST(PptxUserDeck, RelationshipsToPartsTheDeckLacksAreNamedAndKept) {
    const std::string deck = edited_sample([](std::map<std::string, std::string>& parts) {
        std::string& rels = parts["ppt/slides/_rels/slide1.xml.rels"];
        replace_once(rels, "slideLayout3.xml", "slideLayout9.xml");
        replace_once(rels, "</Relationships>",
                     "<Relationship Id=\"rId40\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/customXml\" Target=\"../../customXml/item1.xml\"/></Relationships>");
        parts.erase("ppt/tags/tag3.xml");  // the label's tags
        replace_once(rels, "</Relationships>",
                     "<Relationship Id=\"rId9\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                     "relationships/notesSlide\" Target=\"../notesSlides/notesSlide4.xml\"/></Relationships>");
    });
    auto p = read_pptx(deck);
    ASSERT_TRUE(p.ok()) << p.error().message;
    auto said = [](const char* id, const char* source, const char* part) {
        return std::string("relationship ") + id + " of " + source + " points to " + part +
               ", which is not in the file; it is kept as it is";
    };
    const std::vector<std::string> lacking = {
        said("rId1", "/ppt/slides/slide1.xml", "/ppt/slideLayouts/slideLayout9.xml"),
        said("rId4", "/ppt/slides/slide1.xml", "/ppt/tags/tag3.xml"),
        said("rId40", "/ppt/slides/slide1.xml", "/customXml/item1.xml"),
        said("rId9", "/ppt/slides/slide1.xml", "/ppt/notesSlides/notesSlide4.xml"),
    };
    EXPECT_EQ((*p)->open_warnings, lacking);
    EXPECT_EQ(shape_tagged((*p)->slides[0]->shapes, "KGNATIVEEL"), nullptr);  // read without its tags
    EXPECT_EQ(notes_text(*(*p)->slides[0]), "");

    const Package before = *read_deck_package(deck);
    expect_parts_kept(before, saved(**p), {"/[Content_Types].xml"});

    // Edited: a shape and notes on the slide. It keeps its lacking
    // relationships, every tags relationship as it was (the label's tags
    // reference too), and its notes take the place of the notes it lacked.
    auto app = SimApp::create();
    app->presentations = {*p};
    Slide& slide = *(*p)->slides[0];
    app->add_shape(slide, msoShapeRectangle, 10, 10, 50, 50);
    notes_body(slide)->text = TextFrameData{};
    notes_body(slide)->text->runs.push_back({"New notes", {}});
    const Package after = saved(**p);
    auto rels = after.relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(rels.ok());
    std::map<std::string, std::string> targets;
    std::vector<std::string> notes_parts;
    for (const auto& r : *rels) {
        targets[r.id] = r.target;
        if (r.type.ends_with("/notesSlide")) notes_parts.push_back(*formats::opc::resolve_target("/ppt/slides/slide1.xml", r.target));
    }
    const auto read = before.relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(read.ok());
    for (const auto& r : *read) {
        if (r.id == "rId9") continue;
        EXPECT_EQ(targets[r.id], r.target) << r.id;
    }
    EXPECT_NE(after.part("/ppt/slides/slide1.xml")->data.find("<p:tags r:id=\"rId4\"/>"), std::string::npos);
    ASSERT_EQ(notes_parts.size(), 1u);
    EXPECT_NE(after.part(notes_parts[0]), nullptr);
    auto again = read_pptx(*write_pptx(**p));
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ((*again)->open_warnings, std::vector<std::string>(lacking.begin(), lacking.end() - 1));
    EXPECT_EQ(notes_text(*(*again)->slides[0]), "New notes");
}

// Tags parts as another program named and wrote them: an owner whose tags
// did not change keeps its part, name, bytes and relationship, so that an
// edit on one slide leaves the others' parts byte for byte; an owner whose
// tags changed gets a part of a name the file did not have.
TEST(PptxUserDeck, UnchangedTagsKeepTheirPartsAndNames) {
    const std::string deck = edited_sample([](std::map<std::string, std::string>& parts) {
        parts["ppt/tags/tag17.xml"] = parts["ppt/tags/tag3.xml"];
        parts.erase("ppt/tags/tag3.xml");
        replace_once(parts["ppt/slides/_rels/slide1.xml.rels"], "../tags/tag3.xml", "/ppt/tags/tag17.xml");
        replace_once(parts["[Content_Types].xml"], "/ppt/tags/tag3.xml", "/ppt/tags/tag17.xml");
        for (auto& [name, data] : parts)
            if (name.starts_with("ppt/tags/")) {
                std::string spaced;
                for (char c : data) spaced += c == '/' && spaced.ends_with("\"") ? std::string(" /") : std::string(1, c);
                data = spaced;
            }
    });
    auto p = read_pptx(deck);
    ASSERT_TRUE(p.ok()) << p.error().message;
    auto app = SimApp::create();
    app->presentations = {*p};
    app->add_shape(*(*p)->slides[1], msoShapeRectangle, 10, 10, 50, 50)->tags.add("KGNATIVE", "1");
    const Package before = *formats::opc::read_package(deck);
    const Package after = saved(**p);
    expect_parts_kept(before, after, {"/ppt/slides/slide2.xml", "/ppt/slides/_rels/slide2.xml.rels"});

    // The title's document changes: its part goes, the others stay.
    Shape& title = const_cast<Shape&>(*shape_tagged((*p)->slides[0]->shapes, "KGNATIVEDOC"));
    title.tags.add("KGNATIVEDOC", "{}");
    const Package changed = saved(**p);
    std::set<std::string> touched = {"/[Content_Types].xml", "/ppt/slides/slide1.xml", "/ppt/slides/_rels/slide1.xml.rels",
                                     "/ppt/slides/slide2.xml", "/ppt/slides/_rels/slide2.xml.rels"};
    std::set<std::string> gone;
    for (const auto& part : before.parts())
        if (part.name.starts_with("/ppt/tags/") && part.data.find("KGNATIVEDOC") != std::string::npos) gone.insert(part.name);
    ASSERT_EQ(gone.size(), 1u);
    for (const auto& part : before.parts()) {
        if (gone.count(part.name)) {
            EXPECT_EQ(changed.part(part.name), nullptr);
        } else if (!touched.count(part.name)) {
            EXPECT_TRUE(changed.part(part.name) && changed.part(part.name)->data == part.data) << part.name;
        }
    }
    std::size_t written = 0;
    for (const auto& part : changed.parts())
        if (part.name.starts_with("/ppt/tags/") && !before.part(part.name))
            written += part.data.find("KGNATIVEDOC") != std::string::npos;
    EXPECT_EQ(written, 1u);
}


// The user deck with a workbook embedded in its chart, as PowerPoint's
// charts carry their data.
std::string deck_with_chart_workbook() {
    auto entries = formats::opc::read_zip(user_deck());
    EXPECT_TRUE(entries.ok());
    for (auto& e : *entries)
        if (e.name == "[Content_Types].xml")
            replace_once(e.data, "<Default Extension=\"png\"",
                         "<Default Extension=\"xlsx\" ContentType=\"application/"
                         "vnd.openxmlformats-officedocument.spreadsheetml.sheet\"/><Default Extension=\"png\"");
    entries->push_back({"ppt/charts/_rels/chart1.xml.rels",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<Relationships "
                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
                        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/package\" "
                        "Target=\"../embeddings/Microsoft_Excel_Worksheet1.xlsx\"/></Relationships>"});
    entries->push_back({"ppt/embeddings/Microsoft_Excel_Worksheet1.xlsx", "the chart's workbook"});
    return *formats::opc::write_zip(*entries);
}

// The part a chart part's one relationship names.
std::string chart_workbook(const Package& pkg, const std::string& chart) {
    auto rels = pkg.relationships(chart);
    if (!rels || rels->size() != 1) return "";
    return formats::opc::resolve_target(chart, (*rels)[0].target).value_or("");
}

// A pasted chart is a chart of its own, as PowerPoint copies it: a new chart
// part with the original's content and a copy of its embedded workbook,
// whether it lands on another slide, comes from another deck or lands
// beside the original; so is the chart of a duplicated slide.
TEST(PptxUserDeck, APastedChartHasAChartPartAndAWorkbookOfItsOwn) {
    const std::string deck = deck_with_chart_workbook();
    struct Case {
        const char* what;
        bool other_deck;
        std::optional<std::size_t> onto;  // slide index from 0 (the chart is on the fourth); none: its slide duplicated
    };
    for (const Case c : {Case{"onto another slide", false, 2}, Case{"from another deck", true, 2},
                         Case{"beside the original", false, 3}, Case{"its slide duplicated", false, std::nullopt}}) {
        SCOPED_TRACE(c.what);
        auto app = SimApp::create();
        auto p = *read_pptx(deck);
        app->presentations = {p};
        auto from = c.other_deck ? *read_pptx(deck) : p;
        if (c.onto) {
            std::vector<ShapePtr> chart;
            for (const auto& sh : from->slides[3]->shapes)
                if (sh->name == "Impress chart") chart.push_back(sh);
            ASSERT_EQ(chart.size(), 1u);
            app->copy_shapes(chart);
            app->paste_shapes(*p->slides[*c.onto]);
        } else {
            // As Slide.Duplicate makes the copy: a clone of the slide after it.
            SlidePtr copy = clone_presentation(*p)->slides[3];
            copy->presentation = p.get();
            copy->slide_id = p->next_slide_id++;
            p->slides.insert(p->slides.begin() + 4, copy);
        }
        const Package after = saved(*p);
        std::vector<std::string> charts;
        for (const auto& part : after.parts())
            if (part.content_type.ends_with("presentationml.slide+xml"))
                for (const std::string& named : relationships_named(after, part.name))
                    if (named.starts_with("chart")) charts.push_back(named);
        std::sort(charts.begin(), charts.end());
        EXPECT_EQ(charts, (std::vector<std::string>{"chart -> /ppt/charts/chart1.xml", "chart -> /ppt/charts/chart2.xml"}));
        const auto* original = after.part("/ppt/charts/chart1.xml");
        const auto* copy = after.part("/ppt/charts/chart2.xml");
        ASSERT_TRUE(original && copy);
        EXPECT_TRUE(copy->data == original->data);
        EXPECT_EQ(copy->content_type, original->content_type);
        EXPECT_EQ(chart_workbook(after, "/ppt/charts/chart1.xml"), "/ppt/embeddings/Microsoft_Excel_Worksheet1.xlsx");
        EXPECT_EQ(chart_workbook(after, "/ppt/charts/chart2.xml"), "/ppt/embeddings/Microsoft_Excel_Worksheet2.xlsx");
        const auto* workbook = after.part("/ppt/embeddings/Microsoft_Excel_Worksheet2.xlsx");
        ASSERT_TRUE(workbook);
        EXPECT_EQ(workbook->data, "the chart's workbook");
    }
}

}  // namespace
}  // namespace kg::sim::ppt
