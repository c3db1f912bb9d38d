#include <gtest/gtest.h>

#include "engine/build/chart_build.h"
#include "engine/document/default_documents.h"
#include "engine/text/default_oracle.h"
#include "engine/text/fake_text_measurer.h"
#include "src/render/chart_build.h"

namespace kg::addin {
namespace {

// Restores the stand-in however a test ends.
struct MeasuringReset {
    ~MeasuringReset() { set_drawing_measuring(nullptr); }
};

TEST(DrawingMeasuring, StandInGivesTheEnginesOwnWidths) {
    // The engine measuring alone (recorded widths, then its estimate) and the
    // stand-in behind the measurer interface draw the same chart.
    for (const char* type : {"stackedBar", "line", "pie", "scatter"}) {
        const Json doc = *engine::default_document_for_type(type);
        const auto recorded = engine::text::load_oracle_measurements();
        auto own = engine::build_chart_without_measurer(doc, recorded);
        auto through = build_chart_drawing(doc);
        ASSERT_TRUE(own.ok() && through.ok()) << type;
        // The same elements in the same places; widths read back through the
        // points conversion may differ in the last bits.
        ASSERT_EQ(through->elements.size(), own->elements.size()) << type;
        for (std::size_t i = 0; i < own->elements.size(); ++i) {
            const auto &a = own->elements[i], &b = through->elements[i];
            EXPECT_EQ(b.id, a.id) << type;
            for (auto [u, v] : {std::pair{a.x, b.x}, std::pair{a.y, b.y}, std::pair{a.width, b.width},
                                std::pair{a.height, b.height}})
                EXPECT_NEAR(v, u, 1e-9) << type << " " << a.id;
        }
    }
}

TEST(DrawingMeasuring, AnInstalledMeasurerIsAskedAndNullRestoresTheStandIn) {
    MeasuringReset reset;
    engine::text::FakeTextMeasurer wide;
    wide.advance_em = 2.0;  // far wider than any estimate
    set_drawing_measuring([&] { return DrawingMeasuring{nullptr, &wide}; });
    Json doc = *engine::default_document_for_type("stackedBar");
    auto with_host = build_chart_drawing(doc);
    ASSERT_TRUE(with_host.ok()) << with_host.error();
    EXPECT_FALSE(wide.requests.empty());
    set_drawing_measuring(nullptr);
    const std::size_t asked = wide.requests.size();
    auto stand_in = build_chart_drawing(doc);
    ASSERT_TRUE(stand_in.ok());
    EXPECT_EQ(wide.requests.size(), asked);
    EXPECT_NE(*with_host, *stand_in);
}

}  // namespace
}  // namespace kg::addin
