/*
 * Checks where a data-label edit on a line chart lands: in the per-series table or in the
 * per-point overrides. The helper turns selected element keys into a LabelSelection, requests the
 * edit and returns the single value written, so most cases compare whole label objects. Entries
 * that an edit leaves empty are expected to vanish. The last test drives the two nested-member
 * helpers directly.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/line_area_labels.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;

// 3 series of 4 points; the command's value is the new "line.dataLabels".
Json labels_after(const Json& doc, const std::vector<std::string>& keys, const char* value) {
    const LabelSelection selection{doc, keys, 3, 4};
    // A null pointer asks for removal and travels as an empty optional, which is distinct from a
    // JSON null.
    const std::optional<Json> v = value ? std::optional<Json>(J(value)) : std::nullopt;
    const EditCommand c = line_area_data_label_change(selection, "line", "fontColor", v);
    EXPECT_EQ(c.writes.size(), 1u);
    EXPECT_EQ(c.writes[0].path, "line.dataLabels");
    return c.writes[0].value;
}

TEST(LineAreaDataLabels, LevelsOfTheSelection) {
    const Json doc = J(R"({"chartType": "line", "line": {"dataLabels": {"visible": true,
        "series": {"1": {"fontColor": "blue"}, "2": {"fontSize": 9}},
        "overrides": {"0": {"1": {"fontColor": "green"}}, "2": {"0": {"fontColor": "x", "bold": true}}}}}})");
    // With no keys the edit covers the whole chart: each series gets the colour and the point
    // colours go, since they would mask it. Override 0 held nothing else and disappears; 2/0 keeps
    // its bold.
    EXPECT_EQ(labels_after(doc, {}, R"("red")"), J(R"({"visible": true,
        "series": {"0": {"fontColor": "red"}, "1": {"fontColor": "red"}, "2": {"fontColor": "red", "fontSize": 9}},
        "overrides": {"2": {"0": {"bold": true}}}})"));
    EXPECT_EQ(labels_after(doc, {}, nullptr), J(R"({"visible": true, "series": {"2": {"fontSize": 9}},
        "overrides": {"2": {"0": {"bold": true}}}})"));

    const Json bare = J(R"({"chartType": "line"})");
    // "dataLabel-7" names no point and is ignored, so one override remains.
    EXPECT_EQ(labels_after(bare, {"dataLabel-1-2", "dataLabel-7"}, R"("red")"),
              J(R"({"overrides": {"1": {"2": {"fontColor": "red"}}}})"));
    const std::vector<std::string> whole_series{"dataLabel-1-0", "dataLabel-1-1", "dataLabel-1-2", "dataLabel-1-3"};
    // Four keys cover all points of series 1, so the value goes to the series and replaces blue.
    EXPECT_EQ(labels_after(doc, whole_series, R"("red")")["series"]["1"], J(R"({"fontColor": "red"})"));

    // Twelve keys count as the whole chart, repeats included.
    std::vector<std::string> twelve(12, "dataLabel-0-0");
    EXPECT_EQ(labels_after(bare, twelve, R"("red")")["series"].size(), 3u);
}

TEST(LineAreaDataLabels, SharedPointValuesMoveToTheSeries) {
    Json doc = J(R"({"chartType": "line"})");
    // Each result feeds the next edit; the fourth equal point makes the series uniform and lifts
    // red out of the overrides.
    for (int p = 0; p < 4; ++p) {
        doc["line"]["dataLabels"] = labels_after(doc, {"dataLabel-1-" + std::to_string(p)}, R"("red")");
    }
    EXPECT_EQ(doc["line"]["dataLabels"], J(R"({"series": {"1": {"fontColor": "red"}}})"));

    Json mixed = J(R"({"chartType": "line"})");
    for (int p = 0; p < 4; ++p) {
        const std::string colour = p == 3 ? R"("blue")" : R"("red")";
        mixed["line"]["dataLabels"] = labels_after(mixed, {"dataLabel-1-" + std::to_string(p)}, colour.c_str());
    }
    EXPECT_EQ(mixed["line"]["dataLabels"]["overrides"]["1"].size(), 4u);
    EXPECT_FALSE(mixed["line"]["dataLabels"].contains("series"));
}

TEST(LineAreaDataLabels, NestedMemberHelpers) {
    Json object = J(R"({"a": {"b": {"p": 1}}, "c": 5})");
    // Removing p empties b and then a, so both are pruned.
    set_or_remove_nested_member(object, {"a", "b"}, "p", std::nullopt);
    EXPECT_EQ(object, J(R"({"c": 5})"));
    // The number 5 at c gives way to an object.
    set_or_remove_nested_member(object, {"c"}, "p", J("2"));
    EXPECT_EQ(object, J(R"({"c": {"p": 2}})"));
    Json children = J(R"({"s": {"0": {"p": 1, "q": 2}, "1": {"p": 3}}, "t": 4})");
    remove_member_from_children(children, "s", "p");
    EXPECT_EQ(children, J(R"({"s": {"0": {"q": 2}}, "t": 4})"));
    // A member that is not an object stays untouched.
    remove_member_from_children(children, "t", "p");
    EXPECT_EQ(children["t"], 4);
}

}  // namespace
}  // namespace kg::addin
