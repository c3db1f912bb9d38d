/*
 * Draws the marks that lie over the grid's cells: decorations and tags, the drop-down button,
 * trace arrows and page breaks. The painters work from one frame's layout: they ask the grid
 * geometry for rectangles in screen points, pull far-off coordinates in towards the cell area
 * where needed, and add shapes, later ones covering earlier ones. Page breaks take two steps: the
 * page list is first read from a print preview into a cache the caller owns, then handed to the
 * painter. The painters themselves keep nothing between calls.
 */
#include "components/ui-desktop/grid/grid_overlays.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "components/core/cell_ref.h"
#include "components/engine/lib/execute.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Point;
using toolkit::Rect;
using TkColor = toolkit::Color;

const TkColor kTraceBlue = TkColor::rgb(0x1F5FC9);
const TkColor kPageBlue = TkColor::rgb(0x2E6FD8);

Point centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Far-off edges (whole columns, row 1,048,576) are pulled in to just outside
// the cell area: what shows is the same, and the painter never sees
// coordinates in the millions.
Rect pulled_in(const Rect& r, const Rect& area) {
    // Each edge is clamped on its own. With an area from x = 40 to 840, a range from -5000 to
    // 1000000 becomes 24 to 856, so its false edges fall 16 points outside, beyond the reach of
    // the strokes used here. A rectangle wholly off one side collapses to zero width or height on
    // that border.
    const Rect near = area.inflated(16);
    const double l = std::clamp(r.x, near.x, near.right()), t = std::clamp(r.y, near.y, near.bottom());
    const double rr = std::clamp(r.right(), near.x, near.right()), b = std::clamp(r.bottom(), near.y, near.bottom());
    return {l, t, std::max(0.0, rr - l), std::max(0.0, b - t)};
}

// For arrow ends and label centres. The wider margin of 64 keeps an arrow's dot and head out of
// sight when its cell is scrolled away. The axes are clamped separately, so a line to a far cell
// may change its slope.
Point pulled_in(Point p, const Rect& area) {
    const Rect near = area.inflated(64);
    return {std::clamp(p.x, near.x, near.right()), std::clamp(p.y, near.y, near.bottom())};
}

// Strict on all sides: rectangles that merely share an edge do not meet, and an empty one lying on
// the other's border does not either.
bool meets(const Rect& a, const Rect& b) { return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom(); }

// A line with a dot at `from` and a filled head whose tip is at `to`, in screen points that do not
// grow with the zoom.
void arrow(const toolkit::Painter& p, Point from, Point to) {
    p.add(toolkit::LineShape{from, to, toolkit::solid_stroke(kTraceBlue, 1.5)});
    p.add(toolkit::CircleShape{from, 3, kTraceBlue, std::nullopt});
    double ux = to.x - from.x, uy = to.y - from.y;
    const double length = std::hypot(ux, uy);
    // When both ends coincide the direction stays (0, 0) instead of being divided by zero, and the
    // head shrinks to a single point.
    if (length > 0) {
        ux /= length;
        uy /= length;
    }
    // The normal to the direction gives the head its width: 9 points long, 4 to each side. From
    // (0, 0) to (30, 40) the direction is (0.6, 0.8) and the normal (-0.8, 0.6), so the base
    // corners are (21.4, 35.2) and (27.8, 30.4).
    const double nx = -uy, ny = ux;
    toolkit::PathShape head;
    head.move_to(to)
        .line_to({to.x - 9 * ux + 4 * nx, to.y - 9 * uy + 4 * ny})
        .line_to({to.x - 9 * ux - 4 * nx, to.y - 9 * uy - 4 * ny})
        .close();
    head.fill = kTraceBlue;
    p.add(std::move(head));
}

