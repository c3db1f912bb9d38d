// A cell text formatted in parts, as the window and the printed page draw
// it: the runs of the kept markup (`Workbook::formatted_texts`), each with
// the font properties it sets itself; what a run leaves unset it takes from
// its cell's font.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/model/workbook/style.h"

namespace kg::sheet::io {

struct TextRun {
    std::string text;
    std::optional<std::string> face;
    std::optional<float> size;  // points
    std::optional<bool> bold, italic, strike;
    std::optional<Underline> underline;
    std::optional<Color> color;
    std::optional<VertAlign> vert;  // superscript, subscript or back on the baseline
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs of a text's markup (`<r><rPr><b/></rPr><t>Bold</t></r>...`);
// none when the markup does not parse, holds no run, or its runs do not
// spell `text` (then the cell is drawn plain, never with another text).
// Phonetic readings are left out: they are not drawn.
std::optional<std::vector<TextRun>> read_text_runs(std::string_view markup, std::string_view text);

// The font a run is drawn in: the cell's, with what the run sets.
Font text_run_font(const Font& cell, const TextRun& run);

// Where a text set above or below its line stands and how large it is
// drawn, as spreadsheet programs set it: `scale` times its font's size, its
// baseline `raise` ems of its font's full size above the line's (below when
// negative). A superscript at two thirds of the size raised a third of the
// ascent (about 0.8 em) reaches as high as a letter of the full size does; a
// subscript drops by about the depth of the full size's descenders.
struct ScriptPlacement {
    float scale = 1.0f;
    float raise = 0.0f;
};
ScriptPlacement script_placement(VertAlign vert);

}  // namespace kg::sheet::io
