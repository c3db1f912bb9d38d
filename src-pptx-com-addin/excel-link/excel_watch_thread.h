// The Excel watch's own thread and what it shares with PowerPoint's UI
// thread, all process-wide and never freed: the request channel (its sending
// end in a once-set slot), the results slot, the rounds counter and the
// overlay window the thread posts to.
//
// A round: the thread posts WM_APP+14 with wParam 0 to the overlay window
// and waits up to 3 s for a request (the UI thread sends one only when the
// active presentation has linked charts); it checks every item against the
// open workbooks and the files, stores the statuses, posts wParam 1 and
// sleeps what is left of 3 s. It never calls PowerPoint, and it waits on the
// message clock (a TestClock in tests: it moves only with the clock, and
// the message loop settles it before it pumps).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/clock/clock.h"
#include "src-pptx-com-addin/excel-link/excel_watch.h"

namespace kg::addin::excel {

inline constexpr std::uint32_t kExcelWatchMessage = 0x8000 + 14;  // WM_APP + 14

struct WatchRequest {
    std::vector<WatchItem> items;
    std::optional<std::string> folder;
    std::set<std::string> declined;
};
using WatchResults = std::vector<std::pair<std::string, LinkStatus>>;

// Starts the thread "kg-excel-watch" once per process, posting to the
// window that `overlay_window` names (0: none; called from the thread).
// A clock that closes (a test's) ends the thread; a later start makes a new
// one.
void start_excel_watch(std::function<std::uintptr_t()> overlay_window);
// Ends the thread at its next wait and empties the sending slot (the thread
// is one of the add-in's workers: disconnection waits for it); a later start
// makes a new one.
void stop_excel_watch();
// Whether the sending slot is set.
bool excel_watch_started();
// Sends a request to the thread; false when there is none or it ended.
bool send_watch_request(WatchRequest request);
// The latest round's results, taken (left empty).
WatchResults take_watch_results();
// Rounds finished since the process started.
std::uint64_t excel_watch_rounds();

// The thread's body.
class WatchChannel;
void excel_watch_thread_main(const std::shared_ptr<WatchChannel>& receiver);

}  // namespace kg::addin::excel