// A tag in a cell's corner: its text, an arrow after it, on a light
// rounded box outlined in the kind's colour.
void paint_tag(const toolkit::Painter& p, const CellTag& tag, const Rect& cell, double s) {
    const TkColor text_color = TkColor::rgb(tag.blue ? 0x0369A1 : 0x92400E);
    const TkColor border = TkColor::rgb(tag.blue ? 0x0EA5E9 : 0xF59E0B);
    // `s` is 0.8 at 100 % zoom.
    const toolkit::FontRequest font{"ui", std::max(kCellTagTextSize * s / 0.8, 7.0)};
    const auto laid = p.ctx().layout_text(tag.text, font);
    // Text that cannot be laid out counts as zero wide and one font size high, so the box and its
    // arrow are still drawn.
    const double tw = laid ? laid->size().width : 0, th = laid ? laid->size().height : font.size;
    // The extra 13 x s is 2 before the text, a gap of 4, the arrow's 5 and 2 after it. The box
    // follows the text and not the cell, so a long tag runs over the neighbouring cells.
    const double w = tw + 13 * s, h = th + 2 * s;
    const double left = tag.top_right ? cell.right() - w - 0.5 : cell.x + 0.5;
    const double top = tag.top_right ? cell.y + 0.5 : cell.bottom() - h - 0.5;
    const Rect box{left, top, w, h};
    p.add(toolkit::RectShape{box, toolkit::CornerRadii::all(3), TkColor::rgb(0xF0F0F0), toolkit::solid_stroke(border, 1)});
    const double cy = top + h / 2;
    p.text({left + 2 * s, cy - th / 2}, toolkit::Align2::left_top(), tag.text, font, text_color);
    const toolkit::Stroke line = toolkit::solid_stroke(text_color, 1);
    if (tag.right_arrow) {
        const double tip = box.right() - 2 * s;
        p.add(toolkit::LineShape{{tip - 5 * s, cy}, {tip, cy}, line});
        p.add(toolkit::LineShape{{tip, cy}, {tip - 2, cy - 2}, line});
        p.add(toolkit::LineShape{{tip, cy}, {tip - 2, cy + 2}, line});
    } else {
        // 4.5 x s from the right edge is the middle of the strip the right arrow would fill (2 to
        // 7 x s), so both kinds of tag share one box width.
        const double x = box.right() - 4.5 * s, low = cy + 2.5 * s;
        p.add(toolkit::LineShape{{x, cy - 2.5 * s}, {x, low}, line});
        p.add(toolkit::LineShape{{x, low}, {x - 2, low - 2}, line});
        p.add(toolkit::LineShape{{x, low}, {x + 2, low - 2}, line});
    }
}

}  // namespace

// Asks the provider about each shown row and column pair and paints fills and rules at once, the
// fill first so that the rules stay visible on it. The rules are 2 points wide and centred 1 point
// inside the edge, which keeps them within their own cell.
void paint_cell_decorations(const toolkit::Painter& p, const GridLayout& layout, const Sheet& sheet,
                            const CellDecorationProvider& provider, std::uint32_t r0, std::uint32_t r1, std::uint32_t c0,
                            std::uint32_t c1) {
    if (r0 > r1 || c0 > c1) return;
    // Tags wait until every cell is done, since they can reach past their cell and the fill of a
    // cell painted later would cover them.
    std::vector<std::pair<CellTag, Rect>> tags;
    const std::vector<std::uint32_t> cols = layout.column_offsets->shown_lines(c0, c1);
    for (const std::uint32_t r : layout.row_offsets->shown_lines(r0, r1)) {
        for (const std::uint32_t c : cols) {
            const CellDecoration d = provider(r, c);
            if (d.empty()) continue;
            const Rect box = cell_screen_rect(layout, sheet, r, c);
            if (d.fill) p.rect_filled(box, 0, *d.fill);
            if (d.bottom_rule)
                p.add(toolkit::LineShape{{box.x, box.bottom() - 1}, {box.right(), box.bottom() - 1}, toolkit::solid_stroke(*d.bottom_rule, 2)});
            if (d.right_rule)
                p.add(toolkit::LineShape{{box.right() - 1, box.y}, {box.right() - 1, box.bottom()}, toolkit::solid_stroke(*d.right_rule, 2)});
            for (const auto& tag : d.tags)
                if (tag) tags.emplace_back(*tag, box);
        }
    }
    for (const auto& [tag, box] : tags) paint_tag(p, tag, box, layout.scale);
}

