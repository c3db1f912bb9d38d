// Reading the workbook, its sheets and the sheet-level records.
#include <string>

#include "components/engine/io/json_names.h"
#include "components/engine/io/reader_parts.h"
#include "components/engine/io/sheet_objects.h"
#include "components/engine/io/workbook_json.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/model/workbook/base64.h"

namespace kg::sheet::io {
namespace {

// Texts formatted in parts past this many bytes (the most a spreadsheet
// package's shared strings hold) are read as plain text.
constexpr std::size_t kMaxFormattedTextBytes = std::size_t{512} << 20;

// Reads a two-element array, or none, into an optional pair whose halves share one integer type. T
// sets the width stored: 32 bits for the freeze and for the title rows and columns, 16 for fit_to.
// `word` is the name of that width handed to read_uint, so a caller changing the field's type has
// to change the word with it.
template <class T>
bool read_opt_u32_pair(JsonReader& r, std::optional<std::pair<T, T>>& out, std::string_view word) {
    return read_optional(r, out, [&](std::pair<T, T>& p) {
        return r.read_pair([&] { return r.read_uint(p.first, word); }, [&] { return r.read_uint(p.second, word); });
    });
}

// The string is taken as a view and decoded before the reader moves on. `out` is assigned only
// once the decode has succeeded, so invalid base64 leaves it as it was, and the error is placed at
// the string just read.
bool read_bytes(JsonReader& r, std::vector<std::uint8_t>& out) {
    std::string_view text;
    if (!r.read_string_view(text)) return false;
    auto bytes = base64_decode(text);
    if (!bytes) return r.fail_at_last("invalid base64");
    out = std::move(*bytes);
    return true;
}

// Serves columns and rows alike: a JSON object whose keys are line numbers as text and whose
// values are LineInfo records, the form line_map in the writer gives. Only lines with an entry
// appear, so a line without one has no record here.
bool read_line_map(JsonReader& r, LineMap& out) {
    // A name's position in this table is the number the callback below receives, so table and
    // switch must change together. A name put in the middle would shift every case after it and
    // send values into the wrong members. The other records in these readers depend on the same
    // pairing.
    static constexpr FieldSpec k[] = {{"size", FieldKind::Optional}, {"hidden"}, {"outline"}, {"collapsed"},
                                      {"style", FieldKind::Optional}, {"custom", FieldKind::Defaulted}};
    return r.read_index_map(UINT32_MAX, "u32", [&](std::uint64_t index) {
        // Each entry starts from a fresh LineInfo, so an absent "custom" keeps the member's
        // initial value and nothing carries over from the line read before.
        LineInfo info;
        if (!r.read_record("LineInfo", k, [&](std::size_t i) {
                switch (i) {
                case 0: return read_optional_f32(r, info.size);
                case 1: return r.read_bool(info.hidden);
                case 2: return r.read_uint(info.outline, "u8");
                case 3: return r.read_bool(info.collapsed);
                case 4: return read_optional_u32(r, info.style);
                default: return r.read_bool(info.custom);
                }
            }))
            return false;
        // The key was read with UINT32_MAX as its bound, so this narrowing loses nothing. The
        // entry is stored only after its whole record has been read.
        out[static_cast<std::uint32_t>(index)] = info;
        return true;
    });
}

// The pictures are a list of pairs, [cell, picture], rather than an object, because a cell
// reference is itself a record and cannot be a JSON key. The writer emits the same shape.
bool read_cell_pictures(JsonReader& r, std::map<CellRef, std::shared_ptr<const CellPicture>>& out) {
    static constexpr FieldSpec k[] = {{"data"}, {"mime"}, {"alt"}};
    return r.read_list([&] {
        CellRef at;
        // The picture is built through a pointer to a mutable object and becomes shared and const
        // only when it goes into the map. All its fields therefore have to be set before that.
        auto pic = std::make_shared<CellPicture>();
        if (!r.read_pair([&] { return read_cell_ref(r, at); },
                         [&] {
                             return r.read_record("CellPicture", k, [&](std::size_t i) {
                                 if (i == 0) return read_bytes(r, pic->data);
                                 // Index 0 has returned already, so 1 is the type and the one
                                 // index left, 2, is the alternative text. A fourth name in the
                                 // table would land in `alt` unless this line changed too.
                                 return r.read_string(i == 1 ? pic->mime : pic->alt);
                             });
                         }))
            return false;
        // Assignment by key: if the list names one cell twice, the later picture takes the place
        // of the earlier one.
        out[at] = std::move(pic);
        return true;
    });
}

// The background picture a package gave the sheet as its own: {"data",
// "mime"}, its bytes bounded as a package read bounds a part it keeps, its
// type one the package may declare for it.
bool read_sheet_background(JsonReader& r, Sheet& s) {
    static constexpr FieldSpec k[] = {{"data"}, {"mime"}};
    // Filled as a local and handed to the sheet only at the end, so a background refused for its
    // size, its encoding or its type never reaches the sheet.
    KeptSheetBackground background;
    if (!r.read_record("SheetBackground", k, [&](std::size_t i) {
            if (i == 1) return r.read_string(background.content_type);
            std::string_view text;
            if (!r.read_string_view(text)) return false;
            // Four digits for three bytes: the bound is checked before decoding.
            if (text.size() / 4 > kMaxKeptPartBytes / 3 + 1)
                return r.fail_at_last("a sheet background picture is larger than 64 MiB");
            // This is the lenient decoder, unlike the one in read_bytes, and it yields a string,
            // which is what the kept part holds.
            auto bytes = kg::base64_decode_lenient(text);
            if (!bytes) return r.fail_at_last("invalid base64");
            // The check on the text length is only an estimate and lets a little too much through.
            // With a limit of 64 MiB (67,108,864 bytes) it passes 22,369,622 groups of four
            // digits, which can decode to 67,108,866 bytes, two over. The exact size is known only
            // here.
            if (bytes->size() > kMaxKeptPartBytes)
                return r.fail_at_last("a sheet background picture is larger than 64 MiB");
            background.bytes = std::make_shared<const std::string>(std::move(*bytes));
            return true;
        }))
        return false;
    // Checked after the record and not in the callback, since both fields must be present before
    // the background can be judged as a whole.
    if (!is_background_content_type(background.content_type))
        return r.fail_at_last("a sheet background picture's type is not an image type");
    set_kept_sheet_background(s, std::move(background));
    return true;
}

// A split window's panes: {"x", "y", "top_left", "active_pane"}, or null.
bool read_split_panes(JsonReader& r, std::optional<SplitPanes>& out) {
    // Null leaves `out` untouched, which for a new sheet means no split.
    if (r.take_null()) return true;
    // take_null answers false both for a value that is not null and for a reader that has failed.
    // Without this line a failed reader would go on into read_record.
    if (r.failed()) return false;
    static constexpr FieldSpec k[] = {{"x"}, {"y"}, {"top_left"}, {"active_pane"}};
    SplitPanes split;
    const bool read = r.read_record("SplitPanes", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_f64(split.x);
        case 1: return r.read_f64(split.y);
        case 2: return read_cell_ref(r, split.top_left);
        default: return r.read_string(split.active_pane);
        }
    });
    if (!read) return false;
    // Only the four panes a window has; a split at no place splits nothing.
    const bool known = split.active_pane == "topLeft" || split.active_pane == "topRight" ||
                       split.active_pane == "bottomLeft" || split.active_pane == "bottomRight";
    // The ranges are written as negated "inside" tests on purpose: a NaN fails every comparison,
    // so it is refused here, while a test such as x < 0 || x > 2.0e7 would let it pass. Both ends
    // count as inside, so 0 and 20,000,000 are accepted.
    if (!known || !(split.x >= 0 && split.x <= 2.0e7) || !(split.y >= 0 && split.y <= 2.0e7))
        return r.fail_at_last("a split window's panes are out of range");
    // One direction is enough: x = 1200 with y = 0 is kept as a split. With x and y both 0 the
    // record is accepted, yet `out` stays unset, so the sheet is written back without a "split"
    // key.
    if (split.x > 0 || split.y > 0) out = std::move(split);
    return true;
}

