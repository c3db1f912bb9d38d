// Header and footer texts in the code language of spreadsheet packages:
// "&L", "&C", "&R" start the sections, "&P", "&N", "&D", "&T", "&Z", "&F",
// "&A" and "&G" are fields, "&B", "&I", a quoted font code and a size code
// format the text, "&&" is an ampersand. Conversion to and from readable
// field names ("&[Page]"), splitting into sections and joining them, and
// the expansion for one printed page.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "components/model/workbook/workbook.h"

namespace kg::sheet {

struct HeaderFooterSection {
    std::string text;  // may hold line feeds
    bool bold = false;
    bool italic = false;
    std::optional<float> size;  // points, 1..409
    // The face a font code names ("&\"Georgia,Bold\""); empty where none does
    // (or names "-"): the text prints in the workbook's default face.
    std::string font;
    friend bool operator==(const HeaderFooterSection&, const HeaderFooterSection&) = default;
};

struct HeaderFooterContext {
    std::string sheet_name;
    std::string file_name;
    // The document's path; &Z prints its folder, &F the file's name.
    std::string path;
    std::string date;
    std::string time;
    std::uint64_t page_number = 1;
    std::uint64_t page_count = 1;
};

struct HeaderFooterParts {
    std::string left;
    std::string center;
    std::string right;
    friend bool operator==(const HeaderFooterParts&, const HeaderFooterParts&) = default;
};

std::string header_footer_fields_to_codes(std::string_view text);
std::string header_footer_codes_to_fields(std::string_view text);
HeaderFooterParts split_header_footer_sections(std::string_view text);
std::string join_header_footer_sections(std::string_view left, std::string_view center, std::string_view right);
// Left, centre and right sections of one page.
std::array<HeaderFooterSection, 3> expand_header_footer(std::string_view text, const HeaderFooterContext& context);
// The date ("m/d/yyyy") and time ("h:mm AM/PM") texts at a moment given in
// milliseconds since 1970 UTC, through the workbook's number formatting.
std::pair<std::string, std::string> header_footer_date_time_at(const Workbook& workbook, std::int64_t unix_ms);
// The same at the system clock's current time.
std::pair<std::string, std::string> header_footer_date_time(const Workbook& workbook);

}  // namespace kg::sheet
