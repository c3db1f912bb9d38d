#include "formats/opc/zip.h"

#include <zlib.h>
#if KG_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <memory>
#include <set>

#include "base/ascii_text.h"
#include "base/mapped_file.h"
#include "base/parallel_jobs.h"
#include "formats/opc/deflate_blocks.h"

namespace kg::formats::opc {

namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;
// Past 65,534 entries or 4 GiB - 1 bytes a field of the classic records holds
// its largest value and the real one is in a zip64 record or extra field.
constexpr std::uint32_t kZip64EndSig = 0x06064b50;
constexpr std::uint32_t kZip64LocatorSig = 0x07064b50;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kMaxCount16 = 0xFFFF;
constexpr std::uint32_t kMax32 = 0xFFFFFFFF;
constexpr std::uint16_t kVersionZip64 = 45;  // 4.5: zip64 format extensions
constexpr std::uint16_t kVersionDeflate = 20;
// zlib counts in 32 bits: larger data goes through it in pieces.
constexpr std::size_t kZlibChunk = std::size_t{1} << 30;

Error zip_bad(std::string message) { return {"bad_zip", std::move(message)}; }
// A bound of the limits passed: the archive may be sound, only too big.
Error zip_too_large(std::string message) { return {std::string(kZipTooLarge), std::move(message)}; }

std::uint16_t u16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t u32(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(u16(s, at)) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}
std::uint64_t u64(std::string_view s, std::size_t at) {
    return static_cast<std::uint64_t>(u32(s, at)) | (static_cast<std::uint64_t>(u32(s, at + 4)) << 32);
}
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void put64(std::string& out, std::uint64_t v) {
    put32(out, static_cast<std::uint32_t>(v & kMax32));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

std::uint32_t crc_of(std::string_view data) {
#if KG_HAVE_LIBDEFLATE
    return libdeflate_crc32(0, data.data(), data.size());
#else
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t pos = 0;
    while (pos < data.size()) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - pos, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + pos), chunk);
        pos += chunk;
    }
    return static_cast<std::uint32_t>(crc);
#endif
}

// An entry's deflated bytes and the CRC of what they inflate to (worked
// out beside the deflate, on the same threads).
struct DeflatedEntry {
    std::string packed;
    std::uint32_t crc = 0;
};

#if KG_HAVE_LIBDEFLATE
struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
struct FreeCompressor {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// Inflates raw deflate data to exactly `size` bytes, in one call into the
// buffer of that size (the size was checked against the limits before).
Result<std::string> inflate_exact(std::string_view compressed, std::uint64_t size, const std::string& name) {
    const std::unique_ptr<libdeflate_decompressor, FreeDecompressor> d(libdeflate_alloc_decompressor());
    if (!d) return zip_bad("cannot start inflating " + name);
    std::string out(static_cast<std::size_t>(size), '\0');
    std::size_t produced = 0;
    switch (libdeflate_deflate_decompress(d.get(), compressed.data(), compressed.size(), out.data(), out.size(),
                                          &produced)) {
        case LIBDEFLATE_SUCCESS:
            if (produced != size) return zip_bad("entry " + name + " inflates to fewer bytes than declared");
            return out;
        case LIBDEFLATE_INSUFFICIENT_SPACE:
            return zip_bad("entry " + name + " inflates to more than its declared " + std::to_string(size) + " bytes");
        default:
            return zip_bad("entry " + name + " is not valid deflate data");
    }
}
#else
// Inflates raw deflate data to exactly `size` bytes.
Result<std::string> inflate_exact(std::string_view compressed, std::uint64_t size, const std::string& name) {
    std::string out(static_cast<std::size_t>(size), '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return zip_bad("cannot start inflating " + name);
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    std::size_t in_at = 0, out_at = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.avail_in == 0 && in_at < compressed.size()) {
            const std::size_t n = std::min(compressed.size() - in_at, kZlibChunk);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data() + in_at));
            z.avail_in = static_cast<uInt>(n);
            in_at += n;
        }
        if (z.avail_out == 0 && out_at < out.size()) {
            const std::size_t n = std::min(out.size() - out_at, kZlibChunk);
            z.next_out = reinterpret_cast<Bytef*>(out.data() + out_at);
            z.avail_out = static_cast<uInt>(n);
            out_at += n;
        }
        rc = inflate(&z, Z_NO_FLUSH);  // Z_BUF_ERROR: no progress is possible
    }
    if (rc == Z_BUF_ERROR && z.avail_out == 0 && out_at == out.size()) {
        inflateEnd(&z);
        return zip_bad("entry " + name + " inflates to more than its declared " + std::to_string(size) + " bytes");
    }
    const std::uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return zip_bad("entry " + name + " is not valid deflate data");
    if (produced != size) return zip_bad("entry " + name + " inflates to fewer bytes than declared");
    return out;
}
#endif

