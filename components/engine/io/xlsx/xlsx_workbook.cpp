/*
 * Turns the bytes of an XLSX package into a workbook model with warnings, and turns a model back
 * into such a package. Reading opens the zip, finds the workbook part through its relationships,
 * and loads the styles, theme and shared strings before the worksheets, whose cells refer to those
 * by index; names, renames and PivotTable checks follow once the sheets exist. Writing goes the
 * other way round: the worksheets come first and collect strings, formats, persons and names in
 * one shared state, from which the workbook-wide parts are then made. Formatted text travels as a
 * map from plain text to run markup, which the reader fills and the writer checks against each
 * string. Damage in an optional part mostly becomes a warning, while a size limit, a stop request
 * or a missing workbook part ends the read with an error.
 */
#include "components/engine/io/xlsx/xlsx_workbook.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_set>

#include "base/ascii_text.h"
#include "base/stop_request.h"
#include "base/unicode_text.h"
#include "base/usable_cores.h"
#include "base/xml_escape.h"
#include "base/utf8.h"
#include "components/model/formula/printer.h"
#include "components/engine/io/formula_rewrites.h"
#include "components/engine/io/object_ids.h"
#include "components/engine/io/xlsx/cell_pictures.h"
#include "components/engine/io/xlsx/dynamic_array_check.h"
#include "components/engine/io/xlsx/file_formulas.h"
#include "components/engine/io/xlsx/kept_parts.h"
#include "components/engine/io/xlsx/notes_parts.h"
#include "components/engine/io/xlsx/pivot_parts.h"
#include "components/engine/io/xlsx/slicer_parts.h"
#include "components/engine/io/xlsx/styles_part.h"
#include "components/engine/io/xlsx/theme_part.h"
#include "components/engine/io/xlsx/worksheet_element_readers.h"
#include "components/engine/io/xlsx/worksheet_part.h"
#include "components/engine/io/xlsx/worksheet_rules_writer.h"
#include "components/model/workbook/cell_text_limit.h"
#include "components/model/workbook/charts.h"
#include "components/model/workbook/drawings.h"
#include "components/model/workbook/sheet_access.h"
#include "formats/xlsx/checkbox_formats.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/package.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;
using x::FileErrorKind;
using x::SpreadsheetFileError;

namespace {

// The run properties a string item's run may hold; anything else (another
// vocabulary's element, a damaged name) is left out of the kept runs.
constexpr std::string_view kRunPropertyNames[] = {"rFont", "charset", "family",  "b",      "i",
                                                  "strike", "outline", "shadow", "condense", "extend",
                                                  "color", "sz",      "u",       "vertAlign", "scheme"};

// The comparison is exact and minds case, so callers pass a local name with its namespace prefix
// already removed.
bool is_run_property(std::string_view name) {
    return std::find(std::begin(kRunPropertyNames), std::end(kRunPropertyNames), name) != std::end(kRunPropertyNames);
}

// Whether a string item holds what its plain text does not: a run with a
// property of its own, or a phonetic reading. A quick look, so that plain
// items (nearly all) are never written out again.
bool carries_more_than_text(const XmlNode& item) {
    // Stops at the first sign of formatting. An item such as <r><rPr/><t>a</t></r> counts as
    // plain, since its property list has no known property, and so does an item whose only extra
    // is a phoneticPr element: its settings are then not kept.
    for (const XmlNode& child : item.children) {
        if (!child.is_element()) continue;
        const std::string_view name = x::local_name(child.name);
        if (name == "rPh") return true;
        if (name != "r") continue;
        if (const XmlNode* props = x::xml_child(child, "rPr"))
            for (const XmlNode& p : props->children)
                if (p.is_element() && is_run_property(x::local_name(p.name))) return true;
    }
    return false;
}

// Names with a colon belong to other namespaces, whose prefixes are not declared where the copy is
// later written. Attributes are appended without a look for duplicates, so the target should be a
// freshly made element, as it is at the calls here.
void copy_own_attributes(const XmlNode& from, XmlNode& to) {
    for (const auto& [name, value] : from.attributes)
        if (name.find(':') == std::string::npos) to.attributes.emplace_back(name, value);
}

// A text element as this writer puts it back: its `xml:space` and its text
// as stored (escapes of control characters kept).
XmlNode kept_text(const XmlNode& t) {
    // The text is taken before any _xHHHH_ escape is decoded. Decoding it here would put a raw
    // control character into the markup, and runs_kept_as_written, which decodes the escapes
    // itself, would compare a different text.
    XmlNode out = XmlNode::element("t");
    // Without this attribute a reader may drop leading and trailing spaces, so a run like "Hello "
    // would join the next run without its space.
    if (auto space = t.attribute("xml:space")) out.set_attribute("xml:space", std::string(*space));
    out.children.push_back(XmlNode::text_node(x::xml_text(t)));
    return out;
}

// A run as this writer puts it back: elements by their local names (a file
// may prefix the main namespace), the known run properties with their own
// attributes, its text.
XmlNode kept_run(const XmlNode& run) {
    // For example <x:r><x:rPr><x:b/></x:rPr><x:t>Hi</x:t></x:r> becomes
    // <r><rPr><b/></rPr><t>Hi</t></r>. Children other than rPr and t are left out.
    XmlNode out = XmlNode::element("r");
    for (const XmlNode* child : run.elements()) {
        const std::string_view name = x::local_name(child->name);
        if (name == "rPr") {
            // This reference points into the children of the run being built, so it is used only
            // inside this branch, before another child is added that could move them.
            XmlNode& props = out.add_child("rPr");
            for (const XmlNode* p : child->elements()) {
                const std::string_view pn = x::local_name(p->name);
                // Only the property's name and its unprefixed attributes go over; whatever the
                // property element contains is dropped, which is why KeptRunsLook expects empty
                // property elements.
                if (is_run_property(pn)) copy_own_attributes(*p, props.add_child(std::string(pn)));
            }
        } else if (name == "t") {
            out.children.push_back(kept_text(*child));
        }
    }
    return out;
}

// A phonetic reading (`rPh`: the characters it reads, `sb` to `eb`, and its
// text) as this writer puts it back; none without its text.
std::optional<XmlNode> kept_phonetic_run(const XmlNode& reading) {
    // The caller skips a reading that gives nothing here and keeps the rest of the item.
    const XmlNode* t = x::xml_child(reading, "t");
    if (t == nullptr) return std::nullopt;
    XmlNode out = XmlNode::element("rPh");
    copy_own_attributes(reading, out);
    out.children.push_back(kept_text(*t));
    return out;
}

// The phonetic settings (kind of characters, alignment). Their font names an
// entry of the source's font list, which the save numbers anew: the saved
// settings name the workbook's first font.
XmlNode kept_phonetic_properties(const XmlNode& props) {
    XmlNode out = XmlNode::element("phoneticPr");
    copy_own_attributes(props, out);
    // The old fontId is removed before the new one goes in, so that the attribute stands once. It
    // must also stand first with the value 0, because KeptRunsLook::settings accepts no other
    // form: fontId="5" type="noConversion" becomes fontId="0" type="noConversion".
    std::erase_if(out.attributes, [](const auto& a) { return a.first == "fontId"; });
    out.attributes.insert(out.attributes.begin(), {"fontId", "0"});
    return out;
}

void append_markup(std::string& out, const XmlNode& node) { formats::opc::append_xml(out, node); }

}  // namespace

// Gives the markup that stands inside an si element, without the si itself, or nothing where the
// item has no form that can be written back. Items with two texts, with a text beside runs, or
// with neither are refused. Elements may come in any order in the input, because each kind is
// gathered in its own string and joined at the end.
std::optional<std::string> kept_text_runs(const XmlNode& item) {
    // Written in the order the format requires: the text or its runs, the
    // readings, the settings.
    std::string text, runs, readings, settings;
    for (const XmlNode* child : item.elements()) {
        const std::string_view name = x::local_name(child->name);
        if (name == "t") {
            // The test looks at the written markup, not at the characters, so a second t element
            // is refused even when the first one held an empty text.
            if (!text.empty()) return std::nullopt;
            append_markup(text, kept_text(*child));
        } else if (name == "r") {
            append_markup(runs, kept_run(*child));
        } else if (name == "rPh") {
            if (auto reading = kept_phonetic_run(*child)) append_markup(readings, *reading);
        } else if (name == "phoneticPr" && settings.empty()) {
            // Only the first settings element is taken; the empty check in the condition above
            // lets later ones pass by without failing the item.
            append_markup(settings, kept_phonetic_properties(*child));
        }
    }
    if (!text.empty() && !runs.empty()) return std::nullopt;  // plain text beside runs: no run to give it
    // A phonetic reading alone has no base text to read, so an item of readings only gives
    // nothing.
    if (text.empty() && runs.empty()) return std::nullopt;
    return text + runs + readings + settings;
}

namespace {

// A quick look at kept runs that stand as `kept_text_runs` writes them: the
// text, or runs each of an optional property list (known properties, empty
// elements) and one text, then the readings (each with one text) and at most
// one settings element naming font 0 first; nothing between the elements,
// and every text and attribute value escaped as the package writer escapes
// it. Such markup reads back to itself. `spelled` gathers the texts of the
// text or of the runs, as the item's text is made of them. Markup of any
// other form (which may be just as good) is left to the XML reader.
class KeptRunsLook {
public:
    // Only a view is held, so the markup must outlive this object. An object serves for one call
    // of as_written, since the position and the element count are not reset.
    explicit KeptRunsLook(std::string_view markup) : s_(markup) {}

    // Walks the markup once from left to right, each step moving at_ past what it recognised. For
    // <r><rPr><b/></rPr><t>Hi</t></r> it takes one run, leaves "Hi" in spelled and counts five
    // elements with the item's own. On a false result spelled may hold part of the text and is not
    // to be used.
    bool as_written(std::string& spelled) {
        if (at("<t")) {
            if (!text_element(&spelled)) return false;
        } else {
            // Empty markup ends here as well, since it starts with neither a text nor a run.
            if (!at("<r>")) return false;
            while (at("<r>"))
                if (!run(spelled)) return false;
        }
        // Readings are looked for only after the runs or the text, and settings only after the
        // readings, the order kept_text_runs joins them in. Markup in another order leaves bytes
        // over and fails the last test.
        while (at("<rPh"))
            if (!reading()) return false;
        if (at("<phoneticPr") && !settings()) return false;
        // Bytes left over mean something the look did not recognise. The element count is held to
        // the reader's own limit, so that markup with more elements than a default parse admits is
        // not passed here.
        return at_ == s_.size() && elements_ < formats::opc::XmlLimits{}.max_elements;
    }

private:
    std::string_view s_;
    // Each advance follows a match or a found character, so at_ does not go past the end of s_;
    // the substr call in at() would throw if it did.
    std::size_t at_ = 0;
    std::size_t elements_ = 1;  // the item's own element
    // The views point into s_ and show the values as written, with references such as &amp; not
    // decoded.
    std::vector<std::pair<std::string_view, std::string_view>> attributes_;  // of the element being read
    // Overwritten by each call of escaped_as_written, so a caller that needs the decoded text
    // takes it before reading on.
    std::string raw_;

