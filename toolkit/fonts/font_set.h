// A font set: ordered families loaded from explicit font files, each family
// one or more faces (regular, bold, italic...). A character takes its glyph
// from the asked family's closest face and, when that face lacks it, from the
// other families in set order; a character no family has shows the asked
// face's missing-glyph box. Sizes are continuous (any em size in pixels).
//
// Font files are opened through the platform's font service (FreeType), the
// same faces and advance arithmetic as the add-in's text measurer: a glyph's
// advance is its design advance scaled to the size as a float, rounded to
// 1/8 px; kerning pairs come from the face's kern table, each rounded to
// 1/8 px.
//
// A font set belongs to one thread. It is shared (shared_ptr) because the
// painter's rasterizer may keep its faces beyond the painter's life.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/result.h"
#include "platform/text/font_collection.h"
#include "platform/text/font_face.h"

namespace kg::toolkit {

struct FontFile {
    std::string path;
    int index = 0;  // face within a collection file
};

struct FontFamilySpec {
    std::string name;             // the name requests use ("ui", "Liberation Sans", ...)
    std::vector<FontFile> files;  // its faces; weight and style are read from the files
};

// What a text asks for.
struct FontRequest {
    std::string family;  // empty: the set's first family
    double size = 12;    // em size in pixels
    int weight = 400;
    bool italic = false;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// One glyph of one face of the set.
struct GlyphRef {
    std::uint32_t face = 0;   // index into the set's faces
    std::uint32_t glyph = 0;  // 0: the missing glyph
    friend bool operator==(const GlyphRef&, const GlyphRef&) = default;
};

// Vertical metrics of a face at a size, in pixels.
struct FontMetrics {
    double ascent = 0;
    double descent = 0;  // positive, below the baseline
    double line_gap = 0;
    double line_height() const { return ascent + descent + line_gap; }
};

// A face of a set made by FontSet::opened_again that could not be opened
// when first used (its file gone, no file handles left).
struct FaceOpenError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Rounds to 1/8 with halves away from zero: the measurer's advance grid.
double round_to_eighths(double x);

class FontSet {
public:
    // Errors: "font_error" when FreeType cannot start; "font_not_found" when a
    // family has no readable face among its files (the message names them).
    static Result<std::shared_ptr<FontSet>> create(const std::vector<FontFamilySpec>& families);
    // The named families as the machine's font list has them (fontconfig),
    // then the fallback families of every script that are installed
    // (`platform/text/script_fallback.h`). A text laid out in such a set
    // picks its faces per run of one script: the asked family's face when it
    // has every letter of the run, else the first of the script's fallback
    // families (then the other families in set order) that has them all; a
    // run no face covers falls back character by character. Of a family's
    // faces, each weight and style keeps its normal-width face of the newest
    // version. Errors: "font_not_found" when a named family is not installed.
    static Result<std::shared_ptr<FontSet>> from_system(const std::vector<std::string>& families);

    // The same families of the same faces, for another thread: a set of its
    // own (its own FreeType library) that picks every glyph as this one
    // does. Its faces are opened when first used, not now (this set opened
    // each already): one that can no longer be opened then throws
    // FaceOpenError. Reads only what never changes of this set, so another
    // thread may use this set meanwhile. Errors: "font_error" when FreeType
    // cannot start.
    Result<std::shared_ptr<FontSet>> opened_again() const;

    std::size_t family_count() const { return families_.size(); }
    const std::string& family_name(std::size_t family) const { return families_[family].name; }
    // The family of that name (ASCII case ignored); an empty name is the first.
    std::optional<std::size_t> find_family(std::string_view name) const;

    // The face of the family closest to the weight and style: the style first
    // (italic or upright), then the nearest weight (the heavier on a tie).
    std::uint32_t match_face(std::size_t family, int weight, bool italic);
    // The glyph for a character, with per-character fallback through the
    // other families in set order.
    GlyphRef glyph(char32_t c, std::size_t family, int weight, bool italic);
    // Whether the set picks faces per run of one script (`from_system`), and
    // the glyphs of a text so (one per character; a set without it takes
    // each character's glyph as `glyph` does).
    bool picks_by_script() const { return by_script_; }
    std::vector<GlyphRef> glyphs(std::u32string_view text, std::size_t family, int weight, bool italic);

    // The opened face (a set made by opened_again opens it now on first use,
    // and throws FaceOpenError where it cannot).
    platform::text::FontFace& face(std::uint32_t face) const { return opened_[face] ? *opened_[face] : open(face); }
    const std::string& face_path(std::uint32_t face) const { return collection_->faces()[face].path; }
    std::size_t face_count() const { return collection_->faces().size(); }

    // Advance of a glyph at an em size, rounded to 1/8 px; and as scaled
    // (a float), before rounding.
    double advance(GlyphRef glyph, double size) { return round_to_eighths(nominal_advance(glyph, size)); }
    float nominal_advance(GlyphRef glyph, double size);
    // Kerning between two glyphs of one face at an em size, rounded to 1/8 px
    // (0 when the faces differ or the face has no pairs).
    double kerning(GlyphRef left, GlyphRef right, double size);
    FontMetrics metrics(std::uint32_t face, double size) const;

private:
    struct Family {
        std::string name;
        std::vector<std::uint32_t> faces;
    };
    FontSet() = default;
    platform::text::FontFace& open(std::uint32_t face) const;

    std::unique_ptr<platform::text::FontCollection> collection_;
    mutable std::vector<platform::text::FontFace*> opened_;  // by face (null: not yet); owned by collection_
    std::vector<Family> families_;
    bool by_script_ = false;
    std::unordered_map<std::uint32_t, std::uint32_t> matches_;  // (family, weight, italic) -> face
    std::unordered_map<std::uint64_t, GlyphRef> glyphs_;        // (char, family, weight, italic) -> glyph
    std::unordered_map<std::uint64_t, float> advances_;         // (face, glyph) -> design advance
};

// The families of the fonts that scripts/install-deps.sh installs, from
// their files under /usr/share/fonts/truetype, in fallback order: "Liberation
// Sans", "Carlito", "DejaVu Sans", "Liberation Serif", "Liberation Mono".
// A family whose files are missing is left out.
std::vector<FontFamilySpec> installed_font_families();

}  // namespace kg::toolkit
