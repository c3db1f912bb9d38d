// The text style of the direct series labels, resolved from the document:
//
//   member         from, in this order                                     default
//   fontSize       merged object's number, legend.text's number (0 = none)  11
//   fontColor      merged object's text, legend.text's text                  "#333333"
//   fontFamily     merged object's text, legend.text's text                  "Arial"
//   fontWeight     merged object's text                                      "normal"
//   fontStyle      merged object's text                                      "normal"
//   colorBySeries  merged object's boolean                                   true
//
// The merged object is `directLabels.text` with the members of
// `directLabels.overrides.<series>.text` put over it. A member of another JSON
// kind counts as absent; no other member is carried over.
#pragma once

#include <cstddef>
#include <optional>

#include "base/json.h"
#include "engine/model/direct_label_options.h"

namespace kg::engine {

// Exactly the six members above; `series` none gives the shared style.
Json direct_label_style(const Json& document, std::optional<std::size_t> series);

// Whether series `series` gets a direct label: false only when
// `directLabels.overrides.<series>.visible` is the JSON boolean false (the
// number 0, null or a text leave it shown).
bool direct_label_visible(const DirectLabelOptions& options, std::size_t series);

}  // namespace kg::engine
