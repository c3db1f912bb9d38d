// Damaged and hostile presentation files are refused with a message naming
// what is wrong; the reader's own bounds hold.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "base/test_files.h"
#include "formats/cfb/tests/compound_fixture.h"
#include "formats/opc/zip.h"
#include "formats/opc/package.h"
#include "formats/pptx/package_limits.h"
#include "sim/ppt/pptx/pptx.h"
#include "sim/ppt/pptx/sample_deck.h"

namespace kg::sim::ppt {
namespace {

std::string fixture_bytes(const std::string& relative) { return kg::test_files::data_file(relative); }

TEST(PptxHostile, CraftedFilesAreRefusedWithAClearMessage) {
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"../../../../formats/opc/tests/data/bomb.zip", "inflat"},
        {"../../../../formats/opc/tests/data/dotdot.zip", "../evil.xml"},
        {"../../../../formats/opc/tests/data/count.zip", "too small for its entry count"},
        {"../../../../formats/opc/tests/data/crc.zip", "CRC"},
        {"../../../../formats/opc/tests/data/deep.pptx", "deep"},
        {"../../../../formats/opc/tests/data/rels-outside.pptx", "points outside the package"},
        {"../../../../formats/opc/tests/data/rels-missing.pptx", "which is not in the package"},
        {"../../../../formats/opc/tests/data/rels-dupid.pptx", "repeats the Id rId2"},
        {"pptx_deep_groups.pptx", "groups nest deeper than 64 levels"},
        {"pptx_tags_missing.pptx", "refers to tags rId9 it has no relationship for"},
        {"pptx_slide_dupid.pptx", "the slide id 300 is repeated"},
        {"pptx_bad_size.pptx", "the slide size is missing or out of range"},
        // The fuzz target's hostile seeds: each bound over the whole deck.
        {"../../../../fuzz/tests/data/read_pptx/hostile-tags-shared.pptx", "tags of the presentation take more than"},
        {"../../../../fuzz/tests/data/read_pptx/hostile-tags-many.pptx", "tags of the presentation take more than"},
        {"../../../../fuzz/tests/data/read_pptx/hostile-zip-zeros.pptx", "inflates more than 100 times its size"},
        {"../../../../fuzz/tests/data/read_pptx/hostile-elements.pptx", "(the parts' elements in all)"},
        {"../../../../fuzz/tests/data/read_pptx/hostile-shape-id.pptx", "the shape id 9223372036854775807 is out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = fixture_bytes(c.file);
        ASSERT_FALSE(bytes.empty());
        auto p = read_pptx(bytes);
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error().code, "bad_presentation");
        EXPECT_NE(p.error().message.find(c.message), std::string::npos) << p.error().message;
    }
    EXPECT_FALSE(read_pptx("").ok());
    EXPECT_FALSE(read_pptx("PK\x03\x04 not a zip").ok());
}

