// The windows of this user's other processes. The system's window list is
// one for the whole desktop: a handle names the same window in every
// process, and any process may ask whether it is a window, whose it is,
// who owns it, whether it is shown or minimised. The in-process host of
// `windows.h` knows its own process's windows; a window that other
// processes must see (PowerPoint's frame, the data sheet's window) is
// published here, and the host answers IsWindow, GetOwner,
// IsWindowVisible and IsIconic for a handle of another process from its
// record. On Windows these are the system's own answers and this layer has
// nothing to do; on Linux (`linux/`) the records are small files in a
// folder private to the user, and a record whose process has ended (its pid
// gone or taken by a later process) is no window: it is removed when met.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "base/result.h"
#include "platform/window/desktop_record.h"

namespace kg::platform::window {

// The records' folder: $XDG_RUNTIME_DIR/kg-windows, else
// /tmp/kg-windows-<uid>; made 0700, and refused unless it is a folder (not
// a link) of this user that nobody else may write or read.
Result<std::filesystem::path> desktop_folder();
// Tests: another folder (made and checked as the user's), none for the
// default again.
void set_desktop_folder(std::optional<std::filesystem::path> folder);

// Writes the record whole (a reader never sees half of one). Errors: the
// folder, the write.
Result<void> write_desktop_record(const DesktopRecord& record);
void remove_desktop_record(Hwnd hwnd);
// The record of a live window of another process; none for no record, an
// unreadable one, one of this process, or one whose process has ended
// (which is removed).
std::optional<DesktopRecord> find_desktop_record(Hwnd hwnd);
// Removes the records of processes that have ended; how many.
int sweep_desktop_records();

// Tells of changes to the desktop's records (a window published, changed or
// withdrawn, by any process of the user) on a thread of its own, until it
// is destroyed: what an owned window follows of its owner. Changes close
// together may be told once.
class DesktopWatch {
public:
    // Errors: the folder, the watch, the thread.
    static Result<std::unique_ptr<DesktopWatch>> start(std::function<void()> changed);
    virtual ~DesktopWatch() = default;
};

// When a process started, to tell it from a later one with its pid; none
// for no such process.
std::optional<std::uint64_t> process_start_time(std::uint32_t pid);

// The process a handle of the host was made in: handles carry their
// process's id above their low 24 bits, so that no two live processes give
// out the same handle. 0 for a handle that cannot be one of the host's.
std::uint32_t handle_process(Hwnd hwnd);

}  // namespace kg::platform::window
