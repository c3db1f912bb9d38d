/*
 * Checks which font files build_font_set picks for its named families and in what order the
 * fallbacks come. Two tests hand it a fake machine whose files and environment variables are plain
 * maps, so the outcome does not depend on the host; the last passes a plain FontSource and needs
 * real fonts installed. Results are read from the returned families, whose order matters, and from
 * the loaded faces, looked up by name.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "components/ui-desktop/theme/ui_fonts.h"

namespace kg::sheet::ui {

namespace {

// A machine with the given font files (path -> whether it parses).
struct FakeFonts : FontSource {
    // A path mapped to false still exists but does not parse, which is how a damaged file differs
    // from an absent one.
    std::map<std::string, bool> files;
    std::map<std::string, std::string> vars;
    std::optional<std::string> env(const std::string& name) const override {
        const auto it = vars.find(name);
        return it == vars.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    bool exists(const std::string& path) const override { return files.count(path) != 0; }
    // The face number is ignored, so a collection marked true parses at whatever index is asked
    // for.
    bool font_parses(const std::string& path, std::uint32_t) const override {
        const auto it = files.find(path);
        return it != files.end() && it->second;
    }
    // Finds nothing, so a face can come only from the paths listed in files.
    std::optional<FontCandidate> system_face(const std::vector<std::string>&) const override { return std::nullopt; }
};

std::map<std::string, FontCandidate> faces_by_name(const std::vector<LoadedFont>& loaded) {
    std::map<std::string, FontCandidate> out;
    // If a name occurs twice, the later face replaces the earlier one.
    for (const LoadedFont& f : loaded) out[f.name] = f.face;
    return out;
}

}  // namespace

TEST(UiFonts, WindowsFontsAndTheChineseFallbackBeforeTheJapaneseOne) {
    FakeFonts machine;
    for (const char* f : {"segoeui.ttf", "calibri.ttf", "consola.ttf", "times.ttf", "YuGothR.ttc", "msyh.ttc"})
        machine.files[std::string("C:\\Windows\\Fonts\\") + f] = true;
    std::vector<LoadedFont> loaded;
    // No variables are set, so the C:\Windows\Fonts paths must be found without WINDIR.
    const auto families = build_font_set(UiLanguage::En, machine, &loaded);
    const auto faces = faces_by_name(loaded);
    EXPECT_EQ(faces.at("sys-ui").path, "C:\\Windows\\Fonts\\segoeui.ttf");
    EXPECT_EQ(faces.at("sys-cell").path, "C:\\Windows\\Fonts\\calibri.ttf");
    EXPECT_EQ(faces.at("sys-mono").path, "C:\\Windows\\Fonts\\consola.ttf");
    std::vector<std::string> order;
    for (const auto& f : families) order.push_back(f.name);
    // A missing name gets order.size(), so the comparison below fails if the Chinese family is
    // absent, but would pass if only the Japanese one were.
    const auto at = [&](const std::string& n) { return std::find(order.begin(), order.end(), n) - order.begin(); };
    EXPECT_LT(at("sys-cjk-han-zh"), at("sys-cjk-han-ja"));
    // Japanese puts its own Han fallback first.
    const auto ja = build_font_set(UiLanguage::Ja, machine);
    std::vector<std::string> ja_order;
    for (const auto& f : ja) ja_order.push_back(f.name);
    EXPECT_LT(std::find(ja_order.begin(), ja_order.end(), "sys-cjk-han-ja"),
              std::find(ja_order.begin(), ja_order.end(), "sys-cjk-han-zh"));
    // No bold UI face: "ui-bold" takes the regular one.
    const auto ui_bold = std::find_if(families.begin(), families.end(), [](const auto& f) { return f.name == "ui-bold"; });
    // Must stop the test here, since the next line dereferences the iterator.
    ASSERT_NE(ui_bold, families.end());
    EXPECT_EQ(ui_bold->files.front().path, "C:\\Windows\\Fonts\\segoeui.ttf");
}

TEST(UiFonts, OneCjkCollectionServesTheFirstHanGroupOnlyAndADamagedFileIsPassedOver) {
    FakeFonts machine;
    machine.vars["WINDIR"] = "D:\\Win";
    machine.files["/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc"] = true;
    machine.files["D:\\Win\\Fonts\\arial.ttf"] = true;
    machine.files["/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf"] = false;  // damaged
    std::vector<LoadedFont> loaded;
    (void)build_font_set(UiLanguage::En, machine, &loaded);
    const auto faces = faces_by_name(loaded);
    // The number beside the path is compared too, because a .ttc file holds several faces.
    EXPECT_EQ(faces.at("sys-cjk-han-zh"), (FontCandidate{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2}));
    EXPECT_EQ(faces.count("sys-cjk-han-ja"), 0u);
    EXPECT_EQ(faces.count("sys-cjk-hangul"), 0u);
    // Carlito exists but fails to parse, so the cell face comes from arial.ttf under the WINDIR
    // set above.
    EXPECT_EQ(faces.at("sys-cell").path, "D:\\Win\\Fonts\\arial.ttf");
    EXPECT_EQ(faces.count("sys-cell-italic"), 0u);
}

TEST(UiFonts, ThisMachineGivesEveryNamedFamilyAndTheScriptFallbacks) {
    std::vector<LoadedFont> loaded;
    const auto families = build_font_set(UiLanguage::En, FontSource(), &loaded);
    std::set<std::string> names;
    for (const auto& f : families) names.insert(f.name);
    for (const char* n : {"ui", "ui-bold", "cell", "cell-bold", "cell-italic", "cell-bold-italic", "serif", "mono"})
        EXPECT_TRUE(names.count(n)) << n;
    const auto faces = faces_by_name(loaded);
    // Ties this test to a host with Carlito installed; another cell font fails it.
    EXPECT_NE(faces.at("sys-cell").path.find("Carlito-Regular.ttf"), std::string::npos);
    for (const char* n : {"sys-cjk-han-zh", "sys-thai", "sys-hebrew"}) EXPECT_TRUE(faces.count(n)) << n;
    EXPECT_TRUE(font_family_registered("cell"));
    // Builds a real toolkit set from the families, so a list that merely has the right names is
    // not enough.
    auto set = toolkit::FontSet::create(families);
    ASSERT_TRUE(set.ok()) << set.error().message;
    EXPECT_TRUE((*set)->find_family("ui").has_value());
}

}  // namespace kg::sheet::ui
