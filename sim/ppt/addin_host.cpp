/*
 * Loads an add-in library into the process, connects it to the simulated application through COM
 * interfaces, and then plays the part of the ribbon. load() obtains the class factory, runs the
 * startup calls in order and parses the ribbon XML. That parsed tree is what control_ids(), ask()
 * and press() search for a control and the callback names in its attributes. Both ask() and
 * press() go through call(), which invokes a callback by name on the add-in, while
 * call_automation() talks to the object the add-in put on its COMAddIn entry. Problems after
 * creation and ribbon invalidations gather as notes until take_notes(). Timers and messages
 * advance when run_loop() or wait() is called, and disconnect() ends the add-in.
 */
#include "sim/ppt/addin_host.h"

#include <dlfcn.h>

#include <algorithm>

#include <cstdio>
#include <functional>

#include "base/near_names.h"
#include "platform/com/bstr.h"
#include "platform/com/dispatch_object.h"
#include "sim/ppt/app_windows.h"
#include "platform/window/message_loop.h"
#include "platform/window/windows.h"

namespace kg::sim::ppt {

namespace com = platform::com;
using com::Args;
using com::ComPtr;
using com::HRESULT;
using com::Members;
using com::MemberTable;
using com::VARIANT;
using formats::opc::XmlNode;

namespace {

// The cast to unsigned makes a negative HRESULT print as its bit pattern: -2147467259 becomes
// 0x80004005. The text needs 11 bytes with its terminator, so 16 suffice.
std::string hr_text(HRESULT hr) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
    return buf;
}

// A caller that wants no result passes null for r; the getter then still succeeds and allocates no
// string.
HRESULT put_text(VARIANT* r, const std::string& text) {
    if (r) *r = com::make_bstr(text);
    return com::S_OK;
}

// The IRibbonControl the ribbon passes to a callback.
class RibbonControlObj final : public com::DispatchObject {
public:
    RibbonControlObj(std::string id, std::string tag) : id_(std::move(id)), tag_(std::move(tag)) {}
    std::string_view type_name() const override { return "IRibbonControl"; }
    const MemberTable& members() const override {
        using O = RibbonControlObj;
        // The table is built on first use and shared by all instances, so the lambdas capture
        // nothing and receive the object as their first argument. Context succeeds but leaves the
        // result untouched.
        static const MemberTable t = Members<O>()
                                         .get("Id", [](O& o, const Args&, VARIANT* r) { return put_text(r, o.id_); })
                                         .get("Tag", [](O& o, const Args&, VARIANT* r) { return put_text(r, o.tag_); })
                                         .get("Context", [](O&, const Args&, VARIANT*) { return com::S_OK; })
                                         .build();
        return t;
    }

private:
    std::string id_, tag_;
};

// The IRibbonUI handed to the onLoad callback: the add-in asks it to query
// its callbacks again; the host notes which.
class RibbonUiObj final : public com::DispatchObject {
public:
    // The list is shared with the host rather than pointed to, so an add-in that keeps this object
    // longer than the host lives can still call it.
    explicit RibbonUiObj(std::shared_ptr<std::vector<std::string>> notes) : notes_(std::move(notes)) {}
    std::string_view type_name() const override { return "IRibbonUI"; }
    const MemberTable& members() const override {
        using O = RibbonUiObj;
        static const MemberTable t = Members<O>()
                                         .method("Invalidate", {},
                                                 [](O& o, const Args&, VARIANT*) {
                                                     // The entry "*" stands for the whole ribbon; a
                                                     // single control is entered under its id.
                                                     // take_notes() tells the two apart by this.
                                                     o.notes_->push_back("*");
                                                     return com::S_OK;
                                                 })
                                         .method("InvalidateControl", {com::p_bstr()},
                                                 [](O& o, const Args& a, VARIANT*) {
                                                     o.notes_->push_back(a.text(0));
                                                     return com::S_OK;
                                                 })
                                         .build();
        return t;
    }

private:
    std::shared_ptr<std::vector<std::string>> notes_;
};

// A property or an item of a collection, read through IDispatch as the
// application's own callers read it.
ComPtr<com::IDispatch> dispatch_member(com::IDispatch* object, const std::u16string& name, std::vector<VARIANT> args) {
    if (!object) return nullptr;
    const char16_t* names[] = {name.c_str()};
    com::DISPID id = 0;
    if (object->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id) != com::S_OK) return nullptr;
    std::reverse(args.begin(), args.end());  // the argument array holds them last first
    com::DISPPARAMS params{args.data(), nullptr, std::uint32_t(args.size()), 0};
    com::Variant result;
    // Method and property-get are both allowed because the same helper reads plain properties such
    // as COMAddIns and indexed members such as Item.
    if (object->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD | com::DISPATCH_PROPERTYGET, &params, result.get(),
                       nullptr, nullptr) != com::S_OK ||
        result->vt != com::VT_DISPATCH || !result->pdispVal)
        return nullptr;
    return ComPtr<com::IDispatch>::share(result->pdispVal);
}

