#include "src-pptx-com-addin/engine/build/build_layout.h"

#include "src-pptx-com-addin/engine/details/chart_details.h"
#include "src-pptx-com-addin/engine/layout/cartesian_layout.h"

namespace kg::chart {

std::optional<ChartLayout> layout_for_build(const Json& document, const text::OracleMeasurements* measurements,
                                            text::TextMeasurer* measurer) {
    // Without a host the titles and legend are measured with the built-in
    // estimate, so that they still take their room around the plot.
    EstimatingHost estimate;
    CartesianLayoutInputs inputs;
    inputs.host = measurer ? measurer : &estimate;
    if (measurements) {
        inputs.reference_layout = measurements->reference_layout();
        inputs.measurements = &measurements->measurements;
        inputs.recorded_widths = &measurements->lookup;
    }
    // The padding passes lay the details out on their provisional plot, so
    // that the arrows' measured room keeps clear of the data and total labels.
    inputs.hints.detail_elements = detail_elements_builder();
    return layout_cartesian_chart(document, inputs);
}

}  // namespace kg::chart
