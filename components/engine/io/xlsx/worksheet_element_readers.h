// Small readers of worksheet elements that the worksheet, table and workbook
// readers share: protection password attributes, auto-filters, data
// validations, comparison operators, conditional-format thresholds, note
// visibility from the legacy drawing, ISO 8601 date cells, page setup values
// and sizes (the binary workbook and ods readers share these too). Each takes
// one parsed element and answers a model value, or none when the element is
// unusable; none of them fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "components/engine/io/xlsx/digit_width.h"
#include "components/model/workbook/validations_cond_formats.h"
#include "components/model/workbook/workbook.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"

namespace kg::sheet::io {

// What the auto-filter reader needs of the whole read: the differential
// formats (for colour filters) and the warnings.
struct FilterReadContext {
    const std::vector<Style>* differential_formats = nullptr;
    formats::xlsx::ImportWarnings* warnings = nullptr;
};

// The attribute `name` under `prefix`: "workbook" and "hashValue" give
// "workbookHashValue"; an empty prefix gives the name itself.
std::string protection_attr_name(std::string_view prefix, std::string_view name);
// The password verifier of a protection element: the iterated attributes
// when either `algorithmName` or `hashValue` is there, else the legacy
// 16-bit `password` (hexadecimal); none without either.
std::optional<PasswordHash> read_protection_hash_attrs(const formats::opc::XmlNode& element,
                                                       std::string_view prefix = {});

// An auto-filter element: its range and the criteria of its columns (a
// column without a known criterion or past the range left out).
std::optional<AutoFilter> read_auto_filter(const FilterReadContext& context, const formats::opc::XmlNode& element);
// A list whose items hold commas of their own comes in alternate content:
// its first formula is the fallback's (the form every program reads, the
// items split at each comma) and the choice's list is kept beside it
// (`Validation::quoted_list`).
std::optional<Validation> read_data_validation(const formats::opc::XmlNode& element);

// A data bar's Excel 2010 settings kept as markup (`CfRule::x14_attributes`,
// `CfRule::x14_colors`) from a text handed over from outside a package (the
// native JSON file), rebuilt as the package reader keeps them, since the
// package writer puts them in the extension as they stand: none when the text
// does not parse (64 KiB at most) or holds anything that reader would not
// keep (another attribute or element, text between the colours, a colour's
// unknown attribute). An empty text is none set.
std::optional<std::string> x14_data_bar_attributes_from_text(std::string_view text);
std::optional<std::string> x14_data_bar_colors_from_text(std::string_view text);
// Unknown and absent texts give Between.
CfOperator parse_cf_operator(std::optional<std::string_view> text);
CfValue read_cf_value(const formats::opc::XmlNode& cfvo);
// Sets `visible` on the (non-threaded) notes whose VML shape is shown.
void apply_vml_note_visibility(const formats::opc::XmlNode& root, Sheet& sheet, int depth = 0);
// "2024-02-29T12:00:00Z" -> 45351.5 (1900 system); none when the text is
// not such a date, time or date-time.
std::optional<double> iso_datetime_to_serial(std::string_view text, bool date1904);

// Ranges separated by white space; ranges that do not read are dropped.
std::vector<RangeRef> read_range_list(std::string_view text);

// Page setup values as files give them: the model's name of a paper size
// code (9 "A4"; none for a code it does not name), a print scale within 10
// to 400 percent, pages to fit to at most 32767, a margin within 0 to 50
// inches (none when it is not a number), and a header or footer text cut to
// 255 characters with "&G" (a picture the model does not hold) taken out,
// which sets `pictures`.
std::optional<std::string_view> paper_size_name(std::uint32_t code);
// The other way, for a save: the code of the paper a name names, by the
// rule the pagination reads it with ("a4", "11x17"); none for a paper
// without one.
std::optional<std::uint32_t> paper_size_code(std::string_view name);
std::uint16_t print_scale_from_file(std::uint32_t percent);
std::uint16_t fit_pages_from_file(std::uint32_t pages);
std::optional<float> margin_from_file(double inches);
std::string header_footer_from_file(std::string_view text, bool& pictures);
// A header or footer text cut to the 255 characters a sheet keeps, never
// leaving half of an "&&"; `cut` is set when something was cut.
std::string_view header_footer_kept(std::string_view text, bool& cut);
inline constexpr std::size_t kMaxHeaderFooterChars = 255;
// A manual page break as files give one: the first line (row, else column)
// of a new page, added to `breaks`, the sheet's breaks that way so far,
// which it keeps ascending and each once, as the sheet's commands keep
// them. A break before the first line (which starts a page anyway) or past
// the sheet's last line breaks nothing and is left out, as is a repeat; past
// the first kMaxPageBreaks the rest are skipped, named once in a warning
// (none without `warnings`). `full` tells a reader it may stop.
enum class PageBreakTaken : std::uint8_t { kept, outside, repeated, full };
PageBreakTaken add_page_break_from_file(std::vector<std::uint32_t>& breaks, std::uint64_t line, bool rows,
                                        std::string_view sheet_name, formats::xlsx::ImportWarnings* warnings);
// The warnings of what page setup the model does not hold.
inline constexpr std::string_view kPageOrderNotKept = "the across-then-down page order is not kept on save";
inline constexpr std::string_view kHeaderFooterPicturesNotKept = "header and footer pictures are not kept on save";
// A sheet prints one area: of a file's several print ranges it keeps the
// first, and this names the sheet that lost the others.
void warn_print_ranges_skipped(formats::xlsx::ImportWarnings& warnings, std::string_view sheet_name);

// Sizes as files give them, in the sheet's pixels: a row height in points
// (at most 409.5); a column width in characters of the book's digit width
// (digit_width.h; the 5 pixels of padding counted in), in steps of 1/256;
// a base column width in digits, with the padding, up to whole 8 pixels.
float row_points_to_pixels(double points);
float width_chars_to_pixels(double chars, int digit_width = kDefaultDigitWidth);
float base_width_to_pixels(double digits, int digit_width = kDefaultDigitWidth);
// A row's height from its file, `points` (0 or less: a hidden row's zero):
// set by hand (`custom`) it is kept and marked so; else kept only where it
// differs from the sheet's default.
void set_row_height(LineInfo& line, double points, bool custom, float default_height);
// Columns `first` to `last` (0-based, `last` cut at the sheet's last) take
// `line`, its size only where it differs from the sheet's default; a line
// that then differs in nothing is not stored.
void place_columns(Sheet& sheet, std::uint32_t first, std::uint32_t last, LineInfo line);

}  // namespace kg::sheet::io
