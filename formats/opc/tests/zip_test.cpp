#include "formats/opc/zip.h"

#include <gtest/gtest.h>

#include "formats/opc/tests/fixture.h"

namespace kg::formats::opc {
namespace {

using testing::read_fixture;

TEST(Zip, WritesDeterministicallyAndReadsBack) {
    const std::vector<ZipEntry> entries = {
        {"[Content_Types].xml", "<Types/>"},
        {"ppt/slides/slide1.xml", std::string(5000, 'a') + "b"},
        {"empty.bin", ""},
        {"docs/übersicht.xml", std::string("\0\1\2", 3)},
    };
    const auto first = write_zip(entries);
    const auto second = write_zip(entries);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, *second);
    const auto read = read_zip(*first);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(*read, entries);
}

TEST(Zip, RefusesDamagedAndHostileArchives) {
    const struct {
        const char* file;
        const char* message;  // a part of the error message
    } cases[] = {
        {"bomb.zip", "inflates more than 100 times"},
        {"dotdot.zip", "\"../evil.xml\" is not a safe relative path"},
        {"count.zip", "60000 entries, more than 10000"},
        {"crc.zip", "fails its CRC check"},
        {"duplicate.zip", "entry A.xml appears twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto read = read_zip(read_fixture(c.file));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().code, "bad_zip");
        EXPECT_NE(read.error().message.find(c.message), std::string::npos) << read.error().message;
    }
}

TEST(Zip, TruncatedOrForgedSizesAreRefusedNotTrusted) {
    const auto zip = write_zip({{"a.xml", std::string(3000, 'x')}});
    ASSERT_TRUE(zip);
    // Every cut of the archive is refused (most lose the end record; none crash).
    for (std::size_t cut = 0; cut < zip->size(); cut += 7) EXPECT_FALSE(read_zip(zip->substr(0, cut)));
    EXPECT_EQ(read_zip("PK\5\6 this is not a zip archive at all").error().message, "not a zip file: no end of central directory");

    // The declared size of the entry made smaller, or larger, than its data.
    std::string small = *zip, large = *zip;
    const std::size_t central = zip->find("PK\1\2");
    small[central + 24] = 10;  // uncompressed size 10 (little endian low byte), the rest zero
    small[central + 25] = 0;
    EXPECT_NE(read_zip(small).error().message.find("more than its declared 10 bytes"), std::string::npos);
    large[central + 25] = 0x30;  // 0x30B8 > 3000
    EXPECT_NE(read_zip(large).error().message.find("fewer bytes than declared"), std::string::npos);

    ZipLimits tight;
    tight.max_entry_bytes = 2999;
    EXPECT_NE(read_zip(*zip, tight).error().message.find("more than 2999"), std::string::npos);
}

TEST(Zip, ReadsOnlyTheWantedEntriesButChecksThemAll) {
    const auto zip = write_zip({{"a.xml", "first"}, {"big.xml", std::string(100'000, 'z')}, {"c.xml", "third"}});
    ASSERT_TRUE(zip);
    const auto some = read_zip_entries(*zip, [](std::string_view name) { return name != "big.xml"; });
    ASSERT_TRUE(some) << some.error().message;
    EXPECT_EQ(*some, (std::vector<ZipEntry>{{"a.xml", "first"}, {"c.xml", "third"}}));
    // An archive with a hostile entry is refused whichever entries are wanted.
    const auto nothing = [](std::string_view) { return false; };
    EXPECT_FALSE(read_zip_entries(read_fixture("dotdot.zip"), nothing));
    EXPECT_FALSE(read_zip_entries(read_fixture("duplicate.zip"), nothing));
}

TEST(Zip, EntryNames) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {{"ppt/slides/slide1.xml", true}, {"[Content_Types].xml", true}, {"folder/", true},
                 {"", false}, {"/abs.xml", false}, {"a/../b.xml", false}, {"..", false}, {"./a", false},
                 {"a\\b.xml", false}, {"C:x", false}, {"a//b", false}};
    for (const auto& c : cases) EXPECT_EQ(is_safe_entry_name(c.name), c.safe) << c.name;
    EXPECT_EQ(write_zip({{"../x", "1"}}).error().code, "bad_zip");
}

}  // namespace
}  // namespace kg::formats::opc
