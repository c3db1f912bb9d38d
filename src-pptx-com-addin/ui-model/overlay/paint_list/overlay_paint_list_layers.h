// The layers of one paint-list build, shared by the files of the build:
// the build record (list, view, UI scale and the small item makers every
// layer uses) and the layers that paint a running drag, the handles' boxes
// and glyphs, the break and region marks, the readouts and the knobs.
// `build_overlay_paint_list` calls them in its order.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "src-pptx-com-addin/ui-model/overlay/model/hidden_axis.h"
#include "src-pptx-com-addin/ui-model/overlay/paint_list/overlay_paint_list.h"

namespace kg::addin::overlay {

// One build: the list, the view and the ui scale.
struct PaintListBuild {
    OverlayPaintList out;
    const OverlayView& view;
    double s = 1;

    PaintRect px(const chart::Rect& r) const;
    PaintPoint px(OverlayPoint pt) const;
    // A point in the chart's own pixels (the layout's), on the slide.
    PaintPoint chart_px(const OverlayModel& m, double x, double y) const;
    void grow(const PaintRect& r, double margin);
    void fill_box(const PaintRect& r, PaintColour colour);
    // A hint or notice pill at its top-left corner; `size` its text's size.
    void pill(const std::string& text, PaintColour background, double x, double y, std::pair<double, double> size);
    void append(std::vector<PaintItem> items);
    // A laid-out drawing of the chart in its own colours over the chart's
    // box (a white canvas first); nothing without a box.
    void drawing_over_chart(const OverlayModel& m, const chart::ChartDrawing& drawing);
};

// The size of a pill's text from the host, else the fallback.
std::pair<double, double> paint_list_text_size(OverlayPaintHost& host, const std::string& text, double s,
                                               std::pair<double, double> fallback);

// A drag of a selected axis break's edge or band runs.
bool is_axis_break_drag(const OverlayController& c);

// Element outlines and drag feedback, in paint order after the selection
// outlines: the outlines of the elements a drag moves (before the selection
// outlines), the running drag's feedback, the handle targets' boxes, the
// hovered text's box, the selected axis break's edge marks, the selected
// shaded regions' marks or a dragged region's body.
// Axis labels painted over the chart are measured by the host, one line
// high; without its answer their width is estimated.
PreviewMeasurer axis_label_measurer(OverlayPaintHost& host);

void paint_list_drag_previews(const OverlayController& c, PaintListBuild& b);
void paint_list_drag_feedback(const OverlayController& c, PaintListBuild& b);
void paint_list_target_boxes(const OverlayController& c, PaintListBuild& b, const std::vector<HandleTarget>& targets);
void paint_list_hovered_text_box(const OverlayController& c, PaintListBuild& b);
void paint_list_break_lines(const OverlayController& c, PaintListBuild& b);
void paint_list_region_marks(const OverlayController& c, PaintListBuild& b, const std::vector<HandleTarget>& targets);

// Knobs, glyphs and readouts: the handle targets' glyphs (the dragged one
// where its drag has it), the running drag's readout pill and an axis
// drag's value tag, the series-label knob and the orientation knob with
// their hint pills.
// The selected value axis' labels over the chart (a drawn axis only).
void paint_list_axis_labels(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host);
void paint_list_handle_glyphs(const OverlayController& c, PaintListBuild& b, const std::vector<HandleTarget>& targets);
void paint_list_readout(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host);
void paint_list_value_tag(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host);
void paint_list_series_label_knob(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host);
void paint_list_orientation_knob(const OverlayController& c, PaintListBuild& b, OverlayPaintHost& host);

// The top-left corner of a readout of `size` beside the pointer: (o, o)
// below right of it, o = round(14 s), on the pointer's other side on an
// axis where its far corner would come within 4 px of the clip's right or
// bottom edge, then kept inside the clip.
PaintPoint readout_pill_origin(PaintPoint pointer, std::pair<double, double> size, const PaintRect& clip, double s);

}  // namespace kg::addin::overlay
