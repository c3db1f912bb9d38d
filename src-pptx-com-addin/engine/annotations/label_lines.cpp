#include "engine/annotations/label_lines.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "engine/json/json_read.h"
#include "engine/style/color.h"

namespace kg::engine::annotations {

namespace {

// Document font sizes are points; text is measured in canvas pixels.
constexpr double kPointsToPixels = 1.333;
constexpr double kDefaultFontSize = 8;

const Json& document_of(const text::TextMetrics& metrics) {
    return metrics.context ? metrics.context->document() : json_null();
}

std::optional<std::string_view> trimmed_text(const Json& value) {
    const auto text = json_text(value);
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

std::string annotation_label_text(const Json& entry) {
    if (const auto label = trimmed_text(json_member(entry, "label"))) return std::string(*label);
    if (const auto text = trimmed_text(json_member(entry, "text"))) return std::string(*text);
    return {};
}

std::string annotation_font_family(const Json& document, const Json& entry) {
    for (const Json* candidate : {&json_member(entry, "fontFamily"),
                                  &json_path(document, {"annotations", "differenceArrows", "fontFamily"}),
                                  &json_path(document, {"annotations", "dataLabels", "fontFamily"}),
                                  &json_member(document, "fontFamily")}) {
        if (const auto family = json_text(*candidate)) return std::string(*family);
    }
    return "Arial";
}

std::string annotation_font_family(const ChartContext& context, const Json& entry) {
    return annotation_font_family(context.document(), entry);
}

std::vector<std::string> label_parts(const Json& entry, std::string_view kind) {
    const bool cagr = kind == "cagr";
    auto allowed = [cagr](std::string_view name) {
        return name == "label" || name == "percentage" || (!cagr && name == "absolute");
    };
    const std::size_t allowed_count = cagr ? 2 : 3;

    std::vector<std::string> parts;
    const Json& listed = json_member(entry, "labelParts");
    if (listed.is_array()) {
        for (const Json& element : listed) {
            const auto name = json_text(element);
            if (!name || !allowed(*name)) continue;
            if (std::find(parts.begin(), parts.end(), *name) != parts.end()) continue;
            parts.emplace_back(*name);
            if (parts.size() == allowed_count) break;  // nothing more can be kept
        }
        if (!parts.empty()) return parts;
    }

    if (cagr) {
        parts = {"percentage"};
    } else {
        const std::string_view mode = json_text(json_member(entry, "displayMode")).value_or("");
        if (mode == "absoluteWithPercentage") parts = {"absolute", "percentage"};
        else if (mode == "percentageWithAbsolute") parts = {"percentage", "absolute"};
        else if (mode == "absolute") parts = {"absolute"};
        else parts = {"percentage"};
    }
    if (!annotation_label_text(entry).empty()) parts.insert(parts.begin(), "label");
    return parts;
}

std::vector<LabelLine> annotation_label_font(const text::TextMetrics& metrics, const Json& entry,
                                             std::string_view kind, std::string_view absolute_text,
                                             std::string_view percentage_text, double centre_y) {
    const double base_size = json_number(json_member(entry, "fontSize")).value_or(kDefaultFontSize);
    const std::string family = annotation_font_family(document_of(metrics), entry);

    std::vector<LabelLine> lines;
    std::size_t value_lines = 0;
    for (const std::string& part : label_parts(entry, kind)) {
        LabelLine line;
        line.part = part;
        std::string_view size_key, colour_key, default_colour;
        if (part == "label") {
            line.text = annotation_label_text(entry);
            if (line.text.empty()) line.text = "<text>";
            size_key = "fontSize";
            colour_key = "fontColor";
            default_colour = "#444444";
        } else {
            const bool absolute = part == "absolute";
            const std::string_view value_text = absolute ? absolute_text : percentage_text;
            line.text = value_lines == 0 ? std::string(value_text) : "(" + std::string(value_text) + ")";
            size_key = absolute ? "fontSizeAbsolute" : "fontSizePercentage";
            colour_key = absolute ? "fontColorAbsolute" : "fontColorPercentage";
            default_colour = value_line_grey(value_lines);
            ++value_lines;
        }
        line.size = json_number(json_member(entry, size_key)).value_or(base_size);
        line.pixel_size = line.size * kPointsToPixels;
        line.width = metrics.measure_width(line.text, line.pixel_size, family);
        std::optional<std::string> colour;
        if (const auto text = json_text(json_member(entry, colour_key))) colour = normalize_color(*text);
        line.colour = colour ? *colour : std::string(default_colour);
        line.height = std::fmax(line.pixel_size, std::floor(line.pixel_size * 1.1 + 0.5));
        lines.push_back(std::move(line));
    }

    // One pixel between lines; the block is centred on centre_y.
    double block = lines.empty() ? 0 : static_cast<double>(lines.size() - 1);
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

std::string label_shape(const Json& entry) {
    return std::string(json_text(json_member(entry, "labelShape")).value_or("pill"));
}

BoxSize label_box_extent(const text::TextMetrics& metrics, const Json& entry, std::string_view kind,
                         std::string_view absolute_text, std::string_view percentage_text) {
    const auto lines = annotation_label_font(metrics, entry, kind, absolute_text, percentage_text, 0);
    if (lines.empty()) return {};
    return label_box_size(label_items(lines), label_shape(entry));
}

}  // namespace kg::engine::annotations
