// Writes the workbook document field by field in the file's key order.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "components/core/cell_ref.h"
#include "components/engine/io/json_names.h"
#include "components/engine/io/json_writer.h"
#include "components/engine/io/sheet_objects.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/model/workbook/base64.h"

namespace kg::sheet::io {
namespace {

// Turns model objects into calls on one JsonWriter, from small records such as a cell reference up
// to the whole workbook. It keeps no state but the reference, so a temporary Writer can be made
// for a single call, though the JsonWriter must outlive it. Every method writes exactly one JSON
// value, or a key with its value, and closes what it opens; a key without its value or an end too
// few would break the text for everything after it.
class Writer {
public:
    explicit Writer(JsonWriter& w) : w_(w) {}

    void cell_ref(const CellRef& c) {
        w_.begin_object();
        w_.key("row");
        w_.u64(c.row);
        w_.key("col");
        w_.u64(c.col);
        w_.end_object();
    }

    void range_ref(const RangeRef& r) {
        w_.begin_object();
        w_.key("start");
        cell_ref(r.start);
        w_.key("end");
        cell_ref(r.end);
        w_.end_object();
    }

    // Writes an optional's pair as [first, second] and takes any unsigned halves, so the 32-bit
    // freeze and the 16-bit fit_to share it. The reader takes the same two elements in the same
    // order.
    template <class A, class B>
    void pair(const std::pair<A, B>& p) {
        w_.begin_array();
        w_.u64(p.first);
        w_.u64(p.second);
        w_.end_array();
    }

    // Auto has no data and is a bare string; the other kinds are objects with one key naming the
    // kind. A theme colour is written as [index, tint], the tint signed because it may go either
    // way.
    void color(const Color& c) {
        switch (c.kind) {
        case Color::Kind::Auto: w_.string("Auto"); return;
        case Color::Kind::Rgb:
            w_.begin_object();
            w_.key("Rgb");
            w_.u64(c.rgb);
            w_.end_object();
            return;
        case Color::Kind::Theme:
            w_.begin_object();
            w_.key("Theme");
            w_.begin_array();
            w_.u64(c.theme);
            w_.i64(c.tint);
            w_.end_array();
            w_.end_object();
            return;
        }
    }

    void border_line(const BorderLine& b) {
        w_.begin_object();
        w_.key("style");
        // The enumerator's value is the index into the name table, here and at the other name
        // tables. An enumerator added or moved without the same change to its table would write a
        // wrong name or read past the table's end.
        w_.string(kBorderStyleNames[static_cast<std::size_t>(b.style)]);
        w_.key("color");
        color(b.color);
        w_.end_object();
    }

    void style(const Style& s) {
        w_.begin_object();
        w_.key("font");
        w_.begin_object();
        w_.key("name");
        w_.string(s.font.name);
        w_.key("size");
        w_.f32(s.font.size);
        w_.key("bold");
        w_.boolean(s.font.bold);
        w_.key("italic");
        w_.boolean(s.font.italic);
        w_.key("underline");
        w_.string(kUnderlineNames[static_cast<std::size_t>(s.font.underline)]);
        w_.key("strike");
        w_.boolean(s.font.strike);
        w_.key("color");
        color(s.font.color);
        w_.key("vert");
        w_.string(kVertAlignNames[static_cast<std::size_t>(s.font.vert)]);
        w_.end_object();
        w_.key("fill");
        w_.begin_object();
        w_.key("pattern");
        w_.string(kPatternNames[static_cast<std::size_t>(s.fill.pattern)]);
        w_.key("fg");
        color(s.fill.fg);
        w_.key("bg");
        color(s.fill.bg);
        w_.end_object();
        w_.key("borders");
        w_.begin_object();
        // Runs parallel to the names below: line i is written under name i, so the two arrays must
        // keep the same order and length, and the loop's 6 must match both.
        const BorderLine* lines[] = {&s.borders.left, &s.borders.right, &s.borders.top,
                                     &s.borders.bottom, &s.borders.diag_down, &s.borders.diag_up};
        const char* names[] = {"left", "right", "top", "bottom", "diag_down", "diag_up"};
        for (int i = 0; i < 6; ++i) {
            w_.key(names[i]);
            border_line(*lines[i]);
        }
        w_.end_object();
        w_.key("align");
        w_.begin_object();
        w_.key("h");
        w_.string(kHAlignNames[static_cast<std::size_t>(s.align.h)]);
        w_.key("v");
        w_.string(kVAlignNames[static_cast<std::size_t>(s.align.v)]);
        w_.key("wrap");
        w_.boolean(s.align.wrap);
        w_.key("shrink");
        w_.boolean(s.align.shrink);
        w_.key("indent");
        w_.u64(s.align.indent);
        w_.key("rotation");
        w_.i64(s.align.rotation);
        w_.end_object();
        w_.key("num_fmt");
        // Written as the format's text, not as a number into some table, so a style can be read
        // without any other part of the document.
        w_.string(s.number_format());
        w_.key("protection");
        w_.begin_object();
        w_.key("locked");
        w_.boolean(s.protection.locked);
        w_.key("hidden");
        w_.boolean(s.protection.hidden);
        w_.end_object();
        // The key is present only for a style that carries a name; an empty name and an absent key
        // mean the same.
        if (!s.named_style.empty()) {
            w_.key("named_style");
            w_.string(s.named_style);
        }
        w_.end_object();
    }

