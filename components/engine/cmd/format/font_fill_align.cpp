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

namespace kg::sheet {
namespace {

// A JSON boolean under `on`, else none.
std::optional<bool> on_arg(const kg::Json& args) { return arg_bool(args, "on"); }

// ---------------------------------------------------------------- toggles

using FlagRead = bool (*)(const Style&);
using FlagWrite = void (*)(Style&, bool);

CmdResult toggle_style_flag(Engine& engine, const kg::Json& args, FlagRead read, FlagWrite write) {
    std::optional<bool> on = on_arg(args);
    if (!on) {
        auto active = active_cell_style(engine);
        if (!active.ok()) return std::move(active).error();
        on = !read(*active);
    }
    const bool value = *on;
    auto r = format_selection(engine, args, [&](Style& s) { write(s, value); });
    if (!r.ok()) return r;
    return kg::Json{{"on", value}};
}

// ---------------------------------------------------------------- underline

Underline underline_kind(std::string_view text) {
    if (text == "none") return Underline::None;
    if (text == "double") return Underline::Double;
    if (text == "singleAccounting") return Underline::SingleAccounting;
    if (text == "doubleAccounting") return Underline::DoubleAccounting;
    return Underline::Single;
}

// ---------------------------------------------------------------- font size

constexpr std::array<float, 16> kFontSizeLadder = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72, 96, 409};

CmdResult step_font_size(Engine& engine, const kg::Json& args, bool up) {
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    const float current = active->font.size;
    float size = up ? 409.0f : 1.0f;
    if (up) {
        for (float step : kFontSizeLadder) {
            if (step > current) {
                size = step;
                break;
            }
        }
    } else {
        for (auto it = kFontSizeLadder.rbegin(); it != kFontSizeLadder.rend(); ++it) {
            if (*it < current) {
                size = *it;
                break;
            }
        }
    }
    auto r = format_selection(engine, args, [size](Style& s) { s.font.size = size; });
    if (!r.ok()) return r;
    return kg::Json{{"size", static_cast<double>(size)}};
}

// ---------------------------------------------------------------- alignment

CmdResult set_horizontal_alignment(Engine& engine, const kg::Json& args, HAlign value) {
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    HAlign h = value;
    if (active->align.h == value && !(args.is_object() && args.contains("on"))) h = HAlign::General;
    return format_selection(engine, args, [h](Style& s) { s.align.h = h; });
}

CmdResult set_vertical_alignment(Engine& engine, const kg::Json& args, VAlign value) {
    return format_selection(engine, args, [value](Style& s) { s.align.v = value; });
}

// Indent: below 1 clears it and keeps the alignment; otherwise (at most
// 250) the centred, filled and justified alignments become Left.
void indent_step(Style& s, int step) {
    const int t = int{s.align.indent} + step;
    if (t < 1) {
        s.align.indent = 0;
        return;
    }
    s.align.indent = static_cast<std::uint8_t>(std::min(t, 250));
    switch (s.align.h) {
        case HAlign::General:
        case HAlign::Center:
        case HAlign::Fill:
        case HAlign::Justify:
        case HAlign::CenterAcross: s.align.h = HAlign::Left; break;
        case HAlign::Left:
        case HAlign::Right:
        case HAlign::Distributed: break;
    }
}

std::int16_t orientation_angle(const kg::Json& args) {
    const auto it = args.is_object() ? args.find("angle") : args.end();
    if (!args.is_object() || it == args.end()) return 0;
    if (it->is_string()) {
        const std::string& t = it->get_ref<const std::string&>();
        if (t == "up") return 90;
        if (t == "down") return -90;
        if (t == "vertical") return 255;
        if (t == "clockwise") return -45;
        if (t == "counterclockwise") return 45;
        return 0;
    }
    if (it->is_number()) {
        const double d = it->get<double>();
        if (std::isnan(d)) return 0;
        return static_cast<std::int16_t>(std::trunc(std::clamp(d, -90.0, 90.0)));
    }
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- entries

CmdResult cmd_home_bold(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.bold; },
                             [](Style& s, bool on) { s.font.bold = on; });
}
CmdResult cmd_home_italic(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.italic; },
                             [](Style& s, bool on) { s.font.italic = on; });
}
CmdResult cmd_home_strikethrough(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.strike; },
                             [](Style& s, bool on) { s.font.strike = on; });
}
CmdResult cmd_home_superscript(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.vert == VertAlign::Superscript; },
                             [](Style& s, bool on) { s.font.vert = on ? VertAlign::Superscript : VertAlign::Baseline; });
}
CmdResult cmd_home_subscript(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.font.vert == VertAlign::Subscript; },
                             [](Style& s, bool on) { s.font.vert = on ? VertAlign::Subscript : VertAlign::Baseline; });
}
CmdResult cmd_home_wrap_text(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.align.wrap; },
                             [](Style& s, bool on) { s.align.wrap = on; });
}
CmdResult cmd_home_shrink_to_fit(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.align.shrink; },
                             [](Style& s, bool on) { s.align.shrink = on; });
}
CmdResult cmd_home_lock_cell(Engine& engine, kg::Json args) {
    return toggle_style_flag(engine, args, [](const Style& s) { return s.protection.locked; },
                             [](Style& s, bool on) { s.protection.locked = on; });
}