// Depth-first search that keeps path equal to the chain from the root to the current node. A hit
// leaves the chain in place, with the found control last; a dead end pops its own node, so a
// failed search returns path as it came. With duplicate ids the first in document order wins.
const XmlNode* find_by_id(const XmlNode& node, std::string_view id, std::vector<const XmlNode*>* path) {
    path->push_back(&node);
    if (node.attribute("id") == id) return &node;
    for (const XmlNode* child : node.elements())
        if (const XmlNode* found = find_by_id(*child, id, path)) return found;
    path->pop_back();
    return nullptr;
}

void collect_ids(const XmlNode& node, std::vector<std::string>& ids) {
    if (auto id = node.attribute("id")) ids.emplace_back(*id);
    for (const XmlNode* child : node.elements()) collect_ids(*child, ids);
}

// Maps a callback's result to JSON. A BOOL counts as true for any nonzero value, since COM's true
// is -1. An object becomes a fixed marker text, and other types, including an empty result and
// numbers, become null.
Json value_json(const VARIANT& v) {
    switch (v.vt) {
        case com::VT_BOOL: return v.boolVal != 0;
        case com::VT_BSTR: return com::utf16_to_utf8(com::bstr_view(v.bstrVal));
        case com::VT_DISPATCH: return "<picture>";
        default: return nullptr;
    }
}

}  // namespace

