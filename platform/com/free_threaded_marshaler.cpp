/*
 * Builds a marshaler with two faces that count references in different places. The outer object
 * creates it, keeps the IUnknown it receives, and asks that pointer for IMarshal when a client
 * wants it. References on the IUnknown face decide when the marshaler dies, while those on the
 * IMarshal face go to the controlling object.
 */
#include "platform/com/free_threaded_marshaler.h"

namespace kg::platform::com {
namespace {

// The marshaler's own IUnknown counts the marshaler's references and
// answers IUnknown (itself) and IMarshal; the IMarshal side delegates its
// IUnknown methods to the outer object.
class FreeThreadedMarshaler final : public IUnknown {
public:
    // With no outer object the marshaler controls itself, so its IMarshal references land in refs_
    // as well.
    explicit FreeThreadedMarshaler(IUnknown* outer) : marshal_(outer ? outer : this) { detail::note_com_object(1); }
    FreeThreadedMarshaler(const FreeThreadedMarshaler&) = delete;
    FreeThreadedMarshaler& operator=(const FreeThreadedMarshaler&) = delete;

    HRESULT QueryInterface(const GUID& iid, void** out) override {
        if (!out) return E_POINTER;
        if (iid == IID_IUnknown) {
            *out = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        if (iid == IID_IMarshal) {
            *out = static_cast<IMarshal*>(&marshal_);
            // This count goes to the controlling object, not to refs_, so a client holding
            // IMarshal keeps the outer object alive.
            marshal_.AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override {
        // The count is copied first because no member may be read after delete this.
        const std::uint32_t n = --refs_;
        if (n == 0) delete this;
        return n;
    }

private:
    ~FreeThreadedMarshaler() override { detail::note_com_object(-1); }

    class Marshal final : public IMarshal {
    public:
        explicit Marshal(IUnknown* controlling) : controlling_(controlling) {}
        HRESULT QueryInterface(const GUID& iid, void** out) override { return controlling_->QueryInterface(iid, out); }
        std::uint32_t AddRef() override { return controlling_->AddRef(); }
        std::uint32_t Release() override { return controlling_->Release(); }

    private:
        // Counting here would form a cycle, with each of the two objects keeping the other alive.
        IUnknown* controlling_;  // no reference: the outer object owns the marshaler
    };

    std::atomic<std::uint32_t> refs_{1};
    Marshal marshal_;
};

}  // namespace

HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler) {
    if (!marshaler) return E_POINTER;
    *marshaler = new FreeThreadedMarshaler(outer);
    return S_OK;
}

}  // namespace kg::platform::com
