// Compound files built for tests: a version 3 file with the given streams
// as children of the root.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kg::formats::cfb::testing {

// Stores the value least significant byte first, as the format wants it: 0xFFFFFFFE becomes FE FF
// FF FF. It overwrites bytes in place and never grows the string, so the caller must have sized it
// past `at + 3`.
inline void put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
inline void put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>(v >> 8);
}

struct Stream {
    std::string name;
    std::string data;
};

// A version 3 compound file with 512-byte sectors: sector 0 the FAT,
// sector 1 the directory, then each stream in its own run of sectors (or,
// below `mini_cutoff`, in the mini stream that the root entry holds).
inline std::string compound(const std::vector<Stream>& streams, std::uint32_t mini_cutoff = 0) {
    // One sector of 128 four-byte entries maps the whole file. Sectors 0 and 1 are taken, so
    // everything placed later must fit in the other 126, as `place` does not check.
    std::vector<std::uint32_t> fat(128, 0xFFFFFFFF);
    fat[0] = 0xFFFFFFFD;
    fat[1] = 0xFFFFFFFE;
    std::string sectors;
    std::uint32_t next = 2;
    // Appends the data padded to whole sectors, chains them and returns the first one's number.
    // With `next` at 2, 1000 bytes take two sectors: fat[2] = 3, fat[3] = the end mark, and 2 is
    // returned. Empty data takes no sector and gets the end mark as its start.
    auto place = [&](const std::string& data) {
        const std::uint32_t start = next;
        const std::size_t n = (data.size() + 511) / 512;
        for (std::size_t i = 0; i < n; ++i) fat[next + i] = i + 1 < n ? next + i + 1 : 0xFFFFFFFE;
        std::string padded = data;
        padded.resize(n * 512, '\0');
        sectors += padded;
        next += static_cast<std::uint32_t>(n);
        return n ? start : 0xFFFFFFFE;
    };
    // The mini FAT is one sector too: 128 mini sectors of 64 bytes, so the small streams together
    // may take at most 8192 bytes after padding.
    std::string mini, mini_fat_bytes(512, '\xFF');
    std::vector<std::pair<std::uint32_t, std::uint32_t>> placed;  // start, size
    for (const auto& s : streams) {
        if (s.data.size() < mini_cutoff) {
            const std::uint32_t start = static_cast<std::uint32_t>(mini.size() / 64);
            const std::size_t n = (s.data.size() + 63) / 64;
            for (std::size_t i = 0; i < n; ++i)
                put32(mini_fat_bytes, (start + i) * 4, i + 1 < n ? static_cast<std::uint32_t>(start + i + 1) : 0xFFFFFFFE);
            std::string padded = s.data;
            padded.resize(n * 64, '\0');
            mini += padded;
            placed.emplace_back(start, static_cast<std::uint32_t>(s.data.size()));
        } else {
            placed.emplace_back(place(s.data), static_cast<std::uint32_t>(s.data.size()));
        }
    }
    // The mini stream can be placed only now, when every small stream has been added; it and its
    // FAT lie in ordinary sectors.
    const std::uint32_t mini_start = mini.empty() ? 0xFFFFFFFE : place(mini);
    const std::uint32_t mini_fat_start = mini.empty() ? 0xFFFFFFFE : place(mini_fat_bytes);
    // One directory sector holds four 128-byte entries: the root and at most three streams.
    std::string dir(512, '\0');
    auto entry = [&](std::size_t i, const std::string& name, std::uint8_t type, std::uint32_t right, std::uint32_t child,
                     std::uint32_t start, std::uint32_t size) {
        const std::size_t at = i * 128;
        for (std::size_t k = 0; k < name.size(); ++k) dir[at + 2 * k] = name[k];
        // The length counts bytes with the two-byte terminator: "Root Entry" gives (10 + 1) * 2 =
        // 22.
        put16(dir, at + 0x40, static_cast<std::uint16_t>((name.size() + 1) * 2));
        dir[at + 0x42] = static_cast<char>(type);
        put32(dir, at + 0x44, 0xFFFFFFFF);
        put32(dir, at + 0x48, right);
        put32(dir, at + 0x4C, child);
        put32(dir, at + 0x74, start);
        put32(dir, at + 0x78, size);
    };
    entry(0, "Root Entry", 5, 0xFFFFFFFF, streams.empty() ? 0xFFFFFFFF : 1, mini_start, static_cast<std::uint32_t>(mini.size()));
    // Stream i is entry i + 1, and each one's right sibling is the next, so the root's child link
    // to entry 1 reaches them all.
    for (std::size_t i = 0; i < streams.size(); ++i)
        entry(i + 1, streams[i].name, 2, i + 1 < streams.size() ? static_cast<std::uint32_t>(i + 2) : 0xFFFFFFFF,
              0xFFFFFFFF, placed[i].first, placed[i].second);
    std::string header(512, '\0');
    header.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    put16(header, 0x1A, 3);
    // Sector sizes are stored as powers of two: 1 << 9 is 512, and 1 << 6 below is 64 for mini
    // sectors.
    put16(header, 0x1E, 9);
    put16(header, 0x20, 6);
    put32(header, 0x2C, 1);  // one FAT sector
    put32(header, 0x30, 1);
    put32(header, 0x38, mini_cutoff);
    put32(header, 0x3C, mini_fat_start);
    put32(header, 0x44, 0xFFFFFFFE);
    for (int i = 0; i < 109; ++i) put32(header, 0x4C + 4 * i, 0xFFFFFFFF);
    put32(header, 0x4C + 4 * 3, 0);  // after unused slots: still the first FAT sector
    std::string fat_bytes(512, '\0');
    for (std::size_t i = 0; i < 128; ++i) put32(fat_bytes, i * 4, fat[i]);
    // The order must match the sector numbers used above: sector n starts at byte (n + 1) * 512,
    // after the header.
    return header + fat_bytes + dir + sectors;
}

}  // namespace kg::formats::cfb::testing
