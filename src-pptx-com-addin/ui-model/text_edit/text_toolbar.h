// The text toolbar shown during an in-place text edit: its command codes
// (the toolbar message's wParam), their names in the log and the style
// change of the chart document each one makes from the text's current look.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"

namespace kg::addin {

enum class ToolbarCommandKind { bold, italic, smaller, larger, colour, align };

struct ToolbarCommand {
    ToolbarCommandKind kind = ToolbarCommandKind::bold;
    std::uint32_t value = 0;  // colour 0xRRGGBB, or alignment number
    friend bool operator==(const ToolbarCommand&, const ToolbarCommand&) = default;
};

// 1 bold, 2 italic, 3 smaller, 4 larger, 0x100-0x1FF alignment (wParam -
// 0x100), bit 24 set: colour (the low 24 bits); anything else: none.
std::optional<ToolbarCommand> decode_toolbar_command(std::uint64_t wparam);
std::uint64_t text_style_command_code(const ToolbarCommand& command);

// "Bold", "Italic", "Smaller", "Larger", "Colour(<n>)", "Align(<n>)".
std::string toolbar_command_name(const ToolbarCommand& command);

// The text's look as last read from its shape.
struct TextLook {
    std::optional<std::uint32_t> colour;  // 0xRRGGBB
    std::int32_t alignment = 0;
    bool bold = false, italic = false;
    double size = 12;
    friend bool operator==(const TextLook&, const TextLook&) = default;
};

// A change of one style property of a chart text.
struct TextStyleChange {
    std::string property;
    Json value;
    friend bool operator==(const TextStyleChange&, const TextStyleChange&) = default;
};

// The style change a command makes: bold and italic toggle, the size steps
// by one point within 6 to 96, the colour becomes "#RRGGBB", alignment 2
// "center", 3 "right", else "left".
TextStyleChange text_style_edit(const ToolbarCommand& command, const TextLook& look);

// The look after the change, as the shape shows it once applied.
TextLook apply_style_change(TextLook look, const ToolbarCommand& command);

// The value a look shows for a style property, in the form the style
// changes write it (fontWeight "bold", fontSize 18, fontColor "#FF0000" or
// null, textAlign "center"); null for a property the look does not hold.
Json look_style_value(const TextLook& look, std::string_view property);

// The style changes the text has taken back since (the host's Undo of a
// toolbar command): while the last change's property shows, in `now`, the
// value it had before that change (the change before it of that property,
// else the look the edit began with, `start`) and not the change's own,
// that change goes from `changes`. The changes dropped, last first.
std::vector<TextStyleChange> drop_taken_back_changes(std::vector<TextStyleChange>& changes, const TextLook& start,
                                                     const TextLook& now);

// The changes of every property whose last change gives it back the value
// the edit began with (`start`: Bold pressed twice, Larger then Smaller)
// go from `changes`: together they change nothing. The changes dropped, in
// their order.
std::vector<TextStyleChange> drop_changes_back_at_start(std::vector<TextStyleChange>& changes, const TextLook& start);

}  // namespace kg::addin