// Errors are returned until the add-in object exists. After that, failures of OnConnection, the
// ribbon document or onLoad become notes, and the host is still returned.
Result<std::unique_ptr<AddinHost>> AddinHost::load(std::shared_ptr<SimApp> app, const std::string& library,
                                                   const com::GUID& clsid) {
    // The library stays loaded for the life of the process, as a COM server
    // whose DllCanUnloadNow never answers yes.
    void* handle = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) return Error{"load_failed", std::string("cannot load the add-in: ") + ::dlerror()};
    auto get_class_object =
        reinterpret_cast<com::DllGetClassObjectFn>(::dlsym(handle, com::kDllGetClassObject));
    if (!get_class_object) return Error{"load_failed", "the add-in library has no DllGetClassObject"};

    // From here an early return destroys the host, and its destructor calls disconnect(), which
    // returns at once while there is no add-in.
    std::unique_ptr<AddinHost> host(new AddinHost());
    host->app_ = std::move(app);
    ComPtr<com::IClassFactory> factory;
    HRESULT hr = get_class_object(&clsid, &com::IID_IClassFactory, reinterpret_cast<void**>(factory.put()));
    if (hr != com::S_OK || !factory) return Error{"no_addin", "DllGetClassObject: " + hr_text(hr)};
    hr = factory->CreateInstance(nullptr, com::IID_IDTExtensibility2, reinterpret_cast<void**>(host->addin_.put()));
    factory = nullptr;
    if (hr != com::S_OK || !host->addin_) return Error{"no_addin", "CreateInstance: " + hr_text(hr)};

    // The add-in's entry in Application.COMAddIns: its Object property is
    // where the add-in puts its automation object.
    const std::string prog_id = "Korvagraph.PptAddin";
    // An entry with this id is reused, so loading again does not list the add-in twice. com_addins
    // and com_addin_connected grow together to keep their indexes matched.
    std::size_t entry = 0;
    while (entry < host->app_->com_addins.size() && host->app_->com_addins[entry].first != prog_id) ++entry;
    if (entry == host->app_->com_addins.size()) {
        host->app_->com_addins.push_back({prog_id, nullptr});
        host->app_->com_addin_connected.push_back(true);
    }
    host->com_addin_entry_ = entry;
    {
        ComPtr<com::IDispatch> application = host->app_->application();
        ComPtr<com::IDispatch> list = dispatch_member(application.get(), u"COMAddIns", {});
        // The key Variant owns the string; dispatch_member() gets a plain copy of the VARIANT, so
        // the key has to outlive that call.
        com::Variant key(com::make_bstr(prog_id));
        host->comaddin_ = dispatch_member(list.get(), u"Item", {*key});
    }
    open_app_windows(*host->app_);
    {
        ComPtr<com::IDispatch> application = host->app_->application();
        hr = host->addin_->OnConnection(application.get(), com::ext_cm_Startup, host->comaddin_.get(), nullptr);
    }
    // A failed OnConnection is noted but the host still counts as connected, so disconnect() will
    // send the shutdown calls.
    if (hr != com::S_OK) host->note("OnConnection: " + hr_text(hr));
    host->connected_ = true;

    // The ribbon: asked for once the add-in is connected.
    ComPtr<com::IRibbonExtensibility> ribbon_ext;
    // The ribbon is optional: an add-in without this interface leaves ribbon_ empty and causes no
    // note.
    if (host->addin_->QueryInterface(com::IID_IRibbonExtensibility, reinterpret_cast<void**>(ribbon_ext.put())) ==
        com::S_OK) {
        com::BSTR xml = nullptr;
        const std::u16string ribbon_id = u"Microsoft.PowerPoint.Presentation";
        hr = ribbon_ext->GetCustomUI(ribbon_id.c_str(), &xml);
        if (hr == com::S_OK && xml) {
            // The raw text is stored before parsing, so it remains available when the document
            // turns out to be malformed.
            host->ribbon_xml_ = com::utf16_to_utf8(com::bstr_view(xml));
            auto parsed = formats::opc::parse_xml(*host->ribbon_xml_);
            if (parsed)
                host->ribbon_ = std::move(*parsed);
            else
                host->note("ribbon document: " + parsed.error().message);
        } else {
            host->note("GetCustomUI: " + hr_text(hr));
        }
        // The string returned by GetCustomUI belongs to the caller. It is freed on both branches,
        // and SysFreeString accepts null.
        com::SysFreeString(xml);
    }
    if (host->ribbon_) {
        host->ribbon_ui_ = ComPtr<com::IDispatch>::adopt(new RibbonUiObj(host->invalidated_));
        if (auto on_load = host->ribbon_->attribute("onLoad")) {
            // The argument borrows the pointer held by ribbon_ui_, so it is not cleared after the
            // call.
            VARIANT arg{};
            arg.vt = com::VT_DISPATCH;
            arg.pdispVal = host->ribbon_ui_.get();
            com::DISPPARAMS params{&arg, nullptr, 1, 0};
            std::u16string name = com::utf8_to_utf16(*on_load);
            const char16_t* names[] = {name.c_str()};
            com::DISPID id = 0;
            hr = host->addin_->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id);
            if (hr == com::S_OK) hr = host->addin_->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
            if (hr != com::S_OK) host->note(std::string(*on_load) + ": " + hr_text(hr));
        }
    }
    host->addin_->OnAddInsUpdate(nullptr);
    host->addin_->OnStartupComplete(nullptr);
    // Runs timers already due and pending messages, so work the add-in queued during startup is
    // handled before the caller gets the host.
    host->run_loop();
    return host;
}

AddinHost::~AddinHost() { disconnect(); }

// Can be called repeatedly: once addin_ is null it does nothing. The shutdown calls come before
// the references are dropped, since they need the live add-in. The parsed ribbon stays, so ids can
// still be listed afterwards, but call() then answers E_UNEXPECTED.
void AddinHost::disconnect() {
    if (!addin_) return;
    if (connected_) {
        addin_->OnBeginShutdown(nullptr);
        const HRESULT hr = addin_->OnDisconnection(com::ext_dm_HostShutdown, nullptr);
        if (hr != com::S_OK) note("OnDisconnection: " + hr_text(hr));
        connected_ = false;
    }
    addin_ = nullptr;
    ribbon_ui_ = nullptr;
    comaddin_ = nullptr;
    // The application keeps the add-in's Object until it ends itself; a
    // host that ends its add-in lets go of it here.
    if (com_addin_entry_ < app_->com_addins.size()) app_->com_addins[com_addin_entry_].second = nullptr;
}

// Hands over the notes and starts afresh, so a note is reported once. Invalidations are appended
// after the host's own notes, whatever order they happened in: "*" reads "ribbon invalidated" and
// "btn" reads "invalidated btn". The shared list is cleared in place because the ribbon UI object
// keeps writing to it.
std::vector<std::string> AddinHost::take_notes() {
    for (const std::string& id : *invalidated_) notes_.push_back(id == "*" ? "ribbon invalidated" : "invalidated " + id);
    invalidated_->clear();
    return std::exchange(notes_, {});
}

int AddinHost::run_loop() {
    const int timers = platform::window::run_due_timers();
    // Inside a modal loop of the add-in the loop takes the messages itself.
    if (platform::window::ModalInputRunning()) return timers;
    return timers + platform::window::PumpMessages();
}

