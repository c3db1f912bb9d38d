#include "src-pptx-com-addin/engine/document/arrow_kinds.h"

#include <array>

namespace kg::chart {
namespace {

struct ArrowKindNames {
    ArrowKind kind;
    std::string_view word, collection, flag;
};
constexpr std::array<ArrowKindNames, 3> kArrowKinds{{
    {ArrowKind::Cagr, "cagr", "cagrs", "isCAGR"},
    {ArrowKind::Difference, "difference", "differenceArrows", "isDifference"},
    {ArrowKind::Level, "level", "levelArrows", "isLevel"},
}};

const ArrowKindNames& arrow_kind_names(ArrowKind kind) {
    for (const ArrowKindNames& names : kArrowKinds)
        if (names.kind == kind) return names;
    return kArrowKinds.front();
}

}  // namespace

std::string_view arrow_kind_word(ArrowKind kind) { return arrow_kind_names(kind).word; }
std::string_view arrow_kind_collection(ArrowKind kind) { return arrow_kind_names(kind).collection; }
std::string arrow_kind_path(ArrowKind kind) { return std::string("annotations.").append(arrow_kind_collection(kind)); }
std::string_view arrow_kind_flag(ArrowKind kind) { return arrow_kind_names(kind).flag; }

std::optional<ArrowKind> arrow_kind_of_collection(std::string_view collection) {
    for (const ArrowKindNames& names : kArrowKinds)
        if (names.collection == collection) return names.kind;
    return std::nullopt;
}

}  // namespace kg::chart
