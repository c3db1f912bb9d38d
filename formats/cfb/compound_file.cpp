/*
 * Parses the fixed header fields, then builds the tables in an order where each step needs the one
 * before: the DIFAT gives the list of FAT sectors, the FAT lets read_chain follow the directory,
 * the mini FAT and, from the root entry, the mini stream. Later lookups use these tables:
 * read_stream walks the directory by name, then follows the FAT or the mini FAT depending on the
 * stream's size. A failure while the tables are built ends open with an error, so no half-filled
 * reader is handed out. The encrypted-workbook functions at the end are built on this reader.
 */
#include "formats/cfb/compound_file.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::formats::cfb {

namespace {

constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
// Sector numbers from here up are markers such as end of chain or free sector, so the chain loops
// run only while the number is below it.
constexpr std::uint32_t kFirstSpecial = 0xFFFFFFFA;
constexpr std::uint64_t kMaxWorkbookStream = 0x40000000;  // 1 GiB
constexpr std::size_t kMaxDifatSectors = 65536;
constexpr std::string_view kSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

// Little-endian, with no bounds check: the caller must know that at + 4 bytes exist. The cast
// through unsigned char keeps a byte of 0x80 or more from being sign-extended over the higher
// bytes.
std::uint32_t u32(std::string_view b, std::uint64_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(std::string_view b, std::uint64_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// (s + 1) × sector size, or none when that overflows 64 bits.
std::optional<std::uint64_t> sector_position(std::uint32_t s, std::uint64_t sector_size) {
    // The header fills the place before sector 0, hence the + 1: with 512-byte sectors, sector 0
    // starts at 512 and sector 2 at 1536. Widening first keeps 0xFFFFFFFF + 1 from wrapping to 0.
    const std::uint64_t n = static_cast<std::uint64_t>(s) + 1;
    if (n > UINT64_MAX / sector_size) return std::nullopt;
    return n * sector_size;
}

std::string decode_name(std::string_view record) {
    // The length at offset 64 counts bytes and includes the two-byte terminator: "data" has length
    // 10, so (10 - 2) / 2 = 4 units. The cap at 64 keeps a larger claim inside the name field.
    const std::size_t len = std::min<std::size_t>(u16(record, 64), 64);
    if (len < 2) return {};
    const std::size_t units = (len - 2) / 2;
    std::string out;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = u16(record, i * 2);
        // A valid surrogate pair becomes one character: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600. A high surrogate in the last unit fails this test and is replaced in the branch
        // for lone surrogates.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units) {
            const char32_t low = u16(record, (i + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            } else {
                // The index stays put here, so the unit after the unpaired one is still decoded on
                // its own.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

CfbError fail(std::string text) { return CfbError{std::move(text)}; }

}  // namespace

Result<CompoundFile, CfbError> CompoundFile::open(std::string_view b) {
    if (b.size() < 8 || b.substr(0, 8) != kSignature) return fail("not a compound file");
    // A file too short to hold the shifts gets ordinary values, so that it passes the range test
    // and is reported as truncated rather than damaged.
    const std::uint16_t shift = b.size() < 32 ? 9 : u16(b, 30);
    const std::uint16_t mini_shift = b.size() < 34 ? 6 : u16(b, 32);
    if (shift < 7 || shift > 16 || mini_shift >= shift) return fail("damaged compound file header");
    // Offsets 44, 48 and 56 are read on the strength of this check; those at 60 and 68 rely on the
    // later one for 72 bytes.
    if (b.size() < 60) return fail("truncated compound file header");
    CompoundFile f;
    f.bytes_ = b;
    f.sector_size_ = std::uint64_t{1} << shift;
    f.mini_sector_size_ = std::uint64_t{1} << mini_shift;
    f.mini_cutoff_ = u32(b, 56);
    // No table may name more sectors than the file holds: a DIFAT that names
    // one FAT sector many times would otherwise ask for far more memory than
    // the file justifies. Nor more than the header's number of FAT sectors,
    // to which the list is cut.
    const std::uint64_t file_sectors = b.size() / f.sector_size_;
    const std::uint64_t wanted = std::min<std::uint64_t>(file_sectors, u32(b, 44));
    std::vector<std::uint32_t> difat;
    // Skips marker values and silently drops whatever comes after the list is full, so the
    // header's slots take precedence over those in DIFAT sectors.
    auto take = [&](std::uint32_t v) {
        if (v < kFirstSpecial && difat.size() < wanted) difat.push_back(v);
    };
    for (std::uint64_t i = 0; i < 109 && 76 + 4 * i + 4 <= b.size(); ++i) take(u32(b, 76 + 4 * i));
    if (b.size() < 72) return fail("truncated compound file header");
    std::uint32_t next = u32(b, 68);
    // The list's length when each DIFAT sector was last read: a chain that
    // comes back to a sector goes round the same loop again, and once a
    // round has taken nothing no later round takes anything or reaches a
    // sector outside the file (a DIFAT naming itself would otherwise be read
    // 65,536 times).
    std::vector<std::size_t> taken_at(file_sectors, SIZE_MAX);
    for (std::size_t read = 0; next < kFirstSpecial && read < kMaxDifatSectors; ++read) {
        const auto p = sector_position(next, f.sector_size_);
        if (!p || *p > b.size()) return fail("damaged DIFAT");
        const std::uint64_t available = std::min<std::uint64_t>(f.sector_size_, b.size() - *p);
        // A last sector cut off by the end of the file still gives its complete slots, but its
        // link to the next sector is gone, so the chain ends here.
        if (available < f.sector_size_) {
            for (std::uint64_t i = 0; 4 * i + 4 <= available; ++i) take(u32(b, *p + 4 * i));
            break;
        }
        // A whole sector inside the file: next < file_sectors.
        if (taken_at[next] == difat.size()) break;
        taken_at[next] = difat.size();
        // With the list full the slots are skipped, yet the link is still followed, so a next
        // sector outside the file is still reported.
        if (difat.size() < wanted) {
            // The last four bytes are the link, not a slot: a 512-byte sector has 127 slots and
            // its link at offset 508.
            for (std::uint64_t i = 0; i + 1 < f.sector_size_ / 4; ++i) take(u32(b, *p + 4 * i));
        }
        next = u32(b, *p + f.sector_size_ - 4);
    }
    // Entries are joined in list order because fat_ is indexed by sector number: with 512-byte
    // sectors, 128 entries each, sector 130 is slot 2 of the second FAT sector.
    for (std::uint32_t s : difat) {
        const auto p = sector_position(s, f.sector_size_);
        if (!p || *p > b.size()) return fail("damaged FAT");
        const std::uint64_t end = std::min<std::uint64_t>(*p + f.sector_size_, b.size());
        for (std::uint64_t at = *p; at + 4 <= end; at += 4) f.fat_.push_back(u32(b, at));
    }
    auto dir = f.read_chain(u32(b, 48), std::nullopt);
    if (!dir) return std::move(dir).error();
    // Unused records are kept too: left, right and child are indexes into dir_, and dropping a
    // record would shift all the ids after it.
    for (std::size_t at = 0; at + 128 <= dir->size(); at += 128) {
        const std::string_view r = std::string_view(*dir).substr(at, 128);
        DirectoryEntry e;
        e.name = decode_name(r);
        e.type = static_cast<std::uint8_t>(r[66]);
        e.left = u32(r, 68);
        e.right = u32(r, 72);
        e.child = u32(r, 76);
        e.start = u32(r, 116);
        e.size = u32(r, 120);
        f.dir_.push_back(std::move(e));
    }
    // Entry 0 must be the root, since its start and size locate the mini stream below and
    // read_stream begins its walk there.
    if (f.dir_.empty() || f.dir_[0].type != 5) return fail("the compound file has no root entry");
    auto mini_fat = f.read_chain(u32(b, 60), std::nullopt);
    if (!mini_fat) return std::move(mini_fat).error();
    for (std::size_t at = 0; at + 4 <= mini_fat->size(); at += 4) f.mini_fat_.push_back(u32(*mini_fat, at));
    auto mini = f.read_chain(f.dir_[0].start, f.dir_[0].size);
    if (!mini) return std::move(mini).error();
    f.mini_stream_ = std::move(*mini);
    return f;
}

// Copies whole sectors and trims to the limit at the end: a 1500-byte stream in three 512-byte
// sectors is cut from 1536. A start that is a marker gives an empty string, and a chain shorter
// than the limit is returned short without an error.
Result<std::string, CfbError> CompoundFile::read_chain(std::uint32_t start, std::optional<std::uint64_t> limit) const {
    // A chain that copies more sectors than the file has places (or the FAT
    // has entries) must visit one twice.
    const std::uint64_t guard = std::min<std::uint64_t>(fat_.size(), bytes_.size() / sector_size_) + 1;
    std::string out;
    std::uint64_t copied = 0;
    for (std::uint32_t sector = start; sector < kFirstSpecial;) {
        const auto p = sector_position(sector, sector_size_);
        if (!p || *p > bytes_.size()) return fail("a sector chain points outside the file");
        // The file's last sector may be incomplete and is copied as far as it goes. The position
        // test above must come first, as substr throws when started past the end.
        out.append(bytes_.substr(*p, std::min<std::uint64_t>(sector_size_, bytes_.size() - *p)));
        if (sector >= fat_.size()) return fail("a sector chain is not in the FAT");
        sector = fat_[sector];
        // With room for 10 sectors in the file and 128 FAT entries the guard is 11, so the twelfth
        // copy fails.
        if (++copied > guard) return fail("a sector chain loops");
    }
    if (limit && out.size() > *limit) out.resize(*limit);
    return out;
}

Result<std::string, CfbError> CompoundFile::read_mini_chain(std::uint32_t start, std::uint64_t size) const {
    const std::uint64_t guard = std::min<std::uint64_t>(mini_fat_.size(), mini_stream_.size() / mini_sector_size_) + 1;
    std::string out;
    std::uint64_t copied = 0;
    for (std::uint32_t sector = start; sector < kFirstSpecial;) {
        // There is no header to skip in the mini stream, so no + 1 as in sector_position: with
        // 64-byte mini sectors, number 3 starts at 192.
        const std::uint64_t p = static_cast<std::uint64_t>(sector) * mini_sector_size_;
        if (p + mini_sector_size_ > mini_stream_.size()) return fail("a mini sector is outside the mini stream");
        out.append(mini_stream_, p, mini_sector_size_);
        if (sector >= mini_fat_.size()) return fail("a mini chain is not in the mini FAT");
        sector = mini_fat_[sector];
        if (++copied > guard) return fail("a mini sector chain loops");
    }
    if (out.size() > size) out.resize(size);
    return out;
}

std::vector<std::uint32_t> CompoundFile::list_children(std::uint32_t entry) const {
    std::vector<std::uint32_t> list;
    if (entry >= dir_.size()) return list;
    std::vector<bool> listed(dir_.size(), false);
    std::vector<std::uint32_t> stack{dir_[entry].child};
    while (!stack.empty()) {
        const std::uint32_t id = stack.back();
        stack.pop_back();
        // Filtering when an id is popped covers absent links, ids beyond the directory and repeats
        // alike; the repeat test is what ends a walk over entries that point at each other.
        if (id == kNoEntry || id >= dir_.size() || listed[id]) continue;
        listed[id] = true;
        list.push_back(id);
        stack.push_back(dir_[id].left);
        stack.push_back(dir_[id].right);
    }
    return list;
}

Result<std::optional<std::string>, CfbError> CompoundFile::read_stream(std::span<const std::string_view> path) const {
    std::uint32_t current = 0;
    for (std::string_view name : path) {
        std::optional<std::uint32_t> found;
        // Compares names one by one instead of relying on the tree's sort order, so a badly
        // ordered tree is still searched in full. Of several matching names the first listed wins.
        for (std::uint32_t id : list_children(current)) {
            if (ascii_iequals(dir_[id].name, name)) {
                found = id;
                break;
            }
        }
        if (!found) return std::optional<std::string>();
        current = *found;
    }
    const DirectoryEntry& e = dir_[current];
    if (e.type != 2) return std::optional<std::string>();
    // The size alone picks the table: with a cutoff of 4096, 4095 bytes are read from the mini
    // stream and 4096 from regular sectors.
    auto data = e.size < mini_cutoff_ ? read_mini_chain(e.start, e.size) : read_chain(e.start, e.size);
    if (!data) return std::move(data).error();
    return std::optional<std::string>(std::move(*data));
}

Result<EncryptedStreams, EncryptionError> read_compound_file(std::string_view bytes) {
    auto damaged = [](std::string text) { return EncryptionError{EncryptionError::Kind::Damaged, std::move(text)}; };
    auto file = CompoundFile::open(bytes);
    if (!file) return damaged("damaged compound file: " + file.error().text);
    // A workbook needs the whole of both streams: sizes are checked before
    // anything is copied, and a short stream is damage here.
    std::array<std::optional<std::string>, 2> streams;
    // The order matters: index 0 is the encryption information and index 1 the package in the
    // tests and the result below.
    const std::array<std::string_view, 2> names{"EncryptionInfo", "EncryptedPackage"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string_view path[] = {names[i]};
        for (std::uint32_t id : file->list_children(0))
            if (file->directory()[id].type == 2 && ascii_iequals(file->directory()[id].name, names[i]) &&
                file->directory()[id].size > kMaxWorkbookStream)
                return damaged("the workbook stream is larger than 1 GiB");
        auto read = file->read_stream(path);
        if (!read) return damaged("damaged compound file: " + read.error().text);
        if (read->has_value()) {
            // read_stream accepts a chain that ends early, so the shortfall is caught here: 1024
            // bytes read for a declared 1500 is damage.
            for (std::uint32_t id : file->list_children(0))
                if (ascii_iequals(file->directory()[id].name, names[i]) && (*read)->size() < file->directory()[id].size)
                    return damaged("damaged compound file: a stream is shorter than its declared size (the file may be truncated)");
        }
        streams[i] = std::move(*read);
    }
    // The package is tested first, so a file with neither stream is reported as damaged, and only
    // one with the package alone as rights-management.
    if (!streams[1]) return damaged("no EncryptedPackage stream");
    if (!streams[0]) return EncryptionError{EncryptionError::Kind::Unsupported, "rights-management"};
    return EncryptedStreams{std::move(*streams[0]), std::move(*streams[1])};
}

bool is_encrypted_compound_file(std::string_view b) {
    auto utf16le = [](std::string_view ascii) {
        std::string out;
        for (char c : ascii) {
            out += c;
            out += '\0';
        }
        return out;
    };
    auto by_bytes = [&] {
        return b.find(utf16le("EncryptedPackage")) != std::string_view::npos ||
               b.find(utf16le("EncryptionInfo")) != std::string_view::npos;
    };
    auto file = CompoundFile::open(b);
    if (!file) return by_bytes();
    // Looks at entries of any type and depth, and one name is enough, so true does not promise
    // that read_compound_file succeeds: a file with just "EncryptionInfo" passes here but fails
    // there.
    return std::any_of(file->directory().begin(), file->directory().end(), [](const DirectoryEntry& e) {
        return ascii_iequals(e.name, "EncryptedPackage") || ascii_iequals(e.name, "EncryptionInfo");
    });
}

}  // namespace kg::formats::cfb
