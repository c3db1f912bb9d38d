// Format Cells: one working copy of a cell style edited in six tabs and
// handed to home.formatCells on OK. The copy lives in values["style"] (the
// workbook's JSON style record), so switching tabs keeps every edit.
#include <algorithm>
#include <array>
#include <cmath>

#include "components/engine/cmd/format/format_commands.h"
#include "components/model/display/cell_text.h"
#include "components/engine/io/json_values.h"
#include "components/engine/io/style_from_json.h"
#include "components/model/workbook/sheet_access.h"
#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/dialogs/bodies/dialog_bodies.h"
#include "components/ui-desktop/dialogs/bodies/dialog_host.h"
#include "components/ui-desktop/dialogs/kinds/dialog_kinds.h"
#include "components/ui-desktop/theme/ui_fonts.h"
#include "components/ui-desktop/widgets/border_widgets.h"
#include "components/ui-desktop/widgets/color_palette.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/tab_strip.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::sheet::ui {

namespace {

using toolkit::Ui;

// The first text is the key kept in state.tab and compared in format_cells_body; the second is the
// one looked up for translation. They differ for Fill, because alignment_tab looks up a plain
// "Fill" for a horizontal alignment. Changing a first text means changing the comparison too.
constexpr std::array<std::pair<const char*, const char*>, 6> kFormatTabs = {{
    {"Number", "Number"}, {"Alignment", "Alignment"}, {"Font", "Font"},
    {"Border", "Border"}, {"Fill", "Format Cells|Fill"}, {"Protection", "Protection"},
}};

// The number categories; each selects the engine's preset code of its name.
constexpr std::array<const char*, 11> kNumberCategories = {"General",    "Number",     "Currency", "Accounting",
                                                           "Short Date", "Long Date",  "Time",     "Percentage",
                                                           "Fraction",   "Scientific", "Text"};

// Each entry is both the button's label and the code it sets, so none is translated. In
// "#,##0;[Red]-#,##0" the second section is for negative numbers: -1234 shows as -1,234 in red.
// The brackets in "[h]:mm:ss" let the hours run past 24, so 1.5 days shows as 36:00:00.
constexpr std::array<const char*, 16> kQuickCodes = {
    "0", "0.00", "#,##0", "#,##0.00", "#,##0;[Red]-#,##0", "0%", "0.00%", "0.00E+00",
    "# ?/?", "m/d/yyyy", "d-mmm-yy", "mmmm d, yyyy", "h:mm AM/PM", "h:mm:ss", "[h]:mm:ss", "@"};

// The position is cast to and from BorderStyle in border_tab, so the order must be that of the
// enum: entry 4, "dashed", stands for the value 4.
constexpr std::array<const char*, 7> kBorderStyles = {"none", "thin", "medium", "thick", "dashed", "dotted", "double"};

// Rebuilds the working copy from its JSON record. A missing, null or unreadable record gives a
// default Style, so the tabs always have a style to edit.
Style format_working_style(const DialogState& state) {
    const auto it = state.values.find("style");
    if (it != state.values.end() && !it->is_null())
        if (auto style = io::style_from_json_value(*it)) return std::move(*style);
    return Style{};
}

// The workbook's theme, or the default one without a workbook.
Theme format_theme(const SpreadsheetUi& ui) {
    const OpenWorkbook* doc = ui.engine.active_document();
    return doc ? doc->workbook->theme : default_theme();
}

// A chosen palette text ("#RRGGBB") as a workbook colour.
std::optional<kg::sheet::Color> format_chosen_color(const std::string& text) {
    const auto rgb = parse_hex_color(text);
    if (!rgb) return std::nullopt;
    // The mask keeps the low 24 bits, red, green and blue, and drops any byte above them:
    // 0xFF1F77B4 becomes 0x1F77B4.
    return kg::sheet::Color::from_rgb(*rgb & 0xFFFFFF);
}

// Ties each label to the enum value of its position, so the labels must follow the enum's order
// without gaps. In the horizontal list "Center Across Selection" has index 6, and a click on it
// stores the value 6. A value past the last label leaves every button unselected.
template <class E, std::size_t N>
void format_enum_radios(Ui& area, E& value, const std::array<const char*, N>& labels, const SpreadsheetUi& ui) {
    area.horizontal_wrapped([&](Ui& row) {
        for (std::size_t i = 0; i < N; ++i)
            if (toolkit::radio_button(row, static_cast<std::size_t>(value) == i, dialog_tr(ui, labels[i])).clicked())
                value = static_cast<E>(i);
    });
}

// A label and a slider of whole numbers; true when it moved.
bool format_slider_row(Ui& area, const std::string& label, double& value, double min, double max) {
    bool changed = false;
    area.horizontal([&](Ui& row) {
        row.label(label);
        toolkit::SliderOptions options;
        options.min = min;
        options.max = max;
        options.decimals = 0;
        options.name = label;
        changed = toolkit::slider(row, value, options).changed();
    });
    return changed;
}

void font_tab(Ui& area, Style& style, const SpreadsheetUi& ui) {
    area.horizontal([&](Ui& row) {
        row.label(dialog_tr(ui, "Font"));
        // The faces the window can show; the cell's own, when it is none of
        // them, last.
        std::vector<std::string> items = ui_font_families();
        // The size serves as "not found". With 12 faces and a cell font that is none of them,
        // selected stays 12, and the font pushed afterwards lands at index 12, so the box shows it
        // as chosen and the write-back below leaves the name unchanged.
        std::size_t selected = items.size();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i] == style.font.name) selected = i;
        if (selected == items.size()) items.push_back(style.font.name);
        toolkit::combo_box(row, "font_family", selected, items, 200, dialog_tr(ui, "Font"));
        if (selected < items.size()) style.font.name = items[selected];
    });
    double size = style.font.size;
    // Written back only when the slider reports a change; otherwise the stored size, say 10.5,
    // stays as it is.
    if (format_slider_row(area, dialog_tr(ui, "Size"), size, 6, 72)) style.font.size = static_cast<float>(size);
    area.horizontal([&](Ui& row) {
        toolkit::checkbox(row, style.font.bold, dialog_tr(ui, "Bold"));
        toolkit::checkbox(row, style.font.italic, dialog_tr(ui, "Italic"));
        toolkit::checkbox(row, style.font.strike, dialog_tr(ui, "Strikethrough"));
    });
    format_enum_radios(area, style.font.underline, std::array{"None", "Single", "Double", "Single Accounting", "Double Accounting"}, ui);
    format_enum_radios(area, style.font.vert, std::array{"Normal", "Superscript", "Subscript"}, ui);
    area.label(dialog_tr(ui, "Color:"));
    // The same palette as the Fill tab's: the workbook's theme colours with
    // their tints, then the standard colours.
    const std::optional<std::string> choice = color_palette_grid(area, format_theme(ui).colors, dialog_tr(ui, "Automatic"));
    // No value means nothing was picked in this frame and the colour stays. "none" comes from the
    // Automatic entry and has to be tested first, as it is not a hex colour.
    if (choice == std::optional<std::string>("none")) style.font.color = kg::sheet::Color::automatic();
    else if (const auto color = choice ? format_chosen_color(*choice) : std::nullopt) style.font.color = *color;
}

