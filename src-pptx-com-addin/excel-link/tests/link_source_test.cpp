/*
 * Checks how a linked chart finds its workbook and what state the link is then in. Files, open
 * workbooks and the range's fingerprint are all handed in, so cases on made-up paths need no disk.
 * The source is resolved first, then its fingerprint is held against the one in the link, and the
 * outcome becomes a label. The last test alone asks the real file system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "src-pptx-com-addin/excel-link/link_source.h"

namespace kg::addin::excel {
namespace {

// Files by path, each with the link ids its names hold.
struct FakeFiles {
    std::map<std::string, std::vector<std::string>> files;
    SourceProbe probe() const {
        // Both functions hold a pointer to this object, so a probe may be used only while its
        // FakeFiles lives.
        return {[this](const std::string& p) { return files.contains(p); },
                [this](const std::string& p, const std::string& id) {
                    auto it = files.find(p);
                    // A file that exists but lacks the id gives no here and yes above; telling a
                    // lost link from a missing file depends on that difference.
                    return it != files.end() && std::find(it->second.begin(), it->second.end(), id) != it->second.end();
                }};
    }
};

ExcelLink sales_link() {
    ExcelLink link = new_excel_link("kgx_1", "wb-1", "C:\\Data\\Sales.xlsx", "Q1", "$A$1:$C$3", LinkOrientation::Rows);
    link.relativePath = "..\\Data\\Sales.xlsx";
    link.fingerprint = "fnv64:0000000000000001";
    return link;
}

TEST(LinkSource, Resolution) {
    const ExcelLink link = sales_link();
    const std::optional<std::string> deck = "C:\\Decks\\Q1";
    FakeFiles none;
    FakeFiles stored{{{"C:\\Data\\Sales.xlsx", {"kgx_1"}}}};
    // Has the link's id and its workbook id under another path, as a saved copy would. The next
    // one holds the same link id but another workbook id.
    const OpenWorkbookInfo elsewhere{"D:\\Copy\\Sales.xlsx", {"kgx_1"}, "wb-1"};
    const OpenWorkbookInfo other_id{"D:\\Other.xlsx", {"kgx_1"}, "wb-2"};

    // Nothing is on disk, so only open workbooks are left. The one with wb-2 drops out because the
    // link says wb-1, which leaves a single match instead of several.
    auto moved = resolve_link_source(link, deck, {elsewhere, other_id}, none.probe());
    EXPECT_EQ(moved.kind, LinkSource::Kind::OpenWorkbook);
    EXPECT_TRUE(moved.moved);
    EXPECT_EQ(moved.name, "D:\\Copy\\Sales.xlsx");

    // A file at the stored path that holds the link wins over a copy open elsewhere.
    auto on_disk = resolve_link_source(link, deck, {elsewhere}, stored.probe());
    EXPECT_EQ(on_disk.kind, LinkSource::Kind::File);
    EXPECT_EQ(on_disk.found, FoundBy::Stored);

    // A workbook without an id is not ruled out by it, so two matches remain. None is picked; the
    // names are handed back.
    const OpenWorkbookInfo second{"E:\\Sales.xlsx", {"kgx_1"}, std::nullopt};
    auto several = resolve_link_source(link, deck, {elsewhere, second}, none.probe());
    EXPECT_EQ(several.kind, LinkSource::Kind::Several);
    EXPECT_EQ(several.names.size(), 2u);

    // The relative path ..\Data\Sales.xlsx, taken from C:\Decks\Q1, leads to
    // C:\Decks\Data\Sales.xlsx.
    FakeFiles relative{{{"C:\\Decks\\Data\\Sales.xlsx", {"kgx_1"}}}};
    auto rel = resolve_link_source(link, deck, {}, relative.probe());
    EXPECT_EQ(rel.kind, LinkSource::Kind::File);
    EXPECT_EQ(rel.found, FoundBy::Relative);
    EXPECT_EQ(rel.name, "C:\\Decks\\Data\\Sales.xlsx");

    FakeFiles beside{{{"C:\\Decks\\Q1\\Sales.xlsx", {"kgx_1"}}}};
    EXPECT_EQ(resolve_link_source(link, deck, {}, beside.probe()).found, FoundBy::NextToDeck);
    // Without a deck folder there is nothing to join the file name to, so the same file is not
    // found.
    EXPECT_EQ(resolve_link_source(link, std::nullopt, {}, beside.probe()).kind, LinkSource::Kind::NotFound);
}

TEST(LinkSource, StatusAndLabels) {
    const ExcelLink link = sales_link();
    FakeFiles stored{{{"C:\\Data\\Sales.xlsx", {"kgx_1"}}}};
    FakeFiles emptied{{{"C:\\Data\\Sales.xlsx", {}}}};
    FakeFiles none;
    const OpenWorkbookInfo copy{"D:\\Copy\\Sales.xlsx", {"kgx_1"}, std::nullopt};
    using Answer = std::variant<RangeFingerprint, std::monostate, LinkSourceError>;
    auto fingerprint = [](std::string f, std::vector<std::string> earlier = {}) {
        return [f, earlier](const LinkSource&) { return Answer(RangeFingerprint{f, earlier}); };
    };
    auto failing = [](LinkSourceError e) { return [e](const LinkSource&) { return Answer(e); }; };
    const std::optional<std::string> deck;

    // The open copy is reported even though the fingerprint matches: that question comes before
    // any comparison. Naming the copy's path in the fifth argument, as the next check does,
    // settles it and lets the comparison run.
    EXPECT_EQ(check_link_status(link, deck, {copy}, stored.probe(), {}, fingerprint(link.fingerprint)),
              (LinkStatus{LinkStatus::Kind::CopyOpen, "D:\\Copy\\Sales.xlsx"}));
    EXPECT_EQ(check_link_status(link, deck, {copy}, stored.probe(), {"D:\\Copy\\Sales.xlsx"}, fingerprint(link.fingerprint)).kind,
              LinkStatus::Kind::UpToDate);
    EXPECT_EQ(check_link_status(link, deck, {}, stored.probe(), {}, fingerprint("fnv64:2")).kind, LinkStatus::Kind::Changed);
    // A link stored by an earlier version, in the form it wrote for the same range.
    EXPECT_EQ(check_link_status(link, deck, {}, stored.probe(), {}, fingerprint("fnv64:2", {"fnv64:3", link.fingerprint})).kind,
              LinkStatus::Kind::UpToDate);
    // A link without a fingerprint has no earlier data to match, so it counts as changed and not
    // as up to date.
    ExcelLink never_taken = link;
    never_taken.fingerprint.clear();
    EXPECT_EQ(check_link_status(never_taken, deck, {}, stored.probe(), {}, fingerprint("fnv64:2", {""})).kind, LinkStatus::Kind::Changed);
    EXPECT_EQ(check_link_status(link, deck, {}, none.probe(), {}, fingerprint("x")), (LinkStatus{LinkStatus::Kind::Missing, "Sales.xlsx"}));
    // The file is there but no longer holds the id. This must not read as missing, since looking
    // for the file would not help.
    const LinkStatus lost = check_link_status(link, deck, {}, emptied.probe(), {}, fingerprint("x"));
    EXPECT_EQ(link_status_label(lost),
              "Sales.xlsx no longer holds this chart's link (it was removed in Excel, or this is another file) \u00b7 Relink\u2026");
    // The source is found here and the failure comes from reading its range, so the label speaks
    // of the range and not of the file.
    const LinkStatus deleted = check_link_status(link, deck, {}, stored.probe(), {}, failing({LinkSourceError::Kind::RangeDeleted, {}}));
    EXPECT_EQ(link_status_label(deleted), "The linked range in Sales.xlsx was deleted \u00b7 Relink\u2026");
    EXPECT_EQ(link_status_label({LinkStatus::Kind::Missing, "Sales.xlsx"}), "Can't find Sales.xlsx \u00b7 Relink\u2026");
    // The status keeps the whole path, while the label shows only the file name.
    EXPECT_EQ(link_status_label({LinkStatus::Kind::CopyOpen, "D:\\Copy\\Sales.xlsx"}),
              "A copy of the source is open: Sales.xlsx \u00b7 Update from it?");
    EXPECT_EQ(link_status_label({LinkStatus::Kind::Changed, {}}), "Update");
    // A link that is up to date has no label, so an empty text means that there is nothing to do.
    EXPECT_EQ(link_status_label({LinkStatus::Kind::UpToDate, {}}), "");
}

TEST(LinkSource, TheFileSystemProbeSkipsSharesAndDevices) {
    const SourceProbe probe = file_system_probe();
    EXPECT_FALSE(probe.file_exists("//server/share/Sales.xlsx"));
    // On Linux this path does exist; the answer is still no, because it names a device.
    EXPECT_FALSE(probe.file_exists("/dev/null"));
    EXPECT_FALSE(probe.file_holds_link("/dev/zero", "kgx_1"));
    EXPECT_FALSE(probe.file_exists("/"));  // a folder is no file
}

}  // namespace
}  // namespace kg::addin::excel
