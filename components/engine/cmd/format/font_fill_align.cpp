// The one-property commands: the eight flag toggles, underline, font name,
// size and its steps, font and fill colour, the alignments, indent,
// orientation and Format Cells. Where a command must choose a direction
// (toggles, repeated alignment, steps) it looks at the active cell alone and
// gives every cell of the selection the same result.
#include <algorithm>
#include <array>
#include <cmath>

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/cmd/format/style_application.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/engine/io/json_values.h"
#include "components/engine/io/style_from_json.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"

namespace kg::sheet {
namespace {

// A JSON boolean under `on`, else none.
std::optional<bool> on_arg(const kg::Json& args) { return arg_bool(args, "on"); }

// ---------------------------------------------------------------- toggles

using FlagRead = bool (*)(const Style&);

// Settles one on/off value for the whole selection before any cell is touched. A boolean `on` in
// the arguments wins and the active cell is then not read; otherwise the value is the opposite of
// what `read` finds in the active cell. With a bold active cell among plain ones, the command
// without `on` writes bold = false to them all, so a mixed selection ends up uniform. `read` and
// `write` must name the same property, or a repeated toggle would not turn back.
CmdResult toggle_style_flag(Engine& engine, const kg::Json& args, FlagRead read, StyleFlagSetter write) {
    std::optional<bool> on = on_arg(args);
    if (!on) {
        // Read only when the direction is still open, so a failure to get the active cell's style
        // cannot stop a command that gave `on`.
        auto active = active_cell_style(engine);
        if (!active.ok()) return std::move(active).error();
        on = !read(*active);
    }
    const bool value = *on;
    auto r = format_selection(engine, args, [write, value](StyleTable& t, std::uint32_t id) {
        return derive_style_toggle(t, id, write, value);
    });
    // A failed edit is passed on as it is. On success the edit's own reply is replaced by the
    // state written, which is how the caller learns which way a toggle without `on` went.
    if (!r.ok()) return r;
    return kg::Json{{"on", value}};
}

// ---------------------------------------------------------------- underline

Underline underline_kind(std::string_view text) {
    // The names are matched exactly, case included. Whatever matches none of the four, "single"
    // itself as well as a misspelling or "Double", falls through to Single instead of being
    // refused.
    if (text == "none") return Underline::None;
    if (text == "double") return Underline::Double;
    if (text == "singleAccounting") return Underline::SingleAccounting;
    if (text == "doubleAccounting") return Underline::DoubleAccounting;
    return Underline::Single;
}

// ---------------------------------------------------------------- font size

constexpr std::array<float, 16> kFontSizeLadder = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72, 96, 409};

// Picks one target size from the active cell and writes it to the whole selection, so differing
// sizes are levelled: with 11 in the active cell and 20 in another, a step up gives both 12. A
// size between two steps moves to the neighbouring one: 13 goes up to 14 and down to 12.
CmdResult step_font_size(Engine& engine, const kg::Json& args, bool up) {
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    const float current = active->font.size;
    // The result when the ladder has no step further on. At 409 a step up stays at 409, while 8 or
    // anything smaller goes down straight to 1, the least size cmd_home_font_size takes too.
    float size = up ? 409.0f : 1.0f;
    if (up) {
        for (float step : kFontSizeLadder) {
            // The comparison is strict, so a size already on the ladder moves on to the next step;
            // with >= a 12 would stay 12 for good.
            if (step > current) {
                size = step;
                break;
            }
        }
    } else {
        // Walked from the largest step down, since the first hit has to be the largest step below
        // the current size. From 20 this finds 18; a walk from the front would stop at 8.
        for (auto it = kFontSizeLadder.rbegin(); it != kFontSizeLadder.rend(); ++it) {
            if (*it < current) {
                size = *it;
                break;
            }
        }
    }
    auto r = format_selection(engine, args,
                              [size](StyleTable& t, std::uint32_t id) { return derive_style_font_size(t, id, size); });
    if (!r.ok()) return r;
    return kg::Json{{"size", static_cast<double>(size)}};
}

// ---------------------------------------------------------------- alignment

CmdResult set_horizontal_alignment(Engine& engine, const kg::Json& args, HAlign value) {
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    HAlign h = value;
    // Giving the alignment the active cell already has takes it off again: Center on a centred
    // active cell writes General to every cell of the selection. The mere presence of an `on` key
    // prevents this, whatever its value, so a caller that sends it gets the named alignment each
    // time.
    if (active->align.h == value && !(args.is_object() && args.contains("on"))) h = HAlign::General;
    return format_selection(engine, args, [h](StyleTable& t, std::uint32_t id) { return derive_style_h_align(t, id, h); });
}

// Unlike the horizontal alignments this never reads the active cell: a repeated command writes the
// same value again and does not switch it off.
CmdResult set_vertical_alignment(Engine& engine, const kg::Json& args, VAlign value) {
    return format_selection(engine, args,
                            [value](StyleTable& t, std::uint32_t id) { return derive_style_v_align(t, id, value); });
}

// Turns `angle` into the stored rotation, where positive degrees turn the text counterclockwise.
// There is no error result: a missing angle, an unknown word or a value of another type all give
// 0, which makes the text level.
std::int16_t orientation_angle(const kg::Json& args) {
    const auto it = args.is_object() ? args.find("angle") : args.end();
    if (!args.is_object() || it == args.end()) return 0;
    if (it->is_string()) {
        const std::string& t = it->get_ref<const std::string&>();
        if (t == "up") return 90;
        if (t == "down") return -90;
        // A marker, not an angle. It lies outside -90 to 90, so only the word can produce it: the
        // number 255 is clamped to 90 below.
        if (t == "vertical") return 255;
        if (t == "clockwise") return -45;
        if (t == "counterclockwise") return 45;
        return 0;
    }
    if (it->is_number()) {
        const double d = it->get<double>();
        // NaN has to be caught first, because clamp lets it through and converting it to an
        // integer is undefined.
        if (std::isnan(d)) return 0;
        // Clamping before the cast keeps the value within the 16-bit range, and fractions are cut
        // toward zero: 44.9 gives 44, -44.9 gives -44 and 300 gives 90.
        return static_cast<std::int16_t>(std::trunc(std::clamp(d, -90.0, 90.0)));
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- entries

CmdResult cmd_home_bold(Engine& engine, kg::Json args) {
    // The lambda captures nothing, which is what lets it convert to the plain function pointer
    // FlagRead; a capturing one would not compile here or in the toggles below.
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.bold; },
                             set_style_bold);
}
CmdResult cmd_home_italic(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.italic; },
                             set_style_italic);
}
CmdResult cmd_home_strikethrough(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.strike; },
                             set_style_strike);
}
CmdResult cmd_home_superscript(Engine& engine, kg::Json args) {
    // Superscript and subscript are two values of the one field font.vert, so a cell never reads
    // as both. With a subscript active cell this flag reads as off, and the command turns
    // superscript on.
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.vert == VertAlign::Superscript; },
                             set_style_superscript);
}
CmdResult cmd_home_subscript(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.vert == VertAlign::Subscript; },
                             set_style_subscript);
}
CmdResult cmd_home_wrap_text(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.align.wrap; },
                             set_style_wrap);
}
CmdResult cmd_home_shrink_to_fit(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.align.shrink; },
                             set_style_shrink);
}
CmdResult cmd_home_lock_cell(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.protection.locked; },
                             set_style_locked);
}

