// Reading one worksheet part: the rows' events go to the row reader, the
// other children of `worksheet` are read in document order, then the parts
// the sheet reaches through its relationships (notes and their drawing).
#include <charconv>
#include <cmath>

#include "components/engine/io/xlsx/drawing_part.h"
#include "components/engine/io/xlsx/notes_parts.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_reader_parts.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::FileErrorKind;
using x::SpreadsheetFileError;

namespace {


// "2 GiB", "300 MiB" (whole MiB, rounded down) or "4096 bytes".
std::string memory_size_text(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20, kGiB = std::uint64_t{1} << 30;
    if (bytes >= kGiB && bytes % kGiB == 0) return std::to_string(bytes / kGiB) + " GiB";
    if (bytes >= kMiB) return std::to_string(bytes / kMiB) + " MiB";
    return std::to_string(bytes) + " bytes";
}

void read_sheet_pr(const WorksheetReadContext& ctx, const XmlNode& pr, Sheet& sheet, bool& fit_to_page) {
    const std::vector<std::uint32_t>& palette = ctx.palette != nullptr ? *ctx.palette : default_indexed_palette();
    if (const XmlNode* tab = x::xml_child(pr, "tabColor")) sheet.tab_color = read_color(*tab, palette);
    if (const XmlNode* setup = x::xml_child(pr, "pageSetUpPr"))
        fit_to_page = x::xml_attr_bool(*setup, "fitToPage").value_or(false);
}

void read_sheet_format(const WorksheetReadContext& ctx, const XmlNode& f, Sheet& sheet) {
    if (auto h = x::xml_attr_f64(f, "defaultRowHeight"); h && *h > 0) sheet.default_row_height = row_points_to_pixels(*h);
    if (auto w = x::xml_attr_f64(f, "defaultColWidth")) {
        if (*w > 0)
            if (const float px = width_chars_to_pixels(*w, ctx.digit_width); px > 0) sheet.default_col_width = px;
        return;
    }
    if (auto b = x::xml_attr_f64(f, "baseColWidth"))
        sheet.default_col_width = base_width_to_pixels(*b, ctx.digit_width);
}

void read_column(const WorksheetReadContext& ctx, const XmlNode& c, Sheet& sheet) {
    auto min = x::xml_attr_u32(c, "min");
    auto max = x::xml_attr_u32(c, "max");
    if (!min || !max || *min < 1 || *min > kSheetCols || *max < *min) return;
    const std::uint32_t last = std::min(*max, kSheetCols);
    LineInfo line;
    if (auto w = x::xml_attr_f64(c, "width"); w && std::isfinite(*w)) {
        const float px = *w > 0 ? width_chars_to_pixels(*w, ctx.digit_width) : 0.0f;
        if (x::xml_attr_bool(c, "customWidth").value_or(false) || px != sheet.default_col_width) line.size = px;
    }
    line.hidden = x::xml_attr_bool(c, "hidden").value_or(false);
    line.collapsed = x::xml_attr_bool(c, "collapsed").value_or(false);
    line.outline = static_cast<std::uint8_t>(std::min<std::uint32_t>(x::xml_attr_u32(c, "outlineLevel").value_or(0), 7));
    if (auto s = x::xml_attr_u32(c, "style"); s && ctx.style_ids != nullptr && *s < ctx.style_ids->size())
        if (const std::uint32_t id = (*ctx.style_ids)[*s]; id != 0) line.style = id;
    place_columns(sheet, *min - 1, last - 1, line);
}

void read_sheet_views(const XmlNode& views, Sheet& sheet) {
    const XmlNode* view = x::xml_child(views, "sheetView");
    if (view == nullptr) return;
    sheet.show_gridlines = x::xml_attr_bool(*view, "showGridLines").value_or(true);
    sheet.show_headings = x::xml_attr_bool(*view, "showRowColHeaders").value_or(true);
    sheet.show_formulas = x::xml_attr_bool(*view, "showFormulas").value_or(false);
    sheet.show_zeros = x::xml_attr_bool(*view, "showZeros").value_or(true);
    sheet.right_to_left = x::xml_attr_bool(*view, "rightToLeft").value_or(false);
    const std::string_view kind = x::xml_attr(*view, "view").value_or("normal");
    sheet.view = kind == "pageLayout"         ? SheetView::PageLayout
               : kind == "pageBreakPreview"   ? SheetView::PageBreakPreview
                                              : SheetView::Normal;
    if (auto zoom = x::xml_attr_u32(*view, "zoomScale"))
        sheet.zoom = static_cast<std::uint16_t>(std::clamp<std::uint32_t>(*zoom, 10, 400));
    CellRef view_top;
    if (auto top = x::xml_attr(*view, "topLeftCell"))
        if (auto cell = parse_cell_ref_a1(*top); cell && cell->rest.empty()) view_top = {cell->row, cell->col};
    sheet.view_top_left = view_top;
    std::optional<std::string_view> active_pane;
    if (const XmlNode* pane = x::xml_child(*view, "pane")) {
        active_pane = x::xml_attr(*pane, "activePane");
        const std::string_view state = x::xml_attr(*pane, "state").value_or("split");
        if (state == "frozen" || state == "frozenSplit") {
            // The splits count the rows and columns the frozen strips show
            // from the view's top-left cell, where the strips start.
            const double xs = std::trunc(std::clamp(x::xml_attr_f64(*pane, "xSplit").value_or(0), 0.0, 16383.0));
            const double ys = std::trunc(std::clamp(x::xml_attr_f64(*pane, "ySplit").value_or(0), 0.0, 1048575.0));
            if (xs > 0 || ys > 0) {
                const auto split_at = [](std::uint32_t start, double count, std::uint32_t last) {
                    return static_cast<std::uint32_t>(std::min<double>(start + count, last));
                };
                const std::uint32_t rows = ys > 0 ? split_at(view_top.row, ys, 1048575) : 0;
                const std::uint32_t cols = xs > 0 ? split_at(view_top.col, xs, 16383) : 0;
                sheet.freeze = std::pair{rows, cols};
                sheet.freeze_top_left = {ys > 0 ? std::min(view_top.row, rows - 1) : 0,
                                         xs > 0 ? std::min(view_top.col, cols - 1) : 0};
                if (auto top = x::xml_attr(*pane, "topLeftCell"))
                    if (auto cell = parse_cell_ref(*top)) sheet.view_top_left = *cell;
            }
        } else if (state == "split") {
            // Split panes part where the file says, in twentieths of a point
            // (a sheet's width or height in points is well below 2e7).
            const auto twips = [&](const char* name) {
                const double v = x::xml_attr_f64(*pane, name).value_or(0);
                return std::isfinite(v) ? std::clamp(v, 0.0, 2.0e7) : 0.0;
            };
            SplitPanes split{twips("xSplit"), twips("ySplit"), {}, "topLeft"};
            if (auto top = x::xml_attr(*pane, "topLeftCell"))
                if (auto cell = parse_cell_ref(*top)) split.top_left = *cell;
            for (const char* name : {"topLeft", "topRight", "bottomLeft", "bottomRight"})
                if (active_pane == name) split.active_pane = name;
            if (split.x > 0 || split.y > 0) sheet.split = std::move(split);
        }
    }
    const XmlNode* chosen = nullptr;
    const XmlNode* last = nullptr;
    for (const XmlNode* s : x::xml_children(*view, "selection")) {
        last = s;
        const auto pane = x::xml_attr(*s, "pane");
        if (pane == active_pane) {
            chosen = s;
            break;
        }
    }
    if (chosen == nullptr) chosen = last;
    if (chosen != nullptr)
        if (auto active = x::xml_attr(*chosen, "activeCell"))
            if (auto cell = parse_cell_ref(*active)) sheet.view_active = *cell;
}

// The worksheet's own children, in document order.
Result<void, SpreadsheetFileError> read_children(const WorksheetReadContext& ctx, const x::RelationshipList& rels,
                                                 std::string_view part, const XmlNode& root, Sheet& sheet) {
    const x::RelationshipIndex rel_ids(rels);
    SheetObjectsReader objects{ctx, rel_ids, part, root, false, {}};
    SheetRulesReader rules{ctx, {}};
    const FilterReadContext filters{ctx.differential_formats, ctx.warnings};
    const XmlNode* ext_list = nullptr;
    std::vector<SlicerFrame> slicer_frames;
    // Without a width of the file's own the default column is 8 digits wide
    // and the padding (64 pixels in Calibri 11).
    sheet.default_col_width = base_width_to_pixels(8, ctx.digit_width);
    for (const XmlNode& child : root.children) {
        if (!child.is_element()) continue;
        const std::string_view name = x::local_name(child.name);
        if (name == "sheetPr") read_sheet_pr(ctx, child, sheet, objects.fit_to_page);
        else if (name == "sheetViews") read_sheet_views(child, sheet);
        else if (name == "sheetFormatPr") read_sheet_format(ctx, child, sheet);
        else if (name == "cols") {
            for (const XmlNode* c : x::xml_children(child, "col")) read_column(ctx, *c, sheet);
        } else if (name == "mergeCells") {
            for (const XmlNode* m : x::xml_children(child, "mergeCell"))
                if (auto ref = x::xml_attr(*m, "ref"))
                    if (auto range = parse_range_ref(*ref); range && !(range->start == range->end))
                        sheet.merges.push_back(*range);
        } else if (name == "hyperlinks") objects.hyperlinks(child, sheet);
        else if (name == "tableParts") {
            if (auto read = objects.table_parts(child, sheet); !read) return read.error();
        } else if (name == "autoFilter") {
            if (auto filter = read_auto_filter(filters, child)) sheet.autofilter = std::move(*filter);
        } else if (name == "pageSetup") objects.page_setup(child, sheet);
        else if (name == "pageMargins") objects.page_margins(child, sheet);
        else if (name == "printOptions") objects.print_options(child, sheet);
        else if (name == "headerFooter") objects.header_footer(child, sheet);
        else if (name == "rowBreaks" || name == "colBreaks") objects.breaks(child, sheet, name == "rowBreaks");
        else if (name == "sheetProtection") objects.sheet_protection(child, sheet);
        else if (name == "protectedRanges") objects.protected_ranges(child, sheet);
        else if (name == "dataValidations") rules.data_validations(child, sheet);
        else if (name == "conditionalFormatting") rules.conditional_formatting(child, sheet);
        else if (name == "extLst") {
            rules.ext_list(child, sheet);
            ext_list = &child;
        } else if (name == "drawing") {
            const x::Relationship* rel = rel_ids.find(x::xml_attr(child, "id").value_or(""));
            if (rel == nullptr || rel->external) continue;
            if (auto read = read_drawing_part(ctx, x::resolve_relationship_target(part, rel->target), sheet, &slicer_frames);
                !read)
                return read.error();
        }
    }
    move_table_filter_to_sheet(sheet);
    // Slicers last: they name tables and drawing frames read above, and
    // find their selections in the sheet's filter.
    if (ext_list != nullptr)
        if (auto read = read_sheet_slicers(ctx, rel_ids, part, *ext_list, slicer_frames, objects.table_ids, sheet); !read)
            return read.error();
    return {};
}

// Notes, from every comments part, and which of them are shown, from the
// legacy drawings.
Result<void, SpreadsheetFileError> read_related_notes(const WorksheetReadContext& ctx, const x::RelationshipList& rels,
                                                      std::string_view part, Sheet& sheet) {
    auto each = [&](std::string_view kind, auto&& use) -> Result<void, SpreadsheetFileError> {
        for (const x::Relationship& rel : rels) {
            if (rel.external || x::relationship_type_name(rel.type) != kind) continue;
            const std::string target = x::resolve_relationship_target(part, rel.target);
            auto tree = x::read_xml_part(*ctx.package, target);
            if (!tree) {
                if (tree.error().kind == FileErrorKind::TooLarge) return tree.error();
                if (kind != "vmlDrawing" && ctx.warnings != nullptr)
                    x::push_import_warning_owned(*ctx.warnings, "skipped " + target + ": " + x::fmt_open_error(tree.error()));
                continue;
            }
            if (!tree->has_value()) {
                if (kind != "vmlDrawing" && ctx.warnings != nullptr)
                    x::push_import_warning_owned(*ctx.warnings, "missing part " + target);
                continue;
            }
            use(**tree);
        }
        return {};
    };
    if (auto r = each("comments", [&](const XmlNode& root) { read_comments_part(root, sheet, ctx.warnings); }); !r) return r;
    static const std::map<std::string, std::string> no_persons;
    const auto& persons = ctx.persons != nullptr ? *ctx.persons : no_persons;
    if (auto r = each("threadedComment", [&](const XmlNode& root) { read_threaded_comments_part(root, persons, sheet, ctx.warnings); });
        !r)
        return r;
    if (sheet.comments.empty()) return {};
    return each("vmlDrawing", [&](const XmlNode& root) { apply_vml_note_visibility(root, sheet); });
}

// A row's start or end tag, "<row" or "<x:row" and the like, in `text`.
bool holds_row_tag(std::string_view text) {
    for (std::size_t at = text.find("row"); at != std::string_view::npos; at = text.find("row", at + 1)) {
        if (at == 0 || (text[at - 1] != '<' && text[at - 1] != ':' && text[at - 1] != '/')) continue;
        const char next = at + 3 < text.size() ? text[at + 3] : '>';
        if (next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '>' || next == '/') return true;
    }
    return false;
}

constexpr std::string_view kRowsOpen = "<sheetData>", kRowsClose = "</sheetData>";

// The text before the rows (`first`, from the part's start) or after them
// holds no markup a cut could be mistaken in: no comment, CDATA or
// document type, no row, and no processing instruction but the
// declaration.
bool cuttable_outside_rows(std::string_view outside, bool first) {
    if (outside.find("<!") != std::string_view::npos || holds_row_tag(outside)) return false;
    const std::size_t pi = outside.find("<?");
    return pi == std::string_view::npos || (first && pi == 0 && outside.find("<?", 1) == std::string_view::npos);
}

// A row's start tag, "<row" and a character that ends the name.
bool row_start_at(std::string_view text, std::size_t at) {
    if (at + 4 >= text.size() || text.compare(at, 4, "<row") != 0) return false;
    const char next = text[at + 4];
    return next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '>' || next == '/';
}

// A part's rows cut for read_rows_in_pieces: the part without them (its
// sheetData left empty) and the pieces, each starting at a row's start tag.
// None where the cut could be mistaken: markup other than elements outside
// the rows (comments, CDATA, processing instructions, a document type) past
// the declaration, a sheetData with attributes, or a row outside it. A cut
// that falls inside markup among the rows leaves a piece that cannot be
// parsed on its own: that is found when the pieces are parsed.
struct RowCut {
    std::string outline;
    std::vector<std::string_view> pieces;
};

std::optional<RowCut> cut_rows(std::string_view text, std::size_t pieces) {
    constexpr std::string_view kOpen = kRowsOpen, kClose = kRowsClose;
    const std::size_t open = text.find(kOpen);
    const std::size_t close = text.rfind(kClose);
    if (open == std::string_view::npos || close == std::string_view::npos || close < open + kOpen.size()) return std::nullopt;
    const std::size_t begin = open + kOpen.size();
    const std::string_view before = text.substr(0, begin), after = text.substr(close);
    if (!cuttable_outside_rows(before, true) || !cuttable_outside_rows(after, false)) return std::nullopt;
    RowCut cut;
    cut.outline.reserve(before.size() + after.size());
    cut.outline.append(before).append(after);
    const std::size_t length = close - begin;
    std::size_t from = begin;
    for (std::size_t k = 1; k < pieces; ++k) {
        std::size_t at = std::max(begin + length / pieces * k, from + 1);
        for (at = text.find("<row", at); at != std::string_view::npos && at < close; at = text.find("<row", at + 1))
            if (row_start_at(text, at)) break;
        if (at == std::string_view::npos || at >= close) break;
        cut.pieces.push_back(text.substr(from, at - from));
        from = at;
    }
    cut.pieces.push_back(text.substr(from, close - from));
    return cut;
}

// The outline's only sheetData is the root's child, left empty.
bool rows_fit_outline(const XmlNode& root) {
    std::size_t found = 0;
    bool empty_child = false;
    auto walk = [&](auto&& self, const XmlNode& node, std::size_t depth) -> void {
        for (const XmlNode& c : node.children) {
            if (!c.is_element()) continue;
            if (c.name == "sheetData") {
                ++found;
                empty_child = depth == 0 && c.children.empty() && c.attributes.empty();
            }
            self(self, c, depth + 1);
        }
    };
    walk(walk, root, 0);
    return found == 1 && empty_child;
}

// The text of a part left packed, inflated a chunk at a time as its rows
// are read: the text before the rows first (start), then the rows in
// pieces cut at row starts (next), each handed on and freed once read, then
// the text after them, so that the whole text is never held. The pieces
// are those cut_rows could cut: where it finds none, `whole` is false.
class StreamedRowText final : public RowPieceSource {
public:
    StreamedRowText(std::unique_ptr<formats::opc::EntryInflater> inflater, std::size_t chunk, std::size_t piece)
        : inflater_(std::move(inflater)), chunk_(std::max<std::size_t>(chunk, 1)), piece_(std::max<std::size_t>(piece, 1)) {}

