/*
 * Checks edits to the document stored with a chart, addressed by path, both as batches and as
 * single values. The fixture inserts a stacked bar chart, and each test edits it through its ref
 * and reads the stored document back from the host. Refusals are also compared by a dump of the
 * whole simulated application, so a refused batch must leave the drawing as well as the document
 * untouched. Tests that pass checked_path_writer() cover paths with their own rules; the others go
 * through the plain write.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/src/edits/checked_edits.h"
#include "src-pptx-com-addin/src/tests/native_fixture.h"
#include "src-pptx-com-addin/src/native/chart_read.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/property_edits.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/render/prop_batches.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"

namespace kg::addin {
namespace {

// Gives each test a freshly inserted stacked bar chart. The base set-up runs first because the
// insertion goes through the fixture's application object, and ref is valid only once that
// insertion has succeeded.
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
    // Reads the record from the host on each call, so a copy taken before an edit does not follow
    // it. The result is dereferenced unchecked, so the chart must still exist and be readable.
    Json stored() { return (*read_native_chart_record(app_obj.get(), ref))["document"]; }
    std::string ref;
};

TEST_F(PropertyBatch, RefusedEditsChangeNothing) {
    struct Case {
        std::vector<PropertyEdit> edits;
        OpError want;
    };
    const std::string kAdvice = "write the whole chart document to change the list's length";
    // Each row is a whole batch with the exact error it must give. In the first, a valid
    // legend.visible comes before a number given to title.text; the dump check proves that the
    // valid edit is not kept on its own.
    const Case cases[] = {
        {{{"legend.visible", false}, {"title.text", 5}}, {"invalid_value", "title.text takes a string, not 5"}},
        // A write keeps a list's length, and every refusal says what does change it.
        {{{"seriesData", Json::array()}},
         {"invalid_property", "seriesData is a list; set one of its values (it holds items 0 to 2), or " + kAdvice}},
        {{{"axes.left.breaks", Json::array({{{"domainStart", 32}, {"domainEnd", 38}}})}},
         {"invalid_property", "axes.left.breaks is a list (it holds none); " + kAdvice}},
        {{{"axes.left.breaks.0", {{"domainStart", 32}, {"domainEnd", 38}}}},
         {"invalid_property", "axes.left.breaks.0: axes.left.breaks has no item 0 (it holds none); " + kAdvice}},
        {{{"legend.colors.2", "#123456"}},
         {"invalid_property", "legend.colors.2: legend.colors has no item 2 (it holds items 0 to 1); " + kAdvice}},
        {{{"axes", Json::object()}}, {"invalid_property", "axes is a object; set one of its values"}},
        {{{"bar.padding", 1}}, {"invalid_value", "bar.padding is a fraction of the band, from 0 up to (not including) 1"}},
        {{{"legend.colors.0", "red"}}, {"invalid_value", "legend.colors.0 takes a colour such as #1F4E79, not \"red\""}},
    };
    // One dump serves all the rows, because none of them may change anything; a row that leaked a
    // change would make the later rows fail too.
    const Json before = app->dump();
    for (const Case& c : cases) {
        auto r = set_native_chart_properties(app_obj.get(), ref, c.edits);
        ASSERT_FALSE(r.ok()) << c.want.message;
        EXPECT_EQ(r.error(), c.want);
        EXPECT_EQ(app->dump(), before) << c.want.message;
    }
    // A path that names no known setting is refused, not added to the document as a new key.
    EXPECT_EQ(set_native_chart_properties(app_obj.get(), ref, {{"legend.positon", "free"}}).error().code, "invalid_property");
}

// Spacing and pie paths go to their own checked writers: rounded and
// capped, removed on null, refused with the writer's text.
TEST_F(PropertyBatch, SpacingAndPiePathsTakeTheirCheckedWriters) {
    // 7.5 is above the cap and is stored as 6, while the negative edge below is refused outright:
    // too large is capped, below zero is an error.
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"title.spacing.inner", 7.5}}, checked_path_writer()).ok());
    EXPECT_EQ(stored()["title"]["spacing"], (Json{{"inner", 6}}));
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"title.spacing.inner", nullptr}}, checked_path_writer()).ok());
    // Removing the only value removes the spacing object as well, so no empty object is left in
    // the title.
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
    // The slice before the one written reads 0, so the list is 0, 0.5.
    EXPECT_EQ(stored()["pie"]["explode"], (Json{0, 0.5}));
}

// Every path with a writer of its own reaches it, with that writer's
// refusal; the fields a plain write could not create are created.
TEST_F(PropertyBatch, OwnedPathsTakeTheirWriters) {
    // The two fields are taken out and the chart is redrawn from that document, so the successful
    // batch at the end has to create them. The dump comes after the redraw, which itself changes
    // the deck.
    Json without = stored();
    without["scatter"].erase("diameter");
    without["axes"]["left"]["labels"].erase("customMax");
    ASSERT_TRUE(redraw_native_chart(app_obj.get(), ref, without).ok());
    const Json before = app->dump();
    // The first two rows show that a placement needs both of its parts, and that the key names
    // differ: dxRatio and dyRatio for a bar's data label, dx and dy for a direct label. The
    // diameter of 200 is refused, not capped to 100.
    const struct {
        PropertyEdit edit;
        const char* message;
    } refused[] = {
        {{"bar.series.0.overrides.1.dataLabel.manualPlacement", Json{{"dxRatio", 0.1}}},
         "bar.series.0.overrides.1.dataLabel.manualPlacement takes {dxRatio, dyRatio} or null"},
        {{"directLabels.overrides.0.manualPlacement", Json{{"dxRatio", 0.1}, {"dyRatio", 0}}},
         "directLabels.overrides.0.manualPlacement takes {dx, dy} or null"},
        {{"annotations.differenceArrows.0.start", 1.5}, "annotations.differenceArrows.0.start takes a whole number"},
        {{"annotations.levelLines.a.labelPositionIndex", 1}, "no level line 'a'"},
        {{"scatter.diameter", 200}, "scatter.diameter takes a number from 5 to 100"},
        {{"legend.slideTop", "top"}, "legend.slideTop takes a number"},
        {{"axes.left.labels.customMax", "5"}, "axes.left.labels.customMax takes a number or null"},
    };
    for (const auto& c : refused) {
        auto r = set_native_chart_properties(app_obj.get(), ref, {c.edit}, checked_path_writer());
        ASSERT_FALSE(r.ok()) << c.message;
        EXPECT_EQ(r.error().code, "invalid_property") << c.message;
        EXPECT_EQ(r.error().message, c.message);
        EXPECT_EQ(app->dump(), before) << c.message;
    }
    // Paths that belong to different writers can share one batch; the placement is nested under a
    // series and an override that the writer reaches by index.
    auto r = set_native_chart_properties(app_obj.get(), ref,
                                         {{"scatter.diameter", 12},
                                          {"axes.left.labels.customMax", 90},
                                          {"bar.series.0.overrides.1.dataLabel.manualPlacement",
                                           Json{{"dxRatio", 0.1}, {"dyRatio", -0.2}}}},
                                         checked_path_writer());
    ASSERT_TRUE(r.ok()) << r.error().message;
    const Json doc = stored();
    EXPECT_EQ(doc["scatter"]["diameter"], 12.0);
    EXPECT_EQ(doc["axes"]["left"]["labels"]["customMax"], 90);
    EXPECT_EQ(*chart::get_document_path(doc, "bar.series.0.overrides.1.dataLabel.manualPlacement"),
              (Json{{"dxRatio", 0.1}, {"dyRatio", -0.2}}));
}

// Turning the chart by its "orientation" path puts the axes where the
// orientation knob puts them, once the whole batch is written.
TEST_F(PropertyBatch, OrientationMovesTheAxesAsTheKnobDoes) {
    // The command runs on a local copy, so the chart on the slide is not turned yet; the axes of
    // that copy are the expected result.
    Json knob = stored();
    auto turn = orientation_command(knob, "horizontal");
    ASSERT_TRUE(turn);
    execute_edit_command(*turn, knob, ignoring_command_manager());
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"orientation", "horizontal"}, {"bar.padding", 0.3}},
                                            checked_path_writer())
                    .ok());
    const Json doc = stored();
    EXPECT_EQ(doc["orientation"], "horizontal");
    EXPECT_EQ(doc["axes"], knob["axes"]);
    // Comparing with the copy would also pass if neither side had moved, so the id on the bottom
    // axis is checked too: primaryRange when horizontal, domain once turned back.
    EXPECT_EQ(doc["axes"]["bottom"]["id"], "primaryRange");
    ASSERT_TRUE(set_native_chart_value(app_obj.get(), ref, "orientation", "sideways", checked_path_writer()).ok());
    EXPECT_EQ(stored()["orientation"], "vertical") << "any other text turns the chart back";
    EXPECT_EQ(stored()["axes"]["bottom"]["id"], "domain");
}

// The on-slide edits and the automation batches store a value as the
// settings registry reads it; what a setting clamps is still refused.
TEST_F(PropertyBatch, ValuesAreStoredConverted) {
    // 12.5 is rounded to 13 on its way into the document. In the batch below, the text " 14 " is
    // stored as the number 14 and "top" as topCenter.
    ASSERT_TRUE(set_native_chart_property(app_obj.get(), ref, make_change_property_command("title.fontSize", 12.5), false).ok());
    EXPECT_TRUE(strict_equal(stored()["title"]["fontSize"], Json(13)));
    ASSERT_TRUE(set_native_chart_properties(app_obj.get(), ref, {{"title.fontSize", " 14 "}, {"legend.position", "top"}},
                                            checked_path_writer())
                    .ok());
    EXPECT_TRUE(strict_equal(stored()["title"]["fontSize"], Json(14)));
    EXPECT_EQ(stored()["legend"]["position"], "topCenter");
    // Rounding is accepted as conversion, but 60 lies outside 8 to 48. The edit fails with the
    // adjustment as its message, and 48 is not quietly stored.
    auto clamped = set_native_chart_property(app_obj.get(), ref, make_change_property_command("title.fontSize", 60), false);
    ASSERT_FALSE(clamped.ok());
    EXPECT_EQ(clamped.error().message,
              "the settings check refused the change: title.fontSize: Title size: 60 adjusted to 48 (allowed 8\u201348).");
}

TEST_F(PropertyBatch, WritesAreDrawnAndASlidePlaceMovesTheLegendOutside) {
    // No path writer is passed, so this is the plain write. Only slideLeft is given, yet the
    // checks below find the legend position free, outsideChart true and a number in slideTop, so
    // the slide place is complete.
    auto r = set_native_chart_properties(app_obj.get(), ref, {{"bar.padding", 0.5}, {"legend.slideLeft", 20.0}});
    ASSERT_TRUE(r.ok()) << r.error().message;
    // The padding edit adds no note; the single note tells the caller about outsideChart, which
    // the batch did not ask for.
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
    // The JSON report must carry the same note, or a caller that sees only the report would miss
    // the extra change.
    EXPECT_EQ(native_draw_report_json(*r)["notes"].size(), 1u);
}

}  // namespace
}  // namespace kg::addin
