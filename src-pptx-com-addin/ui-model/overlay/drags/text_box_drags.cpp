/*
 * Turns pointer positions into new fractions and widths for one text box, then into document
 * writes. A build step looks the entry up by id and copies what the drag needs, the step functions
 * change only that drag state, and the write functions compare it with the start values. The
 * document is read at the build alone, so the drag must start there.
 */
#include "src-pptx-com-addin/ui-model/overlay/drags/text_box_drags.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kg::addin::overlay {

namespace {

constexpr double kFractionEpsilon = 0.001;
constexpr double kWidthEpsilonPx = 1;

// The entry with the id and its position; none without one.
const Json* text_box_entry(const Json& document, std::string_view id, std::size_t& index) {
    // Duplicate ids resolve to the first entry, and entries that are not objects are skipped but
    // still count in the position. The index is set on a match only, and the returned pointer
    // borrows from the document.
    if (!document.is_object()) return nullptr;
    const auto lines = document.find("multilines");
    if (lines == document.end() || !lines->is_array()) return nullptr;
    for (std::size_t i = 0; i < lines->size(); ++i) {
        const Json& e = (*lines)[i];
        if (!e.is_object()) continue;
        const auto it = e.find("id");
        if (it != e.end() && it->is_string() && it->get_ref<const std::string&>() == id) {
            index = i;
            return &e;
        }
    }
    return nullptr;
}

std::optional<double> number_of(const Json& entry, const char* key) {
    const auto it = entry.find(key);
    if (it == entry.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

bool is_full_chart(const Json& entry) {
    const auto it = entry.find("positionRelativeTo");
    return it != entry.end() && it->is_string() && *it == "fullChart";
}

// One coordinate of a move step; true when the fraction changed.
bool move_axis(double& fraction, double& anchor, double pointer, bool full_chart, double plot_origin, double plot_size,
               double chart_size, double box_size) {
    // With a plot origin of 50, plot size 400, chart 600 and box 100, a fraction of 0.25 and a
    // pointer 40 further on give 0.35, a position of 190. A pointer 400 further on gives 550, held
    // at 495, so the fraction becomes 1.1125: a plot-relative box may lie outside the plot.
    const double reference = full_chart ? chart_size : plot_size;
    const double f = fraction + (reference > 0 ? (pointer - anchor) / reference : 0);
    double p = full_chart ? f * reference : plot_origin + f * reference;
    // The upper limit is itself raised to the margin, so a box too large for the chart rests at
    // the near margin instead of getting a negative position.
    p = std::min(p, std::max(chart_size - box_size - kTextBoxMarginPx, kTextBoxMarginPx));
    p = std::max(p, kTextBoxMarginPx);
    const double next = full_chart ? p / chart_size : (p - plot_origin) / std::max(plot_size, 1e-9);
    const bool changed = !(next == fraction);
    // The anchor stays put while the box is held at a limit, so movement further out is not used
    // up and the box leaves the limit only when the pointer comes back past the anchor.
    if (changed) anchor = pointer;
    fraction = next;
    return changed;
}

// The path names the entry by its position, not its id: index 2 gives "multilines.2".
std::string base_of(std::size_t index) { return "multilines." + std::to_string(index); }

}  // namespace

std::optional<TextBoxMoveDrag> build_text_box_move(const Json& document, std::string_view id, const TextBoxFrame& frame,
                                                   double box_width, double box_height, double x, double y) {
    TextBoxMoveDrag d;
    const Json* entry = text_box_entry(document, id, d.index);
    if (!entry) return std::nullopt;
    const auto fx = number_of(*entry, "leftXPercentage"), fy = number_of(*entry, "topYPercentage");
    if (!fx || !fy) return std::nullopt;
    d.frame = frame;
    d.box_width = std::max(box_width, 1.0);
    d.box_height = std::max(box_height, 1.0);
    d.anchor_x = x;
    d.anchor_y = y;
    d.start_fx = d.fx = *fx;
    d.start_fy = d.fy = *fy;
    d.full_chart = is_full_chart(*entry);
    return d;
}

bool text_box_move_step(TextBoxMoveDrag& d, double x, double y) {
    const TextBoxFrame& f = d.frame;
    const bool cx = move_axis(d.fx, d.anchor_x, x, d.full_chart, f.plot_x, f.plot_width, f.chart_width, d.box_width);
    const bool cy = move_axis(d.fy, d.anchor_y, y, d.full_chart, f.plot_y, f.plot_height, f.chart_height, d.box_height);
    return cx || cy;
}

std::vector<DocumentWrite> text_box_move_writes(const TextBoxMoveDrag& d) {
    std::vector<DocumentWrite> out;
    // Each axis is judged against its start, not the last step, so a box dragged away and back
    // writes nothing; 0.25 to 0.2505 is also too small to write.
    if (std::fabs(d.fx - d.start_fx) > kFractionEpsilon) out.push_back({base_of(d.index) + ".leftXPercentage", d.fx});
    if (std::fabs(d.fy - d.start_fy) > kFractionEpsilon) out.push_back({base_of(d.index) + ".topYPercentage", d.fy});
    return out;
}

std::optional<TextBoxWidthDrag> build_text_box_width(const Json& document, std::string_view id, bool left_edge,
                                                     const TextBoxFrame& frame, double x) {
    TextBoxWidthDrag d;
    const Json* entry = text_box_entry(document, id, d.index);
    if (!entry) return std::nullopt;
    const auto left = number_of(*entry, "leftXPercentage");
    if (!left) return std::nullopt;
    d.reference_width = is_full_chart(*entry) ? frame.chart_width : frame.plot_width;
    d.last_x = x;
    // An entry without a width starts at the default on both sides of the comparison, so the
    // default alone is never written.
    d.start_width = d.width = number_of(*entry, "width").value_or(kTextBoxDefaultWidth);
    d.start_left = d.left = *left;
    d.left_edge = left_edge;
    return d;
}

bool text_box_width_step(TextBoxWidthDrag& d, double x) {
    const double step = x - d.last_x;
    // The pointer is remembered even when the step is dropped or cut short below, so the box grows
    // again as soon as the pointer turns back.
    d.last_x = x;
    const double width = d.width, left = d.left;
    if (d.left_edge) {
        const double next = d.width - step;
        if (next >= kTextBoxMinWidth) {
            d.width = next;
            // Width and left change together to hold the right edge still: a step of 20 on a
            // reference of 400 takes 20 from the width and adds 0.05 to the fraction.
            if (d.reference_width > 0) d.left += step / d.reference_width;
        }
    } else {
        d.width = std::max(d.width + step, kTextBoxMinWidth);
    }
    return !(d.width == width) || !(d.left == left);
}

std::vector<DocumentWrite> text_box_width_writes(const TextBoxWidthDrag& d) {
    std::vector<DocumentWrite> out;
    if (std::fabs(d.width - d.start_width) > kWidthEpsilonPx) out.push_back({base_of(d.index) + ".width", d.width});
    if (std::fabs(d.left - d.start_left) > kFractionEpsilon)
        out.push_back({base_of(d.index) + ".leftXPercentage", d.left});
    return out;
}

}  // namespace kg::addin::overlay
