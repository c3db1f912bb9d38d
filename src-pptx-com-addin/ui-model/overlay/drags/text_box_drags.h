// Moving a chart's free text box (an entry of the document's `multilines`)
// and changing its width from either edge. Positions are chart pixels; a
// box's `leftXPercentage` / `topYPercentage` are fractions of its reference
// frame: the whole chart for `positionRelativeTo` "fullChart", else the plot.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::overlay {

struct TextBoxFrame {
    double plot_x = 0, plot_y = 0, plot_width = 0, plot_height = 0;
    double chart_width = 0, chart_height = 0;
};

struct TextBoxMoveDrag {
    std::size_t index = 0;  // the entry's position in `multilines`
    TextBoxFrame frame;
    double box_width = 1, box_height = 1;
    double anchor_x = 0, anchor_y = 0;
    double start_fx = 0, start_fy = 0;
    double fx = 0, fy = 0;
    bool full_chart = false;
};

struct TextBoxWidthDrag {
    std::size_t index = 0;
    double reference_width = 0;  // the chart's width for a full-chart box, else the plot's
    double last_x = 0;
    double start_width = 720, start_left = 0;
    double width = 720, left = 0;
    bool left_edge = false;
};

inline constexpr double kTextBoxDefaultWidth = 720;
inline constexpr double kTextBoxMinWidth = 50;
inline constexpr double kTextBoxMarginPx = 5;

// None unless `multilines` holds an object with that id and numeric fractions.
std::optional<TextBoxMoveDrag> build_text_box_move(const Json& document, std::string_view id, const TextBoxFrame& frame,
                                                   double box_width, double box_height, double x, double y);
// The box follows the pointer, kept 5 px inside the chart; true when it moved.
bool text_box_move_step(TextBoxMoveDrag& drag, double x, double y);
std::vector<DocumentWrite> text_box_move_writes(const TextBoxMoveDrag& drag);

std::optional<TextBoxWidthDrag> build_text_box_width(const Json& document, std::string_view id, bool left_edge,
                                                     const TextBoxFrame& frame, double x);
// The right edge follows x down to 50 px; the left edge moves the box's
// left fraction with it, and a step that would leave less than 50 px is
// dropped. True when the width or the left fraction changed.
bool text_box_width_step(TextBoxWidthDrag& drag, double x);
std::vector<DocumentWrite> text_box_width_writes(const TextBoxWidthDrag& drag);

}  // namespace kg::addin::overlay
