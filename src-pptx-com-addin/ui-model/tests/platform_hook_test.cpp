// The host platform hook: the fallbacks of a process without a host, one
// installation for the life of the process, and what routes through it.
// The installation stays, so the fallback cases skip in a process where a
// case of the installed suite ran first, and the installed platform draws,
// lays out and measures as the fallback does, for the other suites that
// share the process.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "src-pptx-com-addin/engine/build/build_layout.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/default_documents.h"
#include "src-pptx-com-addin/engine/text/default_oracle.h"
#include "src-pptx-com-addin/plan/text_fit.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::overlay {
namespace {

// The result points into the drawing passed in, so that drawing must outlive it. It is null when
// no element has the id.
const chart::DrawElement* platform_test_element(const chart::ChartDrawing& d, std::string_view id) {
    for (const chart::DrawElement& e : d.elements)
        if (e.id == id) return &e;
    return nullptr;
}

TEST(HostPlatformFallback, AccessorsGiveTheirBuiltInValues) {
    if (installed_platform()) GTEST_SKIP() << "a platform is installed in this process";
    const double first = platform_now_ms();
    EXPECT_GE(first, 0.0);
    EXPECT_LT(first, 60'000.0);  // the clock starts at its first reading
    // Later readings may equal the first but must not go back.
    EXPECT_GE(platform_now_ms(), first);
    EXPECT_EQ(platform_double_click_ms(), 500.0);
    EXPECT_EQ(platform_drag_threshold(), (std::pair<std::int32_t, std::int32_t>{4, 4}));
    EXPECT_EQ(platform_modifier_keys(), ModifierKeys{});
    EXPECT_FALSE(platform_high_contrast_colors());
    const std::array<bool, 9> flags = {true, false, false, true, false, false, true, false, true};
    EXPECT_EQ(platform_pointer_modifiers(), flags);
    const FontSources fonts = platform_font_sources();
    EXPECT_EQ(fonts.families, std::vector<std::string>{"sans-serif"});
    EXPECT_TRUE(fonts.files.empty());
    // The gesture rules carry the same drag threshold and double-click time that the separate
    // accessors gave above: 4 and 500.
    const GestureRules rules = platform_gesture_rules();
    EXPECT_EQ(rules.threshold_x, 4);
    EXPECT_EQ(rules.double_press_ms, 500);
    ::testing::internal::CaptureStderr();
    // The fallback writes to standard error and ends the text with a newline, which the captured
    // output must include.
    platform_log_warning("the chart could not be drawn");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "the chart could not be drawn\n");
}

TEST(HostPlatformFallback, DrawingsHaveTheirTitlesFittedAndLayoutsTheRecordedWidths) {
    if (installed_platform()) GTEST_SKIP() << "a platform is installed in this process";
    Json doc = *chart::default_document_for_type("stackedBar");
    doc["title"]["visible"] = true;
    doc["title"]["text"] = "Revenue";
    // This drawing is built from recorded widths with no measurer, so its title box has not been
    // fitted; it is the baseline for the fitted one.
    const auto plain = chart::build_chart_without_measurer(doc, chart::text::load_oracle_measurements());
    const auto fitted = drawing_from_document_value(doc);
    ASSERT_TRUE(plain.ok());
    ASSERT_TRUE(fitted.ok());
    const chart::DrawElement* before = platform_test_element(plain.value(), "title");
    const chart::DrawElement* after = platform_test_element(fitted.value(), "title");
    ASSERT_TRUE(before && after);
    // The box takes the width the stand-in measurer draws "Revenue" at.
    ASSERT_TRUE(before->text);
    plan::EstimateTextMeasurer estimate;
    const chart::TextStyle& t = *before->text;
    // The expected width is measured with the title's own font, size, weight and slant, with Arial
    // at 12 where the style names none. Measuring in another style would give a width that the box
    // need not have.
    const auto width = estimate.measure("Revenue", {t.font_family.value_or("Arial"), t.font_size.value_or(12),
                                                     std::uint8_t(t.bold), std::uint8_t(t.italic)});
    ASSERT_TRUE(width.ok());
    EXPECT_DOUBLE_EQ(after->width, width.value());
    // Without this check the test would also pass if fitting changed nothing.
    EXPECT_NE(after->width, before->width);
    // Everything else is the engine's drawing as it stands.
    ASSERT_EQ(plain.value().elements.size(), fitted.value().elements.size());
    EXPECT_EQ(platform_test_element(fitted.value(), "plotArea")->width,
              platform_test_element(plain.value(), "plotArea")->width);

    const auto layout = layout_chart_for_overlay(doc);
    ASSERT_TRUE(layout);
    // An empty document yields no layout rather than a default one.
    EXPECT_FALSE(layout_chart_for_overlay(Json::object()));
    EXPECT_FALSE(size_key_layout_measured(*layout));  // a bar chart shows no size key
    // The spacing layout is the settled layout's bands; a layout whose
    // paddings never settled has none.
    const auto spacing = spacing_layout_measured(*layout);
    ASSERT_TRUE(spacing);
    EXPECT_TRUE(spacing->bands.top == layout->paddings.bands.top);
    EXPECT_TRUE(spacing->plot == layout->plot_frame());
    EXPECT_FALSE(spacing_layout_measured(chart::ChartLayout{}));
    EXPECT_GT(text_width_measured("Revenue", 16, "Arial"), 0);
}

// The measurements load on first use and live as long as the process, so the platform can hand out
// references to them without copying or reloading.
const chart::text::OracleMeasurements& platform_test_recorded() {
    static const chart::text::OracleMeasurements recorded = chart::text::load_oracle_measurements();
    return recorded;
}

// A platform that answers its own values for the host's settings, draws,
// lays out and measures as the fallback does, and counts what it was asked.
struct RecordingPlatform final : Platform {
    // When set, the flag is written by the destructor, so the flag must outlive the platform. It
    // stays null for the installed platform.
    bool* destroyed = nullptr;
    // Setting this to false makes with_measure return without running its computation, which the
    // death test relies on.
    bool run_computation = true;
    // Running totals over all tests of the process, since one instance is shared; tests compare
    // them with a value read just before.
    int measured = 0, drawings = 0, layouts = 0;
    ~RecordingPlatform() override {
        if (destroyed) *destroyed = true;
    }
    std::optional<HighContrastColors> high_contrast_colors() override {
        return HighContrastColors{0x000000, 0xFFFFFF, 0x1AEBFF, 0x000000, 0x3FF23F};
    }
    std::optional<chart::ChartLayout> layout_chart(const Json& document) override {
        ++layouts;
        return chart::layout_for_build(document, &platform_test_recorded(), nullptr);
    }
    Result<chart::ChartDrawing, std::string> build_drawing(const Json& document) override {
        ++drawings;
        // A document with a "broken" member fails with a fixed message, so a test can follow the
        // error text through to the caller. The call has already been counted by then.
        if (document.contains("broken")) return std::string("the drawing failed here");
        auto drawing = chart::build_chart_without_measurer(document, platform_test_recorded());
        if (!drawing) return drawing.error().message;
        // The same estimate measurer as in the fallback case fits the text boxes, so other suites
        // see the same drawings with this platform as without one.
        plan::EstimateTextMeasurer estimate;
        (void)plan::fit_text_boxes_to_text(*drawing, estimate);
        return std::move(*drawing);
    }
    std::pair<std::int32_t, std::int32_t> drag_threshold() override { return {6, 8}; }
    void with_measure(const chart::ChartLayout* layout, const MeasureComputation& computation) override {
        // The call is counted even when the computation is skipped, so the total tells how often
        // the platform was asked, not how often something was measured.
        ++measured;
        // The computation runs before this method returns, which lets the context borrow the
        // caller's layout; the layout may be null.
        if (run_computation) computation(MeasureContext{platform_test_recorded(), nullptr, layout});
    }
    FontSources font_sources() override { return {{"Segoe UI"}, {"/fonts/segoeui.ttf"}}; }
    double double_click_ms() override { return 250; }
    ModifierKeys modifier_keys() override { return {true, false, true}; }
    std::array<bool, 9> pointer_modifiers() override { return kPointerModifierFlags; }
    // A fixed time that a running clock would hardly give, so the accessor test can tell that the
    // answer came from here.
    double now_ms() override { return 1234.5; }
    void log_warning(std::string_view text) override { warnings.emplace_back(text); }
    std::vector<std::string> warnings;
};

// Tests of the installed suites get the platform through this function, so whichever runs first
// installs it and the rest share the same object.
RecordingPlatform& installed_recording_platform() {
    static RecordingPlatform* installed = [] {
        auto made = std::make_unique<RecordingPlatform>();
        // The raw pointer is taken before the move, because install_platform takes over the
        // ownership and the unique_ptr is empty afterwards.
        RecordingPlatform* raw = made.get();
        return install_platform(std::move(made)) ? raw : nullptr;
    }();
    if (!installed) ADD_FAILURE() << "another platform was installed first";
    return *installed;
}

TEST(HostPlatformInstalled, TheFirstPlatformStaysAndALaterOneIsDroppedAtOnce) {
    RecordingPlatform& p = installed_recording_platform();
    EXPECT_EQ(installed_platform(), &p);
    bool second_destroyed = false;
    auto second = std::make_unique<RecordingPlatform>();
    second->destroyed = &second_destroyed;
    // A refused platform must be destroyed by the time the call returns, so the flag is read
    // straight after; the first one stays installed.
    EXPECT_FALSE(install_platform(std::move(second)));
    EXPECT_TRUE(second_destroyed);
    EXPECT_EQ(installed_platform(), &p);
}

TEST(HostPlatformInstalled, AccessorsAndDrawingsAskThePlatform) {
    RecordingPlatform& p = installed_recording_platform();
    EXPECT_EQ(platform_now_ms(), 1234.5);
    EXPECT_EQ(platform_double_click_ms(), 250);
    EXPECT_EQ(platform_drag_threshold(), (std::pair<std::int32_t, std::int32_t>{6, 8}));
    EXPECT_EQ(platform_modifier_keys(), (ModifierKeys{true, false, true}));
    ASSERT_TRUE(platform_high_contrast_colors());
    EXPECT_EQ(platform_high_contrast_colors()->highlight, 0x1AEBFFu);
    EXPECT_EQ(platform_font_sources().files, std::vector<std::string>{"/fonts/segoeui.ttf"});
    // Different thresholds for x and y, 6 and 8, would reveal a mix-up of the two axes.
    const GestureRules rules = platform_gesture_rules();
    EXPECT_EQ(rules.threshold_x, 6);
    EXPECT_EQ(rules.threshold_y, 8);
    EXPECT_EQ(rules.double_press_ms, 250);
    platform_log_warning("one warning");
    EXPECT_EQ(p.warnings.back(), "one warning");

    // Totals are read before the calls because earlier tests may already have raised them.
    const int drawings = p.drawings;
    EXPECT_TRUE(drawing_from_document_value(*chart::default_document_for_type("stackedBar")).ok());
    const auto failed = drawing_from_document_value(Json{{"broken", true}});
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message, "the drawing failed here");  // passed through unchanged
    // One successful and one failed drawing make two calls, so the failure was neither retried nor
    // answered without the platform.
    EXPECT_EQ(p.drawings, drawings + 2);
    const int layouts = p.layouts;
    EXPECT_TRUE(layout_chart_for_overlay(*chart::default_document_for_type("stackedBar")));
    EXPECT_EQ(p.layouts, layouts + 1);

