/*
 * Draws marks over Excel's grid for the ranges linked to charts and lets the user drag, resize,
 * transpose or unlink them. Four layered popup windows owned by Excel's window (frames and labels,
 * badge, resize handle, move handle) share one record per thread. A timer on the marks window
 * recomputes the picture from Excel's object model and repaints what changed, while mouse messages
 * on the other windows start, follow and finish a drag. Handlers reach the record through
 * with_excel_marks_state, which refuses nested use and puts off a close until the body is done.
 * The last part is separate: a keyboard hook that sends keys to an open popup instead of
 * PowerPoint.
 */
#include "src-pptx-com-addin/excel-link/excel_marks.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/numbers.h"
#include "base/utf8.h"
#include "platform/window/message_box.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_names.h"
#include "src-pptx-com-addin/excel-link/range_geometry.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/thread_session.h"
#include "src-pptx-com-addin/ui/kit/excel_mark_glyphs.h"

namespace kg::addin::excel {
namespace {

namespace com = platform::com;
namespace win = platform::window;
using kit::DrawList;
using kit::KitColor;
using kit::KitPoint;

// Owns the thread's record. While `in_use` is set the record must stay alive, so closing only sets
// `close_pending`, and a new record offered in that time is destroyed instead of stored.
struct MarksWindowsCell {
    std::unique_ptr<ExcelMarksState> state;
    bool in_use = false;
    bool close_pending = false;  // closed while a handler held the record
};
MarksWindowsCell& marks_windows_cell() { return this_thread_part<MarksWindowsCell>(); }

// Blue draws the outlines and frames. Series and x-labels each have a band colour, painted at
// quarter opacity, and a darker text colour; the orientation decides which pair goes on top and
// which at the side.
constexpr std::uint32_t kMarksBlue = 0x1A73E8;
constexpr std::uint32_t kMarksSeriesBand = 0xFBCF1F, kMarksSeriesText = 0x92400E;
constexpr std::uint32_t kMarksLabelsBand = 0x83CBFB, kMarksLabelsText = 0x0369A1;

KitPoint marks_point(double x, double y) { return {float(x), float(y)}; }

// This helper and the three after it turn a failed Excel call into an empty value, so the drawing
// code can skip a range or a pane instead of reporting an error at each tick.
std::optional<double> marks_number(IDispatch* object, std::string_view member) {
    auto v = dispatch_get_f64(object, member);
    if (!v) return std::nullopt;
    return *v;
}

ComPtr<IDispatch> marks_object(IDispatch* object, std::string_view member) {
    auto o = dispatch_get_object(object, member);
    return o ? *o : nullptr;
}

ComPtr<IDispatch> marks_call(IDispatch* object, std::string_view member, std::vector<com::VARIANT> args) {
    auto o = dispatch_call_object(object, member, args);
    return o ? *o : nullptr;
}

std::optional<double> marks_call_number(IDispatch* object, std::string_view member, std::vector<com::VARIANT> args) {
    auto v = dispatch_invoke(object, member, 3, args);
    if (!v) return std::nullopt;
    double out = 0;
    // A result that does not convert to a number, shown by a negative return code, counts as a
    // failed call.
    if (com::VariantToDouble(*v->get(), &out) < 0) return std::nullopt;
    return out;
}

// The cells of a range: first row, first column, last row, last column.
std::optional<std::array<std::int32_t, 4>> marks_range_cells(IDispatch* range) {
    const auto row = marks_number(range, "Row"), column = marks_number(range, "Column");
    if (!row || !column) return std::nullopt;
    auto rows = marks_object(range, "Rows"), columns = marks_object(range, "Columns");
    if (!rows || !columns) return std::nullopt;
    const auto nr = marks_number(rows.get(), "Count"), nc = marks_number(columns.get(), "Count");
    if (!nr || !nc) return std::nullopt;
    // The last row and column are inclusive: a range at row 3 with 4 rows ends at 3 + 4 - 1 = 6.
    // The sums are made in double and cast with saturation, so they cannot overflow the integer.
    const auto r = saturating_cast<std::int32_t>(*row), c = saturating_cast<std::int32_t>(*column);
    return std::array<std::int32_t, 4>{r, c, saturating_cast<std::int32_t>(*row + *nr - 1),
                                       saturating_cast<std::int32_t>(*column + *nc - 1)};
}

void marks_show(win::Hwnd hwnd, bool show) {
    if (hwnd) win::ShowWindow(hwnd, show);
}

// A draw list moved by (dx, dy): the marks are computed on the screen and
// painted in their window's pixels.
void marks_translate(DrawList& list, double dx, double dy) {
    auto move = [&](KitPoint& p) {
        p.x = float(p.x + dx);
        p.y = float(p.y + dy);
    };
    for (auto& shape : list) {
        if (auto* r = std::get_if<kit::RectShape>(&shape)) {
            r->rect = {float(r->rect.left + dx), float(r->rect.top + dy), float(r->rect.right + dx), float(r->rect.bottom + dy)};
        } else if (auto* p = std::get_if<kit::PathShape>(&shape)) {
            for (auto& figure : p->figures)
                for (auto& point : figure) move(point);
        } else if (auto* t = std::get_if<kit::TextShape>(&shape)) {
            t->x = float(t->x + dx);
            t->y = float(t->y + dy);
        } else if (auto* v = std::get_if<kit::VerticalTextShape>(&shape)) {
            v->cx = float(v->cx + dx);
            v->cy = float(v->cy + dy);
        }
    }
}

// Bounds of the filled rectangles, rounded rectangles and path points (texts
// are not counted); none for nothing.
std::optional<std::array<double, 4>> marks_bounds(const DrawList& list) {
    // The bounds start inverted, with the minimum at plus infinity and the maximum at minus
    // infinity, so the first point sets all four. fmin and fmax pass over a NaN coordinate.
    double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
    auto add = [&](double x, double y) {
        x0 = std::fmin(x0, x);
        y0 = std::fmin(y0, y);
        x1 = std::fmax(x1, x);
        y1 = std::fmax(y1, y);
    };
    for (const auto& shape : list) {
        if (auto* r = std::get_if<kit::RectShape>(&shape)) {
            add(r->rect.left, r->rect.top);
            add(r->rect.right, r->rect.bottom);
        } else if (auto* rr = std::get_if<kit::RoundRectShape>(&shape)) {
            add(rr->rect.left, rr->rect.top);
            add(rr->rect.right, rr->rect.bottom);
        } else if (auto* p = std::get_if<kit::PathShape>(&shape)) {
            for (const auto& figure : p->figures)
                for (const auto& point : figure) add(point.x, point.y);
        }
    }
    // Still inverted means that no shape added a point. Written as a negation, the test would also
    // catch a NaN.
    if (!(x0 <= x1)) return std::nullopt;
    return std::array<double, 4>{x0, y0, x1, y1};
}

// Paints a draw list (window pixels) into a layered window at a screen
// rectangle, only the region that changed while the window keeps its
// place; false when there is no painter or painting failed.
bool marks_paint(kit::KitPainter* painter, LayeredFrameCache& frames, win::Hwnd hwnd, const DrawList& list, win::Rect rect) {
    if (!painter || !hwnd) return false;
    if (rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0) return false;
    // Three outcomes follow: nothing painted (the frame cache is dropped and the caller told), an
    // unchanged picture (success without touching the window), or a frame whose dirty region is
    // sent to the window.
    auto painted = frames.paint(painter->renderer(), painter->paint_list(list), std::uintptr_t(hwnd), rect,
                                win::IsWindowVisible(hwnd));
    if (!painted) {
        frames.drop();
        return false;
    }
    if (!*painted) return true;  // the picture shown
    const LayeredFrameCache::Frame& frame = **painted;
    const bool ok = win::UpdateLayeredWindow(
        hwnd, rect, win::LayeredFrameView{frame.image->width, frame.image->height, frame.image->pixels, frame.dirty()});
    // The cache is told whether the window took the frame, since its next comparison depends on
    // what is really on screen.
    frames.presented(ok, 0);
    return ok;
}

struct MarksWindowSpec {
    std::string_view class_name;
    std::uint32_t cursor;
    std::uint32_t ex_style;
};

win::Hwnd create_marks_popup_window(const MarksWindowSpec& spec, win::Hwnd owner) {
    win::WindowDesc desc;
    desc.class_name = std::string(spec.class_name);
    desc.style = win::WS_POPUP;
    desc.ex_style = spec.ex_style;
    desc.owner = owner;
    // Without an owner, or with a reading below 96, the window is made for 96 dpi. The drawing
    // code uses the same lower limit for its scale.
    desc.dpi = owner ? std::max(win::GetDpiForWindow(owner), 96) : 96;
    const std::uint32_t cursor = spec.cursor;
    // Only the marks window is click-through. The badge and the two handles answer HTCLIENT,
    // without which they would get no mouse messages.
    const bool transparent = spec.class_name == kXlMarksWindowClass;
    desc.proc = [cursor, transparent](win::Hwnd h, std::uint32_t msg, win::WParam w, win::LParam l) -> win::LResult {
        // The marks window lets every click through to the grid below.
        if (msg == win::WM_NCHITTEST) return transparent ? win::HTTRANSPARENT : win::HTCLIENT;
        if (msg == win::WM_SETCURSOR) {
            win::SetCursor(cursor);
            // A nonzero answer ends the cursor handling, so the cursor set here is not replaced by
            // the default one.
            return 1;
        }
        return excel_marks_window_proc(h, msg, w, l);
    };
    return win::CreateWindow(desc);
}

// A record dropped: its timer stopped, its windows destroyed.
void marks_destroy_windows(std::unique_ptr<ExcelMarksState> state) {
    // Takes ownership, so the record is gone once this returns. The timer is stopped before its
    // window is destroyed, and handles of windows that were never made are skipped.
    if (!state) return;
    if (state->marks_window) (void)win::KillWindowTimer(state->marks_window, kExcelMarksTimer);
    for (win::Hwnd h : {state->marks_window, state->badge_window, state->resize_window, state->move_window})
        if (h) (void)win::DestroyWindow(h);
}

}  // namespace

ExcelMarksHooks& excel_marks_hooks() { return this_thread_part<ExcelMarksHooks>(); }

// A record in use cannot be replaced, because the running body holds a reference to it, so the
// newcomer is destroyed. Otherwise the old record's windows go before the new one takes its place.
void store_excel_marks_state(std::unique_ptr<ExcelMarksState> state) {
    MarksWindowsCell& cell = marks_windows_cell();
    if (cell.in_use) return marks_destroy_windows(std::move(state));  // a handler holds the record
    marks_destroy_windows(std::move(cell.state));
    cell.state = std::move(state);
}

// Gathers what the menu needs up front, so the menu can stay open without marking the record as in
// use, and timer ticks go on meanwhile. There is no target unless a badge is shown for a link.
std::optional<ExcelMarksMenuTarget> excel_marks_menu_target() {
    const MarksWindowsCell& cell = marks_windows_cell();
    if (!cell.state || !cell.state->badge_link || !cell.state->badge) return std::nullopt;
    const ExcelMarksState& s = *cell.state;
    const win::Rect badge{s.badge->left, s.badge->top, s.badge->right, s.badge->bottom};
    return ExcelMarksMenuTarget{*s.badge_link, s.excel, s.marks_window, double(badge.left), double(badge.bottom), badge};
}

// Runs the body with the record marked as in use. A nested call, such as a timer tick delivered
// while a body pumps messages, returns false without running its body.
bool with_excel_marks_state(const std::function<void(ExcelMarksState&)>& body) {
    MarksWindowsCell& cell = marks_windows_cell();
    if (!cell.state || cell.in_use) return false;
    cell.in_use = true;
    // A destructor does the release, so it also happens when the body throws. `in_use` must be
    // cleared before the close, which would otherwise only set `close_pending` again.
    struct Release {
        MarksWindowsCell& cell;
        ~Release() {
            cell.in_use = false;
            if (std::exchange(cell.close_pending, false)) close_excel_marks_windows();
        }
    } release{cell};
    // The record stays in the cell while the body runs; a disconnection in
    // the meantime (from a message box's own loop) closes it afterwards.
    body(*cell.state);
    return true;
}

void create_excel_marks_window(IDispatch* excel) {
    win::Hwnd owner = 0;
    // Excel's main window becomes the owner, which keeps the popups above it. An unreadable or NaN
    // handle leaves the owner at 0, and the refresh then finds no visible Excel window and hides
    // the marks.
    if (auto hwnd = dispatch_get_f64(excel, "Hwnd"); hwnd && !std::isnan(*hwnd))
        owner = win::Hwnd(saturating_cast<std::int64_t>(*hwnd));
    const std::uint32_t popup = win::WS_EX_NOACTIVATE | win::WS_EX_LAYERED | win::WS_EX_TOOLWINDOW;
    auto state = std::make_unique<ExcelMarksState>();
    state->marks_window = create_marks_popup_window({kXlMarksWindowClass, win::IDC_ARROW, popup}, owner);
    // Only this window is indispensable, as it carries the timer. It is made first, so nothing
    // else needs destroying here; a badge or handle window that could not be made stays 0 and is
    // skipped when painting and showing.
    if (!state->marks_window) {
        write_log("WARN", "excel: the marking window was not made");
        return;
    }
    state->badge_window = create_marks_popup_window({kXlBadgeWindowClass, win::IDC_HAND, popup}, owner);
    state->move_window = create_marks_popup_window({kXlMoveWindowClass, win::IDC_SIZEALL, popup}, owner);
    state->resize_window = create_marks_popup_window({kXlResizeWindowClass, win::IDC_SIZENWSE, popup}, owner);
    (void)win::SetWindowTimer(state->marks_window, kExcelMarksTimer, kExcelMarksTimerMs);
    // A painter that cannot be made stays null; marks_paint then returns false and its window is
    // not shown.
    for (auto* painter : {&state->marks_painter, &state->badge_painter, &state->resize_painter, &state->move_painter})
        if (auto made = kit::KitPainter::create()) *painter = std::move(*made);
    state->excel = ComPtr<IDispatch>::share(excel);
    state->excel_window = owner;
    store_excel_marks_state(std::move(state));
}

// While a body is running, the request is only noted, and the release in with_excel_marks_state
// carries it out.
void close_excel_marks_windows() {
    MarksWindowsCell& cell = marks_windows_cell();
    if (cell.in_use) {
        cell.close_pending = true;
        return;
    }
    marks_destroy_windows(std::move(cell.state));
}

// Besides hiding the windows, this forgets what was drawn. Otherwise the next refresh would
// compare equal with the old picture and leave the windows hidden.
void hide_excel_marks(ExcelMarksState& state) {
    for (win::Hwnd h : {state.marks_window, state.badge_window, state.resize_window, state.move_window}) marks_show(h, false);
    state.drawn.reset();
    state.badge.reset();
    state.badge_link.reset();
    for (auto& slot : state.slots) slot.shown = false;
}

// Runs at each timer tick, at each step of a drag and after a drag ends. It first collects the
// draw list and the places of badge and handles, all in screen pixels, then compares them with the
// record and repaints only the windows that differ. Hidden or minimised Excel, or a user not
// signed in, hides everything.
void refresh_excel_marks(ExcelMarksState& state) {
    IDispatch* xl = state.excel.get();
    // With no sign-in hook set, the user counts as signed in.
    const bool signed_in = !excel_marks_hooks().signed_in || excel_marks_hooks().signed_in();
    if (!xl || !win::IsWindowVisible(state.excel_window) || win::IsIconic(state.excel_window) || !signed_in)
        return hide_excel_marks(state);
    auto ready = dispatch_invoke(xl, "Ready", 3, {});
    double ready_value = 0;
    const bool is_ready = ready && com::VariantToDouble(*ready->get(), &ready_value) >= 0 && ready_value != 0;
    // Excel reports that it is not ready while it is busy, for example during cell editing. The
    // marks then stay as they are, except during a drag, which must keep following the pointer.
    // The failed reads below also return without hiding anything.
    if (!is_ready && !state.drag) return;

    auto workbook = marks_object(xl, "ActiveWorkbook");
    if (!workbook) return;
    auto sheet = marks_object(xl, "ActiveSheet");
    if (!sheet) return;
    auto sheet_name = dispatch_get_string(sheet.get(), "Name");
    if (!sheet_name) return;
    auto window = marks_object(xl, "ActiveWindow");
    if (!window) return;
    const std::int32_t dpi = win::GetDpiForWindow(state.excel_window);
    if (dpi <= 0) return;
    const auto zoom = marks_number(window.get(), "Zoom");
    if (!zoom) return;
    auto panes = marks_object(window.get(), "Panes");
    if (!panes) return;
    const auto pane_count = marks_number(panes.get(), "Count");
    if (!pane_count) return;
    // A NaN count becomes 0 panes: nothing is drawn, and the marks are hidden through the empty
    // list below.
    const std::int32_t panes_n = std::isnan(*pane_count) ? 0 : saturating_cast<std::int32_t>(*pane_count);

    std::optional<CellPosition> active;
    if (auto cell = marks_object(xl, "ActiveCell")) active = range_top_left(cell.get());

    const double s = std::max(dpi, 96) / 96.0;
    // Screen pixels per sheet point: zoom times dpi over 72 points an inch. At 150 % zoom and 120
    // dpi, k is 1.5 * 120 / 72 = 2.5. The band thickness follows the dpi alone: s is 1.25 and l16
    // is 20 pixels at any zoom.
    const double k = *zoom / 100 * std::max(dpi, 96) / 72.0;
    const double l16 = std::round(16 * s);
    const double label_size = 9.5 * s, stroke = 1.5 * s;

    // Each mark by its link id; the one being dragged shows its new range.
    std::vector<RangeMark> entries;
    for (LinkedRange& linked : linked_ranges_of_workbook(workbook.get())) {
        // The workbook's name still holds the old range during a drag, so the preview replaces it
        // here for drawing only.
        if (state.preview && state.preview->link_id == linked.link_id) linked.range = state.preview->range;
        entries.push_back({std::move(linked.link_id), std::move(linked.range)});
    }
    // Under the active cell (or being dragged) first; name order otherwise.
    sort_range_marks(entries, active,
                     state.preview ? std::optional<std::string>(state.preview->link_id) : std::nullopt);

    DrawList list;
    std::optional<MarkPlacement> badge;
    std::optional<std::string> badge_link;
    MarkPlacement resize_slot, move_slot, cells_slot;
    // Turns a position in sheet points into a whole screen pixel, given the screen position of the
    // sheet's origin in a pane. With k = 2.5 and an origin of 100, 48 points lie at 220.
    auto px = [&](double points, double origin) { return std::round(k * points + origin); };
    for (const RangeMark& entry : entries) {
        auto worksheet = marks_object(entry.range.get(), "Worksheet");
        if (!worksheet) continue;
        // Only ranges on the active sheet are drawn. An unreadable name is replaced by a control
        // character, so it does not match an ordinary sheet name.
        if (dispatch_get_string(worksheet.get(), "Name").value_or("\x01") != *sheet_name) continue;
        const auto left_pt = marks_number(entry.range.get(), "Left"), top_pt = marks_number(entry.range.get(), "Top");
        const auto width_pt = range_width(entry.range.get()), height_pt = range_height(entry.range.get());
        if (!left_pt || !top_pt || !width_pt || !height_pt) continue;
        // The first row's height and the first column's width (0 when unreadable).
        const auto first_extent = [&](std::string_view collection, bool height) -> double {
            auto items = marks_object(entry.range.get(), collection);
            if (!items) return 0;
            auto first = range_item_first(items.get());
            if (!first || !first->get()) return 0;
            return (height ? range_height(first->get()) : range_width(first->get())).value_or(0);
        };
        // These extents place the labels past the first row and column, clear of the badge in the
        // corner cell.
        const double first_row_height = first_extent("Rows", true), first_column_width = first_extent("Columns", false);
        // A missing or unreadable orientation name counts as series in rows here, as it does in
        // the menu.
        const bool in_columns = read_link_orientation_name(workbook.get(), entry.name) == LinkOrientation::Columns;
        const std::string top_label = in_columns ? "SERIES  \u2192" : "X-LABELS  \u2192";
        const std::string side_label = in_columns ? "\u2190  X-LABELS" : "\u2190  SERIES";
        const std::uint32_t top_band = in_columns ? kMarksSeriesBand : kMarksLabelsBand;
        const std::uint32_t top_text = in_columns ? kMarksSeriesText : kMarksLabelsText;
        const std::uint32_t side_band = in_columns ? kMarksLabelsBand : kMarksSeriesBand;
        const std::uint32_t side_text = in_columns ? kMarksLabelsText : kMarksSeriesText;
        // Decided before the panes are visited: once a range has taken the badge, later ranges get
        // only bands and frames. A range whose top left corner is out of view leaves the badge to
        // the next one in order.
        const bool may_badge = !badge_link;
        bool drawn_here = false;
        // Excel counts panes from 1. A split or frozen window shows parts of the sheet in several
        // panes, each with its own origin, so one range may be drawn in several of them.
        for (std::int32_t i = 1; i <= panes_n; ++i) {
            auto pane = marks_call(panes.get(), "Item", {com::make_i4(i)});
            if (!pane) continue;
            const auto ox = marks_call_number(pane.get(), "PointsToScreenPixelsX", {com::make_i4(0)});
            const auto oy = marks_call_number(pane.get(), "PointsToScreenPixelsY", {com::make_i4(0)});
            auto visible = marks_object(pane.get(), "VisibleRange");
            if (!ox || !oy || !visible) continue;
            const auto vl = marks_number(visible.get(), "Left"), vt = marks_number(visible.get(), "Top"),
                       vw = marks_number(visible.get(), "Width"), vh = marks_number(visible.get(), "Height");
            if (!vl || !vt || !vw || !vh) continue;
            const double left = px(*left_pt, *ox), top = px(*top_pt, *oy), right = px(*left_pt + *width_pt, *ox),
                         bottom = px(*top_pt + *height_pt, *oy);
            const double first_row_bottom = px(*top_pt + first_row_height, *oy);
            const double first_column_right = px(*left_pt + first_column_width, *ox);
            const double v_left = px(*vl, *ox), v_top = px(*vt, *oy), v_right = px(*vl + *vw, *ox), v_bottom = px(*vt + *vh, *oy);
            // Bands and labels are drawn only in a pane where the range's top left corner is in
            // view. They are not clipped, unlike the frame below.
            const bool corner_seen = left >= v_left && left <= v_right && top >= v_top && top <= v_bottom;
            if (corner_seen) {
                kit::RectShape band;
                band.fill = KitColor::rgb(top_band, 0.25f);
                band.rect = {float(left), float(top - l16), float(right), float(top)};
                list.push_back(band);
                band.fill = KitColor::rgb(side_band, 0.25f);
                band.rect = {float(left - l16), float(top), float(left), float(bottom)};
                list.push_back(band);
                kit::PathShape outline;
                // Each figure is an open line of three points along the outer sides of a band. The
                // sides next to the cells are left to the frame.
                outline.figures = {{marks_point(left, top - l16), marks_point(right, top - l16), marks_point(right, top)},
                                   {marks_point(left - l16, top), marks_point(left - l16, bottom), marks_point(left, bottom)}};
                outline.stroke = KitColor::rgb(kMarksBlue);
                outline.stroke_width = float(stroke);
                list.push_back(outline);
                kit::TextShape label;
                label.text = top_label;
                label.color = KitColor::rgb(top_text);
                label.x = float(first_column_right + 8 * s);
                label.y = float(top - l16);
                label.box_height = float(l16);
                label.size = float(label_size);
                label.weight = 600;
                list.push_back(label);
                const double chars = double(count_scalars(side_label));
                // Estimates the vertical text's length at 0.72 of the font size per character: at
                // 96 dpi, the 11 characters of the x-labels text give 11 * 9.5 * 0.72 = 75.24
                // pixels.
                const double length = chars * label_size * 0.72;
                // The text starts 4 pixels below the first row, moves up to end 3 pixels above the
                // bottom, but never starts less than 3 pixels below the top. With top 100, first
                // row bottom 120, range bottom 180 and length 75.24, min(124, 101.76) is 101.76,
                // and the upper limit makes it 103.
                const double y0 = std::max(std::min(first_row_bottom + 4 * s, bottom - 3 * s - length), top + 3 * s);
                kit::VerticalTextShape side;
                side.text = side_label;
                side.color = KitColor::rgb(side_text);
                side.cx = float(left - l16 / 2);
                side.cy = float(y0 + length / 2);
                list.push_back(side);
            }
            // The frame: each edge within the visible part of this pane, clipped to it.
            kit::PathShape frame;
            const Bounds seen{v_top, v_bottom, v_left, v_right};
            auto edge = [&](double x0, double y0, double x1, double y1) {
                const Segment edge{{float(x0), float(y0)}, {float(x1), float(y1)}};
                // An edge wholly outside the pane's visible part adds no figure, so a range
                // scrolled out of view leaves the frame empty and unpainted.
                if (const std::optional<Segment> kept = clip_segment(seen, edge))
                    frame.figures.push_back({{kept->start.x, kept->start.y}, {kept->end.x, kept->end.y}});
            };
            edge(left, top, right, top);
            edge(left, bottom, right, bottom);
            edge(left, top, left, bottom);
            edge(right, top, right, bottom);
            if (!frame.figures.empty()) {
                frame.stroke = KitColor::rgb(kMarksBlue);
                frame.stroke_width = float(stroke);
                list.push_back(std::move(frame));
            }
            if (!may_badge) continue;
            const bool bottom_right_seen = right >= v_left && right <= v_right && bottom >= v_top && bottom <= v_bottom;
            if (!resize_slot.shown && bottom_right_seen) {
                // The handle reaches from 18 scaled pixels inside the bottom right corner to 4
                // outside it. At 120 dpi the sizes are cut to 22 and 5, so a corner at (500, 300)
                // gives 478, 278 to 505, 305.
                const auto t18 = std::int32_t(18 * s), t4 = std::int32_t(4 * s);
                resize_slot = {true, std::int32_t(right) - t18, std::int32_t(bottom) - t18, std::int32_t(right) + t4,
                               std::int32_t(bottom) + t4};
            }
            // If several panes show the corner, only the first one places the badge and the move
            // handle.
            if (corner_seen && !drawn_here) {
                drawn_here = true;
                if (!move_slot.shown)
                    move_slot = {true, std::int32_t(left - l16 - 2), std::int32_t(top - l16 - 2), std::int32_t(left), std::int32_t(top)};
                if (!badge) {
                    // The badge sits 3 scaled pixels inside the corner and is 34 by 18: at 96 dpi,
                    // a corner at (200, 100) gives 203, 103 to 237, 121.
                    const auto x = std::int32_t(std::round(left + 3 * s)), y = std::int32_t(std::round(top + 3 * s));
                    badge = MarkPlacement{true, x, y, x + std::int32_t(std::round(34 * s)), y + std::int32_t(std::round(18 * s))};
                    badge_link = entry.name;
                }
            }
        }
        // This slot holds cells, not pixels: left, top, right and bottom carry the first row,
        // first column, last row and last column. excel_mark_handle_press reads them back in that
        // order.
        if (badge_link && *badge_link == entry.name)
            if (auto cells = marks_range_cells(entry.range.get())) cells_slot = {true, (*cells)[0], (*cells)[1], (*cells)[2], (*cells)[3]};
    }

    if (list.empty()) return hide_excel_marks(state);
    if (const auto b = marks_bounds(list)) {
        // The three extra pixels leave room for the line width, which the bounds do not count: an
        // edge at 99.2 gives 96, and one at 300.4 gives 304.
        const std::array<std::int32_t, 4> bounds{std::int32_t(std::floor((*b)[0])) - 3, std::int32_t(std::floor((*b)[1])) - 3,
                                                 std::int32_t(std::ceil((*b)[2])) + 3, std::int32_t(std::ceil((*b)[3])) + 3};
        // The comparison uses the list in screen pixels. That is why a copy is shifted into window
        // pixels for painting and the unshifted list is remembered.
        if (!(state.drawn && state.drawn_bounds == bounds && *state.drawn == list)) {
            DrawList local = list;
            marks_translate(local, -bounds[0], -bounds[1]);
            if (marks_paint(state.marks_painter.get(), state.marks_frames, state.marks_window, local, {bounds[0], bounds[1], bounds[2], bounds[3]}))
                marks_show(state.marks_window, true);
            state.drawn_bounds = bounds;
            state.drawn = list;
        }
    }
    if (badge) {
        if (!(state.badge && *state.badge == *badge)) {
            const win::Rect rect{badge->left, badge->top, badge->right, badge->bottom};
            const DrawList glyph = kit::build_badge_paint_list({0, 0, float(rect.right - rect.left), float(rect.bottom - rect.top)}, s);
            if (marks_paint(state.badge_painter.get(), state.badge_frames, state.badge_window, glyph, rect)) marks_show(state.badge_window, true);
        }
        // The link id is stored even when the badge stays in place, since another range may now
        // have its corner there.
        state.badge = badge;
        state.badge_link = badge_link;
    } else {
        marks_show(state.badge_window, false);
        state.badge.reset();
        state.badge_link.reset();
    }
    // The order must match the record's slots: resize first, move second. The third slot has no
    // window of its own.
    const struct {
        win::Hwnd window;
        kit::KitPainter* painter;
        LayeredFrameCache& frames;
        MarkPlacement now;
        DrawList (*glyph)(kit::KitRect, double);
    } handles[] = {{state.resize_window, state.resize_painter.get(), state.resize_frames, resize_slot, kit::build_resize_handle_paint_list},
                   {state.move_window, state.move_painter.get(), state.move_frames, move_slot, kit::build_move_handle_paint_list}};
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& h = handles[i];
        const MarkPlacement& before = state.slots[i];
        if (h.now.shown && (!before.shown || before != h.now)) {
            const win::Rect rect{h.now.left, h.now.top, h.now.right, h.now.bottom};
            const DrawList glyph = h.glyph({0, 0, float(rect.right - rect.left), float(rect.bottom - rect.top)}, s);
            if (marks_paint(h.painter, h.frames, h.window, glyph, rect)) marks_show(h.window, true);
        } else if (!h.now.shown && before.shown) {
            marks_show(h.window, false);
        }
    }
    // Stored only after the loop, which needs the previous slots to tell a new or moved handle
    // from an unchanged one.
    state.slots = {resize_slot, move_slot, cells_slot};
}