// The spilled arrays as saved: each range, its formula at the start, with
// the values its other cells showed. A range off the sheet or reversed, a
// second array at one anchor, and a value outside its range, on its anchor
// or where another array's value already is are refused: taken in, they
// would show values where no array spills. The values are bounded as the
// cells are, one a place.
bool read_spills(JsonReader& r, Sheet& s) {
    static constexpr FieldSpec k[] = {{"range"}, {"values"}};
    // Counts the arrays begun, since the elements go into maps and no vector's size tells how many
    // the list has held.
    std::size_t arrays = 0;
    return r.read_list([&] {
        // The test comes before the element is read, which is why the error is placed at the next
        // value and not the last. The count is compared before it grows: exactly
        // kMaxObjectListLength arrays pass and the one after them is refused.
        if (arrays++ >= kMaxObjectListLength)
            return r.fail_at_next("a list holds more than " + std::to_string(kMaxObjectListLength) + " elements");
        RangeRef range;
        // Values wait here until the whole record has been read, because they can be judged only
        // against the range. The checks then hold whichever of the two keys comes first in the
        // text.
        std::vector<std::pair<CellRef, Value>> values;
        if (!r.read_record("Spill", k, [&](std::size_t i) -> bool {
                if (i == 0) return read_range_ref(r, range);
                return r.read_list([&] {
                    auto& entry = values.emplace_back();
                    return r.read_pair([&] { return read_cell_ref(r, entry.first); },
                                       [&] { return read_value(r, entry.second); });
                });
            }))
            return false;
        // The bounds are exclusive, as rows and columns count from 0: the last row allowed is
        // kSheetRows - 1. Only the end is compared with the sheet, since a start not after the end
        // is then inside as well.
        if (range.start.row > range.end.row || range.start.col > range.end.col || range.end.row >= kSheetRows ||
            range.end.col >= kSheetCols)
            return r.fail_at_last("a spilled array's range is reversed or outside the sheet");
        // emplace inserts nothing when the key is there already and says so in `second`, so the
        // lookup and the insertion are one step. Anchors are keyed by the range's first cell.
        if (!s.spill_anchors.emplace(range.start, range).second)
            return r.fail_at_last("two spilled arrays start at one cell");
        // For a range of A1:B2, a value at B1 is taken, one at A1 is refused because the formula's
        // own cell holds that value, and one at A3 is refused as outside the range.
        for (auto& [at, value] : values) {
            if (!range.contains(at) || at == range.start)
                return r.fail_at_last("a spilled value lies outside its array or on its formula");
            // The map is shared by all arrays of the sheet, so a clash is found both within one
            // array and between two whose ranges overlap. Each cell is left with one spilled value
            // at most.
            if (!s.spilled.emplace(at, std::move(value)).second)
                return r.fail_at_last("two spilled values lie on one cell");
        }
        return true;
    });
}

