// The view module's commands: frozen panes, display switches and the
// page-layout options of the print settings.
#include <gtest/gtest.h>

#include "components/engine/tests/command_test_support.h"
#include "components/engine/cmd/view/view_commands.h"

namespace kg::sheet {
namespace {

using cmdtest::error_text;
using cmdtest::run;

// Looks the sheet up again on each call, so a check sees what the latest command left. A reference
// kept across commands could point into a workbook the document has since replaced.
const Sheet& active(const Engine& engine) { return engine.active_document()->workbook->sheet(0); }

TEST(ViewCommands, ThemeColourTexts) {
    std::vector<std::uint32_t> read;
    // Three of the eight items are read. Repeated # signs and a plus sign are passed over, while a
    // text without hex digits, a JSON number and a value too large for 32 bits (1FFFFFFFF has nine
    // digits) give nothing.
    for (const kg::Json& item : kg::Json::parse(R"(["#1F4E79", "##ff0000", "+ABC", "xyz", 5, "", "#", "1FFFFFFFF"])")) {
        if (const auto c = parse_hex_colors(item)) read.push_back(*c);
    }
    EXPECT_EQ(read, (std::vector<std::uint32_t>{0x1F4E79, 0xFF0000, 0xABC}));
}

TEST(ViewCommands, FrozenPanes) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "selection.set", R"({"range": "B3"})").ok());
    // The result is [rows, columns] above and left of the cell: B3 has two rows above it and one
    // column to its left.
    EXPECT_EQ(*run(engine, "view.freezePanes"), kg::Json::parse(R"({"freeze": [2, 1]})"));
    // Without a cell the command is a toggle: panes are frozen now, so the same call releases
    // them.
    EXPECT_EQ(*run(engine, "view.freezePanes"), kg::Json::parse(R"({"freeze": null})"));
    // A1 has nothing above it or to its left, so there is nothing to freeze and the result is null
    // rather than [0, 0].
    EXPECT_EQ(*run(engine, "view.freezePanes", R"({"cell": "A1"})"), kg::Json::parse(R"({"freeze": null})"));
    EXPECT_EQ(*run(engine, "view.freezePanes", R"({"cell": "C2"})"), kg::Json::parse(R"({"freeze": [1, 2]})"));
    EXPECT_EQ(*run(engine, "view.freezeTopRow"), kg::Json::parse(R"({"freeze": [1, 0]})"));
    // Replaces the frozen top row instead of adding to it; a combination would read [1, 1].
    EXPECT_EQ(*run(engine, "view.freezeFirstColumn"), kg::Json::parse(R"({"freeze": [0, 1]})"));
    EXPECT_EQ(*run(engine, "view.unfreezePanes"), kg::Json::parse(R"({"freeze": null})"));
}

TEST(ViewCommands, Switches) {
    Engine engine = cmdtest::engine_with_new_book();
    // Without `on` the switch flips its present state, and a new sheet shows gridlines, so the
    // first call turns them off.
    EXPECT_EQ(*run(engine, "view.gridlines"), kg::Json::parse(R"({"on": false})"));
    // A text in place of a boolean is not refused; the gridlines, off after the call above, end up
    // on.
    EXPECT_EQ(*run(engine, "view.gridlines", R"({"on": "yes"})"), kg::Json::parse(R"({"on": true})"));
    EXPECT_EQ(*run(engine, "view.showZeros", R"({"on": false})"), kg::Json::parse(R"({"on": false})"));
    EXPECT_FALSE(active(engine).show_zeros);
    EXPECT_EQ(*run(engine, "pageLayout.printGridlines"), kg::Json::parse(R"({"on": true})"));
    EXPECT_TRUE(active(engine).print.gridlines);
    EXPECT_EQ(*run(engine, "pageLayout.printHeadings", R"({"on": true})"), kg::Json::parse(R"({"on": true})"));
    EXPECT_TRUE(active(engine).print.headings);
}