    // The variant is told by the object's only key, which the reader's read_password_hash uses to
    // choose its branch. A hash that is not Legacy is taken to be Iterated, so std::get would
    // throw if a third alternative were ever held.
    void password(const PasswordHash& p) {
        w_.begin_object();
        if (const auto* legacy = std::get_if<LegacyPasswordHash>(&p)) {
            w_.key("Legacy");
            w_.u64(legacy->value);
        } else {
            const auto& it = std::get<IteratedPasswordHash>(p);
            w_.key("Iterated");
            w_.begin_object();
            w_.key("algorithm");
            w_.string(it.algorithm);
            w_.key("hash");
            w_.string(it.hash);
            w_.key("salt");
            w_.string(it.salt);
            w_.key("spin_count");
            w_.u64(it.spin_count);
            w_.end_object();
        }
        w_.end_object();
    }

    // Line numbers become text because JSON keys are strings. Size and style are null when the
    // line has none of its own, which keeps "not set" distinct from a size or style of 0.
    void line_map(const LineMap& lines) {
        w_.begin_object();
        for (const auto& [index, info] : lines) {
            w_.key(std::to_string(index));
            w_.begin_object();
            w_.key("size");
            if (info.size) w_.f32(*info.size); else w_.null();
            w_.key("hidden");
            w_.boolean(info.hidden);
            w_.key("outline");
            w_.u64(info.outline);
            w_.key("collapsed");
            w_.boolean(info.collapsed);
            w_.key("style");
            if (info.style) w_.u64(*info.style); else w_.null();
            w_.key("custom");
            w_.boolean(info.custom);
            w_.end_object();
        }
        w_.end_object();
    }

    // Nests the cells as bands, rows and columns, each keyed by its number: bands → band → "rows"
    // → row → column → cell. The store gives the cells one by one, and objects are opened and
    // closed as the band or row changes. This works only because the cells of one row, and the
    // rows of one band, arrive together; otherwise a key would be written twice.
    void cells(const CellStore& store) {
        w_.begin_object();
        w_.key("bands");
        w_.begin_object();
        // -1 means that none is open. The variables are 64-bit and signed so that no 32-bit row
        // number can equal it, row 0 included.
        std::int64_t band = -1, row = -1;
        // A text past its bound or a drain that stopped ends the walk: what
        // follows would be thrown away, and a million cells cost seconds.
        store.for_each([&](std::uint32_t r, std::uint32_t c, const Cell& cell) {
            if (w_.overflowed() || w_.drain_failed()) return false;
            // The band is the row number without its low kBandShift bits, so neighbouring rows
            // share a band.
            if (static_cast<std::int64_t>(r >> kBandShift) != band) {
                // Three objects are open at this point: the row, "rows" and the band. A row of 0
                // or more tells that a band was begun before this one; for the first cell there is
                // nothing to close.
                if (row >= 0) w_.end_object(), w_.end_object(), w_.end_object();
                band = r >> kBandShift;
                // Marks the new band as having no open row. Left at its old value, it would make
                // the next test close an object too many, namely the new band's "rows".
                row = -1;
                w_.key(std::to_string(band));
                w_.begin_object();
                w_.key("rows");
                w_.begin_object();
            }
            // In a new band row is -1, so only the opening half runs. For the second row of the
            // same band the first row's object is closed and then the next one is opened.
            if (static_cast<std::int64_t>(r) != row) {
                if (row >= 0) w_.end_object();
                row = r;
                w_.key(std::to_string(r));
                w_.begin_object();
            }
            w_.key(std::to_string(c));
            w_.begin_object();
            w_.key("value");
            write_value_json(w_, cell.value);
            w_.key("formula");
            // "formula" is written for every cell, null when there is none. "array" is given only
            // inside a formula and is null for an ordinary one.
            if (cell.formula) {
                w_.begin_object();
                w_.key("text");
                w_.string(cell.formula->text());
                w_.key("array");
                if (cell.formula->array) range_ref(*cell.formula->array); else w_.null();
                w_.end_object();
            } else {
                w_.null();
            }
            w_.key("style");
            w_.u64(cell.style == kPlainStyle ? 0 : cell.style);  // a blank cell listed with 0 reads back plain
            w_.end_object();
            return true;
        });
        // Closes the last cell's row, "rows" and band. A store without cells leaves row at -1, so
        // nothing is closed and "bands" is an empty object.
        if (row >= 0) w_.end_object(), w_.end_object(), w_.end_object();
        w_.end_object();
        w_.key("len");
        // The count comes from the store and not from the walk, so it does not depend on how many
        // cells were written.
        w_.u64(store.size());
        w_.end_object();
    }

