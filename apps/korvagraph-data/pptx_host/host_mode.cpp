#include "apps/korvagraph-data/pptx_host/host_mode.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <thread>
#include <variant>

#include "apps/korvagraph-data/control/control_start.h"
#include "apps/korvagraph-data/graphics/graphics_backend.h"
#include "apps/korvagraph-data/host/host_callbacks.h"
#include "apps/korvagraph-data/host/window_identity.h"
#include "apps/korvagraph-data/log/app_logger.h"
#include "apps/korvagraph-data/pptx_host/cond_format_link.h"
#include "apps/korvagraph-data/pptx_host/host_window.h"
#include "base/log.h"
#include "components/engine/cmd/assembly/all_commands.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/sheet_access.h"
#include "components/sheet-link/sheet_cells.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/editing/cell_editing.h"
#include "components/ui-desktop/window/spreadsheet_frame.h"
#include "platform/clock/clock.h"
#include "platform/file_dialog/file_dialog.h"
#include "platform/pipe/pipe.h"
#include "platform/window/desktop.h"
#include "platform/thread/thread.h"
#include "toolkit/sdl/sdl_window.h"

namespace kg::data::pptx {

namespace {

using sheet::ui::Notice;

double elapsed_ms(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

void set_notice(HostApp& app, std::string text, bool failure,
                std::optional<std::pair<std::string, std::string>> action = std::nullopt) {
    app.ui.notice = Notice{std::move(text), std::move(action), failure};
}

// The error values typed as such (no formula's) of the first sheet inside
// the box of `rows` x `columns` from A1, row by row.
std::vector<link::SheetErrorCell> first_sheet_typed_errors(const sheet::Engine& engine, std::uint32_t rows,
                                                            std::uint32_t columns) {
    std::vector<link::SheetErrorCell> out;
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return out;
    const sheet::Sheet& first = doc->workbook->sheet(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c)
            if (const sheet::Cell* cell = first.cells.get(r, c); cell && !cell->formula && cell->value.is_error())
                out.push_back({r, c, std::string(sheet::cell_error_text(cell->value.as_error()))});
    return out;
}

// The formula cells of the first sheet, row by row, as the payload carries them.
std::vector<link::SheetFormulaCell> first_sheet_formulas(const sheet::Engine& engine) {
    std::vector<link::SheetFormulaCell> out;
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return out;
    const sheet::Sheet& first = doc->workbook->sheet(0);
    const auto used = sheet::sheet_used_range(first);
    if (!used) return out;
    for (std::uint32_t r = 0; r <= used->end.row; ++r)
        for (std::uint32_t c = 0; c <= used->end.col; ++c)
            if (const sheet::Cell* cell = first.cells.get(r, c); cell && cell->formula)
                out.push_back({r, c, "=" + cell->formula->text(), cell_grid_value(cell->value)});
    return out;
}

// The add-in answers a change only when it could not write it. Each change
// carries the sheet's whole data, so the failure of one older than the
// last sent is past: the later one either reaches the chart or fails in
// its turn. A failure numbered 0 answers no change (a request of the
// sheet's own, such as Open in Excel, or the chart gone from the
// presentations): it is never past. A failure shown stays until the next
// change goes out.
void show_change_failure(HostApp& app, const ChangeFailure& failure) {
    if (failure.seq != 0 && failure.seq < app.seq) {
        log_info(kHostLogTarget, "pptx host: change " + std::to_string(failure.seq) + " failed (" + failure.message +
                                     "); change " + std::to_string(app.seq) + " has been sent since");
        return;
    }
    set_notice(app, "This change did not reach the chart: " + failure.message, true);
    app.change_failure = app.ui.notice;
}

}  // namespace

namespace {

// Calls `each(row, column, style)` for the cells of the first sheet inside
// the box of `rows` x `columns` from A1, row by row.
template <class Each>
void for_each_cell_style(const sheet::Engine& engine, std::uint32_t rows, std::uint32_t columns, Each&& each) {
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return;
    const sheet::Workbook& book = *doc->workbook;
    const sheet::Sheet& first = book.sheet(0);
    for (std::uint32_t r = 0; r < rows; ++r)
        for (std::uint32_t c = 0; c < columns; ++c) each(r, c, book.styles.get(sheet::effective_style_id(first, r, c)));
}

}  // namespace

std::vector<link::SheetFill> collect_sheet_fills(const sheet::Engine& engine, std::uint32_t rows, std::uint32_t columns) {
    std::vector<link::SheetFill> out;
    for_each_cell_style(engine, rows, columns, [&](std::uint32_t r, std::uint32_t c, const sheet::Style& style) {
        const sheet::Fill& fill = style.fill;
        // Only colours of the user's own: a theme or automatic colour is not sent.
        if (fill.pattern != sheet::FillPattern::Solid || fill.fg.kind != sheet::Color::Kind::Rgb) return;
        out.push_back({r, c, std::uint8_t(fill.fg.rgb >> 16), std::uint8_t(fill.fg.rgb >> 8), std::uint8_t(fill.fg.rgb)});
    });
    return out;
}

void apply_sheet_fills(sheet::Workbook& workbook, const std::vector<link::SheetFill>& fills) {
    if (workbook.sheet_count() == 0) return;
    sheet::Sheet* first = workbook.sheet_mut(0);
    for (const link::SheetFill& f : fills) {
        sheet::Style style = workbook.styles.get(sheet::effective_style_id(*first, f.row, f.column));
        style.fill.pattern = sheet::FillPattern::Solid;
        style.fill.fg = sheet::Color::from_rgb((std::uint32_t(f.red) << 16) | (std::uint32_t(f.green) << 8) | f.blue);
        style.fill.bg = sheet::Color::automatic();
        sheet::set_cell_style_at(*first, f.row, f.column, workbook.styles.intern(style));
    }
}

std::vector<link::SheetNumberFormat> collect_sheet_number_formats(const sheet::Engine& engine, std::uint32_t rows,
                                                                 std::uint32_t columns) {
    std::vector<link::SheetNumberFormat> out;
    for_each_cell_style(engine, rows, columns, [&](std::uint32_t r, std::uint32_t c, const sheet::Style& style) {
        const std::string& code = style.number_format();
        if (code == "General" || code.empty() || code.size() > link::kMaxNumberFormatCode) return;
        out.push_back({r, c, code});
    });
    return out;
}

void apply_sheet_number_formats(sheet::Workbook& workbook, const std::vector<link::SheetNumberFormat>& formats) {
    if (workbook.sheet_count() == 0) return;
    sheet::Sheet* first = workbook.sheet_mut(0);
    for (const link::SheetNumberFormat& f : formats)
        sheet::set_cell_style_at(*first, f.row, f.column,
                                 workbook.styles.with_number_format(sheet::effective_style_id(*first, f.row, f.column), f.code));
}

void apply_sheet_cond_formats(sheet::Workbook& workbook, const Json& rules) {
    if (workbook.sheet_count() == 0 || !rules.is_array()) return;
    sheet::Sheet* first = workbook.sheet_mut(0);
    for (const Json& rule : rules)
        if (auto format = cond_format_from_link_json(rule)) first->cond_formats.push_back(std::move(*format));
}

Json collect_sheet_cond_formats(const sheet::Engine& engine, std::uint32_t rows, std::uint32_t columns) {
    Json out = Json::array();
    const sheet::OpenWorkbook* doc = engine.active_document();
    if (!doc || !doc->workbook || doc->workbook->sheet_count() == 0) return out;
    for (const sheet::CondFormat& format : doc->workbook->sheet(0).cond_formats) {
        const bool inside = !format.ranges.empty() &&
                            std::all_of(format.ranges.begin(), format.ranges.end(), [&](const sheet::RangeRef& r) {
                                return r.end.row < rows && r.end.col < columns;
                            });
        if (!inside) continue;
        if (auto json = cond_format_to_link_json(format)) out.push_back(std::move(*json));
    }
    return out;
}

namespace {

// The toolkit window's frame on the desktop in screen pixels, as the add-in
// gives places ([left, top, width, height]).
link::WindowPlace outer_place(toolkit::SdlWindow& w) {
    const double ppp = w.ctx().native_pixels_per_point();
    const auto px = [ppp](double points) {
        return std::int32_t(std::clamp(std::lround(points * ppp), long(INT32_MIN), long(INT32_MAX)));
    };
    const Point at = w.outer_position();
    const Size size = w.outer_size();
    return {px(at.x), px(at.y), px(size.width), px(size.height)};
}

// The document's "sheetCells" "conditionalFormats" list, if it has one.
const Json* carried_cond_formats(const Json& document) {
    if (!document.is_object()) return nullptr;
    const auto cells = document.find("sheetCells");
    if (cells == document.end() || !cells->is_object()) return nullptr;
    const auto rules = cells->find("conditionalFormats");
    return rules != cells->end() && rules->is_array() ? &*rules : nullptr;
}

// A change of the data sheet's own, not the user's (the layout's cell
// styles): a copy of the active workbook with it replaces the workbook, the
// edit count and the undo steps stay, and a saved workbook stays saved.
template <class Change>
void rewrite_active_workbook(sheet::Engine& engine, Change&& change) {
    if (engine.active >= engine.workbooks.size()) return;
    sheet::OpenWorkbook& doc = engine.workbooks[engine.active];
    if (!doc.workbook) return;
    const bool was_saved = doc.workbook == doc.saved;
    auto next = std::make_shared<sheet::Workbook>(*doc.workbook);
    change(*next);
    doc.workbook = std::move(next);
    if (was_saved) doc.saved = doc.workbook;
}

}  // namespace

HostApp::HostApp(sheet::ui::SpreadsheetUi ui_in, std::shared_ptr<HostShared> shared_in,
                 std::shared_ptr<PipeWriter> writer_in)
    : ui(std::move(ui_in)), shared(std::move(shared_in)), writer(std::move(writer_in)) {
    now_ms = [this] { return elapsed_ms(start); };
}

bool document_is_from_excel(const Json& document) {
    if (!document.is_object()) return false;
    const auto origin = document.find("origin");
    if (origin == document.end() || !origin->is_object()) return false;
    const auto type = origin->find("type");
    return type != origin->end() && type->is_string() && type->get<std::string>() == "excel";
}

namespace {
// Whether this frame's input holds what may type into or leave a cell: a
// key pressed, text, a composition or a pointer's button.
bool frame_carries_edit_input(const toolkit::Context& ctx) {
    const auto& events = ctx.input().events();
    return std::any_of(events.begin(), events.end(), [](const toolkit::Event& event) {
        if (const auto* key = std::get_if<toolkit::KeyEvent>(&event)) return key->pressed;
        return std::holds_alternative<toolkit::TextEvent>(event) ||
               std::holds_alternative<toolkit::CompositionEvent>(event) ||
               std::holds_alternative<toolkit::PointerButtonEvent>(event);
    });
}
}  // namespace

// The chart's sheet is left (closed, or another chart's data opened over
// it): a message box or a dialog still open goes with it (left, the box
// would speak over the next chart's grid, or the same chart's opened
// afresh, of an action in this one, "Nothing to paste.", and the dialog,
// confirmed there, would act on cells it was not opened for). A cell
// still being typed is entered first, so that it reaches its own chart.
// One the sheet refuses (its message shown) ends there: it is never
// carried into the next chart's cells.
namespace {
void leave_chart_sheet(HostApp& app) {
    app.ui.message_box.reset();
    app.ui.dialog.reset();
    if (app.ui.cell_edit && !sheet::ui::commit_cell_edit(app.ui, 0, 0)) app.ui.cell_edit.reset();
}
}  // namespace

void load_pending_open(HostApp& app, PendingOpen open) {
    leave_chart_sheet(app);
    guard_chart_sheet_edit(app, true);
    // A text longer than a cell holds is cut before anything compares the
    // sheet with the chart (the user is told; nothing is sent unasked).
    GridRows rows = grid_rows_of_document(open.document);
    std::size_t cut_cells = 0;
    for (auto& row : rows)
        for (link::DataCell& cell : row)
            if (cell.kind == link::DataCell::Kind::Text && sheet::cut_cell_text(cell.text)) ++cut_cells;
    const link::ChartGrid grid = link::sheet_grid_from_document(open.document);
    const link::RestoredFormulas restored = link::read_sheet_formulas(open.document, grid);

    sheet::Workbook workbook = sheet::new_workbook();
    sheet::Sheet* first = workbook.sheet_mut(0);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const link::DataCell& cell = rows[r][c];
            if (cell.kind == link::DataCell::Kind::Number) {
                sheet::set_value_keep_style(*first, std::uint32_t(r), std::uint32_t(c), sheet::Value::number(cell.number));
            } else if (cell.kind == link::DataCell::Kind::Text) {
                sheet::set_value_keep_style(*first, std::uint32_t(r), std::uint32_t(c), sheet::Value::text(cell.text));
            }
        }
    for (const link::SheetFormulaCell& f : restored.formulas)
        sheet::set_cell_at(*first, f.row, f.column, sheet::cell_from_formula(sheet::parse_formula_input(f.formula)));
    for (const link::SheetErrorCell& e : link::read_sheet_errors(open.document, grid))
        if (const auto error = sheet::parse_error_literal(e.error))
            sheet::set_value_keep_style(*first, e.row, e.column, sheet::Value::error(*error));
    const auto [used_rows, used_columns] = grid_used_extent(rows);
    link::RestoredStyles styles = link::read_sheet_styles(open.document, used_rows, used_columns);
    apply_sheet_fills(workbook, styles.fills);
    apply_sheet_number_formats(workbook, styles.number_formats);
    // Every carried format that reads, whatever its ranges: one reaching
    // past the grid shows too, and is not sent back.
    if (const Json* carried = carried_cond_formats(open.document)) apply_sheet_cond_formats(workbook, *carried);

