// Every default document reads into a model with the stacking mode and flags
// of its chart type.
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/axis/axis_label_margins.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/model/series_entries.h"

namespace kg::chart {
namespace {

// One row of expectations for one default document. The last seven flags are compared with the
// model field by field; mekko_widths, line_block and scatter say only whether the matching
// optional block is present, not what it holds.
struct Expected {
    std::string_view type;  // default document name
    StackingMode mode;
    bool mekko, line_or_area, area, pie, mekko_widths, line_block, scatter;
};

// One-letter names keep each table row on a single line with its columns aligned.
constexpr StackingMode S = StackingMode::Stacked, C = StackingMode::Clustered, H = StackingMode::HundredPercent,
                       W = StackingMode::Waterfall;

// Rows are looked up by name, so their order is free. A new default document needs its own row,
// and a name must not be repeated: a duplicate would keep the count right while another type went
// unchecked.
constexpr Expected kExpected[] = {
    // type              mode mekko  lineOrArea area  pie    widths line   scatter
    {"barMekko",         S, false, false, false, false, true,  false, false},
    {"bubble",           C, false, false, false, false, false, false, true},  // a scatter document
    {"clusteredBar",     C, false, false, false, false, false, false, false},
    {"combo",            C, false, false, false, false, false, true,  false},  // barLayout "clustered"
    {"donut",            H, false, false, false, true,  false, false, false},  // a pie document
    {"line",             C, false, true,  false, false, false, true,  false},
    {"mekko",            H, true,  false, false, false, false, false, false},
    {"pie",              H, false, false, false, true,  false, false, false},
    {"scatter",          C, false, false, false, false, false, false, true},
    {"stackedArea",      S, false, true,  true,  false, false, false, false},
    {"stackedArea100",   H, false, true,  true,  false, false, false, false},
    {"stackedBar",       S, false, false, false, false, false, false, false},
    {"stackedBar100",    H, false, false, false, false, false, false, false},
    {"waterfall",        W, false, false, false, false, false, false, false},
};

TEST(ModelDefaults, EveryDefaultDocumentHasItsStackingModeAndFlags) {
    // Comparing the counts catches a default document added without a row; the lookup inside the
    // loop catches a row whose name is unknown. Together, with distinct names, they show that the
    // 14 rows cover the whole list.
    ASSERT_EQ(default_document_type_names().size(), std::size(kExpected));
    for (const Expected& e : kExpected) {
        const std::optional<ChartDocument> document = default_document_for_type(e.type);
        // A fatal check, because the next statement dereferences the optional. It also ends the
        // test, so the rows after a failing one are not examined.
        ASSERT_TRUE(document) << e.type;
        const std::optional<ChartModel> model = build_chart_model(*document);
        ASSERT_TRUE(model) << e.type;
        EXPECT_EQ(model->stacking_mode, e.mode) << e.type;
        EXPECT_EQ(model->is_mekko, e.mekko) << e.type;
        EXPECT_EQ(model->line_or_area, e.line_or_area) << e.type;
        EXPECT_EQ(model->is_area, e.area) << e.type;
        EXPECT_EQ(model->pie_like, e.pie) << e.type;
        // Widths and the mekko flag are independent: barMekko has widths with is_mekko false,
        // while mekko has the flag and no widths block.
        EXPECT_EQ(model->mekko_widths.has_value(), e.mekko_widths) << e.type;
        EXPECT_EQ(model->line_series.has_value(), e.line_block) << e.type;
        EXPECT_EQ(model->scatter_series.has_value(), e.scatter) << e.type;
        EXPECT_FALSE(model->reverse_stack_order) << e.type;
        EXPECT_GT(model->canvas_width, 0) << e.type;
        EXPECT_GT(model->canvas_height, 0) << e.type;

        // The two scatter rows, bubble and scatter, are left out, since the checks below are about
        // category and series numbering.
        if (!e.scatter) {
            // Series and legend entries agree on the numbering.
            EXPECT_GT(model->category_count(), 0u) << e.type;
            for (std::size_t s = 0; s < model->series_count(); ++s) {
                // The skip is decided series by series, so in a combo document the bars are still
                // checked while the lines are passed over.
                if (model->line_series && model->line_series->is_line[s]) continue;
                if (model->mekko_widths && s == 0) continue;  // the blanked width row
                // Values and missing flags are parallel lists: a category index valid in one must
                // be valid in the other.
                EXPECT_EQ(model->series_values[s].size(), model->series_missing[s].size()) << e.type;
            }
            // The entries are read from the document and the series count from the model, so this
            // fails if one reader drops or adds a row that the other keeps.
            EXPECT_EQ(read_series_entries(*document).size(), model->series_count()) << e.type;
        }
        // The context accessors answer on every default document.
        const ChartContext context{*model, {}};
        // The context is built with empty text boxes, so both accessors must answer from the model
        // alone, without any measured region.
        EXPECT_GT(largest_axis_label_font_size(context), 0) << e.type;
        EXPECT_GE(axis_label_edge_margin(context), 1) << e.type;
    }
}

// The fixture is a separate document from the per-type defaults above, so its stacking mode is
// pinned here on its own.
TEST(ModelDefaults, FixtureDocumentIsAStackedBarChart) {
    const std::optional<ChartModel> model = build_chart_model(default_fixture_document());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->stacking_mode, StackingMode::Stacked);
    EXPECT_FALSE(model->pie_like);
}

}  // namespace
}  // namespace kg::chart
