/*
 * Decodes the toolbar's number into a command, then turns that command into a document style
 * change and into the look expected afterwards. Both results take their size from one helper, so
 * the written size and the expected look agree. The two functions that drop changes compare
 * recorded values with looks through look_style_value, which therefore has to spell values exactly
 * as text_style_edit does.
 */
#include "src-pptx-com-addin/ui-model/text_edit/text_toolbar.h"

#include <algorithm>
#include <cstdio>

namespace kg::addin {

namespace {

// Bit 24 lies just above the 24 colour bits, so black still has a code of its own: 0x1000000
// rather than 0.
constexpr std::uint64_t kColourBit = 0x1000000;
constexpr double kMinSize = 6, kMaxSize = 96;

// Everything except smaller steps up, so callers pass only the two size kinds. At a limit the size
// stays: larger at 96 gives 96 again.
double next_size(const ToolbarCommand& c, double size) {
    return c.kind == ToolbarCommandKind::smaller ? std::max(kMinSize, size - 1) : std::min(kMaxSize, size + 1);
}

}  // namespace

std::optional<ToolbarCommand> decode_toolbar_command(std::uint64_t w) {
    switch (w) {
        case 1: return ToolbarCommand{ToolbarCommandKind::bold, 0};
        case 2: return ToolbarCommand{ToolbarCommandKind::italic, 0};
        case 3: return ToolbarCommand{ToolbarCommandKind::smaller, 0};
        case 4: return ToolbarCommand{ToolbarCommandKind::larger, 0};
        default: break;
    }
    if (w >= 0x100 && w <= 0x1FF) return ToolbarCommand{ToolbarCommandKind::align, std::uint32_t(w - 0x100)};
    // The upper bound rejects words with bits above bit 24. 0x1FF0000 passes and gives colour
    // 0xFF0000.
    if ((w & kColourBit) && w <= 0x1FFFFFF) return ToolbarCommand{ToolbarCommandKind::colour, std::uint32_t(w & 0xFFFFFF)};
    return std::nullopt;
}

std::uint64_t text_style_command_code(const ToolbarCommand& c) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: return 1;
        case ToolbarCommandKind::italic: return 2;
        case ToolbarCommandKind::smaller: return 3;
        case ToolbarCommandKind::larger: return 4;
        // The cap keeps the code inside the alignment range: 300 becomes 0x1FF, which decodes as
        // alignment 255.
        case ToolbarCommandKind::align: return 0x100 + std::min<std::uint32_t>(c.value, 0xFF);
        case ToolbarCommandKind::colour: return kColourBit + (c.value & 0xFFFFFF);
    }
    return 0;
}

std::string toolbar_command_name(const ToolbarCommand& c) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: return "Bold";
        case ToolbarCommandKind::italic: return "Italic";
        case ToolbarCommandKind::smaller: return "Smaller";
        case ToolbarCommandKind::larger: return "Larger";
        case ToolbarCommandKind::colour: return "Colour(" + std::to_string(c.value) + ")";
        case ToolbarCommandKind::align: return "Align(" + std::to_string(c.value) + ")";
    }
    return "";
}

// The look must be the one from before the command, because bold, italic and size are worked out
// from it.
TextStyleChange text_style_edit(const ToolbarCommand& c, const TextLook& look) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: return {"fontWeight", look.bold ? "normal" : "bold"};
        case ToolbarCommandKind::italic: return {"fontStyle", look.italic ? "normal" : "italic"};
        case ToolbarCommandKind::smaller:
        case ToolbarCommandKind::larger: return {"fontSize", next_size(c, look.size)};
        case ToolbarCommandKind::colour: {
            // Holds "#", six digits and the terminating null; the mask guarantees that six digits
            // are enough.
            char text[8];
            std::snprintf(text, sizeof text, "#%06X", unsigned(c.value & 0xFFFFFF));
            return {"fontColor", std::string(text)};
        }
        case ToolbarCommandKind::align:
            return {"textAlign", c.value == 2 ? "center" : c.value == 3 ? "right" : "left"};
    }
    return {};
}

TextLook apply_style_change(TextLook look, const ToolbarCommand& c) {
    switch (c.kind) {
        case ToolbarCommandKind::bold: look.bold = !look.bold; break;
        case ToolbarCommandKind::italic: look.italic = !look.italic; break;
        case ToolbarCommandKind::smaller:
        case ToolbarCommandKind::larger: look.size = next_size(c, look.size); break;
        case ToolbarCommandKind::colour: look.colour = c.value & 0xFFFFFF; break;
        case ToolbarCommandKind::align: look.alignment = std::int32_t(c.value); break;
    }
    return look;
}

Json look_style_value(const TextLook& look, std::string_view property) {
    if (property == "fontWeight") return look.bold ? "bold" : "normal";
    if (property == "fontStyle") return look.italic ? "italic" : "normal";
    if (property == "fontSize") return look.size;
    if (property == "fontColor") {
        // An unknown colour is null, so it never equals a "#RRGGBB" text.
        if (!look.colour) return nullptr;
        char text[8];
        std::snprintf(text, sizeof text, "#%06X", unsigned(*look.colour & 0xFFFFFF));
        return std::string(text);
    }
    if (property == "textAlign") return look.alignment == 2 ? "center" : look.alignment == 3 ? "right" : "left";
    return nullptr;
}

std::vector<TextStyleChange> drop_taken_back_changes(std::vector<TextStyleChange>& changes, const TextLook& start,
                                                     const TextLook& now) {
    std::vector<TextStyleChange> dropped;
    while (!changes.empty()) {
        const TextStyleChange& last = changes.back();
        Json before = look_style_value(start, last.property);
        // The search starts one before the last change, so that change is not taken for its own
        // predecessor.
        for (auto c = changes.rbegin() + 1; c != changes.rend(); ++c)
            if (c->property == last.property) {
                before = c->value;
                break;
            }
        const Json shown = look_style_value(now, last.property);
        // Stops at the first change that still stands; older ones are then left alone. A change
        // that altered nothing, such as larger at 96, also stops here, since its value is still
        // shown.
        if (shown == last.value || shown != before) break;
        // The copy comes before pop_back, which ends the life of the element that last refers to.
        dropped.push_back(last);
        changes.pop_back();
    }
    return dropped;
}

std::vector<TextStyleChange> drop_changes_back_at_start(std::vector<TextStyleChange>& changes, const TextLook& start) {
    std::vector<TextStyleChange> kept, dropped;
    for (const TextStyleChange& c : changes) {
        // The search always finds something, at least c itself. With start size 12 and changes 13,
        // then 12, the last value is the start value, so both size changes go.
        const auto last = std::find_if(changes.rbegin(), changes.rend(),
                                       [&](const TextStyleChange& d) { return d.property == c.property; });
        if (last->value == look_style_value(start, c.property)) dropped.push_back(c);
        else kept.push_back(c);
    }
    // Replaced only after the loop, because each lookup needs the full list.
    changes = std::move(kept);
    return dropped;
}

}  // namespace kg::addin