TEST(ViewCommands, PageLayoutOptions) {
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(run(engine, "pageLayout.orientation", R"({"orientation": "landscape"})").ok());
    EXPECT_EQ(active(engine).print.orientation, PageOrientation::Landscape);
    // The value is matched by exact case: `Landscape` is accepted without an error but sets
    // Portrait.
    ASSERT_TRUE(run(engine, "pageLayout.orientation", R"({"orientation": "Landscape"})").ok());
    EXPECT_EQ(active(engine).print.orientation, PageOrientation::Portrait);
    // The paper name is stored as given, spaces included, with no check against a list.
    ASSERT_TRUE(run(engine, "pageLayout.size", R"({"paper": " A6 "})").ok());
    EXPECT_EQ(active(engine).print.paper, " A6 ");

    // Single margins are applied over the preset: left becomes 2, and top 25 is held to 20. The
    // other four stay as the preset leaves them.
    ASSERT_TRUE(run(engine, "pageLayout.margins", R"({"preset": "wide", "left": 2, "top": 25})").ok());
    EXPECT_EQ(active(engine).print.margins, (PageMargins{2, 1, 20, 1, 0.5f, 0.5f}));

    ASSERT_TRUE(run(engine, "pageLayout.printTitles", R"({"rows": "1:2", "cols": "A:B"})").ok());
    // Each call sets both titles, so leaving out `cols` clears the columns set just before. Rows
    // 1:2 are kept as the zero-based, inclusive pair 0 and 1.
    ASSERT_TRUE(run(engine, "pageLayout.printTitles", R"({"rows": "1:2"})").ok());
    EXPECT_EQ(active(engine).print.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    EXPECT_FALSE(active(engine).print.title_cols);

    // A side not given means no limit, stored as 0. Fitting to pages leaves the scale alone, while
    // giving a scale, as further down, removes the fit.
    ASSERT_TRUE(run(engine, "pageLayout.scaleToFit", R"({"width": 1})").ok());
    EXPECT_EQ(active(engine).print.fit_to, (std::pair<std::uint16_t, std::uint16_t>{1, 0}));
    EXPECT_EQ(active(engine).print.scale, 100);
    ASSERT_TRUE(run(engine, "pageLayout.scaleToFit", R"({"scale": 55.7})").ok());
    EXPECT_EQ(active(engine).print.scale, 55);
    EXPECT_FALSE(active(engine).print.fit_to);

    ASSERT_TRUE(run(engine, "pageLayout.printArea", R"({"range": "B2:D9"})").ok());
    EXPECT_EQ(active(engine).print.print_area, parse_range_ref("B2:D9"));
    // The range is checked even when `clear` is set, so a bad one fails the whole command and the
    // print area stays.
    EXPECT_FALSE(error_text(run(engine, "pageLayout.printArea", R"({"clear": true, "range": "??"})")).empty());
    EXPECT_EQ(active(engine).print.print_area, parse_range_ref("B2:D9"));
    ASSERT_TRUE(run(engine, "pageLayout.printArea", R"({"clear": true})").ok());
    EXPECT_FALSE(active(engine).print.print_area);

    // A break goes before the cell's row and column. A1 has nothing before it, so the command
    // succeeds without adding any.
    ASSERT_TRUE(run(engine, "pageLayout.breaks", R"({"cell": "A1"})").ok());
    EXPECT_TRUE(active(engine).print.row_breaks.empty());
    ASSERT_TRUE(run(engine, "pageLayout.breaks", R"({"cell": "C5"})").ok());
    // Repeating C5 must not store its breaks twice. B2 is added last yet comes first in both
    // lists, so they are kept sorted: zero-based rows 1 and 4, columns 1 and 2.
    ASSERT_TRUE(run(engine, "pageLayout.breaks", R"({"cell": "C5"})").ok());
    ASSERT_TRUE(run(engine, "pageLayout.breaks", R"({"cell": "B2"})").ok());
    EXPECT_EQ(active(engine).print.row_breaks, (std::vector<std::uint32_t>{1, 4}));
    EXPECT_EQ(active(engine).print.col_breaks, (std::vector<std::uint32_t>{1, 2}));
    // Removal takes out only the breaks at the named cell, so row break 1 from B2 remains until
    // the reset.
    ASSERT_TRUE(run(engine, "pageLayout.breaks", R"({"cell": "C5", "remove": true})").ok());
    EXPECT_EQ(active(engine).print.row_breaks, (std::vector<std::uint32_t>{1}));
    ASSERT_TRUE(run(engine, "pageLayout.breaks", R"({"reset": true})").ok());
    EXPECT_TRUE(active(engine).print.col_breaks.empty());
    EXPECT_EQ(error_text(run(engine, "pageLayout.breaks", R"({"cell": "??"})")).empty(), false);
}

// Scale to Fit: the scale is held to 10 % ... 400 % (a fraction dropped),
// and it clears the pages to fit on; the pages wide and tall are whole
// counts up to 32767, anything else no limit (0).
TEST(ViewCommands, ScaleToFitAtTheEndsOfItsRanges) {
    using Fit = std::optional<std::pair<std::uint16_t, std::uint16_t>>;
    // The rows run in order on one engine and depend on it: the fit rows expect scale 400 because
    // the 1e300 row left it there. Among page counts, 32768 is held to 32767, -1 and 2.5 become 0,
    // and 3.0 counts as whole.
    const struct {
        const char* args;
        std::uint16_t scale;
        Fit fit;
    } cases[] = {
        {R"({"scale": 9.9})", 10, std::nullopt},
        {R"({"scale": 10})", 10, std::nullopt},
        {R"({"scale": -50})", 10, std::nullopt},
        {R"({"scale": 400})", 400, std::nullopt},
        {R"({"scale": 400.9})", 400, std::nullopt},
        {R"({"scale": 1e300})", 400, std::nullopt},
        {R"({"width": 1, "height": 32767})", 400, Fit{{1, 32767}}},
        {R"({"width": 32768, "height": 0})", 400, Fit{{32767, 0}}},
        {R"({"width": -1, "height": 2.5})", 400, Fit{{0, 0}}},
        {R"({"height": 3.0})", 400, Fit{{0, 3}}},
        {R"({"scale": 55})", 55, std::nullopt},
    };
    // Made once, outside the loop, so that each case starts from the settings the one before it
    // left.
    Engine engine = cmdtest::engine_with_new_book();
    for (const auto& c : cases) {
        ASSERT_TRUE(run(engine, "pageLayout.scaleToFit", c.args).ok()) << c.args;
        EXPECT_EQ(active(engine).print.scale, c.scale) << c.args;
        EXPECT_EQ(active(engine).print.fit_to, c.fit) << c.args;
    }
}

TEST(ViewCommands, HeaderAndFooter) {
    Engine engine = cmdtest::engine_with_new_book();
    auto result = run(engine, "pageLayout.headerFooter", R"({"footer": "&CConfidential", "differentFirst": true})");
    ASSERT_TRUE(result.ok()) << error_text(result);
    // Editing one section keeps the others: the centre text stays and the right section is added
    // after it under &R. The readable &[Page] is stored as the code &P.
    result = run(engine, "pageLayout.headerFooter", R"({"part": "footer", "section": "right", "text": "&[Page]"})");
    ASSERT_TRUE(result.ok()) << error_text(result);
    EXPECT_EQ((*result)["footer"], "&CConfidential&R&P");
    EXPECT_EQ((*result)["differentFirst"], true);
    // `part` is left out here and the text lands in the even header, so header is the default. The
    // spelling `centre` is accepted as well as `center`, and &[Pages] becomes &N.
    result = run(engine, "pageLayout.headerFooter", R"({"page": "even", "section": "centre", "text": "Page &[Page] of &[Pages]"})");
    EXPECT_EQ((*result)["evenHeader"], "&CPage &P of &N");
    // These names are matched by exact case, and the message repeats the value as it was given.
    EXPECT_EQ(error_text(run(engine, "pageLayout.headerFooter", R"({"part": "Header"})")),
              "invalid parameters for `pageLayout.headerFooter`: `part` must be header or footer, not `Header`");
    EXPECT_EQ(error_text(run(engine, "pageLayout.headerFooter", R"({"section": "middle"})")),
              "invalid parameters for `pageLayout.headerFooter`: `section` must be left, center or right, not `middle`");
    EXPECT_EQ(error_text(run(engine, "pageLayout.headerFooter", R"({"section": "left", "page": "last"})")),
              "invalid parameters for `pageLayout.headerFooter`: `page` must be odd, even or first, not `last`");
    // The odd-page header was never a target: the edits went to the footer and the even header,
    // and the refused calls stored nothing.
    EXPECT_EQ(active(engine).print.header, "");
}

}  // namespace
}  // namespace kg::sheet

