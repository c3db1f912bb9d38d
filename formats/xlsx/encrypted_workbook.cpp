/*
 * Opens a password-protected workbook: it takes the encryption header and the encrypted package
 * out of a compound file, derives a key from the password, checks it, and returns the decrypted
 * package bytes. read_info picks one of two schemes by version number, Standard with a binary
 * header or Agile with an XML one, and the matching decrypt function does the rest. Both check the
 * password against a small encrypted verifier before they look at the package. Failures come back
 * as errors that tell damaged, unsupported and wrong password apart.
 */
#include "formats/xlsx/encrypted_workbook.h"

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "base/base64.h"
#include "base/utf8.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/package.h"
#include "formats/xlsx/xml_text.h"

namespace kg::formats::xlsx {

namespace {

using Kind = EncryptionError::Kind;
using Bytes = std::string;

EncryptionError damaged(std::string text) { return {Kind::Damaged, std::move(text)}; }
EncryptionError unsupported(std::string text) { return {Kind::Unsupported, std::move(text)}; }

// Does no bounds check: the caller must have made sure that four bytes exist at the offset. The
// casts to unsigned char keep bytes of 0x80 and above from being sign-extended into the higher
// bits.
std::uint32_t le32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::string le32_bytes(std::uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return out;
}

enum class Hash : std::uint8_t { Sha1, Sha256, Sha384, Sha512 };

const EVP_MD* md_of(Hash h) {
    switch (h) {
    case Hash::Sha256: return EVP_sha256();
    case Hash::Sha384: return EVP_sha384();
    case Hash::Sha512: return EVP_sha512();
    case Hash::Sha1: break;
    }
    return EVP_sha1();
}

// Hashes the two pieces one after the other, which gives the same result as hashing them joined,
// without building the joined string.
Bytes digest(Hash h, std::string_view a, std::string_view b = {}) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    EVP_DigestInit_ex(ctx, md_of(h), nullptr);
    EVP_DigestUpdate(ctx, a.data(), a.size());
    EVP_DigestUpdate(ctx, b.data(), b.size());
    EVP_DigestFinal_ex(ctx, out, &len);
    EVP_MD_CTX_free(ctx);
    return Bytes(reinterpret_cast<char*>(out), len);
}

// The key derivation's rounds: H = hash(i as 4 bytes little-endian, H) for
// i from 0, with one context and one buffer for all of them (a header may
// ask for millions).
Bytes spin_hash(Hash h, Bytes hash, std::uint32_t rounds) {
    unsigned char buffer[4 + EVP_MAX_MD_SIZE];
    const std::size_t size = hash.size();
    if (size > EVP_MAX_MD_SIZE) return hash;
    std::memcpy(buffer + 4, hash.data(), size);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const EVP_MD* md = md_of(h);
    unsigned int len = 0;
    for (std::uint32_t i = 0; i < rounds; ++i) {
        // Only the first four bytes are rewritten each round; round 258 (0x102) stores 02 01 00
        // 00.
        for (int k = 0; k < 4; ++k) buffer[k] = static_cast<unsigned char>((i >> (8 * k)) & 0xFF);
        EVP_DigestInit_ex(ctx, md, nullptr);
        EVP_DigestUpdate(ctx, buffer, 4 + size);
        // The result lands right behind the counter, where the next round reads it as input, so no
        // copy is needed between rounds.
        EVP_DigestFinal_ex(ctx, buffer + 4, &len);
    }
    EVP_MD_CTX_free(ctx);
    return Bytes(reinterpret_cast<char*>(buffer + 4), size);
}

// Cut to `n` bytes or padded to it with 0x36.
Bytes fit(Bytes b, std::size_t n) {
    b.resize(n, '\x36');
    return b;
}

// The key length alone selects the AES variant; null for any other length, which aes_decrypt
// reports as damage.
const EVP_CIPHER* aes(std::size_t key_bytes, bool cbc) {
    switch (key_bytes) {
    case 16: return cbc ? EVP_aes_128_cbc() : EVP_aes_128_ecb();
    case 24: return cbc ? EVP_aes_192_cbc() : EVP_aes_192_ecb();
    case 32: return cbc ? EVP_aes_256_cbc() : EVP_aes_256_ecb();
    default: return nullptr;
    }
}

// AES decryption without padding, ECB (no IV) or CBC.
Result<Bytes, EncryptionError> aes_decrypt(std::string_view key, std::optional<std::string_view> iv, std::string_view data) {
    // Whether an IV is given also chooses the mode: CBC with one, ECB without.
    const EVP_CIPHER* cipher = aes(key.size(), iv.has_value());
    if (cipher == nullptr) return damaged("a " + std::to_string(key.size()) + "-byte AES key");
    if (iv && iv->size() != 16) return damaged("an IV that isn't one AES block");
    if (data.size() % 16 != 0) return damaged("ciphertext isn't whole AES blocks");
    Bytes out(data.size() + 16, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    EVP_DecryptInit_ex(ctx, cipher, nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                       iv ? reinterpret_cast<const unsigned char*>(iv->data()) : nullptr);
    // Padding is turned off because the plaintext's real length is known from elsewhere, such as
    // the package's stated size. With it on, OpenSSL would take the last block's final bytes for
    // padding, then fail or cut data. The setting belongs after the init call, and it is why whole
    // blocks are demanded above.
    EVP_CIPHER_CTX_set_padding(ctx, 0);
    int len = 0, tail = 0;
    EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &len,
                      reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
    EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + len, &tail);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(len + tail));
    return out;
}

