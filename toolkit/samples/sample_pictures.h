// The toolkit's sample pictures: a sheet with every shape kind and text in
// several scripts, and a spreadsheet-like frame of about 1,100 text cells
// with gridlines (what the kg-paint tool writes and the benchmark paints).
#pragma once

#include <cstddef>

#include "toolkit/fonts/font_set.h"
#include "toolkit/paint/paint_list.h"

namespace kg::toolkit {

inline constexpr int kSampleSheetWidth = 960;
inline constexpr int kSampleSheetHeight = 720;
PaintList sample_sheet();

inline constexpr int kSampleFrameWidth = 1440;
inline constexpr int kSampleFrameHeight = 900;
// A grid of 22 columns by 48 rows of cells (numbers right-aligned, words
// left-aligned, each clipped to its cell) under column and row headers. The
// seed varies the cell texts, so that a frame can differ from the last.
PaintList sample_frame(unsigned seed = 0);
// The number of text shapes in a frame.
std::size_t sample_frame_text_count(const PaintList& frame);

}  // namespace kg::toolkit
