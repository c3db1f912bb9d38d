// Password-protected workbooks: files encrypted here (Agile and Standard,
// with OpenSSL) decrypt with their password, refuse a wrong one, and name
// what they cannot open.
#include "formats/xlsx/encrypted_workbook.h"

#include <gtest/gtest.h>

#include "base/base64.h"
#include "base/utf8.h"
#include "formats/xlsx/tests/encryption_fixture.h"

namespace kg::formats::xlsx {
namespace {

using Kind = EncryptionError::Kind;

using namespace testing;

// The text is 16,894 bytes: four full segments of 4096 and a last one of 510, which encryption
// pads to 512. Equality therefore also proves that the padding is cut off by the stated size.
TEST(XlsxEncryptedWorkbook, AgileDecryptsWithItsPasswordOnly) {
    std::string plain = "PK\x03\x04";
    for (int i = 0; i < 2000; ++i) plain += "row " + std::to_string(i) + ";";
    // The letter outside ASCII makes the password's conversion to UTF-16 count: hashing its UTF-8
    // bytes would give another key.
    const std::string file = agile_file(plain, "kg-secret ü");
    EXPECT_TRUE(read_encryption_info(file).ok());
    auto decrypted = decrypt_encrypted_package(file, "kg-secret ü");
    ASSERT_TRUE(decrypted) << decrypted.error().text;
    EXPECT_EQ(*decrypted, plain);
    EXPECT_EQ(decrypt_encrypted_package(file, "kg-secret").error().kind, Kind::WrongPassword);
    // Only the name written in the header changes; the fixture hashes with SHA-512 either way, so
    // the reader has to take both spellings.
    AgileOptions sha_dash;
    sha_dash.hash_name = "SHA-512";
    EXPECT_EQ(*decrypt_encrypted_package(agile_file(plain, "pw", sha_dash), "pw"), plain);
    AgileOptions empty;
    // An empty package is the eight-byte size with no segment after it.
    EXPECT_EQ(*decrypt_encrypted_package(agile_file("", "pw", empty), "pw"), "");
}

TEST(XlsxEncryptedWorkbook, StandardDecryptsWithItsPasswordOnly) {
    // 1000 bytes are not a whole number of 16-byte blocks, so the stored data runs to 1008 and
    // must be cut back.
    const std::string plain(1000, 'z');
    const std::string file = standard_file(plain, "pw");
    auto decrypted = decrypt_encrypted_package(file, "pw");
    ASSERT_TRUE(decrypted) << decrypted.error().text;
    EXPECT_EQ(*decrypted, plain);
    EXPECT_EQ(decrypt_encrypted_package(file, "PW").error().kind, Kind::WrongPassword);
    // The fixture writes no count into a Standard header; the reader has to report the constant
    // instead.
    EXPECT_EQ(read_encryption_info(file)->spin_count, kStandardSpinCount);
}

TEST(XlsxEncryptedWorkbook, RefusesWhatItCannotOpen) {
    // The dashed upper-case spelling is accepted above, the lower-case one is not, and the error
    // repeats the name as the file wrote it.
    AgileOptions lower;
    lower.hash_name = "sha512";
    EXPECT_EQ(read_encryption_info(agile_file("x", "pw", lower)).error(),
              (EncryptionError{Kind::Unsupported, "sha512 hash"}));
    // This text replaces the password key encryptor, so the certificate one is all the file
    // offers.
    AgileOptions certificate;
    certificate.encryptors_extra = "<keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/certificate\"/>";
    EXPECT_EQ(read_encryption_info(agile_file("x", "pw", certificate)).error(),
              (EncryptionError{Kind::Unsupported, "certificate"}));
    // An absurd spin count is refused before any hashing.
    auto with_spin = [](const char* count) {
        AgileOptions o;
        o.spin = 0;  // the key encryptor below states its own count
        o.encryptors_extra = std::string("<keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\">"
                                         "<encryptedKey spinCount=\"") + count +
                             "\" blockSize=\"16\" keyBits=\"256\" saltValue=\"AAAA\" encryptedVerifierHashInput=\"AAAA\" "
                             "encryptedVerifierHashValue=\"AAAA\" encryptedKeyValue=\"AAAA\"/></keyEncryptor>";
        return agile_file("x", "pw", o);
    };
    // The header tells the rounds a password would cost, read without one.
    EXPECT_EQ(read_encryption_info(with_spin("10000000"))->spin_count, 10'000'000u);
    EXPECT_EQ(read_encryption_info(with_spin("10000001")).error(),
              (EncryptionError{Kind::Damaged, "a spin count of 10000001, more than the 10000000 allowed"}));
    // The version is two 16-bit numbers, low byte first, so the cases below are 4.3, 1.1 and 3.2.
    // The last also sets a flags word of 4, where the fixture's Standard files have 0x24. Lengths
    // are passed explicitly because the literals hold zero bytes.
    auto version = [](std::string v) {
        return cfb::testing::compound({{"EncryptionInfo", v + std::string(8, '\0')}, {"EncryptedPackage", "x"}});
    };
    EXPECT_EQ(read_encryption_info(version(std::string("\x04\x00\x03\x00", 4))).error().text, "Extensible");
    EXPECT_EQ(read_encryption_info(version(std::string("\x01\x00\x01\x00", 4))).error().text, "version 1.1");
    EXPECT_EQ(read_encryption_info(version(std::string("\x03\x00\x02\x00\x04\x00\x00\x00", 8))).error().text, "RC4");
}

}  // namespace
}  // namespace kg::formats::xlsx
