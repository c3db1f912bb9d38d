// The number-format commands: a preset name or an explicit code, the three
// one-click codes, and the decimal steps, which rewrite the active cell's
// code with one place more or fewer and give it to the whole selection.
// Codes are stored as given; the number-format engine decides how an
// invalid one shows.
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/cmd/format/format_commands.h"
#include "components/engine/cmd/format/style_application.h"
#include "components/engine/lib/args.h"
#include "components/engine/lib/engine.h"
#include "components/model/workbook/style_derivations.h"
#include "components/model/workbook/sheet_access.h"

namespace kg::sheet {
namespace {

// The four sections, split at semicolons, are for positive, negative, zero and text values. The
// preset table reuses both constants, so a preset and its one-click command give the same code.
constexpr std::string_view kAccountingCode = R"(_("$"* #,##0.00_);_("$"* \(#,##0.00\);_("$"* "-"??_);_(@_))";
constexpr std::string_view kCommaCode = R"(_(* #,##0.00_);_(* \(#,##0.00\);_(* "-"??_);_(@_))";

// The code text is built once and shared by every style derived in the run. The lambda holds it by
// reference, so it must not be kept beyond this call.
CmdResult apply_number_format_code(Engine& engine, const kg::Json& args, std::string code) {
    const SharedText shared = make_format_code(std::move(code));
    return format_selection(engine, args, [&shared](StyleTable& t, std::uint32_t id) {
        return derive_style_number_format(t, id, shared);
    });
}

}  // namespace

// Adds or removes one decimal place in a single section, at its last digit placeholder. With step
// 1, "0.00" becomes "0.000" and "0" becomes "0.0". With step -1, "0.00" becomes "0.0", and "0.0"
// becomes "0". Only the sign of step counts here, not its size.
std::string adjust_format_section_decimals(std::string section, int step) {
    std::optional<std::size_t> last_digit;
    std::optional<std::size_t> dot;
    bool quoted = false;
    bool bracketed = false;
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        // Bracketed text is skipped because it can hold zeros that are not placeholders. In
        // "[$-F800]dddd" the last zero would otherwise be taken as a digit, and ".0" would land
        // inside the bracket.
        if (bracketed) {
            if (c == ']') bracketed = false;
            continue;
        }
        if (c == '"') {
            quoted = true;
        } else if (c == '[') {
            bracketed = true;
        } else if (c == '0' || c == '#' || c == '?') {
            last_digit = i;
        } else if (c == '.') {
            if (!dot) dot = i;
        } else if (c == 'E' || c == 'e') {
            // Digits of the exponent must not count, so the scan ends here: "0.00E+00" grows to
            // "0.000E+00", with the exponent left alone.
            break;
        }
    }
    // A section without placeholders, such as "@" or a plain date, has no decimals to step and
    // comes back unchanged.
    if (!last_digit) return section;
    if (step > 0) {
        section.insert(*last_digit + 1, dot ? "0" : ".0");
    } else if (dot && *dot < *last_digit) {
        // The digit goes first. It lies after the dot, so the dot's index still holds for the next
        // line, which drops the dot when that digit was the only one behind it.
        section.erase(*last_digit, 1);
        if (*last_digit == *dot + 1) section.erase(*dot, 1);
    }
    return section;
}

namespace {

// The code and value come from the active cell of the active sheet, while args decide which cells
// receive the result. The bounds check must precede wb.sheet().
CmdResult step_decimals(Engine& engine, const kg::Json& args, int step) {
    const OpenWorkbook* doc = engine.active_document();
    if (doc == nullptr || doc->workbook->active_sheet >= doc->workbook->sheet_count()) return CmdError::no_workbook();
    const Workbook& wb = *doc->workbook;
    const Sheet& sheet = wb.sheet(wb.active_sheet);
    const CellRef at = doc->selection.active_cell;
    const std::string code = wb.styles.get(effective_style_id(sheet, at.row, at.col)).number_format();
    const Value value = cell_value_at(sheet, at.row, at.col);
    return apply_number_format_code(engine, args, adjust_decimals(code, value, step));
}

}  // namespace

// Names match exactly, including case. One that is not in the table is returned as it came, so a
// caller may pass a format code in place of a preset name.
std::string preset_number_format_code(std::string_view name) {
    struct Preset {
        std::string_view name, code;
    };
    static constexpr Preset kPresets[] = {
        {"General", "General"},
        {"Number", "0.00"},
        {"Currency", R"("$"#,##0.00)"},
        {"Accounting", kAccountingCode},
        {"Short Date", "m/d/yyyy"},
        {"Long Date", "[$-F800]dddd, mmmm dd, yyyy"},
        {"Time", "[$-F400]h:mm:ss AM/PM"},
        {"Percentage", "0.00%"},
        {"Fraction", "# ?/?"},
        {"Scientific", "0.00E+00"},
        {"Text", "@"},
        {"Comma", kCommaCode},
    };
    for (const Preset& p : kPresets) {
        if (p.name == name) return std::string(p.code);
    }
    return std::string(name);
}

// "General" has no placeholders to step, so its places are counted from the value as displayed. A
// number shown as 1.25 has two: step 1 gives "0.000" and step -1 gives "0.0". A whole number or a
// non-number starts from zero places, so step -1 gives "0".
std::string adjust_decimals(std::string_view code, const Value& value, int step) {
    if (code == "General") {
        int places = 0;
        if (value.is_number()) {
            const std::string shown = format_number_general(value.as_number());
            if (const auto dot = shown.find('.'); dot != std::string::npos)
                places = static_cast<int>(shown.size() - dot - 1);
        }
        const int n = step + places;
        if (n < 1) return "0";
        return "0." + std::string(static_cast<std::size_t>(n), '0');
    }
    std::string out;
    std::size_t start = 0;
    // Each section is stepped by itself, so "0.00;-0.00" becomes "0.000;-0.000". The last section
    // has no semicolon after it, and the loop leaves only once that section has been added, even
    // if it is empty.
    while (true) {
        const std::size_t semi = code.find(';', start);
        const std::string_view section = code.substr(start, semi == std::string_view::npos ? std::string_view::npos : semi - start);
        out += adjust_format_section_decimals(std::string(section), step);
        if (semi == std::string_view::npos) break;
        out += ';';
        start = semi + 1;
    }
    return out;
}

CmdResult cmd_home_number_format(Engine& engine, kg::Json args) {
    // An explicit code wins: when both arguments are given, `format` is not looked at.
    if (const auto code = arg_str(args, "code")) return apply_number_format_code(engine, args, std::string(*code));
    const auto format = arg_str(args, "format");
    if (!format) return CmdError::invalid_params("home.numberFormat", "missing `format` or `code`");
    return apply_number_format_code(engine, args, preset_number_format_code(*format));
}

CmdResult cmd_home_accounting(Engine& engine, kg::Json args) {
    return apply_number_format_code(engine, args, std::string(kAccountingCode));
}
CmdResult cmd_home_percent(Engine& engine, kg::Json args) { return apply_number_format_code(engine, args, "0%"); }
CmdResult cmd_home_comma(Engine& engine, kg::Json args) {
    return apply_number_format_code(engine, args, std::string(kCommaCode));
}
CmdResult cmd_home_increase_decimal(Engine& engine, kg::Json args) { return step_decimals(engine, args, 1); }
CmdResult cmd_home_decrease_decimal(Engine& engine, kg::Json args) { return step_decimals(engine, args, -1); }

}  // namespace kg::sheet
