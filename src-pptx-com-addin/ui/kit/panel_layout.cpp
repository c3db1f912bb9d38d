// List panel layout:
//   | band                 | height                                  |
//   | title (optional)     | round(37.33·s), then a rule of h        |
//   | per row: rule        | h (not before the first row)            |
//   |   row title          | round(12·s) below, round(14·s) high     |
//   |   control line       | round(8·s) below, round(26·s) high      |
//   |   bottom space       | round(12·s)                             |
#include "src-pptx-com-addin/ui/kit/panel_layout.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::kit {

namespace {

PanelTextRun run(std::string text, Box box, double size, double spacing, std::uint32_t weight, bool centred,
                 std::uint8_t role, std::optional<KitColor> colour = std::nullopt) {
    return PanelTextRun{std::move(text), box, size, spacing, colour, weight, centred, role};
}

}  // namespace

std::vector<std::optional<double>> column_width_presets(const std::vector<PanelColumn>& columns) {
    std::vector<std::optional<double>> out(columns.size());
    if (columns.empty()) return out;
    if (columns[0].title == "Series" && columns.size() == 4) out = {180.0, 60.0, 60.0, 60.0};
    if (columns[0].title == "Column" && columns.size() == 3) out = {std::nullopt, 120.0, 110.0};
    return out;
}

PanelLayout layout_kit_panel(const std::optional<std::string>& title, const std::vector<PanelColumn>&,
                             const std::vector<ToolbarGroup>& rows, double s, const MeasureText& measure) {
    PanelLayout out;
    const double b = std::round(s), h = std::max(std::floor(s), 1.0), p = grid(14, s);
    const double W = grid(264, s);
    const double left = b + grid(16, s), right = W - b - grid(16, s);
    double y = b;
    if (title) {
        const double band = b + grid(37.33, s);
        out.text_runs.push_back(run(upper_ascii(*title), Box{p + b, b, W - p, band}, 13, 0.5, 600, false, 1));
        out.boxes.push_back(PanelBox{Box{b, band, W - b, band + h}, 0});
        y = band + h;
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ToolbarGroup& row = rows[r];
        if (r > 0) {
            out.boxes.push_back(PanelBox{Box{b, y, W - b, y + h}, 3});
            y += h;
        }
        const double title_top = y + grid(12, s);
        const double title_h = row.hint ? grid(14.67, s) : grid(14, s);
        out.text_runs.push_back(run(upper_ascii(row.title), Box{left, title_top, right, title_top + title_h}, 10.5, 0.42,
                                    600, false, 1, KitColor::rgb(0x6b7280)));
        if (row.hint) {
            const double w = measure(*row.hint, 11 * s, 400);
            out.text_runs.push_back(
                run(*row.hint, Box{right - w, title_top, right, title_top + title_h}, 11, 0, 400, false, 2, KitColor::rgb(0x9ca3af)));
        }
        const double line = title_top + title_h + grid(8, s);
        std::vector<const KitControl*> controls;
        for (const ToolbarSection& sec : row.sections)
            for (const KitControl& c : sec.controls) controls.push_back(&c);
        double line_h = grid(26, s);
        if (!controls.empty()) {
            const KitControlKind first = controls[0]->kind;
            if (first == KitControlKind::Dropdown || first == KitControlKind::FontDropdown ||
                first == KitControlKind::TextEntry || first == KitControlKind::ChartTypeDropdown ||
                first == KitControlKind::PreviewChoice) {
                out.controls.push_back(Box{left, line, right, line + line_h});
            } else if (first == KitControlKind::FontSizeStep) {
                line_h = grid(32, s) + 2 * h;
                const double cell = std::floor((right - left) / double(controls.size()));
                const double gap = grid(6, s);
                for (std::size_t i = 0; i < controls.size(); ++i) {
                    const double x0 = left + double(i) * cell;
                    const double x1 = i + 1 == controls.size() ? right : x0 + cell;
                    out.controls.push_back(Box{x0, line, x1, line + line_h});
                    // "A", the sign and the label, centred as one group.
                    const bool smaller = controls[i]->flag == 1;
                    struct Piece {
                        std::string text;
                        double size;
                        std::uint32_t weight;
                    };
                    const std::vector<Piece> pieces =
                        smaller ? std::vector<Piece>{{"A", 11, 700}, {"−", 13.33, 700}, {controls[i]->text(), 12, 500}}
                                : std::vector<Piece>{{controls[i]->text(), 12, 500}, {"A", 15, 700}, {"+", 13.33, 700}};
                    std::vector<double> widths;
                    double total = 0;
                    for (std::size_t k = 0; k < pieces.size(); ++k) {
                        widths.push_back(measure(pieces[k].text, pieces[k].size * s, pieces[k].weight));
                        total += widths.back();
                    }
                    // The gap stands between the glyphs and the label.
                    total += gap;
                    double x = (x0 + x1) / 2 - total / 2;
                    for (std::size_t k = 0; k < pieces.size(); ++k) {
                        out.text_runs.push_back(run(pieces[k].text, Box{x, line, x + widths[k], line + line_h},
                                                    pieces[k].size, 0, pieces[k].weight, false, 0));
                        x += widths[k];
                        if ((smaller && k == 1) || (!smaller && k == 0)) x += gap;
                    }
                }
            } else {
                const bool any17 = std::any_of(controls.begin(), controls.end(),
                                               [](const KitControl* c) { return c->kind == KitControlKind::OptionalChip; });
                line_h = grid(any17 ? 30 : 26, s);
                const double pitch = grid(26, s) + grid(8, s);
                for (std::size_t i = 0; i < controls.size(); ++i) {
                    const double side = grid(controls[i]->kind == KitControlKind::OptionalChip ? 30 : 26, s);
                    const double x0 = left + double(i) * pitch, top = line + (line_h - side) / 2;
                    out.controls.push_back(Box{x0, top, x0 + side, top + side});
                }
            }
        }
        y = line + line_h + grid(12, s);
    }
    out.width = W;
    out.height = y + b;
    return out;
}

}  // namespace kg::addin::kit
