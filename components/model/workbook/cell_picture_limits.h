// What a picture kept in a cell may be, wherever one comes in or goes out
// (the insert command, the spreadsheet package, the window, printing, the
// insert dialog): at most 16 MiB of encoded bytes, 8192 pixels a side and
// 16,000,000 pixels in all. One set of figures, so a picture one of them
// takes is never one another refuses.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kg::sheet {

inline constexpr std::size_t kCellPictureMaxBytes = 16u << 20;  // 16 MiB
inline constexpr std::uint32_t kCellPictureMaxSide = 8192;
inline constexpr std::uint64_t kCellPictureMaxPixels = 16'000'000;

}  // namespace kg::sheet
