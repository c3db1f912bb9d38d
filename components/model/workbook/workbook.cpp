#include "components/model/workbook/workbook.h"

#include "base/utf8.h"

#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/validations_cond_formats.h"

#include <algorithm>
#include <tuple>

namespace kg::sheet {

// ---------------------------------------------------------------- [SECTION] construction

Workbook new_workbook() {
    Workbook wb;
    wb.push_sheet(new_sheet("Sheet1"));
    wb.styles = default_style_table();
    wb.theme = default_theme();
    return wb;
}

Sheet::Sheet() = default;
Sheet::Sheet(const Sheet&) = default;
Sheet::Sheet(Sheet&&) noexcept = default;
Sheet& Sheet::operator=(const Sheet&) = default;
Sheet& Sheet::operator=(Sheet&&) noexcept = default;
Sheet::~Sheet() = default;

Sheet new_sheet(std::string name) {
    Sheet sheet;
    sheet.name = std::move(name);
    sheet.print = default_print_settings();
    return sheet;
}

std::shared_ptr<Sheet> clone_sheet(const Sheet& sheet) {
    // The member-wise copy is the rule: CellStore copies its band pointers,
    // the picture map its shared pointers, values share their texts and
    // arrays, and the package parts pointer is shared.
    return std::make_shared<Sheet>(sheet);
}

Sheet* Workbook::sheet_mut(std::size_t index) {
    if (index >= sheets.size()) return nullptr;
    SharedSheet& slot = sheets[index];
    if (slot.use_count() > 1) {
        std::shared_ptr<Sheet> copy = clone_sheet(*slot);
        Sheet* out = copy.get();
        slot = std::move(copy);
        return out;
    }
    // Unique: this workbook is the only holder, so writing cannot be seen
    // through any other copy.
    return const_cast<Sheet*>(slot.get());
}

std::size_t approx_bytes_not_in(const Workbook& held, const Workbook& newer) {
    std::size_t bytes = sizeof(Workbook) + held.sheets.capacity() * sizeof(SharedSheet);
    for (std::size_t i = 0; i < held.sheets.size(); ++i) {
        const SharedSheet& sheet = held.sheets[i];
        if (std::ranges::find(newer.sheets, sheet) != newer.sheets.end()) continue;
        // A map node: the entry and the tree's three links and colour.
        constexpr std::size_t kLineRecordBytes = sizeof(LineMap::value_type) + 4 * sizeof(void*);
        bytes += sizeof(Sheet) + (sheet->rows.size() + sheet->cols.size()) * kLineRecordBytes;
        const auto same_name = std::ranges::find_if(newer.sheets, [&](const SharedSheet& s) { return s->name == sheet->name; });
        const Sheet* counterpart = same_name != newer.sheets.end() ? same_name->get()
                                   : i < newer.sheets.size()       ? newer.sheets[i].get()
                                                                   : nullptr;
        bytes += sheet->cells.approx_bytes_not_in(counterpart != nullptr ? counterpart->cells : CellStore());
    }
    return bytes;
}

std::size_t Workbook::push_sheet(Sheet sheet) {
    sheets.push_back(std::make_shared<Sheet>(std::move(sheet)));
    return sheets.size() - 1;
}

// ---------------------------------------------------------------- [SECTION] look-ups

std::optional<std::size_t> sheet_index_by_name(const Workbook& workbook, std::string_view name) {
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        if (ascii_iequals(workbook.sheets[i]->name, name)) return i;
    }
    return std::nullopt;
}

const DefinedName* find_defined_name(const Workbook& workbook, std::string_view name, std::uint32_t sheet_index) {
    return workbook.names.find(name, sheet_index);
}

std::optional<std::pair<std::size_t, std::size_t>> find_table_by_name(const Workbook& workbook, std::string_view name) {
    for (std::size_t s = 0; s < workbook.sheets.size(); ++s) {
        const auto& tables = workbook.sheets[s]->tables;
        for (std::size_t t = 0; t < tables.size(); ++t) {
            if (ascii_iequals(tables[t].name, name)) return std::pair{s, t};
        }
    }
    return std::nullopt;
}

