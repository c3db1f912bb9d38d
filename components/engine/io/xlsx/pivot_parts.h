// Pivot caches and pivot table parts in both directions.
//
// Reading: the workbook's pivotCaches list maps cache ids to cache
// definition parts; each pivot table part of a sheet names its cache (by its
// own relationship, else by cacheId) and is turned into a model PivotTable
// whose fields are named by source column and whose items are named by their
// label texts. Cache records are never read.
//
// Writing: one fresh cache per model pivot, built from the current cells of
// its source (fields, items in order of first appearance, date groups,
// records), then the pivot table part that refers to those fields and items
// by index. Saved caches carry refreshOnLoad="1", so a reading application
// recomputes the report.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/workbook.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"
#include "formats/xlsx/package.h"
#include "components/engine/io/xlsx/part_relationships.h"

namespace kg::sheet::io {

// ---- labels shared by reading and writing

// The text that stands for a cache item in the model: General numbers,
// "TRUE"/"FALSE", error texts, "(blank)" for an empty value.
std::string pivot_item_label(const Value& value);

// Field, item and value names compare ignoring letter case.
bool pivot_names_equal(std::string_view a, std::string_view b);

// "Sum", "Count", "Average", ... "Varp": the function in a value field's
// default name ("Sum of Sales"); CountNumbers shows as "Count".
std::string pivot_func_caption(PivotFunc func);

// ---- reading

// Unknown grouping kinds stay distinct from "none" until a field uses them.
inline constexpr std::uint8_t kPivotGroupUnsupported = 255;

struct CacheFieldDef {
    std::string name;
    std::vector<std::string> shared_items;
    bool grouped = false;
    std::optional<std::uint32_t> group_base;
    std::uint8_t group_kind = 0;  // PivotDateGroup values, or kPivotGroupUnsupported
    std::vector<std::string> group_items;
    bool database_field = true;
    std::optional<std::string> formula;
};

struct ParsedPivotCache {
    std::string source;
    std::vector<CacheFieldDef> fields;
};

// The caches of one read: cache ids to definition parts, each definition
// loaded at most once (its warnings given once), and the running pivot number.
struct PivotCacheIndex {
    std::map<std::uint32_t, std::string> cache_parts;
    std::map<std::string, std::optional<ParsedPivotCache>> parsed;  // none: failed
    std::uint32_t next_pivot_number = 1;
};

PivotCacheIndex read_pivot_caches(const formats::opc::XmlNode& workbook_root,
                                  const formats::xlsx::RelationshipIndex& workbook_rels, std::string_view workbook_part);

struct PivotReadContext {
    const formats::xlsx::ZipPackage* package = nullptr;
    PartRelationships* relationships = nullptr;  // the package's, parsed once a read
    formats::xlsx::ImportWarnings* warnings = nullptr;
    PivotCacheIndex* index = nullptr;
    bool date1904 = false;
    const std::map<std::uint32_t, std::string>* number_formats = nullptr;  // the styles part's own codes
};

// The pivot tables of one sheet part. Errors: the sheet's relationships
// could not be read, or a part is past the size bound (TooLarge ends the
// whole read).
Result<std::vector<PivotTable>, formats::xlsx::SpreadsheetFileError> read_pivot_tables(const PivotReadContext& context,
                                                                                      std::string_view sheet_part,
                                                                                      std::string_view sheet_name);

// ---- writing

struct PendingPivotTable;

// What one save shares between its sheets: the caches written so far (id and
// target relative to the workbook part) and the pivot table parts still to
// write once the styles part has numbered their formats.
struct PivotWriteState {
    std::vector<std::pair<std::uint32_t, std::string>> registry;
    std::vector<PendingPivotTable> pending;
    std::uint32_t tables = 0;

    PivotWriteState();
    ~PivotWriteState();
    PivotWriteState(const PivotWriteState&) = delete;
    PivotWriteState& operator=(const PivotWriteState&) = delete;
};

// Why a save cannot write the pivot `pivot` of sheet `sheet` (its source
// names no cells of the workbook: a sheet, table or name it lacks; or more
// than 10,000,000 of them); none when it can.
std::optional<std::string> pivot_unwritable_reason(const Workbook& workbook, std::size_t sheet, std::size_t pivot);
// The caches of sheet `sheet`'s pivots, with the pivotTable relationships of
// the sheet part `sheet_part`. Pivots that pivot_unwritable_reason refuses
// are left out (their cells stay); the reader warns of them as it reads.
void write_pivot_caches(PivotWriteState& state, const Workbook& workbook, std::size_t sheet,
                        formats::xlsx::PackageWriter& package, std::string_view sheet_part);
// The workbook part's pivotCaches element (empty without caches), adding the
// workbook relationships to the caches.
std::string write_pivot_caches_list(const PivotWriteState& state, formats::xlsx::PackageWriter& package,
                                    std::string_view workbook_part);
// The distinct number formats of the pending pivots' value fields.
std::vector<std::string> collect_pivot_number_formats(const PivotWriteState& state, const Workbook& workbook);
// Writes every pending pivot table part; `format_ids` maps format codes to
// the styles part's ids.
void write_pivot_tables(PivotWriteState& state, const Workbook& workbook, formats::xlsx::PackageWriter& package,
                        const std::map<std::string, std::uint32_t>& format_ids);

}  // namespace kg::sheet::io
