// Writing pivot caches (built afresh from the source cells) and pivot table
// parts that refer to their fields and items by index.
#include <algorithm>
#include <cmath>
#include <set>
#include <unordered_map>

#include "base/utf8.h"
#include "components/core/date_serial.h"
#include "components/engine/io/xlsx/pivot_parts.h"
#include "components/engine/io/xlsx/table_part.h"
#include "components/engine/io/xlsx/worksheet_rules_writer.h"
#include "components/engine/io/xlsx/xlsx_workbook.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;

namespace {

// Turns the pivot tables of a workbook into package parts in two phases joined by PivotWriteState.
// The first resolves a pivot's source text to cells, scans them into a list of cache fields,
// writes the cache parts and queues a PendingPivotTable. The second turns the queue into table
// parts, using number format ids passed in by the caller. Field and item numbers in the XML are
// positions in the lists built in the first phase, so both phases must work from the same lists.
// Collecting number formats reads the queue, and so must happen before the second phase empties
// it.
constexpr std::uint64_t kMaxSourceCells = 10'000'000;
// Counts data rows times source columns. Above it the cache is still written, but without a
// records part.
constexpr std::uint64_t kMaxRecordCells = 2'000'000;
// Once a field has this many distinct items, further values get no index and go into the records
// inline.
constexpr std::size_t kMaxItems = 1'048'576;
// A source may pass through at most four defined names: the call at depth 5 gives up. This also
// ends a name that refers to itself.
constexpr int kMaxSourceDepth = 4;

}  // namespace

// What one source column holds, gathered over its data rows. It decides whether the column can be
// grouped by date, whether its items are listed and which sharedItems attributes are written. min
// and max mean something only when number is true.
struct ValueStats {
    bool blank = false, text = false, number = false, fraction = false, boolean = false, error = false, long_text = false;
    double min = 0, max = 0;

    void add(const Value& v) {
        switch (v.kind()) {
            case ValueKind::Number: {
                const double n = v.as_number();
                // The first number seeds both bounds. Without this the initial 0 would count as a
                // value, and a column of 5 and 9 would report a minimum of 0.
                if (!number) min = max = n;
                min = std::fmin(min, n);
                max = std::fmax(max, n);
                number = true;
                if (n != std::floor(n)) fraction = true;
                break;
            }
            case ValueKind::Text:
                text = true;
                // The length is counted in Unicode scalars, not bytes, so accented text does not
                // reach 256 early.
                if (kg::count_scalars(v.as_text()) >= 256) long_text = true;
                break;
            case ValueKind::Bool: boolean = true; break;
            case ValueKind::Error: error = true; break;
            default: blank = true; break;
        }
    }
};

// One date grouping of a source column. start and end are whole-day serials, with end one past the
// last day. base is the index of the source field, and par the index of the next coarser grouping
// of the same column, if there is one.
struct FieldGroup {
    std::optional<std::size_t> par;
    std::size_t base = 0;
    PivotDateGroup kind = PivotDateGroup::None;
    double start = 0, end = 0;
    // Includes the "<start" and ">end" labels at the two ends, so an item's index is its position
    // here and not its month or quarter counted from zero.
    std::vector<std::string> labels;
};

// A field takes one of three forms: a source column (source_column set), a calculated field
// (formula set), or an added date grouping (group set without source_column). Its position in the
// fields vector is the number the XML uses for it, so fields are only ever appended, never moved
// or removed.
struct CacheFieldBuild {
    std::string name;
    std::optional<std::uint32_t> source_column;
    std::optional<std::string> formula;
    ValueStats stats;
    // Distinct values in the order they are first met. Records and table items refer to them by
    // position.
    std::vector<Value> items;
    // Maps item_key of a value to its position in items. The two must grow together.
    std::unordered_map<std::string, std::uint32_t> item_index;
    // True when sharedItems lists the values and the records point to them by index; false when
    // the records carry the values themselves.
    bool writes_items = false;
    std::optional<FieldGroup> group;

    // Labels in item index order, so label k belongs to the item written as x="k". A grouped field
    // answers with its group labels, since its items stay empty.
    std::vector<std::string> item_labels() const {
        if (group) return group->labels;
        std::vector<std::string> out;
        for (const Value& v : items) out.push_back(pivot_item_label(v));
        return out;
    }
};

// Carries one pivot from the cache phase to the table phase. It names the model by sheet and pivot
// index rather than holding a copy, so the workbook's sheets and pivots must keep their order
// between the two phases.
struct PendingPivotTable {
    std::string path;
    std::vector<CacheFieldBuild> fields;
    // Holds one entry for each model field, empty where the field could not be placed. The empty
    // entries keep position k in step with the model's rows and columns.
    std::vector<std::optional<std::size_t>> axis;  // row fields then column fields
    std::size_t sheet = 0;
    std::size_t pivot = 0;
    std::uint32_t cache_id = 0;
};

// Defined here because state.pending holds PendingPivotTable, and creating or destroying that
// container needs the complete type.
PivotWriteState::PivotWriteState() = default;
PivotWriteState::~PivotWriteState() = default;

namespace {

// Returns a new string, so a caller may assign the result back to the string that the view points
// into.
std::string trimmed_text(std::string_view s) { return std::string(trim_unicode_space(s)); }

// Two cells are the same pivot item when their keys match. The leading letter keeps kinds apart,
// so the number 1, the text "1" and TRUE become n1, t1 and b1. Text is lowercased, so "East" and
// "EAST" share one item, shown in the spelling met first.
std::string item_key(const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number: {
            // Turns negative zero into plain zero, so that both give one key.
            const double n = v.as_number() == 0 ? 0.0 : v.as_number();
            return "n" + x::format_xml_number(n);
        }
        case ValueKind::Text: return "t" + unicode_lower(v.as_text());
        case ValueKind::Bool: return v.as_bool() ? "b1" : "b0";
        case ValueKind::Error: return "e" + std::string(cell_error_text(v.as_error()));
        default: return "m";
    }
}

DateSystem date_system_of(const Workbook& wb) { return wb.date_system; }

// Gatekeeper for date output: a serial that is negative, not finite, refused by the converter or
// converted to day 0 gives nullopt. Callers then fall back to a number or leave the date attribute
// out.
std::optional<DateParts> valid_date(const Workbook& wb, double serial) {
    if (!std::isfinite(serial) || serial < 0) return std::nullopt;
    DateParts p = date_parts_from_serial(date_system_of(wb), serial);
    if (p.valid != 1 || p.day == 0) return std::nullopt;
    return p;
}

std::string two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

// Gives text such as 2024-03-05T00:00:00. The year is padded to four digits and the other parts to
// two.
std::optional<std::string> iso_date(const Workbook& wb, double serial) {
    auto p = valid_date(wb, serial);
    if (!p) return std::nullopt;
    std::string year = std::to_string(p->year);
    while (year.size() < 4) year.insert(0, "0");
    return year + "-" + two(p->month) + "-" + two(p->day) + "T" + two(p->hour) + ":" + two(p->minute) + ":" +
           two(p->second);
}

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Month, day and year without padding, such as 3/5/2024. A serial that is no date is shown as a
// plain number.
std::string edge_label(const Workbook& wb, double serial) {
    if (auto p = valid_date(wb, serial))
        return std::to_string(p->month) + "/" + std::to_string(p->day) + "/" + std::to_string(p->year);
    return format_number_general(serial);
}

