/*
 * Holds one message filter reference for each thread and swaps it on registration.
 */
#include "platform/com/message_filter.h"

namespace kg::platform::com {
namespace {
thread_local ComPtr<IMessageFilter> t_filter;
}

HRESULT CoRegisterMessageFilter(IMessageFilter* filter, IMessageFilter** previous) {
    ComPtr<IMessageFilter> old = std::move(t_filter);
    t_filter = ComPtr<IMessageFilter>::share(filter);
    // Without previous, old releases its reference on return.
    if (previous) *previous = old.detach();
    return S_OK;
}

IMessageFilter* current_message_filter() { return t_filter.get(); }

}  // namespace kg::platform::com
