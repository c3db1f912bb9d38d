/*
 * Reads packages from fixture files and from zips built in place, edits them, writes them and
 * reads them back. `read_package` answers with a `Package` or an error, and a refusal is
 * recognised by its code or by words of its message. Edits change the package in memory;
 * `write_package` then works out the content types from the parts as they stand at that moment.
 * Reading the result again puts it through the same checks as a file from elsewhere, so an edit
 * that leaves a broken package shows up there.
 */
#include "formats/opc/package.h"

#include <gtest/gtest.h>

#include "formats/opc/tests/fixture.h"

namespace kg::formats::opc {
namespace {

using testing::read_fixture;

TEST(Package, ReadsPartsTypesAndRelationships) {
    const auto pkg = read_package(read_fixture("good.pptx"));
    ASSERT_TRUE(pkg) << pkg.error().message;
    // Look-ups ignore ASCII letter case, because the index is keyed by the lower-cased name.
    const Part* slide = pkg->part("/PPT/slides/slide1.xml");
    ASSERT_NE(slide, nullptr);
    EXPECT_EQ(slide->content_type, "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
    EXPECT_EQ(pkg->part("/ppt/custom/blob.bin")->content_type, "application/octet-stream");

    const auto root = pkg->relationships("/");
    ASSERT_TRUE(root);
    ASSERT_EQ(root->size(), 2u);
    // The target stays as the file wrote it, relative to its source; `resolve_target` turns it
    // into a part name, as shown below for the slide.
    EXPECT_EQ((*root)[0], (Relationship{"rId1", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument",
                                        "ppt/presentation.xml", false}));
    EXPECT_TRUE((*root)[1].external);
    const auto rels = pkg->relationships("/ppt/presentation.xml");
    ASSERT_TRUE(rels);
    EXPECT_EQ(resolve_target("/ppt/presentation.xml", (*rels)[0].target), "/ppt/slides/slide1.xml");
}

TEST(Package, SavesDeterministicallyAndKeepsEveryPartByteForByte) {
    const auto pkg = read_package(read_fixture("good.pptx"));
    ASSERT_TRUE(pkg);
    const auto saved = write_package(*pkg);
    ASSERT_TRUE(saved) << saved.error().message;
    // Two writes of one package must agree byte for byte, so nothing in the output may depend on
    // the time or on an unstable order.
    EXPECT_EQ(*write_package(*pkg), *saved);
    const auto again = read_package(*saved);
    ASSERT_TRUE(again) << again.error().message;
    // Equal lists mean the same parts in the same order, not just the same set.
    EXPECT_EQ(again->parts(), pkg->parts());
    EXPECT_EQ(*write_package(*again), *saved);
}

TEST(Package, EditsPartsAndRelationships) {
    auto pkg = read_package(read_fixture("good.pptx"));
    ASSERT_TRUE(pkg);
    // The extension xml does not get a new default on writing, so a type that differs from the
    // default for xml travels as an override of this one part.
    pkg->put_part({"/ppt/slides/slide2.xml", "application/vnd.openxmlformats-officedocument.presentationml.slide+xml",
                   "<p:sld xmlns:p=\"urn:p\"/>"});
    // `set_relationships` replaces the source's whole relationships part. An addition therefore
    // starts from a copy of the list already there; passing the new entry alone would drop the
    // others.
    auto rels = *pkg->relationships("/ppt/presentation.xml");
    rels.push_back({"rId3", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide",
                    "slides/slide2.xml", false});
    pkg->set_relationships("/ppt/presentation.xml", rels);
    // Part and relationship must both be in place by now: a relationship to a part that is not in
    // the package makes the read refuse it.
    const auto reread = read_package(*write_package(*pkg));
    ASSERT_TRUE(reread) << reread.error().message;
    EXPECT_EQ(reread->relationships("/ppt/presentation.xml")->size(), 2u);
    EXPECT_EQ(reread->part("/ppt/slides/slide2.xml")->content_type,
              "application/vnd.openxmlformats-officedocument.presentationml.slide+xml");
}

// Replacing keeps a part in its place, removing closes the gap, and every
// look-up after either still finds the right part, in any letter case.
TEST(Package, LooksUpPartsAfterEveryReplaceAndRemove) {
    Package pkg;
    // Positions 0 to 4, each part holding its own name as data, so a look-up that lands on a wrong
    // position shows in the data.
    for (const char* name : {"/a.xml", "/B.xml", "/c.xml", "/d.xml", "/e.xml"}) pkg.put_part({name, "t", name});
    // Lower-cased this is the key of /B.xml, so position 1 is overwritten, spelling of the name
    // included, and nothing is appended.
    pkg.put_part({"/b.XML", "t", "new b"});
    EXPECT_TRUE(pkg.remove_part("/A.xml"));
    EXPECT_FALSE(pkg.remove_part("/a.xml"));
    // The count is of parts removed, not of names given: the two spellings of /d.xml are one part
    // and /missing.xml matches none.
    EXPECT_EQ(pkg.remove_parts({"/D.xml", "/missing.xml", "/d.xml"}), 1u);
    std::vector<std::string> order;
    for (const Part& p : pkg.parts()) order.push_back(p.name);
    EXPECT_EQ(order, (std::vector<std::string>{"/b.XML", "/c.xml", "/e.xml"}));
    EXPECT_EQ(pkg.part("/B.xml")->data, "new b");
    EXPECT_EQ(pkg.part("/E.XML")->data, "/e.xml");
    EXPECT_EQ(pkg.part("/a.xml"), nullptr);
    EXPECT_EQ(pkg.part("/d.xml"), nullptr);
    // A name that was removed counts as new, so the part goes to the end and not to its old place.
    pkg.put_part({"/a.xml", "t", "back"});
    EXPECT_EQ(pkg.parts().back().data, "back");
    EXPECT_EQ(pkg.part("/c.xml")->data, "/c.xml");
}

TEST(Package, RefusesBrokenPackages) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"rels-outside.pptx", "relationship rId2 of /ppt/presentation.xml points outside the package"},
        {"rels-missing.pptx", "points to /ppt/slides/slide9.xml, which is not in the package"},
        {"rels-dupid.pptx", "repeats the Id rId2"},
        {"dotdot.zip", "is not a safe relative path"},
        {"bomb.zip", "zip bomb"},
        {"crc.zip", "fails its CRC check"},
    };
    // The code is the same for every cause; the cause is told by a part of the message, so the
    // wording around it may change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto pkg = read_package(read_fixture(c.file));
        ASSERT_FALSE(pkg);
        EXPECT_EQ(pkg.error().code, "bad_package");
        EXPECT_NE(pkg.error().message.find(c.message), std::string::npos) << pkg.error().message;
    }
}

