#include "src-pptx-com-addin/src/overlay/application_events.h"

#include "platform/window/windows.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/src/native/redraw.h"
#include "src-pptx-com-addin/src/overlay/overlay_state.h"
#include "src-pptx-com-addin/src/overlay/present.h"
#include "src-pptx-com-addin/src/overlay/text_edit.h"

namespace kg::addin {

namespace pc = platform::com;
namespace pw = platform::window;

namespace {

// The sink: IUnknown, IDispatch and the events interface; every Invoke is
// an event by its DISPID, with the arguments the overlay reads.
class ApplicationEventsSink final : public pc::RefCounted<pc::IDispatch> {
public:
    pc::HRESULT GetIDsOfNames(const pc::GUID&, const char16_t* const*, std::uint32_t, pc::LCID, pc::DISPID*) override {
        return pc::E_NOTIMPL;
    }
    pc::HRESULT Invoke(pc::DISPID id, const pc::GUID&, pc::LCID, std::uint16_t, pc::DISPPARAMS* params, pc::VARIANT*,
                       pc::EXCEPINFO*, std::uint32_t*) override {
        on_application_event(read_application_event(id, params));
        return pc::S_OK;
    }

protected:
    bool offers(const pc::GUID& iid) const override {
        return iid == pc::IID_IDispatch || iid == kPowerPointApplicationEventsIid;
    }
};

// The add-in's top-level windows of this thread ("Korvagraph…" classes)
// lose their owners, so none stays tied to a closing or inactive window.
void app_events_free_owned_windows() {
    for (pw::Hwnd h : pw::ThreadWindows(pw::GetCurrentThreadId()))
        if (pw::GetParent(h) == 0 && pw::GetClassName(h).starts_with("Korvagraph") && pw::GetOwner(h) != 0)
            pw::SetOwner(h, 0);
}

// Before a save or a close: the running text edit stores its text while
// it goes on. The host raises its events inside the call that caused them,
// so the overlay's state may be held here by a step of the overlay that
// waits below in a host call. The checkpoint cannot wait for that step to
// give the state back (the host writes or drops the presentation as soon
// as this returns), and needs nothing of the state: the edit keeps its own
// record and application.
// True when the user chose to go back to the edit (the event is refused).
bool app_events_checkpoint(const ApplicationEvent& event) {
    bool back_to_edit = false;
    run_guarded(GuardArea::overlay, "text edit checkpoint", [&] {
        const auto before = event.id == kEventPresentationBeforeSave ? TextEditCheckpoint::save : TextEditCheckpoint::close;
        back_to_edit = text_edit_checkpoint(before, event.presentation, event.cancel != nullptr) ==
                       TextEditCheckpointOutcome::back_to_edit;
    });
    return back_to_edit;
}

}  // namespace

Result<ApplicationEventsConnection> connect_application_events(IDispatch* application) {
    if (!application) return Error{"no_events", "no application"};
    pc::IConnectionPointContainer* container_raw = nullptr;
    pc::HRESULT hr = application->QueryInterface(pc::IID_IConnectionPointContainer, reinterpret_cast<void**>(&container_raw));
    if (pc::FAILED(hr) || !container_raw)
        return Error{"no_events", "IConnectionPointContainer: " + pc::hresult_hex(hr)};
    auto container = ComPtr<pc::IConnectionPointContainer>::adopt(container_raw);
    pc::IConnectionPoint* point_raw = nullptr;
    hr = container->FindConnectionPoint(kPowerPointApplicationEventsIid, &point_raw);
    if (pc::FAILED(hr) || !point_raw) return Error{"no_events", "FindConnectionPoint: " + pc::hresult_hex(hr)};
    ApplicationEventsConnection out;
    out.point = ComPtr<pc::IConnectionPoint>::adopt(point_raw);
    auto sink = ComPtr<ApplicationEventsSink>::adopt(new ApplicationEventsSink);
    hr = out.point->Advise(sink.get(), &out.cookie);
    if (pc::FAILED(hr)) return Error{"no_events", "Advise: " + pc::hresult_hex(hr)};
    return out;
}

void disconnect_application_events(ApplicationEventsConnection& connection) {
    if (connection.point) (void)connection.point->Unadvise(connection.cookie);
    connection = ApplicationEventsConnection{};
}

ApplicationEvent read_application_event(pc::DISPID id, const pc::DISPPARAMS* params) {
    ApplicationEvent event;
    event.id = id;
    const bool before = id == kEventPresentationBeforeSave || id == kEventPresentationBeforeClose;
    if (before || id == kEventPresentationClose || id == kEventWindowActivate || id == kEventWindowDeactivate)
        if (const pc::VARIANT* pres = pc::positional_argument(params, 0); pres && pres->vt == pc::VT_DISPATCH)
            event.presentation = pres->pdispVal;
    if (before) event.cancel = pc::bool_ref(pc::positional_argument(params, 1));
    return event;
}

void on_application_event(const ApplicationEvent& event) {
    const pc::DISPID id = event.id;
    bool refused = false;
    if (id == kEventPresentationBeforeSave || id == kEventPresentationBeforeClose) {
        refused = app_events_checkpoint(event);
        // A save raised inside a redraw's calls: the saved deck holds its
        // chart whole (grouped and tagged, with the text the checkpoint
        // stored), or the save waits for the redraw, which the chart's
        // notice tells the user.
        if (id == kEventPresentationBeforeSave && !refused)
            run_guarded(GuardArea::overlay, "charts grouped for a save", [&] {
                const std::vector<std::string> waiting = group_loose_charts_for_save(event.presentation);
                refused = !waiting.empty() && event.cancel;
                if (refused)
                    for (const std::string& chart_ref : waiting) show_refused_save(chart_ref);
            });
        if (refused) *event.cancel = pc::VARIANT_TRUE;  // offered only with a Cancel to set
    }
    // A close the user refused leaves the windows as they are.
    if ((id == kEventPresentationBeforeClose && !refused) || id == kEventPresentationClose ||
        id == kEventWindowDeactivate)
        app_events_free_owned_windows();
    if (const pw::Hwnd hwnd = overlay_hwnd()) (void)pw::PostMessage(hwnd, kOverlayEvent, pw::WParam(id), 0);
}

}  // namespace kg::addin
