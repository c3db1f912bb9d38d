#include "formats/opc/zip.h"

#include <zlib.h>

#include <algorithm>
#include <set>

namespace kg::formats::opc {

namespace {

constexpr std::uint32_t kLocalSig = 0x04034b50;
constexpr std::uint32_t kCentralSig = 0x02014b50;
constexpr std::uint32_t kEndSig = 0x06054b50;
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kCentralSize = 46;
constexpr std::size_t kLocalSize = 30;

Error zip_bad(std::string message) { return {"bad_zip", std::move(message)}; }

std::uint16_t u16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      (static_cast<unsigned char>(s[at + 1]) << 8));
}
std::uint32_t u32(std::string_view s, std::size_t at) {
    return static_cast<std::uint32_t>(u16(s, at)) | (static_cast<std::uint32_t>(u16(s, at + 2)) << 16);
}
void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::string zip_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::uint32_t crc_of(std::string_view data) {
    uLong crc = crc32(0L, Z_NULL, 0);
    std::size_t pos = 0;
    while (pos < data.size()) {
        const auto chunk = static_cast<uInt>(std::min<std::size_t>(data.size() - pos, 1u << 30));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(data.data() + pos), chunk);
        pos += chunk;
    }
    return static_cast<std::uint32_t>(crc);
}

// Inflates raw deflate data to exactly `size` bytes.
Result<std::string> inflate_exact(std::string_view compressed, std::uint64_t size, const std::string& name) {
    std::string out(static_cast<std::size_t>(size), '\0');
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return zip_bad("cannot start inflating " + name);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    z.avail_in = static_cast<uInt>(compressed.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = inflate(&z, Z_FINISH);
    if (rc != Z_STREAM_END && rc != Z_DATA_ERROR && z.avail_out == 0) {
        inflateEnd(&z);
        return zip_bad("entry " + name + " inflates to more than its declared " + std::to_string(size) + " bytes");
    }
    const std::uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) return zip_bad("entry " + name + " is not valid deflate data");
    if (produced != size) return zip_bad("entry " + name + " inflates to fewer bytes than declared");
    return out;
}

}  // namespace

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

