#include "src-pptx-com-addin/host/modal_popup.h"

#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {
struct ModalPopupFlag {
    bool open = false;
};
}  // namespace

bool& modal_popup_flag_tls() { return this_thread_part<ModalPopupFlag>().open; }

}  // namespace kg::addin