    bool at(std::string_view literal) const { return s_.substr(at_, literal.size()) == literal; }
    // Moves on only when the whole literal matches; on a mismatch the position stays, which lets
    // callers try one spelling after another.
    bool take(std::string_view literal) {
        if (!at(literal)) return false;
        at_ += literal.size();
        return true;
    }

    // The characters up to `end` as the reader gives them (into raw_),
    // when the writer would write them back byte for byte.
    bool escaped_as_written(char end, const XmlEscapeRules& rules) {
        // The end character itself is not consumed: at_ stops on it, so the caller still has the
        // closing quote or the "<" of the end tag to take.
        const std::size_t stop = s_.find(end, at_);
        if (stop == std::string_view::npos) return false;
        const std::string_view written = s_.substr(at_, stop - at_);
        raw_.clear();
        for (std::size_t i = 0; i < written.size();) {
            if (written[i] != '&') {
                raw_ += written[i++];
                continue;
            }
            // The references decoded here are the only ones accepted. Another spelling of the same
            // character, such as &#38; for the ampersand, leaves the markup to the XML reader.
            static constexpr std::pair<std::string_view, char> kReferences[] = {
                {"&amp;", '&'}, {"&lt;", '<'},    {"&gt;", '>'},    {"&quot;", '"'},
                {"&apos;", '\''}, {"&#x9;", '\t'}, {"&#xA;", '\n'}, {"&#xD;", '\r'}};
            const auto* found = std::find_if(std::begin(kReferences), std::end(kReferences),
                                             [&](const auto& r) { return written.substr(i, r.first.size()) == r.first; });
            if (found == std::end(kReferences)) return false;
            raw_ += found->second;
            i += found->first.size();
        }
        // Escaping the decoded characters again and comparing covers both directions at once: a
        // character that should have been escaped and a reference that was not needed both give
        // different bytes. "a &amp; b" decodes to "a & b", is escaped to the same bytes and
        // passes.
        if (xml_escaped(raw_, rules) != written) return false;
        at_ = stop;
        return true;
    }

    // ` name="value"`..., names without a prefix, none twice.
    bool attributes() {
        // The list then holds only the attributes of the element at hand, which settings() relies
        // on when it looks at the first one.
        attributes_.clear();
        // Plain ASCII names: a letter or "_" first, then letters, digits, "_", "-", ".".
        const auto name_char = [](char c, bool first) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
                   (!first && ((c >= '0' && c <= '9') || c == '-' || c == '.'));
        };
        // Exactly one space is taken before a name. A second space or a tab gives an empty name
        // and the markup is refused; an element with no attributes passes with an empty list.
        while (take(" ")) {
            const std::size_t name_at = at_;
            while (at_ < s_.size() && name_char(s_[at_], at_ == name_at)) ++at_;
            const std::string_view name = s_.substr(name_at, at_ - name_at);
            // A colon is not a name character, so a prefixed name stops at it, the equals sign is
            // not found, and the markup is refused.
            if (name.empty() || !take("=\"")) return false;
            const std::size_t value_at = at_;
            if (!escaped_as_written('"', kXmlEscapeAttribute)) return false;
            const std::string_view value = s_.substr(value_at, at_ - value_at);
            // Steps over the closing quote, on which escaped_as_written stopped.
            ++at_;
            for (const auto& a : attributes_)
                if (a.first == name) return false;
            // Tested before adding, so an element may hold as many attributes as the reader's
            // default limit and one more is refused.
            if (attributes_.size() == formats::opc::XmlLimits{}.max_attributes) return false;
            attributes_.emplace_back(name, value);
        }
        return true;
    }

    // Accepts <t> and <t xml:space="...">, each with a separate end tag. A null spelled means that
    // the characters are checked but not gathered, as for phonetic readings, which are no part of
    // the cell's text.
    bool text_element(std::string* spelled) {
        if (!take("<t>")) {
            if (!take("<t xml:space=\"") || !escaped_as_written('"', kXmlEscapeAttribute) || !take("\">")) return false;
        }
        if (!escaped_as_written('<', kXmlEscapeText)) return false;
        if (spelled != nullptr) *spelled += raw_;
        ++elements_;
        return take("</t>");
    }

    bool run(std::string& spelled) {
        // The result is not looked at because the loop in as_written has already seen this
        // literal. The same holds for the first take in reading() and in settings().
        take("<r>");
        ++elements_;
        if (take("<rPr/>")) {
            ++elements_;
        } else if (take("<rPr>")) {
            ++elements_;
            // At least one property is required between the tags: <rPr></rPr> fails, while the
            // empty list spelled <rPr/> was taken above.
            do {
                if (!property()) return false;
            } while (!take("</rPr>"));
        }
        // One text, then at once the end of the run. A run without a text or with two is left to
        // the XML reader, which may well accept it.
        return text_element(&spelled) && take("</r>");
    }

    bool property() {
        if (!take("<")) return false;
        // The character after the name must be a space or a slash, so that <bold/> is not taken
        // for the property b. The length test comes before the indexing and keeps it inside the
        // markup.
        const auto* name = std::find_if(std::begin(kRunPropertyNames), std::end(kRunPropertyNames), [&](std::string_view n) {
            return at(n) && at_ + n.size() < s_.size() && (s_[at_ + n.size()] == ' ' || s_[at_ + n.size()] == '/');
        });
        if (name == std::end(kRunPropertyNames)) return false;
        at_ += name->size();
        ++elements_;
        return attributes() && take("/>");
    }

    bool reading() {
        take("<rPh");
        ++elements_;
        // For example <rPh sb="0" eb="2"><t>...</t></rPh>; the attribute names and values are not
        // judged beyond their spelling.
        return attributes() && take(">") && text_element(nullptr) && take("</rPh>");
    }

    bool settings() {
        take("<phoneticPr");
        ++elements_;
        // The empty test must come before front() is called below. Settings without any attribute
        // cannot have come from kept_phonetic_properties, which always puts fontId in.
        if (!attributes() || !take("/>") || attributes_.empty()) return false;
        if (attributes_.front() != std::pair<std::string_view, std::string_view>{"fontId", "0"}) return false;
        return std::none_of(attributes_.begin() + 1, attributes_.end(), [](const auto& a) { return a.first == "fontId"; });
    }
};

}  // namespace

// True only when the markup has the known form and its runs spell the given text. The comparison
// is made after decoding the format's own escapes: a run holding "a_x000D_" matches a text of "a"
// and a carriage return.
bool runs_kept_as_written(std::string_view markup, std::string_view text) {
    std::string spelled;
    return KeptRunsLook(markup).as_written(spelled) && x::unescape_ooxml_string(spelled) == text;
}

// The slow way for markup that the quick look did not recognise: it is parsed as an item, compared
// with the text and written anew. Nothing comes back when the markup does not parse or spells
// another text, so stale or damaged runs cannot replace what the cell says.
std::optional<std::string> reread_text_runs(std::string_view markup, std::string_view text,
                                            formats::opc::XmlReader& reader) {
    formats::opc::XmlLimits limits;
    // The item tags add 9 bytes to the markup, which the 64 extra bytes cover.
    limits.max_bytes = markup.size() + 64;
    // A property sits at the fourth level (si, r, rPr, b), so a depth of 8 is ample for runs and
    // refuses markup nested further.
    limits.max_depth = 8;
    std::string item_text;
    item_text.reserve(markup.size() + 9);
    item_text.append("<si>").append(markup).append("</si>");
    auto item = reader.parse(item_text, limits);
    if (!item || x::shared_string_item_text(*item) != text) return std::nullopt;
    return kept_text_runs(*item);
}

std::optional<std::string> checked_text_runs(std::string_view markup, std::string_view text,
                                             formats::opc::XmlReader& reader) {
    // The common case returns the markup unchanged and never starts the XML reader, which matters
    // when a workbook has many formatted texts.
    if (runs_kept_as_written(markup, text)) return std::string(markup);
    return reread_text_runs(markup, text, reader);
}

// Two outcomes give no runs and lost tells them apart: false means that the item was plain and
// nothing is missing, true means that formatting was there and could not be kept.
std::optional<std::string> formatted_runs_of(const XmlNode& item, const std::string& text, bool& lost) {
    lost = false;
    if (!carries_more_than_text(item)) return std::nullopt;
    // A text over the longest a cell holds is cut, so no cell holds the text
    // its runs spell (a copy to ask only where the bytes may be over).
    if (text.size() > kMaxCellTextChars) {
        // cut_cell_text changes its argument and says whether it did, so the question is asked of
        // a copy and the caller's text stays whole. A UTF-8 text has at least as many bytes as
        // characters, so a text that passes the byte test needs no copy.
        std::string cut = text;
        if (cut_cell_text(cut)) {
            lost = true;
            return std::nullopt;
        }
    }
    auto runs = kept_text_runs(item);
    // The item was found above to carry formatting, so getting no runs here means a loss to
    // report.
    lost = !runs;
    return runs;
}

bool keep_formatted_runs(std::string text, std::string runs, FormattedTexts& into) {
    // The first runs seen for a text stay. When the key is already there, try_emplace leaves both
    // arguments unmoved, as the standard maps promise, so runs can still be compared on the next
    // line. The result is false only when the text already has different runs.
    auto [at, added] = into.try_emplace(std::move(text), std::move(runs));
    return added || at->second == runs;
}

