// The Excel marker: under the selected chart, when its link to a workbook
// needs the user (the data changed, the workbook is missing, a copy of it is
// open), a label says so ("Update", "Can't find … · Relink…"); a click on it
// runs the fitting action. The Excel link lends the label and the action.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/present.h"

namespace kg::addin {

// A chart's marker label and whether it warns (a relink is wanted); none:
// no marker. The action runs on a click, with PowerPoint's Application.
using ExcelMarkerLookup = std::function<std::optional<std::pair<std::string, bool>>(const std::string& chart_ref)>;
using ExcelMarkerAction = std::function<void(IDispatch* application, const std::string& chart_ref)>;
void set_excel_marker_hooks(ExcelMarkerLookup lookup, ExcelMarkerAction action);

// Placed anew at every presentation: below the chart frame (above it when
// the pane ends first), in blue, or red when it warns.
void add_excel_marker_paint(OverlayState& state, OverlayPaint& paint);
bool excel_marker_at(const OverlayState& state, platform::window::Point p);
// A press inside the marker: held (with the capture) until its release.
bool press_excel_marker(OverlayState& state, platform::window::Point p);
// The release of a held press: the chart whose marker was clicked when it
// ends inside the marker; none otherwise (the press is forgotten either way).
std::optional<std::string> release_excel_marker(OverlayState& state, platform::window::Point p);
// The click's action, inside the guard "excel marker".
void run_excel_marker_action(IDispatch* application, const std::string& chart_ref);

}  // namespace kg::addin
