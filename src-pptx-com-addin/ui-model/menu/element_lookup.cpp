/*
 * Finds drawn elements by id, reads identities out of element ids and probes the chart document
 * for values the menus need. Nothing here changes its arguments or keeps state between calls. A
 * missing member, a wrong JSON type or an index out of range comes back as an empty view, a null
 * pointer, an empty optional or 0. json_at_pointer walks the paths for clustered_bars and
 * axis_break_id, and chart_type_of serves the checks that depend on the chart type. Returned
 * pointers, and the view from chart_type_of, refer into the caller's data, which must outlive
 * them.
 */
#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"

#include <cmath>

#include "src-pptx-com-addin/engine/document/arrow_kinds.h"
#include "src-pptx-com-addin/engine/shaded_regions/shaded_region.h"
#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"

namespace kg::addin::menu {

std::string_view element_side_text(const DrawElement& element) {
    return element.side ? chart::side_name(*element.side) : std::string_view();
}

std::string element_text(const DrawElement& element) {
    return element.text ? without_line_feeds(element.text->text) : std::string();
}

// The view refers to the string stored inside `document`, so a call on a temporary would leave it
// dangling.
std::string_view chart_type_of(const Json& document) {
    if (!document.is_object()) return {};
    auto it = document.find("chartType");
    if (it == document.end() || !it->is_string()) return {};
    return it->get_ref<const std::string&>();
}

const DrawElement* find_drawing_element(const std::vector<DrawElement>& elements, std::string_view id) {
    for (const DrawElement& e : elements)
        if (e.id == id) return &e;
    constexpr std::string_view kBreak = "axisBreak-";
    if (id.size() > kBreak.size() && id.starts_with(kBreak) &&
        id.substr(kBreak.size()).find_first_not_of("0123456789") == std::string_view::npos) {
        // The closing hyphen keeps numbers apart: "axisBreak-1" searches for "axisBreak-1-" and so
        // does not pick up "axisBreak-12-...".
        const std::string prefix = std::string(id) + "-";
        for (const DrawElement& e : elements)
            if (e.id.starts_with(prefix)) return &e;
        // An id of this form ends here and is not tried as a shaded region.
        return nullptr;
    }
    if (chart::shaded_regions::parse_shaded_region_element_id(id)) {
        const std::string body = std::string(id) + "-body";
        for (const DrawElement& e : elements)
            if (e.id == body) return &e;
    }
    return nullptr;
}

std::uint32_t area_series_index(const DrawElement& element) {
    if (element.series) return *element.series;
    const std::string_view id = element.id;
    // For an id such as "area-3-x", the first hyphen is at 4, which leaves "3-x"; cutting at the
    // next hyphen leaves "3", so the result is 3. An id without a hyphen, or with a part that does
    // not parse, gives 0.
    const auto first = id.find('-');
    if (first == std::string_view::npos) return 0;
    std::string_view rest = id.substr(first + 1);
    if (const auto second = rest.find('-'); second != std::string_view::npos) rest = rest.substr(0, second);
    return parse_index_u32(rest).value_or(0);
}

std::optional<std::string> mekko_column_total_text(const Json& document, std::uint64_t column) {
    const std::vector<Json> rows = array_rows(document.is_object() && document.contains("seriesData")
                                                  ? document["seriesData"]
                                                  : Json());
    // The width row of a barMekko comes on top of the one row skipped for other types; counting it
    // would add the width to the total.
    const std::size_t skip = chart_type_of(document) == "barMekko" ? 2 : 1;
    const std::vector<double> numbers = column_numbers(rows, skip, column);
    if (numbers.empty()) return std::nullopt;
    double sum = 0;
    for (const double v : numbers) sum += v;
    return number_text(sum);
}

std::optional<std::pair<double, double>> pie_slice_angles(const Json& document, std::uint64_t slice) {
    const std::vector<Json> rows = array_rows(document.is_object() && document.contains("seriesData")
                                                  ? document["seriesData"]
                                                  : Json());
    const std::vector<double> values = first_series_values(rows, 1);
    double total = 0;
    for (const double v : values) total += v;
    // This has to come before values[slice] is read. An empty list also leaves here, ahead of the
    // division by its total.
    if (slice >= values.size()) return std::nullopt;
    const double factor = 6.283185307179586 / total;
    double start = 0;
    // The values before the slice add up to its start. With values 1, 1, 2 and slice 2 the factor
    // is about 1.571, so the slice runs from 3.142 to 6.283.
    for (std::size_t k = 0; k < slice; ++k) start += values[k] * factor;
    return std::pair{start, start + values[slice] * factor};
}

const Json* json_member(const Json* at, std::string_view name) {
    if (!at || !at->is_object()) return nullptr;
    auto it = at->find(std::string(name));
    return it == at->end() ? nullptr : &*it;
}

bool clustered_bars(const Json& document) {
    const std::string_view type = chart_type_of(document);
    if (type == "clusteredBar") return true;
    const Json* layout = json_at_pointer(document, "/combo/barLayout");
    return type == "combo" && layout && layout->is_string() && *layout == "clustered";
}

const Json* json_at_pointer(const Json& document, std::string_view pointer) {
    const Json* at = &document;
    std::size_t pos = 0;
    if (pointer.empty()) return at;
    if (pointer.front() != '/') return nullptr;
    while (pos < pointer.size()) {
        // `pos` rests on the slash before the current token. In "/a/b" the first round has pos 0
        // and next 2 and takes "a"; the second starts at 2, finds no further slash and takes "b".
        // A trailing slash yields an empty token, looked up as a member with an empty name.
        const std::size_t next = pointer.find('/', pos + 1);
        std::string token(pointer.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1));
        // Stepping past each replacement keeps a decoded "~" from being read again: "~01" becomes
        // "~1" and not "/".
        for (std::size_t i = 0; (i = token.find('~', i)) != std::string::npos; ++i) {
            if (i + 1 < token.size() && token[i + 1] == '1') token.replace(i, 2, "/");
            else if (i + 1 < token.size() && token[i + 1] == '0') token.replace(i, 2, "~");
        }
        if (at->is_object()) {
            auto it = at->find(token);
            if (it == at->end()) return nullptr;
            at = &*it;
        } else if (at->is_array()) {
            const auto index = parse_index_u64(token);
            // A token with a leading plus sign is refused even if it parses, and the bound is
            // checked before the subscript below.
            if (!index || token.starts_with('+') || *index >= at->size()) return nullptr;
            at = &(*at)[*index];
        } else {
            return nullptr;
        }
        if (next == std::string_view::npos) break;
        pos = next;
    }
    return at;
}