namespace kg::sheet {
namespace {

TEST(ViewCommands, ZoomKeepsTheDocumentUnchanged) {
    Engine engine = cmdtest::engine_with_new_book();
    const struct {
        const char* args;
        int zoom;
    } cases[] = {{R"({"percent": 5})", 10}, {R"({"percent": 250.9})", 250}, {R"({"percent": 1000})", 400}};
    // The percentage loses its fraction and is held to 10 to 400, so 250.9 gives 250 and 1000
    // gives 400. The zoom is stored on the sheet, yet the document must not count as modified.
    for (const auto& c : cases) {
        EXPECT_EQ(*cmdtest::run(engine, "view.zoom", c.args), (kg::Json{{"zoom", c.zoom}})) << c.args;
        EXPECT_EQ(engine.active_document()->workbook->sheet(0).zoom, c.zoom);
        EXPECT_FALSE(engine.active_document()->modified());
    }
    EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "view.zoom")), "invalid parameters for `view.zoom`: missing `percent`");
    EXPECT_EQ(*cmdtest::run(engine, "view.zoom100"), (kg::Json{{"zoom", 100}}));
    // No selection was set here, so the one a new book starts with is used, and the zoom ends at
    // the upper limit.
    EXPECT_EQ(*cmdtest::run(engine, "view.zoomToSelection"), (kg::Json{{"zoom", 400}}));
}

