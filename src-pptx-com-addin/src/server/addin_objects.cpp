/*
 * Provides the COM objects through which PowerPoint or Excel loads the add-in. get_class_object
 * turns a class id into a factory, the factory makes an AddinObject of that class, and the host
 * then connects it, asks for its ribbon XML and calls ribbon callbacks through IDispatch. The
 * class fixed at creation selects the callback table, the ribbon and the connection bodies. Each
 * object keeps the host's Application in its own cell, while the times of the PowerPoint
 * connection are process-wide. Bodies that may fail run in guards, so that the host gets an
 * HRESULT.
 */
#include "src-pptx-com-addin/src/server/addin_objects.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>

#include "platform/com/bstr.h"
#include "src-pptx-com-addin/host/guard.h"
#include "src-pptx-com-addin/host/host_clock.h"
#include "src-pptx-com-addin/src/server/addin_cell.h"
#include "src-pptx-com-addin/src/server/ribbon_callbacks.h"
#include "src-pptx-com-addin/src/server/ribbon_xml.h"
#include "src-pptx-com-addin/src/server/startup.h"
#include "src-pptx-com-addin/src/server/ui_services.h"

namespace kg::addin {

namespace com = platform::com;
using com::DISPID;
using com::DISPPARAMS;
using com::IUnknown;
using com::LCID;
using com::SAFEARRAY;
using com::VARIANT;

namespace {

// Atomic, because OnConnection writes them on the host's thread while connection_times may be
// called from another. Until PowerPoint connects they hold these starting values, which readers
// take as "not known".
std::atomic<std::uint64_t> g_last_connect_ns{UINT64_MAX};
std::atomic<std::uint64_t> g_connected_unix_ms{0};
std::atomic<std::uint64_t> g_ui_thread_id{0};

// A UTF-16 name without unpaired surrogates, as UTF-8; none otherwise.
std::optional<std::string> name_utf8(const char16_t* name) {
    std::u16string_view n(name);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const char16_t c = n[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate needs a low one right after it: D83D DE00 passes and both units are
            // skipped, while D83D at the end or before a plain letter gives no name.
            if (i + 1 >= n.size() || n[i + 1] < 0xDC00 || n[i + 1] > 0xDFFF) return std::nullopt;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
    }
    return com::utf16_to_utf8(n);
}

// One object answering IDTExtensibility2 (also its IDispatch) and
// IRibbonExtensibility on one count. A function of both interfaces declared
// once here overrides it in both.
class AddinObject final : public com::IDTExtensibility2, public com::IRibbonExtensibility {
public:
    // The object starts with one reference, the creator's, and is counted among the live COM
    // objects until the destructor takes it off again.
    explicit AddinObject(AddinClass cls) : cls_(cls) { com::detail::note_com_object(1); }
    AddinObject(const AddinObject&) = delete;
    AddinObject& operator=(const AddinObject&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return com::E_POINTER;
        // IUnknown is answered through the same base whichever interface is asked. COM tells
        // objects apart by comparing IUnknown pointers, and the two bases lie at different
        // addresses.
        if (iid == com::IID_IUnknown || iid == com::IID_IDTExtensibility2 || iid == com::IID_IDispatch) {
            *out = static_cast<com::IDTExtensibility2*>(this);
        } else if (iid == com::IID_IRibbonExtensibility) {
            *out = static_cast<com::IRibbonExtensibility*>(this);
        } else {
            *out = nullptr;
            return com::E_NOINTERFACE;
        }
        // The pointer handed out carries its own reference, which the caller must release.
        AddRef();
        return com::S_OK;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        // The result of the atomic decrement decides. Reading refs_ a second time could let two
        // threads both see zero, or touch an object already deleted.
        const std::uint32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }

    HRESULT GetIDsOfNames(const GUID&, const char16_t* const* names, std::uint32_t count, LCID, DISPID* ids) override {
        auto lookup = [&]() -> HRESULT {
            if (!names || count == 0 || !names[0] || !ids) return com::DISP_E_UNKNOWNNAME;
            auto name = name_utf8(names[0]);
            if (!name) return com::DISP_E_UNKNOWNNAME;
            const RibbonCallback* c = find_callback(table(), *name);
            if (!c) return com::DISP_E_UNKNOWNNAME;
            ids[0] = c->id;
            for (std::uint32_t i = 1; i < count; ++i) ids[i] = com::DISPID_UNKNOWN;
            return com::S_OK;
        };
        if (cls_ == AddinClass::excel) return lookup();
        // When the guard catches a failure, PowerPoint sees the same answer as for a name that is
        // not in the table.
        return run_guarded_or("ribbon GetIDsOfNames", com::DISP_E_UNKNOWNNAME, lookup);
    }
    HRESULT Invoke(DISPID id, const GUID&, LCID, std::uint16_t, DISPPARAMS* params, VARIANT* result, com::EXCEPINFO*,
                   std::uint32_t*) override {
        // DISPIDs are looked up in the table that GetIDsOfNames searched; cls_ does not change
        // after construction, so an id keeps its meaning for the object's life.
        const RibbonCallback* c = find_callback(table(), id);
        if (!c) return com::DISP_E_MEMBERNOTFOUND;
        // The host gets S_OK however the callback fared; an answer can reach it only through
        // result.
        invoke_callback(*c, cell_, params, result);
        return com::S_OK;
    }

