// Scripts of text and the installed faces that show them: a text cut into
// runs of one script (ICU's script property; spaces, digits and punctuation
// join the run they stand in), and per script the families to fall back on
// when the asked font lacks its letters, in order of preference. The
// families are those `scripts/install-deps.sh` installs: DejaVu Sans and
// Liberation Sans (Latin, Greek, Cyrillic), Noto Sans CJK (Chinese, Japanese,
// Korean), the TLWG faces (Thai) and Culmus (Hebrew).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text/font_catalog.h"

namespace kg::platform::text {

enum class Script : std::uint8_t {
    Common,  // spaces, digits, punctuation, symbols: any script's face may show them
    Latin, Greek, Cyrillic,
    Han, Japanese, Korean,  // Han alone, and Han with kana or with Hangul
    Thai, Hebrew, Arabic,
    Other,
};

// The script of one character (Hiragana and Katakana are Japanese, Hangul
// Korean; marks and joiners are Common).
Script script_of(char32_t c);

struct ScriptRun {
    std::size_t begin = 0;  // character indexes [begin, end)
    std::size_t end = 0;
    Script script = Script::Common;
    friend bool operator==(const ScriptRun&, const ScriptRun&) = default;
};
// The text in runs of one script. Common characters join the run before
// them (at the start, the one after); Han next to kana is Japanese, next to
// Hangul Korean. A text of Common characters only is one Common run.
std::vector<ScriptRun> script_runs(std::u32string_view text);

// The families that show a script, best first (Common: none).
const std::vector<std::string>& fallback_families(Script script);

// Faces of one family (ASCII letter case ignored), in the catalog's order.
std::vector<FontFaceInfo> faces_of_family(const std::vector<FontFaceInfo>& faces, std::string_view family);

}  // namespace kg::platform::text
