// Guarded path writes: a plain document write only replaces what exists;
// these add the keys a drag or an automation edit may need, but only at the
// paths the system knows and only with values of the right kind. Four
// families, each a predicate and a writer; a writer answers none on success
// or the error text automation callers receive verbatim. The dock, bound
// and annotation writers test the value before touching the document.
//
//   legend.<field>, sizeKey.<field>             x, y, slideTop, slideLeft (number),
//                                               position, orientation (string), outsideChart (boolean)
//   axes.<side>.labels.<bound>                  customMin, customMax, customTickInterval,
//                                               preferredTickInterval: a finite number or null
//   annotations.<family>.<id>.<field>           the fields an arrow drag writes
//   ....manualPlacement                         ten label-placement forms (three grow their parents)
//   pie.explode.<slice>                         a number from 0 to 1 (the list grows with zeros)
//   pie.labels.overrides.<slice>                {dxRatio, dyRatio} or null
//   <docked element>.spacing[.edge|.inner]      `apply_spacing_write` (docked_spacing.h)
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"

namespace kg::addin::overlay {

using GuardedWriteError = std::optional<std::string>;  // none: written

bool is_dock_field_path(std::string_view path);
GuardedWriteError write_dock_field(Json& document, std::string_view path, Json value);

bool is_custom_bound_path(std::string_view path);
GuardedWriteError write_custom_bound(Json& document, std::string_view path, Json value);

bool is_annotation_drag_field(std::string_view path);
GuardedWriteError write_annotation_drag_field(Json& document, std::string_view path, Json value);

bool is_label_placement_path(std::string_view path);
// The scatter, line and area label forms: their walk creates every parent.
bool is_growing_label_placement_path(std::string_view path);
GuardedWriteError write_label_placement(Json& document, std::string_view path, Json value);
// The `bar.series` list as the label-placement write of a bar label grows
// it (padded with empty objects up to series 999); none when the path is no
// bar label placement or the list needs no growing. An edit that writes by
// plain paths sets this list first, so that the override lands in a series
// item of its own rather than beside null ones.
std::optional<Json> grown_bar_series(const Json& document, std::string_view path);

// "pie.explode." or "pie.labels.overrides." and a slice index: digits
// that fit 64 bits, after at most one "+".
bool is_pie_explode_path(std::string_view path);
GuardedWriteError write_pie_explode(Json& document, std::string_view path, Json value);
bool is_pie_label_override_path(std::string_view path);
GuardedWriteError write_pie_label_override(Json& document, std::string_view path, Json value);

// A plain write first, then the guarded writer whose predicate takes the
// path; false when neither could write. Spacing paths go to their own
// writer only.
bool write_with_guards(Json& document, std::string_view path, Json value);

}  // namespace kg::addin::overlay
