/*
 * Turns labels that placement moved away from their anchor box into leader line elements. Request,
 * placed centre and label element are matched by index, so the lists must share one order. Options
 * come from the totals or the data label settings with the caller's defaults filling gaps, and
 * read_line_stroke then does the geometry and paint and may still refuse a line as too short.
 */
#include "src-pptx-com-addin/engine/leadlines/build_leadlines.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "src-pptx-com-addin/engine/leadlines/line_stroke.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

std::vector<DrawElement> build_leadlines(const ChartContext& context, bool totals, const LeadlineDefaults& defaults,
                                         const std::vector<LabelRequest>& requests,
                                         const std::vector<LabelPoint>& positions,
                                         const std::vector<DrawElement>& elements) {
    const LeadlineOptions& options =
        totals ? context.model.totals.leadline : context.model.data_labels.leadline;
    if (options.off) return {};
    const bool always = options.always;

    const bool to_anchor = options.attach_to ? options.to_anchor() : defaults.attach_to_anchor;
    const std::optional<double> min_value = options.min_length;
    // An infinite minimum would drop the lines and a NaN one would switch the length test off, so
    // both fall back to the default.
    const double min_length = min_value && std::isfinite(*min_value) ? *min_value : defaults.min_length;
    const std::string_view route = options.route ? std::string_view(*options.route) : std::string_view(defaults.route);

    std::vector<DrawElement> result;
    const std::size_t n = std::min({requests.size(), positions.size(), elements.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const LabelRequest& request = requests[i];
        const LabelPoint placed = positions[i];
        const DrawElement& label = elements[i];

        const double distance = std::hypot(placed.x - request.anchor.x, placed.y - request.anchor.y);
        // Negated so that a NaN distance counts as not moved.
        if (!(distance > 0.5) && !always) continue;
        // Needed even in "always" mode or when the line ends on the anchor point.
        if (!request.anchor_box) continue;
        // Tests the label's centre: for a box of x 100 to 140 and y 50 to 80, a label centred at
        // (120, 60) gets no line.
        if (box_contains(*request.anchor_box, placed) && !always) continue;

        LabelPoint end = request.anchor;
        if (!to_anchor) {
            // A box the caller built unordered has no nearest point: no line.
            const auto clamped = clamp_into_box(placed, *request.anchor_box);
            if (!clamped) continue;
            end = *clamped;
        }
        auto line = read_line_stroke(options, "leadline-" + label.id, placed, request.width, request.height, end,
                                     min_length, kLeadlineElbowOffset, route);
        if (!line) continue;
        line->series = label.series;
        line->category = label.category;
        result.push_back(std::move(*line));
    }
    return result;
}

}  // namespace kg::chart