    void print(const PrintSettings& p) {
        w_.begin_object();
        w_.key("orientation");
        w_.string(kOrientationNames[static_cast<std::size_t>(p.orientation)]);
        w_.key("paper");
        w_.string(p.paper);
        w_.key("margins");
        w_.begin_array();
        // The array has no names, so the order here is all that says which margin is which; it
        // must match the order in read_print_settings.
        for (float m : {p.margins.left, p.margins.right, p.margins.top, p.margins.bottom, p.margins.header,
                        p.margins.footer})
            w_.f32(m);
        w_.end_array();
        w_.key("print_area");
        if (p.print_area) range_ref(*p.print_area); else w_.null();
        w_.key("title_rows");
        if (p.title_rows) pair(*p.title_rows); else w_.null();
        w_.key("title_cols");
        if (p.title_cols) pair(*p.title_cols); else w_.null();
        w_.key("scale");
        w_.u64(p.scale);
        w_.key("fit_to");
        if (p.fit_to) pair(*p.fit_to); else w_.null();
        w_.key("gridlines");
        w_.boolean(p.gridlines);
        w_.key("headings");
        w_.boolean(p.headings);
        w_.key("center_h");
        w_.boolean(p.center_h);
        w_.key("center_v");
        w_.boolean(p.center_v);
        w_.key("header");
        w_.string(p.header);
        w_.key("footer");
        w_.string(p.footer);
        // Both lists have the same form, so one loop writes them. The pairs hold pointers, which
        // avoids copying the vectors; an empty list is still written, as [].
        for (auto [key, list] : {std::pair{"row_breaks", &p.row_breaks}, std::pair{"col_breaks", &p.col_breaks}}) {
            w_.key(key);
            w_.begin_array();
            for (std::uint32_t b : *list) w_.u64(b);
            w_.end_array();
        }
        w_.key("different_first");
        w_.boolean(p.different_first);
        w_.key("different_odd_even");
        w_.boolean(p.different_odd_even);
        w_.key("first_header");
        w_.string(p.first_header);
        w_.key("first_footer");
        w_.string(p.first_footer);
        w_.key("even_header");
        w_.string(p.even_header);
        w_.key("even_footer");
        w_.string(p.even_footer);
        w_.key("hf_scale_with_doc");
        w_.boolean(p.hf_scale_with_doc);
        w_.key("hf_align_with_margins");
        w_.boolean(p.hf_align_with_margins);
        w_.key("first_page_number");
        // Null means that no first page number was set, which is not the same as page 0.
        if (p.first_page_number) w_.u64(*p.first_page_number); else w_.null();
        w_.end_object();
    }

    void protection(const SheetProtection& p) {
        w_.begin_object();
        // The two password forms are separate members and each is left out when unset, so an
        // unprotected-by-password sheet has only the flags in this object.
        if (p.password) {
            w_.key("password");
            password(*p.password);
        }
        if (p.password_hash) {
            w_.key("password_hash");
            w_.u64(*p.password_hash);
        }
        // Names and members stand side by side, so a flag cannot slip to its neighbour's name. The
        // names must equal those in the table of read_sheet_protection.
        const std::pair<const char*, bool> flags[] = {
            {"select_locked", p.select_locked},   {"select_unlocked", p.select_unlocked},
            {"format_cells", p.format_cells},     {"format_columns", p.format_columns},
            {"format_rows", p.format_rows},       {"insert_columns", p.insert_columns},
            {"insert_rows", p.insert_rows},       {"delete_columns", p.delete_columns},
            {"delete_rows", p.delete_rows},       {"sort", p.sort},
            {"autofilter", p.autofilter}};
        for (auto [key, on] : flags) {
            w_.key(key);
            w_.boolean(on);
        }
        w_.end_object();
    }