// A toggle per kind of underline, not for underlining as such. With a double underline in the
// active cell, "single" switches to Single, and only a second "single" removes it.
CmdResult cmd_home_underline(Engine& engine, kg::Json args) {
    const Underline kind = underline_kind(arg_str(args, "style").value_or("single"));
    std::optional<bool> on = on_arg(args);
    // Read even when `on` is given, so here a failure to get the active cell's style ends the
    // command either way.
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    if (!on) on = active->font.underline != kind;
    // Switching off writes None whatever `style` says, so it clears any kind of underline in the
    // selection.
    const Underline written = *on ? kind : Underline::None;
    auto r = format_selection(engine, args, [written](StyleTable& t, std::uint32_t id) {
        return derive_style_underline(t, id, written);
    });
    if (!r.ok()) return r;
    return kg::Json{{"on", *on}};
}

CmdResult cmd_home_double_underline(Engine& engine, kg::Json args) {
    // Arguments that are not an object are replaced by an empty one, since a key can be set only
    // in an object. The other keys, such as `range` and `on`, pass through, while a `style` from
    // the caller is overwritten.
    kg::Json copy = args.is_object() ? std::move(args) : kg::Json::object();
    copy["style"] = "double";
    return cmd_home_underline(engine, std::move(copy));
}

CmdResult cmd_home_font_name(Engine& engine, kg::Json args) {
    const auto name = arg_str(args, "name");
    if (!name) return CmdError::invalid_params("home.fontName", "missing `name`");
    std::string text(*name);
    // The derivation holds `text` by reference, so it may run only while this call lasts.
    return format_selection(engine, args,
                            [&text](StyleTable& t, std::uint32_t id) { return derive_style_font_name(t, id, text); });
}