// Reads one sheet into `s`, which the caller has already filled with new-sheet defaults; a key
// that may be absent and is absent keeps that default. On failure `s` is left partly filled and
// the caller has to drop it.
bool read_sheet(JsonReader& r, Sheet& s) {
    using K = FieldKind;
    // The keys the writer leaves out at times (cell_pictures, edit_ranges, split, stacking,
    // spills, ignored_errors, freeze_top_left and background) are all Defaulted here. A key the
    // writer may omit must be marked so, or the program could not read its own text back.
    static constexpr FieldSpec k[] = {
        {"name"}, {"cells"}, {"cell_pictures", K::Defaulted}, {"cols"}, {"rows"}, {"default_col_width"},
        {"default_row_height"}, {"merges"}, {"freeze", K::Optional}, {"tab_color", K::Optional}, {"visibility"},
        {"show_gridlines"}, {"show_headings"}, {"show_formulas"}, {"show_zeros"}, {"right_to_left"}, {"zoom"},
        {"cond_formats"}, {"validations"}, {"tables"}, {"autofilter", K::Optional}, {"comments"}, {"hyperlinks"},
        {"charts"}, {"images"}, {"shapes"}, {"sparklines"}, {"slicers", K::Defaulted}, {"pivots", K::Defaulted},
        {"protection", K::Optional}, {"edit_ranges", K::Defaulted}, {"print"}, {"view_active"}, {"view_top_left"},
        {"view", K::Defaulted}, {"split", K::Defaulted}, {"stacking", K::Defaulted}, {"spills", K::Defaulted},
        {"ignored_errors", K::Defaulted}, {"freeze_top_left", K::Defaulted}, {"background", K::Defaulted}};
    return r.read_record("Sheet", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return r.read_string(s.name);
        case 1: return read_cell_store(r, s.cells);
        case 2: return read_cell_pictures(r, s.cell_pictures);
        case 3: return read_line_map(r, s.cols);
        case 4: return read_line_map(r, s.rows);
        case 5: return r.read_f32(s.default_col_width);
        case 6: return r.read_f32(s.default_row_height);
        case 7:
            return r.read_list([&] {
                // The element is added first and then filled in place, a pattern used for many
                // lists here. A failed read leaves a half-read last element, which does no harm
                // because a failure discards the whole workbook.
                s.merges.emplace_back();
                return read_range_ref(r, s.merges.back());
            });
        // Null stands for no frozen panes. Otherwise the pair holds two counts read as 32-bit
        // numbers.
        case 8: return read_opt_u32_pair(r, s.freeze, "u32");
        case 9: return read_optional_color(r, s.tab_color);
        case 10: return read_enum(r, kVisibilityNames, s.visibility);
        case 11: return r.read_bool(s.show_gridlines);
        case 12: return r.read_bool(s.show_headings);
        case 13: return r.read_bool(s.show_formulas);
        case 14: return r.read_bool(s.show_zeros);
        case 15: return r.read_bool(s.right_to_left);
        case 16: return r.read_uint(s.zoom, "u16");
        case 17:
            return read_object_list(r, s.cond_formats, [&](CondFormat& c) { return read_cond_format(r, c); });
        case 18: return read_object_list(r, s.validations, [&](Validation& v) { return read_validation(r, v); });
        case 19: return read_object_list(r, s.tables, [&](Table& t) { return read_table(r, t); });
        case 20: return read_optional(r, s.autofilter, [&](AutoFilter& f) { return read_auto_filter(r, f); });
        case 21: return read_comment_map(r, s.comments);
        case 22: return read_hyperlink_map(r, s.hyperlinks);
        case 23: return read_object_list(r, s.charts, [&](Chart& c) { return read_chart(r, c); });
        case 24: return read_object_list(r, s.images, [&](Image& img) { return read_image(r, img); });
        case 25: return read_object_list(r, s.shapes, [&](Shape& sh) { return read_shape(r, sh); });
        case 26: return read_object_list(r, s.sparklines, [&](Sparkline& sp) { return read_sparkline(r, sp); });
        case 27: return read_object_list(r, s.slicers, [&](Slicer& sl) { return read_slicer(r, sl); });
        case 28: return read_object_list(r, s.pivots, [&](PivotTable& p) { return read_pivot_table(r, p); });
        case 29:
            return read_optional(r, s.protection, [&](SheetProtection& p) { return read_sheet_protection(r, p); });
        case 30:
            return r.read_list([&] {
                s.edit_ranges.emplace_back();
                return read_edit_range(r, s.edit_ranges.back());
            });
        case 31: return read_print_settings(r, s.print);
        case 32: return read_cell_ref(r, s.view_active);
        case 33: return read_cell_ref(r, s.view_top_left);
        case 34: return read_enum(r, kSheetViewNames, s.view);
        case 35: return read_split_panes(r, s.split);
        case 36: return read_drawing_refs(r, s.stacking);
        case 37: return read_spills(r, s);
        case 39: return read_cell_ref(r, s.freeze_top_left);
        case 40: return read_sheet_background(r, s);
        default: {
            // Rebuilt from the checks' known attributes before a package
            // is written with them.
            std::vector<KeptFragment> ignored;
            // The default case is index 38, "ignored_errors", the one index of the table without a
            // case of its own. A new key added without a case would end up here as well.
            if (!r.read_list([&] {
                    std::string text;
                    if (!r.read_string(text)) return false;
                    // What is stored is the text this call rebuilds and not the text read, so
                    // attributes it does not know are not carried into a package.
                    auto kept = ignored_errors_from_text(text);
                    if (!kept) return r.fail_at_last("invalid ignored error checks");
                    // Unlike the built-in style names of the workbook, which are dropped past
                    // their limit, a list that is too long here is an error.
                    if (ignored.size() >= kMaxObjectListLength)
                        return r.fail_at_last("a list holds more than " + std::to_string(kMaxObjectListLength) +
                                              " elements");
                    ignored.push_back({"ignoredErrors", std::move(*kept)});
                    return true;
                }))
                return false;
            // Handed over in one go after the list has ended, so a bad entry late in the list
            // leaves no earlier fragments on the sheet.
            add_kept_sheet_fragments(s, std::move(ignored));
            return true;
        }
        }
    });
}

