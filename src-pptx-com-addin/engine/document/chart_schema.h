// The embedded chart schema (data/chart-schema.json) and the few schema
// readings the checked write needs. The schema is a JSON Schema (draft
// 2020-12) with every object written out in place; only `type`, `enum`,
// `minimum`, `maximum`, `properties`, `additionalProperties`, `items` and
// `anyOf` are read here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

// The embedded schema text.
std::string_view chart_schema_text();

// Parses a schema text. A text that does not parse gives the error
// {"schema_defect", "chart-schema.json is JSON"}.
Result<Json> parse_chart_schema(std::string_view text);

// The embedded schema, parsed once on first use (thread-safe) and shared
// read-only for the life of the process; the parse error when the embedded
// text is broken.
const Result<Json>& shared_chart_schema();

// A node below which nothing is checked: an object without `properties`,
// `anyOf` and `items` that either has `type` and `additionalProperties`
// true, or has no `type` and no `additionalProperties` other than true.
// {} and {"description": ...} are open; a non-object never is.
bool is_open_schema_node(const Json& node);

// The schema node for one path segment below `node`: its `properties`
// member, else an object `additionalProperties`, else an object `items` when
// the segment is an index, else the first child found through `anyOf`.
// nullptr when there is none.
const Json* schema_child(const Json& node, std::string_view segment);

// The type names a node allows: its `type` (a name or a list of names), else
// the type names of its `anyOf` entries in order, flattened; else none.
std::vector<std::string> schema_type_names(const Json& node);

// Each value of a node's `enum` array as compact JSON text, in order (a text
// in double quotes with JSON escapes, a number in its shortest form).
std::vector<std::string> enum_value_texts(const Json& values);

// The names of the keys a node describes: its `properties` and those of its
// `anyOf` entries (unsorted, possibly repeated).
std::vector<std::string> schema_property_names(const Json& node);

}  // namespace kg::chart