TEST(PptxHostile, CountsAreBounded) {
    auto app = SimApp::create();
    const std::string deck = *write_pptx(*add_sample_deck(*app));
    struct Case {
        const char* name;
        void (*tighten)(PptxLimits&);
        const char* message;
    };
    const Case cases[] = {
        {"slides", [](PptxLimits& l) { l.max_slides = 1; }, "more than 1 slides"},
        {"shapes", [](PptxLimits& l) { l.shapes.max_shapes = 5; }, "more than 5 shapes"},
        {"nesting", [](PptxLimits& l) { l.shapes.max_group_depth = 1; }, "groups nest deeper than 1 levels"},
        {"tags", [](PptxLimits& l) { l.max_tags = 1; }, "more than 1 tags"},
        {"runs", [](PptxLimits& l) { l.shapes.max_runs = 2; }, "more than 2 runs"},
        {"nodes", [](PptxLimits& l) { l.shapes.max_nodes = 3; }, "more than 3 points"},
        {"entries", [](PptxLimits& l) { l.package.zip.max_entries = 10; }, "entries"},
        {"xml", [](PptxLimits& l) { l.package.xml.max_elements = 50; }, "elements"},
        // The message names the bound, not what was left of it.
        {"elements in all", [](PptxLimits& l) { l.max_elements = 400; }, "more than 400 elements (the parts' elements in all)"},
        {"relationships' elements in all", [](PptxLimits& l) { l.package.max_total_elements = 20; },
         "more than 20 elements (the parts' elements in all)"},
        {"tag bytes in all", [](PptxLimits& l) { l.max_total_tag_bytes = 100; }, "take more than 100 bytes in all"},
        {"inflated in all", [](PptxLimits& l) { l.package.zip.total_ratio_floor = 0, l.package.zip.max_ratio = 1; },
         "inflates more than 1 times its size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PptxLimits limits;
        c.tighten(limits);
        auto p = read_pptx(deck, limits);
        ASSERT_FALSE(p.ok());
        EXPECT_NE(p.error().message.find(c.message), std::string::npos) << p.error().message;
    }
    EXPECT_TRUE(read_pptx(deck).ok());
}

// A tags part that many shapes name is read once and each shape gets its
// tags (the hostile seed above, its tags part cut to two tags).
TEST(PptxHostile, ATagsPartNamedByManyShapesGivesEachItsTags) {
    auto pkg = formats::opc::read_package(fixture_bytes("../../../../fuzz/tests/data/read_pptx/hostile-tags-many.pptx"));
    ASSERT_TRUE(pkg.ok()) << pkg.error().message;
    const formats::opc::Part* tags = pkg->part("/ppt/tags/tag1.xml");
    ASSERT_TRUE(tags);
    pkg->put_part({tags->name, tags->content_type,
                   "<p:tagLst xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\">"
                   "<p:tag name=\"kgA\" val=\"1\"/><p:tag name=\"B_x0001_\" val=\"&#xA;\"/><p:tag name=\"KGa\" val=\"2\"/>"
                   "</p:tagLst>"});
    auto p = read_pptx(*formats::opc::write_package(*pkg));
    ASSERT_TRUE(p.ok()) << p.error().message;
    const auto& shapes = (*p)->slides[0]->shapes;
    ASSERT_EQ(shapes.size(), 100u);
    for (const auto& shape : {shapes.front(), shapes.back()}) {
        ASSERT_EQ(shape->tags.entries.size(), 2u);
        EXPECT_EQ(shape->tags.get("KGA"), "2");  // a repeated name keeps its place and takes the last value
        EXPECT_EQ(shape->tags.entries[1], (std::pair<std::string, std::string>{"B\x01", "\n"}));
    }
    // Saved, the shapes share one tags part again: the same tags cost one
    // zip entry, not one per shape.
    const auto bytes = write_pptx(**p);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    auto written = formats::opc::read_package(*bytes);
    ASSERT_TRUE(written.ok());
    std::size_t tag_parts = 0;
    for (const auto& part : written->parts()) tag_parts += part.name.starts_with("/ppt/tags/") ? 1 : 0;
    EXPECT_EQ(tag_parts, 1u);
    auto again = read_pptx(*bytes);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ((*again)->slides[0]->shapes[57]->tags.get("b\x01"), "\n");
}

std::size_t entries_of(const std::string& bytes) {
    formats::opc::PackageLimits counting;
    counting.zip.max_entries = 1u << 20;
    auto pkg = formats::opc::read_package(bytes, counting);
    return pkg.ok() ? pkg->parts().size() + 1 : 0;
}

// The writer never makes a deck its reader refuses: the largest deck an
// entry limit allows (a tags part per shape, each different) is written and
// read back; one shape more is refused before anything is saved.
TEST(PptxHostile, TheLargestDeckTheLimitsAllowIsWrittenAndReadBack) {
    auto app = SimApp::create();
    auto deck = app->add_presentation();
    Slide& slide = *app->add_slide(*deck, 1);
    const std::size_t fixed = entries_of(*write_pptx(*deck));
    ASSERT_GT(fixed, 1u);
    PptxLimits limits;
    limits.package.zip.max_entries = fixed + 40;
    const std::size_t limit = limits.package.zip.max_entries;
    for (std::size_t i = fixed; i < limit; ++i)
        app->add_shape(slide, msoAutoShape, 0, 0, 10, 10)->tags.add("KGNATIVEEL", "element-" + std::to_string(i));
    auto largest = write_pptx(*deck, limits);
    ASSERT_TRUE(largest.ok()) << largest.error().message;
    EXPECT_EQ(entries_of(*largest), limit);
    auto read = read_pptx(*largest, limits);
    ASSERT_TRUE(read.ok()) << read.error().message;
    EXPECT_EQ((*read)->slides[0]->shapes.size(), limit - fixed);

    app->add_shape(slide, msoAutoShape, 0, 0, 10, 10)->tags.add("KGNATIVEEL", "one more");
    auto refused = write_pptx(*deck, limits);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "the presentation would need " + std::to_string(limit + 1) + " parts, more than the " +
                                           std::to_string(limit) + " a presentation file may hold; it was not saved");
    EXPECT_TRUE(write_pptx(*deck).ok());
}

