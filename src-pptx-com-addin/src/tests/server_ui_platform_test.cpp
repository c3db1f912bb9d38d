// The add-in's UI platform services: what they read of the system's
// settings and how they decide the modifier keys.

#include <gtest/gtest.h>

#include "platform/window/windows.h"
#include "platform/registry/registry.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/fake_text_measurer.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/server/office_theme.h"
#include "src-pptx-com-addin/src/server/ui_services.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin {
namespace {

namespace window = platform::window;

// The resets on both sides of a test keep the colours, metrics and pressed keys it sets in the
// process-wide window system from reaching the next one. The comma expression in the member's
// initialiser installs the platform before it is read back; both happen at construction, ahead of
// the reset in SetUp.
class UiPlatformServices : public ::testing::Test {
protected:
    void SetUp() override { window::ResetWindowSystem(); }
    void TearDown() override { window::ResetWindowSystem(); }
    // The process keeps the first platform installed: the add-in's.
    overlay::Platform& services = (install_addin_platform(), *overlay::installed_platform());
};

// System colours come in as BGR and must leave as RGB: 0x123456 becomes 0x563412 and 0x00FFFF
// becomes 0xFFFF00. Black, white and pure green read the same in both orders, so the two highlight
// colours are what prove the swap. A setting that cannot be read counts as off.
TEST_F(UiPlatformServices, HighContrastColoursOnlyWhileHighContrastIsOn) {
    window::SetSysColor(window::COLOR_WINDOW, 0x000000);
    window::SetSysColor(window::COLOR_WINDOWTEXT, 0xFFFFFF);
    window::SetSysColor(window::COLOR_HIGHLIGHT, 0x00FFFF);      // yellow as BGR
    window::SetSysColor(window::COLOR_HIGHLIGHTTEXT, 0x123456);
    window::SetSysColor(window::COLOR_GRAYTEXT, 0x00FF00);
    EXPECT_FALSE(services.high_contrast_colors());  // off: none, though the colours read
    window::SetHighContrast(std::nullopt);          // the call fails
    EXPECT_FALSE(services.high_contrast_colors());
    window::SetHighContrast(true);
    const auto colours = services.high_contrast_colors();
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->window, 0x000000u);
    EXPECT_EQ(colours->window_text, 0xFFFFFFu);
    EXPECT_EQ(colours->highlight, 0xFFFF00u);
    EXPECT_EQ(colours->highlight_text, 0x563412u);
    EXPECT_EQ(colours->gray_text, 0x00FF00u);
}

// Each axis is raised to 1 by itself: metrics 0 and 1 give {1, 1}. The unequal 2 and 9 come back
// untouched and in x, y order, so a mix-up of the axes would show.
TEST_F(UiPlatformServices, DragThresholdIsAtLeastOnePixel) {
    EXPECT_EQ(services.drag_threshold(), (std::pair<std::int32_t, std::int32_t>{4, 4}));
    window::SetSystemMetric(window::SM_CXDRAG, 0);
    window::SetSystemMetric(window::SM_CYDRAG, 1);
    EXPECT_EQ(services.drag_threshold(), (std::pair<std::int32_t, std::int32_t>{1, 1}));
    window::SetSystemMetric(window::SM_CXDRAG, 2);
    window::SetSystemMetric(window::SM_CYDRAG, 9);
    EXPECT_EQ(services.drag_threshold(), (std::pair<std::int32_t, std::int32_t>{2, 9}));
}

TEST_F(UiPlatformServices, FixedAnswers) {
    window::SetDoubleClickTime(640);
    EXPECT_EQ(services.double_click_ms(), 640.0);
    EXPECT_EQ(services.font_sources().families.front(), "Segoe UI");
    // Without a Windows folder the usual C:\Windows is taken. A folder that ends in a backslash,
    // as below, must not get a second one before "Fonts".
    EXPECT_EQ(ui_font_files_in(std::nullopt),
              (std::vector<std::string>{"C:\\Windows\\Fonts\\segoeui.ttf", "C:\\Windows\\Fonts\\segoeuib.ttf"}));
    EXPECT_EQ(ui_font_files_in("D:\\Win\\").front(), "D:\\Win\\Fonts\\segoeui.ttf");
}

// The fields stand in the order Ctrl, Shift, Alt. Ctrl and Alt down give {true, false, true}; with
// Alt released and Shift pressed, the Ctrl still held gives {true, true, false}.
TEST_F(UiPlatformServices, ModifierKeysPackedAsTheUiLayerReadsThem) {
    EXPECT_EQ(services.modifier_keys(), overlay::ModifierKeys{});
    window::InjectKey(0x11, true);  // Ctrl
    window::InjectKey(0x12, true);  // Alt
    EXPECT_EQ(services.modifier_keys(), (overlay::ModifierKeys{true, false, true}));
    window::InjectKey(0x12, false);
    window::InjectKey(0x10, true);  // Shift
    EXPECT_EQ(services.modifier_keys(), (overlay::ModifierKeys{true, true, false}));
}

