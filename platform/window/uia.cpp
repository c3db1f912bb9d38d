/*
 * Keeps the UI Automation state in one process-wide record behind a single mutex. A window
 * answering WM_GETOBJECT stores its provider under a fresh cookie, and UiaRootProviderOf sends
 * that message and takes the provider out by the cookie it got back. Raised events gather in the
 * same record until they are taken.
 */
#include "platform/window/uia.h"

#include <mutex>
#include <utility>

namespace kg::platform::window {
namespace {

struct UiaRecord {
    std::mutex mutex;
    bool listening = false;
    std::vector<UiaEvent> events;
    // Providers returned to WM_GETOBJECT, waiting for their client.
    std::vector<std::pair<LResult, std::shared_ptr<UiaProvider>>> returned;
    LResult next_cookie = 1;
};
UiaRecord& uia_record() {
    static UiaRecord record;
    return record;
}

}  // namespace

std::shared_ptr<UiaProvider> hold_uia_provider(UiaProvider* adopted) {
    // No AddRef here: the caller's reference passes to the pointer. A shared_ptr runs its deleter
    // for a null pointer too, hence the check.
    return std::shared_ptr<UiaProvider>(adopted, [](UiaProvider* p) {
        if (p) p->Release();
    });
}

LResult UiaReturnRawElementProvider(Hwnd hwnd, WParam, LParam lparam, std::shared_ptr<UiaProvider> provider) {
    // Narrowed to 32 bits first, so 0xFFFFFFE7 matches -25 just as a sign-extended value does.
    if (!provider || !IsWindow(hwnd) || std::int32_t(lparam) != UiaRootObjectId) return 0;
    UiaRecord& r = uia_record();
    std::lock_guard lock(r.mutex);
    const LResult cookie = r.next_cookie++;
    r.returned.emplace_back(cookie, std::move(provider));
    return cookie;
}

std::shared_ptr<UiaProvider> UiaRootProviderOf(Hwnd hwnd) {
    // Sent before locking: the window's procedure answers through UiaReturnRawElementProvider,
    // which takes this same mutex.
    const LResult cookie = SendMessage(hwnd, WM_GETOBJECT, 0, LParam(UiaRootObjectId));
    UiaRecord& r = uia_record();
    std::lock_guard lock(r.mutex);
    // Cookies start at 1, so an answer of 0 matches no entry.
    for (auto it = r.returned.begin(); it != r.returned.end(); ++it)
        if (it->first == cookie) {
            std::shared_ptr<UiaProvider> out = std::move(it->second);
            r.returned.erase(it);
            return out;
        }
    return nullptr;
}

bool UiaClientsAreListening() {
    std::lock_guard lock(uia_record().mutex);
    return uia_record().listening;
}

void set_uia_clients_listening(bool listening) {
    std::lock_guard lock(uia_record().mutex);
    uia_record().listening = listening;
}

bool UiaRaiseAutomationEvent(const UiaElement& element, std::int32_t event_id) {
    if (!IsWindow(element.window)) return false;
    std::lock_guard lock(uia_record().mutex);
    uia_record().events.push_back({element, event_id});
    return true;
}

std::vector<UiaEvent> take_uia_events() {
    std::lock_guard lock(uia_record().mutex);
    return std::exchange(uia_record().events, {});
}

}  // namespace kg::platform::window