// The caller may let a type of relationship point nowhere; another type
// that does still refuses the package.
TEST(Package, AMissingTargetOfATypeTheCallerAllowsReads) {
    const std::string slide = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
    PackageLimits limits;
    // The list holds full relationship type URIs, here the type of the relationship whose target
    // is missing.
    limits.may_point_nowhere = {slide};
    auto pkg = read_package(read_fixture("rels-missing.pptx"), limits);
    ASSERT_TRUE(pkg) << pkg.error().message;
    // Letting the relationship through does not invent its part: whoever follows it must expect a
    // null.
    EXPECT_EQ(pkg->part("/ppt/slides/slide9.xml"), nullptr);
    // The type in the fixture is a prefix of this one and is still refused, so types are compared
    // whole.
    limits.may_point_nowhere = {slide + "Layout"};
    EXPECT_FALSE(read_package(read_fixture("rels-missing.pptx"), limits));
    // Any type, when the caller says so: the relationship is listed.
    limits.may_point_nowhere.clear();
    // The list is empty here, so it is this flag alone that lets the package read.
    limits.any_may_point_nowhere = true;
    pkg = read_package(read_fixture("rels-missing.pptx"), limits);
    ASSERT_TRUE(pkg) << pkg.error().message;
    ASSERT_EQ(pkg->missing_targets().size(), 1u);
    EXPECT_EQ(pkg->missing_target_count(), 1u);
    const MissingTarget& missing = pkg->missing_targets()[0];
    EXPECT_EQ(missing.source, "/ppt/presentation.xml");
    EXPECT_EQ(missing.relationship.id, "rId2");
    EXPECT_EQ(missing.part, "/ppt/slides/slide9.xml");
}

// A package's content types as another program wrote them: saved unchanged
// they stay byte for byte; after edits each entry stays in its place, an
// override of a part gone goes, and a new part adds only what it needs.
TEST(Package, ContentTypesKeepTheEntriesTheyWereReadWith) {
    const std::string slide_type = "application/vnd.openxmlformats-officedocument.presentationml.slide+xml";
    // Defaults and overrides are mixed, one extension is in capitals, and the first override
    // spells its part otherwise than the zip entry does; sorting or normalising the entries would
    // change the bytes.
    const std::string types =
        "<?xml version=\"1.0\"?>\r\n<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Override PartName=\"/ppt/Slides/Slide1.xml\" ContentType=\"" + slide_type + "\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"JPG\" ContentType=\"image/jpeg\"/>"
        "<Override PartName=\"/ppt/slides/slide2.xml\" ContentType=\"" + slide_type + "\"/>"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "</Types>";
    auto pkg = read_package(*write_zip({{"[Content_Types].xml", types},
                                        {"ppt/slides/slide1.xml", "<a/>"},
                                        {"ppt/slides/slide2.xml", "<b/>"},
                                        {"ppt/other.xml", "<c/>"}}));
    ASSERT_TRUE(pkg) << pkg.error().message;
    // Writes the package and returns its content types entry; an empty string when there is none,
    // which then fails the comparison.
    auto types_of = [](const Package& p) {
        auto zip = write_package(p);
        EXPECT_TRUE(zip) << zip.error().message;
        const auto entries = read_zip(*zip);
        for (const ZipEntry& e : *entries)
            if (e.name == kContentTypesName) return e.data;
        return std::string();
    };
    // The entries come out equal to those read, so the stored text is written back as it was, with
    // its declaration and line break.
    EXPECT_EQ(types_of(*pkg), types);

    // One edit for each rule: the override of slide2 goes; slide3 needs an override, as the
    // default for xml gives another type; png has no default and gains one; jpg is already covered
    // by the entry JPG; slide1 keeps its override, which takes the new type.
    pkg->remove_part("/ppt/slides/slide2.xml");
    pkg->put_part({"/ppt/slides/slide3.xml", slide_type, "<d/>"});
    pkg->put_part({"/ppt/media/image1.png", "image/png", "png"});
    pkg->put_part({"/ppt/media/image2.jpg", "image/jpeg", "jpeg"});
    pkg->put_part({"/ppt/Slides/Slide1.xml", "application/x-changed", "<a/>"});
    // The additions follow the entries kept, in the order of the parts: slide3, then png. Since
    // something changed, the text is written anew, with the writer's own declaration.
    EXPECT_EQ(types_of(*pkg),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Override PartName=\"/ppt/Slides/Slide1.xml\" ContentType=\"application/x-changed\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Default Extension=\"JPG\" ContentType=\"image/jpeg\"/>"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Override PartName=\"/ppt/slides/slide3.xml\" ContentType=\"" + slide_type + "\"/>"
              "<Default Extension=\"png\" ContentType=\"image/png\"/></Types>");
}

