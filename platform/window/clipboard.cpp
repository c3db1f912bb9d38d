/*
 * Keeps one text slot for the whole process behind a mutex that each access holds. A fault stays
 * set until SetClipboardFault changes it, so it meets each later put, and clearing the text leaves
 * it in place.
 */
#include "platform/window/clipboard.h"

#include <mutex>

namespace kg::platform::window {

namespace {

struct ClipboardSlot {
    std::mutex mutex;
    std::optional<std::u16string> text;
    ClipboardFault fault = ClipboardFault::none;
};

ClipboardSlot& clipboard_slot() {
    static ClipboardSlot slot;
    return slot;
}

}  // namespace

std::optional<std::string> PutClipboardText(std::u16string_view text) {
    ClipboardSlot& c = clipboard_slot();
    std::lock_guard lock(c.mutex);
    // Leaves before the reset, so the old text survives this failure.
    if (c.fault == ClipboardFault::held_open) return std::string("the clipboard is open in another program");
    // EmptyClipboard came before the block was locked: the old text is gone.
    c.text.reset();
    if (c.fault == ClipboardFault::no_memory) return std::string("out of memory");
    c.text = std::u16string(text);
    return std::nullopt;
}

std::optional<std::u16string> ClipboardText() {
    ClipboardSlot& c = clipboard_slot();
    std::lock_guard lock(c.mutex);
    // The copy is made while the lock is still held.
    return c.text;
}

void SetClipboardFault(ClipboardFault fault) {
    ClipboardSlot& c = clipboard_slot();
    std::lock_guard lock(c.mutex);
    c.fault = fault;
}

void ClearClipboard() {
    ClipboardSlot& c = clipboard_slot();
    std::lock_guard lock(c.mutex);
    c.text.reset();
}

}  // namespace kg::platform::window