#if KG_HAVE_LIBDEFLATE
// Entries are deflated in one call each, at level 1: on the 36 MB sheet
// part of a 100,000-row list it takes 0.10 s where level 5 took 0.35 s
// (most of the save) and level 2 0.15 s, for a package a fifth larger
// (7.2 MB against 6.0 and 6.8; the same list as SheetJS writes it is
// 16.5 MB).
// An entry from kPiecesFrom bytes on is deflated in pieces of kPiece bytes,
// each a complete stream of its own (libdeflate has no sync flush), then
// joined into one stream (open_deflate_stream); the pieces start without
// the input before them, which costs well under 1 % of the size. Entries
// and pieces share out over up to eight threads (the machine's cores bound
// them), each with its own compressor: a workbook's sheet part of tens of MB
// is most of a save, and with four threads its deflate was still most of the
// save's time. On one core too: one stream would need the entry joined into
// one buffer first, whose fresh pages cost more (a 100,000-row convert
// peaked at 250 MB instead of 172 and took longer) than finding each
// piece's final block.
constexpr int kDeflateLevel = 1;
constexpr std::size_t kMaxDeflateThreads = 8;
constexpr std::size_t kPiecesFrom = std::size_t{4} << 20;
constexpr std::size_t kPiece = std::size_t{2} << 20;
// Below this much data in all, threads cost more than they save.
constexpr std::size_t kParallelDeflateFrom = std::size_t{1} << 20;

using Compressor = std::unique_ptr<libdeflate_compressor, FreeCompressor>;

// A complete raw deflate stream of `data`; empty when it cannot be made.
// The compressor writes into `room`, a worker's buffer kept from piece to
// piece and never zero-filled (it is written over at once), and only what
// it wrote is copied out.
std::string deflate_whole(libdeflate_compressor* c, std::string_view data, std::unique_ptr<char[]>& room,
                          std::size_t& room_size) {
    const std::size_t bound = libdeflate_deflate_compress_bound(c, data.size());
    if (bound > room_size) {
        room.reset();
        room.reset(new char[bound]);
        room_size = bound;
    }
    return std::string(room.get(), libdeflate_deflate_compress(c, data.data(), data.size(), room.get(), bound));
}

Result<std::vector<DeflatedEntry>> deflate_entries(const std::vector<ZipEntry>& entries) {
    struct Job {
        std::size_t entry, from, size;
        bool last;  // of its entry
        std::string packed;
        std::uint32_t crc = 0;  // of its input
        bool ok = false;
    };
    std::vector<Job> jobs;
    std::size_t total = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t size = entries[i].data.size();
        total += size;
        if (size == 0) continue;  // stored
        const std::size_t step = size < kPiecesFrom ? size : kPiece;
        for (std::size_t from = 0; from < size; from += step)
            jobs.push_back({i, from, std::min(step, size - from), from + step >= size, {}});
    }
    std::atomic<std::size_t> next{0};
    const std::size_t workers = total < kParallelDeflateFrom ? 1 : std::min(kMaxDeflateThreads, jobs.size());
    const auto thrown = run_parallel_jobs(workers, workers, [&](std::size_t) {
        const Compressor c(libdeflate_alloc_compressor(kDeflateLevel));
        if (!c) return;
        std::unique_ptr<char[]> room;
        std::size_t room_size = 0;
        for (std::size_t j = next++; j < jobs.size(); j = next++) {
            Job& job = jobs[j];
            const std::string_view data = std::string_view(entries[job.entry].data).substr(job.from, job.size);
            job.crc = libdeflate_crc32(0, data.data(), data.size());
            job.packed = deflate_whole(c.get(), data, room, room_size);
            if (job.packed.empty()) continue;
            if (job.last) {
                job.ok = true;
            } else if (auto opened = open_deflate_stream(job.packed, job.size)) {
                job.packed = std::move(*opened);
                job.ok = true;
            }
        }
    });
    // A worker that threw ran out of memory and left jobs undone.
    if (!thrown.empty()) return zip_bad("cannot deflate the entries");
    std::vector<DeflatedEntry> packed(entries.size());
    for (std::size_t j = 0; j < jobs.size();) {
        const std::size_t entry = jobs[j].entry;
        std::size_t end = j;
        bool ok = true;
        std::size_t bytes = 0;
        for (; end < jobs.size() && jobs[end].entry == entry; ++end) {
            ok = ok && jobs[end].ok;
            bytes += jobs[end].packed.size();
        }
        // The entry's CRC from its pieces' CRCs, in their order.
        std::uint32_t crc = jobs[j].crc;
        for (std::size_t k = j + 1; k < end; ++k)
            crc = static_cast<std::uint32_t>(crc32_combine(crc, jobs[k].crc, static_cast<z_off_t>(jobs[k].size)));
        packed[entry].crc = crc;
        if (ok) {
            packed[entry].packed.reserve(bytes);
            for (; j < end; ++j) {
                packed[entry].packed += jobs[j].packed;
                std::string().swap(jobs[j].packed);
            }
            continue;
        }
        // Not expected: a piece that cannot be joined leaves the entry to one
        // stream, on this thread.
        j = end;
        const Compressor c(libdeflate_alloc_compressor(kDeflateLevel));
        std::unique_ptr<char[]> room;
        std::size_t room_size = 0;
        if (c) packed[entry].packed = deflate_whole(c.get(), entries[entry].data, room, room_size);
        if (packed[entry].packed.empty()) return zip_bad("cannot deflate entry " + entries[entry].name);
    }
    return packed;
}
#else
// One piece of a raw deflate stream at level 6, fed to zlib in parts its
// 32-bit counts can hold. Primed with `dictionary` (the input just before
// the piece, so matches reach back as in one stream); the last piece ends
// the stream, the others end with a sync flush, which leaves the output at
// a byte boundary after a block that is not final: pieces deflated apart
// and joined are one valid stream.
Result<std::string> deflate_piece(std::string_view data, std::string_view dictionary, bool last,
                                  const std::string& name) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return zip_bad("cannot start deflating");
    if (!dictionary.empty() &&
        deflateSetDictionary(&z, reinterpret_cast<const Bytef*>(dictionary.data()),
                             static_cast<uInt>(dictionary.size())) != Z_OK) {
        deflateEnd(&z);
        return zip_bad("cannot start deflating");
    }
    std::string packed;
    std::size_t in_at = 0;
    bool done = false;
    while (!done) {
        if (z.avail_in == 0 && in_at < data.size()) {
            const std::size_t n = std::min(data.size() - in_at, kZlibChunk);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + in_at));
            z.avail_in = static_cast<uInt>(n);
            in_at += n;
        }
        const bool all_in = in_at == data.size();
        const int flush = !all_in ? Z_NO_FLUSH : last ? Z_FINISH : Z_SYNC_FLUSH;
        const std::size_t room = std::max<std::size_t>(deflateBound(&z, z.avail_in), 1 << 16);
        const std::size_t before = packed.size();
        packed.resize(before + room);
        z.next_out = reinterpret_cast<Bytef*>(packed.data() + before);
        z.avail_out = static_cast<uInt>(room);
        const int rc = deflate(&z, flush);
        packed.resize(packed.size() - z.avail_out);
        if (rc != Z_OK && rc != Z_STREAM_END && rc != Z_BUF_ERROR) break;
        // A sync flush is complete once deflate returns with room to spare.
        done = last ? rc == Z_STREAM_END : all_in && z.avail_in == 0 && z.avail_out != 0;
    }
    deflateEnd(&z);
    if (!done) return zip_bad("cannot deflate entry " + name);
    return packed;
}