// A scope of null means the name belongs to the whole workbook's text form without a sheet
// position; the writer gives null whenever `scope` is unset.
bool read_defined_name(JsonReader& r, DefinedName& n) {
    static constexpr FieldSpec k[] = {{"name"}, {"scope", FieldKind::Optional}, {"formula"}, {"comment"}, {"hidden"}};
    return r.read_record("DefinedName", k, [&](std::size_t i) {
        switch (i) {
        case 0: return r.read_string(n.name);
        case 1:
            return read_optional(r, n.scope, [&](std::uint32_t& sheet) {
                // Read at 64 bits first, because a direct 32-bit read would refuse a large
                // position where this format accepts it.
                std::uint64_t scope = 0;
                if (!r.read_u64(scope, UINT64_MAX, "usize")) return false;
                // Sheet positions past 2^32 name no sheet; they are kept as "no sheet" of
                // the model's width rather than wrapped onto a real one.
                sheet = scope > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(scope);
                return true;
            });
        case 2: return r.read_string(n.formula);
        case 3: return r.read_string(n.comment);
        default: return r.read_bool(n.hidden);
        }
    });
}

bool read_calc(JsonReader& r, CalcSettings& c) {
    static constexpr FieldSpec k[] = {{"mode"}, {"iterative"}, {"max_iterations"}, {"max_change"},
                                      {"precision_as_displayed"}};
    return r.read_record("CalcSettings", k, [&](std::size_t i) {
        switch (i) {
        // Enumerations travel as names. The same name table serves the writer, which indexes it by
        // the enumerator's value, so the table's order has to follow the enum's.
        case 0: return read_enum(r, kCalcModeNames, c.mode);
        case 1: return r.read_bool(c.iterative);
        case 2: return r.read_uint(c.max_iterations, "u32");
        case 3: return r.read_f64(c.max_change);
        default: return r.read_bool(c.precision_as_displayed);
        }
    });
}

