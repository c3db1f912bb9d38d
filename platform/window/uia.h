// UI Automation as the add-in's own windows raise it: whether any client
// (a screen reader) listens, the events raised for elements of those
// windows, and the providers the windows hand out for WM_GETOBJECT. The
// stand-in keeps the raised events for tests to read; a test plays a
// listening client with `set_uia_clients_listening`, and a client asking a
// window for its elements with `UiaRootProviderOf`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "base/geometry.h"
#include "platform/com/unknown.h"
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

inline constexpr std::int32_t UiaRootObjectId = -25;  // WM_GETOBJECT's lParam for the UI Automation root
inline constexpr std::int32_t UiaAppendRuntimeId = 3;
// Properties and patterns the add-in's providers answer.
inline constexpr std::int32_t UIA_ControlTypePropertyId = 30003, UIA_NamePropertyId = 30005,
                              UIA_HasKeyboardFocusPropertyId = 30008, UIA_IsKeyboardFocusablePropertyId = 30009,
                              UIA_IsEnabledPropertyId = 30010, UIA_AutomationIdPropertyId = 30011;
inline constexpr std::int32_t UIA_InvokePatternId = 10000, UIA_SelectionItemPatternId = 10010,
                              UIA_TogglePatternId = 10015;
inline constexpr std::int32_t UIA_ButtonControlTypeId = 50000, UIA_PaneControlTypeId = 50033,
                              UIA_ToolBarControlTypeId = 50021;

// The provider interfaces a client asks a provider object for.
inline constexpr com::GUID IID_IRawElementProviderSimple{
    0xD6DD68D1, 0x86FD, 0x4332, {0x86, 0x66, 0x9A, 0xBE, 0xDE, 0xA2, 0xD2, 0x4C}};
inline constexpr com::GUID IID_IRawElementProviderFragment{
    0xF7063DA8, 0x8359, 0x439C, {0x92, 0x97, 0xBB, 0xC5, 0x29, 0x9A, 0x7D, 0x87}};
inline constexpr com::GUID IID_IRawElementProviderFragmentRoot{
    0x620CE2A5, 0xAB8F, 0x40A9, {0x86, 0xCB, 0xDE, 0x3C, 0x75, 0x59, 0x9B, 0x58}};
inline constexpr com::GUID IID_IInvokeProvider{
    0x54FCB24B, 0xE18E, 0x47A2, {0xB4, 0xD3, 0xEC, 0xCB, 0xE7, 0x75, 0x99, 0xA2}};
inline constexpr com::GUID IID_IToggleProvider{
    0x56D00BD0, 0xC4F4, 0x433C, {0xA8, 0x36, 0x1A, 0x52, 0xA5, 0x7E, 0x08, 0x92}};
inline constexpr com::GUID IID_ISelectionItemProvider{
    0x2ACAD808, 0xB2D4, 0x452D, {0xA4, 0x07, 0x91, 0xFF, 0x1A, 0xD1, 0x67, 0xB2}};

// A property value: empty, a 32-bit integer, a boolean or a text.
using UiaValue = std::variant<std::monostate, std::int32_t, bool, std::string>;
// An element's bounds: left, top, width and height in screen pixels.
using UiaRect = kg::Rect;
enum class UiaNavigate : std::uint8_t { parent = 0, next_sibling = 1, previous_sibling = 2, first_child = 3, last_child = 4 };

// One element as a provider answers for it (the raw element provider's
// simple and fragment sides, with the invoke, toggle and selection-item
// patterns of an item). None stands for a null answer; an element whose
// window no longer answers gives none and empty values.
//
// A provider is a COM object: its QueryInterface tells which of the
// interfaces above it answers (every one it answers is this one object
// here), and its references are counted. The std::shared_ptr handed
// around holds one reference (`hold_uia_provider`).
class UiaProvider : public com::IUnknown {
public:
    virtual std::int32_t ProviderOptions() const = 0;
    virtual bool HasPattern(std::int32_t pattern_id) const = 0;
    virtual UiaValue GetPropertyValue(std::int32_t property_id) const = 0;
    virtual std::shared_ptr<UiaProvider> Navigate(UiaNavigate direction) const = 0;
    virtual std::vector<std::int32_t> GetRuntimeId() const = 0;  // empty: a null array
    virtual UiaRect BoundingRectangle() const = 0;
    virtual std::shared_ptr<UiaProvider> FragmentRoot() const = 0;
    virtual std::shared_ptr<UiaProvider> ElementProviderFromPoint(double, double) const { return nullptr; }
    virtual std::shared_ptr<UiaProvider> GetFocus() const { return nullptr; }
    // Invoke, Toggle, Select and AddToSelection; false: the element is gone.
    virtual bool Activate() { return false; }
    virtual std::int32_t ToggleState() const { return 0; }
    virtual bool IsSelected() const { return false; }

protected:
    ~UiaProvider() override = default;
};

// Takes over the caller's reference to a provider: the pointer releases it
// when the last copy is dropped.
std::shared_ptr<UiaProvider> hold_uia_provider(UiaProvider* adopted);

// A window's answer to WM_GETOBJECT with UiaRootObjectId: the provider is
// kept for the asking client, the result names it (0 without a provider).
LResult UiaReturnRawElementProvider(Hwnd hwnd, WParam wparam, LParam lparam, std::shared_ptr<UiaProvider> provider);
// A client asks the window (sends WM_GETOBJECT with UiaRootObjectId) and
// takes the provider it returned; none when the window answers without one.
std::shared_ptr<UiaProvider> UiaRootProviderOf(Hwnd hwnd);

bool UiaClientsAreListening();
void set_uia_clients_listening(bool listening);
// Raises an event for the element; false for no window (the system's
// failure, which callers ignore).
bool UiaRaiseAutomationEvent(const UiaElement& element, std::int32_t event_id);
std::vector<UiaEvent> take_uia_events();

}  // namespace kg::platform::window