std::uint32_t next_drawing_object_id(const Workbook& workbook) {
    std::uint32_t top = 0;
    for (const SharedSheet& sheet : workbook.sheets) {
        for (const auto& c : sheet->charts) top = std::max(top, c.id);
        for (const auto& i : sheet->images) top = std::max(top, i.id);
        for (const auto& s : sheet->shapes) top = std::max(top, s.id);
        for (const auto& t : sheet->tables) top = std::max(top, t.id);
        for (const auto& s : sheet->slicers) top = std::max(top, s.id);
    }
    // An id of 0xFFFFFFFF would wrap to 0; keep the largest value instead.
    return top == UINT32_MAX ? top : top + 1;
}

std::uint32_t next_pivot_table_id(const Workbook& workbook) {
    std::optional<std::uint32_t> largest;
    for (const SharedSheet& sheet : workbook.sheets) {
        for (const PivotTable& p : sheet->pivots) largest = std::max(largest.value_or(0), p.id);
    }
    std::uint32_t candidate = 1;
    if (largest) candidate = *largest == UINT32_MAX ? UINT32_MAX : *largest + 1;
    return std::max(candidate, next_drawing_object_id(workbook));
}

std::string first_free_pivot_table_name(std::uint64_t& counter, const std::function<bool(std::string_view)>& taken) {
    // Finitely many objects hold a name, so a free one is always found.
    for (;; ++counter) {
        std::string candidate = "PivotTable" + std::to_string(counter);
        if (!taken(candidate)) return candidate;
    }
}

std::string next_pivot_table_name(const Workbook& workbook, const std::function<bool(std::string_view)>& taken_too) {
    const auto taken = [&](std::string_view name) {
        if (taken_too && taken_too(name)) return true;
        return std::any_of(workbook.sheets.begin(), workbook.sheets.end(), [&](const SharedSheet& sheet) {
            return std::any_of(sheet->pivots.begin(), sheet->pivots.end(),
                               [&](const PivotTable& p) { return kg::ascii_iequals(p.name, name); });
        });
    };
    std::uint64_t counter = 1;
    return first_free_pivot_table_name(counter, taken);
}