void fill_tab(Ui& area, Style& style, const SpreadsheetUi& ui) {
    area.label(dialog_tr(ui, "Background Color:"));
    if (const auto choice = color_palette_grid(area, format_theme(ui).colors, dialog_tr(ui, "No Color"))) {
        if (*choice == "none") {
            // Clears the whole fill, pattern included. Setting a colour below also sets the
            // pattern to solid, since a colour alone would leave a cell without a pattern
            // unfilled.
            style.fill = Fill{};
        } else if (const auto color = format_chosen_color(*choice)) {
            style.fill.pattern = FillPattern::Solid;
            style.fill.fg = *color;
        }
    }
}

// The category list, the text box and the quick codes all edit one local code, and the style is
// touched once, at the end. If two of them changed it in one frame, the one drawn later would win.
void number_tab(Ui& area, Style& style, const SpreadsheetUi& ui) {
    std::string code = style.number_format();
    area.horizontal([&](Ui& columns) {
        columns.vertical([&](Ui& left) {
            left.label(dialog_tr(ui, "Category:"));
            for (const char* name : kNumberCategories) {
                const std::string category_code = preset_number_format_code(name);
                // A category is highlighted when its preset code equals the current code, so a
                // custom code that equals none highlights none.
                if (selectable_label(left, code == category_code, dialog_tr(ui, name)).clicked()) code = category_code;
            }
        });
        columns.vertical([&](Ui& right) {
            right.label(dialog_tr(ui, "Sample"));
            std::string sample;
            const OpenWorkbook* doc = ui.engine.active_document();
            // The sample is the active cell's own value in the code being edited, and stays blank
            // for an empty cell or without a workbook. It is drawn before the text box and the
            // quick codes, so a change made there shows on the next frame, while a category click
            // shows at once.
            if (const Sheet* sheet = active_sheet(ui); sheet && doc) {
                const Value value = cell_value_at(*sheet, doc->selection.active_cell.row, doc->selection.active_cell.col);
                if (!value.is_empty()) sample = formatted_value_text(*doc->workbook, value, code);
            }
            toolkit::LabelOptions shown(sample);
            shown.font = toolkit::FontRequest{"ui", 15 / 0.75, 400, false};
            right.add_label(shown);
            right.add_space(8);
            right.label(dialog_tr(ui, "Type (custom format code):"));
            toolkit::TextEdit::singleline(code).id(right.make_persistent_id("code")).desired_width(300).name("code").show(right);
            right.horizontal_wrapped([&](Ui& quick) {
                for (const char* q : kQuickCodes)
                    if (quick.button(q).clicked()) code = q;
            });
        });
    });
    // The format is rebuilt only if its text changed; just looking at this tab leaves num_fmt as
    // it was.
    if (code != style.number_format()) style.num_fmt = make_format_code(code);
}

