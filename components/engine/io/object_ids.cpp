#include "components/engine/io/object_ids.h"

#include <cstdint>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/ascii_text.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"

namespace kg::sheet::io {
namespace {

// Sheets and PivotTables renamed are named one by one up to here; the rest
// are counted.
constexpr std::size_t kRenamesNamed = 20;

// Fresh ids of one series: from the allocator's next id on while the series
// lasts, then the lowest id no object of the series has. `used` holds every
// id of the series, so neither road gives one an object already has.
class IdSeries {
public:
    IdSeries(std::uint32_t next, std::unordered_set<std::uint32_t> used) : next_(next), used_(std::move(used)) {}

    std::uint32_t take() {
        while (!run_out_) {
            const std::uint32_t id = next_;
            if (next_ == UINT32_MAX) run_out_ = true;
            else ++next_;
            if (used_.insert(id).second) return id;
        }
        // Fewer objects than ids exist, so a free one is always found.
        while (used_.contains(lowest_)) ++lowest_;
        used_.insert(lowest_);
        return lowest_;
    }

private:
    std::uint32_t next_;
    std::uint32_t lowest_ = 1;
    bool run_out_ = false;
    std::unordered_set<std::uint32_t> used_;
};

struct ObjectKind {
    const char* name;    // in warnings: "chart", "picture" ...
    const char* plural;
};

// Gives each object of one kind whose id an earlier one of that kind has
// (tab order, then list order) a fresh id from `series`. Where the earlier
// one is on another sheet, the renamed object is the first of that id on
// its sheet, which the sheet's stacking order (by kind and id) names: the
// order follows it. One warning when any was renumbered.
template <typename Object>
void renumber_kind(Workbook& workbook, std::vector<Object> Sheet::*list, std::optional<DrawingKind> stacked,
                   ObjectKind kind, IdSeries& series, std::vector<std::string>& warnings) {
    std::unordered_map<std::uint32_t, std::size_t> first_on_sheet;  // id -> the sheet of its first object
    std::size_t count = 0;
    std::string first_warning;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        struct Change {
            std::size_t index;
            std::uint32_t id;
        };
        std::vector<Change> changes;
        const auto& objects = workbook.sheet(s).*list;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const auto [at, first] = first_on_sheet.try_emplace(objects[i].id, s);
            if (first) continue;
            changes.push_back({i, series.take()});
        }
        if (changes.empty()) continue;
        Sheet& sheet = *workbook.sheet_mut(s);
        std::unordered_map<std::uint32_t, std::uint32_t> followed;  // old id -> new id, in the stacking order
        for (const Change& change : changes) {
            Object& object = (sheet.*list)[change.index];
            const std::uint32_t old_id = object.id;
            if (first_on_sheet.at(old_id) != s) followed.try_emplace(old_id, change.id);
            object.id = change.id;
            if (count++ == 0)
                first_warning = std::string(kind.name) + " " + std::to_string(old_id) + " on sheet \"" + sheet.name +
                                "\" was given the id " + std::to_string(change.id) + ": an earlier " + kind.name +
                                " has its id";
        }
        if (stacked && !followed.empty())
            for (DrawingRef& ref : sheet.stacking)
                if (ref.kind == *stacked)
                    if (const auto it = followed.find(ref.id); it != followed.end()) ref.id = it->second;
    }
    if (count == 0) return;
    if (count > 1)
        first_warning += "; the workbook had " + std::to_string(count) + " such " + kind.plural + " in all, each given a new id";
    warnings.push_back(std::move(first_warning));
}

}  // namespace

void make_object_ids_unique(Workbook& workbook, std::vector<std::string>& warnings) {
    std::unordered_set<std::uint32_t> drawing_ids, pivot_ids;
    for (const SharedSheet& sheet : workbook.sheets) {
        for (const Chart& c : sheet->charts) drawing_ids.insert(c.id);
        for (const Image& i : sheet->images) drawing_ids.insert(i.id);
        for (const Shape& s : sheet->shapes) drawing_ids.insert(s.id);
        for (const Table& t : sheet->tables) drawing_ids.insert(t.id);
        for (const Slicer& s : sheet->slicers) drawing_ids.insert(s.id);
        for (const PivotTable& p : sheet->pivots) pivot_ids.insert(p.id);
    }
    IdSeries drawings(next_drawing_object_id(workbook), std::move(drawing_ids));
    renumber_kind(workbook, &Sheet::charts, DrawingKind::Chart, {"chart", "charts"}, drawings, warnings);
    renumber_kind(workbook, &Sheet::images, DrawingKind::Image, {"picture", "pictures"}, drawings, warnings);
    renumber_kind(workbook, &Sheet::shapes, DrawingKind::Shape, {"shape", "shapes"}, drawings, warnings);
    renumber_kind(workbook, &Sheet::tables, std::nullopt, {"table", "tables"}, drawings, warnings);
    renumber_kind(workbook, &Sheet::slicers, std::nullopt, {"slicer", "slicers"}, drawings, warnings);
    // Past the drawing objects renumbered above, as a new PivotTable's id is.
    IdSeries pivots(next_pivot_table_id(workbook), std::move(pivot_ids));
    renumber_kind(workbook, &Sheet::pivots, std::nullopt, {"PivotTable", "PivotTables"}, pivots, warnings);
}