namespace {

// A sheet has one background. A file with both the package's own (the
// sheet's `picture` element, behind the cells) and a picture over the cells
// marked as the background is one this program saved before a background
// set here replaced the file's own: the background set here is the one the
// user chose last and the one the window shows, so it stays, as setting it
// now replaces the package's own; the package's is dropped, named in a
// warning.
void keep_one_sheet_background(Sheet& sheet, x::ImportWarnings& warnings) {
    // Both conditions must hold before anything is dropped: a background kept from the package,
    // and an image whose alternative text is the background marker. The sheet's images and kept
    // parts must therefore be in place before this is called.
    if (!has_kept_sheet_background(sheet)) return;
    if (std::none_of(sheet.images.begin(), sheet.images.end(),
                     [](const Image& image) { return image.alt == kSheetBackgroundAlt; }))
        return;
    (void)drop_kept_sheet_background(sheet);
    x::push_import_warning_owned(warnings, "sheet \"" + sheet.name +
                                               "\" has two backgrounds: its own background picture was dropped, and the "
                                               "picture over its cells marked as its background is kept");
}

// Every 1,024th item is a budget point, with `stops_on_request`: a program
// asked to stop reads no further (`too_large` then says so).
constexpr std::size_t kItemsPerStopPoint = 1024;
// Returns the strings in file order, because cells name them by position. An error that must end
// the read goes into too_large, whose cause the caller tests; a missing or damaged part only gives
// a warning and whatever strings were read.
std::vector<std::string> read_shared_strings(const x::ZipPackage& package, const std::string& name,
                                             x::ImportWarnings& warnings, SpreadsheetFileError* too_large,
                                             FormattedTexts& formatted_texts, bool stops_on_request) {
    std::vector<std::string> out;
    // Runs beside out, one flag for each string, and is needed after parsing to find plain items
    // that share their text with a formatted one.
    std::vector<bool> formatted;  // by item: whether its runs are kept
    bool lost_runs = false, runs_differ = false;
    auto bytes = package.read_part(name);
    if (!bytes) {
        *too_large = bytes.error();
        return out;
    }
    // A part that is named but absent is not an error: the list stays empty and the workbook still
    // opens.
    if (!bytes->has_value()) {
        x::push_import_warning_owned(warnings, "missing part " + name);
        return out;
    }
    formats::opc::XmlLimits limits = x::xml_part_limits();
    // The usual element limit is replaced by one element for every eight bytes of the largest
    // part, since a string table is mostly short items.
    limits.max_elements = x::kMaxPartBytes / 8;
    formats::opc::XmlStream stream;
    // The items reach the callback one at a time as small trees, so the tree of the whole table
    // need not be held at once.
    stream.split_depth = 1;  // sst / si
    stream.on_subtree = [&](XmlNode& item) -> std::string {
        if (x::local_name(item.name) != "si") return "";
        // The count is taken before the item is added, so the question is put at items 0, 1,024,
        // 2,048 and so on. With stops_on_request off the budget point is not consulted at all.
        if (stops_on_request && out.size() % kItemsPerStopPoint == 0 && stop_at_budget_point(BudgetPoint::FileRead)) {
            *too_large = SpreadsheetFileError{FileErrorKind::Invalid, std::string(x::kReadStoppedCause)};
            return std::string(x::kReadStoppedCause);
        }
        // Every si element adds exactly one string, an empty one included; skipping one would
        // shift the index of each string after it.
        out.push_back(x::shared_string_item_text(item));
        bool lost = false;
        // Takes the uncut text, which the caller shortens only after this function returns, so
        // that an overlong text is noticed here and its runs are reported as lost.
        auto runs = formatted_runs_of(item, out.back(), lost);
        lost_runs = lost_runs || lost;
        formatted.push_back(runs.has_value());
        if (runs && !keep_formatted_runs(out.back(), std::move(*runs), formatted_texts)) runs_differ = true;
        return "";
    };
    auto root = formats::opc::parse_xml_stream(**bytes, limits, stream);
    // Losses are gathered in a flag and reported once for the table, not once for each item.
    if (lost_runs) x::push_import_warning(warnings, kFormattedRunsLost);
    // A plain item spelling a formatted one's text takes its runs on save.
    if (!formatted_texts.empty())
        for (std::size_t i = 0; i < out.size() && !runs_differ; ++i)
            runs_differ = !formatted[i] && formatted_texts.contains(out[i]);
    if (runs_differ) x::push_import_warning(warnings, kFormattedRunsDiffer);
    if (!root)
        x::push_import_warning_owned(
            warnings, "shared strings are damaged (" +
                          x::fmt_open_error(SpreadsheetFileError{FileErrorKind::Xml, root.error().message}) +
                          "); kept " + std::to_string(out.size()) + " strings");
    // After damage in the middle of the part this holds the strings before it, so cells that point
    // to those still get their text.
    return out;
}

// Mode, iteration and precision are set whether or not the file has the attribute; the iteration
// count and the largest change keep the model's values when theirs is missing or unreadable.
void read_calc_settings(const XmlNode& calc, CalcSettings& out) {
    const std::string_view mode = x::xml_attr(calc, "calcMode").value_or("");
    out.mode = mode == "autoNoTable" ? CalcMode::AutomaticExceptTables : mode == "manual" ? CalcMode::Manual
                                                                                           : CalcMode::Automatic;
    out.iterative = x::xml_attr_bool(calc, "iterate").value_or(false);
    // Brought into 1 to 32767: a count of 0 becomes 1 and 50000 becomes 32767.
    if (auto n = x::xml_attr_u32(calc, "iterateCount")) out.max_iterations = std::clamp<std::uint32_t>(*n, 1, 32767);
    if (auto d = x::xml_attr_f64(calc, "iterateDelta")) out.max_change = std::fabs(*d);
    // The result of the lookup is optional, and only a value that is present and false equals
    // false. With the attribute missing the comparison is false, so full precision stays on by
    // default.
    out.precision_as_displayed = x::xml_attr_bool(calc, "fullPrecision") == false;
}

// The workbook's custom views (each names the sheet it shows by the file's
// sheet id), kept with the name of that sheet in the model in place of the
// id; none without views or past 1 MiB.
std::optional<std::string> custom_workbook_views_text(const XmlNode& root,
                                                      const std::vector<std::optional<std::uint32_t>>& positions,
                                                      const Workbook& wb) {
    // Runs after the sheets have their final names in the model, since the text stores those
    // names. Sheet ids cannot be stored, because the writer numbers the sheets anew.
    const XmlNode* views = x::xml_child(root, "customWorkbookViews");
    if (views == nullptr || views->elements().empty()) return std::nullopt;
    std::map<std::uint32_t, std::string> sheet_of_id;
    if (const XmlNode* sheets = x::xml_child(root, "sheets")) {
        const auto entries = x::xml_children(*sheets, "sheet");
        // Entry p of the file's sheet list belongs to positions[p]. Entries that became no model
        // sheet have no position and so get no name in the map.
        for (std::size_t p = 0; p < entries.size() && p < positions.size(); ++p)
            if (auto id = x::xml_attr_u32(*entries[p], "sheetId"); id && positions[p])
                sheet_of_id[*id] = wb.sheet(*positions[p]).name;
    }
    XmlNode copy = XmlNode::element("customWorkbookViews");
    for (const XmlNode* view : x::xml_children(*views, "customWorkbookView")) {
        XmlNode v = *view;
        v.name = "customWorkbookView";
        const auto id = x::xml_attr_u32(*view, "activeSheetId");
        const auto found = id ? sheet_of_id.find(*id) : sheet_of_id.end();
        // A view of a sheet that the model lacks gets an empty name; on save that name finds no
        // sheet and the view is given the first one.
        v.set_attribute("activeSheetId", found != sheet_of_id.end() ? found->second : std::string());
        v.children.clear();  // an extension list at most
        // Attributes of other vocabularies would need their prefixes.
        std::erase_if(v.attributes, [](const auto& a) { return a.first.find(':') != std::string::npos; });
        copy.children.push_back(std::move(v));
    }
    std::string text = formats::opc::write_xml(copy);
    // Cuts off what stands before the root element, such as an XML declaration, which may not
    // appear in the middle of the workbook part.
    text.erase(0, text.find("<customWorkbookViews"));
    if (text.size() > 0x100000) return std::nullopt;
    return text;
}

// The kept custom views with each view's sheet named by the id the writer
// gives it (the first sheet's for a sheet no longer there).
std::string custom_workbook_views_xml(const Workbook& wb) {
    // The counterpart of custom_workbook_views_text. A fragment that no longer parses is left out,
    // so it cannot damage the workbook part.
    std::string out;
    for (const std::string& text : kept_fragment_texts(wb, "customWorkbookViews")) {
        auto parsed = formats::opc::parse_xml(text);
        if (!parsed) continue;
        for (XmlNode& view : parsed->children) {
            if (!view.is_element()) continue;
            const auto sheet = sheet_index_by_name(wb, view.attribute("activeSheetId").value_or(""));
            // Matches the ids in workbook_part_xml, where sheet i is written with sheetId i + 1: a
            // view of the third sheet gets "3", and a view whose sheet is gone gets "1".
            view.set_attribute("activeSheetId", std::to_string(sheet.value_or(0) + 1));
        }
        std::string written = formats::opc::write_xml(*parsed);
        out += written.substr(written.find("<customWorkbookViews"));
    }
    return out;
}

// Document properties are not needed to use the workbook, so a missing or unreadable part leaves
// its fields as they were and gives no warning. When a part is read, an element it lacks sets its
// field to an empty text.
void read_doc_props(const x::ZipPackage& package, const x::RelationshipList& package_rels, DocProps& props) {
    auto text_of = [](const XmlNode& root, std::string_view name) {
        const XmlNode* c = x::xml_child(root, name);
        return c != nullptr ? x::xml_text(*c) : std::string();
    };
    if (const auto* rel = x::find_relationship(package_rels, "core-properties")) {
        auto tree = x::read_xml_part(package, x::resolve_relationship_target("", rel->target));
        if (tree && tree->has_value()) {
            const XmlNode& root = **tree;
            props.title = text_of(root, "title");
            props.subject = text_of(root, "subject");
            props.author = text_of(root, "creator");
            props.keywords = text_of(root, "keywords");
            props.description = text_of(root, "description");
            props.category = text_of(root, "category");
        }
    }
    if (const auto* rel = x::find_relationship(package_rels, "extended-properties")) {
        auto tree = x::read_xml_part(package, x::resolve_relationship_target("", rel->target));
        if (tree && tree->has_value()) {
            props.company = text_of(**tree, "Company");
            props.manager = text_of(**tree, "Manager");
            props.hyperlink_base = text_of(**tree, "HyperlinkBase");
        }
    }
}

// Everything after the last "!" with every "$" removed.
std::string strip_sheet_and_dollars(std::string_view item) {
    // For example " 'My Sheet'!$A$1:$B$9 " becomes "A1:B9". The search runs from the right because
    // a quoted sheet name may itself hold an exclamation mark.
    std::string t(trim_ascii_space(item));
    if (auto bang = t.rfind('!'); bang != std::string::npos) t.erase(0, bang + 1);
    std::erase(t, '$');
    return t;
}

// The pieces of a list of references, split at commas outside quoted sheet
// names ('Q1, 2024'!$A$1 is one piece; a doubled quote stays inside).
std::vector<std::string> split_commas(std::string_view text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled quote flips the flag twice and so changes nothing: 'It''s, A'!$A$1,B!$C$2
        // gives two pieces, the first with its comma still inside the name.
        if (text[i] == '\'') quoted = !quoted;
        if (text[i] != ',' || quoted) continue;
        out.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    // The rest is added even when it is empty, so the list has at least one piece; the print area
    // code takes the first one without asking.
    out.emplace_back(text.substr(start));
    return out;
}

// The text may list rows, columns or both in any order. "Data!$1:$2" gives title rows 0 to 1 and
// "Data!$A:$C" gives title columns 0 to 2; a later piece of the same kind replaces an earlier one.
void read_print_titles(const std::string& text, PrintSettings& print) {
    for (const auto& item : split_commas(text)) {
        const std::string t = strip_sheet_and_dollars(item);
        const auto colon = t.find(':');
        // A single cell or an error value has no colon and cannot name whole rows or columns, so
        // the piece is passed over.
        if (colon == std::string::npos) continue;
        const std::string a = t.substr(0, colon), b = t.substr(colon + 1);
        auto number = [](std::string s) -> std::optional<std::uint32_t> {
            if (!s.empty() && s.front() == '+') s.erase(0, 1);
            // At most nine digits are let through. The largest, 999999999, fits 32 bits, and stoul
            // can then neither overflow nor meet a character it would throw on.
            if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 9) return std::nullopt;
            return static_cast<std::uint32_t>(std::stoul(s));
        };
        if (auto first = number(a), last = number(b); first && last) {
            // The file counts rows from 1 and the model from 0. Row 0, a reversed pair and rows
            // past the sheet's end are ignored, and digits are not tried as column letters
            // afterwards.
            if (*first >= 1 && *first <= *last && *last <= kSheetRows) print.title_rows = {{*first - 1, *last - 1}};
            continue;
        }
        auto c1 = parse_column_letters(a), c2 = parse_column_letters(b);
        if (c1 && c2 && *c1 <= *c2) print.title_cols = {{*c1, *c2}};
    }
}

}  // namespace

