/*
 * Carries table slicers between an xlsx package and the sheet model. On reading, the workbook's
 * extension list leads to the slicer caches, which tie a cache name to a table id and a column id;
 * a sheet's slicers are then joined to a cache, a table column and a drawing frame by those names
 * and ids. On writing, plan_sheet_slicers settles names and ids first, and the other writers work
 * from its result. WorksheetWriteState carries the names taken so far from sheet to sheet, and the
 * order of its cache names numbers the cache parts, so the workbook's cache list has to come after
 * the sheets.
 */
#include "components/engine/io/xlsx/slicer_parts.h"

#include <algorithm>
#include <unordered_map>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::SpreadsheetFileError;

namespace {

constexpr const char* kSlicerX14Namespace = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
constexpr const char* kSlicerX15Namespace = "http://schemas.microsoft.com/office/spreadsheetml/2010/11/main";
// The graphicData uri that marks a slicer frame: slicer_frame_name tests for it and
// slicer_drawing_object writes it.
constexpr const char* kSlicerDrawingNamespace = "http://schemas.microsoft.com/office/drawing/2010/slicer";
// Bound to the sle15 prefix that the mc:Choice requires; a program that does not know this
// namespace takes the mc:Fallback instead.
constexpr const char* kTableSlicerDrawingNamespace = "http://schemas.microsoft.com/office/drawing/2012/slicer";
// Extension URIs: the workbook's and the sheet's lists of table slicers, and
// the table source inside a slicer cache.
constexpr const char* kWorkbookTableSlicerCachesUri = "{46BE6895-7355-4a93-B00E-2C351335B9C9}";
// Used in writing alone: the readers find the lists by element name and do not look at the uri of
// the extension around them.
constexpr const char* kSheetTableSlicersUri = "{876F7934-8845-4945-9796-88D515C7AA90}";
constexpr const char* kTableSlicerCacheUri = "{2F2917AC-EB37-4324-AD4E-5DD8C200BD13}";
// The height of one slicer button, in EMU (0.25 inch and a little).
constexpr const char* kSlicerRowHeight = "241300";

// 16 MiB, used both for unpacking the part and for parsing it.
constexpr std::size_t kMaxSlicerPartBytes = std::size_t{16} << 20;

// A slicers or slicer cache part, parsed; none after a warning when it is
// missing, larger than slicer parts come or not well-formed.
std::optional<XmlNode> read_slicer_part(const x::ZipPackage& package, const std::string& name, x::ImportWarnings& warnings) {
    // Two layers of failure: an error means the part could not be read, an empty optional inside a
    // good result means the package has no such part. The warning tells them apart.
    auto bytes = package.read_part(name, kMaxSlicerPartBytes);
    if (!bytes || !bytes->has_value()) {
        x::push_import_warning_owned(warnings, bytes ? "missing part " + name
                                                     : "skipped " + name + ": " + x::fmt_open_error(bytes.error()));
        return std::nullopt;
    }
    formats::opc::XmlLimits limits;
    limits.max_bytes = kMaxSlicerPartBytes;
    // This depth also bounds the recursion of collect_named over the parsed tree.
    limits.max_depth = 64;
    limits.max_elements = 200'000;
    limits.skip_doctype = true;
    auto root = formats::opc::parse_xml(**bytes, limits);
    if (!root) {
        x::push_import_warning_owned(warnings, "skipped " + name + ": " + root.error().message);
        return std::nullopt;
    }
    return std::move(*root);
}

// For fixed texts; a null list drops the warning. Messages put together at run time go through
// push_import_warning_owned instead.
void warn(x::ImportWarnings* warnings, std::string_view text) {
    if (warnings != nullptr) x::push_import_warning(*warnings, text);
}

// Every descendant of `element` named `name` (local name), depth first, at
// most `limit` of them. Extension lists nest shallowly, and the parser
// already bounds their depth.
void collect_named(const XmlNode& element, std::string_view name, std::vector<const XmlNode*>& out, std::size_t limit) {
    for (const XmlNode* child : element.elements()) {
        // Tested before each child, so once the list is full the outer levels of the recursion
        // stop as well.
        if (out.size() >= limit) return;
        // A match is not searched further: an element of the same name inside it is not collected.
        if (x::local_name(child->name) == name) out.push_back(child);
        else collect_named(*child, name, out, limit);
    }
}

// The relationship targets of the `slicerCache` / `slicer` references under
// the extension lists' `list_name` elements.
std::vector<std::string> referenced_parts(const XmlNode& ext_list, std::string_view list_name, std::string_view entry,
                                          const x::RelationshipIndex& rels, std::string_view source_part) {
    // Goes from lists to entries to relationship ids to part names resolved against source_part.
    // The result keeps document order.
    std::vector<const XmlNode*> lists;
    collect_named(ext_list, list_name, lists, kMaxFileSlicers);
    std::vector<std::string> out;
    for (const XmlNode* list : lists)
        for (const XmlNode* ref : x::xml_children(*list, entry)) {
            if (out.size() >= kMaxFileSlicers) return out;
            const x::Relationship* rel = rels.find(x::xml_attr(*ref, "id").value_or(""));
            // An external target lies outside the package, so there is no part to read; an id
            // without a relationship is passed over the same way, without a warning.
            if (rel == nullptr || rel->external) continue;
            std::string target = x::resolve_relationship_target(source_part, rel->target);
            // Two references to one part give one name; otherwise its slicers would be read twice.
            if (std::find(out.begin(), out.end(), target) == out.end()) out.push_back(std::move(target));
        }
    return out;
}

// A name as a defined name can hold it: letters, digits, "_" and ".", the
// rest as "_".
std::string defined_name_text(std::string_view text) {
    // Works byte by byte, so a character of several UTF-8 bytes gives several underscores: "Sales
    // Q1" becomes "Sales_Q1", and a two-byte letter becomes "__". A leading digit is kept, which
    // is fine behind the "Slicer_" the caller puts in front.
    std::string out;
    for (char c : text) {
        const bool fits = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
        out += fits ? c : '_';
    }
    return out;
}

// ASCII case does not count: "region" is taken once "Region" is in the list.
bool taken_by(const std::vector<std::string>& names, std::string_view candidate) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return ascii_iequals(n, candidate); });
}

