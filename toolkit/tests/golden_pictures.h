// Golden pictures of the toolkit's tests: reading one, and comparing a
// painted picture with it up to anti-aliasing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "toolkit/image/image.h"
#include "toolkit/image/image_files.h"

namespace kg::toolkit {

inline int channel_gap(std::uint32_t a, std::uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 32; shift += 8)
        gap = std::max(gap, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return gap;
}

// Pictures match up to anti-aliasing: every pixel within a small gap of the
// golden one, except pixels on an edge of the golden picture (a neighbour
// differs strongly), and those no more than 2 % of all.
inline std::string mismatch(const Image& got, const Image& golden) {
    if (got.width != golden.width || got.height != golden.height) return "size differs";
    std::size_t edge_diffs = 0;
    for (int y = 0; y < got.height; ++y) {
        for (int x = 0; x < got.width; ++x) {
            const int gap = channel_gap(got.at(x, y), golden.at(x, y));
            if (gap <= 24) continue;
            bool on_edge = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && ny >= 0 && nx < got.width && ny < got.height &&
                        channel_gap(golden.at(nx, ny), golden.at(x, y)) > 64)
                        on_edge = true;
                }
            if (!on_edge) return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs inside a surface";
            ++edge_diffs;
        }
    }
    if (edge_diffs * 50 > got.pixels.size()) return std::to_string(edge_diffs) + " edge pixels differ";
    return "";
}

// The picture of a PNG file; an empty image when it cannot be read.
inline Image read_golden(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    auto image = read_png(bytes.str());
    return image.ok() ? *image : Image{};
}

}  // namespace kg::toolkit
