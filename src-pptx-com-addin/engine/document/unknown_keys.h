// Keys a chart document holds that the chart schema does not know, as a
// document check reports them. The checked write accepts a key the document
// already holds, so checking a document value by value never notices a
// misspelt key such as `legend.positon`; this walk does:
//
//   document                        reported
//   {"legend": {"positon": "top"}}  "legend.positon: legend has no property positon;
//                                    nearest valid keys: position"
//   {"origin": {"anything": 1}}     nothing (an open object takes any key)
//   {"seriesVisibility": {...}}     nothing (a key the system uses, below)
//
// A few keys are the system's own although the schema does not name them;
// they pass, and nothing below them is looked into:
//
//   key                                  why
//   seriesVisibility                     hidden-series switches the engine reads
//   annotations.horizontalLevelLines     carried by every default document
//   legend.items                         carried by the scatter and bubble defaults
//   bar.maxWidth                         carried by the bar defaults, read by the bar-gap handle
#pragma once

#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

// One error (code "invalid_property", the checked write's unknown-key
// message) per key the schema does not know, in document order. A key is
// known when the schema gives it a child node (schema_child) or it is one of
// the keys above; below an unknown key, an open schema node or an array item
// without an item schema nothing is looked at. Keys that no path can name
// (empty, or holding a ".") are reported too. The walk follows the schema, so its
// depth is that of the schema, not of the document.
std::vector<Error> unknown_document_keys(const Json& schema, const Json& document);

// Whether `key` under the object at `parent_path` ("" for the document itself)
// is one of the system's own keys listed above.
bool is_unlisted_document_key(std::string_view parent_path, std::string_view key);

}  // namespace kg::chart