bool read_props(JsonReader& r, DocProps& p) {
    static constexpr FieldSpec k[] = {{"title"},       {"subject"},  {"author"},
                                      {"company"},     {"keywords"}, {"description"},
                                      {"category", FieldKind::Defaulted}, {"manager", FieldKind::Defaulted},
                                      {"hyperlink_base", FieldKind::Defaulted}};
    // Runs parallel to the table above: field i of the record goes to pointer i. The two lists
    // must keep one order, or a title would be stored as an author with no error, since every
    // member is a string.
    std::string* fields[] = {&p.title,       &p.subject,  &p.author,  &p.company,       &p.keywords,
                             &p.description, &p.category, &p.manager, &p.hyperlink_base};
    return r.read_record("DocProps", k, [&](std::size_t i) { return r.read_string(*fields[i]); });
}


// A linked workbook's last values: the file it names, and per sheet
// whether the values were kept and the cells that hold one.
bool read_external_book(JsonReader& r, ExternalBook& book) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"target", K::Defaulted}, {"sheets"}};
    return r.read_record("ExternalBook", k, [&](std::size_t i) -> bool {
        if (i == 0) return r.read_string(book.target);
        return r.read_list([&] {
            // The reference stays valid while this sheet is read, because nothing is added to
            // `book.sheets` until the next element begins.
            ExternalSheetCache& sheet = book.sheets.emplace_back();
            static constexpr FieldSpec s[] = {{"name"}, {"cached", K::Defaulted}, {"cells", K::Defaulted}};
            return r.read_record("ExternalSheet", s, [&](std::size_t j) -> bool {
                if (j == 0) return r.read_string(sheet.name);
                if (j == 1) return r.read_bool(sheet.cached);
                return r.read_list([&] {
                    static constexpr FieldSpec c[] = {{"row"}, {"col"}, {"value"}};
                    std::uint32_t row = 0, col = 0;
                    Value v;
                    // The three parts are read into locals, as row and column together form the
                    // map key and are known only when the record ends.
                    if (!r.read_record("ExternalCell", c, [&](std::size_t m) -> bool {
                            if (m == 0) return r.read_uint(row, "u32");
                            if (m == 1) return r.read_uint(col, "u32");
                            return read_value(r, v);
                        }))
                        return false;
                    // A position listed twice keeps the later value.
                    sheet.cells[{row, col}] = std::move(v);
                    return true;
                });
            });
        });
    });
}