std::string fix_sheet_name(std::string_view name, std::size_t position, const Workbook& so_far,
                           std::unordered_map<std::string, std::size_t>* next_suffix) {
    // The form for a workbook that is being built: a name counts as taken when sheet_index_by_name
    // finds it among the sheets added so far.
    return fix_sheet_name(
        name, position, [&](std::string_view n) { return sheet_index_by_name(so_far, n).has_value(); }, next_suffix);
}

std::string fix_sheet_name(std::string_view name, std::size_t position,
                           const std::function<bool(std::string_view)>& taken,
                           std::unordered_map<std::string, std::size_t>* next_suffix) {
    std::string kept = clean_sheet_name_chars(name, 31);
    // A name with nothing left gets one from its place in the file: the entry at position 4
    // becomes "Sheet5".
    if (trim_ascii_space(kept).empty()) kept = "Sheet" + std::to_string(position + 1);
    // The caller has to record each returned name before asking for the next one, or two equal
    // names would both pass here.
    if (!taken(kept)) return kept;
    // The stem is cut to 25 before the suffix goes on, which leaves six of the 31 characters for
    // it, as much as " (999)" takes.
    const std::string stem = std::string(kg::utf8_prefix(kept, 25));
    // Remembers for each stem where the numbering goes on, starting at 2. The key is in lower case
    // so that "Data" and "data" share one count. Without the map each call would start from 2
    // again and try every number already used.
    std::size_t* resume = next_suffix != nullptr ? &next_suffix->try_emplace(ascii_lower(stem), 2).first->second : nullptr;
    for (std::size_t k = resume != nullptr ? *resume : 2;; ++k) {
        std::string candidate = stem + " (" + std::to_string(k) + ")";
        if (taken(candidate)) continue;
        // The next clash on this stem begins behind the number just given: three sheets named
        // "Data" become "Data", "Data (2)" and "Data (3)" with one try for each suffix.
        if (resume != nullptr) *resume = k + 1;
        return candidate;
    }
}

namespace {

// Why fix_sheet_name changed the name, in words for the warning.
std::string renamed_sheet_reason(std::string_view name) {
    // Only to be asked about a name that was changed, because the last reason is what remains when
    // the others do not apply. The order of the tests matters too, as a blank name would also fail
    // later ones.
    if (trim_ascii_space(name).empty()) return "a sheet needs a name";
    // With no length limit the cleaning can only differ because of a forbidden character, which
    // separates this reason from the one for length.
    if (clean_sheet_name_chars(name, SIZE_MAX) != name) return "a sheet name cannot hold * / : ? [ \\ ]";
    if (clean_sheet_name_chars(name, 31) != name) return "a sheet name holds at most 31 characters";
    return "another sheet has that name";
}

}  // namespace

// Gives absolute references without the sheet: "$A:$C" for whole columns, "$1:$2" for whole rows,
// "$B$3" for one cell and "$A$1:$B$9" otherwise. A range over the whole sheet is both and is
// written by its two corner cells. Print titles depend on the short forms, since read_print_titles
// takes only letters or only digits on each side of the colon.
std::string format_range_a1(const RangeRef& r) {
    const bool whole_cols = r.start.row == 0 && r.end.row == kLastRow;
    const bool whole_rows = r.start.col == 0 && r.end.col == kLastCol;
    if (whole_cols && !whole_rows) return "$" + column_letters(r.start.col) + ":$" + column_letters(r.end.col);
    if (whole_rows && !whole_cols)
        return "$" + std::to_string(r.start.row + 1) + ":$" + std::to_string(r.end.row + 1);
    auto cell = [](CellRef c) { return "$" + column_letters(c.col) + "$" + std::to_string(c.row + 1); };
    if (r.start == r.end) return cell(r.start);
    return cell(r.start) + ":" + cell(r.end);
}