    // The text to the rows' start, which may be cut from them; false where
    // it is not found in the first kMaxHead bytes.
    bool start() {
        for (std::size_t from = 0;;) {
            if (const std::size_t open = head_.find(kRowsOpen, from); open != std::string::npos) {
                rows_.reserve(piece_room());
                rows_.assign(head_, open + kRowsOpen.size());
                head_.resize(open + kRowsOpen.size());
                return cuttable_outside_rows(head_, true);
            }
            from = head_.size() >= kRowsOpen.size() ? head_.size() - kRowsOpen.size() + 1 : 0;
            if (head_.size() > kMaxHead || !more(head_)) return false;
        }
    }
    // The text before the rows, their "<sheetData>" included.
    const std::string& head() const { return head_; }

    std::optional<RowPiece> next() override {
        if (closed_ || !complete_) return std::nullopt;
        for (;;) {
            if (const std::size_t close = rows_.find(kRowsClose, scanned_); close != std::string::npos) {
                tail_.assign(rows_, close);
                rows_.resize(close);
                while (more(tail_)) {
                }
                closed_ = true;
                RowPiece piece;
                piece.owned = std::move(rows_);
                return piece;
            }
            scanned_ = rows_.size() >= kRowsClose.size() ? rows_.size() - kRowsClose.size() + 1 : 0;
            if (rows_.size() >= piece_)
                if (auto piece = cut_at_last_row()) return piece;
            if (!more(rows_)) {
                complete_ = false;  // the rows never end
                return std::nullopt;
            }
        }
    }