// A deck at the slide limit with a chart on every slide (the slide, its
// relationships and the chart group's own tags part: three entries a slide)
// is written and read back with the reader's own bounds; a slide more is
// refused before anything is saved.
TEST(PptxHostile, ADeckAtTheSlideLimitWithAChartOnEverySlideReadsBack) {
    auto app = SimApp::create();
    auto deck = app->add_presentation();
    for (std::size_t i = 1; i <= formats::pptx::kMaxSlides; ++i) {
        ShapePtr group = app->add_shape(*app->add_slide(*deck, i), msoAutoShape, 0, 0, 10, 10);
        group->tags.add("KGNATIVE", "1");
        group->tags.add("KGNATIVEID", "chart-" + std::to_string(i));
    }
    auto bytes = write_pptx(*deck);
    ASSERT_TRUE(bytes.ok()) << bytes.error().message;
    // The entry count of the zip's end record (no comment follows it; the
    // deck needs no zip64 records).
    const std::size_t end = bytes->size() - 22;
    ASSERT_EQ(bytes->substr(end, 4), "PK\x05\x06");
    const std::size_t entries = std::size_t(std::uint8_t((*bytes)[end + 10])) | std::size_t(std::uint8_t((*bytes)[end + 11])) << 8;
    EXPECT_GT(entries, 3 * formats::pptx::kMaxSlides);
    auto read = read_pptx(*bytes);
    ASSERT_TRUE(read.ok()) << read.error().message;
    ASSERT_EQ((*read)->slides.size(), formats::pptx::kMaxSlides);
    EXPECT_EQ((*read)->slides.back()->shapes[0]->tags.get("KGNATIVEID"), "chart-10000");

    app->add_slide(*deck, formats::pptx::kMaxSlides + 1);
    auto refused = write_pptx(*deck);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message,
              "the presentation has 10001 slides, more than the 10000 a presentation file may hold; it was not saved");
}

// Shape ids stay within the object model's 32-bit Long: a larger one is
// refused (above), and a slide whose ids reach the top gets free ones below.
TEST(PptxHostile, NewShapeIdsStayWithinTheirRange) {
    auto pkg = formats::opc::read_package(fixture_bytes("../../../../fuzz/tests/data/read_pptx/hostile-shape-id.pptx"));
    ASSERT_TRUE(pkg.ok()) << pkg.error().message;
    const formats::opc::Part slide = *pkg->part("/ppt/slides/slide1.xml");
    std::string xml = slide.data;
    const std::size_t at = xml.find("9223372036854775807");
    ASSERT_NE(at, std::string::npos);
    xml.replace(at, 19, "2147483647");
    pkg->put_part({slide.name, slide.content_type, xml});
    auto p = read_pptx(*formats::opc::write_package(*pkg));
    ASSERT_TRUE(p.ok()) << p.error().message;
    auto app = SimApp::create();
    app->presentations = {*p};
    Slide& s = *(*p)->slides[0];
    std::set<std::int64_t> ids = {kMaxShapeId};
    for (int i = 0; i < 3; ++i) {
        const ShapePtr added = app->add_shape(s, msoAutoShape, 0, 0, 10, 10);
        EXPECT_GT(added->id, 1) << "id 1 is the shape tree's";
        EXPECT_LE(added->id, kMaxShapeId);
        EXPECT_TRUE(ids.insert(added->id).second) << added->id;
    }
    // A group duplicated: the copy and its members each get an id of their own.
    const ShapePtr group = app->group_shapes({s.shapes[1], s.shapes[2]}, "");
    ASSERT_TRUE(group);
    ids.insert(group->id);
    const ShapePtr copy = app->duplicate_shape(group);
    for (const Shape* x : {copy.get(), copy->items[0].get(), copy->items[1].get()})
        EXPECT_TRUE(ids.insert(x->id).second) << x->id;
    auto again = read_pptx(*write_pptx(**p));
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ((*again)->slides[0]->shapes.size(), 4u);
}

