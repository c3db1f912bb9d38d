#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"

namespace kg::addin {
namespace {

class PropertyBatch : public testing::NativeDeck {
protected:
    void SetUp() override {
        NativeDeck::SetUp();
        InsertOptions options;
        options.document = *chart::default_document_for_type("stackedBar");
        auto r = insert_native_chart(app_obj.get(), options);
        ASSERT_TRUE(r.ok()) << r.error().message;
        ref = r->chart_ref;
    }
    Json stored() { return (*read_native_chart_record(app_obj.get(), ref))["document"]; }
    std::string ref;
};

TEST_F(PropertyBatch, RefusedEditsChangeNothing) {
    struct Case {
        std::vector<PropertyEdit> edits;
        OpError want;
    };
    const Case cases[] = {
        {{{"legend.visible", false}, {"title.text", 5}}, {"invalid_value", "title.text takes a string, not 5"}},
        {{{"seriesData", Json::array()}}, {"invalid_property", "seriesData is a list; set one of its values"}},
        {{{"bar.padding", 1}}, {"invalid_value", "bar.padding is a fraction of the band, from 0 up to (not including) 1"}},
        {{{"legend.colors.0", "red"}}, {"invalid_value", "legend.colors.0 takes a colour such as #1F4E79, not \"red\""}},
    };
    const Json before = app->dump();
    for (const Case& c : cases) {
        auto r = set_native_chart_properties(app_obj.get(), ref, c.edits);
        ASSERT_FALSE(r.ok()) << c.want.message;
        EXPECT_EQ(r.error(), c.want);
        EXPECT_EQ(app->dump(), before) << c.want.message;
    }
    EXPECT_EQ(set_native_chart_properties(app_obj.get(), ref, {{"legend.positon", "free"}}).error().code, "invalid_property");
}

// Spacing and pie paths go to their own checked writers: rounded and
// capped, removed on null, refused with the writer's text.
TEST_F(PropertyBatch, SpacingAndPiePathsTakeTheirCheckedWriters) {
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"title.spacing.inner", 7.5}}, checked_path_writer()).ok());
    EXPECT_EQ(stored()["title"]["spacing"], (Json{{"inner", 6}}));
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"title.spacing.inner", nullptr}}, checked_path_writer()).ok());
    EXPECT_FALSE(stored()["title"].contains("spacing"));
    const Json before = app->dump();
    const struct {
        PropertyEdit edit;
        const char* message;
    } refused[] = {
        {{"title.spacing.edge", -1}, "title.spacing.edge takes 0 to 6 em or null"},
        {{"legend.spacing", 3}, "legend.spacing takes an object or null"},
        {{"pie.explode.1", 2}, "pie.explode.1 takes a number from 0 to 1"},
        {{"pie.labels.overrides.0", 1}, "pie.labels.overrides.0 takes {dxRatio, dyRatio} or null"},
    };
    for (const auto& c : refused) {
        auto r = set_native_chart_properties(app_obj.get(), ref, {c.edit}, checked_path_writer());
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.error(), (OpError{"invalid_property", c.message}));
        EXPECT_EQ(app->dump(), before) << c.message;
    }
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"pie.explode.1", 0.5}}, checked_path_writer()).ok());
    EXPECT_EQ(stored()["pie"]["explode"], (Json{0, 0.5}));
}

TEST_F(PropertyBatch, WritesAreDrawnAndASlidePlaceMovesTheLegendOutside) {
    auto r = set_native_chart_properties(app_obj.get(), ref, {{"bar.padding", 0.5}, {"legend.slideLeft", 20.0}});
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_EQ(r->notes.size(), 1u);
    EXPECT_EQ(r->notes[0], "legend.outsideChart set to true: a slide place (slideLeft, slideTop) puts the legend "
                           "outside the chart, where it stays when the chart moves");
    EXPECT_GT(r->writes, 0u);
    const Json doc = stored();
    EXPECT_EQ(doc["bar"]["padding"], 0.5);
    EXPECT_EQ(doc["legend"]["position"], "free");
    EXPECT_EQ(doc["legend"]["outsideChart"], true);
    EXPECT_EQ(doc["legend"]["slideLeft"], 20.0);
    EXPECT_TRUE(doc["legend"]["slideTop"].is_number());
    EXPECT_EQ(native_draw_report_json(*r)["notes"].size(), 1u);
}

}  // namespace
}  // namespace kg::addin
