// The gaps of the eight docked chart elements (title, subtitle, footnote,
// legend, the four axis titles): their names and document paths, the
// `spacing` property paths (`edge`: toward the canvas edge, `inner`:
// toward the plot, both in em from 0 to 6), the one routine that writes
// them, the writes that reset them all and the rule that keeps or clears
// the legend's spacing when the legend is docked elsewhere.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/ui-model/commands/edit_command.h"

namespace kg::addin::overlay {

// In the order targets are built and reset.
inline constexpr std::array<std::string_view, 8> kSpacingTargetNames = {
    "title",          "subtitle",        "footnote",         "legend",
    "axisTitle:left", "axisTitle:right", "axisTitle:bottom", "axisTitle:top"};
inline constexpr double kMaxSpacingEm = 6;

// "axisTitle-left" reads as "axisTitle:left"; none for an id that names no target.
std::optional<std::string> spacing_target_for_element(std::string_view id);
// "axisTitle:left" → "axes.left.axisTitle"; anything unknown → "legend".
std::string spacing_target_document_path(std::string_view target);

struct SpacingPath {
    std::string document_path;       // the target's canonical path
    std::optional<std::string> key;  // "edge" or "inner"; none: the whole object
    friend bool operator==(const SpacingPath&, const SpacingPath&) = default;
};
std::optional<SpacingPath> parse_spacing_path(std::string_view path);
bool is_spacing_path(std::string_view path);

// Writes the spacing object or one of its two gaps (stored capped at 6 and
// rounded to hundredths; null removes). None on success, else the error
// text; the document is unchanged on an error.
std::optional<std::string> apply_spacing_write(Json& document, std::string_view path, Json value);

bool has_explicit_spacing(const Json& document, std::string_view document_path);
// "<path>.spacing" = null for each target with an explicit spacing.
std::vector<DocumentWrite> reset_all_spacing_writes(const Json& document);

// The side word leading a dock anchor ("topLeft" → "top"); none for "free",
// a bare side or anything else.
std::optional<std::string> anchor_side(std::string_view anchor);
// The legend's new spacing after a move between two dock anchors: a copy
// with or without `axis`, null (cleared), or none (no write).
std::optional<Json> legend_redock_spacing(const Json& spacing, std::string_view from, std::string_view to);

}  // namespace kg::addin::overlay