void border_tab(Ui& area, Style& style, const SpreadsheetUi& ui) {
    // A reference into the working style: the buttons, the rows and the preview all work on the
    // same borders, with nothing to copy back.
    Borders& b = style.borders;
    area.horizontal([&](Ui& row) {
        // None resets the diagonals too, while Outline sets only the four outer edges and leaves
        // the diagonals as they are.
        if (row.button(dialog_tr(ui, "None")).clicked()) b = Borders{};
        if (row.button(dialog_tr(ui, "Outline")).clicked())
            for (BorderLine* line : {&b.top, &b.bottom, &b.left, &b.right}) *line = BorderLine{BorderStyle::Thin, kg::sheet::Color::automatic()};
    });
    // The pointers reach into b, so a click in a row changes the working style directly. They stay
    // good after None, which assigns new values to the same object.
    const std::array<std::pair<const char*, BorderLine*>, 6> sides = {{
        {"Top", &b.top}, {"Bottom", &b.bottom}, {"Left", &b.left}, {"Right", &b.right},
        {"Diagonal \xE2\x86\x98", &b.diag_down}, {"Diagonal \xE2\x86\x97", &b.diag_up},
    }};
    for (const auto& side : sides) {
        // Plain names, not a structured binding: the lambda below uses them.
        const char* name = side.first;
        BorderLine* line = side.second;
        area.horizontal([&](Ui& row) {
            row.label(dialog_tr(ui, name) + ":");
            for (std::size_t i = 0; i < kBorderStyles.size(); ++i) {
                const bool chosen = static_cast<std::size_t>(line->style) == i;
                toolkit::Response r = selectable_label(row, chosen, dialog_tr(ui, kBorderStyles[i]));
                // Six rows show the same style names: a reader hears the side too.
                toolkit::WidgetInfo info{toolkit::WidgetType::Button, dialog_tr(ui, name) + " " + dialog_tr(ui, kBorderStyles[i]), row.is_enabled()};
                info.selected = chosen;
                // Given after selectable_label has drawn the entry, so that this description, for
                // example "Top thin" in English, is the one that stands.
                r.widget_info(std::move(info));
                // Only the line's style changes; its colour stays, also when "none" is chosen.
                if (r.clicked()) line->style = static_cast<BorderStyle>(i);
            }
        });
    }
    // Drawn last, so the preview already shows the clicks of this frame.
    dialog_preview_box(area, b, format_theme(ui));
}

// The two label lists must follow the order of the enums behind align.h and align.v, as
// format_enum_radios stores positions.
void alignment_tab(Ui& area, Style& style, const SpreadsheetUi& ui) {
    area.strong(dialog_tr(ui, "Horizontal"));
    format_enum_radios(area, style.align.h,
                std::array{"General", "Left", "Center", "Right", "Fill", "Justify", "Center Across Selection", "Distributed"}, ui);
    area.strong(dialog_tr(ui, "Vertical"));
    format_enum_radios(area, style.align.v, std::array{"Top", "Center", "Bottom", "Justify", "Distributed"}, ui);
    double indent = style.align.indent;
    format_slider_row(area, dialog_tr(ui, "Indent"), indent, 0, 15);
    // Rounded and clamped before the cast, because converting a double outside the range of an
    // 8-bit integer is undefined in C++. An indent of 3.4 is stored as 3.
    style.align.indent = static_cast<std::uint8_t>(std::clamp(std::round(indent), 0.0, 255.0));
    // Stacked text (255) shows as 0 and is written back as the slider's value.
    double rotation = style.align.rotation == 255 ? 0 : style.align.rotation;
    format_slider_row(area, dialog_tr(ui, "Orientation (degrees)"), rotation, -90, 90);
    // Rounds to whole degrees, 44.6 to 45, and holds the result within the slider's own range.
    style.align.rotation = static_cast<std::int16_t>(std::clamp(std::round(rotation), -90.0, 90.0));
    area.horizontal([&](Ui& row) {
        toolkit::checkbox(row, style.align.wrap, dialog_tr(ui, "Wrap text"));
        toolkit::checkbox(row, style.align.shrink, dialog_tr(ui, "Shrink to fit"));
    });
}