// Reads the top-level object straight into `wb`. Some parts are gathered in locals first, either
// because they are shared once stored or because a limit applies to the list as a whole.
bool read_workbook(JsonReader& r, Workbook& wb) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"sheets"}, {"names"}, {"styles"}, {"theme"}, {"date_system"}, {"calc"},
                                      {"active_sheet"}, {"props"}, {"protected_structure"},
                                      {"structure_password", K::Defaulted}, {"custom_lists"}, {"cell_styles"},
                                      {"vba_project", K::Defaulted}, {"csv_delimiter", K::Defaulted},
                                      {"external_books", K::Defaulted}, {"formatted_texts", K::Defaulted},
                                      {"builtin_style_names", K::Defaulted}};
    return r.read_record("Workbook", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0:
            return r.read_list([&] {
                // Starts from a new sheet with an empty name, so absent keys have the values a new
                // sheet has. The name itself is a required key and replaces the empty one.
                Sheet s = new_sheet("");
                if (!read_sheet(r, s)) return false;
                // The sheet joins the workbook only when it has been read in full, and the order
                // of the list is the order of the sheets.
                wb.push_sheet(std::move(s));
                return true;
            });
        case 1:
            return r.read_list([&] {
                DefinedName name;
                if (!read_defined_name(r, name)) return false;
                wb.names.push_back(std::move(name));
                return true;
            });
        case 2: return read_style_table(r, wb.styles);
        case 3: return read_theme(r, wb.theme);
        case 4: return read_enum(r, kDateSystemNames, wb.date_system);
        case 5: return read_calc(r, wb.calc);
        case 6: {
            std::uint64_t active = 0;
            if (!r.read_u64(active, UINT64_MAX, "usize")) return false;
            // Clamped and not cast: a bare cast would turn 4,294,967,298 (2^32 + 2) into 2 and
            // make another sheet the active one.
            wb.active_sheet = active > UINT32_MAX ? UINT32_MAX : static_cast<std::uint32_t>(active);
            return true;
        }
        case 7: return read_props(r, wb.props);
        case 8: return r.read_bool(wb.protected_structure);
        case 9:
            return read_optional(r, wb.structure_password, [&](PasswordHash& p) { return read_password_hash(r, p); });
        case 10:
            return r.read_list([&] {
                wb.custom_lists.emplace_back();
                auto& list = wb.custom_lists.back();
                return r.read_list([&] {
                    list.emplace_back();
                    return r.read_string(list.back());
                });
            });
        case 11:
            return r.read_list([&] {
                wb.cell_styles.emplace_back();
                auto& entry = wb.cell_styles.back();
                return r.read_pair([&] { return r.read_string(entry.first); },
                                   [&] { return read_style(r, entry.second); });
            });
        case 12:
            return read_optional(r, wb.vba_project, [&](std::vector<std::uint8_t>& bytes) { return read_bytes(r, bytes); });
        case 13: return read_optional(r, wb.csv_delimiter, [&](std::uint8_t& d) { return r.read_uint(d, "u8"); });
        case 14: {
            // Collected in a new vector of its own, which the workbook then holds through a shared
            // pointer.
            auto books = std::make_shared<std::vector<ExternalBook>>();
            if (!r.read_list([&] { return read_external_book(r, books->emplace_back()); })) return false;
            // An empty list leaves the pointer unset, the same state as an absent key. The writer
            // omits the key in both cases.
            if (!books->empty()) wb.external_books = std::move(books);
            return true;
        }
        case 16: {
            // The built-in numbers of named styles their names do not give
            // (a localised Normal, "0 Standard"), as a spreadsheet file gave
            // them, for the next package saved.
            constexpr std::size_t kMaxBuiltinStyleNames = 65'536;  // a style list's most, as files bound it
            std::vector<KeptFragment> names;
            if (!r.read_list([&] {
                    std::string text;
                    if (!r.read_string(text)) return false;
                    // The check comes before the limit below, so a malformed name fails the read
                    // even when it would have been dropped for being past the limit.
                    if (!builtin_style_name_of_text(text)) return r.fail_at_last("invalid built-in style name");
                    if (names.size() < kMaxBuiltinStyleNames) names.push_back({"builtinStyleName", std::move(text)});
                    return true;
                }))
                return false;
            add_kept_fragments(wb, std::move(names));
            return true;
        }
        default: {
            // Runs a spreadsheet file gave texts formatted in parts; the
            // package writer checks each against its text before writing it.
            auto texts = std::make_shared<FormattedTexts>();
            // Sums the sizes of the texts and their runs together, counting also the pairs that
            // are not stored.
            std::size_t bytes = 0;
            if (!r.read_list([&] {
                    std::string text, runs;
                    if (!r.read_pair([&] { return r.read_string(text); }, [&] { return r.read_string(runs); }))
                        return false;
                    bytes += text.size() + runs.size();
                    // The sum only grows, so once it has passed the limit every later pair is left
                    // out too, even a short one. The pairs are still read, because the reader must
                    // get past them to reach the rest of the document.
                    if (bytes <= kMaxFormattedTextBytes) texts->emplace(std::move(text), std::move(runs));
                    return true;
                }))
                return false;
            if (!texts->empty()) wb.formatted_texts = std::move(texts);
            return true;
        }
        }
    });
}

}  // namespace