// Builds the full label list of a grouping: one label below the range, the groups, one label above
// it. Months therefore give 14 labels with Jan at 1 and Dec at 12, and quarters give 6. The order
// matters because positions are written out as item indexes.
std::vector<std::string> group_labels(const Workbook& wb, PivotDateGroup kind, double start, double end) {
    std::vector<std::string> out{"<" + edge_label(wb, start)};
    switch (kind) {
        case PivotDateGroup::Years: {
            const auto s = valid_date(wb, start);
            const std::int64_t y1 = s ? s->year : 1900;
            std::int64_t y2 = y1;
            // end is exclusive, so end - 1 is the last day that has data. For data up to 31
            // December 2023 end is 1 January 2024, and without the subtraction a 2024 group would
            // appear.
            if (auto e = valid_date(wb, end - 1); e && e->year >= y1) y2 = e->year;
            // Bounds the loop below, whatever years the serials convert to.
            y2 = std::min(y2, y1 + 10000);
            for (std::int64_t y = y1; y <= y2; ++y) out.push_back(std::to_string(y));
            break;
        }
        case PivotDateGroup::Quarters:
            for (int q = 1; q <= 4; ++q) out.push_back("Qtr" + std::to_string(q));
            break;
        case PivotDateGroup::Months:
            for (const char* m : kMonths) out.emplace_back(m);
            break;
        case PivotDateGroup::Days: {
            // February has 29 days so that a calendar day has the same index in each year: 29-Feb
            // is item 60 and 1-Mar is item 61. With the two outer labels the list has 368 entries.
            constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
            for (int m = 0; m < 12; ++m)
                for (int d = 1; d <= kDays[m]; ++d) out.push_back(std::to_string(d) + "-" + kMonths[m]);
            break;
        }
        case PivotDateGroup::None: break;
    }
    out.push_back(">" + edge_label(wb, end));
    return out;
}

const char* group_by_text(PivotDateGroup kind) {
    switch (kind) {
        case PivotDateGroup::Years: return "years";
        case PivotDateGroup::Quarters: return "quarters";
        case PivotDateGroup::Months: return "months";
        case PivotDateGroup::Days: return "days";
        case PivotDateGroup::None: break;
    }
    return "range";
}

// Only a starting name for an added field; unique_name puts a number after it when it is taken.
const char* group_field_name(PivotDateGroup kind) {
    switch (kind) {
        case PivotDateGroup::Years: return "Years";
        case PivotDateGroup::Quarters: return "Quarters";
        case PivotDateGroup::Months: return "Months";
        case PivotDateGroup::Days: return "Days";
        case PivotDateGroup::None: break;
    }
    return "Group";
}

// A name cell reference texts cannot be mistaken for.
bool plain_name(std::string_view name) {
    if (name.empty()) return false;
    // The character tests need an unsigned value, because a negative char passed to them is
    // undefined behaviour.
    const unsigned char first = static_cast<unsigned char>(name.front());
    if (!(std::isalpha(first) || first == '_')) return false;
    for (unsigned char c : name)
        if (!(std::isalnum(c) || c == '.' || c == '_')) return false;
    // A name such as AB12 passes the character tests but also reads as a cell, so it is refused
    // here and the caller writes sheet and cells instead.
    return !parse_range_ref(name).has_value();
}

// A source turned into actual cells. range includes the header row, and fragment is the finished
// worksheetSource element, which may name a table or defined name instead of the cells.
struct ResolvedSource {
    std::size_t sheet = 0;
    RangeRef range;
    std::string fragment;
};

std::string ref_fragment(const Workbook& wb, std::size_t sheet, const RangeRef& range) {
    std::string name = wb.sheet(sheet).name;
    std::size_t pos = 0, n = 0;
    // Keeps at most 31 scalars of the sheet name. next_scalar moves pos past whole characters, so
    // the cut never splits a UTF-8 sequence.
    while (pos < name.size() && n < 31) {
        kg::next_scalar(name, pos);
        ++n;
    }
    name.resize(pos);
    return "<worksheetSource ref=\"" + x::escape_xml_attr(range_cells_text(range)) + "\" sheet=\"" +
           x::escape_xml_attr(name) + "\"/>";
}

// Tries the text as a table name, then as a range with or without a sheet, then as a defined name,
// whose formula is resolved by a further call. The first reading that fits wins. nullopt means
// that no usable cells were found.
std::optional<ResolvedSource> resolve_pivot_source(const Workbook& wb, std::string_view source, std::size_t default_sheet,
                                                   int depth) {
    std::string text = trimmed_text(source);
    if (text.starts_with('=')) text = trimmed_text(std::string_view(text).substr(1));
    if (text.empty() || depth > kMaxSourceDepth) return std::nullopt;
    if (auto found = find_table_by_name(wb, text)) {
        const Table& t = wb.sheet(found->first).tables[found->second];
        // The first row of the range supplies the field names, so a table without a header row
        // cannot be a source.
        if (!t.header_row) return std::nullopt;
        RangeRef r = t.range;
        // The totals row is not data: a table on A1:C10 with totals yields A1:C9. The test keeps a
        // table of one row from ending above its start.
        if (t.totals_row && r.end.row > r.start.row) --r.end.row;
        ResolvedSource out{found->first, r, {}};
        out.fragment = plain_name(t.name) ? "<worksheetSource name=\"" + x::escape_xml_attr(t.name) + "\"/>"
                                          : ref_fragment(wb, found->first, r);
        return out;
    }
    // Searches from the end, so an exclamation mark inside a quoted sheet name stays part of the
    // name.
    const auto bang = text.rfind('!');
    std::string_view range_text = text;
    std::optional<std::size_t> sheet = default_sheet;
    if (bang != std::string::npos) {
        std::string name = trimmed_text(std::string_view(text).substr(0, bang));
        // Removes the outer quotes and turns doubled quotes inside into single ones: 'Q1''s data'
        // becomes Q1's data. The i + 2 bound keeps the closing quote from being taken for the
        // second half of a pair.
        if (name.size() >= 2 && name.front() == '\'' && name.back() == '\'') {
            std::string inner;
            for (std::size_t i = 1; i + 1 < name.size(); ++i) {
                inner += name[i];
                if (name[i] == '\'' && i + 2 < name.size() && name[i + 1] == '\'') ++i;
            }
            name = std::move(inner);
        }
        // An unknown sheet leaves this empty, and the range branch below then gives up. It must
        // not fall back to the default sheet.
        sheet = sheet_index_by_name(wb, name);
        range_text = std::string_view(text).substr(bang + 1);
    }
    std::string stripped(range_text);
    std::erase(stripped, '$');
    if (auto range = parse_range_ref(stripped)) {
        if (!sheet || *sheet >= wb.sheet_count()) return std::nullopt;
        RangeRef r = *range;
        // Whole columns such as A:C cover every row, and whole rows every column. Both are cut to
        // the used cells: with B3:F200 in use, A:C becomes B3:C200 and row 3 supplies the field
        // names. An empty sheet, or no overlap, leaves no source.
        const bool all_rows = r.start.row == 0 && r.end.row == kLastRow;
        const bool all_cols = r.start.col == 0 && r.end.col == kLastCol;
        if (all_rows || all_cols) {
            auto used = sheet_used_range(wb.sheet(*sheet));
            if (!used) return std::nullopt;
            auto cut = range_intersection(r, *used);
            if (!cut) return std::nullopt;
            r = *cut;
        }
        return ResolvedSource{*sheet, r, ref_fragment(wb, *sheet, r)};
    }
    // Text with a sheet prefix that is not a range is not looked up as a defined name.
    if (bang != std::string::npos) return std::nullopt;
    const DefinedName* name = find_defined_name(wb, text, static_cast<std::uint32_t>(default_sheet));
    if (name == nullptr) return std::nullopt;
    // The name's formula is resolved with the same default sheet, so a range in it without a sheet
    // refers to the pivot's own sheet.
    auto inner = resolve_pivot_source(wb, name->formula, default_sheet, depth + 1);
    if (!inner) return std::nullopt;
    // Replaces the fragment found further down, so in a chain of names the outermost one decides.
    // A workbook-wide name is written as a name; one limited to a sheet is written as the cells it
    // resolves to.
    if (!name->scope) inner->fragment = "<worksheetSource name=\"" + x::escape_xml_attr(name->name) + "\"/>";
    else inner->fragment = ref_fragment(wb, inner->sheet, inner->range);
    return inner;
}