// Example: at 0 ms, wait(100) with a timer due at 30 that sets itself again 50 ms later stops at
// 30 and 80. The next due time, 130, lies beyond the end, so the last step goes to 100 and the
// wait ends.
void AddinHost::wait(platform::TestClock& clock, double ms) {
    const double until = clock.now_ms() + ms;
    // Timer by timer, so that each runs at its due time and may set the next.
    for (int guard = 0; guard < 100000; ++guard)
        if (!wait_step(clock, until)) return;
    if (until > clock.now_ms()) clock.advance_ms(until - clock.now_ms());
    run_loop();
}

// Moves to the next due time or to until_ms, whichever is earlier, and runs the loop there. True
// means a timer was due within the span and another step is needed. A timer due exactly at
// until_ms still counts, and an overdue one runs without moving the clock back.
bool AddinHost::wait_step(platform::TestClock& clock, double until_ms) {
    const auto next = platform::window::next_timer_due_ms();
    const bool timer = next && *next <= until_ms;
    const double to = timer ? *next : until_ms;
    if (to > clock.now_ms()) clock.advance_ms(to - clock.now_ms());
    run_loop();
    return timer;
}

std::vector<std::string> AddinHost::control_ids() const {
    std::vector<std::string> ids;
    if (ribbon_) collect_ids(*ribbon_, ids);
    return ids;
}

// A fixed label takes precedence over getLabel. Controls with neither, or whose callback fails or
// returns something other than text, are left out.
Json AddinHost::control_labels() {
    Json labels = Json::object();
    for (const std::string& id : control_ids()) {
        std::vector<const XmlNode*> path;
        const XmlNode* control = find_control(id, &path);
        if (!control) continue;
        if (auto label = control->attribute("label")) {
            labels[id] = std::string(*label);
        } else if (auto asked = ask(id, "getLabel"); asked && asked->is_string()) {
            labels[id] = std::move(*asked);
        }
    }
    return labels;
}

Error AddinHost::no_control(std::string_view id) const {
    return Error{"no_control", "the ribbon has no control '" + std::string(id) + "'" + nearest_names_note(control_ids(), id)};
}

// When there is no ribbon, or no match, the result is null and path is left as it was passed in.
const XmlNode* AddinHost::find_control(std::string_view id, std::vector<const XmlNode*>* path) const {
    if (!ribbon_) return nullptr;
    return find_by_id(*ribbon_, id, path);
}

// Invokes a ribbon callback with a newly made control object as its one argument. If the name
// cannot be resolved, the outcome holds the failing HRESULT and its value is not filled in.
AddinHost::CallOutcome AddinHost::call(std::string_view callback, std::string_view control_id, std::string_view tag) {
    CallOutcome out;
    if (!addin_) {
        out.hr = com::E_UNEXPECTED;
        return out;
    }
    const std::u16string name = com::utf8_to_utf16(callback);
    const char16_t* names[] = {name.c_str()};
    com::DISPID id = 0;
    out.hr = addin_->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id);
    if (out.hr != com::S_OK) return out;
    VARIANT arg{};
    arg.vt = com::VT_DISPATCH;
    arg.pdispVal = new RibbonControlObj(std::string(control_id), std::string(tag));
    com::DISPPARAMS params{&arg, nullptr, 1, 0};
    com::Variant result;
    out.hr = addin_->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, result.get(), nullptr, nullptr);
    // Releases the host's reference to the control object, whether or not the callback succeeded.
    com::VariantClear(&arg);
    out.value = value_json(*result);
    return out;
}

