/*
 * Drops entries from a sheet's vectors in place and reports the count. The removals by range
 * expect the ranges to have been mapped through the edit already: they only look for entries left
 * with nothing. Removing a sheet's background touches three places that have to agree: the image
 * list, the stacking order and the background kept from the package.
 */
#include "components/engine/cmd/support/edits/object_lists.h"

#include "base/unicode_text.h"
#include "components/engine/io/xlsx/kept_parts.h"

namespace kg::sheet {
namespace {

template <class Item>
std::size_t object_lists_without_ranges(std::vector<Item>& list) {
    return std::erase_if(list, [](const Item& item) { return item.ranges.empty(); });
}

}  // namespace

std::size_t remove_string_from_list(std::vector<std::string>& list, std::string_view text) {
    return std::erase_if(list, [&](const std::string& entry) { return entry == text; });
}

std::size_t dedup_adjacent_texts(std::vector<std::string>& list) {
    // Only neighbours are compared: a, a, b, a becomes a, b, a and returns 1. Equal texts have to
    // stand together, as in a sorted list, for all repeats to go.
    const auto kept = std::unique(list.begin(), list.end());
    // Counted before the erase, which invalidates `kept`.
    const auto removed = static_cast<std::size_t>(list.end() - kept);
    list.erase(kept, list.end());
    return removed;
}

std::size_t remove_names_listed_ci(std::vector<std::string>& list, std::span<const std::string> names) {
    return std::erase_if(list, [&](const std::string& entry) {
        return std::any_of(names.begin(), names.end(), [&](const std::string& name) { return kg::ascii_iequals(entry, name); });
    });
}

std::size_t retain_cond_formats_with_ranges(std::vector<CondFormat>& list) { return object_lists_without_ranges(list); }
std::size_t retain_validations_with_ranges(std::vector<Validation>& list) { return object_lists_without_ranges(list); }
std::size_t retain_edit_ranges_with_ranges(std::vector<EditRange>& list) { return object_lists_without_ranges(list); }

bool table_is_gone(const Table& table) { return table.range == RangeRef{} || table.columns.empty(); }

std::size_t retain_tables_with_range(std::vector<Table>& list) { return std::erase_if(list, table_is_gone); }

DrawingKind drawing_kind_named(std::string_view kind) {
    if (kind == "chart") return DrawingKind::Chart;
    if (kind == "image") return DrawingKind::Image;
    return DrawingKind::Shape;
}

std::size_t forget_stacking_place(Sheet& sheet, DrawingRef object) { return std::erase(sheet.stacking, object); }

namespace {
// Shared by the two removals below, so the stacking order loses exactly the pictures that the
// image list loses. Without `keep`, every background picture matches.
bool is_background_other_than(const Image& image, std::optional<std::uint32_t> keep) {
    return image.alt == kSheetBackgroundAlt && (!keep || image.id != *keep);
}
}  // namespace

std::size_t remove_sheet_background_images(std::vector<Image>& list, std::optional<std::uint32_t> keep) {
    return std::erase_if(list, [&](const Image& image) { return is_background_other_than(image, keep); });
}

std::size_t remove_sheet_backgrounds(Sheet& sheet, std::optional<std::uint32_t> keep) {
    // Stacking entries are found by image id, so they go while the images are still listed; after
    // the erase the ids would be lost.
    for (const Image& image : sheet.images)
        if (is_background_other_than(image, keep)) forget_stacking_place(sheet, {DrawingKind::Image, image.id});
    // Dropped whatever `keep` says, and counted as one more removal.
    const std::size_t kept = io::drop_kept_sheet_background(sheet) ? 1 : 0;
    return remove_sheet_background_images(sheet.images, keep) + kept;
}

std::size_t remove_sparklines_at(std::vector<Sparkline>& list, CellRef cell) {
    return std::erase_if(list, [&](const Sparkline& s) { return s.cell == cell; });
}

}  // namespace kg::sheet
