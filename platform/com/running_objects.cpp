/*
 * Keeps two process-wide lists of named objects, running and active, behind one mutex. Registering
 * stores a reference and returns a cookie, and revoking with that cookie drops the reference. Both
 * lists draw cookies from one counter, but a cookie must be revoked in the list it came from. The
 * public functions differ mainly in the list they pass to the shared helpers.
 */
#include "platform/com/running_objects.h"

#include <algorithm>
#include <mutex>

namespace kg::platform::com {
namespace {

struct RunningTableEntry {
    std::uint32_t cookie = 0;
    std::string name;
    ComPtr<IDispatch> object;
};

struct RunningTables {
    std::mutex mutex;
    std::uint32_t next_cookie = 1;
    std::vector<RunningTableEntry> running;
    std::vector<RunningTableEntry> active;
};

RunningTables& running_tables() {
    // The tables are never destroyed, so code running during static destruction can still use
    // them.
    static RunningTables* tables = new RunningTables;  // lives to the end of the process
    return *tables;
}

std::uint32_t running_table_add(std::vector<RunningTableEntry> RunningTables::*list, std::string name, IDispatch* object) {
    // Cookies start at 1, so 0 tells the caller that nothing was registered.
    if (!object) return 0;
    RunningTables& t = running_tables();
    std::lock_guard lock(t.mutex);
    const std::uint32_t cookie = t.next_cookie++;
    (t.*list).push_back({cookie, std::move(name), ComPtr<IDispatch>::share(object)});
    return cookie;
}

void running_table_remove(std::vector<RunningTableEntry> RunningTables::*list, std::uint32_t cookie) {
    // Declared before the lock, so it is destroyed after the mutex is released. Dropping the last
    // reference can run a destructor that calls back into these tables, and std::mutex cannot be
    // locked twice by one thread.
    ComPtr<IDispatch> released;  // let go of outside the lock
    RunningTables& t = running_tables();
    std::lock_guard lock(t.mutex);
    auto& entries = t.*list;
    auto it = std::find_if(entries.begin(), entries.end(), [&](const RunningTableEntry& e) { return e.cookie == cookie; });
    // An unknown or already revoked cookie, or 0, changes nothing.
    if (it == entries.end()) return;
    released = std::move(it->object);
    entries.erase(it);
}

}  // namespace

std::uint32_t RegisterRunningObject(std::string display_name, IDispatch* object) {
    return running_table_add(&RunningTables::running, std::move(display_name), object);
}

void RevokeRunningObject(std::uint32_t cookie) { running_table_remove(&RunningTables::running, cookie); }

std::vector<RunningObjectEntry> EnumRunningObjects() {
    RunningTables& t = running_tables();
    std::lock_guard lock(t.mutex);
    std::vector<RunningObjectEntry> out;
    // The list is a snapshot in order of registration; later changes to the table do not alter it.
    for (const auto& e : t.running) out.push_back({e.name, e.object});
    return out;
}

std::uint32_t RegisterActiveObject(std::string prog_id, IDispatch* object) {
    return running_table_add(&RunningTables::active, std::move(prog_id), object);
}

void RevokeActiveObject(std::uint32_t cookie) { running_table_remove(&RunningTables::active, cookie); }

HRESULT GetActiveObject(std::string_view prog_id, IDispatch** out) {
    if (!out) return E_POINTER;
    *out = nullptr;
    RunningTables& t = running_tables();
    std::lock_guard lock(t.mutex);
    // Names may repeat, and the search runs from the back, so the latest registration wins. Once
    // that one is revoked, an earlier one with the same name is found again. The caller's
    // reference is taken under the lock, so a revoke on another thread cannot release the object
    // first.
    for (auto it = t.active.rbegin(); it != t.active.rend(); ++it)
        if (it->name == prog_id) {
            *out = ComPtr<IDispatch>(it->object).detach();
            return S_OK;
        }
    return MK_E_UNAVAILABLE;
}

}  // namespace kg::platform::com
