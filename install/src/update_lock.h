// One run at a time. Two updates at once (the add-in's check and the
// scheduled task) would each run a new setup over the same folder and
// registration, and the machine's runs share one download folder that each
// begins by wiping. And every run that changes an installation (install,
// activate, repair, uninstall, update) reads the registry at its start and
// writes it back at its end: two at once would each write what it made of
// the registry it read, the last one winning, and an install could report
// installed while an uninstall beside it took its files away.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

// An exclusive lock on a lock file, held while the value lives. The system
// lets it go when the process ends, however it ends, so a run that died
// never leaves it taken.
class SetupLock {
public:
    SetupLock() = default;
    explicit SetupLock(int fd) : fd_(fd) {}
    SetupLock(SetupLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    SetupLock& operator=(SetupLock&& other) noexcept;
    SetupLock(const SetupLock&) = delete;
    SetupLock& operator=(const SetupLock&) = delete;
    ~SetupLock();

    // Shares the lock with the programs this process starts while lent (the
    // new setup an update runs, which would otherwise find the lock taken by
    // its own parent): they inherit it, and it stays taken until both have
    // let it go. Not lent, no program started keeps it.
    void lend(bool lent);

private:
    int fd_ = -1;
};

// Takes the lock at `path` without waiting. A process that inherited the
// lock from the run that started it and lent it holds it through that.
// Errors: `busy` while another run holds it; "<path>: <error>" when the
// lock file cannot be made or opened, and "<path>: not a file; <refusal>"
// for another kind of file in its place (a link there is refused, never
// followed).
Result<SetupLock> take_lock_file(const std::string& path, const std::string& busy, std::string_view refusal);

// "<install folder>/update.lock". Errors: "another update of <display name>
// is running; not updating" while another run holds it; those above.
Result<SetupLock> take_update_lock(const std::string& install_folder);

// Which installation a run changes: this user's or this PC's. They are
// apart: a run over one never waits on a run over the other.
enum class InstallScope { User, Machine };

struct InstallLockNeed {
    InstallScope scope = InstallScope::User;
    std::string doing;  // "installing", "updating", …
};

// The lock of an installation, in `folder` (the folder of the registry's
// file, which the lock keeps whole between a run's read and its write):
// "setup-user.lock" or "setup-machine.lock".
std::string install_lock_path(const std::string& folder, InstallScope scope);
// Errors: "another setup of <display name> is running for this user; not
// <doing>" (or "for this PC") while another run holds it; those above.
Result<SetupLock> take_install_lock(const std::string& folder, const InstallLockNeed& need);

}  // namespace kg::setup
