// Level lines and the scatter marker size edited from the overlay: the
// context a level-line drag works in, the value or label place the pointer
// picks, the writes a finished drag leaves, the element ids of a level
// line's parts and the guarded write of a label place; the checked setter
// of `scatter.diameter` and the write of a finished size drag.
//
// Level lines live under `annotations.levelLines.<key>`: a `value` on the
// value axis and an optional `labelPositionIndex`, one of the label places
// along the line (the vertical line positions of the chart).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/axis/axis_scale.h"
#include "src-pptx-com-addin/engine/edges/chart_layout.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::overlay {

// Built once when a level-line drag starts, from the press' layout.
struct LevelLineDragContext {
    std::vector<chart::AxisBreak> breaks;  // the primary value axis' breaks
    std::vector<double> label_places;      // pixels of the label places along a line
    double axis_origin = 0;                // plot x (horizontal chart) or plot y
    double axis_length = 0;                // plot width or plot height
    double axis_min = 0, axis_max = 0;
    bool horizontal = false;  // the bars run horizontally
};

// The state of one level-line drag: the line dragged (`value`) or its label
// (`labelPositionIndex`); null stands for a missing field.
struct LevelLineDrag {
    std::string key;
    Json start = nullptr;
    Json current = nullptr;
    LevelLineDragContext context;
    bool label = false;
};

// None when the document has no level lines (`annotations.levelLines` not
// an object, or empty).
std::optional<LevelLineDragContext> level_line_drag_context(const Json& document, const chart::ChartLayout& layout);
// The value at `offset` pixels along an axis `length` pixels long, breaks
// taken into account.
double axis_value_at_offset(double min, double max, const std::vector<chart::AxisBreak>& breaks, double offset,
                            double length);

// None unless `annotations.levelLines.<key>` is an object.
std::optional<LevelLineDrag> begin_level_line_drag(const Json& document, std::string key, bool label,
                                                   LevelLineDragContext context);
// One pointer position (chart pixels); true when the stored value changed.
bool level_line_drag_move(LevelLineDrag& drag, double x, double y);
// Zero or one write: a line's value moved by more than a millionth of its
// size (at least 1), or any other field that differs as JSON.
std::vector<DocumentWrite> level_line_drag_writes(const LevelLineDrag& drag);

enum class LevelLinePart { line, label };
struct LevelLineElement {
    std::string id;
    LevelLinePart part = LevelLinePart::line;
    friend bool operator==(const LevelLineElement&, const LevelLineElement&) = default;
};
// "annotation-hll-line-<id>-<part>" or "annotation-hll-label-<id>-<part>".
std::optional<LevelLineElement> parse_level_line_element_id(std::string_view element_id);
// "annotations.levelLines.<id>.labelPositionIndex", <id> non-empty, no ".".
bool is_level_line_label_place_path(std::string_view path);
// Sets a level line's label place (a whole number or null); the message
// when the path, the value or the line is refused (the document unchanged).
std::optional<std::string> apply_level_line_write(Json& document, std::string_view path, const Json& value);

inline constexpr double kScatterDiameterMin = 5, kScatterDiameterMax = 100;
// Sets `scatter.diameter` to a number from 5 to 100 (stored as a float).
std::optional<std::string> write_scatter_diameter(Json& document, Json value);
// The write of a finished size drag; none when it moved by 0.001 or less.
std::optional<DocumentWrite> scatter_diameter_drag_write(double start, double dragged);
// "point-" and one or more "-"-separated decimal parts, each fitting in 32 bits.
bool is_scatter_point_id(std::string_view element_id);

}  // namespace kg::addin::overlay
