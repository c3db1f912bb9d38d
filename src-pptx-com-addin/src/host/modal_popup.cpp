/*
 * Keeps one popup flag per thread, false at first, and shows message boxes with a ModalPopupScope
 * that lives until the box call has returned.
 */
#include "src-pptx-com-addin/src/host/modal_popup.h"

#include "platform/window/message_box.h"
#include "src-pptx-com-addin/src/host/thread_session.h"

namespace kg::addin {

namespace {
struct ModalPopupFlag {
    bool open = false;
};
}  // namespace

bool& modal_popup_flag_tls() { return this_thread_part<ModalPopupFlag>().open; }

int addin_message_box(std::string_view text, std::string_view caption, std::uint32_t flags) {
    const ModalPopupScope popup;
    return platform::window::MessageBox(text, caption, flags);
}

}  // namespace kg::addin