Result<Json> AddinHost::call_automation(std::string_view method, const std::vector<std::string>& args) {
    // The object is looked up again for each call, so a replaced one is picked up. After
    // disconnect() comaddin_ is null and this ends in no_object.
    ComPtr<com::IDispatch> object = dispatch_member(comaddin_.get(), u"Object", {});
    if (!object) return Error{"no_object", "the add-in put no object on its COMAddIn"};
    const std::u16string name = com::utf8_to_utf16(method);
    const char16_t* names[] = {name.c_str()};
    com::DISPID id = 0;
    if (object->GetIDsOfNames(com::IID_NULL, names, 1, 0, &id) != com::S_OK)
        return Error{"no_member", "the add-in's object has no '" + std::string(method) + "'"};
    // The wire lists the arguments last first.
    std::vector<com::VARIANT> wire;
    // All arguments travel as strings: {"a", "b"} goes out as "b", "a".
    for (auto it = args.rbegin(); it != args.rend(); ++it) wire.push_back(com::make_bstr(*it));
    com::DISPPARAMS params{wire.empty() ? nullptr : wire.data(), nullptr, std::uint32_t(wire.size()), 0};
    com::Variant result;
    const HRESULT hr = object->Invoke(id, com::IID_NULL, 0, com::DISPATCH_METHOD, &params, result.get(), nullptr, nullptr);
    // In COM the caller owns the arguments, so they are freed before the result checks, which may
    // return early.
    for (com::VARIANT& v : wire) com::VariantClear(&v);
    if (hr != com::S_OK) return Error{"call_failed", std::string(method) + ": " + hr_text(hr)};
    if (result->vt != com::VT_BSTR) return Error{"bad_reply", std::string(method) + " answered no text"};
    auto parsed = parse_json(com::utf16_to_utf8(com::bstr_view(result->bstrVal)));
    if (!parsed) return Error{"bad_reply", std::string(method) + ": " + parsed.error().message};
    return std::move(*parsed);
}

// Evaluates a get attribute of a control. The prefix check keeps actions such as onAction from
// being run as queries. A control without the attribute gives JSON null, the same answer as a
// callback that returned nothing, and not an error.
Result<Json> AddinHost::ask(std::string_view id, std::string_view attribute) {
    if (!ribbon_) return Error{"no_ribbon", "the add-in gave no ribbon"};
    if (!attribute.starts_with("get"))
        return Error{"not_a_getter", "'" + std::string(attribute) + "' is not a get… attribute"};
    std::vector<const XmlNode*> path;
    const XmlNode* control = find_control(id, &path);
    if (!control) return no_control(id);
    auto callback = control->attribute(attribute);
    if (!callback) return Json(nullptr);
    const CallOutcome out = call(*callback, id, control->attribute("tag").value_or(""));
    if (out.hr != com::S_OK) return Error{"callback_failed", std::string(*callback) + ": " + hr_text(out.hr)};
    return out.value;
}

// Presses a control as a user could: it must lie in the given menu, if one is named, be visible,
// be enabled and have an action. The checks run in that order, so a hidden control's getEnabled is
// not called.
Result<Json> AddinHost::press(std::string_view id, std::optional<std::string_view> menu) {
    if (!ribbon_) return Error{"no_ribbon", "the add-in gave no ribbon"};
    std::vector<const XmlNode*> path;
    const XmlNode* control = find_control(id, &path);
    if (!control) return no_control(id);
    if (menu) {
        bool inside = false;
        // Any enclosing menu counts, not just the nearest. The control itself is excluded, so a
        // menu is not an item of itself.
        for (const XmlNode* p : path)
            if (p != control && p->name == "menu" && p->attribute("id") == *menu) inside = true;
        if (!inside) return Error{"no_control", "the menu '" + std::string(*menu) + "' has no item '" + std::string(id) + "'"};
    }
    // Shown only when the control and everything around it are visible.
    for (const XmlNode* p : path) {
        if (p->attribute("visible") == "false")
            return Error{"hidden", "'" + std::string(id) + "' is not shown"};
        if (auto get_visible = p->attribute("getVisible")) {
            const std::string pid(p->attribute("id").value_or(""));
            const CallOutcome v = call(*get_visible, pid, p->attribute("tag").value_or(""));
            // Just a successful answer of false hides the control. A failing callback, or one that
            // returns nothing, leaves it shown, and getEnabled below is treated the same way.
            if (v.hr == com::S_OK && v.value == Json(false))
                return Error{"hidden", "'" + std::string(id) + "' is not shown (" + std::string(*get_visible) + ")"};
        }
    }
    if (auto get_enabled = control->attribute("getEnabled")) {
        const CallOutcome e = call(*get_enabled, id, control->attribute("tag").value_or(""));
        if (e.hr == com::S_OK && e.value == Json(false))
            return Error{"disabled", "'" + std::string(id) + "' is not enabled"};
    }
    auto action = control->attribute("onAction");
    if (!action) return Error{"no_action", "'" + std::string(id) + "' has no action"};
    const CallOutcome out = call(*action, id, control->attribute("tag").value_or(""));
    if (out.hr != com::S_OK) return Error{"callback_failed", std::string(*action) + ": " + hr_text(out.hr)};
    // Lets timers and messages started by the action run before the press is reported. The reply
    // names the callback; the value it returned is dropped.
    run_loop();
    return Json{{"callback", std::string(*action)}};
}

}  // namespace kg::sim::ppt
