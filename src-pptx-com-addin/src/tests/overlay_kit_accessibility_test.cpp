#include <gtest/gtest.h>

#include <cstdint>

#include "platform/com/free_threaded_marshaler.h"
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"

namespace kg::addin {
namespace {

namespace com = platform::com;
namespace pw = platform::window;

struct Identity {
    const char* label;
    com::GUID iid;
    bool root, element;  // whether the root and the element provider answer it
};

// What UI Automation, COM and the Windows Runtime ask a provider for.
constexpr Identity kIdentities[] = {
    {"IUnknown", com::IID_IUnknown, true, true},
    {"IInspectable", com::IID_IInspectable, true, true},
    {"IAgileObject", com::IID_IAgileObject, true, true},
    {"IMarshal", com::IID_IMarshal, true, true},
    {"IRawElementProviderSimple", pw::IID_IRawElementProviderSimple, true, true},
    {"IRawElementProviderFragment", pw::IID_IRawElementProviderFragment, true, true},
    {"IRawElementProviderFragmentRoot", pw::IID_IRawElementProviderFragmentRoot, true, false},
    {"IInvokeProvider", pw::IID_IInvokeProvider, false, true},
    {"IToggleProvider", pw::IID_IToggleProvider, false, true},
    {"ISelectionItemProvider", pw::IID_ISelectionItemProvider, false, true},
    {"IDispatch", com::IID_IDispatch, false, false},
    {"IMessageFilter", com::IID_IMessageFilter, false, false},
};

com::IUnknown* identity_of(com::IUnknown* p) {
    void* unknown = nullptr;
    EXPECT_EQ(p->QueryInterface(com::IID_IUnknown, &unknown), com::S_OK);
    auto* u = static_cast<com::IUnknown*>(unknown);
    if (u) u->Release();
    return u;
}

// Each provider answers the interfaces of its kind with one new reference
// on the same object (IMarshal from the marshaler it aggregates, which
// still answers as the provider); the rest clear the out pointer.
TEST(KitProviders, AnswerTheInterfacesOfTheirKind) {
    const std::int64_t live_before = com::live_com_objects();
    {
        const pw::Hwnd window = 0x4242;
        const auto root = make_kit_root_provider(window);
        const auto element = make_kit_element_provider(window, 0);
        for (const bool is_root : {true, false}) {
            pw::UiaProvider* provider = is_root ? root.get() : element.get();
            com::IUnknown* self = identity_of(provider);
            EXPECT_EQ(self, static_cast<com::IUnknown*>(provider));
            for (const Identity& id : kIdentities) {
                SCOPED_TRACE(std::string(is_root ? "root " : "element ") + id.label);
                void* out = reinterpret_cast<void*>(std::uintptr_t(1));
                const bool answers = is_root ? id.root : id.element;
                ASSERT_EQ(provider->QueryInterface(id.iid, &out), answers ? com::S_OK : com::E_NOINTERFACE);
                if (!answers) {
                    EXPECT_EQ(out, nullptr);
                    continue;
                }
                ASSERT_NE(out, nullptr);
                auto* got = static_cast<com::IUnknown*>(out);
                if (id.iid == com::IID_IMarshal) EXPECT_NE(got, self);  // the marshaler's side
                else EXPECT_EQ(got, self);
                EXPECT_EQ(identity_of(got), self);
                // The reference it added is on the provider: releasing it
                // leaves the provider's own (the holder's) and one more taken here.
                provider->AddRef();
                EXPECT_EQ(got->Release(), 2u);
                EXPECT_EQ(provider->Release(), 1u);
            }
            EXPECT_EQ(provider->QueryInterface(com::IID_IUnknown, nullptr), com::E_POINTER);
            EXPECT_EQ(provider->QueryInterface(com::IID_IMarshal, nullptr), com::E_POINTER);
        }
    }
    EXPECT_EQ(com::live_com_objects(), live_before);  // providers and their marshalers freed
}

// A holder of the marshaler's IMarshal keeps the provider alive: the
// provider goes with the last reference, whichever side holds it.
TEST(KitProviders, MarshalKeepsTheProvider) {
    const std::int64_t live_before = com::live_com_objects();
    void* marshal = nullptr;
    {
        const auto element = make_kit_element_provider(0x4242, 3);
        ASSERT_EQ(element->QueryInterface(com::IID_IMarshal, &marshal), com::S_OK);
    }
    EXPECT_GT(com::live_com_objects(), live_before);
    void* invoke = nullptr;
    ASSERT_EQ(static_cast<com::IUnknown*>(marshal)->QueryInterface(pw::IID_IInvokeProvider, &invoke), com::S_OK);
    static_cast<com::IUnknown*>(marshal)->Release();
    EXPECT_GT(com::live_com_objects(), live_before);
    EXPECT_EQ(static_cast<pw::UiaProvider*>(invoke)->GetRuntimeId(), (std::vector<std::int32_t>{pw::UiaAppendRuntimeId, 4}));
    static_cast<com::IUnknown*>(invoke)->Release();
    EXPECT_EQ(com::live_com_objects(), live_before);
}

}  // namespace
}  // namespace kg::addin