// A cell that is not stored reads as an empty value. The scan, the item list and the records all
// read through here, so a cell gives the same item key each time.
Value cell_value(const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const Cell* c = sheet.cells.get(row, col);
    return c != nullptr ? value_to_scalar(c->value) : Value();
}

// Looks at source columns only, so a model field called "Years" cannot land on an added date
// grouping or a calculated field. The first match wins.
std::optional<std::size_t> source_field_named(const std::vector<CacheFieldBuild>& fields, std::string_view name) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].source_column && pivot_names_equal(fields[i].name, name)) return i;
    return std::nullopt;
}

// Tries the base alone, then with 2, 3 and so on: Years, Years2, Years3. The loop ends because
// only finitely many names are taken.
std::string unique_name(const std::vector<CacheFieldBuild>& fields, const std::string& base) {
    auto taken = [&](const std::string& n) {
        return std::any_of(fields.begin(), fields.end(), [&](const CacheFieldBuild& f) { return pivot_names_equal(f.name, n); });
    };
    if (!taken(base)) return base;
    for (std::uint32_t k = 2;; ++k)
        if (std::string c = base + std::to_string(k); !taken(c)) return c;
}

// Writes one value as an XML element, used for records and for listed items. A number in a grouped
// field becomes a date element, or stays a number if it is no valid date.
std::string record_value(const Workbook& wb, const CacheFieldBuild& f, const Value& v) {
    switch (v.kind()) {
        case ValueKind::Number:
            if (f.group)
                if (auto iso = iso_date(wb, v.as_number())) return "<d v=\"" + *iso + "\"/>";
            return "<n v=\"" + x::format_xml_number(v.as_number()) + "\"/>";
        case ValueKind::Text: return "<s v=\"" + x::escape_xml_attr(v.as_text()) + "\"/>";
        case ValueKind::Bool: return v.as_bool() ? "<b v=\"1\"/>" : "<b v=\"0\"/>";
        case ValueKind::Error: return "<e v=\"" + x::escape_xml_attr(cell_error_text(v.as_error())) + "\"/>";
        default: return "<m/>";
    }
}

// Writes one field of the cache definition. Source columns get a sharedItems element that sums up
// their values; grouped fields get a fieldGroup element. A grouped source column gets both, and a
// calculated field gets neither.
std::string cache_field_xml(const Workbook& wb, const CacheFieldBuild& f) {
    std::string out = "<cacheField name=\"" + x::escape_xml_attr(f.name) + "\" numFmtId=\"" +
                      (f.group ? "14" : "0") + "\"";
    if (f.formula) out += " formula=\"" + x::escape_xml_attr(*f.formula) + "\"";
    // Marks fields with no column behind them, which are calculated fields and added groupings.
    // The records hold no value for these.
    if (!f.source_column) out += " databaseField=\"0\"";
    out += ">";
    const ValueStats& s = f.stats;
    if (f.source_column) {
        out += "<sharedItems";
        if (f.group) {
            // These fixed flags hold because write_one_cache groups a column only when it has
            // numbers and no text, booleans or errors. Blanks are allowed and are flagged
            // separately.
            out += " containsSemiMixedTypes=\"0\" containsNonDate=\"0\" containsDate=\"1\" containsString=\"0\"";
            if (s.blank) out += " containsBlank=\"1\"";
            auto lo = iso_date(wb, s.min), hi = iso_date(wb, s.max);
            if (lo && hi) out += " minDate=\"" + *lo + "\" maxDate=\"" + *hi + "\"";
        } else {
            // The flags describe how kinds are mixed, and those matching the format's defaults are
            // left out. A column of 1, 2.5 and "x" gets containsMixedTypes, containsNumber, a
            // minimum of 1 and a maximum of 2.5, but no containsInteger because of the fraction.
            const bool other = s.text || s.boolean || s.error;
            if (!other && !s.blank) out += " containsSemiMixedTypes=\"0\"";
            if (!other) out += " containsString=\"0\"";
            if (s.blank) out += " containsBlank=\"1\"";
            if (s.number && other) out += " containsMixedTypes=\"1\"";
            if (s.number) {
                out += " containsNumber=\"1\"";
                if (!s.fraction) out += " containsInteger=\"1\"";
                out += " minValue=\"" + x::format_xml_number(s.min) + "\" maxValue=\"" + x::format_xml_number(s.max) + "\"";
            }
            if (s.long_text) out += " longText=\"1\"";
        }
        if (f.writes_items && !f.group) {
            out += " count=\"" + std::to_string(f.items.size()) + "\">";
            // The empty field passed here has no group, so listed numbers are written as numbers
            // and never as dates.
            for (const Value& v : f.items) out += record_value(wb, CacheFieldBuild{}, v);
            out += "</sharedItems>";
        } else {
            out += "/>";
        }
    }
    if (f.group) {
        out += "<fieldGroup";
        if (f.group->par) out += " par=\"" + std::to_string(*f.group->par) + "\"";
        // base is the source column's own index, even in an added grouping, so each grouping leads
        // back to the column it came from.
        out += " base=\"" + std::to_string(f.group->base) + "\"><rangePr groupBy=\"" + group_by_text(f.group->kind) + "\"";
        auto a = iso_date(wb, f.group->start), b = iso_date(wb, f.group->end);
        if (a && b) out += " startDate=\"" + *a + "\" endDate=\"" + *b + "\"";
        out += "/><groupItems count=\"" + std::to_string(f.group->labels.size()) + "\">";
        for (const std::string& label : f.group->labels) out += "<s v=\"" + x::escape_xml_attr(label) + "\"/>";
        out += "</groupItems></fieldGroup>";
    }
    return out + "</cacheField>";
}

// Both ends are inclusive, hence the added ones: A1:C10 gives 10 × 3 = 30. Widening to 64 bits
// comes first because a full sheet of 1,048,576 rows and 16,384 columns overflows 32 bits.
std::uint64_t source_cells(const RangeRef& r) {
    return (static_cast<std::uint64_t>(r.end.row) - r.start.row + 1) * (static_cast<std::uint64_t>(r.end.col) - r.start.col + 1);
}

