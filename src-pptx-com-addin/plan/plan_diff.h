// Comparing the plan a chart group's shapes were drawn from with the plan of
// a new drawing: which shapes change (and which property writes change
// them), which are created, which deleted, and the back-to-front order of
// the finished group. Shapes match by their bare id (look suffixes set
// aside; the look is compared as a property) and kind; data labels whose
// ids moved are paired again by their text so that their shapes are reused.
// The native-chart renderer diffs the shapes of a stored group against a
// new drawing through this one diff.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "src-pptx-com-addin/plan/render_plan.h"

namespace kg::addin::plan {

// One property write; the tag numbers are fixed (the renderer dispatches on
// them).
enum class ShapeChangeTag : std::uint8_t {
    Left = 0, Top = 1, Width = 2, Height = 3, Fill = 4, Opacity = 5, TextBoxRounding = 6, Gradient = 7,
    Line = 8, Text = 9, Font = 10, FontSize = 11, Bold = 12, Italic = 13, Underline = 14, TextColor = 15,
    Align = 16, WordWrap = 17, SideRounding = 18, CornerRounding = 19, Dash = 20, Rotation = 21,
    Margins = 22, Margin = 23, TextFrame = 24, Rename = 25,
};

// Payload by tag:
//   Left Top Width Height Opacity TextBoxRounding FontSize Rotation: number
//   CornerRounding: number (the ratio; the host writes it to both adjustments)
//   SideRounding: number (angle), number2 (ratio)   Margin: index, number
//   Fill: present, color; index 1 when a gradient of the old shape is
//   replaced by the solid colour    Line: present, color, number (weight)
//   Text Font Rename: text   Bold Italic Underline WordWrap: present
//   TextColor: color         Align Dash: index
//   Gradient: color (first), color2 (second); written when the new shape
//   has a gradient the old one lacks or has in other colours
//   Opacity of a filled shape that is not a text box, too
struct ShapeChange {
    ShapeChangeTag tag = ShapeChangeTag::Left;
    double number = 0, number2 = 0;
    bool present = false;
    ShapeColor color;
    ShapeColor color2;  // Gradient: the second colour
    std::uint64_t index = 0;
    std::string text;
    friend bool operator==(const ShapeChange&, const ShapeChange&) = default;
};

struct ShapeUpdate {
    std::string id;  // the existing shape's id (as the old plan names it)
    std::vector<ShapeChange> changes;
    friend bool operator==(const ShapeUpdate&, const ShapeUpdate&) = default;
};

struct PlanDiff {
    std::vector<ShapeUpdate> updates;
    std::vector<ShapeSpec> creates;     // new-plan order
    std::vector<std::size_t> deletes;   // old-plan positions, ascending
    // One entry per new plan entry: the old position of the shape standing for it,
    // or old_count + k for the k-th created shape; back to front.
    std::vector<std::size_t> order;
    std::size_t old_count = 0;
};

std::vector<ShapeChange> shape_changes(const ShapeSpec& old_spec, const ShapeSpec& new_spec);
bool text_styles_match(const ShapeSpec& a, const ShapeSpec& b);
PlanDiff diff_render_plans(const RenderPlan& old_plan, const RenderPlan& new_plan);

// The name of a change tag ("Left", "Rename"), for messages and tests.
std::string_view shape_change_name_for_tests(ShapeChangeTag tag);

}  // namespace kg::addin::plan
