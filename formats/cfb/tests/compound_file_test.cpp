#include "formats/cfb/compound_file.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(read_compound_file("PK").error().text, "damaged compound file: missing signature");
    std::string bad = compound({{"EncryptionInfo", "x"}});
    put16(bad, 0x1E, 10);
    EXPECT_EQ(read_compound_file(bad).error().text, "damaged compound file: unsupported sector size");
    EXPECT_TRUE(is_encrypted_compound_file(bad));  // by its bytes
    // A chain that returns to itself.
    std::string loop = compound({{"EncryptionInfo", std::string(600, 'i')}, {"EncryptedPackage", "p"}});
    put32(loop, 512 + 2 * 4, 2);
    EXPECT_EQ(read_compound_file(loop).error().text, "damaged compound file: sector chain loops");
    // A truncated file.
    const std::string whole = compound({{"EncryptionInfo", "i"}, {"EncryptedPackage", std::string(2000, 'p')}});
    EXPECT_EQ(read_compound_file(whole.substr(0, whole.size() - 700)).error().text,
              "damaged compound file: sector out of range (the file may be truncated)");
    // A declared size above 1 GiB.
    std::string huge = compound({{"EncryptionInfo", "i"}, {"EncryptedPackage", "p"}});
    put32(huge, 1024 + 2 * 128 + 0x78, 0x40000001);
    EXPECT_EQ(read_compound_file(huge).error().text, "the workbook stream is larger than 1 GiB");
}

}  // namespace
}  // namespace kg::formats::cfb
