// A stored chart loaded into the overlay's model of a chart (its document
// drawn, `load_chart_document`), for the overlay's editing of an existing
// chart: the previews of the charts a move or a resize carries along.
#pragma once

#include <string_view>

#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/ui-model/overlay/blueprint/chart_blueprint.h"

namespace kg::addin {

// The chart's group found by its chart_ref and its tags read again; a
// marker other than format one gives "not_editable" ("the chart has no
// editable document"), a stored text that is not JSON "damaged_document",
// a document the model cannot draw "unsupported_chart" with the model's
// message; an object-model failure "powerpoint". The document is taken as
// stored (no text-format reconciliation).
OpResult<overlay::ChartBlueprint> load_chart_for_overlay(IDispatch* application, std::string_view chart_ref);

}  // namespace kg::addin
