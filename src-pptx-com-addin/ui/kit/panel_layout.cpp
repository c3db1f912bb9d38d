// List panel layout:
//   | band                 | height                                  |
//   | title (optional)     | round(37.33·s), then a rule of h        |
//   | per row: rule        | h (not before the first row)            |
//   |   row title          | round(12·s) below, round(14·s) high     |
//   |   control line       | round(8·s) below, round(26·s) high      |
//   |   bottom space       | round(12·s)                             |
#include "src-pptx-com-addin/ui/kit/panel_layout.h"
#include "src-pptx-com-addin/ui/kit/layout_lists.h"
#include "base/ascii_text.h"
#include "base/utf8.h"

#include <algorithm>
#include <cmath>

namespace kg::addin::kit {

namespace {

// The box is in scaled pixels, but size and spacing are design values: callers pass 13 here and
// multiply by the scale themselves when they measure.
PanelTextRun run(std::string text, Box box, double size, double spacing, std::uint32_t weight, bool centred,
                 std::uint8_t role, std::optional<KitColor> colour = std::nullopt) {
    return PanelTextRun{std::move(text), box, size, spacing, colour, weight, centred, role};
}

}  // namespace

std::vector<std::optional<double>> column_width_presets(const std::vector<PanelColumn>& columns) {
    std::vector<std::optional<double>> out(columns.size());
    // The first column's title is read below, so an empty list has to leave here.
    if (columns.empty()) return out;
    // Title and column count must both match; a "Series" table of three columns gets no presets at
    // all.
    if (columns[0].title == "Series" && columns.size() == 4) out = {180.0, 60.0, 60.0, 60.0};
    if (columns[0].title == "Column" && columns.size() == 3) out = {std::nullopt, 120.0, 110.0};
    return out;
}

namespace {

// Letter spacing is added per character, so code points are counted and not bytes: an "é" of two
// UTF-8 bytes counts once.
double char_count(std::string_view text) { return static_cast<double>(kg::count_scalars(text)); }

// Table panel: a label column and value columns holding each row's controls.
PanelLayout layout_table_panel(const std::optional<std::string>& title, const std::vector<PanelColumn>& columns,
                               const std::vector<ToolbarGroup>& rows, double s, const MeasureText& measure) {
    PanelLayout out;
    // The frame width is rounded, but a rule is rounded down and kept at one pixel or more: at
    // scale 1.5 `b` is 2 and `h` is 1.
    const double b = std::round(s), h = std::max(std::floor(s), 1.0), p = grid(14, s);
    // Reads the first column unchecked; `layout_kit_panel` comes here only when there are columns.
    const bool series = columns[0].title == "Series";
    const std::uint32_t label_weight = series ? 400 : 500;
    auto header_width = [&](const std::string& t) {
        // Measured in upper case because the heading is drawn that way, with the spacing of the
        // drawn run added on top of the measured text.
        const std::string upper = ascii_upper(t);
        return measure(upper, 11 * s, 600) + 0.5 * s * char_count(upper);
    };
    // Each row's controls dealt to the columns: (column, control) pairs.
    std::vector<std::vector<std::vector<const KitControl*>>> dealt(rows.size(), std::vector<std::vector<const KitControl*>>(columns.size()));
    std::vector<const KitControl*> entry(rows.size(), nullptr);
    const std::vector<std::vector<const KitControl*>> row_controls = controls_per_row(rows);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::vector<const KitControl*>& controls = row_controls[r];
        // `next` runs on across the columns. With value counts 1 and 2 and the controls E, a, b,
        // c, d, where E is a text entry, E is set aside, a goes to the first value column, b and c
        // to the second, and d is left out.
        std::size_t next = 0;
        if (!controls.empty() && controls[0]->kind == KitControlKind::TextEntry) entry[r] = controls[next++];
        for (std::size_t c = 1; c < columns.size(); ++c)
            for (std::uint64_t k = 0; k < columns[c].count && next < controls.size(); ++k) dealt[r][c].push_back(controls[next++]);
    }
    // Gaps count only between neighbours. The placement below advances by the same widths and
    // gaps, so a group centred by this width fills exactly the space reserved for it.
    auto group_width = [&](const std::vector<const KitControl*>& group) {
        double w = 0;
        for (std::size_t i = 0; i < group.size(); ++i) {
            w += control_width(*group[i], s, measure, {});
            if (i + 1 < group.size()) w += control_gap(*group[i], *group[i + 1], s);
        }
        return w;
    };
    std::vector<double> natural(columns.size());
    double widest_label = 0;
    for (const ToolbarGroup& row : rows) widest_label = std::max(widest_label, measure(row.title, 13 * s, label_weight));
    // The label text is capped before the margins are added, so a very long row title cannot widen
    // the table. The value columns have no such cap, as their controls must fit.
    natural[0] = std::ceil(2 * p + std::min(std::max(widest_label, header_width(columns[0].title)), grid(180, s)));
    for (std::size_t c = 1; c < columns.size(); ++c) {
        double widest = header_width(columns[c].title);
        for (std::size_t r = 0; r < rows.size(); ++r) widest = std::max(widest, group_width(dealt[r][c]));
        natural[c] = std::ceil(2 * p + widest);
    }
    const auto presets = column_width_presets(columns);
    const bool any_preset = std::any_of(presets.begin(), presets.end(), [](const auto& v) { return v.has_value(); });
    const bool all_presets = std::all_of(presets.begin(), presets.end(), [](const auto& v) { return v.has_value(); });
    // A preset widens its column to the preset plus the cell margins.
    std::vector<ControlSize> preset_sizes;
    preset_sizes.reserve(presets.size());
    double preset_total = 0;
    for (const std::optional<double>& preset : presets) {
        preset_sizes.push_back({preset.has_value(), preset.value_or(0)});
        preset_total += preset.value_or(0);
    }
    const std::vector<double> preferred = widen_columns(natural, preset_sizes, 0, s, p);
    // The known tables have a fixed total instead of the sum of their presets. At scale 1 a
    // four-column "Series" table sums to 360 but aims at 400 between the frame lines, 402 with
    // them; a "Column" table sums to 230 but aims at 380. Without presets this total is not used.
    if (series) preset_total = 400;
    if (!series && any_preset) preset_total = 380;
    const double target = any_preset ? std::round(preset_total * s) + 2 * b : grid(200, s);
    const double inner = target - 2 * b;
    double sum_natural = 0, sum_preferred = 0;
    for (std::size_t c = 0; c < columns.size(); ++c) sum_natural += natural[c], sum_preferred += preferred[c];
    std::vector<double> widths;
    // Three cases follow: the preferred widths fit and the spare room is handed out, not even the
    // natural widths fit, or the room lies between the two sums.
    if (sum_preferred <= inner) {
        widths = preferred;
        const double spare = inner - sum_preferred;
        if (all_presets && sum_preferred > 0) {
            double given = 0;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                // Shares are rounded down and the first column takes the remainder, so the widths
                // still add up to `inner`. With 10 to spare and preferred widths 100, 50 and 50,
                // the shares are 5, 2 and 2, and the first column gets the last 1.
                const double share = std::floor(spare * preferred[c] / sum_preferred);
                widths[c] += share;
                given += share;
            }
            widths[0] += spare - given;
        } else {
            widths[0] += spare;
        }
    } else if (sum_natural > inner) {
        // Content is not squeezed below its natural width; the table outgrows the target instead,
        // and the final panel width allows for that.
        widths = natural;
    } else {
        // Moves every column the same fraction of the way from natural to preferred. With sums 300
        // and 500 and 400 available, f is 0.5, and a column of 100 and 180 becomes 140. The
        // divisor is positive, since the natural sum is at most `inner` and the preferred sum is
        // above it. The first column absorbs the rounding error.
        const double f = (inner - sum_natural) / (sum_preferred - sum_natural);
        double total = 0;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            widths.push_back(std::round(natural[c] + (preferred[c] - natural[c]) * f));
            total += widths.back();
        }
        widths[0] += inner - total;
    }
    std::vector<double> lefts(columns.size());
    double x = b;
    for (std::size_t c = 0; c < columns.size(); ++c) lefts[c] = x, x += widths[c];
    const double table_right = x;

    double y = b;
    if (title) {
        const double band = grid(37.33, s);
        out.text_runs.push_back(run(ascii_upper(*title), Box{b + p, y, table_right - p, y + band}, 13, 0.5, 600, false, 1));
        y += band;
        out.boxes.push_back(PanelBox{Box{b, y, table_right, y + h}, 0});
        y += h;
    }
    const double header = grid(31, s);
    out.surfaces.push_back(Box{b, y, table_right, y + header});
    // The first heading starts at the cell margin, in line with the row labels. The others are
    // centred over the whole column, as the controls below them are.
    for (std::size_t c = 0; c < columns.size(); ++c)
        out.text_runs.push_back(run(ascii_upper(columns[c].title),
                                    c == 0 ? Box{lefts[c] + p, y, lefts[c] + widths[c] - p, y + header}
                                           : Box{lefts[c], y, lefts[c] + widths[c], y + header},
                                    11, 0.5, 600, c != 0, 1));
    y += header;
    out.boxes.push_back(PanelBox{Box{b, y, table_right, y + h}, 1});
    y += h;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const double row_h = grid(series ? 42 : 39.33, s);
        const Box band{b, y, table_right, y + row_h};
        out.row_bands.push_back(band);
        const double ch = grid(26, s), top = y + (row_h - ch) / 2;
        // A text entry takes the place of the row's label, and its band is also added as a
        // surface. Its box is pushed before those of the value columns, so boxes keep the order of
        // the row's controls.
        if (entry[r]) {
            out.controls.push_back(Box{b + p, top, lefts[0] + widths[0] - p, top + ch});
            out.surfaces.push_back(band);
        } else {
            const std::vector<const KitControl*>& controls = row_controls[r];
            // A row led by an unticked check box draws its label in role 2 instead of 0.
            const bool muted = !controls.empty() && controls[0]->kind == KitControlKind::CheckBox && !controls[0]->pressed;
            out.text_runs.push_back(run(rows[r].title, Box{lefts[0] + p, y, lefts[0] + widths[0] - p, y + row_h}, 13, 0,
                                        label_weight, false, muted ? 2 : 0));
        }
        for (std::size_t c = 1; c < columns.size(); ++c) {
            const auto& group = dealt[r][c];
            if (group.empty()) {
                // An entry row with nothing in its first value column shows a dash there; other
                // empty cells stay blank.
                if (entry[r] && c == 1)
                    out.text_runs.push_back(run("—", Box{lefts[c], y, lefts[c] + widths[c], y + row_h}, 13, 0, 400, true, 2));
                continue;
            }
            double cx = lefts[c] + (widths[c] - group_width(group)) / 2;
            for (std::size_t i = 0; i < group.size(); ++i) {
                const double w = control_width(*group[i], s, measure, {});
                // A swatch in a "Series" table hangs at a fixed distance from the row's top; other
                // controls are centred in the row's height.
                const double ctop = series && group[i]->kind == KitControlKind::Swatch ? y + grid(6.5, s) : top;
                out.controls.push_back(Box{cx, ctop, cx + w, ctop + ch});
                cx += w;
                if (i + 1 < group.size()) cx += control_gap(*group[i], *group[i + 1], s);
            }
        }
        y += row_h;
        // The rule below an entry row is at least two pixels thick, three at scale 1.5. Its
        // thickness is added to `y`, so the next row starts beneath it.
        const double rule = entry[r] ? std::max(std::floor(2 * s), 2.0) : h;
        out.boxes.push_back(PanelBox{Box{b, y, table_right, y + rule}, std::uint8_t(entry[r] ? 1 : 2)});
        y += rule;
    }
    // When the columns fit, `table_right` is the target less the right frame line, so the target
    // wins. Only a table wider than planned takes the other value.
    out.width = std::max(table_right, target);
    out.height = y + b;
    return out;
}

}  // namespace

