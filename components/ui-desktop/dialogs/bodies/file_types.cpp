/*
 * Builds the filter lists anew on each call and keeps no state; the two opening lists are fixed,
 * while the save list is reordered around the extension asked for.
 */
#include "components/ui-desktop/dialogs/bodies/file_types.h"

namespace kg::sheet::ui {

std::vector<toolkit::FileChooserFilter> workbook_open_types() {
    return {{"Spreadsheets", {"xlsx", "xlsm", "xls", "xlsb", "ods", "fods", "csv", "tsv", "txt", "json"}},
            {"Excel Workbook", {"xlsx", "xlsm"}},
            {"Excel 97-2003 Workbook (import)", {"xls"}},
            {"Excel Binary Workbook (data import)", {"xlsb"}},
            {"OpenDocument Spreadsheet (data import)", {"ods", "fods"}},
            {"CSV", {"csv"}}};
}

std::vector<toolkit::FileChooserFilter> picture_types() { return {{"Pictures (PNG, JPEG)", {"png", "jpg", "jpeg"}}}; }

std::vector<toolkit::FileChooserFilter> save_types(std::string_view extension) {
    const std::vector<toolkit::FileChooserFilter> types = {{"Excel Workbook (.xlsx)", {"xlsx"}},
                                                           {"CSV UTF-8 (.csv)", {"csv"}},
                                                           {"Web Page (.html)", {"html"}},
                                                           {"PDF (.pdf)", {"pdf"}}};
    std::vector<toolkit::FileChooserFilter> out;
    // Two passes keep the table's order apart from the leading match: "html" gives html, xlsx,
    // csv, pdf. An extension that matches none, such as "ods", gives the table unchanged. Only
    // extensions[0] is compared, so each entry needs at least one.
    for (const auto& t : types)
        if (t.extensions[0] == extension) out.push_back(t);
    for (const auto& t : types)
        if (t.extensions[0] != extension) out.push_back(t);
    return out;
}

}  // namespace kg::sheet::ui