// Reads a tagged form: an object with a single key, "Legacy" or "Iterated", whose value is the
// hash. It is used for the workbook's structure, for sheet protection and for edit ranges.
bool read_password_hash(JsonReader& r, PasswordHash& out) {
    std::size_t kind = 0;
    bool with_content = false;
    // Supplies the wording begin_enum uses for the content each variant expects: a bare value for
    // the first, a record for the second.
    auto data_word = [](std::size_t i) -> std::string_view { return i == 0 ? "newtype variant" : "struct variant"; };
    // `kind` is the variant's position in kPasswordHashNames, so the order of that table decides
    // which branch below runs.
    if (!r.begin_enum(kPasswordHashNames, data_word, kind, with_content)) return false;
    if (kind == 0) {
        LegacyPasswordHash legacy;
        if (!r.read_uint(legacy.value, "u16")) return false;
        out = legacy;
    } else {
        static constexpr FieldSpec k[] = {{"algorithm"}, {"hash"}, {"salt"}, {"spin_count"}};
        IteratedPasswordHash it;
        if (!r.read_record("variant PasswordHash::Iterated", k, [&](std::size_t i) {
                switch (i) {
                case 0: return r.read_string(it.algorithm);
                case 1: return r.read_string(it.hash);
                case 2: return r.read_string(it.salt);
                default: return r.read_uint(it.spin_count, "u32");
                }
            }))
            return false;
        out = std::move(it);
    }
    // Both branches must come through here: begin_enum has opened the object around the variant,
    // and this closes it. Returning early after a successful read would leave the reader inside
    // it.
    return r.end_enum_content();
}

bool read_print_settings(JsonReader& r, PrintSettings& p) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {
        {"orientation"}, {"paper"}, {"margins"}, {"print_area", K::Optional}, {"title_rows", K::Optional},
        {"title_cols", K::Optional}, {"scale"}, {"fit_to", K::Optional}, {"gridlines"}, {"headings"}, {"center_h"},
        {"center_v"}, {"header"}, {"footer"}, {"row_breaks"}, {"col_breaks"}, {"different_first", K::Defaulted},
        {"different_odd_even", K::Defaulted}, {"first_header", K::Defaulted}, {"first_footer", K::Defaulted},
        {"even_header", K::Defaulted}, {"even_footer", K::Defaulted}, {"hf_scale_with_doc", K::Defaulted},
        {"hf_align_with_margins", K::Defaulted}, {"first_page_number", K::Defaulted}};
    // The whole target is overwritten before the first key is read, so settings the caller had in
    // it never mix with those of the text.
    p = default_print_settings();
    // Absent keys of the object form take the new-sheet defaults; the
    // required ones are reported missing before these matter.
    return r.read_record("PrintSettings", k, [&](std::size_t i) -> bool {
        switch (i) {
        case 0: return read_enum(r, kOrientationNames, p.orientation);
        case 1: return r.read_string(p.paper);
        case 2: {
            // The margins are a plain array without names, so this order is the format: left,
            // right, top, bottom, header, footer. The writer lists them in the same order, and
            // changing one side alone would swap margins silently.
            float* m[] = {&p.margins.left, &p.margins.right, &p.margins.top,
                          &p.margins.bottom, &p.margins.header, &p.margins.footer};
            return r.read_fixed_array(6, [&](std::size_t n) { return r.read_f32(*m[n]); });
        }
        case 3: return read_optional(r, p.print_area, [&](RangeRef& area) { return read_range_ref(r, area); });
        case 4: return read_opt_u32_pair(r, p.title_rows, "u32");
        case 5: return read_opt_u32_pair(r, p.title_cols, "u32");
        case 6: return r.read_uint(p.scale, "u16");
        case 7: return read_opt_u32_pair(r, p.fit_to, "u16");
        case 8: return r.read_bool(p.gridlines);
        case 9: return r.read_bool(p.headings);
        case 10: return r.read_bool(p.center_h);
        case 11: return r.read_bool(p.center_v);
        case 12: return r.read_string(p.header);
        case 13: return r.read_string(p.footer);
        case 14:
        case 15: {
            // Row and column breaks differ only in their target, so both cases share this body and
            // the index picks the list.
            auto& list = i == 14 ? p.row_breaks : p.col_breaks;
            return r.read_list([&] {
                list.emplace_back();
                return r.read_uint(list.back(), "u32");
            });
        }
        case 16: return r.read_bool(p.different_first);
        case 17: return r.read_bool(p.different_odd_even);
        case 18: return r.read_string(p.first_header);
        case 19: return r.read_string(p.first_footer);
        case 20: return r.read_string(p.even_header);
        case 21: return r.read_string(p.even_footer);
        case 22: return r.read_bool(p.hf_scale_with_doc);
        case 23: return r.read_bool(p.hf_align_with_margins);
        default: return read_optional_u32(r, p.first_page_number);
        }
    });
}