// Entries from this size on are deflated in pieces on a few threads (a
// workbook's sheet part is most of its package, and deflate most of a
// save); the pieces keep 32 KiB of the input before them as their
// dictionary, so the file is about as small as from one stream.
constexpr std::size_t kParallelDeflateFrom = std::size_t{4} << 20;
constexpr std::size_t kDeflatePiece = std::size_t{1} << 20;
constexpr std::size_t kDeflateWindow = std::size_t{1} << 15;
constexpr std::size_t kMaxDeflateThreads = 8;

// Raw deflate at level 6 of a whole entry.
Result<std::string> deflate_all(std::string_view data, const std::string& name) {
    if (data.size() < kParallelDeflateFrom) return deflate_piece(data, {}, true, name);
    const std::size_t pieces = (data.size() + kDeflatePiece - 1) / kDeflatePiece;
    std::vector<std::string> packed(pieces);
    std::vector<char> failed(pieces, 0);
    const auto thrown = run_parallel_jobs(pieces, kMaxDeflateThreads, [&](std::size_t i) {
        const std::size_t from = i * kDeflatePiece;
        const std::size_t keep = std::min(from, kDeflateWindow);
        auto piece = deflate_piece(data.substr(from, kDeflatePiece), data.substr(from - keep, keep), i + 1 == pieces, name);
        if (piece) packed[i] = std::move(*piece);
        else failed[i] = 1;
    });
    // A piece that threw ran out of memory.
    if (!thrown.empty() || std::find(failed.begin(), failed.end(), 1) != failed.end())
        return zip_bad("cannot deflate entry " + name);
    std::size_t total = 0;
    for (const std::string& p : packed) total += p.size();
    std::string out;
    out.reserve(total);
    for (const std::string& p : packed) out += p;
    return out;
}

Result<std::vector<DeflatedEntry>> deflate_entries(const std::vector<ZipEntry>& entries) {
    std::vector<DeflatedEntry> packed(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].data.empty()) continue;  // stored, or deflated already
        packed[i].crc = crc_of(entries[i].data);
        auto deflated = deflate_all(entries[i].data, entries[i].name);
        if (!deflated) return deflated.error();
        packed[i].packed = std::move(*deflated);
    }
    return packed;
}
#endif

}  // namespace

// A packed entry's data goes to zlib this much at a time: what it has
// read is given back when the archive is a mapped file (a sheet part of
// tens of MB is not held beside the cells read from it).
constexpr std::size_t kInflateInput = std::size_t{256} << 10;

struct EntryInflater::State {
    z_stream z{};
    bool started = false;
    bool ended = false;  // every byte given and checked
    std::string_view packed;
    std::size_t in_at = 0;
    std::size_t released = 0;  // the data before this needs no release
    std::uint64_t size = 0, produced = 0;
    std::uint32_t crc = 0, want_crc = 0;
    std::string name;
    std::string buffer;
    std::function<void()> when_checked;
};

EntryInflater::EntryInflater(const ZipEntry& entry, std::function<void()> when_checked)
    : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.when_checked = std::move(when_checked);
    s.packed = entry.packed;
    s.size = entry.size;
    s.want_crc = entry.crc;
    s.name = entry.name;
    s.crc = static_cast<std::uint32_t>(crc32(0L, Z_NULL, 0));
    s.started = inflateInit2(&s.z, -MAX_WBITS) == Z_OK;
}

EntryInflater::~EntryInflater() {
    if (state_->started) inflateEnd(&state_->z);
}

