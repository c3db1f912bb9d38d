/*
 * Keeps the names of the arrow kinds in one constant table and answers lookups from it in both
 * directions. A kind leads to its row, from which the accessor picks a field; a name leads back to
 * a kind by comparing one chosen field in row after row. Both directions scan the table, so a
 * kind's numeric value is never used as an index.
 */
#include "src-pptx-com-addin/engine/document/arrow_kinds.h"

#include <array>

namespace kg::chart {
namespace {

struct ArrowKindNames {
    ArrowKind kind;
    std::string_view word, collection, flag, show_command, hide_command;
};
// The views point at string literals, so what the accessors return stays valid for the whole run.
constexpr std::array<ArrowKindNames, 3> kArrowKinds{{
    {ArrowKind::Cagr, "cagr", "cagrs", "isCAGR", "showCAGRArrow", "hideCAGRArrow"},
    {ArrowKind::Difference, "difference", "differenceArrows", "isDifference", "showDifferenceArrow", "hideDifferenceArrow"},
    {ArrowKind::Level, "level", "levelArrows", "isLevel", "showLevelArrow", "hideLevelArrow"},
}};

const ArrowKindNames& arrow_kind_names(ArrowKind kind) {
    for (const ArrowKindNames& names : kArrowKinds)
        if (names.kind == kind) return names;
    // Reached only for a value that has no row; the function returns a reference and so needs some
    // row to give.
    return kArrowKinds.front();
}

// The kind whose name in the given field is `name`.
std::optional<ArrowKind> arrow_kind_named(std::string_view ArrowKindNames::*field, std::string_view name) {
    // The field to compare is a pointer to member: with the word field "level" gives Level, while
    // "levelArrows" gives none.
    for (const ArrowKindNames& names : kArrowKinds)
        if (names.*field == name) return names.kind;
    return std::nullopt;
}

}  // namespace

std::string_view arrow_kind_word(ArrowKind kind) { return arrow_kind_names(kind).word; }
std::string_view arrow_kind_collection(ArrowKind kind) { return arrow_kind_names(kind).collection; }
std::string arrow_kind_path(ArrowKind kind) { return std::string("annotations.").append(arrow_kind_collection(kind)); }
std::string_view arrow_kind_flag(ArrowKind kind) { return arrow_kind_names(kind).flag; }
std::string_view arrow_kind_show_command(ArrowKind kind) { return arrow_kind_names(kind).show_command; }
std::string_view arrow_kind_hide_command(ArrowKind kind) { return arrow_kind_names(kind).hide_command; }

std::optional<ArrowKind> arrow_kind_of_collection(std::string_view collection) {
    return arrow_kind_named(&ArrowKindNames::collection, collection);
}
std::optional<ArrowKind> arrow_kind_of_word(std::string_view word) { return arrow_kind_named(&ArrowKindNames::word, word); }
std::optional<ArrowKind> arrow_kind_of_show_command(std::string_view command_id) {
    return arrow_kind_named(&ArrowKindNames::show_command, command_id);
}
std::optional<ArrowKind> arrow_kind_of_hide_command(std::string_view command_id) {
    return arrow_kind_named(&ArrowKindNames::hide_command, command_id);
}

}  // namespace kg::chart