    // Writes a key and its array for any list whose element has a free write function of the form
    // void(JsonWriter&, const T&). T follows from the vector, so the compiler refuses a function
    // for another type. An empty list gives [].
    template <class T>
    void list(const char* key, const std::vector<T>& items, void (*write_item)(JsonWriter&, const T&)) {
        w_.key(key);
        w_.begin_array();
        for (const T& item : items) write_item(w_, item);
        w_.end_array();
    }

    // Writes one sheet in a fixed key order, since the order is part of the promise that the same
    // workbook gives the same bytes. Parts added only when present are optional for the reader;
    // the others are written even when empty or null.
    void sheet(const Sheet& s) {
        w_.begin_object();
        w_.key("name");
        w_.string(s.name);
        w_.key("cells");
        cells(s.cells);
        // Omitted when there are no pictures, and otherwise a list of [cell, picture] pairs, the
        // bytes as base64 because JSON text cannot hold raw bytes.
        if (!s.cell_pictures.empty()) {
            w_.key("cell_pictures");
            w_.begin_array();
            for (const auto& [at, pic] : s.cell_pictures) {
                w_.begin_array();
                cell_ref(at);
                w_.begin_object();
                w_.key("data");
                w_.string(base64_encode_bytes(pic->data));
                w_.key("mime");
                w_.string(pic->mime);
                w_.key("alt");
                w_.string(pic->alt);
                w_.end_object();
                w_.end_array();
            }
            w_.end_array();
        }
        w_.key("cols");
        line_map(s.cols);
        w_.key("rows");
        line_map(s.rows);
        w_.key("default_col_width");
        w_.f32(s.default_col_width);
        w_.key("default_row_height");
        w_.f32(s.default_row_height);
        w_.key("merges");
        w_.begin_array();
        for (const RangeRef& m : s.merges) range_ref(m);
        w_.end_array();
        w_.key("freeze");
        // A freeze that is not set is written as null and the key stays. "split" further down is
        // left out instead.
        if (s.freeze) pair(*s.freeze); else w_.null();
        w_.key("tab_color");
        if (s.tab_color) color(*s.tab_color); else w_.null();
        w_.key("visibility");
        w_.string(kVisibilityNames[static_cast<std::size_t>(s.visibility)]);
        const std::pair<const char*, bool> flags[] = {{"show_gridlines", s.show_gridlines},
                                                      {"show_headings", s.show_headings},
                                                      {"show_formulas", s.show_formulas},
                                                      {"show_zeros", s.show_zeros},
                                                      {"right_to_left", s.right_to_left}};
        for (auto [key, on] : flags) {
            w_.key(key);
            w_.boolean(on);
        }
        w_.key("zoom");
        w_.u64(s.zoom);
        list("cond_formats", s.cond_formats, write_cond_format);
        list("validations", s.validations, write_validation);
        list("tables", s.tables, write_table);
        w_.key("autofilter");
        if (s.autofilter) write_auto_filter(w_, *s.autofilter); else w_.null();
        w_.key("comments");
        write_comment_map(w_, s.comments);
        w_.key("hyperlinks");
        write_hyperlink_map(w_, s.hyperlinks);
        list("charts", s.charts, write_chart);
        list("images", s.images, write_image);
        list("shapes", s.shapes, write_shape);
        list("sparklines", s.sparklines, write_sparkline);
        list("slicers", s.slicers, write_slicer);
        list("pivots", s.pivots, write_pivot_table);
        w_.key("protection");
        if (s.protection) protection(*s.protection); else w_.null();
        // No edit ranges means no key. Inside a range the password is null when unset, while the
        // security descriptor is left out, and the reader marks the two fields to match.
        if (!s.edit_ranges.empty()) {
            w_.key("edit_ranges");
            w_.begin_array();
            for (const EditRange& e : s.edit_ranges) {
                w_.begin_object();
                w_.key("title");
                w_.string(e.title);
                w_.key("ranges");
                w_.begin_array();
                for (const RangeRef& r : e.ranges) range_ref(r);
                w_.end_array();
                w_.key("password");
                if (e.password) password(*e.password); else w_.null();
                if (e.security_descriptor) {
                    w_.key("security_descriptor");
                    w_.string(*e.security_descriptor);
                }
                w_.end_object();
            }
            w_.end_array();
        }
        w_.key("print");
        print(s.print);
        w_.key("view_active");
        cell_ref(s.view_active);
        w_.key("view_top_left");
        cell_ref(s.view_top_left);
        w_.key("view");
        w_.string(kSheetViewNames[static_cast<std::size_t>(s.view)]);
        if (s.split) {
            w_.key("split");
            w_.begin_object();
            w_.key("x");
            w_.f64(s.split->x);
            w_.key("y");
            w_.f64(s.split->y);
            w_.key("top_left");
            cell_ref(s.split->top_left);
            w_.key("active_pane");
            w_.string(s.split->active_pane);
            w_.end_object();
        }
        // Left out when empty: the objects then lie as their ids order them.
        if (!s.stacking.empty()) list("stacking", s.stacking, write_drawing_ref);
        // Left out when no array spills.
        if (!s.spill_anchors.empty()) spills(s);
        // The error checks a spreadsheet file turned off, for the next
        // package saved.
        if (const std::vector<std::string> ignored = kept_sheet_fragment_texts(s, "ignoredErrors"); !ignored.empty()) {
            w_.key("ignored_errors");
            w_.begin_array();
            for (const std::string& text : ignored) w_.string(text);
            w_.end_array();
        }
        // The package's own background picture, for the next package saved
        // (the program's own pictures are in "images").
        if (const auto background = kept_sheet_background(s)) {
            w_.key("background");
            w_.begin_object();
            w_.key("data");
            // The kept bytes are a shared string and not a byte vector, hence the encoder for text
            // views here, while the cell pictures use base64_encode_bytes.
            w_.string(kg::base64_encode(std::string_view(*background->bytes)));
            w_.key("mime");
            w_.string(background->content_type);
            w_.end_object();
        }
        // Left out while the frozen strips start at A1.
        if (!(s.freeze_top_left == CellRef{})) {
            w_.key("freeze_top_left");
            cell_ref(s.freeze_top_left);
        }
        w_.end_object();
    }