TEST(PptxHostile, APackageWithoutMasterOrThemeStillReads) {
    // The package layer's own fixture: a slide of bare shapes, an unknown part.
    auto p = read_pptx(fixture_bytes("../../../../formats/opc/tests/data/good.pptx"));
    ASSERT_TRUE(p.ok()) << p.error().message;
    ASSERT_EQ((*p)->slides.size(), 1u);
    EXPECT_EQ((*p)->slides[0]->shapes[0]->text->text(), "Tom & Jerry <3");
    auto saved = write_pptx(**p);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    auto again = read_pptx(*saved);
    ASSERT_TRUE(again.ok()) << again.error().message;
    EXPECT_EQ((*again)->slides[0]->shapes[0]->text->text(), "Tom & Jerry <3");
}

// Slides damaged at random places (the package itself intact): the reader
// answers each with a model or an error, and a model it accepts saves to a
// file it reads again.
TEST(PptxHostile, MutatedSlidesNeverBreakTheReaderOrTheWriter) {
    auto app = SimApp::create();
    auto pkg = formats::opc::read_package(*write_pptx(*add_sample_deck(*app)));
    ASSERT_TRUE(pkg.ok());
    const formats::opc::Part slide = *pkg->part("/ppt/slides/slide1.xml");
    const std::string alphabet = "<>/=\"' :apr0123456789-xX_&;#";
    std::uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    int accepted = 0;
    for (int round = 0; round < 50; ++round) {
        std::string xml = slide.data;
        const int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits; ++e) xml[next() % xml.size()] = alphabet[next() % alphabet.size()];
        pkg->put_part({slide.name, slide.content_type, xml});
        auto p = read_pptx(*formats::opc::write_package(*pkg));
        if (!p.ok()) {
            EXPECT_EQ(p.error().code, "bad_presentation");
            continue;
        }
        ++accepted;
        auto saved = write_pptx(**p);
        ASSERT_TRUE(saved.ok()) << "round " << round << ": " << saved.error().message;
        auto again = read_pptx(*saved);
        ASSERT_TRUE(again.ok()) << "round " << round << ": " << again.error().message;
    }
    EXPECT_GT(accepted, 0);
}

// The sample deck with its picture's image gone: `drop` edits its parts.
std::string deck_without_image(void (*drop)(std::vector<formats::opc::ZipEntry>&)) {
    auto app = SimApp::create();
    auto parts = formats::opc::read_zip(*write_pptx(*add_sample_deck(*app)));
    EXPECT_TRUE(parts.ok());
    drop(*parts);
    return *formats::opc::write_zip(*parts);
}

std::string entry(const std::string& zip, const std::string& name) {
    auto parts = formats::opc::read_zip(zip);
    if (parts)
        for (const auto& e : *parts)
            if (e.name == name) return e.data;
    return "";
}

