// UI Automation as the add-in's own windows raise it: whether any client
// (a screen reader) listens, and the events raised for elements of those
// windows. The stand-in keeps the raised events for tests to read; a test
// plays a listening client with `set_uia_clients_listening`.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/window/windows.h"

namespace kg::platform::window {

inline constexpr std::int32_t UIA_AutomationFocusChangedEventId = 20005;

// One element of a window as its provider names it.
struct UiaElement {
    Hwnd window = 0;
    std::int32_t element_id = 0;
    friend bool operator==(const UiaElement&, const UiaElement&) = default;
};
struct UiaEvent {
    UiaElement element;
    std::int32_t event_id = 0;
    friend bool operator==(const UiaEvent&, const UiaEvent&) = default;
};

bool UiaClientsAreListening();
void set_uia_clients_listening(bool listening);
// Raises an event for the element; false for no window (the system's
// failure, which callers ignore).
bool UiaRaiseAutomationEvent(const UiaElement& element, std::int32_t event_id);
std::vector<UiaEvent> take_uia_events();

}  // namespace kg::platform::window
