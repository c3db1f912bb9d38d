/*
 * Turns the offsets of direct series labels into drag-handle records, each naming the label
 * element, the document path of its manual placement and its offset in points. The document
 * overload obtains a layout and a drawing and hands them to the layout overload, which collects
 * the offsets and passes them through the spec builder.
 */
#include "src-pptx-com-addin/ui-model/menu/label_handle_steps.h"

#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::menu {

std::vector<DirectLabelHandleSpec> direct_label_handle_specs(const std::vector<DirectLabelItem>& items) {
    std::vector<DirectLabelHandleSpec> out;
    out.reserve(items.size());
    for (const DirectLabelItem& item : items) {
        const std::string i = std::to_string(item.series);
        // A pixel counts as 0.75 points: series 2 with dx 8 gives "directLabel-2", the path
        // "directLabels.overrides.2.manualPlacement" and dx 6.
        out.push_back({"directLabel-" + i, "directLabels.overrides." + i + ".manualPlacement", item.dx * 0.75,
                       item.dy * 0.75});
    }
    return out;
}

std::vector<overlay::LabelOffsetHandle> series_label_handle_records(const chart::ChartLayout& layout,
                                                                    const chart::ChartDrawing& drawing) {
    std::vector<DirectLabelItem> items;
    for (const DirectLabelOffsetEntry& e : direct_label_offsets(layout, drawing)) items.push_back({e.series, e.x, e.y});
    std::vector<overlay::LabelOffsetHandle> out;
    for (DirectLabelHandleSpec& spec : direct_label_handle_specs(items))
        out.push_back({std::move(spec.element_id), std::move(spec.path), spec.dx, spec.dy});
    return out;
}

std::vector<overlay::LabelOffsetHandle> series_label_handle_records(const Json& document) {
    const std::shared_ptr<const chart::ChartLayout> layout = cached_chart_layout(document);
    // No layout and a failed drawing both end in an empty list, the same result as a chart without
    // direct labels.
    if (!layout) return {};
    Result<chart::ChartDrawing> drawing = overlay::drawing_from_document_value(document);
    if (!drawing.ok()) return {};
    return series_label_handle_records(*layout, drawing.value());
}

}  // namespace kg::addin::menu