// A picture whose image the deck lacks (its part gone, or its relationship)
// does not keep the deck from opening: the picture is read without it, said
// in a warning, and saved as it was.
TEST(PptxHostile, APictureWithoutItsImageIsReadAndKept) {
    const std::string no_part = deck_without_image([](std::vector<formats::opc::ZipEntry>& parts) {
        std::erase_if(parts, [](const formats::opc::ZipEntry& e) { return e.name.starts_with("ppt/media/"); });
    });
    const std::string no_relationship = deck_without_image([](std::vector<formats::opc::ZipEntry>& parts) {
        for (auto& e : parts) {
            if (!e.name.starts_with("ppt/slides/_rels/")) continue;
            const auto at = e.data.find("relationships/image\"");
            if (at == std::string::npos) continue;
            const auto start = e.data.rfind("<Relationship ", at), end = e.data.find("/>", at) + 2;
            e.data.erase(start, end - start);
        }
    });
    const std::pair<const std::string&, const char*> cases[] = {
        {no_part, "its relationship rId6 points to /ppt/media/image1.png, which is not in the file"},
        {no_relationship, "the slide has no image relationship rId6"},
    };
    for (const auto& [deck, reason] : cases) {
        SCOPED_TRACE(reason);
        auto p = read_pptx(deck);
        ASSERT_TRUE(p.ok()) << p.error().message;
        ASSERT_EQ((*p)->open_warnings.size(), 1u);
        EXPECT_EQ((*p)->open_warnings[0],
                  std::string("/ppt/slides/slide1.xml: picture \"Checkerboard\" was read without its image: ") + reason);
        std::size_t pictures = 0;
        std::function<void(const Shape&)> count = [&](const Shape& s) {
            if (s.type == msoPicture) {
                ++pictures;
                EXPECT_EQ(s.picture_data, nullptr);
            }
            for (const auto& m : s.items) count(*m);
        };
        for (const auto& s : (*p)->slides[0]->shapes) count(*s);
        EXPECT_EQ(pictures, 1u);
        // Saved as it was: the picture names the image it named.
        auto saved = write_pptx(**p);
        ASSERT_TRUE(saved.ok()) << saved.error().message;
        const std::string slide = entry(*saved, "ppt/slides/slide1.xml");
        EXPECT_NE(slide.find("<p:pic>"), std::string::npos);
        EXPECT_NE(slide.find("r:embed=\"rId6\""), std::string::npos);
        auto again = read_pptx(*saved);
        ASSERT_TRUE(again.ok()) << again.error().message;
        EXPECT_EQ((*again)->open_warnings, (*p)->open_warnings);
    }
}

// Relationships to parts the deck lacks are each a warning up to a bound,
// the rest counted: a file of thousands of them opens with a short list.
TEST(PptxHostile, ManyRelationshipsToMissingPartsAreCountedNotListed) {
    auto app = SimApp::create();
    auto parts = formats::opc::read_zip(*write_pptx(*add_sample_deck(*app)));
    ASSERT_TRUE(parts.ok());
    for (auto& e : *parts) {
        if (e.name != "ppt/slides/_rels/slide1.xml.rels") continue;
        std::string extra;
        for (int i = 0; i < 5000; ++i)
            extra += "<Relationship Id=\"rIdx" + std::to_string(i) +
                     "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/customXml\" "
                     "Target=\"../../customXml/item" + std::to_string(i) + ".xml\"/>";
        e.data.insert(e.data.rfind("</Relationships>"), extra);
    }
    auto p = read_pptx(*formats::opc::write_zip(*parts));
    ASSERT_TRUE(p.ok()) << p.error().message;
    ASSERT_EQ((*p)->open_warnings.size(), 101u);
    EXPECT_EQ((*p)->open_warnings.front(),
              "relationship rIdx0 of /ppt/slides/slide1.xml points to /customXml/item0.xml, which is not in the file; it is kept as it is");
    EXPECT_EQ((*p)->open_warnings.back(), "4900 more relationships point to parts that are not in the file, kept as they are");
    auto saved = write_pptx(**p);
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_NE(entry(*saved, "ppt/slides/_rels/slide1.xml.rels").find("item4999.xml"), std::string::npos);
}

// A deck encrypted with a password is refused as such; a PowerPoint 97-2003
// file is named for what it is.
TEST(PptxHostile, CompoundFilesAreNamedForWhatTheyAre) {
    namespace cfb = kg::formats::cfb::testing;
    auto locked = read_pptx(cfb::compound({{"EncryptionInfo", std::string(64, '\x04')},
                                           {"EncryptedPackage", std::string(600, '\x5A')}}));
    ASSERT_FALSE(locked.ok());
    EXPECT_EQ(locked.error().code, "password_protected");
    EXPECT_EQ(locked.error().message, "the presentation is password-protected");
    auto old = read_pptx(cfb::compound({{"PowerPoint Document", std::string(600, '\x01')}}));
    ASSERT_FALSE(old.ok());
    EXPECT_EQ(old.error().code, "bad_presentation");
    EXPECT_NE(old.error().message.find("PowerPoint 97-2003"), std::string::npos) << old.error().message;
}

}  // namespace
}  // namespace kg::sim::ppt
