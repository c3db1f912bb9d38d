#include "src-pptx-com-addin/ui-model/menu/menu_lists.h"

#include <algorithm>
#include <cmath>

#include "src-pptx-com-addin/ui-model/menu/element_lookup.h"
#include "src-pptx-com-addin/ui-model/menu/menu_texts.h"

namespace kg::addin::menu {

std::vector<Json> array_rows(const Json& array) {
    std::vector<Json> rows;
    if (!array.is_array()) return rows;
    for (const Json& entry : array)
        if (entry.is_array()) rows.push_back(entry);
    return rows;
}

std::vector<std::string> item_keys(const std::vector<Json>& items) {
    std::vector<std::string> keys;
    for (const Json& item : items) {
        if (!item.is_object()) continue;
        auto key = item.find("key");
        if (key != item.end() && key->is_string()) keys.push_back(key->get<std::string>());
    }
    return keys;
}

std::vector<std::string> texts_not_in(const std::vector<std::string>& texts, const std::vector<std::string>& taken) {
    std::vector<std::string> out;
    for (const std::string& t : texts)
        if (std::find(taken.begin(), taken.end(), t) == taken.end()) out.push_back(t);
    return out;
}

std::vector<const chart::DrawElement*> side_elements(const std::vector<chart::DrawElement>& elements,
                                                     std::string_view side) {
    std::vector<const chart::DrawElement*> out;
    for (const chart::DrawElement& e : elements)
        if (e.kind == chart::ElementKind::AxisLabel && e.side && element_side_text(e) == side) out.push_back(&e);
    return out;
}

std::vector<std::string> step_value_texts(double step, std::int32_t k0) {
    std::vector<std::string> out;
    if (!(step > 0)) return out;
    // A step this small would list more values than any axis shows.
    constexpr std::size_t kMaxValues = 100'000;
    for (std::int64_t k = k0; out.size() < kMaxValues; ++k) {
        const double v = double(k) * step;
        if (!(v <= 100.00000001)) break;
        out.push_back(number_text(v));
    }
    return out;
}

std::vector<std::string> value_texts_after(const std::vector<double>& values, std::size_t skip) {
    std::vector<std::string> out;
    for (std::size_t i = skip; i < values.size(); ++i) out.push_back(number_text(values[i]));
    return out;
}

std::vector<std::string> index_texts(std::uint64_t count) {
    std::vector<std::string> out;
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(std::to_string(i));
    return out;
}

std::optional<std::uint32_t> parse_direct_label_id(std::string_view id) {
    constexpr std::string_view kPrefix = "directLabel-";
    if (!id.starts_with(kPrefix)) return std::nullopt;
    return parse_index_u32(id.substr(kPrefix.size()));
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

}  // namespace kg::addin::menu
