/*
 * Appends each launch request to a list under a mutex, or returns the refusal, while one is set,
 * without noting the request.
 */
#include "platform/process/process.h"

namespace kg::platform {

Result<void> RecordingLauncher::launch_detached(const LaunchRequest& request) {
    std::lock_guard lock(mutex_);
    if (refusal_) return *refusal_;
    launched_.push_back(request);
    return {};
}

std::vector<LaunchRequest> RecordingLauncher::launched() const {
    std::lock_guard lock(mutex_);
    return launched_;
}

void RecordingLauncher::refuse_with(std::optional<Error> refusal) {
    std::lock_guard lock(mutex_);
    refusal_ = std::move(refusal);
}

}  // namespace kg::platform
