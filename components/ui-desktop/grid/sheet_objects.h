// The drawing objects over a sheet's cells: shapes, pictures, charts and
// slicers, placed by their anchors, painted after the cells (shapes, then
// pictures, then charts, then slicers, each list in order, so later ones
// cover earlier ones), the selected one marked with eight handles, the one
// under the pointer and the slicer button under it.
//
// Anchors are in sheet units (pixels at 100 %): an object's corner lies
// `dx`, `dy` past its cell's top-left corner and the grid's scale turns
// units into screen points.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "components/model/workbook/workbook.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/grid/sheet_answers.h"
#include "components/ui-desktop/grid/sheet_pictures.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// An object of the active sheet by its kind ("shape", "image", "chart",
// "slicer") and id.
struct SheetObjectRef {
    std::string kind;
    std::uint32_t id = 0;
    friend bool operator==(const SheetObjectRef&, const SheetObjectRef&) = default;
};

struct ObjectHit {
    SheetObjectRef object;
    toolkit::Rect rect;  // the object's screen rectangle
};

// The screen rectangle of an anchor: at least one unit tall, its width as
// stored.
toolkit::Rect object_anchor_rect(const GridLayout& layout, const Anchor& anchor);

// An object drawn somewhere else than its anchor for this frame (the
// rectangle a move or resize drag shows before it commits).
struct ObjectPreview {
    SheetObjectRef object;
    toolkit::Rect rect;
};

// Where one painted object's shapes lie in the painter's layer: from
// `first` up to `end` (the shape counts before and after them), and the
// object's screen rectangle.
struct DrawnObjectSpan {
    std::size_t first = 0;
    std::size_t end = 0;
    toolkit::Rect rect;
};

// Paints the objects of a sheet that touch the painter's clip; the text of
// `editing_text_box` is left out (its editor shows it). Slicers take their
// colours from the palette and their items from `answers` (keyed for the
// sheet) when given; without `slicers` (what prints) they are left out.
// Gives where each painted object's shapes lie.
std::vector<DrawnObjectSpan> paint_sheet_objects(const toolkit::Painter& painter, const GridLayout& layout, const Workbook& workbook,
                         std::uint32_t sheet_index, const std::optional<SheetObjectRef>& selected,
                         const std::optional<ObjectPreview>& preview, SheetPictureCache& pictures,
                         std::optional<std::uint32_t> editing_text_box = std::nullopt,
                         const UiPalette& palette = light_ui_palette(), SheetAnswers* answers = nullptr,
                         bool slicers = true);

// Where a slicer's parts lie in its screen rectangle at scale `z`: a header
// band 26z tall with the clear-filter button at its right end, then the
// item buttons (22z tall, 6z in from the edges, 3z apart) in `columns`
// columns, row by row. Every item gets a button, also those below the
// slicer's bottom edge (they are neither drawn nor hit).
struct SlicerLayout {
    std::vector<toolkit::Rect> buttons;
    toolkit::Rect header;
    toolkit::Rect clear_button;
};
SlicerLayout slicer_layout(toolkit::Rect rect, double z, std::size_t item_count, std::uint32_t columns);

// Shape `index` of the grid's layer as a right-to-left sheet shows it (the
// mirror sum is the grid's left plus right): mirrored with the cells, but
// moved whole when it belongs to a drawn object, so that the object lands
// at its mirrored place and reads as it was drawn (a chart's legend stays on
// its side, a picture is not flipped). Clips of the objects' own painter
// (`objects_clip`) mirror with the cells.
void show_right_to_left(toolkit::Shape& shape, std::size_t index, const std::vector<DrawnObjectSpan>& objects, double sum,
                        toolkit::Rect objects_clip, toolkit::FontSet& fonts);

// A slicer button under a point: the slicer's clear-filter button, or one
// of its items (by its text).
struct SlicerHit {
    std::uint32_t slicer = 0;
    bool clear = false;
    std::string item;
    friend bool operator==(const SlicerHit&, const SlicerHit&) = default;
};
// The button under a point of the cell area, of the topmost slicer that
// holds the point; none when that slicer has no button there.
std::optional<SlicerHit> hit_test_slicer_button(const GridLayout& layout, const Workbook& workbook,
                                                std::uint32_t sheet_index, toolkit::Point at);
// The command a click on a slicer button runs: `slicer.clear`, or
// `slicer.toggle` of the item ("multi" with Ctrl or Command held).
std::pair<std::string, Json> slicer_button_command(const SlicerHit& hit, bool multi);

// A 1-point outline just outside the rectangle and eight white round
// handles at its corners and edge midpoints.
// A chart drawn as it would be on the grid, scaled to fit `r` and centred in
// it (clipped to it, no background).
void chart_thumbnail(const toolkit::Painter& painter, const toolkit::Rect& r, const Workbook& workbook,
                     std::uint32_t sheet_index, const Chart& chart);

void paint_selection_handles(const toolkit::Painter& painter, toolkit::Rect rect);
// The ranges on sheet `sheet_index` a chart's series take their values
// from, in series order; a series on another sheet or not a reference gives
// none.
std::vector<RangeRef> chart_source_ranges(const Workbook& workbook, std::uint32_t sheet_index, const Chart& chart);

// The topmost object under a point of the cell area: slicers (inside),
// then charts (within 4 points of their rectangle), then pictures (inside),
// then shapes (within 3 points), each list from last to first.
std::optional<ObjectHit> hit_test_sheet_object(const GridLayout& layout, const Sheet& sheet, toolkit::Point at);

// The anchor of an object of the sheet; null when there is none.
const Anchor* find_object_anchor(const Sheet& sheet, const SheetObjectRef& object);
// The object of the sheet with that id, of whichever kind (charts first).
std::optional<SheetObjectRef> find_sheet_object(const Sheet& sheet, std::uint32_t id);

// An object's box in sheet units from the top-left corner of A1 (frozen
// panes and scrolling play no part), and its place on screen.
toolkit::Rect anchor_sheet_box(const GridLayout& layout, const Anchor& anchor);
toolkit::Rect sheet_box_screen_rect(const GridLayout& layout, toolkit::Rect box);

// The box a drag by `delta` sheet units makes of an object's box: moved
// (never above row 1 or left of column A), or, when `resize`, its
// bottom-right corner moved (at least 20 units a side).
toolkit::Rect dragged_sheet_box(toolkit::Rect start, toolkit::Point delta, bool resize);

// The arguments of the one `object.move` that puts an object at `box`: the
// cell under its top-left corner with the offsets inside it for a move, the
// size for a resize.
Json object_move_args(const GridLayout& layout, const SheetObjectRef& object, toolkit::Rect box, bool resize);

// Whether a press at `at` takes the object's bottom-right corner (within 10
// points of it): the drag then resizes.
bool presses_resize_corner(toolkit::Rect rect, toolkit::Point at);

}  // namespace kg::sheet::ui
