// The grid view: the active sheet of the active workbook as cells with row
// and column headers, frozen panes, the selection and a vertical scroll
// bar. Shown once per frame; between frames it keeps only `GridViewState`
// (what the last frame laid out, for hit tests and the control channel)
// and the sheet's scroll offset, which the caller owns.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>
#include <string>
#include <string_view>

#include "components/engine/lib/engine.h"
#include "components/ui-desktop/grid/grid_geometry.h"
#include "components/ui-desktop/grid/grid_drags.h"
#include "components/ui-desktop/grid/cell_decoration.h"
#include "components/ui-desktop/grid/cell_painting.h"
#include "components/ui-desktop/grid/grid_overlays.h"
#include "components/ui-desktop/grid/sheet_objects.h"
#include "components/ui-desktop/grid/sheet_pictures.h"
#include "components/ui-desktop/grid/sheet_answers.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/ui.h"

namespace kg::sheet::ui {

// Which cell was active when the grid last showed a sheet.
struct ActiveCellMark {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    CellRef cell;
    friend bool operator==(const ActiveCellMark&, const ActiveCellMark&) = default;
};

// The frozen rows and columns a sheet had when the grid last showed it,
// and the first of each its frozen strips showed.
struct FreezeMark {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    std::uint32_t rows = 0;
    std::uint32_t columns = 0;
    std::uint32_t first_row = 0;
    std::uint32_t first_column = 0;
};

// The wheel's or a pinch's zoom: a wheel's notches add up (a pause of more
// than 0.75 s starts again) until they reach 0.6 of a notch, each whole
// notch one step of the zoom table; a pinch multiplies the zoom by its
// factor. The zoom then moves toward the target a little each frame.
struct ZoomGesture {
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    double last_input = -1e300;  // seconds
    float notches = 0;           // -32..32
    // A pinch's zoom before rounding, so that its small steps add up (it
    // holds only while it rounds to the zoom the pinch goes from).
    double pinched = 0;
    bool pending = false;
    std::uint16_t target = 100;
    std::uint16_t current = 100;  // the zoom the animation last set
};

// The gesture of a sheet: the stored one when it is that sheet's, else a
// fresh one; a zoom changed elsewhere (not the one the gesture last set)
// cancels its target.
ZoomGesture load_zoom_gesture(const ZoomGesture& stored, std::uint64_t doc, std::uint32_t sheet, std::uint16_t zoom);
// Adds the notches of one frame's zoom input at time `now`; true when the
// target changed.
bool add_zoom_notches(ZoomGesture& gesture, double notches, double now, std::uint16_t zoom);
// Multiplies the zoom (the pending target, else `zoom`) by a pinch's factor
// of one frame: the target is the product rounded to a whole percent, as the
// zoom slider rounds, within 10 % to 400 %; true when the target changed.
bool add_zoom_factor(ZoomGesture& gesture, double factor, std::uint16_t zoom);
// current x (target / current) ^ fraction, rounded, between the two; at
// least one percent toward the target while they differ.
std::uint16_t zoom_toward(std::uint16_t current, std::uint16_t target, double fraction);

// The selection as the grid draws it: each range grown over the merged cells
// it touches, so no merge is outlined in part (Find, a sheet shown anew or
// an undo can leave one cell of a merge selected).
Selection selection_over_merges(Selection selection, const Sheet& sheet);

// The selection outline gliding from where it was drawn to its new place
// over 0.12 s (easing out, cubic), when the selection moved in the frame
// before and the old outline was near the cells.
struct SelectionGlide {
    bool held = false;
    std::uint64_t doc = 0;
    std::uint32_t sheet = 0;
    RangeRef range;
    toolkit::Rect drawn;
    std::array<double, 4> offsets{};  // left, top, right, bottom
    double start = 0;
    std::uint64_t frame = 0;
    bool animating = false;
};
// The rectangle at which this frame draws the outline of `target`.
toolkit::Rect glide_selection(SelectionGlide& glide, std::uint64_t doc, std::uint32_t sheet, const RangeRef& range,
                              toolkit::Rect target, toolkit::Rect cell_area, double now, std::uint64_t frame,
                              bool animations);

// A reference of the formula being edited, with the editor's colour index
// (0..7, cycling); a reference without a sheet name is on the sheet the
// edit started on.
struct FormulaReferenceBox {
    std::optional<std::string> sheet;
    RangeRef range;
    std::uint8_t color = 0;
};
struct FormulaReferences {
    std::string editing_sheet;
    std::vector<FormulaReferenceBox> references;
};
// The colours of the edited formula's references.
toolkit::Color reference_color(std::uint8_t index);

// A drag of the pointer that shows its target over the cells: the fill
// handle's target range, the moved selection's new top-left cell, or a
// moved column's new place.
struct GridDrag {
    enum class Kind : std::uint8_t { Fill, SelectionMove, ColumnMove };
    Kind kind = Kind::Fill;
    RangeRef target_range;
    CellRef target_cell;
    std::uint32_t target_column = 0;
    bool valid = false;
};

// A drawing object moved or resized by the pointer: its box at the press
// (sheet units), the press point and the box it is dragged to, shown over
// the sheet and committed as one `object.move` when the pointer lets go.
struct ObjectDrag {
    SheetObjectRef object;
    toolkit::Rect start_box;
    toolkit::Point press;
    bool resize = false;
    toolkit::Rect box;
};

// A press that asks for one of the grid's pop-ups, which the window shows:
// the filter list of a header cell's filter button (`anchor` is the
// button), the cell menu, the menu of column or row headers, or the choices
// of the active cell's list validation (`anchor` is its drop-down button,
// `at` the cell's bottom-left corner).
struct GridPopupRequest {
    enum class Kind : std::uint8_t { Filter, CellMenu, ColumnMenu, RowMenu, ValidationList };
    Kind kind = Kind::CellMenu;
    CellRef cell;
    toolkit::Point at;
    toolkit::Rect anchor;
};
// The toolkit pop-up that shows a request of that kind (the column and row
// menus share one), and the kind's name in the window's inspection:
// "filter", "cell", "columns", "rows", "list".
toolkit::Id grid_popup_id(GridPopupRequest::Kind kind);
const char* grid_popup_kind_name(GridPopupRequest::Kind kind);

struct GridViewState {
    std::optional<toolkit::Rect> grid_rect;         // the whole area given to the grid, the bar's strip excluded
    std::optional<toolkit::Rect> shown_cells_rect;  // right of the row headers, below the column headers
    std::optional<GridLayout> last_layout;          // the last frame's layout
    GridLineCache lines;                            // the shown sheet's line offsets and outline levels
    CfCoverCache cond_format_covers;                // the shown sheet's rules' covers of their cells
    std::optional<double> mirror_sum;               // right to left: a shown x is this less the laid-out x
    std::uint64_t layout_doc = 0;                   // whose sheet it laid out
    std::uint32_t layout_sheet = 0;
    double grid_ms = 0;                             // how long the last frame's grid took
    bool reveal_active_cell = false;                // set by others: scroll the active cell into view
    bool reveal_moving_corner = false;              // with it: the selection's moving corner instead
    std::optional<ActiveCellMark> last_active;
    std::optional<FreezeMark> last_freeze;
    // Set by the window each frame: the animations preference is on, the
    // toolkit animates and the control channel has nothing waiting.
    bool animations = false;
    ZoomGesture zoom;
    SelectionGlide glide;
    // Set by the cell editor and the pointer handling for the frame: the
    // edited formula's references, whether an editor is open (the fill
    // handle hides), and the drag in progress.
    std::optional<FormulaReferences> formula_references;
    bool cell_editor_open = false;
    std::optional<GridDrag> drag;
    // The result of the last Trace Precedents or Trace Dependents, drawn as
    // arrows until Remove Arrows; the pages of the page-break preview.
    std::optional<Json> trace_arrows;
    PageBreakCache page_break_cache;
    // Set by the window: offered each click on a cell first (its click
    // count and modifiers); true when it took the click (the selection then
    // stays). The cell editor points at cells through it.
    std::function<bool(CellRef cell, int count, toolkit::Modifiers modifiers)> cell_click;
    // Offered a drag over the cells: its first cell when it starts
    // (`started`), then the cell under the pointer each frame it moves;
    // true when it took the drag.
    std::function<bool(CellRef cell, bool started)> cell_drag;
    // Offered a click on a column or row header with the whole line; true
    // when it took the click.
    std::function<bool(const RangeRef& lines)> header_click;
    bool pointing_drag = false;  // the drag in progress points for the editor
    // A drag over the headers that points for the editor: the axis
    // (columns when true) and the line it started on.
    std::optional<std::pair<bool, std::uint32_t>> header_pointing;
    // A drag over the headers that selects whole lines: the axis (columns
    // when true) and the anchor line the selection spans from.
    std::optional<std::pair<bool, std::uint32_t>> header_selecting;
    // A drag from a cell that selects the range from the selection's anchor
    // to the cell under the pointer is in progress (the name box then shows
    // the range's size).
    bool selection_drag_active = false;
    // Set by the window: the selection's last range spanned from its anchor
    // to the cell (the active cell and anchor kept), as Shift extends it;
    // without it a drag selects nothing.
    std::function<void(CellRef target)> extend_selection;
    // The sizing, freezing, filling and moving drags: the one in progress,
    // the commands this frame's steps ask for (the window runs and clears
    // them) and the resize tip to show. The freeze grips work only while
    // the window allows freezing (the data sheet may not).
    GridDragState drag_state;
    std::vector<GridCommand> commands;
    std::optional<std::string> drag_tip;
    bool freeze_allowed = true;
    // The cell under the resting pointer (set each frame the grid is
    // hovered, kept while it is not): its note and link tip show.
    std::optional<CellRef> hover_cell;
    // Set while a one-finger touch drag pans the sheet (from the drag's
    // start to its end).
    bool touch_pan = false;
    // The hover tips in the interface language (the English text without it).
    std::function<std::string(std::string_view)> translate_tip;
    // Set by the window: formulas shown by Show Formulas in the editors'
    // form of the interface language (as stored without it).
    ShownFormulaText formula_text;
    // The drawing object selected by a click (none after a click on the
    // cells), the drag that moves or resizes one, and the decoded pictures
    // of cells and picture objects.
    std::optional<SheetObjectRef> selected_object;
    std::optional<ObjectDrag> object_drag;
    SheetPictureCache pictures;
    // The shown sheet's used range and slicer items, kept while its data
    // stays the same (the scroll bars and slicers ask every frame).
    SheetAnswers answers;
    // Set by a press on a filter button or a secondary click; the window
    // takes it and opens the pop-up.
    std::optional<GridPopupRequest> popup_request;
    // The points of the pen stroke being drawn (sheet units from A1's
    // top-left corner), sent as one `draw.stroke` when the drag ends.
    std::vector<toolkit::Point> ink_points;
    // Set by a double click on a text box (the window starts editing its
    // text); set by the window: the text box whose text is being edited
    // (the grid leaves its text out).
    std::optional<std::uint32_t> text_box_request;
    // Set by a double click on a chart: the window opens its format pane.
    bool format_chart_request = false;
    // Set by a plain click on the left four fifths of a cell with a link:
    // the link's target, which the window follows.
    std::optional<std::string> link_request;
    std::optional<std::uint32_t> editing_text_box;
    bool popup_request_shown = false;  // the window opened the request's pop-up
    // Set by the window: runs a command on the command road (an object's
    // move); without it the grid runs it on the engine.
    std::function<void(std::string_view id, Json args)> run_command;
    // Set by the window: the same road for what the grid does itself and
    // whose failure it leaves unshown (a selection, the zoom); without it the
    // grid runs the command on the engine (the grid shown alone).
    std::function<void(std::string_view id, Json args)> execute_command;
};

// The next step of the zoom table up or down from a percent.
std::uint16_t next_zoom_step(std::uint16_t zoom, bool up);

// A screen region the grid tests the pointer against: its kind (2 stands
// for no region) and its rectangle.
struct ScreenRegion {
    std::uint8_t kind = 2;
    toolkit::Rect rect;
};
inline constexpr std::uint8_t kNoScreenRegion = 2;
// The first region, in order, that is one and whose rectangle grown by 1.5
// pixels on every side holds the point, edges included: a pointer a pixel
// off a thin mark still finds it.
std::optional<ScreenRegion> hit_screen_region(const std::vector<ScreenRegion>& regions, toolkit::Point at);

// Shows one frame of the grid in the region's room. `scroll` is the active
// sheet's scroll offset (sheet units), read and written back.
// `decorations`, when given, marks cells over their formatting (the data
// sheet's chart roles).
void show_sheet_grid(toolkit::Ui& region, GridViewState& view, Engine& engine, std::pair<float, float>& scroll,
                     const UiPalette& palette, const std::function<double()>& now_ms,
                     const CellDecorationProvider* decorations = nullptr);

// The centre of a cell of the active sheet as the last frame placed it;
// none before a frame has laid the grid out.
std::optional<toolkit::Point> cell_screen_center(const GridViewState& view, const Engine& engine, CellRef cell);
// Whether that centre lies on the cells the last frame showed, in the
// cell's own pane (not under the frozen rows or columns, nor off the grid
// on the bars around it); false before a frame has laid the grid out.
bool cell_center_in_view(const GridViewState& view, const Engine& engine, CellRef cell);

}  // namespace kg::sheet::ui
