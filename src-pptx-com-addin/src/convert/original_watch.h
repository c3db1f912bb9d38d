// The three seconds after a conversion: the think-cell add-in may put the
// converted chart's shapes back, so a thread timer looks at 600, 1500 and
// 3000 ms, deletes such shapes again, stops when the conversion was undone,
// and at the end may leave a note for the new chart when the think-cell
// add-in was the one restoring them. UI thread only: the watch and the note
// are per-thread; the timers run on the thread's message loop and read its
// clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

inline constexpr std::uint32_t kOriginalWatchTicks[3] = {600, 1500, 3000};
inline constexpr double kOriginalNoteMs = 8000;
// The timer's entry in the entry guard: a failure switches only the looks
// off, until the add-in is unloaded.
inline constexpr std::string_view kOriginalWatchEntry = "original chart look";
inline constexpr std::string_view kOriginalNoteText = "The original chart may still need to be removed.";

// Whether some shape of the slide is the native chart `chart_ref`; any
// object-model failure gives false.
bool slide_has_native_chart(IDispatch* slide, const std::string& chart_ref);
// Replaces the current watch (and clears the note); the first look is due
// in 600 ms. `deleted_again`: shapes already deleted again right after the
// conversion.
void start_original_watch(IDispatch* application, IDispatch* slide, std::vector<std::string> shape_names,
                          std::string chart_ref, std::uint64_t deleted_again);
// One look at the current watch (what the timer runs).
void check_original_watch();
void set_original_note(const std::string& chart_ref);
// The note's text while it is for this chart and not yet 8 seconds old.
std::optional<std::string> original_note_for_chart(const std::string& chart_ref);
// When the note held now ends (none without one).
std::optional<double> original_note_deadline_ms();
// Tests: whether a watch is pending.
bool original_watch_pending_for_tests();

}  // namespace kg::addin
