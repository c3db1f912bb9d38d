// The styles part ("xl/styles.xml") and the model's flat style table.
//
// Reading resolves every cell format (`xf` of cellXfs) into one complete
// Style: its font, fill, border, number format, alignment and protection.
// Writing collects the fonts, fills, borders and number formats of the
// styles again, equal ones shared; custom codes are numbered from 164.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "components/model/workbook/style.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

// A book's own name for a built-in cell style and its number; an outline
// style (RowLevel_n 1, ColLevel_n 2) has its level too, 0 for level 1.
struct BuiltinStyleName {
    std::string name;
    std::uint32_t id = 0;
    std::optional<std::uint32_t> level;
    friend bool operator==(const BuiltinStyleName&, const BuiltinStyleName&) = default;
};

// A built-in style's number and the book's own name for it as kept text:
// "26 Gut"; an outline style's with its level, "1:0 RowLevel_1". Back from
// such a text (none for one of another form).
std::string builtin_style_name_text(const BuiltinStyleName& b);
std::optional<BuiltinStyleName> builtin_style_name_of_text(std::string_view text);

struct StylesPartData {
    std::vector<Style> cell_formats;  // cellXfs order
    std::vector<Style> differential_formats;
    std::vector<std::uint32_t> palette;  // indexed colours, 0xRRGGBB
    std::vector<std::pair<std::string, Style>> named_styles;
    // The built-in numbers of the named styles that the English names do not
    // give, as the book spells them: the Normal (the first named style of
    // format 0) named otherwise (a localised "Standard" with 0), and other
    // built-in styles under names of another language ("Gut" with 26), and
    // the outline styles with their levels ("RowLevel_1" with 1, level 0).
    // Names are cut to 255 characters; `cut_names` of them were longer.
    std::vector<BuiltinStyleName> builtin_names;
    std::size_t cut_names = 0;
    std::map<std::uint32_t, std::string> number_formats;  // the part's own numFmt entries
    // The styles new tables and pivot tables take, as the part names them
    // (none where it names none), and the names of its own table styles.
    std::optional<std::string> default_table_style, default_pivot_style;
    std::vector<std::string> custom_table_styles;
};

inline constexpr std::string_view kDefaultTableStyle = "TableStyleMedium2";
inline constexpr std::string_view kDefaultPivotStyle = "PivotStyleLight16";

Color read_color(const formats::opc::XmlNode& element, const std::vector<std::uint32_t>& palette);
// A font's `u` element: its `val`, single when it names none.
Underline read_underline(const formats::opc::XmlNode& u);
// ` rgb="FFRRGGBB"`, ` theme="N" tint="T"` or ` auto="1"`.
std::string write_color_attrs(const Color& color);
// A text run's properties (`rPr`) in the font's face, size, weight, slant,
// strike, colour, underline and position, in the order the format gives.
std::string write_run_properties(const Font& font);

// `checkbox_flags` from the feature property bags part (empty without one):
// a cell format that names a true entry gets the number format "checkbox".
StylesPartData read_styles_part(const formats::opc::XmlNode& root, const std::vector<bool>& checkbox_flags = {});
std::string number_format_code_for_id(std::uint32_t id, const std::map<std::uint32_t, std::string>& own);

// The lists a format's ids index into, as a styles part gives them.
struct StyleParts {
    std::vector<Font> fonts;
    std::vector<Fill> fills;
    std::vector<Borders> borders;
    std::map<std::uint32_t, std::string> number_formats;  // the part's own codes
};
// A format's font, fill, borders and number format from its ids; an id
// past its list (or none) gives the default font, no fill or no borders,
// an unknown number format General. Alignment and protection stay default.
Style compose_style(const StyleParts& parts, std::optional<std::uint32_t> font, std::optional<std::uint32_t> fill,
                    std::optional<std::uint32_t> border, std::uint32_t number_format);

// A cell style of a styles part: its name and the style format it names.
struct CellStyleEntry {
    std::string name;
    std::optional<std::uint32_t> format;
    std::optional<std::uint32_t> builtin;  // the built-in style's number, if the file gives one
    std::optional<std::uint32_t> level;    // an outline style's level (iLevel)
};
// The named styles: each entry with its style format (the default style
// where it names none) into `data.named_styles`, and each cell format of
// `data.cell_formats` named after the style format it is based on
// (`bases[i]` for format i): the first entry naming that format. Format 0 is
// Normal whatever the book calls it; a cell format based on no listed style
// format, or on one no entry names, is based on Normal (no name).
void name_cell_formats(const std::vector<Style>& style_formats, const std::vector<CellStyleEntry>& entries,
                       const std::vector<std::optional<std::uint32_t>>& bases, StylesPartData& data);

// The cell formats a part lists, interned into `table`, which is made anew
// from the first format's font, alignment and protection: the default every
// cell without a format of its own takes. What else the first format sets is
// named in a warning as not kept. Answers each format's style id (the first
// 0); nothing changes when the list is empty.
std::vector<std::uint32_t> intern_cell_formats(const std::vector<Style>& cell_formats, StyleTable& table,
                                               formats::xlsx::ImportWarnings& warnings);

// The styles of the table in order, as "xl/styles.xml"; cell style id i is
// cellXfs entry i. A style with the number format "checkbox" is written with
// format 0 and the check-box extension; the named styles follow Normal. A
// built-in style is written with its number, and marked customised where its
// look is not the catalogue's; `builtin_names` (as read) give the numbers of
// the book's own names for them: the one of 0 is the Normal's name, a list
// entry of that name being the Normal itself.
// `differential_formats` become the dxf list (conditional formats, colour
// filters), each holding only what differs from the default style.
// `extra_formats` (codes used outside the cell formats, such as pivot value
// fields) are numbered too; their ids go to `extra_format_ids`. The table
// styles list names the default styles of new tables and pivot tables.
std::string write_styles_part(const StyleTable& styles, const Theme& theme,
                              const std::vector<std::pair<std::string, Style>>& named_styles = {},
                              const std::vector<Style>& differential_formats = {},
                              const std::vector<std::string>& extra_formats = {},
                              std::map<std::string, std::uint32_t>* extra_format_ids = nullptr,
                              std::string_view default_table_style = kDefaultTableStyle,
                              std::string_view default_pivot_style = kDefaultPivotStyle,
                              const std::vector<BuiltinStyleName>& builtin_names = {});
// Whether any style of the table is a check-box format.
bool has_checkbox_style(const StyleTable& styles);

}  // namespace kg::sheet::io