    // Each spilled array's range (its formula at the start) with the values
    // its other cells show: a formula this program cannot calculate keeps
    // showing its whole array, and a package saved later still holds it.
    // Ranges a hostile package gave may overlap: a value goes with the
    // first array over it, once.
    void spills(const Sheet& s) {
        // Shared by all arrays of the sheet, not made anew for each, because a value must be
        // written once in the whole list: the reader refuses a second value on the same cell.
        std::set<CellRef> written;
        w_.key("spills");
        w_.begin_array();
        for (const auto& [anchor, range] : s.spill_anchors) {
            w_.begin_object();
            w_.key("range");
            range_ref(range);
            w_.key("values");
            w_.begin_array();
            // The map runs by row: past the range's last column, on to the
            // next row's first.
            auto it = s.spilled.lower_bound(range.start);
            // Walks a rectangle inside a map sorted by row and then column. For B2:C3, positions
            // (1,1) to (2,2), it starts at (1,1), skips it as the anchor and writes (1,2). If
            // (1,3) of another array follows, it jumps to (2,1) and goes on from there.
            while (it != s.spilled.end() && it->first.row <= range.end.row) {
                const CellRef at = it->first;
                // Right of the range, the rest of this row cannot belong to it. Jumping by
                // lower_bound saves stepping through every value of a wide neighbouring array.
                if (at.col > range.end.col) {
                    // On the last row there is no further row to jump to, so the walk ends without
                    // another lookup.
                    if (at.row == range.end.row) break;
                    it = s.spilled.lower_bound(CellRef{at.row + 1, range.start.col});
                    continue;
                }
                // A plain step can land left of the range, at (2,0) in the example above, so the
                // left edge is tested as well. The insert has to stay last: && reaches it only for
                // a cell that belongs here. Tested first, it would mark cells of other arrays as
                // written, and they would be missing when their own array came.
                if (at.col >= range.start.col && at != anchor && written.insert(at).second) {
                    w_.begin_array();
                    cell_ref(at);
                    write_value_json(w_, it->second);
                    w_.end_array();
                }
                // Reached for skipped cells as well as written ones, so the walk always moves on.
                ++it;
            }
            w_.end_array();
            w_.end_object();
        }
        w_.end_array();
    }

