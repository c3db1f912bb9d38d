/*
 * Turns formatting requests into style ids by handing small change functions to
 * `StyleTable::derive_style`. The change runs on a private copy and finishes before that copy is
 * interned, so the style at the given id stays as it was for other cells using it, and a caller
 * sees the new look only by storing the returned id. An id past the end of the table starts from
 * style 0, because the copy comes from `get`. Lambdas that capture by reference rely on the change
 * running before `derive_style` returns.
 */
#include "components/model/workbook/style_derivations.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kg::sheet {

// The fill is replaced whole, so an earlier hatch pattern and its background colour do not survive
// a new colour.
std::uint32_t derive_style_fill_color(StyleTable& table, std::uint32_t id, Color color) {
    return table.derive_style(id, [color](Style& s) {
        s.fill = color.kind == Color::Kind::Auto ? Fill{} : Fill{FillPattern::Solid, color, Color::automatic()};
    });
}

std::uint32_t derive_style_font_color(StyleTable& table, std::uint32_t id, Color color) {
    return table.derive_style(id, [color](Style& s) { s.font.color = color; });
}

std::uint32_t derive_style_font_name(StyleTable& table, std::uint32_t id, std::string_view name) {
    return table.derive_style(id, [name](Style& s) { s.font.name = std::string(name); });
}

std::uint32_t derive_style_font_size(StyleTable& table, std::uint32_t id, float size) {
    return table.derive_style(id, [size](Style& s) { s.font.size = size; });
}

std::uint32_t derive_style_underline(StyleTable& table, std::uint32_t id, Underline kind) {
    return table.derive_style(id, [kind](Style& s) { s.font.underline = kind; });
}

// `set` is called once without a null check, so it must point to a real setter.
std::uint32_t derive_style_toggle(StyleTable& table, std::uint32_t id, StyleFlagSetter set, bool on) {
    return table.derive_style(id, [set, on](Style& s) { set(s, on); });
}

void set_style_bold(Style& s, bool on) { s.font.bold = on; }
void set_style_italic(Style& s, bool on) { s.font.italic = on; }
void set_style_strike(Style& s, bool on) { s.font.strike = on; }
// Superscript and subscript share the one `vert` field, so turning either on replaces the other.
void set_style_superscript(Style& s, bool on) { s.font.vert = on ? VertAlign::Superscript : VertAlign::Baseline; }
void set_style_subscript(Style& s, bool on) { s.font.vert = on ? VertAlign::Subscript : VertAlign::Baseline; }
void set_style_wrap(Style& s, bool on) { s.align.wrap = on; }
void set_style_shrink(Style& s, bool on) { s.align.shrink = on; }
void set_style_locked(Style& s, bool on) { s.protection.locked = on; }

std::uint32_t derive_style_h_align(StyleTable& table, std::uint32_t id, HAlign h) {
    return table.derive_style(id, [h](Style& s) { s.align.h = h; });
}

std::uint32_t derive_style_v_align(StyleTable& table, std::uint32_t id, VAlign v) {
    return table.derive_style(id, [v](Style& s) { s.align.v = v; });
}

std::uint32_t derive_style_indent(StyleTable& table, std::uint32_t id, int step) {
    return table.derive_style(id, [step](Style& s) {
        // The sum is made and clamped as an int before it is narrowed to eight bits: indent 3 with
        // step -5 gives -2 and is held to 0, where a bare cast would wrap to 254. Indent 249 with
        // step 5 gives 254 and is held to 250.
        const int t = std::clamp(int{s.align.indent} + step, 0, 250);
        s.align.indent = static_cast<std::uint8_t>(t);
        // At zero the alignment is left alone: a centred cell with no indent stays centred when
        // outdented, and a cell that an earlier indent made Left does not return to General.
        if (t == 0) return;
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
    });
}

std::uint32_t derive_style_orientation(StyleTable& table, std::uint32_t id, std::int16_t angle) {
    return table.derive_style(id, [angle](Style& s) { s.align.rotation = angle; });
}

std::uint32_t derive_style_merge(StyleTable& table, std::uint32_t id) {
    return derive_style_h_align(table, id, HAlign::Center);
}

// `code` must not be null, since `Style::number_format` dereferences it unchecked.
std::uint32_t derive_style_number_format(StyleTable& table, std::uint32_t id, const SharedText& code) {
    return table.derive_style(id, [&code](Style& s) { s.num_fmt = code; });
}

std::uint32_t derive_style_cell_style(StyleTable& table, std::uint32_t id, const Style& named, bool format_only) {
    return table.derive_style(id, [&named, format_only](Style& s) {
        if (format_only) {
            s.num_fmt = named.num_fmt;
            s.named_style = named.named_style;
            return;
        }
        // The cell's own code has to be taken before the assignment below overwrites every field.
        // A cell with "0.00%" keeps it under a named style whose code is "General", but takes
        // "0.00" from one that has that code. The test compares the text, so a separately
        // allocated "General" counts too.
        SharedText own = s.num_fmt;
        s = named;
        if (named.number_format() == "General") s.num_fmt = std::move(own);
    });
}

