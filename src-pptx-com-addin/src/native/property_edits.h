// Changing chart properties: a batch of writes at dotted document paths,
// all or nothing. Each edit is checked against what the document holds at
// its path (a path it does not hold yet goes through the chart schema and
// creates what is missing); then the legend and size key placed outside the
// chart are kept consistent with what the batch wrote, and the chart is
// redrawn in place in one undo entry.
#pragma once

#include <functional>
#include <optional>

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/draw_report.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

struct PropertyEdit {
    std::string path;
    Json value;
};

// The kind of the new value must match a current boolean, number or string;
// "bar.padding" is a fraction from 0 up to 1; a colour stays a colour.
OpResult<void> check_value_for_path(std::string_view path, const Json& current, const Json& value);

// The writers of their own that paths may have, handed in by a layer above
// (which knows the checked writers of label placements, docked spacing,
// arrow fields, pie slices, level lines and the fields a plain write could
// not create). `write` answers none when the path has no writer of its own;
// otherwise none on success or the refusal text, which becomes an
// "invalid_property" error. `follow_orientation` runs once after a batch
// that wrote "orientation", to put the axes on the sides it gives them.
// `convert`, when given, turns each edit's value into the form the
// document keeps before anything else looks at it (a size typed as text
// becomes the number, so that the kind check below sees a number).
struct PathWriter {
    std::function<PropertyEdit(const Json& document, const PropertyEdit& edit)> convert;
    std::function<std::optional<std::optional<std::string>>(Json& document, const PropertyEdit& edit)> write;
    std::function<void(Json& document)> follow_orientation;
};

// Applies the batch to the document in list order; the first failing edit
// decides the error and the document keeps the edits before it (callers
// work on a copy).
OpResult<void> apply_property_edits(Json& document, const std::vector<PropertyEdit>& edits,
                                    const PathWriter& writer = {});

// The batch step on a document: all edits or none, then the outside-chart
// settlement against the chart's group; gives the settlement's notes.
OpResult<std::vector<std::string>> apply_property_batch(Json& document, const std::vector<PropertyEdit>& edits,
                                                        IDispatch* group, const PathWriter& writer = {});

// The batch on a stored chart; the outside-chart notes become the report's
// notes. Nothing is written into the slide when an edit fails.
OpResult<NativeDrawReport> set_native_chart_properties(IDispatch* application, std::string_view chart_ref,
                                                       const std::vector<PropertyEdit>& edits,
                                                       const PathWriter& writer = {});

// The same with a batch of one edit.
OpResult<NativeDrawReport> set_native_chart_value(IDispatch* application, std::string_view chart_ref,
                                                  std::string_view path, const Json& value,
                                                  const PathWriter& writer = {});

}  // namespace kg::addin
