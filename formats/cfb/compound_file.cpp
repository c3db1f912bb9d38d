#include "formats/cfb/compound_file.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "base/unicode_text.h"
#include "base/utf8.h"

namespace kg::formats::cfb {

namespace {

constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kNoStream = 0xFFFFFFFF;
constexpr std::uint32_t kFirstSpecial = 0xFFFFFFFA;
constexpr std::uint64_t kMaxStreamBytes = 0x40000000;  // 1 GiB
constexpr std::string_view kSignature{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8};

std::uint32_t u32(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
std::uint16_t u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

struct Entry {
    std::string name;
    std::uint64_t size = 0;
    std::uint32_t left = kNoStream, right = kNoStream, child = kNoStream, start = 0;
    std::uint8_t type = 0;
};

std::string decode_name(std::string_view entry) {
    std::size_t len = std::min<std::size_t>(u16(entry, 0x40), 64);
    if (len < 2) return {};
    const std::size_t units = (len - 2) / 2;
    std::u16string utf16;
    for (std::size_t i = 0; i < units; ++i) utf16.push_back(static_cast<char16_t>(u16(entry, i * 2)));
    std::string out;
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (utf16[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        append_utf8(out, c);
    }
    return out;
}

// What is wrong, as the error of the walks below.
struct Message {
    std::string text;
};

struct File {
    std::string_view bytes;
    std::uint64_t sector_size = 512;
    std::uint32_t mini_cutoff = 4096;
    std::uint16_t major = 3;
    std::vector<std::uint32_t> fat, mini_fat;
    std::vector<Entry> dir;

    std::uint64_t sectors() const { return bytes.size() / sector_size > 0 ? bytes.size() / sector_size - 1 : 0; }

    Result<std::string, Message> chain(std::uint32_t start, std::uint64_t limit) const {
        limit = std::min(limit, kMaxStreamBytes);
        std::vector<bool> visited(fat.size(), false);
        std::string out;
        bool short_sector = false;
        for (std::uint32_t n = start;;) {
            if (n == kEndOfChain || out.size() >= limit) return out;
            if (short_sector) return Message{"damaged compound file: sector out of range (the file may be truncated)"};
            if (n >= kFirstSpecial) return Message{"damaged compound file: broken sector chain"};
            if (n >= fat.size()) return Message{"damaged compound file: sector missing from the FAT"};
            if (visited[n]) return Message{"damaged compound file: sector chain loops"};
            visited[n] = true;
            const std::uint64_t offset = (static_cast<std::uint64_t>(n) + 1) * sector_size;
            if (offset > bytes.size())
                return Message{"damaged compound file: sector out of range (the file may be truncated)"};
            const std::uint64_t end = std::min<std::uint64_t>(offset + sector_size, bytes.size());
            out.append(bytes.substr(offset, end - offset));
            short_sector = end - offset < sector_size;
            n = fat[n];
        }
    }

    Result<std::optional<std::string>, Message> root_stream(std::string_view name) const {
        if (dir.empty()) return std::optional<std::string>();
        std::vector<std::uint32_t> stack{dir[0].child};
        std::size_t visits = 0;
        const Entry* found = nullptr;
        while (!stack.empty() && found == nullptr) {
            const std::uint32_t i = stack.back();
            stack.pop_back();
            if (i == kNoStream) continue;
            if (++visits > dir.size()) return Message{"damaged compound file: directory tree loops"};
            if (i >= dir.size()) continue;
            const Entry& e = dir[i];
            if (e.type == 2 && kg::ascii_iequals(e.name, name)) {
                found = &e;
                break;
            }
            stack.push_back(e.left);
            stack.push_back(e.right);
        }
        if (found == nullptr) return std::optional<std::string>();
        if (found->size > kMaxStreamBytes) return Message{"the workbook stream is larger than 1 GiB"};
        std::string data;
        if (found->size < mini_cutoff) {
            auto container = chain(dir[0].start, dir[0].size);
            if (!container) return container.error();
            std::vector<bool> visited(mini_fat.size(), false);
            bool short_sector = false;
            for (std::uint32_t n = found->start; n != kEndOfChain && data.size() < found->size;) {
                const char* out_of_range = "damaged compound file: mini sector out of range";
                if (short_sector) return Message{out_of_range};
                if (n >= kFirstSpecial) return Message{"damaged compound file: broken mini sector chain"};
                if (n >= mini_fat.size()) return Message{"damaged compound file: mini sector missing from the mini FAT"};
                if (visited[n]) return Message{"damaged compound file: mini sector chain loops"};
                visited[n] = true;
                const std::uint64_t offset = static_cast<std::uint64_t>(n) * 64;
                if (offset >= container->size()) return Message{out_of_range};
                const std::uint64_t end = std::min<std::uint64_t>(offset + 64, container->size());
                data.append(*container, offset, end - offset);
                short_sector = end - offset < 64;
                n = mini_fat[n];
            }
        } else {
            auto read = chain(found->start, found->size);
            if (!read) return read.error();
            data = std::move(*read);
        }
        if (data.size() < found->size)
            return Message{"damaged compound file: a stream is shorter than its declared size (the file may be truncated)"};
        data.resize(found->size);
        return std::optional<std::string>(std::move(data));
    }
};

// The DIFAT: header slots, then the DIFAT chain (at most `max_sectors`
// followed). Errors only when `strict`.
Result<std::vector<std::uint32_t>, Message> read_difat(std::string_view b, std::uint64_t sector_size,
                                                       std::uint64_t sectors, std::size_t max_sectors, bool strict) {
    std::vector<std::uint32_t> difat;
    for (std::size_t i = 0; i < 109; ++i) {
        const std::size_t at = 0x4C + i * 4;
        if (at + 4 > b.size()) break;
        if (const std::uint32_t v = u32(b, at); v < kFirstSpecial) difat.push_back(v);
    }
    std::uint32_t next = u32(b, 0x44);
    std::size_t followed = 0;
    while (next < kFirstSpecial) {
        if (++followed > max_sectors) {
            if (strict) return Message{"damaged compound file: DIFAT chain loops"};
            break;
        }
        const std::uint64_t offset = (static_cast<std::uint64_t>(next) + 1) * sector_size;
        if (offset + sector_size > b.size()) {
            if (strict) return Message{"damaged compound file: DIFAT sector out of range"};
            break;
        }
        const std::size_t per = static_cast<std::size_t>(sector_size / 4);
        for (std::size_t i = 0; i + 1 < per; ++i)
            if (const std::uint32_t v = u32(b, offset + i * 4); v < kFirstSpecial) difat.push_back(v);
        next = u32(b, offset + (per - 1) * 4);
    }
    (void)sectors;
    return difat;
}

Result<File, Message> open(std::string_view b) {
    if (b.size() < 8 || b.substr(0, 8) != kSignature) return Message{"damaged compound file: missing signature"};
    if (b.size() < 0x4C) return Message{"damaged compound file: truncated header"};
    File f;
    f.bytes = b;
    const std::uint16_t shift = u16(b, 0x1E);
    if (shift != 9 && shift != 12) return Message{"damaged compound file: unsupported sector size"};
    if (u16(b, 0x20) != 6) return Message{"damaged compound file: unsupported mini sector size"};
    f.sector_size = std::uint64_t{1} << shift;
    f.major = u16(b, 0x1A);
    f.mini_cutoff = u32(b, 0x38);
    const std::uint64_t sectors = f.sectors();
    auto difat = read_difat(b, f.sector_size, sectors, static_cast<std::size_t>(std::min<std::uint64_t>(sectors, 65536)), true);
    if (!difat) return difat.error();
    if (difat->size() > sectors) return Message{"damaged compound file: more FAT sectors than the file holds"};
    for (std::uint32_t s : *difat) {
        const std::uint64_t offset = (static_cast<std::uint64_t>(s) + 1) * f.sector_size;
        if (offset + f.sector_size > b.size()) return Message{"damaged compound file: FAT sector out of range"};
        for (std::uint64_t i = 0; i < f.sector_size / 4; ++i) f.fat.push_back(u32(b, offset + i * 4));
    }
    auto dir = f.chain(u32(b, 0x30), kMaxStreamBytes);
    if (!dir) return dir.error();
    for (std::size_t at = 0; at + 128 <= dir->size(); at += 128) {
        const std::string_view e = std::string_view(*dir).substr(at, 128);
        Entry entry;
        entry.name = decode_name(e);
        entry.type = static_cast<std::uint8_t>(e[0x42]);
        entry.left = u32(e, 0x44);
        entry.right = u32(e, 0x48);
        entry.child = u32(e, 0x4C);
        entry.start = u32(e, 0x74);
        entry.size = u32(e, 0x78);
        if (f.major >= 4) entry.size |= static_cast<std::uint64_t>(u32(e, 0x7C)) << 32;
        f.dir.push_back(std::move(entry));
    }
    if (f.dir.empty() || f.dir[0].type != 5) return Message{"damaged compound file: missing root entry"};
    if (const std::uint32_t mini = u32(b, 0x3C); mini <= 0xFFFFFFF9) {
        auto table = f.chain(mini, kMaxStreamBytes);
        if (!table) return table.error();
        for (std::size_t at = 0; at + 4 <= table->size(); at += 4) f.mini_fat.push_back(u32(*table, at));
    }
    return f;
}

std::string utf16le(std::string_view ascii) {
    std::string out;
    for (char c : ascii) {
        out += c;
        out += '\0';
    }
    return out;
}

}  // namespace

Result<EncryptedStreams, EncryptionError> read_compound_file(std::string_view bytes) {
    auto damaged = [](std::string text) { return EncryptionError{EncryptionError::Kind::Damaged, std::move(text)}; };
    auto file = open(bytes);
    if (!file) return damaged(file.error().text);
    auto info = file->root_stream("EncryptionInfo");
    if (!info) return damaged(info.error().text);
    auto package = file->root_stream("EncryptedPackage");
    if (!package) return damaged(package.error().text);
    if (!package->has_value()) return damaged("no EncryptedPackage stream");
    if (!info->has_value()) return EncryptionError{EncryptionError::Kind::Unsupported, "rights-management"};
    return EncryptedStreams{std::move(**info), std::move(**package)};
}

bool is_encrypted_compound_file(std::string_view b) {
    auto by_bytes = [&] {
        return b.find(utf16le("EncryptedPackage")) != std::string_view::npos ||
               b.find(utf16le("EncryptionInfo")) != std::string_view::npos;
    };
    if (b.size() < 72 || b.substr(0, 8) != kSignature) return by_bytes();
    const std::uint16_t shift = u16(b, 0x1E);
    if (shift != 9 && shift != 12) return by_bytes();
    const std::uint64_t sector_size = std::uint64_t{1} << shift;
    const std::uint64_t sectors = b.size() / sector_size > 0 ? b.size() / sector_size - 1 : 0;
    auto difat = read_difat(b, sector_size, sectors, 1024, false);
    if (!difat) return by_bytes();
    const std::uint64_t per = sector_size / 4;
    std::uint32_t n = u32(b, 0x30);
    bool found = false;
    for (std::size_t walked = 0; n != kEndOfChain; ++walked) {
        if (walked >= 1024 || n >= kFirstSpecial) return by_bytes();
        const std::uint64_t offset = (static_cast<std::uint64_t>(n) + 1) * sector_size;
        if (offset + sector_size > b.size()) return by_bytes();
        for (std::uint64_t at = offset; at + 128 <= offset + sector_size; at += 128) {
            const std::string_view e = b.substr(at, 128);
            const std::uint16_t len = u16(e, 0x40);
            if (len < 2 || len > 64) continue;
            const std::string name = decode_name(e);
            if (kg::ascii_iequals(name, "EncryptedPackage") || kg::ascii_iequals(name, "EncryptionInfo")) found = true;
        }
        const std::uint64_t fat_index = n / per;
        if (fat_index >= difat->size()) return by_bytes();
        const std::uint64_t fat_offset = (static_cast<std::uint64_t>((*difat)[fat_index]) + 1) * sector_size;
        if (fat_offset + sector_size > b.size()) return by_bytes();
        n = u32(b, fat_offset + (n % per) * 4);
    }
    return found;
}

}  // namespace kg::formats::cfb
