/*
 * Connects event sinks to a source through one shared list per event interface. The container
 * finds the list for an interface and wraps it in a point, whose Advise and Unadvise edit the very
 * list the source fires on. Nothing here locks, so callers must keep advising and firing from
 * overlapping across threads.
 */
#include "platform/com/connection_point.h"

namespace kg::platform::com {

namespace {

class SinkConnectionPoint final : public RefCounted<IConnectionPoint> {
public:
    explicit SinkConnectionPoint(std::shared_ptr<EventSinks> sinks) : sinks_(std::move(sinks)) {}
    HRESULT GetConnectionInterface(GUID* out) override {
        if (!out) return E_POINTER;
        *out = sinks_->iid();
        return S_OK;
    }
    HRESULT Advise(IUnknown* sink, std::uint32_t* cookie) override { return sinks_->advise(sink, cookie); }
    HRESULT Unadvise(std::uint32_t cookie) override { return sinks_->unadvise(cookie); }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IConnectionPoint; }

private:
    // Shared with the source, so a point still held after the source is gone keeps a valid list.
    std::shared_ptr<EventSinks> sinks_;
};

class SinkPointContainer final : public RefCounted<IConnectionPointContainer> {
public:
    explicit SinkPointContainer(std::vector<std::shared_ptr<EventSinks>> points) : points_(std::move(points)) {}
    HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        // Null entries are skipped. Each call makes a new point object, but points for one
        // interface edit the same list.
        for (const auto& p : points_)
            if (p && p->iid() == iid) {
                *out = new SinkConnectionPoint(p);
                return S_OK;
            }
        return CONNECT_E_NOCONNECTION;
    }

protected:
    bool offers(const GUID& iid) const override { return iid == IID_IConnectionPointContainer; }

private:
    std::vector<std::shared_ptr<EventSinks>> points_;
};

}  // namespace

HRESULT EventSinks::advise(IUnknown* sink, std::uint32_t* cookie) {
    if (!sink || !cookie) return E_POINTER;
    *cookie = 0;
    void* p = nullptr;
    // The answer is stored as an IDispatch, so the event interface has to derive from it.
    if (FAILED(sink->QueryInterface(iid_, &p)) || !p) {
        p = nullptr;
        if (FAILED(sink->QueryInterface(IID_IDispatch, &p)) || !p) return CONNECT_E_CANNOTCONNECT;
    }
    *cookie = next_cookie_++;
    // QueryInterface already added a reference; adopting it takes that one over instead of adding
    // another.
    sinks_.emplace_back(*cookie, ComPtr<IDispatch>::adopt(static_cast<IDispatch*>(p)));
    return S_OK;
}

HRESULT EventSinks::unadvise(std::uint32_t cookie) {
    for (auto it = sinks_.begin(); it != sinks_.end(); ++it)
        if (it->first == cookie) {
            // Releasing a sink can run its own code, which may come back to this list, so the
            // entry is erased first.
            ComPtr<IDispatch> gone = std::move(it->second);
            sinks_.erase(it);
            return S_OK;  // `gone` is released after the list no longer holds it
        }
    return CONNECT_E_NOCONNECTION;
}

void EventSinks::fire(DISPID id, std::vector<VARIANT> args) {
    // The copy holds a reference to each sink and keeps the loop valid while sinks change the
    // list. A sink advised during the event waits for the next one.
    std::vector<std::pair<std::uint32_t, ComPtr<IDispatch>>> now = sinks_;
    for (auto& [cookie, sink] : now) {
        // Only sinks still advised hear the event.
        bool advised = false;
        // If A's Invoke unadvises B, B is still in the copy but is skipped here.
        for (const auto& s : sinks_) advised = advised || s.first == cookie;
        if (!advised) continue;
        DISPPARAMS params{args.empty() ? nullptr : args.data(), nullptr, std::uint32_t(args.size()), 0};
        VARIANT result{};
        (void)sink->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
        VariantClear(&result);
    }
    // All sinks get the same array, so the arguments are released only after the last one; the
    // caller hands over their ownership.
    for (VARIANT& v : args) VariantClear(&v);
}

IConnectionPointContainer* make_connection_point_container(std::vector<std::shared_ptr<EventSinks>> points) {
    return new SinkPointContainer(std::move(points));
}

}  // namespace kg::platform::com