std::vector<DrawingSlot> drawing_stack(const Sheet& sheet) {
    struct Entry {
        DrawingSlot slot;
        std::uint32_t id = 0;
        bool placed = false;
    };
    std::vector<Entry> entries;
    entries.reserve(sheet.charts.size() + sheet.images.size() + sheet.shapes.size());
    const auto add = [&](DrawingKind kind, const auto& list) {
        for (std::size_t i = 0; i < list.size(); ++i) entries.push_back({{kind, i}, list[i].id});
    };
    add(DrawingKind::Shape, sheet.shapes);
    add(DrawingKind::Image, sheet.images);
    add(DrawingKind::Chart, sheet.charts);
    // Looked up by (kind, id); objects sharing both are taken in list order.
    std::vector<std::size_t> by_ref(entries.size());
    for (std::size_t i = 0; i < by_ref.size(); ++i) by_ref[i] = i;
    const auto key = [&](std::size_t i) { return std::tuple(entries[i].slot.kind, entries[i].id, i); };
    std::sort(by_ref.begin(), by_ref.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<DrawingSlot> out;
    out.reserve(entries.size());
    for (const DrawingRef& ref : sheet.stacking) {
        auto it = std::lower_bound(by_ref.begin(), by_ref.end(), ref, [&](std::size_t i, const DrawingRef& r) {
            return std::pair(entries[i].slot.kind, entries[i].id) < std::pair(r.kind, r.id);
        });
        for (; it != by_ref.end() && entries[*it].slot.kind == ref.kind && entries[*it].id == ref.id; ++it)
            if (!entries[*it].placed) {
                entries[*it].placed = true;
                out.push_back(entries[*it].slot);
                break;
            }
    }
    std::vector<const Entry*> rest;
    for (const Entry& e : entries)
        if (!e.placed) rest.push_back(&e);
    std::stable_sort(rest.begin(), rest.end(), [](const Entry* a, const Entry* b) { return a->id < b->id; });
    for (const Entry* e : rest) out.push_back(e->slot);
    return out;
}

DrawingRef drawing_ref(const Sheet& sheet, DrawingSlot slot) {
    switch (slot.kind) {
        case DrawingKind::Chart: return {slot.kind, sheet.charts.at(slot.index).id};
        case DrawingKind::Image: return {slot.kind, sheet.images.at(slot.index).id};
        case DrawingKind::Shape: break;
    }
    return {DrawingKind::Shape, sheet.shapes.at(slot.index).id};
}

std::vector<std::pair<std::uint32_t, CellRef>> comment_walk_places(const Workbook& workbook) {
    std::vector<std::pair<std::uint32_t, CellRef>> out;
    for (std::size_t i = 0; i < workbook.sheets.size(); ++i) {
        const Sheet& sheet = *workbook.sheets[i];
        if (sheet.visibility != SheetVisibility::Visible) continue;
        for (const auto& [cell, comment] : sheet.comments) {
            if (comment.threaded) out.emplace_back(static_cast<std::uint32_t>(i), cell);
        }
    }
    return out;
}

// ---------------------------------------------------------------- [SECTION] sheet names

namespace {

kg::Error name_error(std::string message) { return kg::Error{"invalid_sheet_name", std::move(message)}; }

}  // namespace

kg::Result<void> validate_sheet_name(const Workbook& workbook, std::string_view name,
                                     std::optional<std::size_t> exclude) {
    const std::size_t length = kg::count_scalars(name);
    if (length == 0) return name_error("A sheet name can't be blank.");
    if (length > 31) return name_error("A sheet name can't be longer than 31 characters.");
    if (name.find_first_of(":\\/?*[]") != std::string_view::npos)
        return name_error("A sheet name can't contain any of these characters: : \\ / ? * [ ]");
    if (name.front() == '\'' || name.back() == '\'')
        return name_error("A sheet name can't begin or end with an apostrophe.");
    if (ascii_iequals(name, "History")) return name_error("\"History\" is a reserved name.");
    if (const auto found = sheet_index_by_name(workbook, name); found && (!exclude || *found != *exclude))
        return name_error("That name is already taken. Try a different one.");
    return {};
}

std::string unused_sheet_name(const Workbook& workbook) {
    // At most sheet_count() names can be taken, so this ends within that many steps.
    for (std::size_t n = 1;; ++n) {
        std::string candidate = "Sheet" + std::to_string(n);
        if (!sheet_index_by_name(workbook, candidate)) return candidate;
    }
}

std::string clean_sheet_name_chars(std::string_view text, std::size_t maximum) {
    std::string out;
    std::size_t kept = 0;
    for (std::size_t pos = 0; pos < text.size() && kept < maximum;) {
        const std::size_t from = pos;
        const char32_t c = kg::next_scalar(text, pos);
        if (c == U'*' || c == U'/' || c == U':' || c == U'?' || c == U'[' || c == U'\\' || c == U']') continue;
        if (c == kg::kReplacementCharacter && kg::utf8_sequence_length(text, from) == 0) {
            kg::append_utf8(out, c);  // a stray byte becomes one replacement character
        } else {
            out.append(text.substr(from, pos - from));
        }
        ++kept;
    }
    return out;
}

// ---------------------------------------------------------------- [SECTION] object records

bool Table::has_data_row() const {
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    return rows > (header_row ? 1u : 0u) + (totals_row ? 1u : 0u);
}

std::optional<std::size_t> Table::column_index_by_name(std::string_view wanted) const {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (ascii_iequals(columns[i].name, wanted)) return i;
    }
    return std::nullopt;
}

PivotTable new_pivot_table() { return PivotTable{}; }

bool pivot_field_has_subtotals(const PivotTable& pivot, const PivotField& field) {
    return !field.subtotal_funcs.empty() || field.subtotals.value_or(pivot.subtotals);
}

PrintSettings default_print_settings() { return PrintSettings{}; }

HeaderFooterVariant header_footer_variant(const PrintSettings& print, bool first_page_of_sheet,
                                          std::uint64_t printed_page_number) {
    if (first_page_of_sheet && print.different_first) return HeaderFooterVariant::First;
    if (print.different_odd_even && printed_page_number % 2 == 0) return HeaderFooterVariant::Even;
    return HeaderFooterVariant::Default;
}

std::optional<int> header_footer_kind(std::string_view text) {
    if (text == "odd" || text == "all") return 0;
    if (text == "even") return 1;
    if (text == "first") return 2;
    return std::nullopt;
}

int icon_set_size(std::string_view name) {
    if (name.empty() || name.front() < '0' || name.front() > '9') return 3;
    const int d = name.front() - '0';
    return d <= 3 ? 3 : d == 4 ? 4 : 5;
}

bool ranges_contain_cell(const EditRange& range, std::uint32_t row, std::uint32_t col) {
    return std::any_of(range.ranges.begin(), range.ranges.end(),
                       [&](const RangeRef& r) { return r.contains(CellRef{row, col}); });
}

}  // namespace kg::sheet
