// The host's application events on the overlay: a sink advised, when the
// overlay is installed, to the connection point of the Application's
// events interface. Every event is posted to the overlay window (+1, the
// event's DISPID in wParam); before a save or a close of the presentation
// a running in-place text edit belongs to, the edit stores its text first
// (the checkpoint), and when a presentation closes or the host's window
// goes inactive the add-in's own windows are freed from their owners.
#pragma once

#include <cstdint>

#include "base/result.h"
#include "platform/com/connection_point.h"
#include "src-pptx-com-addin/com/dispatch_call.h"

namespace kg::addin {

// PowerPoint's application events interface.
inline constexpr platform::com::GUID kPowerPointApplicationEventsIid{
    0x914934C2, 0x5A91, 0x11CF, {0x87, 0x00, 0x00, 0xAA, 0x00, 0x60, 0x26, 0x3B}};

// The application events' DISPIDs the overlay acts on.
inline constexpr platform::com::DISPID kEventWindowSelectionChange = 2001;
inline constexpr platform::com::DISPID kEventPresentationClose = 2004;
inline constexpr platform::com::DISPID kEventWindowActivate = 2009;
inline constexpr platform::com::DISPID kEventWindowDeactivate = 2010;
inline constexpr platform::com::DISPID kEventPresentationBeforeSave = 2018;
inline constexpr platform::com::DISPID kEventPresentationBeforeClose = 2025;

// The advised sink: its connection point and cookie.
struct ApplicationEventsConnection {
    platform::com::ComPtr<platform::com::IConnectionPoint> point;
    std::uint32_t cookie = 0;
};

// Advises a new sink; an error ("no_events", the failing step and its code)
// when the Application offers no events or refuses the sink.
Result<ApplicationEventsConnection> connect_application_events(IDispatch* application);
// Unadvises (an error is ignored) and releases the point.
void disconnect_application_events(ApplicationEventsConnection& connection);

// One event as the sink heard it: its DISPID and the arguments the overlay
// reads (the caller's, valid during the call).
struct ApplicationEvent {
    platform::com::DISPID id = 0;
    // Pres of a presentation's or a window's event; null when not passed.
    IDispatch* presentation = nullptr;
    // Cancel of PresentationBeforeSave and PresentationBeforeClose, passed
    // by reference; null when not passed.
    platform::com::VARIANT_BOOL* cancel = nullptr;
};
// The event's arguments by PowerPoint's signatures: Pres first for
// PresentationClose, PresentationBeforeSave, PresentationBeforeClose,
// WindowActivate and WindowDeactivate, then Cancel for the two Before
// events. An argument of another kind counts as not passed.
ApplicationEvent read_application_event(platform::com::DISPID id, const platform::com::DISPPARAMS* params);

// What the sink does with one event (its Invoke). Before a save or close
// the running text edit's checkpoint runs when the event is about the
// edit's presentation; when the user chose to go back to the edit, Cancel
// is set and the close does not happen.
void on_application_event(const ApplicationEvent& event);

}  // namespace kg::addin
