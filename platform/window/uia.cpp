#include "platform/window/uia.h"

#include <mutex>
#include <utility>

namespace kg::platform::window {
namespace {

struct UiaRecord {
    std::mutex mutex;
    bool listening = false;
    std::vector<UiaEvent> events;
};
UiaRecord& uia_record() {
    static UiaRecord record;
    return record;
}

}  // namespace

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
