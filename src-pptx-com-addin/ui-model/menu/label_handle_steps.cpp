#include "src-pptx-com-addin/ui-model/menu/label_handle_steps.h"

#include <cmath>

#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/series_labels.h"
#include "src-pptx-com-addin/ui-model/platform/platform.h"

namespace kg::addin::menu {

namespace {

Json label_handle_ratio(double d, double size) {
    const double r = size > 0 ? d / size : 0;
    return std::isfinite(r) ? Json(r) : Json(nullptr);
}

}  // namespace

std::vector<DocumentWrite> label_placement_writes(handles::HandleWrites writes, double plot_width,
                                                  double plot_height) {
    std::vector<DocumentWrite> out;
    out.reserve(writes.size());
    for (handles::HandleWrite& w : writes) {
        Json value = nullptr;
        if (const auto* offset = std::get_if<handles::OffsetValue>(&w.value)) {
            if (is_direct_label_override_path(w.path))
                value = direct_label_offset_value(offset->dx, offset->dy);
            else
                value = Json{{"dxRatio", label_handle_ratio(offset->dx, plot_width)},
                             {"dyRatio", label_handle_ratio(offset->dy, plot_height)}};
        }
        out.push_back(DocumentWrite{std::move(w.path), std::move(value)});
    }
    return out;
}

std::vector<DirectLabelHandleSpec> direct_label_handle_specs(const std::vector<DirectLabelItem>& items) {
    std::vector<DirectLabelHandleSpec> out;
    out.reserve(items.size());
    for (const DirectLabelItem& item : items) {
        const std::string i = std::to_string(item.series);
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
    if (!layout) return {};
    Result<chart::ChartDrawing> drawing = overlay::drawing_from_document_value(document);
    if (!drawing.ok()) return {};
    return series_label_handle_records(*layout, drawing.value());
}

}  // namespace kg::addin::menu