    // The rows' text up to the start of the first row past `last_row`
    // (0-based; a row without its number follows the one before) or to the
    // rows' end, taken from the text held and inflated further; none where
    // the text ends before either or more than `most` bytes would be held.
    // For a first screen: what comes after is left unread.
    std::optional<std::string> rows_through(std::uint32_t last_row, std::size_t most) {
        std::size_t scanned = 0;  // no row start before this is still to be looked at
        std::size_t closes = 0;   // nor the rows' end
        std::int64_t row = -1;
        for (;;) {
            for (std::size_t at = rows_.find("<row", scanned); at != std::string::npos; at = rows_.find("<row", at + 1)) {
                if (at + 5 > rows_.size()) break;  // its next character not inflated yet
                scanned = at + 1;
                if (!row_start_at(rows_, at)) continue;
                const std::size_t end = rows_.find('>', at);
                if (end == std::string::npos) {
                    scanned = at;  // the tag is not whole yet
                    break;
                }
                row = row_number_in_tag(std::string_view(rows_).substr(at, end - at), row);
                if (row > static_cast<std::int64_t>(last_row)) return rows_.substr(0, at);
                scanned = end;
            }
            scanned = std::max(scanned, unsearched(rows_));
            if (const std::size_t close = rows_.find(kRowsClose, closes); close != std::string::npos) return rows_.substr(0, close);
            closes = rows_.size() >= kRowsClose.size() ? rows_.size() - kRowsClose.size() + 1 : 0;
            if (rows_.size() > most || !more(rows_)) return std::nullopt;
        }
    }