    std::string chart_type;
    if (open.document.is_object())
        if (auto t = open.document.find("chartType"); t != open.document.end() && t->is_string())
            chart_type = t->get<std::string>();
    bool transposed = true;
    if (normalize_chart_type(chart_type) != "scatter" && open.document.is_object())
        if (auto t = open.document.find("isDataTransposed"); t != open.document.end() && t->is_boolean())
            transposed = t->get<bool>();
    ChartSheetLayout layout(chart_type, transposed, rows);
    layout.style_all(workbook, rows);

    sheet::Engine& engine = app.ui.engine;
    engine.push_workbook(sheet::OpenWorkbook(std::move(workbook), std::nullopt,
                                             open.title.empty() ? std::string("Chart data") : open.title));
    while (engine.workbooks.size() > 1) engine.close_workbook(engine.workbooks.size() - 2);
    engine.active = 0;

    const GridRows loaded = first_sheet_grid(engine);
    const bool differs = restored.stale > 0 ||
                         series_data_of_rows(open.document, loaded) != series_data_of_rows(open.document, rows);
    sheet::ui::process_pending_ui_requests(app.ui);
    app.ui.notice.reset();
    app.change_failure.reset();
    if (restored.stale > 0)
        set_notice(app, std::to_string(restored.stale) +
                            " formula(s) were removed because the chart's data was changed elsewhere; the values were kept.",
                   false);
    if (document_is_from_excel(open.document))
        set_notice(app, kExcelNotice, false, std::pair<std::string, std::string>("Open in Excel", "host:openSource"));
    if (cut_cells > 0) set_notice(app, sheet::cut_cells_message(cut_cells), true);