void protection_tab(Ui& area, Style& style, const SpreadsheetUi& ui) {
    // These boxes change only the style's two flags; the note below tells the user when they take
    // effect.
    toolkit::checkbox(area, style.protection.locked, dialog_tr(ui, "Locked"));
    toolkit::checkbox(area, style.protection.hidden, dialog_tr(ui, "Hidden"));
    toolkit::LabelOptions note(dialog_tr(ui, "Locking cells or hiding formulas has no effect until you protect the worksheet (Review \xE2\x80\xBA Protect Sheet)."),
                               toolkit::TextStyle::Small);
    note.wrap = true;
    area.add_label(note);
}

}  // namespace

// The tallest tab's body (Font) in English at the window's fonts.
constexpr double kFormatBodyHeight = 330;

// Each frame reads the style from state.values, lets the one visible tab edit it and writes it
// back, so the JSON record is the only thing that lasts between frames. OK sends that record to
// home.formatCells; Cancel drops it with the dialog.
void format_cells_body(Ui& area, DialogState& state, SpreadsheetUi& ui, bool& /*apply*/, bool& keep_open) {
    std::vector<std::string> labels;
    // The size means that no tab matches state.tab. No index past the table is written back, as
    // the check after the strip requires tab to be below the size.
    std::size_t tab = kFormatTabs.size();
    for (std::size_t i = 0; i < kFormatTabs.size(); ++i) {
        labels.push_back(dialog_tr(ui, kFormatTabs[i].second));
        if (state.tab == kFormatTabs[i].first) tab = i;
    }
    if (toolkit::tab_strip(area, "format_cells_tabs", labels, tab).response.changed() && tab < kFormatTabs.size())
        state.tab = kFormatTabs[tab].first;
    area.separator();
    const double body_top = area.min_rect().bottom();
    Style style = format_working_style(state);
    // A reference, read after the strip has handled its click, so the newly chosen tab is drawn in
    // the same frame.
    const std::string& t = state.tab;
    if (t == "Font") font_tab(area, style, ui);
    else if (t == "Fill") fill_tab(area, style, ui);
    else if (t == "Number") number_tab(area, style, ui);
    else if (t == "Border") border_tab(area, style, ui);
    else if (t == "Alignment") alignment_tab(area, style, ui);
    else if (t == "Protection") protection_tab(area, style, ui);
    // Has to come before the buttons: OK sends the stored record, which must hold the edits made
    // in this frame.
    state.values["style"] = io::style_to_json(style);
    // Every tab takes the room of the tallest (Font's, or one grown taller
    // in another language), so the dialog keeps its size and place while
    // the tabs change.
    const toolkit::Id tallest_id = toolkit::Id::make("format_cells_body_height");
    // Measured before the OK and Cancel row is drawn, so the height is the tab's alone.
    const double used = area.min_rect().bottom() - body_top;
    // The largest height seen so far is kept in the context's temporary data and never shrinks. At
    // first a tab of 300 is padded by 30 to reach 330; once a tab has needed 350, the same tab is
    // padded by 50.
    const double tallest = std::max({kFormatBodyHeight, used, area.ctx().data().get_temp<double>(tallest_id).value_or(0)});
    area.ctx().data().insert_temp(tallest_id, tallest);
    if (used < tallest) area.add_space(tallest - used);
    bool ok = false;
    ok_cancel_row(area, ui, ok, keep_open);
    if (ok) {
        run_ui_command(ui, "home.formatCells", Json{{"style", state.values["style"]}});
        keep_open = false;
    } else if (!keep_open) {
        // Cancel: nothing runs, and a dialog opened in this frame goes too.
        ui.dialog.reset();
    }
}

}  // namespace kg::sheet::ui
