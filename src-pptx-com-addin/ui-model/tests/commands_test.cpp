/*
 * Checks the makers that build edit commands, the mapping from a part id to its delete operation,
 * and how the chart write builders cope with malformed documents. Commands are built from a
 * document without changing it; they take effect when apply_edit_command or apply_path_op runs
 * their operations on a Json value. The delete cases render each operation as a line of text, so
 * that a failure shows path and value together. The last test mostly has no expectations on
 * values: finishing without a throw is its result.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/chart_type_writes.h"
#include "src-pptx-com-addin/ui-model/chart_writes/orientation.h"
#include "src-pptx-com-addin/ui-model/chart_writes/series_commands.h"
#include "src-pptx-com-addin/ui-model/chart_writes/shaded_regions.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"
#include "src-pptx-com-addin/ui-model/delete_action/part_ids.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(Commands, MakersCarryWritesAndOperations) {
    const EditCommand change = make_change_property_command("legend.visible", false);
    EXPECT_EQ(change.writes, (std::vector<DocumentWrite>{{"legend.visible", false}}));
    EXPECT_EQ(change.ops, (std::vector<PathOp>{PathOp::set("legend.visible", false)}));
    const EditCommand create = make_create_object_property_command("a.b", J("{}"));
    EXPECT_TRUE(create.writes.empty());
    std::vector<EditCommand> children{make_set_property_command("x", 1), create, change};
    const EditCommand composite = make_composite_command(children);
    // Three children but two writes: the create command claims none, so the composite gathers
    // those of "x" and "legend.visible". Its operation still runs, which is why "a.b" turns up in
    // the final document.
    EXPECT_EQ(composite.writes.size(), 2u);
    // The 3 in "multilines" has no id to compare. Removing "n" by id has to step over it and leave
    // it in place.
    Json doc = J(R"({"multilines": [{"id": "n"}, {"id": "m"}, 3], "list": [1]})");
    apply_edit_command(doc, composite);
    apply_path_op(doc, PathOp::remove_by_id("multilines", "n"));
    apply_path_op(doc, PathOp::push("list", 2));
    EXPECT_EQ(doc, J(R"({"a": {"b": {}}, "legend": {"visible": false}, "list": [1, 2], "multilines": [{"id": "m"}, 3], "x": 1})"));
}

TEST(Commands, DeleteOpForPartId) {
    const Json doc = J(R"({"title": {"id": "multiline-title"}, "axes": {"left": {"axisTitle": {"id": "t-left"}}},
        "waterfall": {"columns": {"3": {"isTotal": true, "showSegments": true}}},
        "annotations": {"levelArrows": {"a1": {}}, "levelLines": {"k": {}}, "shadedRegions": {"r": {}}},
        "multilines": [{"id": "free", "deletable": 1}, {"id": "fixed"}]})");
    // A connector id turns its column into a start bar. Column 3 keeps the flags it has, while
    // column 0 is absent from the document and gets both others written as false. A suffix that is
    // no number gives no operation.
    struct Case {
        const char* id;
        const char* op;  // nullptr: none
    } cases[] = {
        {"multiline-title", "set title.visible false"},
        {"t-left", "set axes.left.axisTitle.visible false"},
        {"waterfallConnector-3", R"(set waterfall.columns.3 {"isTotal":true,"showSegments":true,"startBar":true})"},
        {"waterfallConnector-0", R"(set waterfall.columns.0 {"isTotal":true,"showSegments":false,"startBar":true})"},
        {"waterfallConnector-x", nullptr},
        {"legend", "set legend.visible false"},
        {"a1", "remove annotations.levelArrows.a1"},
        {"level-line-label-k", "remove annotations.levelLines.k"},
        {"level-line-k", "remove annotations.levelLines.k"},
        {"level-line-z", nullptr},
        {"shaded-region-r", "remove annotations.shadedRegions.r"},
        {"free", "remove-id multilines free"},
        {"fixed", nullptr},
        {"other", nullptr},
    };
    for (const Case& c : cases) {
        auto op = delete_op_for_path(doc, c.id);
        if (!c.op) {
            EXPECT_FALSE(op) << c.id;
            continue;
        }
        ASSERT_TRUE(op) << c.id;
        // Whatever is neither Set nor Remove is rendered as remove-id, so another kind of
        // operation would show up as a text mismatch.
        std::string text = op->kind == PathOp::Kind::Set      ? "set " + op->path + " " + dump_compact(op->value)
                           : op->kind == PathOp::Kind::Remove ? "remove " + op->path
                                                              : "remove-id " + op->path + " " + op->id;
        EXPECT_EQ(text, c.op) << c.id;
    }
    // Ids without an operation are skipped, and when none is left there is no command at all
    // rather than an empty one.
    EXPECT_FALSE(make_delete_command(doc, {"other", "fixed"}));
    EXPECT_EQ(make_delete_command(doc, {"legend", "a1"})->ops.size(), 2u);
}

// Documents come from slides: every builder takes any JSON value without
// throwing, and writes nothing it cannot reach.
TEST(Commands, BuildersTakeAnyDocument) {
    const char* documents[] = {
        "null", "[]", "[1, 2]", "\"text\"", "3", "{}",
        R"({"chartType": 5, "axes": [], "annotations": [], "bar": true, "seriesData": "x", "legend": []})",
        R"({"chartType": "barMekko", "axes": {"left": 1, "right": {"axisTitle": "t", "id": "domain", "labels": 1}},
            "seriesData": [1, 2, 3], "bar": {"series": {"0": 1}}, "mekko": {"overrides": [1]},
            "legend": {"colors": "x", "itemVisibility": [1]}, "annotations": {"cagrs": [], "levelLines": 1},
            "multilines": {"a": 1}, "seriesVisibility": 1, "scatter": {"dataLabels": {"overrides": 1}}})",
    };
    DeletionContext context;
    context.element_ids = {"gridLine-left-1"};
    const std::vector<std::string> ids = {
        "legend", "axis-left", "gridLine-left-1", "axisLabel-right-1-2", "dataLabel-1-2", "linePoint-1-2",
        "totalLabel-1", "seriesLabel-1", "pieCenterLabel-x", "arrowLabelPart::a::label", "break-b",
        "waterfallConnector-1", "multiline-x", "level-line-1", "shaded-region-1", "axisTitle-right"};
    for (const char* text : documents) {
        const Json doc = J(text);
        for (const char* type : {"stackedBar", "barMekko", "line", "combo"}) {
            if (auto c = chart_type_writes(doc, type)) {
                // Applied to a copy, so the next chart type starts from the same document again.
                Json copy = doc;
                apply_edit_command(copy, *c);
            }
        }
        (void)orientation_command(doc, "horizontal");
        (void)legend_item_visibility_command(doc, 1, false, 3);
        (void)series_visibility_overrides_command(doc, 1, false);
        (void)series_color_command(doc, 0, "rgb(1,2,3)");
        (void)data_label_text_command(doc, 1, 0, "x");
        (void)add_shaded_region_command(doc, "r", J("{}"));
        (void)update_shaded_region_command(doc, "r", J("{}"));
        for (const char* type : {"pie", "scatter", "combo", "waterfall", "stackedBar"}) {
            Json typed = doc;
            // Setting a text key on an array, text or number throws in the JSON library, and on
            // null it would make an object. Non-objects therefore go in unchanged.
            if (typed.is_object()) typed["chartType"] = type;
            if (auto c = delete_selected_element(typed, ids, context)) apply_edit_command(typed, *c);
        }
        for (const std::string& id : ids) (void)part_id_for_element(doc, id);
    }
}

}  // namespace
}  // namespace kg::addin
