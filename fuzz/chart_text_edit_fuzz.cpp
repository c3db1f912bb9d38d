// Keys and typed text that reach an in-place edit of a chart text: the
// user types into the element's shape with the host's own text editing,
// as the simulated host does it (each step is an operation byte: low bit
// type or key, the next bits the key and Ctrl and Shift; for typed text a
// length byte and that many bytes). The text must stay valid UTF-8 and the
// caret and anchor within it.
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz/fuzz_target.h"
#include "sim/ppt/model.h"
#include "sim/ppt/text_editing.h"

KG_FUZZ_TARGET(chart_text_edit) {
    using namespace kg::sim::ppt;
    static constexpr std::uint32_t kKeys[] = {0x08, 0x2E, 0x25, 0x27, 0x26, 0x28, 0x24,
                                              0x23, 0x0D, 0x1B, 0x09, 'A'};
    const auto app = SimApp::create();
    const PresentationPtr p = app->add_presentation();
    const SlidePtr slide = app->add_slide(*p, 1);
    const ShapePtr shape = app->add_shape(*slide, msoTextBox, 10, 10, 200, 30);
    shape->text->runs = {TextRun{"Title", {}}};
    begin_text_editing(*app, *p, shape, 5, 5);
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t op = data[at++];
        if ((op & 1) == 0) {
            const std::size_t n = at < size ? data[at++] : 0;
            const std::size_t take = std::min(n, size - at);
            for (char32_t c : kg::utf8_to_utf32(std::string_view(reinterpret_cast<const char*>(data + at), take)))
                (void)text_editing_char(*app, *p, c);
            at += take;
        } else {
            (void)text_editing_key(*app, *p, kKeys[(op >> 1) % std::size(kKeys)], (op & 0x40) != 0, (op & 0x80) != 0);
        }
        // Escape leaves the text: the next steps edit it again.
        if (!live_text_editing(*p)) begin_text_editing(*app, *p, shape, 0, 0);
        const std::size_t length = kg::utf16_length(shape->text->text());
        KG_FUZZ_EXPECT(p->text_editing->caret <= length && p->text_editing->anchor <= length);
    }
    KG_FUZZ_EXPECT(kg::is_valid_utf8(shape->text->text()));
    return 0;
}
