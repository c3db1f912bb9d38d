/*
 * Looks up to three times after a conversion for shapes of the original that have returned, and
 * deletes them again. start_original_watch stores a watch and arms a timer; check_original_watch
 * takes the watch out, looks, then either stores it again with the next timer or ends, sometimes
 * leaving a note for the new chart. Watch and note share one thread-local cell, so starting,
 * looking and asking for the note must happen on the same thread.
 */
#include "src-pptx-com-addin/src/convert/original_watch.h"

#include "base/numbers.h"
#include "platform/window/message_loop.h"
#include "src-pptx-com-addin/src/convert/convert_tc.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/log.h"
#include "src-pptx-com-addin/src/native/native_tags.h"

namespace kg::addin {

namespace {

struct OriginalWatch {
    std::vector<std::string> names;
    std::string chart_ref;
    ComPtr<IDispatch> application;
    ComPtr<IDispatch> slide;
    // Index into kOriginalWatchTicks of the look that is due next; 0 to 2 while a watch is stored.
    int tick = 0;
    // Stays set once true, so a return seen at the first look still counts when the last one
    // decides on the note.
    bool came_back = false;
};

struct OriginalNote {
    std::string chart_ref;
    double deadline_ms = 0;
};

struct WatchCells {
    std::optional<OriginalWatch> watch;
    std::optional<OriginalNote> note;
};

WatchCells& watch_cells() {
    thread_local WatchCells c;
    return c;
}

// A window timer repeats until killed, so it is killed first; check_original_watch arms a new one
// if another look is due.
void original_watch_timer_proc(platform::window::TimerId id) {
    (void)platform::window::KillTimer(id);
    // Its own switch: a failing look stops later looks, not the ribbon.
    (void)run_entry_guarded(GuardArea::ribbon, kOriginalWatchEntry, [] { check_original_watch(); });
}

}  // namespace

bool slide_has_native_chart(IDispatch* slide, const std::string& chart_ref) {
    auto shapes = dispatch_get_object(slide, "Shapes");
    if (!shapes) return false;
    auto count = dispatch_get_f64(shapes->get(), "Count");
    if (!count) return false;
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(*count); ++i) {
        platform::com::Variant index(platform::com::make_i4(i));
        auto shape = dispatch_call_object(shapes->get(), "Item", {*index});
        if (!shape) return false;
        if (native_chart_id_of_shape(shape->get()) == chart_ref) return true;
    }
    return false;
}

void start_original_watch(IDispatch* application, IDispatch* slide, std::vector<std::string> shape_names,
                          std::string chart_ref, std::uint64_t deleted_again) {
    WatchCells& c = watch_cells();
    c.note.reset();
    c.watch = OriginalWatch{std::move(shape_names), std::move(chart_ref), ComPtr<IDispatch>::share(application),
                            ComPtr<IDispatch>::share(slide), 0, deleted_again > 0};
    (void)platform::window::SetTimer(kOriginalWatchTicks[0], original_watch_timer_proc);
}

void check_original_watch() {
    WatchCells& c = watch_cells();
    if (!c.watch) return;
    // Taken out of the cell up front, so every early return below ends the watch.
    OriginalWatch w = std::move(*c.watch);
    c.watch.reset();
    // A failed object-model call reads as undone too: the original's shapes are deleted only while
    // the new chart is confirmed on the slide.
    if (!slide_has_native_chart(w.slide.get(), w.chart_ref)) {
        write_log("INFO", "the conversion was undone; the original stays");
        return;
    }
    if (const std::uint64_t n = delete_tc_original_shapes(w.slide.get(), w.names); n > 0) {
        write_log("INFO", std::to_string(n) + " shapes of the original came back after " +
                              std::to_string(kOriginalWatchTicks[w.tick]) + " ms; deleted again");
        w.came_back = true;
    }
    const int old = w.tick++;
    if (w.tick < 3) {
        // The ticks count from the conversion, the timer from now: after 600 ms the next delay is
        // 1500 - 600 = 900, then 3000 - 1500 = 1500.
        const std::uint32_t delay = kOriginalWatchTicks[w.tick] - kOriginalWatchTicks[old];
        c.watch = std::move(w);
        (void)platform::window::SetTimer(delay, original_watch_timer_proc);
        return;
    }
    if (!w.came_back) return;
    if (tc_addin_connected(w.application.get()))
        set_original_note(w.chart_ref);
    else
        write_log("INFO", "the original came back with no other add-in active");
}

void set_original_note(const std::string& chart_ref) {
    watch_cells().note = OriginalNote{chart_ref, platform::window::message_clock_now_ms() + kOriginalNoteMs};
}

std::optional<std::string> original_note_for_chart(const std::string& chart_ref) {
    WatchCells& c = watch_cells();
    if (!c.note) return std::nullopt;
    // An expired note is dropped whichever chart asks; a live note for another chart is kept.
    const bool live = platform::window::message_clock_now_ms() < c.note->deadline_ms;
    if (live && c.note->chart_ref == chart_ref) return std::string(kOriginalNoteText);
    if (!live) c.note.reset();
    return std::nullopt;
}

std::optional<double> original_note_deadline_ms() {
    const WatchCells& c = watch_cells();
    return c.note ? std::optional(c.note->deadline_ms) : std::nullopt;
}

bool original_watch_pending_for_tests() { return watch_cells().watch.has_value(); }

}  // namespace kg::addin
