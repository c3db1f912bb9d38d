// One opened font face (FreeType): glyphs of characters, advances and kerning
// pairs in design units, and the face's vertical metrics. A face belongs to
// the FontLibrary that opened it and to that library's thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "base/result.h"

namespace kg::platform::text {

// A FreeType library instance; every face opened through it must be dropped
// before it.
class FontLibrary {
public:
    static Result<std::shared_ptr<FontLibrary>> create();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    void* handle() const { return library_; }

private:
    FontLibrary() = default;
    void* library_ = nullptr;  // FT_Library
};

// What a document that embeds the face says of it.
struct FaceDescription {
    std::string postscript_name;
    bool cff = false;  // CFF outlines (else TrueType)
    bool fixed_pitch = false;
    bool italic = false;
    bool serif = false;  // the OS/2 family class of a serif face
    int cap_height = 0;  // design units
    int bbox[4] = {0, 0, 0, 0};
};

struct GlyphInk {
    int x_min = 0;
    int y_min = 0;
    int x_max = 0;
    int y_max = 0;
    bool empty() const { return x_max <= x_min || y_max <= y_min; }
};

class FontFace {
public:
    // Errors: "font_error" with FreeType's text.
    static Result<std::unique_ptr<FontFace>> open(std::shared_ptr<FontLibrary> library, const std::string& path,
                                                  int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int units_per_em() const { return units_per_em_; }
    // Ascent and descent (both positive) and line gap, in design units.
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int line_gap() const { return line_gap_; }

    // The glyph of a character; 0 (the missing glyph) when the face has none.
    std::uint32_t glyph_index(char32_t c);
    // The horizontal advance of a glyph in design units (0 when unreadable).
    int advance(std::uint32_t glyph);
    // The box of a glyph's ink in design units, y upwards, from its origin;
    // all zero for a glyph that draws nothing (or is unreadable).
    GlyphInk ink(std::uint32_t glyph);
    // Whether the face has a kerning-pair table, and one pair's adjustment in
    // design units.
    bool has_kerning_pairs() const { return has_kerning_; }
    int kerning(std::uint32_t left, std::uint32_t right);
    // The FreeType face (FT_Face) for a rasterizer that draws this face's
    // glyphs; it stays owned by this object.
    void* freetype_face() const { return face_; }
    // The face for HarfBuzz's shaper (hb_font_t, scaled to design units),
    // made on first use; null when HarfBuzz cannot take the face.
    void* harfbuzz_font();
    FaceDescription describe() const;
    // The face's file and index, as opened.
    const std::string& path() const { return path_; }
    int index() const { return index_; }

private:
    FontFace() = default;
    std::shared_ptr<FontLibrary> library_;
    void* face_ = nullptr;  // FT_Face
    void* harfbuzz_ = nullptr;  // hb_font_t
    std::string path_;
    int index_ = 0;
    int units_per_em_ = 1000;
    int ascent_ = 0;
    int descent_ = 0;
    int line_gap_ = 0;
    bool has_kerning_ = false;
    std::unordered_map<char32_t, std::uint32_t> glyphs_;
    std::unordered_map<std::uint32_t, int> advances_;
};

// FreeType's text for an error code.
std::string freetype_error_text(int error);

}  // namespace kg::platform::text
