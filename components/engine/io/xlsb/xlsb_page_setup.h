// A sheet's print settings: its worksheet part's margins, page setup, print
// options, headers and footers and manual page breaks, and the workbook
// part's print area and print titles names, read into the sheet's
// PrintSettings as the package reader reads them. A damaged record costs
// only what it held, with a warning; it never ends the import.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "components/engine/io/xlsb/xlsb_records.h"
#include "components/model/workbook/workbook.h"

namespace kg::sheet::io::xlsb {

// A print area or print titles name of the workbook part: the sheet it
// belongs to (its place in the workbook part's sheet list) and the ranges
// its formula names.
struct XlsbPrintName {
    std::uint32_t sheet = 0;
    bool titles = false;  // the print titles, else the print area
    std::vector<RangeRef> ranges;
};
// The print name a name record holds; none for any other name, and for a
// print name that is damaged or names no plain ranges of its sheet, which a
// warning then names.
std::optional<XlsbPrintName> read_xlsb_print_name(std::string_view payload, formats::xlsx::ImportWarnings& warnings);
// The print area (the first range; a warning names the sheet when there are
// more) or the print titles (whole rows and whole columns; a range of
// neither kind is passed over).
void apply_print_name(const XlsbPrintName& name, Sheet& sheet, formats::xlsx::ImportWarnings& warnings);

class XlsbPageSetupReader {
public:
    XlsbPageSetupReader(Sheet& sheet, formats::xlsx::ImportWarnings& warnings) : sheet_(sheet), warnings_(warnings) {}
    // Takes a record of the sheet's print settings (or the sheet properties
    // that say whether it fits to pages); false for any other record.
    bool take(const XlsbRecord& record);
    // Once the part is read: the pages to fit to, when the sheet fits.
    void finish();

private:
    XlsbStatus read(const XlsbRecord& record);
    XlsbStatus read_page_setup(XlsbFields& f);
    XlsbStatus read_header_footer(XlsbFields& f);
    XlsbStatus read_break(XlsbFields& f);

    Sheet& sheet_;
    formats::xlsx::ImportWarnings& warnings_;
    bool fit_to_page_ = false;
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_pages_;
    std::vector<std::uint32_t>* breaks_ = nullptr;  // the list an open break block fills
    bool row_breaks_ = false;
};

}  // namespace kg::sheet::io::xlsb
