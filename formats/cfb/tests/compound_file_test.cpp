#include "formats/cfb/compound_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "formats/cfb/tests/compound_fixture.h"

namespace kg::formats::cfb {
namespace {

using testing::compound;
using testing::put16;
using testing::put32;

TEST(CompoundFile, ReadsTheTwoStreamsThroughTheFatAndTheMiniStream) {
    const std::string info(300, 'i');
    const std::string package(1500, 'p');
    for (std::uint32_t cutoff : {0u, 4096u}) {
        SCOPED_TRACE(cutoff);
        const std::string file = compound({{"encryptioninfo", info}, {"EncryptedPackage", package}}, cutoff);
        auto streams = read_compound_file(file);
        ASSERT_TRUE(streams) << streams.error().text;
        EXPECT_EQ(streams->encryption_info, info);
        EXPECT_EQ(streams->encrypted_package, package);
        EXPECT_TRUE(is_encrypted_compound_file(file));
    }
}

TEST(CompoundFile, NamesWhatIsMissingOrDamaged) {
    using K = EncryptionError::Kind;
    EXPECT_EQ(read_compound_file(compound({{"EncryptedPackage", "x"}})).error(),
              (EncryptionError{K::Unsupported, "rights-management"}));
    EXPECT_EQ(read_compound_file(compound({{"Workbook", "x"}})).error(),
              (EncryptionError{K::Damaged, "no EncryptedPackage stream"}));
    EXPECT_FALSE(is_encrypted_compound_file(compound({{"Workbook", "x"}})));
    EXPECT_EQ(read_compound_file("PK").error().text, "damaged compound file: not a compound file");
    std::string bad = compound({{"EncryptionInfo", "x"}});
    put16(bad, 0x1E, 17);
    EXPECT_EQ(read_compound_file(bad).error().text, "damaged compound file: damaged compound file header");
    EXPECT_TRUE(is_encrypted_compound_file(bad));  // by its bytes
    // A chain that returns to itself.
    std::string loop = compound({{"EncryptionInfo", std::string(600, 'i')}, {"EncryptedPackage", "p"}});
    put32(loop, 512 + 2 * 4, 2);
    EXPECT_EQ(read_compound_file(loop).error().text, "damaged compound file: a sector chain loops");
    // A truncated file.
    const std::string whole = compound({{"EncryptionInfo", "i"}, {"EncryptedPackage", std::string(2000, 'p')}});
    EXPECT_EQ(read_compound_file(whole.substr(0, whole.size() - 700)).error().text,
              "damaged compound file: a sector chain points outside the file");
    // A declared size above 1 GiB.
    std::string huge = compound({{"EncryptionInfo", "i"}, {"EncryptedPackage", "p"}});
    put32(huge, 1024 + 2 * 128 + 0x78, 0x40000001);
    EXPECT_EQ(read_compound_file(huge).error().text, "the workbook stream is larger than 1 GiB");
}

}  // namespace
}  // namespace kg::formats::cfb

