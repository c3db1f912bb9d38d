// The add-in's COM message filter, registered only while the add-in drives
// Excel: a busy Excel ("retry later") is retried every 100 ms for up to
// 1.5 s, an outright rejection cancels the call, and incoming calls are
// left to the filter that was registered before.
#pragma once

#include "platform/com/message_filter.h"

namespace kg::addin {

class AddinMessageFilter final : public platform::com::RefCounted<platform::com::IMessageFilter> {
public:
    explicit AddinMessageFilter(platform::com::IMessageFilter* previous) : previous_(platform::com::ComPtr<platform::com::IMessageFilter>::share(previous)) {}
    std::uint32_t HandleInComingCall(std::uint32_t call_type, void* task_caller, std::uint32_t tick_count,
                                     void* interface_info) override;
    std::uint32_t RetryRejectedCall(void* task_callee, std::uint32_t tick_count, std::uint32_t reject_type) override;
    std::uint32_t MessagePending(void* task_callee, std::uint32_t tick_count, std::uint32_t pending_type) override;

protected:
    bool offers(const platform::com::GUID& iid) const override { return iid == platform::com::IID_IMessageFilter; }

private:
    platform::com::ComPtr<platform::com::IMessageFilter> previous_;
};

// Puts the add-in's filter in place on this thread and returns the one it
// replaced; the caller registers that one again when its Excel work is done.
platform::com::ComPtr<platform::com::IMessageFilter> set_com_message_filter();

}  // namespace kg::addin
