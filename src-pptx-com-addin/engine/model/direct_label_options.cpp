/*
 * Resolves the `directLabels` part of a chart document into plain values.
 * read_direct_label_options reads the whole block at once and direct_label_style a single style;
 * both go through resolve_direct_label_style and so share one set of fallbacks. Afterwards
 * override_for and style_for look up a series by its index as text, and direct_label_font turns a
 * resolved style into the TextStyle of a label.
 */
#include "src-pptx-com-addin/engine/model/direct_label_options.h"

#include <string>

#include "src-pptx-com-addin/engine/json/json_read.h"
#include "src-pptx-com-addin/engine/model/legend_options.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

namespace {

// A text member of the merged object, else of the legend's text style.
std::string direct_label_text_member(const Json& merged, const Json& legend, std::string_view key, std::string_view fallback) {
    if (const auto own = json_text(json_member(merged, key))) return std::string(*own);
    if (const auto shared = json_text(json_member(legend, key))) return std::string(*shared);
    return std::string(fallback);
}

DirectLabelTextStyle resolve_direct_label_style(const Json& shared, const Json& own, const Json& legend) {
    Json merged = Json::object();
    if (shared.is_object()) merged = shared;
    // Members are replaced by key, whatever kind the new value has. With a shared `fontSize` of 12
    // and an own `fontSize` of null, the merged member is null, so the size comes from the legend
    // and not from the 12.
    if (own.is_object())
        for (auto it = own.begin(); it != own.end(); ++it) merged[it.key()] = it.value();

    DirectLabelTextStyle style;
    if (const auto size = json_number(json_member(merged, "fontSize"))) {
        // A merged size of 0 ends the search without asking the legend, and the default 11 stays.
        // With a legend size of 14, a merged 0 gives 11 and a missing merged size gives 14.
        if (*size != 0) style.font_size = *size;
    } else if (const auto legend_size = json_number(json_member(legend, "fontSize"))) {
        if (*legend_size != 0) style.font_size = *legend_size;
    }
    style.font_color = direct_label_text_member(merged, legend, "fontColor", "#333333");
    style.font_family = direct_label_text_member(merged, legend, "fontFamily", "Arial");
    style.font_weight = std::string(json_text(json_member(merged, "fontWeight")).value_or("normal"));
    style.font_style = std::string(json_text(json_member(merged, "fontStyle")).value_or("normal"));
    const Json& by_series = json_member(merged, "colorBySeries");
    style.color_by_series = by_series.is_boolean() ? by_series.get<bool>() : true;
    return style;
}

}  // namespace

// The pointer refers into `overrides`, so it holds only while this object lives and the entry
// stays in the map. The same goes for the reference style_for returns.
const DirectLabelOverride* DirectLabelOptions::override_for(std::size_t series) const {
    const auto it = overrides.find(index_key(series));
    return it == overrides.end() ? nullptr : &it->second;
}

DirectLabelOptions read_direct_label_options(const Json& document) {
    const Json& labels = json_member(document, "directLabels");
    DirectLabelOptions o;
    o.shown = json_is_true(json_member(labels, "visible")) && direct_labels_allowed(document);
    // An empty optional never equals a text, so a missing or non-text `side` reads as not left;
    // `orientation` below works the same way.
    o.left = json_text(json_member(labels, "side")) == "left";
    o.horizontal = json_text(json_member(document, "orientation")) == "horizontal";
    const Json& shared_text = json_member(labels, "text");
    const Json& legend_text = json_path(document, {"legend", "text"});
    o.style = resolve_direct_label_style(shared_text, json_null(), legend_text);
    if (const Json& overrides = json_member(labels, "overrides"); overrides.is_object()) {
        for (const auto& [key, entry] : overrides.items()) {
            DirectLabelOverride own;
            // Each override carries a fully resolved style, because style_for returns it in place
            // of the shared one and merges nothing later. An entry with only `visible` still ends
            // up with the shared style, as its missing `text` adds no members.
            own.style = resolve_direct_label_style(shared_text, json_member(entry, "text"), legend_text);
            own.hidden = json_is_false(json_member(entry, "visible"));
            if (const Json& manual = json_member(entry, "manualPlacement"); manual.is_object()) {
                own.manual = true;
                own.manual_dx = json_number(json_member(manual, "dx")).value_or(0);
                own.manual_dy = json_number(json_member(manual, "dy")).value_or(0);
            }
            // The key is stored as written, so an entry is found only when its key equals the text
            // index_key gives for the series.
            o.overrides.emplace(key, own);
        }
    }
    return o;
}


DirectLabelTextStyle direct_label_style(const Json& document, std::optional<std::size_t> series) {
    const Json& own =
        series ? json_path(document, {"directLabels", "overrides", index_key(*series), "text"}) : json_null();
    return resolve_direct_label_style(json_path(document, {"directLabels", "text"}), own,
                                      json_path(document, {"legend", "text"}));
}

const DirectLabelTextStyle& DirectLabelOptions::style_for(std::size_t series) const {
    const DirectLabelOverride* own = override_for(series);
    return own ? own->style : style;
}

TextStyle direct_label_font(const DirectLabelTextStyle& style, std::string_view color, std::string text,
                            std::string_view align) {
    // read_font_style takes its options as JSON, so the resolved style is written back under the
    // document's key names. The caller's `color` goes in as `fontColor`; style.font_color is not
    // read here.
    const Json options = {{"fontSize", style.font_size},        {"fontColor", color},
                          {"fontFamily", style.font_family},    {"fontWeight", style.font_weight},
                          {"fontStyle", style.font_style},      {"colorBySeries", style.color_by_series}};
    return read_font_style(std::move(text), options, align);
}

}  // namespace kg::chart