void make_sheet_names_unique(Workbook& workbook, std::vector<std::string>& warnings) {
    std::unordered_set<std::string> taken;  // the names of the sheets so far, in lower case
    bool repeated = false;
    for (const SharedSheet& sheet : workbook.sheets) repeated = !taken.insert(kg::ascii_lower(sheet->name)).second || repeated;
    if (!repeated) return;
    taken.clear();
    const auto is_taken = [&](std::string_view name) { return taken.contains(kg::ascii_lower(name)); };
    std::unordered_map<std::string, std::size_t> suffixes;
    std::size_t renamed = 0;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        if (is_taken(workbook.sheet(s).name)) {
            Sheet& sheet = *workbook.sheet_mut(s);
            std::string name = fix_sheet_name(sheet.name, s, is_taken, &suffixes);
            if (renamed++ < kRenamesNamed)
                warnings.push_back("sheet \"" + sheet.name + "\" was renamed \"" + name +
                                   "\": another sheet has that name");
            sheet.name = std::move(name);
        }
        taken.insert(kg::ascii_lower(workbook.sheet(s).name));
    }
    if (renamed > kRenamesNamed)
        warnings.push_back(std::to_string(renamed - kRenamesNamed) + " more sheets were renamed: another sheet has their name");
}

void make_sheet_pivot_names_unique(Workbook& workbook, std::vector<std::string>& warnings) {
    std::unordered_set<std::string> taken;  // every PivotTable name of the workbook, in lower case
    bool any_sheet_with_two = false;
    for (const SharedSheet& sheet : workbook.sheets) {
        for (const PivotTable& p : sheet->pivots) taken.insert(kg::ascii_lower(p.name));
        any_sheet_with_two = any_sheet_with_two || sheet->pivots.size() > 1;
    }
    if (!any_sheet_with_two) return;
    const auto is_taken = [&](std::string_view name) { return taken.contains(kg::ascii_lower(name)); };
    std::uint64_t counter = 1;  // the series goes on from the last name given: names are only added
    std::size_t renamed = 0;
    for (std::size_t s = 0; s < workbook.sheet_count(); ++s) {
        const std::vector<PivotTable>& pivots = workbook.sheet(s).pivots;
        std::unordered_set<std::string> on_sheet;
        std::vector<std::size_t> repeated;
        for (std::size_t i = 0; i < pivots.size(); ++i)
            if (!on_sheet.insert(kg::ascii_lower(pivots[i].name)).second) repeated.push_back(i);
        if (repeated.empty()) continue;
        Sheet& sheet = *workbook.sheet_mut(s);
        for (const std::size_t i : repeated) {
            std::string name = first_free_pivot_table_name(counter, is_taken);
            taken.insert(kg::ascii_lower(name));
            if (renamed++ < kRenamesNamed)
                warnings.push_back("PivotTable \"" + sheet.pivots[i].name + "\" on sheet \"" + sheet.name +
                                   "\" was renamed \"" + name + "\": an earlier PivotTable of the sheet has its name");
            sheet.pivots[i].name = std::move(name);
        }
    }
    if (renamed > kRenamesNamed)
        warnings.push_back(std::to_string(renamed - kRenamesNamed) +
                           " more PivotTables were renamed: an earlier PivotTable of their sheet has their name");
}

void drop_repeated_defined_names(Workbook& workbook, std::vector<std::string>& warnings) {
    std::set<std::pair<std::optional<std::uint32_t>, std::string>> seen;  // (scope, name in lower case)
    std::vector<std::string> dropped;                                      // as spelled, the first few
    std::size_t count = 0;
    workbook.names.erase_if([&](const DefinedName& n) {
        if (seen.emplace(n.scope, kg::ascii_lower(n.name)).second) return false;
        if (count++ < kRenamesNamed) dropped.push_back("\"" + n.name + "\"");
        return true;
    });
    if (count == 0) return;
    std::string text = "defined name";
    text += count == 1 ? " " : "s ";
    for (std::size_t i = 0; i < dropped.size(); ++i) text += (i > 0 ? ", " : "") + dropped[i];
    if (count > dropped.size()) text += " and " + std::to_string(count - dropped.size()) + " more";
    text += count == 1 ? " repeats" : " repeat";
    text += " an earlier name of the same scope and ";
    text += count == 1 ? "was" : "were";
    text += " dropped: formulas use the first";
    warnings.push_back(std::move(text));
}

}  // namespace kg::sheet::io