// Gives the first table of that name, ignoring ASCII case. `index` is set on a hit alone;
// plan_sheet_slicers needs it to look the table up among the written ones.
const Table* table_of(const Sheet& sheet, std::string_view name, std::size_t& index) {
    for (std::size_t i = 0; i < sheet.tables.size(); ++i)
        if (ascii_iequals(sheet.tables[i].name, name)) {
            index = i;
            return &sheet.tables[i];
        }
    return nullptr;
}

}  // namespace

// ---- reading

Result<std::vector<FileSlicerCache>, SpreadsheetFileError> read_slicer_caches(const x::ZipPackage& package,
                                                                              std::string_view workbook_part,
                                                                              const x::RelationshipIndex& rels,
                                                                              const XmlNode& workbook_root,
                                                                              x::ImportWarnings& warnings) {
    std::vector<FileSlicerCache> out;
    const XmlNode* ext_list = x::xml_child(workbook_root, "extLst");
    // A workbook without extensions simply has no slicers, so there is no warning.
    if (ext_list == nullptr) return out;
    for (const std::string& target : referenced_parts(*ext_list, "slicerCaches", "slicerCache", rels, workbook_part)) {
        const std::optional<XmlNode> tree = read_slicer_part(package, target, warnings);
        // read_slicer_part has already warned; one bad part does not stop the caches after it.
        if (!tree) continue;
        const XmlNode& root = *tree;
        if (x::local_name(root.name) != "slicerCacheDefinition") continue;
        std::vector<const XmlNode*> sources;
        // The limit of 1 takes the first table source in document order. A cache without one has
        // no table id and is skipped below.
        collect_named(root, "tableSlicerCache", sources, 1);
        const auto name = x::xml_attr(root, "name");
        const auto table_id = sources.empty() ? std::nullopt : x::xml_attr_u32(*sources.front(), "tableId");
        const auto column_id = sources.empty() ? std::nullopt : x::xml_attr_u32(*sources.front(), "column");
        // All three are needed: read_sheet_slicers finds the cache by its name, the table by its
        // id and the column by the column id.
        if (!name || !table_id || !column_id) {
            warn(&warnings, "slicers of PivotTables were skipped");
            continue;
        }
        out.push_back({std::string(*name), *table_id, *column_id});
    }
    return out;
}

// Names are lowered here, so a lookup in this set has to pass a lowered name too, as `lower_name`
// of is_slicer_cache_name does.
std::unordered_set<std::string> slicer_cache_names(const std::vector<FileSlicerCache>& caches) {
    std::unordered_set<std::string> out;
    for (const FileSlicerCache& c : caches) out.insert(ascii_lower(c.name));
    return out;
}