    const int measured = p.measured;
    EXPECT_GT(text_width_measured("Revenue", 16, "Arial"), 0);
    EXPECT_EQ(p.measured, measured + 1);
    // An unsettled layout answers none without asking the platform to measure.
    EXPECT_FALSE(spacing_layout_measured(chart::ChartLayout{}));
    EXPECT_EQ(p.measured, measured + 1);
    const auto layout = layout_chart_for_overlay(*chart::default_document_for_type("stackedBar"));
    ASSERT_TRUE(layout);
    EXPECT_TRUE(spacing_layout_measured(*layout));
    // Measuring the text was the first call and the settled layout's spacing the second; laying
    // out the chart in between adds none.
    EXPECT_EQ(p.measured, measured + 2);
}

TEST(HostPlatformInstalledDeathTest, AWithMeasureThatSkipsItsComputationStopsTheProgram) {
    // In this style the child process runs the test binary again for this test alone, so the
    // platform is installed afresh there. The switched-off computation stays in the child and
    // cannot disturb other tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The program must stop instead of returning a width that was never computed. The text is
    // matched against what the dying process writes to standard error.
    EXPECT_DEATH(
        {
            RecordingPlatform& p = installed_recording_platform();
            p.run_computation = false;
            (void)text_width_measured("x", 12, "Arial");
        },
        "with_measure runs its closure");
}

}  // namespace
}  // namespace kg::addin::overlay