    // After the last piece: the text was read to its end and cut as
    // cut_rows cuts it (the last "</sheetData>" ends the rows).
    bool whole() const {
        return closed_ && complete_ && tail_.find(kRowsClose, 1) == std::string::npos && cuttable_outside_rows(tail_, false);
    }
    // The part without its rows, their sheetData left empty.
    std::string outline() const { return head_ + tail_; }

private:
    // A hostile part's text before its rows is held only this far.
    static constexpr std::size_t kMaxHead = std::size_t{64} << 20;

    bool more(std::string& into) {
        if (ended_) return false;
        auto piece = inflater_->next(chunk_);
        if (!piece) {
            complete_ = false;  // checked when the package opened: not expected
            ended_ = true;
            return false;
        }
        if (piece->empty()) {
            ended_ = true;
            return false;
        }
        into.append(*piece);
        return true;
    }

    // The rows before the last row start in the text held (one that has a
    // character after its name), handed on; the rest kept.
    // Only the text past cut_from_ is searched: a backward search from the
    // end would go over a long row's whole text again for every chunk.
    std::optional<RowPiece> cut_at_last_row() {
        std::size_t last = std::string::npos;
        for (std::size_t at = rows_.find("<row", std::max<std::size_t>(cut_from_, 1)); at != std::string::npos;
             at = rows_.find("<row", at + 1))
            if (row_start_at(rows_, at)) last = at;
        if (last != std::string::npos) {
            const std::size_t at = last;
            // The next piece's room at once: grown chunk by chunk, its text
            // was copied and its pages touched about twice over.
            std::string rest;
            rest.reserve(std::max(piece_room(), rows_.size() - at + chunk_));
            rest.append(rows_, at);
            rows_.resize(at);
            RowPiece piece;
            piece.owned = std::move(rows_);
            rows_ = std::move(rest);
            scanned_ = 0;
            cut_from_ = unsearched(rows_);
            return piece;
        }
        cut_from_ = unsearched(rows_);
        return std::nullopt;
    }
    // The row's number (0-based) from its start tag's `r`, else the one
    // after `before`.
    static std::int64_t row_number_in_tag(std::string_view tag, std::int64_t before) {
        for (std::size_t at = tag.find("r="); at != std::string_view::npos; at = tag.find("r=", at + 1)) {
            const char ahead = tag[at - 1];
            if (ahead != ' ' && ahead != '\t' && ahead != '\n' && ahead != '\r') continue;
            if (at + 2 >= tag.size() || (tag[at + 2] != '"' && tag[at + 2] != '\'')) break;
            std::uint32_t n = 0;
            const char* first = tag.data() + at + 3;
            const auto [end, ec] = std::from_chars(first, tag.data() + tag.size(), n);
            if (ec != std::errc{} || end == first || n == 0) break;
            return static_cast<std::int64_t>(n) - 1;
        }
        return before + 1;
    }
    // A piece's text as it is cut: a piece's bytes and a chunk more.
    std::size_t piece_room() const { return std::min(piece_, kMaxHead) + std::min(chunk_, kMaxHead); }
    // Where a row start could begin that cannot be told yet (no character
    // after its name): those before were searched.
    static std::size_t unsearched(const std::string& text) { return text.size() > 4 ? text.size() - 4 : 0; }