// Starts a drag when the press was on one of the two handles; presses on the badge end here and
// are dealt with on release. The drag copies the link id and cells, so later refreshes cannot
// alter its starting point.
void excel_mark_handle_press(ExcelMarksState& state, win::Hwnd window) {
    const bool resize = window && window == state.resize_window;
    const bool move = window && window == state.move_window;
    if (!resize && !move) return;
    if (!state.badge_link || !state.slots[2].shown) return;
    const MarkPlacement& cells = state.slots[2];
    MarksDrag drag;
    drag.link_id = *state.badge_link;
    drag.move = move;
    // The anchor is the range's top left cell, which stays fixed while resizing.
    drag.anchor_row = cells.left;
    drag.anchor_column = cells.top;
    drag.first_row = cells.left;
    drag.first_column = cells.top;
    drag.last_row = cells.right;
    drag.last_column = cells.bottom;
    if (move) {
        const MarkPlacement& grip = state.slots[1];
        if (!grip.shown) return;
        const win::Point p = win::GetCursorPos();
        // The grip's bottom right lies on the range's corner, so the offset carries the pointer 4
        // pixels into the first cell wherever the grip was caught. With the grip's right at 200
        // and the pointer at 192, the offset is 12 and the point looked up is 204.
        drag.offset_x = grip.right - p.x + 4;
        drag.offset_y = grip.bottom - p.y + 4;
    }
    state.drag = std::move(drag);
    // Capture keeps mouse moves and the release coming to this small window after the pointer has
    // left it.
    win::SetCapture(window);
}