Result<std::string_view> EntryInflater::next(std::size_t most) {
    State& s = *state_;
    if (!s.started) return zip_bad("cannot start inflating " + s.name);
    if (s.ended) return std::string_view();
    // One byte past the declared size is room to find a longer stream.
    const std::uint64_t left = s.size - s.produced + 1;
    s.buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>({std::max<std::size_t>(most, 1), left, kZlibChunk})));
    s.z.next_out = reinterpret_cast<Bytef*>(s.buffer.data());
    s.z.avail_out = static_cast<uInt>(s.buffer.size());
    int rc = Z_OK;
    while (s.z.avail_out > 0) {
        if (s.z.avail_in == 0 && s.in_at < s.packed.size()) {
            s.released += release_mapped_pages(s.packed.substr(s.released, s.in_at - s.released));
            const std::size_t n = std::min(s.packed.size() - s.in_at, kInflateInput);
            s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(s.packed.data() + s.in_at));
            s.z.avail_in = static_cast<uInt>(n);
            s.in_at += n;
        }
        rc = inflate(&s.z, Z_NO_FLUSH);
        if (rc != Z_OK) break;  // the end, or no progress possible
    }
    const std::size_t got = s.buffer.size() - s.z.avail_out;
    s.produced += got;
    if (s.produced > s.size)
        return zip_bad("entry " + s.name + " inflates to more than its declared " + std::to_string(s.size) + " bytes");
    if (rc != Z_OK && rc != Z_STREAM_END) return zip_bad("entry " + s.name + " is not valid deflate data");
#if KG_HAVE_LIBDEFLATE
    // libdeflate's CRC is several times zlib's speed; a sheet part of tens
    // of MB is checked here as it streams, on the thread that hands out its rows.
    s.crc = libdeflate_crc32(s.crc, s.buffer.data(), got);
#else
    s.crc = static_cast<std::uint32_t>(crc32(s.crc, reinterpret_cast<const Bytef*>(s.buffer.data()), static_cast<uInt>(got)));
#endif
    if (rc == Z_STREAM_END) {
        if (s.produced != s.size) return zip_bad("entry " + s.name + " inflates to fewer bytes than declared");
        if (s.crc != s.want_crc) return zip_bad("entry " + s.name + " fails its CRC check");
        s.ended = true;
        release_mapped_pages(s.packed.substr(s.released));
        if (s.when_checked) s.when_checked();
    }
    if (got == 0 && !s.ended) return zip_bad("entry " + s.name + " is not valid deflate data");
    return std::string_view(s.buffer.data(), got);
}

Result<bool> check_packed_entry(const ZipEntry& entry) {
    EntryInflater check(entry);
    for (;;) {
        auto piece = check.next(std::size_t{1} << 20);
        if (!piece) return piece.error();
        if (piece->empty()) return true;
    }
}