    std::unique_ptr<formats::opc::EntryInflater> inflater_;
    std::size_t chunk_, piece_;
    std::string head_, rows_, tail_;  // rows_: inflated, not yet handed on
    std::size_t scanned_ = 0;         // rows_ holds no "</sheetData>" starting before this
    std::size_t cut_from_ = 0;        // nor a row start past 0 and before this
    bool ended_ = false;              // every byte inflated
    bool complete_ = true;            // no inflate failed, the rows ended
    bool closed_ = false;             // "</sheetData>" found, the rest read
};

}  // namespace

namespace {

// The sheet's default row height from its sheetFormatPr, found in the text
// before the rows (where the format puts it) so that rows are read against
// it; none when it is not found there.
std::optional<float> default_row_height_before_rows(std::string_view text) {
    const std::size_t rows = text.find("sheetData");
    if (rows == std::string_view::npos) return std::nullopt;
    const std::string_view head = text.substr(0, rows);
    const std::size_t at = head.find("sheetFormatPr");
    if (at == std::string_view::npos) return std::nullopt;
    const std::string_view tag = head.substr(at, head.find('>', at) - at);
    const std::size_t attr = tag.find("defaultRowHeight");
    if (attr == std::string_view::npos) return std::nullopt;
    std::size_t i = attr + std::string_view("defaultRowHeight").size();
    while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\n' || tag[i] == '\r' || tag[i] == '=')) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
    const char quote = tag[i++];
    double h = 0;
    const auto [end, ec] = std::from_chars(tag.data() + i, tag.data() + tag.size(), h);
    if (ec != std::errc{} || end == tag.data() + tag.size() || *end != quote || !std::isfinite(h) || !(h > 0))
        return std::nullopt;
    return row_points_to_pixels(h);
}

// `streamed`: the part left packed, started (its text before the rows
// read); its rows are read from it, and the part inflated whole only where
// they cannot be.
Result<Sheet, SpreadsheetFileError> read_worksheet_against(const WorksheetReadContext& ctx, std::string_view part,
                                                           std::string name, std::optional<XmlNode>* root_out,
                                                           float row_default, StreamedRowText* streamed,
                                                           const std::string* first_screen = nullptr) {
    Result<std::optional<std::string_view>, SpreadsheetFileError> bytes = std::optional<std::string_view>();
    auto read_whole = [&]() -> std::optional<SpreadsheetFileError> {
        if (first_screen != nullptr) {
            bytes = std::optional<std::string_view>(*first_screen);
            return std::nullopt;
        }
        bytes = ctx.package->read_part(part);
        if (!bytes) return bytes.error();
        if (!bytes->has_value()) return SpreadsheetFileError{FileErrorKind::Invalid, "missing part " + std::string(part)};
        return std::nullopt;
    };
    if (streamed == nullptr)
        if (auto failed = read_whole()) return *failed;
    const auto& rels = ctx.relationships->of(part);
    if (!rels) return rels.error();
    Sheet sheet = new_sheet(name);
    RowReadState rows;
    rows.default_row_height = row_default;
    formats::opc::XmlLimits limits = x::xml_part_limits();
    // Rows are handed over one at a time; the bound on all elements is the
    // part's size (a cell takes more than eight bytes).
    limits.max_elements = x::kMaxPartBytes / 8;
    std::optional<Result<XmlNode>> tree;
    bool over_budget = false;
    if (streamed != nullptr) {
        // The pieces as cut_rows would cut them, read as the text comes;
        // any doubt and the part is read again whole below, from the start.
        const std::size_t warnings = ctx.warnings != nullptr ? ctx.warnings->texts.size() : 0;
        const std::uint64_t cell_bytes = ctx.cell_bytes != nullptr ? *ctx.cell_bytes : 0;
        std::size_t elements = 0;
        const RowPiecesRead read = read_rows_in_pieces(ctx, sheet, rows, *streamed, ctx.row_pieces, limits, elements);
        merge_given_again_rows(sheet, rows);
        if (read == RowPiecesRead::OverBudget) {
            over_budget = true;
        } else if (read == RowPiecesRead::Read && streamed->whole()) {
            formats::opc::XmlBudget budget{limits.max_elements};
            auto outline = formats::opc::parse_xml(streamed->outline(), limits, budget);
            if (outline && rows_fit_outline(*outline) && elements <= budget.elements) tree = std::move(outline);
        }
        if (!tree && !over_budget) {
            sheet = new_sheet(name);
            rows = RowReadState{};
            rows.default_row_height = row_default;
            if (ctx.warnings != nullptr) ctx.warnings->texts.resize(warnings);
            if (ctx.cell_bytes != nullptr) *ctx.cell_bytes = cell_bytes;
            if (auto failed = read_whole()) return *failed;
        }
    }
    const std::string_view text = bytes && bytes->has_value() ? **bytes : std::string_view();
    if (streamed == nullptr && text.size() >= ctx.rows_in_pieces_from_bytes && ctx.row_pieces > 1 && text.size() <= limits.max_bytes) {
        // The rows parsed in pieces on several threads; any doubt and the
        // part is read again as one below, from the start.
        std::optional<RowCut> cut = cut_rows(text, ctx.row_pieces);
        std::optional<Result<XmlNode>> outline;
        formats::opc::XmlBudget budget{limits.max_elements};
        if (cut) outline = formats::opc::parse_xml(cut->outline, limits, budget);
        if (outline && *outline && rows_fit_outline(**outline)) {
            const std::size_t warnings = ctx.warnings != nullptr ? ctx.warnings->texts.size() : 0;
            const std::uint64_t cell_bytes = ctx.cell_bytes != nullptr ? *ctx.cell_bytes : 0;
            std::size_t elements = 0;
            const RowPiecesRead read = read_rows_in_pieces(ctx, sheet, rows, cut->pieces, limits, elements);
            merge_given_again_rows(sheet, rows);
            if (read == RowPiecesRead::OverBudget) {
                over_budget = true;
            } else if (read == RowPiecesRead::Read && elements <= budget.elements) {
                tree = std::move(*outline);
            } else {
                sheet = new_sheet(name);
                rows = RowReadState{};
                rows.default_row_height = row_default;
                if (ctx.warnings != nullptr) ctx.warnings->texts.resize(warnings);
                if (ctx.cell_bytes != nullptr) *ctx.cell_bytes = cell_bytes;
            }
        }
    }
    if (!tree && !over_budget) {
        formats::opc::XmlStream stream;
        stream.split_depth = 2;  // worksheet / sheetData / row
        RowStreamReader row_reader{ctx, sheet, rows, text.size() >= ctx.rows_on_a_thread_from_bytes};
        stream.sink = &row_reader;
        tree = formats::opc::parse_xml_stream(text, limits, stream);
        row_reader.finish_rows();
        merge_given_again_rows(sheet, rows);
        over_budget = row_reader.over_budget();
    }
    if (over_budget)
        return SpreadsheetFileError{FileErrorKind::TooLarge,
                                    "its cells need more than " + memory_size_text(ctx.max_cell_bytes) +
                                        " of memory, more than this program keeps for a workbook"};
    keep_spilled_values(ctx, sheet, rows);
    Result<XmlNode>& root = *tree;
    if (!root && ctx.warnings != nullptr)
        x::push_import_warning_owned(*ctx.warnings, "sheet \"" + sheet.name + "\" is damaged (" + root.error().message +
                                                        "); kept " + std::to_string(rows.rows_seen) + " rows");
    if (rows.skipped > 0 && ctx.warnings != nullptr)
        x::push_import_warning_owned(*ctx.warnings, "sheet \"" + sheet.name + "\": " + std::to_string(rows.skipped) +
                                                        " cells or rows outside the 1,048,576 × 16,384 grid were dropped");
    if (root)
        if (auto read = read_children(ctx, *rels, part, *root, sheet); !read) return read.error();
    prune_plain_cells(sheet, rows);
    if (first_screen == nullptr)
        if (auto notes = read_related_notes(ctx, *rels, part, sheet); !notes) return notes.error();
    if (root_out != nullptr && root) *root_out = std::move(*root);
    return sheet;
}

}  // namespace

