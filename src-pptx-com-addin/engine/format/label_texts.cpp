/*
 * Builds the texts of a data label in two steps: the options give an ordered list of piece names,
 * then each number piece is written under its resolved format. A segment's label first works out
 * its value, share and free text from the model and then takes the same path as any other value.
 */
#include "src-pptx-com-addin/engine/format/label_texts.h"

#include <algorithm>
#include <cmath>

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/format/label_formats.h"
#include "src-pptx-com-addin/engine/model/label_overrides.h"
#include "src-pptx-com-addin/engine/format/number_format.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

namespace {

// Keeps the first place of a piece that is already listed, so no number shows twice.
void add_piece(std::vector<std::string_view>& pieces, std::string_view piece) {
    if (std::find(pieces.begin(), pieces.end(), piece) == pieces.end()) pieces.push_back(piece);
}

}  // namespace

std::optional<std::string> label_part_text(std::string_view piece, double value, double percentage,
                                           const ChartContext& context) {
    // "text" gives none here, which lets data_label_texts pass it over in its loop after placing
    // the free text itself.
    if (piece != "absolute" && piece != "percentage") return std::nullopt;
    return format_number(piece == "absolute" ? value : percentage,
                         data_label_part_format(context.model.number_formats, piece));
}

std::vector<std::string> data_label_pieces(const DataLabelOptions& options) {
    std::vector<std::string_view> pieces(options.label_parts.begin(), options.label_parts.end());
    // Only an empty list falls back to the display type; listed parts are taken as they stand,
    // repeats included.
    if (pieces.empty()) {
        if (options.text_label_override) pieces.push_back("text");
        const std::string_view display = options.display_type ? std::string_view(*options.display_type) : "";
        if (display == "absoluteWithPercentage" || display == "absolute_percentage") {
            add_piece(pieces, "absolute");
            add_piece(pieces, "percentage");
        } else if (display == "percentageWithAbsolute" || display == "percentage_absolute") {
            add_piece(pieces, "percentage");
            add_piece(pieces, "absolute");
        } else if (display == "percentage") {
            add_piece(pieces, "percentage");
        } else {
            add_piece(pieces, "absolute");
        }
    }
    return {pieces.begin(), pieces.end()};
}

std::vector<std::string> data_label_texts(const ChartContext& context, double value, double percentage,
                                          std::string_view free_text) {
    const std::vector<std::string> pieces = data_label_pieces(context.model.data_labels);
    std::vector<std::string> texts;
    // The place of "text" in the list does not matter: for "absolute", "text" the free text still
    // comes before the value.
    if (!free_text.empty() && std::find(pieces.begin(), pieces.end(), "text") != pieces.end())
        texts.emplace_back(free_text);
    for (std::string_view piece : pieces)
        if (std::optional<std::string> text = label_part_text(piece, value, percentage, context))
            texts.push_back(std::move(*text));
    return texts;
}

std::vector<std::string> segment_label_texts(const ChartContext& context, std::size_t category,
                                             std::size_t series) {
    const ChartModel& model = context.model;
    const double v = model.value_at(series, category);
    double total = 0;
    for (std::size_t s = 0; s < model.series_count(); ++s) total += std::fabs(model.value_at(s, category));
    // With values 30 and -10 the total is 40, so the second segment has a share of 25 while its
    // value text is made from -10. The test avoids dividing by zero in an all-zero category.
    const double percentage = total > 0 ? std::fabs(v) / total * 100 : 0;
    const std::optional<std::string_view> text = segment_label_free_text(context, category, series);
    // A free text of spaces alone is trimmed to nothing and adds no text.
    return data_label_texts(context, v, percentage, text ? trim_unicode_space(*text) : std::string_view());
}

}  // namespace kg::chart
