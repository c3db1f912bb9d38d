// The commands on whole sheets: hide, unhide, move or copy, rename, tab
// colour, activate, insert and delete. Names compare ASCII case-insensitively.
// A workbook keeps at least one visible sheet; a protected structure refuses
// insertion and deletion.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "components/core/value.h"
#include "components/engine/cmd/sheet/sheet_commands.h"
#include "components/engine/cmd/support/names/default_names.h"
#include "components/engine/io/formula_rewrites.h"
#include "components/engine/cmd/support/names/defined_name_lists.h"
#include "components/engine/cmd/support/styles/style_args.h"
#include "components/model/formula/printer.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/engine/lib/engine.h"
#include "components/model/rewrite/map_expr_refs.h"
#include "components/model/rewrite/reference_rewrites.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/pivots.h"
#include "components/model/workbook/tables_filters.h"
#include "components/model/workbook/style.h"

namespace kg::sheet {
namespace {

constexpr std::string_view kLastVisibleText = "A workbook must contain at least one visible worksheet.";
constexpr std::string_view kProtectedStructureText = "The workbook is protected and cannot be changed.";

std::size_t visible_sheet_count(const Workbook& wb) {
    return static_cast<std::size_t>(std::count_if(wb.sheets.begin(), wb.sheets.end(), [](const SharedSheet& s) {
        return s->visibility == SheetVisibility::Visible;
    }));
}

std::uint32_t first_visible_sheet(const Workbook& wb) {
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        if (wb.sheet(i).visibility == SheetVisibility::Visible) return static_cast<std::uint32_t>(i);
    return 0;
}

// A JSON non-negative integer (no fraction), else none.
std::optional<std::uint64_t> arg_index(const kg::Json& args, std::string_view key) {
    if (!args.is_object()) return std::nullopt;
    auto it = args.find(std::string(key));
    if (it == args.end()) return std::nullopt;
    if (it->is_number_unsigned()) return it->get<std::uint64_t>();
    if (it->is_number_integer() && it->get<std::int64_t>() >= 0) return static_cast<std::uint64_t>(it->get<std::int64_t>());
    return std::nullopt;
}

kg::Result<const OpenWorkbook*, CmdError> open_document(const Engine& engine) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    return doc;
}

CmdResult set_visibility(Engine& engine, std::uint32_t index, SheetVisibility visibility, bool activate) {
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto sheet = sheet_by_index_or_err(ctx.workbook, index);
        if (!sheet.ok()) return std::move(sheet).error();
        (*sheet)->visibility = visibility;
        if (activate) ctx.workbook.active_sheet = index;
        else if (ctx.workbook.active_sheet == index) ctx.workbook.active_sheet = first_visible_sheet(ctx.workbook);
        return kg::Json(nullptr);
    });
}

CmdResult move_sheet(EditContext& ctx, std::uint32_t s, std::uint64_t to) {
    Workbook& wb = ctx.workbook;
    const std::size_t n = wb.sheet_count();
    const auto d = static_cast<std::uint32_t>(std::min<std::uint64_t>(n - 1, to));
    SharedSheet moving = wb.sheets[s];
    wb.sheets.erase(wb.sheets.begin() + s);
    wb.sheets.insert(wb.sheets.begin() + d, std::move(moving));
    for (DefinedName& name : wb.names.edit()) {
        if (!name.scope) continue;
        std::uint32_t& k = *name.scope;
        if (k == s) k = d;
        else if (s < k && k <= d) k -= 1;
        else if (d <= k && k < s) k += 1;
    }
    wb.active_sheet = d;
    return kg::Json(nullptr);
}

