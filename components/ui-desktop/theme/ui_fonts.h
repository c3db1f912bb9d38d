// The window's fonts. None are shipped: they are found among the fonts of
// the machine (candidate lists name Windows, macOS and Linux font files side
// by side; the first that reads wins), loaded under fixed family names
// ("ui", "ui-bold", "cell", "cell-bold", "cell-italic", "cell-bold-italic",
// "serif", "mono"), and given script fallbacks for Chinese, Japanese,
// Korean, Thai, Hebrew and symbols. Where no candidate file of a fallback
// exists, fontconfig is asked for a face of the script's usual families.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "components/ui-desktop/language/ui_language.h"
#include "toolkit/fonts/font_set.h"

namespace kg::sheet::ui {

inline constexpr const char* kThemeLogTarget = "cellforge_ui::theme";

struct FontCandidate {
    std::string path;
    std::uint32_t index = 0;
    friend bool operator==(const FontCandidate&, const FontCandidate&) = default;
};

// What the machine is asked: environment, files and fontconfig's faces.
struct FontSource {
    virtual ~FontSource() = default;
    virtual std::optional<std::string> env(const std::string& name) const;
    // Whether the file holds a font face at that index the toolkit can read.
    virtual bool font_parses(const std::string& path, std::uint32_t index) const;
    virtual bool exists(const std::string& path) const;
    // fontconfig's face of the first of these families that is installed.
    virtual std::optional<FontCandidate> system_face(const std::vector<std::string>& families) const;
    // The face the machine's font configuration draws a face name with in a
    // style (the face itself, or its substitute).
    virtual std::optional<FontCandidate> matched_face(const std::string& face, bool bold, bool italic) const;
};

// The workbook faces that get families of their own ("fnt:<face>:<b|n><i|n>",
// each in the face the machine's configuration shows for it), so a cell in
// Georgia or Courier New draws in that face (or its substitute), not in the
// generic "serif" or "mono".
extern const std::vector<std::string> kCellFaces;

// One named family or script fallback as built: its name and the face
// loaded, if any.
struct LoadedFont {
    std::string name;  // "sys-ui", "sys-cjk-han-zh", ...
    FontCandidate face;
};

// The toolkit font families of the UI language, in fallback order: the named
// families (each listing its own face first), then the script fallbacks,
// then the toolkit's installed families, then the per-face families of
// `kCellFaces` (last, so they never stand in for another family's missing
// characters before the script fallbacks). `loaded` receives the faces found.
std::vector<toolkit::FontFamilySpec> build_font_set(UiLanguage language, const FontSource& source,
                                                    std::vector<LoadedFont>* loaded = nullptr);
// The first candidate that reads as a font (a file that reads but does not
// parse is logged "skipping font …" and passed over).
std::optional<FontCandidate> load_first_font(const std::vector<FontCandidate>& candidates, const FontSource& source);
// $HOME + "/Library/Fonts/" + the file name.
std::string home_dir_env(const FontSource& source, const std::string& file_name);

// The named families the last build found (read by the font pickers).
std::set<std::string> registered_font_families();
bool font_family_registered(const std::string& family);
// The workbook faces the window can show, by name in byte order: each face
// of `kCellFaces` the last build registered a family of ("fnt:<face>:…").
// The Format Cells font list.
std::vector<std::string> ui_font_families();

}  // namespace kg::sheet::ui
