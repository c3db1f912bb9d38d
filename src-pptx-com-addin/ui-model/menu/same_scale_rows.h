// The "Same scale" block of a chart's context menu: a right-click on a label
// of the primary value axis of a chart that can share its value scale ends
// the menu with a header and the rows that link the scale with the slide's
// other charts and, for a linked chart, unlink it. The rows carry no edit
// command: their "scaleLink" text ("link" or "unlink") names the action.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/menu/context_menu.h"

namespace kg::addin::menu {

// Whether the block belongs to a menu opened on `key`: the key is a label of
// the document's primary value axis ("axisLabel-<side>-...") and the chart
// can share a value scale.
bool same_scale_block_applies(const Json& document, const std::optional<std::string>& key);

// The separator, the disabled header "Same scale", the link row (enabled
// when `partners_available`: another chart of the slide can share the
// scale) and, when the document's "scaleLink" has a text "id", "Unlink scale".
std::vector<PortedMenuRow> same_scale_rows(const Json& document, bool partners_available);

// The row's "scaleLink" action text, or none for any other row.
std::optional<std::string> scale_link_action(const Json& row);

}  // namespace kg::addin::menu