namespace {

// Edits the borders in place, so lines a preset does not mention keep their old value. For the
// top-left cell of a 2 by 2 range, `e.top` and `e.left` are set: "outside" gives it a top and a
// left line, "inside" a bottom and a right one.
void set_border_lines(Borders& b, std::string_view preset, BorderLine line, CellEdges e) {
    // These two take only the colour of `line`; the style passed in is ignored wherever they are
    // used.
    const BorderLine thick{BorderStyle::Thick, line.color};
    const BorderLine dbl{BorderStyle::Double, line.color};
    if (preset == "bottom") {
        if (e.bottom) b.bottom = line;
    } else if (preset == "top") {
        if (e.top) b.top = line;
    } else if (preset == "left") {
        if (e.left) b.left = line;
    } else if (preset == "right") {
        if (e.right) b.right = line;
    } else if (preset == "none") {
        // Clears the diagonals as well and ignores the edges, whereas "all" below leaves the
        // diagonals as they were.
        b = Borders{};
    } else if (preset == "all") {
        b.left = b.right = b.top = b.bottom = line;
    } else if (preset == "outside" || preset == "thickOutside") {
        const BorderLine l = preset == "outside" ? line : thick;
        if (e.top) b.top = l;
        if (e.bottom) b.bottom = l;
        if (e.left) b.left = l;
        if (e.right) b.right = l;
    } else if (preset == "thickBottom") {
        if (e.bottom) b.bottom = thick;
    } else if (preset == "doubleBottom") {
        if (e.bottom) b.bottom = dbl;
    } else if (preset == "topBottom") {
        if (e.top) b.top = line;
        if (e.bottom) b.bottom = line;
    } else if (preset == "topThickBottom") {
        if (e.top) b.top = line;
        if (e.bottom) b.bottom = thick;
    } else if (preset == "topDoubleBottom") {
        if (e.top) b.top = line;
        if (e.bottom) b.bottom = dbl;
    } else if (preset == "insideHorizontal" || preset == "inside") {
        // The edge tests are negated here, so a single-cell range, lying on all four edges, gets
        // no inside lines.
        if (!e.top) b.top = line;
        if (!e.bottom) b.bottom = line;
        if (preset == "inside") {
            if (!e.left) b.left = line;
            if (!e.right) b.right = line;
        }
    } else if (preset == "insideVertical") {
        if (!e.left) b.left = line;
        if (!e.right) b.right = line;
    } else if (preset == "diagonalDown") {
        b.diag_down = line;
    } else if (preset == "diagonalUp") {
        b.diag_up = line;
    }
}

}  // namespace

std::uint32_t derive_style_borders(StyleTable& table, std::uint32_t id, std::string_view preset, BorderLine line,
                                   CellEdges edges) {
    return table.derive_style(id, [&](Style& s) { set_border_lines(s.borders, preset, line, edges); });
}

// The row step is tested first and one line is cleared per call: steps (-1, -1) clear just the
// bottom line, and (0, 0) falls through to the left one.
std::uint32_t derive_style_border_line(StyleTable& table, std::uint32_t id, int row_step, int col_step) {
    return table.derive_style(id, [row_step, col_step](Style& s) {
        Borders& b = s.borders;
        if (row_step == -1) {
            b.bottom = BorderLine{};
        } else if (row_step == 1) {
            b.top = BorderLine{};
        } else if (col_step == -1) {
            b.right = BorderLine{};
        } else {
            b.left = BorderLine{};
        }
    });
}

// A theme colour is stored instead of a fixed RGB value, so the link's colour is resolved against
// whichever theme is in use.
std::uint32_t derive_style_hyperlink(StyleTable& table, std::uint32_t id) {
    return table.derive_style(id, [](Style& s) {
        s.font.color = Color::from_theme(10, 0);
        s.font.underline = Underline::Single;
    });
}

std::uint32_t derive_style_checkbox(StyleTable& table, std::uint32_t id) {
    return table.derive_style(id, [](Style& s) {
        // Each call makes a new text, yet styles compare codes by their bytes, so repeated
        // checkbox cells still share one style.
        s.num_fmt = make_format_code("checkbox");
        s.align.h = HAlign::Center;
    });
}

// Only the format is reset; the centring that `derive_style_checkbox` added stays.
std::uint32_t derive_style_for_clear(StyleTable& table, std::uint32_t id) {
    return table.derive_style(id, [](Style& s) { s.num_fmt = general_format_code(); });
}

std::uint32_t derive_style_report(StyleTable& table, std::uint32_t id) {
    return table.derive_style(id, [](Style& s) { s.font.bold = true; });
}

std::uint32_t derive_style_forecast(StyleTable& table, std::uint32_t id, const SharedText& code) {
    return derive_style_number_format(table, id, code);
}

std::uint32_t derive_style_number_format_handed(StyleTable& table, std::uint32_t id, SharedText&& code) {
    // The named parameter is an lvalue, so without `std::move` the reference would be copied. It
    // is moved even when an equal style already exists, so the caller should not count on `code`
    // afterwards.
    return table.derive_style(id, [&code](Style& s) { s.num_fmt = std::move(code); });
}

std::uint32_t derive_style_paste(StyleTable& table, std::uint32_t id, const Borders& borders) {
    return table.derive_style(id, [&borders](Style& s) { s.borders = borders; });
}

std::uint32_t derive_style_pasted_format(StyleTable& table, std::uint32_t id, std::string_view code) {
    // The text is copied into the new code, so the caller's buffer need not outlive the call.
    return table.derive_style(id, [code](Style& s) { s.num_fmt = make_format_code(std::string(code)); });
}

std::uint32_t derive_style_detected_format(StyleTable& table, std::uint32_t id, std::string_view code) {
    return derive_style_pasted_format(table, id, code);
}

std::uint32_t derive_style_wrap_on(StyleTable& table, std::uint32_t id) {
    return table.derive_style(id, [](Style& s) { s.align.wrap = true; });
}

}  // namespace kg::sheet