// Both conditions must hold: a defined name spelled like a cache but with another formula is not
// taken for the cache's own entry.
bool is_slicer_cache_name(const std::unordered_set<std::string>& cache_names, const std::string& lower_name,
                          std::string_view formula) {
    return trim_ascii_space(formula) == "#N/A" && cache_names.contains(lower_name);
}

// Follows graphic, graphicData and slicer down to the name that read_sheet_slicers matches with
// the slicers part. A frame holding some other kind of graphic gives none.
std::optional<std::string> slicer_frame_name(const XmlNode& frame) {
    const XmlNode* graphic = x::xml_child(frame, "graphic");
    const XmlNode* data = graphic != nullptr ? x::xml_child(*graphic, "graphicData") : nullptr;
    if (data == nullptr || x::xml_attr(*data, "uri").value_or("") != kSlicerDrawingNamespace) return std::nullopt;
    const XmlNode* slicer = x::xml_child(*data, "slicer");
    const auto name = slicer != nullptr ? x::xml_attr(*slicer, "name") : std::nullopt;
    if (!name) return std::nullopt;
    return std::string(*name);
}

// Needs sheet.tables already filled, with `tables` parallel to it (entry t of both is the same
// table), and the sheet's autofilter read, since selections come from it. A slicer that cannot be
// resolved costs a warning, not the import: both ways out report success.
Result<void, SpreadsheetFileError> read_sheet_slicers(const WorksheetReadContext& ctx, const x::RelationshipIndex& rels,
                                                      std::string_view part, const XmlNode& ext_list,
                                                      const std::vector<SlicerFrame>& frames,
                                                      const std::vector<FileTableIds>& tables, Sheet& sheet) {
    // Takes the warnings when the context has no list, because read_slicer_part needs one to write
    // to.
    x::ImportWarnings ignored;
    x::ImportWarnings& warnings = ctx.warnings != nullptr ? *ctx.warnings : ignored;
    static const std::vector<FileSlicerCache> no_caches;
    const std::vector<FileSlicerCache>& caches = ctx.slicer_caches != nullptr ? *ctx.slicer_caches : no_caches;
    // Caches and frames by their lower-case names (the first of a name).
    std::unordered_map<std::string, const FileSlicerCache*> cache_by_name;
    for (const FileSlicerCache& c : caches) cache_by_name.emplace(ascii_lower(c.name), &c);
    std::unordered_map<std::string, const SlicerFrame*> frame_by_name;
    for (const SlicerFrame& f : frames) frame_by_name.emplace(ascii_lower(f.name), &f);
    std::size_t local_count = 0;
    // With a counter in the context the cap runs over the whole workbook; without one it covers
    // this call alone.
    std::size_t& read_so_far = ctx.slicers_read != nullptr ? *ctx.slicers_read : local_count;
    for (const std::string& target : referenced_parts(ext_list, "slicerList", "slicer", rels, part)) {
        const std::optional<XmlNode> tree = read_slicer_part(*ctx.package, target, warnings);
        if (!tree || x::local_name(tree->name) != "slicers") continue;
        for (const XmlNode* element : x::xml_children(*tree, "slicer")) {
            if (read_so_far >= kMaxFileSlicers) {
                warn(&warnings, "slicers past the first 4096 of the workbook were skipped");
                // Leaves the remaining parts as well: the count does not fall again, so nothing
                // further could be accepted.
                return {};
            }
            const std::string name(x::xml_attr(*element, "name").value_or(""));
            const auto found = cache_by_name.find(ascii_lower(x::xml_attr(*element, "cache").value_or("")));
            const FileSlicerCache* cache = found != cache_by_name.end() ? found->second : nullptr;
            if (cache == nullptr) {
                warn(&warnings, "a slicer without its table slicer cache was skipped");
                continue;
            }
            // Bounded by the shorter of the two lists; t reaching either size means that no table
            // has the id.
            std::size_t t = 0;
            while (t < tables.size() && t < sheet.tables.size() && tables[t].table_id != cache->table_id) ++t;
            if (t >= tables.size() || t >= sheet.tables.size()) {
                warn(&warnings, "a slicer whose table is not on its sheet was skipped");
                continue;
            }
            // A cache names its table by id alone: where two tables of the
            // sheet have that id, which one it meant is not known.
            const std::size_t sheet_tables = std::min(tables.size(), sheet.tables.size());
            // With table ids 3, 5, 3 and a cache naming 3, t is 0 and u = 2 finds the repeat, so
            // the slicer is dropped instead of being tied to the first table by chance.
            bool repeated_id = false;
            for (std::size_t u = t + 1; u < sheet_tables && !repeated_id; ++u)
                repeated_id = tables[u].table_id == cache->table_id;
            if (repeated_id) {
                warn(&warnings, "a slicer of a table whose id another table of its sheet has was skipped");
                continue;
            }
            // Column ids need not follow column positions, so the id is looked up: with ids 1, 4,
            // 2 a cache column of 4 gives offset 1, the table's second column.
            const std::vector<std::uint32_t>& ids = tables[t].column_ids;
            const auto column = std::find(ids.begin(), ids.end(), cache->column_id);
            Table& table = sheet.tables[t];
            const auto offset = static_cast<std::size_t>(column - ids.begin());
            // The first test catches an id that was not found, the second an id list longer than
            // the table's columns, which would index past the end below.
            if (column == ids.end() || offset >= table.columns.size()) {
                warn(&warnings, "a slicer of a missing table column was skipped");
                continue;
            }
            Slicer slicer;
            // The model refers to table and column by name, not by file id; plan_sheet_slicers
            // works out new ids from these names.
            slicer.table = table.name;
            slicer.column = table.columns[offset].name;
            const auto caption = x::xml_attr(*element, "caption");
            // A missing caption falls back to the slicer's name, while one that is present but
            // empty stays empty.
            slicer.caption = caption ? std::string(*caption) : name;
            // A missing count reads as 1; 0 is raised to 1 and 50000 lowered to 20000.
            slicer.columns = std::clamp<std::uint32_t>(x::xml_attr_u32(*element, "columnCount").value_or(1), 1, 20000);
            const auto frame = frame_by_name.find(ascii_lower(name));
            if (frame != frame_by_name.end()) slicer.anchor = frame->second->anchor;
            else  // beside the table, at the size the slicer's command gives
                slicer.anchor = Anchor{CellRef{table.range.start.row, std::min<std::uint32_t>(table.range.end.col + 2, kLastCol)},
                                       0, 0, 168, 200, AnchorMode::MoveAndSize};
            // The selection is the table's filter on the column, which the
            // sheet's filter over the table holds once read (where the
            // slicer's commands keep it).
            if (table_under_autofilter(sheet) == &table) {
                const AutoFilter& filter = *sheet.autofilter;
                // Criteria count columns from the filter's first column, `offset` from the
                // table's, so absolute columns are compared: with both ranges starting at column
                // 2, criterion 1 and offset 1 both mean column 3. The 64-bit sums cannot wrap. A
                // criterion that is not a list of values leaves the slicer without a selection.
                for (const auto& [at, criterion] : filter.criteria)
                    if (std::uint64_t{filter.range.start.col} + at == std::uint64_t{table.range.start.col} + offset)
                        if (const auto* values = std::get_if<FilterValues>(&criterion)) slicer.selected = values->values;
            }
            // Taken after all the checks, so a skipped slicer uses up neither an object id nor a
            // place under the cap.
            slicer.id = take_object_id(ctx);
            sheet.slicers.push_back(std::move(slicer));
            ++read_so_far;
        }
    }
    return {};
}

