#include "components/engine/io/xlsx/kept_controls.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <span>

#include "base/ascii_text.h"
#include "base/unicode_text.h"
#include "base/xml_escape.h"
#include "components/engine/io/xlsx/kept_fragment_xml.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/model/workbook/sheet_geometry.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

// Its own namespace: the unity build joins this file with the other parts'.
namespace kept_control_edits {

// DrawingML lengths are EMU: 9525 to a pixel at 96 dpi. The legacy
// drawing's anchor offsets are pixels.
constexpr double kEmuPerPixel = 9525;

// A two-cell placement on one axis: the first and last line and the offsets
// into them, in the file's unit (EMU in the lists, pixels in the legacy
// drawing).
struct Span {
    std::int64_t first = 0, first_offset = 0, last = 0, last_offset = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

struct Placement {
    Span cols, rows;
};

// An element holding nothing but text, found in a fragment's text.
struct PlainElement {
    std::size_t open = 0;   // its '<'
    std::size_t text = 0;   // its text's first byte
    std::size_t close = 0;  // the '<' of its end tag
    std::size_t end = 0;    // past its end tag
};

// An anchor found in a kept fragment: the element that holds it (a list's
// `anchor`, a shape's `x:Anchor`), the fragment it is in and how it follows
// cells.
struct AnchorSite {
    XmlNode* element = nullptr;  // in the fragment's tree; null when read from its text
    PlainElement plain;          // in the fragment's text, when read from it
    std::size_t fragment = 0;    // index into KeptSites::fragments
    bool vml = false;
    AnchorMode mode = AnchorMode::MoveAndSize;
    Placement at;
};

// A fragment as read: its tree, or (a legacy drawing shape read from its
// text) its text, changed in place.
struct ParsedFragment {
    std::size_t index = 0;  // into the store's fragments
    XmlNode root;
    bool changed = false;
    std::optional<std::string> text;
};

// The placing fragments of a sheet's kept parts, read, and the anchors in
// them in the order kept_parts_with_moved_anchors gives them. A deque:
// sites point into it.
struct KeptSites {
    std::deque<ParsedFragment> fragments;
    std::vector<AnchorSite> sites;
};

std::optional<std::int64_t> whole_number(std::string_view text) {
    text = kg::trim_unicode_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

// A line and an offset of the sheet, as a placement may hold them.
bool fits(std::int64_t line, std::int64_t offset, std::uint32_t line_count) {
    return line >= 0 && line < std::int64_t{line_count} && offset >= 0 && offset <= 0x7FFFFFFF;
}

bool placement_fits(const Placement& p) {
    return fits(p.cols.first, p.cols.first_offset, kSheetCols) && fits(p.cols.last, p.cols.last_offset, kSheetCols) &&
           fits(p.rows.first, p.rows.first_offset, kSheetRows) && fits(p.rows.last, p.rows.last_offset, kSheetRows);
}

// A list entry's `anchor`: `from` and `to`, each with col, colOff, row, rowOff.
std::optional<Placement> list_placement(const XmlNode& anchor) {
    const XmlNode* from = x::xml_child(anchor, "from");
    const XmlNode* to = x::xml_child(anchor, "to");
    if (from == nullptr || to == nullptr) return std::nullopt;
    std::array<std::int64_t, 8> v{};
    std::size_t i = 0;
    for (const XmlNode* marker : {from, to})
        for (std::string_view name : {"col", "colOff", "row", "rowOff"}) {
            const XmlNode* child = x::xml_child(*marker, name);
            const auto n = child != nullptr ? whole_number(x::xml_text(*child)) : std::nullopt;
            if (!n) return std::nullopt;
            v[i++] = *n;
        }
    Placement p{{v[0], v[1], v[4], v[5]}, {v[2], v[3], v[6], v[7]}};
    if (!placement_fits(p)) return std::nullopt;
    return p;
}

// A shape's `x:Anchor`: "LeftColumn, LeftOffset, TopRow, TopOffset,
// RightColumn, RightOffset, BottomRow, BottomOffset".
std::optional<Placement> vml_placement(std::string_view text) {
    std::array<std::int64_t, 8> v{};
    std::size_t i = 0, from = 0;
    while (true) {
        const std::size_t comma = text.find(',', from);
        if (i == v.size()) return std::nullopt;
        const auto n = whole_number(text.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (!n) return std::nullopt;
        v[i++] = *n;
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    if (i != v.size()) return std::nullopt;
    Placement p{{v[0], v[1], v[4], v[5]}, {v[2], v[3], v[6], v[7]}};
    if (!placement_fits(p)) return std::nullopt;
    return p;
}

AnchorMode mode_of(bool moves, bool sizes) {
    return sizes ? AnchorMode::MoveAndSize : moves ? AnchorMode::MoveOnly : AnchorMode::Absolute;
}

AnchorMode list_mode(const XmlNode& anchor) {
    return mode_of(x::xml_attr_bool(anchor, "moveWithCells").value_or(false),
                   x::xml_attr_bool(anchor, "sizeWithCells").value_or(false));
}

// Office writes `x:MoveWithCells` and `x:SizeWithCells` for an object that
// does not move or size with its cells (a note's box has both).
AnchorMode vml_mode(const XmlNode& client_data) {
    auto set = [&](std::string_view name) {
        const XmlNode* flag = x::xml_child(client_data, name);
        if (flag == nullptr) return false;
        const std::string text(kg::trim_unicode_space(x::xml_text(*flag)));
        return text.empty() || (text.front() != 'f' && text.front() != 'F');
    };
    return mode_of(!set("MoveWithCells"), !set("SizeWithCells"));
}

std::optional<std::uint32_t> shape_id_of(const XmlNode& element) {
    const auto id = element.attribute("shapeId");
    if (!id) return std::nullopt;
    const auto n = whole_number(*id);
    if (!n || *n < 0 || *n > 0xFFFFFFFF) return std::nullopt;
    return static_cast<std::uint32_t>(*n);
}

// The anchors of a list (inside entries, in `AlternateContent` branches
// too), with the mode of each shape id that names one.
void collect_list_anchors(XmlNode& element, std::size_t fragment, std::optional<std::uint32_t> shape,
                          KeptSites& out, std::map<std::uint32_t, AnchorMode>& modes) {
    if (auto id = shape_id_of(element)) shape = id;
    if (kept_local_name(element.name) == "anchor") {
        if (auto at = list_placement(element)) {
            const AnchorMode mode = list_mode(element);
            out.sites.push_back({&element, {}, fragment, false, mode, *at});
            if (shape) modes.emplace(*shape, mode);
        }
        return;
    }
    for (XmlNode& child : element.children)
        if (child.is_element()) collect_list_anchors(child, fragment, shape, out, modes);
}

// The first child element of that local name.
XmlNode* child_element(XmlNode& element, std::string_view local) {
    for (XmlNode& child : element.children)
        if (child.is_element() && kept_local_name(child.name) == local) return &child;
    return nullptr;
}

XmlNode* client_data_of(XmlNode& shape) { return child_element(shape, "ClientData"); }

// ---- Fragments read from their text
// kept_element_text writes every '<' of a fragment as markup, attributes as
// name="value" and texts escaped, so the elements of a legacy drawing shape
// that hold nothing but a plain text (its anchor, its links), and its own
// attributes, can be found in its text without building its tree: a sheet
// may keep thousands of shapes, each read at every edit of its lines. A
// fragment that is written otherwise has its tree built.

bool is_name_end(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '/' || c == '>'; }

// The elements of those local names, each `<p:name>text</p:name>` with no
// attribute, markup or reference in it; none when one is written otherwise.
std::optional<std::vector<PlainElement>> plain_elements(std::string_view xml, std::span<const std::string_view> names) {
    std::vector<PlainElement> out;
    for (std::size_t at = xml.find('<'); at != std::string_view::npos; at = xml.find('<', at + 1)) {
        const bool closing = at + 1 < xml.size() && xml[at + 1] == '/';
        const std::size_t from = at + (closing ? 2 : 1);
        std::size_t to = from;
        while (to < xml.size() && !is_name_end(xml[to])) ++to;
        const std::string_view qualified = xml.substr(from, to - from);
        if (std::find(names.begin(), names.end(), kept_local_name(qualified)) == names.end()) continue;
        if (closing || to >= xml.size() || xml[to] != '>') return std::nullopt;
        const std::size_t text = to + 1;
        const std::size_t close = xml.find('<', text);
        if (close == std::string_view::npos || xml.substr(text, close - text).find('&') != std::string_view::npos)
            return std::nullopt;
        const std::string end_tag = "</" + std::string(qualified) + ">";
        if (xml.substr(close, end_tag.size()) != end_tag) return std::nullopt;
        out.push_back({at, text, close, close + end_tag.size()});
        at = close + end_tag.size() - 1;
    }
    return out;
}

// The root element's name and attributes alone, read from its start tag.
std::optional<XmlNode> plain_root(std::string_view xml) {
    if (xml.empty() || xml.front() != '<') return std::nullopt;
    std::size_t at = 1;
    while (at < xml.size() && !is_name_end(xml[at])) ++at;
    XmlNode root = XmlNode::element(std::string(xml.substr(1, at - 1)));
    while (at < xml.size()) {
        if (xml[at] == ' ') {
            ++at;
            continue;
        }
        if (xml[at] == '>' || xml[at] == '/') return root;
        const std::size_t eq = xml.find("=\"", at);
        if (eq == std::string_view::npos) return std::nullopt;
        const std::size_t quote = xml.find('"', eq + 2);
        if (quote == std::string_view::npos) return std::nullopt;
        const std::string_view value = xml.substr(eq + 2, quote - eq - 2);
        if (value.find('&') != std::string_view::npos) return std::nullopt;
        root.attributes.emplace_back(std::string(xml.substr(at, eq - at)), std::string(value));
        at = quote + 1;
    }
    return std::nullopt;
}

constexpr std::array<std::string_view, 1> kVmlAnchor = {"Anchor"};

// A legacy drawing shape's anchor read from its text: only for a shape a
// list entry names (its own flags are read from its tree).
bool add_plain_vml_site(const KeptFragment& f, std::size_t index, const std::map<std::uint32_t, AnchorMode>& modes,
                        KeptSites& out) {
    const auto anchors = plain_elements(f.text, kVmlAnchor);
    if (!anchors || anchors->size() != 1) return false;
    const auto root = plain_root(f.text);
    const auto number = root ? vml_shape_number(*root) : std::nullopt;
    const auto listed = number ? modes.find(*number) : modes.end();
    if (listed == modes.end()) return false;
    const PlainElement& anchor = anchors->front();
    const auto placement = vml_placement(std::string_view(f.text).substr(anchor.text, anchor.close - anchor.text));
    if (!placement) return true;  // no anchor to move, as its tree would say
    out.fragments.push_back(ParsedFragment{index, XmlNode{}, false, f.text});
    out.sites.push_back({nullptr, anchor, out.fragments.size() - 1, true, listed->second, *placement});
    return true;
}

KeptSites kept_sites(const KeptPackageParts& kept) {
    KeptSites out;
    std::map<std::uint32_t, AnchorMode> modes;
    for (const bool lists : {true, false}) {
        for (std::size_t i = 0; i < kept.fragments.size(); ++i) {
            const KeptFragment& f = kept.fragments[i];
            if (lists ? (f.name != "controls" && f.name != "oleObjects") : f.name != "vml") continue;
            if (!lists && add_plain_vml_site(f, i, modes, out)) continue;
            auto root = parse_kept_fragment(f.text);
            if (!root) continue;
            ParsedFragment& parsed = out.fragments.emplace_back(ParsedFragment{i, std::move(*root), false, std::nullopt});
            const std::size_t at = out.fragments.size() - 1;
            if (lists) {
                collect_list_anchors(parsed.root, at, std::nullopt, out, modes);
                continue;
            }
            XmlNode* data = client_data_of(parsed.root);
            XmlNode* anchor = data != nullptr ? child_element(*data, "Anchor") : nullptr;
            const auto placement = anchor != nullptr ? vml_placement(x::xml_text(*anchor)) : std::nullopt;
            if (!placement) continue;
            const auto number = vml_shape_number(parsed.root);
            const auto listed = number ? modes.find(*number) : modes.end();
            const AnchorMode mode = listed != modes.end() ? listed->second : vml_mode(*data);
            out.sites.push_back({anchor, {}, at, true, mode, *placement});
        }
    }
    return out;
}

double unit_to_pixels(std::int64_t v, bool vml) { return vml ? double(v) : double(v) / kEmuPerPixel; }
std::int64_t pixels_to_unit(double px, bool vml) {
    return std::llround(std::clamp(px, 0.0, 1e12) * (vml ? 1.0 : kEmuPerPixel));
}

LineOffsets line_offsets(const Sheet& sheet, EditAxis axis) {
    return axis == EditAxis::Rows ? LineOffsets::build(sheet.rows, sheet.default_row_height, kSheetRows)
                                  : LineOffsets::build(sheet.cols, sheet.default_col_width, kSheetCols);
}

double line_offset(const LineOffsets& lines, std::int64_t line) {
    return lines.offset_of(static_cast<std::uint32_t>(line));
}

Anchor anchor_of(const LineOffsets& cols, const LineOffsets& rows, const AnchorSite& site) {
    const Placement& p = site.at;
    Anchor a;
    a.cell = CellRef{static_cast<std::uint32_t>(p.rows.first), static_cast<std::uint32_t>(p.cols.first)};
    a.dx = static_cast<float>(unit_to_pixels(p.cols.first_offset, site.vml));
    a.dy = static_cast<float>(unit_to_pixels(p.rows.first_offset, site.vml));
    auto size = [&](const LineOffsets& lines, const Span& s) {
        const double near = line_offset(lines, s.first) + unit_to_pixels(s.first_offset, site.vml);
        const double far = line_offset(lines, s.last) + unit_to_pixels(s.last_offset, site.vml);
        return static_cast<float>(std::max(0.0, far - near));
    };
    a.width = size(cols, p.cols);
    a.height = size(rows, p.rows);
    a.mode = site.mode;
    return a;
}

// The span of `a` on the axis of `lines` (rows when `rows`) in the sheet's
// current geometry.
Span span_of(const LineOffsets& lines, bool rows, const Anchor& a, bool vml) {
    const std::uint32_t first = std::min(rows ? a.cell.row : a.cell.col, rows ? kLastRow : kLastCol);
    const double near = std::max(0.0f, rows ? a.dy : a.dx);
    const double far = line_offset(lines, first) + near + std::max(0.0f, rows ? a.height : a.width);
    // A corner the size's float leaves a hair short of a line's start ends
    // on that line, as the file had it, not at the end of the one before.
    constexpr double kCornerSnap = 1e-3;  // pixels
    const std::uint32_t last = lines.index_at(far + kCornerSnap);
    return {first, pixels_to_unit(near, vml), last, pixels_to_unit(far - line_offset(lines, last), vml)};
}

void set_text(XmlNode& element, std::string text) {
    element.children.clear();
    element.children.push_back(XmlNode::text_node(std::move(text)));
}

void write_site(AnchorSite& site, ParsedFragment& fragment, EditAxis axis, const Span& span) {
    fragment.changed = true;
    (axis == EditAxis::Rows ? site.at.rows : site.at.cols) = span;
    const Placement& p = site.at;
    if (site.vml) {
        std::string text;
        for (std::int64_t v : {p.cols.first, p.cols.first_offset, p.rows.first, p.rows.first_offset, p.cols.last,
                               p.cols.last_offset, p.rows.last, p.rows.last_offset})
            text += (text.empty() ? "" : ", ") + std::to_string(v);
        if (site.element == nullptr) {
            // A shape read from its text has that one anchor: its place
            // stays where it was found.
            fragment.text->replace(site.plain.text, site.plain.close - site.plain.text, text);
            site.plain.close = site.plain.text + text.size();
            return;
        }
        set_text(*site.element, std::move(text));
        return;
    }
    const bool rows = axis == EditAxis::Rows;
    for (const bool start : {true, false}) {
        XmlNode* marker = child_element(*site.element, start ? "from" : "to");
        if (marker == nullptr) continue;
        if (XmlNode* line = child_element(*marker, rows ? "row" : "col"))
            set_text(*line, std::to_string(start ? span.first : span.last));
        if (XmlNode* offset = child_element(*marker, rows ? "rowOff" : "colOff"))
            set_text(*offset, std::to_string(start ? span.first_offset : span.last_offset));
    }
}

// The changed fragments written into the copy of the kept parts.
void put_fragments(KeptPackageParts& copy, const std::deque<ParsedFragment>& fragments) {
    for (const ParsedFragment& f : fragments)
        if (f.changed) copy.fragments[f.index].text = f.text ? *f.text : kept_element_text(f.root);
}

SharedPackageParts with_fragments(const KeptPackageParts& kept, const std::deque<ParsedFragment>& fragments) {
    if (std::none_of(fragments.begin(), fragments.end(), [](const ParsedFragment& f) { return f.changed; }))
        return nullptr;
    auto copy = std::make_shared<KeptPackageParts>(kept);
    put_fragments(*copy, fragments);
    return copy;
}

bool has_placing_fragments(const Sheet& sheet) {
    return sheet.package_parts &&
           std::any_of(sheet.package_parts->fragments.begin(), sheet.package_parts->fragments.end(),
                       [](const KeptFragment& f) {
                           return f.name == "vml" || f.name == "controls" || f.name == "oleObjects";
                       });
}

// A link's text through `rewrite`; whether it changed.
bool rewrite_link(std::string& text, const KeptLinkRewrite& rewrite) {
    if (kg::trim_unicode_space(text).empty()) return false;
    std::string next = rewrite(text);
    if (next == text) return false;
    text = std::move(next);
    return true;
}

// What a reference whose cells are gone becomes. The control-property part
// keeps it, as Excel shows such a link; the legacy drawing loses the link
// instead, since its readers take "#REF!" for A1 and would write there.
constexpr std::string_view kLostReference = "#REF!";
constexpr std::array<std::string_view, 5> kVmlLinks = {"FmlaLink", "FmlaRange", "FmlaTxbx", "FmlaGroup", "FmlaPict"};
constexpr std::array<std::string_view, 4> kPartLinks = {"fmlaLink", "fmlaRange", "fmlaTxbx", "fmlaGroup"};
constexpr std::size_t kMaxControlPartBytes = 0x100000;

// A shape's text with its plain links rewritten, as its tree would be
// written with them; none when none changes.
std::optional<std::string> rewritten_plain_links(const std::string& xml, const std::vector<PlainElement>& links,
                                                 const KeptLinkRewrite& rewrite) {
    std::string out;
    std::size_t copied = 0;
    bool changed = false;
    for (const PlainElement& link : links) {
        std::string text = xml.substr(link.text, link.close - link.text);
        const bool was_error = text.find(kLostReference) != std::string::npos;
        if (!rewrite_link(text, rewrite)) continue;
        changed = true;
        if (!was_error && text.find(kLostReference) != std::string::npos) {
            out.append(xml, copied, link.open - copied);
        } else {
            out.append(xml, copied, link.text - copied);
            append_xml_escaped(out, text, kXmlEscapeText);
            out.append(xml, link.close, link.end - link.close);
        }
        copied = link.end;
    }
    if (!changed) return std::nullopt;
    out.append(xml, copied);
    return out;
}

// A control-property part with its links rewritten, or none when none changes.
std::optional<std::string> rewritten_control_part(const KeptPart& part, const KeptLinkRewrite& rewrite) {
    if (part.bytes->size() > kMaxControlPartBytes) return std::nullopt;
    formats::opc::XmlLimits limits;
    limits.max_bytes = kMaxControlPartBytes;
    limits.skip_doctype = true;
    auto root = formats::opc::parse_xml(*part.bytes, limits);
    if (!root || kept_local_name(root->name) != "formControlPr") return std::nullopt;
    bool changed = false;
    for (auto& [name, value] : root->attributes)
        if (std::find(kPartLinks.begin(), kPartLinks.end(), name) != kPartLinks.end())
            changed = rewrite_link(value, rewrite) || changed;
    if (!changed) return std::nullopt;
    return formats::opc::write_xml(*root);
}

}  // namespace kept_control_edits

SharedPackageParts kept_parts_with_moved_anchors(const Sheet& sheet, const LineOffsets& cols, const LineOffsets& rows,
                                                 EditAxis axis, const KeptAnchorMove& move) {
    using namespace kept_control_edits;
    if (!has_placing_fragments(sheet)) return nullptr;
    KeptSites found = kept_sites(*sheet.package_parts);
    if (found.sites.empty()) return nullptr;
    std::vector<Anchor> anchors;
    anchors.reserve(found.sites.size());
    for (const AnchorSite& site : found.sites) anchors.push_back(anchor_of(cols, rows, site));
    move(anchors);
    if (anchors.size() != found.sites.size()) return nullptr;
    const LineOffsets lines = line_offsets(sheet, axis);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
        AnchorSite& site = found.sites[i];
        const Span span = span_of(lines, axis == EditAxis::Rows, anchors[i], site.vml);
        if (span == (axis == EditAxis::Rows ? site.at.rows : site.at.cols)) continue;
        write_site(site, found.fragments[site.fragment], axis, span);
    }
    return with_fragments(*sheet.package_parts, found.fragments);
}

SharedPackageParts kept_parts_with_columns_moved(const Sheet& sheet, std::uint32_t from, std::uint32_t count,
                                                 std::uint32_t to) {
    using namespace kept_control_edits;
    if (count == 0 || !has_placing_fragments(sheet)) return nullptr;
    KeptSites found = kept_sites(*sheet.package_parts);
    const std::int64_t along = std::int64_t{to} - std::int64_t{from};
    for (AnchorSite& site : found.sites) {
        const Span& cols = site.at.cols;
        if (site.mode == AnchorMode::Absolute || cols.first < from || cols.first >= std::int64_t{from} + count) continue;
        const Span moved{cols.first + along, cols.first_offset, std::clamp<std::int64_t>(cols.last + along, 0, kLastCol),
                         cols.last_offset};
        if (moved == cols || moved.first < 0 || moved.first > kLastCol) continue;
        write_site(site, found.fragments[site.fragment], EditAxis::Cols, moved);
    }
    return with_fragments(*sheet.package_parts, found.fragments);
}

SharedPackageParts kept_parts_with_links(const Sheet& sheet, const KeptLinkRewrite& rewrite) {
    using namespace kept_control_edits;
    if (!sheet.package_parts) return nullptr;
    const KeptPackageParts& kept = *sheet.package_parts;
    std::deque<ParsedFragment> fragments;
    for (std::size_t i = 0; i < kept.fragments.size(); ++i) {
        const KeptFragment& f = kept.fragments[i];
        if (f.name != "vml" || f.text.find("Fmla") == std::string::npos) continue;
        if (auto links = plain_elements(f.text, kVmlLinks)) {
            if (auto text = rewritten_plain_links(f.text, *links, rewrite))
                fragments.push_back(ParsedFragment{i, XmlNode{}, true, std::move(*text)});
            continue;
        }
        auto root = parse_kept_fragment(f.text);
        if (!root) continue;
        ParsedFragment parsed{i, std::move(*root), false, std::nullopt};
        if (XmlNode* data = client_data_of(parsed.root))
            std::erase_if(data->children, [&](XmlNode& child) {
                if (!child.is_element()) return false;
                const std::string_view name = kept_local_name(child.name);
                if (std::find(kVmlLinks.begin(), kVmlLinks.end(), name) == kVmlLinks.end()) return false;
                std::string text = x::xml_text(child);
                const bool was_error = text.find(kLostReference) != std::string::npos;
                if (!rewrite_link(text, rewrite)) return false;
                parsed.changed = true;
                if (!was_error && text.find(kLostReference) != std::string::npos) return true;
                set_text(child, std::move(text));
                return false;
            });
        if (parsed.changed) fragments.push_back(std::move(parsed));
    }
    std::map<std::size_t, std::string> parts;  // index -> new bytes
    for (std::size_t i = 0; i < kept.parts.size(); ++i) {
        const KeptPart& part = kept.parts[i];
        if (kg::ascii_lower(part.content_type).find("controlproperties") == std::string::npos) continue;
        if (auto bytes = rewritten_control_part(part, rewrite)) parts.emplace(i, std::move(*bytes));
    }
    if (fragments.empty() && parts.empty()) return nullptr;
    auto copy = std::make_shared<KeptPackageParts>(kept);
    put_fragments(*copy, fragments);
    for (auto& [i, bytes] : parts) copy->parts[i].bytes = std::make_shared<const std::string>(std::move(bytes));
    return copy;
}

}  // namespace kg::sheet::io