// Runs at each mouse move and returns at once when there is no drag. A pointer that is not over
// cells leaves the last preview in place, so a release there commits that preview.
void excel_range_at_point(ExcelMarksState& state) {
    if (!state.drag) return;
    const MarksDrag& d = *state.drag;
    win::Point p = win::GetCursorPos();
    if (d.move) {
        p.x += d.offset_x;
        p.y += d.offset_y;
    }
    auto window = marks_object(state.excel.get(), "ActiveWindow");
    if (!window) return;
    auto under = marks_call(window.get(), "RangeFromPoint", {com::make_i4(p.x), com::make_i4(p.y)});
    if (!under) return;
    const auto row_f = marks_number(under.get(), "Row"), column_f = marks_number(under.get(), "Column");
    if (!row_f || !column_f) return;
    const auto row = saturating_cast<std::int32_t>(*row_f), column = saturating_cast<std::int32_t>(*column_f);
    auto sheet = marks_object(state.excel.get(), "ActiveSheet");
    if (!sheet) return;
    // Resizing spans from the anchor to the cell under the pointer. The pointer may be above or
    // left of the anchor, as Excel's Range takes two corners in either order.
    std::int32_t r1 = d.anchor_row, c1 = d.anchor_column, r2 = row, c2 = column;
    if (d.move) {
        // Moving shifts both corners by the same amount and keeps the first row and column at 1 or
        // more. For rows 3 to 6 with the pointer on row 5, dr is 2 and the range becomes rows 5 to
        // 8.
        const std::int32_t dr = std::max(row - d.first_row, 1 - d.first_row);
        const std::int32_t dc = std::max(column - d.first_column, 1 - d.first_column);
        r1 = d.first_row + dr;
        c1 = d.first_column + dc;
        r2 = d.last_row + dr;
        c2 = d.last_column + dc;
    }
    auto first = marks_call(sheet.get(), "Cells", {com::make_i4(r1), com::make_i4(c1)});
    auto last = marks_call(sheet.get(), "Cells", {com::make_i4(r2), com::make_i4(c2)});
    if (!first || !last) return;
    const com::Variant from(com::make_dispatch(first.get())), to(com::make_dispatch(last.get()));
    auto range = marks_call(sheet.get(), "Range", {*from.get(), *to.get()});
    if (!range) return;
    state.preview = MarksPreview{d.link_id, std::move(range)};
    // Draws the preview now instead of waiting for the next timer tick.
    refresh_excel_marks(state);
}