Bytes utf16le(std::string_view utf8) {
    Bytes out;
    for (char16_t u : utf8_to_utf16(utf8)) {
        // The low byte goes first whatever the machine's byte order, as the password's bytes are
        // part of the hashed input.
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}

// Base64 where white space and "=" may stand anywhere; leftover bits dropped.
Result<Bytes, EncryptionError> decode_base64(std::string_view text) {
    auto out = base64_decode_lenient(text);
    if (!out) return damaged("invalid base64");
    return *std::move(out);
}

// Cipher settings of one element. An Agile header has two sets, and they may differ in salt, key
// length and hash.
struct KeyParams {
    Bytes salt;
    std::size_t key_bytes = 16;
    Hash hash = Hash::Sha1;
};

// Reads the settings for both keyData and encryptedKey. A missing cipher, chaining mode or hash
// falls back to AES, CBC and SHA-1, while block size, key bits and salt must be present. Known but
// unhandled algorithms are reported as unsupported, and impossible values as damaged.
Result<KeyParams, EncryptionError> key_params(const opc::XmlNode& e) {
    KeyParams p;
    const std::string_view cipher = xml_attr(e, "cipherAlgorithm").value_or("AES");
    if (cipher != "AES") return unsupported(std::string(cipher));
    const std::string_view chaining = xml_attr(e, "cipherChaining").value_or("ChainingModeCBC");
    if (chaining != "ChainingModeCBC") return unsupported("AES " + std::string(chaining));
    // An absent attribute compares unequal to 16 as well, so it is turned down here too.
    if (xml_attr_u32(e, "blockSize") != 16u) return damaged("an AES block size that isn't 16");
    const std::uint32_t bits = xml_attr_u32(e, "keyBits").value_or(0);
    if (bits != 128 && bits != 192 && bits != 256) return damaged("AES with keyBits " + std::to_string(bits));
    p.key_bytes = bits / 8;
    const std::string_view hash = xml_attr(e, "hashAlgorithm").value_or("SHA1");
    if (hash == "SHA1" || hash == "SHA-1") p.hash = Hash::Sha1;
    else if (hash == "SHA256" || hash == "SHA-256") p.hash = Hash::Sha256;
    else if (hash == "SHA384" || hash == "SHA-384") p.hash = Hash::Sha384;
    else if (hash == "SHA512" || hash == "SHA-512") p.hash = Hash::Sha512;
    else return unsupported(std::string(hash) + " hash");
    const auto salt = xml_attr(e, "saltValue");
    if (!salt) return damaged("no saltValue");
    auto decoded = decode_base64(*salt);
    if (!decoded) return decoded.error();
    if (decoded->empty() || decoded->size() > 64) return damaged("a salt that isn't 1 to 64 bytes");
    p.salt = std::move(*decoded);
    return p;
}

// `data` holds the settings for the package itself, and `key` those for the password-derived keys.
// The three byte strings are still encrypted, and decrypt_agile opens them.
struct Agile {
    KeyParams data, key;
    std::uint32_t spin = 0;
    Bytes verifier_input, verifier_hash, key_value;
};

// The verifier fields are kept as ciphertext. The hash takes 32 bytes because a 20-byte SHA-1
// digest fills two AES blocks.
struct Standard {
    Bytes salt, verifier, verifier_hash;
    std::size_t key_bytes = 16;
};

// read_info sets exactly one of the two. Callers test `standard` and otherwise use `agile` without
// a further check.
struct Info {
    std::optional<Standard> standard;
    std::optional<Agile> agile;
};

std::string hex4(std::uint32_t v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", v);
    return buf;
}

// `s` is the whole stream: flags at 4, header size at 8, the header at 12,
// the verifier after it.
Result<Standard, EncryptionError> read_standard(std::string_view s) {
    const char* truncated = "truncated Standard encryption header";
    if (s.size() < 8) return damaged(truncated);
    const std::uint32_t flags = le32(s, 4) & 0xFF;  // only the low byte is tested
    // The flags are judged before the rest of the length, so a short header of an unhandled kind
    // is reported as unsupported rather than truncated. Both bits of 0x24 are needed: 0x04 alone
    // isn't enough.
    if (flags & 0x10) return unsupported("external");
    if ((flags & 0x24) != 0x24) return unsupported("RC4");
    if (s.size() < 12) return damaged(truncated);
    // Held in 64 bits so that adding 12 can't wrap. In 32 bits a size of 0xFFFFFFFF would become
    // 11 and pass the check. The minimum of 20 covers the last field read below, at offsets 16 to
    // 19.
    const std::uint64_t header_size = le32(s, 8);
    if (header_size < 20 || 12 + header_size > s.size()) return damaged(truncated);
    const std::string_view h = s.substr(12, static_cast<std::size_t>(header_size));
    const std::uint32_t alg = le32(h, 8), hash = le32(h, 12), bits = le32(h, 16);
    Standard out;
    // Algorithm 0 is accepted only with 128 bits. A known AES number with the wrong key length,
    // such as 0x660E with 256 bits, is damage, while a number outside the AES range is an
    // unsupported cipher.
    if (bits == 128 && (alg == 0 || alg == 0x660E)) out.key_bytes = 16;
    else if (bits == 192 && alg == 0x660F) out.key_bytes = 24;
    else if (bits == 256 && alg == 0x6610) out.key_bytes = 32;
    else if (alg < 0x660E || alg > 0x6610) return unsupported("cipher 0x" + hex4(alg));
    else return damaged("AES with a " + std::to_string(bits) + "-bit key");
    if (hash != 0 && hash != 0x8004) return unsupported("hash 0x" + hex4(hash));
    const std::string_view v = s.substr(static_cast<std::size_t>(12 + header_size));
    // The verifier block has a 4-byte salt size, the salt at 4, the verifier at 20, four bytes at
    // 36 that aren't read, and the hash at 40, so 72 bytes in all.
    if (v.size() < 4 || le32(v, 0) != 16) return damaged("a Standard salt that isn't 16 bytes");
    if (v.size() < 72) return damaged(truncated);
    out.salt = Bytes(v.substr(4, 16));
    out.verifier = Bytes(v.substr(20, 16));
    out.verifier_hash = Bytes(v.substr(40, 32));
    return out;
}

Result<Agile, EncryptionError> read_agile(std::string_view xml) {
    auto root = opc::parse_xml(xml, xml_part_limits());
    if (!root) return damaged(fmt_open_error(SpreadsheetFileError{FileErrorKind::Xml, root.error().message}));
    Agile a;
    const opc::XmlNode* key_data = xml_child(*root, "keyData");
    if (key_data == nullptr) return damaged("no keyData");
    auto data = key_params(*key_data);
    if (!data) return data.error();
    a.data = std::move(*data);
    // A file may list several ways to unlock it. The first password entry is used, and a file
    // without one is unsupported, not damaged.
    const opc::XmlNode* encryptor = nullptr;
    if (const opc::XmlNode* list = xml_child(*root, "keyEncryptors"))
        for (const opc::XmlNode* k : xml_children(*list, "keyEncryptor"))
            if (xml_attr(*k, "uri") == "http://schemas.microsoft.com/office/2006/keyEncryptor/password") {
                encryptor = k;
                break;
            }
    if (encryptor == nullptr) return unsupported("certificate");
    const opc::XmlNode* key = xml_child(*encryptor, "encryptedKey");
    if (key == nullptr) return damaged("no encryptedKey");
    auto params = key_params(*key);
    if (!params) return params.error();
    a.key = std::move(*params);
    auto spin = xml_attr_u32(*key, "spinCount");
    if (!spin) return damaged("no spinCount");
    // The count comes from the file and sets how many hash rounds are run, so it is limited here,
    // before any hashing starts.
    if (*spin > kMaxSpinCount)
        return damaged("a spin count of " + std::to_string(*spin) + ", more than the " + std::to_string(kMaxSpinCount) +
                       " allowed");
    a.spin = *spin;
    // Each attribute name is paired with the member it fills, so all three get the same checks for
    // absence and for bad base64.
    for (auto [name, field] : {std::pair{"encryptedVerifierHashInput", &a.verifier_input},
                               std::pair{"encryptedVerifierHashValue", &a.verifier_hash},
                               std::pair{"encryptedKeyValue", &a.key_value}}) {
        auto text = xml_attr(*key, name);
        if (!text) return damaged(std::string("no ") + name);
        auto decoded = decode_base64(*text);
        if (!decoded) return decoded.error();
        *field = std::move(*decoded);
    }
    return a;
}

// Returns the parsed header together with the streams, since decryption needs the package as well.
// The header readers copy the bytes they keep, so the streams can be moved into the result
// afterwards.
Result<std::pair<Info, cfb::EncryptedStreams>, EncryptionError> read_info(std::string_view bytes) {
    auto streams = cfb::read_compound_file(bytes);
    if (!streams) return streams.error();
    const std::string_view s = streams->encryption_info;
    if (s.size() < 4) return damaged("truncated EncryptionInfo");
    const std::uint32_t major = static_cast<unsigned char>(s[0]) | static_cast<unsigned char>(s[1]) << 8;
    const std::uint32_t minor = static_cast<unsigned char>(s[2]) | static_cast<unsigned char>(s[3]) << 8;
    Info info;
    // The minor number tells the schemes apart: 2 is Standard, 4 is Agile (with major 4) and 3 is
    // Extensible.
    if ((major == 2 || major == 3 || major == 4) && minor == 2) {
        auto standard = read_standard(s);
        if (!standard) return standard.error();
        info.standard = std::move(*standard);
    } else if (major == 4 && minor == 4) {
        if (s.size() < 8) return damaged("truncated EncryptionInfo");
        // The XML starts at offset 8, after the version numbers and four more bytes that aren't
        // read here.
        auto agile = read_agile(s.substr(8));
        if (!agile) return agile.error();
        info.agile = std::move(*agile);
    } else if ((major == 3 || major == 4) && minor == 3) {
        return unsupported("Extensible");
    } else {
        return unsupported("version " + std::to_string(major) + "." + std::to_string(minor));
    }
    return std::pair{std::move(info), std::move(*streams)};
}

// The stated size and the encrypted bytes after it.
Result<std::pair<std::uint64_t, std::string_view>, EncryptionError> package_body(std::string_view p) {
    if (p.size() < 8) return damaged("truncated EncryptedPackage");
    const std::uint64_t size = le32(p, 0) | static_cast<std::uint64_t>(le32(p, 4)) << 32;
    const std::string_view body = p.substr(8);
    // Body bytes beyond the stated size are allowed, as block padding needs them. Because the size
    // can't exceed the bytes present, the callers can use it to reserve memory and round it up
    // without overflow.
    if (body.size() < size) return damaged("the package is shorter than its stated size");
    return std::pair{size, body};
}

Result<std::string, EncryptionError> decrypt_standard(const Standard& st, std::string_view password,
                                                      std::string_view package) {
    // The salted password hash is spun and then hashed once more with block number 0, which gives
    // the 20 bytes that the key is built from.
    Bytes h = spin_hash(Hash::Sha1, digest(Hash::Sha1, st.salt, utf16le(password)), kStandardSpinCount);
    h = digest(Hash::Sha1, h, le32_bytes(0));
    // The hash is XORed over the first 20 bytes of two 64-byte blocks with different fill. Their
    // digests joined make 40 bytes, enough for the longest key: a 32-byte key takes all 20 of the
    // first and 12 of the second.
    Bytes x1(64, '\x36'), x2(64, '\x5C');
    for (std::size_t i = 0; i < h.size(); ++i) {
        x1[i] = static_cast<char>(x1[i] ^ h[i]);
        x2[i] = static_cast<char>(x2[i] ^ h[i]);
    }
    const Bytes key = (digest(Hash::Sha1, x1) + digest(Hash::Sha1, x2)).substr(0, st.key_bytes);
    auto verifier = aes_decrypt(key, std::nullopt, st.verifier);
    if (!verifier) return verifier.error();
    auto verifier_hash = aes_decrypt(key, std::nullopt, st.verifier_hash);
    if (!verifier_hash) return verifier_hash.error();
    // The verifier's own digest must match the decrypted one. Only 20 of the 32 decrypted bytes
    // are compared, as the rest merely fill the second block.
    if (digest(Hash::Sha1, *verifier) != verifier_hash->substr(0, 20)) return EncryptionError{Kind::WrongPassword, ""};
    auto body = package_body(package);
    if (!body) return body.error();
    // Rounds the stated size up to whole blocks: 100 bytes need 112 of ciphertext. After
    // decryption the result is cut back to 100.
    const std::uint64_t padded = (body->first + 15) / 16 * 16;
    if (body->second.size() < padded) return damaged("the package isn't whole AES blocks");
    auto plain = aes_decrypt(key, std::nullopt, body->second.substr(0, static_cast<std::size_t>(padded)));
    if (!plain) return plain.error();
    plain->resize(static_cast<std::size_t>(body->first));
    return std::move(*plain);
}

// The password doesn't unlock the package directly: it yields keys that open the verifier and the
// stored package key, and that stored key decrypts the data.
Result<std::string, EncryptionError> decrypt_agile(const Agile& a, std::string_view password, std::string_view package) {
    const Hash h = a.key.hash;
    const Bytes hash = spin_hash(h, digest(h, a.key.salt, utf16le(password)), a.spin);
    const Bytes iv = fit(a.key.salt, 16);
    // Each value has its own key, made by hashing the spun password hash with a different 8-byte
    // constant, while all share the IV taken from the key salt. A 20-byte SHA-1 digest used for a
    // 32-byte key gets 12 bytes of filler.
    auto decrypt_value = [&](std::string_view block_key, const Bytes& value) {
        return aes_decrypt(fit(digest(h, hash, block_key), a.key.key_bytes), std::string_view(iv), value);
    };
    auto input = decrypt_value(std::string_view("\xfe\xa7\xd2\x76\x3b\x4b\x9e\x79", 8), a.verifier_input);
    if (!input) return input.error();
    auto value = decrypt_value(std::string_view("\xd7\xaa\x0f\x6d\x30\x61\x34\x4e", 8), a.verifier_hash);
    if (!value) return value.error();
    // The decrypted input comes in whole blocks, so it is cut to the salt's length before hashing:
    // with a 20-byte salt, 20 of 32 bytes count.
    const Bytes expected = digest(h, input->substr(0, a.key.salt.size()));
    // The stored hash may be longer than the digest because of block filler, so only its beginning
    // is compared. The size test comes first so that a short value counts as a mismatch.
    if (value->size() < expected.size() || value->compare(0, expected.size(), expected) != 0)
        return EncryptionError{Kind::WrongPassword, ""};
    auto key_value = decrypt_value(std::string_view("\x14\x6e\x0b\xe7\xab\xac\xd0\xd6", 8), a.key_value);
    if (!key_value) return key_value.error();
    // This key is used with keyData's settings, so its length comes from there. Extra bytes are
    // filler: a 24-byte key is stored in 32.
    if (key_value->size() < a.data.key_bytes) return damaged("a short encryptedKeyValue");
    const Bytes key = key_value->substr(0, a.data.key_bytes);
    auto body = package_body(package);
    if (!body) return body.error();
    std::string out;
    out.reserve(static_cast<std::size_t>(body->first));
    const std::string_view data = body->second;
    // The package is encrypted in separate segments of 4,096 bytes. A stated size of 5,000 with
    // 5,008 bytes of ciphertext gives segments of 4,096 and 912, and the 5,008 decrypted bytes are
    // then cut to 5,000. The loop also stops once enough is decrypted, leaving later bytes alone.
    for (std::uint64_t segment = 0, at = 0; at < data.size() && out.size() < body->first; ++segment, at += 4096) {
        // The segment number is hashed as 32 bits, so a larger one would wrap and repeat an
        // earlier segment's IV.
        if (segment >= (std::uint64_t{1} << 32)) return damaged("too many segments");
        // The IV depends on the segment's number and on keyData's hash and salt, not the password
        // element's.
        const Bytes segment_iv = fit(digest(a.data.hash, a.data.salt, le32_bytes(static_cast<std::uint32_t>(segment))), 16);
        auto plain = aes_decrypt(key, std::string_view(segment_iv), data.substr(static_cast<std::size_t>(at), 4096));
        if (!plain) return plain.error();
        out += *plain;
    }
    if (out.size() > body->first) out.resize(static_cast<std::size_t>(body->first));
    return out;
}

}  // namespace

Result<EncryptionHeader, EncryptionError> read_encryption_info(std::string_view bytes) {
    auto info = read_info(bytes);
    if (!info) return info.error();
    const Info& what = info->first;
    // Gives the number of hash rounds that one password attempt costs, without needing a password.
    // Standard headers carry no count, so the fixed one is reported.
    return EncryptionHeader{what.standard ? kStandardSpinCount : what.agile->spin};
}

Result<std::string, EncryptionError> decrypt_encrypted_package(std::string_view bytes, std::string_view password) {
    auto info = read_info(bytes);
    if (!info) return info.error();
    // These are references into `info`, which has to outlive the decryption that reads the package
    // through them.
    const auto& [what, streams] = *info;
    if (what.standard) return decrypt_standard(*what.standard, password, streams.encrypted_package);
    return decrypt_agile(*what.agile, password, streams.encrypted_package);
}

}  // namespace kg::formats::xlsx
