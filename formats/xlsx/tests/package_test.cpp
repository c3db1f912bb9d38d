/*
 * Exercises the package layer from both ends, mostly by building a zip in memory and opening it
 * again. Packages come from the package writer or straight from the zip writer, and some have
 * bytes altered afterwards to make headers lie. The cases cover part names, relationships and
 * their order, and the size bounds. Several also run the plain zip reader on the same bytes, to
 * show that its stricter default rules still hold there. Two last tests cover telling file kinds
 * apart and collecting import warnings.
 */
#include "formats/xlsx/package.h"

#include <gtest/gtest.h>

#include "formats/opc/zip.h"
#include "formats/xlsx/file_kind.h"

namespace kg::formats::xlsx {
namespace {

TEST(XlsxPackage, NormalizesPartNamesAndResolvesTargets) {
    EXPECT_EQ(normalize_part_name("/XL\\Workbook.XML"), "xl/workbook.xml");
    // Both leading slashes go, but the non-ASCII capital stays, as only ASCII letters are
    // lower-cased.
    EXPECT_EQ(normalize_part_name("//a/Ü.xml"), "a/Ü.xml");
    EXPECT_EQ(resolve_relationship_target("xl/workbook.xml", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
    EXPECT_EQ(resolve_relationship_target("xl/workbook.xml", "/xl/styles.xml"), "xl/styles.xml");
    EXPECT_EQ(resolve_relationship_target("xl/worksheets/sheet1.xml", "../drawings/d1.xml"), "xl/drawings/d1.xml");
    // The first ".." leaves "xl" and the other two have nothing left to climb, so the target ends
    // up at the root.
    EXPECT_EQ(resolve_relationship_target("xl/workbook.xml", "../../../x.xml"), "x.xml");
}

TEST(XlsxPackage, RelationshipsPartNames) {
    struct Case {
        std::string_view part, rels;
    };
    // "" and "/" both mean the package itself, and a leading slash on a part makes no difference
    // to the result.
    for (const Case& c : {Case{"", "_rels/.rels"}, Case{"/", "_rels/.rels"},
                          Case{"xl/workbook.xml", "xl/_rels/workbook.xml.rels"},
                          Case{"/xl/workbook.xml", "xl/_rels/workbook.xml.rels"},
                          Case{"xl/worksheets/sheet1.xml", "xl/worksheets/_rels/sheet1.xml.rels"},
                          Case{"book.xml", "_rels/book.xml.rels"}, Case{"/book.xml", "_rels/book.xml.rels"}}) {
        SCOPED_TRACE(c.part);
        EXPECT_EQ(relationships_part_for(c.part), c.rels);
    }
}

TEST(XlsxPackage, WritesContentTypesFirstAndRelationshipsByRank) {
    PackageWriter pw;
    pw.add_default("xml", "application/xml");
    // The sheet is added before the workbook on purpose, so the order checked below can only come
    // from ranking.
    pw.add_part("xl/worksheets/sheet1.xml", "ws", "<worksheet/>");
    pw.add_part("xl/workbook.xml", "wb", "<workbook/>");
    EXPECT_EQ(pw.add_relationship("xl/workbook.xml", "worksheet", "worksheets/sheet1.xml"), "rId1");
    EXPECT_EQ(pw.add_relationship("xl/workbook.xml", "styles", "styles.xml"), "rId2");
    // The empty source is the package, whose relationships become "_rels/.rels".
    pw.add_relationship("", "officeDocument", "xl/workbook.xml");
    auto bytes = pw.finish();
    ASSERT_TRUE(bytes);
    auto entries = opc::read_zip(*bytes);
    ASSERT_TRUE(entries);
    std::vector<std::string> names;
    for (const auto& e : *entries) names.push_back(e.name);
    // The workbook's relationships come right behind it although they are only written out by the
    // finish, and the sheet, added first, ends last.
    EXPECT_EQ(names, (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "xl/workbook.xml",
                                               "xl/_rels/workbook.xml.rels", "xl/worksheets/sheet1.xml"}));
    auto package = open_zip_package(*bytes);
    ASSERT_TRUE(package);
    auto rels = read_part_relationships(*package, "xl/workbook.xml");
    ASSERT_TRUE(rels);
    ASSERT_EQ(rels->size(), 2u);
    EXPECT_EQ(find_relationship(*rels, "styles")->target, "styles.xml");
    // The override "wb" wins over the "xml" default, and the lookup normalizes the name it is
    // given.
    EXPECT_EQ(read_content_types(*package).type_of("/XL/workbook.xml"), "wb");
}

// Relationships added to many sources in turn: each source numbers its own
// from rId1, and its relationships part goes in the order the source was
// first used, whichever sources came between.
TEST(XlsxPackage, NumbersEachSourcesRelationshipsApartAndKeepsFirstUse) {
    PackageWriter pw;
    std::vector<std::string> sources;
    // Names run from sheet300 down to sheet1, so sorting the sources by name would not give the
    // order of first use.
    for (int i = 0; i < 300; ++i) sources.push_back("xl/worksheets/sheet" + std::to_string(300 - i) + ".xml");
    // Rounds are the outer loop, so each call goes to another source than the one before. The
    // expected id is then simply the round: rId1 for all 300 sources, then rId2, then rId3.
    for (int round = 1; round <= 3; ++round)
        for (const std::string& source : sources)
            EXPECT_EQ(pw.add_relationship(source, "hyperlink", source + "#" + std::to_string(round), true),
                      "rId" + std::to_string(round));
    EXPECT_EQ(pw.relationships("xl/worksheets/sheet7.xml")->at(2).target, "xl/worksheets/sheet7.xml#3");
    // Asking about a source that was never used gives null and not an empty list.
    EXPECT_EQ(pw.relationships("xl/worksheets/sheet0.xml"), nullptr);
    auto bytes = pw.finish();
    ASSERT_TRUE(bytes);
    auto entries = opc::read_zip(*bytes);
    ASSERT_TRUE(entries);
    // No parts were added and the package has no relationships, which leaves one relationships
    // part per source plus the content types at index 0.
    ASSERT_EQ(entries->size(), sources.size() + 1);
    for (std::size_t i = 0; i < sources.size(); ++i)
        EXPECT_EQ((*entries)[i + 1].name, relationships_part_for(sources[i]));
}

TEST(XlsxPackage, LeavesOutBrokenRelationshipsAndReportsBadXml) {
    // rId1 has no Target and is dropped without harming rId2. The second part breaks off inside a
    // tag, which must not stop the package from opening: it is an error only when that part's
    // relationships are asked for.
    const std::vector<opc::ZipEntry> entries = {
        {"_rels/.rels",
         "<Relationships><Relationship Id=\"rId1\" Type=\"t/officeDocument\"/>"
         "<Relationship Id=\"rId2\" Type=\"t/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship"}};
    auto package = open_zip_package(*opc::write_zip(entries));
    ASSERT_TRUE(package);
    auto rels = read_part_relationships(*package, "");
    ASSERT_TRUE(rels);
    ASSERT_EQ(rels->size(), 1u);
    EXPECT_EQ(rels->front().id, "rId2");
    auto broken = read_part_relationships(*package, "xl/workbook.xml");
    ASSERT_FALSE(broken);
    EXPECT_EQ(broken.error().kind, FileErrorKind::Xml);
    // Finding the text at position 0 is a test of how the message starts; what the XML parser adds
    // after it is left open.
    EXPECT_EQ(fmt_open_error(broken.error()).rfind("the file contains invalid XML: xl/_rels/workbook.xml.rels", 0), 0u);
}

// The index answers as a walk of the list from its front: the first of a
// repeated id (and the repeat flagged), nothing for an id no entry has.
TEST(XlsxPackage, RelationshipIndexAnswersAsTheFirstOfAnId) {
    // The two rId1 entries have different targets, so the test can tell which one answered. An
    // empty id is an id like any other.
    const RelationshipList rels = {
        {"rId1", "t/image", "a.png"}, {"rId2", "t/image", "b.png"}, {"rId1", "t/image", "c.png"}, {"", "t/x", "d"}};
    const RelationshipIndex index(rels);
    const struct {
        const char* id;
        const char* target;  // none: not found
        bool repeated;
    } cases[] = {{"rId1", "a.png", true}, {"rId2", "b.png", false}, {"", "d", false}, {"rId3", nullptr, false},
                 {"RID1", nullptr, false}};
    for (const auto& c : cases) {
        const Relationship* found = index.find(c.id);
        // Compares pointers, not contents: the index has to hand out the list's own entry, so the
        // list must outlive the index.
        EXPECT_EQ(found, find_relationship_by_id(rels, c.id)) << c.id;
        if (c.target == nullptr) {
            EXPECT_EQ(found, nullptr) << c.id;
        } else {
            ASSERT_NE(found, nullptr) << c.id;
            EXPECT_EQ(found->target, c.target) << c.id;
        }
        EXPECT_EQ(index.repeated(c.id), c.repeated) << c.id;
    }
    // An index built from no list answers null as well.
    EXPECT_EQ(RelationshipIndex().find("rId1"), nullptr);
}

// Genuine sheets of repeated rows compress far past 100:1: the package's
// bounds are what its parts inflate to, each and in all.
TEST(XlsxPackage, BoundsWhatPartsInflateToNotTheirRatio) {
    // 20 MiB of zeros deflate to a tiny fraction of that, yet stay far below the 512 MiB a part
    // may have.
    const std::vector<opc::ZipEntry> entries = {{"xl/big.xml", std::string(std::size_t{20} << 20, '\0')}};
    auto bytes = opc::write_zip(entries);
    ASSERT_TRUE(bytes);
    auto package = open_zip_package(*bytes);
    ASSERT_TRUE(package) << package.error().cause;
    EXPECT_EQ(package->read_part("xl/big.xml")->value_or("").size(), std::size_t{20} << 20);
    EXPECT_FALSE(opc::read_zip(*bytes).ok());  // other packages keep the ratio rule

    // A part that says it inflates to 2 GiB is refused before anything is inflated.
    std::string claimed = *opc::write_zip({{"xl/small.xml", "x"}});
    // Byte 24 of a central directory entry starts its 32-bit inflated size, low byte first. The
    // bytes written make 0x7FFFFFFF, one short of 2 GiB, while the data itself stays one byte
    // long.
    const std::size_t central = claimed.find("PK\1\2");
    ASSERT_NE(central, std::string::npos);
    claimed.replace(central + 24, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    auto bomb = open_zip_package(claimed);
    ASSERT_FALSE(bomb);
    EXPECT_EQ(bomb.error().kind, FileErrorKind::TooLarge) << bomb.error().cause;

    // A part that inflates to less than it declares is damaged, not too
    // large, though its message speaks of inflating.
    std::string shrunk = *opc::write_zip({{"xl/part.xml", std::string(5000, 'a')}});
    // The inflated size stands at byte 22 of the local header and byte 24 of the central entry.
    // Both get 5001 (0x1389), so the headers agree with each other and only inflating the 5000
    // bytes shows the lie.
    for (const std::size_t at : {shrunk.find("PK\3\4") + 22, shrunk.find("PK\1\2") + 24})
        shrunk.replace(at, 4, std::string("\x89\x13\0\0", 4));  // 5001
    auto damaged = open_zip_package(shrunk);
    // Depending on the limits, the open may leave packed parts unchecked. The damage may show at
    // either step, but has to show at one of them.
    const std::optional<SpreadsheetFileError> error =
        damaged ? damaged->check_packed_parts() : std::optional<SpreadsheetFileError>(damaged.error());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->kind, FileErrorKind::Zip) << error->cause;
    EXPECT_NE(error->cause.find("inflates to fewer bytes"), std::string::npos) << error->cause;
}

// A workbook may hold more entries and larger parts than other packages
// (10,000 entries, 256 MiB an entry): up to 200,000 entries and 512 MiB a
// part. Each bound is met exactly and refused one past it, checked with the
// figures lowered so that the packages stay small.
TEST(XlsxPackage, OpensUpToItsEntryAndPartBoundsAndRefusesOnePast) {
    std::vector<opc::ZipEntry> many;
    // The loop includes 10,000 and so makes 10,001 entries, one more than other packages may have.
    for (int i = 0; i <= 10'000; ++i) many.push_back({"xl/p" + std::to_string(i) + ".xml", "<a/>"});
    auto bytes = opc::write_zip(many);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(opc::read_zip(*bytes).ok());  // past the other packages' entry bound
    auto opened = open_zip_package(*bytes);
    ASSERT_TRUE(opened) << opened.error().cause;
    EXPECT_EQ(opened->part_names().size(), many.size());
    // The lowered limits below test how bounds are applied; these two lines pin the real figures.
    EXPECT_EQ(spreadsheet_zip_limits().max_entries, 200'000u);
    EXPECT_EQ(spreadsheet_zip_limits().max_entry_bytes, std::uint64_t{512} << 20);

    // The first part carries all the bytes and the rest are empty, so entry count and part size
    // vary independently. At least one entry is needed.
    const auto package_of = [](std::size_t entries, std::size_t part_bytes) {
        std::vector<opc::ZipEntry> list;
        for (std::size_t i = 0; i < entries; ++i) list.push_back({"xl/p" + std::to_string(i) + ".xml", ""});
        list.front().data = std::string(part_bytes, 'x');
        return *opc::write_zip(list);
    };
    opc::ZipLimits lowered = spreadsheet_zip_limits();
    lowered.max_entries = 20;
    lowered.max_entry_bytes = 4096;
    // Twice the part bound, so a single part of 4097 bytes can fail only for its own size and not
    // for the total.
    lowered.max_total_bytes = 8192;
    struct Case {
        std::size_t entries, part_bytes;
        bool opens;
    };
    // The first case sits exactly on both bounds. The second is one entry over with a small part,
    // the third one byte over with few entries, so each refusal has a single cause.
    for (const Case& c : {Case{20, 4096, true}, Case{21, 10, false}, Case{5, 4097, false}}) {
        auto read = open_zip_package(package_of(c.entries, c.part_bytes), lowered);
        EXPECT_EQ(read.ok(), c.opens) << c.entries << " entries, " << c.part_bytes << " bytes";
        if (!read.ok()) {
            EXPECT_EQ(read.error().kind, FileErrorKind::TooLarge) << read.error().cause;
        }
    }
    // All parts together stay bounded, however small each is.
    std::vector<opc::ZipEntry> three(3, opc::ZipEntry{"", std::string(4000, 'y')});
    // Three parts of 4000 bytes each pass the 4096 bound and the entry bound, but their 12,000
    // bytes exceed the total of 8192.
    for (std::size_t i = 0; i < three.size(); ++i) three[i].name = "xl/t" + std::to_string(i) + ".xml";
    auto total = open_zip_package(*opc::write_zip(three), lowered);
    ASSERT_FALSE(total);
    EXPECT_EQ(total.error().kind, FileErrorKind::TooLarge);
}

// Part names compare ignoring case: of two entries that differ only in
// case the first answers; the same name twice is still refused.
TEST(XlsxPackage, TwoEntriesDifferingOnlyInCaseReadTheFirst) {
    auto twins = open_zip_package(*opc::write_zip({{"xl/styles.xml", "<first/>"}, {"xl/Styles.xml", "<second/>"}}));
    ASSERT_TRUE(twins) << twins.error().cause;
    // The name asked for matches neither spelling in the zip, so the answer comes from the
    // normalized index.
    EXPECT_EQ(twins->read_part("XL/STYLES.XML")->value_or(""), "<first/>");
    EXPECT_FALSE(opc::read_zip(*opc::write_zip({{"a.xml", "1"}, {"A.xml", "2"}})).ok());  // other packages refuse them
    std::string same = *opc::write_zip({{"a.xml", "1"}, {"b.xml", "2"}});
    // Renames the second entry in the finished bytes, wherever its name occurs. The new name is as
    // long as the old, so lengths and offsets in the headers still hold.
    for (std::size_t at = same.find("b.xml"); at != std::string::npos; at = same.find("b.xml", at + 1)) same[at] = 'a';
    EXPECT_FALSE(open_zip_package(same));
}

TEST(XlsxFileKind, SniffsByContent) {
    EXPECT_EQ(sniff_file_kind(""), FileKind::Unknown);
    EXPECT_EQ(sniff_file_kind("a"), FileKind::Text);
    EXPECT_EQ(sniff_file_kind("\xFF\xFE"), FileKind::Text);
    std::string text(4096, 'a');
    // Puts 204 control bytes at multiples of 20, the last at 4060, so position 4095 is still a
    // letter. The next step makes it 205 and the answer changes: in 4096 bytes the line falls
    // between the two, at about five percent.
    for (int i = 0; i < 204; ++i) text[static_cast<std::size_t>(i) * 20] = '\x01';
    EXPECT_EQ(sniff_file_kind(text), FileKind::Text);
    text[4095] = '\x01';
    EXPECT_EQ(sniff_file_kind(text), FileKind::Unknown);
    // The length is given because the literal holds a zero byte, which would otherwise end the
    // string after "ab".
    EXPECT_EQ(sniff_file_kind(std::string("ab\0c", 4)), FileKind::Unknown);
    EXPECT_EQ(sniff_file_kind(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)), FileKind::LegacyBinary);
    EXPECT_EQ(sniff_file_kind(*opc::write_zip({{"xl/workbook.xml", "<workbook/>"}})), FileKind::Xlsx);
    // The extension is matched ignoring case, and the folders before it do not matter.
    EXPECT_EQ(workbook_kind_from_extension("/a/b.XLTM"), WorkbookKind::MacroTemplate);
    EXPECT_EQ(workbook_content_type(WorkbookKind::MacroTemplate), "application/vnd.ms-excel.template.macroEnabled.main+xml");
    EXPECT_EQ(workbook_kind_from_extension("book.xlsx"), WorkbookKind::Workbook);
}

TEST(XlsxImportWarnings, DropsRepeatsAndKeepsAThousand) {
    ImportWarnings w;
    push_import_warning(w, "a");
    push_import_warning(w, "a");
    EXPECT_EQ(w.texts.size(), 1u);
    // With "a" already held, 2000 further distinct texts would make 2001; the list stops growing
    // at its limit instead.
    for (int i = 0; i < 2000; ++i) push_import_warning_owned(w, std::to_string(i));
    EXPECT_EQ(w.texts.size(), kMaxImportWarnings);
}

}  // namespace
}  // namespace kg::formats::xlsx
