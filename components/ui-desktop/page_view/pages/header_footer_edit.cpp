/*
 * Runs the editing of a page's header or footer in the page layout view and paints those texts on
 * the visible pages. The state they share is `ui.page_view.edit`: beginning an edit fills it with
 * one band's three section texts, and the frame function turns presses and keys into changes of it
 * and shows the editor. Painting leaves out the band that is being edited, so the two drawing
 * paths don't overlap. Moving to another band commits the open edit before a new one is built.
 * Geometry is worked out in the laid-out view, so pointer positions of a mirrored sheet are
 * converted before they are compared with it.
 */
#include "components/ui-desktop/page_view/pages/header_footer_edit.h"

#include <algorithm>
#include <cmath>

#include "base/utf8.h"
#include "components/engine/cmd/support/geometry/header_footer.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/grid/cell_fonts.h"
#include "components/ui-desktop/language/translate.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"
#include "components/ui-desktop/theme/ui_palette.h"
#include "toolkit/core/text_edit.h"

namespace kg::sheet::ui {
namespace {

using toolkit::Rect;

const toolkit::Id kHeaderFooterEditorId = toolkit::Id::make("cellforge.header_footer_editor");

// Gives null when there is no active document, no workbook in it or the index lies past its
// sheets, so callers test the result before they use it.
const Sheet* sheet_at(const SpreadsheetUi& ui, std::uint32_t sheet) {
    const OpenWorkbook* doc = ui.engine.active_document();
    if (!doc || !doc->workbook || sheet >= doc->workbook->sheet_count()) return nullptr;
    return &doc->workbook->sheet(sheet);
}

// The byte offset of a character index (the end for an index past it).
std::size_t byte_of(std::string_view text, std::size_t chars) {
    // Characters may take several bytes in UTF-8: for "é1" and one character the loop stops at
    // byte 2. The size test ends the walk at the text's end.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < chars && pos < text.size(); ++i) (void)next_scalar(text, pos);
    return pos;
}

// 13.333333 is 10 points at 96 pixels per inch (10 x 96 / 72), the size painted text gets without
// a size code. At a scale of 0.8 this gives about 10.67; below a scale of 0.3 the lower limit of 4
// holds.
double band_font_size(double scale) { return std::clamp(13.333333 * scale, 4.0, 120.0); }

// Goes together with section_anchor: the anchor is the left end, middle or right end of the text
// according to this alignment.
toolkit::Align2 section_align(std::size_t section) {
    return section == 0 ? toolkit::Align2::left_top() : section == 1 ? toolkit::Align2::center_top()
                                                                     : toolkit::Align2::right_top();
}

// The inset moves the outer sections away from their box edges; the centre section ignores it.
toolkit::Point section_anchor(const Rect& box, std::size_t section, double inset) {
    const double x = section == 0 ? box.x + inset : section == 1 ? box.x + box.width / 2 : box.right() - inset;
    return {x, box.y + 2};
}

}  // namespace

// The result refers into `print` and is valid only as long as that text is. An empty even or first
// text is returned as it is, with no fallback to the default pair.
const std::string& header_footer_text(const PrintSettings& print, HeaderFooterKind kind, HeaderFooterVariant variant) {
    const bool header = kind == HeaderFooterKind::Header;
    switch (variant) {
        case HeaderFooterVariant::Even: return header ? print.even_header : print.even_footer;
        case HeaderFooterVariant::First: return header ? print.first_header : print.first_footer;
        case HeaderFooterVariant::Default: break;
    }
    return header ? print.header : print.footer;
}

// Takes a point in layout space, so a screen point has to go through page_view_to_layout first.
// None means that the point meets no header or footer band.
std::optional<HeaderFooterZone> header_footer_zone_at(const PageLayout& layout, toolkit::Point point) {
    const HeaderFooterHit hit = header_footer_at_point(layout, point.x, point.y);
    if (hit.band == PageBand::None) return std::nullopt;
    return HeaderFooterZone{hit.page_row, hit.page_col, hit.section,
                            hit.band == PageBand::Header ? HeaderFooterKind::Header : HeaderFooterKind::Footer};
}

// The boxes are screen rectangles of the laid-out view: a mirrored sheet still needs shown_rect
// for hit areas. Without a layout all three are zero rectangles. With a page 800 wide and side
// margins of 70, the 660 between them gives boxes 220 wide, starting 70, 290 and 510 from the
// page's left edge before scaling.
std::array<Rect, 3> header_footer_section_rects(const PageView& view, std::uint32_t page_row, std::uint32_t page_col,
                                                HeaderFooterKind kind) {
    std::array<Rect, 3> out{};
    if (!view.layout) return out;
    const PageLayout& l = view.layout->pages;
    const Rect page = page_layout_rect(l, page_row, page_col);
    // Margins that use up the page's width would give a negative width; the floor of 3 leaves each
    // section one unit.
    const double width = std::max(l.page_width - l.margins[0] - l.margins[1], 3.0);
    const bool header = kind == HeaderFooterKind::Header;
    const double top = header ? page.y : page.bottom() - l.margins[3];
    const double height = header ? l.margins[2] : l.margins[3];
    // Divided by the scale because the mapping to the screen multiplies by it: the gap stays 3
    // pixels at any zoom. The scale must not be zero.
    const double inset = 3 / view.scale;
    // A margin thinner than both gaps would turn the height negative. A margin of 5 at a scale of
    // 0.8 leaves 5 - 7.5, so the height becomes 1.
    const double band_height = std::max(height - 2 * inset, 1.0);
    for (std::size_t i = 0; i < 3; ++i)
        out[i] = page_view_to_screen(view, Rect{page.x + l.margins[0] + width / 3 * static_cast<double>(i), top + inset,
                                                width / 3, band_height});
    return out;
}

// Returns true when the wanted band is open afterwards, and false when a cell edit could not be
// committed or the sheet doesn't exist. Asking for the band already open moves to the section and
// keeps the texts typed so far.
bool begin_header_footer_edit(SpreadsheetUi& ui, std::uint32_t sheet, std::uint32_t page_row, std::uint32_t page_col,
                              std::uint8_t section, HeaderFooterKind kind) {
    // The section indexes arrays of three, so a larger value is taken as the right section.
    section = std::min<std::uint8_t>(section, 2);
    if (ui.page_view.edit) {
        HeaderFooterEdit& open = *ui.page_view.edit;
        if (open.sheet == sheet && open.page_row == page_row && open.page_col == page_col && open.kind == kind) {
            // Asking for the section already open changes nothing, so its cursor and undo history
            // stay.
            if (open.section != section) {
                open.section = section;
                open.place_cursor = count_scalars(open.texts[section]);
                open.new_history = true;
            }
            return true;
        }
        // The new edit overwrites `ui.page_view.edit` at the end, so the open one has to be
        // committed before that or its texts would be lost.
        commit_header_footer_edit(ui);
    }
    // A cell edit that can't be committed stops the header or footer edit from starting.
    if (ui.cell_edit && !commit_cell_edit(ui, 0, 0)) return false;
    // Looked up after both commits, so that the texts below are read from the state those leave
    // behind.
    const Sheet* s = sheet_at(ui, sheet);
    if (!s) return false;
    const PrintSettings& print = s->print;
    // The pair the page shows as it prints, by the page's number: from the
    // view's layout when it holds this sheet, else from the sheet's pages
    // laid out now (an edit may start before the view has drawn them).
    const PageLayoutCache& cache = ui.page_view.cache;
    std::shared_ptr<const PageViewLayout> layout =
        cache.layout && cache.key && cache.key->sheet == sheet ? cache.layout : nullptr;
    // sheet_at has found the sheet, so the active document and its workbook exist here.
    if (!layout) layout = paginate_page_view(*ui.engine.active_document()->workbook, sheet, 0, 0);
    HeaderFooterVariant variant = HeaderFooterVariant::Default;
    if (layout) {
        const auto number = page_number_of(layout->pages, page_row, page_col);
        variant = page_variant(print, number ? std::optional<std::uint64_t>(number->first) : std::nullopt);
    } else if (page_row == 0 && page_col == 0 && print.different_first) {
        // Without a layout no page number is known; only the top-left page can still be told to be
        // the first.
        variant = HeaderFooterVariant::First;
    }
    const HeaderFooterParts parts = split_header_footer_sections(header_footer_text(print, kind, variant));
    HeaderFooterEdit edit;
    edit.texts = {header_footer_codes_to_fields(parts.left), header_footer_codes_to_fields(parts.center),
                  header_footer_codes_to_fields(parts.right)};
    // Copied after the codes became field names, so both arrays hold the same form and an
    // unchanged text compares equal.
    edit.originals = edit.texts;
    edit.sheet = sheet;
    edit.page_row = page_row;
    edit.page_col = page_col;
    edit.section = section;
    // Counted in characters, not bytes: the cursor starts behind the last character. Setting
    // `place_cursor` as well makes the next frame give the editor the focus.
    edit.cursor = count_scalars(edit.texts[section]);
    edit.place_cursor = edit.cursor;
    edit.kind = kind;
    edit.variant = variant;
    // When the header and footer tab is already showing, "Home" is saved in its place, so the
    // saved tab is never that tab itself.
    edit.saved_tab = ui.ui_state.ribbonTab == kHeaderFooterTab ? "Home" : ui.ui_state.ribbonTab;
    ui.ui_state.ribbonTab = kHeaderFooterTab;
    ui.ui_state.ribbonCollapsed = false;
    ui.page_view.edit = std::move(edit);
    return true;
}

void switch_header_footer_kind(SpreadsheetUi& ui, HeaderFooterKind kind) {
    if (!ui.page_view.edit || ui.page_view.edit->kind == kind) return;
    // A copy, not a reference: the place is still needed after the commit, which may end the edit
    // and with it the object referred to.
    const HeaderFooterEdit at = *ui.page_view.edit;
    commit_header_footer_edit(ui);
    (void)begin_header_footer_edit(ui, at.sheet, at.page_row, at.page_col, at.section, kind);
}

// The edit is committed before the command runs and opened again after it, because the command can
// change which variant the page shows. Beginning again picks the variant and reads its texts from
// the settings as the command left them.
void header_footer_command(SpreadsheetUi& ui, std::string_view key, bool value) {
    if (!ui.page_view.edit) return;
    const HeaderFooterEdit at = *ui.page_view.edit;
    commit_header_footer_edit(ui);
    run_ui_command(ui, "pageLayout.headerFooter", Json{{"sheet", at.sheet}, {std::string(key), value}});
    (void)begin_header_footer_edit(ui, at.sheet, at.page_row, at.page_col, at.section, at.kind);
}

// Inserts at the cursor and puts the cursor behind the new text: "&[Page]" put into "ab" at 1
// gives "a&[Page]b" with the cursor at 8. The pending cursor then brings the focus back to the
// editor on the next frame.
void insert_header_footer_field(SpreadsheetUi& ui, std::string_view text) {
    if (!ui.page_view.edit) return;
    HeaderFooterEdit& edit = *ui.page_view.edit;
    if (edit.section > 2) return;
    std::string& section = edit.texts[edit.section];
    const std::size_t length = count_scalars(section);
    // A cursor still waiting to be placed is newer than the one last read from the editor, so it
    // goes first. The limit keeps the position inside the text.
    const std::size_t at = std::min(edit.place_cursor.value_or(edit.cursor), length);
    section.insert(byte_of(section, at), text);
    edit.cursor = at + count_scalars(text);
    edit.place_cursor = edit.cursor;
}

// The order matters: an edit whose sheet no longer shows is ended first, then presses choose the
// band, then keys act on it, and only then are the boxes and the editor drawn. `boxes` is kept in
// step with the edit, so it holds a value wherever an edit is still open below.
void page_view_header_footer_frame(SpreadsheetUi& ui, toolkit::Ui& region, const PageView& view, std::uint32_t sheet,
                                   bool pointer_on_pages) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* s = sheet_at(ui, sheet);
    // The missing layout, sheet and document are tested first, because the later conditions read
    // through those pointers.
    if (ui.page_view.edit && (!view.layout || !s || !doc || ui.page_view.edit->sheet != doc->workbook->active_sheet ||
                              s->view != SheetView::PageLayout))
        commit_header_footer_edit(ui);
    if (!view.layout || !s) return;
    const PageLayout& l = view.layout->pages;
    // Cleared before the edit is begun, so a request is tried once, even if beginning fails. It
    // opens the centre section of the first page's header.
    if (ui.page_view.open_header_request) {
        ui.page_view.open_header_request = false;
        (void)begin_header_footer_edit(ui, sheet, l.first_page_row, l.first_page_col, 1, HeaderFooterKind::Header);
    }
    toolkit::Context& ctx = region.ctx();
    // A press on the pages opens the band under it or ends the edit; the
    // section boxes of the open edit take their own presses below.
    std::optional<std::array<Rect, 3>> boxes;
    if (ui.page_view.edit)
        boxes = header_footer_section_rects(view, ui.page_view.edit->page_row, ui.page_view.edit->page_col,
                                            ui.page_view.edit->kind);
    for (const toolkit::PointerButtonEvent& press : ctx.input().presses()) {
        const toolkit::Point at = laid_out_point(view, press.pos);
        if (!pointer_on_pages || press.button != toolkit::PointerButton::Primary || !view.rect.contains(at)) continue;
        // The interact call for each box handles these presses; treating them here too would
        // handle one press twice.
        if (boxes && std::any_of(boxes->begin(), boxes->end(), [&](const Rect& b) { return b.contains(at); })) continue;
        if (const auto zone = header_footer_zone_at(l, page_view_to_layout(view, at)))
            (void)begin_header_footer_edit(ui, sheet, zone->page_row, zone->page_col, zone->section, zone->kind);
        else
            commit_header_footer_edit(ui);
        // Several presses can arrive in one frame, and the next must be tested against the band
        // that this one left open.
        boxes.reset();
        if (ui.page_view.edit)
            boxes = header_footer_section_rects(view, ui.page_view.edit->page_row, ui.page_view.edit->page_col,
                                                ui.page_view.edit->kind);
    }
    if (!ui.page_view.edit) return;
    // Handled before the editor is shown. The focus is released only if the editor holds it, so
    // another field keeps its own.
    if (ctx.input().key_pressed(toolkit::Key::Escape)) {
        cancel_header_footer_edit(ui);
        if (ctx.memory().focused == kHeaderFooterEditorId) ctx.memory().focused.reset();
        return;
    }
    // A click that leaves the edit open (a ribbon tab, a button) took the
    // keys with it: the section's field takes them back, so that what is
    // typed next goes on into it. Another text field keeps them, as a
    // dialog or the message box does.
    if (ctx.memory().focused != kHeaderFooterEditorId && !ui.dialog && !ui.message_box && !ui.page_view.edit->place_cursor &&
        !toolkit::text_edit_has_focus(ctx))
        ui.page_view.edit->place_cursor = ui.page_view.edit->cursor;
    // Enter enters the header or footer, as it does a cell; Tab and
    // Shift+Tab go on to the next section and back. (The one-line field
    // would let go of the keys, and what was typed next would go nowhere.)
    if (ctx.memory().focused == kHeaderFooterEditorId) {
        // These keys are consumed before the editor is shown, so it doesn't act on them as well.
        toolkit::InputState& in = ctx.input_mut();
        if (in.consume_key({}, toolkit::Key::Enter)) {
            commit_header_footer_edit(ui);
            ctx.memory().focused.reset();
            return;
        }
        const bool back = in.consume_key(toolkit::Modifiers{.shift = true}, toolkit::Key::Tab);
        if (back || in.consume_key({}, toolkit::Key::Tab)) {
            HeaderFooterEdit& open = *ui.page_view.edit;
            // Adding 2 modulo 3 is a step back without going below zero: from 0 it leads to 2.
            // Forward, 2 leads to 0.
            open.section = static_cast<std::uint8_t>((open.section + (back ? 2 : 1)) % 3);
            open.place_cursor = count_scalars(open.texts[open.section]);
            open.new_history = true;
        }
    }
    // Taken only now, since the steps above may replace or end the edit. Nothing below ends it, so
    // the reference holds to the end of the function.
    HeaderFooterEdit& edit = *ui.page_view.edit;
    const double size = band_font_size(view.scale);
    const toolkit::FontRequest font{"ui", size};
    const UiPalette palette = ui_palette(ctx);
    for (std::size_t i = 0; i < 3; ++i) {
        const Rect box = (*boxes)[i];
        if (!rects_meet(box, view.rect)) continue;
        const toolkit::Painter p = region.painter().with_clip_rect(toolkit::intersect(region.clip_rect(), view.rect));
        p.rect_filled(box, 0, toolkit::Color::rgb(0xFFFFFF));
        const bool active = i == edit.section;
        p.rect_stroke(box, 0, toolkit::StrokeStyle{active ? 1.5 : 1.0, active ? palette.accent : toolkit::Color::rgb(0xA0A0A0)});
        // The pointer is in shown coordinates, so the hit area is mirrored although the box is
        // painted in laid-out ones. The index in the id keeps the three boxes apart.
        const toolkit::Response r =
            region.interact(shown_rect(view, box), toolkit::Id::make("hf_section").with(i), toolkit::Sense::clickable());
        // The active section's text is left to the editor; painting it here too would show it
        // twice.
        if (!active) p.text(section_anchor(box, i, 3), section_align(i), edit.texts[i], font, toolkit::Color::rgb(0x000000));
        if (r.clicked() && !active) {
            edit.section = static_cast<std::uint8_t>(i);
            edit.place_cursor = count_scalars(edit.texts[i]);
            edit.new_history = true;
        }
    }
    // Read after the loop, so a section clicked in this frame gets the editor at once.
    const Rect box = (*boxes)[edit.section];
    const Rect field = toolkit::intersect(Rect{box.x + 3, box.y + 2, std::max(box.width - 6, 1.0), std::max(box.height - 4, 1.0)},
                                          view.rect);
    // With the section scrolled out of view no editor is shown, and a pending cursor stays pending
    // until the section is visible again.
    if (field.empty()) return;
    toolkit::Ui area = region.child_ui(field, toolkit::Layout::top_down(edit.section == 0   ? toolkit::Align::Min
                                                                        : edit.section == 1 ? toolkit::Align::Center
                                                                                            : toolkit::Align::Max));
    toolkit::TextEdit editor = toolkit::TextEdit::singleline(edit.texts[edit.section]);
    // As wide as its text (and a little room to type), placed in the box as
    // the section aligns: left, centred or right.
    const auto laid = ctx.layout_text(edit.texts[edit.section], font);
    const double text_width = laid ? laid->size().width : 0;
    // The lower limit is itself held to the field's width, because std::clamp needs its lower
    // bound not to exceed the upper. With a size of 10 and a field 200 wide, an empty text gets
    // 20; in a field 15 wide it gets 15.
    const double width = std::clamp(text_width + size, std::min(2 * size, field.width), field.width);
    editor.id(kHeaderFooterEditorId).frame(false).font(font).text_color(toolkit::Color::rgb(0x000000)).desired_width(width)
        .lock_focus(true);
    // The three sections share one editor id and therefore one stored state. It has to be removed
    // before the editor is shown; each place that sets `new_history` also sets `place_cursor`, so
    // the cursor is given anew.
    if (edit.new_history) {
        ctx.data().remove<toolkit::TextEditState>(kHeaderFooterEditorId);
        edit.new_history = false;
    }
    if (edit.place_cursor) editor.cursor(toolkit::CharRange::at(*edit.place_cursor));
    toolkit::TextEditOutput out = editor.show(area);
    // In a frame that places the cursor, the placed position is what counts. In other frames the
    // editor's own position is followed, taking the far end of a selection: with characters 2 to 5
    // selected, a field is inserted at 5 and the selection stays.
    if (edit.place_cursor) {
        out.response.request_focus();
        edit.cursor = *edit.place_cursor;
        edit.place_cursor.reset();
    } else if (out.cursor) {
        edit.cursor = out.cursor->max();
    }
}