namespace {

// The order of the steps is fixed by what they need: checkbox flags before styles, styles and
// strings before sheets, all sheets before the names, since a name may belong to any sheet, and
// renames before the PivotTable checks. An early return discards the partly built workbook.
Result<XlsxReadResult, SpreadsheetFileError> read_xlsx_package(const x::ZipPackage& package,
                                                               const XlsxReadLimits& limits) {
    PartRelationships relationships(package);
    const auto& package_rels = relationships.of("", true);
    if (!package_rels) return package_rels.error();

    // Serves as the path when the package names no office document.
    std::string workbook_part = "xl/workbook.xml";
    if (const auto* rel = x::find_relationship(*package_rels, "officeDocument"))
        workbook_part = x::resolve_relationship_target("", rel->target);
    auto tree = x::read_xml_part(package, workbook_part);
    if (!tree) return tree.error();
    // A part lookup has three outcomes: an error, an absent part, or a tree. Only the absent part
    // leads to the fallbacks here; a damaged workbook part has already ended the read.
    if (!tree->has_value()) {
        // A relationship may point to a part that is not there while the usual path exists. The
        // comparison of names avoids reading the same absent part twice.
        if (x::normalize_part_name(workbook_part) != "xl/workbook.xml" && package.has_part("xl/workbook.xml")) {
            workbook_part = "xl/workbook.xml";
            tree = x::read_xml_part(package, workbook_part);
            if (!tree) return tree.error();
            if (!tree->has_value()) return SpreadsheetFileError{FileErrorKind::Invalid, "no workbook part"};
        } else if (package.has_part("content.xml")) {
            return SpreadsheetFileError{FileErrorKind::Invalid, "this is an OpenDocument file, not XLSX"};
        } else {
            return SpreadsheetFileError{FileErrorKind::Invalid, "no workbook part"};
        }
    }
    // Refers into tree, which must not be assigned again from here on.
    const XmlNode& root = **tree;
    if (x::local_name(root.name) != "workbook")
        return SpreadsheetFileError{FileErrorKind::Invalid,
                                    "unexpected root element <" + std::string(x::local_name(root.name)) +
                                        "> in workbook part"};
    const auto& rels = relationships.of(workbook_part, true);
    if (!rels) return rels.error();
    const x::RelationshipIndex rel_ids(*rels);  // each sheet finds its part by id
    auto target_of = [&](const x::Relationship& r) { return x::resolve_relationship_target(workbook_part, r.target); };

    const bool first_screen = limits.first_screen_rows > 0;
    if (first_screen) {
        // Worth it only where the active sheet's rows are many.
        const x::Relationship* active = nullptr;
        std::uint32_t tab = 0;
        if (const XmlNode* views = x::xml_child(root, "bookViews"))
            if (const XmlNode* view = x::xml_child(*views, "workbookView"))
                tab = x::xml_attr_u32(*view, "activeTab").value_or(0);
        if (const XmlNode* sheets = x::xml_child(root, "sheets")) {
            const auto entries = x::xml_children(*sheets, "sheet");
            // The tab is an index into the file's sheet elements. An index past the list leaves
            // the pointer null, and then no size is found below.
            if (tab < entries.size()) active = rel_ids.find(x::xml_attr(*entries[tab], "id").value_or(""));
        }
        const std::optional<std::uint64_t> size =
            active != nullptr && x::relationship_type_name(active->type) == "worksheet" ? package.part_size(target_of(*active))
                                                                                        : std::nullopt;
        // This error does not mean a damaged file. It says that a quick first screen is not worth
        // its cost, or that the active tab has no worksheet part to read it from.
        if (!size || *size < limits.first_screen_from_bytes)
            return SpreadsheetFileError{FileErrorKind::Invalid, "the active sheet is read whole"};
    }

    XlsxReadResult result;
    x::ImportWarnings& warnings = result.warnings;
    Workbook& wb = result.workbook;
    wb = new_workbook();
    // new_workbook supplies the defaults for everything else, but its sheets must go, as the file
    // brings its own.
    wb.sheets.clear();

    std::vector<SharedCellPicture> cell_pictures;
    // A failure here costs only the pictures: the cells keep their plain values and the list stays
    // empty.
    if (auto pictures = read_cell_pictures(package, workbook_part, *rels, warnings)) {
        cell_pictures = std::move(*pictures);
    } else {
        x::push_import_warning_owned(warnings, "cell-picture data could not be read (" +
                                                   x::fmt_open_error(pictures.error()) +
                                                   "); scalar fallbacks were retained");
    }
    std::vector<bool> checkbox_flags;
    if (const auto* rel = x::find_relationship(*rels, "FeaturePropertyBag")) {
        auto bags = read_related_part_or_warn(package, target_of(*rel), warnings);
        // An error ends the read, while a part that was merely missing comes back as an empty
        // value and the flags stay empty.
        if (!bags) return bags.error();
        if (bags->has_value()) checkbox_flags = x::read_feature_property_bags(**bags);
    }
    // Styles: cellXfs entry i becomes style id style_ids[i].
    std::vector<std::uint32_t> style_ids;
    std::vector<Style> differential_formats;
    std::vector<KeptFragment> style_fragments;
    std::vector<std::uint32_t> palette = default_indexed_palette();
    std::map<std::uint32_t, std::string> number_formats;
    if (const auto* rel = x::find_relationship(*rels, "styles")) {
        auto styles = read_related_part_or_warn(package, target_of(*rel), warnings);
        if (!styles) return styles.error();
        if (styles->has_value()) {
            StylesPartData data = read_styles_part(**styles, checkbox_flags);
            // The file's format numbers are not the model's. Cells look up their style through
            // this list, so the styles part must be read before the first worksheet.
            style_ids = intern_cell_formats(data.cell_formats, wb.styles, warnings);
            // The default table styles come back; the part's own table
            // styles (their formats numbered in its list) do not.
            const auto& own_styles = data.custom_table_styles;
            // The default is worth keeping only when it differs from what the writer uses on its
            // own. A default that names one of the workbook's own table styles is not kept either,
            // because those styles are not saved and the name would point to nothing.
            if (data.default_table_style && *data.default_table_style != kDefaultTableStyle &&
                std::find(own_styles.begin(), own_styles.end(), *data.default_table_style) == own_styles.end())
                style_fragments.push_back({"defaultTableStyle", *data.default_table_style});
            if (data.default_pivot_style && *data.default_pivot_style != kDefaultPivotStyle)
                style_fragments.push_back({"defaultPivotStyle", *data.default_pivot_style});
            if (!data.custom_table_styles.empty()) {
                std::string names;
                for (const std::string& n : data.custom_table_styles) names += (names.empty() ? "" : ", ") + n;
                x::push_import_warning_owned(warnings, "table styles of the workbook's own (" + names +
                                                           ") are not kept on save");
            }
            // Stored as text among the kept fragments; xlsx_package turns the text back into names
            // when it writes the styles part.
            for (const BuiltinStyleName& b : data.builtin_names)
                style_fragments.push_back({"builtinStyleName", builtin_style_name_text(b)});
            if (data.cut_names > 0)
                x::push_import_warning_owned(warnings, std::to_string(data.cut_names) +
                                                           (data.cut_names == 1 ? " cell style name was" : " cell style names were") +
                                                           " longer than 255 characters and cut to 255");
            wb.cell_styles = std::move(data.named_styles);
            differential_formats = std::move(data.differential_formats);
            palette = std::move(data.palette);
            number_formats = std::move(data.number_formats);
        }
    }
    if (const auto* rel = x::find_relationship(*rels, "theme")) {
        auto theme = read_related_part_or_warn(package, target_of(*rel), warnings);
        if (!theme) return theme.error();
        if (theme->has_value()) wb.theme = read_theme_part(**theme);
    }
    std::vector<SharedText> shared_strings;
    std::vector<bool> shared_strings_cut;
    // The runs of texts formatted in parts, from shared and inline strings.
    auto formatted = std::make_shared<FormattedTexts>();
    // Worksheet rows may be read on other threads, and inline strings add their runs to the same
    // map, so the lock is handed to the worksheet reader together with the map.
    std::mutex formatted_lock;
    if (const auto* rel = x::find_relationship(*rels, "sharedStrings")) {
        // The empty cause stands for "no error" and is tested once the strings are taken over.
        SpreadsheetFileError too_large{FileErrorKind::Invalid, ""};
        for (auto& text : read_shared_strings(package, target_of(*rel), warnings, &too_large, *formatted, !first_screen)) {
            // Cut once here, not per cell: the cells share the cut text.
            shared_strings_cut.push_back(cut_cell_text(text));
            // The text is moved away here, so the cut on the line before, which also sets the flag
            // for this index, has to come first.
            shared_strings.push_back(make_shared_text(std::move(text)));
        }
        if (!too_large.cause.empty()) return too_large;
    }

    // Must be known before the worksheets are read, since the reading context copies the date
    // system.
    if (const XmlNode* pr = x::xml_child(root, "workbookPr"))
        if (x::xml_attr_bool(*pr, "date1904").value_or(false)) wb.date_system = DateSystem::D1904;
    if (const XmlNode* calc = x::xml_child(root, "calcPr")) read_calc_settings(*calc, wb.calc);
    // The structure password's hash comes with the lock only: a hash without
    // lockStructure protects nothing and is not kept.
    if (const XmlNode* prot = x::xml_child(root, "workbookProtection"))
        if (x::xml_attr_bool(*prot, "lockStructure").value_or(false)) {
            wb.protected_structure = true;
            wb.structure_password = read_protection_hash_attrs(*prot, "workbook");
        }
    // Counts the file's sheet elements, not the model's sheets, so it is translated through
    // positions once the sheets are in.
    std::uint32_t active_tab = 0;
    if (const XmlNode* views = x::xml_child(root, "bookViews"))
        if (const XmlNode* view = x::xml_child(*views, "workbookView"))
            active_tab = x::xml_attr_u32(*view, "activeTab").value_or(0);

    // Sheets; positions map `sheet` elements to model sheets.
    std::vector<std::optional<std::uint32_t>> positions;
    // The sheets' names as the file gives them, and the sheets the model
    // holds under other names.
    std::unordered_set<std::string> file_names;  // in lower case
    // The model's sheet names so far, in lower case, and where each stem's
    // " (k)" walk goes on: a file of many sheets of one name is named in
    // time linear in its sheets.
    std::unordered_set<std::string> taken_names;
    std::unordered_map<std::string, std::size_t> next_suffix;
    // Names are compared without case, as the set holds them in lower case. It answers at once,
    // where a search through the workbook would grow with each sheet.
    const auto is_taken = [&](std::string_view n) { return taken_names.contains(ascii_lower(n)); };
    std::vector<SheetRename> renames;
    std::map<std::string, std::string> persons;
    if (const auto* rel = x::find_relationship(*rels, "person")) {
        auto part = read_related_part_or_warn(package, target_of(*rel), warnings);
        if (!part) return part.error();
        if (part->has_value()) persons = read_persons_part(**part);
    }
    // The counters and the name set below are shared by all worksheets, so that tables and objects
    // are numbered and named across the whole workbook and not per sheet.
    std::uint32_t table_counter = 0;
    std::uint64_t table_columns = 0;
    TableNamesTaken table_names;
    std::uint32_t object_counter = 1;
    // Nearly everything in this context is a pointer to a local of this function. Those locals
    // must keep their place and contents until the last worksheet has been read.
    WorksheetReadContext context;
    context.package = &package;
    context.relationships = &relationships;
    context.shared_strings = &shared_strings;
    context.shared_strings_cut = &shared_strings_cut;
    context.formatted_texts = formatted.get();
    context.formatted_texts_lock = &formatted_lock;
    context.style_ids = &style_ids;
    context.warnings = &warnings;
    context.cell_pictures = &cell_pictures;
    context.differential_formats = &differential_formats;
    context.palette = &palette;
    context.persons = &persons;
    context.date1904 = wb.date_system == DateSystem::D1904;
    context.table_counter = &table_counter;
    context.table_columns = &table_columns;
    context.table_names = &table_names;
    context.object_counter = &object_counter;
    // The result object itself stays alive, since the context points into it and the cache names
    // are needed again for the defined names.
    auto slicer_caches = read_slicer_caches(package, workbook_part, rel_ids, root, warnings);
    if (!slicer_caches) return slicer_caches.error();
    context.slicer_caches = &*slicer_caches;
    std::size_t slicers_read = 0;
    context.slicers_read = &slicers_read;
    // One total for all sheets, held against max_cell_bytes, so that many middling sheets are
    // limited as one large sheet is.
    std::uint64_t cell_bytes = 0;
    context.cell_bytes = &cell_bytes;
    context.max_cell_bytes = limits.max_cell_bytes;
    // A first screen's read is bounded: it runs to its end.
    context.stops_on_request = !first_screen;
    context.rows_on_a_thread_from_bytes = limits.rows_on_a_thread_from_bytes;
    context.rows_in_pieces_from_bytes = limits.rows_in_pieces_from_bytes;
    // Zero in the limits means "choose here": the number of usable cores, but at most 8. A machine
    // with 4 gives 4 pieces and one with 16 gives 8.
    context.row_pieces = limits.row_pieces > 0 ? limits.row_pieces : std::min<std::size_t>(8, usable_cores());
    context.stream_chunk_bytes = limits.stream_chunk_bytes;
    context.stream_piece_bytes = limits.stream_piece_bytes;
    context.reuse_repeated_formulas = limits.reuse_repeated_formulas;
    // Comes from the font of style 0, so the styles have to be interned by now.
    context.digit_width = book_digit_width(wb.styles.get(0).font, limits.digit_width);
    PivotCacheIndex pivot_caches = read_pivot_caches(root, rel_ids, workbook_part);
    PivotReadContext pivot_context;
    pivot_context.package = &package;
    pivot_context.relationships = &relationships;
    pivot_context.warnings = &warnings;
    pivot_context.index = &pivot_caches;
    pivot_context.date1904 = context.date1904;
    pivot_context.number_formats = &number_formats;
    // Unmodelled content is kept only from a transitional package that
    // declares its content types.
    x::ContentTypes content_types = x::read_content_types(package);
    const bool strict = root.attribute("xmlns").value_or("") == "http://purl.oclc.org/ooxml/spreadsheetml/main";
    // Computed before the content types are moved into the reader on the next line, after which
    // they can no longer be asked.
    const bool keep_unmodelled = !strict && (!content_types.defaults.empty() || !content_types.overrides.empty());
    KeptPartsReader kept_reader{package, relationships, std::move(content_types), keep_unmodelled};
    if (strict)
        x::push_import_warning(warnings, "unmodelled content of a Strict Open XML workbook (custom XML, links, "
                                         "controls\u2026) is not kept on save");
    if (const XmlNode* sheets = x::xml_child(root, "sheets")) {
        const auto entries = x::xml_children(*sheets, "sheet");
        if (entries.size() > kMaxWorkbookSheets)
            return SpreadsheetFileError{FileErrorKind::TooLarge, "the workbook lists " + std::to_string(entries.size()) +
                                                                    " sheets, more than " +
                                                                    std::to_string(kMaxWorkbookSheets)};
        // Each sheet reads its part whole: one part named by many sheets is
        // as much work as that many parts, so the parts are counted per
        // sheet, before any is read, against what the package may hold.
        std::uint64_t sheet_part_bytes = 0;
        // A pass over the sizes alone, before the costly work. A part of 100 MiB named by eleven
        // sheets counts as 1,100 MiB and is refused, although the package holds it only once.
        for (const XmlNode* entry : entries) {
            const x::Relationship* rel = rel_ids.find(x::xml_attr(*entry, "id").value_or(""));
            if (rel == nullptr || x::relationship_type_name(rel->type) != "worksheet") continue;
            if (auto size = package.part_size(target_of(*rel))) sheet_part_bytes += *size;
            // Tested after each addition and not at the end, so the sum stops growing as soon as
            // the limit is passed.
            if (sheet_part_bytes > kMaxSheetPartBytesInAll)
                return SpreadsheetFileError{FileErrorKind::TooLarge,
                                            "the sheets' parts take more than 1 GiB in all (a part named by several "
                                            "sheets counts for each)"};
        }
        for (const XmlNode* entry : entries) {
            const std::size_t p = positions.size();
            // Each entry gets its place, still empty, before any of the skips below. Were a
            // skipped entry left out, the active tab and the sheet numbers of defined names would
            // point to the wrong sheets.
            positions.emplace_back();
            const std::string name(x::xml_attr(*entry, "name").value_or(""));
            const std::string id(x::xml_attr(*entry, "id").value_or(""));
            const x::Relationship* rel = rel_ids.find(id);
            if (rel == nullptr) {
                x::push_import_warning_owned(warnings, "sheet \"" + name + "\" has no part; skipped");
                continue;
            }
            const std::string_view type = x::relationship_type_name(rel->type);
            // Its position stays empty, so names scoped to it are dropped, and if it was the
            // active tab the first worksheet becomes active.
            if (type == "chartsheet") continue;  // kept or reported with the workbook's kept parts
            if (type != "worksheet") {
                x::push_import_warning_owned(warnings, "sheet \"" + name + "\" is a " + std::string(type) +
                                                           " and was skipped");
                continue;
            }
            const std::string sheet_name = fix_sheet_name(name, p, is_taken, &next_suffix);
            taken_names.insert(ascii_lower(sheet_name));
            // The file's references to a name mean the first sheet that had
            // it: they follow that sheet where the model renames it.
            const bool first_of_its_name = file_names.insert(ascii_lower(name)).second;
            // With sheets "Data" and "data" the first keeps its name and the second becomes "data
            // (2)". No rename is recorded for the second, because formulas that say Data mean the
            // first.
            if (sheet_name != name) {
                x::push_import_warning_owned(warnings, "sheet \"" + name + "\" was renamed \"" + sheet_name +
                                                           "\": " + renamed_sheet_reason(name));
                if (first_of_its_name) renames.push_back({name, sheet_name});
            }
            // An unknown or absent state counts as visible.
            const std::string_view state = x::xml_attr(*entry, "state").value_or("");
            const SheetVisibility visibility = state == "veryHidden" ? SheetVisibility::VeryHidden
                                             : state == "hidden"     ? SheetVisibility::Hidden
                                                                     : SheetVisibility::Visible;
            if (first_screen) {
                // The other sheets named only, read with the whole workbook.
                Sheet sheet = new_sheet(sheet_name);
                if (p == active_tab) {
                    auto read = read_worksheet_first_screen(context, target_of(*rel), sheet_name, limits.first_screen_rows,
                                                            limits.first_screen_most_bytes);
                    // With a first screen a failure ends the read, because the active sheet is all
                    // it is for; a whole read puts an empty sheet in place of a damaged one.
                    if (!read) return read.error();
                    sheet = std::move(*read);
                }
                sheet.visibility = visibility;
                positions.back() = static_cast<std::uint32_t>(wb.push_sheet(std::move(sheet)));
                continue;
            }
            // A budget point: a program asked to stop reads no more sheets.
            if (stop_at_budget_point(BudgetPoint::FileRead))
                return SpreadsheetFileError{FileErrorKind::Invalid, std::string(x::kReadStoppedCause)};
            std::optional<XmlNode> sheet_root;
            // Leaves the rest of the sheet's XML in sheet_root where it can, and the kept parts
            // are found from that further down.
            auto read = read_worksheet(context, target_of(*rel), sheet_name, &sheet_root);
            // Passing a size limit ends the whole read. Other errors give a warning and an empty
            // sheet under the same name, so references to the sheet and the positions of later
            // ones still hold.
            if (!read && read.error().kind == FileErrorKind::TooLarge) return read.error();
            if (!read)
                x::push_import_warning_owned(warnings, "sheet \"" + sheet_name + "\" could not be read: " +
                                                           x::fmt_open_error(read.error()));
            Sheet sheet = read ? std::move(*read) : new_sheet(sheet_name);
            if (read) {
                // Only asked for a sheet that was read; a placeholder sheet gets neither
                // PivotTables nor kept parts.
                auto pivots = read_pivot_tables(pivot_context, target_of(*rel), sheet_name);
                if (!pivots && pivots.error().kind == FileErrorKind::TooLarge) return pivots.error();
                if (pivots) sheet.pivots = std::move(*pivots);
                else
                    x::push_import_warning_owned(warnings, "PivotTables on sheet \"" + sheet_name +
                                                               "\" could not be read: " + x::fmt_open_error(pivots.error()));
                sheet.package_parts = read_kept_sheet_parts(kept_reader, target_of(*rel), sheet_name,
                                                           sheet_root ? &*sheet_root : nullptr, warnings);
                // Comes after the kept parts are stored, as the package's own background is looked
                // for among them.
                keep_one_sheet_background(sheet, warnings);
            }
            // The sheet's relationships have had their last use, so a workbook of many sheets does
            // not hold them all to the end. Moving this above the PivotTables or the kept parts
            // would have them looked up again.
            relationships.forget(target_of(*rel));
            sheet.visibility = visibility;
            positions.back() = static_cast<std::uint32_t>(wb.push_sheet(std::move(sheet)));
        }
    }
    // The rest of the program may rely on a first sheet, and the writer refuses a workbook without
    // one.
    if (wb.sheets.empty()) {
        x::push_import_warning(warnings, "the workbook has no worksheets; added an empty sheet");
        wb.push_sheet(new_sheet("Sheet1"));
    }
    // Stays unset when no text is formatted, and the writer tests for that.
    if (!formatted->empty()) wb.formatted_texts = std::move(formatted);
    // For a file with a chart sheet and then worksheets A and B, positions holds none, 0 and 1, so
    // an active tab of 2 selects model sheet 1.
    wb.active_sheet = active_tab < positions.size() && positions[active_tab] ? *positions[active_tab] : 0;

    std::map<std::string, std::string> chart_names;  // hidden chart data names, lower-cased
    const std::unordered_set<std::string> cache_names = slicer_cache_names(*slicer_caches);
    std::set<std::uint32_t> cut_print_areas;  // sheets named as printing only their first range
    if (const XmlNode* names = x::xml_child(root, "definedNames")) {
        for (const XmlNode* dn : x::xml_children(*names, "definedName")) {
            auto name = x::xml_attr(*dn, "name");
            if (!name) continue;
            std::optional<std::uint32_t> scope;
            // The attribute is asked for twice on purpose: a name without it is global, while a
            // name whose sheet number is unreadable, out of range or of a skipped sheet is
            // dropped. Treating the latter as global would widen its scope.
            if (x::xml_attr(*dn, "localSheetId")) {
                auto id = x::xml_attr_u32(*dn, "localSheetId");
                if (!id || *id >= positions.size() || !positions[*id]) continue;
                scope = *positions[*id];
            }
            const std::string text(trim_ascii_space(x::xml_text(*dn)));
            const std::string lower = ascii_lower(*name);
            // These names serve only as a table for the chart series and do not become names of
            // the workbook.
            if (lower.starts_with("_xlchart.")) {
                chart_names[lower] = formula_text_from_file(text);
                continue;
            }
            // Both kinds are written anew on save, the filter's from the sheet's own filter range
            // and the slicer's from its cache, so keeping them would double them.
            if (lower == "_xlnm._filterdatabase" || (!scope && is_slicer_cache_name(cache_names, lower, text))) continue;
            if (lower == "_xlnm.print_area") {
                if (!scope) continue;
                Sheet& sheet = *wb.sheet_mut(*scope);
                const std::vector<std::string> ranges = split_commas(text);
                // The model holds one print range, so only the first piece is taken. A text that
                // is no range leaves the print area unset.
                sheet.print.print_area = parse_range_ref(strip_sheet_and_dollars(ranges[0]));
                // The set answers true only for the first insertion, which keeps the warning to
                // one for each sheet.
                if (ranges.size() > 1 && cut_print_areas.insert(*scope).second)
                    warn_print_ranges_skipped(warnings, sheet.name);
                continue;
            }
            if (lower == "_xlnm.print_titles") {
                if (scope) read_print_titles(text, wb.sheet_mut(*scope)->print);
                continue;
            }
            DefinedName d;
            d.name = std::string(*name);
            d.formula = formula_text_from_file(text);
            d.comment = std::string(x::xml_attr(*dn, "comment").value_or(""));
            d.hidden = x::xml_attr_bool(*dn, "hidden").value_or(false);
            d.scope = scope;
            wb.names.push_back(std::move(d));
        }
    }
    std::vector<std::string> dropped_names;
    // Runs over the finished list, because a repeat can only be told once every name has its model
    // scope.
    drop_repeated_defined_names(wb, dropped_names);
    for (std::string& text : dropped_names) x::push_import_warning_owned(warnings, std::move(text));
    // Extended charts name their data through hidden names: the series take
    // the references those names stand for.
    if (!chart_names.empty())
        for (std::size_t i = 0; i < wb.sheet_count(); ++i)
            for (Chart& chart : wb.sheet_mut(i)->charts)
                for (Series& series : chart.series) {
                    // Replaces the text in place when it is one of the hidden names and leaves
                    // ordinary references alone. This comes before the sheet renames, so the
                    // references put in here follow a renamed sheet too.
                    auto resolve = [&](std::string& text) {
                        if (auto it = chart_names.find(ascii_lower(text)); it != chart_names.end()) text = it->second;
                    };
                    resolve(series.values);
                    if (series.name) resolve(*series.name);
                    if (series.categories) resolve(*series.categories);
                }
    // The formulas, names and rules of the file follow its renamed sheets.
    rename_sheet_references(wb, renames);
    // A PivotTable whose source is not in the file (a sheet it lacks) can be
    // neither refreshed nor saved: it is kept as plain cells, and said so.
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        if (wb.sheet(i).pivots.empty()) continue;
        // The list to keep is built aside, because pivot_unwritable_reason is asked by index into
        // the workbook's list. Erasing during the loop would shift the indexes still to come.
        std::vector<PivotTable> kept;
        bool dropped = false;
        for (std::size_t k = 0; k < wb.sheet(i).pivots.size(); ++k) {
            if (auto why = pivot_unwritable_reason(wb, i, k)) {
                x::push_import_warning_owned(warnings, "PivotTable \"" + wb.sheet(i).pivots[k].name + "\" on sheet \"" +
                                                           wb.sheet(i).name + "\" was kept as plain cells: " + *why);
                dropped = true;
            } else {
                kept.push_back(wb.sheet(i).pivots[k]);
            }
        }
        // Assigned only when something was dropped; otherwise the sheet is not touched.
        if (dropped) wb.sheet_mut(i)->pivots = std::move(kept);
    }
    // A command by name finds the first PivotTable of that name on its
    // sheet: a later one of the sheet takes a name of its own.
    std::vector<std::string> renamed_pivots;
    make_sheet_pivot_names_unique(wb, renamed_pivots);
    for (std::string& text : renamed_pivots) x::push_import_warning_owned(warnings, std::move(text));
    add_legacy_intersections(wb);
    // Calls of LAMBDA names take the names' own spelling, as typed formulas do.
    normalize_workbook_lambda_calls(wb);
    // A first screen ends here, without document properties, custom views, kept parts or external
    // books.
    if (first_screen) return result;
    read_doc_props(package, *package_rels, wb.props);
    // Has to come before the fragments are moved into the kept parts. Despite its name the list
    // also takes fragments that have nothing to do with styles.
    if (auto views = custom_workbook_views_text(root, positions, wb))
        style_fragments.push_back({"customWorkbookViews", std::move(*views)});
    wb.package_parts = read_kept_workbook_parts(kept_reader, workbook_part, root, warnings, std::move(style_fragments));
    wb.external_books = read_external_books(relationships, package, workbook_part, root, warnings);
    if (x::find_relationship(*rels, "vbaProject") != nullptr) {
        x::push_import_warning(warnings, "macros (VBA project) were removed");
        // Set beside the text of the warning, so that code can tell the loss of macros without
        // searching the messages.
        warnings.macros_removed = true;
    }
    return result;
}

}  // namespace

