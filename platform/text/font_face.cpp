/*
 * Opens a font through FreeType and answers measuring questions in unscaled font units, so the
 * numbers do not depend on a drawing size. Opening fixes the vertical metrics once, while glyph
 * lookups and advances are read on demand and remembered per face. The HarfBuzz font is built on
 * first request, and ink boxes go through it as well. These caches change without a lock, and a
 * face shares ownership of its library so that the library outlives it.
 */
#include "platform/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include <cstring>
#include <hb-ft.h>
#include <hb.h>

namespace kg::platform::text {

std::string freetype_error_text(int error) {
    // FreeType can be built without its message table and then returns null here, so the bare
    // number stands in.
    if (const char* text = FT_Error_String(error)) return text;
    return "FreeType error " + std::to_string(error);
}

Result<std::shared_ptr<FontLibrary>> FontLibrary::create() {
    std::shared_ptr<FontLibrary> lib(new FontLibrary());
    FT_Library handle = nullptr;
    if (const FT_Error err = FT_Init_FreeType(&handle))
        return Error{"font_error", "FreeType cannot start: " + freetype_error_text(err)};
    lib->library_ = handle;
    return lib;
}

FontLibrary::~FontLibrary() {
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

Result<std::unique_ptr<FontFace>> FontFace::open(std::shared_ptr<FontLibrary> library, const std::string& path,
                                                 int index) {
    std::unique_ptr<FontFace> face(new FontFace());
    FT_Face handle = nullptr;
    if (const FT_Error err =
            FT_New_Face(static_cast<FT_Library>(library->handle()), path.c_str(), index, &handle))
        return Error{"font_error", "cannot open font " + path + ": " + freetype_error_text(err)};
    // Library and handle are stored before the scalable check, so the early return below releases
    // both through the destructor.
    face->library_ = std::move(library);
    face->face_ = handle;
    face->path_ = path;
    face->index_ = index;
    if (!FT_IS_SCALABLE(handle) || handle->units_per_EM == 0)
        return Error{"font_error", "font " + path + " is not scalable"};
    FT_Select_Charmap(handle, FT_ENCODING_UNICODE);
    face->units_per_em_ = handle->units_per_EM;
    face->ascent_ = handle->ascender;
    face->descent_ = -handle->descender;
    // FreeType's height is the distance between baselines and its descender is negative below the
    // baseline: height 1200, ascender 900 and descender -250 leave a gap of 50. A height smaller
    // than ascent plus descent gives 0.
    face->line_gap_ = handle->height - handle->ascender + handle->descender;
    if (face->line_gap_ < 0) face->line_gap_ = 0;
    face->has_kerning_ = FT_HAS_KERNING(handle);
    return face;
}

FontFace::~FontFace() {
    // The HarfBuzz font holds a reference on the FreeType face, so it goes first. library_ is
    // released only after this body has run, which keeps the library alive for FT_Done_Face.
    if (harfbuzz_) hb_font_destroy(static_cast<hb_font_t*>(harfbuzz_));
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

FaceDescription FontFace::describe() const {
    FaceDescription d;
    const auto face = static_cast<FT_Face>(face_);
    if (!face) return d;
    if (const char* name = FT_Get_Postscript_Name(face)) d.postscript_name = name;
    if (const char* format = FT_Get_Font_Format(face)) d.cff = std::strcmp(format, "CFF") == 0;
    d.fixed_pitch = FT_IS_FIXED_WIDTH(face);
    d.italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    d.bbox[0] = static_cast<int>(face->bbox.xMin);
    d.bbox[1] = static_cast<int>(face->bbox.yMin);
    d.bbox[2] = static_cast<int>(face->bbox.xMax);
    d.bbox[3] = static_cast<int>(face->bbox.yMax);
    d.cap_height = ascent_;
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2))) {
        // The OS/2 table carries sCapHeight from version 2 on; without it the ascent set above
        // stands.
        if (os2->version >= 2 && os2->sCapHeight > 0) d.cap_height = os2->sCapHeight;
        // The class is the high byte: 0x0201 gives 2, a serif, and 0x0800 gives 8, which is not.
        const int family_class = os2->sFamilyClass >> 8;
        d.serif = family_class >= 1 && family_class <= 7;
    }
    return d;
}

void* FontFace::harfbuzz_font() {
    if (harfbuzz_ || !face_) return harfbuzz_;
    // HarfBuzz reads the tables through its own parser (the FreeType face only
    // hands them over), so its advances are the font's design advances.
    hb_face_t* hb_face = hb_ft_face_create_referenced(static_cast<FT_Face>(face_));
    hb_font_t* font = hb_font_create(hb_face);
    // The font took its own reference on the HarfBuzz face, so this one can be dropped at once.
    hb_face_destroy(hb_face);
    hb_font_set_scale(font, units_per_em_, units_per_em_);
    harfbuzz_ = font;
    return harfbuzz_;
}

std::uint32_t FontFace::glyph_index(char32_t c) {
    const auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    const std::uint32_t glyph = FT_Get_Char_Index(static_cast<FT_Face>(face_), c);
    // A miss is remembered as 0 too, so a character the face lacks is looked up once.
    glyphs_.emplace(c, glyph);
    return glyph;
}

int FontFace::advance(std::uint32_t glyph) {
    const auto it = advances_.find(glyph);
    if (it != advances_.end()) return it->second;
    FT_Fixed value = 0;
    if (FT_Get_Advance(static_cast<FT_Face>(face_), glyph, FT_LOAD_NO_SCALE, &value) != 0) value = 0;
    const int units = static_cast<int>(value);
    advances_.emplace(glyph, units);
    return units;
}

GlyphInk FontFace::ink(std::uint32_t glyph) {
    auto* font = static_cast<hb_font_t*>(harfbuzz_font());
    hb_glyph_extents_t e{};
    // With bearings 50 and 700, width 500 and height -710, the box runs from (50, -10) to (550,
    // 700).
    if (!font || !hb_font_get_glyph_extents(font, glyph, &e)) return {};
    // HarfBuzz gives the top-left corner and a downward (negative) height.
    return {e.x_bearing, e.y_bearing + e.height, e.x_bearing + e.width, e.y_bearing};
}

int FontFace::kerning(std::uint32_t left, std::uint32_t right) {
    if (!has_kerning_) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(static_cast<FT_Face>(face_), left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0;
    return static_cast<int>(delta.x);
}

}  // namespace kg::platform::text
