#include "components/ui-desktop/ribbon/common/font_pickers.h"

#include <array>
#include <charconv>
#include <cmath>

#include "components/ui-desktop/commands/ui_commands.h"
#include "components/ui-desktop/state/spreadsheet_ui.h"

namespace kg::sheet::ui {
namespace {

const std::array<std::string, 17> kPickerFamilies = {
    "Aptos",   "Aptos Narrow", "Arial",       "Calibri",  "Cambria",  "Candara",         "Consolas",
    "Courier New", "Garamond", "Georgia",     "Helvetica", "Helvetica Neue", "Segoe UI", "Tahoma",
    "Times New Roman", "Trebuchet MS", "Verdana"};

}  // namespace

std::span<const std::string> font_picker_families() { return kPickerFamilies; }

void font_size_command(SpreadsheetUi& ui, std::string_view text) {
    float n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return;
    run_ui_command(ui, "home.fontSize", Json{{"size", std::isfinite(n) ? Json(static_cast<double>(n)) : Json(nullptr)}});
}

}  // namespace kg::sheet::ui
