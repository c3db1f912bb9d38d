// The three kinds of arrow annotation, each kept in its own collection under
// the document's `annotations`: the collection's name, the kind's word (what
// the arrow toolbars and the label readers pass along), the arrow module's
// flag and the context menus' commands that add and remove an arrow of the
// kind, in one table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kg::chart {

enum class ArrowKind : std::uint8_t { Cagr, Difference, Level };
// The order the collections are listed in: "cagrs", "differenceArrows",
// "levelArrows". A lookup that tries them in another order names its own.
inline constexpr ArrowKind kArrowKindOrder[] = {ArrowKind::Cagr, ArrowKind::Difference, ArrowKind::Level};
// "cagr", "difference", "level".
std::string_view arrow_kind_word(ArrowKind kind);
// "cagrs", "differenceArrows", "levelArrows".
std::string_view arrow_kind_collection(ArrowKind kind);
// The collection's document path: "annotations.cagrs" and so on; an arrow's
// own path adds "." and its id.
std::string arrow_kind_path(ArrowKind kind);
// "isCAGR", "isDifference", "isLevel".
std::string_view arrow_kind_flag(ArrowKind kind);
// "showCAGRArrow", "showDifferenceArrow", "showLevelArrow": the menu command
// that adds an arrow of the kind.
std::string_view arrow_kind_show_command(ArrowKind kind);
// "hideCAGRArrow", "hideDifferenceArrow", "hideLevelArrow": the arrow menu's
// command that removes one.
std::string_view arrow_kind_hide_command(ArrowKind kind);
// The kind whose collection, word, add command or remove command is named
// (whole and case-sensitively), or none.
std::optional<ArrowKind> arrow_kind_of_collection(std::string_view collection);
std::optional<ArrowKind> arrow_kind_of_word(std::string_view word);
std::optional<ArrowKind> arrow_kind_of_show_command(std::string_view command_id);
std::optional<ArrowKind> arrow_kind_of_hide_command(std::string_view command_id);

}  // namespace kg::chart
