#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/test_files.h"
#include "platform/text/font_catalog.h"
#include "platform/text/digit_width.h"
#include "platform/text/font_collection.h"
#include "platform/text/font_substitutes_seed.h"

namespace kg::platform::text {
namespace {

std::string file_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }
std::string folder_name(const std::string& path) {
    const std::string dir = path.substr(0, path.rfind('/'));
    return dir.substr(dir.rfind('/') + 1);
}

TEST(FontCollection, FindsFamiliesIgnoringCaseAndMatchesRealFaces) {
    auto fonts = FontCollection::create(system_font_faces());
    ASSERT_TRUE(fonts);
    FontCollection& c = **fonts;
    EXPECT_FALSE(c.find_family("Arial"));  // only through the font substitutes
    const struct {
        const char* family;
        int weight;
        FontStyle style;
        const char* file;
        const char* folder;  // empty: any
    } cases[] = {
        // Two versions of Liberation are installed: the newer one wins.
        {"liberation sans", 400, FontStyle::Normal, "LiberationSans-Regular.ttf", "liberation2"},
        {"Liberation Sans", 700, FontStyle::Italic, "LiberationSans-BoldItalic.ttf", "liberation2"},
        // Normal stretch and regular weight before condensed or light faces of the family.
        {"DejaVu Sans", 400, FontStyle::Normal, "DejaVuSans.ttf", ""},
        {"DejaVu Sans", 700, FontStyle::Italic, "DejaVuSans-BoldOblique.ttf", ""},
        {"Carlito", 700, FontStyle::Normal, "Carlito-Bold.ttf", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.family);
        const auto family = c.find_family(k.family);
        ASSERT_TRUE(family);
        const FontMatch match = c.first_matching_font(*family, k.weight, k.style);
        const FontFaceInfo& face = c.faces()[match.face];
        EXPECT_EQ(file_name(face.path), k.file);
        if (*k.folder) {
            EXPECT_EQ(folder_name(face.path), k.folder);
        }
        EXPECT_EQ(match.simulations, kSimulateNone);
    }
}

// A character the asked face lacks comes from DejaVu Sans first, then from
// the faces of its own script: Chinese, Japanese and Thai have theirs.
TEST(FontCollection, FallbackFacesFollowTheScript) {
    auto fonts = FontCollection::create(system_font_faces());
    ASSERT_TRUE(fonts);
    FontCollection& c = **fonts;
    const struct {
        char32_t c;
        const char* family;
    } cases[] = {
        {U'\u0416', "DejaVu Sans"},        // Ж
        {U'\u4E2D', "Noto Sans CJK SC"},   // 中
        {U'\u3042', "Noto Sans CJK JP"},   // あ
        {U'\u0E01', "Loma"},               // ก
    };
    for (const auto& k : cases) {
        const std::optional<std::size_t> face = c.fallback_face(k.c, 400, FontStyle::Normal);
        ASSERT_TRUE(face) << k.family;
        const std::vector<std::string>& names = c.faces()[*face].families;
        EXPECT_NE(std::find(names.begin(), names.end(), k.family), names.end()) << k.family;
    }
    EXPECT_FALSE(c.fallback_face(U'\uE000', 400, FontStyle::Normal));  // no face has it
}

// An installed file's faces come from the system's list, as reading the
// file gives them; a file the list lacks (a copy elsewhere) is read, and a
// file that is no font has no faces.
TEST(FontCatalog, FileFacesFromTheListOrTheFile) {
    const std::vector<FontFaceInfo>& installed = system_font_faces();
    const auto listed = std::find_if(installed.begin(), installed.end(), [](const FontFaceInfo& f) {
        return file_name(f.path) == "LiberationSans-Regular.ttf";
    });
    ASSERT_NE(listed, installed.end());
    const std::vector<FontFaceInfo> faces = query_font_file(listed->path);
    ASSERT_EQ(faces.size(), 1u);
    namespace fs = std::filesystem;
    const kg::test_files::TempFolder folder("kg-font-copy");
    const fs::path copy = folder / "copy.ttf";
    fs::copy_file(listed->path, copy, fs::copy_options::overwrite_existing);
    const std::vector<FontFaceInfo> read = query_font_file(copy.string());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].path, copy.string());
    for (const FontFaceInfo* f : {&faces[0], &read[0]}) {
        EXPECT_EQ(f->families, listed->families);
        EXPECT_EQ(f->weight, listed->weight);
        EXPECT_EQ(f->style, listed->style);
        EXPECT_EQ(f->stretch, listed->stretch);
        EXPECT_EQ(f->version, listed->version);
        EXPECT_EQ(f->index, 0);
    }
    fs::remove(copy);
    EXPECT_TRUE(query_font_file(copy.string()).empty());
}

TEST(FontCollection, FacesMissingTheAskedWeightOrStyleAreSimulated) {
    FontFaceInfo regular{"/nowhere/regular.ttf", 0, {"Solo"}, 400, FontStyle::Normal, 5, 0};
    auto fonts = FontCollection::create({regular});
    ASSERT_TRUE(fonts);
    const auto family = (*fonts)->find_family("SOLO");
    ASSERT_TRUE(family);
    EXPECT_EQ((*fonts)->first_matching_font(*family, 700, FontStyle::Normal).simulations, kSimulateBold);
    EXPECT_EQ((*fonts)->first_matching_font(*family, 400, FontStyle::Italic).simulations, kSimulateOblique);
    EXPECT_EQ((*fonts)->open_face(0).error().code, "font_error");  // the file does not exist
}

TEST(FontSubstitutesSeed, SeedsInstalledSubstitutesAndKeepsExistingValues) {
    const std::vector<FontFaceInfo> installed = {
        {"/f/a.ttf", 0, {"Liberation Sans"}, 400, FontStyle::Normal, 5, 0},
        {"/f/c.ttf", 0, {"Carlito"}, 400, FontStyle::Normal, 5, 0},
    };
    MemoryRegistry reg;
    (void)reg.write_value(Hive::LocalMachine, kFontSubstitutesKey, "calibri", RegistryValue::text("Custom"));
    seed_font_substitutes(reg, installed);
    EXPECT_EQ(*reg.value_names(Hive::LocalMachine, kFontSubstitutesKey), (std::vector<std::string>{"calibri", "Arial"}));
    EXPECT_EQ(reg.read_value(Hive::LocalMachine, kFontSubstitutesKey, "Arial")->strings,
              std::vector<std::string>{"Liberation Sans"});
    EXPECT_EQ(reg.read_value(Hive::LocalMachine, kFontSubstitutesKey, "Calibri")->strings,
              std::vector<std::string>{"Custom"});
}

// The unit of spreadsheet column widths: the named family's widest digit,
// its metric twin's for a font that is not installed (Calibri's digits are
// 1038 and Arial's 1139 of 2048 units to the em), none for a font with
// neither.
TEST(DigitWidth, WidestDigitOfTheFamilyOrItsMetricTwin) {
    const double em = 11.0 * 96 / 72;
    for (const auto& [family, units] :
         {std::pair{"Carlito", 1038}, {"Calibri", 1038}, {"Liberation Sans", 1139}, {"arial", 1139}}) {
        const auto width = max_digit_advance(family, em);
        ASSERT_TRUE(width) << family;
        EXPECT_NEAR(*width, em * units / 2048, 1e-9) << family;
    }
    EXPECT_FALSE(max_digit_advance("No Such Family Anywhere", em));
    EXPECT_FALSE(max_digit_advance("Carlito", 0));
}

}  // namespace
}  // namespace kg::platform::text
