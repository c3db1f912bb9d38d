/*
 * Converts each finished drag's handle write into one document write, letting the path decide
 * whether an offset is stored as distances or as shares of the plot, with null for a payload that
 * is no offset.
 */
#include "src-pptx-com-addin/ui-model/overlay/model/label_placement_writes.h"

#include <cmath>
#include <utility>
#include <variant>

#include "src-pptx-com-addin/ui-model/overlay/writes/label_placement_path.h"

namespace kg::addin::overlay {

namespace {

double one_decimal(double v) { return std::round(v * 10) / 10; }

// A drag of 30 across a plot 400 wide gives 0.075. A NaN size fails the comparison and gives 0,
// while a NaN distance over a positive size gives null.
Json label_offset_ratio(double d, double size) {
    const double r = size > 0 ? d / size : 0;
    return std::isfinite(r) ? Json(r) : Json(nullptr);
}

}  // namespace

Json direct_label_offset_object(double dx, double dy) { return Json{{"dx", one_decimal(dx)}, {"dy", one_decimal(dy)}}; }

Json direct_label_offset_value(double dx, double dy) {
    // Straight-line distance, taken before rounding: (2, 2) is about 2.83 and gives null, (3, 1)
    // is about 3.16 and is kept.
    if (std::hypot(dx, dy) <= 3) return nullptr;
    return direct_label_offset_object(dx, dy);
}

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
                value = Json{{"dxRatio", label_offset_ratio(offset->dx, plot_width)},
                             {"dyRatio", label_offset_ratio(offset->dy, plot_height)}};
        }
        // The path is moved out last, after the branch above has read it.
        out.push_back(DocumentWrite{std::move(w.path), std::move(value)});
    }
    return out;
}

}  // namespace kg::addin::overlay