namespace kg::formats::cfb {
namespace {

using testing::compound;
using testing::put16;
using testing::put32;

std::optional<std::string> stream_of(const std::string& file, std::string_view name) {
    auto f = CompoundFile::open(file);
    EXPECT_TRUE(f) << f.error().text;
    if (!f) return std::nullopt;
    const std::string_view path[] = {name};
    auto s = f->read_stream(path);
    EXPECT_TRUE(s) << s.error().text;
    return s ? *s : std::nullopt;
}

std::string error_of(const std::string& file, std::string_view name = "data") {
    auto f = CompoundFile::open(file);
    if (!f) return f.error().text;
    const std::string_view path[] = {name};
    auto s = f->read_stream(path);
    return s ? "" : s.error().text;
}

TEST(CompoundFileStreams, ReadsByPathIgnoringAsciiCaseOnBothSidesOfTheCutoff) {
    const std::string small(99, 's'), big(100, 'b');
    const std::string file = compound({{"Think-CellXML", small}, {"Other", big}}, 100);
    EXPECT_EQ(stream_of(file, "think-cellxml"), small);  // below the cutoff: mini stream
    EXPECT_EQ(stream_of(file, "OTHER"), big);            // at the cutoff: regular sectors
    EXPECT_EQ(stream_of(file, "missing"), std::nullopt);
    auto f = CompoundFile::open(file);
    ASSERT_TRUE(f);
    EXPECT_EQ(*f->read_stream({}), std::nullopt);  // the root is not a stream
    // A stream whose size claims more than its chain holds gives what there is.
    std::string huge = compound({{"data", std::string(600, 'd')}});
    put32(huge, 1024 + 128 + 120, 0xFFFFFFF0);
    EXPECT_EQ(stream_of(huge, "data")->size(), 1024u);
}

TEST(CompoundFileStreams, RefusesDamagedFilesWithTheReadersText) {
    const std::string good = compound({{"data", std::string(1500, 'd')}, {"tiny", std::string(99, 't')}}, 100);
    auto with = [&](std::size_t at, std::uint32_t v, bool wide = true) {
        std::string b = good;
        if (wide) put32(b, at, v); else put16(b, at, static_cast<std::uint16_t>(v));
        return b;
    };
    const std::uint64_t fat = 512, dir = 1024;
    struct Case {
        const char* what;
        std::string file;
        std::string name;
        const char* error;
    } cases[] = {
        {"seven bytes", good.substr(0, 7), "data", "not a compound file"},
        {"signature only", good.substr(0, 20), "data", "truncated compound file header"},
        {"64 bytes", good.substr(0, 64), "data", "truncated compound file header"},
        {"sector shift 6", with(30, 6, false), "data", "damaged compound file header"},
        {"sector shift 17", with(30, 17, false), "data", "damaged compound file header"},
        {"mini shift equal", with(32, 9, false), "data", "damaged compound file header"},
        {"DIFAT outside", with(68, 5000), "data", "damaged DIFAT"},
        {"FAT outside", with(76 + 12, 5000), "data", "damaged FAT"},
        {"directory outside", with(48, 5000), "data", "a sector chain points outside the file"},
        {"root not a root", with(dir + 66, 1, false), "data", "the compound file has no root entry"},
        {"cyclic chain", with(fat + 3 * 4, 2), "data", "a sector chain loops"},
        {"cut short", good.substr(0, 512 * 3 + 100), "data", "a sector chain points outside the file"},
        {"mini chain loops", with(512 * 7 + 4, 0), "tiny", "a mini sector chain loops"},
        {"mini sector outside", with(dir + 2 * 128 + 116, 9), "tiny", "a mini sector is outside the mini stream"},
    };
    for (const Case& c : cases) EXPECT_EQ(error_of(c.file, c.name), c.error) << c.what;
}

TEST(CompoundFileStreams, HostileTablesStayWithinWhatTheFileHolds) {
    // A DIFAT sector (here the stream's own sector 2) that names itself as
    // the next one: read 65,536 times, its slots naming sector 0 again and
    // again, and still the FAT holds no more sectors than the file.
    std::string self(512, '\0');
    put32(self, 508, 2);
    std::string b = compound({{"data", self}});
    put32(b, 68, 2);
    put32(b, 44, 0xFFFFFFFF);
    EXPECT_EQ(stream_of(b, "data"), self);
    // The same with free slots only: the loop takes nothing.
    std::string free_slots(512, '\xFF');
    put32(free_slots, 508, 2);
    std::string idle = compound({{"data", free_slots}});
    put32(idle, 68, 2);
    EXPECT_EQ(stream_of(idle, "data"), free_slots);
    // A list already full still follows the chain: a next sector outside the
    // file is damage.
    std::string onward = self;
    put32(onward, 508, 5000);
    std::string far = compound({{"data", onward}});
    put32(far, 68, 2);
    put32(far, 44, 0xFFFFFFFF);
    EXPECT_EQ(error_of(far), "damaged DIFAT");
    // Every header DIFAT slot names the FAT sector: the FAT stays bounded.
    std::string many = compound({{"data", "x"}});
    for (int i = 0; i < 109; ++i) put32(many, 76 + 4 * i, 0);
    put32(many, 44, 0xFFFFFFFF);
    auto f = CompoundFile::open(many);
    ASSERT_TRUE(f) << f.error().text;
    // A directory tree whose siblings point at each other lists each once.
    std::string tree = compound({{"a", "1"}, {"b", "2"}});
    put32(tree, 1024 + 2 * 128 + 68, 1);
    EXPECT_EQ(stream_of(tree, "b"), "2");
}

}  // namespace
}  // namespace kg::formats::cfb
