/*
 * Finds the font files the interface and the grid draw with and returns them as family specs for
 * the toolkit. Lists of likely paths, in order of preference, are tried through a FontSource, and
 * the first file that exists and parses is taken; the system's font catalog fills in for script
 * fallbacks and gives the faces shown for the workbook's own font names. build_font_set runs all
 * of this and then replaces a registry of the family names it made. The queries at the end read
 * that registry under a shared lock, so they find nothing until a set has been built.
 */
#include "components/ui-desktop/theme/ui_fonts.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <tuple>

#include "base/log.h"
#include "base/unicode_text.h"
#include "base/utf8.h"
#include "platform/text/font_catalog.h"
#include "platform/text/font_face.h"

namespace kg::sheet::ui {

namespace {

// Guards g_registry: build_font_set takes it exclusively to swap in a new set of names, the
// queries take it shared.
std::shared_mutex g_registry_mutex;
std::set<std::string> g_registry;

// The order of the folders in these lists is a preference: a readable file in an earlier folder
// wins over one in a later folder.
const std::vector<std::string> kCjkFolders = {
    "/usr/share/fonts/opentype/noto", "/usr/share/fonts/google-noto-cjk", "/usr/share/fonts/noto-cjk",
    "/usr/share/fonts/truetype/noto", "/usr/share/fonts/noto", "/usr/share/fonts/truetype", "/usr/share/fonts/TTF",
    "/usr/share/fonts", "/usr/local/share/fonts", "/usr/local/share/fonts/noto-cjk",
    "/usr/share/fonts/chromeos/notocjk"};
const std::vector<std::string> kThaiHebrewFolders = {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                                                     "/usr/share/fonts/truetype", "/usr/share/fonts",
                                                     "/usr/share/fonts/chromeos/noto"};
const std::vector<std::string> kSymbolFolders = {
    "/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/TTF",
    "/usr/share/fonts/dejavu", "/usr/share/fonts/truetype/ttf-dejavu", "/usr/local/share/fonts/dejavu",
    "/usr/local/share/fonts"};
const std::vector<std::string> kSymbol2Folders = {
    "/usr/share/fonts/noto", "/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
    "/usr/share/fonts/google-noto-sans-symbols-2-fonts", "/usr/share/fonts/google-noto", "/usr/local/share/fonts/noto",
    "/usr/share/fonts/chromeos/noto"};
const std::vector<std::string> kBaseFolders = {"/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts",
                                               "/usr/share/fonts/TTF", "/usr/share/fonts/chromeos"};

const std::string kMacFonts = "/System/Library/Fonts";
const std::string kMacFonts2 = "/System/Library/Fonts/Supplemental";

// Builds one candidate list.
struct Candidates {
    // Held by reference, so a Candidates must not outlive the source it was made with; the
    // functions here use it as a local and hand on only its list.
    const FontSource& source;
    std::vector<FontCandidate> list;

