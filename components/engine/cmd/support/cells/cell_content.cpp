#include "components/engine/cmd/support/cells/cell_content.h"

#include "base/ascii_text.h"
#include "components/core/cell_input.h"
#include "components/calc/eval/formula_arity.h"
#include "components/model/formula/parser.h"
#include "components/engine/lib/edit_transaction.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

constexpr int kMaxAddedClosingParens = 8;

bool looks_like_signed_formula(std::string_view input, DateSystem dates) {
    if (input.size() < 2 || (input[0] != '+' && input[0] != '-')) return false;
    if (parse_cell_number_text(input, dates)) return false;
    const char second = input[1];
    return second == '(' || (second >= 'A' && second <= 'Z') || (second >= 'a' && second <= 'z');
}

// Date and time functions give a General cell their natural format.
std::optional<std::string_view> format_for_formula(std::string_view text) {
    const std::string upper = ascii_upper(text);
    for (std::string_view p : {"TODAY(", "DATE(", "EDATE(", "EOMONTH(", "WORKDAY("}) {
        if (upper.starts_with(p)) return "m/d/yyyy";
    }
    if (upper.starts_with("NOW(")) return "m/d/yyyy h:mm";
    if (upper.starts_with("TIME(")) return "h:mm AM/PM";
    return std::nullopt;
}

}  // namespace

kg::Result<std::optional<Cell>, CmdError> cell_content_from_input(std::string_view input, std::uint32_t sheet,
                                                                   std::uint32_t row, std::uint32_t col,
                                                                   EditContext& ctx, bool close_parens) {
    Workbook& wb = ctx.workbook;
    const bool on_sheet = sheet < wb.sheet_count();
    const std::uint32_t style_id = on_sheet ? effective_style_id(wb.sheet(sheet), row, col) : 0;
    if (input.empty()) {
        if (style_id == 0 || !on_sheet) return std::optional<Cell>();
        Cell keep;
        keep.style = style_id;
        return std::optional<Cell>(std::move(keep));
    }
    const Style& style = wb.styles.get(style_id);
    Cell cell;
    cell.style = style_id;
    if (style.number_format() == "@") {
        cell.value = Value::text(std::string(input));
        return std::optional<Cell>(std::move(cell));
    }
    if (input.front() == '=' || looks_like_signed_formula(input, wb.date_system)) {
        std::string text(input.front() == '=' ? input.substr(1) : input);
        ParseResult<Expr> parsed = parse_formula(text, false);
        // The fault reported is the one in what was typed, not in a text with
        // closing parentheses the user never typed.
        const std::optional<ParseError> typed_fault = parsed.ok() ? std::nullopt : std::optional(parsed.error());
        for (int i = 0; close_parens && !parsed.ok() && i < kMaxAddedClosingParens; ++i) {
            text += ')';
            parsed = parse_formula(text, false);
        }
        if (!parsed.ok()) return CmdError::msg("There's a problem with this formula: " + typed_fault->message);
        if (auto refused = formula_argument_check(*parsed, text)) return CmdError::msg(std::move(refused->message));
        Formula formula = formula_from_expr(normalize_lambda_calls(wb, std::move(*parsed)));
        if (style.number_format() == "General") {
            if (auto code = format_for_formula(formula.text())) cell.style = derive_style_detected_format(wb.styles, style_id, *code);
        }
        cell.formula = make_formula(std::move(formula));
        return std::optional<Cell>(std::move(cell));
    }
    CellInput typed = parse_cell_input(input, wb.date_system);
    cell.value = std::move(typed.value);
    if (typed.format && style.number_format() == "General") cell.style = derive_style_detected_format(wb.styles, style_id, *typed.format);
    if (input.find('\n') != std::string_view::npos && !wb.styles.get(cell.style).align.wrap)
        cell.style = derive_style_wrap_on(wb.styles, cell.style);
    return std::optional<Cell>(std::move(cell));
}

std::string json_to_cell_input(const kg::Json& value) {
    if (value.is_null()) return "";
    if (value.is_boolean()) return value.get<bool>() ? "TRUE" : "FALSE";
    if (value.is_string()) return value.get<std::string>();
    return kg::dump_compact(value);
}

}  // namespace kg::sheet
