// Conditional-format commands: the `rule` argument as stored rules, the
// presets, adding with priorities, clearing by range or sheet, and managing.
#include <gtest/gtest.h>

#include "components/engine/cmd/insert/cond_format_commands.h"
#include "components/engine/io/cond_format_values.h"
#include "components/engine/tests/command_test_support.h"

namespace kg::sheet {
namespace {

using cmdtest::engine_with_new_book;
using cmdtest::error_text;
using cmdtest::run;

const std::vector<CondFormat>& rules(const Engine& engine) {
    return engine.active_document()->workbook->sheet(0).cond_formats;
}

// Parses a rule argument and returns it in its stored JSON form, an object with the rule kind as
// key and its fields inside. The style is removed so that the expected texts need not repeat the
// default preset in every case. A rule that fails to parse is reported here and returned as null,
// so the loop over the cases goes on.
kg::Json stored(const char* rule_json) {
    auto rule = cf_rule_from_arg(kg::Json::parse(rule_json));
    EXPECT_TRUE(rule.ok()) << (rule.ok() ? "" : rule.error().text());
    if (!rule.ok()) return kg::Json();
    kg::Json out = io::cf_rule_to_json(*rule);
    for (auto& [kind, fields] : out.items()) {
        if (fields.is_object()) fields.erase("style");  // presets are checked on their own
    }
    return out;
}

TEST(ConditionalFormatRule, ArgumentsAsStoredRules) {
    // An empty object, or an argument that is not an object, gives a cell rule comparing with the
    // empty text. Values become formula text: the number 1 is `1`, `=B1` loses its equals signs,
    // and other text is quoted with inner quotes doubled.
    struct Case {
        // A rank that is fractional or negative falls back to 10. The rank 4294967296 is 2 to the
        // 32nd; only its low 32 bits are kept, which gives 0.
        const char* rule;
        // Two readable colors make a two-stop scale. If one is not text, the scale has three stops
        // and the places without a color become `Auto`. A bar limit that is not an object keeps
        // its default end. Threshold formulas keep their leading equals sign, while the formula of
        // an expression rule loses it.
        const char* expected;
    } cases[] = {
        {"{}", R"({"CellIs":{"a":"\"\"","b":null,"op":"Greater"}})"},
        {R"("x")", R"({"CellIs":{"a":"\"\"","b":null,"op":"Greater"}})"},
        {R"({"operator":"between","value":1,"value2":"=B1"})", R"({"CellIs":{"a":"1","b":"B1","op":"Between"}})"},
        {R"({"operator":"notBetween","value":"say \"hi\""})", R"({"CellIs":{"a":"\"say \"\"hi\"\"\"","b":null,"op":"NotBetween"}})"},
        {R"({"operator":"lessThanOrEqual","value":"==A1"})", R"({"CellIs":{"a":"A1","b":null,"op":"LessOrEqual"}})"},
        {R"({"type":"expression","formula":"==A1>2"})", R"({"Expression":{"formula":"A1>2"}})"},
        {R"({"type":"notContainsText","text":"ab"})", R"({"NotContainsText":{"text":"ab"}})"},
        {R"({"type":"top10","rank":5.5,"bottom":true})", R"({"Top10":{"bottom":true,"percent":false,"rank":10}})"},
        {R"({"type":"top10","rank":-3})", R"({"Top10":{"bottom":false,"percent":false,"rank":10}})"},
        {R"({"type":"top10","rank":4294967296})", R"({"Top10":{"bottom":false,"percent":false,"rank":0}})"},
        {R"({"type":"timePeriod"})", R"({"TimePeriod":{"period":"today"}})"},
        {R"({"type":"colorScale","colors":["#000000","#FFFFFF"]})",
         R"({"ColorScale":{"stops":[["Min",{"Rgb":0}],["Max",{"Rgb":16777215}]]}})"},
        {R"({"type":"colorScale","colors":["#000000",5]})",
         R"({"ColorScale":{"stops":[["Min",{"Rgb":0}],[{"Percentile":50.0},"Auto"],["Max","Auto"]]}})"},
        {R"({"type":"colorScale"})",
         R"({"ColorScale":{"stops":[["Min",{"Rgb":16279915}],[{"Percentile":50.0},{"Rgb":16771972}],["Max",{"Rgb":6536827}]]}})"},
        {R"({"type":"dataBar","min":{"type":"percentile","value":10},"max":"x"})",
         R"({"DataBar":{"color":{"Rgb":6524614},"gradient":true,"max":"Max","min":{"Percentile":10.0},"show_value":true}})"},
        {R"({"type":"iconSet","reverse":true})", R"({"IconSet":{"reverse":true,"set":"3TrafficLights1","show_value":true,"thresholds":[]}})"},
        {R"j({"type":"dataBar","min":{"type":"formula","value":"=$A$1*2"},"max":{"type":"formula","value":"MAX(Sheet1!$B$1:$B$9)"}})j",
         R"j({"DataBar":{"color":{"Rgb":6524614},"gradient":true,"max":{"Formula":"MAX(Sheet1!$B$1:$B$9)"},"min":{"Formula":"=$A$1*2"},"show_value":true}})j"},
    };
    for (const Case& c : cases) EXPECT_EQ(stored(c.rule), kg::Json::parse(c.expected)) << c.rule;

    // Argument words are matched exactly: the stored names `CellIs` and `Greater` are not accepted
    // as input. A style with a field of the wrong type refuses the whole rule instead of being
    // dropped.
    for (const char* bad : {R"({"type":"CellIs"})", R"({"operator":"Greater"})", R"({"style":{"font":{"size":"big"}}})"}) {
        EXPECT_FALSE(cf_rule_from_arg(kg::Json::parse(bad)).ok()) << bad;
    }
    EXPECT_EQ(cf_rule_from_arg(kg::Json::parse(R"({"type":"CellIs"})")).error().text(),
              "invalid parameters for `home.conditionalFormat`: unknown rule type `CellIs`");
}

