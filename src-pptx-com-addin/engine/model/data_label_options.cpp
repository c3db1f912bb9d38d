#include "engine/model/data_label_options.h"

#include "engine/json/json_read.h"

namespace kg::engine {

bool DataLabelOptions::shown_for(std::size_t series) const {
    if (visible) return *visible;
    if (!visible_by_series) return false;
    return series < visible_by_series->size() && (*visible_by_series)[series] == true;
}

DataLabelOptions read_data_label_options(const Json& document) {
    const Json& labels = json_path(document, {"annotations", "dataLabels"});
    DataLabelOptions o;
    const Json& visible = json_member(labels, "visible");
    if (visible.is_boolean()) o.visible = visible.get<bool>();
    if (visible.is_array()) {
        std::vector<std::optional<bool>> entries;
        entries.reserve(visible.size());
        for (const Json& entry : visible)
            entries.push_back(entry.is_boolean() ? std::optional<bool>(entry.get<bool>()) : std::nullopt);
        o.visible_by_series = std::move(entries);
    }
    o.font_size = json_number(json_member(labels, "fontSize"));
    if (auto family = json_text(json_member(labels, "fontFamily"))) o.font_family = std::string(*family);
    o.background_color = json_string(json_member(labels, "backgroundColor"));
    o.number_format = json_member(labels, "numberFormat");
    o.leadline = read_leadline_options(json_member(labels, "leadline"));
    return o;
}

}  // namespace kg::engine
