// Arial as this machine measures it: through the seeded font substitutes in
// Liberation Sans. The expected widths were summed from the font files by
// another program (scripts/gen-text-width-table.py).
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/json.h"
#include "platform/text/font_substitutes_seed.h"
#include "src-pptx-com-addin/text/direct_write_measurer.h"

namespace kg::addin::text {
namespace {

TEST(LiberationWidths, ArialAgreesWithTheFontsOwnAdvances) {
    std::ifstream in(std::string(KG_TEST_DATA_DIR) + "/liberation-sans-widths.json");
    std::stringstream buf;
    buf << in.rdbuf();
    const Json table = Json::parse(buf.str());

    // The registry and the clock are passed as plain pointers. Declared before the measurer, they
    // are destroyed after it.
    platform::MemoryRegistry registry;
    // Seeding comes before the measurer is made, so the substitutes are present whenever it reads
    // the registry.
    platform::text::seed_font_substitutes(registry, platform::text::system_font_faces());
    platform::TestClock clock;
    MeasurerEnvironment env;
    env.system_fonts = [] { return platform::text::system_font_faces(); };
    env.registry = &registry;
    env.clock = &clock;
    auto measurer = DirectWriteMeasurer::create(std::move(env));
    ASSERT_TRUE(measurer);
    DirectWriteMeasurer& m = **measurer;

    // With no rows the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(table["rows"].empty());
    for (const auto& row : table["rows"]) {
        const std::string text = row["text"];
        const double size = row["size"];
        const bool bold = row["bold"];
        SCOPED_TRACE(text + " @" + std::to_string(size) + (bold ? " bold" : ""));
        const auto measured = m.measure_text(text, TextStyle{"Arial", size, bold, 0});
        ASSERT_TRUE(measured) << measured.error().text;
        EXPECT_DOUBLE_EQ(measured->width, row["width"].get<double>());
    }
    // The substitution is expected as a single pair, however many rows were measured in Arial.
    EXPECT_EQ(m.take_font_substitutions(),
              (std::vector<std::pair<std::string, std::string>>{{"Arial", "Liberation Sans"}}));
    // The family counts as available through its substitute, and in another letter case too.
    EXPECT_TRUE(m.has_font(TextStyle{"arial", 10, 0, 0}));
}

}  // namespace
}  // namespace kg::addin::text