// A copied sheet's tables: each takes a name of its own in the workbook,
// and what on the copy names a table of it (its cells'
// formulas, its objects' and rules' formula texts, its calculated columns,
// its own defined names, its slicers) names the copy's table; formulas
// elsewhere keep naming the source's. A plain name of a table's text stays
// where the copy has a sheet-level name of that text, which hides the table
// there.
void carry_copied_tables(Workbook& wb, Sheet& copy, std::vector<DefinedName>& own_names) {
    if (copy.tables.empty()) return;
    struct Renamed {
        std::string from;
        std::string to;
        bool keep_names;
    };
    std::vector<Renamed> renames;
    for (Table& table : copy.tables) {
        const auto chosen = [&](std::string_view name) {
            return std::any_of(renames.begin(), renames.end(), [&](const Renamed& r) { return kg::ascii_iequals(r.to, name); });
        };
        std::string name = copied_table_name(wb, table.name, chosen);
        const bool hidden = std::any_of(own_names.begin(), own_names.end(),
                                        [&](const DefinedName& n) { return kg::ascii_iequals(n.name, table.name); });
        renames.push_back(Renamed{table.name, name, hidden});
        table.name = std::move(name);
    }
    const auto follow = [&](Expr tree) {
        return map_expr_refs(std::move(tree), [&](Expr node) {
            for (const Renamed& r : renames) node = rename_table_in_reference(std::move(node), r.from, r.to, r.keep_names);
            return node;
        });
    };
    io::rewrite_sheet_formula_texts(copy, follow);
    for (DefinedName& name : own_names) name.formula = rewrite_formula_text(name.formula, follow);
    for (Slicer& slicer : copy.slicers)
        for (const Renamed& r : renames)
            if (kg::ascii_iequals(slicer.table, r.from)) {
                slicer.table = r.to;
                break;
            }
}

// A copied sheet's tables, charts, pictures, shapes and slicers take new
// ids from the workbook's one id space, in that order, each list in its own
// order, so that no two objects of the workbook share one (the window's
// selection and the object commands find an object by its id). The copy's
// stacking order names its own objects by their new ids; an entry naming
// no object of the sheet goes. The id after the last one taken is returned.
std::uint32_t renumber_copied_objects(const Workbook& wb, Sheet& copy) {
    std::uint32_t next = next_drawing_object_id(wb);
    const auto take = [&] {
        const std::uint32_t id = next;
        if (next < UINT32_MAX) ++next;
        return id;
    };
    // (kind, old id) -> the new ids of the objects that had it, in list order.
    std::map<std::pair<DrawingKind, std::uint32_t>, std::deque<std::uint32_t>> renumbered;
    const auto renumber = [&](DrawingKind kind, auto& list) {
        for (auto& object : list) {
            const std::uint32_t id = take();
            renumbered[{kind, object.id}].push_back(id);
            object.id = id;
        }
    };
    for (Table& table : copy.tables) table.id = take();
    renumber(DrawingKind::Chart, copy.charts);
    renumber(DrawingKind::Image, copy.images);
    renumber(DrawingKind::Shape, copy.shapes);
    for (Slicer& slicer : copy.slicers) slicer.id = take();
    std::vector<DrawingRef> stacking;
    for (const DrawingRef& ref : copy.stacking) {
        const auto it = renumbered.find({ref.kind, ref.id});
        if (it == renumbered.end() || it->second.empty()) continue;
        stacking.push_back(DrawingRef{ref.kind, it->second.front()});
        it->second.pop_front();
    }
    copy.stacking = std::move(stacking);
    return next;
}

// A copied sheet's PivotTables are PivotTables of their own: the commands
// find one by its name or its id anywhere in the workbook, and a saved book
// names each once. Each takes the first free "PivotTable" n (the copy's
// earlier ones counting) and an id past every PivotTable's and drawing
// object's, the copy's renumbered objects (`objects_next`) included, in
// list order. A chart of the copy bound to a PivotTable of the source that
// the copy holds is bound to the copy's under its new name.
void carry_copied_pivots(const Workbook& wb, Sheet& copy, std::string_view source_name, std::uint32_t objects_next) {
    if (copy.pivots.empty()) return;
    std::uint32_t next = std::max(next_pivot_table_id(wb), objects_next);
    std::vector<std::pair<std::string, std::string>> renamed;  // (source's name, copy's name), list order
    for (PivotTable& pivot : copy.pivots) {
        const auto chosen = [&](std::string_view name) {
            return std::any_of(renamed.begin(), renamed.end(),
                               [&](const auto& r) { return kg::ascii_iequals(r.second, name); });
        };
        std::string name = next_pivot_table_name(wb, chosen);
        renamed.emplace_back(pivot.name, name);
        pivot.name = std::move(name);
        pivot.id = next;
        if (next < UINT32_MAX) ++next;
    }
    for (Chart& chart : copy.charts) {
        if (!chart.pivot) continue;
        const auto [sheet, rest] = split_sheet_qualified_ref(*chart.pivot);
        if (!sheet || !kg::ascii_iequals(*sheet, source_name)) continue;
        const auto pivot = rest;  // a lambda may not name a structured binding
        const auto held = std::find_if(renamed.begin(), renamed.end(),
                                       [&](const auto& r) { return kg::ascii_iequals(r.first, pivot); });
        if (held != renamed.end()) chart.pivot = quote_sheet_name(copy.name) + "!" + held->second;
    }
}