// A bar's threshold is one figure for all its cells: a formula that would
// move from cell to cell is refused as entered, a reference wholly or partly
// relative alike; a rule that moves its formula with the cell is not.
TEST(ConditionalFormatRule, RelativeThresholdsRefused) {
    // The three are relative in different ways: `A1` in both parts, `$A1` in its row, and `A$1` in
    // the column of just one corner of a range. One such part is enough for a refusal.
    for (const char* formula : {"A1", "=$A1*2", "SUM(A$1:$B$3)"}) {
        const std::string rule = std::string(R"({"type":"dataBar","max":{"type":"formula","value":")") + formula + R"("}})";
        const auto parsed = cf_rule_from_arg(kg::Json::parse(rule));
        // Stops the test here if the rule was accepted, because the next check reads the error,
        // which exists only after a refusal.
        ASSERT_FALSE(parsed.ok()) << formula;
        EXPECT_EQ(parsed.error().text(),
                  "You cannot use relative references in Conditional Formatting criteria for color scales, data bars, and "
                  "icon sets.")
            << formula;
    }
    EXPECT_TRUE(cf_rule_from_arg(kg::Json::parse(R"({"type":"expression","formula":"A1>2"})")).ok());

    // The same refusal through the command, this time on `min`: the parse error has to stop it
    // before the sheet's rule list is touched.
    Engine engine = engine_with_new_book();
    const CmdResult r = run(engine, "home.conditionalFormat",
                            R"({"range":"A1:A5","rule":{"type":"dataBar","min":{"type":"formula","value":"B1"}}})");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(rules(engine).empty()) << "nothing added";
}

TEST(ConditionalFormatRule, PresetsAndStyles) {
    // Reads the style without checking that parsing succeeded, so it may be used only with rules
    // that are known to parse.
    const auto style_of = [](const char* rule) { return cf_rule_from_arg(kg::Json::parse(rule))->style; };
    Style light_red = default_style();
    light_red.font.color = Color::from_rgb(0x9C0006);
    light_red.fill = Fill{FillPattern::Solid, Color::from_rgb(0xFFC7CE), Color()};
    EXPECT_EQ(style_of("{}"), light_red);
    // `RedBorder` is not matched because of its capital and quietly gives the default light red
    // fill, not an error; the lower-case `redBorder` below gives the border.
    EXPECT_EQ(style_of(R"({"preset":"RedBorder"})"), light_red);
    Style border = default_style();
    border.borders.left = border.borders.right = border.borders.top = border.borders.bottom =
        BorderLine{BorderStyle::Thin, Color::from_rgb(0xC00000)};
    EXPECT_EQ(style_of(R"({"preset":"redBorder"})"), border);
    Style green = default_style();
    green.font.color = Color::from_rgb(0x006100);
    green.fill = Fill{FillPattern::Solid, Color::from_rgb(0xC6EFCE), Color()};
    EXPECT_EQ(style_of(R"({"preset":"greenFill"})"), green);
    EXPECT_EQ(style_of(R"({"preset":"greenFill","style":{"font":{"bold":true}}})").font.bold, true);
    // A given style replaces the preset altogether instead of being laid over it: the text is
    // bold, but the green fill is gone.
    EXPECT_EQ(style_of(R"({"preset":"greenFill","style":{"font":{"bold":true}}})").fill, Fill());
}

TEST(ConditionalFormatCommands, AddClearAndManage) {
    Engine engine = engine_with_new_book();
    // Without a rule the command returns null, asks the interface for its dialog and stores
    // nothing.
    EXPECT_EQ(*run(engine, "home.conditionalFormat"), kg::Json(nullptr));
    EXPECT_EQ(engine.ui_requests.back().text, "newFormattingRule");
    EXPECT_TRUE(rules(engine).empty());

    const char* adds[] = {R"({"range":"A1:C10,E1:E5","rule":{"type":"blanks"}})", R"({"range":"A1:C10","rule":{"type":"errors"}})",
                          R"({"range":"G1","rule":{"type":"unique"}})"};
    for (const char* args : adds) ASSERT_TRUE(run(engine, "home.conditionalFormat", args).ok());
    // Returns the number of rules now on the sheet, not the number just added.
    EXPECT_EQ(*run(engine, "home.conditionalFormat", R"({"range":"H1","rule":{"type":"duplicate"}})"), kg::Json({{"rules", 4}}));
    // Writes each rule as kind number, `@`, priority, in list order. The numbers are the enum's
    // values, so reordering the enum breaks these texts even when the commands behave the same.
    const auto kinds = [&] {
        std::string out;
        for (const CondFormat& cf : rules(engine)) {
            out += std::to_string(static_cast<int>(cf.rule.kind)) + "@" + std::to_string(cf.priority) + " ";
        }
        return out;
    };
    // The newest rule goes to the front with priority 1 and pushes the others down, so the list
    // runs opposite to the order of insertion.
    EXPECT_EQ(kinds(), "10@1 11@2 8@3 6@4 ");  // Duplicate, Unique, Errors, Blanks

    ASSERT_TRUE(run(engine, "home.manageRules", R"({"moveUp":0})").ok());
    EXPECT_EQ(kinds(), "10@1 11@2 8@3 6@4 ");
    // Several keys in one call are applied with the deletion first. Removing index 0 leaves 11, 8,
    // 6; moving the new index 0 down gives 8, 11, 6; and -1 matches no rule. Priorities are then
    // numbered from 1 again without a gap.
    ASSERT_TRUE(run(engine, "home.manageRules", R"({"delete":0,"moveDown":0,"moveUp":-1})").ok());
    EXPECT_EQ(kinds(), "8@1 11@2 6@3 ");
    const kg::Json listed = *run(engine, "home.manageRules");
    EXPECT_EQ(listed["rules"][2]["ranges"], kg::Json::parse(R"(["A1:C10","E1:E5"])"));

    // An area that is touched goes as a whole: naming A1 removes all of A1:C10 and does not cut a
    // hole in it. A rule left with no area is deleted. The rule on G1 is untouched and stays ahead
    // of Blanks.
    ASSERT_TRUE(run(engine, "home.clearRules", R"({"range":"A1"})").ok());
    ASSERT_EQ(rules(engine).size(), 2u);  // Errors went; Blanks keeps E1:E5
    EXPECT_EQ(rules(engine)[1].ranges, std::vector<RangeRef>{*parse_range_ref("E1:E5")});
    // `sheet` wins over `range`: Z9 carries no rule, yet every rule is cleared.
    ASSERT_TRUE(run(engine, "home.clearRules", R"({"sheet":true,"range":"Z9"})").ok());
    EXPECT_TRUE(rules(engine).empty());
    EXPECT_EQ(error_text(run(engine, "home.conditionalFormat", R"({"rule":{"operator":"gt"}})")),
              "invalid parameters for `home.conditionalFormat`: unknown operator `gt`");
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

TEST(CondFormatRoutines, RuleValueTextsAndDefaults) {
    struct Case {
        const char* typed;
        const char* formula;
    };
    // Text that reads as a number stays as typed, so `-1.5e3` is not rewritten as -1500. All
    // leading equals signs are dropped, and empty input becomes the formula for an empty text.
    const Case cases[] = {{"abc", "\"abc\""}, {"5", "5"}, {"=A1", "A1"}, {"==A1", "A1"}, {"say \"hi\"", "\"say \"\"hi\"\"\""},
                          {"-1.5e3", "-1.5e3"}, {"", "\"\""}};
    for (const Case& c : cases) EXPECT_EQ(cf_rule_formula_text(c.typed), c.formula) << c.typed;
    const auto scale = cf_default_color_scale();
    // These are the colors that a `colorScale` rule without `colors` stores for its lowest, middle
    // and highest stop.
    EXPECT_EQ(resolve_color(scale[0], default_theme()), (Rgb8{0xF8, 0x69, 0x6B}));
    EXPECT_EQ(resolve_color(scale[1], default_theme()), (Rgb8{0xFF, 0xEB, 0x84}));
    EXPECT_EQ(resolve_color(scale[2], default_theme()), (Rgb8{0x63, 0xBE, 0x7B}));
    EXPECT_EQ(cf_default_time_period(), "today");
    EXPECT_EQ(cf_default_icon_set(), "3TrafficLights1");
    EXPECT_EQ(cf_args_error("bad").text(), "invalid parameters for `home.conditionalFormat`: bad");
}

}  // namespace
}  // namespace kg::sheet
