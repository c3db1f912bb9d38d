// One update run at a time for an install folder. Two runs at once (the
// add-in's check and the scheduled task) would each run a new setup over the
// same folder and registration, and the machine's runs share one download
// folder that each begins by wiping.
#pragma once

#include <string>

#include "base/result.h"
#include "install/src/setup_system.h"

namespace kg::setup {

// An exclusive lock on "<install folder>/update.lock", held while the value
// lives. The system lets it go when the process ends, however it ends, so a
// run that died never leaves it taken.
class UpdateLock {
public:
    UpdateLock() = default;
    explicit UpdateLock(int fd) : fd_(fd) {}
    UpdateLock(UpdateLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UpdateLock& operator=(UpdateLock&& other) noexcept;
    UpdateLock(const UpdateLock&) = delete;
    UpdateLock& operator=(const UpdateLock&) = delete;
    ~UpdateLock();

private:
    int fd_ = -1;
};

// Takes the lock without waiting. Errors: "another update of <display name>
// is running; not updating" while another run holds it; "<path>: <error>"
// when the lock file cannot be made or opened (a link in its place is
// refused, never followed).
Result<UpdateLock> take_update_lock(const std::string& install_folder);

}  // namespace kg::setup