bool is_safe_entry_name(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive letter
    std::size_t start = 0;
    while (start <= name.size()) {
        const std::size_t slash = name.find('/', start);
        const std::string_view segment =
            name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment == "." || segment == "..") return false;
        if (segment.empty() && slash != std::string_view::npos) return false;  // "a//b"
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

namespace {

// a * b, or the largest value when that does not fit.
std::uint64_t times(std::uint64_t a, std::uint64_t b) { return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b; }

// What a central directory entry says, its zip64 values resolved.
struct CentralRecord {
    std::string name;
    std::uint16_t flags = 0, method = 0;
    std::uint32_t crc = 0;
    std::uint64_t csize = 0, usize = 0, local = 0;
};

// Reads the zip64 extra field's values into the header fields that hold
// their largest value (the non-null `fields`), in the format's order:
// original size, compressed size, local header offset. False when a value
// is needed and the extra fields lack it.
bool read_zip64_extra(std::string_view extra, std::uint64_t* const fields[], std::size_t count) {
    std::size_t wanted = 0;
    for (std::size_t i = 0; i < count; ++i) wanted += fields[i] != nullptr ? 8 : 0;
    if (wanted == 0) return true;
    for (std::size_t at = 0; at + 4 <= extra.size();) {
        const std::uint16_t id = u16(extra, at), size = u16(extra, at + 2);
        if (at + 4 + size > extra.size()) return false;
        if (id == kZip64ExtraId) {
            if (size < wanted) return false;
            std::size_t field = at + 4;
            for (std::size_t i = 0; i < count; ++i) {
                if (fields[i] == nullptr) continue;
                *fields[i] = u64(extra, field);
                field += 8;
            }
            return true;
        }
        at += 4 + size;
    }
    return false;
}

// The central directory's place and entry count, from the end record and,
// when it has one, the zip64 end record; `before` is where the central
// directory must end (the first end record).
struct Directory {
    std::uint64_t entries = 0, size = 0, offset = 0, before = 0;
};

Result<Directory> find_directory(std::string_view zip, std::size_t end) {
    const std::uint16_t disk = u16(zip, end + 4), cd_disk = u16(zip, end + 6);
    const std::uint16_t disk_entries = u16(zip, end + 8), total_entries = u16(zip, end + 10);
    const std::uint32_t cd_size = u32(zip, end + 12), cd_offset = u32(zip, end + 16);
    const bool has_locator = end >= kZip64LocatorSize && u32(zip, end - kZip64LocatorSize) == kZip64LocatorSig;
    if (!has_locator) {
        if (total_entries == kMaxCount16 || cd_size == kMax32 || cd_offset == kMax32)
            return zip_bad("the zip64 end of central directory is missing");
        if (disk != 0 || cd_disk != 0 || disk_entries != total_entries)
            return zip_bad("multi-disk archives are not supported");
        return Directory{total_entries, cd_size, cd_offset, end};
    }
    const std::size_t locator = end - kZip64LocatorSize;
    const std::uint32_t record_disk = u32(zip, locator + 4), disks = u32(zip, locator + 16);
    const std::uint64_t record = u64(zip, locator + 8);
    if (disk != 0 || cd_disk != 0 || disk_entries != total_entries || record_disk != 0 || disks > 1)
        return zip_bad("multi-disk archives are not supported");
    // The record ends where the locator starts (its extensible data, if any, included).
    if (record > locator || locator - record < kZip64EndSize || u32(zip, record) != kZip64EndSig ||
        u64(zip, record + 4) != locator - record - 12)
        return zip_bad("the zip64 end of central directory is damaged");
    const std::uint32_t disk64 = u32(zip, record + 16), cd_disk64 = u32(zip, record + 20);
    Directory dir{u64(zip, record + 32), u64(zip, record + 40), u64(zip, record + 48), record};
    if (disk64 != 0 || cd_disk64 != 0 || u64(zip, record + 24) != dir.entries)
        return zip_bad("multi-disk archives are not supported");
    // A field of the end record holds its largest value or the zip64 record's
    // value: two readers never find two different directories.
    if ((total_entries != kMaxCount16 && total_entries != dir.entries) ||
        (cd_size != kMax32 && cd_size != dir.size) || (cd_offset != kMax32 && cd_offset != dir.offset))
        return zip_bad("the end of central directory and its zip64 record disagree");
    return dir;
}

Result<std::vector<ZipEntry>> read_zip_checked(std::string_view zip, const ZipLimits& limits,
                                               const std::function<bool(std::string_view)>* wanted) {
    if (zip.size() > limits.max_archive_bytes)
        return zip_too_large("the file is larger than " + std::to_string(limits.max_archive_bytes) + " bytes");
    if (zip.size() < kEndSize) return zip_bad("not a zip file: too short");

    // The end record: its signature within the last 64 KiB plus its own
    // size. One whose comment ends the file is taken first; else, as other
    // readers do, the last one that fits in the file and closes its central
    // directory (some tools leave a newline or padding after the record).
    std::size_t end = std::string_view::npos, trailed = std::string_view::npos;
    const std::size_t lowest = zip.size() > kEndSize + 0xFFFF ? zip.size() - kEndSize - 0xFFFF : 0;
    for (std::size_t at = zip.size() - kEndSize + 1; at-- > lowest;) {
        if (u32(zip, at) != kEndSig) continue;
        const std::size_t record_end = at + kEndSize + u16(zip, at + 20);
        if (record_end == zip.size()) {
            end = at;
            break;
        }
        const bool closes_directory = (at >= kZip64LocatorSize && u32(zip, at - kZip64LocatorSize) == kZip64LocatorSig) ||
                                      std::uint64_t{u32(zip, at + 16)} + u32(zip, at + 12) == at;
        if (trailed == std::string_view::npos && record_end < zip.size() && closes_directory) trailed = at;
    }
    if (end == std::string_view::npos) end = trailed;
    if (end == std::string_view::npos) return zip_bad("not a zip file: no end of central directory");
    auto found = find_directory(zip, end);
    if (!found) return found.error();
    const Directory dir = *found;
    if (dir.entries > limits.max_entries)
        return zip_too_large("the archive has " + std::to_string(dir.entries) + " entries, more than " +
                       std::to_string(limits.max_entries));
    if (dir.offset > dir.before || dir.size > dir.before - dir.offset)
        return zip_bad("the central directory lies outside the file");
    const auto total_entries = static_cast<std::size_t>(dir.entries);
    if (total_entries > dir.size / kCentralSize) return zip_bad("the central directory is too small for its entry count");
    const auto cd_offset = static_cast<std::size_t>(dir.offset);
    const std::size_t cd_end = cd_offset + static_cast<std::size_t>(dir.size);

    // The central directory read whole, so that what all entries inflate to
    // is known before any is inflated.
    std::vector<CentralRecord> records;
    records.reserve(total_entries);
    std::uint64_t total = 0;
    for (std::size_t at = cd_offset, i = 0; i < total_entries; ++i) {
        if (at + kCentralSize > cd_end || u32(zip, at) != kCentralSig)
            return zip_bad("central directory entry " + std::to_string(i) + " is damaged");
        CentralRecord r;
        r.flags = u16(zip, at + 8);
        r.method = u16(zip, at + 10);
        r.crc = u32(zip, at + 16);
        r.csize = u32(zip, at + 20);
        r.usize = u32(zip, at + 24);
        r.local = u32(zip, at + 42);
        const std::uint16_t name_len = u16(zip, at + 28), extra_len = u16(zip, at + 30),
                            comment_len = u16(zip, at + 32);
        const std::size_t next = at + kCentralSize + name_len + extra_len + comment_len;
        if (next > cd_end) return zip_bad("central directory entry " + std::to_string(i) + " is damaged");
        if (name_len > limits.max_name_bytes) return zip_bad("an entry name is longer than the limit");
        r.name = std::string(zip.substr(at + kCentralSize, name_len));
        std::uint64_t* const zip64_fields[] = {r.usize == kMax32 ? &r.usize : nullptr,
                                               r.csize == kMax32 ? &r.csize : nullptr,
                                               r.local == kMax32 ? &r.local : nullptr};
        if (!read_zip64_extra(zip.substr(at + kCentralSize + name_len, extra_len), zip64_fields, 3))
            return zip_bad("the zip64 sizes of entry " + r.name + " are missing or damaged");
        at = next;
        total = r.usize > UINT64_MAX - total ? UINT64_MAX : total + r.usize;
        records.push_back(std::move(r));
    }
    const std::uint64_t total_allowed = std::max(limits.total_ratio_floor, times(zip.size(), limits.max_ratio));
    if (total > limits.max_total_bytes)
        return zip_too_large("the entries inflate to more than " + std::to_string(limits.max_total_bytes) + " bytes");
    if (limits.max_ratio != 0 && total > total_allowed)
        return zip_too_large("the archive inflates more than " + std::to_string(limits.max_ratio) + " times its size (to " +
                       std::to_string(total) + " bytes): a zip bomb?");

    std::vector<ZipEntry> entries;
    entries.reserve(total_entries);
    std::set<std::string> seen;
    for (CentralRecord& r : records) {
        std::string& name = r.name;
        if (!is_safe_entry_name(name)) return zip_bad("entry name \"" + name + "\" is not a safe relative path");
        if (!seen.insert(limits.case_twins ? name : ascii_lower(name)).second)
            return zip_bad("entry " + name + " appears twice");
        if (r.flags & 0x0001) return zip_bad("entry " + name + " is encrypted");
        if (r.method != 0 && r.method != 8)
            return zip_bad("entry " + name + " uses compression method " + std::to_string(r.method));
        if (r.usize > limits.max_entry_bytes)
            return zip_too_large("entry " + name + " inflates to " + std::to_string(r.usize) + " bytes, more than " +
                           std::to_string(limits.max_entry_bytes));
        if (limits.max_ratio != 0 && r.usize > limits.ratio_floor && r.usize > times(r.csize, limits.max_ratio))
            return zip_too_large("entry " + name + " inflates more than " + std::to_string(limits.max_ratio) +
                           " times: a zip bomb?");
        if (r.method == 0 && r.csize != r.usize) return zip_bad("stored entry " + name + " has two different sizes");

        // The local header and the data it points to, before the central directory.
        if (r.local > cd_offset || cd_offset - r.local < kLocalSize || u32(zip, r.local) != kLocalSig)
            return zip_bad("the local header of entry " + name + " is damaged");
        const auto local = static_cast<std::size_t>(r.local);
        const std::uint16_t local_name_len = u16(zip, local + 26);
        const std::size_t data_at = local + kLocalSize + local_name_len + u16(zip, local + 28);
        if (data_at > cd_offset || r.csize > cd_offset - data_at)
            return zip_bad("the data of entry " + name + " is cut short");
        if (zip.substr(local + kLocalSize, local_name_len) != name)
            return zip_bad("the local header of entry " + name + " names another entry");
        const std::string_view stored = zip.substr(data_at, static_cast<std::size_t>(r.csize));
        if (wanted != nullptr && !(*wanted)(name)) continue;

        ZipEntry entry;
        entry.name = std::move(name);
        if (r.method == 8 && r.usize >= limits.keep_packed_from) {
            entry.packed = stored;
            entry.kept_packed = true;
            entry.size = r.usize;
            entry.crc = r.crc;
            if (limits.check_packed)
                if (auto checked = check_packed_entry(entry); !checked) return checked.error();
            entries.push_back(std::move(entry));
            continue;
        }
        if (r.method == 0) {
            entry.data = std::string(stored);
        } else {
            auto inflated = inflate_exact(stored, r.usize, entry.name);
            if (!inflated) return inflated.error();
            entry.data = std::move(*inflated);
        }
        if (crc_of(entry.data) != r.crc) return zip_bad("entry " + entry.name + " fails its CRC check");
        entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace

Result<std::vector<ZipEntry>> read_zip(std::string_view zip, const ZipLimits& limits) {
    return read_zip_checked(zip, limits, nullptr);
}

Result<std::vector<ZipEntry>> read_zip_entries(std::string_view zip,
                                               const std::function<bool(std::string_view)>& wanted,
                                               const ZipLimits& limits) {
    return read_zip_checked(zip, limits, &wanted);
}

namespace {

// An entry's deflated pieces, if any, in place of its data and ending the
// stream with their last one only.
bool one_deflated_stream(const ZipEntry& e) {
    if (e.deflated.empty()) return true;
    if (!e.data.empty() || !e.deflated.back().ends_stream) return false;
    return std::none_of(e.deflated.begin(), e.deflated.end() - 1, [](const DeflatedPiece& p) { return p.ends_stream; });
}

}  // namespace

Result<DeflatedPiece> deflate_entry_piece(std::string_view data, bool last) {
    DeflatedPiece piece;
    piece.size = data.size();
    piece.crc = crc_of(data);
    piece.ends_stream = last;
    // Not last and empty: nothing to add to the stream.
    if (data.empty() && !last) return piece;
#if KG_HAVE_LIBDEFLATE
    const Compressor c(libdeflate_alloc_compressor(kDeflateLevel));
    if (!c) return zip_bad("cannot start deflating");
    std::unique_ptr<char[]> room;
    std::size_t room_size = 0;
    piece.packed = deflate_whole(c.get(), data, room, room_size);
    if (piece.packed.empty()) return zip_bad("cannot deflate");
    if (!last) {
        auto opened = open_deflate_stream(piece.packed, data.size());
        if (!opened) return zip_bad("cannot deflate");
        piece.packed = std::move(*opened);
    }
#else
    auto packed = deflate_piece(data, {}, last, "a piece");
    if (!packed) return packed.error();
    piece.packed = std::move(*packed);
#endif
    return piece;
}

namespace {

// Where the archive's bytes go: kept in `out` when there is no sink, else
// handed to the sink whenever a run of headers passes kFlushFrom, and an
// entry's data straight from its buffers (never copied into `out`).
struct ArchiveOut {
    static constexpr std::size_t kFlushFrom = std::size_t{1} << 20;
    const ZipSink* sink = nullptr;
    std::string out;
    std::uint64_t flushed = 0;
    bool failed = false;

    std::uint64_t offset() const { return flushed + out.size(); }
    void flush() {
        if (sink == nullptr || out.empty() || failed) return;
        failed = !(*sink)(out);
        flushed += out.size();
        out.clear();
    }
    void maybe_flush() {
        if (out.size() >= kFlushFrom) flush();
    }
    void data(std::string_view bytes) {
        if (sink == nullptr) {
            out += bytes;
            return;
        }
        if (bytes.size() < kFlushFrom) {
            out += bytes;
            maybe_flush();
            return;
        }
        flush();
        if (failed) return;
        failed = !(*sink)(bytes);
        flushed += bytes.size();
    }
};

// The archive written into `o`; with `owned` (the same entries), each
// entry's data and deflated pieces are freed once written.
Result<void> write_archive(const std::vector<ZipEntry>& entries, std::uint64_t zip64_from, ArchiveOut& o,
                           std::vector<ZipEntry>* owned) {
    const auto fits = [zip64_from](std::uint64_t v) { return v < zip64_from && v < kMax32; };
    std::string& out = o.out;
    std::string central;
    constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
    for (const ZipEntry& e : entries) {
        if (!is_safe_entry_name(e.name)) return zip_bad("entry name \"" + e.name + "\" is not a safe relative path");
        if (e.name.size() > 0xFFFF) return zip_bad("the name of entry " + e.name.substr(0, 64) + "... is too long");
        if (!one_deflated_stream(e)) return zip_bad("the deflated pieces of entry " + e.name + " are not one stream");
    }
    auto deflated = deflate_entries(entries);
    if (!deflated) return deflated.error();
    // The whole archive: the data, each entry's two headers with their name
    // and zip64 fields, the end records.
    std::size_t archive_bytes = kZip64EndSize + kZip64LocatorSize + kEndSize;
    for (std::size_t i = 0; i < entries.size(); ++i)
        archive_bytes += (*deflated)[i].packed.size() + kLocalSize + 20 + kCentralSize + 28 + 2 * entries[i].name.size();
    for (const ZipEntry& e : entries)
        for (const DeflatedPiece& piece : e.deflated) archive_bytes += piece.packed_size();
    if (o.sink == nullptr) out.reserve(archive_bytes);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ZipEntry& e = entries[i];
        const std::string packed = std::move((*deflated)[i].packed);  // freed once written
        std::uint32_t crc = (*deflated)[i].crc;
        std::uint64_t usize = e.data.size(), csize = packed.size();
        if (!e.deflated.empty()) {
            crc = e.deflated.front().crc;
            usize = e.deflated.front().size;
            csize = e.deflated.front().packed_size();
            for (std::size_t k = 1; k < e.deflated.size(); ++k) {
                const DeflatedPiece& piece = e.deflated[k];
                crc = static_cast<std::uint32_t>(crc32_combine(crc, piece.crc, static_cast<z_off_t>(piece.size)));
                usize += piece.size;
                csize += piece.packed_size();
            }
        }
        const std::uint16_t method = usize == 0 && e.deflated.empty() ? 0 : 8;
        const std::uint64_t offset = o.offset();
        // The local header holds both sizes in its zip64 field when either
        // needs it; the central header each value that needs it.
        const bool local64 = !fits(usize) || !fits(csize);
        const bool zip64 = local64 || !fits(offset);
        const std::uint16_t version = zip64 ? kVersionZip64 : kVersionDeflate;
        bool ascii = true;
        for (unsigned char c : e.name) ascii = ascii && c < 0x80;
        const std::uint16_t flags = ascii ? 0 : 0x0800;  // UTF-8 names

        std::string local_extra;
        if (local64) {
            put16(local_extra, kZip64ExtraId);
            put16(local_extra, 16);
            put64(local_extra, usize);
            put64(local_extra, csize);
        }
        put32(out, kLocalSig);
        put16(out, version);
        put16(out, flags);
        put16(out, method);
        put16(out, 0);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, local64 ? kMax32 : static_cast<std::uint32_t>(csize));
        put32(out, local64 ? kMax32 : static_cast<std::uint32_t>(usize));
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, static_cast<std::uint32_t>(local_extra.size()));
        out += e.name;
        out += local_extra;
        o.data(packed);
        for (const DeflatedPiece& piece : e.deflated) {
            if (piece.spill == nullptr) {
                o.data(piece.packed);
                continue;
            }
            // Read back from the spill a run at a time.
            std::string run;
            for (std::uint64_t at = 0; at < piece.spilled_size && !o.failed;) {
                const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(piece.spilled_size - at, ArchiveOut::kFlushFrom));
                if (!piece.spill->read(piece.spilled_at + at, n, run))
                    return zip_bad("the deflated data of entry " + e.name + " could not be read back");
                o.data(run);
                at += n;
            }
        }
        if (owned != nullptr) {
            std::string().swap((*owned)[i].data);
            std::vector<DeflatedPiece>().swap((*owned)[i].deflated);
        }
        if (o.failed) return zip_bad("the archive could not be written");

        std::string values;
        for (const std::uint64_t v : {usize, csize, offset})
            if (!fits(v)) put64(values, v);
        std::string central_extra;
        if (!values.empty()) {
            put16(central_extra, kZip64ExtraId);
            put16(central_extra, static_cast<std::uint32_t>(values.size()));
            central_extra += values;
        }
        put32(central, kCentralSig);
        put16(central, version);
        put16(central, version);
        put16(central, flags);
        put16(central, method);
        put16(central, 0);
        put16(central, kDosDate);
        put32(central, crc);
        put32(central, fits(csize) ? static_cast<std::uint32_t>(csize) : kMax32);
        put32(central, fits(usize) ? static_cast<std::uint32_t>(usize) : kMax32);
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, static_cast<std::uint32_t>(central_extra.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, fits(offset) ? static_cast<std::uint32_t>(offset) : kMax32);
        central += e.name;
        central += central_extra;
    }
    const std::uint64_t count = entries.size(), cd_size = central.size(), cd_offset = o.offset();
    o.data(central);
    const bool count64 = count >= kMaxCount16;
    if (count64 || !fits(cd_size) || !fits(cd_offset)) {
        const std::uint64_t record = o.offset();
        put32(out, kZip64EndSig);
        put64(out, kZip64EndSize - 12);  // the record's size after this field
        put16(out, kVersionZip64);
        put16(out, kVersionZip64);
        put32(out, 0);
        put32(out, 0);
        put64(out, count);
        put64(out, count);
        put64(out, cd_size);
        put64(out, cd_offset);
        put32(out, kZip64LocatorSig);
        put32(out, 0);
        put64(out, record);
        put32(out, 1);  // disks in all
    }
    put32(out, kEndSig);
    put16(out, 0);
    put16(out, 0);
    put16(out, count64 ? kMaxCount16 : static_cast<std::uint32_t>(count));
    put16(out, count64 ? kMaxCount16 : static_cast<std::uint32_t>(count));
    put32(out, fits(cd_size) ? static_cast<std::uint32_t>(cd_size) : kMax32);
    put32(out, fits(cd_offset) ? static_cast<std::uint32_t>(cd_offset) : kMax32);
    put16(out, 0);
    o.flush();
    if (o.failed) return zip_bad("the archive could not be written");
    return {};
}

}  // namespace

