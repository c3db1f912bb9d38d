// Password-protected workbooks: a compound file whose "EncryptionInfo"
// describes Standard (AES-ECB, SHA-1) or Agile (AES-CBC, SHA-1 or SHA-2,
// password key encryptor) encryption and whose "EncryptedPackage" holds the
// encrypted zip package. Nothing here encrypts: a decrypted workbook is
// saved without its password. The key derivation's spin count is capped at
// kMaxSpinCount, which bounds the time a hostile file can cost.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"
#include "formats/cfb/compound_file.h"

namespace kg::formats::xlsx {

using cfb::EncryptionError;

inline constexpr std::uint32_t kMaxSpinCount = 10'000'000;
// The rounds of Standard encryption's key derivation, fixed by the scheme.
inline constexpr std::uint32_t kStandardSpinCount = 50'000;

// What the header says about opening the file, read without a password.
struct EncryptionHeader {
    std::uint32_t spin_count = 0;  // hash rounds a password's key derivation costs
};

// Succeeds when a password could open the file (reads everything that
// decryption reads but the password): decides from the header alone,
// without deriving a key.
Result<EncryptionHeader, EncryptionError> read_encryption_info(std::string_view bytes);
// The decrypted package, exactly its stated size. The password is used as
// its UTF-16LE bytes.
Result<std::string, EncryptionError> decrypt_encrypted_package(std::string_view bytes, std::string_view password);

}  // namespace kg::formats::xlsx
