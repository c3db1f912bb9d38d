// The print preview's page: the drawing calls the engine tells for one
// printed page (`file.printPreview` with `drawing`, the calls its PDF page
// is written from) turned into toolkit shapes on the screen, each with the
// clip the page had in force. Points become pixels by `scale` from the
// paper's top-left corner; the calls are the engine's but read as outside
// input (a call that does not read is skipped; lists are bounded).
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "toolkit/paint/paint_list.h"

namespace kg::sheet::ui {

// A font's ascent in pixels, for placing a text on its baseline.
using PreviewAscent = std::function<double(const toolkit::FontRequest&)>;

constexpr std::size_t kMaxPreviewCalls = 200'000;
constexpr std::size_t kMaxPreviewPathPoints = 100'000;
constexpr int kMaxPreviewImageSide = 8192;

std::vector<PreviewShape> preview_page_shapes(const Json& calls, toolkit::Point paper, double scale,
                                              const PreviewAscent& ascent);

// The window's family for a printed text: the face it names, else the
// standard font's family (Helvetica, Times, Courier), with its bold and
// italic from the standard font's number.
toolkit::FontRequest preview_text_font(int standard_font, std::string_view face, double size);

}  // namespace kg::sheet::ui
