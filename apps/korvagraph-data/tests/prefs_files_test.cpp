/*
 * Feeds small JSON texts to the readers of the UI state and the preferences, and compares the
 * serializers' output with exact text. A value of a lenient field that cannot be used becomes a
 * default or the nearest bound, while a fault elsewhere refuses the whole text. The later tests
 * send records out and back in, so a change to a key, its place or its spelling must be made on
 * both the reading and the writing side.
 */
#include <gtest/gtest.h>

#include "apps/korvagraph-data/prefs/prefs_files.h"

namespace kg::data {

using sheet::ui::UiLanguage;

// The scale is rounded to a whole number (150.5 gives 151) and held within 75 to 200, and a string
// or null gives 100. A language matches without regard to case or region, and an unknown one gives
// English. The last row is the array form, where position stands for the key: tenth is the
// language, eleventh the scale.
TEST(PrefsFiles, LenientFieldsOfTheUiState) {
    struct Case {
        const char* text;
        std::uint16_t scale;
        UiLanguage language;
    };
    const Case cases[] = {
        {R"({"interfaceScale": 150.4})", 150, UiLanguage::En},
        {R"({"interfaceScale": 150.5})", 151, UiLanguage::En},
        {R"({"interfaceScale": 40})", 75, UiLanguage::En},
        {R"({"interfaceScale": 1000})", 200, UiLanguage::En},
        {R"({"interfaceScale": "150"})", 100, UiLanguage::En},
        {R"({"interfaceScale": null})", 100, UiLanguage::En},
        {R"({"language": "pt-BR"})", 100, UiLanguage::Pt},
        {R"({"language": "PT_pt"})", 100, UiLanguage::Pt},
        {R"({"language": "xx"})", 100, UiLanguage::En},
        {R"({"language": 7})", 100, UiLanguage::En},
        {R"([false, false, "Data", false, false, true, true, true, [], "de", 120])", 120, UiLanguage::De},
    };
    for (const Case& c : cases) {
        auto state = ui_state_from_json_text(c.text);
        // Fatal on purpose, since the next checks read through the result.
        ASSERT_TRUE(state.ok()) << c.text;
        EXPECT_EQ(state->interfaceScale, c.scale) << c.text;
        EXPECT_EQ(state->language, c.language) << c.text;
    }
    // An array may stop early: three items are enough to reach the ribbon tab.
    EXPECT_EQ(ui_state_from_json_text(R"([false, false, "Data"])")->ribbonTab, "Data");
    EXPECT_EQ(*ui_state_from_json_text("{}"), sheet::ui::default_ui_state());
    // An unknown key is passed over with its nested value, and the known key after it still
    // counts.
    EXPECT_TRUE(ui_state_from_json_text(R"({"future": {"x": [1]}, "dark": true})")->dark);
}

TEST(PrefsFiles, AFileIsRejectedWholeForAnyStrictFault) {
    // Duplicate keys are refused even inside an unknown object, and "[1]" fails because the array
    // form wants a boolean first.
    for (const char* text : {"", R"({"dark": "yes", "language": "de"})", R"({"dark": true,})", R"({} {})",
                             R"({"recent": ["a", 1]})", R"({"dark": true, "dark": false})", R"({"x": {"y": 1, "y": 2}})",
                             "[1]", R"("text")", R"({"ribbonTab": null})"})
        EXPECT_FALSE(ui_state_from_json_text(text).ok()) << text;
    // Font size is strict about its type, unlike the interface scale: the string "11" refuses the
    // file.
    for (const char* text : {R"({"sheetsInNewWorkbook": -1})", R"({"sheetsInNewWorkbook": 2.5})",
                             R"({"userDictionary": "word"})", R"({"defaultFontSize": "11"})"})
        EXPECT_FALSE(prefs_from_json_text(text).ok()) << text;
    // The brackets balance, 200 each way, so the refusal cannot come from a text cut short.
    std::string deep(200, '[');
    deep += std::string(200, ']');
    EXPECT_FALSE(ui_state_from_json_text(deep).ok());
}

// A recent list far longer than the window keeps reads as its first 20
// entries, each once, so the file written back stays within what the next
// start reads.
TEST(PrefsFiles, ALongRecentListIsCutToWhatTheWindowKeeps) {
    std::string text = R"({"recent": [)";
    // Indexes 3, 28, 53 and so on repeat "0". The first 20 different entries are therefore 0, 1, 2
    // and 4 to 20, which takes 21 items of the input.
    for (int i = 0; i < 120000; ++i) text += (i ? ",\"" : "\"") + std::to_string(i % 25 == 3 ? 0 : i) + "\"";
    text += "]}";
    // Keeps the input under the byte limit, so the test exercises the cut of the list and not a
    // refusal for size.
    ASSERT_LT(text.size(), kPrefsMaxBytes);
    auto state = ui_state_from_json_text(text);
    ASSERT_TRUE(state.ok());
    ASSERT_EQ(state->recent.size(), sheet::ui::kMaxRecentFiles);
    EXPECT_EQ(state->recent[0], "0");
    EXPECT_EQ(state->recent[3], "4");  // the repeated "0" at 3 counted once
    EXPECT_LT(ui_state_serialize(*state).size(), kPrefsMaxBytes);
}

TEST(PrefsFiles, RecordsAreWrittenInKeyOrderAndReadBack) {
    sheet::Prefs prefs = sheet::default_edit_options();
    // The quote inside the second word makes the writer escape it and the reader undo that.
    prefs.userDictionary = {"Korvagraph", "q\"uote"};
    const std::string text = prefs_serialize(prefs);
    EXPECT_EQ(text,
              "{\n  \"enterDirection\": \"down\",\n  \"autocomplete\": true,\n  \"userName\": \"Spreadsheet editor User\",\n"
              "  \"defaultFont\": \"Calibri\",\n  \"defaultFontSize\": 11.0,\n  \"sheetsInNewWorkbook\": 1,\n"
              "  \"r1c1\": false,\n  \"userDictionary\": [\n    \"Korvagraph\",\n    \"q\\\"uote\"\n  ],\n"
              "  \"formulaBar\": true\n}");
    auto back = prefs_from_json_text(text);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back->userDictionary, prefs.userDictionary);
    // A size no float holds reads as the default, so the file it is written
    // to reads again at the next start.
    EXPECT_EQ(prefs_from_json_text(R"({"defaultFontSize": 1e300})")->defaultFontSize, 11.0f);
    // 10.5 has an exact binary form, so the float prints without stray digits.
    prefs.defaultFontSize = 10.5f;
    EXPECT_NE(prefs_serialize(prefs).find("\"defaultFontSize\": 10.5,"), std::string::npos);

    sheet::ui::UiState state = sheet::ui::default_ui_state();
    state.language = UiLanguage::Sr;
    state.recent = {"/a/b.xlsx"};
    const std::string ui = ui_state_serialize(state);
    EXPECT_NE(ui.find("\"recent\": [\n    \"/a/b.xlsx\"\n  ],\n  \"language\": \"sr\",\n  \"interfaceScale\": 100\n}"),
              std::string::npos)
        << ui;
    EXPECT_EQ(*ui_state_from_json_text(ui), state);
}

}  // namespace kg::data
