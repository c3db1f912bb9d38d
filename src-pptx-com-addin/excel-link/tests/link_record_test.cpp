/*
 * Checks the link record as plain data, with no deck and no workbook file. A link is built,
 * written as the origin of a chart's document, read back and at last replaced by the local origin.
 * The rest covers what the record is made of: ids, fingerprints, times, labels and the paths that
 * lead from a deck to its workbook.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "src-pptx-com-addin/excel-link/link_record.h"

namespace kg::addin::excel {
namespace {

Json doc_with_origin(const char* origin) { return Json{{"origin", Json::parse(origin)}}; }

TEST(ExcelLinkRecord, ReadsLinksAndRefusesOthers) {
    // The type must match in case, the link id must be a string and the document an object;
    // otherwise there is no link at all.
    EXPECT_FALSE(read_excel_link(doc_with_origin(R"({"type":"Excel","connection":{"linkId":"a"}})")));
    EXPECT_FALSE(read_excel_link(doc_with_origin(R"({"type":"excel","connection":{"linkId":5}})")));
    EXPECT_FALSE(read_excel_link(Json::array()));
    auto empty_id = read_excel_link(doc_with_origin(R"({"type":"excel","connection":{"linkId":""}})"));
    ASSERT_TRUE(empty_id);
    // The record names no defined name, so it is made from the prefix and the id, which here adds
    // nothing.
    EXPECT_EQ(empty_id->definedName, "_kgLink_");
    // Odd values outside the id don't void the link but fall back: "Columns" with a capital reads
    // as Rows, and the text "true" is no boolean and reads as false.
    auto odd = read_excel_link(doc_with_origin(
        R"({"type":"excel","connection":{"linkId":"k","orientation":"Columns","autoUpdate":"true","lastUpdated":"x"}})"));
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->orientation, LinkOrientation::Rows);
    EXPECT_FALSE(odd->autoUpdate);
    EXPECT_FALSE(odd->lastUpdated);
}

TEST(ExcelLinkRecord, WriteThenReadKeepsTheLink) {
    ExcelLink link = new_excel_link("kgx_0000000001", "wb", "C:\\Data\\Sales.xlsx", "Q1", "$B$2:$E$9",
                                    LinkOrientation::Columns);
    link.autoUpdate = true;
    link.fingerprint = "fnv64:0000000000000001";
    Json doc = {{"origin", write_excel_link_origin(link)}};
    EXPECT_EQ(doc["origin"]["name"], "Sales.xlsx");
    // The origin's own flag stays false although the link's is true. The link's value travels in
    // the connection, and the comparison of whole links below shows that it comes back.
    EXPECT_EQ(doc["origin"]["autoUpdate"], false);
    EXPECT_EQ(doc["origin"]["connection"]["version"], 1);
    EXPECT_TRUE(doc["origin"]["connection"]["relativePath"].is_null());
    EXPECT_TRUE(doc["origin"]["lastUpdated"].is_null());
    EXPECT_EQ(read_excel_link(doc), link);
    EXPECT_EQ(excel_link_label(link), "Sales.xlsx, Q1!B2:E9");
    // Empty parts leave their separators standing, and the dollar signs of the range are dropped.
    EXPECT_EQ(excel_link_label(new_excel_link("x", "", "", "", "$A$1", LinkOrientation::Rows)), ", !A1");
}

TEST(ExcelLinkRecord, UnlinkingPutsTheLocalOriginBack) {
    // Unlinking takes the series colours away with the origin, while title, which has nothing to
    // do with the link, stays.
    Json doc = {{"origin", {{"type", "excel"}}}, {"seriesDataColors", Json::array()}, {"title", 1}};
    reset_origin_to_local(doc);
    EXPECT_EQ(dump_compact(doc), R"({"origin":{"autoUpdate":false,"connection":{},"lastChecked":null,"lastUpdated":null,"name":"","type":"local-spreadsheet"},"title":1})");
    Json bare = Json::object();
    reset_origin_to_local(bare);
    EXPECT_EQ(bare["origin"]["type"], "local-spreadsheet");
}

bool lower_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Whether a text has a form: 'h' stands for a lowercase hexadecimal digit,
// 'v' for one of 8, 9, a and b, any other character for itself.
bool has_form(std::string_view text, std::string_view form) {
    // Must come first: the loop uses positions in text to index form.
    if (text.size() != form.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool ok = form[i] == 'h'   ? lower_hex(c)
                        : form[i] == 'v' ? (c == '8' || c == '9' || c == 'a' || c == 'b')
                                         : c == form[i];
        if (!ok) return false;
    }
    return true;
}

TEST(ExcelLinkRecord, IdsHaveTheirForms) {
    const std::string_view link_form = "kgx_hhhhhhhhhh";
    // The form of a random UUID: 4 is its version digit, and v the digit that holds its variant.
    const std::string_view uuid_form = "hhhhhhhh-hhhh-4hhh-vhhh-hhhhhhhhhhhh";
    std::string previous;
    for (int i = 0; i < 200; ++i) {
        const std::string id = new_link_id();
        EXPECT_TRUE(has_form(id, link_form)) << id;
        // Compares each id with the one just before it, not with all earlier ones.
        EXPECT_NE(id, previous);
        previous = id;
        const std::string wb = new_workbook_id();
        EXPECT_TRUE(has_form(wb, uuid_form)) << wb;
    }
}

TEST(ExcelLinkRecord, FingerprintAndTimeTexts) {
    // FNV-1a starts from this number, so a text without bytes gives it back unchanged.
    EXPECT_EQ(fnv64_fingerprint(""), "fnv64:cbf29ce484222325");
    EXPECT_EQ(fnv64_fingerprint("a"), "fnv64:af63dc4c8601ec8c");
    using std::chrono::seconds;
    using std::chrono::system_clock;
    // 2025 begins at 1735689600. The 5648700 seconds left are 65 days, which lead to 7 March, and
    // 32700 seconds, which are 9:05.
    EXPECT_EQ(update_time_text(system_clock::time_point(seconds(1741338300))), "2025-03-07T09:05:00Z");
    // Times before 1970 are held at its first second.
    EXPECT_EQ(update_time_text(system_clock::time_point(seconds(-5))), "1970-01-01T00:00:00Z");
}

TEST(ExcelLinkRecord, PathHelpers) {
    EXPECT_EQ(file_name_of_path("book.xlsx"), "book.xlsx");
    EXPECT_EQ(file_name_of_path("C:/a\\b/c.xlsx"), "c.xlsx");
    EXPECT_EQ(file_name_of_path("C:\\a\\"), "");
    struct Case { const char* base; const char* target; std::optional<std::string> want; };
    // The shared folders are dropped and each folder left in the base becomes "..": Decks is
    // shared, Q1 gives one step up. No path exists between two drives or from a base without a
    // root, and the drive letter is compared with its case.
    for (const Case& c : {Case{"C:\\Decks\\Q1", "C:\\Decks\\Data\\Sales.xlsx", "..\\Data\\Sales.xlsx"},
                          Case{"C:\\a\\b", "C:\\a\\b\\c.xlsx", "c.xlsx"},
                          Case{"C:\\a\\b", "D:\\c.xlsx", std::nullopt},
                          Case{"a\\b", "a\\b\\c.xlsx", std::nullopt},
                          Case{"C:\\a\\b", "c:\\a\\b\\c.xlsx", std::nullopt},
                          Case{"C:\\a\\b", "C:\\a\\b", ""},
                          Case{"/srv/decks", "/srv/data/s.xlsx", "..\\data\\s.xlsx"}})
        EXPECT_EQ(relative_path_between(c.base, c.target), c.want) << c.base << " " << c.target;
    // Three steps up from two folders stop at the drive's root instead of failing.
    EXPECT_EQ(resolve_relative_path("C:\\a\\b", "..\\..\\..\\x.xlsx"), "C:\\x.xlsx");
    // The result takes the slashes of the base, whatever the relative part uses.
    EXPECT_EQ(resolve_relative_path("/srv/decks", "..\\data\\s.xlsx"), "/srv/data/s.xlsx");
    // Case and the kind of slash don't count here, but the whole name does: .xls is not .xlsx.
    EXPECT_TRUE(same_file_path("C:/Data/A.XLSX", "c:\\data\\a.xlsx"));
    EXPECT_FALSE(same_file_path("C:/Data/A.XLSX", "c:\\data\\a.xls"));
}

}  // namespace
}  // namespace kg::addin::excel