    app.shared->cells_mirror.put(grid_rows_json(loaded));
    app.shared->chart_ref.put(open.chart_ref);
    app.last_push_ms.reset();
    app.dirty = false;
    app.last_pushed = differs ? WorkbookVersion{0, 0} : workbook_version(engine);

    layout.remember_fixed(loaded);
    app.open_chart.emplace(OpenChart{open.chart_ref, std::move(open.document), std::move(layout)});
    // The grid's marks of the chart's layout, from the open chart's layout
    // and the cell's text-in-a-value-cell state as last seen.
    app.ui.cell_decoration = [&app](std::uint32_t row, std::uint32_t column) {
        if (!app.open_chart) return sheet::ui::CellDecoration{};
        return app.open_chart->layout.decoration_at(row, column, app.open_chart->layout.holds_warning(row, column));
    };
    app.seq = 0;
    app.last_guarded = workbook_version(engine);
    app.transposed_to_send.reset();
    const bool transposable = normalize_chart_type(chart_type) != "scatter";
    app.ui.data_sheet_transposed = transposable ? std::optional<bool>(transposed) : std::nullopt;
    app.ui.transpose_requested = false;
    // The frame sends the caption when it differs from the one last sent.
    app.ui.host_window_title = open.title;
    app.opened_report.emplace(open.chart_ref, open.arrived);
}

std::optional<double> guard_chart_sheet_edit(HostApp& app, bool flush) {
    if (!app.open_chart) return std::nullopt;
    OpenChart& chart = *app.open_chart;
    sheet::Engine& engine = app.ui.engine;
    // The layout: a change to a fixed cell is undone at once.
    if (workbook_version(engine) != app.last_guarded) {
        const GridRows edited = first_sheet_grid(engine);
        if (chart.layout.layout_cells_changed(edited)) {
            sheet::ui::run_ui_command(app.ui, "edit.undo", Json::object());
            set_notice(app, kLayoutNotice, false);
        } else if (auto restyles = chart.layout.take_restyles(edited); !restyles.empty()) {
            rewrite_active_workbook(engine, [&](sheet::Workbook& workbook) {
                for (const auto& [at, paint] : restyles) apply_paint_style(workbook, at.first, at.second, paint);
            });
        }
        app.last_guarded = workbook_version(engine);
    }
    // The Transpose request: the sheet's rows become the chart's series or
    // the other way round; the next change carries the new orientation.
    if (std::exchange(app.ui.transpose_requested, false) && app.ui.data_sheet_transposed) {
        const bool transposed = !*app.ui.data_sheet_transposed;
        chart.layout.set_transposed(transposed);
        const GridRows grid = first_sheet_grid(engine);
        rewrite_active_workbook(engine, [&](sheet::Workbook& workbook) { chart.layout.style_all(workbook, grid, true); });
        if (chart.document.is_object()) chart.document["isDataTransposed"] = transposed;
        app.transposed_to_send = transposed;
        app.last_pushed = WorkbookVersion{0, 0};
        app.ui.data_sheet_transposed = transposed;
    }
    // The "Open in Excel" action of the Excel notice.
    if (auto request = std::exchange(app.ui.host_request, std::nullopt); request && *request == "openSource")
        app.writer->send(link::OpenSourceMessage{chart.chart_ref});
    // Data that comes from Excel is never pushed.
    if (document_is_from_excel(chart.document)) {
        if (workbook_version(engine) == app.last_pushed) return std::nullopt;
        sheet::ui::run_ui_command(app.ui, "edit.undo", Json::object());
        set_notice(app, kExcelNotice, false, std::pair<std::string, std::string>("Open in Excel", "host:openSource"));
        app.last_pushed = app.last_guarded = workbook_version(engine);
        return std::nullopt;
    }
    if (workbook_version(engine) != app.last_pushed) app.dirty = true;
    if (!app.dirty) return std::nullopt;
    const double now = app.now_ms();
    if (!flush && app.last_push_ms && now - *app.last_push_ms < app.push_interval_ms)
        return app.push_interval_ms - (now - *app.last_push_ms);
    app.dirty = false;
    app.last_push_ms = now;
    app.last_pushed = workbook_version(engine);
    // A cell far outside any chart's grid: the change is not sent (the grid
    // read is cut short of it) and the user is told which cell it is; the
    // next change that goes out takes the notice away.
    if (const auto far = sheet_grid_past_bound(engine)) {
        show_change_failure(app, ChangeFailure{0, "the sheet's cells reach " + *far +
                                                      ", farther than a chart's data can go. Delete the cells "
                                                      "outside the chart's data.",
                                                  chart.chart_ref});
        return std::nullopt;
    }
    ++app.seq;
    if (auto failed = std::exchange(app.change_failure, std::nullopt); failed && app.ui.notice == failed)
        app.ui.notice.reset();
    const GridRows grid = first_sheet_grid(engine);
    Json series = series_data_of_rows(chart.document, labels_as_shown(engine, chart.document, grid));
    const auto [used_rows, used_columns] = grid_used_extent(grid);
    Json sheet_cells = link::build_sheet_cells(first_sheet_formulas(engine),
                                               collect_sheet_fills(engine, used_rows, used_columns),
                                               collect_sheet_cond_formats(engine, used_rows, used_columns),
                                               link::empty_sheet_rows(grid),
                                               collect_sheet_number_formats(engine, used_rows, used_columns),
                                               first_sheet_typed_errors(engine, used_rows, used_columns));
    app.shared->cells_mirror.put(grid_rows_json(grid));
    app.writer->send(link::ChangedMessage{chart.chart_ref, std::int64_t(app.seq), std::move(series),
                                          std::move(sheet_cells), app.transposed_to_send});
    return std::nullopt;
}

std::optional<double> pptx_host_update(HostApp& app, toolkit::Context& ctx, bool close_asked) {
    HostShared& shared = *app.shared;
    // An owned window is hidden while its owner is minimised and shown
    // again with it; that is no close (the chart stays open).
    if (shared.owner_minimized.load()) {
        if (!app.hidden_with_owner && window_is_visible(shared.window)) {
            app.hidden_with_owner = true;
            queue_window_command(shared, toolkit::ViewportCommand::show(false));
        }
    } else if (std::exchange(app.hidden_with_owner, false) && shared.shown.load()) {
        queue_window_command(shared, toolkit::ViewportCommand::show(true));
    }
    bool visibility_commanded = false;
    for (auto& command : shared.window_commands.take()) {
        visibility_commanded |= command.kind == toolkit::ViewportCommand::Kind::Visible;
        // The add-in's places are screen pixels; the commands take points.
        if (command.kind == toolkit::ViewportCommand::Kind::OuterPosition) {
            command.pos.x = float(command.pos.x / ctx.native_pixels_per_point());
            command.pos.y = float(command.pos.y / ctx.native_pixels_per_point());
        } else if (command.kind == toolkit::ViewportCommand::Kind::OuterSize) {
            command.size.width = float(command.size.width / ctx.native_pixels_per_point());
            command.size.height = float(command.size.height / ctx.native_pixels_per_point());
        }
        ctx.send_viewport_cmd(std::move(command));
    }
    // A window the system showed by itself (not one hidden in this frame).
    if (!visibility_commanded && !shared.shown.load() && window_is_visible(shared.window)) {
        ctx.send_viewport_cmd(toolkit::ViewportCommand::show(false));
        report_window_error(*app.writer, "shown without an open; hidden again");
    }
    if (auto report = std::exchange(app.opened_report, std::nullopt)) {
        app.writer->send(link::OpenedMessage{report->first, elapsed_ms(report->second)});
        if (!shared.open_waiting_since()) shared.open_unanswered.store(false);
    }
    // The failure is taken before the open: the reader puts an open in its
    // slot before any failure about its chart, so the chart of a failure
    // taken here is loaded already, or loads in this frame, or was replaced.
    std::optional<ChangeFailure> failure = shared.failure.take();
    std::optional<PendingOpen> open = shared.pending_open.take();
    std::optional<std::string> pending_close = shared.pending_close.take();
    bool by_key = std::exchange(app.close_by_key, false);
    // Typing or clicks in the frame that brings a close or another chart
    // were made in the chart still shown: this frame handles them, the next
    // one closes or switches. Nothing is held twice in a row, so a stream of
    // input never keeps a close waiting.
    if ((open || pending_close || by_key || close_asked) && app.open_chart && !app.held_open && !app.held_close &&
        frame_carries_edit_input(ctx)) {
        app.held_open = std::move(open);
        if (pending_close || by_key || close_asked)
            app.held_close = HostApp::HeldClose{std::move(pending_close), by_key, close_asked};
        ctx.request_repaint();
        open.reset();
        pending_close.reset();
        by_key = close_asked = false;
    } else {
        // An open come since the held one replaces it, as a second open
        // replaces the first in its slot.
        if (auto held = std::exchange(app.held_open, std::nullopt); held && !open) open = std::move(held);
        if (auto held = std::exchange(app.held_close, std::nullopt)) {
            if (!pending_close) pending_close = std::move(held->reason);
            by_key |= held->by_key;
            close_asked |= held->asked;
        }
    }
    if (open) {
        load_pending_open(app, std::move(*open));
        ctx.request_repaint();
    }
    // A failure about the chart whose open is held waits with it; one held
    // so is shown in the frame that loads it, unless a newer one came.
    if (auto held = std::exchange(app.held_failure, std::nullopt); held && !failure) failure = std::move(held);
    if (failure) {
        if (app.held_open && app.held_open->chart_ref == failure->chart_ref) {
            app.held_failure = std::move(failure);
        } else if (app.open_chart && app.open_chart->chart_ref == failure->chart_ref) {
            show_change_failure(app, *failure);
        } else {
            log_info(kHostLogTarget, "pptx host: the add-in could not apply change " + std::to_string(failure->seq) +
                                         " of " + failure->chart_ref +
                                         ", which is no longer shown: " + failure->message);
        }
    }
    if (close_asked || pending_close || by_key) {
        // An open loaded in this frame is answered before its close.
        if (auto report = std::exchange(app.opened_report, std::nullopt)) {
            app.writer->send(link::OpenedMessage{report->first, elapsed_ms(report->second)});
            if (!shared.open_waiting_since()) shared.open_unanswered.store(false);
        }
        leave_chart_sheet(app);
        guard_chart_sheet_edit(app, true);
        app.open_chart.reset();
        app.ui.cell_decoration = nullptr;
        app.ui.data_sheet_transposed.reset();
        hide_and_report_closed(shared, *app.writer, pending_close ? *pending_close : by_key ? "key" : "user");
        if (by_key && !pending_close && !close_asked) {
            const std::int64_t owner = shared.owner.copy();
            if (!bring_window_to_front(owner))
                log_info(kHostLogTarget, "pptx host: the owner " + window_handle_hex(owner) +
                                             " is not this program's to put in front; the add-in raises it");
        }
    }
    auto due = guard_chart_sheet_edit(app, false);
    shared.notice_mirror.put(app.ui.notice ? std::optional<std::string>(app.ui.notice->text) : std::nullopt);
    return due;
}

std::optional<double> run_host_frame(HostApp& app, toolkit::Context& ctx, bool close_asked) {
    std::optional<double> due = pptx_host_update(app, ctx, close_asked);
    // While an open waits in its slot nothing is drawn: the next update
    // loads it first.
    if (app.shared->open_waiting_since()) {
        ctx.request_repaint();
        return due;
    }
    sheet::ui::update_spreadsheet_ui(app.ui, ctx);
    if (app.shared->shown.load()) {
        sheet::ui::show_spreadsheet_ui(app.ui, ctx);
        // An edit committed while drawing goes out in the same frame.
        if (auto more = guard_chart_sheet_edit(app, false)) due = more;
    }
    return due;
}

int run_pptx_host(const PptxHostArgs& args, std::optional<std::uint16_t> control_port,
                  const std::optional<std::string>& settings_folder) {
    // The data sheet's own id, read by SDL as its video starts (before any
    // thread of this mode starts).
    toolkit::sdl_set_application_id(kDataSheetApplicationId);
    namespace pipe = platform::pipe;
    auto in = pipe::open_pipe_client(link::to_helper_pipe_name(args.pipe_base), true);
    auto out = pipe::open_pipe_client(link::to_addin_pipe_name(args.pipe_base), false);
    if (!in || !out) {
        log_error(kHostLogTarget, "pptx host: cannot open the add-in's pipes " + args.pipe_base + ": " +
                                      (!in ? in.error().message : out.error().message));
        return 0;
    }
    std::shared_ptr<pipe::PipeEnd> write_end = std::move(*out);
    if (auto limited = write_end->set_write_time_limit(kWriteTimeLimitMs); !limited)
        log_warn(kHostLogTarget, "pptx host: no time limit on writes: " + limited.error().message);
    auto writer = std::make_shared<PipeWriter>(
        [write_end](std::string_view line) { return bool(write_end->write_all(line)); });

    sheet::Engine engine(sheet::all_commands());
    engine.new_untitled_workbook();
    auto clipboard = std::make_shared<SharedClipboard>();
    sheet::ui::SpreadsheetUi ui = sheet::ui::new_spreadsheet_ui(
        std::move(engine),
        make_host_callbacks({&platform::machine_file_dialogs(), &platform::machine_launcher(), clipboard, {}}));
    ui.data_sheet = true;
    ui.title_bar_shown = false;
    ui.file_view_enabled = false;

    if (const auto unknown = unknown_renderer_message(args)) log_warn(kHostLogTarget, *unknown);
    RendererOptions renderer;
    const char* backend_override = std::getenv(kGpuBackendVariable);
    choose_host_renderer(renderer, args.gpu_renderer,
                         backend_override ? parse_backends(backend_override) : std::nullopt,
                         platform::list_system_gpu_adapters());

    auto fonts = toolkit::FontSet::create(toolkit::installed_font_families());
    if (!fonts) {
        log_error(kHostLogTarget, "fonts: " + fonts.error().message);
        return 1;
    }
    platform::SystemClock clock;
    toolkit::SdlWindowOptions options;
    options.title = "Chart data";
    options.width = 960;
    options.height = 600;
    options.min_width = 480;
    options.min_height = 320;
    options.hidden = true;
    options.skip_taskbar = true;
    options.icon = data_sheet_icon();
    auto window = toolkit::SdlWindow::open(*fonts, clock, options);
    if (!window) {
        log_error(kHostLogTarget, "window: " + window.error().message);
        return 1;
    }
    toolkit::SdlWindow& w = **window;
    ui.window_identity = window_identity(w);
    clipboard->host = w.ctx().clipboard();
    sheet::ui::install_ui_fonts(ui, w.ctx());
    ui.fonts_installed = true;

    auto shared = std::make_shared<HostShared>();
    // The desktop knows the window by its published stand-in, which takes
    // PowerPoint's window for its owner.
    bool published = false;
    shared->window = publish_host_window(options.title, published);
    if (!published) log_warn(kHostLogTarget, "pptx host: the window could not be made known to the desktop");
    else withdraw_window_at_exit(shared->window);
    if (const auto warning = take_start_owner(shared->window, args.owner)) log_warn(kHostLogTarget, *warning);
    shared->owner.put(args.owner);
    shared->cells_mirror.put(Json(nullptr));
    const toolkit::RepaintHandle repaint = w.ctx().repaint_handle();
    shared->wake = [repaint] { repaint.request_repaint(); };
    std::weak_ptr<HostShared> weak = shared;
    set_own_window_mover(shared->window, [weak](const link::WindowPlace& place) {
        if (auto held = weak.lock()) queue_window_place(*held, place);
    });
    // The owner's minimising and restoring, as the desktop tells of them.
    auto owner_watch = platform::window::DesktopWatch::start([weak] {
        if (auto held = weak.lock()) follow_owner_state(*held);
    });
    if (!owner_watch) log_warn(kHostLogTarget, "pptx host: the owner's state is not followed: " + owner_watch.error().message);
    follow_owner_state(*shared);
    auto open_watch = OpenLoadWatch::start(weak, writer);
    if (!open_watch) {
        log_error(kHostLogTarget, "the open timer did not start: " + open_watch.error().message);
        return 1;
    }
    shared->start_open_timer = [watch = *open_watch] { watch->arm(); };
    writer->send(link::ReadyMessage{std::uint32_t(::getpid()), shared->window});

    std::shared_ptr<pipe::PipeEnd> read_end = std::move(*in);
    // The reader's name is what its log lines show.
    auto reader = platform::start_detached_thread("pptx-host-pipe", [shared, writer, read_end] {
        pptx_host_loop(*shared, *writer, [read_end](char* into, std::size_t size) -> std::optional<std::size_t> {
            auto got = read_end->read(into, size);
            if (!got) return std::nullopt;
            return *got;
        });
    });
    if (!reader) {
        log_error(kHostLogTarget, "the pipe reader did not start: " + reader.error().message);
        return 1;
    }

    HostApp app(std::move(ui), shared, writer);
    if (control_port)
        if (auto secret = start_control_channel(app.ui, w, *control_port, settings_folder))
            remove_at_exit(*secret);
    w.set_input_hook([&](std::vector<toolkit::Event>& events) {
        // The control channel's input is the user's: its Ctrl+Shift+D
        // closes the data sheet as the keyboard's does.
        sheet::ui::pop_event_batch_into(app.ui, events);
        if (remove_close_shortcut_events(events)) app.close_by_key = true;
        (void)w.take_dropped_files();  // the data sheet opens no files
    });
    bool close_asked = false;
    std::optional<double> due;
    const auto frame_body = [&](toolkit::Context& ctx) {
        try {
            due = run_host_frame(app, ctx, std::exchange(close_asked, false));
            if (due) ctx.request_repaint_after(*due / 1000.0);
        } catch (const std::exception& e) {
            log_error(kHostLogTarget, std::string("internal error: ") + e.what());
        } catch (...) {
            log_error(kHostLogTarget, "internal error: an unknown failure in a frame");
        }
    };
    log_info(kHostLogTarget, "pptx host: ready on " + args.pipe_base + ", owner " + window_handle_hex(args.owner));
    for (;;) {
        auto frame = w.run_frame(frame_body);
        if (!frame) {
            log_error(kHostLogTarget, "window: " + frame.error().message);
            exit_now(1, "the window failed");
        }
        // The stand-in shows as the window does: `window_is_visible` reads it.
        note_host_window_shown(shared->window, w.visible());
        note_host_window_place(shared->window, outer_place(w));
        // The close button hides the window; the program runs on.
        if (frame->close_requested) {
            close_asked = true;
            continue;
        }
        w.wait_for_next_frame(*frame);
    }
}

}  // namespace kg::data::pptx