    HRESULT OnConnection(com::IDispatch* application, std::int32_t, com::IDispatch* addin_instance, SAFEARRAY**) override {
        if (cls_ == AddinClass::excel) {
            run_guarded(GuardArea::startup, "Excel OnConnection", [&] { xl_on_connection_body(cell_, application); });
            return com::S_OK;
        }
        const auto t0 = std::chrono::steady_clock::now();
        // A failure in the body is held by the guard, and the host is still told S_OK, so the
        // add-in counts as connected.
        run_guarded(GuardArea::startup, "OnConnection",
                    [&] { on_connection_body(cell_, application, addin_instance); });
        const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0);
        // Stored after the body has ended, so code that reads connection_times during the body
        // still finds the earlier values.
        g_last_connect_ns = std::uint64_t(std::max<std::int64_t>(0, ns.count()));
        const auto unix_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 host_clock().wall_now().time_since_epoch())
                                 .count();
        g_connected_unix_ms = unix_ms < 0 ? 0 : std::uint64_t(unix_ms);
        // The kernel's thread id is recorded here because Office calls OnConnection on its UI
        // thread.
        g_ui_thread_id = std::uint64_t(::syscall(SYS_gettid));
        return com::S_OK;
    }
    HRESULT OnDisconnection(std::int32_t, SAFEARRAY**) override {
        if (cls_ == AddinClass::excel)
            run_guarded(GuardArea::lifecycle, "Excel OnDisconnection", [&] { xl_on_disconnection_body(cell_); });
        else
            run_guarded(GuardArea::lifecycle, "OnDisconnection", [&] { on_disconnection_body(cell_); });
        return com::S_OK;
    }
    HRESULT OnAddInsUpdate(SAFEARRAY**) override { return com::S_OK; }
    HRESULT OnStartupComplete(SAFEARRAY**) override { return com::S_OK; }
    HRESULT OnBeginShutdown(SAFEARRAY**) override { return com::S_OK; }

    HRESULT GetCustomUI(const char16_t*, com::BSTR* xml) override {
        if (cls_ == AddinClass::excel) {
            if (!xml) return com::E_FAIL;
            *xml = com::SysAllocStringUtf8(excel_ribbon_xml());
            return com::S_OK;
        }
        // hr is empty when the guard caught a failure, and the host then gets E_FAIL.
        auto hr = run_guarded(GuardArea::ribbon, "GetCustomUI", [&]() -> HRESULT {
            if (!xml) return com::E_FAIL;
            fail_step_when_asked("GetCustomUI");
            *xml = com::SysAllocStringUtf8(ppt_ribbon_xml());
            return com::S_OK;
        });
        return hr ? *hr : com::E_FAIL;
    }

private:
    // Private, so that outside code cannot delete an object or put one on the stack; its life ends
    // in Release.
    ~AddinObject() override { com::detail::note_com_object(-1); }
    const std::vector<RibbonCallback>& table() const {
        return cls_ == AddinClass::excel ? xl_ribbon_callbacks() : ppt_ribbon_callbacks();
    }

    AddinClass cls_;
    std::atomic<std::uint32_t> refs_{1};
    AddinCell cell_;
};

// The class factory: agile, so it answers IAgileObject with itself. A
// free-threaded marshaler has no meaning in one process of the stand-in:
// IMarshal is not answered.
class AddinFactory final : public com::RefCounted<com::IClassFactory> {
public:
    explicit AddinFactory(AddinClass cls) : cls_(cls) {}
    HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) override {
        // Aggregation is refused, since AddinObject answers IUnknown itself and forwards nothing
        // to an outer object.
        if (outer) return com::CLASS_E_NOAGGREGATION;
        install_addin_platform();
        spawn_ui_font_warmup();
        auto hr = run_guarded(GuardArea::startup, "CreateInstance", [&]() -> HRESULT {
            fail_step_when_asked("CreateInstance");
            // The count goes from 1 to 2 when QueryInterface succeeds and back to 1 at Release,
            // leaving the caller's reference. If the interface is refused it goes from 1 to 0, and
            // the object deletes itself.
            com::IDTExtensibility2* object = make_addin_object(cls_);
            const HRESULT qi = object->QueryInterface(iid, out);
            object->Release();
            return qi;
        });
        return hr ? *hr : com::E_FAIL;
    }
    HRESULT LockServer(bool) override { return com::S_OK; }

protected:
    bool offers(const GUID& iid) const override { return iid == com::IID_IClassFactory || iid == com::IID_IAgileObject; }

private:
    AddinClass cls_;
};

}  // namespace

com::IDTExtensibility2* make_addin_object(AddinClass cls) { return new AddinObject(cls); }

HRESULT get_class_object(const GUID* clsid, const GUID* iid, void** out) {
    // Checked ahead of the guard, so a request for a foreign class makes no factory.
    if (!clsid || (*clsid != CLSID_PptAddin && *clsid != CLSID_XlAddin)) return com::CLASS_E_CLASSNOTAVAILABLE;
    const AddinClass cls = *clsid == CLSID_XlAddin ? AddinClass::excel : AddinClass::powerpoint;
    auto hr = run_guarded(GuardArea::startup, "DllGetClassObject", [&]() -> HRESULT {
        fail_step_when_asked("DllGetClassObject");
        if (!iid) return com::E_POINTER;
        // The same hand-over as in CreateInstance: our first reference is dropped, and the factory
        // lives on only if QueryInterface gave one to the caller.
        auto* factory = new AddinFactory(cls);
        const HRESULT qi = factory->QueryInterface(*iid, out);
        factory->Release();
        return qi;
    });
    return hr ? *hr : com::E_FAIL;
}

ConnectionTimes connection_times() {
    return ConnectionTimes{g_last_connect_ns.load(), g_connected_unix_ms.load(), g_ui_thread_id.load()};
}

}  // namespace kg::addin
