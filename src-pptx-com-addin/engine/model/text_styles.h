// The style objects that are handed whole to the style readers (`style/`)
// and the per-label override objects read where a label is drawn. They are
// taken out of the model's bounded copy of the document when the model is
// built (moved, not copied: the rest of that copy is dropped), so the model
// keeps no document. Each member is null when absent.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/side.h"

namespace kg::chart {

struct ChartModel;

struct StyleObjects {
    Json title, subtitle, footnote;  // `title`, `subtitle`, `footnote`
    Json axes;                       // `axes`: the four `axes.<side>` objects
    Json totals;                     // `annotations.totals`
    Json data_labels;                // `annotations.dataLabels`
    Json legend_text;                // `legend.text`
    Json area;                       // `area`: its fill and its points' label overrides
    Json line;                       // `line`: its series strokes and its points' label overrides
    Json series_labels;              // `seriesLabels`
    Json multilines;                 // `multilines`
    Json bar_series;                 // `bar.series`: the segments' label overrides
    Json type_overrides;             // `<chartType>.overrides` of "mekko", "barMekko" and "waterfall"
};

// Moves the style objects out of `document` (an object or anything else);
// `type` is the chart type.
StyleObjects take_style_objects(Json& document, std::string_view type);

// `title`, `subtitle` or `footnote`; null for any other key.
const Json& title_block_style(const ChartModel& model, std::string_view key);
// `axes.<side>.axisTitle`.
const Json& axis_title_style(const ChartModel& model, Side side);
// `multilines[index]`.
const Json& free_text_style(const ChartModel& model, std::size_t index);

}  // namespace kg::chart
