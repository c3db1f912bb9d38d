#include "platform/text/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace kg::platform::text {

std::string freetype_error_text(int error) {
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
    face->library_ = std::move(library);
    face->face_ = handle;
    if (!FT_IS_SCALABLE(handle) || handle->units_per_EM == 0)
        return Error{"font_error", "font " + path + " is not scalable"};
    FT_Select_Charmap(handle, FT_ENCODING_UNICODE);
    face->units_per_em_ = handle->units_per_EM;
    face->ascent_ = handle->ascender;
    face->descent_ = -handle->descender;
    face->line_gap_ = handle->height - handle->ascender + handle->descender;
    if (face->line_gap_ < 0) face->line_gap_ = 0;
    face->has_kerning_ = FT_HAS_KERNING(handle);
    return face;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
}

std::uint32_t FontFace::glyph_index(char32_t c) {
    const auto it = glyphs_.find(c);
    if (it != glyphs_.end()) return it->second;
    const std::uint32_t glyph = FT_Get_Char_Index(static_cast<FT_Face>(face_), c);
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

int FontFace::kerning(std::uint32_t left, std::uint32_t right) {
    if (!has_kerning_) return 0;
    FT_Vector delta{0, 0};
    if (FT_Get_Kerning(static_cast<FT_Face>(face_), left, right, FT_KERNING_UNSCALED, &delta) != 0) return 0;
    return static_cast<int>(delta.x);
}

}  // namespace kg::platform::text