Result<XlsxReadResult, SpreadsheetFileError> read_xlsx_workbook(std::string_view bytes, const XlsxReadLimits& limits) {
    formats::opc::ZipLimits zip_limits = x::spreadsheet_zip_limits();
    // Large parts stay packed and refer to the caller's bytes, which therefore have to remain
    // valid for the whole call.
    zip_limits.keep_packed_from = limits.stream_parts_from_bytes;  // `bytes` outlive the package
    if (limits.first_screen_rows > 0) {
        // A first screen inflates only what it reads, and checks nothing
        // past it: the whole read that follows does.
        zip_limits.keep_packed_from = std::min<std::uint64_t>(limits.first_screen_from_bytes, std::uint64_t{64} << 10);
        // The smaller of the two sizes is used above, at most 65,536 bytes, so that the active
        // sheet, which is read only in part, is among the parts left packed.
        zip_limits.check_packed = false;
        auto opened = x::open_zip_package(bytes, zip_limits);
        if (!opened) return opened.error();
        return read_xlsx_package(*opened, limits);
    }
    // A large part is checked as its rows are read from it, not inflated
    // once more beforehand; what the read did not inflate to its end is
    // checked after it. A part that fails gives the open's error whatever
    // the read made of it.
    zip_limits.check_packed = false;
    auto opened = x::open_zip_package(bytes, zip_limits);
    if (!opened) return opened.error();
    auto read = read_xlsx_package(*opened, limits);
    // Asked even when the read itself failed, because a damaged part explains the failure better
    // than whatever the parser met.
    if (auto failed = opened->check_packed_parts()) return *failed;
    return read;
}