// Drag and preview are taken out of the record first, so every way out leaves the drag ended.
// Forgetting the drawn list makes the next refresh paint the marks again. A press without a
// preview changes nothing in the workbook.
ExcelResult<void> commit_excel_range_move(ExcelMarksState& state) {
    win::ReleaseCapture();
    std::optional<MarksDrag> drag = std::exchange(state.drag, std::nullopt);
    std::optional<MarksPreview> preview = std::exchange(state.preview, std::nullopt);
    state.drawn.reset();
    if (!drag || !preview) return {};
    auto count = dispatch_get_f64(preview->range.get(), "Count");
    // An unreadable count is refused like a single cell, and the refresh puts the marks back on
    // the range the workbook still names.
    if (!count || *count < 2) {
        refresh_excel_marks(state);
        return ExcelFailure{"A chart needs more than one cell; the range stays as it was."};
    }
    auto done = commit_excel_range_move(state.excel.get(), drag->link_id, preview->range.get(), drag->move);
    if (!done) return done;
    refresh_excel_marks(state);
    return {};
}

// Runs outside with_excel_marks_state, working from a target gathered beforehand, because the menu
// and the error box stay open for as long as the user likes.
void excel_linked_range_menu() {
    auto target = excel_marks_menu_target();
    if (!target) return;
    auto workbook = marks_object(target->excel.get(), "ActiveWorkbook");
    if (!workbook) return;
    const bool in_columns = read_link_orientation_name(workbook.get(), target->link_id) == LinkOrientation::Columns;
    // The first entry offers the opposite of the present orientation. The choice below is an index
    // into this list, so the two must be changed together.
    const std::vector<std::string> items = {in_columns ? "Transpose: series in rows" : "Transpose: series in columns", "Unlink"};
    win::Hwnd owner = 0;
    if (auto hwnd = dispatch_get_f64(target->excel.get(), "Hwnd"); hwnd && !std::isnan(*hwnd))
        owner = win::Hwnd(saturating_cast<std::int64_t>(*hwnd));
    const double scale = std::max(win::GetDpiForWindow(owner), 96) / 96.0;
    if (!excel_marks_hooks().run_menu) return;
    const auto choice = excel_marks_hooks().run_menu("Linked range", items, target->badge, scale, owner);
    if (!choice) return;
    if (*choice == 0) {
        if (auto turned = transpose_linked_range(workbook.get(), target->link_id); !turned)
            xl_message_box(turned.error().text, win::MB_ICONERROR);
    } else if (*choice == 1) {
        unlink_linked_range(workbook.get(), target->link_id);
    }
}

