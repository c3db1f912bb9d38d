// Zip containers, read and written by our own code over libdeflate (zlib's
// deflate where libdeflate is not installed).
//
// Reading trusts nothing in the file: every size, count and offset is checked
// against the archive and against ZipLimits before anything is allocated or
// inflated, and an entry must inflate to exactly its declared size and CRC.
// Only what office files use is read: stored and deflated entries, no
// encryption, one disk; zip64 records and extra fields where the archive has
// them (within the same limits). Entry names must be relative paths without
// "." or ".." segments, backslashes or NUL, unique ignoring ASCII case.
//
// Writing is deterministic: entries in the given order, a fixed time stamp
// (1980-01-01 00:00), deflate at libdeflate's level 1 or zlib's level 6
// (stored when empty; an entry of 4 MiB or more deflated in pieces on up to
// eight threads, fewer where the machine has fewer cores, joined into one
// stream, so its bytes differ from a one-stream deflate; the entries share
// out over the same threads). An entry may also come deflated already, in
// pieces its maker deflated as it made its data (deflate_entry_piece), so
// that a large part is never held whole. The
// bytes depend on the compressor the build has, never on the threads. Zip64 records
// only where a package needs them: the zip64 end record and its locator past
// 65,534 entries or a directory past 4 GiB - 1, a zip64 extra field (and
// version 4.5 to extract) for an entry whose size or offset does not fit in
// 32 bits; a smaller package is a plain zip.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace kg::formats::opc {

// The error code of an archive refused for passing one of its ZipLimits
// (its size, entry count, what its entries inflate to, their ratio);
// every other fault of an archive is "bad_zip".
inline constexpr std::string_view kZipTooLarge = "zip_too_large";

struct ZipLimits {
    std::size_t max_archive_bytes = std::size_t{512} << 20;
    std::size_t max_entries = 10000;
    std::uint64_t max_entry_bytes = std::uint64_t{256} << 20;  // one entry, inflated
    std::uint64_t max_total_bytes = std::uint64_t{1} << 30;    // all entries, inflated
    // An entry above ratio_floor bytes may inflate to at most max_ratio times
    // its compressed size (0: no ratio rule, for formats whose genuine files
    // compress that well; the byte bounds still hold). The floor is an
    // absolute size: a large honest part, such as the slide of a 75 x 75
    // table (a few MiB of repeated markup), compresses far better than 100
    // to 1 and is no danger below it; a bomb is one past it.
    std::uint64_t ratio_floor = std::uint64_t{16} << 20;
    std::uint64_t max_ratio = 100;
    // All entries together may inflate to at most max_ratio times the
    // archive's size, or total_ratio_floor bytes when that is more: many
    // small entries each under ratio_floor cannot add up to a bomb.
    std::uint64_t total_ratio_floor = std::uint64_t{16} << 20;
    std::size_t max_name_bytes = 1024;
    // Entries whose names differ only in ASCII case: refused, or read (for
    // packages whose readers compare part names ignoring case and take the
    // first); the same name twice is refused either way.
    bool case_twins = false;
    // A deflated entry of at least this many inflated bytes is checked as
    // any other (its size and CRC, inflated once into a small buffer) but
    // left packed: `packed` views its bytes in the archive, which must then
    // outlive the entries, and EntryInflater reads it again piece by piece,
    // so that its whole inflated text is never held.
    std::uint64_t keep_packed_from = UINT64_MAX;
    // Off: an entry left packed is not inflated here to be checked; its
    // reader checks it as it inflates it to the end (EntryInflater), and
    // check_packed_entry what no reader read to the end, so that a large
    // part is inflated once, not twice.
    bool check_packed = true;
};

class PieceSpill;

// A run of an entry's data deflated ahead of the writing: the pieces of
// one entry, deflated in order, make one deflate stream (every piece but
// the last leaves it open).
struct DeflatedPiece {
    std::string packed;      // raw deflate data
    std::uint64_t size = 0;  // of the data it inflates to
    std::uint32_t crc = 0;   // of that data
    bool ends_stream = false;
    // Kept in a PieceSpill (PieceSpill::keep) in place of `packed`, which is
    // then empty: its deflated bytes are `spilled_size` bytes from
    // `spilled_at` there. The spill must outlive the writing.
    const PieceSpill* spill = nullptr;
    std::uint64_t spilled_at = 0, spilled_size = 0;

    std::uint64_t packed_size() const { return spill != nullptr ? spilled_size : packed.size(); }
    friend bool operator==(const DeflatedPiece&, const DeflatedPiece&) = default;
};