namespace {

std::optional<std::string> sheet_name_problem(const Workbook& wb, std::size_t i) {
    const std::string& name = wb.sheet(i).name;
    if (name.empty()) return "is blank";
    // Counts characters and not bytes, so a name of 31 accented letters passes although it takes
    // more than 31 bytes.
    if (count_scalars(name) > 31) return "is longer than 31 characters";
    if (name.find_first_of(":\\/?*[]") != std::string::npos) return "contains one of : \\ / ? * [ ]";
    // Looks only at earlier sheets, so of two equal names the later one is reported, and a sheet
    // is not compared with itself.
    for (std::size_t k = 0; k < i; ++k)
        if (kg::ascii_iequals(wb.sheet(k).name, name)) return "is used by another sheet";
    return std::nullopt;
}

// The tab shown on opening: the active sheet when it is visible, else the
// first visible sheet, else the first.
std::uint32_t selected_sheet(const Workbook& wb) {
    // The index is tested first, since a model may hold an active sheet number past its list.
    // workbook_part_xml makes the same choice for the active tab, and the two must agree or the
    // file would open on one sheet with another marked as selected.
    if (wb.active_sheet < wb.sheet_count() && wb.sheet(wb.active_sheet).visibility == SheetVisibility::Visible)
        return wb.active_sheet;
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        if (wb.sheet(i).visibility == SheetVisibility::Visible) return static_cast<std::uint32_t>(i);
    return 0;
}

std::string workbook_part_xml(const Workbook& wb, const std::vector<std::string>& sheet_rel_ids, bool full_recalc,
                              const std::string& pivot_caches, const std::vector<std::string>& chartex_references,
                              const std::vector<WrittenChartSheet>& chart_sheets,
                              const std::vector<std::string>& slicer_caches, const std::string& slicer_cache_list,
                              const std::vector<std::string>& external_links) {
    // Tab positions count the kept chart sheets standing before a worksheet.
    auto tab = [&](std::size_t i) {
        // With worksheets 0 and 1 and a chart sheet kept at position 1, worksheet 0 is tab 0 and
        // worksheet 1 is tab 2. Numbers written for the active tab and for localSheetId count all
        // tabs, so both go through this function.
        std::size_t before = 0;
        for (const WrittenChartSheet& c : chart_sheets)
            if (c.position <= i) ++before;
        return std::to_string(i + before);
    };
    // The elements below stand in the order the workbook schema prescribes, from fileVersion to
    // extLst. A new element has to go into its proper place, since readers may refuse a workbook
    // part in another order.
    std::string out(x::kXmlDeclaration);
    out += "<workbook xmlns=\"";
    out += x::kMainNamespace;
    out += "\" xmlns:r=\"";
    out += x::kRelationshipsNamespace;
    out += "\">";
    for (const std::string& text : kept_fragment_texts(wb, "fileVersion")) out += text;
    out += wb.date_system == DateSystem::D1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>";
    if (wb.protected_structure) {
        out += "<workbookProtection";
        if (wb.structure_password) out += write_protection_hash_attrs(*wb.structure_password, "workbook");
        out += " lockStructure=\"1\"/>";
    }
    // Becomes the first visible sheet, then the model's active sheet if that is visible. With no
    // visible sheet it stays 0.
    std::uint32_t active = 0;
    bool any_visible = false;
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        if (wb.sheet(i).visibility == SheetVisibility::Visible) {
            if (!any_visible) active = static_cast<std::uint32_t>(i);
            any_visible = true;
        }
    if (wb.active_sheet < wb.sheet_count() && wb.sheet(wb.active_sheet).visibility == SheetVisibility::Visible)
        active = wb.active_sheet;
    out += "<bookViews><workbookView activeTab=\"" + tab(active) + "\"/></bookViews><sheets>";
    std::size_t next_chart = 0;
    // Writes the kept chart sheets that stand before the given worksheet. The cursor next_chart
    // moves on across calls, so each is written once, and the list must be sorted by position for
    // the tabs to match what tab() counts.
    auto chart_sheets_before = [&](std::size_t position) {
        for (; next_chart < chart_sheets.size() && chart_sheets[next_chart].position <= position; ++next_chart) {
            const WrittenChartSheet& c = chart_sheets[next_chart];
            // Ids continue after the worksheets: with three worksheets the first chart sheet gets
            // sheetId 4.
            out += "<sheet name=\"" + x::escape_xml_attr(kg::utf8_prefix(c.name, 31)) + "\" sheetId=\"" +
                   std::to_string(wb.sheet_count() + next_chart + 1) + "\"";
            if (c.state == 1) out += " state=\"hidden\"";
            if (c.state == 2) out += " state=\"veryHidden\"";
            out += " r:id=\"" + c.relationship_id + "\"/>";
        }
    };
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        chart_sheets_before(i);
        const Sheet& s = wb.sheet(i);
        out += "<sheet name=\"" + x::escape_xml_attr(kg::utf8_prefix(s.name, 31)) + "\" sheetId=\"" +
               std::to_string(i + 1) + "\"";
        // A workbook needs a visible sheet, and Excel does not open one whose sheets are all
        // hidden. When the model has none, the first sheet is written without its hidden state.
        const bool shown_anyway = !any_visible && i == active;
        if (!shown_anyway && s.visibility == SheetVisibility::Hidden) out += " state=\"hidden\"";
        if (!shown_anyway && s.visibility == SheetVisibility::VeryHidden) out += " state=\"veryHidden\"";
        out += " r:id=\"" + sheet_rel_ids[i] + "\"/>";
    }
    // Takes the chart sheets that stand after the last worksheet.
    chart_sheets_before(SIZE_MAX);
    out += "</sheets>";
    out += external_references_xml(wb, external_links);
    std::string names;
    // A name written once per scope, told apart without case (looked up,
    // not searched for: a book may hold many thousands of names).
    std::set<std::pair<std::optional<std::uint32_t>, std::string>> written;
    for (const DefinedName& n : wb.names) {
        // A scope past the sheet list would give a localSheetId that no sheet answers to, so such
        // a name is left out, as is one without a name.
        if (n.name.empty() || (n.scope && *n.scope >= wb.sheet_count())) continue;
        // The first of two equal names wins. A global name and one scoped to sheet 0 are different
        // keys, because an empty scope is not the same as 0.
        if (!written.emplace(n.scope, kg::ascii_lower(n.name)).second) continue;
        names += "<definedName name=\"" + x::escape_xml_attr(n.name) + "\"";
        if (n.scope) names += " localSheetId=\"" + tab(*n.scope) + "\"";
        if (n.hidden) names += " hidden=\"1\"";
        if (!n.comment.empty()) names += " comment=\"" + x::escape_xml_attr(n.comment) + "\"";
        names += ">" + x::escape_xml_text(name_formula_for_file(n.formula, n.scope ? &wb.sheet(*n.scope).name : nullptr)) +
                 "</definedName>";
    }
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        const PrintSettings& p = wb.sheet(i).print;
        const std::string q = quote_sheet_name(wb.sheet(i).name);
        const std::string local = " localSheetId=\"" + tab(i) + "\">";
        if (p.print_area)
            names += "<definedName name=\"_xlnm.Print_Area\"" + local + x::escape_xml_text(q + "!" + format_range_a1(*p.print_area)) +
                     "</definedName>";
        // The sheet's filter range as a hidden name, which other spreadsheet
        // programs need to show the filter buttons (not when it lies over a
        // table: the table's part holds that filter).
        if (const auto& filter = wb.sheet(i).autofilter) {
            if (table_under_autofilter(wb.sheet(i)) == nullptr)
                names += "<definedName name=\"_xlnm._FilterDatabase\" localSheetId=\"" + tab(i) +
                         "\" hidden=\"1\">" + x::escape_xml_text(q + "!" + format_range_a1(filter->range)) +
                         "</definedName>";
        }
        // Columns go first and rows second, parted by a comma: columns A to B with rows 1 to 2 end
        // in $A:$B and $1:$2, each behind the sheet's name. read_print_titles splits them again at
        // that comma.
        if (p.title_rows || p.title_cols) {
            std::string t;
            if (p.title_cols)
                t = q + "!" + format_range_a1(RangeRef{{0, p.title_cols->first}, {kLastRow, p.title_cols->second}});
            if (p.title_rows) {
                if (!t.empty()) t += ",";
                t += q + "!" + format_range_a1(RangeRef{{p.title_rows->first, 0}, {p.title_rows->second, kLastCol}});
            }
            names += "<definedName name=\"_xlnm.Print_Titles\"" + local + x::escape_xml_text(t) + "</definedName>";
        }
    }
    // The place in the list becomes the number in the name, starting at 0. Reading recognises
    // these names by their _xlchart. prefix and puts the references back into the series.
    for (std::size_t i = 0; i < chartex_references.size(); ++i)
        names += "<definedName name=\"_xlchart.v1." + std::to_string(i) + "\" hidden=\"1\">" +
                 x::escape_xml_text(formula_text_for_file(chartex_references[i])) + "</definedName>";
    // Each slicer cache stands beside a name of its own, which Excel expects.
    for (const std::string& cache : slicer_caches) names += "<definedName name=\"" + x::escape_xml_attr(cache) + "\">#N/A</definedName>";
    // An empty definedNames element is not allowed by the schema, so it is written only around at
    // least one name.
    if (!names.empty()) out += "<definedNames>" + names + "</definedNames>";
    out += "<calcPr calcId=\"191029\"";
    if (wb.calc.mode == CalcMode::AutomaticExceptTables) out += " calcMode=\"autoNoTable\"";
    if (wb.calc.mode == CalcMode::Manual) out += " calcMode=\"manual\"";
    if (wb.calc.iterative) out += " iterate=\"1\"";
    // 100 and 0.001 are the format's defaults, so the two values are left out when they equal
    // them, unless iteration is on. A changed value is written even with iteration off and so is
    // not lost.
    if (wb.calc.iterative || wb.calc.max_iterations != 100)
        out += " iterateCount=\"" + std::to_string(wb.calc.max_iterations) + "\"";
    if (wb.calc.iterative || !(wb.calc.max_change == 0.001))
        out += " iterateDelta=\"" + x::format_xml_number(wb.calc.max_change) + "\"";
    if (wb.calc.precision_as_displayed) out += " fullPrecision=\"0\"";
    // Asks the program that opens the file to calculate every formula, for sheets whose writing
    // found that stored results would not do.
    if (full_recalc) out += " fullCalcOnLoad=\"1\"";
    out += "/>";
    out += custom_workbook_views_xml(wb);
    out += pivot_caches;
    const std::vector<std::string> exts = kept_fragment_texts(wb, "ext");
    // Kept extensions and the slicer list share one extLst, as the workbook may have only one;
    // with neither it is left out.
    if (!exts.empty() || !slicer_cache_list.empty()) {
        out += "<extLst>";
        for (const std::string& text : exts) out += text;
        out += slicer_cache_list + "</extLst>";
    }
    out += "</workbook>";
    return out;
}