// Serves all four windows. `guarded` runs a body only if the record is free, so a message arriving
// during another handler is dropped and still answered with 0.
win::LResult excel_marks_window_proc(win::Hwnd window, std::uint32_t message, win::WParam wparam, win::LParam) {
    auto guarded = [&](std::string_view entry, const std::function<void(ExcelMarksState&)>& body) {
        run_guarded(GuardArea::overlay, entry, [&] { (void)with_excel_marks_state(body); });
        return win::LResult(0);
    };
    switch (message) {
    case win::WM_TIMER:
        if (wparam != kExcelMarksTimer) break;
        return guarded("excel marks", [](ExcelMarksState& s) { refresh_excel_marks(s); });
    case win::WM_MOUSEMOVE:
        return guarded("excel handle drag", [](ExcelMarksState& s) { excel_range_at_point(s); });
    case win::WM_LBUTTONDOWN:
        return guarded("excel handle press", [window](ExcelMarksState& s) { excel_mark_handle_press(s, window); });
    case win::WM_LBUTTONUP: {
        // The state is read in a short use of the record that ends before anything is done. If the
        // record is in use, both flags stay false and the release does nothing.
        bool dragging = false, on_badge = false;
        (void)with_excel_marks_state([&](ExcelMarksState& s) {
            dragging = s.drag.has_value();
            on_badge = window && window == s.badge_window;
        });
        if (dragging) {
            std::optional<std::string> message_text;
            guarded("excel handle release", [&](ExcelMarksState& s) {
                if (auto done = commit_excel_range_move(s); !done) message_text = done.error().text;
            });
            // Shown once the record is free again: the box runs its own loop.
            if (message_text) xl_message_box(*message_text, win::MB_ICONERROR);
        } else if (on_badge) {
            run_guarded(GuardArea::overlay, "excel badge", [] { excel_linked_range_menu(); });
        }
        return 0;
    }
    default: break;
    }
    return 0;
}

