/*
 * Groups font faces into families by lower-cased name and picks the best face for a request.
 * Faces, families and opened fonts refer to each other by index, so the face list must keep its
 * order once the collection is created. Matching uses the face records alone; font files are
 * opened on first need, as when a fallback must prove it holds a character.
 */
#include "platform/text/font_collection.h"

#include <cstdlib>

#include "base/unicode_text.h"
#include "platform/text/script_fallback.h"

namespace kg::platform::text {

namespace {

// Oblique counts as near to both others: for an italic request an oblique face ranks 1, an upright
// one 2.
int style_rank(FontStyle asked, FontStyle face) {
    if (asked == face) return 0;
    if (face == FontStyle::Oblique || asked == FontStyle::Oblique) return 1;
    return 2;
}

// Lower is better, following the usual font-matching order of weights.
long weight_rank(int asked, int face) {
    if (asked == face) return 0;
    // Asked for 400, weight 500 ranks 100, 300 ranks 1100 and 700 ranks 2300. The steps of 1000
    // exceed any difference between weights of 100 to 950, so the groups never mix.
    if (asked >= 400 && asked <= 500) {
        if (face > asked && face <= 500) return face - asked;
        if (face < asked) return 1000 + (asked - face);
        return 2000 + (face - asked);
    }
    if (asked < 400) {
        if (face < asked) return asked - face;
        return 1000 + (face - asked);
    }
    if (face > asked) return face - asked;
    return 1000 + (asked - face);
}

}  // namespace

Result<std::unique_ptr<FontCollection>> FontCollection::create(std::vector<FontFaceInfo> faces) {
    auto library = FontLibrary::create();
    if (!library) return library.error();
    std::unique_ptr<FontCollection> c(new FontCollection());
    c->library_ = std::move(*library);
    c->faces_ = std::move(faces);
    c->opened_.resize(c->faces_.size());
    for (std::size_t i = 0; i < c->faces_.size(); ++i) {
        for (const std::string& name : c->faces_[i].families) {
            const std::string key = ascii_lower(name);
            // The size is taken before the push below, so it is the new family's index. Names
            // differing only in ASCII case share one family, under the first spelling met.
            auto [it, added] = c->by_name_.emplace(key, c->families_.size());
            if (added) c->families_.push_back({name, {}});
            auto& members = c->families_[it->second].faces;
            // Faces are added in rising order, so checking the last member is enough to keep a
            // face with two spellings of one name from being listed twice.
            if (members.empty() || members.back() != i) members.push_back(i);
        }
    }
    return c;
}

std::optional<std::size_t> FontCollection::find_family(std::string_view name) const {
    const auto it = by_name_.find(ascii_lower(name));
    if (it == by_name_.end()) return std::nullopt;
    return it->second;
}

// The family must be an index from find_family; its member list is never empty, as create adds a
// face with each family. Stretch decides first, then style, weight and the newer version; on a
// full tie the earlier face stays.
FontMatch FontCollection::first_matching_font(std::size_t family, int weight, FontStyle style, int stretch) const {
    const auto& members = families_[family].faces;
    std::size_t best = members.front();
    auto better = [&](const FontFaceInfo& a, const FontFaceInfo& b) {
        const int sa = std::abs(a.stretch - stretch), sb = std::abs(b.stretch - stretch);
        if (sa != sb) return sa < sb;
        const int ra = style_rank(style, a.style), rb = style_rank(style, b.style);
        if (ra != rb) return ra < rb;
        const long wa = weight_rank(weight, a.weight), wb = weight_rank(weight, b.weight);
        if (wa != wb) return wa < wb;
        return a.version > b.version;
    };
    for (std::size_t i : members)
        if (better(faces_[i], faces_[best])) best = i;
    FontMatch match{best, kSimulateNone};
    const FontFaceInfo& face = faces_[best];
    // A 700 request met by a 400 face gets simulated bold, one met by a 600 face does not.
    if (weight >= 600 && face.weight <= 500) match.simulations |= kSimulateBold;
    if (style != FontStyle::Normal && face.style == FontStyle::Normal) match.simulations |= kSimulateOblique;
    return match;
}

// The collection keeps ownership of the returned face. A failed open is not remembered, so the
// next call tries again.
Result<FontFace*> FontCollection::open_face(std::size_t face) {
    if (!opened_[face]) {
        auto opened = FontFace::open(library_, faces_[face].path, faces_[face].index);
        if (!opened) return opened.error();
        opened_[face] = std::move(*opened);
    }
    return opened_[face].get();
}

// Tests only the best match of each family, not all its faces; one that cannot be opened is passed
// over.
std::optional<std::size_t> FontCollection::fallback_face(char32_t c, int weight, FontStyle style) {
    const auto holding = [&](std::string_view name) -> std::optional<std::size_t> {
        const auto family = find_family(name);
        if (!family) return std::nullopt;
        const FontMatch match = first_matching_font(*family, weight, style);
        auto face = open_face(match.face);
        if (face && (*face)->glyph_index(c) != 0) return match.face;
        return std::nullopt;
    };
    for (std::string_view name : kFallbackFamilies)
        if (const auto face = holding(name)) return face;
    // Then the faces of the character's script, as the system's text layout
    // falls back (Chinese, Japanese or Thai in Arial measured as missing-glyph
    // boxes came out a quarter short of what is drawn).
    for (const std::string& name : fallback_families(script_of(c)))
        if (const auto face = holding(name)) return face;
    return std::nullopt;
}

}  // namespace kg::platform::text