// The menus' kept layout is handed out again only for the exact document
// (600 and 600.0 are equal under ==, not to the engine's readers) measured
// as before: another measurer lays the chart out anew.
TEST_F(UiPlatformServices, TheMenusLayoutIsKeptForTheExactDocumentAndItsMeasuring) {
    // The measuring set further down is process-wide and its lambda refers to the local measurer,
    // so it has to be cleared however the test ends, a failed ASSERT included.
    struct MeasuringReset {
        ~MeasuringReset() { set_drawing_measuring(nullptr); }
    } reset;
    ASSERT_NE(&services, nullptr);
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["canvas"] = Json{{"width", 600}, {"height", 400}};
    Json as_float = doc;
    as_float["canvas"]["width"] = 600.0;
    // The premise of the checks below: a cache that compared documents with == would take these
    // two for the same one.
    ASSERT_EQ(doc, as_float);
    const auto first = menu::cached_chart_layout(doc);
    ASSERT_TRUE(first);
    // A copy is passed, so the hit must come from the document's content and not from its address.
    EXPECT_EQ(menu::cached_chart_layout(Json(doc)).get(), first.get());
    const auto floated = menu::cached_chart_layout(as_float);
    EXPECT_NE(floated.get(), first.get());
    // The other direction: after the 600.0 document was laid out, the one with the integer 600
    // must not be given that layout.
    EXPECT_NE(menu::cached_chart_layout(doc).get(), floated.get());

    chart::text::FakeTextMeasurer wide;
    wide.advance_em = 2.0;  // far wider than any estimate
    set_drawing_measuring([&] { return DrawingMeasuring{.measurements = nullptr, .measurer = &wide, .take_font_substitutions = {}}; });
    const auto measured = menu::cached_chart_layout(doc);
    ASSERT_TRUE(measured);
    // The document was laid out before, so recorded requests show that the change of measurer
    // alone forced a new layout; the changed plot width below shows that its measurements were
    // used.
    EXPECT_FALSE(wide.requests.empty());
    EXPECT_NE(measured->plot_frame().width, first->plot_frame().width);
}

// A probe holds, in order: down in the message state, down physically, the key of a queued
// key-down if there is one, when that was posted, and the time of the message being handled. A key
// held physically counts as down unless its own key-down is queued with a later time than the
// message: 120 against 100 is too late, 100 against 100 is not. In the wrap case -5 is 0xFFFFFFFB
// unsigned, so 5 lies ten ticks after it although an unsigned comparison would put it before.
TEST(UiPlatformModifiers, AKeyDownPhysicallyButNotYetInTheMessageState) {
    constexpr std::uint32_t ctrl = 0x11;
    struct Case {
        const char* name;
        ModifierProbe probe;
        bool down;
    } cases[] = {
        {"down in the message state", {true, false, std::nullopt, 0, 0}, true},
        {"up physically", {false, false, std::nullopt, 0, 0}, false},
        {"no key-down queued", {false, true, std::nullopt, 0, 0}, true},
        {"another key's key-down queued", {false, true, 0x41, 100, 50}, true},
        {"its key-down posted after the message", {false, true, ctrl, 120, 100}, false},
        {"its key-down posted with the message", {false, true, ctrl, 100, 100}, true},
        {"its key-down posted before the message", {false, true, ctrl, 90, 100}, true},
        // The 32-bit message times wrap around.
        {"posted after the message, across the wrap", {false, true, ctrl, 5, -5}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(modifier_counts_as_down(ctrl, c.probe), c.down) << c.name;
}

TEST(OfficeTheme, CommonValueFirstThenTheFirstIdentityWithADword) {
    using platform::Hive;
    using platform::RegistryValue;
    const std::string common = "Software\\Microsoft\\Office\\16.0\\Common";
    const std::string ids = common + "\\Roaming\\Identities\\";
    const std::string settings = "\\Settings\\1186\\{00000000-0000-0000-0000-000000000000}";
    platform::MemoryRegistry reg;
    EXPECT_EQ(read_office_ui_theme(reg), std::nullopt);
    // Two identities: the first in enumeration order with a DWORD decides; a
    // text "Data" is passed over.
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "a-id" + settings, "Data", RegistryValue::text("4")));
    // Two identities hold a DWORD, so the answer 5 tells the first in order from the last one or
    // the largest value.
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "b-id" + settings, "Data", RegistryValue::dword(5)));
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, ids + "c-id" + settings, "Data", RegistryValue::dword(6)));
    EXPECT_EQ(read_office_ui_theme(reg), 5u);
    // "UI Theme" under the Common key wins whatever the identities hold.
    ASSERT_TRUE(reg.write_value(Hive::CurrentUser, common, "UI Theme", RegistryValue::dword(3)));
    EXPECT_EQ(read_office_ui_theme(reg), 3u);
    // Value names match whatever their case, as in the Windows registry, and a missing value is
    // told apart from a stored 0.
    EXPECT_EQ(read_hkcu_dword(reg, common, "ui theme"), 3u);
    EXPECT_EQ(read_hkcu_dword(reg, common, "Missing"), std::nullopt);
}

TEST_F(UiPlatformServices, OfficeThemeReadFromTheMachinesRegistry) {
    // This registry is shared by the whole process: it is cleared first so that a theme left by
    // another test cannot answer, and again at the end so that this one's does not linger.
    platform::machine_memory_registry().clear();
    EXPECT_EQ(overlay::platform_office_ui_theme(), std::nullopt);
    ASSERT_TRUE(platform::machine_memory_registry().write_value(platform::Hive::CurrentUser,
                                                                "Software\\Microsoft\\Office\\16.0\\Common",
                                                                "UI Theme", platform::RegistryValue::dword(4)));
    EXPECT_EQ(services.office_ui_theme(), 4u);
    platform::machine_memory_registry().clear();
}

}  // namespace
}  // namespace kg::addin
