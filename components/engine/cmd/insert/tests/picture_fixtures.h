// Picture bytes for the insert tests: bare PNG headers of any stated size
// (enough for the size readers), whole small PNG and JPEG files that
// decode, and their base64 texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "components/model/workbook/base64.h"
#include "toolkit/image/image_files.h"

namespace kg::sheet::picture_fixtures {

// The PNG signature and an IHDR chunk stating width x height; no pixel data.
inline std::vector<std::uint8_t> png_header(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    for (std::uint8_t v : {8, 6, 0, 0, 0, 0, 0, 0, 0}) b.push_back(v);  // depth, colour type, ..., CRC
    return b;
}

inline std::vector<std::uint8_t> bytes_of(const std::string& s) { return {s.begin(), s.end()}; }

inline std::vector<std::uint8_t> whole_png(int width, int height) {
    return bytes_of(*toolkit::write_png(toolkit::Image::filled(width, height, 0xFF336699u)));
}
inline std::vector<std::uint8_t> whole_jpeg(int width, int height) {
    return bytes_of(*toolkit::write_jpeg(toolkit::Image::filled(width, height, 0xFF336699u)));
}

inline std::string b64(const std::vector<std::uint8_t>& bytes) { return base64_encode_bytes(bytes); }

}  // namespace kg::sheet::picture_fixtures
