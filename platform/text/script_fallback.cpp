/*
 * Maps characters to scripts through ICU, cuts text into runs, and picks the font families and
 * faces for a script. Cutting takes three passes: build runs from left to right, settle Han by its
 * neighbours, then join runs that ended up with the same script. The family lists are built once
 * and handed out by reference, while the face lookup returns copies.
 */
#include "platform/text/script_fallback.h"

#include <unicode/uscript.h>

#include "base/ascii_text.h"

namespace kg::platform::text {

namespace {

// Han resolved by its neighbours: the script of a run that Han may join.
bool is_cjk(Script s) { return s == Script::Han || s == Script::Japanese || s == Script::Korean; }

}  // namespace

Script script_of(char32_t c) {
    UErrorCode error = U_ZERO_ERROR;
    const UScriptCode code = uscript_getScript(static_cast<UChar32>(c), &error);
    // An ICU failure counts as Other, which still has a family to fall back on, whereas Common has
    // none.
    if (U_FAILURE(error)) return Script::Other;
    switch (code) {
        case USCRIPT_COMMON:
        case USCRIPT_INHERITED:
        // Code points ICU has no script for are treated like punctuation, so they do not break a
        // run.
        case USCRIPT_UNKNOWN: return Script::Common;
        case USCRIPT_LATIN: return Script::Latin;
        case USCRIPT_GREEK: return Script::Greek;
        case USCRIPT_CYRILLIC: return Script::Cyrillic;
        case USCRIPT_HAN: return Script::Han;
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA: return Script::Japanese;
        case USCRIPT_HANGUL: return Script::Korean;
        case USCRIPT_THAI: return Script::Thai;
        case USCRIPT_HEBREW: return Script::Hebrew;
        case USCRIPT_ARABIC: return Script::Arabic;
        default: return Script::Other;
    }
}

std::vector<ScriptRun> script_runs(std::u32string_view text) {
    std::vector<ScriptRun> runs;
    // The runs cover the text without gaps, neighbours differ in script, and only the first can be
    // Common. For two digits and a Latin letter, the run [0, 2) starts as Common, then becomes
    // Latin [0, 3).
    for (std::size_t i = 0; i < text.size(); ++i) {
        const Script s = script_of(text[i]);
        if (runs.empty()) {
            runs.push_back({i, i + 1, s});
        } else if (s == Script::Common || s == runs.back().script) {
            runs.back().end = i + 1;
        } else if (runs.back().script == Script::Common) {
            // Leading Common characters take the script that follows them.
            runs.back().end = i + 1;
            runs.back().script = s;
        } else {
            runs.push_back({i, i + 1, s});
        }
    }
    // Han beside kana reads as Japanese, beside Hangul as Korean; then
    // neighbours of one script merge.
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].script != Script::Han) continue;
        // The following run is asked first, so Han between kana and Hangul becomes Korean. For the
        // first run, i - 1 wraps to the largest size_t and the bounds check below skips it.
        for (const std::size_t n : {i + 1, i - 1}) {
            if (n >= runs.size()) continue;
            if (runs[n].script == Script::Japanese || runs[n].script == Script::Korean) {
                runs[i].script = runs[n].script;
                break;
            }
        }
    }
    std::vector<ScriptRun> merged;
    for (const ScriptRun& r : runs) {
        // Two Han characters and two kana arrive as Japanese [0, 2) and [2, 4) and leave as one
        // run [0, 4).
        if (!merged.empty() && merged.back().script == r.script) merged.back().end = r.end;
        else if (!merged.empty() && is_cjk(merged.back().script) && r.script == Script::Han) merged.back().end = r.end;
        else merged.push_back(r);
    }
    return merged;
}

const std::vector<std::string>& fallback_families(Script script) {
    // The lists are static because callers receive references, which stay valid after the call.
    static const std::vector<std::string> none;
    static const std::vector<std::string> latin = {"DejaVu Sans", "Liberation Sans"};
    // The order is the preference: Han with no kana or Hangul beside it tries the Simplified
    // Chinese family first, while Japanese and Korean start with their own.
    static const std::vector<std::string> han = {"Noto Sans CJK SC", "Noto Sans CJK TC", "Noto Sans CJK JP",
                                                 "Noto Sans CJK KR"};
    static const std::vector<std::string> japanese = {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans CJK KR"};
    static const std::vector<std::string> korean = {"Noto Sans CJK KR", "Noto Sans CJK JP", "Noto Sans CJK SC"};
    static const std::vector<std::string> thai = {"Loma", "Garuda", "Waree", "Norasi"};
    static const std::vector<std::string> hebrew = {"Miriam CLM", "Simple CLM", "Nachlieli CLM", "DejaVu Sans"};
    static const std::vector<std::string> other = {"DejaVu Sans"};
    switch (script) {
        case Script::Common: return none;
        case Script::Latin:
        case Script::Greek:
        case Script::Cyrillic: return latin;
        case Script::Han: return han;
        case Script::Japanese: return japanese;
        case Script::Korean: return korean;
        case Script::Thai: return thai;
        case Script::Hebrew: return hebrew;
        case Script::Arabic:
        case Script::Other: return other;
    }
    // Reached only by a value outside the enumerators, which gets the empty list like Common.
    return none;
}

std::vector<FontFaceInfo> faces_of_family(const std::vector<FontFaceInfo>& faces, std::string_view family) {
    std::vector<FontFaceInfo> out;
    for (const FontFaceInfo& face : faces)
        for (const std::string& name : face.families)
            if (ascii_iequals(name, family)) {
                out.push_back(face);
                // One matching name is enough; stopping here keeps a face from being added twice
                // when several of its names match.
                break;
            }
    return out;
}

}  // namespace kg::platform::text