// Works page by page over the visible range: picks the variant by the page's number, expands its
// codes and places each line by its baseline. Hover outlines and the prompts for empty bands are
// drawn in the same pass.
void paint_page_headers_footers(SpreadsheetUi& ui, const toolkit::Painter& painter, const PageView& view,
                                std::uint32_t sheet, std::optional<toolkit::Point> hover) {
    const OpenWorkbook* doc = ui.engine.active_document();
    const Sheet* s = sheet_at(ui, sheet);
    if (!view.layout || !doc || !s) return;
    const PageLayout& l = view.layout->pages;
    const PrintSettings& print = s->print;
    std::optional<HeaderFooterZone> hovered;
    if (hover) hover = laid_out_point(view, *hover);
    if (hover && view.rect.contains(*hover)) hovered = header_footer_zone_at(l, page_view_to_layout(view, *hover));
    HeaderFooterContext context;
    const bool any = !(print.header.empty() && print.footer.empty() && print.first_header.empty() &&
                       print.first_footer.empty() && print.even_header.empty() && print.even_footer.empty());
    // The date and time are worked out only if the sheet has some header or footer text that could
    // use them.
    if (any) std::tie(context.date, context.time) = header_footer_date_time(*doc->workbook);
    context.sheet_name = s->name;
    context.path = doc->printed_path;
    const std::size_t slash = context.path.find_last_of('/');
    // From "dir/Book.xlsx" the name is "Book.xlsx"; a path without a slash is used whole. A
    // document without a path goes by its title.
    context.file_name = doc->path ? context.path.substr(slash == std::string::npos ? 0 : slash + 1) : document_title(*doc);
    const toolkit::Painter p = painter.with_clip_rect(toolkit::intersect(painter.clip_rect(), view.rect));
    const std::string& default_face = doc->workbook->styles.get(0).font.name;
    const PageRange pages = page_view_visible_pages(view);
    const std::optional<HeaderFooterEdit>& edit = ui.page_view.edit;
    // Limits the work of one frame when many tiny pages are in view. Pages skipped below count
    // towards the 2000 as well.
    std::size_t visited = 0;
    for (std::uint32_t r = pages.first_row; r <= pages.last_row; ++r)
        for (std::uint32_t c = pages.first_col; c <= pages.last_col && visited < 2000; ++c, ++visited) {
            const Rect page = page_view_to_screen(view, page_layout_rect(l, r, c));
            if (!rects_meet(page, view.rect)) continue;
            const auto number = page_number_of(l, r, c);
            const HeaderFooterVariant variant =
                page_variant(print, number ? std::optional<std::uint64_t>(number->first) : std::nullopt);
            for (const HeaderFooterKind kind : {HeaderFooterKind::Header, HeaderFooterKind::Footer}) {
                // page_view_header_footer_frame draws this band with the texts being typed, which
                // may differ from the settings.
                if (edit && edit->kind == kind && edit->page_row == r && edit->page_col == c) continue;
                const std::array<Rect, 3> boxes = header_footer_section_rects(view, r, c, kind);
                const bool is_hovered = hovered && hovered->kind == kind && hovered->page_row == r && hovered->page_col == c;
                if (is_hovered)
                    for (const Rect& b : boxes) p.rect_stroke(b, 0, toolkit::StrokeStyle{1, toolkit::Color::rgb(0xB9B9B9)});
                const std::string& text = header_footer_text(print, kind, variant);
                if (text.empty()) {
                    if (is_hovered)
                        p.text({boxes[1].x + boxes[1].width / 2, boxes[1].y + boxes[1].height / 2},
                               toolkit::Align2::center_center(),
                               std::string(translate(ui.ui_state.language, kind == HeaderFooterKind::Header ? "Add header" : "Add footer")),
                               toolkit::FontRequest{"ui", band_font_size(view.scale)}, toolkit::Color::rgb(0x787878));
                    continue;
                }
                // A page without a number still reacts to hovering, but has no text expanded for
                // it.
                if (!number) continue;
                context.page_number = printed_page_number(print, number->first);
                context.page_count = number->second;
                const auto sections = expand_header_footer(text, context);
                const bool header = kind == HeaderFooterKind::Header;
                // Margins 4 and 5 are the distances of the header and footer lines from the page's
                // top and bottom edges. They are in layout units and the page is in screen units,
                // hence the scale: a margin of 30 at 0.8 is 24 pixels.
                const double line_y = header ? page.y + l.margins[4] * view.scale : page.bottom() - l.margins[5] * view.scale;
                for (std::size_t i = 0; i < 3; ++i) {
                    const HeaderFooterSection& sec = sections[i];
                    if (sec.text.empty()) continue;
                    const double points = std::clamp(static_cast<double>(sec.size.value_or(10.0f)), 1.0, 72.0);
                    const double size = std::clamp(points * 96 / 72 * view.scale, 4.0, 120.0);
                    const double line_height = size * 1.2;
                    std::vector<std::string_view> lines;
                    std::string_view rest = sec.text;
                    // The pieces are views into `sec.text`, which outlives them. The remainder is
                    // added after the loop, so there is at least one line, and a trailing line
                    // break yields an empty last one.
                    for (std::size_t nl; (nl = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(nl + 1))
                        lines.push_back(rest.substr(0, nl));
                    lines.push_back(rest);
                    // Baselines where the page prints them: 0.8 of the size below the
                    // header line, the footer's last 0.22 of it above the footer line.
                    const auto n = static_cast<double>(lines.size());
                    // A footer grows upwards from its line. With a size of 10 and a line height of
                    // 12, two lines have their baselines 14.2 and 2.2 above it.
                    double baseline = header ? line_y + 0.8 * size : line_y - 0.22 * size - line_height * (n - 1);
                    // The face the page prints it in: its font code's, else the workbook's default.
                    const std::string_view face = sec.font.empty() ? std::string_view(default_face) : std::string_view(sec.font);
                    const toolkit::FontRequest font{cell_font_family(face, sec.bold, sec.italic), size};
                    const double x = i == 0 ? boxes[0].x : i == 1 ? boxes[1].x + boxes[1].width / 2 : boxes[2].right();
                    const toolkit::Align2 align = i == 0 ? toolkit::Align2::left_top()
                                                  : i == 1 ? toolkit::Align2::center_top()
                                                           : toolkit::Align2::right_top();
                    for (const std::string_view line : lines) {
                        // Placed by its baseline (the face's ascent below the line's top), so
                        // sections in faces of other ascents line up as they print.
                        const auto laid = p.ctx().layout_text(std::string(line), font);
                        // If the layout fails or has no lines, the ascent is taken as 0.8 of the
                        // size, the same share the header's first baseline uses.
                        const double ascent = laid && !laid->lines().empty() ? laid->lines().front().baseline : 0.8 * size;
                        p.text({x, baseline - ascent}, align, std::string(line), font, toolkit::Color::rgb(0x000000));
                        baseline += line_height;
                    }
                }
            }
        }
}

}  // namespace kg::sheet::ui
