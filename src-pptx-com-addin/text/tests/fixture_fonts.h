// Measurers over the synthetic fonts of tests/data/fonts (units per em 1000):
//   KgTest Sans (regular only; kerning pairs A-V and V-A of -80):
//     space 250, 0 556, A 600, V 600, W 900, a 500, b 550, i 200, x 500
//   Calibri regular: space 350, 0 656, A 700, V 700, W 1000, a 600, b 650, i 300, x 600
//   Calibri bold:    space 450, 0 756, A 800, V 800, W 1100, a 700, b 750, i 400, x 700
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/text/font_catalog.h"
#include "platform/text/font_substitutes_seed.h"
#include "src-pptx-com-addin/text/direct_write_measurer.h"

namespace kg::addin::text::testing {

inline std::string font_file(const std::string& name) { return std::string(KG_TEST_DATA_DIR) + "/fonts/" + name; }

inline std::vector<platform::text::FontFaceInfo> fixture_faces(const std::vector<std::string>& files) {
    std::vector<platform::text::FontFaceInfo> faces;
    for (const std::string& f : files)
        for (auto& face : platform::text::query_font_file(font_file(f))) faces.push_back(face);
    return faces;
}

inline const std::vector<std::string> kAllFixtureFonts = {"KgTestSans-Regular.ttf", "Calibri-Regular.ttf",
                                                          "Calibri-Bold.ttf"};

struct FixtureMeasurer {
    platform::MemoryRegistry registry;
    platform::TestClock clock;
    std::unique_ptr<DirectWriteMeasurer> measurer;

    explicit FixtureMeasurer(std::vector<std::string> files = kAllFixtureFonts,
                             std::vector<std::pair<std::string, std::string>> substitutes = {},
                             std::optional<std::filesystem::path> cloud = std::nullopt) {
        for (const auto& [face, sub] : substitutes)
            (void)registry.write_value(platform::Hive::LocalMachine, platform::text::kFontSubstitutesKey, face,
                                       platform::RegistryValue::text(sub));
        MeasurerEnvironment env;
        env.system_fonts = [files] { return fixture_faces(files); };
        env.cloud_font_folder = std::move(cloud);
        env.registry = &registry;
        env.clock = &clock;
        auto made = DirectWriteMeasurer::create(std::move(env));
        if (made) measurer = std::move(*made);
    }
    DirectWriteMeasurer& operator*() { return *measurer; }
    DirectWriteMeasurer* operator->() { return measurer.get(); }
};

inline TextStyle style(std::string family, double size, bool bold = false, bool italic = false) {
    return TextStyle{std::move(family), size, static_cast<std::uint8_t>(bold), static_cast<std::uint8_t>(italic)};
}

}  // namespace kg::addin::text::testing