// Builds the cache of one pivot and writes its parts; false when the pivot
// cannot be written.
bool write_one_cache(PivotWriteState& state, const Workbook& wb, std::size_t sheet_index, std::size_t pivot_index,
                     x::PackageWriter& pw, std::string_view sheet_part) {
    const PivotTable& p = wb.sheet(sheet_index).pivots[pivot_index];
    auto src = resolve_pivot_source(wb, p.source, sheet_index, 0);
    if (!src || src->sheet >= wb.sheet_count()) return false;
    const RangeRef r = src->range;
    const std::uint64_t cols = static_cast<std::uint64_t>(r.end.col) - r.start.col + 1;
    // This is the last point that can refuse the pivot. Nothing has been added to the package or
    // the state yet, so a false result leaves both unchanged.
    if (source_cells(r) > kMaxSourceCells) return false;
    const Sheet& sheet = wb.sheet(src->sheet);

    std::vector<CacheFieldBuild> fields;
    std::unordered_map<std::string, std::uint32_t> next_suffix;
    std::set<std::string> taken;
    for (std::uint32_t c = 0; c < cols; ++c) {
        const Value head = cell_value(sheet, r.start.row, r.start.col + c);
        std::string text = head.is_empty() ? std::string() : pivot_item_label(head);
        // A blank header takes its position within the source, counted from 1, so the third column
        // becomes Column3.
        if (text.empty()) text = "Column" + std::to_string(c + 1);
        const std::string lower = unicode_lower(text);
        std::string candidate = text;
        // Remembers the next number to try for each header text, so many equal headers do not
        // start again from 2. Headers Sales, Sales, sales become Sales, Sales2, sales3; the
        // comparison ignores case.
        auto& suffix = next_suffix.emplace(lower, 2).first->second;
        while (taken.contains(unicode_lower(candidate))) candidate = text + std::to_string(suffix++);
        taken.insert(unicode_lower(candidate));
        CacheFieldBuild f;
        f.name = std::move(candidate);
        f.source_column = c;
        fields.push_back(std::move(f));
    }
    // Fields below this index are source columns and stand in the same order as the columns.
    // Groupings and calculated fields come after them and have no value in the records.
    const std::size_t source_count = fields.size();
    std::vector<std::uint32_t> data_rows;
    // Rows with a value in the range's columns, found through the stored
    // cells only: an empty source area costs nothing.
    if (r.end.row > r.start.row)
        sheet.cells.for_each_in_range(RangeRef{{r.start.row + 1, r.start.col}, r.end},
                                      [&](std::uint32_t row, std::uint32_t, const Cell& cell) {
                                          // Only the last row added is compared, so this gives
                                          // each row once as long as the cells of a row are
                                          // visited together.
                                          if (!cell.value.is_empty() && (data_rows.empty() || data_rows.back() != row))
                                              data_rows.push_back(row);
                                      });
    // The statistics must be complete before groupings and item lists are chosen below. Rows
    // without any value are not in data_rows, so they do not count as blanks.
    for (std::uint32_t row : data_rows)
        for (std::uint32_t c = 0; c < cols; ++c) fields[c].stats.add(cell_value(sheet, row, r.start.col + c));

    // Date groups asked for by the axis fields.
    std::vector<const PivotField*> axis_fields;
    for (const PivotField& f : p.rows) axis_fields.push_back(&f);
    for (const PivotField& f : p.columns) axis_fields.push_back(&f);
    // One set of wanted groupings for each source column. A set drops repeats and sorts by enum
    // value, which the loop below relies on to go from fine to coarse.
    std::vector<std::set<int>> kinds(source_count);
    for (const PivotField* a : axis_fields) {
        if (a->date_group == PivotDateGroup::None) continue;
        auto i = source_field_named(fields, a->source_col);
        if (!i) continue;
        const ValueStats& s = fields[*i].stats;
        // A column qualifies only if its non-blank values are all numbers and both extremes are
        // valid dates. Otherwise the request is dropped and the axis map uses the plain column.
        if (!s.number || s.text || s.boolean || s.error || !valid_date(wb, s.min) || !valid_date(wb, s.max)) continue;
        kinds[*i].insert(static_cast<int>(a->date_group));
    }
    for (std::size_t i = 0; i < source_count; ++i) {
        if (kinds[i].empty()) continue;
        // Widens the range to whole days with an exclusive end: values from 45000.25 to 45010.5
        // give 45000 and 45011.
        const double start = std::floor(fields[i].stats.min), end = std::floor(fields[i].stats.max) + 1;
        // The finest grouping goes on the source column itself, and each coarser one becomes a new
        // field that the finer one points to. With five columns and months, quarters and years
        // wanted on field 2, field 2 holds months with par 5, field 5 holds quarters with par 6,
        // and field 6 holds years.
        std::size_t previous = i;
        bool first = true;
        // Finest first: days (4) down to years (1).
        for (auto it = kinds[i].rbegin(); it != kinds[i].rend(); ++it) {
            const auto kind = static_cast<PivotDateGroup>(*it);
            FieldGroup g{std::nullopt, i, kind, start, end, group_labels(wb, kind, start, end)};
            if (first) {
                fields[i].group = std::move(g);
                first = false;
                continue;
            }
            CacheFieldBuild added;
            added.name = unique_name(fields, group_field_name(kind));
            added.group = std::move(g);
            fields.push_back(std::move(added));
            // Reached by index after the push_back, because appending may move the vector's
            // elements and make an earlier reference invalid.
            fields[previous].group->par = fields.size() - 1;
            previous = fields.size() - 1;
        }
    }
    // Axis map.
    std::vector<std::optional<std::size_t>> axis;
    for (const PivotField* a : axis_fields) {
        auto i = source_field_named(fields, a->source_col);
        if (!i) {
            // An empty entry keeps later positions lined up with the model's rows and columns.
            axis.emplace_back();
            continue;
        }
        // Starts from the source column and moves to the field with the requested grouping. If
        // that grouping was not built, the source column stays chosen.
        std::size_t chosen = *i;
        if (a->date_group != PivotDateGroup::None) {
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (fields[k].group && fields[k].group->base == *i && fields[k].group->kind == a->date_group) {
                    chosen = k;
                    break;
                }
        }
        // A field stands once among the rows and columns: a second entry for
        // it (a grouping that could not be written, say) is left out.
        if (std::find(axis.begin(), axis.end(), std::optional<std::size_t>(chosen)) != axis.end()) {
            axis.emplace_back();
            continue;
        }
        // The table part lists an axis field's items by index, so an ungrouped one must have an
        // item list.
        if (!fields[chosen].group) fields[chosen].writes_items = true;
        axis.push_back(chosen);
    }
    for (const PivotFilter& f : p.filters) {
        // A filter on a column that is also a row or column field hides items there and needs
        // nothing more. One on another column becomes a page field, which also needs an item list.
        const bool on_axis = std::any_of(axis_fields.begin(), axis_fields.end(),
                                         [&](const PivotField* a) { return pivot_names_equal(a->source_col, f.source_col); });
        if (on_axis) continue;
        if (auto i = source_field_named(fields, f.source_col)) fields[*i].writes_items = true;
    }
    for (CacheFieldBuild& f : fields) {
        // A grouped field uses its labels as items, so it lists no values. Other source columns
        // with text, booleans or errors list their items even off the axes, while a purely numeric
        // one does so only if an axis or filter asked for it.
        if (f.group) f.writes_items = false;
        else if (f.source_column && (f.stats.text || f.stats.boolean || f.stats.error)) f.writes_items = true;
    }
    for (std::uint32_t row : data_rows)
        for (std::size_t i = 0; i < source_count; ++i) {
            CacheFieldBuild& f = fields[i];
            if (!f.writes_items) continue;
            const Value v = cell_value(sheet, row, r.start.col + *f.source_column);
            // At the limit new values are dropped from the list; the records loop below then
            // writes them inline.
            if (f.items.size() >= kMaxItems) continue;
            // The size before the append is the new item's index. For a known key emplace changes
            // nothing, so the first value met stays.
            auto [it, fresh] = f.item_index.emplace(item_key(v), static_cast<std::uint32_t>(f.items.size()));
            if (fresh) f.items.push_back(v);
        }
    // Calculated fields come last, once the source and grouping indexes are settled. One with a
    // blank name or formula, or with a name already in use, is skipped.
    for (const PivotCalcField& c : p.calculated_fields) {
        std::string formula = trimmed_text(c.formula);
        if (formula.starts_with('=')) formula = trimmed_text(std::string_view(formula).substr(1));
        const std::string name = trimmed_text(c.name);
        if (formula.empty() || name.empty()) continue;
        const bool dup = std::any_of(fields.begin(), fields.end(), [&](const CacheFieldBuild& f) { return pivot_names_equal(f.name, name); });
        if (dup) continue;
        CacheFieldBuild f;
        f.name = c.name;
        f.formula = std::move(formula);
        fields.push_back(std::move(f));
    }

    // The cache's number serves as its id and in its part names. The registry entry is added
    // further down, so nothing may be added to the registry before that.
    const std::uint32_t n = static_cast<std::uint32_t>(state.registry.size() + 1);
    const std::uint32_t t = ++state.tables;
    const std::string def_path = "xl/pivotCache/pivotCacheDefinition" + std::to_string(n) + ".xml";
    // Leaving out the records only keeps the file small; the definition still describes all
    // fields.
    const bool with_records = static_cast<std::uint64_t>(data_rows.size()) * source_count <= kMaxRecordCells;
    std::string def(x::kXmlDeclaration);
    def += "<pivotCacheDefinition xmlns=\"";
    def += x::kMainNamespace;
    def += "\" xmlns:r=\"";
    def += x::kRelationshipsNamespace;
    // The opening tag is left unfinished because the next attributes depend on whether a records
    // part, and so a relationship id, exists.
    def += "\"";
    if (with_records) {
        std::string rec(x::kXmlDeclaration);
        rec += "<pivotCacheRecords xmlns=\"";
        rec += x::kMainNamespace;
        rec += "\" xmlns:r=\"";
        rec += x::kRelationshipsNamespace;
        rec += "\" count=\"" + std::to_string(data_rows.size()) + "\">";
        for (std::uint32_t row : data_rows) {
            rec += "<r>";
            for (std::size_t i = 0; i < source_count; ++i) {
                const CacheFieldBuild& f = fields[i];
                const Value v = cell_value(sheet, row, r.start.col + *f.source_column);
                if (f.writes_items)
                    if (auto it = f.item_index.find(item_key(v)); it != f.item_index.end()) {
                        rec += "<x v=\"" + std::to_string(it->second) + "\"/>";
                        continue;
                    }
                rec += record_value(wb, f, v);
            }
            rec += "</r>";
        }
        rec += "</pivotCacheRecords>";
        const std::string rec_name = "pivotCacheRecords" + std::to_string(n) + ".xml";
        pw.add_part("xl/pivotCache/" + rec_name,
                    "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheRecords+xml", std::move(rec));
        const std::string rid = pw.add_relationship(def_path, "pivotCacheRecords", rec_name);
        def += " r:id=\"" + rid + "\" recordCount=\"" + std::to_string(data_rows.size()) + "\"";
    } else {
        def += " saveData=\"0\"";
    }
    // refreshOnLoad asks the application to rebuild the cache when it opens the file.
    def += " refreshOnLoad=\"1\" refreshedBy=\"Spreadsheet editor\" createdVersion=\"6\" refreshedVersion=\"6\" "
           "minRefreshableVersion=\"3\"><cacheSource type=\"worksheet\">" +
           src->fragment + "</cacheSource><cacheFields count=\"" + std::to_string(fields.size()) + "\">";
    for (const CacheFieldBuild& f : fields) def += cache_field_xml(wb, f);
    def += "</cacheFields></pivotCacheDefinition>";
    pw.add_part(def_path, "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotCacheDefinition+xml",
                std::move(def));
    // Stored relative to the workbook part, without the xl folder. The links from the sheet and
    // the table part climb one folder with "../" instead.
    state.registry.emplace_back(n, "pivotCache/pivotCacheDefinition" + std::to_string(n) + ".xml");
    const std::string table_path = "xl/pivotTables/pivotTable" + std::to_string(t) + ".xml";
    pw.add_relationship(sheet_part, "pivotTable", "../pivotTables/pivotTable" + std::to_string(t) + ".xml");
    pw.add_relationship(table_path, "pivotCacheDefinition",
                        "../pivotCache/pivotCacheDefinition" + std::to_string(n) + ".xml");
    // Moves fields and axis away, so neither may be used after this. The values follow the order
    // of PendingPivotTable's members.
    state.pending.push_back(PendingPivotTable{table_path, std::move(fields), std::move(axis), sheet_index, pivot_index, n});
    return true;
}

