// The add-in's text measurer: lays a text out in a private font collection
// (the system fonts plus the Office cloud fonts) and adds up the advances of
// the glyphs drawn, with kerning pairs from 12 points up; a face that is
// missing, or would only be simulated in bold or italic, falls back to the
// registry's font substitute and then to "Calibri". The engine reaches it
// through its TextMeasurer interface.
//
// One measurer belongs to one thread and is not re-entrant.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/engine/text/text_measurer.h"
#include "src-pptx-com-addin/text/font_substitutes.h"
#include "src-pptx-com-addin/text/measure_types.h"
#include "src-pptx-com-addin/text/measurer_core.h"
#include "src-pptx-com-addin/text/measurer_environment.h"

namespace kg::addin::text {

// The family measured when a face and its substitute are missing.
inline constexpr std::string_view kLastResortFamily = "Calibri";

// Rendered text is 517/512 larger than its advances add up to.
inline constexpr double kRenderScale = 1.009765625;

class DirectWriteMeasurer final : public chart::text::TextMeasurer {
public:
    // Builds the core, reads the font substitutes and notes now as the last
    // cloud-font check. Errors: the font library cannot start.
    static Result<std::unique_ptr<DirectWriteMeasurer>> create(MeasurerEnvironment env);

    // The size of `text` without wrapping; each line break starts a line.
    MeasureResult<TextSize> measure_text(std::string_view text, const TextStyle& style);
    // The text broken into lines no wider than `max_width`, and their size.
    MeasureResult<WrappedText> measure_wrapped(std::string_view text, const TextStyle& style, double max_width);
    // Whether the family can be measured as itself or through a substitute.
    bool has_font(const TextStyle& style) override;

    // The engine's question: the width in points ("font_missing" or
    // "measure_failed" when it cannot answer).
    Result<double> measure(std::string_view text, const chart::text::FontSpec& font) override;
    // measure_text as the engine asks it, with measure's errors.
    Result<TextSize> measure_size(std::string_view text, const chart::text::FontSpec& font) override;

    // The (missing face, family used) pairs since the last take, in order.
    std::vector<std::pair<std::string, std::string>> take_font_substitutions();
    void record_font_substitution(const std::string& missing_face, const std::string& family_used);

    // Looks for new cloud fonts when 2 s or more have passed since the last
    // look; true when it replaced the core.
    bool refresh_cloud_fonts();
    // How many times the core was replaced: the answers may differ once it
    // grows (a drawing kept from before is measured anew).
    std::uint64_t fonts_version() const { return fonts_version_; }

    // One family, no fallback.
    MeasureResult<TextSize> measure_text_core(std::string_view text, const TextStyle& style);
    MeasureResult<WrappedText> measure_wrapped_core(std::string_view text, const TextStyle& style, double max_width);

    const FontSubstitutes& font_substitutes() const { return substitutes_; }
    std::size_t cloud_font_count() const { return core_->cloud_font_count; }
    std::size_t cached_measurements() const { return core_->measurements.size(); }

private:
    explicit DirectWriteMeasurer(MeasurerEnvironment env) : env_(std::move(env)) {}
    double now_ms() const;
    template <class T, class Attempt>
    MeasureResult<T> with_fallback(const TextStyle& style, Attempt attempt);

    MeasurerEnvironment env_;
    FontSubstitutes substitutes_;
    std::unique_ptr<MeasurerCore> core_;
    double last_cloud_check_ms_ = 0;
    std::uint64_t fonts_version_ = 0;
    std::vector<std::pair<std::string, std::string>> substitutions_;
};

}  // namespace kg::addin::text
