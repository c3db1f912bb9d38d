/*
 * Measures pie label text and shortens the slice name until the label fits a given width.
 * fit_label_text is the main path: it adds up the fixed parts, gives the name what room is left,
 * rebuilds the parts through pie_label_runs and measures the result. Labels in a single font are
 * measured as one string, while labels with value-font parts are summed part by part.
 * measure_text_box serves plain single-font text with the same height lookup.
 */
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "base/numbers.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/axis_labels/label_extents.h"
#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/text/line_metrics.h"
#include "src-pptx-com-addin/engine/text/text_wrap.h"

namespace kg::chart {

namespace {

constexpr std::string_view kPieValueSeparator = " - ";
constexpr std::size_t kPieMaxShortenings = 10;

double pie_part_width(const text::TextMetrics& metrics, std::string_view text, double size, std::string_view family) {
    if (text.empty()) return 0;
    return metrics.measure_width(text, size, family);
}

double pie_line_height(const text::TextMetrics& metrics, std::string_view text, double size,
                       std::string_view family) {
    // A height recorded for this text and size wins over the one computed from the font; without a
    // context only the latter is available.
    if (metrics.context) {
        if (const std::optional<double> recorded =
                recorded_label_height(metrics.context->text_boxes, std::string(text), size))
            return *recorded;
    }
    return text::text_line_height(size, family);
}

// The first `count` scalar values of `text` followed by "...".
std::string first_chars_with_ellipsis(const std::vector<char32_t>& chars, std::size_t count) {
    // Counts scalar values, not bytes, so a multi-byte character is never cut in two.
    count = std::min(count, chars.size());
    std::string out = encode_utf8(chars.data(), chars.data() + count);
    out += "...";
    return out;
}

// The shortened text of a name part that is wider than `room`.
std::string shortened_pie_name(const text::TextMetrics& metrics, std::string_view name, double width, double room,
                           const PieLabelFonts& fonts) {
    // The name must not be empty, since the average width below divides by its length.
    const std::vector<char32_t> chars = decode_utf8(name);
    const double n = static_cast<double>(chars.size());
    // Estimates from the average character width, less three for the dots: a name of 20 characters
    // and 100 px in a room of 60 px keeps 9.
    const double keep = std::floor(room / (width / n)) - 3;
    // NaN is caught first because clamp would pass it on to the cast.
    std::size_t k = std::isnan(keep) ? 0 : saturating_cast<std::size_t>(std::clamp(keep, 0.0, n));
    std::string candidate = first_chars_with_ellipsis(chars, k);
    // Corrects the estimate by measuring, dropping one character a pass. It gives up after ten
    // passes or at a bare "...", so the result can still be wider than the room.
    for (std::size_t step = 0; step < kPieMaxShortenings; ++step) {
        if (pie_part_width(metrics, candidate, fonts.series_size, fonts.series_family) <= room) break;
        const std::size_t length = k + 3;  // characters of the candidate
        if (length < 4) break;
        // Takes off the three dots and one more character: from 9 kept characters, length 12, to
        // 8.
        k = length - 4;
        candidate = first_chars_with_ellipsis(chars, k);
    }
    return candidate;
}

}  // namespace

PieLabelFonts pie_label_fonts(const PieOptions& pie, const DataLabelOptions& data) {
    PieLabelFonts fonts;
    // A size from the options is scaled by 1.333, so 12 becomes 15.996; a field that is not set
    // keeps the default of PieLabelFonts.
    if (pie.series_label_font_size) fonts.series_size = *pie.series_label_font_size * 1.333;
    if (pie.series_label_font_family) fonts.series_family = *pie.series_label_font_family;
    if (data.font_size) fonts.data_size = *data.font_size * 1.333;
    if (data.font_family) fonts.data_family = *data.font_family;
    return fonts;
}

std::pair<double, double> measure_text_box(const text::TextMetrics& metrics, std::string_view text, double size_px,
                                           std::string_view family) {
    if (text.empty()) return {0, 0};
    return {metrics.measure_width(text, size_px, family), pie_line_height(metrics, text, size_px, family)};
}

std::vector<LabelTextPart> pie_label_runs(const std::vector<LabelTextPart>& parts, std::string_view name) {
    // Parts keep their order and flags; only the text of shortenable parts is replaced by the
    // given name.
    std::vector<LabelTextPart> runs;
    runs.reserve(parts.size());
    for (const LabelTextPart& part : parts)
        runs.push_back({part.shortenable ? std::string(name) : part.text, part.shortenable, part.value_font});
    return runs;
}

FittedLabelText fit_label_text(const text::TextMetrics& metrics, const std::vector<LabelTextPart>& parts,
                               double max_width, const PieLabelFonts& fonts) {
    const double size = fonts.series_size;
    const std::string_view family = fonts.series_family;
    double fixed = 0;
    for (const LabelTextPart& part : parts)
        if (!part.shortenable) fixed += pie_part_width(metrics, part.text, size, family);

    const auto name_part = std::find_if(parts.begin(), parts.end(), [](const LabelTextPart& p) { return p.shortenable; });
    // Only the first shortenable part supplies the name, and it is brought to one line before it
    // is measured.
    std::string name = name_part != parts.end() ? text::one_line_text(name_part->text) : std::string();
    if (!name.empty()) {
        // With a limit of 100 and 40 taken by fixed parts the name gets 60; when those parts alone
        // exceed the limit it gets 0, never a negative room.
        const double room = std::max(0.0, max_width - fixed);
        const double width = pie_part_width(metrics, name, size, family);
        // The negated test sends a NaN width to the shortening as well.
        if (!(width <= room)) name = shortened_pie_name(metrics, name, width, room, fonts);
    }
    const std::vector<LabelTextPart> fitted = pie_label_runs(parts, name);

    FittedLabelText result;
    for (const LabelTextPart& part : fitted) result.text += part.text;
    // Without text the width and height keep their defaults.
    if (result.text.empty()) return result;
    result.width = pie_part_width(metrics, result.text, size, family);
    result.height = pie_line_height(metrics, result.text, size, family);

    // A single font needs no more work; the whole-string width stands.
    if (std::none_of(fitted.begin(), fitted.end(), [](const LabelTextPart& p) { return p.value_font; })) return result;
    double width = 0;
    double height = result.height;
    for (const LabelTextPart& part : fitted) {
        if (!part.value_font) {
            width += pie_part_width(metrics, part.text, size, family);
            continue;
        }
        std::string_view rest = part.text;
        // A leading separator counts in the series font and only the rest in the data font, so " -
        // 12%" is measured in two pieces.
        if (rest.starts_with(kPieValueSeparator)) {
            width += pie_part_width(metrics, kPieValueSeparator, size, family);
            rest.remove_prefix(kPieValueSeparator.size());
        }
        width += pie_part_width(metrics, rest, fonts.data_size, fonts.data_family);
        // The tallest font used sets the height of the label.
        if (!rest.empty()) height = std::max(height, pie_line_height(metrics, rest, fonts.data_size, fonts.data_family));
    }
    result.width = width;
    result.height = height;
    return result;
}

}  // namespace kg::chart
