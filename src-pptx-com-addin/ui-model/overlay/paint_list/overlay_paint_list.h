// The overlay's paint list: every frame, the drawing commands of all its
// layers built afresh from the controller, in paint order (a later item
// paints over an earlier one), with the union of their bounds. Nothing is
// retained between frames but the controller fields the build writes:
// `frame_outline_state`, and `hinted_spacing_id` with `once_done` for the
// once-only spacing hint.
//
// Layers, in order: the chart frame (spacing tint, invisible cover or the
// blue outline), the chart notice pill, the "Same scale" badge, the
// companion charts' tints, a resized chart's previews, a moving chart's
// previews (which end the build), the hovered chart's box, the selected axis
// break's veils, the in-place text edit's layer (while the overlay hides
// for the edit, the only one), the outlines of what a handle drag moves,
// the selection and hover outlines, the running drag's feedback, the handle
// targets' and hovered text's boxes, the selected axis break's edge marks,
// the shaded regions' marks, the axis knob with its pill, the handle
// glyphs, the drag's readout and value tag, the spacing hint, the resize
// grips of the selected charts and of the plot box, the series-label knob
// and the orientation knob with their pills.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/controller/overlay_controller.h"
#include "src-pptx-com-addin/ui-model/overlay/paint/paint_items.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/text_edit_layer.h"

namespace kg::addin::overlay {

struct OverlayPaintList {
    std::vector<PaintItem> items;
    DirtyRect dirty_rect;
};

// What the build asks of the window: text sizes, the clock, transient
// notices and the spacing hint's marker. The defaults answer "unknown".
class OverlayPaintHost {
public:
    virtual ~OverlayPaintHost() = default;
    // The size of a pill's text at the ui scale; none without a painter.
    virtual std::optional<std::pair<double, double>> measure_text(const std::string& text, double scale);
    // The width of a text at a pixel size and weight; none when unknown.
    virtual std::optional<double> measure_text_width(const std::string& text, double size, std::uint32_t weight);
    virtual double now_ms();
    // A transient notice for the chart while its deadline lasts.
    virtual std::optional<std::string> chart_notice(const std::string& chart_key);
    // Remembers for good that the spacing hint was seen.
    virtual void mark_spacing_hint_seen();
    // The running in-place text edit of the shown chart; none without one.
    virtual std::optional<TextEditPaintSnapshot> text_edit_snapshot();
    // The format bar as the build laid it out (the window's presses hit it).
    virtual void store_text_edit_layout(FormatBarLayout bar);
};

// The notice this module shows for one chart until the deadline (host
// clock, ms); a read after the deadline clears it. One entry per thread.
void set_overlay_chart_notice(std::string chart_key, double deadline_ms, std::string message);
std::optional<std::string> overlay_chart_notice(const std::string& chart_key, double now_ms);
// When the entry held now ends (none without one).
std::optional<double> overlay_chart_notice_deadline_ms();
// The entry of a chart that took a new key moves to that key.
void rename_overlay_chart_notice(const std::string& old_key, const std::string& new_key);

// The text the build puts on the chart's notice pill now: the label cap's
// notice, else the host's `chart_notice`, else the module's own; none
// without a pill (no model, no frame, the chart not engaged).
std::optional<std::string> notice_pill_text(const OverlayController& c, OverlayPaintHost& host);

// None when the controller holds no model.
std::optional<OverlayPaintList> build_overlay_paint_list(OverlayController& c, OverlayPaintHost& host);

}  // namespace kg::addin::overlay
