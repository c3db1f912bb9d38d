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
    friend bool operator==(const TextRun&, const TextRun&) = default;
};

// The runs of a text's markup (`<r><rPr><b/></rPr><t>Bold</t></r>...`);
// none when the markup does not parse, holds no run, or its runs do not
// spell `text` (then the cell is drawn plain, never with another text).
// Phonetic readings are left out: they are not drawn.
std::optional<std::vector<TextRun>> read_text_runs(std::string_view markup, std::string_view text);

// The font a run is drawn in: the cell's, with what the run sets.
Font text_run_font(const Font& cell, const TextRun& run);

}  // namespace kg::sheet::io