Result<Sheet, SpreadsheetFileError> read_worksheet(const WorksheetReadContext& ctx, std::string_view part,
                                                   std::string name, std::optional<XmlNode>* root_out) {
    // Rows are read against the default found ahead in the text; in the
    // rare part where the element's own reading gives another, the part is
    // read again against that one, with what the first read counted undone.
    // A part left packed has its rows read as it is inflated, from a
    // stream started here (where its rows cannot be found ahead, it is
    // read whole).
    auto stream = [&]() -> std::unique_ptr<StreamedRowText> {
        auto inflater = ctx.package->inflate_part(part);
        if (inflater == nullptr) return nullptr;
        auto text = std::make_unique<StreamedRowText>(std::move(inflater), ctx.stream_chunk_bytes, ctx.stream_piece_bytes);
        return text->start() ? std::move(text) : nullptr;
    };
    float row_default = 20.0f;
    std::unique_ptr<StreamedRowText> streamed = stream();
    if (streamed != nullptr) {
        if (auto h = default_row_height_before_rows(streamed->head())) row_default = *h;
    } else {
        auto bytes = ctx.package->read_part(part);
        if (bytes && bytes->has_value())
            if (auto h = default_row_height_before_rows(**bytes)) row_default = *h;
    }
    const std::size_t warnings = ctx.warnings != nullptr ? ctx.warnings->texts.size() : 0;
    const std::uint64_t cell_bytes = ctx.cell_bytes != nullptr ? *ctx.cell_bytes : 0;
    const std::uint32_t tables = ctx.table_counter != nullptr ? *ctx.table_counter : 0;
    const std::uint64_t table_columns = ctx.table_columns != nullptr ? *ctx.table_columns : 0;
    const std::size_t table_names = ctx.table_names != nullptr ? ctx.table_names->size() : 0;
    const std::uint32_t objects = ctx.object_counter != nullptr ? *ctx.object_counter : 0;
    const std::size_t slicers = ctx.slicers_read != nullptr ? *ctx.slicers_read : 0;
    auto sheet = read_worksheet_against(ctx, part, name, root_out, row_default, streamed.get());
    streamed.reset();
    if (!sheet || sheet->default_row_height == row_default) return sheet;
    if (ctx.warnings != nullptr) ctx.warnings->texts.resize(warnings);
    if (ctx.cell_bytes != nullptr) *ctx.cell_bytes = cell_bytes;
    if (ctx.table_counter != nullptr) *ctx.table_counter = tables;
    if (ctx.table_columns != nullptr) *ctx.table_columns = table_columns;
    if (ctx.table_names != nullptr) ctx.table_names->keep_first(table_names);
    if (ctx.object_counter != nullptr) *ctx.object_counter = objects;
    if (ctx.slicers_read != nullptr) *ctx.slicers_read = slicers;
    const float found = sheet->default_row_height;
    streamed = stream();
    return read_worksheet_against(ctx, part, std::move(name), root_out, found, streamed.get());
}

