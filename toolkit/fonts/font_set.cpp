/*
 * Builds sets of font faces grouped into families, and finds for each character a glyph and the
 * face it comes from. FontSet::create takes lists of files; from_system makes such lists from the
 * installed fonts, passes them to create and turns on the choice of faces by script. A face is
 * known by its position in the collection, and families_, opened_ and every GlyphRef use that same
 * number, so the order must not change. Character lookup goes through match_face, which picks a
 * family's face for a weight and slant. Matches, glyphs and advances are cached in maps without a
 * lock here.
 */
#include "toolkit/fonts/font_set.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <utility>

#include "base/unicode_text.h"
#include "platform/text/font_catalog.h"
#include "platform/text/script_fallback.h"

namespace kg::toolkit {
namespace pt = kg::platform::text;

// Halves round away from zero: 0.3 becomes 0.25, and -0.0625 becomes -0.125.
double round_to_eighths(double x) { return std::round(x * 8.0) / 8.0; }

// Faces are numbered in the order they are first met. With family A naming files a and b, and
// family B naming b, A gets faces 0 and 1 and B gets face 1 again.
Result<std::shared_ptr<FontSet>> FontSet::create(const std::vector<FontFamilySpec>& families) {
    std::vector<pt::FontFaceInfo> faces;
    std::vector<Family> named;
    // A face named by several families (a file a script falls back to and
    // a per-face family choose alike) is one face of the set, opened once.
    std::map<std::pair<std::string, int>, std::uint32_t> face_of_file;
    for (const FontFamilySpec& spec : families) {
        Family family{spec.name, {}};
        for (const FontFile& file : spec.files) {
            // The key is the path as written plus the index, so one file reached by two different
            // paths counts as two faces.
            if (auto known = face_of_file.find({file.path, file.index}); known != face_of_file.end()) {
                family.faces.push_back(known->second);
                continue;
            }
            for (pt::FontFaceInfo& info : pt::query_font_file(file.path)) {
                // One font file can hold several faces; the one with the requested index is kept.
                if (info.index != file.index) continue;
                // The number is taken before the push, so it equals the position the face is about
                // to get.
                const auto id = static_cast<std::uint32_t>(faces.size());
                face_of_file.emplace(std::pair<std::string, int>(file.path, file.index), id);
                family.faces.push_back(id);
                faces.push_back(std::move(info));
            }
        }
        // A family may lack some of its files, but one without any face fails the whole set. From
        // here on each family has at least one face, which match_face relies on.
        if (family.faces.empty()) {
            std::string names;
            for (const FontFile& file : spec.files) names += (names.empty() ? "" : ", ") + file.path;
            return Error{"font_not_found", "font family " + spec.name + " has no readable face (" + names + ")"};
        }
        named.push_back(std::move(family));
    }
    if (named.empty()) return Error{"font_not_found", "a font set needs at least one family"};
    auto collection = pt::FontCollection::create(std::move(faces));
    if (!collection) return collection.error();
    std::shared_ptr<FontSet> set(new FontSet());
    set->collection_ = std::move(*collection);
    set->opened_.assign(set->collection_->faces().size(), nullptr);
    set->families_ = std::move(named);
    // Open every face now: a set is small, and an unreadable file shows here.
    for (std::size_t i = 0; i < set->opened_.size(); ++i) {
        auto face = set->collection_->open_face(i);
        if (!face) return face.error();
        set->opened_[i] = *face;
    }
    return set;
}

// Makes a second set over the same faces. The families are copied with their face numbers, so
// those keep their meaning. Unlike create, it opens no face: the slots start null, and a file that
// can't be opened shows up later, as the exception from open(). The lookup caches aren't copied.
Result<std::shared_ptr<FontSet>> FontSet::opened_again() const {
    auto collection = pt::FontCollection::create(collection_->faces());
    if (!collection) return collection.error();
    std::shared_ptr<FontSet> set(new FontSet());
    set->collection_ = std::move(*collection);
    set->opened_.assign(set->collection_->faces().size(), nullptr);
    set->families_ = families_;
    set->by_script_ = by_script_;
    return set;
}

// Throws instead of returning a Result, because the lookups that need a face return plain values.
// A failed open leaves the slot as it was.
pt::FontFace& FontSet::open(std::uint32_t face) const {
    auto opened = collection_->open_face(face);
    if (!opened) throw FaceOpenError(opened.error().message);
    opened_[face] = *opened;
    return **opened;
}

// The requested families come first, in the caller's order, so the first of them is family 0, the
// one find_family gives for an empty name. A missing requested family is an error; a missing
// fallback is skipped.
Result<std::shared_ptr<FontSet>> FontSet::from_system(const std::vector<std::string>& families) {
    const std::vector<pt::FontFaceInfo>& installed = pt::system_font_faces();
    std::vector<FontFamilySpec> specs;
    const auto add = [&](const std::string& name, bool required) -> Result<void> {
        // Names are compared without regard to ASCII case, so a fallback that was also requested
        // isn't added twice.
        for (const FontFamilySpec& spec : specs)
            if (ascii_iequals(spec.name, name)) return {};
        std::vector<pt::FontFaceInfo> faces = pt::faces_of_family(installed, name);
        // One face per weight and style: normal width first, then the newest version.
        std::vector<const pt::FontFaceInfo*> kept;
        for (const pt::FontFaceInfo& face : faces) {
            // Width class 5 is normal. A face of width 5 beats one of width 3 whatever their
            // versions; the version decides at equal distance, and on a full tie the earlier face
            // stays.
            const auto better = [](const pt::FontFaceInfo& a, const pt::FontFaceInfo& b) {
                const int da = std::abs(a.stretch - 5), db = std::abs(b.stretch - 5);
                return da != db ? da < db : a.version > b.version;
            };
            // Italic and oblique count as the same style, matching match_face, which is asked just
            // for italic or not. The kept pointers point into faces, so that vector must stay
            // unchanged until the spec is filled.
            auto same = std::find_if(kept.begin(), kept.end(), [&](const pt::FontFaceInfo* k) {
                return k->weight == face.weight && (k->style != pt::FontStyle::Normal) == (face.style != pt::FontStyle::Normal);
            });
            if (same == kept.end()) kept.push_back(&face);
            else if (better(face, **same)) *same = &face;
        }
        if (kept.empty()) {
            if (required) return Error{"font_not_found", "font family " + name + " is not installed"};
            return {};
        }
        FontFamilySpec spec{name, {}};
        for (const pt::FontFaceInfo* face : kept) spec.files.push_back({face->path, face->index});
        specs.push_back(std::move(spec));
        return {};
    };
    for (const std::string& name : families)
        if (auto added = add(name, true); !added) return added.error();
    // This order matters: it sets the family numbers of the fallbacks, and glyphs() tries the
    // families left over after the script's own in that order.
    for (const pt::Script script : {pt::Script::Latin, pt::Script::Han, pt::Script::Japanese, pt::Script::Korean,
                                    pt::Script::Thai, pt::Script::Hebrew, pt::Script::Other})
        for (const std::string& name : pt::fallback_families(script))
            if (auto added = add(name, false); !added) return added.error();
    auto set = create(specs);
    if (!set) return set.error();
    (*set)->by_script_ = true;
    return set;
}

// Gives one entry per character, at the same index as in the text. Without script choice each
// character is looked up alone through glyph(). With it, a whole run is given to one face where
// possible, so a word doesn't mix faces because one of them lacks a letter.
std::vector<GlyphRef> FontSet::glyphs(std::u32string_view text, std::size_t family, int weight, bool italic) {
    std::vector<GlyphRef> out(text.size());
    if (!by_script_) {
        for (std::size_t i = 0; i < text.size(); ++i) out[i] = glyph(text[i], family, weight, italic);
        return out;
    }
    for (const pt::ScriptRun& run : pt::script_runs(text)) {
        // The candidates: the asked family, the script's fallbacks, the rest.
        std::vector<std::size_t> order{family};
        const auto push = [&](std::size_t f) {
            if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
        };
        // The asked family is already first, so it wins whenever it covers the run; the script's
        // own fallbacks go ahead of unrelated families.
        for (const std::string& name : pt::fallback_families(run.script))
            if (const auto f = find_family(name)) push(*f);
        for (std::size_t f = 0; f < families_.size(); ++f) push(f);
        // The first face with every letter of the run's script (spaces,
        // digits and marks it lacks come from another face below).
        std::optional<std::uint32_t> chosen;
        for (const std::size_t f : order) {
            const std::uint32_t face = match_face(f, weight, italic);
            // Characters of the Common script aren't checked, so a Hebrew face without digits can
            // still be chosen. A run of nothing but such characters takes the asked family's face.
            bool all = true;
            for (std::size_t i = run.begin; i < run.end && all; ++i)
                if (pt::script_of(text[i]) != pt::Script::Common && this->face(face).glyph_index(text[i]) == 0) all = false;
            if (all) {
                chosen = face;
                break;
            }
        }
        for (std::size_t i = run.begin; i < run.end; ++i) {
            // Glyph 0 means the face lacks the character. Then, or when no face covers the run,
            // the search below runs for this character alone.
            if (chosen)
                if (const std::uint32_t g = face(*chosen).glyph_index(text[i]); g != 0) {
                    out[i] = {*chosen, g};
                    continue;
                }
            // Character by character through the candidates; none: the asked face's box.
            out[i] = {match_face(family, weight, italic), 0};
            // The entry already holds glyph 0 of the asked face, and the first candidate that has
            // the character replaces it.
            for (const std::size_t f : order) {
                const std::uint32_t face = match_face(f, weight, italic);
                if (const std::uint32_t g = this->face(face).glyph_index(text[i]); g != 0) {
                    out[i] = {face, g};
                    break;
                }
            }
        }
    }
    return out;
}

// An empty name means the first family; an unknown name gives nullopt, not a default.
std::optional<std::size_t> FontSet::find_family(std::string_view name) const {
    if (name.empty()) return 0;
    for (std::size_t i = 0; i < families_.size(); ++i)
        if (ascii_iequals(families_[i].name, name)) return i;
    return std::nullopt;
}

// Needs a valid family number. The key packs italic into bit 0, the weight into bits 1 to 11 and
// the family from bit 12 up: family 2 at weight 700 italic is 8192 + 1400 + 1 = 9593.
std::uint32_t FontSet::match_face(std::size_t family, int weight, bool italic) {
    const std::uint32_t key = static_cast<std::uint32_t>(family) << 12 |
                              static_cast<std::uint32_t>(std::clamp(weight, 0, 1000)) << 1 | (italic ? 1u : 0u);
    if (auto it = matches_.find(key); it != matches_.end()) return it->second;
    const auto& infos = collection_->faces();
    std::uint32_t best = families_[family].faces.front();
    long best_score = -1;
    for (std::uint32_t f : families_[family].faces) {
        const pt::FontFaceInfo& info = infos[f];
        const bool face_italic = info.style != pt::FontStyle::Normal;
        // Asked for 500 upright, a 400 face scores 201 and a 600 face 200, so 600 wins. Asked for
        // 700 upright, an upright 400 scores 601 and beats an italic 700 at 100000.
        const int gap = std::abs(info.weight - weight);
        // Style mismatch outweighs any weight gap; on a tie the heavier face.
        const long score = (face_italic != italic ? 100000L : 0L) + gap * 2L + (info.weight < weight ? 1 : 0);
        // A negative best_score means no face has been scored yet. The strict comparison keeps the
        // earlier face on equal scores.
        if (best_score < 0 || score < best_score) {
            best = f;
            best_score = score;
        }
    }
    matches_.emplace(key, best);
    return best;
}

// Looks in the asked family first, then in the others in set order, each with its face nearest to
// the weight and slant. If none has the character, the result is glyph 0 of the asked face, and
// that is cached too, so the search isn't repeated.
GlyphRef FontSet::glyph(char32_t c, std::size_t family, int weight, bool italic) {
    const std::uint64_t key = static_cast<std::uint64_t>(c) << 32 | static_cast<std::uint64_t>(family) << 12 |
                              static_cast<std::uint64_t>(std::clamp(weight, 0, 1000)) << 1 | (italic ? 1u : 0u);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    const std::uint32_t primary = match_face(family, weight, italic);
    GlyphRef found{primary, face(primary).glyph_index(c)};
    for (std::size_t f = 0; found.glyph == 0 && f < families_.size(); ++f) {
        if (f == family) continue;
        const std::uint32_t face = match_face(f, weight, italic);
        if (const std::uint32_t g = this->face(face).glyph_index(c); g != 0) found = {face, g};
    }
    glyphs_.emplace(key, found);
    return found;
}

// The cache holds the advance in font units, so one entry serves every size and the scaling is
// done on each call. An advance of 1000 units with 2000 units per em at size 12 gives 6.
float FontSet::nominal_advance(GlyphRef glyph, double size) {
    const std::uint64_t key = static_cast<std::uint64_t>(glyph.face) << 32 | glyph.glyph;
    pt::FontFace& f = face(glyph.face);
    auto it = advances_.find(key);
    if (it == advances_.end()) it = advances_.emplace(key, static_cast<float>(f.advance(glyph.glyph))).first;
    // As the platform's text layout computes it: scaled in double, kept as float.
    return static_cast<float>(static_cast<double>(it->second) * size / f.units_per_em());
}

// Glyph numbers have meaning within one face, so glyphs of two faces are never kerned. An
// adjustment of -76 units with 2048 units per em at size 16 is -0.59375, which rounds to -0.625.
double FontSet::kerning(GlyphRef left, GlyphRef right, double size) {
    if (left.face != right.face) return 0;
    pt::FontFace& f = face(left.face);
    if (!f.has_kerning_pairs() || f.units_per_em() <= 0) return 0;
    const int adjustment = f.kerning(left.glyph, right.glyph);
    return adjustment == 0 ? 0 : round_to_eighths(adjustment * (size / f.units_per_em()));
}

// The values are scaled without rounding, unlike kerning.
FontMetrics FontSet::metrics(std::uint32_t face, double size) const {
    const pt::FontFace& f = this->face(face);
    const double scale = size / f.units_per_em();
    return {f.ascent() * scale, f.descent() * scale, f.line_gap() * scale};
}

// Looks in fixed folders instead of asking the font catalog. Files that aren't there are left out,
// and so are families with no file at all; the result can be empty, which create() refuses.
std::vector<FontFamilySpec> installed_font_families() {
    const std::string root = "/usr/share/fonts/truetype/";
    // Both folder slots must be filled, since each is appended to a string and a null pointer
    // there would be undefined behaviour. A family with one folder names it twice.
    struct Known {
        const char* name;
        const char* folders[2];
        const char* files[4];
    };
    // The order counts: the first family found here becomes family 0 of a set made from this list.
    const Known known[] = {
        {"Liberation Sans", {"liberation2/", "liberation/"},
         {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
          "LiberationSans-BoldItalic.ttf"}},
        {"Carlito", {"crosextra/", "crosextra/"},
         {"Carlito-Regular.ttf", "Carlito-Bold.ttf", "Carlito-Italic.ttf", "Carlito-BoldItalic.ttf"}},
        {"DejaVu Sans", {"dejavu/", "dejavu/"},
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
        {"Liberation Serif", {"liberation2/", "liberation/"},
         {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf", "LiberationSerif-Italic.ttf",
          "LiberationSerif-BoldItalic.ttf"}},
        {"Liberation Mono", {"liberation2/", "liberation/"},
         {"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
          "LiberationMono-BoldItalic.ttf"}},
    };
    std::vector<FontFamilySpec> out;
    std::error_code ec;
    for (const Known& k : known) {
        FontFamilySpec spec{k.name, {}};
        for (const char* file : k.files) {
            for (const char* folder : k.folders) {
                const std::string path = root + folder + file;
                // With the error code argument a failed check gives false instead of throwing, so
                // an unreadable folder counts as a missing file.
                if (std::filesystem::is_regular_file(path, ec)) {
                    spec.files.push_back({path, 0});
                    // Stops at the first folder that has the file, so the same style isn't added
                    // from both.
                    break;
                }
            }
        }
        if (!spec.files.empty()) out.push_back(std::move(spec));
    }
    return out;
}

}  // namespace kg::toolkit
