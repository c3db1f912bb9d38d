// The checked write: one value written at a property path of a chart
// document, after checking it against the chart schema and against the shape
// the document has now. Missing objects along the path are created; arrays
// are never grown. On any failure nothing changes and one message says what
// is wrong, for example
//
//   "legend.positon: legend has no property positon; nearest valid keys: position"
//   "title.fontWeight takes one of \"normal\", \"bold\""
//   "legend.entryGap takes 0 to 6"
//
// Only `type`, `enum`, `minimum`, `maximum` and the key structure are
// enforced. A key the document already holds is accepted even where the
// schema does not name it.
#pragma once

#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"

namespace kg::chart {

// Checks and writes with the embedded schema. Errors carry the code
// "invalid_property" and the message; a broken embedded schema gives
// {"schema_defect", "chart-schema.json is JSON"}.
Result<void> check_document_value(Json& document, std::string_view path, Json value);

// The same against a given schema.
Result<void> check_document_value(const Json& schema, Json& document, std::string_view path, Json value);

// Only the checks: what check_document_value would report, without writing.
Result<void> check_document_write(const Json& schema, const Json& document, std::string_view path,
                                  const Json& value);

// What every refusal that meets a list's length says can be done: a write
// replaces what a list holds but never lengthens or shortens it.
inline constexpr std::string_view kListLengthAdvice = "write the whole chart document to change the list's length";

// The items a list holds as the refusals name them: "it holds none" or
// "it holds items 0 to <n - 1>".
std::string list_items_held(const Json& list);

// The kind of a value as the messages name it: "null", "boolean", "string",
// "array", "object", and for numbers "integer" (also a float without a
// fractional part) or "number".
std::string_view document_kind_name(const Json& value);

}  // namespace kg::chart