Result<std::vector<ZipEntry>> read_zip_checked(std::string_view zip, const ZipLimits& limits,
                                               const std::function<bool(std::string_view)>* wanted) {
    if (zip.size() > limits.max_archive_bytes)
        return zip_bad("the file is larger than " + std::to_string(limits.max_archive_bytes) + " bytes");
    if (zip.size() < kEndSize) return zip_bad("not a zip file: too short");

    // The end record: its signature within the last 64 KiB plus its own size.
    std::size_t end = std::string_view::npos;
    const std::size_t lowest = zip.size() > kEndSize + 0xFFFF ? zip.size() - kEndSize - 0xFFFF : 0;
    for (std::size_t at = zip.size() - kEndSize + 1; at-- > lowest;) {
        if (u32(zip, at) == kEndSig && at + kEndSize + u16(zip, at + 20) == zip.size()) {
            end = at;
            break;
        }
    }
    if (end == std::string_view::npos) return zip_bad("not a zip file: no end of central directory");
    const std::uint16_t disk = u16(zip, end + 4), cd_disk = u16(zip, end + 6);
    const std::uint16_t disk_entries = u16(zip, end + 8), total_entries = u16(zip, end + 10);
    const std::uint32_t cd_size = u32(zip, end + 12), cd_offset = u32(zip, end + 16);
    if (total_entries == 0xFFFF || cd_size == 0xFFFFFFFF || cd_offset == 0xFFFFFFFF)
        return zip_bad("zip64 archives are not supported");
    if (disk != 0 || cd_disk != 0 || disk_entries != total_entries) return zip_bad("multi-disk archives are not supported");
    if (total_entries > limits.max_entries)
        return zip_bad("the archive has " + std::to_string(total_entries) + " entries, more than " +
                   std::to_string(limits.max_entries));
    if (std::uint64_t{cd_offset} + cd_size > end) return zip_bad("the central directory lies outside the file");
    if (std::uint64_t{total_entries} * kCentralSize > cd_size)
        return zip_bad("the central directory is too small for its entry count");

    const std::uint64_t total_allowed = std::max(limits.total_ratio_floor, std::uint64_t{zip.size()} * limits.max_ratio);

    const std::size_t cd_end = std::size_t{cd_offset} + cd_size;

    // What all entries inflate to, from the central directory, before any is inflated.
    std::uint64_t total = 0;
    for (std::size_t at = cd_offset, i = 0; i < total_entries && at + kCentralSize <= cd_end; ++i) {
        total += u32(zip, at + 24);
        at += kCentralSize + u16(zip, at + 28) + u16(zip, at + 30) + u16(zip, at + 32);
    }
    if (total > limits.max_total_bytes)
        return zip_bad("the entries inflate to more than " + std::to_string(limits.max_total_bytes) + " bytes");
    if (total > total_allowed)
        return zip_bad("the archive inflates more than " + std::to_string(limits.max_ratio) + " times its size (to " +
                       std::to_string(total) + " bytes): a zip bomb?");

    std::vector<ZipEntry> entries;
    entries.reserve(total_entries);
    std::set<std::string> seen;
    std::size_t at = cd_offset;
    for (std::uint32_t i = 0; i < total_entries; ++i) {
        if (at + kCentralSize > cd_end || u32(zip, at) != kCentralSig)
            return zip_bad("central directory entry " + std::to_string(i) + " is damaged");
        const std::uint16_t flags = u16(zip, at + 8), method = u16(zip, at + 10);
        const std::uint32_t crc = u32(zip, at + 16), csize = u32(zip, at + 20), usize = u32(zip, at + 24);
        const std::uint16_t name_len = u16(zip, at + 28), extra_len = u16(zip, at + 30),
                            comment_len = u16(zip, at + 32);
        const std::uint32_t local = u32(zip, at + 42);
        const std::size_t next = at + kCentralSize + name_len + extra_len + comment_len;
        if (next > cd_end) return zip_bad("central directory entry " + std::to_string(i) + " is damaged");
        if (name_len > limits.max_name_bytes) return zip_bad("an entry name is longer than the limit");
        std::string name(zip.substr(at + kCentralSize, name_len));
        at = next;

        if (!is_safe_entry_name(name)) return zip_bad("entry name \"" + name + "\" is not a safe relative path");
        if (!seen.insert(zip_lower(name)).second) return zip_bad("entry " + name + " appears twice");
        if (flags & 0x0001) return zip_bad("entry " + name + " is encrypted");
        if (method != 0 && method != 8)
            return zip_bad("entry " + name + " uses compression method " + std::to_string(method));
        if (csize == 0xFFFFFFFF || usize == 0xFFFFFFFF) return zip_bad("zip64 archives are not supported");
        if (usize > limits.max_entry_bytes)
            return zip_bad("entry " + name + " inflates to " + std::to_string(usize) + " bytes, more than " +
                       std::to_string(limits.max_entry_bytes));
        if (usize > limits.ratio_floor && usize > std::uint64_t{csize} * limits.max_ratio)
            return zip_bad("entry " + name + " inflates more than " + std::to_string(limits.max_ratio) +
                       " times: a zip bomb?");
        if (method == 0 && csize != usize) return zip_bad("stored entry " + name + " has two different sizes");

        // The local header and the data it points to, before the central directory.
        if (std::uint64_t{local} + kLocalSize > cd_offset || u32(zip, local) != kLocalSig)
            return zip_bad("the local header of entry " + name + " is damaged");
        const std::uint16_t local_name_len = u16(zip, local + 26);
        const std::size_t data_at = std::size_t{local} + kLocalSize + local_name_len + u16(zip, local + 28);
        if (std::uint64_t{data_at} + csize > cd_offset) return zip_bad("the data of entry " + name + " is cut short");
        if (zip.substr(local + kLocalSize, local_name_len) != name)
            return zip_bad("the local header of entry " + name + " names another entry");
        const std::string_view stored = zip.substr(data_at, csize);
        if (wanted != nullptr && !(*wanted)(name)) continue;

        ZipEntry entry;
        entry.name = std::move(name);
        if (method == 0) {
            entry.data = std::string(stored);
        } else {
            auto inflated = inflate_exact(stored, usize, entry.name);
            if (!inflated) return inflated.error();
            entry.data = std::move(*inflated);
        }
        if (crc_of(entry.data) != crc) return zip_bad("entry " + entry.name + " fails its CRC check");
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

Result<std::string> write_zip(const std::vector<ZipEntry>& entries) {
    if (entries.size() >= 0xFFFF) return zip_bad("too many entries for a zip without zip64");
    std::string out;
    std::string central;
    constexpr std::uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
    for (const ZipEntry& e : entries) {
        if (!is_safe_entry_name(e.name)) return zip_bad("entry name \"" + e.name + "\" is not a safe relative path");
        if (e.data.size() >= 0xFFFFFFFFull) return zip_bad("entry " + e.name + " is too large for a zip without zip64");
        std::string packed;
        std::uint16_t method = 0;
        if (!e.data.empty()) {
            method = 8;
            z_stream z{};
            if (deflateInit2(&z, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
                return zip_bad("cannot start deflating");
            packed.resize(deflateBound(&z, static_cast<uLong>(e.data.size())));
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data.data()));
            z.avail_in = static_cast<uInt>(e.data.size());
            z.next_out = reinterpret_cast<Bytef*>(packed.data());
            z.avail_out = static_cast<uInt>(packed.size());
            const int rc = deflate(&z, Z_FINISH);
            packed.resize(z.total_out);
            deflateEnd(&z);
            if (rc != Z_STREAM_END) return zip_bad("cannot deflate entry " + e.name);
        } else {
            packed = e.data;
        }
        const std::uint32_t crc = crc_of(e.data);
        if (out.size() >= 0xFFFFFFFFull) return zip_bad("the archive is too large for a zip without zip64");
        const auto offset = static_cast<std::uint32_t>(out.size());
        bool ascii = true;
        for (unsigned char c : e.name) ascii = ascii && c < 0x80;
        const std::uint16_t flags = ascii ? 0 : 0x0800;  // UTF-8 names

        put32(out, kLocalSig);
        put16(out, 20);
        put16(out, flags);
        put16(out, method);
        put16(out, 0);
        put16(out, kDosDate);
        put32(out, crc);
        put32(out, static_cast<std::uint32_t>(packed.size()));
        put32(out, static_cast<std::uint32_t>(e.data.size()));
        put16(out, static_cast<std::uint32_t>(e.name.size()));
        put16(out, 0);
        out += e.name;
        out += packed;

        put32(central, kCentralSig);
        put16(central, 20);
        put16(central, 20);
        put16(central, flags);
        put16(central, method);
        put16(central, 0);
        put16(central, kDosDate);
        put32(central, crc);
        put32(central, static_cast<std::uint32_t>(packed.size()));
        put32(central, static_cast<std::uint32_t>(e.data.size()));
        put16(central, static_cast<std::uint32_t>(e.name.size()));
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put16(central, 0);
        put32(central, 0);
        put32(central, offset);
        central += e.name;
    }
    if (out.size() + central.size() >= 0xFFFFFFFFull) return zip_bad("the archive is too large for a zip without zip64");
    const auto cd_offset = static_cast<std::uint32_t>(out.size());
    out += central;
    put32(out, kEndSig);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(central.size()));
    put32(out, cd_offset);
    put16(out, 0);
    return out;
}

}  // namespace kg::formats::opc