// ---- writing

std::vector<WrittenSlicer> plan_sheet_slicers(const Workbook& workbook, const Sheet& sheet,
                                              const std::vector<std::size_t>& written_tables,
                                              std::uint32_t first_table_id, WorksheetWriteState& state) {
    // Run once per sheet with the same `state`, before the slicers' drawing objects and parts are
    // written. A slicer whose table or column is gone, or whose table is not written, is left out
    // silently.
    std::vector<WrittenSlicer> out;
    for (const Slicer& slicer : sheet.slicers) {
        std::size_t index = 0;
        const Table* table = table_of(sheet, slicer.table, index);
        if (table == nullptr) continue;
        const auto position = std::find(written_tables.begin(), written_tables.end(), index);
        const auto column = table->column_index_by_name(slicer.column);
        if (position == written_tables.end() || !column) continue;
        WrittenSlicer w;
        // Points into sheet.slicers, so the sheet's slicers must stay unchanged while the plan is
        // in use.
        w.slicer = &slicer;
        w.table = index;
        // Ids follow the order of the written tables: with written_tables 0, 2 and first_table_id
        // 5, table 2 gets id 6. The caller must number the table parts the same way.
        w.table_id = first_table_id + static_cast<std::uint32_t>(position - written_tables.begin());
        // Column ids are positions counted from 1; table_with_slicer_filters takes the 1 off
        // again.
        w.column_id = static_cast<std::uint32_t>(*column + 1);
        // Slicer names are unique through the workbook ("Region", "Region 1").
        const std::string base = !slicer.caption.empty() ? slicer.caption : slicer.column.empty() ? "Slicer" : slicer.column;
        w.name = base;
        // With "Region" and "Region 1" taken, this ends at "Region 2". The name is recorded right
        // after, so that the next slicer, on this sheet or a later one, sees it.
        for (std::uint32_t k = 1; taken_by(state.slicer_names, w.name); ++k) w.name = base + " " + std::to_string(k);
        state.slicer_names.push_back(w.name);
        // Cache names are defined names, unique among the caches and the
        // workbook's own names.
        const std::string cache = "Slicer_" + defined_name_text(slicer.column.empty() ? base : slicer.column);
        auto cache_taken = [&](std::string_view candidate) {
            return taken_by(state.slicer_caches, candidate) || workbook.names.contains(candidate);
        };
        w.cache = cache;
        // The number is added without a space, which a defined name cannot hold: "Slicer_Region",
        // then "Slicer_Region1".
        for (std::uint32_t k = 1; cache_taken(w.cache); ++k) w.cache = cache + std::to_string(k);
        // The place in this list becomes the number of the cache part, so entries must not be
        // reordered or removed afterwards.
        state.slicer_caches.push_back(w.cache);
        out.push_back(std::move(w));
    }
    return out;
}

