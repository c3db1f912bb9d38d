// The value axis objects of a chart document: which `axes.<side>` entry is the
// primary value axis and which the secondary one.
//
// FIXME(context-accessors): these mirror ChartContext::primary_axis_options
// and ChartContext::secondary_axis_options; call the context's accessors once
// the value axis code receives a ChartContext.
#pragma once

#include "base/json.h"

namespace kg::engine {

struct ChartModel;

// The primary side (`axes.bottom` on horizontal charts, else `axes.left`) when
// its `id` is "primaryRange"; else the first of left, bottom, top, right with
// that id; else the primary side again (null when absent).
const Json& primary_axis_options(const ChartModel& model);

// None (nullptr) unless the model has at least one line series bound to the
// secondary axis; then the first of right, left, top, bottom whose `id` is
// "secondaryRange", or none.
const Json* secondary_axis_options(const ChartModel& model);

// The `labels` object of an axis object (null when absent).
const Json& axis_labels(const Json& axis);

}  // namespace kg::engine
