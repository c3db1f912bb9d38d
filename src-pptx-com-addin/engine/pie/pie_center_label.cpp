/*
 * Turns the centre label's options into positioned text elements in three stages: choose the
 * lines, find a scale at which they fit the hole, then convert them to elements. Placed lines
 * carry an index into the vector of lines they were fitted from, so fitting and building must be
 * given the same vector. Measuring and stacking work in pixels relative to the hole's centre,
 * while font sizes stay in points throughout. layout_pie_center_label runs the stages and decides
 * on the second attempt with one line.
 */
#include "src-pptx-com-addin/engine/pie/pie_center_label.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"
#include "src-pptx-com-addin/engine/pie/pie_label_text.h"
#include "src-pptx-com-addin/engine/pie/pie_value_texts.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

namespace {

constexpr double kCenterMinFontSize = 8;
constexpr double kCenterScaleStep = 0.05;
constexpr double kCenterHoleShare = 0.88;
constexpr double kCenterLineGap = 0.15;
constexpr double kPointsToPixels = 1.333;

std::string centre_trimmed_text(const std::optional<std::string>& value) {
    return value ? std::string(trim_unicode_space(*value)) : std::string();
}

// An empty result means no headline, and center_label_texts then adds no line for it. Content
// other than "custom" or "slice", or none at all, gives the total.
std::string center_headline(const ChartModel& model, const std::vector<PieSlice>& slices) {
    const PieCenterLabelOptions& c = model.pie.center_label;
    double total = 0;
    for (const PieSlice& slice : slices) total += slice.value;
    const PieNumberFormats formats = pie_number_formats(model.number_formats, model.pie);
    const std::string_view content = c.content ? std::string_view(*c.content) : std::string_view();
    if (content == "custom") return centre_trimmed_text(c.text);
    if (content == "slice") {
        const std::uint64_t i = c.slice.value_or(0);
        std::optional<double> v;
        // The value comes from the model's rows and not from the slices, so an index past the rows
        // or a number that isn't finite gives no headline.
        if (i < model.pie_rows.size()) {
            const double value = model.pie_rows[static_cast<std::size_t>(i)].number;
            if (std::isfinite(value)) v = value;
        }
        if (!v) return {};
        // The total is the sum of the slices and must be positive to divide by: a value of 25 in a
        // total of 200 passes 12.5 to the percentage format.
        if (c.slice_metric == "share")
            return total > 0 ? format_number(*v / total * 100, formats.percentage) : std::string();
        return format_number(*v, formats.absolute);
    }
    return total > 0 ? format_number(total, formats.absolute) : std::string();
}

// Treats each line as a box centred on the vertical axis and tests its edge farther from the
// centre, where the circle is narrower. With radius 50, a line with middle 20 and height 20
// reaches 30, where the chord is 2 x sqrt(2500 - 900) = 80, so it may be up to 80 wide.
bool center_lines_fit(const std::vector<PlacedCenterLine>& placed, double radius) {
    for (const PlacedCenterLine& line : placed) {
        const double a = std::max(std::fabs(line.middle - line.height / 2), std::fabs(line.middle + line.height / 2));
        // Testing a < radius first keeps the square root's argument positive, and the negated form
        // makes a NaN size count as not fitting.
        if (!(a < radius && line.width <= 2 * std::sqrt(radius * radius - a * a))) return false;
    }
    return true;
}

}  // namespace

CenterLabelTexts center_label_texts(const ChartModel& model, const std::vector<PieSlice>& slices) {
    const PieCenterLabelOptions& c = model.pie.center_label;
    CenterLabelTexts texts;
    texts.family = c.font_family.value_or(model.pie.series_label_font_family.value_or("Arial"));
    const std::string color = c.font_color.value_or(model.pie.series_label_font_color.value_or("#333333"));
    const std::string headline = center_headline(model, slices);
    const std::string caption = centre_trimmed_text(c.caption);
    // The two weights default differently: a headline without a weight is bold, while a caption is
    // bold just when its weight says so.
    if (!headline.empty())
        texts.lines.push_back({headline, "headline", color, c.font_size.value_or(20),
                               !c.font_weight || *c.font_weight == "bold", c.font_style == "italic"});
    if (!caption.empty())
        texts.lines.push_back({caption, "caption", c.caption_font_color.value_or(color),
                               c.caption_font_size.value_or(10), c.caption_font_weight == "bold",
                               c.caption_font_style == "italic"});
    // The swap changes the drawing order alone. Each line keeps its role, which is how later steps
    // find the headline wherever it stands.
    if (c.caption_position == "above" && texts.lines.size() == 2) std::swap(texts.lines[0], texts.lines[1]);
    return texts;
}

std::vector<std::pair<double, double>> measure_center_lines(const std::vector<CenterLabelLine>& lines, double scale,
                                                            const text::TextMetrics& metrics,
                                                            const std::string& family) {
    std::vector<std::pair<double, double>> sizes;
    sizes.reserve(lines.size());
    for (const CenterLabelLine& line : lines)
        sizes.push_back(measure_text_box(metrics, line.text, line.font_size * scale * kPointsToPixels, family));
    return sizes;
}

