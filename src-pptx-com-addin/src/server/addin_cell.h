// The add-in object's application cell: PowerPoint's (or Excel's)
// Application object from OnConnection until OnDisconnection, at most one
// reference; a new value releases the old one. Readers take their own
// reference for the time they call into the host.
#pragma once

#include "platform/com/unknown.h"

namespace kg::addin {

class AddinCell {
public:
    platform::com::ComPtr<platform::com::IDispatch> application() const { return app_; }
    void set(platform::com::ComPtr<platform::com::IDispatch> app) { app_ = std::move(app); }
    platform::com::ComPtr<platform::com::IDispatch> take() { return std::exchange(app_, nullptr); }

private:
    platform::com::ComPtr<platform::com::IDispatch> app_;
};

}  // namespace kg::addin
