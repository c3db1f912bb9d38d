// What the machine's fonts are, as fontconfig lists them: one record per face
// of a font file, with the family names, weight, style and stretch that the
// font collection matches on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kg::platform::text {

enum class FontStyle : std::uint8_t { Normal = 0, Oblique = 1, Italic = 2 };

struct FontFaceInfo {
    std::string path;                   // the font file
    int index = 0;                      // face within the file (collections)
    std::vector<std::string> families;  // every family name the face carries
    int weight = 400;                   // 100..950, as in OpenType
    FontStyle style = FontStyle::Normal;
    int stretch = 5;                    // 1 (ultra-condensed) .. 9 (ultra-expanded), 5 normal
    std::int64_t version = 0;           // the font's revision (16.16 fixed)
};

// The machine's scalable fonts, read through fontconfig once per process and
// kept; the order is by file path and face index.
const std::vector<FontFaceInfo>& system_font_faces();

// The faces of one font file; empty when the file is not a readable font.
// An installed file's are taken from the system's cached list.
std::vector<FontFaceInfo> query_font_file(const std::string& path);

// The face the machine's font configuration shows for a family name, weight
// (bold from 600) and style: the family's own when installed, else the
// configuration's substitute (a metric twin, or the closest generic face);
// none when nothing matches.
std::optional<FontFaceInfo> match_system_face(const std::string& family, int weight, bool italic);

// True when a face of the family (ASCII letter case ignored) is installed.
bool is_family_installed(const std::vector<FontFaceInfo>& faces, const std::string& family);

}  // namespace kg::platform::text
