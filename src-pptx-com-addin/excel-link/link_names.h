// The defined names a workbook keeps for its links: "_kgLink_<id>" holds the
// linked range, "_kgOrient_<id>" the way its series run, "_kgWorkbookId" the
// workbook's id; recognising and parsing them, finding a link's range among
// a workbook file's names, and the texts of why a link's range is not taken.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"
#include "src-pptx-com-addin/excel-link/a1_refs.h"
#include "src-pptx-com-addin/excel-link/link_record.h"

namespace kg::addin::excel {

inline constexpr std::string_view kWorkbookIdName = "_kgWorkbookId";

struct LinkSourceError {
    // Refused: the range is there but no chart can take it (too small or too
    // large), as a refresh would refuse it.
    enum class Kind { NotFound, ReadFailed, LinkMissing, RangeDeleted, NotARange, Refused };
    Kind kind = Kind::NotFound;
    std::string text;  // ReadFailed: the reader's or the system's text; Refused: the refusal
};

// (name, refers-to text) in the file's order.
using DefinedNames = std::vector<std::pair<std::string, std::string>>;

std::string link_name(std::string_view link_id);
std::string orientation_name(std::string_view link_id);
// ="text", without escaping.
std::string quoted_formula_value(std::string_view text);
std::optional<std::string> link_id_from_name(std::string_view defined_name);
std::optional<LinkOrientation> parse_orientation_value(std::string_view refers_to);
std::optional<std::string> parse_quoted_formula_value(std::string_view refers_to);
Result<SheetRange, LinkSourceError> find_link_range_in_file(const DefinedNames& names, std::string_view link_id);
std::optional<LinkOrientation> file_link_orientation(const DefinedNames& names, std::string_view link_id);
std::string link_source_error_text(const LinkSourceError& error, std::string_view workbook_name);

}  // namespace kg::addin::excel