std::pair<double, double> center_label_start_and_gap(const std::vector<std::pair<double, double>>& measurements) {
    double tallest = 0, heights = 0;
    for (const auto& [width, height] : measurements) {
        tallest = std::max(tallest, height);
        heights += height;
    }
    const double n = static_cast<double>(measurements.size());
    const double gap = measurements.size() >= 2 ? kCenterLineGap * tallest : 0;
    // Heights of 20 and 10 give a gap of 0.15 x 20 = 3 and a start of -(30 + 3) / 2 = -16.5.
    // stack_center_lines then puts the middles at -6.5 and 11.5, and the stack ends at 16.5.
    return {-(heights + (n - 1) * gap) / 2, gap};
}

std::vector<PlacedCenterLine> stack_center_lines(const std::vector<std::pair<double, double>>& measurements,
                                                 double start, double gap, const std::vector<CenterLabelLine>& lines,
                                                 double scale) {
    double cursor = start;
    std::vector<PlacedCenterLine> placed;
    for (std::size_t i = 0; i < measurements.size() && i < lines.size(); ++i) {
        const auto [width, height] = measurements[i];
        // The font size is stored scaled but in points; width and height were measured at that
        // same scale, so the sizes passed in must come from the same scale.
        placed.push_back({i, lines[i].font_size * scale, cursor + height / 2, width, height});
        cursor += height + gap;
    }
    return placed;
}

std::optional<std::vector<PlacedCenterLine>> fit_center_label(double inner_radius, const text::TextMetrics& metrics,
                                                              const std::string& family,
                                                              const std::vector<CenterLabelLine>& lines) {
    if (lines.empty()) return std::nullopt;
    const auto headline = std::find_if(lines.begin(), lines.end(), [](const CenterLabelLine& l) { return l.role == "headline"; });
    // The headline's size governs how far the scale may fall, or the first line's when there is no
    // headline. A base below 8 pt, or NaN, is given up before anything is measured.
    const double base = (headline != lines.end() ? *headline : lines.front()).font_size;
    if (!(base >= kCenterMinFontSize)) return std::nullopt;
    const double radius = kCenterHoleShare * inner_radius;
    // The scale falls by 0.05 a step and the loop ends once base x scale is
    // below 8 pt, so it runs at most about 20 times whatever the sizes.
    for (double scale = 1; scale * base >= kCenterMinFontSize; scale -= kCenterScaleStep) {
        const std::vector<std::pair<double, double>> sizes = measure_center_lines(lines, scale, metrics, family);
        const auto [start, gap] = center_label_start_and_gap(sizes);
        std::vector<PlacedCenterLine> placed = stack_center_lines(sizes, start, gap, lines, scale);
        if (!center_lines_fit(placed, radius)) continue;
        // The loop watches the base size alone, so another line can be too small at the first
        // scale that fits. With a headline of 20 pt and a caption of 10 pt, a fit at 0.75 makes
        // the caption 7.5 pt and the attempt fails; going on would only shrink it further.
        for (const PlacedCenterLine& line : placed)
            if (line.font_size < kCenterMinFontSize) return std::nullopt;
        return placed;
    }
    return std::nullopt;
}

std::vector<DrawElement> build_center_label_elements(const std::vector<PlacedCenterLine>& placed,
                                                     const std::vector<CenterLabelLine>& lines, double cx, double cy,
                                                     const std::string& family) {
    std::vector<DrawElement> elements;
    for (const PlacedCenterLine& p : placed) {
        if (p.line >= lines.size()) continue;
        const CenterLabelLine& line = lines[p.line];
        const Json style = {{"fontFamily", family},
                            {"fontSize", p.font_size},
                            {"fontColor", line.color},
                            {"fontWeight", line.bold ? "bold" : "normal"},
                            {"fontStyle", line.italic ? "italic" : "normal"}};
        DrawElement element;
        element.id = "pieCenterLabel-" + line.role;
        element.kind = ElementKind::Other;
        // Pixels become points at 0.75, after the offset from the centre is applied: cx 200 and
        // width 40 give x = 180 x 0.75 = 135. The font size is in points already and isn't
        // converted.
        element.x = (cx - p.width / 2) * 0.75;
        element.y = (cy + p.middle - p.height / 2) * 0.75;
        element.width = p.width * 0.75;
        element.height = p.height * 0.75;
        element.text = read_font_style(line.text, style, "center");
        elements.push_back(std::move(element));
    }
    return elements;
}

std::vector<DrawElement> layout_pie_center_label(const text::TextMetrics& metrics, const std::vector<PieSlice>& slices,
                                                 const PieGeometry& geometry) {
    const ChartModel& model = metrics.context->model;
    if (!model.pie.center_label.visible || !(geometry.inner_radius > 0)) return {};
    const CenterLabelTexts texts = center_label_texts(model, slices);
    if (texts.lines.empty()) return {};
    if (auto placed = fit_center_label(geometry.inner_radius, metrics, texts.family, texts.lines))
        return build_center_label_elements(*placed, texts.lines, geometry.cx, geometry.cy, texts.family);
    // With a single line a second attempt would repeat the one that just failed.
    if (texts.lines.size() < 2) return {};
    const auto headline = std::find_if(texts.lines.begin(), texts.lines.end(),
                                       [](const CenterLabelLine& l) { return l.role == "headline"; });
    // The headline starts again from its full size, since the scale that failed was held down by
    // the caption as well.
    const std::vector<CenterLabelLine> alone{headline != texts.lines.end() ? *headline : texts.lines.front()};
    if (auto placed = fit_center_label(geometry.inner_radius, metrics, texts.family, alone))
        return build_center_label_elements(*placed, alone, geometry.cx, geometry.cy, texts.family);
    return {};
}

}  // namespace kg::chart
