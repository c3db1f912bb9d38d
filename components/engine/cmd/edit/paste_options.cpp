// edit.pasteSpecial: the engine clipboard's block written into the active
// workbook with a choice of what travels, arithmetic with the cells there,
// blank skipping, transposition, links, tiling over the selection, and a
// move (references follow) for a cut pasted into its own document.
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>
#include <cmath>
#include <map>

#include "base/stop_request.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/engine/cmd/support/cells/rule_ranges.h"
#include "components/engine/cmd/support/cells/validation_cells.h"
#include "components/engine/cmd/support/edits/structural_edit.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The most cells a paste fills by tiling, and the most it visits one by one
// where every cell of the block is visited (links, or blanks a row's or
// column's style reaches): past it the paste is refused rather than run
// for hours over a whole sheet's seventeen billion cells.
constexpr std::uint64_t kMaxTiledCells = 4'000'000;
// A paste looks at the program's stop request once in this many cells.
constexpr std::uint64_t kCellsPerStopPoint = 1024;
// The most rectangles of pasted cells the target's rules are cleared from
// one by one.
constexpr std::size_t kMaxReplacedRuleRanges = 1'024;

enum class PasteWhat : std::uint8_t {
    All,
    Formulas,
    Values,
    Formats,
    Comments,
    Validation,
    AllExceptBorders,
    ColumnWidths,
    FormulasAndNumberFormats,
    ValuesAndNumberFormats,
};

std::optional<PasteWhat> paste_what(std::string_view text) {
    static constexpr std::pair<std::string_view, PasteWhat> kNames[] = {
        {"all", PasteWhat::All},
        {"formulas", PasteWhat::Formulas},
        {"values", PasteWhat::Values},
        {"formats", PasteWhat::Formats},
        {"comments", PasteWhat::Comments},
        {"notes", PasteWhat::Comments},
        {"validation", PasteWhat::Validation},
        {"allExceptBorders", PasteWhat::AllExceptBorders},
        {"columnWidths", PasteWhat::ColumnWidths},
        {"formulasAndNumberFormats", PasteWhat::FormulasAndNumberFormats},
        {"valuesAndNumberFormats", PasteWhat::ValuesAndNumberFormats},
    };
    for (const auto& [name, what] : kNames) {
        if (name == text) return what;
    }
    return std::nullopt;
}

enum class Operation : std::uint8_t { None, Add, Subtract, Multiply, Divide };

Operation paste_operation(std::optional<std::string_view> text) {
    if (text == std::optional<std::string_view>("add")) return Operation::Add;
    if (text == std::optional<std::string_view>("subtract")) return Operation::Subtract;
    if (text == std::optional<std::string_view>("multiply")) return Operation::Multiply;
    if (text == std::optional<std::string_view>("divide")) return Operation::Divide;
    return Operation::None;
}

// A boolean that is present but not a JSON boolean counts as false.
bool flag(const kg::Json& args, std::string_view key) { return arg_bool(args, key).value_or(false); }

struct SourceCell {
    Value value;
    SharedFormula formula;
    std::uint32_t style = 0;
    std::shared_ptr<const CellPicture> picture;
    bool stored = false;
};

struct PasteContext {
    PasteWhat what = PasteWhat::All;
    Operation operation = Operation::None;
    bool skip_blanks = false;
    bool transpose = false;
    bool link = false;
    bool move = false;
    bool same_document = false;
    std::uint32_t target_sheet = 0;
    CellRef at;
    std::string source_sheet_name;
    // The copied block and how it is laid out: each copy (tile) is
    // pasted_h by pasted_w cells, copies_down by copies_across of them
    // from `at`.
    RangeRef block;
    std::uint64_t pasted_h = 1;
    std::uint64_t pasted_w = 1;
    std::uint64_t copies_down = 1;
    std::uint64_t copies_across = 1;
    // The last row and column a copy reaches: the sheet's, or the end of
    // the format painter's target, where its repeats are cut.
    CellRef last{kLastRow, kLastCol};
};

