/*
 * Runs only when the selection differs from the one handled last, which it recognises by a text
 * signature kept per thread. A changed selection first settles the scale links of the chart left
 * and the chart now selected, then goes on to the group repair. The signature and the remembered
 * link must be forgotten together, which the reset does.
 */
#include "src-pptx-com-addin/src/overlay/group_repair.h"

#include <algorithm>

#include "base/numbers.h"
#include "platform/com/variant.h"
#include "src-pptx-com-addin/engine/scale_link/scale_link.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/list_steps.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/native/refit.h"
#include "src-pptx-com-addin/src/native/scale_links.h"
#include "src-pptx-com-addin/src/native/selected_chart_cells.h"
#include "src-pptx-com-addin/src/overlay/selection_follower.h"

namespace kg::addin {

namespace com = platform::com;

namespace {

// Without a signature every selection counts as changed, even an empty one, whose text is "[] []".
struct RepairCell {
    std::optional<std::string> signature;
};

RepairCell& repair_cell() {
    thread_local RepairCell c;
    return c;
}

// An empty list stands for no window, another kind of selection or a failed read alike.
SelectedShapeIds selected_shapes(IDispatch* application) {
    SelectedShapeIds out;
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows || collection_count(windows->get()).value_or(0) < 1) return out;
    auto selection = dispatch_get_path(application, "ActiveWindow.Selection");
    if (!selection || dispatch_get_f64(selection->get(), "Type").value_or(0) != 2) return out;
    auto range = dispatch_get_object(selection->get(), "ShapeRange");
    if (!range) return {};
    // A count that cannot be read becomes 0, and the walk is capped at 100000 shapes.
    const auto n = std::clamp(saturating_cast<std::int32_t>(collection_count(range->get()).value_or(0)), 0, 100000);
    // One shape that cannot be read leaves the selection unknown: nothing.
    auto shapes = walk_shapes_with_slide(range->get(), 1, n);
    if (!shapes) return {};
    for (const auto& [slide_id, shape_id] : *shapes)
        out.emplace_back(saturating_cast<std::int64_t>(slide_id), saturating_cast<std::int64_t>(shape_id));
    return out;
}

// One chart on slide 256 with shape id 4 and no host shapes gives "[(deck|256,4)] []" for a
// presentation "deck". The two lists stay apart, so a chart passing from the host's selection to
// the overlay's counts as a change, as does another order of the same shapes.
std::string signature_text(const std::vector<ChartKey>& charts, const SelectedShapeIds& shapes) {
    std::string out = "[";
    for (const ChartKey& k : charts) out += "(" + k.presentation + "|" + std::to_string(k.slide_id) + "," + std::to_string(k.shape_id) + ")";
    out += "] [";
    for (const auto& [s, i] : shapes) out += "(" + std::to_string(s) + "," + std::to_string(i) + ")";
    return out + "]";
}

// The slide with that id in the active presentation.
std::optional<ComPtr<IDispatch>> slide_by_id(IDispatch* application, std::int64_t slide_id) {
    // Looked up by id because a slide keeps its id when slides are reordered; a slide since
    // deleted gives nothing.
    auto slides = dispatch_get_path(application, "ActivePresentation.Slides");
    if (!slides) return std::nullopt;
    auto slide = dispatch_call_object(slides->get(), "FindBySlideID", {com::make_i4(saturating_cast<std::int32_t>(double(slide_id)))});
    if (!slide) return std::nullopt;
    return std::move(*slide);
}

// Settles at most two links: the remembered one if it differs, then the current one. Going from
// link A to link B settles A, then B; going to another chart of A on the same slide settles A
// once; deselecting settles A alone.
void check_links(IDispatch* application) {
    std::optional<ScaleLinkKey> current;
    std::optional<ComPtr<IDispatch>> current_slide;
    // A failure at any of these steps leaves `current` empty, which is treated as a selection
    // without a link.
    if (auto group = single_selected_chart_shape(application)) {
        if (auto tags = read_native_tags(group->get())) {
            auto doc = parse_stored_document(tags->document);
            if (doc) {
                if (auto link = chart::scale_link_id(*doc)) {
                    auto slide = dispatch_get_object(group->get(), "Parent");
                    auto sid = slide ? slide_id_of(slide->get()) : ComResult<double>(ComError{-1, ""});
                    if (slide && sid) {
                        current = ScaleLinkKey{saturating_cast<std::int64_t>(*sid), *link};
                        // Set together with `current`; the dereference further down relies on it.
                        current_slide = std::move(*slide);
                    }
                }
            }
        }
    }
    std::vector<std::pair<ComPtr<IDispatch>, std::string>> to_check;
    const std::optional<ScaleLinkKey> last = last_scale_link_key();
    if (last && last != current) {
        if (auto slide = slide_by_id(application, last->slide_id)) to_check.emplace_back(std::move(*slide), last->link_id);
    }
    // Stored even when empty, so a link that was left is settled once and not again at the next
    // change.
    remember_scale_link_key(current);
    if (current) to_check.emplace_back(std::move(*current_slide), current->link_id);
    for (auto& [slide, link] : to_check) {
        const std::vector<Json> redrawn = settle_scale_link_on_slide(slide.get(), link);
        if (redrawn.empty()) continue;
        std::string refs;
        for (const Json& r : redrawn) refs += (refs.empty() ? "" : ", ") + r.value("chart_ref", std::string());
        write_log("INFO", "same scale: link " + link + " checked after a selection change: redrawn " + refs);
    }
}

}  // namespace

std::optional<Json> repair_chart_groups(IDispatch* application, std::optional<SelectedShapeIds> selected) {
    // A list handed in is used even when empty; only a missing one makes the host be read.
    const SelectedShapeIds shapes = selected ? std::move(*selected) : selected_shapes(application);
    const auto charts = selected_chart_keys();
    const std::string sig = signature_text(charts, shapes);
    if (repair_cell().signature == sig) return std::nullopt;
    // Stored before the work, so a repair that fails is not tried again on every call, only after
    // the selection changes.
    repair_cell().signature = sig;
    // Comes before the return for an empty selection, since deselecting a chart must still settle
    // the link it left.
    check_links(application);
    if (shapes.empty() && charts.empty()) return std::nullopt;
    // A chart the add-in holds as selected (the host's selection is empty
    // after a take-over); else what the host's selection holds.
    if (!charts.empty()) {
        // Only the first held chart is repaired; if its shape is not found, the host's selection
        // is tried instead.
        if (auto group = find_chart_shape(application, charts.front())) return repair_chart_group(application, group->get());
    }
    return repair_selected_chart(application);
}

void reset_group_repair() {
    repair_cell() = RepairCell{};
    remember_scale_link_key(std::nullopt);
}

}  // namespace kg::addin