// The pivotField switch and the item type of a subtotal function.
std::pair<const char*, const char*> subtotal_switch(PivotFunc f) {
    switch (f) {
        case PivotFunc::Sum: return {"sumSubtotal", "sum"};
        // The two counting functions are easy to swap. Count maps to countA here and CountNumbers
        // to count, whereas subtotal_text uses "count" for Count.
        case PivotFunc::Count: return {"countASubtotal", "countA"};
        case PivotFunc::Average: return {"avgSubtotal", "avg"};
        case PivotFunc::Max: return {"maxSubtotal", "max"};
        case PivotFunc::Min: return {"minSubtotal", "min"};
        case PivotFunc::Product: return {"productSubtotal", "product"};
        case PivotFunc::CountNumbers: return {"countSubtotal", "count"};
        case PivotFunc::StdDev: return {"stdDevSubtotal", "stdDev"};
        case PivotFunc::StdDevP: return {"stdDevPSubtotal", "stdDevP"};
        case PivotFunc::Var: return {"varSubtotal", "var"};
        case PivotFunc::VarP: return {"varPSubtotal", "varP"};
    }
    return {"sumSubtotal", "sum"};
}

// The positions of a field's item labels in the order it shows them: those
// of a manual order first, in that order, then the others as they stand.
std::vector<std::size_t> item_positions(const std::vector<std::string>& labels, const PivotField* model) {
    // Each label is placed once, so the result is as long as labels. For labels A, B, C and a
    // manual order of C, X, A the result is 2, 0, 1: X matches nothing and B follows at the end.
    std::vector<std::size_t> out;
    std::vector<bool> placed(labels.size(), false);
    if (model != nullptr)
        for (const std::string& wanted : model->item_order)
            for (std::size_t k = 0; k < labels.size(); ++k)
                if (!placed[k] && pivot_names_equal(labels[k], wanted)) {
                    placed[k] = true;
                    out.push_back(k);
                    break;
                }
    for (std::size_t k = 0; k < labels.size(); ++k)
        if (!placed[k]) out.push_back(k);
    return out;
}