TEST(ViewCommands, ThemePresetByName) {
    // Two names differ only in case so that `SLATE` fits both; the first in the list wins, giving
    // colour 2 and not 3. A shortened name or an empty one finds nothing.
    const ThemePreset presets[] = {{"Forge", {1}}, {"Slate", {2}}, {"slate", {3}}};
    struct Case { const char* name; std::optional<std::uint32_t> first_colour; };
    const Case cases[] = {{"Forge", 1}, {"fORGE", 1}, {"SLATE", 2}, {"Slat", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        const auto found = find_theme_preset(presets, c.name);
        EXPECT_EQ(found ? std::optional<std::uint32_t>(found->colors[0]) : std::nullopt, c.first_colour) << c.name;
    }
}

TEST(ViewCommands, ThemePresetsStartWithTheNewWorkbookTheme) {
    const auto presets = theme_presets();
    // An ASSERT rather than an EXPECT, because presets[0] and presets[6] are indexed below and a
    // shorter list would be read past its end.
    ASSERT_EQ(presets.size(), 7u);
    EXPECT_EQ(presets[0].name, "Forge");
    EXPECT_EQ(presets[0].colors, default_theme().colors);
    Engine engine = cmdtest::engine_with_new_book();
    ASSERT_TRUE(cmdtest::run(engine, "pageLayout.theme", R"({"name": "GRAPHITE"})").ok());
    // The name is found regardless of case, but the workbook keeps it as typed, while the colours
    // come from the last preset. Without a name the command goes back to Forge.
    EXPECT_EQ(engine.active_document()->workbook->theme.name, "GRAPHITE");
    EXPECT_EQ(engine.active_document()->workbook->theme.colors, presets[6].colors);
    ASSERT_TRUE(cmdtest::run(engine, "pageLayout.theme").ok());
    EXPECT_EQ(engine.active_document()->workbook->theme.name, "Forge");
}

TEST(ViewCommands, HeaderFooterHelpText) {
    Engine engine = cmdtest::engine_with_new_book();
    const auto listed = cmdtest::run(engine, "app.commands");
    ASSERT_TRUE(listed.ok());
    bool found = false;
    // The list may come as a bare array or under `commands`. The conditional yields a temporary,
    // which the range-based for keeps alive for the whole loop.
    for (const kg::Json& entry : listed->is_array() ? *listed : listed->value("commands", kg::Json::array())) {
        if (entry.value("id", "") != "pageLayout.headerFooter") continue;
        found = true;
        const std::string help = entry.value("params", entry.value("help", ""));
        EXPECT_TRUE(help.starts_with("{sheet?, header?: \"&C&P\"")) << help;
        EXPECT_TRUE(help.ends_with("firstFooter, evenHeader, evenFooter}")) << help;
    }
    // Without this flag a list lacking the command would pass, since none of the checks in the
    // loop would run.
    EXPECT_TRUE(found);
}

TEST(ViewCommands, FormulaBarAndThemes) {
    Engine engine = cmdtest::engine_with_new_book();
    EXPECT_EQ(*cmdtest::run(engine, "view.formulaBar"), (kg::Json{{"on", false}}));
    EXPECT_EQ(*cmdtest::run(engine, "view.formulaBar", R"({"on": true})"), (kg::Json{{"on", true}}));
    // A font given along with a preset name overrides that preset's font, while the colours still
    // come from the preset.
    ASSERT_TRUE(cmdtest::run(engine, "pageLayout.theme", R"({"name": "ocean", "majorFont": "Georgia"})").ok());
    // This reference is read only before the next theme command; the later checks go through the
    // engine again, as a command may put another workbook in place.
    const Theme& theme = engine.active_document()->workbook->theme;
    EXPECT_EQ(theme.name, "ocean");
    EXPECT_EQ(theme.colors[4], 0x1F78B4u);
    EXPECT_EQ(theme.major_font, "Georgia");
    // Twelve readable colours make a full set, which lets a name that is no preset be used. Short
    // texts are read as plain hex numbers, so `##c` gives 0xC.
    const std::string twelve = R"(["#010203","2","3","4","5","6","7","8","9","a","b","##c"])";
    ASSERT_TRUE(cmdtest::run(engine, "pageLayout.theme", R"({"name": "Mine", "colors": )" + twelve + "}").ok());
    EXPECT_EQ(engine.active_document()->workbook->theme.colors[0], 0x010203u);
    EXPECT_EQ(engine.active_document()->workbook->theme.colors[11], 0xCu);
    // One colour is not a full set, so the name has to be a preset. `Mine` is refused even though
    // the workbook's present theme bears that name.
    EXPECT_EQ(cmdtest::error_text(cmdtest::run(engine, "pageLayout.theme", R"({"name": "Mine", "colors": ["1"]})")),
              "invalid parameters for `pageLayout.theme`: unknown theme `Mine`");
}

}  // namespace
}  // namespace kg::sheet