Result<Sheet, SpreadsheetFileError> read_worksheet_first_screen(const WorksheetReadContext& ctx, std::string_view part,
                                                                std::string name, std::uint32_t screen_rows,
                                                                std::size_t most_bytes) {
    const auto refused = [](std::string why) { return SpreadsheetFileError{FileErrorKind::Invalid, std::move(why)}; };
    auto inflater = ctx.package->inflate_part(part);
    if (inflater == nullptr) return refused("the part is not left packed");
    // Small chunks: a screen's rows are a few kilobytes of the text.
    StreamedRowText streamed(std::move(inflater), std::size_t{64} << 10, most_bytes);
    if (!streamed.start()) return refused("the rows' start is not found");
    const std::string& head = streamed.head();
    // The root's name, to close the text cut after the first rows: the
    // first element past the declaration (start() saw no other markup).
    std::size_t open = head.find('<');
    if (open != std::string::npos && head.compare(open, 2, "<?") == 0) open = head.find('<', open + 2);
    if (open == std::string::npos) return refused("no root element");
    const std::size_t name_end = head.find_first_of(" \t\r\n>/", open + 1);
    if (name_end == std::string::npos) return refused("no root element");
    const std::string close = "</sheetData></" + head.substr(open + 1, name_end - open - 1) + ">";
    // The view's top row, from the text before the rows alone.
    formats::opc::XmlLimits limits = x::xml_part_limits();
    formats::opc::XmlBudget budget{limits.max_elements};
    auto outline = formats::opc::parse_xml(head + close, limits, budget);
    if (!outline) return refused("the text before the rows is damaged");
    Sheet view = new_sheet(name);
    if (const XmlNode* views = x::xml_child(*outline, "sheetViews")) read_sheet_views(*views, view);
    const std::uint32_t top = std::max(view.view_top_left.row, view.freeze ? view.freeze->first : 0);
    // A zoomed-out view shows more rows.
    const std::uint32_t shown = std::min<std::uint32_t>(
        static_cast<std::uint32_t>(std::uint64_t{screen_rows} * 100 / std::max<std::uint16_t>(view.zoom, 10)), kLastRow);
    const std::uint32_t last_row = top > kLastRow - shown ? kLastRow : top + shown;
    auto rows = streamed.rows_through(last_row, most_bytes);
    if (!rows) return refused("the first rows are not found");
    const std::string text = head + *rows + close;
    float row_default = default_row_height_before_rows(text).value_or(20.0f);
    auto sheet = read_worksheet_against(ctx, part, name, nullptr, row_default, nullptr, &text);
    if (!sheet || sheet->default_row_height == row_default) return sheet;
    row_default = sheet->default_row_height;
    return read_worksheet_against(ctx, part, std::move(name), nullptr, row_default, nullptr, &text);
}

Result<std::optional<XmlNode>, SpreadsheetFileError> read_related_part_or_warn(const x::ZipPackage& package,
                                                                               const std::string& name,
                                                                               x::ImportWarnings& warnings) {
    auto tree = x::read_xml_part(package, name);
    if (!tree) {
        if (tree.error().kind == FileErrorKind::TooLarge) return tree.error();
        x::push_import_warning_owned(warnings, "skipped " + name + ": " + x::fmt_open_error(tree.error()));
        return std::optional<XmlNode>();
    }
    if (!tree->has_value()) x::push_import_warning_owned(warnings, "missing part " + name);
    return std::move(*tree);
}

}  // namespace kg::sheet::io