    // Each linked workbook is written with its target, its sheets and their cells. "cached" is
    // kept apart from the cells, so a sheet whose values were kept but which has none differs from
    // one whose values were not kept.
    void external_books(const std::vector<ExternalBook>& books) {
        w_.begin_array();
        for (const ExternalBook& book : books) {
            w_.begin_object();
            w_.key("target");
            w_.string(book.target);
            w_.key("sheets");
            w_.begin_array();
            for (const ExternalSheetCache& sheet : book.sheets) {
                w_.begin_object();
                w_.key("name");
                w_.string(sheet.name);
                w_.key("cached");
                w_.boolean(sheet.cached);
                w_.key("cells");
                w_.begin_array();
                // The map's key is the pair (row, column); it is spread into two named fields,
                // since a pair cannot be a JSON key.
                for (const auto& [at, v] : sheet.cells) {
                    w_.begin_object();
                    w_.key("row");
                    w_.u64(at.first);
                    w_.key("col");
                    w_.u64(at.second);
                    w_.key("value");
                    write_value_json(w_, v);
                    w_.end_object();
                }
                w_.end_array();
                w_.end_object();
            }
            w_.end_array();
            w_.end_object();
        }
        w_.end_array();
    }

    // Writes the top-level object. Parts that are unset or empty are partly written as null or []
    // and partly left out; whichever is used here, the reader's table must allow it, so a change
    // on one side needs the same look at the other.
    void workbook(const Workbook& wb) {
        w_.begin_object();
        w_.key("sheets");
        w_.begin_array();
        // The workbook holds its sheets through pointers, so this reads each sheet in place
        // without copying it.
        for (const SharedSheet& s : wb.sheets) sheet(*s);
        w_.end_array();
        w_.key("names");
        w_.begin_array();
        for (const DefinedName& n : wb.names) {
            w_.begin_object();
            w_.key("name");
            w_.string(n.name);
            w_.key("scope");
            if (n.scope) w_.u64(*n.scope); else w_.null();
            w_.key("formula");
            w_.string(n.formula);
            w_.key("comment");
            w_.string(n.comment);
            w_.key("hidden");
            w_.boolean(n.hidden);
            w_.end_object();
        }
        w_.end_array();
        w_.key("styles");
        // The style table is an object with the single key "styles" around the array, not the bare
        // array. Cells refer to styles by number, so the table's order must be kept as it is.
        w_.begin_object();
        w_.key("styles");
        w_.begin_array();
        for (const Style& s : wb.styles.styles()) style(s);
        w_.end_array();
        w_.end_object();
        w_.key("theme");
        w_.begin_object();
        w_.key("name");
        w_.string(wb.theme.name);
        w_.key("colors");
        w_.begin_array();
        for (std::uint32_t c : wb.theme.colors) w_.u64(c);
        w_.end_array();
        w_.key("major_font");
        w_.string(wb.theme.major_font);
        w_.key("minor_font");
        w_.string(wb.theme.minor_font);
        w_.end_object();
        w_.key("date_system");
        w_.string(kDateSystemNames[static_cast<std::size_t>(wb.date_system)]);
        w_.key("calc");
        w_.begin_object();
        w_.key("mode");
        w_.string(kCalcModeNames[static_cast<std::size_t>(wb.calc.mode)]);
        w_.key("iterative");
        w_.boolean(wb.calc.iterative);
        w_.key("max_iterations");
        w_.u64(wb.calc.max_iterations);
        w_.key("max_change");
        w_.f64(wb.calc.max_change);
        w_.key("precision_as_displayed");
        w_.boolean(wb.calc.precision_as_displayed);
        w_.end_object();
        w_.key("active_sheet");
        w_.u64(wb.active_sheet);
        w_.key("props");
        w_.begin_object();
        // These six are written even when empty, as the reader requires them. The three in the
        // next table may be absent.
        const std::pair<const char*, const std::string*> props[] = {
            {"title", &wb.props.title},     {"subject", &wb.props.subject},   {"author", &wb.props.author},
            {"company", &wb.props.company}, {"keywords", &wb.props.keywords}, {"description", &wb.props.description}};
        for (auto [key, text] : props) {
            w_.key(key);
            w_.string(*text);
        }
        // Written only where a file gave them.
        const std::pair<const char*, const std::string*> more[] = {
            {"category", &wb.props.category}, {"manager", &wb.props.manager}, {"hyperlink_base", &wb.props.hyperlink_base}};
        for (auto [key, text] : more) {
            if (text->empty()) continue;
            w_.key(key);
            w_.string(*text);
        }
        w_.end_object();
        w_.key("protected_structure");
        w_.boolean(wb.protected_structure);
        // Left out when unset, while "vba_project" below is written as null in the same case; the
        // reader accepts both.
        if (wb.structure_password) {
            w_.key("structure_password");
            password(*wb.structure_password);
        }
        w_.key("custom_lists");
        w_.begin_array();
        for (const auto& list : wb.custom_lists) {
            w_.begin_array();
            for (const std::string& t : list) w_.string(t);
            w_.end_array();
        }
        w_.end_array();
        w_.key("cell_styles");
        w_.begin_array();
        // Each named style is a pair of name and full style, so it does not refer to the numbered
        // table above. A list also keeps the order the workbook has.
        for (const auto& [name, s] : wb.cell_styles) {
            w_.begin_array();
            w_.string(name);
            style(s);
            w_.end_array();
        }
        w_.end_array();
        w_.key("vba_project");
        if (wb.vba_project) w_.string(base64_encode_bytes(*wb.vba_project)); else w_.null();
        if (wb.csv_delimiter) {
            w_.key("csv_delimiter");
            w_.u64(*wb.csv_delimiter);
        }
        // Both an unset pointer and an empty list leave the key out. The pointer has to be tested
        // first, as the second test goes through it.
        if (wb.external_books && !wb.external_books->empty()) {
            w_.key("external_books");
            external_books(*wb.external_books);
        }
        if (wb.formatted_texts && !wb.formatted_texts->empty()) {
            w_.key("formatted_texts");
            w_.begin_array();
            for (const auto& [text, runs] : *wb.formatted_texts) {
                w_.begin_array();
                w_.string(text);
                w_.string(runs);
                w_.end_array();
            }
            w_.end_array();
        }
        // A localised Normal's name and other built-in numbers a
        // spreadsheet file gave, for the next package saved.
        if (const std::vector<std::string> names = kept_fragment_texts(wb, "builtinStyleName"); !names.empty()) {
            w_.key("builtin_style_names");
            w_.begin_array();
            for (const std::string& text : names) w_.string(text);
            w_.end_array();
        }
        w_.end_object();
    }

private:
    JsonWriter& w_;
};

}  // namespace

// These four give other code the same output as the document's own, through a Writer made for the
// one call. What they write becomes part of whatever object or array the caller has open.
void write_cell_ref(JsonWriter& w, const CellRef& c) { Writer(w).cell_ref(c); }
void write_range_ref(JsonWriter& w, const RangeRef& r) { Writer(w).range_ref(r); }
void write_color(JsonWriter& w, const Color& c) { Writer(w).color(c); }
void write_style(JsonWriter& w, const Style& s) { Writer(w).style(s); }

namespace {

// One wording and one code for a text that met its limit while being written, used by both ways of
// writing.
kg::Error json_too_large(std::uint64_t max_bytes) {
    return kg::Error{"file_too_large", "the workbook's JSON text would be larger than " + std::to_string(max_bytes) +
                                           " bytes, the most a workbook file may hold"};
}

// Refused before any of it is written: the size the cells' texts alone
// would take, beside the limit.
kg::Error json_texts_too_large(std::uint64_t text_bytes, std::uint64_t max_bytes) {
    return kg::Error{"file_too_large", "the workbook's JSON text would be larger than " + std::to_string(max_bytes) +
                                           " bytes, the most a workbook file may hold: its cells' texts alone take " +
                                           std::to_string(text_bytes) + " bytes or more"};
}

// The bytes the cells' texts alone take in the JSON text: a text many cells
// share (a shared string of a package) is written at every use, so a book
// whose cells repeat a large text is refused before any of it is written,
// its size read from the one text the cells share.
std::uint64_t cell_text_bytes(const Workbook& workbook, std::uint64_t stop_past) {
    // The sum is a lower bound: quotes, escapes, keys and numbers only add to it, so a workbook
    // refused on this ground could not have fitted. Texts inside array values and formulas are not
    // counted. As an example, 1,000 cells sharing one text of 3 MiB count 3,145,728,000 bytes,
    // past the 2,147,483,648 of the default limit, though memory holds the text once.
    std::uint64_t total = 0;
    for (const SharedSheet& s : workbook.sheets) {
        s->cells.for_each([&](std::uint32_t, std::uint32_t, const Cell& cell) {
            if (cell.value.is_text()) total += cell.value.as_text().size();
        });
        // Tested after each sheet and not after each cell, so the sum may end well past the limit.
        // Stopping early leaves out the later sheets, which is why the message says "or more".
        if (total > stop_past) break;
    }
    return total;
}

}  // namespace

// Gives the whole text as one string. The cell texts are measured first, then the buffer is
// reserved and the document written; a text that outgrows the limit on the way is reported as an
// error and the partial string is dropped.
kg::Result<std::string> write_workbook_json(const Workbook& workbook, std::uint64_t max_bytes) {
    if (const std::uint64_t texts = cell_text_bytes(workbook, max_bytes); texts > max_bytes)
        return json_texts_too_large(texts, max_bytes);
    // About 230 bytes a cell in the pretty layout; reserving spares the
    // copies of a doubling buffer on large workbooks.
    std::uint64_t cells = 0;
    for (const SharedSheet& s : workbook.sheets) cells += s->cells.size();
    std::string out;
    // The smallest of three sizes is taken. 100,000 cells reserve 24,065,536 bytes and a workbook
    // without cells 65,536, while 10 million cells would ask for 2,400,065,536 and are held to
    // 2^31. The caller's limit counts too, so a small limit never causes a large reservation.
    out.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>({cells * 240 + 65536, std::uint64_t{1} << 31, max_bytes})));
    // The empty drain means that the text stays in `out` instead of being handed on.
    JsonWriter w(out, JsonSink{max_bytes, {}});
    Writer(w).workbook(workbook);
    // Has to be asked after writing, because the Writer's methods return nothing: passing the
    // limit is noted in the JsonWriter and would otherwise go unseen, with an incomplete text
    // returned as a good one.
    if (w.overflowed()) return json_too_large(max_bytes);
    return out;
}