    // The folder is added to every Windows path, whatever the platform; elsewhere such a path
    // simply does not exist and is passed over. A WINDIR that is unset or not valid UTF-8 gives
    // the usual folder, while D:\Win gives D:\Win\Fonts.
    std::string windows_folder() const {
        const auto windir = source.env("WINDIR");
        return windir && is_valid_utf8(*windir) ? *windir + "\\Fonts" : "C:\\Windows\\Fonts";
    }
    Candidates& win(const std::string& file, std::uint32_t index = 0) {
        list.push_back({windows_folder() + "\\" + file, index});
        return *this;
    }
    Candidates& at(const std::string& folder, const std::string& file, std::uint32_t index = 0) {
        list.push_back({folder + "/" + file, index});
        return *this;
    }
    Candidates& path(const std::string& full, std::uint32_t index = 0) {
        list.push_back({full, index});
        return *this;
    }
    // Folders are the outer loop: folders A, B with files x, y give A/x, A/y, B/x, B/y. So the
    // second choice of file in folder A is tried before the first choice in folder B.
    Candidates& each(const std::vector<std::string>& folders, const std::vector<std::pair<std::string, std::uint32_t>>& files) {
        for (const std::string& d : folders)
            for (const auto& [file, index] : files) at(d, file, index);
        return *this;
    }
};

// One script's fallback. Its name becomes the family name in the font set, and at most one face is
// taken for it, from the first candidate that can be read.
struct FallbackGroup {
    std::string name;
    std::vector<FontCandidate> candidates;
    std::vector<std::string> system_families;  // asked of fontconfig when no candidate reads
};

// The order of the groups counts twice: it is the order of the fallback families in the font set,
// and an earlier group claims a file that later groups share.
std::vector<FallbackGroup> fallback_groups(const FontSource& s, UiLanguage language) {
    std::vector<FallbackGroup> groups;
    {
        Candidates c{s, {}};
        c.win("msyh.ttc").win("simsun.ttc").win("simhei.ttf").at(kMacFonts, "Hiragino Sans GB.ttc").at(kMacFonts, "PingFang.ttc");
        // The index picks a face inside the collection: this group asks for face 2 of
        // NotoSansCJK-Regular.ttc, the Japanese one for face 0 and the Korean one for face 1.
        c.each(kCjkFolders, {{"NotoSansCJKsc-Regular.otf", 0}, {"NotoSansCJK-Regular.ttc", 2}});
        c.each(kCjkFolders, {{"wqy/wqy-microhei.ttc", 0}, {"wenquanyi/wqy-microhei.ttc", 0}, {"wqy-microhei.ttc", 0}});
        groups.push_back({"sys-cjk-han-zh", c.list, {"Noto Sans CJK SC", "WenQuanYi Micro Hei"}});
    }
    {
        Candidates c{s, {}};
        c.win("YuGothR.ttc").win("msgothic.ttc").at(kMacFonts, "\xE3\x83\x92\xE3\x83\xA9\xE3\x82\xAE\xE3\x83\x8E\xE8\xA7\x92\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF W3.ttc");
        c.each(kCjkFolders, {{"NotoSansCJKjp-Regular.otf", 0}, {"NotoSansCJK-Regular.ttc", 0}});
        groups.push_back({"sys-cjk-han-ja", c.list, {"Noto Sans CJK JP"}});
    }
    // Relies on the Chinese and Japanese groups being the first two pushed. Where the shared
    // collection is the only CJK font, the group in front decides its face: 0 for a Japanese
    // interface, 2 for the others.
    if (language == UiLanguage::Ja) std::swap(groups[0], groups[1]);
    {
        Candidates c{s, {}};
        c.win("malgun.ttf").at(kMacFonts, "AppleSDGothicNeo.ttc");
        c.each(kCjkFolders, {{"NotoSansCJKkr-Regular.otf", 0}, {"NotoSansCJK-Regular.ttc", 1}});
        groups.push_back({"sys-cjk-hangul", c.list, {"Noto Sans CJK KR"}});
    }
    {
        Candidates c{s, {}};
        c.win("LeelawUI.ttf").win("tahoma.ttf").win("micross.ttf").at(kMacFonts2, "Thonburi.ttc").at(kMacFonts, "SukhumvitSet.ttc");
        c.each(kThaiHebrewFolders, {{"NotoSansThai-Regular.ttf", 0}, {"tlwg/Garuda.ttf", 0}, {"garuda/Garuda.ttf", 0}});
        groups.push_back({"sys-thai", c.list, {"Noto Sans Thai", "Garuda", "Loma", "Waree"}});
    }
    {
        Candidates c{s, {}};
        c.win("david.ttf").win("frank.ttf").win("tahoma.ttf").at(kMacFonts, "ArialHB.ttc").at(kMacFonts, "SFHebrew.ttf");
        c.at(kMacFonts2, "Arial Hebrew.ttf").at(kMacFonts2, "David.ttf").at(kMacFonts, "LucidaGrande.ttc").at(kMacFonts, "Lucida Grande.ttc");
        c.each(kThaiHebrewFolders, {{"NotoSansHebrew-Regular.ttf", 0}, {"dejavu/DejaVuSans.ttf", 0}, {"freefont/FreeSans.ttf", 0}});
        groups.push_back({"sys-hebrew", c.list, {"Noto Sans Hebrew", "Miriam CLM", "David CLM", "DejaVu Sans"}});
    }
    {
        Candidates c{s, {}};
        c.win("seguisym.ttf").path("/System/Library/Fonts/Apple Symbols.ttf");
        c.each(kSymbolFolders, {{"DejaVuSans.ttf", 0}});
        groups.push_back({"sys-symbols", c.list, {"DejaVu Sans"}});
    }
    {
        Candidates c{s, {}};
        c.each(kSymbol2Folders, {{"NotoSansSymbols2-Regular.ttf", 0}});
        groups.push_back({"sys-symbols-2", c.list, {"Noto Sans Symbols2"}});
    }
    return groups;
}

// The file names of one style of the cell font, in each family that can stand for it. They are
// filled by position and are all strings, so a changed order of the fields would compile and look
// for the wrong files.
struct CellNames {
    std::string carlito, calibri_win, calibri_mac, arial_mac, arial_win, liberation, dejavu;
};

// Tries Calibri first, then Carlito, then Arial, and last Liberation Sans and DejaVu Sans folder
// by folder. Called once for each of the four styles, so that each style walks the same order;
// styles can still end in different families where a style's file is missing.
std::vector<FontCandidate> cell_candidates(const FontSource& s, const CellNames& n) {
    Candidates c{s, {}};
    c.path("/Library/Fonts/" + n.calibri_mac).path(home_dir_env(s, n.calibri_mac)).win(n.calibri_win);
    for (const std::string& d : kBaseFolders) c.path(d + "/crosextra/" + n.carlito).path(d + "/carlito/" + n.carlito);
    c.path(home_dir_env(s, n.carlito)).path(kMacFonts2 + "/" + n.arial_mac).win(n.arial_win);
    for (const std::string& d : kBaseFolders) c.path(d + "/liberation/" + n.liberation).path(d + "/dejavu/" + n.dejavu);
    return c.list;
}

struct NamedFamily {
    std::string family;
    std::vector<FontCandidate> candidates;
    bool mono = false;
};

// Gives the same families in the same order at each call with the same source, which
// build_font_set uses by calling it twice: once to find the faces, once to put the families
// together.
std::vector<NamedFamily> named_families(const FontSource& s) {
    std::vector<NamedFamily> out;
    {
        Candidates c{s, {}};
        c.at(kMacFonts, "SFNS.ttf").at(kMacFonts, "HelveticaNeue.ttc").win("segoeui.ttf");
        c.each(kBaseFolders, {{"cantarell/Cantarell-Regular.otf", 0}, {"noto/NotoSans-Regular.ttf", 0},
                              {"dejavu/DejaVuSans.ttf", 0}, {"liberation/LiberationSans-Regular.ttf", 0}});
        c.path("/usr/share/fonts/abattis-cantarell-fonts/Cantarell-Regular.otf")
            .path("/usr/share/fonts/google-noto/NotoSans-Regular.ttf")
            .path("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf")
            .path("/usr/share/fonts/liberation-sans-fonts/LiberationSans-Regular.ttf");
        out.push_back({"ui", c.list});
    }
    {
        Candidates c{s, {}};
        c.at(kMacFonts, "HelveticaNeue.ttc", 1).win("segoeuib.ttf");
        c.each(kBaseFolders, {{"noto/NotoSans-Bold.ttf", 0}, {"dejavu/DejaVuSans-Bold.ttf", 0},
                              {"liberation/LiberationSans-Bold.ttf", 0}});
        c.path("/usr/share/fonts/google-noto/NotoSans-Bold.ttf")
            .path("/usr/share/fonts/dejavu-sans-fonts/DejaVuSans-Bold.ttf")
            .path("/usr/share/fonts/liberation-sans-fonts/LiberationSans-Bold.ttf");
        out.push_back({"ui-bold", c.list});
    }
    out.push_back({"cell", cell_candidates(s, {"Carlito-Regular.ttf", "calibri.ttf", "Calibri.ttf", "Arial.ttf", "arial.ttf",
                                               "LiberationSans-Regular.ttf", "DejaVuSans.ttf"})});
    out.push_back({"cell-bold", cell_candidates(s, {"Carlito-Bold.ttf", "calibrib.ttf", "Calibri Bold.ttf", "Arial Bold.ttf",
                                                    "arialbd.ttf", "LiberationSans-Bold.ttf", "DejaVuSans-Bold.ttf"})});
    out.push_back({"cell-italic", cell_candidates(s, {"Carlito-Italic.ttf", "calibrii.ttf", "Calibri Italic.ttf",
                                                      "Arial Italic.ttf", "ariali.ttf", "LiberationSans-Italic.ttf",
                                                      "DejaVuSans-Oblique.ttf"})});
    out.push_back({"cell-bold-italic",
                   cell_candidates(s, {"Carlito-BoldItalic.ttf", "calibriz.ttf", "Calibri Bold Italic.ttf",
                                       "Arial Bold Italic.ttf", "arialbi.ttf", "LiberationSans-BoldItalic.ttf",
                                       "DejaVuSans-BoldOblique.ttf"})});
    {
        Candidates c{s, {}};
        c.at(kMacFonts2, "Times New Roman.ttf").win("times.ttf");
        c.each(kBaseFolders, {{"liberation/LiberationSerif-Regular.ttf", 0}, {"dejavu/DejaVuSerif.ttf", 0}});
        out.push_back({"serif", c.list});
    }
    {
        Candidates c{s, {}};
        c.at(kMacFonts, "SFNSMono.ttf").at(kMacFonts, "Menlo.ttc").win("consola.ttf");
        c.each(kBaseFolders, {{"dejavu/DejaVuSansMono.ttf", 0}});
        out.push_back({"mono", c.list, true});
    }
    return out;
}

}  // namespace

// A variable set to nothing gives an empty string, which is not the same answer as an unset one.
std::optional<std::string> FontSource::env(const std::string& name) const {
    const char* v = std::getenv(name.c_str());
    return v ? std::optional<std::string>(v) : std::nullopt;
}

// stat follows symbolic links, so a link to a font file counts, while a folder or a broken link
// does not.
bool FontSource::exists(const std::string& path) const {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens the face to see whether FreeType reads it and remembers successes for the whole process,
// shared by all sources. Failures are not remembered, so a file that could not be read is tried
// again at the next call.
bool FontSource::font_parses(const std::string& path, std::uint32_t index) const {
    // A face read once is not read again while its file stays the same
    // (the same file, size and time): a start checks the same few files for
    // many families and styles.
    struct Checked {
        std::mutex lock;
        std::set<std::tuple<std::string, std::uint32_t, ino_t, off_t, std::int64_t, long>> good;
    };
    static Checked checked;
    struct stat st{};
    // Where stat fails, the key is made of zeros and means nothing; known_file then keeps it from
    // being looked up or stored.
    const bool known_file = ::stat(path.c_str(), &st) == 0;
    const auto key = std::make_tuple(path, index, st.st_ino, st.st_size, static_cast<std::int64_t>(st.st_mtim.tv_sec),
                                     st.st_mtim.tv_nsec);
    // Held through the opening too: the one static library below is shared by all callers, and
    // faces must not be opened in a FreeType library by two threads at once.
    const std::lock_guard<std::mutex> hold(checked.lock);
    if (known_file && checked.good.count(key)) return true;
    // Created at the first call that needs it and kept. If that fails, every later call that finds
    // no remembered face returns false.
    static const auto library = platform::text::FontLibrary::create();
    if (!library) return false;
    const bool parses = platform::text::FontFace::open(*library, path, static_cast<int>(index)).ok();
    if (parses && known_file) checked.good.insert(key);
    return parses;
}

// The families are the outer loop, so their order wins over the catalog's: of Noto Sans Thai and
// Garuda, Garuda is given only when no upright face of weight 400 carries the first name. Names
// are compared without regard to ASCII case.
std::optional<FontCandidate> FontSource::system_face(const std::vector<std::string>& families) const {
    const auto& faces = platform::text::system_font_faces();
    for (const std::string& family : families)
        for (const platform::text::FontFaceInfo& face : faces)
            if (face.weight == 400 && face.style == platform::text::FontStyle::Normal)
                for (const std::string& name : face.families)
                    if (ascii_iequals(name, family)) return FontCandidate{face.path, static_cast<std::uint32_t>(face.index)};
    return std::nullopt;
}

// Asks for weight 700 or 400 only; nothing is checked about the file here, so build_font_set
// parses it before using it.
std::optional<FontCandidate> FontSource::matched_face(const std::string& face, bool bold, bool italic) const {
    const auto match = platform::text::match_system_face(face, bold ? 700 : 400, italic);
    if (!match) return std::nullopt;
    return FontCandidate{match->path, static_cast<std::uint32_t>(match->index)};
}

// Twelve faces in four styles make 48 matches in build_font_set, which pairs each match with its
// face by position in this list.
const std::vector<std::string> kCellFaces = {
    "Calibri", "Calibri Light", "Cambria", "Aptos", "Arial", "Times New Roman", "Courier New",
    "Georgia", "Verdana", "Tahoma", "Segoe UI", "Consolas",
};

// With HOME=/Users/x this gives /Users/x/Library/Fonts/ and the file name. With HOME unset it
// becomes /Library/Fonts/, the folder for the whole machine.
std::string home_dir_env(const FontSource& source, const std::string& file_name) {
    return source.env("HOME").value_or("") + "/Library/Fonts/" + file_name;
}

// A file that is absent is passed over silently, since most candidates belong to other systems;
// one that exists but cannot be read is logged, and the search goes on.
std::optional<FontCandidate> load_first_font(const std::vector<FontCandidate>& candidates, const FontSource& source) {
    for (const FontCandidate& c : candidates) {
        if (!source.exists(c.path)) continue;
        if (source.font_parses(c.path, c.index)) return c;
        log_warn(kThemeLogTarget, "skipping font " + c.path + " (face " + std::to_string(c.index) +
                                      "): not a font file FreeType can read");
    }
    return std::nullopt;
}

// The result holds the named families, then the script fallbacks, the installed families and last
// the "fnt:" families of the workbook faces. The source is used from two threads at once,
// matched_face on one and its other methods on this one, so an implementation must allow that.
std::vector<toolkit::FontFamilySpec> build_font_set(UiLanguage language, const FontSource& source,
                                                    std::vector<LoadedFont>* loaded) {
    std::vector<LoadedFont> faces;
    // The faces the machine's configuration shows for the workbook faces
    // are asked of fontconfig (a few dozen matches) on a thread of its own
    // while the named families and fallbacks are found here (where no thread
    // can be started, when they are taken).
    auto cell_face_matches = std::async(std::launch::async | std::launch::deferred, [&source] {
        std::vector<std::optional<FontCandidate>> found;
        for (const std::string& face : kCellFaces)
            for (const int style : {0, 1, 2, 3}) found.push_back(source.matched_face(face, (style & 1) != 0, (style & 2) != 0));
        return found;
    });
    // Script fallbacks: a file already loaded by an earlier group ends the
    // group (the CJK collection serving three scripts is loaded once).
    std::vector<toolkit::FontFamilySpec> fallbacks;
    // Files taken by the fallback groups so far, by path alone: a second face of a collection
    // already taken counts as the same file.
    std::set<std::string> paths;
    for (const FallbackGroup& group : fallback_groups(source, language)) {
        std::optional<FontCandidate> found;
        // True when a candidate's file already serves an earlier group; the group then adds no
        // family and does not ask the system catalog either. With only NotoSansCJK-Regular.ttc
        // installed and an interface that is not Japanese, the Chinese group takes face 2, and the
        // Japanese and Korean groups end here.
        bool taken = false;
        for (const FontCandidate& c : group.candidates) {
            if (paths.count(c.path)) {
                taken = true;
                break;
            }
            // One candidate at a time, so that the check for a file already taken comes between
            // them and a better candidate still wins over a shared one.
            if ((found = load_first_font({c}, source))) break;
        }
        if (!found && !taken) {
            if (auto system = source.system_face(group.system_families); system && !paths.count(system->path) &&
                                                                          source.font_parses(system->path, system->index))
                found = system;
        }
        if (!found) continue;
        // Recorded only for a face really used, so a file that failed to parse does not end a
        // later group's search.
        paths.insert(found->path);
        faces.push_back({group.name, *found});
        fallbacks.push_back({group.name, {{found->path, static_cast<int>(found->index)}}});
    }

    // Named families: each its own face first; a family without one takes
    // its base family's ("ui-bold" → "ui", "cell-…" → "cell").
    std::vector<toolkit::FontFamilySpec> families;
    // Only faces found for the family itself, not borrowed ones; the second pass needs the
    // difference.
    std::map<std::string, toolkit::FontFile> own;
    std::set<std::string> registry;
    // All faces are found before any family is put together, because "ui" and "cell" take in the
    // faces of styles listed after them.
    for (const NamedFamily& f : named_families(source)) {
        if (auto face = load_first_font(f.candidates, source)) {
            own[f.family] = {face->path, static_cast<int>(face->index)};
            faces.push_back({"sys-" + f.family, *face});
        }
    }
    const auto find = [&](const std::string& name) -> std::optional<toolkit::FontFile> {
        if (auto it = own.find(name); it != own.end()) return it->second;
        return std::nullopt;
    };
    // A borrowed face is the base family's regular one, so text in "cell-bold" still shows where
    // no bold file is found. "serif" and "mono" have no base and are left out when nothing is
    // found for them.
    const auto face_of = [&](const std::string& family) -> std::optional<toolkit::FontFile> {
        if (auto face = find(family)) return face;
        if (family == "ui-bold") return find("ui");
        if (family.starts_with("cell-")) return find("cell");
        return std::nullopt;
    };
    for (const NamedFamily& f : named_families(source)) {
        toolkit::FontFamilySpec spec{f.family, {}};
        if (auto face = face_of(f.family)) spec.files.push_back(*face);
        // A family's styles: "ui" also holds the bold face, "cell" its
        // three styled faces, so a bold or italic request finds its face.
        const auto add = [&](const std::string& other) {
            if (auto it = own.find(other); it != own.end()) spec.files.push_back(it->second);
        };
        if (f.family == "ui") add("ui-bold");
        if (f.family == "cell") {
            add("cell-bold");
            add("cell-italic");
            add("cell-bold-italic");
        }
        // A family without any file is neither returned nor registered, so font_family_registered
        // answers false and a caller can choose another.
        if (spec.files.empty()) continue;
        registry.insert(f.family);
        families.push_back(std::move(spec));
    }
    // Fallbacks and installed families go into the result but not into the registry, which holds
    // the named and the "fnt:" families.
    for (auto& f : fallbacks) families.push_back(std::move(f));
    for (auto& f : toolkit::installed_font_families()) families.push_back(std::move(f));
    // Per-face families: each style of each face in the face the machine's
    // configuration shows for it.
    const std::vector<std::optional<FontCandidate>> matched = cell_face_matches.get();
    std::size_t next_match = 0;
    for (const std::string& face : kCellFaces) {
        for (const int style : {0, 1, 2, 3}) {
            // Bit 0 of the style is bold and bit 1 italic: 0 regular, 1 bold, 2 italic, 3 both.
            // The matching above reads the bits the same way.
            const bool bold = (style & 1) != 0, italic = (style & 2) != 0;
            // The index moves on before anything is skipped, which keeps matches and styles in
            // step: Cambria, third in the list, in bold italic is match 2 * 4 + 3 = 11.
            const std::optional<FontCandidate>& found = matched[next_match++];
            // Skips this style alone; the face's other styles are still added.
            if (!found || !source.font_parses(found->path, found->index)) continue;
            // Bold italic Calibri becomes "fnt:Calibri:bi" and the regular face "fnt:Calibri:nn".
            // ui_font_families takes the names apart again, so the two must change together.
            std::string key = "fnt:" + face + ':' + (bold ? 'b' : 'n') + (italic ? 'i' : 'n');
            families.push_back({key, {{found->path, static_cast<int>(found->index)}}});
            registry.insert(std::move(key));
        }
    }
    {
        // The new registry was filled aside and is moved in whole, so a reader sees the old names
        // or the new ones, not a mixture.
        std::unique_lock lock(g_registry_mutex);
        g_registry = std::move(registry);
    }
    // Lists the fallback faces and those found for the named families; borrowed faces, installed
    // families and the workbook faces are not in it.
    if (loaded) *loaded = std::move(faces);
    return families;
}

// Returns a copy made under the lock, which stays valid when another thread builds a new set.
std::set<std::string> registered_font_families() {
    std::shared_lock lock(g_registry_mutex);
    return g_registry;
}

bool font_family_registered(const std::string& family) {
    std::shared_lock lock(g_registry_mutex);
    return g_registry.count(family) != 0;
}

// Recovers the face names from the registered keys. The set folds the styles of a face into one
// name and sorts them, so the result is in byte order, not in the order of kCellFaces; a face with
// no usable style is missing from it.
std::vector<std::string> ui_font_families() {
    std::set<std::string> faces;
    for (const std::string& key : registered_font_families()) {
        if (!key.starts_with("fnt:")) continue;
        // Searches from the end, past the style letters: in "fnt:Calibri Light:bn" the colon is at
        // 17, and 13 characters from position 4 give the name. An empty name leaves it at 4 and a
        // missing second colon at 3, and both are passed over.
        const std::size_t end = key.rfind(':');
        if (end > 4) faces.insert(key.substr(4, end - 4));
    }
    return {faces.begin(), faces.end()};
}

}  // namespace kg::sheet::ui
