// Whether a modal popup of the add-in (a message box, a menu running its own
// loop) is open on this thread. While one is, the overlay and the module
// toolbar leave keys and the mouse to it: their keyboard hook passes every
// key on, their windows let presses through.
#pragma once

namespace kg::addin {

bool& modal_popup_flag_tls();

// The host's Undo and Redo keys (the overlay's keyboard tells them,
// `host_undo_key`): Ctrl+Z and Alt+Backspace undo, Ctrl+Y and F4 redo.
enum class HostUndoKey { none, undo, redo };

// A popup of the add-in that holds the keys (a menu, the colour picker, a
// panel) closed for the host's Undo or Redo key: whoever opened it carries
// that command out once no popup of the add-in is left open, as the key
// would have had it (a popup opened from another closes that one too);
// none while no popup closed so.
HostUndoKey& popup_closed_for_host_key_tls();

// Sets the flag for its lifetime and puts the earlier value back after it.
class ModalPopupScope {
public:
    ModalPopupScope() : was_(modal_popup_flag_tls()) { modal_popup_flag_tls() = true; }
    ~ModalPopupScope() { modal_popup_flag_tls() = was_; }
    ModalPopupScope(const ModalPopupScope&) = delete;
    ModalPopupScope& operator=(const ModalPopupScope&) = delete;

private:
    bool was_;
};

}  // namespace kg::addin