// Works as write_workbook_json does, but holds only the current piece. Pieces handed to `drain`
// before a failure cannot be taken back, so on an error the caller has to discard what it
// received. A refusal for the cells' texts alone comes before the first piece.
kg::Result<void> write_workbook_json_to(const Workbook& workbook, const std::function<bool(std::string_view)>& drain,
                                        std::uint64_t max_bytes) {
    if (const std::uint64_t texts = cell_text_bytes(workbook, max_bytes); texts > max_bytes)
        return json_texts_too_large(texts, max_bytes);
    std::string piece;
    JsonWriter w(piece, JsonSink{max_bytes, drain});
    Writer(w).workbook(workbook);
    // Hands over what is left in the buffer after the last full piece. It must come before the two
    // checks below, since this last call to `drain` can fail like any other.
    w.flush();
    // The limit is checked before the drain, so when both have gone wrong the caller is told that
    // the file is too large.
    if (w.overflowed()) return json_too_large(max_bytes);
    if (w.drain_failed()) return kg::Error{"io_error", "the workbook's JSON text could not be written"};
    return {};
}

// Every value of the document, cells and array elements alike, in its
// tagged form: {"t": variant, "v": content}, no "v" for Empty.
void write_value_json(JsonWriter& w, const Value& v) {
    w.begin_object();
    w.key("t");
    // The kind's name goes first under "t", so the reader can know how to take the "v" that
    // follows. As with the other name tables, the order of kValueKindNames must be that of
    // ValueKind.
    w.string(kValueKindNames[static_cast<std::size_t>(v.kind())]);
    switch (v.kind()) {
    case ValueKind::Empty: break;
    case ValueKind::Number: w.key("v"); w.f64(v.as_number()); break;
    case ValueKind::Text: w.key("v"); w.string(v.as_text()); break;
    case ValueKind::Bool: w.key("v"); w.boolean(v.as_bool()); break;
    // Errors are written by name and not by number.
    case ValueKind::Error: w.key("v"); w.string(kCellErrorNames[static_cast<std::size_t>(v.as_error())]); break;
    case ValueKind::Array: {
        const Array& a = v.as_array();
        w.key("v");
        w.begin_object();
        w.key("rows");
        w.u64(a.rows);
        w.key("cols");
        w.u64(a.cols);
        w.key("data");
        w.begin_array();
        // The elements are one flat list, each a full tagged value written by this same function.
        // The shape is told only by "rows" and "cols": 2 rows and 3 columns go with 6 elements,
        // and the reader refuses any other count.
        for (const Value& e : a.data) write_value_json(w, e);
        w.end_array();
        w.end_object();
        break;
    }
    }
    w.end_object();
}

}  // namespace kg::sheet::io
