/*
 * Reads the connector settings into optional members and leaves the merging to column(), which
 * lays a column's own values over the shared ones at each call.
 */
#include "src-pptx-com-addin/engine/model/waterfall_connector_options.h"

#include "src-pptx-com-addin/engine/json/json_read.h"

namespace kg::chart {
namespace {

ConnectorStyle read_connector_style(const Json& options) {
    ConnectorStyle o;
    if (auto color = json_text(json_member(options, "connectorColor"))) o.color = std::string(*color);
    o.width = json_number(json_member(options, "connectorWidth"));
    if (auto dashes = json_text(json_member(options, "connectorDasharray"))) o.dashes = std::string(*dashes);
    return o;
}

}  // namespace

ConnectorStyle WaterfallConnectorOptions::column(std::size_t index) const {
    ConnectorStyle style = shared;
    const auto it = columns.find(index_key(index));
    if (it == columns.end()) return style;
    // Members fall back one by one: with a shared width of 2 and an override that sets just the
    // colour, the column gets its own colour and the width 2. A member absent from both stays
    // empty for the drawing to default.
    if (it->second.color) style.color = it->second.color;
    if (it->second.width) style.width = it->second.width;
    if (it->second.dashes) style.dashes = it->second.dashes;
    return style;
}

WaterfallConnectorOptions read_waterfall_connector_options(const Json& document) {
    const Json& waterfall = json_member(document, "waterfall");
    WaterfallConnectorOptions o;
    o.shared = read_connector_style(waterfall);
    // Overrides that aren't an object leave the map empty, so column() then returns the shared
    // style for every index.
    if (const Json& overrides = json_member(waterfall, "connectorOverrides"); overrides.is_object())
        for (const auto& [key, entry] : overrides.items()) o.columns.emplace(key, read_connector_style(entry));
    return o;
}

}  // namespace kg::chart