// Where the block's cell `from` lands in the copy (tile_row, tile_col);
// none past the sheet's edge.
std::optional<CellRef> landing_cell(const PasteContext& pc, std::uint64_t tile_row, std::uint64_t tile_col, CellRef from) {
    const std::uint64_t d = from.row - pc.block.start.row;
    const std::uint64_t e = from.col - pc.block.start.col;
    const std::uint64_t r = pc.at.row + pc.pasted_h * tile_row + (pc.transpose ? e : d);
    const std::uint64_t c = pc.at.col + pc.pasted_w * tile_col + (pc.transpose ? d : e);
    if (r > pc.last.row || c > pc.last.col) return std::nullopt;
    return CellRef{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
}

// The cells of the copied block (as row and column offsets from its
// top-left, in row, then column order) the cell by cell paste visits:
// where the source holds a cell or a picture inside the block, or the
// target one where the copy lands. Elsewhere a blank lands on a blank and
// changes nothing, so a whole copied sheet or column costs its stored
// cells, not every cell of the sheet. None for a paste that visits every
// cell: one of links (a formula in each), a tiled one (bounded by its
// tiling), or one where a row's or column's style reaches the cells
// without a stored cell of their own (a blank there carries its line's
// look).
std::optional<std::vector<std::pair<std::uint64_t, std::uint64_t>>> visited_block_cells(const PasteContext& pc,
                                                                                         const Sheet& source,
                                                                                         const Sheet& target) {
    if (pc.link || pc.copies_down != 1 || pc.copies_across != 1 || pc.what == PasteWhat::ColumnWidths) return std::nullopt;
    const RangeRef landing{pc.at, {static_cast<std::uint32_t>(std::min<std::uint64_t>(pc.at.row + pc.pasted_h - 1, pc.last.row)),
                                   static_cast<std::uint32_t>(std::min<std::uint64_t>(pc.at.col + pc.pasted_w - 1, pc.last.col))}};
    const bool lands = pc.at.row <= pc.last.row && pc.at.col <= pc.last.col;
    const auto styled_lines = [](const Sheet& sheet, const RangeRef& area) {
        for (const auto& [row, line] : sheet.rows)
            if (line.style && row >= area.start.row && row <= area.end.row) return true;
        for (const auto& [col, line] : sheet.cols)
            if (line.style && col >= area.start.col && col <= area.end.col) return true;
        return false;
    };
    if (styled_lines(source, pc.block) || (lands && styled_lines(target, landing))) return std::nullopt;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> out;
    const auto from_source = [&](CellRef at) {
        out.emplace_back(at.row - pc.block.start.row, at.col - pc.block.start.col);
    };
    source.cells.for_each_in_range(pc.block, [&](std::uint32_t row, std::uint32_t col, const Cell&) { from_source({row, col}); });
    // What a cell carries without a stored cell: a picture, a note, a link.
    for (const auto& [pos, picture] : source.cell_pictures)
        if (pc.block.contains(pos)) from_source(pos);
    for (const auto& [pos, note] : source.comments)
        if (pc.block.contains(pos)) from_source(pos);
    for (const auto& [pos, link] : source.hyperlinks)
        if (pc.block.contains(pos)) from_source(pos);
    // Where the copy lands, cut at the sheet's edge.
    const auto from_target = [&](CellRef at) {
        const std::uint64_t r = at.row - pc.at.row, c = at.col - pc.at.col;
        out.emplace_back(pc.transpose ? c : r, pc.transpose ? r : c);
    };
    if (lands) {
        target.cells.for_each_in_range(landing, [&](std::uint32_t row, std::uint32_t col, const Cell&) { from_target({row, col}); });
        for (const auto& [pos, picture] : target.cell_pictures)
            if (landing.contains(pos)) from_target(pos);
        for (const auto& [pos, link] : target.hyperlinks)
            if (landing.contains(pos)) from_target(pos);
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The pasted copies' area, cut at the sheet's edge. The copies lie side by
// side from `at`, so together they are one rectangle (none when no copy
// lands on the sheet): a tiled paste of a cell over four million cells is
// one range, not four million sorted to be joined again.
std::vector<RangeRef> pasted_areas(const PasteContext& pc) {
    if (pc.copies_down == 0 || pc.copies_across == 0 || pc.pasted_h == 0 || pc.pasted_w == 0 || pc.at.row > kLastRow ||
        pc.at.col > kLastCol)
        return {};
    const std::uint64_t bottom = std::uint64_t{pc.at.row} + pc.pasted_h * pc.copies_down - 1;
    const std::uint64_t right = std::uint64_t{pc.at.col} + pc.pasted_w * pc.copies_across - 1;
    return {RangeRef{pc.at,
                     {static_cast<std::uint32_t>(std::min<std::uint64_t>(bottom, kLastRow)),
                      static_cast<std::uint32_t>(std::min<std::uint64_t>(right, kLastCol))}}};
}

// The source rules (conditional formats or validations) as they land: per
// rule its cells in the block at their new places (cell by cell when the
// block is transposed or blanks are skipped). A copied cell's relative
// references move with it, so what a rule reads at a landed cell depends
// on that cell alone: all of a rule's landed cells are one rule, its
// formulas re-based to its first cell. A move on one sheet (`keep_places`)
// keeps what the cells read, for its reference rewrite to move as it
// moves the cells' formulas: the cells are grouped by how far they went and
// each group's formulas re-based to where its first cell came from.
template <class Rule, class Skipped>
std::vector<Rule> landed_rules(const std::vector<Rule>& rules, const PasteContext& pc, bool keep_places, Skipped skipped) {
    using Shift = std::pair<std::int64_t, std::int64_t>;
    std::vector<Rule> out;
    const bool cell_by_cell = pc.transpose || pc.skip_blanks;
    for (const Rule& rule : rules) {
        std::vector<RangeRef> inside;
        for (const RangeRef& r : rule.ranges)
            if (auto x = range_intersection(r, pc.block)) inside.push_back(*x);
        if (inside.empty()) continue;
        std::map<Shift, std::vector<RangeRef>> by_shift;
        auto put = [&](CellRef from, const RangeRef& to) {
            const Shift shift = keep_places ? Shift{std::int64_t{to.start.row} - from.row, std::int64_t{to.start.col} - from.col}
                                            : Shift{0, 0};
            by_shift[shift].push_back(to);
        };
        for (std::uint64_t i = 0; i < pc.copies_down; ++i) {
            for (std::uint64_t j = 0; j < pc.copies_across; ++j) {
                for (const RangeRef& x : inside) {
                    if (!cell_by_cell) {
                        const std::optional<CellRef> start = landing_cell(pc, i, j, x.start);
                        if (!start) continue;
                        const std::uint64_t end_row = std::uint64_t{start->row} + (x.end.row - x.start.row);
                        const std::uint64_t end_col = std::uint64_t{start->col} + (x.end.col - x.start.col);
                        put(x.start, RangeRef{*start, {static_cast<std::uint32_t>(std::min<std::uint64_t>(end_row, pc.last.row)),
                                                       static_cast<std::uint32_t>(std::min<std::uint64_t>(end_col, pc.last.col))}});
                        continue;
                    }
                    for (std::uint32_t row = x.start.row; row <= x.end.row; ++row) {
                        for (std::uint32_t col = x.start.col; col <= x.end.col; ++col) {
                            const CellRef from{row, col};
                            if (skipped(from)) continue;
                            if (const std::optional<CellRef> to = landing_cell(pc, i, j, from)) put(from, RangeRef::cell(*to));
                        }
                    }
                }
            }
        }
        for (auto& [shift, ranges] : by_shift) {
            Rule piece = rule;
            piece.ranges = joined_ranges(std::move(ranges));
            const CellRef first = piece.ranges.front().start;
            // Where the first cell came from lies on the sheet: the shift
            // is one a cell of the block made.
            const CellRef target{static_cast<std::uint32_t>(first.row - shift.first),
                                 static_cast<std::uint32_t>(first.col - shift.second)};
            rebase_rule_formulas(piece, rule.ranges.front().start, target);
            out.push_back(std::move(piece));
        }
    }
    return out;
}

// The source style's id in the target workbook's table: kept when the paste
// stays in one document (the styles are shared); else the style is copied
// into the target (copy_style_to_book) the first time its id is met, and the
// mapping is remembered in `seen` for the rest of the paste.
std::uint32_t paste_style_remap(const PasteContext& pc, std::map<std::uint32_t, std::uint32_t>& seen,
                                const Workbook& source, Workbook& target, std::uint32_t id) {
    if (pc.same_document) return id;
    if (const auto known = seen.find(id); known != seen.end()) return known->second;
    const std::uint32_t mapped = copy_style_to_book(source, id, target);
    seen.emplace(id, mapped);
    return mapped;
}

// The source formula as it reads at the target: a copy shifts its relative
// references; a move keeps them (references are rewritten for the whole workbook
// afterwards), naming the source sheet when it moves to another sheet.
std::optional<Formula> pasted_cell_formula(const PasteContext& pc, std::uint32_t source_sheet, CellRef from, CellRef to,
                                             const SourceCell& source) {
    if (!source.formula) return std::nullopt;
    const std::int64_t dr = std::int64_t{to.row} - from.row;
    const std::int64_t dc = std::int64_t{to.col} - from.col;
    if (!pc.move) {
        std::optional<Expr> tree = source.formula->ast_copy();
        if (!tree) {
            Formula kept = *source.formula;
            kept.array.reset();
            return kept;
        }
        return formula_from_expr(offset_relative_refs(std::move(*tree), dr, dc));
    }
    Formula moved = *source.formula;
    if (pc.target_sheet != source_sheet) {
        if (std::optional<Expr> tree = moved.ast_copy()) {
            const std::string sheet_name = pc.source_sheet_name;
            Expr named = map_expr_refs(std::move(*tree), [&](Expr e) { return qualify_unsheeted_reference(std::move(e), sheet_name); });
            const std::optional<RangeRef> array = moved.array;
            moved = formula_from_expr(std::move(named));
            moved.array = array;
        }
    }
    if (moved.array) {
        const std::int64_t r1 = moved.array->start.row + dr, c1 = moved.array->start.col + dc;
        const std::int64_t r2 = moved.array->end.row + dr, c2 = moved.array->end.col + dc;
        if (r1 < 0 || c1 < 0 || r2 > kLastRow || c2 > kLastCol) moved.array.reset();
        else
            moved.array = RangeRef{{static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1)},
                                   {static_cast<std::uint32_t>(r2), static_cast<std::uint32_t>(c2)}};
    }
    return moved;
}

double apply_operation(Operation op, double t, double p) {
    switch (op) {
        case Operation::Add:
            return t + p;
        case Operation::Subtract:
            return t - p;
        case Operation::Multiply:
            return t * p;
        case Operation::Divide:
            return t / p;
        case Operation::None:
            break;
    }
    return p;
}

char operator_char(Operation op) {
    switch (op) {
        case Operation::Add:
            return '+';
        case Operation::Subtract:
            return '-';
        case Operation::Multiply:
            return '*';
        default:
            return '/';
    }
}

// The arithmetic of a paste onto what is there: numbers (numeric texts of
// the target included) combine; a text or error in the target stays under
// a pasted number or blank; a target formula becomes "=(formula)op number".
void combine_with_target(Operation op, const Cell& target, const std::shared_ptr<const CellPicture>& target_picture,
                         Cell& made, std::shared_ptr<const CellPicture>& made_picture, DateSystem dates) {
    const Value pasted = made.value;
    if (target_picture || made_picture) {
        made_picture.reset();
        made.value = Value::error(CellError::Value);
    } else {
        const Value& t = target.value;
        const ValueOr<double> tn = value_to_number(t, dates);
        const ValueOr<double> pn = value_to_number(pasted, dates);
        const bool t_kind = t.is_empty() || t.is_number() || t.is_text();
        const bool p_kind = pasted.is_empty() || pasted.is_number();
        if (tn.ok() && pn.ok() && t_kind && p_kind) {
            if (op == Operation::Divide && pn.value() == 0) {
                made.value = Value::error(CellError::Div0);
            } else {
                const double r = apply_operation(op, tn.value(), pn.value());
                made.value = std::isfinite(r) ? Value::number(r == 0.0 ? 0.0 : r) : Value::error(CellError::Num);
            }
        } else if ((t.is_text() || t.is_error()) && p_kind) {
            made.value = t;
        }
    }
    if (target.formula && (pasted.is_empty() || pasted.is_number())) {
        const ValueOr<double> pn = value_to_number(pasted, dates);
        if (pn.ok()) {
            const std::string text =
                "(" + target.formula->text() + ")" + operator_char(op) + format_number_general(pn.value());
            made.formula = make_formula(parse_formula_input(text));
            made.value = Value();
        }
    }
}

// The formats from `first_new` on, just landed, joined to the rules they
// match: on the sheet they came from to any rule, elsewhere only to each
// other, and there they come first (ahead of the sheet's own, in the order
// they had).
void join_landed_formats(std::vector<CondFormat>& formats, std::size_t first_new, bool same_sheet) {
    join_placed_rules(formats, first_new, same_sheet);
    if (same_sheet) return;
    std::stable_sort(formats.begin() + static_cast<std::ptrdiff_t>(first_new), formats.end(),
                     [](const CondFormat& a, const CondFormat& b) { return a.priority < b.priority; });
    std::rotate(formats.begin(), formats.begin() + static_cast<std::ptrdiff_t>(first_new), formats.end());
    const std::size_t landed = formats.size() - first_new;
    for (std::size_t i = 0; i < formats.size(); ++i)
        formats[i].priority = i < landed ? static_cast<std::uint32_t>(i + 1) : formats[i].priority + static_cast<std::uint32_t>(landed);
}

}  // namespace

void paint_cond_formats(const Sheet& source, const RangeRef& picked, Sheet& target, const RangeRef& painted,
                        bool same_sheet) {
    PasteContext pc;
    pc.what = PasteWhat::Formats;
    pc.block = picked;
    pc.at = painted.start;
    pc.last = painted.end;
    pc.pasted_h = picked.row_count();
    pc.pasted_w = picked.col_count();
    pc.copies_down = (painted.row_count() + pc.pasted_h - 1) / pc.pasted_h;
    pc.copies_across = (painted.col_count() + pc.pasted_w - 1) / pc.pasted_w;
    // Landed before the target's are cleared: the source may be the sheet
    // painted on.
    std::vector<CondFormat> landed = landed_rules(source.cond_formats, pc, false, [](CellRef) { return false; });
    clear_cond_formats_in_ranges(target.cond_formats, std::span<const RangeRef>(&painted, 1));
    const std::size_t first_new = target.cond_formats.size();
    for (CondFormat& f : landed) target.cond_formats.push_back(std::move(f));
    join_landed_formats(target.cond_formats, first_new, same_sheet);
}

std::uint32_t copy_style_to_book(const Workbook& source, std::uint32_t style_id, Workbook& target) {
    Style style = source.styles.get(style_id);
    if (!style.named_style.empty()) {
        const auto same_name = [&](const auto& entry) { return ascii_iequals(entry.first, style.named_style); };
        const auto& ours = target.cell_styles;
        if (const auto here = std::find_if(ours.begin(), ours.end(), same_name); here != ours.end()) {
            style.named_style = here->first;
        } else if (const auto there = std::find_if(source.cell_styles.begin(), source.cell_styles.end(), same_name);
                   there != source.cell_styles.end()) {
            target.cell_styles.push_back(*there);
        }
    }
    return target.styles.intern(style);
}

CmdResult cmd_edit_paste_special(Engine& engine, kg::Json args) {
    if (!engine.clipboard) return CmdError::msg("Nothing to paste.");
    const ClipboardContent& clip = *engine.clipboard;
    PasteContext pc;
    const std::string what_text(arg_str(args, "what").value_or("all"));
    const std::optional<PasteWhat> what = paste_what(what_text);
    if (!what) return CmdError::invalid_params("edit.pasteSpecial", "unknown `what`: " + what_text);
    pc.what = *what;
    pc.operation = paste_operation(arg_str(args, "operation"));
    pc.skip_blanks = flag(args, "skipBlanks");
    pc.transpose = flag(args, "transpose");
    pc.link = flag(args, "link");
    if (pc.link && !clip.areas.empty()) return CmdError::msg("This action won't work on multiple selections.");
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto at = arg_cell_ref(engine, args, "at", *sheet);
    if (!at.ok()) return std::move(at).error();
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    pc.target_sheet = *sheet;
    const RangeRef primary = doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell)
                                                           : doc->selection.ranges.back();
    pc.at = at->value_or(primary.start);

    const RangeRef block = clip.range;
    const std::uint64_t block_h = block.row_count();
    const std::uint64_t block_w = block.col_count();
    const std::uint64_t pasted_h = pc.transpose ? block_w : block_h;
    const std::uint64_t pasted_w = pc.transpose ? block_h : block_w;
    std::uint64_t copies_down = 1;
    std::uint64_t copies_across = 1;
    if (!at->has_value() && primary.row_count() % pasted_h == 0 && primary.col_count() % pasted_w == 0 &&
        !(primary.row_count() == 1 && primary.col_count() == 1) && !primary.is_whole_columns() &&
        !primary.is_whole_rows() && primary.row_count() * primary.col_count() <= kMaxTiledCells) {
        copies_down = primary.row_count() / pasted_h;
        copies_across = primary.col_count() / pasted_w;
    }
    pc.block = block;
    pc.pasted_h = pasted_h;
    pc.pasted_w = pasted_w;
    pc.copies_down = copies_down;
    pc.copies_across = copies_across;
    pc.same_document = clip.source_doc == doc->doc_id;
    pc.move = clip.cut && pc.same_document && pc.what == PasteWhat::All;
    if (clip.sheet >= clip.workbook->sheet_count()) return CmdError::msg("The copied sheet no longer exists.");
    const Workbook& source_book = *clip.workbook;
    const Sheet& source_sheet = source_book.sheet(clip.sheet);
    pc.source_sheet_name = source_sheet.name;

    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        // A move takes the cells out first; they, not the clipboard's copy,
        // are what lands.
        std::map<CellRef, Cell> taken;
        std::map<CellRef, std::shared_ptr<const CellPicture>> taken_pictures;
        if (pc.move) {
            auto from = sheet_by_index_or_err(ctx.workbook, clip.sheet);
            if (!from.ok()) return std::move(from).error();
            for (const auto& [pos, picture] : (*from)->cell_pictures) {
                if (block.contains(pos)) taken_pictures[pos] = picture;
            }
            for (PlacedCell& placed : take_range_with_pictures(**from, block)) {
                ctx.changed_cells.push_back(ChangedCell{clip.sheet, placed.row, placed.col});
                taken[CellRef{placed.row, placed.col}] = std::move(placed.cell);
            }
            // What the cells carry goes with them (the paste below writes it
            // at their new place from the clipboard's copy): their rules,
            // conditional formats, notes, links and the merges inside the
            // block leave the source.
            clear_validation_in_ranges((*from)->validations, std::span<const RangeRef>(&block, 1));
            clear_cond_formats_in_ranges((*from)->cond_formats, std::span<const RangeRef>(&block, 1));
            std::erase_if((*from)->comments, [&](const auto& note) { return block.contains(note.first); });
            std::erase_if((*from)->hyperlinks, [&](const auto& link) { return block.contains(link.first); });
            std::erase_if((*from)->merges, [&](const RangeRef& m) { return RangeRef::contains_range(block, m); });
        }
        auto source_cell = [&](CellRef pos) {
            SourceCell s;
            const Cell* cell = nullptr;
            if (pc.move) {
                auto it = taken.find(pos);
                if (it != taken.end()) cell = &it->second;
                auto pic = taken_pictures.find(pos);
                if (pic != taken_pictures.end()) s.picture = pic->second;
            } else {
                cell = source_sheet.cells.get(pos.row, pos.col);
                auto pic = source_sheet.cell_pictures.find(pos);
                if (pic != source_sheet.cell_pictures.end()) s.picture = pic->second;
            }
            if (cell != nullptr) {
                s.value = cell->value;
                s.formula = cell->formula;
                s.style = cell->style;
                s.stored = true;
            }
            return s;
        };
        std::map<std::uint32_t, std::uint32_t> style_map;
        auto remap_style = [&](std::uint32_t id) {
            return paste_style_remap(pc, style_map, source_book, ctx.workbook, id);
        };
        auto target_or_err = sheet_by_index_or_err(ctx.workbook, pc.target_sheet);
        if (!target_or_err.ok()) return std::move(target_or_err).error();
        const bool copies_cells = pc.what == PasteWhat::All || pc.what == PasteWhat::AllExceptBorders ||
                                  pc.what == PasteWhat::Formulas || pc.what == PasteWhat::FormulasAndNumberFormats;
        const bool copies_values = pc.what == PasteWhat::Values || pc.what == PasteWhat::ValuesAndNumberFormats;
        const bool operates = pc.operation != Operation::None &&
                              (pc.what == PasteWhat::All || pc.what == PasteWhat::Formulas ||
                               pc.what == PasteWhat::Values || pc.what == PasteWhat::ValuesAndNumberFormats);
        const bool copies_validation = !pc.link && (pc.what == PasteWhat::All || pc.what == PasteWhat::Validation ||
                                                    pc.what == PasteWhat::AllExceptBorders);
        const bool copies_cond_formats = !pc.link && (pc.what == PasteWhat::All || pc.what == PasteWhat::Formats ||
                                                      pc.what == PasteWhat::AllExceptBorders);
        const bool copies_links = !pc.link && (pc.what == PasteWhat::All || pc.what == PasteWhat::AllExceptBorders);
        // A blank source cell is left out with `skipBlanks`: what the
        // target holds there stays, its rules and links too.
        auto skipped = [&](CellRef from) {
            if (!pc.skip_blanks || source_sheet.cell_pictures.contains(from)) return false;
            const Cell* cell = source_sheet.cells.get(from.row, from.col);
            return cell_value_at(source_sheet, from.row, from.col).is_empty() && !(cell != nullptr && cell->formula);
        };
        // The cells written when blanks are skipped, else the whole copies.
        std::vector<RangeRef> written;
        const bool lists_written = pc.skip_blanks && (copies_validation || copies_cond_formats);

        auto visited = visited_block_cells(pc, source_sheet, **target_or_err);
        if (visited && pc.move) {
            // A move lands what it took from the live cells.
            for (const auto& [pos, cell] : taken) visited->emplace_back(pos.row - block.start.row, pos.col - block.start.col);
            for (const auto& [pos, picture] : taken_pictures)
                visited->emplace_back(pos.row - block.start.row, pos.col - block.start.col);
            std::sort(visited->begin(), visited->end());
            visited->erase(std::unique(visited->begin(), visited->end()), visited->end());
        }
        const std::uint64_t visits = visited ? visited->size() : block_h * block_w;
        if (!visited && visits > kMaxTiledCells)
            return CmdError::msg("This paste is too large: it would write more than 4,000,000 cells one by one.");
        for (std::uint64_t copy_row = 0; copy_row < copies_down; ++copy_row) {
            for (std::uint64_t copy_col = 0; copy_col < copies_across; ++copy_col) {
                for (std::uint64_t k = 0; k < visits; ++k) {
                    // Every 1,024th cell is a budget point: a program asked
                    // to stop pastes no further, and none of it is committed.
                    if (k % kCellsPerStopPoint == 0 && stop_at_budget_point(BudgetPoint::Paste)) return edit_stopped();
                    const auto [d, e] = visited ? (*visited)[k] : std::pair{k / block_w, k % block_w};
                    const CellRef from{static_cast<std::uint32_t>(block.start.row + d),
                                       static_cast<std::uint32_t>(block.start.col + e)};
                    const std::optional<CellRef> landed = landing_cell(pc, copy_row, copy_col, from);
                    if (!landed || skipped(from)) continue;
                    const CellRef to = *landed;
                    if (lists_written) written.push_back(RangeRef::cell(to));
                    const SourceCell src = source_cell(from);
                    Sheet& target = **sheet_by_index_or_err(ctx.workbook, pc.target_sheet);
                    const Cell* present = target.cells.get(to.row, to.col);
                    const Cell before = present != nullptr ? *present : Cell{};
                    std::shared_ptr<const CellPicture> before_picture;
                    if (auto pic = target.cell_pictures.find(to); pic != target.cell_pictures.end())
                        before_picture = pic->second;
                    Cell made = before;
                    std::shared_ptr<const CellPicture> made_picture = before_picture;
                    bool takes_source_style = false;

                    if (pc.link) {
                        std::string text = cell_ref_to_a1(from);
                        if (!(clip.sheet == pc.target_sheet && pc.same_document))
                            text = quote_sheet_name(pc.source_sheet_name) + "!" + text;
                        made.formula = make_formula(parse_formula_input(text));
                        made.value = Value();
                        made_picture.reset();
                    } else if (copies_cells) {
                        std::optional<Formula> formula = pasted_cell_formula(pc, clip.sheet, from, to, src);
                        made.formula = formula ? make_formula(std::move(*formula)) : nullptr;
                        made.value = made.formula ? Value() : src.value;
                        made_picture = src.picture;
                        if (pc.what == PasteWhat::All || pc.what == PasteWhat::AllExceptBorders) {
                            made.style = remap_style(src.style);
                            takes_source_style = true;
                            if (pc.what == PasteWhat::AllExceptBorders) {
                                const Borders kept = ctx.workbook.styles.get(before.style).borders;
                                made.style = derive_style_paste(ctx.workbook.styles, made.style, kept);
                            }
                        } else if (pc.what == PasteWhat::FormulasAndNumberFormats) {
                            made.style = derive_style_number_format_handed(ctx.workbook.styles, made.style,
                                                                          SharedText(source_book.styles.get(src.style).num_fmt));
                        }
                    } else if (copies_values) {
                        made.formula.reset();
                        made.value = cell_value_at(source_sheet, from.row, from.col);
                        made_picture = src.picture;
                        if (pc.what == PasteWhat::ValuesAndNumberFormats) {
                            made.style = derive_style_number_format_handed(ctx.workbook.styles, made.style,
                                                                          SharedText(source_book.styles.get(src.style).num_fmt));
                        }
                    } else if (pc.what == PasteWhat::Formats) {
                        made.style = remap_style(src.style);
                        takes_source_style = true;
                    }
                    if (operates && !made.formula && !pc.link) {
                        combine_with_target(pc.operation, before, before_picture, made, made_picture,
                                            ctx.workbook.date_system);
                    }
                    Sheet& writable = **sheet_by_index_or_err(ctx.workbook, pc.target_sheet);
                    if (copies_links) {
                        if (auto link = source_sheet.hyperlinks.find(from); link != source_sheet.hyperlinks.end())
                            writable.hyperlinks[to] = link->second;
                        else
                            writable.hyperlinks.erase(to);
                    }
                    const bool writes_comment = !pc.link && (pc.what == PasteWhat::All || pc.what == PasteWhat::Comments);
                    if (writes_comment) {
                        if (auto c = source_sheet.comments.find(from); c != source_sheet.comments.end())
                            writable.comments[to] = c->second;
                    }
                    if (pc.what == PasteWhat::ColumnWidths && !pc.link) {
                        if (auto line = source_sheet.cols.find(from.col); line != source_sheet.cols.end())
                            writable.cols[to.col] = line->second;
                    }
                    const bool leaves_cell =
                        !pc.link && (pc.what == PasteWhat::Comments || pc.what == PasteWhat::ColumnWidths);
                    if (!leaves_cell) {
                        // A plain source cell lands plain, not in the
                        // look of the target's formatted row or column.
                        if (takes_source_style) keep_plain_in_styled_line(writable, to.row, to.col, made);
                        set_cell_at(writable, to.row, to.col, std::move(made));
                        if (made_picture) writable.cell_pictures[to] = made_picture;
                    }
                    ctx.changed_cells.push_back(ChangedCell{pc.target_sheet, to.row, to.col});
                }
            }
        }
        // The rules over the pasted cells are the source's: the target's go
        // from those cells, the source's pieces land there.
        const bool same_sheet = pc.same_document && clip.sheet == pc.target_sheet;
        const bool keep_places = pc.move && same_sheet;
        // The copies side by side are one rectangle. Skipped blanks scattered
        // over the block would cut the target's rules into as many pieces
        // (and the cutting grows with their square): past a bound the
        // whole pasted area is replaced, those blanks too.
        std::vector<RangeRef> replaced = pasted_areas(pc);
        if (lists_written) {
            std::vector<RangeRef> cells = joined_ranges(std::move(written));
            if (cells.size() <= kMaxReplacedRuleRanges) replaced = std::move(cells);
        }
        std::size_t first_new_validation = 0;
        std::size_t first_new_format = 0;
        if (copies_validation || copies_cond_formats) {
            Sheet& writable = **sheet_by_index_or_err(ctx.workbook, pc.target_sheet);
            if (copies_validation) {
                clear_validation_in_ranges(writable.validations, replaced);
                first_new_validation = writable.validations.size();
                for (Validation& v : landed_rules(source_sheet.validations, pc, keep_places, skipped))
                    writable.validations.push_back(std::move(v));
            }
            if (copies_cond_formats) {
                clear_cond_formats_in_ranges(writable.cond_formats, replaced);
                first_new_format = writable.cond_formats.size();
                for (CondFormat& f : landed_rules(source_sheet.cond_formats, pc, keep_places, skipped))
                    writable.cond_formats.push_back(std::move(f));
            }
        }
        if ((pc.what == PasteWhat::All || pc.what == PasteWhat::Formats) && !pc.transpose && !pc.link) {
            Sheet& writable = **sheet_by_index_or_err(ctx.workbook, pc.target_sheet);
            const std::int64_t dr = std::int64_t{pc.at.row} - block.start.row;
            const std::int64_t dc = std::int64_t{pc.at.col} - block.start.col;
            for (const RangeRef& m : source_sheet.merges) {
                if (!RangeRef::contains_range(block, m)) continue;
                const std::int64_t r1 = m.start.row + dr, c1 = m.start.col + dc;
                const std::int64_t r2 = m.end.row + dr, c2 = m.end.col + dc;
                if (r1 < 0 || c1 < 0 || r2 > kLastRow || c2 > kLastCol) continue;
                const RangeRef shifted{{static_cast<std::uint32_t>(r1), static_cast<std::uint32_t>(c1)},
                                       {static_cast<std::uint32_t>(r2), static_cast<std::uint32_t>(c2)}};
                std::erase_if(writable.merges,
                              [&](const RangeRef& other) { return range_intersection(other, shifted).has_value(); });
                writable.merges.push_back(shifted);
            }
        }
        if (pc.move) {
            const CellRef dest = pc.at;
            if (clip.sheet == pc.target_sheet) {
                rewrite_workbook_references(ctx.workbook, pc.source_sheet_name, MoveRange{block, dest});
            } else {
                rewrite_workbook_references(ctx.workbook, pc.source_sheet_name,
                                            MoveRangeToSheet{ctx.workbook.sheet(pc.target_sheet).name, block, dest});
            }
            ctx.full_recalc = true;
        }
        // Landed rules that read the same as one already there are that
        // rule over more cells (after a move's rewrite, which may change
        // what they read). Formats join the rules of their own sheet only;
        // on another sheet they come first, in the order they had.
        if (copies_validation || copies_cond_formats) {
            Sheet& writable = **sheet_by_index_or_err(ctx.workbook, pc.target_sheet);
            if (copies_validation) join_placed_rules(writable.validations, first_new_validation, true);
            if (copies_cond_formats) join_landed_formats(writable.cond_formats, first_new_format, same_sheet);
        }
        const std::uint64_t last_row = pc.at.row + pasted_h * copies_down - 1;
        const std::uint64_t last_col = pc.at.col + pasted_w * copies_across - 1;
        const RangeRef pasted{pc.at, {static_cast<std::uint32_t>(std::min<std::uint64_t>(last_row, kLastRow)),
                                      static_cast<std::uint32_t>(std::min<std::uint64_t>(last_col, kLastCol))}};
        ctx.selection = Selection{{pasted}, pc.at, pc.at};
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    if (pc.move) engine.clipboard.reset();
    std::string text;
    for (const RangeRef& r : engine.active_document()->selection.ranges) text += (text.empty() ? "" : ",") + range_ref_to_a1(r);
    return kg::Json{{"pasted", text}};
}

}  // namespace kg::sheet
