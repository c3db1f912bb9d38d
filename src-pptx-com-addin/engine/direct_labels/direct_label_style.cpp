#include "engine/direct_labels/direct_label_style.h"

#include <string>

#include "engine/json/json_read.h"

namespace kg::engine {

namespace {

// A text member of the merged object, else of the legend's text style.
std::string text_member(const Json& merged, const Json& legend, std::string_view key, std::string_view fallback) {
    if (const auto own = json_text(json_member(merged, key))) return std::string(*own);
    if (const auto shared = json_text(json_member(legend, key))) return std::string(*shared);
    return std::string(fallback);
}

}  // namespace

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
                {"fontColor", text_member(merged, legend, "fontColor", "#333333")},
                {"fontFamily", text_member(merged, legend, "fontFamily", "Arial")},
                {"fontWeight", std::string(json_text(json_member(merged, "fontWeight")).value_or("normal"))},
                {"fontStyle", std::string(json_text(json_member(merged, "fontStyle")).value_or("normal"))},
                {"colorBySeries", by_series.is_boolean() ? by_series.get<bool>() : true}};
}

bool direct_label_visible(const DirectLabelOptions& options, std::size_t series) {
    const DirectLabelOverride* own = options.override_for(series);
    return !own || !own->hidden;
}

}  // namespace kg::engine
