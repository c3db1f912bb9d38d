// XML helpers of the spreadsheet parts: queries on a parsed element by local
// name (namespace prefixes ignored), typed attribute readers with fixed
// parsing rules, the plain text of string items, and the escapes and number
// texts every part writer uses.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "formats/opc/xml.h"
#include "formats/xlsx/errors.h"

namespace kg::formats::xlsx {

class ZipPackage;

// "x:sheet" -> "sheet".
std::string_view local_name(std::string_view qualified);

// ---- node queries (names are local names)
std::optional<std::string_view> xml_attr(const opc::XmlNode& element, std::string_view name);
const opc::XmlNode* xml_child(const opc::XmlNode& element, std::string_view name);
std::vector<const opc::XmlNode*> xml_children(const opc::XmlNode& element, std::string_view name);
// The `val` attribute of the first child `name`, as stored.
std::optional<std::string_view> xml_child_val(const opc::XmlNode& element, std::string_view name);
// The element's own text nodes joined.
std::string xml_text(const opc::XmlNode& element);

// Typed readers: the value trimmed of white space, then
// bool: "1" "t" "true" "on" / "0" "f" "false" "off" (case-sensitive);
// u32 and i64: optional sign ("+" only for u32) and digits in range;
// f64: decimal syntax, finite. Anything else: none.
std::optional<bool> xml_attr_bool(const opc::XmlNode& element, std::string_view name);
std::optional<std::uint32_t> xml_attr_u32(const opc::XmlNode& element, std::string_view name);
std::optional<std::int64_t> xml_attr_i64(const opc::XmlNode& element, std::string_view name);
std::optional<double> xml_attr_f64(const opc::XmlNode& element, std::string_view name);
std::optional<double> parse_xml_f64(std::string_view text);
std::optional<bool> parse_xml_bool(std::string_view text);
std::optional<std::uint32_t> parse_xml_u32(std::string_view text);

// The text of an `si` or `is` item: its `t` children and the `t` of its runs,
// with "_xHHHH_" escapes decoded.
std::string shared_string_item_text(const opc::XmlNode& item);
std::string unescape_ooxml_string(std::string_view text);

// ---- writing
std::string escape_xml_attr(std::string_view text);
std::string escape_xml_text(std::string_view text);
// escape_xml_text appended to `out`.
void append_xml_text(std::string& out, std::string_view text);
// Characters XML cannot hold (not DEL nor the C1 controls, which it can),
// and the carriage return
// that XML reading would turn into a line feed, as "_xHHHH_"; a look-alike
// escape's underscore as "_x005F_".
std::string escape_ooxml_string(std::string_view text);
// True when white space at either end or a line feed would be lost without
// `xml:space="preserve"`.
bool text_needs_space_preserve(std::string_view text);
// `<t>...</t>` (or another element), with `xml:space="preserve"` when
// `text_needs_space_preserve`.
std::string write_text_element(std::string_view text, std::string_view element = "t");
// Whole numbers below 1e15 without a point; else the shortest round trip,
// exponent form ("1E16", "2.5E-5") at 1e16 and above or below 1e-4;
// NaN and infinities "0".
std::string format_xml_number(double x);
// format_xml_number appended to `out`; whole numbers without a string of
// their own.
void append_xml_number(std::string& out, double x);

// Reads and parses one part (none when missing). Errors: TooLarge, and Xml
// with the part name in front.
Result<std::optional<opc::XmlNode>, SpreadsheetFileError> read_xml_part(const ZipPackage& package,
                                                                        std::string_view name);

}  // namespace kg::formats::xlsx