// The window that receives the keys on this thread; 0 means that no popup is open and the hook
// lets keys through.
win::Hwnd& kit_popup_hwnd_slot() {
    thread_local win::Hwnd slot = 0;
    return slot;
}

bool& kit_keys_pass_through() {
    thread_local bool pass = false;
    return pass;
}

KitHookDiagnostics& kit_hook_diagnostics() {
    thread_local KitHookDiagnostics diagnostics;
    return diagnostics;
}

Json kit_hook_counters_json() {
    const KitHookDiagnostics& d = kit_hook_diagnostics();
    // "seen" counts every call of the hook, "routed" only the key presses sent on, and "routing"
    // tells whether a key arriving now would be taken.
    return Json{{"seen", d.calls},
                {"routed", d.key_downs},
                {"last_vk", d.last_key},
                {"routing", kit_popup_hwnd_slot() != 0 && !kit_keys_pass_through()}};
}

KitKeyboardHook install_kit_keyboard_hook(win::Hwnd key_window) {
    KitKeyboardHook out;
    // The window is set before the hook, so the first key already finds its target. The previous
    // window is handed back, which lets a nested popup's caller restore it.
    out.previous_key_window = std::exchange(kit_popup_hwnd_slot(), key_window);
    out.hook = win::SetWindowsHook(win::HookKind::keyboard, kit_keyboard_hook_proc);
    out.installed = out.hook != 0;
    if (!out.installed) write_log("WARN", "kit: no keyboard hook (the hook could not be set); keys go to PowerPoint");
    return out;
}

