// What an Office application and an in-process add-in server see of each
// other: the class factory, the extensibility interface through which the
// application connects and disconnects an add-in, the ribbon extensibility
// interface that hands over the ribbon document, and the entry points the
// application looks up in the add-in's library.
#pragma once

#include <cstdint>

#include "platform/com/bstr.h"
#include "platform/com/safearray.h"
#include "platform/com/unknown.h"

namespace kg::platform::com {

inline constexpr GUID IID_IClassFactory{0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr GUID IID_IDTExtensibility2{0xB65AD801, 0xABAF, 0x11D0, {0xBB, 0x8B, 0x00, 0xA0, 0xC9, 0x0F, 0x27, 0x44}};
inline constexpr GUID IID_IRibbonExtensibility{0x000C0396, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = hr_from_bits(0x80040111);

class IClassFactory : public IUnknown {
public:
    virtual HRESULT CreateInstance(IUnknown* outer, const GUID& iid, void** out) = 0;
    virtual HRESULT LockServer(bool lock) = 0;
};

// How the application connected the add-in (ext_ConnectMode).
enum ConnectMode : std::int32_t { ext_cm_AfterStartup = 0, ext_cm_Startup = 1, ext_cm_External = 2, ext_cm_CommandLine = 3 };
// Why it disconnects it (ext_DisconnectMode).
enum DisconnectMode : std::int32_t { ext_dm_HostShutdown = 0, ext_dm_UserClosed = 1 };

class IDTExtensibility2 : public IDispatch {
public:
    virtual HRESULT OnConnection(IDispatch* application, std::int32_t mode, IDispatch* addin_instance,
                                 SAFEARRAY** custom) = 0;
    virtual HRESULT OnDisconnection(std::int32_t mode, SAFEARRAY** custom) = 0;
    virtual HRESULT OnAddInsUpdate(SAFEARRAY** custom) = 0;
    virtual HRESULT OnStartupComplete(SAFEARRAY** custom) = 0;
    virtual HRESULT OnBeginShutdown(SAFEARRAY** custom) = 0;
};

class IRibbonExtensibility : public IDispatch {
public:
    virtual HRESULT GetCustomUI(const char16_t* ribbon_id, BSTR* xml) = 0;
};

// The entry points of an in-process server, looked up by these names.
inline constexpr const char* kDllGetClassObject = "DllGetClassObject";
inline constexpr const char* kDllCanUnloadNow = "DllCanUnloadNow";
using DllGetClassObjectFn = HRESULT (*)(const GUID* clsid, const GUID* iid, void** out);
using DllCanUnloadNowFn = HRESULT (*)();

}  // namespace kg::platform::com
