#include "engine/model/direct_label_options.h"

#include "engine/json/json_read.h"
#include "engine/model/legend_options.h"

namespace kg::engine {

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

}  // namespace kg::engine