CmdResult copy_sheet(EditContext& ctx, std::uint32_t s, std::uint64_t to) {
    Workbook& wb = ctx.workbook;
    const std::size_t n = wb.sheet_count();
    const Sheet& source = wb.sheet(s);
    std::shared_ptr<Sheet> copy = clone_sheet_cmd(source);
    copy->package_parts = nullptr;
    copy->name = copied_sheet_name(wb, source.name);
    const std::string old_name = source.name;
    const auto p = static_cast<std::uint32_t>(std::min<std::uint64_t>(n, to));
    std::vector<DefinedName> twins = copy_sheet_scoped_names(wb.names, s, old_name, copy->name, p);
    carry_copied_tables(wb, *copy, twins);
    carry_copied_pivots(wb, *copy, old_name, renumber_copied_objects(wb, *copy));
    for (DefinedName& name : wb.names.edit())
        if (name.scope && *name.scope >= p) *name.scope += 1;
    for (DefinedName& twin : twins) wb.names.push_back(std::move(twin));
    wb.sheets.insert(wb.sheets.begin() + p, std::move(copy));
    wb.active_sheet = p;
    return kg::Json(nullptr);
}

}  // namespace

CmdResult cmd_sheet_hide(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto doc = open_document(engine);
    if (!doc.ok()) return std::move(doc).error();
    if (visible_sheet_count(*(*doc)->workbook) < 2) return CmdError::msg(std::string(kLastVisibleText));
    return set_visibility(engine, *sheet, SheetVisibility::Hidden, false);
}

CmdResult cmd_sheet_unhide(Engine& engine, kg::Json args) {
    if (args.is_object() && args.contains("sheet")) {
        auto sheet = arg_sheet_index(engine, args);
        if (!sheet.ok()) return std::move(sheet).error();
        return set_visibility(engine, *sheet, SheetVisibility::Visible, true);
    }
    auto doc = open_document(engine);
    if (!doc.ok()) return std::move(doc).error();
    kg::Json names = kg::Json::array();
    for (const SharedSheet& s : (*doc)->workbook->sheets)
        if (s->visibility != SheetVisibility::Visible) names.push_back(s->name);
    if (names.empty()) return CmdError::msg("No sheets are hidden.");
    queue_dialog(engine, "unhideSheet", kg::Json{{"sheets", std::move(names)}});
    return kg::Json(nullptr);
}

CmdResult cmd_sheet_move(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const bool copy = arg_bool(args, "copy").value_or(false);
    const std::optional<std::uint64_t> to = arg_index(args, "to");
    if (!to) return CmdError::invalid_params("sheet.move", "missing `to`");
    const std::uint32_t s = *sheet;
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    // Each sheet's remembered selection goes with it (a copy starts with its
    // source's), and the sheet made active shows its own.
    doc->remember_active_selection();
    const std::size_t count = doc->workbook->sheet_count();
    std::vector<Selection> saved = doc->sheet_selections;
    if (saved.size() < count) saved.resize(count, Selection::one_cell({0, 0}));
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        if (s >= ctx.workbook.sheet_count()) return CmdError::invalid_params("sheet.move", "no such sheet");
        ctx.full_recalc = true;
        CmdResult moved = copy ? copy_sheet(ctx, s, *to) : move_sheet(ctx, s, *to);
        if (moved.ok()) ctx.selection = saved[s];
        return moved;
    });
    if (!done.ok()) return done;
    OpenWorkbook* open = engine.active_document();
    const auto at = static_cast<std::ptrdiff_t>(open->workbook->active_sheet);
    if (copy) {
        Selection source = saved[s];
        saved.insert(saved.begin() + at, std::move(source));
    } else {
        Selection moving = std::move(saved[s]);
        saved.erase(saved.begin() + s);
        saved.insert(saved.begin() + at, std::move(moving));
    }
    open->sheet_selections = std::move(saved);
    return done;
}

