#include "platform/colour_dialog/colour_dialog.h"

#include <atomic>

#include <array>
#include <charconv>
#include <cstdio>

#include "base/ascii_text.h"
#include "base/hex_digit.h"
#include "platform/colour_dialog/machine_dialog.h"

namespace kg::platform {

namespace {

class NoColourDialog final : public ColourDialog {
public:
    std::optional<std::string> pick(const std::string&) override { return std::nullopt; }
};

// Not owned: whoever sets it keeps the dialog alive until it is replaced and picks already running
// on it have returned.
std::atomic<ColourDialog*> g_stand_in{nullptr};

// The machine's dialog, or the one standing in for it.
class MachineColourDialog final : public ColourDialog {
public:
    std::optional<std::string> pick(const std::string& initial) override {
        // Loaded once, so the null check and the call see the same pointer even if another thread
        // swaps it in between.
        if (ColourDialog* stand_in = g_stand_in.load()) return stand_in->pick(initial);
        return own_machine_colour_dialog().pick(initial);
    }
};

// True for empty text too; a lone "#" is turned away later by its digit count.
bool all_hex(std::string_view s) {
    for (char c : s)
        if (!is_hex_digit(c)) return false;
    return true;
}

std::string hex_text(std::array<unsigned, 3> rgb) {
    // Exactly "#", six digits and the NUL, so each component must be at most 255.
    char out[8];
    std::snprintf(out, sizeof out, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return out;
}

// "r,g,b" or "r,g,b,a" with whole components 0 to 255 (the alpha any
// number, dropped).
std::optional<std::array<unsigned, 3>> rgb_components(std::string_view inner, bool alpha) {
    std::array<unsigned, 3> rgb{};
    const std::size_t wanted = alpha ? 4 : 3;
    std::size_t k = 0;
    while (k < wanted) {
        const std::size_t comma = inner.find(',');
        const std::string_view part = trim_ascii_space(inner.substr(0, comma));
        if (k < 3) {
            unsigned v = 0;
            const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
            // The whole part must be consumed: "1.5" stops at the point and "-1" does not parse as
            // unsigned, so both give none.
            if (ec != std::errc() || end != part.data() + part.size() || part.empty() || v > 255) return std::nullopt;
            rgb[k] = v;
        } else if (part.empty()) {
            return std::nullopt;
        }
        ++k;
        if (comma == std::string_view::npos) break;
        inner.remove_prefix(comma + 1);
        // A comma after the last wanted part means another follows: "rgb(1,2,3,4)" ends here with
        // k at 3.
        if (k == wanted) return std::nullopt;  // more parts than the form has
    }
    if (k != wanted) return std::nullopt;
    return rgb;
}

}  // namespace

ColourDialog& no_colour_dialog() {
    static NoColourDialog dialog;
    return dialog;
}

std::optional<std::string> colour_dialog_answer(std::string_view text) {
    text = trim_ascii_space(text);
    if (text.size() > 64) return std::nullopt;
    if (!text.empty() && text.front() == '#') {
        const std::string_view digits = text.substr(1);
        if (!all_hex(digits)) return std::nullopt;
        const auto channel = [&](std::size_t at, std::size_t width) -> unsigned {
            return hex_uint32(digits.substr(at, width)).value_or(0);
        };
        switch (digits.size()) {
            // One digit stands for itself doubled, which is times 17: "a" is 10, and 170 is AA.
            case 3: return hex_text({channel(0, 1) * 17, channel(1, 1) * 17, channel(2, 1) * 17});
            case 6: return hex_text({channel(0, 2), channel(2, 2), channel(4, 2)});
            // Channels are four digits wide, so they start at 0, 4 and 8: "#ffff80800000" gives
            // FF, 80, 00.
            case 12: return hex_text({channel(0, 2), channel(4, 2), channel(8, 2)});  // the high byte of each
            default: return std::nullopt;
        }
    }
    for (const bool alpha : {false, true}) {
        const std::string_view head = alpha ? "rgba(" : "rgb(";
        if (text.size() > head.size() && text.substr(0, head.size()) == head && text.back() == ')')
            if (auto rgb = rgb_components(text.substr(head.size(), text.size() - head.size() - 1), alpha))
                return hex_text(*rgb);
    }
    return std::nullopt;
}

ColourDialog& machine_colour_dialog() {
    static MachineColourDialog dialog;
    return dialog;
}

void stand_in_machine_colour_dialog(ColourDialog* dialog) { g_stand_in.store(dialog); }

}  // namespace kg::platform
