/*
 * Finds, starts and releases the data sheet program, and can start it hidden ahead of use. A start
 * creates both pipes, launches the program with their common base name, and then hands each pipe
 * to a worker thread. The resulting record owns the program, and its destructor ends it. A start
 * ahead of use runs on its own worker and puts the record into the shared slot under the slot's
 * lock, unless the slot was filled or the start cancelled meanwhile.
 */
#include "src-pptx-com-addin/sheet-link/sheet_process.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>
#include <system_error>

#include "base/numbers.h"
#include "components/sheet-link/link_protocol.h"
#include "src-pptx-com-addin/sheet-link/sheet_pipes.h"
#include "src-pptx-com-addin/host/env.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/host/worker_threads.h"

namespace kg::addin::sheet {

using kg::sheet::link::to_addin_pipe_name;
using kg::sheet::link::to_helper_pipe_name;

namespace {


// True from the moment a start ahead of use is claimed until its worker ends or fails to start, so
// two never run at once.
std::atomic<bool> g_prewarm_running{false};
// Set by disconnection: a start ahead of use still under way releases the
// program it started instead of leaving it in the slot.
std::atomic<bool> g_prewarm_cancelled{false};

// The settings' program under the test mode: a full path, or none.
std::optional<std::string> settings_data_sheet_program() {
    if (!eval_mode()) return std::nullopt;
    const std::optional<Json> settings = addin_settings_object(read_addin_settings_text());
    if (!settings) return std::nullopt;
    auto it = settings->find("dataSheetProgram");
    if (it == settings->end() || !it->is_string()) return std::nullopt;
    std::string path = it->get<std::string>();
    // A relative path such as "bin/sheet" is refused, and the program beside the add-in is looked
    // for instead.
    if (path.empty() || path.front() != '/') return std::nullopt;
    return path;
}

// Milliseconds to whole microseconds: 1500.25 becomes 1500250.
std::uint64_t pipe_stamp_us(double ms) { return saturating_cast<std::uint64_t>(ms * 1000); }

// Each start's stamp is above the last one, so that two starts within one
// microsecond (or on a clock that stands still) get names of their own.
std::uint64_t next_pipe_stamp() {
    static std::atomic<std::uint64_t> last{0};
    const std::uint64_t now = pipe_stamp_us(link_now_ms());
    std::uint64_t prev = last.load();
    std::uint64_t next = 0;
    // A failed exchange reloads prev, so next is worked out again from the value another thread
    // stored. With last at 1000, a clock at 1000 gives 1001 and a clock at 1500 gives 1500.
    do {
        next = now > prev ? now : prev + 1;
    } while (!last.compare_exchange_weak(prev, next));
    return next;
}

}  // namespace

Result<std::string> data_sheet_program_path() {
    std::string path;
    if (auto chosen = settings_data_sheet_program()) {
        path = *chosen;
    } else {
        const SheetLinkHooks hooks = sheet_link_hooks();
        const std::filesystem::path module = hooks.addin_module_path ? hooks.addin_module_path() : std::string();
        if (module.empty() || !module.has_parent_path() || module.parent_path().empty())
            return Error{"no_helper", "the add-in's folder is unknown"};
        path = (module.parent_path() / std::string(kDataSheetProgramName)).string();
        // The installer writes the program under its Windows file name.
        std::error_code ec;
        // The plain name wins when both files exist; when neither does, the error below names the
        // plain one.
        if (!std::filesystem::is_regular_file(path, ec) && std::filesystem::is_regular_file(path + ".exe", ec))
            return path + ".exe";
    }
    std::error_code ec;
    // The error_code form does not throw on file system errors; a folder of that name counts as
    // missing.
    if (!std::filesystem::is_regular_file(path, ec)) return Error{"no_helper", path + " is missing"};
    return path;
}

// The pipes are created before the launch so that they exist when the program tries to connect. A
// failure at any step returns its text, and what was made up to then is released by its owners.
Result<std::unique_ptr<DataSheetProcess>, std::string> start_data_sheet_process(std::int64_t owner,
                                                                                std::string renderer) {
    auto program = data_sheet_program_path();
    if (!program) return program.error().message;
    // The process id separates running add-ins and the stamp separates the starts of one. Both
    // pipe names are derived from this base, which is also passed to the program.
    const std::string base = "\\\\.\\pipe\\kg-pptx-sheet-" + std::to_string(platform::window::GetCurrentProcessId()) +
                             "-" + std::to_string(next_pipe_stamp());
    auto to_helper = create_sheet_pipe(to_helper_pipe_name(base), platform::pipe::PipeAccess::outbound);
    if (!to_helper) return to_helper.error();
    auto to_addin = create_sheet_pipe(to_addin_pipe_name(base), platform::pipe::PipeAccess::inbound);
    if (!to_addin) return to_addin.error();
    const double started_at = link_now_ms();
    platform::LaunchRequest request;
    request.program = *program;
    request.args = {"--pptx-host", base, "--owner", std::to_string(owner), "--renderer", renderer};
    auto child = platform::start_child_process(request);
    if (!child) return "cannot start " + *program + ": " + child.error().message;
    // Failing to tie the program is logged but does not stop the start.
    if (auto tied = platform::tie_child_to_this_process(**child); !tied) {
        if (tied.error().code == "no_job")
            write_log("WARN", "data sheet helper: no job object; it relies on its pipe to quit with PowerPoint");
        else
            write_log("WARN", "data sheet helper: not in a job object (" + tied.error().message +
                                  "); it relies on its pipe to quit with PowerPoint");
    }
    // Once the child is moved in, every way out short of success runs the record's destructor,
    // which terminates the program.
    auto process = std::make_unique<DataSheetProcess>();
    process->child = std::move(*child);
    process->pipe_base = base;
    // Shared with the reader thread, so the state stays valid for it after the record is gone.
    process->link = std::make_shared<SheetLinkState>();
    process->renderer = renderer;
    process->started_at_ms = started_at;
    auto [sender, receiver] = make_link_channel();
    process->sender = std::move(sender);
    const std::uint32_t pid = process->child->pid();
    // Kept as the add-in's workers, so that disconnection waits for them
    // (stop_data_sheet_on_disconnect). What a thread that does not start
    // was to own is released with its body.
    using Pipe = std::unique_ptr<platform::pipe::PipeServer>;
    // The receiver and pipes can only be moved, so they travel in a shared pair, which keeps the
    // lambdas copyable; the thread body moves them out.
    auto writer = std::make_shared<std::pair<LinkReceiver, Pipe>>(std::move(receiver), std::move(*to_helper));
    auto reader = std::make_shared<std::pair<std::shared_ptr<SheetLinkState>, Pipe>>(process->link, std::move(*to_addin));
    try {
        start_worker_thread("kg-sheet-write", [writer, pid] {
            sheet_pipe_writer_thread(std::move(writer->first), std::move(writer->second), pid);
        });
        writer.reset();
        start_worker_thread("kg-sheet-read", [reader, pid] {
            sheet_pipe_reader_thread(std::move(reader->first), std::move(reader->second), pid);
        });
        reader.reset();
    } catch (const std::system_error& e) {
        // The process record's release ends the program and wakes a thread
        // that did start.
        return "no pipe thread: " + std::string(e.what());
    }
    write_log("INFO", "data sheet helper started: " + *program + " (pid " + std::to_string(pid) + ", " + renderer + ")");
    return process;
}

// The program is ended first, then both pipes are opened once to wake threads still waiting for a
// client. That needs pipe_base, so it is cleared last. A second call finds no child and an empty
// base and skips both steps, so the destructor may follow an explicit release.
void release_data_sheet_process(DataSheetProcess& process) {
    if (process.child) process.child->terminate();
    if (!process.pipe_base.empty()) {
        (void)platform::pipe::open_pipe_client(to_helper_pipe_name(process.pipe_base), true);
        (void)platform::pipe::open_pipe_client(to_addin_pipe_name(process.pipe_base), false);
    }
    process.child.reset();
    process.sender.reset();
    process.link.reset();
    process.pipe_base.clear();
}

DataSheetProcess::~DataSheetProcess() { release_data_sheet_process(*this); }

DataSheetSlot& data_sheet_slot() {
    static DataSheetSlot slot;
    return slot;
}

// Each thread has its own value, starting at kRendererOpenGl. A worker must therefore be handed
// the caller's value, as it would read the default here.
std::string& data_sheet_renderer_arg() {
    thread_local std::string renderer(kRendererOpenGl);
    return renderer;
}

void cancel_prewarm() { g_prewarm_cancelled.store(true); }

void prewarm_worker_main(std::int64_t owner, std::string renderer) {
    name_link_thread("kg-sheet-prewarm");
    (void)run_thread_body("kg-sheet-prewarm", [&] {
        // Checked here to avoid a needless launch, and again under the slot lock because the
        // cancel may come while the program starts.
        if (g_prewarm_cancelled.load()) return;
        auto started = start_data_sheet_process(owner, std::move(renderer));
        if (!started) {
            write_log("INFO", "data sheet helper not prewarmed: " + started.error());
        } else {
            // Declared outside the locked block so that a record not needed is destroyed after the
            // lock is free; releasing it ends a program and opens pipes.
            std::unique_ptr<DataSheetProcess> surplus;
            {
                DataSheetSlot& slot = data_sheet_slot();
                PoisonGuard guard(slot.lock);
                if (guard.poisoned() || slot.process || g_prewarm_cancelled.load())
                    surplus = std::move(*started);
                else
                    slot.process = std::move(*started);
            }
            surplus.reset();  // released outside the lock
        }
    });
    // Cleared last, after any surplus program is released, so the next start ahead of use cannot
    // overlap this one.
    g_prewarm_running.store(false);
}

void prewarm_data_sheet_helper() {
    {
        DataSheetSlot& slot = data_sheet_slot();
        // Only tried, so the caller never waits here: if the lock is busy, this start ahead of use
        // is simply skipped.
        std::unique_lock lock(slot.lock.mutex, std::try_to_lock);
        if (!lock.owns_lock()) return;
        if (slot.lock.poisoned || slot.process) return;
    }
    if (g_prewarm_running.exchange(true)) return;
    // Reset only after the running flag is won; otherwise a second call could undo a cancel meant
    // for a start still under way.
    g_prewarm_cancelled.store(false);
    const SheetLinkHooks hooks = sheet_link_hooks();
    const std::int64_t owner = hooks.frame_window ? std::int64_t(hooks.frame_window()) : 0;
    const std::string renderer = data_sheet_renderer_arg();
    write_log("INFO", "data sheet helper: preloading (hidden)");
    try {
        start_worker_thread("kg-sheet-prewarm", [owner, renderer] { prewarm_worker_main(owner, renderer); });
    } catch (const std::system_error& e) {
        write_log("INFO", "data sheet helper not prewarmed: no thread (" + std::string(e.what()) + ")");
        // No worker exists to clear the flag, and left set it would block every later start ahead
        // of use.
        g_prewarm_running.store(false);
    }
}

}  // namespace kg::addin::sheet
