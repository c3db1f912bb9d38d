// home.cellStyle: a named cell style from the workbook's own list (names
// compared ignoring ASCII case) or the built-in catalogue. The five
// number-format styles change only the code; any other replaces the whole
// style, keeping the cell's own code when the named one is General. Either
// way the cells are then based on the named style, as a file records it.
#include <string>
#include <string_view>

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/cmd/format/style_application.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/builtin_cell_styles.h"
#include "components/model/workbook/style_derivations.h"

namespace kg::sheet {
namespace {

bool is_number_format_only(std::string_view name) {
    return name == "Comma" || name == "Percent" || name == "Currency" || name == "Comma [0]" || name == "Currency [0]";
}

}  // namespace

CmdResult cmd_home_cell_style(Engine& engine, kg::Json args) {
    const std::string name(arg_str(args, "name").value_or("Normal"));
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    std::optional<Style> named;
    for (const auto& [entry_name, style] : wb.cell_styles) {
        if (ascii_iequals(entry_name, name)) {
            named = style;
            named->named_style = entry_name;
            break;
        }
    }
    // A built-in style joins the workbook's list when first used, so the
    // saved book defines it with its own look, not a cell's.
    std::optional<Style> joins;
    if (!named) {
        named = builtin_cell_style(name, wb.theme);
        if (named && name != "Normal") joins = named;
        if (named) named->named_style = name;
    }
    if (!named) return CmdError::invalid_params_owned("home.cellStyle", "unknown cell style `" + name + "`");
    // The cells are then based on the style (Normal, whatever the book calls
    // it, is no link at all).
    if (ascii_iequals(named->named_style, "Normal") || ascii_iequals(named->named_style, io::book_normal_style_name(wb)))
        named->named_style.clear();
    const bool format_only = is_number_format_only(name);
    const Style found = std::move(*named);
    const auto derive = [&found, format_only](StyleTable& t, std::uint32_t id) {
        return derive_style_cell_style(t, id, found, format_only);
    };
    if (!joins) return format_selection(engine, args, derive);
    return format_selection(engine, args, derive, [&](Workbook& book) { book.cell_styles.emplace_back(name, *joins); });
}

}  // namespace kg::sheet
