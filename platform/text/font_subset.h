// A font file cut down to some of its glyphs (HarfBuzz's subsetter): what a
// PDF embeds of a face. The kept glyphs are numbered anew from 0; the map
// says by what number a document names each old glyph in the cut program:
// its new glyph id, or for CID-keyed CFF outlines its CID there. Layout tables and hinting are left out (a page needs outlines and
// advances only).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/result.h"

namespace kg::platform::text {

struct FontSubset {
    std::string bytes;  // a TrueType file, or for CFF outlines the bare CFF table
    bool cff = false;   // outlines in a CFF table (else TrueType glyf)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> glyph_map;  // (old glyph, its number), by old
};

// Errors: "font_error" when the file is no font or the subsetter fails.
Result<FontSubset> subset_font_file(const std::string& path, int index, const std::vector<std::uint32_t>& glyphs);

}  // namespace kg::platform::text