CmdResult cmd_home_font_size(Engine& engine, kg::Json args) {
    const auto size = arg_f64(args, "size");
    if (!size) return CmdError::invalid_params("home.fontSize", "missing `size`");
    // Written as a negated range test so that NaN, which fails both comparisons, is refused as
    // well.
    if (!(*size >= 1.0 && *size <= 409.0)) return CmdError::msg("The number must be between 1 and 409.");
    // Rounds to the nearest half point: 10.3 becomes 10.5 and 10.2 becomes 10. Both limits are
    // whole numbers, so rounding cannot leave the checked range, and halves are exact in a float.
    const float applied = static_cast<float>(std::round(*size * 2.0) / 2.0);
    return format_selection(engine, args, [applied](StyleTable& t, std::uint32_t id) {
        return derive_style_font_size(t, id, applied);
    });
}

CmdResult cmd_home_increase_font_size(Engine& engine, kg::Json args) { return step_font_size(engine, args, true); }
CmdResult cmd_home_decrease_font_size(Engine& engine, kg::Json args) { return step_font_size(engine, args, false); }

CmdResult cmd_home_font_color(Engine& engine, kg::Json args) {
    // The key is looked up with contains first because indexing a mutable JSON object with an
    // absent key would insert it. Absent and unreadable colours share the one error below.
    const auto color = arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr);
    if (!color) return CmdError::invalid_params("home.fontColor", "missing or invalid `color`");
    const Color c = *color;
    return format_selection(engine, args, [c](StyleTable& t, std::uint32_t id) { return derive_style_font_color(t, id, c); });
}

CmdResult cmd_home_fill_color(Engine& engine, kg::Json args) {
    const auto color = arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr);
    if (!color) return CmdError::invalid_params("home.fillColor", "missing or invalid `color`");
    const Color c = *color;
    return format_selection(engine, args, [c](StyleTable& t, std::uint32_t id) { return derive_style_fill_color(t, id, c); });
}

CmdResult cmd_home_align_left(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Left); }
CmdResult cmd_home_align_center(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Center); }
CmdResult cmd_home_align_right(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Right); }
CmdResult cmd_home_justify(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Justify); }
CmdResult cmd_home_align_top(Engine& engine, kg::Json args) { return set_vertical_alignment(engine, args, VAlign::Top); }
CmdResult cmd_home_align_middle(Engine& engine, kg::Json args) { return set_vertical_alignment(engine, args, VAlign::Center); }
CmdResult cmd_home_align_bottom(Engine& engine, kg::Json args) { return set_vertical_alignment(engine, args, VAlign::Bottom); }

CmdResult cmd_home_increase_indent(Engine& engine, kg::Json args) {
    // Hands over a step, not a finished value, and does not consult the active cell, so the
    // derivation starts from each style's own indent. The font size steps differ: they write one
    // size everywhere.
    return format_selection(engine, args, [](StyleTable& t, std::uint32_t id) { return derive_style_indent(t, id, 1); });
}
CmdResult cmd_home_decrease_indent(Engine& engine, kg::Json args) {
    return format_selection(engine, args, [](StyleTable& t, std::uint32_t id) { return derive_style_indent(t, id, -1); });
}

CmdResult cmd_home_orientation(Engine& engine, kg::Json args) {
    // Worked out once for the whole selection. As a bad angle reads as 0, such a command resets
    // the rotation and does not fail.
    const std::int16_t angle = orientation_angle(args);
    return format_selection(engine, args, [angle](StyleTable& t, std::uint32_t id) {
        return derive_style_orientation(t, id, angle);
    });
}

CmdResult cmd_home_format_cells(Engine& engine, kg::Json args) {
    // Without a `style` there is nothing to apply: the dialog is queued, no cell is edited and the
    // reply is null.
    if (!args.is_object() || !args.contains("style")) {
        queue_dialog(engine, "formatCells");
        return kg::Json();
    }
    const kg::Json patch = args["style"];
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    // A trial run before any edit: the patch is merged over the active cell's style and the result
    // read back, so a patch that gives no valid style is refused with the reader's message. Only
    // the verdict is used; the merged style itself is dropped.
    auto checked = io::style_from_json_value(json_deep_merge(io::style_to_json(*active), patch));
    if (!checked.ok()) return CmdError::invalid_params_owned("home.formatCells", checked.error().message);
    // Each style gets the patch, not the style merged above, which would copy the active cell's
    // whole look over the selection. A patch of {font: {bold: true}} thus leaves other cells their
    // own font names and fills.
    return format_selection(engine, args, [&patch](StyleTable& t, std::uint32_t id) {
        return derive_style_format_cells(t, id, patch);
    });
}

}  // namespace kg::sheet