std::string core_props_xml(const DocProps& p) {
    std::string out(x::kXmlDeclaration);
    out += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
           "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
           "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // An empty property gives no element at all, which reads back as an empty text.
    auto el = [&](std::string_view tag, const std::string& text) {
        if (text.empty()) return;
        out += "<" + std::string(tag) + ">" + x::escape_xml_text(text) + "</" + std::string(tag) + ">";
    };
    el("dc:title", p.title);
    el("dc:subject", p.subject);
    el("dc:creator", p.author);
    el("cp:keywords", p.keywords);
    el("dc:description", p.description);
    el("cp:category", p.category);
    return out + "</cp:coreProperties>";
}

// Manager, Company and HyperlinkBase are what read_doc_props takes back from this part; the
// application name is not read.
std::string app_props_xml(const DocProps& p) {
    std::string out(x::kXmlDeclaration);
    out += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\" "
           "xmlns:vt=\"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes\">"
           "<Application>Spreadsheet editor</Application>";
    // In the schema's order: Manager, Company, then HyperlinkBase.
    if (!p.manager.empty()) out += "<Manager>" + x::escape_xml_text(p.manager) + "</Manager>";
    if (!p.company.empty()) out += "<Company>" + x::escape_xml_text(p.company) + "</Company>";
    if (!p.hyperlink_base.empty()) out += "<HyperlinkBase>" + x::escape_xml_text(p.hyperlink_base) + "</HyperlinkBase>";
    return out + "</Properties>";
}

// The workbook's package, every part made, ready to be written.
Result<x::PackageWriter, SpreadsheetFileError> xlsx_package(const Workbook& wb, x::WorkbookKind kind,
                                                            const XlsxWriteOptions& options,
                                                            formats::opc::PieceSpill* spill) {
    // All refusals that depend on the model alone come before the first part is made, so an
    // invalid workbook costs no writing.
    if (wb.sheet_count() == 0) return SpreadsheetFileError{FileErrorKind::Invalid, "a workbook needs at least one sheet"};
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        for (const auto& [at, picture] : wb.sheet(i).cell_pictures) {
            const Cell* c = wb.sheet(i).cells.get(at.row, at.col);
            // A cell holds either a picture or a formula as its content, so a cell with both could
            // only be saved by losing one of them.
            if (c != nullptr && c->formula)
                return SpreadsheetFileError{FileErrorKind::Invalid, "a static cell picture cannot also contain a formula"};
        }
    }
    for (std::size_t i = 0; i < wb.sheet_count(); ++i)
        if (auto problem = sheet_name_problem(wb, i))
            return SpreadsheetFileError{FileErrorKind::Invalid, "sheet name \"" + wb.sheet(i).name + "\" " + *problem +
                                                                    "; rename the sheet before saving as XLSX"};
    x::PackageWriter pw;
    pw.add_default("rels", std::string(x::kRelsContentType));
    pw.add_default("xml", "application/xml");
    std::vector<std::string> sheet_rel_ids;
    CellPictureTable pictures;
    // Passed to every worksheet in turn and gathers the strings, differential formats, persons and
    // chart references they use. Parts made from it can only be written after the loop below.
    WorksheetWriteState state;
    state.pictures = &pictures;
    state.rows_in_blocks_from_cells = options.rows_in_blocks_from_cells;
    state.digit_width = book_digit_width(wb.styles.get(0).font, options.digit_width);
    state.spill = spill;
    const std::uint32_t selected = selected_sheet(wb);
    PivotWriteState pivots;
    for (std::size_t i = 0; i < wb.sheet_count(); ++i) {
        write_worksheet(wb, i, i == selected, pw, state);
        // The path must be the one write_worksheet used for this sheet, counted from 1.
        write_pivot_caches(pivots, wb, i, pw, "xl/worksheets/sheet" + std::to_string(i + 1) + ".xml");
        sheet_rel_ids.push_back(pw.add_relationship("xl/workbook.xml", "worksheet",
                                                    "worksheets/sheet" + std::to_string(i + 1) + ".xml"));
    }
    // Final only now, since any sheet may have set it while it was written.
    const bool full_recalc = state.needs_full_recalc;
    if (!state.persons.empty()) {
        pw.add_part("xl/persons/person.xml", kPersonsContentType, write_persons_part(state.persons));
        pw.add_relationship("xl/workbook.xml", kPersonRelationship, "persons/person.xml");
    }
    const SharedStringTable& strings = state.strings;
    // Takes the workbook-wide dynamic array state, so it also waits until each worksheet has added
    // to it.
    if (auto written = write_cell_pictures(pictures, pw, "xl/workbook.xml", state.dynamic_arrays); !written) return written.error();
    const std::string pivot_caches = write_pivot_caches_list(pivots, pw, "xl/workbook.xml");
    x::RelationshipList kept_package_rels;
    std::vector<std::string> external_links;
    const std::vector<WrittenChartSheet> chart_sheets =
        write_kept_workbook_parts(wb, "xl/workbook.xml", pw, state.kept_names, kept_package_rels, &external_links);
    // Links kept from the package come first, and those made from the model's external books are
    // written only when there were none, so the same book is not linked twice.
    if (external_links.empty()) external_links = write_external_links_from_books(wb, "xl/workbook.xml", pw);
    // The text is made here, while the relationship ids are at hand, and added to the package near
    // the end.
    const std::string workbook_xml =
        workbook_part_xml(wb, sheet_rel_ids, full_recalc, pivot_caches, state.chartex_references, chart_sheets,
                          state.slicer_caches, write_slicer_cache_list(state, "xl/workbook.xml", pw), external_links);
    // Filled by write_styles_part and read by write_pivot_tables, so the styles part has to be
    // written before the PivotTables, which refer to its number formats by id.
    std::map<std::string, std::uint32_t> pivot_format_ids;
    const std::vector<std::string> table_style = kept_fragment_texts(wb, "defaultTableStyle");
    const std::vector<std::string> pivot_style = kept_fragment_texts(wb, "defaultPivotStyle");
    std::vector<BuiltinStyleName> builtin_names;
    for (const std::string& text : kept_fragment_texts(wb, "builtinStyleName"))
        if (auto b = builtin_style_name_of_text(text)) builtin_names.push_back(std::move(*b));
    pw.add_part("xl/styles.xml", std::string(x::kStylesContentType),
                write_styles_part(wb.styles, wb.theme, wb.cell_styles, state.differential_formats,
                                  collect_pivot_number_formats(pivots, wb), &pivot_format_ids,
                                  table_style.empty() ? kDefaultTableStyle : std::string_view(table_style.front()),
                                  pivot_style.empty() ? kDefaultPivotStyle : std::string_view(pivot_style.front()),
                                  builtin_names));
    write_pivot_tables(pivots, wb, pw, pivot_format_ids);
    pw.add_relationship("xl/workbook.xml", "styles", "styles.xml");
    pw.add_part("xl/theme/theme1.xml", kThemeContentType, write_theme_part(wb.theme));
    pw.add_relationship("xl/workbook.xml", "theme", "theme/theme1.xml");
    if (has_checkbox_style(wb.styles)) {
        pw.add_part("xl/featurePropertyBag/featurePropertyBag.xml", std::string(x::kFeaturePropertyBagContentType),
                    x::feature_property_bags_xml());
        pw.add_relationship("xl/workbook.xml", x::kFeaturePropertyBagRelationship,
                            "featurePropertyBag/featurePropertyBag.xml");
    }
    // count is the number of cells' uses and uniqueCount the number of items: "Total" in three
    // cells adds 3 to the first and 1 to the second.
    std::string sst(x::kXmlDeclaration);
    sst += "<sst xmlns=\"";
    sst += x::kMainNamespace;
    sst += "\" count=\"" + std::to_string(strings.uses) + "\" uniqueCount=\"" + std::to_string(strings.strings.size()) + "\">";
    formats::opc::XmlReader runs_reader;  // one for every text's runs
    // Items are written in table order without skipping any, since the cells already written name
    // their strings by index.
    for (const auto& s : strings.strings) {
        // A text formatted in parts gets its runs back, wherever a cell holds it.
        std::optional<std::string> runs;
        if (wb.formatted_texts)
            if (auto found = wb.formatted_texts->find(s); found != wb.formatted_texts->end())
                runs = checked_text_runs(found->second, s, runs_reader);
        sst += "<si>";
        // Runs that fail the check give way to the plain text: formatting may be lost, but the
        // cell keeps its characters.
        sst += runs ? *runs : x::write_text_element(s);
        sst += "</si>";
    }
    sst += "</sst>";
    pw.add_part("xl/sharedStrings.xml", std::string(x::kSharedStringsContentType), std::move(sst));
    pw.add_relationship("xl/workbook.xml", "sharedStrings", "sharedStrings.xml");
    pw.add_part("xl/workbook.xml", std::string(x::workbook_content_type(kind)), workbook_xml);
    pw.add_part("docProps/core.xml", std::string(x::kCorePropertiesContentType), core_props_xml(wb.props));
    pw.add_part("docProps/app.xml", std::string(x::kExtendedPropertiesContentType), app_props_xml(wb.props));
    // An empty source stands for the package itself. A reader starts from these relationships to
    // find the workbook and the document properties.
    pw.add_relationship("", "officeDocument", "xl/workbook.xml");
    pw.add_relationship("", "core-properties", "docProps/core.xml");
    pw.add_relationship("", "extended-properties", "docProps/app.xml");
    add_kept_package_relationships(kept_package_rels, pw);
    return pw;
}

}  // namespace

Result<std::string, SpreadsheetFileError> write_xlsx_workbook(const Workbook& wb, x::WorkbookKind kind,
                                                              const XlsxWriteOptions& options) {
    // Declared before the package, so it is destroyed after it; the package may still need the
    // spilled pieces while it is being finished. Without a folder nothing is spilled.
    const auto spill =
        options.spill_folder.empty() ? nullptr : formats::opc::PieceSpill::create(options.spill_folder);
    auto package = xlsx_package(wb, kind, options, spill.get());
    if (!package.ok()) return package.error();
    return package->finish();
}

Result<void, SpreadsheetFileError> write_xlsx_workbook_to(const Workbook& wb, const formats::opc::ZipSink& sink,
                                                          x::WorkbookKind kind, const XlsxWriteOptions& options) {
    const auto spill =
        options.spill_folder.empty() ? nullptr : formats::opc::PieceSpill::create(options.spill_folder);
    // Errors of the model come back before the sink receives anything, because the package is
    // fully made before finish_to is called.
    auto package = xlsx_package(wb, kind, options, spill.get());
    if (!package.ok()) return package.error();
    return package->finish_to(sink);
}

}  // namespace kg::sheet::io
