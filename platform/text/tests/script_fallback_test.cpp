/*
 * Checks how text is cut into runs by script on fixed strings, then, against the fonts installed
 * on the machine, that a script's first fallback family leads to a face that opens and has a
 * letter of that script.
 */
#include <gtest/gtest.h>

#include "platform/text/font_face.h"
#include "platform/text/script_fallback.h"

namespace kg::platform::text {
namespace {

TEST(ScriptFallback, CutsTextIntoRunsOfOneScript) {
    using S = Script;
    const struct {
        const char* name;
        std::u32string text;
        // Offsets count UTF-32 characters, not bytes, with the end excluded: in "Привет, world"
        // the comma and space at 6 and 7 stay Cyrillic, so Latin starts at 8.
        std::vector<ScriptRun> runs;
    } cases[] = {
        {"one script with spaces and digits", U"Sales 2024", {{0, 10, S::Latin}}},
        {"common characters join the run before them", U"Привет, world", {{0, 8, S::Cyrillic}, {8, 13, S::Latin}}},
        {"leading common characters take the next script", U"(שלום)", {{0, 6, S::Hebrew}}},
        {"Han with kana is Japanese", U"日本語のテキスト", {{0, 8, S::Japanese}}},
        {"Han with Hangul is Korean", U"韓國어", {{0, 3, S::Korean}}},
        {"Han alone", U"中文 abc", {{0, 3, S::Han}, {3, 6, S::Latin}}},
        {"Thai and Greek", U"ไทย αβγ", {{0, 4, S::Thai}, {4, 7, S::Greek}}},
        {"only common characters", U"12 + 3", {{0, 6, S::Common}}},
        {"empty", U"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(script_runs(c.text), c.runs) << c.name;
}

TEST(ScriptFallback, EveryScriptHasAnInstalledFamilyWhoseFacesHaveItsLetters) {
    const auto& faces = system_font_faces();
    const struct {
        Script script;
        char32_t letter;
    } cases[] = {{Script::Latin, U'g'},    {Script::Greek, U'λ'}, {Script::Cyrillic, U'ж'},
                 {Script::Han, U'中'},      {Script::Japanese, U'の'}, {Script::Korean, U'한'},
                 {Script::Thai, U'ก'},     {Script::Hebrew, U'ש'}};
    auto library = FontLibrary::create();
    ASSERT_TRUE(library);
    for (const auto& c : cases) {
        const auto& families = fallback_families(c.script);
        // Fatal, since front() on an empty list is undefined; the same goes for the faces found.
        ASSERT_FALSE(families.empty());
        const std::vector<FontFaceInfo> found = faces_of_family(faces, families.front());
        ASSERT_FALSE(found.empty()) << families.front() << " is not installed";
        auto face = FontFace::open(*library, found.front().path, found.front().index);
        ASSERT_TRUE(face) << found.front().path;
        // Glyph 0 is a font's missing glyph, so another index means the face maps the letter.
        EXPECT_NE((*face)->glyph_index(c.letter), 0u) << families.front();
    }
    // A run of digits and signs alone, such as "12 + 3", names no family.
    EXPECT_TRUE(fallback_families(Script::Common).empty());
    EXPECT_TRUE(faces_of_family(faces, "No Such Family").empty());
    // Letter case in the family name does not change how many faces are found.
    EXPECT_EQ(faces_of_family(faces, "noto sans cjk jp").size(), faces_of_family(faces, "Noto Sans CJK JP").size());
}

}  // namespace
}  // namespace kg::platform::text
