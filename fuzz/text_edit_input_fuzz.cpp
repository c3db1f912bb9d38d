// Text that reaches a text edit from outside (the clipboard, typed text and
// keys of the control channel's synthetic input) mixed with the keys that
// move, select, delete and undo. The first byte chooses one line or several
// and a password; then each step is an operation byte and, for texts, a
// length byte and that many bytes. The text must stay valid UTF-8 within the
// edit's bound and the cursor within it.
#include <memory>
#include <string>
#include <string_view>

#include "base/utf8.h"
#include "fuzz/fuzz_target.h"
#include "platform/clock/clock.h"
#include "toolkit/core/headless.h"
#include "toolkit/core/text_edit.h"

KG_FUZZ_TARGET(text_edit_input) {
    using namespace kg::toolkit;
    static const std::shared_ptr<FontSet> fonts = FontSet::create(installed_font_families()).value();
    if (size == 0) return 0;
    kg::platform::TestClock clock;
    HeadlessWindow window(fonts, clock, {320, 200, 1, kg::Color::rgb(0xFFFFFF)});
    std::string text, clipboard;
    const bool multiline = data[0] & 1, password = data[0] & 2;
    window.ctx().set_clipboard({[&](const std::string& t, const std::string&) { clipboard = t; },
                                [&]() -> std::optional<std::string> { return clipboard; }, {}});
    std::optional<CharRange> cursor;
    const auto app = [&](Context& ctx) {
        Ui ui(ctx, LayerId::background(), Id::make("root"), ctx.screen_rect());
        TextEdit edit = multiline ? TextEdit::multiline(text) : TextEdit::singleline(text);
        cursor = edit.id(Id::make("field")).password(password).lock_focus(true).desired_width(120).show(ui).cursor;
    };
    static constexpr Key kKeys[] = {Key::ArrowLeft, Key::ArrowRight, Key::ArrowUp, Key::ArrowDown, Key::Home,
                                    Key::End, Key::Backspace, Key::Delete, Key::Enter, Key::Tab, Key::A, Key::C,
                                    Key::X, Key::V, Key::Z, Key::Y};
    const auto frame = [&](std::vector<Event> events) {
        clock.advance_ms(400);
        KG_FUZZ_EXPECT(window.run_frame(std::move(events), app, false).ok());
    };
    frame({});
    frame({PointerButtonEvent{{4, 6}, PointerButton::Primary, true, {}},
           PointerButtonEvent{{4, 6}, PointerButton::Primary, false, {}}});
    std::size_t at = 1;
    for (int steps = 0; at < size && steps < 64; ++steps) {
        const std::uint8_t op = data[at++];
        std::vector<Event> events;
        if (op < 0x40) {
            Modifiers m;
            m.shift = op & 0x10;
            m.ctrl = m.command = op & 0x20;
            events.push_back(KeyEvent{kKeys[op & 0x0F], std::nullopt, true, false, m});
        } else {
            std::size_t n = 0;
            if (at < size) {
                const std::size_t wanted = data[at++];
                n = std::min(wanted, size - at);
            }
            std::string chunk(reinterpret_cast<const char*>(data + at), n);
            at += n;
            if (op < 0x80) events.push_back(TextEvent{chunk});
            else {
                clipboard = chunk;
                events.push_back(KeyEvent{Key::Paste, std::nullopt, true, false, {}});
            }
        }
        if (op & 0x80 && op >= 0xF0) {
            const Point p{static_cast<double>(op & 0x0F) * 8, static_cast<double>(op & 0x03) * 12};
            events.push_back(PointerButtonEvent{p, PointerButton::Primary, true, {}});
            events.push_back(PointerButtonEvent{p, PointerButton::Primary, false, {}});
        }
        frame(std::move(events));
        KG_FUZZ_EXPECT(kg::is_valid_utf8(text));
        KG_FUZZ_EXPECT(text.size() <= (1u << 20));
        if (!multiline) KG_FUZZ_EXPECT(text.find('\n') == std::string::npos);
        if (cursor) {
            const std::size_t n = kg::count_scalars(text);
            KG_FUZZ_EXPECT(cursor->primary <= n && cursor->secondary <= n);
        }
    }
    return 0;
}