// Works on its own copy of the table, so the selections reach the written file without changing
// the model's filters.
Table table_with_slicer_filters(Table table, std::size_t table_index, const std::vector<WrittenSlicer>& slicers) {
    for (const WrittenSlicer& w : slicers) {
        // A slicer without a selection leaves the filter the table already has on that column.
        if (w.table != table_index || !w.slicer->selected) continue;
        const std::uint32_t offset = w.column_id - 1;
        // Replaces the column's filter so that it has a single entry; of two slicers with
        // selections on one column, the later one's values stand.
        std::erase_if(table.filter, [&](const FilterColumn& c) { return c.first == offset; });
        table.filter.emplace_back(offset, FilterValues{*w.slicer->selected, false});
    }
    return table;
}

std::string slicer_drawing_object(const WrittenSlicer& slicer, std::size_t object_id, const std::string& xfrm_graphic,
                                  const std::string& xfrm_shape) {
    const std::string id = std::to_string(object_id);
    const std::string name = x::escape_xml_attr(slicer.name);
    return std::string("<mc:AlternateContent xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\">"
                       "<mc:Choice xmlns:sle15=\"") +
           kTableSlicerDrawingNamespace +
           "\" Requires=\"sle15\"><xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"" + id +
           "\" name=\"" + name + "\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>" + xfrm_graphic +
           "<a:graphic><a:graphicData uri=\"" + kSlicerDrawingNamespace + "\"><sle:slicer xmlns:sle=\"" +
           kSlicerDrawingNamespace + "\" name=\"" + name +
           "\"/></a:graphicData></a:graphic></xdr:graphicFrame></mc:Choice><mc:Fallback><xdr:sp macro=\"\" "
           "textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"0\" name=\"\"/><xdr:cNvSpPr><a:spLocks noTextEdit=\"1\"/>"
           "</xdr:cNvSpPr></xdr:nvSpPr><xdr:spPr>" + xfrm_shape +
           "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"FFFFFF\"/></a:solidFill>"
           "<a:ln w=\"1\"><a:solidFill><a:srgbClr val=\"A6A6A6\"/></a:solidFill></a:ln></xdr:spPr><xdr:txBody>"
           "<a:bodyPr vertOverflow=\"clip\" horzOverflow=\"clip\"/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" "
           "sz=\"1100\"/><a:t>This is the table slicer \"" + x::escape_xml_text(slicer.name) +
           "\". Open the workbook in a program with table slicers to use it.</a:t></a:r>"
           "</a:p></xdr:txBody></xdr:sp></mc:Fallback></mc:AlternateContent>";
}

