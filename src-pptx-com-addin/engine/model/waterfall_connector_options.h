// The waterfall's connector lines (`waterfall`), read once: the shared
// colour, width and dashes and each column's own (`connectorOverrides.<c>`),
// the column's value first. A value of the wrong type counts as absent; the
// drawing applies "#777777", 1.5 px and "2,2".
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "base/json.h"

namespace kg::chart {

struct ConnectorStyle {
    std::optional<std::string> color;  // `connectorColor` when a text
    std::optional<double> width;       // `connectorWidth` when a number (pixels)
    std::optional<std::string> dashes;  // `connectorDasharray` when a text
};

struct WaterfallConnectorOptions {
    ConnectorStyle shared;
    std::map<std::string, ConnectorStyle, std::less<>> columns;  // by the column index as text

    // A column's style: each member its own, else the shared one.
    ConnectorStyle column(std::size_t index) const;
};

WaterfallConnectorOptions read_waterfall_connector_options(const Json& document);

}  // namespace kg::chart