PanelLayout layout_kit_panel(const std::optional<std::string>& title, const std::vector<PanelColumn>& columns,
                             const std::vector<ToolbarGroup>& rows, double s, const MeasureText& measure) {
    if (!columns.empty()) return layout_table_panel(title, columns, rows, s, measure);
    PanelLayout out;
    const double b = std::round(s), h = std::max(std::floor(s), 1.0), p = grid(14, s);
    // A list panel has a fixed width whatever it holds; only its height follows the rows.
    const double W = grid(264, s);
    const double left = b + grid(16, s), right = W - b - grid(16, s);
    double y = b;
    if (title) {
        // Here `band` is the position of the title's lower edge, frame included, whereas the table
        // layout uses the same name for a height.
        const double band = b + grid(37.33, s);
        out.text_runs.push_back(run(ascii_upper(*title), Box{p + b, b, W - p, band}, 13, 0.5, 600, false, 1));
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
        out.text_runs.push_back(run(ascii_upper(row.title), Box{left, title_top, right, title_top + title_h}, 10.5, 0.42,
                                    600, false, 1, KitColor::rgb(0x6b7280)));
        if (row.hint) {
            // The hint is measured at the scaled size so that its box can end exactly at the right
            // margin; the run itself takes the unscaled 11.
            const double w = measure(*row.hint, 11 * s, 400);
            out.text_runs.push_back(
                run(*row.hint, Box{right - w, title_top, right, title_top + title_h}, 11, 0, 400, false, 2, KitColor::rgb(0x9ca3af)));
        }
        const double line = title_top + title_h + grid(8, s);
        const std::vector<const KitControl*> controls = flatten_group_controls(row.sections);
        // This height also holds for a row without controls, which still takes up an empty line.
        double line_h = grid(26, s);
        if (!controls.empty()) {
            // The first control's kind decides the layout of the whole line. The kinds listed next
            // get one box across the full width, however many controls the row has.
            const KitControlKind first = controls[0]->kind;
            if (first == KitControlKind::Dropdown || first == KitControlKind::FontDropdown ||
                first == KitControlKind::TextEntry || first == KitControlKind::ChartTypeDropdown ||
                first == KitControlKind::PreviewChoice) {
                out.controls.push_back(Box{left, line, right, line + line_h});
            } else if (first == KitControlKind::FontSizeStep) {
                line_h = grid(32, s) + 2 * h;
                // Cells are rounded down and the last one is stretched to the margin. At scale 1
                // the line runs from 17 to 247, so three controls get cells of 76, 76 and 78.
                const double cell = std::floor((right - left) / double(controls.size()));
                const double gap = grid(6, s);
                for (std::size_t i = 0; i < controls.size(); ++i) {
                    const double x0 = left + double(i) * cell;
                    const double x1 = i + 1 == controls.size() ? right : x0 + cell;
                    out.controls.push_back(Box{x0, line, x1, line + line_h});
                    // "A", the sign and the label, centred as one group.
                    const bool smaller = controls[i]->flag == 1;
                    struct StepGlyph {
                        std::string text;
                        double size;
                        std::uint32_t weight;
                    };
                    // The smaller step reads letter, sign, label; the other reads label, letter,
                    // sign. The test for the gap further down depends on this order.
                    const std::vector<StepGlyph> step_glyphs =
                        smaller ? std::vector<StepGlyph>{{"A", 11, 700}, {"−", 13.33, 700}, {controls[i]->text(), 12, 500}}
                                : std::vector<StepGlyph>{{controls[i]->text(), 12, 500}, {"A", 15, 700}, {"+", 13.33, 700}};
                    std::vector<double> widths;
                    double total = 0;
                    for (std::size_t k = 0; k < step_glyphs.size(); ++k) {
                        widths.push_back(measure(step_glyphs[k].text, step_glyphs[k].size * s, step_glyphs[k].weight));
                        total += widths.back();
                    }
                    // The gap stands between the glyphs and the label.
                    total += gap;
                    // For a cell from 17 to 93, glyph widths 8, 8 and 20 and a gap of 6, the total
                    // is 42 and the group starts at 34. On the smaller step the glyphs then stand
                    // at 34 and 42 and the label at 56, ending at 76, as far from the middle as
                    // the start.
                    double x = (x0 + x1) / 2 - total / 2;
                    for (std::size_t k = 0; k < step_glyphs.size(); ++k) {
                        out.text_runs.push_back(run(step_glyphs[k].text, Box{x, line, x + widths[k], line + line_h},
                                                    step_glyphs[k].size, 0, step_glyphs[k].weight, false, 0));
                        x += widths[k];
                        if ((smaller && k == 1) || (!smaller && k == 0)) x += gap;
                    }
                }
            } else {
                // One optional chip makes the whole line taller, and the smaller controls beside
                // it are centred in that height.
                const bool any17 = std::any_of(controls.begin(), controls.end(),
                                               [](const KitControl* c) { return c->kind == KitControlKind::OptionalChip; });
                line_h = grid(any17 ? 30 : 26, s);
                // The pitch is the same for both sizes, so mixed controls keep even left edges. At
                // scale 1 it is 34, which leaves 8 between controls of 26 but 4 between chips of
                // 30.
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
    // `y` already includes the last row's bottom space, so only the frame line is added.
    out.height = y + b;
    return out;
}

}  // namespace kg::addin::kit
