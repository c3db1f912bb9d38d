/*
 * Runs tables of JSON inputs through the settings checks and compares the outcome, the exact
 * message and the value handed back. Single values go to check_setting_value, document writes to
 * settings_violations_for_write and converted_write, and the parts of a number format to
 * check_number_settings. Expected values are written as JSON text and parsed in the loops, while
 * expected messages are plain text. The settings come from load_settings_registry(), so the
 * labels, limits and choices in the tables have to agree with that registry.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/ui-model/settings/number_settings.h"
#include "src-pptx-com-addin/ui-model/settings/setting_checks.h"

namespace kg::addin {
namespace {

// Finds a setting by a linear search on its id. The reference points into the registry, which
// therefore has to outlive the call. An unknown id falls back to the first setting, so the
// registry must hold at least one.
const SettingDef& setting(std::string_view id) {
    for (const SettingDef& s : load_settings_registry().settings)
        if (s.id == id) return s;
    // ADD_FAILURE records the failure and lets the caller run on. GoogleTest's fatal assertions
    // need a function returning void, so they can't be used in one that returns a reference.
    ADD_FAILURE() << "no setting " << id;
    return load_settings_registry().settings.front();
}

using Outcome = SettingCheck::Outcome;

// One value checked on its own, without a document path or a surface. Rows are filled by position,
// so the order of the fields matters.
struct ValueCase {
    const char* setting;
    const char* value;  // JSON
    Outcome outcome;
    const char* result;  // JSON of the value handed back (Accepted, Adjusted) or the message (Rejected)
    // Message expected with an Accepted or Adjusted value. Accepted rows leave it empty, which
    // demands that the check says nothing.
    const char* note = "";
};

TEST(SettingValueCheck, ByTypeWithMessages) {
    // Reading another form is Accepted silently: "0x10" gives 16 and "top" gives "topCenter".
    // Changing the amount is Adjusted: 12.5 rounds to 13, 60 clamps to 48. Text length counts
    // UTF-16 units: seven letters and an emoji make 7 + 2 = 9, so the cut at 8 splits the emoji's
    // pair and the lone half comes back as U+FFFD. Outer blanks are trimmed from a font but kept
    // in a prefix. Choices are case-sensitive, so "Top" is refused, whereas "Transparent" is
    // lowered.
    const ValueCase cases[] = {
        {"title.size", "60", Outcome::Adjusted, "48", "Title size: 60 adjusted to 48 (allowed 8\u201348)."},
        {"title.size", "12.5", Outcome::Adjusted, "13", "Title size: 12.5 adjusted to 13 (allowed 8\u201348)."},
        {"title.size", R"(" 12 ")", Outcome::Accepted, "12"},
        {"title.size", "12.0", Outcome::Accepted, "12"},
        {"title.size", R"("0x10")", Outcome::Accepted, "16"},
        {"title.size", R"("1e1")", Outcome::Accepted, "10"},
        {"title.size", R"("12px")", Outcome::Rejected, "Title size: must be a number."},
        {"title.size", R"("Infinity")", Outcome::Rejected, "Title size: must be a number."},
        {"title.size", R"("")", Outcome::Rejected, "Title size: must be a number."},
        {"title.size", R"("12\ufeff")", Outcome::Rejected, "Title size: must be a number."},
        {"title.size", R"("+-12")", Outcome::Rejected, "Title size: must be a number."},
        {"title.size", R"(".")", Outcome::Rejected, "Title size: must be a number."},
        {"title.size", "true", Outcome::Rejected, "Title size: must be a number."},
        {"number.decimals", "-0.4", Outcome::Adjusted, "0", "Decimals: -0.4 adjusted to 0 (allowed 0\u201310)."},
        {"font.family", R"("  Arial  ")", Outcome::Accepted, R"("Arial")"},
        {"font.family", R"("   ")", Outcome::Rejected, "Font: cannot be empty."},
        {"font.family", "3", Outcome::Rejected, "Font: must be text."},
        {"number.prefix", R"("")", Outcome::Accepted, R"("")"},
        {"number.prefix", R"(" $ ")", Outcome::Accepted, R"(" $ ")"},
        {"number.prefix", R"("abcdefghij")", Outcome::Adjusted, R"("abcdefgh")",
         "Number prefix: shortened to 8 characters."},
        {"number.prefix", R"("abcdefg😀")", Outcome::Adjusted, R"("abcdefg\ufffd")",
         "Number prefix: shortened to 8 characters."},
        {"chart.background", R"("Transparent")", Outcome::Accepted, R"("transparent")"},
        {"chart.background", R"("ff0000")", Outcome::Accepted, R"("#ff0000")"},
        {"chart.background", R"("#FF00")", Outcome::Rejected,
         "Background: must be a six-digit hex color or transparent."},
        {"legend.position", R"("top")", Outcome::Accepted, R"("topCenter")"},
        {"legend.position", R"("free")", Outcome::Accepted, R"("free")"},
        {"legend.position", R"("Top")", Outcome::Rejected,
         "Legend position: \"Top\" is not allowed. Use topLeft, topCenter, topRight, bottomLeft, bottomCenter, "
         "bottomRight, leftTop, leftCenter, leftBottom, rightTop, rightCenter, rightBottom, free, top, bottom, "
         "left, right."},
        {"legend.position", "1", Outcome::Rejected, "Legend position: must be one of the listed values."},
        {"legend.visible", R"("true")", Outcome::Rejected, "Legend shown: must be true or false."},
        {"palette", "[]", Outcome::Rejected, "Color palette: needs at least 1 color."},
        {"palette", R"(["red"])", Outcome::Rejected, "Color palette: \"red\" is not a six-digit hex color."},
        {"palette", R"([" abcdef ", "spreadsheet", "#ABCDEF"])", Outcome::Accepted,
         R"(["#abcdef", "spreadsheet", "#ABCDEF"])"},
        {"palette", R"(["#000000", 1.5])", Outcome::Rejected, "Color palette: \"1.5\" is not a six-digit hex color."},
        {"palette", R"({})", Outcome::Rejected, "Color palette: must be a list of colors."},
    };
    for (const ValueCase& c : cases) {
        const SettingCheck r = check_setting_value(setting(c.setting), Json::parse(c.value), false);
        EXPECT_EQ(r.outcome, c.outcome) << c.setting << " " << c.value << ": " << r.text;
        // For a refused value the result column holds the message, and r.value is not compared.
        if (c.outcome == Outcome::Rejected) {
            EXPECT_EQ(r.text, c.result) << c.setting << " " << c.value;
        } else {
            // The result column is parsed as JSON here, so an expected text needs its own quotes
            // inside the raw literal.
            EXPECT_TRUE(strict_equal(r.value, Json::parse(c.result))) << c.setting << " " << c.value << " -> " << r.value;
            EXPECT_EQ(r.text, c.note) << c.setting << " " << c.value;
        }
    }
    // One color over the limit of 12. The entries are all equal, so the size of 12 below also
    // shows that duplicates are kept.
    Json thirteen = Json::array();
    for (int i = 0; i < 13; ++i) thirteen.push_back("#000000");
    const SettingCheck many = check_setting_value(setting("palette"), thirteen, false);
    EXPECT_EQ(many.outcome, Outcome::Adjusted);
    EXPECT_EQ(many.text, "Color palette: only the first 12 colors are used.");
    // Dropping surplus colors counts as the same kind of violation as clamping a number, as with
    // title.size at the end of the next test.
    EXPECT_EQ(many.kind, ViolationKind::OutOfRange);
    EXPECT_EQ(many.value.size(), 12u);
}

// One write to a document path, with the messages the given surface should report. An empty list
// means the write passes without a violation.
struct WriteCase {
    const char* path;
    const char* value;
    const char* chart_type;  // nullptr: none
    SettingsSurface surface;
    std::vector<std::string> messages;
};

TEST(SettingsWriteCheck, ViolationsPerSurface) {
    // An adjustable value such as 60 is reported on Ui but not on Mcp, Template or Load, while
    // "big", which can't be read as a number, is reported on Mcp and Load too. Writing an object
    // checks the governed members inside it, and an array of data label flags is checked by
    // element. A whole legend.colors list passes, though a single entry is checked. Gridlines are
    // skipped for "pie" but checked for an empty chart type. One path can break two settings, as
    // axes.x.tickMarks.visible does.
    const WriteCase cases[] = {
        {"title.fontSize", "60", nullptr, SettingsSurface::Ui, {"Title size: 60 adjusted to 48 (allowed 8\u201348)."}},
        {"title.fontSize", "60", nullptr, SettingsSurface::Mcp, {}},
        {"title.fontSize", "60", nullptr, SettingsSurface::Template, {}},
        {"title.fontSize", "60", nullptr, SettingsSurface::Load, {}},
        {"title.fontSize", R"("big")", nullptr, SettingsSurface::Mcp, {"Title size: must be a number."}},
        {"title.fontSize", R"("big")", nullptr, SettingsSurface::Load, {"Title size: must be a number."}},
        {"title", R"({"fontSize": 60, "text": "x"})", nullptr, SettingsSurface::Ui,
         {"Title size: 60 adjusted to 48 (allowed 8\u201348)."}},
        {"legend.colors.3", R"("FF0000")", nullptr, SettingsSurface::Ui, {}},
        {"legend.colors.3", R"("")", nullptr, SettingsSurface::Ui, {"Color palette: \"\" is not a six-digit hex color."}},
        {"legend.colors", R"(["nope"])", nullptr, SettingsSurface::Ui, {}},
        {"annotations.dataLabels.visible", R"([true, "yes"])", nullptr, SettingsSurface::Ui,
         {"Data labels: must be true or false."}},
        {"annotations.dataLabels.visible", "[true, false]", nullptr, SettingsSurface::Ui, {}},
        {"axes.y.gridlines.visible", R"("no")", "pie", SettingsSurface::Ui, {}},
        {"axes.y.gridlines.visible", R"("no")", "clusteredBar", SettingsSurface::Ui, {"Gridlines: must be true or false."}},
        {"axes.y.gridlines.visible", R"("no")", "", SettingsSurface::Ui, {"Gridlines: must be true or false."}},
        {"axes.x.tickMarks.visible", "0", nullptr, SettingsSurface::Ui,
         {"Range axis tick marks: must be true or false.", "Category axis tick marks: must be true or false."}},
        {"legend", R"({"visible": 1, "position": "middle"})", nullptr, SettingsSurface::Ui,
         {"Legend shown: must be true or false.",
          "Legend position: \"middle\" is not allowed. Use topLeft, topCenter, topRight, bottomLeft, bottomCenter, "
          "bottomRight, leftTop, leftCenter, leftBottom, rightTop, rightCenter, rightBottom, free, top, bottom, left, "
          "right."}},
        {"axes.left.labels.numberFormat.customFormat.decimalPlaces", "11", nullptr, SettingsSurface::Ui,
         {"Decimals: 11 adjusted to 10 (allowed 0\u201310)."}},
        {"annotations.totals.numberFormat", R"({"customFormat": {"prefix": "abcdefghij"}})", nullptr,
         SettingsSurface::Ui, {"Number prefix: shortened to 8 characters."}},
        {"legend.frame.fill", R"("#ffffff")", nullptr, SettingsSurface::Ui, {}},
    };
    for (const WriteCase& c : cases) {
        const DocumentWrite write{c.path, Json::parse(c.value)};
        // nullptr becomes an empty optional, whereas "" becomes a present but empty chart type;
        // the table covers both.
        const auto chart_type = c.chart_type ? std::optional<std::string_view>(c.chart_type) : std::nullopt;
        const auto violations = settings_violations_for_write(write, chart_type, c.surface);
        std::vector<std::string> messages;
        for (const SettingViolation& v : violations) {
            messages.push_back(v.message);
            // The violation carries the path that was written, not the deeper one of the faulty
            // member: fontSize 60 inside a write to "title" is reported at "title".
            EXPECT_EQ(v.path, c.path);
        }
        // Comparing vectors fixes the order as well as the texts, so the range axis message has to
        // come before the category axis one.
        EXPECT_EQ(messages, c.messages) << c.path << " " << c.value << " on " << surface_name(c.surface);
    }
    // The table compares only messages and paths, so the setting id and the kind are checked on
    // this one write.
    const auto title = settings_violations_for_write({"title.fontSize", 60}, std::nullopt, SettingsSurface::Ui);
    // Fatal on purpose: title[0] below would read past the end of an empty result.
    ASSERT_EQ(title.size(), 1u);
    EXPECT_EQ(title[0].setting_id, "title.size");
    EXPECT_EQ(title[0].kind, ViolationKind::OutOfRange);
}

// The conversion a write gets before it is checked: what a setting reads
// in another form is stored in its own; what it clamps, shortens or refuses
// is left for the check. Inside a written object only the governed members
// change.
TEST(SettingsWriteCheck, WritesConvertedAsTheSettingsReadThem) {
    // Rounding is part of the conversion, clamping is not: 12.5 becomes 13 and -0.4 becomes 0, but
    // 60 stays 60. A text that would need clamping isn't even turned into a number, so "60" stays
    // a text. In the title object "0x10" becomes 16 while the blanks in text survive. A single
    // legend color is normalized, but a whole legend.colors list is left as written.
    const struct {
        const char* path;
        const char* value;
        const char* chart_type;
        const char* want;
    } cases[] = {
        {"title.fontSize", "12.5", nullptr, "13"},
        {"title.fontSize", R"(" 12 ")", nullptr, "12"},
        {"title.fontSize", "60", nullptr, "60"},
        {"title.fontSize", R"("60")", nullptr, R"("60")"},
        {"title.fontSize", R"("12px")", nullptr, R"("12px")"},
        {"axes.left.labels.numberFormat.customFormat.decimalPlaces", "-0.4", nullptr, "0"},
        {"title", R"({"fontSize": "0x10", "text": " x "})", nullptr, R"({"fontSize": 16, "text": " x "})"},
        {"legend", R"({"position": "top", "visible": true})", nullptr, R"({"position": "topCenter", "visible": true})"},
        {"legend.colors.1", R"(" abcdef ")", nullptr, R"("#abcdef")"},
        {"legend.colors", R"([" abcdef "])", nullptr, R"([" abcdef "])"},
        {"annotations.totals.numberFormat.customFormat.prefix", R"(" $ ")", nullptr, R"(" $ ")"},
        {"annotations.totals.numberFormat.customFormat.prefix", R"("abcdefghij")", nullptr, R"("abcdefghij")"},
        {"axes.y.gridlines.visible", R"("no")", "pie", R"("no")"},
    };
    for (const auto& c : cases) {
        const auto chart_type = c.chart_type ? std::optional<std::string_view>(c.chart_type) : std::nullopt;
        const DocumentWrite got = converted_write({c.path, Json::parse(c.value)}, chart_type);
        EXPECT_EQ(got.path, c.path);
        // The value is compared as JSON, so the text "60" and the number 60 count as different
        // results.
        EXPECT_TRUE(strict_equal(got.value, Json::parse(c.want))) << c.path << " " << c.value << ": " << got.value.dump();
    }
}

// Checks prefix, suffix and decimals handed over directly instead of through a document write. The
// limits and messages match those of the single value check.
TEST(SettingsNumberSettings, LengthLimitAndParts) {
    EXPECT_EQ(number_format_max_length(), 29u);
    // Named variables are needed because the check takes pointers, and a pointer can't be taken to
    // a temporary.
    const Json ten = "abcdefghij", eleven = 11, two_float = 2.0, two_text = "2", number = 5, spaces = "   ";
    const Json null_value = nullptr;
    // Takes prefix, suffix and decimals in that order, with nullptr for a part that isn't given.
    // Each violation is flattened to its setting id, a blank and its message, so one comparison
    // covers both.
    const auto messages = [](const Json* p, const Json* s, const Json* d, SettingsSurface surface) {
        std::vector<std::string> out;
        for (const SettingViolation& v : check_number_settings(p, s, d, surface)) {
            // No document path is involved here, so the violation names the setting id as its
            // path.
            EXPECT_EQ(v.setting_id, v.path);
            out.push_back(v.setting_id + " " + v.message);
        }
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(messages(&ten, nullptr, nullptr, SettingsSurface::Ui),
              V{"number.prefix Number prefix: shortened to 8 characters."});
    // The same overlong prefix that Ui reports raises nothing on Mcp, in line with the surface
    // rows above.
    EXPECT_EQ(messages(&ten, nullptr, nullptr, SettingsSurface::Mcp), V{});
    EXPECT_EQ(messages(nullptr, nullptr, &eleven, SettingsSurface::Ui),
              V{"number.decimals Decimals: 11 adjusted to 10 (allowed 0\u201310)."});
    // A whole number written as 2.0 or as the text "2" is read as 2, so neither counts as a
    // violation.
    EXPECT_EQ(messages(nullptr, nullptr, &two_float, SettingsSurface::Ui), V{});
    EXPECT_EQ(messages(nullptr, nullptr, &two_text, SettingsSurface::Ui), V{});
    EXPECT_EQ(messages(nullptr, &number, nullptr, SettingsSurface::Ui), V{"number.postfix Number suffix: must be text."});
    // A JSON null is accepted like a part that isn't given, unlike the number 5, which is refused
    // as a suffix.
    EXPECT_EQ(messages(&null_value, &null_value, nullptr, SettingsSurface::Ui), V{});
    // A prefix of blanks alone is valid, though the same text is refused as a font name.
    EXPECT_EQ(messages(&spaces, nullptr, nullptr, SettingsSurface::Ui), V{});
}

}  // namespace
}  // namespace kg::addin