// The areas to mark as copied on this sheet, or none when the clipboard came from another document
// or sheet. A copy of a single range leaves `areas` empty, and `range` stands in for it.
std::vector<RangeRef> copied_areas_on_sheet(const std::optional<ClipboardContent>& clipboard, std::uint64_t doc,
                                            const Sheet& sheet) {
    if (!clipboard || !clipboard->workbook || clipboard->source_doc != doc) return {};
    // The index refers to the clipboard's own workbook, so it is checked there before use. The
    // sheets are then matched by name, ignoring ASCII case, and not by position.
    if (clipboard->sheet >= clipboard->workbook->sheet_count()) return {};
    if (!ascii_iequals(clipboard->workbook->sheet(clipboard->sheet).name, sheet.name)) return {};
    return clipboard->areas.empty() ? std::vector<RangeRef>{clipboard->range} : clipboard->areas;
}

// Picks one sheet's pages out of the preview's `pageList`. Input of the wrong shape gives an empty
// list, and a malformed entry is skipped without losing the others. The sheet name must match
// exactly, case included.
std::vector<PageMark> page_marks_from_preview(const Json& preview, const std::string& sheet_name) {
    std::vector<PageMark> out;
    if (!preview.is_object()) return out;
    const auto list = preview.find("pageList");
    if (list == preview.end() || !list->is_array()) return out;
    for (const Json& entry : *list) {
        if (!entry.is_object()) continue;
        const auto sheet = entry.find("sheet"), range = entry.find("range"), page = entry.find("page");
        if (sheet == entry.end() || !sheet->is_string() || sheet->get_ref<const std::string&>() != sheet_name) continue;
        if (range == entry.end() || !range->is_string() || page == entry.end()) continue;
        std::uint64_t number = 0;
        if (page->is_number_unsigned()) number = page->get<std::uint64_t>();
        else if (page->is_number_integer() && page->get<std::int64_t>() >= 0) number = static_cast<std::uint64_t>(page->get<std::int64_t>());
        else if (page->is_number_float()) {
            const double d = page->get<double>();
            // Written as a negated test so that NaN is refused too. The bound is 2 to the 64th,
            // above which the cast would be undefined. 2.0 passes as page 2, while 2.5 and -1.0
            // skip the entry.
            if (!(d >= 0 && d < 18446744073709551616.0 && std::floor(d) == d)) continue;
            number = static_cast<std::uint64_t>(d);
        } else continue;
        const auto r = parse_range_ref(range->get_ref<const std::string&>());
        if (!r) continue;
        // Only the low 32 bits of the number are kept: 4294967297 becomes 1.
        out.push_back({r->start.row, r->start.col, r->end.row, r->end.col, static_cast<std::uint32_t>(number & 0xFFFFFFFFu)});
    }
    return out;
}

// Runs the print preview only when the document, its edit count or the active sheet differs from
// the cached one, so repeated frames cost a comparison. The reference returned points into `cache`
// and its contents change with the next refill.
const std::vector<PageMark>& page_break_pages(PageBreakCache& cache, Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->active_sheet >= doc->workbook->sheets.size()) {
        cache = {};
        return cache.pages;
    }
    const auto sheet = static_cast<std::uint32_t>(doc->workbook->active_sheet);
    if (cache.filled && cache.doc == doc->doc_id && cache.edit_count == doc->edit_count && cache.sheet == sheet)
        return cache.pages;
    // Name, id and edit count are copied before the command runs on the engine, so nothing reads
    // through `doc` afterwards and the key describes the state from before the run.
    const std::string name = doc->workbook->sheets[sheet]->name;
    const std::uint64_t doc_id = doc->doc_id, edits = doc->edit_count;
    const auto preview = execute_command_text_error(engine, "file.printPreview", Json::object());
    // A failed preview is stored as an empty list marked filled, so it is not tried again on every
    // frame but only once the key changes.
    cache = {doc_id, edits, sheet, true, preview.ok() ? page_marks_from_preview(*preview, name) : std::vector<PageMark>{}};
    return cache.pages;
}

