/*
 * Measures digits in three steps: pick a face for the family, or for its listed substitute when
 * the family has none, open the font file, and scale the widest digit advance to pixels. Each step
 * that fails ends in no value, so callers never get a guessed width.
 */
#include "platform/text/digit_width.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ascii_text.h"
#include "platform/text/font_catalog.h"
#include "platform/text/font_face.h"
#include "platform/text/font_substitutes_seed.h"
#include "platform/text/script_fallback.h"

namespace kg::platform::text {

namespace {

// The family's upright face nearest the regular weight; none when the
// machine has no face of it.
std::optional<FontFaceInfo> regular_face(std::string_view family) {
    std::optional<FontFaceInfo> best;
    // The factors rank style before weight before stretch: an upright face of weight 500 scores
    // 1000, an italic one of weight 400 scores 10000.
    const auto distance = [](const FontFaceInfo& f) {
        return (f.style == FontStyle::Normal ? 0 : 10000) + std::abs(f.weight - 400) * 10 + std::abs(f.stretch - 5);
    };
    // Of two versions of the font the newer.
    for (FontFaceInfo& face : faces_of_family(system_font_faces(), family))
        if (!best || distance(face) < distance(*best) ||
            (distance(face) == distance(*best) && face.version > best->version))
            best = std::move(face);
    return best;
}

}  // namespace

std::optional<double> max_digit_advance(std::string_view family, double size_pixels) {
    // Written as a negation so that NaN is refused too.
    if (family.empty() || !(size_pixels > 0) || !std::isfinite(size_pixels)) return std::nullopt;
    std::optional<FontFaceInfo> face = regular_face(family);
    if (!face)
        for (const FontSubstitutePair& pair : kMetricCompatibleFaces)
            if (ascii_iequals(pair.face, family)) face = regular_face(pair.substitute);
    if (!face) return std::nullopt;
    auto library = FontLibrary::create();
    if (!library) return std::nullopt;
    auto opened = FontFace::open(*library, face->path, face->index);
    if (!opened || (*opened)->units_per_em() <= 0) return std::nullopt;
    FontFace& font = **opened;
    int widest = 0;
    // Glyph 0 means the font lacks the digit, so its advance is not counted.
    for (char32_t digit = U'0'; digit <= U'9'; ++digit)
        if (const std::uint32_t glyph = font.glyph_index(digit); glyph != 0) widest = std::max(widest, font.advance(glyph));
    if (widest <= 0) return std::nullopt;
    // From font units to pixels: 1024 units of a 2048-unit em at 16 pixels give 8.
    return widest * size_pixels / font.units_per_em();
}

}  // namespace kg::platform::text
