// Password-protected workbooks: files encrypted here (Agile and Standard,
// with OpenSSL) decrypt with their password, refuse a wrong one, and name
// what they cannot open.
#include "formats/xlsx/encrypted_workbook.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include "base/base64.h"
#include "base/utf8.h"
#include "formats/cfb/tests/compound_fixture.h"

namespace kg::formats::xlsx {
namespace {

using Kind = EncryptionError::Kind;

std::string sha(const EVP_MD* md, const std::string& a, const std::string& b = "") {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    EVP_MD_CTX* c = EVP_MD_CTX_new();
    EVP_DigestInit_ex(c, md, nullptr);
    EVP_DigestUpdate(c, a.data(), a.size());
    EVP_DigestUpdate(c, b.data(), b.size());
    EVP_DigestFinal_ex(c, out, &n);
    EVP_MD_CTX_free(c);
    return std::string(reinterpret_cast<char*>(out), n);
}

std::string le32(std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

std::string fit(std::string b, std::size_t n) {
    b.resize(n, '\x36');
    return b;
}

// AES encryption without padding; the data is zero-padded to whole blocks.
std::string aes_encrypt(const std::string& key, const std::string* iv, std::string data) {
    data.resize((data.size() + 15) / 16 * 16, '\0');
    const EVP_CIPHER* cipher = key.size() == 32 ? (iv ? EVP_aes_256_cbc() : EVP_aes_256_ecb())
                                                : (iv ? EVP_aes_128_cbc() : EVP_aes_128_ecb());
    std::string out(data.size() + 16, '\0');
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(c, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       iv ? reinterpret_cast<const unsigned char*>(iv->data()) : nullptr);
    EVP_CIPHER_CTX_set_padding(c, 0);
    int len = 0, tail = 0;
    EVP_EncryptUpdate(c, reinterpret_cast<unsigned char*>(out.data()), &len,
                      reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    EVP_EncryptFinal_ex(c, reinterpret_cast<unsigned char*>(out.data()) + len, &tail);
    EVP_CIPHER_CTX_free(c);
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

std::string utf16(const std::string& text) {
    std::string out;
    for (char16_t u : utf8_to_utf16(text)) out += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return out;
}

struct AgileOptions {
    std::string hash_name = "SHA512";
    std::uint32_t spin = 1000;
    std::string encryptors_extra;  // replaces the password key encryptor when set
};

// An Agile-encrypted compound file holding `plain`, under `password`.
std::string agile_file(const std::string& plain, const std::string& password, const AgileOptions& o = {}) {
    const EVP_MD* md = EVP_sha512();
    const std::string data_salt(16, 'd'), key_salt(16, 'k'), package_key(32, 'K'), verifier(16, 'v');
    std::string h = sha(md, key_salt, utf16(password));
    for (std::uint32_t i = 0; i < o.spin; ++i) h = sha(md, le32(i), h);
    const std::string iv = fit(key_salt, 16);
    auto enc = [&](const char* block, const std::string& value) {
        return aes_encrypt(fit(sha(md, h, std::string(block, 8)), 32), &iv, value);
    };
    const std::string input = enc("\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", verifier);
    const std::string value = enc("\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", sha(md, verifier));
    const std::string key_value = enc("\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", package_key);
    std::string package = le32(static_cast<std::uint32_t>(plain.size())) + le32(0);
    for (std::size_t at = 0, seg = 0; at < plain.size(); at += 4096, ++seg) {
        const std::string seg_iv = fit(sha(md, data_salt, le32(static_cast<std::uint32_t>(seg))), 16);
        package += aes_encrypt(package_key, &seg_iv, plain.substr(at, 4096));
    }
    auto params = [&](const std::string& salt) {
        return " saltSize=\"16\" blockSize=\"16\" keyBits=\"256\" hashSize=\"64\" cipherAlgorithm=\"AES\" "
               "cipherChaining=\"ChainingModeCBC\" hashAlgorithm=\"" + o.hash_name + "\" saltValue=\"" +
               base64_encode(salt) + "\"";
    };
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<encryption xmlns=\"http://schemas.microsoft.com/office/2006/encryption\" "
        "xmlns:p=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><keyData" + params(data_salt) +
        "/><keyEncryptors>";
    if (o.encryptors_extra.empty()) {
        xml += "<keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><p:encryptedKey spinCount=\"" +
               std::to_string(o.spin) + "\"" + params(key_salt) + " encryptedVerifierHashInput=\"" + base64_encode(input) +
               "\" encryptedVerifierHashValue=\"" + base64_encode(value).insert(8, "\n = ") +
               "\" encryptedKeyValue=\"" + base64_encode(key_value) + "\"/></keyEncryptor>";
    } else {
        xml += o.encryptors_extra;
    }
    xml += "</keyEncryptors></encryption>";
    const std::string info = std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) + xml;
    return cfb::testing::compound({{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

// A Standard-encrypted (AES-128, SHA-1) compound file holding `plain`.
std::string standard_file(const std::string& plain, const std::string& password) {
    const EVP_MD* md = EVP_sha1();
    const std::string salt(16, 's'), verifier(16, 'v');
    std::string h = sha(md, salt, utf16(password));
    for (std::uint32_t i = 0; i < 50000; ++i) h = sha(md, le32(i), h);
    h = sha(md, h, le32(0));
    std::string x1(64, '\x36'), x2(64, '\x5C');
    for (std::size_t i = 0; i < h.size(); ++i) {
        x1[i] = static_cast<char>(x1[i] ^ h[i]);
        x2[i] = static_cast<char>(x2[i] ^ h[i]);
    }
    const std::string key = (sha(md, x1) + sha(md, x2)).substr(0, 16);
    std::string header(32, '\0');
    cfb::testing::put32(header, 0, 0x24);
    cfb::testing::put32(header, 8, 0x660E);
    cfb::testing::put32(header, 12, 0x8004);
    cfb::testing::put32(header, 16, 128);
    std::string info = std::string("\x03\x00\x02\x00", 4) + le32(0x24) + le32(32) + header + le32(16) + salt +
                       aes_encrypt(key, nullptr, verifier) + le32(20) + aes_encrypt(key, nullptr, sha(md, verifier));
    const std::string package = le32(static_cast<std::uint32_t>(plain.size())) + le32(0) + aes_encrypt(key, nullptr, plain);
    return cfb::testing::compound({{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

TEST(XlsxEncryptedWorkbook, AgileDecryptsWithItsPasswordOnly) {
    std::string plain = "PK\x03\x04";
    for (int i = 0; i < 2000; ++i) plain += "row " + std::to_string(i) + ";";
    const std::string file = agile_file(plain, "kg-secret ü");
    EXPECT_TRUE(read_encryption_info(file).ok());
    auto decrypted = decrypt_encrypted_package(file, "kg-secret ü");
    ASSERT_TRUE(decrypted) << decrypted.error().text;
    EXPECT_EQ(*decrypted, plain);
    EXPECT_EQ(decrypt_encrypted_package(file, "kg-secret").error().kind, Kind::WrongPassword);
    AgileOptions sha_dash;
    sha_dash.hash_name = "SHA-512";
    EXPECT_EQ(*decrypt_encrypted_package(agile_file(plain, "pw", sha_dash), "pw"), plain);
    AgileOptions empty;
    EXPECT_EQ(*decrypt_encrypted_package(agile_file("", "pw", empty), "pw"), "");
}

TEST(XlsxEncryptedWorkbook, StandardDecryptsWithItsPasswordOnly) {
    const std::string plain(1000, 'z');
    const std::string file = standard_file(plain, "pw");
    auto decrypted = decrypt_encrypted_package(file, "pw");
    ASSERT_TRUE(decrypted) << decrypted.error().text;
    EXPECT_EQ(*decrypted, plain);
    EXPECT_EQ(decrypt_encrypted_package(file, "PW").error().kind, Kind::WrongPassword);
}

TEST(XlsxEncryptedWorkbook, RefusesWhatItCannotOpen) {
    AgileOptions lower;
    lower.hash_name = "sha512";
    EXPECT_EQ(read_encryption_info(agile_file("x", "pw", lower)).error(),
              (EncryptionError{Kind::Unsupported, "sha512 hash"}));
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
    EXPECT_TRUE(read_encryption_info(with_spin("10000000")).ok());
    EXPECT_EQ(read_encryption_info(with_spin("10000001")).error(),
              (EncryptionError{Kind::Damaged, "a spin count of 10000001, more than the 10000000 allowed"}));
    auto version = [](std::string v) {
        return cfb::testing::compound({{"EncryptionInfo", v + std::string(8, '\0')}, {"EncryptedPackage", "x"}});
    };
    EXPECT_EQ(read_encryption_info(version(std::string("\x04\x00\x03\x00", 4))).error().text, "Extensible");
    EXPECT_EQ(read_encryption_info(version(std::string("\x01\x00\x01\x00", 4))).error().text, "version 1.1");
    EXPECT_EQ(read_encryption_info(version(std::string("\x03\x00\x02\x00\x04\x00\x00\x00", 8))).error().text, "RC4");
}

}  // namespace
}  // namespace kg::formats::xlsx
