/*
 * Answers UI Automation for windows that draw their own items, using snapshots the windows supply.
 * A per-thread registry maps a window to its snapshot function, and the root and element providers
 * keep only the window handle, plus an index for an element. Each query about names, boxes or
 * states takes a new snapshot and looks the item up again, so a provider that outlives its item
 * gives empty answers. Activation goes the other way, as a message posted to the window.
 */
#include "src-pptx-com-addin/src/overlay/kit_accessibility.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include "base/numbers.h"
#include "platform/com/free_threaded_marshaler.h"
#include "src-pptx-com-addin/src/overlay/toolbar_item_command.h"

namespace kg::addin {

namespace pw = platform::window;
namespace com = platform::com;

namespace {

// Each thread has its own map: a source registered on one thread is not found by a lookup on
// another, which then gets no snapshot.
std::map<pw::Hwnd, AccessibilitySource>& accessibility_registry() {
    thread_local std::map<pw::Hwnd, AccessibilitySource> registry;
    return registry;
}

// ProviderOptions_ServerSideProvider | ProviderOptions_UseComThreading.
constexpr std::int32_t kKitProviderOptions = 2 | 32;

// The COM identity of a kit provider: the interfaces every provider
// answers (its own, the Windows Runtime's base, agility, the simple and
// fragment sides) and those of its kind (`offers_also`), each as this one
// object; IMarshal through the free-threaded marshaler it aggregates, so
// UI Automation may call it from any thread.
class KitProvider : public com::RefCounted<pw::UiaProvider> {
public:
    // If the marshaler cannot be created, the member stays null and a request for IMarshal takes
    // the ordinary path of the base class.
    KitProvider() {
        com::IUnknown* marshaler = nullptr;
        if (com::SUCCEEDED(com::CoCreateFreeThreadedMarshaler(this, &marshaler)))
            marshaler_ = com::ComPtr<com::IUnknown>::adopt(marshaler);
    }
    com::HRESULT QueryInterface(const com::GUID& iid, void** out) override {
        if (out && iid == com::IID_IMarshal && marshaler_) return marshaler_->QueryInterface(iid, out);
        return RefCounted::QueryInterface(iid, out);
    }

protected:
    // Asked last by `offers`, after the shared interfaces; a derived class names just what its own
    // kind adds.
    virtual bool offers_also(const com::GUID& iid) const = 0;

private:
    bool offers(const com::GUID& iid) const final {
        return iid == com::IID_IInspectable || iid == com::IID_IAgileObject ||
               iid == pw::IID_IRawElementProviderSimple || iid == pw::IID_IRawElementProviderFragment ||
               offers_also(iid);
    }
    com::ComPtr<com::IUnknown> marshaler_;  // the marshaler's own IUnknown
};

// The window as a whole, parent of the items. It stores no item data, so a new one can be made for
// each request.
class KitRootProvider final : public KitProvider {
public:
    explicit KitRootProvider(pw::Hwnd window) : window_(window) {}
    std::int32_t ProviderOptions() const override { return kKitProviderOptions; }
    bool HasPattern(std::int32_t) const override { return false; }
    pw::UiaValue GetPropertyValue(std::int32_t id) const override {
        const auto snap = accessibility_snapshot(window_);
        if (!snap) return {};
        switch (id) {
            case pw::UIA_ControlTypePropertyId: return snap->control_type;
            case pw::UIA_NamePropertyId: return snap->name;
            // The root reports focus whenever the snapshot names a focused item; that item's own
            // provider reports it as well.
            case pw::UIA_HasKeyboardFocusPropertyId: return snap->focused.has_value();
            case pw::UIA_IsKeyboardFocusablePropertyId: return true;
            default: return {};
        }
    }
    // From the root the way leads down to the first or last item. Parent and siblings are null
    // here, as is everything when the window has no items.
    std::shared_ptr<pw::UiaProvider> Navigate(pw::UiaNavigate direction) const override {
        const auto snap = accessibility_snapshot(window_);
        if (!snap || snap->nodes.empty()) return nullptr;
        if (direction == pw::UiaNavigate::first_child) return make_kit_element_provider(window_, 0);
        if (direction == pw::UiaNavigate::last_child) return make_kit_element_provider(window_, snap->nodes.size() - 1);
        return nullptr;
    }
    std::vector<std::int32_t> GetRuntimeId() const override { return {}; }
    pw::UiaRect BoundingRectangle() const override {
        const auto snap = accessibility_snapshot(window_);
        if (!snap || snap->nodes.empty()) return {};
        // The box is the union of the item boxes, seeded with the first so that no made-up origin
        // gets in. Items spanning 10 to 40 and 40 to 90 across give left 10 and width 80.
        pw::Rect u = snap->nodes[0].rect;
        for (const AccessibilityNode& n : snap->nodes) {
            u.left = std::min(u.left, n.rect.left);
            u.top = std::min(u.top, n.rect.top);
            u.right = std::max(u.right, n.rect.right);
            u.bottom = std::max(u.bottom, n.rect.bottom);
        }
        // The right and bottom edges are converted to double before the subtraction, so that
        // extreme coordinates cannot overflow the integer type.
        return {double(u.left), double(u.top), double(u.right) - u.left, double(u.bottom) - u.top};
    }
    std::shared_ptr<pw::UiaProvider> FragmentRoot() const override { return make_kit_root_provider(window_); }
    std::shared_ptr<pw::UiaProvider> ElementProviderFromPoint(double x, double y) const override {
        const auto snap = accessibility_snapshot(window_);
        if (!snap) return nullptr;
        // Points beyond the 32-bit range are clamped to its ends, where a plain cast would be
        // undefined behaviour.
        const std::int32_t px = saturating_cast<std::int32_t>(x), py = saturating_cast<std::int32_t>(y);
        // Where boxes overlap, the item earliest in the snapshot wins. A point between items gives
        // null.
        for (std::size_t k = 0; k < snap->nodes.size(); ++k)
            if (snap->nodes[k].rect.contains({px, py})) return make_kit_element_provider(window_, k);
        return nullptr;
    }
    std::shared_ptr<pw::UiaProvider> GetFocus() const override {
        const auto snap = accessibility_snapshot(window_);
        if (!snap || !snap->focused) return nullptr;
        // The focused index is passed on unchecked; the element provider compares it with the item
        // count at each query.
        return make_kit_element_provider(window_, *snap->focused);
    }

private:
    bool offers_also(const com::GUID& iid) const override { return iid == pw::IID_IRawElementProviderFragmentRoot; }
    pw::Hwnd window_;
};

// One item, known by its position in the snapshot and not by identity: if the list changes, the
// same provider describes whatever now stands at that index.
class KitElementProvider final : public KitProvider {
public:
    KitElementProvider(pw::Hwnd window, std::size_t index) : window_(window), index_(index) {}
    std::int32_t ProviderOptions() const override { return kKitProviderOptions; }
    // The value 2 means the state does not apply. An item with toggle 0 or 1 offers Toggle, one
    // with selected 0 or 1 offers SelectionItem, and Invoke is left for items that have neither.
    bool HasPattern(std::int32_t pattern) const override {
        const auto n = node();
        if (!n) return false;
        if (pattern == pw::UIA_TogglePatternId) return n->toggle != 2;
        if (pattern == pw::UIA_SelectionItemPatternId) return n->selected != 2;
        if (pattern == pw::UIA_InvokePatternId) return n->toggle == 2 && n->selected == 2;
        return false;
    }
    pw::UiaValue GetPropertyValue(std::int32_t id) const override {
        const auto snap = accessibility_snapshot(window_);
        if (!snap || index_ >= snap->nodes.size()) return {};
        const AccessibilityNode& n = snap->nodes[index_];
        switch (id) {
            case pw::UIA_ControlTypePropertyId: return n.control_type;
            case pw::UIA_NamePropertyId: return n.name;
            // An empty `focused` compares unequal to every index, so without a focused item this
            // is false for all of them.
            case pw::UIA_HasKeyboardFocusPropertyId: return snap->focused == index_;
            // Shares the answer below: a disabled item is also reported as not focusable.
            case pw::UIA_IsKeyboardFocusablePropertyId:
            case pw::UIA_IsEnabledPropertyId: return n.enabled;
            case pw::UIA_AutomationIdPropertyId: return "kit-" + std::to_string(index_);
            default: return {};
        }
    }
    std::shared_ptr<pw::UiaProvider> Navigate(pw::UiaNavigate direction) const override {
        const auto snap = accessibility_snapshot(window_);
        // Without a snapshot the count is 0, which makes both sibling directions null while the
        // parent can still be reached.
        const std::size_t count = snap ? snap->nodes.size() : 0;
        switch (direction) {
            case pw::UiaNavigate::parent: return make_kit_root_provider(window_);
            case pw::UiaNavigate::next_sibling:
                return index_ + 1 < count ? make_kit_element_provider(window_, index_ + 1) : nullptr;
            case pw::UiaNavigate::previous_sibling:
                // The second test covers a list that has shrunk. With 3 items left, index 3 still
                // steps back to item 2, but index 5 gets null because 4 is out of range.
                return index_ > 0 && index_ - 1 < count ? make_kit_element_provider(window_, index_ - 1) : nullptr;
            default: return nullptr;
        }
    }
    std::vector<std::int32_t> GetRuntimeId() const override {
        // The leading constant tells UI Automation to append the rest to the window's own runtime
        // id, which keeps ids of different windows apart. Item 0 gets 1, item 1 gets 2.
        return {pw::UiaAppendRuntimeId, std::int32_t(index_ + 1)};
    }
    pw::UiaRect BoundingRectangle() const override {
        const auto n = node();
        if (!n) return {};
        return {double(n->rect.left), double(n->rect.top), double(n->rect.right) - n->rect.left,
                double(n->rect.bottom) - n->rect.top};
    }
    std::shared_ptr<pw::UiaProvider> FragmentRoot() const override { return make_kit_root_provider(window_); }
    // The message is posted, so this returns before the item has run. True says that the item
    // existed at the call, not that its command succeeded.
    bool Activate() override {
        if (!node()) return false;
        (void)pw::PostMessage(window_, kRunToolbarItemMessage, index_, 0);  // lParam 0: the item itself
        return true;
    }
    std::int32_t ToggleState() const override {
        const auto n = node();
        // The low bit maps 1 to on and both 0 and 2 to off, so an item without a toggle reads as
        // off.
        return n ? n->toggle & 1 : 0;
    }
    bool IsSelected() const override {
        const auto n = node();
        return n && (n->selected & 1) != 0;
    }

private:
    // Every pattern interface, whatever the item is now (the provider
    // outlives the snapshots it reads): HasPattern says which apply.
    bool offers_also(const com::GUID& iid) const override {
        return iid == pw::IID_IInvokeProvider || iid == pw::IID_IToggleProvider || iid == pw::IID_ISelectionItemProvider;
    }
    // Returns a copy, since the snapshot it comes from is gone when the function ends.
    std::optional<AccessibilityNode> node() const {
        const auto snap = accessibility_snapshot(window_);
        if (!snap || index_ >= snap->nodes.size()) return std::nullopt;
        return snap->nodes[index_];
    }
    pw::Hwnd window_;
    std::size_t index_;
};

}  // namespace

void register_accessibility_source(pw::Hwnd window, AccessibilitySource source) {
    if (source) accessibility_registry()[window] = std::move(source);
    else accessibility_registry().erase(window);
}

std::optional<AccessibilitySnapshot> accessibility_snapshot(pw::Hwnd window) {
    const auto& registry = accessibility_registry();
    const auto it = registry.find(window);
    if (it == registry.end() || !it->second) return std::nullopt;
    // The source runs here, during the query, so whatever it captured must stay alive until the
    // window's registration is dropped.
    return it->second();
}

std::shared_ptr<pw::UiaProvider> make_kit_root_provider(pw::Hwnd window) {
    return pw::hold_uia_provider(new KitRootProvider(window));
}

std::shared_ptr<pw::UiaProvider> make_kit_element_provider(pw::Hwnd window, std::size_t index) {
    return pw::hold_uia_provider(new KitElementProvider(window, index));
}

}  // namespace kg::addin