void paint_validation_button(const toolkit::Painter& p, const GridLayout& layout, const Sheet& sheet, CellRef active) {
    const auto button = validation_dropdown_rect(sheet, layout, active.row, active.col);
    if (!button) return;
    p.add(toolkit::RectShape{*button, toolkit::CornerRadii::all(2), TkColor::rgb(0xF5F5F5),
                             toolkit::solid_stroke(TkColor::rgb(0xA0A0A0), 1, toolkit::StrokePosition::Inside)});
    // The down chevron on a 16-unit grid, in the button less 3 points each side.
    const Rect icon = button->inflated(-3);
    // A 22 point button leaves a 16 point icon and a unit of 1: the chevron runs from 4.5 to 11.5
    // across, centred on 8, with a 1.2 point stroke. Smaller buttons scale both alike.
    const double unit = std::min(icon.width, icon.height) / 16;
    const auto at = [&](double x, double y) { return Point{icon.x + x * unit, icon.y + y * unit}; };
    toolkit::Stroke line = toolkit::solid_stroke(TkColor::rgb(0x3C3C3C), 1.2 * unit);
    line.cap = toolkit::LineCap::Round;
    line.join = toolkit::LineJoin::Round;
    p.add(toolkit::PathShape::polyline({at(4.5, 6.5), at(8, 10), at(11.5, 6.5)}, line));
}

// Draws one arrow for each usable element. A `range` string marks a precedent, with the arrow
// running from it to the active cell; otherwise a `cell` string marks a dependent and the arrow
// runs the other way. If both are present, `range` wins.
void paint_trace_arrows(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet, const Json& arrows,
                        CellRef active) {
    if (!arrows.is_array()) return;
    const toolkit::Painter p = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), layout.cell_area));
    const Point here = pulled_in(centre(cell_screen_rect(layout, sheet, active.row, active.col)), layout.cell_area);
    for (const Json& element : arrows) {
        if (!element.is_object()) continue;
        // An element without a sheet name, or with one that is not a string, is taken to be on
        // this sheet.
        if (const auto on = element.find("sheet"); on != element.end() && on->is_string() &&
                                                   !ascii_iequals(on->get_ref<const std::string&>(), sheet.name))
            continue;
        const auto range = element.find("range"), cell = element.find("cell");
        const bool precedent = range != element.end() && range->is_string();
        const Json* text = precedent ? &*range : cell != element.end() && cell->is_string() ? &*cell : nullptr;
        if (!text) continue;
        const auto ref = parse_range_ref(text->get_ref<const std::string&>());
        if (!ref) continue;
        const Rect box = range_screen_rect(layout, sheet, *ref);
        if (!(ref->start == ref->end))
            for (const Rect& piece : pane_rects_for_range(layout, *ref)) {
                // The whole outline is drawn once for each pane and clipped to that pane's piece,
                // so no line appears where a pane cuts the range. Single cells get no outline.
                const toolkit::Painter clipped = p.with_clip_rect(toolkit::intersect(p.clip_rect(), piece));
                clipped.add(toolkit::RectShape{pulled_in(box, layout.cell_area), {}, std::nullopt,
                                               toolkit::solid_stroke(kTraceBlue, 1.5)});
            }
        const Point there = pulled_in(centre(box), layout.cell_area);
        if (precedent) arrow(p, there, here);
        else arrow(p, here, there);
    }
}

