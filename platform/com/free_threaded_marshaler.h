// The free-threaded marshaler: an object that UI Automation or another
// apartment may call from any thread answers IMarshal through it. The
// marshaler is aggregated: the object keeps the marshaler's own IUnknown
// (the one reference that keeps it alive) and hands IMarshal requests to
// it; the IMarshal it gives out counts its references on the object and
// answers QueryInterface as the object does, so the object keeps one
// identity. Within this process there is no other apartment: an IMarshal
// here only says that the object may be passed to any thread as it is.
#pragma once

#include "platform/com/unknown.h"

namespace kg::platform::com {

class IMarshal : public IUnknown {};

// `outer` is the aggregating object (nullptr: the marshaler stands alone);
// `marshaler` receives the marshaler's own IUnknown, owned by the caller.
HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler);

}  // namespace kg::platform::com
