/*
 * Shows a page of widgets that edit a state owned by the caller, and finds the cell references in
 * a formula so that they can be coloured. The page is rebuilt on each call: menu, status bar, side
 * panel, central panel and, while its flag is set, the dialog. Clicks write to the state at once,
 * so what is built later in the same call sees them and what was built earlier does not. The
 * reference finder joins in as the colorer of the formula's text field.
 */
#include "toolkit/demo/gallery.h"

#include <array>
#include <cctype>
#include <cmath>

#include "base/ascii_text.h"
#include "toolkit/core/widgets.h"

namespace kg::toolkit {
namespace {

constexpr std::array<std::uint32_t, 8> kReferenceColors = {0x2E6FD8, 0xD03C3C, 0x7A4FC9, 0x2B9A4A,
                                                           0xC25E1E, 0x1D92A6, 0xB83B8E, 0x8A7A1F};
const std::vector<std::string> kFonts = {"Liberation Sans", "Carlito", "DejaVu Sans", "Liberation Serif"};
constexpr std::array<std::uint32_t, 8> kSwatches = {0x4472C4, 0xED7D31, 0xA5A5A5, 0xFFC000,
                                                    0x5B9BD5, 0x70AD47, 0x264478, 0x9E480E};

// Plain ASCII tests that ignore the locale; the bytes of a UTF-8 character outside ASCII are
// neither letter nor digit.
bool is_alpha(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A cell reference at `i` ("$A$1", "ab12"): its end and its key (upper
// case, without "$"); none when there is none.
std::optional<std::pair<std::size_t, std::string>> cell_at(const std::string& s, std::size_t i) {
    std::string key;
    std::size_t j = i;
    if (j < s.size() && s[j] == '$') ++j;
    // At most three letters and then seven digits are taken. "ABCD1" fails because "D" stands
    // where a digit must follow, while "A12345678" ends before the 8, and the caller then rejects
    // it for the digit that comes next.
    const std::size_t letters = j;
    while (j < s.size() && is_alpha(s[j]) && j - letters < 3) key += ascii_upper(s[j++]);
    if (j == letters) return std::nullopt;
    if (j < s.size() && s[j] == '$') ++j;
    const std::size_t digits = j;
    while (j < s.size() && is_digit(s[j]) && j - digits < 7) key += s[j++];
    if (j == digits) return std::nullopt;
    return std::pair{j, key};
}

Image gradient_picture() {
    Image img = Image::filled(96, 56);
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            // The divisors are the last column and row of the 96 by 56 picture, so `t` and `u` run
            // from 0 to 1; they must change with its size. That keeps red within 40 to 240, green
            // within 90 to 210 and blue within 70 to 220, so each fits its byte when shifted into
            // place.
            const double t = x / 95.0, u = y / 55.0;
            const auto r = static_cast<std::uint32_t>(std::lround(40 + 200 * t));
            const auto g = static_cast<std::uint32_t>(std::lround(90 + 120 * u));
            const auto b = static_cast<std::uint32_t>(std::lround(220 - 150 * t));
            // A white ring about the middle, where the distance from (48, 28) lies between 16 and
            // 20.
            const bool ring = std::fabs(std::hypot(x - 48.0, y - 28.0) - 18) < 2;
            img.at(x, y) = ring ? 0xFFFFFFFFu : (0xFF000000u | r << 16 | g << 8 | b);
        }
    return img;
}

}  // namespace

// Wraps around the palette: the ninth reference, index 8, has the colour of the first.
Color reference_color(std::size_t index) { return Color::rgb(kReferenceColors[index % kReferenceColors.size()]); }

// Returns spans in text order that don't overlap, each from its first byte to one past its last.
// "=A1+b2*$A$1" gives 1 to 3 in the first colour, 4 to 6 in the second and 7 to 11 in the first
// again, as "$A$1" and "A1" share a key. A text without a leading "=" has none.
std::vector<TextSpan> reference_spans(const std::string& s) {
    std::vector<TextSpan> out;
    if (s.empty() || s[0] != '=') return out;
    std::vector<std::string> seen;
    bool in_string = false;
    for (std::size_t i = 1; i < s.size();) {
        const char c = s[i];
        // A doubled quote inside a string flips this twice, so the scan is still in the string
        // after it.
        if (c == '"') in_string = !in_string;
        const char before = s[i - 1];
        // A reference can't begin in the middle of a word or number. The scan starts at 1, past
        // the "=", so there is a byte before `i` to look at.
        const bool boundary = !(is_alpha(before) || is_digit(before) || before == '_' || before == '.');
        if (in_string || !boundary) {
            ++i;
            continue;
        }
        auto cell = cell_at(s, i);
        if (!cell) {
            ++i;
            continue;
        }
        auto [end, key] = *cell;
        // A range such as "A1:B2" becomes one span with a key of its own, so its colour is
        // separate from that of a lone "A1". When no cell follows the colon, the first cell stands
        // alone.
        if (end + 1 < s.size() && s[end] == ':')
            if (auto second = cell_at(s, end + 1)) {
                end = second->first;
                key += ":" + second->second;
            }
        // A function name ("LOG10(") or a longer word is not a reference.
        if (end < s.size() && (is_alpha(s[end]) || is_digit(s[end]) || s[end] == '(' || s[end] == '_')) {
            // Going on from `end` is enough to skip the rest of the word: the byte before it is a
            // letter or digit, so the boundary test fails until the word is over.
            i = end;
            continue;
        }
        // A key's place in order of first appearance picks its colour, so a repeated reference
        // keeps the colour it had.
        std::size_t index = 0;
        while (index < seen.size() && seen[index] != key) ++index;
        if (index == seen.size()) seen.push_back(key);
        out.push_back({i, end, reference_color(index)});
        i = end;
    }
    return out;
}

void gallery_app(Context& ctx, GalleryState& st) {
    // Made on the first call and then kept in the state, so later frames share one picture.
    if (!st.picture) st.picture = std::make_shared<const Image>(gradient_picture());
    TopBottomPanel::top("menu").show(ctx, [&](Ui& ui) {
        menu_bar(ui, [&](Ui& bar) {
            menu_button(bar, "File", [&](Ui& m) {
                if (menu_item(m, "New", "Ctrl+N").clicked()) st.last_action = "New";
                if (menu_item(m, "Open…", "Ctrl+O").clicked()) st.last_action = "Open";
                if (menu_item(m, "Save", "Ctrl+S").clicked()) st.last_action = "Save";
                m.separator();
                if (menu_item(m, "Quit", "Ctrl+Q").clicked()) {
                    ViewportCommand close;
                    close.kind = ViewportCommand::Kind::Close;
                    ctx.send_viewport_cmd(close);
                }
            });
            menu_button(bar, "Edit", [&](Ui& m) {
                if (menu_item(m, "Undo", "Ctrl+Z").clicked()) st.last_action = "Undo";
                // Shown disabled, and its response is left unused.
                menu_item(m, "Redo", "Ctrl+Y", false);
                if (menu_item(m, "Chart options…").clicked()) st.dialog_open = true;
            });
            menu_button(bar, "View", [&](Ui& m) {
                // These edit the same two flags as the boxes in the side panel, so both places
                // agree.
                checkbox(m, st.grid_lines, "Grid lines");
                checkbox(m, st.legend, "Legend");
            });
        });
    });
    TopBottomPanel::bottom("status").show(ctx, [&](Ui& ui) {
        // This text is put together before the side and central panels run, so an action taken
        // there appears here on the next frame.
        ui.small(st.last_action + "  |  clicks: " + std::to_string(st.clicks));
    });
    SidePanel::left("widgets").exact_width(290).show(ctx, [&](Ui& ui) {
        ui.heading("Widgets");
        ui.label("Labels, buttons and choices:");
        ui.horizontal([&](Ui& row) {
            if (row.button("Click me").clicked()) {
                ++st.clicks;
                st.last_action = "Clicked";
            }
            if (row.button("Chart options…").clicked()) st.dialog_open = true;
        });
        ui.horizontal([&](Ui& row) {
            if (checkbox(row, st.grid_lines, "Grid lines").changed()) st.last_action = "Grid lines toggled";
            checkbox(row, st.legend, "Legend");
        });
        ui.horizontal([&](Ui& row) {
            radio_value(row, st.chart_kind, 0, "Columns");
            radio_value(row, st.chart_kind, 1, "Lines");
            radio_value(row, st.chart_kind, 2, "Pie");
        });
        ui.horizontal([&](Ui& row) {
            row.label("Font");
            combo_box(row, "font", st.font_choice, kFonts, 170);
        });
        ui.horizontal([&](Ui& row) {
            row.label("Opacity");
            slider(row, st.opacity, {0, 1, 140, 2, true, "Opacity"});
        });
        ui.horizontal([&](Ui& row) {
            row.label("Gap");
            // Half a unit per point dragged, held between 0 and 100: dragging 40 points to the
            // right from 10 gives 30, shown as "30 pt".
            drag_value(row, st.gap, {0.5, 0, 100, 0, "", " pt", "Gap"});
        });
        ui.separator();
        ui.horizontal([&](Ui& row) {
            row.spacing().item_spacing.x = 4;
            for (std::size_t i = 0; i < kSwatches.size(); ++i)
                if (color_swatch(row, Color::rgb(kSwatches[i]), {24, 18}, st.colour == i, "swatch " + std::to_string(i))
                        .clicked())
                    st.colour = i;
        });
        ui.horizontal([&](Ui& row) {
            image(row, st.picture, {96, 56});
            LabelOptions note{"An image, stretched from its pixels; right-click the table for a menu."};
            note.wrap = true;
            note.style = TextStyle::Small;
            row.add_label(note);
        });
    });
    CentralPanel().show(ctx, [&](Ui& ui) {
        ui.strong("Formula (references coloured)");
        // The colorer works on the text itself, so the colours follow the formula as it is edited.
        TextEdit::multiline(st.formula)
            .id(Id::make("gallery.formula"))
            .name("formula")
            .desired_rows(3)
            .desired_width(ui.available_size().width)
            .font(ui.style().font(TextStyle::Monospace))
            .colorer(reference_spans)
            .show(ui);
        ui.horizontal([&](Ui& row) {
            row.label("Name");
            TextEdit::singleline(st.name).id(Id::make("gallery.name")).hint_text("Type a name").desired_width(160).show(row);
            row.label("Password");
            TextEdit::singleline(st.password).id(Id::make("gallery.password")).password(true).desired_width(100).show(row);
        });
        ui.add_space(4);
        Response title = ui.strong("Series");
        const std::vector<TableColumn> columns = {{"Series", 120}, {"Q1", 60}, {"Q2", 60}, {"Q3", 60}};
        std::vector<std::vector<std::string>> rows;
        // Each row needs its cells in the order of `columns`. The fifth row, `i` 4, reads "Series
        // 5", "22", "32", "5", the last from 28 modulo 23.
        for (int i = 0; i < 12; ++i)
            rows.push_back({"Series " + std::to_string(i + 1), std::to_string(10 + i * 3), std::to_string(40 - i * 2),
                            std::to_string(7 * i % 23)});
        // The width of 312 has room for the columns' 300 points and the scroll bar's 8.
        ScrollArea::vertical("series").max_height(150).width(312).show(ui, [&](Ui& inner) {
            TableResponse t = table(inner, "series_table", columns, rows, st.row);
            if (t.clicked) {
                st.row = *t.clicked;
                // Rows are counted from 0 in the state and from 1 in the text.
                st.last_action = "Row " + std::to_string(*t.clicked + 1);
            }
            // The menu belongs to the table as a whole, not to a row, and its entries only record
            // the action; the rows are built anew on each call.
            context_menu(inner, t.response, [&](Ui& m) {
                if (menu_item(m, "Insert row").clicked()) st.last_action = "Insert row";
                if (menu_item(m, "Delete row").clicked()) st.last_action = "Delete row";
            });
        });
        (void)title;
    });
    // Comes last so that a click on either "Chart options…" entry, which only sets the flag, can
    // open the dialog in the same call.
    if (st.dialog_open) {
        ModalResponse m = Modal(Id::make("gallery.dialog")).content_width(280).show(ctx, [&](Ui& ui) {
            ui.heading("Chart options");
            LabelOptions text{"A modal dialog: the window behind it takes no input until it closes."};
            text.wrap = true;
            ui.add_label(text);
            ui.add_space(6);
            ui.horizontal([&](Ui& row) {
                if (row.button("OK").clicked()) {
                    st.dialog_open = false;
                    st.last_action = "Options saved";
                }
                if (row.button("Cancel").clicked()) st.dialog_open = false;
            });
        });
        // Escape and a click on the backdrop act like Cancel: the dialog goes away and the last
        // action stays as it was.
        if (m.escape_pressed || m.backdrop_clicked) st.dialog_open = false;
    }
}

}  // namespace kg::toolkit
