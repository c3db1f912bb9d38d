// The machine's fonts on Linux, as fontconfig lists them.
#include "platform/text/font_catalog.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kg::platform::text {

namespace {

int stretch_of(double fc_width) {
    static const double steps[] = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};
    int best = 5;
    double distance = 1e9;
    for (int i = 0; i < 9; ++i) {
        const double d = std::fabs(fc_width - steps[i]);
        if (d < distance) {
            distance = d;
            best = i + 1;
        }
    }
    return best;
}

// One face from a fontconfig pattern; false when the pattern lacks a file.
bool face_from_pattern(FcPattern* p, FontFaceInfo& out) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    out.path = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(p, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(p, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        out.families.emplace_back(reinterpret_cast<const char*>(family));
    double weight = FC_WEIGHT_REGULAR;
    if (FcPatternGetDouble(p, FC_WEIGHT, 0, &weight) != FcResultMatch) {
        int w = FC_WEIGHT_REGULAR;
        if (FcPatternGetInteger(p, FC_WEIGHT, 0, &w) == FcResultMatch) weight = w;
    }
    out.weight = static_cast<int>(std::lround(FcWeightToOpenTypeDouble(weight)));
    int slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    out.style = slant == FC_SLANT_ITALIC ? FontStyle::Italic
                : slant == FC_SLANT_OBLIQUE ? FontStyle::Oblique
                                            : FontStyle::Normal;
    double width = FC_WIDTH_NORMAL;
    if (FcPatternGetDouble(p, FC_WIDTH, 0, &width) != FcResultMatch) {
        int w = FC_WIDTH_NORMAL;
        if (FcPatternGetInteger(p, FC_WIDTH, 0, &w) == FcResultMatch) width = w;
    }
    out.stretch = stretch_of(width);
    int version = 0;
    if (FcPatternGetInteger(p, FC_FONTVERSION, 0, &version) == FcResultMatch) out.version = version;
    return !out.families.empty();
}

bool by_path(const FontFaceInfo& a, const FontFaceInfo& b) {
    return a.path != b.path ? a.path < b.path : a.index < b.index;
}

std::vector<FontFaceInfo> list_faces(FcConfig* config) {
    std::vector<FontFaceInfo> faces;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_FONTVERSION, FC_VARIABLE, nullptr);
    if (FcFontSet* set = FcFontList(config, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcBool variable = FcFalse;
            // The variable font itself: its named instances are listed apart.
            if (FcPatternGetBool(set->fonts[i], FC_VARIABLE, 0, &variable) == FcResultMatch && variable) continue;
            FontFaceInfo face;
            if (face_from_pattern(set->fonts[i], face)) faces.push_back(std::move(face));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    std::sort(faces.begin(), faces.end(), by_path);
    return faces;
}

// One configuration for the process, loaded once (its files parsed and its
// caches read) with the list of its faces, for that list and every match:
// its substitution rules are what the desktop's programs see. The list is
// made with it, so that a thread wanting only the list waits for the load,
// never for the lock of another thread's matches. Let go at exit.
struct HeldConfig {
    FcConfig* config = FcInitLoadConfigAndFonts();
    std::vector<FontFaceInfo> faces = config ? list_faces(config) : std::vector<FontFaceInfo>{};
    std::mutex lock;  // the matches
    ~HeldConfig() {
        if (config) FcConfigDestroy(config);
    }
};

HeldConfig& held_config() {
    static HeldConfig held;
    return held;
}

}  // namespace

const std::vector<FontFaceInfo>& system_font_faces() { return held_config().faces; }

std::vector<FontFaceInfo> query_font_file(const std::string& path) {
    // An installed file's faces come from the list fontconfig keeps cached
    // (checked against its folders' times when it loads), not from reading
    // the file again at every start. A file the list lacks, or lacks the
    // first face of (a variable font's own face), is read.
    const std::vector<FontFaceInfo>& installed = system_font_faces();
    FontFaceInfo key;
    key.path = path;
    auto first = std::lower_bound(installed.begin(), installed.end(), key, by_path);
    if (first != installed.end() && first->path == path && first->index == 0) {
        std::vector<FontFaceInfo> listed;
        for (auto it = first; it != installed.end() && it->path == path; ++it) listed.push_back(*it);
        return listed;
    }
    std::vector<FontFaceInfo> faces;
    int count = 1;
    for (int index = 0; index < count && index < 256; ++index) {
        int found = 0;
        FcPattern* p = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), index, nullptr, &found);
        if (!p) break;
        if (index == 0) count = found;
        FontFaceInfo face;
        if (face_from_pattern(p, face)) faces.push_back(std::move(face));
        FcPatternDestroy(p);
    }
    return faces;
}

std::optional<FontFaceInfo> match_system_face(const std::string& family, int weight, bool italic) {
    if (family.empty()) return std::nullopt;
    HeldConfig& held = held_config();
    const std::lock_guard<std::mutex> hold(held.lock);
    FcConfig* const config = held.config;
    if (!config) return std::nullopt;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, weight >= 600 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    std::optional<FontFaceInfo> out;
    if (match) {
        FontFaceInfo info;
        if (face_from_pattern(match, info)) out = std::move(info);
        FcPatternDestroy(match);
    }
    return out;
}

}  // namespace kg::platform::text
