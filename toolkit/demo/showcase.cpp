/*
 * Lays out a demo page with a menu, a status line, an outline panel, a text in several scripts and
 * a floating window. The widgets read and write one ShowcaseState directly, so the fill chosen in
 * the menu is the one the window's swatch shows. Several actions also leave a message in
 * last_action, which the status line prints. The sample texts and the palette are tables built
 * once and shared by reference.
 */
#include "toolkit/demo/showcase.h"

#include "toolkit/core/movable.h"
#include "toolkit/core/popups.h"
#include "toolkit/core/text_edit.h"
#include "toolkit/core/widgets.h"

namespace kg::toolkit {
namespace {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The first entry equals the initial fill of ShowcaseState, and "Automatic" goes back to it;
// reordering the list changes that.
const std::vector<Color>& palette() {
    static const std::vector<Color> colours = [] {
        std::vector<Color> out;
        for (std::uint32_t rgb : {0x4472C4u, 0xED7D31u, 0xA5A5A5u, 0xFFC000u, 0x5B9BD5u, 0x70AD47u, 0x264478u,
                                  0x9E480Eu, 0x636363u, 0x997300u, 0x255E91u, 0x43682Bu})
            out.push_back(Color::rgb(rgb));
        return out;
    }();
    return colours;
}

// ShowcaseState::font is an index into this list, so moving an entry changes what a held index
// means.
const std::vector<std::string> kFontNames = {"Liberation Sans", "Liberation Serif", "Liberation Mono", "Carlito",
                                             "DejaVu Sans", "Noto Sans CJK JP", "Loma", "Miriam CLM"};

}  // namespace

std::vector<std::string> showcase_families() { return {"Liberation Sans", "Liberation Mono"}; }

const std::vector<std::pair<std::string, std::string>>& script_samples() {
    static const std::vector<std::pair<std::string, std::string>> samples = {
        {"Latin", "Quarterly sales by region"},
        {"Greek", "Πωλήσεις ανά περιοχή"},
        {"Cyrillic", "Продажи по регионам"},
        {"Chinese", "按地区划分的季度销售额"},
        {"Japanese", "地域別の四半期売上高"},
        {"Korean", "지역별 분기 매출"},
        {"Thai", "ยอดขายรายไตรมาสตามภูมิภาค"},
        {"Hebrew", "מכירות רבעוניות לפי אזור"},
    };
    return samples;
}

void showcase_app(Context& ctx, ShowcaseState& st) {
    TopBottomPanel::top("showcase.menu").show(ctx, [&](Ui& ui) {
        menu_bar(ui, [&](Ui& bar) {
            menu_button(bar, "Format", [&](Ui& m) {
                // The label names the state a click leads to: while bold is false it reads "Bold".
                if (menu_item(m, st.bold ? "Regular" : "Bold", "Ctrl+B").clicked()) st.bold = !st.bold;
                submenu_button(m, "Colour", [&](Ui& sub) {
                    sub.horizontal([&](Ui& row) {
                        row.label("Fill");
                        if (color_palette_button(row, "showcase.fill", st.fill, palette(), 6).changed())
                            st.last_action = "Fill chosen";
                    });
                    if (menu_item(sub, "Automatic").clicked()) st.fill = palette()[0];
                });
                submenu_button(m, "Font", [&](Ui& sub) {
                    // The message is put together after the list has written the new index, so it
                    // names the new font. The choice changes the index and the message, not the
                    // font this page draws with.
                    if (searchable_list(sub, "showcase.font", st.font, kFontNames, 180).changed())
                        st.last_action = "Font " + kFontNames[st.font];
                });
                m.separator();
                menu_item(m, "Clear formatting");
            });
            menu_button(bar, "View", [&](Ui& m) { menu_item(m, "Outline"); });
        });
    });
    // Comes after the menu and before the window in the code, so a message set by "Apply" is
    // written after this line has read last_action.
    TopBottomPanel::bottom("showcase.status").show(ctx, [&](Ui& ui) { ui.small(st.last_action); });
    SidePanel::left("Outline").resizable(true).default_width(180).width_range(120, 360).show(ctx, [&](Ui& ui) {
        ui.heading("Outline");
        for (const char* item : {"Title slide", "Sales by region", "Quarterly trend", "Market share", "Outlook"})
            ui.label(item);
        ui.add_space(6);
        LabelOptions hint{"Drag the panel's right edge to make it wider or narrower."};
        // The panel can be dragged down to a width of 120, where the hint needs more than one
        // line.
        hint.wrap = true;
        hint.style = TextStyle::Small;
        ui.add_label(hint);
    });
    CentralPanel().show(ctx, [&](Ui& ui) {
        ui.strong("One text in many scripts");
        for (const auto& [script, text] : script_samples()) {
            // The names from the structured binding are captured through explicit references,
            // since C++17 doesn't let a lambda capture such names directly.
            ui.horizontal([&, &script = script, &text = text](Ui& row) {
                // A fixed width of 78 for the script name makes the sample texts start at the same
                // x, however long the name is.
                const Rect at = row.allocate_space({78, row.spacing().interact_size_y});
                row.painter().text({at.x, at.y + at.height / 2}, Align2::left_center(), script,
                                   row.style().font(TextStyle::Small), row.visuals().text_color());
                row.label(text);
            });
        }
        ui.add_space(4);
        ui.horizontal([&](Ui& row) {
            row.label("Note");
            TextEdit::singleline(st.note).id(Id::make("showcase.note")).name("note").desired_width(260).show(row);
        });
    });
    Window("Series options").default_pos({420, 250}).content_width(230).show(ctx, [&](Ui& ui) {
        ui.horizontal([&](Ui& row) {
            row.label("Fill");
            color_swatch(row, st.fill, {36, 16});
        });
        ui.horizontal([&](Ui& row) {
            row.label("Line");
            slider(row, st.line_width, {0, 6, 120, 1, true, "Line"});
        });
        // The slider has already changed line_width itself, so there are no pending values here
        // and the button just reports.
        ui.horizontal([&](Ui& row) {
            if (row.button("Apply").clicked()) st.last_action = "Series options applied";
        });
    });
}

}  // namespace kg::toolkit
