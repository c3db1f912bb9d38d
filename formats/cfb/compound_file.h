// Compound files (the Compound File Binary format, versions 3 and 4 alike),
// read from memory: the header, the DIFAT, FAT and mini FAT, the directory,
// the mini stream, and any stream named by a path of entry names. Never
// written. `CompoundFile` is the reader; password-protected workbooks and
// the data objects of other add-ins in presentations both go through it.
//
// Every table and copy is bounded by what the file can hold, not by the
// counts it claims: the DIFAT is cut to the sectors the file has, a chain
// that copies more sectors than the file holds loops, a directory tree is
// walked once per entry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kg::formats::cfb {

// What is wrong with a compound file, as a short English text ("not a
// compound file", "a sector chain loops", ...).
struct CfbError {
    std::string text;
    friend bool operator==(const CfbError&, const CfbError&) = default;
};

struct DirectoryEntry {
    std::string name;
    std::uint8_t type = 0;  // 5 root storage, 1 storage, 2 stream
    std::uint32_t left = 0xFFFFFFFF, right = 0xFFFFFFFF, child = 0xFFFFFFFF;
    std::uint32_t start = 0;
    std::uint32_t size = 0;  // the low 32 bits of the stream size
};

class CompoundFile {
public:
    // Borrows `bytes`: they must outlive the file. Errors: "not a compound
    // file", "damaged compound file header", "truncated compound file
    // header", "damaged DIFAT", "damaged FAT", "the compound file has no root
    // entry", and the chain errors of read_stream.
    static Result<CompoundFile, CfbError> open(std::string_view bytes);

    // The stream at `path` (entry names below the root storage, ASCII case
    // ignored); none when no stream is there (an empty path names the root,
    // which is not a stream). Errors: "a sector chain points outside the
    // file", "a sector chain is not in the FAT", "a sector chain loops", "a
    // mini sector is outside the mini stream", "a mini chain is not in the
    // mini FAT", "a mini sector chain loops".
    Result<std::optional<std::string>, CfbError> read_stream(std::span<const std::string_view> path) const;

    const std::vector<DirectoryEntry>& directory() const { return dir_; }
    // The entry ids of a storage's child tree: the node, then its right
    // subtree, then its left subtree; each reachable id once.
    std::vector<std::uint32_t> list_children(std::uint32_t entry) const;

private:
    Result<std::string, CfbError> read_chain(std::uint32_t start, std::optional<std::uint64_t> limit) const;
    Result<std::string, CfbError> read_mini_chain(std::uint32_t start, std::uint64_t size) const;

    std::string_view bytes_;
    std::uint64_t sector_size_ = 512;
    std::uint64_t mini_sector_size_ = 64;
    std::uint32_t mini_cutoff_ = 4096;
    std::vector<std::uint32_t> fat_, mini_fat_;
    std::vector<DirectoryEntry> dir_;
    std::string mini_stream_;
};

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
// compound file: " and the reader's text, "no EncryptedPackage stream", "the
// workbook stream is larger than 1 GiB", a stream shorter than its declared
// size), Unsupported "rights-management" (a package without its encryption
// information).
Result<EncryptedStreams, EncryptionError> read_compound_file(std::string_view bytes);

// The cheap test while a file's kind is sniffed: a directory entry named
// "EncryptedPackage" or "EncryptionInfo" anywhere (ASCII case ignored), or,
// when the structure cannot be walked, either name in UTF-16 in the bytes.
bool is_encrypted_compound_file(std::string_view bytes);

}  // namespace kg::formats::cfb