namespace detail {

Result<std::string> write_zip_zip64_from(const std::vector<ZipEntry>& entries, std::uint64_t zip64_from) {
    ArchiveOut o;
    if (auto written = write_archive(entries, zip64_from, o, nullptr); !written) return written.error();
    return std::move(o.out);
}


}  // namespace detail

Result<std::string> write_zip(const std::vector<ZipEntry>& entries) {
    return detail::write_zip_zip64_from(entries, kMax32);
}

std::unique_ptr<PieceSpill> PieceSpill::create(const std::string& folder) {
    // Unnamed from the start where the file system can (O_TMPFILE; with
    // O_EXCL it can never be given a name), else a fresh name created
    // exclusively, readable by this user alone, and unlinked at once. It is
    // never a user's file: nothing is written over.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_EXCL | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string name = folder + "/.kg-spill-XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0) return nullptr;
        ::unlink(name.c_str());
    }
    return std::unique_ptr<PieceSpill>(new PieceSpill(fd));
}

PieceSpill::~PieceSpill() { ::close(fd_); }

bool PieceSpill::keep(DeflatedPiece& piece) {
    if (piece.spill != nullptr) return true;
    for (std::size_t done = 0; done < piece.packed.size();) {
        const ssize_t n = ::pwrite(fd_, piece.packed.data() + done, piece.packed.size() - done,
                                   static_cast<off_t>(size_ + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;  // what was written is written over by the next piece
        done += static_cast<std::size_t>(n);
    }
    piece.spill = this;
    piece.spilled_at = size_;
    piece.spilled_size = piece.packed.size();
    size_ += piece.packed.size();
    std::string().swap(piece.packed);
    return true;
}

bool PieceSpill::read(std::uint64_t at, std::size_t n, std::string& into) const {
    into.resize(n);
    for (std::size_t done = 0; done < n;) {
        const ssize_t got = ::pread(fd_, into.data() + done, n - done, static_cast<off_t>(at + done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<std::size_t>(got);
    }
    return true;
}

Result<void> write_zip_to(std::vector<ZipEntry> entries, const ZipSink& sink) {
    ArchiveOut o;
    o.sink = &sink;
    return write_archive(entries, kMax32, o, &entries);
}

}  // namespace kg::formats::opc
