/*
 * Checks the settings file from text to use: the reader's refusals, the expansion of bindings into
 * path segments, the policy of each surface, and the matching of written paths against bindings.
 * parse_settings_registry does both reading and building, so its tests share one entry point and
 * differ in the stage whose error they expect. Small files are spliced together by file_with,
 * while one test pins the shipped text.
 */
#include <string>

#include <gtest/gtest.h>

#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/ui-model/settings/settings_registry.h"

namespace kg::addin {
namespace {

// A small file around one setting, with `setting` spliced in.
std::string file_with(const std::string& setting, const std::string& surfaces = R"({"ui": {"onViolation": "block"}})") {
    // The text is joined without any check, so a case can splice in malformed content. The set
    // numberFormats has two entries, which is why a binding to it yields two paths.
    return R"({"version": 2, "surfaces": )" + surfaces +
           R"(, "bindingSets": {"numberFormats": ["a.x", "b.y"]}, "settings": [)" + setting + "]}";
}

// The closing brace is left off so that a case can append more members; each use has to add the
// brace itself.
const char* kPlain = R"({"id": "t.size", "label": "T", "group": "G", "type": "integer")";

TEST(SettingsFile, ShippedTextBuildsTheRegistry) {
    // Pins the length in bytes, so an edit to the shipped text that adds or drops a character
    // needs this number changed, and perhaps the counts below.
    EXPECT_EQ(embedded_settings_text().size(), 14569u);
    auto r = parse_settings_registry(embedded_settings_text());
    // Fatal, because the lines below dereference r, which holds no registry after an error.
    ASSERT_TRUE(r) << r.error().message;
    EXPECT_EQ(r->version, 2u);
    EXPECT_EQ(r->settings.size(), 35u);
    EXPECT_EQ(r->bindings.size(), 34u);
    ASSERT_EQ(r->surfaces.size(), 4u);
    // The two arrays are read in step by index, so names and policies must stay in the same order.
    const char* names[] = {"load", "mcp", "template", "ui"};
    const ViolationPolicy policies[] = {ViolationPolicy::Repair, ViolationPolicy::Adjust, ViolationPolicy::Adjust,
                                        ViolationPolicy::Block};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(r->surfaces[i].first, names[i]);
        EXPECT_EQ(r->surfaces[i].second, policies[i]);
    }
    // number.prefix resolves to one path per entry of the set.
    std::size_t prefix_bindings = 0;
    // The increment sits behind &&, so it runs only for number.prefix. Each of its bindings is
    // counted, but only the first has its segments compared.
    for (const ResolvedBinding& b : r->bindings)
        if (r->settings[b.setting].id == "number.prefix" && prefix_bindings++ == 0) {
            EXPECT_EQ(b.segments, (std::vector<std::string>{"axes", "*", "labels", "numberFormat", "customFormat",
                                                             "prefix"}));
        }
    EXPECT_EQ(prefix_bindings, 5u);
    // Looks the setting up by position, so adding or moving a setting ahead of it in the shipped
    // text shifts this index.
    const SettingDef& position = r->settings[18];
    EXPECT_EQ(position.id, "legend.position");
    ASSERT_EQ(position.aliases.size(), 4u);
    EXPECT_EQ(position.aliases[0], (std::pair<std::string, std::string>{"top", "topCenter"}));
    EXPECT_EQ(position.aliases[3], (std::pair<std::string, std::string>{"right", "rightTop"}));
    EXPECT_TRUE(surface_blocks(*r, "ui"));
    EXPECT_FALSE(surface_blocks(*r, "mcp"));
    // A surface the registry doesn't know is treated as not blocking, without an error.
    EXPECT_FALSE(surface_blocks(*r, "nowhere"));
}

TEST(SettingsFile, ReaderAcceptsAndRefuses) {
    struct Case {
        std::string text;
        const char* error;  // nullptr: accepted; else a part of the message
    } cases[] = {
        {file_with(std::string(kPlain) + R"(, "surfacePolicy": {"ui": "x"}, "mcp": [1, {"a": []}]})"), nullptr},
        {file_with(std::string(kPlain) + R"(, "options": null})"), nullptr},
        {file_with(std::string(kPlain) + R"(, "aliases": null})"), "`aliases` must be an object"},
        {file_with(R"({"id": "t", "label": "T", "type": "integer"})"), "missing key `group`"},
        {file_with(R"({"id": "t", "label": "T", "group": "G", "type": "Integer"})"), "unknown type \"Integer\""},
        {file_with(std::string(kPlain) + R"(, "maxLength": 7.0})"), "`maxLength` must be an integer"},
        {file_with(std::string(kPlain) + R"(, "maxLength": -1})"), "`maxLength` must be an integer"},
        {file_with(std::string(kPlain) + R"(, "min": 8.5})"), nullptr},
        {file_with(std::string(kPlain) + R"(, "templatable": null})"), "`templatable` must be true or false"},
        {file_with(std::string(kPlain) + R"(, "label": "again"})"), "key `label` is given twice"},
        {file_with(std::string(kPlain) + R"(, "since": 4294967296})"), "`since` must be an integer"},
        {file_with(std::string(kPlain) + R"(, "bindings": [{"shape": "row"}]})"), "unknown shape"},
        {R"({"version": 2, "surfaces": {}, "settings": []})", nullptr},
        {R"({"version": 2, "surfaces": {}})", "missing key `settings`"},
        {R"({"version": 2, "surfaces": {}, "settings": []} x)", "syntax error"},
        {"{\"version\": 2,\n  \"surfaces\": {},\n  \"settings\": [1]}", "at line 3"},
    };
    for (const Case& c : cases) {
        auto r = parse_settings_registry(c.text);
        if (!c.error) {
            // The message is read only on failure, since a successful result has no error to ask
            // for.
            EXPECT_TRUE(r) << c.text << ": " << (r ? "" : r.error().message);
        } else {
            ASSERT_FALSE(r) << c.text;
            EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
            // rfind with position 0 can match only at the start, so this tests for a prefix.
            EXPECT_EQ(r.error().message.rfind("settings.json: ", 0), 0u) << r.error().message;
        }
    }
}

TEST(SettingsFile, AliasesKeepTheOrderOfTheText) {
    auto r = parse_settings_registry(
        file_with(R"({"id": "e", "label": "E", "group": "G", "type": "enum", "aliases": {"z": "a", "b": "c", "z": "d"}})"));
    ASSERT_TRUE(r) << r.error().message;
    const auto& aliases = r->settings[0].aliases;
    // The repeated key "z" is kept as a pair of its own, so three entries remain; a map would
    // merge them and lose the order.
    ASSERT_EQ(aliases.size(), 3u);
    EXPECT_EQ(aliases[0].first, "z");
    EXPECT_EQ(aliases[1].first, "b");
    EXPECT_EQ(aliases[2].second, "d");
}

TEST(SettingsRegistryBuild, BindingsAndSurfaces) {
    // A null path and set count as missing. Set names are case-sensitive, and an unknown one
    // yields no bindings rather than an error. When both set and path are given the set wins, so
    // numberFormats gives 2 bindings, one for a.x and one for b.y.
    struct Case {
        std::string text;
        const char* error;
        // Compared only for accepted files; rows that expect an error leave it at 0.
        std::size_t bindings;
    } cases[] = {
        {file_with(std::string(kPlain) + R"(, "bindings": [{}]})"), "t.size: a binding needs a path or a set", 0},
        {file_with(std::string(kPlain) + R"(, "bindings": [{"path": null, "set": null}]})"),
         "t.size: a binding needs a path or a set", 0},
        {file_with(std::string(kPlain) + R"(, "bindings": [{"set": "NumberFormats", "suffix": "p"}]})"), nullptr, 0},
        {file_with(std::string(kPlain) + R"(, "bindings": [{"set": "numberFormats", "path": "ignored"}]})"), nullptr,
         2},
        {file_with(kPlain + std::string("}"), R"({"ui": {"onViolation": "warn"}})"), "surface ui: unknown onViolation warn", 0},
        {file_with(kPlain + std::string("}"), R"({"ui": {"onViolation": "Block"}})"), "unknown onViolation Block", 0},
        // A faulty binding is reported before a faulty surface.
        {file_with(std::string(kPlain) + R"(, "bindings": [{}]})", R"({"ui": {"onViolation": "warn"}})"),
         "a binding needs a path or a set", 0},
    };
    for (const Case& c : cases) {
        auto r = parse_settings_registry(c.text);
        if (!c.error) {
            ASSERT_TRUE(r) << c.text;
            EXPECT_EQ(r->bindings.size(), c.bindings) << c.text;
        } else {
            ASSERT_FALSE(r) << c.text;
            EXPECT_NE(r.error().message.find(c.error), std::string::npos) << r.error().message;
        }
    }
    auto set_binding = parse_settings_registry(
        file_with(std::string(kPlain) + R"(, "bindings": [{"set": "numberFormats", "suffix": "p.q"}]})"));
    ASSERT_TRUE(set_binding);
    // The second set entry b.y is joined with the suffix p.q, and both are split at the dots into
    // four segments.
    EXPECT_EQ(set_binding->bindings[1].segments, (std::vector<std::string>{"b", "y", "p", "q"}));
}

TEST(SettingsBindingMatch, WritePathsAgainstBindings) {
    // Builds a binding from a dotted path. The segments are copied into strings, so the binding
    // doesn't depend on the views the split returns.
    const auto binding = [](const char* path) {
        ResolvedBinding b;
        for (std::string_view s : chart::split_document_path(path)) b.segments.emplace_back(s);
        return b;
    };
    // Returns a copy of the governed value, because v ends with the lambda and a pointer into it
    // would dangle. No match becomes nullopt.
    const auto match = [](const ResolvedBinding& b, const char* path, const char* value) -> std::optional<Json> {
        const Json v = Json::parse(value);
        const Json* governed = match_binding(b, chart::split_document_path(path), v);
        return governed ? std::optional<Json>(*governed) : std::nullopt;
    };
    const ResolvedBinding ticks = binding("axes.*.tickMarks.visible");
    EXPECT_EQ(match(ticks, "axes.x.tickMarks.visible", "true"), Json(true));
    // When the write stops above the binding, the remaining segments are followed down into the
    // written value.
    EXPECT_EQ(match(ticks, "axes.x.tickMarks", R"({"visible": 1})"), Json(1));
    EXPECT_EQ(match(ticks, "axes.x.tickMarks", R"({"other": 1})"), std::nullopt);
    // A write below the bound path is not governed by it.
    EXPECT_EQ(match(ticks, "axes.x.tickMarks.visible.extra", "true"), std::nullopt);
    // A wildcard still left when the write path ends isn't expanded over the members of the value,
    // so nothing matches.
    EXPECT_EQ(match(ticks, "axes", R"({"x": {"tickMarks": {"visible": true}}})"), std::nullopt);
    EXPECT_EQ(match(ticks, "axes.*.tickMarks.visible", "true"), Json(true));
    const ResolvedBinding colors = binding("legend.colors.*");
    // The wildcard takes any segment of the path, even -1 or x; it doesn't ask for a valid index.
    for (const char* path : {"legend.colors.1", "legend.colors.-1", "legend.colors.x"})
        EXPECT_EQ(match(colors, path, R"("#fff")"), Json("#fff")) << path;
    EXPECT_EQ(match(colors, "legend.colors", R"(["#fff"])"), std::nullopt);
    const ResolvedBinding font = binding("legend.text.fontFamily");
    EXPECT_EQ(match(font, "legend", R"({"text": {"fontFamily": "Arial"}})"), Json("Arial"));
    // A numeric segment indexes into a written array: a.1 picks 7 from [0, 7], while a.2 lies past
    // the end and matches nothing.
    EXPECT_EQ(match(binding("a.1"), "a", R"([0, 7])"), Json(7));
    EXPECT_EQ(match(binding("a.2"), "a", R"([0, 7])"), std::nullopt);
}

}  // namespace
}  // namespace kg::addin
