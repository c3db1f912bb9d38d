// Removals from a sheet's lists after a change; each keeps the order of the
// entries it leaves and returns how many it removed.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/cell_ref.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/protection.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet {

// Every entry equal to the text, exactly.
std::size_t remove_string_from_list(std::vector<std::string>& list, std::string_view text);
// Every entry equal, exactly, to the one before it.
std::size_t dedup_adjacent_texts(std::vector<std::string>& list);
// Every entry equal, ASCII case-insensitively, to one of `names`.
std::size_t remove_names_listed_ci(std::vector<std::string>& list, std::span<const std::string> names);

// Rules, validations and allow-edit ranges left without any range, and
// tables whose range became A1:A1 with nothing (all zero) or that lost all
// their columns, after cells, rows or columns were deleted or moved.
std::size_t retain_cond_formats_with_ranges(std::vector<CondFormat>& list);
std::size_t retain_validations_with_ranges(std::vector<Validation>& list);
std::size_t retain_edit_ranges_with_ranges(std::vector<EditRange>& list);
std::size_t retain_tables_with_range(std::vector<Table>& list);
// Whether an edit left the table to go: its range deleted (the all-zero
// range) or no column left.
bool table_is_gone(const Table& table);

// Every chart, picture, shape or slicer with that id.
template <class Object>
std::size_t remove_drawing_object_by_id(std::vector<Object>& list, std::uint32_t id) {
    return std::erase_if(list, [&](const Object& object) { return object.id == id; });
}
// The kind a command's kind text names: "chart", "image", any other text
// (exact bytes, so "Chart" too) a shape.
DrawingKind drawing_kind_named(std::string_view kind);
// The sheet's stacking entries naming the object.
std::size_t forget_stacking_place(Sheet& sheet, DrawingRef object);
// The pictures a sheet background added (alternative text `kSheetBackgroundAlt`),
// but for the one with the id `keep` when given.
std::size_t remove_sheet_background_images(std::vector<Image>& list, std::optional<std::uint32_t> keep = std::nullopt);
// The same on a sheet, with the removed pictures' places in its stacking
// order, and the background picture a package gave the sheet (behind its
// cells), which the sheet's one background replaces.
std::size_t remove_sheet_backgrounds(Sheet& sheet, std::optional<std::uint32_t> keep);
// The sparklines drawn in that cell.
std::size_t remove_sparklines_at(std::vector<Sparkline>& list, CellRef cell);

}  // namespace kg::sheet
