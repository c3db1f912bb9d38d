/*
 * Checks which faces count as missing, where a missing face leads, and how substitutions, registry
 * values and new cloud fonts are handled. The measurers run on small synthetic fonts, an in-memory
 * registry and a clock moved by hand, so widths and waiting times are exact. Expected widths are
 * the glyph advances times 517/512. Taking the substitutions empties the list, so the order of the
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/test_files.h"
#include "src-pptx-com-addin/text/tests/fixture_fonts.h"
#include "src-pptx-com-addin/text/font_substitutes.h"

namespace kg::addin::text {
namespace {

using testing::FixtureMeasurer;
using testing::style;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Goes through measure_text_core, which has no fallback; measure_text would hide the missing face
// behind Calibri.
TEST(FaceCheck, SimulatedFacesCountAsMissing) {
    FixtureMeasurer m;
    const struct {
        const char* family;
        bool bold, italic;
        const char* missing;  // empty: present
    } cases[] = {
        {"KgTest Sans", false, false, ""},
        {"KgTest Sans", true, false, "KgTest Sans bold"},
        {"KgTest Sans", false, true, "KgTest Sans italic"},
        {"KgTest Sans", true, true, "KgTest Sans bold italic"},
        {"calibri", true, false, ""},
        {"Segoe UI", true, false, "Segoe UI"},  // no such family: the family as given
    };
    // The lower-case "calibri" row shows that the family is found in any letter case, and that a
    // bold face with a file of its own is not a simulated one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.family) + (c.bold ? " b" : "") + (c.italic ? " i" : ""));
        const auto size = m->measure_text_core("ab", style(c.family, 10, c.bold, c.italic));
        if (*c.missing) {
            EXPECT_EQ(size.error(), MeasureError::font_missing(c.missing));
        } else {
            EXPECT_TRUE(size);
        }
    }
}

TEST(FamilyFallback, MissingFaceGoesToTheSubstituteThenCalibri) {
    {  // No table: a regular-only family asked bold is measured in Calibri bold (a 7, b 7.5).
        FixtureMeasurer m;
        const auto size = m->measure_text("ab", style("KgTest Sans", 10, true));
        ASSERT_TRUE(size);
        // 7 + 7.5 = 14.5, times 517/512. Calibri regular would give 12.5 before scaling, so the
        // bold flag did carry over.
        EXPECT_DOUBLE_EQ(size->width, 14.6416015625);
        EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"KgTest Sans bold", "Calibri"}}));
    }
    {  // The table's substitute comes first, recorded as the registry spells it.
        // The spaces and the ", 0" must be gone before the family is looked up.
        FixtureMeasurer m(testing::kAllFixtureFonts, {{"Segoe UI", " KgTest Sans , 0"}});
        const auto size = m->measure_text("ab", style("segoe ui", 10));
        ASSERT_TRUE(size);
        // 5 + 5.5 = 10.5, times 517/512, so the text was measured in KgTest Sans and not in
        // Calibri.
        EXPECT_DOUBLE_EQ(size->width, 10.6025390625);
        // The missing face is listed in the letter case of the request, not of the registry.
        EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"segoe ui", "KgTest Sans"}}));
    }
    {  // A substitute that fails too passes on to Calibri (a 6, b 6.5).
        FixtureMeasurer m(testing::kAllFixtureFonts, {{"Segoe UI", "Nowhere Sans"}});
        // 12.5 times 517/512. The failed substitute leaves no trace in the list; only the family
        // that answered is recorded.
        EXPECT_DOUBLE_EQ(m->measure_text("ab", style("Segoe UI", 10))->width, 12.6220703125);
        EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"Segoe UI", "Calibri"}}));
    }
}

TEST(FamilyFallback, CalibriMissingAnswersTheFirstMissingFace) {
    FixtureMeasurer m({"KgTestSans-Regular.ttf"});
    // Calibri is the family asked for here, so the last resort is skipped as already tried.
    EXPECT_EQ(m->measure_text("ab", style("Calibri", 10)).error(), MeasureError::font_missing("Calibri"));
    // Calibri is tried in vain, yet the error still names the face first asked for.
    EXPECT_EQ(m->measure_text("ab", style("KgTest Sans", 10, true)).error(),
              MeasureError::font_missing("KgTest Sans bold"));
    EXPECT_EQ(m->measure_wrapped("ab", style("Segoe UI", 10), 50).error(), MeasureError::font_missing("Segoe UI"));
    // A pair is recorded only once a candidate has answered, so failed requests add none.
    EXPECT_TRUE(m->take_font_substitutions().empty());
}

TEST(FamilyFallback, WrappedMeasuringFallsBackLikeMeasuring) {
    FixtureMeasurer m;
    // The whole text is 12.5 + 3.5 + 12.5 = 28.5 wide and must break at the space, while one "ab"
    // fits into 13.
    const auto wrapped = m->measure_wrapped("ab ab", style("Segoe UI", 10), 13);  // Calibri: "ab" is 12.5
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->line_texts, (std::vector<std::string>{"ab", "ab"}));
    EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"Segoe UI", "Calibri"}}));
}

TEST(FamilyFallback, SubstitutionsAreListedOnceUntilTaken) {
    FixtureMeasurer m;
    (void)m->measure_text("ab", style("Segoe UI", 10));
    (void)m->measure_text("x", style("Segoe UI", 12));
    (void)m->measure_text("x", style("Tahoma", 12));
    // Two requests for Segoe UI, at different sizes, give one entry because the pair is the same;
    // the order is that of first use.
    EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"Segoe UI", "Calibri"}, {"Tahoma", "Calibri"}}));
    EXPECT_TRUE(m->take_font_substitutions().empty());
    (void)m->measure_text("ab", style("Segoe UI", 10));  // from the cache, recorded again
    EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"Segoe UI", "Calibri"}}));
}

TEST(HasFont, ItselfOrARegistrySubstituteNeverCalibri) {
    FixtureMeasurer none;  // no table: every missing family answers false
    EXPECT_TRUE(none->has_font(style("KGTEST SANS", 10)));
    EXPECT_FALSE(none->has_font(style("Segoe UI", 10)));
    // Calibri bold is loaded and measure_text would use it, but has_font does not count the last
    // resort.
    EXPECT_FALSE(none->has_font(style("KgTest Sans", 10, true)));
    // Size 0 is refused before the face is looked up, so the error is not a missing font.
    EXPECT_TRUE(none->has_font(style("KgTest Sans", 0)));  // a Failed answers true

    FixtureMeasurer table(testing::kAllFixtureFonts, {{"Segoe UI", "KgTest Sans"}, {"Tahoma", "Nowhere"}});
    EXPECT_TRUE(table->has_font(style("segoe ui", 10)));
    // Tahoma has a table entry, but the family it names is missing as well.
    EXPECT_FALSE(table->has_font(style("Tahoma", 10)));
    // Asking has_font records nothing, even when the substitute gave the answer.
    EXPECT_TRUE(table->take_font_substitutions().empty());
}

TEST(FontSubstitutes, ReadsTextValuesUpToTheirFirstComma) {
    platform::MemoryRegistry reg;
    const auto key = platform::text::kFontSubstitutesKey;
    const auto hklm = platform::Hive::LocalMachine;
    using platform::RegistryType;
    using platform::RegistryValue;
    (void)reg.write_value(hklm, key, "Arial Baltic,186", RegistryValue::text("Arial,186"));
    (void)reg.write_value(hklm, key, "  Helv ", RegistryValue::text(" MS Sans Serif ", RegistryType::ExpandString));
    // Only the first string of a multi-string value is used, so "ignored" must not show up in the
    // table.
    RegistryValue multi;
    multi.type = RegistryType::MultiString;
    multi.strings = {"Tahoma", "ignored"};
    (void)reg.write_value(hklm, key, "MS Shell Dlg", multi);
    (void)reg.write_value(hklm, key, "Number", RegistryValue::dword(5));      // not text
    (void)reg.write_value(hklm, key, ",186", RegistryValue::text("Arial"));   // empty key
    (void)reg.write_value(hklm, key, "Empty", RegistryValue::text(" ,0"));    // empty substitute
    (void)reg.write_value(hklm, key, "Locked", RegistryValue::text("Arial"));
    reg.deny_read(hklm, key, "Locked");                                       // unreadable
    (void)reg.write_value(hklm, key, "helv,0", RegistryValue::text("Arial"));  // a later key replaces

    const FontSubstitutes table = read_font_substitutes(&reg);
    // "  Helv " and "helv,0" both reduce to "helv", and the one read later wins with Arial. The
    // values for Number, ",186", Empty and Locked leave no entry.
    EXPECT_EQ(table, (FontSubstitutes{{"arial baltic", "Arial"}, {"helv", "Arial"}, {"ms shell dlg", "Tahoma"}}));
    // A missing registry and one without the key both give an empty table and no error.
    EXPECT_TRUE(read_font_substitutes(nullptr).empty());
    platform::MemoryRegistry empty;
    EXPECT_TRUE(read_font_substitutes(&empty).empty());
}

TEST(CloudFonts, NewFontBecomesMeasurableTwoSecondsAfterTheLastCheck) {
    const kg::test_files::TempFolder folder("kg-cloud-fonts");
    std::filesystem::create_directories(folder / "sub");
    // The upper-case extension also shows that the folder is searched without regard to letter
    // case.
    std::ofstream(folder / "broken.TTF") << "not a font";  // counted as found, never added

    FixtureMeasurer m({"Calibri-Regular.ttf"}, {}, folder);
    EXPECT_EQ(m->cloud_font_count(), 0u);
    const auto kg = style("KgTest Sans", 10);
    // More than 2 s after creation, so the missing face below sets off a look; the next wait is
    // counted from here.
    m.clock.advance_ms(2500);
    EXPECT_TRUE(m->measure_text("ab", kg));  // the broken file rebuilt the core in vain; Calibri stands in
    EXPECT_EQ(m->take_font_substitutions(), (Pairs{{"KgTest Sans", "Calibri"}}));
    // Placed in a subfolder, so it is found only if the walk goes below the top folder.
    std::filesystem::copy_file(testing::font_file("KgTestSans-Regular.ttf"), folder / "sub" / "kgtest.ttf");
    m.clock.advance_ms(1999);  // 1.999 s since the last check: no look
    EXPECT_FALSE(m->has_font(kg));
    // Exactly 2000 ms since the last look, which is enough: only a shorter time is turned away.
    m.clock.advance_ms(1);
    EXPECT_TRUE(m->has_font(kg));
    // Two files are found now, but the count holds only the readable one.
    EXPECT_EQ(m->cloud_font_count(), 1u);
    // 10.5 times 517/512 is KgTest Sans itself; the Calibri used before would give 12.6220703125.
    EXPECT_DOUBLE_EQ(m->measure_text("ab", kg)->width, 10.6025390625);
    EXPECT_TRUE(m->take_font_substitutions().empty());
}

// Drawings kept from before are measured anew once the version grows.
TEST(CloudFonts, FontsVersionCountsTheCoresReplaced) {
    const kg::test_files::TempFolder folder("kg-cloud-version");
    FixtureMeasurer m({"Calibri-Regular.ttf"}, {}, folder);
    m.clock.advance_ms(2500);
    // The folder is empty, so no core is built. The look still counts as a check, which is why the
    // clock must move another 2 s below.
    EXPECT_FALSE(m->refresh_cloud_fonts());  // nothing new
    EXPECT_EQ(m->fonts_version(), 0u);
    std::filesystem::copy_file(testing::font_file("KgTestSans-Regular.ttf"), folder / "kgtest.ttf");
    m.clock.advance_ms(2000);
    EXPECT_TRUE(m->refresh_cloud_fonts());
    // One replacement raises the version by one; the look that found nothing did not count.
    EXPECT_EQ(m->fonts_version(), 1u);
}

}  // namespace
}  // namespace kg::addin::text
