// Connection points: how a COM object that fires events (a source) lets
// sinks listen. The source answers IConnectionPointContainer; its
// FindConnectionPoint gives the point of one event interface, to which a
// sink (an IDispatch offering that interface) is advised; every event then
// reaches each advised sink as Invoke with the event's DISPID and its
// arguments, until the sink is unadvised by its cookie.
//
// `EventSinks` is the list a source keeps; `make_connection_point_container`
// gives the container object a source hands out from its QueryInterface.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/com/unknown.h"
#include "platform/com/variant.h"

namespace kg::platform::com {

inline constexpr GUID IID_IConnectionPointContainer{0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr GUID IID_IConnectionPoint{0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

inline constexpr HRESULT CONNECT_E_NOCONNECTION = hr_from_bits(0x80040200);
inline constexpr HRESULT CONNECT_E_CANNOTCONNECT = hr_from_bits(0x80040202);

class IConnectionPoint : public IUnknown {
public:
    virtual HRESULT GetConnectionInterface(GUID* out) = 0;
    // The sink must answer QueryInterface for the point's interface (or
    // IDispatch); the cookie names the connection for Unadvise.
    virtual HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) = 0;
    virtual HRESULT Unadvise(std::uint32_t cookie) = 0;
};

class IConnectionPointContainer : public IUnknown {
public:
    // CONNECT_E_NOCONNECTION when the source fires no such interface.
    virtual HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) = 0;
};

// The sinks advised to one event interface of a source, in advising order.
class EventSinks {
public:
    explicit EventSinks(GUID iid) : iid_(iid) {}
    const GUID& iid() const { return iid_; }
    // A cookie from 1 up; CONNECT_E_CANNOTCONNECT when the sink offers
    // neither the interface nor IDispatch.
    HRESULT advise(IUnknown* sink, std::uint32_t* cookie);
    HRESULT unadvise(std::uint32_t cookie);
    std::size_t size() const { return sinks_.size(); }
    // Invokes `id` as a method on every sink advised when the call began
    // (a sink may unadvise itself or another from inside its Invoke);
    // `args` in Invoke's order (last argument first). Failures of a sink
    // are dropped, as a source drops them.
    void fire(DISPID id, std::vector<VARIANT> args = {});

private:
    GUID iid_;
    std::uint32_t next_cookie_ = 1;
    std::vector<std::pair<std::uint32_t, ComPtr<IDispatch>>> sinks_;
};

// A new container (one reference, the caller's) offering the connection
// points of `points`; it keeps them alive as long as it or a point it gave
// out lives.
IConnectionPointContainer* make_connection_point_container(std::vector<std::shared_ptr<EventSinks>> points);

}  // namespace kg::platform::com
