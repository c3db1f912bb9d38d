// Hyperlink targets: whether a target names a place inside the workbook, and
// what following a link may do. Only http, https and mailto addresses are
// ever handed to the system; every other scheme, network paths and texts
// with control characters are refused.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kg::sheet {

struct Workbook;
class StyleTable;

// False for "#..." texts, defined names visible from the sheet, table names
// and ranges (sheet-qualified or not, on an existing sheet or on a name that
// could be one); true for everything else (web and mail addresses, file
// names, "[Book.xlsx]Sheet1!A1"). The target is trimmed first.
bool link_target_is_external(const Workbook& workbook, std::uint32_t sheet, std::string_view target);

struct LinkTarget {
    enum class Kind : std::uint8_t { Place, Outside, Refused };
    Kind kind = Kind::Refused;
    std::string text;  // the trimmed link (Place, Outside) or the refusal shown to the user
};
// What following the link does: go to a place in the workbook, ask the
// interface to open an outside address, or refuse.
LinkTarget check_link_target(std::string_view link);

// Every character an ASCII letter, digit, "+", "-" or "." (a URI scheme's
// characters); true for the empty text.
bool is_uri_scheme_text(std::string_view text);

}  // namespace kg::sheet
