// The simulated application's side of a COM add-in, as PowerPoint loads and
// drives one: the add-in's library is loaded (dlopen), its class factory
// asked for the add-in object (DllGetClassObject, CreateInstance), the
// object connected (IDTExtensibility2), its ribbon document asked for
// (IRibbonExtensibility::GetCustomUI) and its ribbon callbacks called by
// name and DISPID (GetIDsOfNames, then Invoke) with a ribbon control (Id,
// Tag) or the ribbon object (Invalidate, InvalidateControl) as argument.
// The host's message loop (platform/window) runs the add-in's timers.
//
// A failure of the add-in never ends the host: each step's HRESULT is noted
// in the host's own notes and the host goes on as PowerPoint does (no
// ribbon when GetCustomUI fails, no callbacks when their names are unknown).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"
#include "formats/opc/xml.h"
#include "platform/clock/clock.h"
#include "platform/com/office_addin.h"
#include "sim/ppt/model.h"

namespace kg::sim::ppt {

class AddinHost {
public:
    // Loads the library and connects the add-in of class `clsid` to `app`;
    // errors: "load_failed" (the library or its entry point), "no_addin"
    // (the factory or the object refused; the HRESULT in the message).
    static Result<std::unique_ptr<AddinHost>> load(std::shared_ptr<SimApp> app, const std::string& library,
                                                   const platform::com::GUID& clsid);
    AddinHost(const AddinHost&) = delete;
    AddinHost& operator=(const AddinHost&) = delete;
    // Disconnects (when still connected) and releases the add-in.
    ~AddinHost();

    // The ribbon document as the add-in gave it; none when GetCustomUI failed
    // or the document is not XML.
    const std::optional<std::string>& ribbon_xml() const { return ribbon_xml_; }

    // A click on the ribbon control `id` (a button, also one in a menu; with
    // `menu`, the control must lie in that menu): its onAction callback, when
    // the control and every element around it are visible and it is enabled.
    // Errors: "no_ribbon", "no_control", "hidden", "disabled", "no_action",
    // "callback_failed" (the HRESULT).
    Result<Json> press(std::string_view id, std::optional<std::string_view> menu = std::nullopt);
    // Every control id of the ribbon document, in document order.
    std::vector<std::string> control_ids() const;
    // The label each control shows, by id: its "label", or what its
    // getLabel callback answers now; controls without either are left out.
    Json control_labels();
    // Asks a get… callback of a control ("getLabel", "getVisible", ...) and
    // answers its value (null for none).
    Result<Json> ask(std::string_view id, std::string_view attribute);
    // Calls a callback by name with a control of that id and tag: the
    // callback's HRESULT and result.
    struct CallOutcome {
        platform::com::HRESULT hr = 0;
        Json value;  // bool, text, "<picture>" or null
    };
    CallOutcome call(std::string_view callback, std::string_view control_id, std::string_view tag);

    // Calls a method on the object the add-in put on its COMAddIn's Object
    // property (its automation object), as a script does in the host, with
    // text arguments in the caller's order: the text it answers, parsed as
    // JSON. Errors: "no_object", "no_member", "call_failed" (the HRESULT),
    // "bad_reply".
    Result<Json> call_automation(std::string_view method, const std::vector<std::string>& args = {});

    // Runs the message loop's due timers.
    int run_loop();
    // Moves the clock on by `ms`, running each timer when it falls due.
    void wait(platform::TestClock& clock, double ms);
    // One step of a wait until `until_ms` on the clock: the clock moves on to
    // the next timer due by then (or to `until_ms`) and the loop runs; false
    // once that step took the clock to `until_ms`.
    bool wait_step(platform::TestClock& clock, double until_ms);

    // OnBeginShutdown, OnDisconnection and the release of the add-in object.
    void disconnect();
    bool connected() const { return connected_; }

    // What the host noticed: failed steps of the add-in ("GetCustomUI:
    // 0x80004005"), controls the add-in invalidated. Taken: emptied.
    std::vector<std::string> take_notes();

private:
    AddinHost() = default;
    void note(std::string text) { notes_.push_back(std::move(text)); }
    const formats::opc::XmlNode* find_control(std::string_view id, std::vector<const formats::opc::XmlNode*>* path) const;
    Error no_control(std::string_view id) const;  // "no_control", with the nearest ids

    std::shared_ptr<SimApp> app_;
    platform::com::ComPtr<platform::com::IDTExtensibility2> addin_;
    platform::com::ComPtr<platform::com::IDispatch> comaddin_;  // Application.COMAddIns's entry of the add-in
    std::size_t com_addin_entry_ = SIZE_MAX;
    platform::com::ComPtr<platform::com::IDispatch> ribbon_ui_;
    std::optional<std::string> ribbon_xml_;
    std::optional<formats::opc::XmlNode> ribbon_;
    std::shared_ptr<std::vector<std::string>> invalidated_ = std::make_shared<std::vector<std::string>>();
    std::vector<std::string> notes_;
    bool connected_ = false;
};

}  // namespace kg::sim::ppt
