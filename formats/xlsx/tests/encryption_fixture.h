// Password-protected workbooks built for tests: Agile and Standard
// encryption done here with OpenSSL, wrapped in a compound file.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <string>

#include "base/base64.h"
#include "base/utf8.h"
#include "formats/cfb/tests/compound_fixture.h"

namespace kg::formats::xlsx::testing {

// Hashes `a` followed by `b` as one message, so callers choose the order by argument position. The
// result is as long as the digest: 20 bytes for SHA-1, 64 for SHA-512.
inline std::string sha(const EVP_MD* md, const std::string& a, const std::string& b = "") {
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

// Low byte first whatever the host's byte order: 0x24 gives 24 00 00 00.
inline std::string le32(std::uint32_t v) {
    return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                       static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// Cuts or fills to `n` bytes: a 64-byte SHA-512 digest is cut to 32 for a key and to 16 for an IV,
// while a shorter value would be filled up with 0x36.
inline std::string fit(std::string b, std::size_t n) {
    b.resize(n, '\x36');
    return b;
}

// AES encryption without padding; the data is zero-padded to whole blocks.
inline std::string aes_encrypt(const std::string& key, const std::string* iv, std::string data) {
    // Rounds up to whole blocks: 510 bytes become 512, 20 become 32, and empty data stays empty.
    // The true length is lost here, so callers store it beside the result where it matters.
    data.resize((data.size() + 15) / 16 * 16, '\0');
    // A 32-byte key selects AES-256 and any other size AES-128, so keys must be 16 or 32 bytes. A
    // null `iv` selects ECB, otherwise CBC.
    const EVP_CIPHER* cipher = key.size() == 32 ? (iv ? EVP_aes_256_cbc() : EVP_aes_256_ecb())
                                                : (iv ? EVP_aes_128_cbc() : EVP_aes_128_ecb());
    std::string out(data.size() + 16, '\0');
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    EVP_EncryptInit_ex(c, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       iv ? reinterpret_cast<const unsigned char*>(iv->data()) : nullptr);
    // With padding left on, OpenSSL would add a further 16-byte block to data that is already
    // whole blocks.
    EVP_CIPHER_CTX_set_padding(c, 0);
    int len = 0, tail = 0;
    EVP_EncryptUpdate(c, reinterpret_cast<unsigned char*>(out.data()), &len,
                      reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    EVP_EncryptFinal_ex(c, reinterpret_cast<unsigned char*>(out.data()) + len, &tail);
    EVP_CIPHER_CTX_free(c);
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

// UTF-16 with the low byte first and no terminator, the form in which passwords are hashed: "pw"
// becomes 70 00 77 00.
inline std::string utf16(const std::string& text) {
    std::string out;
    for (char16_t u : utf8_to_utf16(text)) out += std::string{static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
    return out;
}

// `hash_name` changes only what the header claims, as the hashing stays SHA-512. `spin` sets both
// the rounds done and the count written with the password key encryptor.
struct AgileOptions {
    std::string hash_name = "SHA512";
    std::uint32_t spin = 1000;
    std::string encryptors_extra;  // replaces the password key encryptor when set
};

// An Agile-encrypted compound file holding `plain`, under `password`.
inline std::string agile_file(const std::string& plain, const std::string& password, const AgileOptions& o = {}) {
    const EVP_MD* md = EVP_sha512();
    // Fixed salts and keys make the same input give the same file on each run.
    const std::string data_salt(16, 'd'), key_salt(16, 'k'), package_key(32, 'K'), verifier(16, 'v');
    std::string h = sha(md, key_salt, utf16(password));
    // Each round hashes the round number before the previous digest. A reader must keep that order
    // and count to reach the same key.
    for (std::uint32_t i = 0; i < o.spin; ++i) h = sha(md, le32(i), h);
    const std::string iv = fit(key_salt, 16);
    // Gives each value its own key by hashing an eight-byte label after the spun password hash,
    // then cutting to 32 bytes for AES-256. The key salt serves as the IV for all of them.
    auto enc = [&](const char* block, const std::string& value) {
        return aes_encrypt(fit(sha(md, h, std::string(block, 8)), 32), &iv, value);
    };
    // The verifier and its hash let a password be tested without touching the package: decrypt
    // both, hash the first and compare. The package key, encrypted the same way, is what opens the
    // data.
    const std::string input = enc("\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", verifier);
    const std::string value = enc("\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", sha(md, verifier));
    const std::string key_value = enc("\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", package_key);
    // The plain size goes in front unencrypted, as 64 bits with the upper half zero.
    std::string package = le32(static_cast<std::uint32_t>(plain.size())) + le32(0);
    // Each 4096-byte segment is encrypted apart, its IV made from the data salt and the segment
    // number. As 4096 is a multiple of 16, only the last segment can be padded.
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
    // The verifier hash's base64 gets a line break, spaces and a "=" after its eighth character,
    // so a reader of these files has to pass over them inside the value.
    if (o.encryptors_extra.empty()) {
        xml += "<keyEncryptor uri=\"http://schemas.microsoft.com/office/2006/keyEncryptor/password\"><p:encryptedKey spinCount=\"" +
               std::to_string(o.spin) + "\"" + params(key_salt) + " encryptedVerifierHashInput=\"" + base64_encode(input) +
               "\" encryptedVerifierHashValue=\"" + base64_encode(value).insert(8, "\n = ") +
               "\" encryptedKeyValue=\"" + base64_encode(key_value) + "\"/></keyEncryptor>";
    } else {
        xml += o.encryptors_extra;
    }
    xml += "</keyEncryptors></encryption>";
    // Version 4.4 and a flags word, then the XML directly. The length of 8 is needed since the
    // literal holds zero bytes.
    const std::string info = std::string("\x04\x00\x04\x00\x40\x00\x00\x00", 8) + xml;
    return cfb::testing::compound({{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

// A Standard-encrypted (AES-128, SHA-1) compound file holding `plain`.
inline std::string standard_file(const std::string& plain, const std::string& password) {
    const EVP_MD* md = EVP_sha1();
    const std::string salt(16, 's'), verifier(16, 'v');
    std::string h = sha(md, salt, utf16(password));
    for (std::uint32_t i = 0; i < 50000; ++i) h = sha(md, le32(i), h);
    // The block number comes after the digest here, the reverse of the rounds above.
    h = sha(md, h, le32(0));
    // The 20-byte digest is XORed into the start of two 64-byte buffers with different fills.
    // Their hashes joined make 40 bytes, of which the first 16 are the AES-128 key.
    std::string x1(64, '\x36'), x2(64, '\x5C');
    for (std::size_t i = 0; i < h.size(); ++i) {
        x1[i] = static_cast<char>(x1[i] ^ h[i]);
        x2[i] = static_cast<char>(x2[i] ^ h[i]);
    }
    const std::string key = (sha(md, x1) + sha(md, x2)).substr(0, 16);
    // Fields not set stay zero. The word at 0 repeats the flags written before the header, and the
    // 128 at 16 is the key size in bits, matching the 16-byte key.
    std::string header(32, '\0');
    cfb::testing::put32(header, 0, 0x24);
    cfb::testing::put32(header, 8, 0x660E);
    cfb::testing::put32(header, 12, 0x8004);
    cfb::testing::put32(header, 16, 128);
    // The 20 stated for the verifier's hash is its true length; its ciphertext is padded to 32
    // bytes, so a reader must compare only the first 20.
    std::string info = std::string("\x03\x00\x02\x00", 4) + le32(0x24) + le32(32) + header + le32(16) + salt +
                       aes_encrypt(key, nullptr, verifier) + le32(20) + aes_encrypt(key, nullptr, sha(md, verifier));
    // Unlike the Agile package, the data is one ECB run with no segments.
    const std::string package = le32(static_cast<std::uint32_t>(plain.size())) + le32(0) + aes_encrypt(key, nullptr, plain);
    return cfb::testing::compound({{"EncryptionInfo", info}, {"EncryptedPackage", package}});
}

}  // namespace kg::formats::xlsx::testing
