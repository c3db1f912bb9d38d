/*
 * Checks how a font style picked for selected data or total labels becomes one command of path
 * writes, and how label ids are read into targets and a scope. A helper flattens the command into
 * an object of path and value, which most tests compare whole, so a missing or extra write fails.
 * The place of a data label's override depends on the chart type, and a style that all labels
 * share moves up into the common options.
 */
#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/chart_writes/label_styles.h"
#include "src-pptx-com-addin/ui-model/tests/ui_model_fixture.h"

namespace kg::addin {
namespace {

using testing::J;
using Ids = std::vector<std::string>;

// The command's set operations as {path: value}.
Json label_ops(const std::optional<EditCommand>& command, CommandKind kind) {
    EXPECT_TRUE(command);
    // EXPECT_TRUE doesn't leave the function, so this return is what keeps the lines below from
    // reading an empty optional. The null then fails the caller's comparison.
    if (!command) return nullptr;
    EXPECT_EQ(command->kind, kind);
    Json out = Json::object();
    // Two operations on the same path would collapse into the later one here.
    for (const PathOp& op : command->ops) out[op.path] = op.value;
    return out;
}

constexpr auto kData = CommandKind::ScopeAwareChangeDataLabelProperty;
constexpr auto kTotals = CommandKind::ScopeAwareChangeTotalLabelProperty;

TEST(LabelStyle, DataLabelOverridePaths) {
    const Json bar = J(R"({"chartType": "stackedBar", "annotations": {"dataLabels": {}}})");
    // dataLabel-4-1 is category 4 of series 1; the last two arguments count categories and series.
    // Bar overrides live in an array by series, so series 0 is filled with null.
    EXPECT_EQ(label_ops(label_style_command(bar, LabelKind::Data, "fontWeight", "bold", {"dataLabel-4-1"}, 5, 2), kData),
              J(R"({"bar.series": [null, {"overrides": {"4": {"dataLabel": {"fontWeight": "bold"}}}}]})"));
    const Json waterfall = J(R"({"chartType": "waterfall", "annotations": {"dataLabels": {}}})");
    // A waterfall keys its overrides by category first, then by series or "total", so both labels
    // land in one write of the whole object.
    EXPECT_EQ(label_ops(label_style_command(waterfall, LabelKind::Data, "fontStyle", "italic",
                                            {"dataLabel-4-1", "dataLabel-3-total"}, 5, 2),
                        kData),
              J(R"({"waterfall.overrides": {"3": {"total": {"dataLabel": {"fontStyle": "italic"}}},
                                            "4": {"1": {"dataLabel": {"fontStyle": "italic"}}}}})"));
    // An override stored as true is no object: it gets no style, and every
    // label still reads "normal", which becomes the common value.
    const Json flagged = J(R"({"chartType": "mekko", "annotations": {"dataLabels": {}},
                               "mekko": {"overrides": {"0": {"1": {"dataLabel": true}}}}})");
    EXPECT_EQ(label_ops(label_style_command(flagged, LabelKind::Data, "fontWeight", "bold", {"dataLabel-0-1"}, 2, 2), kData),
              J(R"({"annotations.dataLabels": {"fontWeight": "normal"}})"));
    // A series index far beyond any array makes no huge array.
    EXPECT_EQ(label_ops(label_style_command(bar, LabelKind::Data, "fontWeight", "bold", {"dataLabel-0-999999999999"}, 1, 1),
                        kData),
              J(R"({"annotations.dataLabels": {"fontWeight": "normal"}, "bar.series": []})"));
    // Not a font-style key, no common options, no label of the kind.
    EXPECT_FALSE(label_style_command(bar, LabelKind::Data, "fontSize", 12, {"dataLabel-4-1"}, 5, 2));
    // This chart has no annotations.dataLabels, and the command isn't made up for it.
    EXPECT_FALSE(label_style_command(J(R"({"chartType": "line"})"), LabelKind::Data, "fontWeight", "bold", {"dataLabel-0-0"}, 1, 1));
    EXPECT_FALSE(label_style_command(bar, LabelKind::Data, "fontWeight", "bold", {"totalLabel-0"}, 1, 1));
}