// Returns null for Sum, which is the format's default for a data field, and the caller then writes
// no subtotal attribute.
const char* subtotal_text(PivotFunc f) {
    switch (f) {
        case PivotFunc::Count: return "count";
        case PivotFunc::Average: return "average";
        case PivotFunc::Max: return "max";
        case PivotFunc::Min: return "min";
        case PivotFunc::Product: return "product";
        case PivotFunc::CountNumbers: return "countNums";
        case PivotFunc::StdDev: return "stdDev";
        case PivotFunc::StdDevP: return "stdDevp";
        case PivotFunc::Var: return "var";
        case PivotFunc::VarP: return "varp";
        case PivotFunc::Sum: break;
    }
    return nullptr;
}

// Works in two stages: it first matches the model's fields, filters and values to cache field
// indexes, dropping those without a match, then writes the elements in order. Indexes written here
// refer to the cache written earlier for the same pivot.
std::string pivot_table_xml(const PendingPivotTable& pending, const PivotTable& p, const std::map<std::string, std::uint32_t>& format_ids) {
    const auto& fields = pending.fields;
    // Axis entries with a cache field, split into rows and columns.
    std::vector<std::size_t> row_fields, col_fields;
    std::vector<const PivotField*> row_models, col_models;
    // k counts the empty entries too, because it also picks the model field: positions from
    // p.rows.size() on belong to p.columns. The field and model lists grow together and stay
    // parallel.
    for (std::size_t k = 0; k < pending.axis.size(); ++k) {
        if (!pending.axis[k]) continue;
        const bool row = k < p.rows.size();
        (row ? row_fields : col_fields).push_back(*pending.axis[k]);
        (row ? row_models : col_models).push_back(row ? &p.rows[k] : &p.columns[k - p.rows.size()]);
    }
    // Null for a field on neither axis, such as a page field or one used only as data.
    auto axis_model = [&](std::size_t field) -> const PivotField* {
        for (std::size_t k = 0; k < row_fields.size(); ++k)
            if (row_fields[k] == field) return row_models[k];
        for (std::size_t k = 0; k < col_fields.size(); ++k)
            if (col_fields[k] == field) return col_models[k];
        return nullptr;
    };
    // Filters: hidden items of axis fields, else page fields.
    std::map<std::size_t, const PivotFilter*> filter_of;
    std::vector<std::size_t> page_fields;
    for (const PivotFilter& f : p.filters) {
        // Compares against the cache field's name, so a filter can also reach an added grouping on
        // an axis by its generated name. Rows are searched before columns.
        std::optional<std::size_t> axis_field;
        for (std::size_t k : row_fields)
            if (!axis_field && pivot_names_equal(fields[k].name, f.source_col)) axis_field = k;
        for (std::size_t k : col_fields)
            if (!axis_field && pivot_names_equal(fields[k].name, f.source_col)) axis_field = k;
        if (axis_field) {
            filter_of[*axis_field] = &f;
            continue;
        }
        auto i = source_field_named(fields, f.source_col);
        // The first filter on a page field is kept and repeats are skipped. For an axis field
        // above, the last one wins.
        if (!i || std::find(page_fields.begin(), page_fields.end(), *i) != page_fields.end()) continue;
        page_fields.push_back(*i);
        filter_of[*i] = &f;
    }
    auto is_page = [&](std::size_t i) { return std::find(page_fields.begin(), page_fields.end(), i) != page_fields.end(); };
    // Data fields.
    std::vector<std::pair<const PivotValue*, std::size_t>> data;
    for (const PivotValue& v : p.values) {
        // A source column is preferred over a calculated field of the same name. A value that
        // matches neither is left out.
        std::optional<std::size_t> i = source_field_named(fields, v.source_col);
        if (!i)
            for (std::size_t k = 0; k < fields.size(); ++k)
                if (fields[k].formula && pivot_names_equal(fields[k].name, v.source_col)) {
                    i = k;
                    break;
                }
        if (i) data.emplace_back(&v, *i);
    }
    std::optional<std::size_t> values_in_rows;
    bool values_in_cols = false;
    // Only with two or more data fields is there a Values entry to place on an axis.
    if (data.size() >= 2) {
        if (p.values_on_rows) {
            std::size_t pos = row_fields.size();
            if (p.values_position) {
                // Turns a position among the model's rows into one among the rows actually
                // written. With rows A, a dropped field and B, position 2 becomes 1, so Values
                // still stands right before B.
                pos = 0;
                for (std::size_t k = 0; k < p.rows.size() && k < *p.values_position; ++k)
                    if (pending.axis[k]) ++pos;
            }
            values_in_rows = pos;
        } else {
            values_in_cols = true;
        }
    }
    auto hidden_items = [&](std::size_t i) {
        std::vector<bool> hidden;
        const auto labels = fields[i].item_labels();
        hidden.assign(labels.size(), false);
        auto it = filter_of.find(i);
        if (it == filter_of.end() || !it->second->selected) return hidden;
        const auto& sel = *it->second->selected;
        // A page field with a single choice is expressed by the item attribute of its pageField
        // element, so no item is hidden here.
        if (is_page(i) && sel.size() == 1) return hidden;
        bool all = true;
        for (std::size_t k = 0; k < labels.size(); ++k) {
            hidden[k] = std::none_of(sel.begin(), sel.end(), [&](const std::string& s) { return pivot_names_equal(s, labels[k]); });
            all = all && hidden[k];
        }
        // A selection that is empty or matches no label would hide every item, so it is treated as
        // no filter.
        if (all) hidden.assign(labels.size(), false);
        return hidden;
    };

    std::string name = p.name.empty() ? "PivotTable" + std::to_string(pending.pivot + 1) : p.name;
    std::string out(x::kXmlDeclaration);
    out += "<pivotTableDefinition xmlns=\"";
    out += x::kMainNamespace;
    out += "\" name=\"" + x::escape_xml_attr(name) + "\" cacheId=\"" + std::to_string(pending.cache_id) +
           "\" applyNumberFormats=\"0\" applyBorderFormats=\"0\" applyFontFormats=\"0\" applyPatternFormats=\"0\" "
           "applyAlignmentFormats=\"0\" applyWidthHeightFormats=\"1\" dataCaption=\"Values\" updatedVersion=\"6\" "
           "minRefreshableVersion=\"3\" useAutoFormatting=\"1\" itemPrintTitles=\"1\" createdVersion=\"6\" indent=\"0\"";
    // Attributes at the format's default are left out. compact defaults to true and outline to
    // false, so Compact layout only turns outline on, while Tabular only turns compact off.
    switch (p.layout) {
        case PivotLayout::Compact: out += " outline=\"1\" outlineData=\"1\""; break;
        case PivotLayout::Outline: out += " compact=\"0\" compactData=\"0\" outline=\"1\" outlineData=\"1\""; break;
        case PivotLayout::Tabular: out += " compact=\"0\" compactData=\"0\""; break;
    }
    if (p.values_on_rows) out += " dataOnRows=\"1\"";
    if (!p.show_headers) out += " showHeaders=\"0\"";
    // The names cross on purpose: the format's row totals are the sums at the end of each row,
    // which together form an extra column.
    if (!p.grand_totals_cols) out += " rowGrandTotals=\"0\"";
    if (!p.grand_totals_rows) out += " colGrandTotals=\"0\"";
    out += " multipleFieldFilters=\"0\">";

    // Without a known last range the location is just the anchor cell. The max calls keep the end
    // from falling above or left of the anchor.
    RangeRef loc{p.anchor, p.anchor};
    if (p.last_range) {
        loc.end.row = std::max(p.last_range->end.row, p.anchor.row);
        loc.end.col = std::max(p.last_range->end.col, p.anchor.col);
    }
    const std::size_t R = row_fields.size() + (values_in_rows ? 1 : 0);
    const std::size_t C = col_fields.size();
    // Counts the header rows above the data. With two column fields and several values in columns
    // it is 2 + 1 + 1 = 4; without column fields it is 1.
    const std::size_t first_data_row = C > 0 ? C + 1 + (values_in_cols ? 1 : 0) : 1;
    std::size_t first_data_col = 0;
    // Compact layout stacks all row fields in one column, so the data starts after one. The other
    // layouts give each row field its own column, so three row fields give 3. With no fields on
    // either axis it is 0.
    if (p.layout == PivotLayout::Compact) first_data_col = R + C > 0 ? 1 : 0;
    else first_data_col = R + C == 0 ? 0 : (R == 0 ? 1 : R);
    // Always the cell form: a report spanning whole rows is still a block of cells.
    const std::string ref = range_cells_text(loc);
    out += "<location ref=\"" + ref + "\" firstHeaderRow=\"1\" firstDataRow=\"" +
           std::to_string(first_data_row) + "\" firstDataCol=\"" + std::to_string(first_data_col) + "\"";
    if (!page_fields.empty()) out += " rowPageCount=\"" + std::to_string(page_fields.size()) + "\" colPageCount=\"1\"";
    out += "/>";

    out += "<pivotFields count=\"" + std::to_string(fields.size()) + "\">";
    // One element for each cache field in cache order, because the position is the only link
    // between the two.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const bool in_rows = std::find(row_fields.begin(), row_fields.end(), i) != row_fields.end();
        // A field takes one role, with rows before columns and columns before pages. Being a data
        // field is separate and can be combined with any of them.
        const bool in_cols = !in_rows && std::find(col_fields.begin(), col_fields.end(), i) != col_fields.end();
        const bool page = !in_rows && !in_cols && is_page(i);
        const bool is_data = std::any_of(data.begin(), data.end(), [&](const auto& d) { return d.second == i; });
        const PivotField* model = axis_model(i);
        const std::string* shown_name = model != nullptr && !model->name.empty() ? &model->name : nullptr;
        if (page && filter_of[i] != nullptr && !filter_of[i]->name.empty()) shown_name = &filter_of[i]->name;
        out += "<pivotField";
        if (in_rows) out += " axis=\"axisRow\"";
        if (in_cols) out += " axis=\"axisCol\"";
        if (page) out += " axis=\"axisPage\"";
        if (shown_name != nullptr) out += " name=\"" + x::escape_xml_attr(*shown_name) + "\"";
        if (is_data) out += " dataField=\"1\"";
        if (fields[i].formula) out += " dragToRow=\"0\" dragToCol=\"0\" dragToPage=\"0\"";
        if (p.layout == PivotLayout::Tabular) out += " compact=\"0\" outline=\"0\"";
        if (p.layout == PivotLayout::Outline) out += " compact=\"0\"";
        if (fields[i].group) out += " numFmtId=\"14\"";
        const std::vector<bool> hidden = hidden_items(i);
        const bool any_hidden = std::find(hidden.begin(), hidden.end(), true) != hidden.end();
        if (page && any_hidden) out += " multipleItemSelectionAllowed=\"1\"";
        out += " showAll=\"0\"";
        if (model != nullptr && model->sort == PivotSort::Asc) out += " sortType=\"ascending\"";
        if (model != nullptr && model->sort == PivotSort::Desc) out += " sortType=\"descending\"";
        // Subtotals: a row or column field's own, else the table's.
        const std::vector<PivotFunc> no_functions;
        const std::vector<PivotFunc>& functions = model != nullptr ? model->subtotal_funcs : no_functions;
        // Functions chosen for the field replace the automatic subtotal; the table's own setting
        // counts only for fields off the axes.
        const bool automatic = functions.empty() && (model != nullptr ? pivot_field_has_subtotals(p, *model) : p.subtotals);
        if (!automatic) out += " defaultSubtotal=\"0\"";
        for (PivotFunc f : functions) out += std::string(" ") + subtotal_switch(f).first + "=\"1\"";
        if (!p.subtotals_top) out += " subtotalTop=\"0\"";
        // Fields that are on no axis and are no page field need no item list, so the element ends
        // here.
        if (!(in_rows || in_cols || page)) {
            out += "/>";
            continue;
        }
        const auto labels = fields[i].item_labels();
        // The count must include the subtotal entries that follow the items: three labels with two
        // chosen functions give 5.
        const std::size_t totals = automatic ? 1 : functions.size();
        out += "><items count=\"" + std::to_string(labels.size() + totals) + "\">";
        // Elements stand in display order, while x still gives the item's position in the cache.
        // hidden and labels are therefore read by k.
        for (std::size_t k : item_positions(labels, model)) {
            out += "<item x=\"" + std::to_string(k) + "\"";
            if (hidden[k]) out += " h=\"1\"";
            if (model != nullptr && std::any_of(model->collapsed_items.begin(), model->collapsed_items.end(),
                                                [&](const std::string& c) { return pivot_names_equal(c, labels[k]); }))
                out += " sd=\"0\"";
            out += "/>";
        }
        if (automatic) out += "<item t=\"default\"/>";
        for (PivotFunc f : functions) out += std::string("<item t=\"") + subtotal_switch(f).second + "\"/>";
        out += "</items></pivotField>";
    }
    out += "</pivotFields>";
    auto field_list = [&](const char* tag, const std::vector<std::size_t>& list, std::optional<std::size_t> values_at) {
        std::vector<std::string> entries;
        for (std::size_t k : list) entries.push_back("<field x=\"" + std::to_string(k) + "\"/>");
        // The index -2 stands for the Values entry. The min keeps the insertion point inside the
        // list.
        if (values_at) entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(std::min(*values_at, entries.size())),
                                      "<field x=\"-2\"/>");
        if (entries.empty()) return;
        out += "<" + std::string(tag) + " count=\"" + std::to_string(entries.size()) + "\">";
        for (const auto& e : entries) out += e;
        out += "</" + std::string(tag) + ">";
    };
    field_list("rowFields", row_fields, values_in_rows);
    field_list("colFields", col_fields, values_in_cols ? std::optional<std::size_t>(col_fields.size()) : std::nullopt);
    if (!page_fields.empty()) {
        out += "<pageFields count=\"" + std::to_string(page_fields.size()) + "\">";
        for (std::size_t i : page_fields) {
            out += "<pageField fld=\"" + std::to_string(i) + "\"";
            // page_fields and filter_of are filled together, so this pointer is not null.
            const PivotFilter* f = filter_of[i];
            if (f->selected && f->selected->size() == 1) {
                const auto labels = fields[i].item_labels();
                // If the chosen item is not among the labels, no item attribute is written and no
                // choice is recorded.
                for (std::size_t k = 0; k < labels.size(); ++k)
                    if (pivot_names_equal(labels[k], f->selected->front())) {
                        out += " item=\"" + std::to_string(k) + "\"";
                        break;
                    }
            }
            out += " hier=\"-1\"/>";
        }
        out += "</pageFields>";
    }
    if (!data.empty()) {
        // The field that running totals and ranks go by: the first row field, else the first
        // column field, else field 0.
        const std::size_t base = !row_fields.empty() ? row_fields.front() : !col_fields.empty() ? col_fields.front() : 0;
        std::vector<std::string> used;
        out += "<dataFields count=\"" + std::to_string(data.size()) + "\">";
        for (const auto& [v, i] : data) {
            const std::string stem = v->name.empty() ? pivot_func_caption(v->func) + " of " + fields[i].name : v->name;
            std::string dname = stem;
            auto taken = [&](const std::string& n) {
                return std::any_of(used.begin(), used.end(), [&](const std::string& u) { return pivot_names_equal(u, n); });
            };
            // Data field names must differ from one another: two values named Total become Total
            // and Total2.
            for (std::uint32_t k = 2; taken(dname); ++k) dname = stem + std::to_string(k);
            used.push_back(dname);
            out += "<dataField name=\"" + x::escape_xml_attr(dname) + "\" fld=\"" + std::to_string(i) + "\"";
            if (const char* s = subtotal_text(v->func)) out += " subtotal=\"" + std::string(s) + "\"";
            switch (v->show_as) {
                case PivotShowAs::Normal: out += " baseField=\"0\" baseItem=\"0\""; break;
                case PivotShowAs::PercentOfGrandTotal: out += " showDataAs=\"percentOfTotal\" baseField=\"0\" baseItem=\"0\""; break;
                case PivotShowAs::PercentOfColumnTotal: out += " showDataAs=\"percentOfCol\" baseField=\"0\" baseItem=\"0\""; break;
                case PivotShowAs::PercentOfRowTotal: out += " showDataAs=\"percentOfRow\" baseField=\"0\" baseItem=\"0\""; break;
                case PivotShowAs::RunningTotal:
                    out += " showDataAs=\"runTotal\" baseField=\"" + std::to_string(base) + "\" baseItem=\"0\"";
                    break;
                case PivotShowAs::Rank: out += " baseField=\"" + std::to_string(base) + "\" baseItem=\"0\""; break;
            }
            // The format string must match a key of format_ids exactly. Without a match the data
            // field gets no number format.
            if (v->number_format)
                if (auto it = format_ids.find(*v->number_format); it != format_ids.end())
                    out += " numFmtId=\"" + std::to_string(it->second) + "\"";
            // Rank has no showDataAs value among the basic attributes, so it goes in an extension
            // element and the data field cannot close itself as the others do.
            if (v->show_as == PivotShowAs::Rank)
                out += "><extLst><ext uri=\"{E15A36E0-9728-4e99-A89B-3F7291B0FE68}\" "
                       "xmlns:x14=\"http://schemas.microsoft.com/office/spreadsheetml/2009/9/main\">"
                       "<x14:dataField pivotShowAs=\"rankDescending\"/></ext></extLst></dataField>";
            else
                out += "/>";
        }
        out += "</dataFields>";
    }
    out += "<pivotTableStyleInfo";
    if (!p.style.empty()) out += " name=\"" + x::escape_xml_attr(p.style) + "\"";
    out += " showRowHeaders=\"1\" showColHeaders=\"1\" showRowStripes=\"0\" showColStripes=\"0\" showLastColumn=\"1\"/>"
           "</pivotTableDefinition>";
    return out;
}

}  // namespace