CmdResult cmd_home_underline(Engine& engine, kg::Json args) {
    const Underline kind = underline_kind(arg_str(args, "style").value_or("single"));
    std::optional<bool> on = on_arg(args);
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    if (!on) on = active->font.underline != kind;
    const Underline written = *on ? kind : Underline::None;
    auto r = format_selection(engine, args, [written](Style& s) { s.font.underline = written; });
    if (!r.ok()) return r;
    return kg::Json{{"on", *on}};
}

CmdResult cmd_home_double_underline(Engine& engine, kg::Json args) {
    kg::Json copy = args.is_object() ? std::move(args) : kg::Json::object();
    copy["style"] = "double";
    return cmd_home_underline(engine, std::move(copy));
}

CmdResult cmd_home_font_name(Engine& engine, kg::Json args) {
    const auto name = arg_str(args, "name");
    if (!name) return CmdError::invalid_params("home.fontName", "missing `name`");
    std::string text(*name);
    return format_selection(engine, args, [&text](Style& s) { s.font.name = text; });
}

CmdResult cmd_home_font_size(Engine& engine, kg::Json args) {
    const auto size = arg_f64(args, "size");
    if (!size) return CmdError::invalid_params("home.fontSize", "missing `size`");
    if (!(*size >= 1.0 && *size <= 409.0)) return CmdError::msg("The number must be between 1 and 409.");
    const float applied = static_cast<float>(std::round(*size * 2.0) / 2.0);
    return format_selection(engine, args, [applied](Style& s) { s.font.size = applied; });
}

CmdResult cmd_home_increase_font_size(Engine& engine, kg::Json args) { return step_font_size(engine, args, true); }
CmdResult cmd_home_decrease_font_size(Engine& engine, kg::Json args) { return step_font_size(engine, args, false); }

CmdResult cmd_home_font_color(Engine& engine, kg::Json args) {
    const auto color = arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr);
    if (!color) return CmdError::invalid_params("home.fontColor", "missing or invalid `color`");
    const Color c = *color;
    return format_selection(engine, args, [c](Style& s) { s.font.color = c; });
}

CmdResult cmd_home_fill_color(Engine& engine, kg::Json args) {
    const auto color = arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr);
    if (!color) return CmdError::invalid_params("home.fillColor", "missing or invalid `color`");
    const Color c = *color;
    return format_selection(engine, args, [c](Style& s) {
        s.fill = c.kind == Color::Kind::Auto ? Fill{} : Fill{FillPattern::Solid, c, Color::automatic()};
    });
}

CmdResult cmd_home_align_left(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Left); }
CmdResult cmd_home_align_center(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Center); }
CmdResult cmd_home_align_right(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Right); }
CmdResult cmd_home_justify(Engine& engine, kg::Json args) { return set_horizontal_alignment(engine, args, HAlign::Justify); }
CmdResult cmd_home_align_top(Engine& engine, kg::Json args) { return set_vertical_alignment(engine, args, VAlign::Top); }
CmdResult cmd_home_align_middle(Engine& engine, kg::Json args) { return set_vertical_alignment(engine, args, VAlign::Center); }
CmdResult cmd_home_align_bottom(Engine& engine, kg::Json args) { return set_vertical_alignment(engine, args, VAlign::Bottom); }

CmdResult cmd_home_increase_indent(Engine& engine, kg::Json args) {
    return format_selection(engine, args, [](Style& s) { indent_step(s, 1); });
}
CmdResult cmd_home_decrease_indent(Engine& engine, kg::Json args) {
    return format_selection(engine, args, [](Style& s) { indent_step(s, -1); });
}

CmdResult cmd_home_orientation(Engine& engine, kg::Json args) {
    const std::int16_t angle = orientation_angle(args);
    return format_selection(engine, args, [angle](Style& s) { s.align.rotation = angle; });
}

CmdResult cmd_home_format_cells(Engine& engine, kg::Json args) {
    if (!args.is_object() || !args.contains("style")) {
        queue_dialog(engine, "formatCells");
        return kg::Json();
    }
    const kg::Json patch = args["style"];
    auto active = active_cell_style(engine);
    if (!active.ok()) return std::move(active).error();
    auto checked = io::style_from_json_value(json_deep_merge(io::style_to_json(*active), patch));
    if (!checked.ok()) return CmdError::invalid_params_owned("home.formatCells", checked.error().message);
    return format_selection(engine, args, [&patch](Style& s) { apply_style_patch(patch, s); });
}

}  // namespace kg::sheet
