/*
 * Checks how event sinks are connected, fired at and disconnected. The first test goes through the
 * container to a connection point, advises two sinks there and fires through the shared EventSinks
 * object, so both routes must see the same list of connections. The second calls EventSinks
 * directly with sinks it must refuse.
 */
#include "platform/com/connection_point.h"

#include <gtest/gtest.h>

#include <functional>

namespace kg::platform::com {
namespace {

constexpr GUID kEventsIid{0x11111111, 0x2222, 0x3333, {1, 2, 3, 4, 5, 6, 7, 8}};

// A sink that records the DISPIDs it hears and runs `on_event` in its Invoke.
class RecordingSink final : public RefCounted<IDispatch> {
public:
    std::vector<DISPID> heard;
    std::function<void()> on_event;
    HRESULT GetIDsOfNames(const GUID&, const char16_t* const*, std::uint32_t, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, const GUID&, LCID, std::uint16_t, DISPPARAMS*, VARIANT*, EXCEPINFO*, std::uint32_t*) override {
        // Recorded before the callback runs, so the event counts as heard even when the callback
        // changes the connections.
        heard.push_back(id);
        if (on_event) on_event();
        return S_OK;
    }

protected:
    // Answers the event interface as well as IDispatch, so advise has an interface to accept.
    bool offers(const GUID& iid) const override { return iid == IID_IDispatch || iid == kEventsIid; }
};

TEST(ConnectionPoint, AdvisedSinksHearEventsUntilUnadvised) {
    // Taken before the inner scope; the pointers and sinks made there are dropped at its end,
    // before the count is compared.
    const std::int64_t objects = live_com_objects();
    {
        auto sinks = std::make_shared<EventSinks>(kEventsIid);
        ComPtr<IConnectionPointContainer> container =
            ComPtr<IConnectionPointContainer>::adopt(make_connection_point_container({sinks}));
        IConnectionPoint* none = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(IID_IDispatch, &none), CONNECT_E_NOCONNECTION);
        EXPECT_EQ(none, nullptr);
        IConnectionPoint* raw = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(kEventsIid, &raw), S_OK);
        // The reference handed out belongs to the caller, so it is adopted; sharing it would add
        // one that nobody releases.
        ComPtr<IConnectionPoint> point = ComPtr<IConnectionPoint>::adopt(raw);
        GUID iid{};
        EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
        EXPECT_EQ(iid, kEventsIid);

        ComPtr<RecordingSink> a = ComPtr<RecordingSink>::adopt(new RecordingSink);
        ComPtr<RecordingSink> b = ComPtr<RecordingSink>::adopt(new RecordingSink);
        std::uint32_t ca = 0, cb = 0;
        ASSERT_EQ(point->Advise(a.get(), &ca), S_OK);
        ASSERT_EQ(point->Advise(b.get(), &cb), S_OK);
        EXPECT_NE(ca, cb);
        // The first sink unadvises the second from inside the event: the
        // second no longer hears it.
        a->on_event = [&] { EXPECT_EQ(point->Unadvise(cb), S_OK); };
        sinks->fire(2001);
        EXPECT_EQ(a->heard, std::vector<DISPID>{2001});
        EXPECT_TRUE(b->heard.empty());
        // The cookie was used up inside the event, so a second Unadvise finds no connection.
        EXPECT_EQ(point->Unadvise(cb), CONNECT_E_NOCONNECTION);
        // The callback expects its Unadvise to succeed, which it can do only once.
        a->on_event = nullptr;
        EXPECT_EQ(point->Unadvise(ca), S_OK);
        sinks->fire(2018);
        // Still just 2001: the event 2018 came after the sink was disconnected.
        EXPECT_EQ(a->heard.size(), 1u);
        EXPECT_EQ(sinks->size(), 0u);
    }
    EXPECT_EQ(live_com_objects(), objects) << "every reference taken is given back";
}

TEST(ConnectionPoint, ASinkWithoutTheInterfaceOrIDispatchIsRefused) {
    class Plain final : public RefCounted<IUnknown> {
    protected:
        bool offers(const GUID&) const override { return false; }
    };
    EventSinks sinks(kEventsIid);
    ComPtr<Plain> plain = ComPtr<Plain>::adopt(new Plain);
    // Starts non-zero to show that a refused advise resets the cookie.
    std::uint32_t cookie = 7;
    EXPECT_EQ(sinks.advise(plain.get(), &cookie), CONNECT_E_CANNOTCONNECT);
    EXPECT_EQ(cookie, 0u);
    EXPECT_EQ(sinks.advise(nullptr, &cookie), E_POINTER);
}

}  // namespace
}  // namespace kg::platform::com
