/*
 * Decides how COM calls on this thread behave while the other side is busy, and installs that
 * behaviour in place of the current filter, which it keeps both for forwarding incoming calls and
 * for returning to the caller.
 */
#include "src-pptx-com-addin/com/message_filter.h"

namespace kg::addin {

using namespace kg::platform::com;

std::uint32_t AddinMessageFilter::HandleInComingCall(std::uint32_t call_type, void* task_caller,
                                                     std::uint32_t tick_count, void* interface_info) {
    if (previous_) return previous_->HandleInComingCall(call_type, task_caller, tick_count, interface_info);
    return SERVERCALL_ISHANDLED;
}

std::uint32_t AddinMessageFilter::RetryRejectedCall(void*, std::uint32_t tick_count, std::uint32_t reject_type) {
    // COM waits the returned number of milliseconds and tries again; 0xFFFFFFFF cancels the call.
    // A busy server at 1499 ms gets another try, at 1500 ms none.
    if (reject_type == SERVERCALL_RETRYLATER && tick_count < 1500) return 100;
    return 0xFFFFFFFFu;
}

std::uint32_t AddinMessageFilter::MessagePending(void*, std::uint32_t, std::uint32_t) {
    return PENDINGMSG_WAITDEFPROCESS;
}

ComPtr<IMessageFilter> set_com_message_filter() {
    IMessageFilter* previous = nullptr;
    // Unregistering first yields the old filter, which the new one needs at construction.
    if (FAILED(CoRegisterMessageFilter(nullptr, &previous))) previous = nullptr;
    ComPtr<IMessageFilter> prev = ComPtr<IMessageFilter>::adopt(previous);
    auto* filter = new AddinMessageFilter(prev.get());
    (void)CoRegisterMessageFilter(filter, nullptr);
    filter->Release();  // COM keeps its own reference
    return prev;
}

}  // namespace kg::addin