// Repeats the refusal tests of write_one_cache without writing anything, and gives the reason as
// text for a message. nullopt means the pivot can be written. The two sets of tests must change
// together.
std::optional<std::string> pivot_unwritable_reason(const Workbook& workbook, std::size_t sheet, std::size_t pivot) {
    if (sheet >= workbook.sheet_count() || pivot >= workbook.sheet(sheet).pivots.size()) return "it is not in the workbook";
    const std::string& source = workbook.sheet(sheet).pivots[pivot].source;
    auto src = resolve_pivot_source(workbook, source, sheet, 0);
    if (!src || src->sheet >= workbook.sheet_count())
        return "its source \"" + trimmed_text(source) + "\" names no cells of this workbook";
    // The number in this message is written out by hand and must follow kMaxSourceCells.
    if (source_cells(src->range) > kMaxSourceCells) return "its source has more than 10,000,000 cells";
    return std::nullopt;
}

// Call this for each sheet before the other functions that use the state. The result of
// write_one_cache is ignored, so a pivot that cannot be written is skipped and the rest continue.
void write_pivot_caches(PivotWriteState& state, const Workbook& workbook, std::size_t sheet, x::PackageWriter& package,
                        std::string_view sheet_part) {
    if (sheet >= workbook.sheet_count()) return;
    for (std::size_t i = 0; i < workbook.sheet(sheet).pivots.size(); ++i)
        write_one_cache(state, workbook, sheet, i, package, sheet_part);
}

