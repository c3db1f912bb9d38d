#include "src-pptx-com-addin/host/modal_popup.h"

#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {
struct ModalPopupFlag {
    bool open = false;
    bool closed_for_undo = false;
};
}  // namespace

bool& modal_popup_flag_tls() { return this_thread_part<ModalPopupFlag>().open; }
bool& popup_closed_for_host_undo_tls() { return this_thread_part<ModalPopupFlag>().closed_for_undo; }

}  // namespace kg::addin
