/*
 * Works out which cell formats are check boxes, and supplies the fixed XML that marks one when
 * writing. For reading, read_feature_property_bags first turns the bag graph into a list of flags,
 * and xf_is_checkbox then looks up each format's complement index in that list. Bags refer to each
 * other by their position among the root's bag elements. The written part and the written
 * extension belong together, since the extension's index 0 means the part's single complement
 * entry.
 */
#include "formats/xlsx/checkbox_formats.h"

#include <charconv>

#include "base/ascii_text.h"
#include "formats/xlsx/names.h"
#include "formats/xlsx/xml_text.h"

namespace kg::formats::xlsx {

namespace {

// Parses a bag position, allowing white space around it and one leading plus, which from_chars
// would refuse. Trailing characters, overflow and positions past the last bag give none, so a
// returned value can index the bag list directly. With 4 bags " +3 " gives 3; with 3 bags it gives
// none.
std::optional<std::uint32_t> bag_index(std::string_view text, std::size_t bags) {
    while (!text.empty() && (text.front() == ' ' || (text.front() >= '\t' && text.front() <= '\r'))) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || (text.back() >= '\t' && text.back() <= '\r'))) text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::uint32_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v >= bags) return std::nullopt;
    return v;
}

bool has_type(const opc::XmlNode& bag, std::string_view type) { return xml_attr(bag, "type") == type; }

// Bag index named by the first `bagId` child of `bag` with key `k`, when it
// points at a bag of `type`.
std::optional<std::uint32_t> follow(const opc::XmlNode& bag, std::string_view k, std::string_view type,
                                    const std::vector<const opc::XmlNode*>& bags) {
    for (const opc::XmlNode* id : xml_children(bag, "bagId")) {
        // The first child with the key decides: if its target is bad the lookup ends, and later
        // children with the same key aren't tried.
        if (xml_attr(*id, "k") != k) continue;
        auto i = bag_index(xml_text(*id), bags.size());
        if (!i || !has_type(*bags[*i], type)) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

}  // namespace

std::vector<bool> read_feature_property_bags(const opc::XmlNode& root) {
    const auto bags = xml_children(root, "bag");
    const opc::XmlNode* complements = nullptr;
    for (const opc::XmlNode* b : bags)
        if (has_type(*b, "XFComplements")) {
            complements = b;
            break;
        }
    if (complements == nullptr) return {};
    const opc::XmlNode* mapped = nullptr;
    for (const opc::XmlNode* a : xml_children(*complements, "a"))
        if (xml_attr(*a, "k") == "MappedFeaturePropertyBags") {
            mapped = a;
            break;
        }
    if (mapped == nullptr) return {};
    std::vector<bool> flags;
    // In the graph written below, entry 0 names bag 2 (XFComplement), which leads to bag 1
    // (XFControls) and then bag 0 (Checkbox), so the result is one true flag. The walk has a fixed
    // number of steps, so bags that refer to each other in a circle can't make it loop.
    for (const opc::XmlNode* id : xml_children(*mapped, "bagId")) {
        if (flags.size() >= kMaxCheckboxComplements) break;
        bool flag = false;
        if (auto c = bag_index(xml_text(*id), bags.size()); c && has_type(*bags[*c], "XFComplement"))
            if (auto d = follow(*bags[*c], "XFControls", "XFControls", bags))
                flag = follow(*bags[*d], "CellControl", "Checkbox", bags).has_value();
        // A broken entry still adds a false flag, because formats refer to entries by position and
        // skipping one would shift all that follow.
        flags.push_back(flag);
    }
    return flags;
}

bool xf_is_checkbox(const opc::XmlNode& xf, const std::vector<bool>& flags) {
    const opc::XmlNode* ext_list = xml_child(xf, "extLst");
    if (ext_list == nullptr) return false;
    for (const opc::XmlNode* ext : xml_children(*ext_list, "ext")) {
        const auto uri = xml_attr(*ext, "uri");
        if (!uri || !ascii_iequals(*uri, kXfComplementUri)) continue;
        const opc::XmlNode* complement = xml_child(*ext, "xfComplement");
        if (complement == nullptr) continue;
        // The index comes from another part than the flags and may lie past their end, so it is
        // checked before use.
        if (auto i = xml_attr_u32(*complement, "i"); i && *i < flags.size() && flags[*i]) return true;
    }
    return false;
}

std::string feature_property_bags_xml() {
    std::string out(kXmlDeclaration);
    // The numbers in the bagId elements are bag positions counted from 0, so adding or moving a
    // bag means renumbering them.
    out += "<FeaturePropertyBags xmlns=\"http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag\">"
           "<bag type=\"Checkbox\"/>"
           "<bag type=\"XFControls\"><bagId k=\"CellControl\">0</bagId></bag>"
           "<bag type=\"XFComplement\"><bagId k=\"XFControls\">1</bagId></bag>"
           "<bag type=\"XFComplements\" extRef=\"XFComplementsMapperExtRef\"><a k=\"MappedFeaturePropertyBags\">"
           "<bagId>2</bagId></a></bag></FeaturePropertyBags>";
    return out;
}

std::string_view xf_checkbox_extension() {
    // The uri repeats kXfComplementUri, which xf_is_checkbox looks for; the two must stay equal
    // for written check boxes to be read back.
    return "<extLst><ext uri=\"{C7286773-470A-42A8-94C5-96B5CB345126}\" "
           "xmlns:xfpb=\"http://schemas.microsoft.com/office/spreadsheetml/2022/featurepropertybag\">"
           "<xfpb:xfComplement i=\"0\"/></ext></extLst>";
}

}  // namespace kg::formats::xlsx
