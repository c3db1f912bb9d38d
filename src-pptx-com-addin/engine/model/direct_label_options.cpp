#include "src-pptx-com-addin/engine/model/direct_label_options.h"

#include <string>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/legend_options.h"

namespace kg::chart {

namespace {

// A text member of the merged object, else of the legend's text style.
std::string direct_label_text_member(const Json& merged, const Json& legend, std::string_view key, std::string_view fallback) {
    if (const auto own = json_text(json_member(merged, key))) return std::string(*own);
    if (const auto shared = json_text(json_member(legend, key))) return std::string(*shared);
    return std::string(fallback);
}

}  // namespace

const DirectLabelOverride* DirectLabelOptions::override_for(std::size_t series) const {
    const auto it = overrides.find(index_key(series));
    return it == overrides.end() ? nullptr : &it->second;
}

DirectLabelOptions read_direct_label_options(const Json& document) {
    const Json& labels = json_member(document, "directLabels");
    DirectLabelOptions o;
    o.shown = json_is_true(json_member(labels, "visible")) && direct_labels_allowed(document);
    o.left = json_text(json_member(labels, "side")) == "left";
    o.horizontal = json_text(json_member(document, "orientation")) == "horizontal";
    if (const Json& overrides = json_member(labels, "overrides"); overrides.is_object()) {
        for (const auto& [key, entry] : overrides.items()) {
            DirectLabelOverride own;
            own.hidden = json_is_false(json_member(entry, "visible"));
            if (const Json& manual = json_member(entry, "manualPlacement"); manual.is_object()) {
                own.manual = true;
                own.manual_dx = json_number(json_member(manual, "dx")).value_or(0);
                own.manual_dy = json_number(json_member(manual, "dy")).value_or(0);
            }
            o.overrides.emplace(key, own);
        }
    }
    return o;
}

Json direct_label_style(const Json& document, std::optional<std::size_t> series) {
    Json merged = Json::object();
    if (const Json& shared = json_path(document, {"directLabels", "text"}); shared.is_object()) merged = shared;
    if (series) {
        const Json& own = json_path(document, {"directLabels", "overrides", index_key(*series), "text"});
        if (own.is_object())
            for (auto it = own.begin(); it != own.end(); ++it) merged[it.key()] = it.value();
    }
    const Json& legend = json_path(document, {"legend", "text"});

    double font_size = 11;
    if (const auto own = json_number(json_member(merged, "fontSize"))) {
        if (*own != 0) font_size = *own;
    } else if (const auto shared = json_number(json_member(legend, "fontSize"))) {
        if (*shared != 0) font_size = *shared;
    }
    const Json& by_series = json_member(merged, "colorBySeries");
    return Json{{"fontSize", font_size},
                {"fontColor", direct_label_text_member(merged, legend, "fontColor", "#333333")},
                {"fontFamily", direct_label_text_member(merged, legend, "fontFamily", "Arial")},
                {"fontWeight", std::string(json_text(json_member(merged, "fontWeight")).value_or("normal"))},
                {"fontStyle", std::string(json_text(json_member(merged, "fontStyle")).value_or("normal"))},
                {"colorBySeries", by_series.is_boolean() ? by_series.get<bool>() : true}};
}

}  // namespace kg::chart
