// The host's measuring installed: the texts of a drawn chart take the
// FreeType measurer's widths for their text, font and size, not the
// engine's estimate.
#include <gtest/gtest.h>

#include <cmath>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/server/host_measuring.h"
#include "src-pptx-com-addin/host/tests/log_fixture.h"
#include "src-pptx-com-addin/text/thread_text_state.h"

namespace kg::addin {
namespace {

// The installed measuring outlasts a test, so it is taken out after each one; otherwise a later
// test would get measured widths where it expects the estimate.
class HostMeasuring : public testing::LogHome {
protected:
    void TearDown() override {
        set_drawing_measuring(nullptr);
        LogHome::TearDown();
    }
};

TEST_F(HostMeasuring, DrawnTextsTakeTheMeasurersWidths) {
    Json doc = *chart::default_document_for_type("clusteredBar");
    // A visible title with known text gives the drawing one element with the id "title" to
    // compare.
    doc["title"] = Json{{"visible", true}, {"text", "Revenue by region, wide"}};
    // Must be built before the measuring is installed, as it is the estimate the later widths are
    // held against.
    auto estimated = build_chart_drawing(doc);
    ASSERT_TRUE(estimated) << estimated.error();

    install_host_measuring();
    text::DirectWriteMeasurer* measurer = text::thread_measurer();
    ASSERT_NE(measurer, nullptr);
    auto measured = build_chart_drawing(doc);
    ASSERT_TRUE(measured) << measured.error();

    std::size_t fitted = 0, differ = 0;
    for (std::size_t i = 0; i < measured->elements.size(); ++i) {
        const auto& e = measured->elements[i];
        if (!e.text || e.id != "title") continue;
        const chart::TextStyle& t = *e.text;
        // Repeats the font the drawing used: Arial at 12 where the style names none. Another
        // fallback here would measure another width.
        const chart::text::FontSpec font{t.font_family.value_or("Arial"), t.font_size.value_or(12.0),
                                          std::uint8_t(t.bold ? 1 : 0), std::uint8_t(t.italic ? 1 : 0)};
        auto width = measurer->measure(t.text, font);
        ASSERT_TRUE(width);
        EXPECT_DOUBLE_EQ(e.width, *width) << t.text;
        ++fitted;
        for (const auto& old : estimated->elements)
            if (old.id == e.id && old.width != e.width) ++differ;
    }
    // Shows that the loop did check a title; without one, the width comparison would never have
    // run.
    EXPECT_EQ(fitted, 1u);
    EXPECT_EQ(differ, 1u);  // the estimate gave another width
}

}  // namespace
}  // namespace kg::addin
