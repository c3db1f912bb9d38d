// edit.paste: the engine's own copy (handed to paste special with "all"), or
// outside text from the system clipboard entered cell by cell as if typed,
// with the numbers its HTML flavour recorded.
#include <algorithm>
#include <cmath>

#include "base/stop_request.h"
#include "components/engine/cmd/support/cells/cell_content.h"
#include "components/engine/cmd/edit/edit_commands.h"
#include "components/model/display/clipboard_html.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/sheet_access.h"
#include "components/model/workbook/style_derivations.h"

namespace kg::sheet {
namespace {

// Chooses between the engine's own copy and outside text, and enters the latter itself.
// cmd_edit_paste compares the given text with the engine clipboard's, both trimmed here because
// trailing line ends may differ for the same copy, and hands a match to cmd_edit_paste_special.
// Any other text is split into rows of fields, over-long fields are cut, and one transaction
// writes them, pairing each field with the HTML cell at the same row and column. What was left out
// or cut is told only once that transaction has succeeded.
std::string_view without_trailing_line_ends(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
    return text;
}

// Tab-separated rows; a field that starts with a double quote is quoted
// (tabs and line breaks inside, doubled quotes for one).
std::vector<std::vector<std::string>> split_clipboard_text(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    bool field_started = false;  // a character of the field has been read
    auto end_field = [&] {
        row.push_back(std::move(field));
        // A moved-from string has no guaranteed content, so it is cleared before the next field is
        // gathered; the same holds for the row below.
        field.clear();
        field_started = false;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c != '"') {
                field += c;
            } else if (i + 1 < text.size() && text[i + 1] == '"') {
                // The second quote of the pair is stepped over, so "a""b" in quotes reads as a"b.
                field += '"';
                ++i;
            } else {
                // Text after the closing quote still belongs to the same field, up to the next tab
                // or line feed: "ab"c reads as abc.
                quoted = false;  // the next character is read outside quotes
            }
            continue;
        }
        if (c == '\t') {
            // Two tabs in a row give an empty field between them, which keeps later fields in
            // their columns.
            end_field();
        } else if (c == '\n') {
            end_field();
            rows.push_back(std::move(row));
            row.clear();
        } else if (c == '\r') {
            // Only a line feed ends a row, so a CRLF pair makes one break. Inside quotes the
            // carriage return is kept as part of the field.
            continue;
        } else if (c == '"' && !field_started && field.empty()) {
            // A quote opens a quoted field only as its first character; in 5"2 it is an ordinary
            // character.
            quoted = true;
            field_started = true;
        } else {
            field += c;
            field_started = true;
        }
    }
    // Keeps a last line that has no line feed, while a text ending in one gains no extra row. A
    // line ending in a tab still gets its empty last field, since the row already holds something.
    if (!field.empty() || !row.empty()) {
        end_field();
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

CmdResult cmd_edit_paste(Engine& engine, kg::Json args) {
    const std::optional<std::string_view> text = arg_str(args, "text");
    // With a text given, the engine's copy is used only if the texts match, so something copied
    // elsewhere since then is not mistaken for it. Without a text, having a clipboard is enough.
    const bool internal = text ? engine.clipboard.has_value() && without_trailing_line_ends(engine.clipboard->text) ==
                                                                     without_trailing_line_ends(*text)
                               : engine.clipboard.has_value();
    // Past this check and the internal branch, `text` is known to be present, which the code below
    // relies on when it dereferences it.
    if (!text && !engine.clipboard) return CmdError::msg("Nothing to paste.");
    if (internal) {
        kg::Json forwarded{{"what", "all"}, {"at", nullptr}};
        if (args.is_object() && args.contains("at")) forwarded["at"] = args["at"];
        // The sheet asked for, as outside text is pasted on it below.
        if (args.is_object() && args.contains("sheet")) forwarded["sheet"] = args["sheet"];
        return cmd_edit_paste_special(engine, std::move(forwarded));
    }

    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto at = arg_cell_ref(engine, args, "at", *sheet);
    if (!at.ok()) return std::move(at).error();
    const OpenWorkbook* doc = engine.active_document();
    const RangeRef primary = doc->selection.ranges.empty() ? RangeRef::cell(doc->selection.active_cell)
                                                           : doc->selection.ranges.back();
    // An explicit `at` wins over the start of the primary range.
    const CellRef top_left = at->value_or(primary.start);
    std::vector<std::vector<std::string>> rows = split_clipboard_text(*text);
    // The widest row sets the width. Rows may differ in length, and a shorter one leaves the cells
    // to its right untouched.
    std::size_t cols = 0;
    for (const auto& row : rows) cols = std::max(cols, row.size());
    // What reaches past the sheet's edge is left out, and a text longer than
    // a cell holds is cut: both are said, never pasted as if whole.
    const std::size_t room_rows = kLastRow - std::min<std::size_t>(top_left.row, kLastRow) + 1;
    // The inner minimum keeps the unsigned subtraction from wrapping for a start beyond the edge.
    const std::size_t room_cols = kLastCol - std::min<std::size_t>(top_left.col, kLastCol) + 1;
    // From the sheet's last row the room is 1, so three pasted rows leave out 2.
    const std::size_t rows_left_out = rows.size() > room_rows ? rows.size() - room_rows : 0;
    const std::size_t cols_left_out = cols > room_cols ? cols - room_cols : 0;
    std::size_t cut_cells = 0;
    for (auto& row : rows)
        for (std::string& field : row)
            if (cut_cell_text(field)) ++cut_cells;
    // Stays empty without an `html` argument; every field is then entered from its text alone.
    PastedHtmlTable html;
    if (auto h = arg_str(args, "html")) html = parse_html_clipboard_table(*h);
    const std::uint32_t s = *sheet;

    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Each row is a budget point: a program asked to stop pastes no
            // further, and the transaction commits none of it.
            if (stop_at_budget_point(BudgetPoint::Paste)) return edit_stopped();
            for (std::size_t j = 0; j < rows[i].size(); ++j) {
                const std::uint64_t r = top_left.row + i;
                const std::uint64_t c = top_left.col + j;
                // Skips the same rows and columns that were counted as left out above.
                if (r > kLastRow || c > kLastCol) continue;
                const auto row = static_cast<std::uint32_t>(r);
                const auto col = static_cast<std::uint32_t>(c);
                const std::string& field = rows[i][j];
                // Three outcomes: a cell to write, nothing, which empties the target cell further
                // down, or input that is refused, which is kept as plain text so that the paste
                // goes on.
                std::optional<Cell> content;
                if (auto made = cell_content_from_input(field, s, row, col, ctx); made.ok()) {
                    content = std::move(*made);
                } else {
                    content = Cell{};
                    content->value = Value::text(field);
                }
                // The HTML table may have fewer rows or shorter ones than the text, so both
                // indexes are checked before the lookup.
                const ClipboardHtmlCell* html_cell =
                    i < html.size() && j < html[i].size() ? &html[i][j] : nullptr;
                // The recorded number counts only where the field was read as text; a number or
                // formula read from the field itself stands.
                if (content && html_cell != nullptr && html_cell->number && content->value.is_text() &&
                    !content->formula) {
                    const std::string& format = ctx.workbook.styles.get(content->style).number_format();
                    // A cell formatted as text keeps its text. The two texts must also agree, or
                    // the number could belong to a different cell than the field.
                    if (format != "@" && html_cell_text(html_cell->text) == html_cell_text(field)) {
                        const double x = *html_cell->number;
                        content->value = std::isfinite(x) ? Value::number(x) : Value::error(CellError::Num);
                        // Only a cell still in General takes a format derived from the displayed
                        // text; a cell with a format of its own keeps it.
                        if (format == "General") {
                            if (auto code = number_format_from_display_text(field, x, ctx.workbook.date_system))
                                content->style = derive_style_pasted_format(ctx.workbook.styles, content->style, *code);
                        }
                    }
                }
                auto writable = sheet_by_index_or_err(ctx.workbook, s);
                if (!writable.ok()) return std::move(writable).error();
                if (content) set_cell_at(**writable, row, col, std::move(*content));
                else remove_cell_and_picture(**writable, row, col);
                // Emptied cells are reported as well as written ones.
                ctx.changed_cells.push_back(ChangedCell{s, row, col});
            }
        }
        // An empty text gives no rows, so the selection is left alone and the subtractions of 1
        // below cannot wrap.
        if (!rows.empty() && cols > 0) {
            // The selection spans the widest row: rows of 2 and 5 fields pasted at B2 select
            // B2:F3, cut at the sheet's edge.
            const RangeRef area{top_left, {static_cast<std::uint32_t>(std::min<std::uint64_t>(top_left.row + rows.size() - 1, kLastRow)),
                                           static_cast<std::uint32_t>(std::min<std::uint64_t>(top_left.col + cols - 1, kLastCol))}};
            ctx.selection = Selection{{area}, top_left, top_left};
        }
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    // Counts what fits on the sheet: ten rows with room for eight answer 8 here and 2 under
    // `leftOut`.
    kg::Json answer{{"rows", rows.size() - rows_left_out}, {"cols", cols - cols_left_out}};
    std::string told;
    if (rows_left_out > 0 || cols_left_out > 0) {
        answer["leftOut"] = kg::Json{{"rows", rows_left_out}, {"cols", cols_left_out}};
        told = "The pasted data reaches past the edge of the sheet: ";
        if (rows_left_out > 0) told += std::to_string(rows_left_out) + (rows_left_out == 1 ? " row" : " rows");
        if (rows_left_out > 0 && cols_left_out > 0) told += " and ";
        if (cols_left_out > 0) told += std::to_string(cols_left_out) + (cols_left_out == 1 ? " column" : " columns");
        told += " were not pasted.";
    }
    if (cut_cells > 0) {
        answer["cutCells"] = cut_cells;
        // A blank line parts this message from the one about the edge when both apply.
        told += (told.empty() ? "" : "\n\n") + cut_cells_message(cut_cells);
    }
    // The paste has already been committed here; the message only informs, and none is queued when
    // everything was pasted whole.
    if (!told.empty()) {
        UiRequest request;
        request.kind = UiRequest::Kind::Message;
        request.text = std::move(told);
        engine.ui_requests.push_back(std::move(request));
    }
    return answer;
}

}  // namespace kg::sheet