std::string write_sheet_slicers(const std::vector<WrittenSlicer>& slicers, const std::string& sheet_part,
                                x::PackageWriter& package, WorksheetWriteState& state) {
    // No slicers: no part or relationship is added, and the caller gets no extension to insert.
    if (slicers.empty()) return {};
    std::string part(x::kXmlDeclaration);
    part += std::string("<slicers xmlns=\"") + kSlicerX14Namespace +
            "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x\" "
            "xmlns:x=\"" + std::string(x::kMainNamespace) + "\">";
    for (const WrittenSlicer& w : slicers) {
        // The caption is written even when empty; without the attribute, reading would put the
        // slicer's name in its place.
        part += "<slicer name=\"" + x::escape_xml_attr(w.name) + "\" cache=\"" + x::escape_xml_attr(w.cache) +
                "\" caption=\"" + x::escape_xml_attr(w.slicer->caption) + "\"";
        // Left out for a single column, which is what the reader assumes without it.
        if (w.slicer->columns > 1) part += " columnCount=\"" + std::to_string(std::min<std::uint32_t>(w.slicer->columns, 20000)) + "\"";
        part += std::string(" rowHeight=\"") + kSlicerRowHeight + "\"/>";
        // The cache names the table and the column by their ids in the file.
        const std::size_t number = std::find(state.slicer_caches.begin(), state.slicer_caches.end(), w.cache) -
                                   state.slicer_caches.begin() + 1;
        std::string cache(x::kXmlDeclaration);
        cache += std::string("<slicerCacheDefinition xmlns=\"") + kSlicerX14Namespace +
                 "\" xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" mc:Ignorable=\"x\" "
                 "xmlns:x=\"" + std::string(x::kMainNamespace) + "\" name=\"" + x::escape_xml_attr(w.cache) + "\" sourceName=\"" +
                 x::escape_xml_attr(w.slicer->column) + "\"><extLst><x:ext uri=\"" + kTableSlicerCacheUri +
                 "\" xmlns:x15=\"" + kSlicerX15Namespace + "\"><x15:tableSlicerCache tableId=\"" + std::to_string(w.table_id) +
                 "\" column=\"" + std::to_string(w.column_id) + "\"/></x:ext></extLst></slicerCacheDefinition>";
        package.add_part("xl/slicerCaches/slicerCache" + std::to_string(number) + ".xml", kSlicerCacheContentType,
                         std::move(cache));
    }
    part += "</slicers>";
    // Numbers run through the workbook, from 1, with one part for each sheet that has slicers.
    const std::string k = std::to_string(++state.slicer_parts);
    package.add_part("xl/slicers/slicer" + k + ".xml", kSlicerContentType, std::move(part));
    const std::string rel = package.add_relationship(sheet_part, kSlicerRelationship, "../slicers/slicer" + k + ".xml");
    // The single x14:slicer stands for the whole part, not for one slicer. The r prefix is not
    // declared here, so the element that takes this text must have it in scope.
    return std::string("<ext uri=\"") + kSheetTableSlicersUri + "\" xmlns:x15=\"" + kSlicerX15Namespace +
           "\"><x15:slicerList xmlns:x14=\"" + kSlicerX14Namespace + "\"><x14:slicer r:id=\"" + rel +
           "\"/></x15:slicerList></ext>";
}

// Call it once all sheets are planned and written: it links the caches known by then, and a name
// planned without its part written would leave a relationship to nothing.
std::string write_slicer_cache_list(const WorksheetWriteState& state, const std::string& workbook_part,
                                    x::PackageWriter& package) {
    if (state.slicer_caches.empty()) return {};
    std::string out = std::string("<ext uri=\"") + kWorkbookTableSlicerCachesUri + "\" xmlns:x15=\"" + kSlicerX15Namespace +
                      "\"><x15:slicerCaches xmlns:x14=\"" + kSlicerX14Namespace + "\">";
    // i + 1 must match the numbering in write_sheet_slicers. The targets are relative to the
    // workbook part, hence no "xl/" in front.
    for (std::size_t i = 0; i < state.slicer_caches.size(); ++i)
        out += "<x14:slicerCache r:id=\"" +
               package.add_relationship(workbook_part, kSlicerCacheRelationship,
                                        "slicerCaches/slicerCache" + std::to_string(i + 1) + ".xml") +
               "\"/>";
    return out + "</x15:slicerCaches></ext>";
}

}  // namespace kg::sheet::io