// A hyperlink to a place inside the slide's own document names no part.
TEST(Package, FragmentTargetsAreNoMissingParts) {
    auto pkg = read_package(read_fixture("good.pptx"));
    ASSERT_TRUE(pkg) << pkg.error().message;
    auto rels = pkg->relationships("/ppt/slides/slide1.xml");
    ASSERT_TRUE(rels);
    // The relationship is not marked external, so without the rule for fragments its target would
    // be looked for among the parts.
    const Relationship note{"rId99", "http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink",
                            "#_ftn1", false};
    rels->push_back(note);
    pkg->set_relationships("/ppt/slides/slide1.xml", *rels);
    const auto saved = write_package(*pkg);
    ASSERT_TRUE(saved) << saved.error().message;
    const auto back = read_package(*saved);
    ASSERT_TRUE(back) << back.error().message;
    EXPECT_EQ(back->relationships("/ppt/slides/slide1.xml")->back(), note);
    EXPECT_TRUE(is_fragment_target("#_ftn1"));
    // A target with a path before the # still names a part.
    EXPECT_FALSE(is_fragment_target("slide2.xml#x"));
}

TEST(Package, NeedsContentTypesForEveryPart) {
    EXPECT_EQ(read_package(*write_zip({{"a.xml", "<a/>"}})).error().message, "the package has no [Content_Types].xml");
    const std::string types =
        "<Types xmlns=\"urn:t\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>";
    EXPECT_EQ(read_package(*write_zip({{"[Content_Types].xml", types}, {"a.bin", "1"}})).error().message,
              "part /a.bin has no content type");
    // The extension is matched without regard to case: XML takes the default given for xml.
    EXPECT_TRUE(read_package(*write_zip({{"[Content_Types].xml", types}, {"a.XML", "1"}})));
}

TEST(Package, DeepXmlInAPartIsRefusedWhenThePartIsRead) {
    const auto pkg = read_package(read_fixture("deep.pptx"));
    // Reading the package does not parse the slide, so the nesting comes to light only when a
    // caller parses the part's data, under the default depth limit.
    ASSERT_TRUE(pkg) << pkg.error().message;
    const auto slide = parse_xml(pkg->part("/ppt/slides/slide1.xml")->data);
    ASSERT_FALSE(slide);
    EXPECT_NE(slide.error().message.find("nested deeper than 256"), std::string::npos);
}

TEST(Package, TargetsResolveAgainstTheSourceFolder) {
    EXPECT_EQ(resolve_target("/", "ppt/presentation.xml"), "/ppt/presentation.xml");
    // One .. leads from /ppt/slides to /ppt, and %20 is decoded to a space.
    EXPECT_EQ(resolve_target("/ppt/slides/slide1.xml", "../media/image%201.png"), "/ppt/media/image 1.png");
    // A leading slash starts from the package root whatever the source is, and the fragment is
    // dropped.
    EXPECT_EQ(resolve_target("/ppt/slides/slide1.xml", "/ppt/theme/theme1.xml#x"), "/ppt/theme/theme1.xml");
    // The source lies two folders deep, so the third .. would leave the package and there is no
    // answer.
    EXPECT_EQ(resolve_target("/ppt/slides/slide1.xml", "../../../x.xml"), std::nullopt);
    EXPECT_EQ(relationships_part_name("/ppt/slides/slide1.xml"), "/ppt/slides/_rels/slide1.xml.rels");
    EXPECT_EQ(relationships_part_name("/"), "/_rels/.rels");
}

}  // namespace
}  // namespace kg::formats::opc
