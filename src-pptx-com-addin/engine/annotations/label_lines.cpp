/*
 * Turns an annotation entry and two ready-made value texts into measured, stacked label lines, and
 * those into a box size. label_parts decides which lines appear and in what order.
 * annotation_label_font then gives each line its text, size, colour and width, and places the
 * lines in a second pass once their heights are known. label_items reduces them to the three
 * numbers that label_box_size works with.
 */
#include "src-pptx-com-addin/engine/annotations/label_lines.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/style/color.h"

namespace kg::chart::annotations {

namespace {

// Document font sizes are points; text is measured in canvas pixels.
constexpr double kPointsToPixels = 1.333;
constexpr double kDefaultFontSize = 8;

// Returns a reference, so the case without a context needs an empty value that outlives the call;
// hence the static.
const std::optional<std::string>& shared_family_of(const text::TextMetrics& metrics) {
    static const std::optional<std::string> kNone;
    return metrics.context ? metrics.context->model.annotations.label_font_family : kNone;
}

// The result is a view into the given text and must not outlive it. Missing and blank texts both
// give nullopt.
std::optional<std::string_view> trimmed_text(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    const std::string_view trimmed = trim_unicode_space(*text);
    if (trimmed.empty()) return std::nullopt;
    return trimmed;
}

// The value lines' default greys: the first is darkest.
std::string_view value_line_grey(std::size_t value_lines_before) {
    if (value_lines_before == 0) return "#444444";
    if (value_lines_before == 1) return "#666666";
    return "#888888";
}

}  // namespace

std::string annotation_label_text(const AnnotationStyle& style) {
    if (const auto label = trimmed_text(style.label)) return std::string(*label);
    if (const auto text = trimmed_text(style.text)) return std::string(*text);
    return {};
}

std::string annotation_font_family(const AnnotationStyle& style, const std::optional<std::string>& shared_family) {
    if (style.font_family) return *style.font_family;
    return shared_family.value_or("Arial");
}

std::string annotation_font_family(const ChartContext& context, const AnnotationStyle& style) {
    return annotation_font_family(style, context.model.annotations.label_font_family);
}

// For a CAGR entry, labelParts of "absolute", "percentage", "percentage" gives just "percentage":
// the first name is not allowed and the last is a duplicate.
std::vector<std::string> label_parts(const AnnotationStyle& style, std::string_view kind) {
    const bool cagr = arrow_kind_of_word(kind) == ArrowKind::Cagr;
    auto allowed = [cagr](std::string_view name) {
        return name == "label" || name == "percentage" || (!cagr && name == "absolute");
    };
    // Must equal the number of names that `allowed` accepts, because the loop below stops at this
    // count and would otherwise drop valid names.
    const std::size_t allowed_count = cagr ? 2 : 3;

    std::vector<std::string> parts;
    if (style.label_parts) {
        for (const std::string& name : *style.label_parts) {
            if (!allowed(name)) continue;
            if (std::find(parts.begin(), parts.end(), name) != parts.end()) continue;
            parts.push_back(name);
            if (parts.size() == allowed_count) break;  // nothing more can be kept
        }
        // A list with no usable name falls through to the defaults. A usable list is final:
        // without "label" in it, the entry's label text is not shown.
        if (!parts.empty()) return parts;
    }

    if (cagr) {
        parts = {"percentage"};
    } else {
        // displayMode is read for the other kinds only; a missing or unknown mode ends at
        // "percentage".
        const std::string_view mode = style.display_mode ? std::string_view(*style.display_mode) : "";
        if (mode == "absoluteWithPercentage") parts = {"absolute", "percentage"};
        else if (mode == "percentageWithAbsolute") parts = {"percentage", "absolute"};
        else if (mode == "absolute") parts = {"absolute"};
        else parts = {"percentage"};
    }
    if (!annotation_label_text(style).empty()) parts.insert(parts.begin(), "label");
    return parts;
}

std::vector<LabelLine> annotation_label_font(const text::TextMetrics& metrics, const AnnotationStyle& style,
                                             std::string_view kind, std::string_view absolute_text,
                                             std::string_view percentage_text, double centre_y) {
    const double base_size = style.font_size.value_or(kDefaultFontSize);
    const std::string family = annotation_font_family(style, shared_family_of(metrics));

    std::vector<LabelLine> lines;
    std::size_t value_lines = 0;
    for (const std::string& part : label_parts(style, kind)) {
        LabelLine line;
        line.part = part;
        // These point at the style's own optionals, so each branch only picks its keys and the
        // fallbacks are applied once, below.
        const std::optional<double>* size = nullptr;
        const std::optional<std::string>* colour_text = nullptr;
        std::string_view default_colour;
        if (part == "label") {
            line.text = annotation_label_text(style);
            // Reached only when labelParts names "label" for an entry without a text, since the
            // default parts add "label" only for a non-empty one.
            if (line.text.empty()) line.text = "<text>";
            size = &style.font_size;
            colour_text = &style.font_color;
            default_colour = "#444444";
        } else {
            const bool absolute = part == "absolute";
            const std::string_view value_text = absolute ? absolute_text : percentage_text;
            // Only value lines count here, not the label line. Parts "label", "percentage",
            // "absolute" with the texts "+10%" and "+5" show "+10%" and then "(+5)".
            line.text = value_lines == 0 ? std::string(value_text) : "(" + std::string(value_text) + ")";
            size = absolute ? &style.absolute_font_size : &style.percentage_font_size;
            colour_text = absolute ? &style.absolute_font_color : &style.percentage_font_color;
            default_colour = value_line_grey(value_lines);
            ++value_lines;
        }
        line.size = size->value_or(base_size);
        line.pixel_size = line.size * kPointsToPixels;
        line.width = metrics.measure_width(line.text, line.pixel_size, family);
        std::optional<std::string> colour;
        if (*colour_text) colour = normalize_color(**colour_text);
        line.colour = colour ? *colour : std::string(default_colour);
        // The default 8 points are 10.664 px: 11.7304 + 0.5 floors to 12, the line height. At 1
        // point the floor gives 1, so the pixel size 1.333 is kept.
        line.height = std::fmax(line.pixel_size, std::floor(line.pixel_size * 1.1 + 0.5));
        lines.push_back(std::move(line));
    }

    // One pixel between lines; the block is centred on centre_y.
    double block = lines.empty() ? 0 : static_cast<double>(lines.size() - 1);
    // The full block height is needed before any line can be placed. Two lines of height 12 around
    // 0 make a block of 25, so top starts at -12.5 and the centres are -6.5 and 6.5.
    for (const LabelLine& line : lines) block += line.height;
    double top = centre_y - block / 2;
    for (LabelLine& line : lines) {
        line.centre_y = top + line.height / 2;
        top = top + line.height + 1;
    }
    return lines;
}

std::vector<LabelItem> label_items(const std::vector<LabelLine>& lines) {
    std::vector<LabelItem> items;
    items.reserve(lines.size());
    for (const LabelLine& line : lines) items.push_back({line.pixel_size, line.width, line.height});
    return items;
}

std::string label_shape(const AnnotationStyle& style) { return style.label_shape.value_or("pill"); }

BoxSize label_box_extent(const text::TextMetrics& metrics, const AnnotationStyle& style, std::string_view kind,
                         std::string_view absolute_text, std::string_view percentage_text) {
    // The size does not depend on the position, so any centre would do; 0 is used.
    const auto lines = annotation_label_font(metrics, style, kind, absolute_text, percentage_text, 0);
    if (lines.empty()) return {};
    return label_box_size(label_items(lines), label_shape(style));
}

}  // namespace kg::chart::annotations