TEST(LabelStyle, AllLabelsAndHoisting) {
    // Twelve of twelve data labels: the common option, cleared from overrides.
    Ids twelve;
    // Four categories times three series: the ids must cover all twelve for the style to count as
    // chart-wide.
    for (int s = 0; s < 3; ++s)
        for (int c = 0; c < 4; ++c) twelve.push_back("dataLabel-" + std::to_string(c) + "-" + std::to_string(s));
    const Json doc = J(R"({"chartType": "clusteredBar", "annotations": {"dataLabels": {"fontStyle": "normal"}},
                           "bar": {"series": [{"overrides": {"2": {"dataLabel": {"fontStyle": "italic", "x": 1}}}}]}})");
    // "oblique" is stored as "italic". The override of category 2 loses its own fontStyle, which
    // would otherwise shadow the common one, but keeps its unrelated field x.
    EXPECT_EQ(label_ops(label_style_command(doc, LabelKind::Data, "fontStyle", "oblique", twelve, 4, 3), kData),
              J(R"({"annotations.dataLabels": {"fontStyle": "italic"},
                    "bar.series": [{"overrides": {"2": {"dataLabel": {"x": 1}}}}]})"));

    // Total labels coloured one by one: black in effect until the last one.
    Json totals = J(R"({"chartType": "stackedBar", "annotations": {"totals": {}}})");
    // Each round feeds its result into the next. After labels 0 and 1 the colours still differ;
    // label 2 makes all three equal, so the colour moves to the common option and the three
    // overrides are left as empty objects.
    for (int c = 0; c < 3; ++c) {
        // The spaces and capitals are there to be cleaned: the stored value is "#ff0000".
        const auto command = label_style_command(totals, LabelKind::Total, "fontColor", " #FF0000 ",
                                                 {"totalLabel-" + std::to_string(c)}, 3, 1);
        const Json ops = label_ops(command, kTotals);
        ASSERT_TRUE(ops.contains("annotations.totals")) << c;
        totals["annotations"]["totals"] = ops["annotations.totals"];
    }
    EXPECT_EQ(totals["annotations"]["totals"],
              J(R"({"fontColor": "#ff0000", "overrides": {"0": {}, "1": {}, "2": {}}})"));
    // A total label with a row (the all-labels tidying reads the category
    // objects only); no totals object: not applied.
    EXPECT_EQ(label_ops(label_style_command(J(R"({"annotations": {"totals": {}}})"), LabelKind::Total, "textDecoration",
                                            "underline", {"totalLabel-2-1"}, 4, 1),
                        kTotals),
              J(R"({"annotations.totals": {"overrides": {"2": {"1": {"textDecoration": "underline"}}}, "textDecoration": "none"}})"));
    EXPECT_FALSE(label_style_command(J("{}"), LabelKind::Total, "fontWeight", "bold", {"totalLabel-2"}, 4, 1));
}

TEST(LabelStyle, SelectionPieces) {
    const struct {
        LabelKind kind;
        Ids ids;
        std::vector<StyledLabel> targets;
        LabelStyleScope scope;
    } cases[] = {
        {LabelKind::Data, {"dataLabel-2"}, {{2, 0}}, LabelStyleScope::One},
        {LabelKind::Data, {"dataLabel-x-total", "dataLabel-+1-2-9"}, {{0, kTotalLabelSeries}, {1, 2}}, LabelStyleScope::Several},
        {LabelKind::Total, {"totalLabel-1", "totalLabel-0", "dataLabel-0-0"}, {{1, {}}, {0, {}}}, LabelStyleScope::All},
        {LabelKind::Total, {"totalLabel-3--"}, {{3, 0}}, LabelStyleScope::One},
    };
    // With counts of 2 and 2, a missing or unreadable number reads as 0, a sign is accepted and
    // pieces past the second are ignored: "+1-2-9" gives 1 and 2. Ids of the other kind are
    // skipped before the scope is set, so two totals out of two categories are All despite the
    // data label beside them.
    for (const auto& c : cases) {
        const auto got = parse_label_selection(c.kind, c.ids, 2, 2);
        ASSERT_TRUE(got) << c.ids.front();
        // Targets keep the order of the ids; they are not sorted.
        EXPECT_EQ(got->targets, c.targets) << c.ids.front();
        EXPECT_EQ(got->scope, c.scope) << c.ids.front();
    }
    // A missing colour and one of blanks only both read as black.
    EXPECT_EQ(label_font_value("fontColor", nullptr), "black");
    const Json blank = "  ";
    EXPECT_EQ(label_font_value("fontColor", &blank), "black");
}

}  // namespace
}  // namespace kg::addin
