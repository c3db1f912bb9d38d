/*
 * Keeps the popup flag and the closing key together in one per-thread record, and returns
 * references so callers can change them.
 */
#include "src-pptx-com-addin/host/modal_popup.h"

#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {
struct ModalPopupFlag {
    bool open = false;
    HostUndoKey closed_for = HostUndoKey::none;
};
}  // namespace

bool& modal_popup_flag_tls() { return this_thread_part<ModalPopupFlag>().open; }
HostUndoKey& popup_closed_for_host_key_tls() { return this_thread_part<ModalPopupFlag>().closed_for; }

}  // namespace kg::addin
