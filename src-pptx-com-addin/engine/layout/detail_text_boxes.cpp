/*
 * Reduces laid-out chart elements to the pixel frames of their readable texts, asking the costly
 * details builder for those elements only once the cheap tests have passed.
 */
#include "src-pptx-com-addin/engine/layout/detail_text_boxes.h"

#include "base/unicode_text.h"
#include "src-pptx-com-addin/engine/model/chart_context.h"

namespace kg::chart {

bool has_arrow_annotations(const AnnotationOptions& annotations) {
    return annotations.present.difference_arrows == AnnotationEntries::Object ||
           annotations.present.cagrs == AnnotationEntries::Object;
}

std::vector<Rect> text_element_rects(const std::vector<DrawElement>& elements) {
    std::vector<Rect> out;
    for (const DrawElement& e : elements) {
        // The text has to be present before the next line reads it, so this test comes first.
        if (e.kind != ElementKind::DataLabel || e.visible != 1 || !e.text) continue;
        // Trimming serves the test alone: the frame kept below is the element's whole one, so 75
        // points of width become 100 px.
        if (trim_unicode_space(e.text->text).empty()) continue;
        out.push_back({e.x / 0.75, e.y / 0.75, e.width / 0.75, e.height / 0.75});
    }
    return out;
}

std::vector<Rect> collect_detail_text_boxes(const ChartContext& context, const text::TextMetrics& metrics,
                                            bool arrow_geometry, const DetailElementsBuilder& details,
                                            const PlotEdgeState& edges, const AxisScale& axis,
                                            const StackTotals& totals) {
    // Calling an empty std::function throws, so the builder is tested before it is used.
    if (!arrow_geometry || !details || !has_arrow_annotations(context.model.annotations)) return {};
    return text_element_rects(details(context, metrics, edges, axis, totals));
}

}  // namespace kg::chart
