// COM message filters: per thread, one registered IMessageFilter that COM
// asks when an outgoing call is rejected by a busy server, or when calls
// come in while the thread waits.
#pragma once

#include <cstdint>

#include "platform/com/unknown.h"

namespace kg::platform::com {

inline constexpr std::uint32_t SERVERCALL_ISHANDLED = 0;
inline constexpr std::uint32_t SERVERCALL_REJECTED = 1;
inline constexpr std::uint32_t SERVERCALL_RETRYLATER = 2;
inline constexpr std::uint32_t PENDINGMSG_CANCELCALL = 0;
inline constexpr std::uint32_t PENDINGMSG_WAITNOPROCESS = 1;
inline constexpr std::uint32_t PENDINGMSG_WAITDEFPROCESS = 2;

class IMessageFilter : public IUnknown {
public:
    virtual std::uint32_t HandleInComingCall(std::uint32_t call_type, void* task_caller, std::uint32_t tick_count,
                                             void* interface_info) = 0;
    virtual std::uint32_t RetryRejectedCall(void* task_callee, std::uint32_t tick_count,
                                            std::uint32_t reject_type) = 0;
    virtual std::uint32_t MessagePending(void* task_callee, std::uint32_t tick_count,
                                         std::uint32_t pending_type) = 0;
};

// Registers `filter` for the calling thread (a reference is taken; nullptr
// removes the current one) and hands the previous filter to `previous`
// (owned by the caller) when it is given.
HRESULT CoRegisterMessageFilter(IMessageFilter* filter, IMessageFilter** previous);

// The thread's current filter (no reference added), for the simulated servers.
IMessageFilter* current_message_filter();

}  // namespace kg::platform::com
