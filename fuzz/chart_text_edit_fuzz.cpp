// Keys and typed text that reach an in-place edit of a chart text (the
// user's hand, and scripts that play it): each step is an operation byte
// (low bits: type or key; the next bits: Ctrl, Shift) and, for typed text,
// a length byte and that many bytes. The text must stay valid UTF-8 within
// the edit's bound and the caret and anchor within it.
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz/fuzz_target.h"
#include "src-pptx-com-addin/ui-model/text_edit/text_edit_state.h"

KG_FUZZ_TARGET(chart_text_edit) {
    using namespace kg::addin;
    static constexpr std::uint32_t kKeys[] = {vk::back, vk::del,  vk::left, vk::right, vk::up,    vk::down,
                                              vk::home, vk::end,  vk::enter, vk::escape, vk::tab, 'A'};
    TextEditBuffer edit("Title");
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t op = data[at++];
        const KeyModifiers mods{(op & 0x40) != 0, (op & 0x80) != 0, false};
        if ((op & 1) == 0) {
            const std::size_t n = at < size ? data[at++] : 0;
            const std::size_t take = std::min(n, size - at);
            edit.type(std::string_view(reinterpret_cast<const char*>(data + at), take));
            at += take;
        } else {
            (void)edit.key(kKeys[(op >> 1) % std::size(kKeys)], mods);
        }
        KG_FUZZ_EXPECT(edit.caret() <= edit.length() && edit.anchor() <= edit.length());
        KG_FUZZ_EXPECT(edit.length() <= kMaxEditedTextLength);
    }
    KG_FUZZ_EXPECT(kg::is_valid_utf8(edit.text()));
    return 0;
}