// The ids match those kept in the pending tables. Returns an empty string when there are no
// caches, so no empty element is written. Each call adds its relationships again, so it should run
// once per package.
std::string write_pivot_caches_list(const PivotWriteState& state, x::PackageWriter& package, std::string_view workbook_part) {
    if (state.registry.empty()) return {};
    std::string out = "<pivotCaches>";
    for (const auto& [id, target] : state.registry) {
        const std::string rid = package.add_relationship(workbook_part, "pivotCacheDefinition", target);
        out += "<pivotCache cacheId=\"" + std::to_string(id) + "\" r:id=\"" + rid + "\"/>";
    }
    return out + "</pivotCaches>";
}

// Gives each format string once, in order of first use, and only from pivots whose cache was
// written. Run it before write_pivot_tables, so that the formats can receive the ids passed there.
std::vector<std::string> collect_pivot_number_formats(const PivotWriteState& state, const Workbook& workbook) {
    std::vector<std::string> out;
    for (const PendingPivotTable& pending : state.pending) {
        if (pending.sheet >= workbook.sheet_count() || pending.pivot >= workbook.sheet(pending.sheet).pivots.size())
            continue;
        for (const PivotValue& v : workbook.sheet(pending.sheet).pivots[pending.pivot].values)
            if (v.number_format && std::find(out.begin(), out.end(), *v.number_format) == out.end())
                out.push_back(*v.number_format);
    }
    return out;
}

void write_pivot_tables(PivotWriteState& state, const Workbook& workbook, x::PackageWriter& package,
                        const std::map<std::string, std::uint32_t>& format_ids) {
    for (const PendingPivotTable& pending : state.pending) {
        if (pending.sheet >= workbook.sheet_count() || pending.pivot >= workbook.sheet(pending.sheet).pivots.size())
            continue;
        package.add_part(pending.path, "application/vnd.openxmlformats-officedocument.spreadsheetml.pivotTable+xml",
                         pivot_table_xml(pending, workbook.sheet(pending.sheet).pivots[pending.pivot], format_ids));
    }
    // Keeps a second call from adding the same parts again.
    state.pending.clear();
}

}  // namespace kg::sheet::io