// Takes keys from PowerPoint while a popup is open. Calls are counted and the last key noted
// before the checks, so the diagnostics also cover keys that are passed on.
win::LResult kit_keyboard_hook_proc(int code, win::WParam wparam, win::LParam lparam) {
    KitHookDiagnostics& d = kit_hook_diagnostics();
    ++d.calls;
    d.last_key = wparam;
    const win::Hwnd key_window = kit_popup_hwnd_slot();
    // Zero passes the key on (the stand-in's CallNextHookEx).
    if (code != win::HC_ACTION || !key_window || kit_keys_pass_through()) return 0;
    // Bit 31 of lparam is set when a key is released, so a clear bit means a press or a repeat.
    const bool down = (std::uint64_t(lparam) & 0x80000000u) == 0;
    if (down) {
        ++d.key_downs;
        // The modifiers are packed as bits, Shift 1, Alt 2 and Control 4, so Control with Shift
        // gives 5. They are read now because the posted message is handled later, when the keys
        // may be up again.
        const win::LParam mods = (win::GetKeyState(win::VK_SHIFT) ? 1 : 0) + (win::GetKeyState(win::VK_MENU) ? 2 : 0) +
                                 (win::GetKeyState(win::VK_CONTROL) ? 4 : 0);
        (void)win::PostMessage(key_window, kKitPopupKeyMessage, wparam, mods);
    }
    // Swallows presses and releases alike, though only presses are posted; otherwise PowerPoint
    // would see the release of a key it never saw pressed.
    return 1;
}

}  // namespace kg::addin::excel
