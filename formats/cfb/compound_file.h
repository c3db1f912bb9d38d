// Compound files (the Compound File Binary format), read from memory as far
// as password-protected workbooks need: the header, the sector tables, the
// directory, and the streams that are direct children of the root storage.
// Never written. Every walk is bounded: chains by visited marks and a 1 GiB
// cap, the DIFAT by min(sectors, 65536), the directory tree by its entry
// count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace kg::formats::cfb {

// What goes wrong opening an encrypted workbook: the password, an
// encryption this system does not handle (a short name of it), or a damaged
// file (what is wrong).
struct EncryptionError {
    enum class Kind : std::uint8_t { WrongPassword, Unsupported, Damaged };
    Kind kind = Kind::Damaged;
    std::string text;
    friend bool operator==(const EncryptionError&, const EncryptionError&) = default;
};

struct EncryptedStreams {
    std::string encryption_info;
    std::string encrypted_package;
};

// The two streams of an encrypted workbook. Errors: Damaged ("damaged
// compound file: ...", "no EncryptedPackage stream", "the workbook stream is
// larger than 1 GiB"), Unsupported "rights-management" (a package without
// its encryption information).
Result<EncryptedStreams, EncryptionError> read_compound_file(std::string_view bytes);

// The cheap test while a file's kind is sniffed: a directory entry named
// "EncryptedPackage" or "EncryptionInfo" anywhere (ASCII case ignored), or,
// when the structure cannot be walked, either name in UTF-16 in the bytes.
bool is_encrypted_compound_file(std::string_view bytes);

}  // namespace kg::formats::cfb
