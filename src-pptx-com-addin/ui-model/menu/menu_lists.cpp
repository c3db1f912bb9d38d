/*
 * Builds the plain lists the menu model works from, out of drawn elements, table rows and chart
 * settings. Entries that do not qualify are skipped without an error, so a result can be shorter
 * than its input, except where a function says that positions are kept. Nothing is stored between
 * calls. `side_elements` hands out pointers into the caller's drawing, which `element_texts` later
 * follows. The row readers at the end treat the first cell of a row as its heading and take values
 * from the second cell on.
 */
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"

#include <algorithm>
#include <cmath>

#include "base/float_text.h"
#include "src-pptx-com-addin/engine/direct_labels/direct_label_sides.h"
#include "src-pptx-com-addin/ui-model/menu/axis_label_data.h"
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"

namespace kg::addin::menu {

std::vector<Json> array_rows(const Json& array) {
    std::vector<Json> rows;
    if (!array.is_array()) return rows;
    // Dropping entries that are not arrays lets callers read `rows[0].size()` and the like
    // directly. A dropped entry moves the later rows up by one.
    for (const Json& entry : array)
        if (entry.is_array()) rows.push_back(entry);
    return rows;
}

std::vector<std::string> texts_not_in(const std::vector<std::string>& texts, const std::vector<std::string>& taken) {
    std::vector<std::string> out;
    // Repeated texts in `texts` stay repeated; only membership in `taken` removes one.
    for (const std::string& t : texts)
        if (std::find(taken.begin(), taken.end(), t) == taken.end()) out.push_back(t);
    return out;
}

std::vector<const chart::DrawElement*> side_elements(const std::vector<chart::DrawElement>& elements,
                                                     std::string_view side) {
    // The pointers lead into `elements`, so that vector must stay alive and unchanged in size for
    // as long as the result is used.
    std::vector<const chart::DrawElement*> out;
    for (const chart::DrawElement& e : elements)
        if (e.kind == chart::ElementKind::AxisLabel && e.side && element_side_text(e) == side) out.push_back(&e);
    return out;
}

std::vector<std::string> step_value_texts(double step, std::int32_t k0) {
    std::vector<std::string> out;
    // The negated comparison also refuses NaN. A step of 0 would otherwise fill the list with the
    // same value up to the cap.
    if (!(step > 0)) return out;
    // A step this small would list more values than any axis shows.
    constexpr std::size_t kMaxValues = 100'000;
    // Each value is a fresh product, not a running sum, so rounding errors do not add up over many
    // ticks. The 64-bit counter cannot overflow from any 32-bit `k0` within the cap. Step 25 from
    // 0 gives 0, 25, 50, 75 and 100; 125 ends the loop.
    for (std::int64_t k = k0; out.size() < kMaxValues; ++k) {
        const double v = double(k) * step;
        // The small margin above 100 keeps a last tick that rounding has lifted slightly over 100.
        // Being negated, the test ends on NaN too, as when 0 is multiplied by an infinite step.
        if (!(v <= 100.00000001)) break;
        out.push_back(number_text(v));
    }
    return out;
}

std::vector<std::string> value_texts_after(const std::vector<double>& values, std::size_t skip) {
    std::vector<std::string> out;
    // A `skip` at or beyond the end gives an empty list.
    for (std::size_t i = skip; i < values.size(); ++i) out.push_back(number_text(values[i]));
    return out;
}

std::vector<std::string> texts_recorded_under(const std::vector<std::pair<std::string, std::string>>& pairs,
                                              std::string_view key) {
    std::vector<std::string> out;
    for (const auto& [k, text] : pairs)
        if (k == key) out.push_back(text);
    return out;
}

std::vector<std::string> index_texts(std::uint64_t count) {
    std::vector<std::string> out;
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(std::to_string(i));
    return out;
}

std::vector<std::uint32_t> direct_label_indices_of_ids(const std::vector<std::string>& ids) {
    std::vector<std::uint32_t> out;
    for (const std::string& id : ids)
        if (auto n = parse_direct_label_id(id)) out.push_back(*n);
    return out;
}

std::vector<std::uint32_t> visible_direct_label_indices(const std::vector<chart::DrawElement>& elements) {
    std::vector<std::uint32_t> out;
    for (const chart::DrawElement& e : elements)
        if (e.visible)
            if (auto n = parse_direct_label_id(e.id)) out.push_back(*n);
    return out;
}

std::vector<DirectLabelOffsetEntry> direct_label_offset_entries(const std::vector<chart::DrawElement>& elements,
                                                                chart::Side side,
                                                                const std::vector<chart::PlacedDirectLabel>& placed) {
    std::vector<DirectLabelOffsetEntry> out;
    for (const chart::DrawElement& e : elements) {
        const auto series = parse_direct_label_id(e.id);
        if (!series) continue;
        const auto label = std::find_if(placed.begin(), placed.end(),
                                        [&](const chart::PlacedDirectLabel& p) { return p.label.series == *series; });
        if (label == placed.end()) continue;
        // Placed positions are in layout pixels, so the drawn box is converted before the two are
        // compared. A box at x 75 with width 30 becomes x 100 with width 40; if its anchor is then
        // at x 100 and the label was placed at 110, the entry's x is 10.
        const chart::CanvasPoint anchor =
            chart::box_anchor_for_side(side, chart::Rect{e.x / 0.75, e.y / 0.75, e.width / 0.75, e.height / 0.75});
        out.push_back({*series, label->position_x - anchor.x, label->position_y - anchor.y});
    }
    return out;
}

std::vector<std::string> strings_from_strs(std::initializer_list<std::string_view> texts) {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (std::string_view t : texts) out.emplace_back(t);
    return out;
}

std::optional<double> axis_label_value(const chart::DrawElement& element) {
    // A label wrapped as "1,2", line feed, "50" is read as "1250". Other characters, such as a
    // currency sign, stay in the text for `parse_float_text` to judge.
    std::string text;
    if (element.text)
        for (char c : element.text->text)
            if (c != '\n' && c != ',') text += c;
    return parse_float_text(text);
}

std::vector<double> value_axis_label_values(const std::vector<chart::DrawElement>& elements) {
    std::vector<double> out;
    // Drawing order matters here: `build_menu_state` takes the first and last of these values as
    // the bounds of the value axis.
    for (const chart::DrawElement& e : elements)
        if (e.kind == chart::ElementKind::AxisLabel && !e.category)
            if (auto v = axis_label_value(e)) out.push_back(*v);
    return out;
}

std::vector<double> size_key_values(const std::vector<chart::DrawElement>& elements, const Json* custom_format) {
    std::vector<double> out;
    // The values are those printed on the labels; `fill_toolbar_facts` multiplies them back by the
    // format's `scaleDown` power.
    for (const chart::DrawElement& e : elements)
        if (e.id.starts_with("sizeKeyLabel-"))
            if (auto v = parse_formatted_number(without_line_feeds(e.text ? e.text->text : std::string()), custom_format))
                out.push_back(*v);
    return out;
}

std::vector<AxisLabelEntry> axis_label_entries(const std::vector<chart::DrawElement>& elements, const Json& document) {
    std::vector<AxisLabelEntry> out;
    for (const chart::DrawElement& e : elements) {
        if (e.kind != chart::ElementKind::AxisLabel || !e.visible) continue;
        // The attribute map belongs to this pass of the loop, so its texts can be moved out
        // instead of copied.
        AttributeMap data = axis_label_data(document, e);
        out.push_back(AxisLabelEntry{std::move(data["data-axis-position"]), std::move(data["data-value-original"]),
                                     parse_index_u64(data["data-label-index"]).value_or(0)});
    }
    return out;
}

std::vector<std::string> element_texts(const std::vector<const chart::DrawElement*>& elements) {
    std::vector<std::string> out;
    out.reserve(elements.size());
    for (const chart::DrawElement* e : elements) out.push_back(element_text(*e));
    return out;
}

bool is_line_series(const Json& document, std::uint64_t series) {
    // A series with no entry, or with one that is not text, is no line, so a combo chart counts it
    // among the bars.
    const Json* kind = json_at_pointer(document, "/combo/seriesTypes/" + std::to_string(series));
    return kind != nullptr && kind->is_string() && *kind == "line";
}

std::vector<std::uint64_t> bar_series_indices(const Json& document, std::uint64_t from, std::uint64_t to) {
    // `seriesTypes` entries matter on combo charts only; on any other type the whole range is
    // returned. For a combo chart this list and `combo_line_series_indices` split the range
    // between them without overlap.
    const bool combo = chart_type_of(document) == "combo";
    std::vector<std::uint64_t> out;
    for (std::uint64_t i = from; i < to; ++i)
        if (!combo || !is_line_series(document, i)) out.push_back(i);
    return out;
}

std::vector<std::uint32_t> combo_line_series_indices(const Json& document, std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> out;
    if (chart_type_of(document) != "combo") return out;
    for (std::uint32_t i = from; i < to; ++i)
        if (is_line_series(document, i)) out.push_back(i);
    return out;
}

std::vector<double> column_numbers(const std::vector<Json>& rows, std::size_t skip, std::size_t column) {
    std::vector<double> out;
    // Skipped rows leave no gap, so positions in the result need not match row numbers. Column 0
    // reads cell 1, and rows too short for the cell are passed over before it is touched.
    for (std::size_t r = skip; r < rows.size(); ++r)
        if (rows[r].is_array() && column + 1 < rows[r].size() && rows[r][column + 1].is_number())
            out.push_back(rows[r][column + 1].get<double>());
    return out;
}

std::vector<double> first_series_values(const std::vector<Json>& rows, std::size_t skip) {
    std::vector<double> out;
    for (std::size_t r = skip; r < rows.size(); ++r) {
        // One value is added for each row, so positions stay in step with the rows. Second cells
        // of 5, "x" and -2 give 5, 0 and 0.
        const bool number = rows[r].is_array() && rows[r].size() >= 2 && rows[r][1].is_number();
        const double v = number ? rows[r][1].get<double>() : 0.0;
        out.push_back(v > 0 ? v : 0.0);
    }
    return out;
}

std::vector<std::vector<Json>> series_value_rows(const std::vector<Json>& rows, std::size_t skip) {
    std::vector<std::vector<Json>> out;
    for (std::size_t r = skip; r < rows.size(); ++r) {
        std::vector<Json> cells;
        // A row that is not an array, or has only its first cell, still adds an empty list, which
        // keeps the result in step with the rows.
        if (rows[r].is_array())
            for (std::size_t c = 1; c < rows[r].size(); ++c) cells.push_back(rows[r][c]);
        out.push_back(std::move(cells));
    }
    return out;
}

}  // namespace kg::addin::menu