bool read_sheet_protection(JsonReader& r, SheetProtection& p) {
    using K = FieldKind;
    static constexpr FieldSpec k[] = {{"password", K::Defaulted}, {"password_hash", K::Defaulted}, {"select_locked"},
                                      {"select_unlocked"}, {"format_cells"}, {"format_columns"}, {"format_rows"},
                                      {"insert_columns"}, {"insert_rows"}, {"delete_columns"}, {"delete_rows"},
                                      {"sort"}, {"autofilter"}};
    // Pointers in the order of the table's names from "select_locked" on; the two password fields
    // before them have no entry.
    bool* flags[] = {&p.select_locked, &p.select_unlocked, &p.format_cells, &p.format_columns,
                     &p.format_rows, &p.insert_columns, &p.insert_rows, &p.delete_columns,
                     &p.delete_rows, &p.sort, &p.autofilter};
    return r.read_record("SheetProtection", k, [&](std::size_t i) -> bool {
        // The first two indexes are the passwords, so the flags start at 2: index 2 is flags[0],
        // select_locked, and index 12 is flags[10], autofilter. A further optional key placed
        // before the flags would need this offset changed.
        if (i >= 2) return r.read_bool(*flags[i - 2]);
        if (i == 0) return read_optional(r, p.password, [&](PasswordHash& h) { return read_password_hash(r, h); });
        // A second, separate form of the password: a bare 64-bit number, read at full width. It
        // does not exclude "password", and either, both or none may be present.
        return read_optional(r, p.password_hash, [&](std::uint64_t& h) { return r.read_u64(h, UINT64_MAX, "u64"); });
    });
}

bool read_edit_range(JsonReader& r, EditRange& e) {
    static constexpr FieldSpec k[] = {{"title"}, {"ranges"}, {"password", FieldKind::Optional},
                                      {"security_descriptor", FieldKind::Defaulted}};
    return r.read_record("EditRange", k, [&](std::size_t i) -> bool {
        if (i == 0) return r.read_string(e.title);
        if (i == 1)
            return r.read_list([&] {
                e.ranges.emplace_back();
                return read_range_ref(r, e.ranges.back());
            });
        // Null means the range has no password. The descriptor that follows may also be left out
        // altogether, as the writer does when there is none.
        if (i == 2) return read_optional(r, e.password, [&](PasswordHash& h) { return read_password_hash(r, h); });
        return read_optional_text(r, e.security_descriptor);
    });
}

kg::Result<Workbook, JsonReadError> read_workbook_json(std::string_view text) {
    JsonReader r(text);
    Workbook wb;
    wb.styles = StyleTable();
    // finish runs only when the workbook object itself was read, and its refusal also fails the
    // whole read. On either failure `wb` goes out of scope here, so the caller gets the error and
    // no partial workbook.
    if (!read_workbook(r, wb) || !r.finish()) return r.error();
    return wb;
}

}  // namespace kg::sheet::io
