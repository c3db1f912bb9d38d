#include "components/engine/lib/engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <future>
#include <optional>
#include <stdexcept>
#include <thread>

#include "base/stop_request.h"
#include "components/engine/io/workbook_file.h"

namespace kg::sheet {
namespace {

std::atomic<std::uint64_t> g_next_doc_id{1};

constexpr std::uint64_t kMaxNewSheets = 255;

std::string printed_path_of(const std::optional<std::string>& path) {
    if (!path) return {};
    return io::absolute_path_text(*path).value_or(*path);
}

}  // namespace

Prefs default_edit_options() { return Prefs{}; }

void OpenWorkbook::set_path(std::optional<std::string> new_path) {
    printed_path = printed_path_of(new_path);
    path = std::move(new_path);
}

OpenWorkbook::OpenWorkbook(Workbook wb, std::optional<std::string> path_in, std::string title_in)
    : title(std::move(title_in)), path(std::move(path_in)), printed_path(printed_path_of(path)) {
    recalc_full(calc, wb);
    publish(std::move(wb));
}

OpenWorkbook::OpenWorkbook(Workbook wb, CalcEngine calc_state, std::optional<std::string> path_in,
                           std::string title_in)
    : calc(std::move(calc_state)), title(std::move(title_in)), path(std::move(path_in)), printed_path(printed_path_of(path)) {
    publish(std::move(wb));
}

struct OpenRecalc {
    struct Recalculated {
        Workbook workbook;
        CalcEngine calc;
    };
    std::future<Recalculated> result;
    // An open showing its first screen: the whole file's workbook while
    // it is read (none: refused), and what finishes the open once it is.
    std::future<std::optional<Workbook>> whole;
    OpenWorkbook::WholeReadOnWorker whole_read;
    // The document's workbook the calculation began from (for a first
    // screen, the whole one once it is put in): a document showing another
    // has changed since, and the result is not its.
    SharedWorkbook base;
    // The cells an edit left to the worker that it calculates (the
    // document's cells_due as it began); empty for the whole book.
    std::vector<CellKey> cells;
    bool read_ended = false, refused = false, finished = false;
    // Set as the document goes: the worker's recalculation then ends soon.
    std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
    std::thread worker;

