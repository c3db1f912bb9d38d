/*
 * Pins down how a selection of drawn elements becomes one Delete command. Element ids are first
 * translated to part ids, and delete_selected_element then turns a selection into path operations,
 * using the document and a DeletionContext that says what is drawn. The ops_of helper renders
 * those operations as text, and the expected lists fix their order as well as their content.
 * Several ids that touch one object are merged into a single write of that object. The last tests
 * apply a command to a default document and exercise the helper that hides an entry at a key path.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/ui-model/delete_action/element_deletion.h"
#include "src-pptx-com-addin/ui-model/delete_action/part_ids.h"

namespace kg::addin {
namespace {

using testing::J;

TEST(DeletePartIds, ElementIdsToPartIds) {
    const Json doc = J(R"({"axes": {"left": {"axisTitle": {"id": "multiline-left-title"}},
                                    "right": {"axisTitle": {"id": 5}}, "top": {"axisTitle": {}}},
                           "annotations": {"differenceArrows": {"d-2": {}}}})");
    // An empty part id is a result of its own: "textbox:" gives an empty text, while
    // "legend-labels" gives nothing. The loop compares optionals to keep the two apart.
    struct Case {
        const char* element;
        const char* part;  // nullptr: none
    } cases[] = {
        {"title", "multiline-title"},
        {"subtitle", "multiline-subtitle"},
        {"footnote", "multiline-footnote"},
        {"legend", "legend"},
        {"legend-labels", nullptr},
        {"textbox:", ""},
        {"textbox:abc", "abc"},
        {"waterfallConnector-3", "waterfallConnector-3"},
        {"pieCenterLabel-headline", "pieCenterLabel-headline"},
        {"shaded-region-r1-body", "shaded-region-r1-body"},
        {"annotation-hll-line-", "level-line-"},
        {"annotation-hll-line-k1-x", "level-line-k1"},
        {"annotation-hll-label-k2", "level-line-k2"},
        {"annotation-a-b-c", "a-b"},
        // The parts of an arrow of the document name the arrow.
        {"annotation-d-2-text-percentage", "d-2"},
        {"annotation-d-2-line", "d-2"},
        {"annotation-abc", nullptr},
        {"axisTitle-left", "multiline-left-title"},
        {"axisTitle-right", nullptr},
        {"axisTitle-top", nullptr},
        {"axisTitle-bottom", nullptr},
        {"axisTitle-le~ft", nullptr},
        {"Title", nullptr},
    };
    for (const Case& c : cases) {
        const auto part = part_id_for_element(doc, c.element);
        if (!c.part) EXPECT_EQ(part, std::nullopt) << c.element;
        else EXPECT_EQ(part, std::optional<std::string>(c.part)) << c.element;
    }
}

// The operations of a deletion, as "set path value" and "remove path" lines.
std::vector<std::string> ops_of(const Json& doc, std::vector<std::string> ids, const DeletionContext& context = {}) {
    std::vector<std::string> out;
    auto command = delete_selected_element(doc, ids, context);
    // No command and a command without operations both come out as an empty list here. Where the
    // difference matters, a test has to call delete_selected_element itself.
    if (!command) return out;
    EXPECT_EQ(command->kind, CommandKind::Delete);
    // Deletions claim no writes, and check_settings_change passes a command without claimed writes
    // unchecked.
    EXPECT_TRUE(command->writes.empty());
    for (const PathOp& op : command->ops) {
        switch (op.kind) {
            case PathOp::Kind::Set: out.push_back("set " + op.path + " " + dump_compact(op.value)); break;
            case PathOp::Kind::Remove: out.push_back("remove " + op.path); break;
            case PathOp::Kind::RemoveById: out.push_back("remove-id " + op.path + " " + op.id); break;
            // Kinds a deletion is not expected to use, such as a push, become a line that matches
            // none of the expected lists.
            default: out.push_back("other"); break;
        }
    }
    return out;
}

using Ops = std::vector<std::string>;

TEST(DeleteSelection, SimplePartsAndAxes) {
    const Json doc = J(R"({"chartType": "stackedBar", "axes": {"left": {"id": "primaryRange"}, "top": {"id": "unused"}}})");
    // The legend, its markers and one of its icons all stand for the legend, so three selected ids
    // give one write.
    EXPECT_EQ(ops_of(doc, {"legend", "legend-markers", "legendIcon-2"}), Ops{"set legend.visible false"});
    EXPECT_EQ(ops_of(doc, {"sizeKey-circles", "sizeKey-title", "multiline-title", "multiline-footnote"}),
              (Ops{"set sizeKey.visible false", "set sizeKey.titleVisible false", "set title.visible false",
                   "set footnote.visible false"}));
    EXPECT_EQ(ops_of(doc, {"axis-left"}), Ops{"set axes.left.visible false"});
    // The top axis is in the document, but its id is "unused", so there is nothing to hide.
    EXPECT_EQ(ops_of(doc, {"axis-top"}), Ops{});
    EXPECT_EQ(ops_of(doc, {"axis-middle", "nothing-known"}), Ops{});
    EXPECT_FALSE(delete_selected_element(doc, {"nothing-known"}, {}));
}

TEST(DeleteSelection, GridlinesAllOrSome) {
    const Json doc = J(R"({"axes": {"left": {"gridlines": {"visible": true, "overrides": {"7": {"color": "#000"}}}},
                                    "bottom": {"gridlines": {"visible": false}}}})");
    DeletionContext context;
    // The drawn gridlines decide between hiding the whole set and hiding single lines. With both
    // left lines selected, the set is switched off and its overrides are emptied, including the
    // entry for 7, which is not in the selection. With one of two selected, that line gets an
    // entry beside the one for 7.
    context.element_ids = {"gridLine-left-1", "gridLine-left-2", "gridLine-bottom-1", "gridLine-bottom-2"};
    EXPECT_EQ(ops_of(doc, {"gridLine-left-1", "gridLine-left-2"}, context),
              (Ops{"set axes.left.gridlines.visible false", "set axes.left.gridlines.overrides {}"}));
    EXPECT_EQ(ops_of(doc, {"gridLine-left-1"}, context),
              (Ops{R"(set axes.left.gridlines.overrides {"1":{"visible":false},"7":{"color":"#000"}})"}));
    // The axis's gridlines are hidden themselves: an entry holding only
    // `visible` false repeats them and is dropped.
    EXPECT_EQ(ops_of(doc, {"gridLine-bottom-1"}, context), (Ops{"set axes.bottom.gridlines.overrides {}"}));
}

TEST(DeleteSelection, AxisLabelsByIndexOrValue) {
    const Json bars = J(R"({"chartType": "clusteredBar", "axes": {"left": {}, "bottom": {}}})");
    // An axis label id carries both an index and a value. On these bars the bottom axis is keyed
    // by index, so "2-Feb" goes under "2", and the left axis by value, so "0-100" goes under
    // "100". The right axis is missing from the document and gets no write. Left is written before
    // bottom, although bottom was selected first.
    EXPECT_EQ(ops_of(bars, {"axisLabel-bottom-2-Feb", "axisLabel-left-0-100", "axisLabel-right-1-5"}),
              (Ops{R"(set axes.left.labels.overrides {"byIndex":{},"byValue":{"100":{"visible":false}}})",
                   R"(set axes.bottom.labels.overrides {"byIndex":{"2":{"visible":false}},"byValue":{}})"}));
    DeletionContext scatter;
    // In a scatter chart the bottom axis is keyed by value too: the same id now lands under "Feb".
    scatter.is_scatter = true;
    EXPECT_EQ(ops_of(bars, {"axisLabel-bottom-2-Feb"}, scatter),
              (Ops{R"(set axes.bottom.labels.overrides {"byIndex":{},"byValue":{"Feb":{"visible":false}}})"}));
}

TEST(DeleteSelection, DataLabelsByChartType) {
    const auto typed = [](const char* type) { return Json{{"chartType", type}}; };
    // The second number of a bar label id picks the series and the first the entry within it:
    // "3-1" becomes entry 3 of series 1.
    EXPECT_EQ(ops_of(typed("clusteredBar"), {"dataLabel-3-1"}),
              Ops{R"(set bar.series.1.overrides {"3":{"dataLabel":{"visible":false}}})"});
    EXPECT_EQ(ops_of(typed("waterfall"), {"dataLabel-2-total"}),
              Ops{"set waterfall.overrides.2.total.dataLabel.visible false"});
    // A "total" label is accepted for a waterfall but not for a stacked bar. An id with a third
    // number or a chart type without a matching place gives no operation either.
    EXPECT_EQ(ops_of(typed("stackedBar"), {"dataLabel-2-total"}), Ops{});
    EXPECT_EQ(ops_of(typed("stackedBar"), {"dataLabel-1-2-3"}), Ops{});
    EXPECT_EQ(ops_of(typed("bubble"), {"dataLabel-1-2"}), Ops{});
    // Nesting differs by chart type. A mekko follows the id, 1 then 2; a line chart turns it
    // round, so "4-0" is stored as 0 then 4; a pie uses the second number alone.
    EXPECT_EQ(ops_of(typed("mekko"), {"dataLabel-1-2"}),
              Ops{R"(set mekko.overrides {"1":{"2":{"dataLabel":{"visible":false}}}})"});
    EXPECT_EQ(ops_of(typed("line"), {"dataLabel-4-0"}), Ops{R"(set line.dataLabels.overrides {"0":{"4":{"visible":false}}})"});
    EXPECT_EQ(ops_of(typed("pie"), {"dataLabel-0-3"}), Ops{R"(set pie.dataLabels.overrides {"3":{"visible":false}})"});
    // Labels of series 10 and 2: series 2 first; three labels of one series, one write.
    EXPECT_EQ(ops_of(typed("stackedBar"), {"dataLabel-0-10", "dataLabel-0-2", "dataLabel-1-2", "dataLabel-2-2"}),
              (Ops{R"(set bar.series.2.overrides {"0":{"dataLabel":{"visible":false}},"1":{"dataLabel":{"visible":false}},"2":{"dataLabel":{"visible":false}}})",
                   R"(set bar.series.10.overrides {"0":{"dataLabel":{"visible":false}}})"}));
    Json scatter = J(R"({"chartType": "scatter", "scatter": {"dataLabels": {"overrides": [{"a": 1}, null]}}})");
    // Scatter overrides are an array, so hiding label 5 of a two-entry array pads positions 2 to 4
    // with null. An index that is no number or is far too large is skipped, not padded for.
    EXPECT_EQ(ops_of(scatter, {"dataLabel-5-0", "dataLabel-x-0", "dataLabel-99999999999-0"}),
              Ops{R"(set scatter.dataLabels.overrides [{"a":1},null,null,null,null,{"visible":false}])"});
    DeletionContext combo;
    // Series listed here are drawn as lines: the label of series 1 goes to the line overrides and
    // that of series 0 to the bar series, with the bar write first.
    combo.combo_line_series = {1};
    EXPECT_EQ(ops_of(typed("combo"), {"dataLabel-0-1", "dataLabel-0-0"}, combo),
              (Ops{R"(set bar.series.0.overrides {"0":{"dataLabel":{"visible":false}}})",
                   R"(set line.dataLabels.overrides {"1":{"0":{"visible":false}}})"}));
}

TEST(DeleteSelection, MarkersTotalsSeriesLabelsPieCentre) {
    DeletionContext pie;
    // A series listed here also gets its pie data label hidden. Series 2 therefore appears in two
    // writes and series 3 in one.
    pie.pie_label_series = {2};
    EXPECT_EQ(ops_of(Json{{"chartType", "stackedArea"}}, {"linePoint-1-3"}),
              Ops{R"(set area.pointMarker.overrides {"1":{"3":{"visible":false}}})"});
    EXPECT_EQ(ops_of(Json{{"chartType", "clusteredBar"}}, {"linePoint-1-3"}), Ops{});
    // A total label id with one number hides entry 4 directly; one with two numbers nests, 1 then
    // 2.
    EXPECT_EQ(ops_of(Json{{"chartType", "stackedBar"}}, {"totalLabel-4", "totalLabel-1-2"}),
              Ops{R"(set annotations.totals.overrides {"1":{"2":{"visible":false}},"4":{"visible":false}})"});
    EXPECT_EQ(ops_of(Json{{"chartType", "pie"}}, {"seriesLabel-2", "seriesLabel-3"}, pie),
              (Ops{R"(set seriesLabels.overrides {"2":{"visible":false},"3":{"visible":false}})",
                   R"(set pie.dataLabels.overrides {"2":{"visible":false}})"}));
    // Selecting the headline hides the whole centre label, so the caption needs no write of its
    // own. The caption alone leaves the label's visibility untouched.
    EXPECT_EQ(ops_of(Json{{"chartType", "donut"}}, {"pieCenterLabel-headline", "pieCenterLabel-caption"}),
              Ops{"set pie.centerLabel.visible false"});
    EXPECT_EQ(ops_of(Json{{"chartType", "donut"}}, {"pieCenterLabel-caption"}), Ops{R"(set pie.centerLabel.caption "")"});
}

TEST(DeleteSelection, ArrowPartsBreaksAndRemovedParts) {
    const Json doc = J(R"({"chartType": "stackedBar",
        "annotations": {"cagrs": {"c1": {"label": "Growth"}}, "differenceArrows": {"d1": {"labelParts": ["absolute", "percentage"]}},
                        "levelLines": {"k": {}}, "shadedRegions": {"r": {}}},
        "axes": {"left": {"id": "secondaryRange"}, "bottom": {"id": "primaryRange", "breaks": [{"id": "b1"}, {"id": "b2"}, 3]}},
        "multilines": [{"id": "note", "deletable": "yes"}, {"id": "kept", "deletable": 0}],
        "title": {"id": "multiline-title"}, "axesTitle": 1})");
    // The arrow c1 stores no "labelParts", yet removing its "label" part writes a list that still
    // holds "percentage". Losing both parts of d1 gives no operation, and neither does the unknown
    // arrow x.
    EXPECT_EQ(ops_of(doc, {"arrowLabelPart::c1::label", "arrowLabelPart::d1::absolute", "arrowLabelPart::x::label",
                           "arrowLabelPart::d1::percentage"}),
              Ops{R"(set annotations.cagrs.c1.labelParts ["percentage"])"});
    // The break is found by its id on whichever axis holds it. The whole array is written back
    // without it, and the entry 3, which has no id, stays.
    EXPECT_EQ(ops_of(doc, {"break-b2"}), Ops{R"(set axes.bottom.breaks [{"id":"b1"},3])"});
    // The connector write comes first although it was selected last. "deletable" need not be a
    // boolean: the text "yes" lets the note go, while 0 keeps the other line.
    EXPECT_EQ(ops_of(doc, {"c1", "level-line-k", "shaded-region-r", "note", "kept", "waterfallConnector-2"}),
              (Ops{R"(set waterfall.columns.2 {"isTotal":false,"showSegments":false,"startBar":true})",
                   "remove annotations.cagrs.c1", "remove annotations.levelLines.k",
                   "remove annotations.shadedRegions.r", "remove-id multilines note"}));
}

// The default documents give the left axis title the id the deletion
// removes through its part id, and the command applies to the document.
TEST(DeleteSelection, AxisTitleOfADefaultDocumentIsHidden) {
    Json doc = *chart::default_document_for_type("stackedBar");
    EXPECT_TRUE(is_deletable_part(doc, "multiline-left-title"));
    // Both ids lead to the same axis title, one through its element id and one directly as a part
    // id.
    auto command = delete_selected_element(doc, {"axisTitle-left", "multiline-left-title"}, {});
    ASSERT_TRUE(command);
    apply_edit_command(doc, *command);
    EXPECT_EQ(doc["axes"]["left"]["axisTitle"]["visible"], false);
}

TEST(DeleteSelection, HideAtKeysReplacesWhatIsNoObject) {
    // Reaching "a.x" replaces the array at "a" with an object and loses the 1, whereas the object
    // at "b" keeps its "c". A scalar at the root is replaced in the same way.
    Json target = J(R"({"a": [1], "b": {"c": 2}})");
    hide_at_keys(target, {"a", "x"});
    hide_at_keys(target, {"b"});
    EXPECT_EQ(target, J(R"({"a": {"x": {"visible": false}}, "b": {"c": 2, "visible": false}})"));
    Json scalar = 3;
    hide_at_keys(scalar, {"k"});
    EXPECT_EQ(scalar, J(R"({"k": {"visible": false}})"));
}

}  // namespace
}  // namespace kg::addin
