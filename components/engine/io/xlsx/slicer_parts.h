// Table slicers in spreadsheet packages, as Excel 2013 and later store them:
// one slicers part per sheet ("xl/slicers/slicerN.xml", listed by the sheet's
// x15 extension), one slicer cache per slicer ("xl/slicerCaches/
// slicerCacheN.xml", listed by the workbook's x15 extension, naming its table
// and column by their ids in the file), and a graphic frame in the sheet's
// drawing, inside alternate content whose fallback is a plain shape, so that
// programs without slicers show a placeholder. The selection is the table's
// filter on the slicer's column. Slicers of pivot tables are not read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/model/workbook/drawings.h"

namespace kg::sheet::io {

inline constexpr const char* kSlicerContentType = "application/vnd.ms-excel.slicer+xml";
inline constexpr const char* kSlicerCacheContentType = "application/vnd.ms-excel.slicerCache+xml";
inline constexpr const char* kSlicerRelationship = "http://schemas.microsoft.com/office/2007/relationships/slicer";
inline constexpr const char* kSlicerCacheRelationship =
    "http://schemas.microsoft.com/office/2007/relationships/slicerCache";

// At most this many slicer caches and slicers in a workbook, slicer frames
// in one drawing; a slicers or cache part above 16 MiB is skipped.
inline constexpr std::size_t kMaxFileSlicers = 4096;

// ---- reading

// One table slicer cache of the file: its name and the ids, in the file, of
// its table and column.
struct FileSlicerCache {
    std::string name;
    std::uint32_t table_id = 0;
    std::uint32_t column_id = 0;
};

// The table slicer caches the workbook part's extension lists name (pivot
// slicer caches, and parts that are missing, too large or not well-formed,
// are skipped with a warning). Never fails as yet.
Result<std::vector<FileSlicerCache>, formats::xlsx::SpreadsheetFileError> read_slicer_caches(
    const formats::xlsx::ZipPackage& package, std::string_view workbook_part, const formats::xlsx::RelationshipIndex& rels,
    const formats::opc::XmlNode& workbook_root, formats::xlsx::ImportWarnings& warnings);

// The caches' names in ASCII lower case.
std::unordered_set<std::string> slicer_cache_names(const std::vector<FileSlicerCache>& caches);

// Whether a defined name (`lower_name` in ASCII lower case) is the
// placeholder a slicer cache writes beside itself (its name, "#N/A"), which
// is no name of the user's.
bool is_slicer_cache_name(const std::unordered_set<std::string>& cache_names, const std::string& lower_name,
                          std::string_view formula);

// A slicer's frame in a drawing: the name of the slicer it shows and where.
struct SlicerFrame {
    std::string name;
    Anchor anchor;
};

// The name a drawing's graphic frame gives its slicer, when it shows one.
std::optional<std::string> slicer_frame_name(const formats::opc::XmlNode& graphic_frame);

// A table as read from its part: its id in the file and its columns' ids, in
// the order of the model table's columns.
struct FileTableIds {
    std::uint32_t table_id = 0;
    std::vector<std::uint32_t> column_ids;
};

// The slicer parts the worksheet's extension list `ext_list` names, into
// `sheet.slicers`: each slicer whose cache names a table of this sheet
// (`tables` parallel to `sheet.tables`) and one of its columns; its anchor
// from `frames` by name; its selection taken from the table's filter on that
// column into the sheet's filter, where the slicer's commands keep it.
// What does not fit is skipped with a warning. Never fails as yet.
Result<void, formats::xlsx::SpreadsheetFileError> read_sheet_slicers(const WorksheetReadContext& context,
                                                                     const formats::xlsx::RelationshipIndex& rels,
                                                                     std::string_view part,
                                                                     const formats::opc::XmlNode& ext_list,
                                                                     const std::vector<SlicerFrame>& frames,
                                                                     const std::vector<FileTableIds>& tables, Sheet& sheet);

// ---- writing

// One slicer of the sheet being written: the names it takes in the file and
// the ids of its table and column there.
struct WrittenSlicer {
    const Slicer* slicer = nullptr;
    std::size_t table = 0;  // index into sheet.tables
    std::string name;
    std::string cache;
    std::uint32_t table_id = 0;
    std::uint32_t column_id = 0;
};

// The sheet's slicers that can be written: those whose table is among
// `written_tables` (indices into sheet.tables, in the order their parts are
// numbered from `first_table_id`) and whose column it has. Names are made
// unique through the workbook with `state` (cache names also
// against the workbook's defined names).
std::vector<WrittenSlicer> plan_sheet_slicers(const Workbook& workbook, const Sheet& sheet,
                                              const std::vector<std::size_t>& written_tables,
                                              std::uint32_t first_table_id, WorksheetWriteState& state);

// `table` (the sheet's table `table_index`) with each of its slicers'
// selections as its filter on the slicer's column.
Table table_with_slicer_filters(Table table, std::size_t table_index, const std::vector<WrittenSlicer>& slicers);

// The graphic frame of one slicer in a drawing, in alternate content with a
// placeholder shape for programs without slicers; `xfrm_graphic` and
// `xfrm_shape` are the frame's and the shape's transforms.
std::string slicer_drawing_object(const WrittenSlicer& slicer, std::size_t object_id, const std::string& xfrm_graphic,
                                  const std::string& xfrm_shape);

// Writes the sheet's slicers part and one cache part per slicer (the caches
// are listed in `state` for the workbook part) and answers the worksheet's
// extension naming the slicers part ("" without slicers).
std::string write_sheet_slicers(const std::vector<WrittenSlicer>& slicers, const std::string& sheet_part,
                                formats::xlsx::PackageWriter& package, WorksheetWriteState& state);

// The workbook part's extension listing the caches `state` holds, with their
// relationships from `workbook_part` ("" without caches).
std::string write_slicer_cache_list(const WorksheetWriteState& state, const std::string& workbook_part,
                                    formats::xlsx::PackageWriter& package);

}  // namespace kg::sheet::io