std::optional<std::string> axis_break_id(const Json& document, std::string_view id) {
    constexpr std::string_view kBreak = "axisBreak-";
    if (id.size() <= 9 || !id.starts_with(kBreak)) return std::nullopt;
    std::string_view part = id.substr(kBreak.size());
    // Anything after the number is dropped, so "axisBreak-2-line" and "axisBreak-2" both give "2".
    part = part.substr(0, part.find('-'));
    if (part.empty()) return std::nullopt;
    const auto n = parse_index_u64(part);
    if (!n) return std::nullopt;
    // The first side whose axis is the primary range decides. If that axis lacks the break, the
    // search stops instead of trying the other sides.
    for (std::string_view side : {"/axes/left", "/axes/right", "/axes/bottom", "/axes/top"}) {
        const Json* axis = json_at_pointer(document, side);
        if (!axis || !axis->is_object()) continue;
        auto axis_id = axis->find("id");
        if (axis_id == axis->end() || !axis_id->is_string() || *axis_id != "primaryRange") continue;
        auto breaks = axis->find("breaks");
        if (breaks == axis->end() || !breaks->is_array() || *n >= breaks->size()) return std::nullopt;
        const Json& entry = (*breaks)[*n];
        if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) return std::nullopt;
        return entry["id"].get<std::string>();
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> arrow_label_part(const DrawElement& element) {
    if (!element.key) return std::nullopt;
    // Building the prefix from the key, instead of splitting the id at hyphens, lets the key hold
    // hyphens itself: key "r-1" with id "annotation-r-1-text-label" gives "r-1" and "label".
    const std::string prefix = "annotation-" + *element.key + "-text-";
    if (!element.id.starts_with(prefix)) return std::nullopt;
    const std::string rest = element.id.substr(prefix.size());
    if (rest != "label" && rest != "percentage" && rest != "absolute") return std::nullopt;
    return std::pair{*element.key, rest};
}

std::optional<std::uint32_t> data_label_total_column(const DrawElement& element) {
    if (element.category) return *element.category;
    const std::string_view id = element.id;
    // "dataLabel-total" has 15 characters and passes both text tests by sharing one hyphen, so
    // without the length test the subtraction of 16 below would wrap around. For
    // "dataLabel-12-total", 18 characters long, the two characters from position 10 are "12".
    if (id.size() <= 15 || !id.starts_with("dataLabel-") || !id.ends_with("-total")) return std::nullopt;
    return parse_index_u32(id.substr(10, id.size() - 16));
}

bool annotation_entry_present(const Json& document, std::string_view key) {
    if (!document.is_object() || !document.contains("annotations")) return false;
    const Json& annotations = document["annotations"];
    if (!annotations.is_object()) return false;
    for (const chart::ArrowKind kind : chart::kArrowKindOrder) {
        auto g = annotations.find(std::string(chart::arrow_kind_collection(kind)));
        if (g == annotations.end() || !g->is_object()) continue;
        auto m = g->find(std::string(key));
        // A null member counts as absent, and the remaining collections are still searched.
        if (m != g->end() && !m->is_null()) return true;
    }
    return false;
}

}  // namespace kg::addin::menu