    OpenRecalc() = default;
    OpenRecalc(const OpenRecalc&) = delete;
    OpenRecalc& operator=(const OpenRecalc&) = delete;
    // A document closed while its recalculation runs waits for it (the
    // worker's copy shares the document's sheets until then), stopped
    // first: nobody takes its result, and closing the window must not wait
    // for a long calculation to finish.
    ~OpenRecalc() {
        stop->store(true);
        if (worker.joinable()) worker.join();
    }
};

namespace {

// The open's full recalculation of `book`, on its worker: the result, or
// what it threw, into the promise. `random_state` goes on from the
// document's (RAND gives new numbers each time the book is calculated).
void recalculate_into(std::promise<OpenRecalc::Recalculated>& promise, Workbook book,
                      std::shared_ptr<const std::atomic<bool>> stop, std::uint64_t random_state = CalcEngine{}.random_state) {
    try {
        OpenRecalc::Recalculated done{std::move(book), CalcEngine{}};
        done.calc.random_state = random_state;
        done.calc.stop = std::move(stop);
        recalc_full(done.calc, done.workbook);
        done.calc.stop.reset();
        promise.set_value(std::move(done));
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

// The worker's `finished` hook; what it throws is not the open's failure.
void tell_finished(const OpenWorkbook::RecalcOnWorker& hooks) {
    try {
        if (hooks.finished) hooks.finished();
    } catch (...) {
    }
}

// The passes over the cells an edit left to the worker, on its copies of
// the workbook and of the document's calculation state (its graph follows
// the workbook already).
void recalculate_cells_into(std::promise<OpenRecalc::Recalculated>& promise, Workbook book, CalcEngine calc,
                            std::vector<CellKey> cells, std::shared_ptr<const std::atomic<bool>> stop) {
    try {
        OpenRecalc::Recalculated done{std::move(book), std::move(calc)};
        done.calc.stop = std::move(stop);
        recalc_write_back(done.calc, done.workbook, std::move(cells));
        done.calc.stop.reset();
        promise.set_value(std::move(done));
    } catch (...) {
        promise.set_exception(std::current_exception());
    }
}

}  // namespace

void add_cells_due(OpenWorkbook& document, std::vector<CellKey> cells) {
    if (cells.empty() || document.recalc_due) return;
    std::vector<CellKey>& due = document.cells_due;
    if (due.empty()) {
        due = std::move(cells);
    } else {
        due.insert(due.end(), cells.begin(), cells.end());
    }
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
}

void restart_open_recalc(OpenWorkbook& document, OpenWorkbook::RecalcOnWorker hooks) {
    // The worker's copy shares every sheet with the shown one; the first
    // result it writes copies that sheet (and band) for itself, so what the
    // window reads never changes under it.
    Workbook copy = *document.workbook;
    auto recalc = std::make_shared<OpenRecalc>();
    recalc->base = document.workbook;
    std::promise<OpenRecalc::Recalculated> promise;
    recalc->result = promise.get_future();
    // Only an edit's cells are due: the worker calculates them alone, from
    // the graph the edit left (copied: the window's edits go on with it).
    std::optional<CalcEngine> calc;
    if (!document.recalc_due && !document.cells_due.empty()) {
        recalc->cells = std::move(document.cells_due);
        calc.emplace(document.calc);
    }
    document.cells_due.clear();
    recalc->worker = std::thread([promise = std::move(promise), copy = std::move(copy), hooks = std::move(hooks),
                                  stop = recalc->stop, random_state = document.calc.random_state,
                                  calc = std::move(calc), cells = recalc->cells]() mutable {
        try {
            if (hooks.started) hooks.started();
            if (calc) {
                recalculate_cells_into(promise, std::move(copy), std::move(*calc), std::move(cells), std::move(stop));
            } else {
                recalculate_into(promise, std::move(copy), std::move(stop), random_state);
            }
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
        tell_finished(hooks);
    });
    document.open_recalc = std::move(recalc);
    document.recalc_due = false;
}

OpenWorkbook::OpenWorkbook(Workbook wb, std::optional<std::string> path_in, std::string title_in, RecalcOnWorker hooks)
    : title(std::move(title_in)), path(std::move(path_in)), printed_path(printed_path_of(path)) {
    publish(std::move(wb));
    restart_open_recalc(*this, std::move(hooks));
}

OpenWorkbook::OpenWorkbook(Workbook first_screen, std::optional<std::string> path_in, std::string title_in,
                           RecalcOnWorker hooks, WholeReadOnWorker whole)
    : title(std::move(title_in)), path(std::move(path_in)), printed_path(printed_path_of(path)) {
    publish(std::move(first_screen));
    auto recalc = std::make_shared<OpenRecalc>();
    std::promise<std::optional<Workbook>> read_promise;
    std::promise<OpenRecalc::Recalculated> promise;
    recalc->whole = read_promise.get_future();
    recalc->result = promise.get_future();
    auto read = std::move(whole.read);
    recalc->whole_read.finish = std::move(whole.finish);
    recalc->worker = std::thread([read_promise = std::move(read_promise), promise = std::move(promise),
                                  read = std::move(read), hooks = std::move(hooks), stop = recalc->stop]() mutable {
        std::optional<Workbook> copy;
        try {
            if (hooks.started) hooks.started();
            std::optional<Workbook> book = read ? read() : std::nullopt;
            // The recalculation's copy shares every sheet with the book
            // shown, as for any open.
            if (book) copy = *book;
            read_promise.set_value(std::move(book));
        } catch (...) {
            read_promise.set_value(std::nullopt);
        }
        tell_finished(hooks);
        if (!copy) {
            promise.set_exception(std::make_exception_ptr(std::runtime_error("the file was refused")));
            return;
        }
        recalculate_into(promise, std::move(*copy), std::move(stop));
        tell_finished(hooks);
    });
    open_recalc = std::move(recalc);
}

bool OpenWorkbook::reading_whole() const { return open_recalc && open_recalc->whole.valid(); }

namespace {

// The document keeps its workbook, with the graph built from it, and its
// full calculation is due: an edit then calculates what it changes.
void give_up_open_recalc(OpenWorkbook& document) {
    if (std::shared_ptr<OpenRecalc> pending = std::move(document.open_recalc)) {
        // Stopped, the passes spend no more steps: the worker ends soon, on
        // its own copy; nobody takes its result.
        pending->stop->store(true);
        std::vector<CellKey> cells = pending->cells;
        document.given_up.push_back(std::move(pending));
        // An edit's cells: the document kept its own calculation state,
        // graph and all; they are due again, with what the next edit adds.
        if (!cells.empty()) {
            add_cells_due(document, std::move(cells));
            return;
        }
    }
    document.calc = CalcEngine{};
    try {
        rebuild_dependency_graph(document.calc.graph, *document.workbook);
    } catch (...) {
        document.calc = CalcEngine{};
    }
    document.recalc_due = true;
    document.cells_due.clear();
}

// The full calculation of the document's current workbook, here.
std::optional<OpenRecalc::Recalculated> recalculate_here(const OpenWorkbook& document) {
    try {
        std::optional<OpenRecalc::Recalculated> done = OpenRecalc::Recalculated{*document.workbook, CalcEngine{}};
        recalc_full(done->calc, done->workbook);
        return done;
    } catch (...) {
        return std::nullopt;
    }
}

// The recalculated workbook as the document's current version, and as its
// saved one when the workbook it was calculated from was.
void put_in(OpenWorkbook& document, OpenRecalc::Recalculated done, const SharedWorkbook& base) {
    auto recalculated = std::make_shared<const Workbook>(std::move(done.workbook));
    document.calc = std::move(done.calc);
    if (document.saved == base) document.saved = recalculated;
    document.workbook = std::move(recalculated);
    document.recalc_due = false;
}

}  // namespace

bool settle_open_recalc(OpenWorkbook& document, OpenSettle how) {
    std::erase_if(document.given_up, [](const std::shared_ptr<OpenRecalc>& r) {
        return r->result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    if (!document.open_recalc) {
        if (how != OpenSettle::Wait || !document.values_unsettled()) return false;
        const SharedWorkbook base = document.workbook;
        if (!document.recalc_due) {
            // Only an edit's cells are due: they are calculated here.
            auto copy = std::make_shared<Workbook>(*base);
            std::vector<CellKey> cells = std::move(document.cells_due);
            document.cells_due.clear();
            recalc_write_back(document.calc, *copy, std::move(cells));
            if (document.saved == base) document.saved = copy;
            document.workbook = std::move(copy);
            return true;
        }
        if (std::optional<OpenRecalc::Recalculated> done = recalculate_here(document)) {
            put_in(document, std::move(*done), base);
        } else {
            document.recalc_due = false;  // it fails here as well: edits calculate from the graph kept
        }
        return true;
    }
    OpenRecalc& pending = *document.open_recalc;
    std::future<OpenRecalc::Recalculated>& result = pending.result;
    if (pending.refused) return false;
    bool read_put_in = false;
    if (pending.whole.valid()) {
        if (how == OpenSettle::Ended && pending.whole.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            return false;
        std::optional<Workbook> read = pending.whole.get();
        if (!read) {
            pending.refused = true;
            return true;
        }
        // Nothing changed the first screen meanwhile (commands wait for
        // this): the whole workbook is the current and saved version.
        auto whole = std::make_shared<const Workbook>(std::move(*read));
        document.workbook = whole;
        document.saved = whole;
        pending.base = std::move(whole);
        pending.read_ended = true;
        read_put_in = true;
    }
    // A workbook changed since the calculation began (by a command that
    // does not make it give way first) is not the one it calculates.
    const bool stale = document.workbook != pending.base;
    const bool ended = result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    if (stale || (!ended && how == OpenSettle::Yield)) {
        give_up_open_recalc(document);
        return true;
    }
    if (!ended && how != OpenSettle::Wait) return read_put_in;
    std::optional<OpenRecalc::Recalculated> done;
    try {
        done = result.get();
    } catch (...) {
        done.reset();
    }
    const SharedWorkbook base = std::move(pending.base);
    document.open_recalc.reset();
    // Whatever stopped the worker (memory, most likely) is tried once more
    // here; should that fail too, the document keeps the values its file
    // holds, with its graph, and edits recalculate from there.
    if (!done) done = recalculate_here(document);
    if (!done) {
        document.calc = CalcEngine{};
        try {
            rebuild_dependency_graph(document.calc.graph, *document.workbook);
        } catch (...) {
            document.calc = CalcEngine{};
        }
        document.recalc_due = false;
        return true;
    }
    put_in(document, std::move(*done), base);
    return true;
}

bool settle_values_for_output(OpenWorkbook& document) {
    if (program_stop_requested()) return false;
    if (!document.values_unsettled()) return true;
    settle_open_recalc(document, OpenSettle::Wait);
    return !program_stop_requested();
}

void OpenWorkbook::publish(Workbook wb) {
    CellRef at{0, 0};
    if (wb.active_sheet < wb.sheet_count()) at = wb.sheet(wb.active_sheet).view_active;
    selection = Selection::one_cell(at);
    workbook = std::make_shared<const Workbook>(std::move(wb));
    saved = workbook;
    doc_id = g_next_doc_id.fetch_add(1);
}

void OpenWorkbook::set_active_sheet(std::uint32_t index) {
    const std::size_t count = workbook->sheet_count();
    const std::uint32_t old = workbook->active_sheet;
    if (index >= count || index == old) return;
    remember_active_selection();
    if (sheet_selections.size() < count) sheet_selections.resize(count, Selection::one_cell({0, 0}));
    auto next = std::make_shared<Workbook>(*workbook);
    next->active_sheet = index;
    const bool was_saved = workbook == saved;
    workbook = std::move(next);
    if (was_saved) saved = workbook;
    selection = sheet_selections[index];
}

std::vector<Selection> shown_sheet_selections(std::vector<Selection> remembered, const Selection& active,
                                              const Workbook& workbook) {
    const std::size_t count = workbook.sheet_count();
    if (remembered.size() < count) remembered.resize(count, Selection::one_cell({0, 0}));
    if (workbook.active_sheet < count) remembered[workbook.active_sheet] = active;
    return remembered;
}

void bound_undo_history(OpenWorkbook& document, std::size_t budget) {
    std::vector<UndoEntry>& undo = document.undo;
    std::size_t drop = undo.size() > kMaxUndoEntries ? undo.size() - kMaxUndoEntries : 0;
    std::size_t held = 0;
    for (std::size_t i = drop; i < undo.size(); ++i) held += undo[i].held_bytes;
    while (held > budget && drop + 1 < undo.size()) held -= undo[drop++].held_bytes;
    if (drop > 0) undo.erase(undo.begin(), undo.begin() + static_cast<std::ptrdiff_t>(drop));
}

std::vector<Selection> OpenWorkbook::shown_sheet_selections() const {
    return workbook ? kg::sheet::shown_sheet_selections(sheet_selections, selection, *workbook) : sheet_selections;
}

void OpenWorkbook::remember_active_selection() {
    const std::size_t count = workbook->sheet_count();
    const std::uint32_t active = workbook->active_sheet;
    if (active >= count) return;
    if (sheet_selections.size() < count) sheet_selections.resize(count, Selection::one_cell({0, 0}));
    sheet_selections[active] = selection;
}

void write_view_positions(Workbook& workbook, std::span<const ViewPosition> positions) {
    for (const ViewPosition& p : positions) {
        if (p.sheet >= workbook.sheet_count()) continue;
        const CellRef corner{p.top_row, p.left_col};
        const Sheet& sheet = workbook.sheet(static_cast<std::size_t>(p.sheet));
        const CellRef strips = p.freeze_top_left.value_or(sheet.freeze_top_left);
        if (sheet.view_top_left == corner && sheet.freeze_top_left == strips) continue;
        Sheet& changed = *workbook.sheet_mut(static_cast<std::size_t>(p.sheet));
        changed.view_top_left = corner;
        changed.freeze_top_left = strips;
    }
}

void record_view_state(OpenWorkbook& document, std::span<const ViewPosition> positions) {
    // A calculation still running goes on: should the record change the
    // workbook, the next settle starts it anew on the changed one.
    settle_open_recalc(document, OpenSettle::WholeRead);
    const Workbook& current = *document.workbook;
    const auto top_left_differs = [&](const ViewPosition& p) {
        if (p.sheet >= current.sheet_count()) return false;
        const Sheet& sheet = current.sheet(static_cast<std::size_t>(p.sheet));
        return sheet.view_top_left != CellRef{p.top_row, p.left_col} ||
               (p.freeze_top_left && sheet.freeze_top_left != *p.freeze_top_left);
    };
    const bool any_top_left = std::any_of(positions.begin(), positions.end(), top_left_differs);
    const bool active_differs = current.active_sheet < current.sheet_count() &&
                                current.sheet(current.active_sheet).view_active != document.selection.active_cell;
    if (!any_top_left && !active_differs) return;

    const bool was_saved = document.workbook == document.saved;
    auto next = std::make_shared<Workbook>(current);
    write_view_positions(*next, positions);
    if (active_differs) next->sheet_mut(next->active_sheet)->view_active = document.selection.active_cell;
    document.workbook = std::move(next);
    if (was_saved) document.saved = document.workbook;
}

Engine::Engine(std::span<const CommandSpec> commands) : commands(commands), prefs(default_edit_options()) {}

std::size_t Engine::push_workbook(OpenWorkbook document) {
    workbooks.push_back(std::move(document));
    active = workbooks.size() - 1;
    return active;
}

std::size_t Engine::new_untitled_workbook() {
    std::uint64_t n = 1;
    for (bool again = true; again;) {
        again = false;
        const std::string want = "Book" + std::to_string(n);
        for (const OpenWorkbook& doc : workbooks) {
            if (!doc.path && doc.title == want) {
                ++n;
                again = true;
                break;
            }
        }
    }
    Workbook wb = new_workbook();
    const std::uint64_t k = std::min<std::uint64_t>(prefs.sheetsInNewWorkbook, kMaxNewSheets);
    while (k != 0 && wb.sheet_count() < k) wb.push_sheet(new_sheet(unused_sheet_name(wb)));
    return push_workbook(OpenWorkbook(std::move(wb), std::nullopt, "Book" + std::to_string(n)));
}

bool Engine::settle_open_recalcs(OpenSettle how) {
    bool any = false;
    for (std::size_t i = 0; i < workbooks.size();) {
        // Held here: settling may let go of the document's record.
        const std::shared_ptr<OpenRecalc> pending = workbooks[i].open_recalc;
        any = settle_open_recalc(workbooks[i], how) || any;
        // (A read ended by an earlier settle, record_view_state's, is
        // finished here too.)
        if (!pending || !pending->whole_read.finish || pending->finished || !(pending->read_ended || pending->refused)) {
            ++i;
            continue;
        }
        pending->finished = true;
        const std::uint64_t id = workbooks[i].doc_id;
        if (pending->refused) {
            // The window holds no part of a file the whole read refused.
            close_workbook(i);
            if (workbooks.empty()) new_untitled_workbook();
            finished_opens.push_back(FinishedOpen{id, pending->whole_read.finish(*this, std::nullopt)});
            continue;
        }
        finished_opens.push_back(FinishedOpen{id, pending->whole_read.finish(*this, i)});
        ++i;
    }
    // A calculation that gave way to a command runs again once the command
    // is done (a burst of commands in one frame gives way once), as do the
    // cells edits left to the worker.
    if (how == OpenSettle::Ended && recalc_opens_on_worker) {
        for (OpenWorkbook& doc : workbooks) {
            if (doc.values_unsettled() && !doc.open_recalc) restart_open_recalc(doc, open_recalc_worker);
        }
    }
    return any;
}

bool Engine::open_recalc_pending() const {
    return std::any_of(workbooks.begin(), workbooks.end(), [](const OpenWorkbook& d) { return d.values_unsettled(); });
}

void Engine::close_workbook(std::size_t index) {
    if (index >= workbooks.size()) return;
    workbooks.erase(workbooks.begin() + static_cast<std::ptrdiff_t>(index));
    if (active >= workbooks.size()) active = workbooks.empty() ? 0 : workbooks.size() - 1;
}

OpenWorkbook* Engine::active_document() { return active < workbooks.size() ? &workbooks[active] : nullptr; }
const OpenWorkbook* Engine::active_document() const {
    return active < workbooks.size() ? &workbooks[active] : nullptr;
}

std::string document_title(const OpenWorkbook& document) {
    if (document.path) {
        const std::string& p = *document.path;
        const std::size_t cut = p.find_last_of("/\\");
        std::string name = cut == std::string::npos ? p : p.substr(cut + 1);
        if (!name.empty()) return name;
    }
    return document.title;
}

void queue_dialog(Engine& engine, std::string kind, kg::Json payload) {
    UiRequest request;
    request.kind = UiRequest::Kind::Dialog;
    request.text = std::move(kind);
    request.payload = std::move(payload);
    engine.ui_requests.push_back(std::move(request));
}

}  // namespace kg::sheet