void paint_page_breaks(const toolkit::Painter& painter, const GridLayout& layout, const Sheet& sheet,
                       const std::vector<PageMark>& pages) {
    if (pages.empty()) return;
    const Rect area = layout.cell_area;
    const toolkit::Painter p = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), area));
    // Starts inverted, with the largest start and the smallest end, so the first page sets all
    // four sides. This relies on the empty list having returned above.
    RangeRef bounds{{std::numeric_limits<std::uint32_t>::max(), std::numeric_limits<std::uint32_t>::max()}, {0, 0}};
    for (const PageMark& page : pages) {
        bounds.start.row = std::min(bounds.start.row, page.first_row);
        bounds.start.col = std::min(bounds.start.col, page.first_column);
        bounds.end.row = std::max(bounds.end.row, page.last_row);
        bounds.end.col = std::max(bounds.end.col, page.last_column);
    }
    // Brings page bounds within the sheet before they reach the geometry: the last zero-based row
    // is 1048575 and the last column 16383.
    const auto clamp_range = [](RangeRef r) {
        r.start.row = std::min(r.start.row, kGridRows - 1);
        r.end.row = std::min(r.end.row, kGridRows - 1);
        r.start.col = std::min(r.start.col, kGridColumns - 1);
        r.end.col = std::min(r.end.col, kGridColumns - 1);
        return r;
    };
    const Rect b = pulled_in(range_screen_rect(layout, sheet, clamp_range(bounds)), area);
    // The shade is translucent, so the four bands must not overlap or the overlap would look
    // darker. Above and below take the full width; left and right fill only the height between.
    // With an area of 800 x 600 and pages at x 100 to 500, y 50 to 400, the left band is 0 to 100
    // by 50 to 400. With all pages scrolled off, one band covers the whole area.
    const TkColor shade = TkColor::rgb(0x000000, 70.0f / 255);
    const auto band = [&](double l, double t, double r, double btm) {
        if (r > l && btm > t) p.rect_filled({l, t, r - l, btm - t}, 0, shade);
    };
    band(area.x, area.y, area.right(), std::min(b.y, area.bottom()));                       // above
    band(area.x, std::max(b.bottom(), area.y), area.right(), area.bottom());                 // below
    band(area.x, std::max(b.y, area.y), std::min(b.x, area.right()), std::min(b.bottom(), area.bottom()));  // left
    band(std::max(b.right(), area.x), std::max(b.y, area.y), area.right(), std::min(b.bottom(), area.bottom()));  // right
    toolkit::Stroke dashed = toolkit::solid_stroke(kPageBlue, 2);
    dashed.dashes = {6, 3};
    for (const PageMark& page : pages) {
        const RangeRef r = clamp_range({{page.first_row, page.first_column}, {page.last_row, page.last_column}});
        const Rect shown = range_screen_rect(layout, sheet, r);
        // Tested before pulling in, because a page out of view would otherwise leave a collapsed
        // outline and a label for nothing.
        if (!meets(shown, area)) continue;
        const Rect box = pulled_in(shown, area);
        p.add(toolkit::RectShape{box, {}, std::nullopt, dashed});
        // The label sits in the page's middle as laid out, not of its visible part.
        const double size = std::clamp(std::min(shown.width, shown.height) / 6, 14.0, 72.0);
        p.text(pulled_in(centre(shown), area), toolkit::Align2::center_center(), "Page " + std::to_string(page.page),
               toolkit::FontRequest{"ui-bold", size}, TkColor::rgb(0x000000, 45.0f / 255));
    }
    // Drawn last so that the solid outer frame covers the dashed page edges that coincide with it.
    p.add(toolkit::RectShape{b, {}, std::nullopt, toolkit::solid_stroke(kPageBlue, 3)});
}

}  // namespace kg::sheet::ui