CmdResult cmd_sheet_rename(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    const std::optional<std::string_view> given = arg_str(args, "name");
    if (!given) return CmdError::invalid_params("sheet.rename", "missing `name`");
    const std::string name = std::string(trim_unicode_space(*given));
    auto doc = open_document(engine);
    if (!doc.ok()) return std::move(doc).error();
    if (auto valid = validate_sheet_name(*(*doc)->workbook, name, *sheet); !valid.ok()) {
        return CmdError::msg(valid.error().message);
    }
    const std::uint32_t index = *sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, index);
        if (!writable.ok()) return std::move(writable).error();
        const SheetRename rename{(*writable)->name, name};
        (*writable)->name = name;
        io::rename_sheet_references(ctx.workbook, std::span<const SheetRename>(&rename, 1));
        ctx.full_recalc = true;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_sheet_tab_color(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    std::optional<Color> color =
        arg_color_value(args.is_object() && args.contains("color") ? &args["color"] : nullptr);
    if (color && color->kind == Color::Kind::Auto) color.reset();
    const std::uint32_t index = *sheet;
    return run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        auto writable = sheet_by_index_or_err(ctx.workbook, index);
        if (!writable.ok()) return std::move(writable).error();
        (*writable)->tab_color = color;
        return kg::Json(nullptr);
    });
}

CmdResult cmd_sheet_activate(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    doc->set_active_sheet(*sheet);
    kg::Json result = kg::Json::object();
    result["sheet"] = *sheet;
    result["name"] = doc->workbook->sheet(doc->workbook->active_sheet).name;
    return result;
}

CmdResult cmd_home_insert_sheet(Engine& engine, kg::Json args) {
    auto doc = open_document(engine);
    if (!doc.ok()) return std::move(doc).error();
    const Workbook& wb = *(*doc)->workbook;
    if (wb.protected_structure) return CmdError::msg(std::string(kProtectedStructureText));
    const std::optional<std::string_view> given = arg_str(args, "name");
    const std::string name = given ? std::string(*given) : unused_sheet_name(wb);
    if (auto valid = validate_sheet_name(wb, name); !valid.ok()) return CmdError::msg(valid.error().message);
    const std::optional<std::uint64_t> before = arg_index(args, "before");
    const auto p = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(wb.sheet_count(), before.value_or(std::uint64_t{wb.active_sheet} + 1)));
    // The new sheet becomes active: the sheet left keeps its selection.
    engine.active_document()->remember_active_selection();
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        Workbook& w = ctx.workbook;
        w.sheets.insert(w.sheets.begin() + p, std::make_shared<const Sheet>(new_sheet(name)));
        for (DefinedName& n : w.names.edit())
            if (n.scope && *n.scope >= p) *n.scope += 1;
        w.active_sheet = p;
        ctx.selection = Selection::one_cell({0, 0});
        ctx.full_recalc = true;
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    OpenWorkbook* open = engine.active_document();
    std::vector<Selection>& saved = open->sheet_selections;
    saved.insert(saved.begin() + std::min<std::size_t>(p, saved.size()), Selection::one_cell({0, 0}));
    kg::Json result = kg::Json::object();
    result["index"] = p;
    result["name"] = name;
    return result;
}

CmdResult cmd_home_delete_sheet(Engine& engine, kg::Json args) {
    auto sheet = arg_sheet_index(engine, args);
    if (!sheet.ok()) return std::move(sheet).error();
    auto doc = open_document(engine);
    if (!doc.ok()) return std::move(doc).error();
    const Workbook& wb = *(*doc)->workbook;
    if (wb.protected_structure) return CmdError::msg(std::string(kProtectedStructureText));
    if (visible_sheet_count(wb) < 2) return CmdError::msg(std::string(kLastVisibleText));
    const std::vector<std::string> order = sheet_names(wb);
    const std::uint32_t i = *sheet;
    const std::string deleted = order[i];
    CmdResult done = run_edit_transaction(engine, [&](EditContext& ctx) -> CmdResult {
        Workbook& w = ctx.workbook;
        w.sheets.erase(w.sheets.begin() + i);
        remove_names_scoped_to_sheet(w.names, i);
        for (DefinedName& n : w.names.edit())
            if (n.scope && *n.scope > i) *n.scope -= 1;
        io::rewrite_all_formula_texts(w, [&](std::string_view, Expr tree) {
            return retarget_deleted_sheet_refs(std::move(tree), deleted, order);
        });
        const std::int64_t count = static_cast<std::int64_t>(w.sheet_count());
        std::int64_t a = w.active_sheet;
        if (a >= count || i < a) a = std::max<std::int64_t>(0, std::min(count - 1, a - 1));
        w.active_sheet = static_cast<std::uint32_t>(a);
        ctx.selection = Selection::one_cell({0, 0});
        ctx.full_recalc = true;
        return kg::Json(nullptr);
    });
    if (!done.ok()) return done;
    std::vector<Selection>& saved = engine.active_document()->sheet_selections;
    if (i < saved.size()) saved.erase(saved.begin() + i);
    return done;
}

}  // namespace kg::sheet
