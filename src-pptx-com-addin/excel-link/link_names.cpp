/*
 * Builds the names and quoted values that tie a workbook to its charts' links, and reads them back
 * from a file's list of names. Lookups drop any sheet prefix, take the first match in file order
 * and then parse its refers-to text. A miss becomes an error kind or nullopt, and the error kinds
 * end up as sentences for the user.
 */
#include "src-pptx-com-addin/excel-link/link_names.h"

#include "base/unicode_text.h"

namespace kg::addin::excel {
namespace {

constexpr std::string_view kLinkPrefix = "_kgLink_";

std::string_view unscoped(std::string_view name) {
    // The last '!' is the one that counts, because a quoted sheet name may itself hold one:
    // 'Go!'!_kgLink_ab12 gives _kgLink_ab12. The result points into the argument.
    const auto bang = name.rfind('!');
    return bang == std::string_view::npos ? name : name.substr(bang + 1);
}

// The pointer leads into `names` and holds only while that list lives unchanged.
const std::string* first_named(const DefinedNames& names, const std::string& wanted) {
    for (const auto& [name, refers_to] : names)
        if (unscoped(name) == wanted) return &refers_to;
    return nullptr;
}

}  // namespace

std::string link_name(std::string_view link_id) { return std::string(kLinkPrefix) + std::string(link_id); }
std::string orientation_name(std::string_view link_id) { return "_kgOrient_" + std::string(link_id); }
std::string quoted_formula_value(std::string_view text) { return "=\"" + std::string(text) + "\""; }

std::optional<std::string> link_id_from_name(std::string_view defined_name) {
    const std::string_view part = unscoped(defined_name);
    // A bare prefix with no id after it is not a link name.
    if (part.size() <= kLinkPrefix.size() || part.substr(0, kLinkPrefix.size()) != kLinkPrefix) return std::nullopt;
    return std::string(part.substr(kLinkPrefix.size()));
}

// More lenient than parse_quoted_formula_value: ="rows", "rows" and plain rows all give Rows, but
// spaces are not trimmed.
std::optional<LinkOrientation> parse_orientation_value(std::string_view refers_to) {
    while (!refers_to.empty() && refers_to.front() == '=') refers_to.remove_prefix(1);
    while (!refers_to.empty() && refers_to.front() == '"') refers_to.remove_prefix(1);
    while (!refers_to.empty() && refers_to.back() == '"') refers_to.remove_suffix(1);
    if (refers_to == "columns") return LinkOrientation::Columns;
    if (refers_to == "rows") return LinkOrientation::Rows;
    return std::nullopt;
}

std::optional<std::string> parse_quoted_formula_value(std::string_view refers_to) {
    std::string_view t = trim_unicode_space(refers_to);
    while (!t.empty() && t.front() == '=') t.remove_prefix(1);
    t = trim_unicode_space(t);
    // Needs a character between the quotes: ="ab" gives ab, while ="" leaves just the two quotes
    // and counts as no value.
    if (t.size() < 3 || t.front() != '"' || t.back() != '"') return std::nullopt;
    return std::string(t.substr(1, t.size() - 2));
}

Result<SheetRange, LinkSourceError> find_link_range_in_file(const DefinedNames& names, std::string_view link_id) {
    const std::string* refers_to = first_named(names, link_name(link_id));
    if (!refers_to) return LinkSourceError{LinkSourceError::Kind::LinkMissing, {}};
    auto range = parse_refers_to(*refers_to);
    if (range) return std::move(*range);
    // A deleted range keeps its own kind and other parse errors become NotARange, so the user
    // reads a different sentence for each.
    return LinkSourceError{range.error().kind == RefersToError::Kind::Deleted ? LinkSourceError::Kind::RangeDeleted
                                                                              : LinkSourceError::Kind::NotARange,
                           {}};
}

std::optional<LinkOrientation> file_link_orientation(const DefinedNames& names, std::string_view link_id) {
    const std::string* refers_to = first_named(names, orientation_name(link_id));
    return refers_to ? parse_orientation_value(*refers_to) : std::nullopt;
}

std::string link_source_error_text(const LinkSourceError& error, std::string_view workbook_name) {
    const std::string name(workbook_name);
    switch (error.kind) {
    case LinkSourceError::Kind::NotFound: return "Can't find " + name + ".";
    case LinkSourceError::Kind::ReadFailed: return "Can't read " + name + ": " + error.text;
    case LinkSourceError::Kind::LinkMissing:
        return name + " no longer holds this chart's link (it was removed in Excel, or this is another file).";
    case LinkSourceError::Kind::RangeDeleted: return "The linked range in " + name + " was deleted.";
    case LinkSourceError::Kind::NotARange: return "The link in " + name + " no longer points at a range.";
    case LinkSourceError::Kind::Refused: return error.text;
    }
    // The switch has no default case, so a compiler can warn of a kind left out; this line serves
    // only values outside the enumerators.
    return name;
}

}  // namespace kg::addin::excel