// An unnamed temporary file that holds deflated pieces until their archive
// is written: a large part made in blocks is then held neither whole nor
// deflated, only the block being made. The file is gone once the spill is.
class PieceSpill {
public:
    // A spill in `folder` (best the folder the archive is saved in, whose
    // disk takes the archive anyway), created for this process alone; none
    // where no such file can be made there.
    static std::unique_ptr<PieceSpill> create(const std::string& folder);
    ~PieceSpill();
    PieceSpill(const PieceSpill&) = delete;
    PieceSpill& operator=(const PieceSpill&) = delete;

    // The piece's deflated bytes moved into the file (its `packed` freed,
    // its spill and place set); false, the piece left as it was, where they
    // could not be written (a full disk): it is then written from memory.
    bool keep(DeflatedPiece& piece);
    // The `n` bytes from `at`, read into `into`; false when they cannot be.
    bool read(std::uint64_t at, std::size_t n, std::string& into) const;

private:
    explicit PieceSpill(int fd) : fd_(fd) {}
    int fd_;
    std::uint64_t size_ = 0;
};

// `data` deflated as the next piece of an entry's stream; `last` ends the
// stream. Errors: "bad_zip" when it cannot be deflated (out of memory).
Result<DeflatedPiece> deflate_entry_piece(std::string_view data, bool last);

struct ZipEntry {
    std::string name;  // "ppt/slides/slide1.xml"
    std::string data;
    // Writing: the entry's data deflated already, in pieces in order (the
    // last one ending the stream), in place of `data`, which is then empty:
    // a large entry made in blocks is written without its whole text ever
    // being held (reading never sets it).
    std::vector<DeflatedPiece> deflated = {};
    // Left packed (ZipLimits::keep_packed_from): `data` is empty, `packed`
    // the raw deflate data, `size` and `crc` what it inflates to.
    std::string_view packed = {};
    bool kept_packed = false;
    std::uint64_t size = 0;
    std::uint32_t crc = 0;

    friend bool operator==(const ZipEntry&, const ZipEntry&) = default;
};

// The inflated bytes of an entry left packed, a piece at a time, checked
// as read_zip checks them (no more and no fewer bytes than declared, the
// CRC at the end) with read_zip's messages.
class EntryInflater {
public:
    // `when_checked` is called once every byte was given and checked.
    explicit EntryInflater(const ZipEntry& entry, std::function<void()> when_checked = {});
    ~EntryInflater();
    EntryInflater(const EntryInflater&) = delete;
    EntryInflater& operator=(const EntryInflater&) = delete;
    // The next bytes, at most `most` (at least 1) of them, valid until the
    // next call; empty once every byte was given and checked. Errors:
    // "bad_zip" as read_zip's.
    Result<std::string_view> next(std::size_t most);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Inflates an entry left packed to its end, checking its size and CRC;
// errors as read_zip's check of it.
Result<bool> check_packed_entry(const ZipEntry& entry);

// Errors: kZipTooLarge past a limit, else "bad_zip", with a message naming
// what is wrong (and the entry).
Result<std::vector<ZipEntry>> read_zip(std::string_view archive, const ZipLimits& limits = {});
// The entries whose names `wanted` accepts, to look at a few small entries of
// a large archive: every entry is checked as read_zip checks it (names,
// sizes, headers), but only the wanted ones are inflated and returned.
Result<std::vector<ZipEntry>> read_zip_entries(std::string_view archive,
                                               const std::function<bool(std::string_view)>& wanted,
                                               const ZipLimits& limits = {});

// Errors: "bad_zip" when an entry name is unsafe or longer than 65,535 bytes,
// or an entry's deflated pieces do not make one stream.
Result<std::string> write_zip(const std::vector<ZipEntry>& entries);

// Takes the archive's bytes in order; false when they could not be kept
// (the sink holds its own reason), which ends the writing.
using ZipSink = std::function<bool(std::string_view)>;
// write_zip's bytes, the same bytes, handed to `sink` as they are made: the
// headers in runs of about 1 MiB, an entry's deflated data straight from
// its buffers, each entry's data freed once written, so that the archive is
// never held whole. Errors: write_zip's, and "bad_zip" when the sink
// refuses (what it was given by then is not a whole archive).
Result<void> write_zip_to(std::vector<ZipEntry> entries, const ZipSink& sink);

namespace detail {
// write_zip with every size and offset of `zip64_from` or more written as a
// zip64 value (write_zip's threshold is 4 GiB - 1): the layout of a package
// past 4 GiB, from data small enough to test.
Result<std::string> write_zip_zip64_from(const std::vector<ZipEntry>& entries, std::uint64_t zip64_from);
}  // namespace detail

// Whether a name is a safe relative entry path (the rule read_zip applies).
bool is_safe_entry_name(std::string_view name);

}  // namespace kg::formats::opc
