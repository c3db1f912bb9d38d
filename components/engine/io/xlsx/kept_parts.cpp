#include "components/engine/io/xlsx/kept_parts.h"

#include "base/unicode_text.h"
#include "formats/xlsx/xml_text.h"

namespace kg::sheet::io {

namespace x = kg::formats::xlsx;
using kg::formats::opc::XmlNode;

namespace {

constexpr std::string_view kCalcFeaturesUri = "{B58B0392-4F1F-4190-BB64-5DF3571DCE5F}";

// `fileVersion` rebuilt from its known attributes only, values escaped again.
std::string file_version_text(const XmlNode& element) {
    std::string out = "<fileVersion";
    for (std::string_view attr : {"appName", "lastEdited", "lowestEdited", "rupBuild", "codeName"})
        if (auto v = x::xml_attr(element, attr))
            out += " " + std::string(attr) + "=\"" + x::escape_xml_attr(*v) + "\"";
    return out + "/>";
}

// The calculation-features extension rebuilt from its `feature` names.
std::optional<std::string> calc_features_text(const XmlNode& ext_list) {
    for (const XmlNode* ext : x::xml_children(ext_list, "ext")) {
        if (!kg::ascii_iequals(x::xml_attr(*ext, "uri").value_or(""), kCalcFeaturesUri)) continue;
        const XmlNode* features = x::xml_child(*ext, "calcFeatures");
        if (features == nullptr) return std::nullopt;
        std::string out = "<ext uri=\"";
        out += kCalcFeaturesUri;
        out += "\" xmlns:xcalcf=\"http://schemas.microsoft.com/office/spreadsheetml/2018/calcfeatures\">"
               "<xcalcf:calcFeatures>";
        for (const XmlNode* feature : x::xml_children(*features, "feature"))
            if (auto name = x::xml_attr(*feature, "name"))
                out += "<xcalcf:feature name=\"" + x::escape_xml_attr(*name) + "\"/>";
        return out + "</xcalcf:calcFeatures></ext>";
    }
    return std::nullopt;
}

}  // namespace

SharedPackageParts read_kept_workbook_parts(const XmlNode& workbook_root, bool keep_unmodelled) {
    if (!keep_unmodelled) return nullptr;
    auto kept = std::make_shared<KeptPackageParts>();
    if (const XmlNode* version = x::xml_child(workbook_root, "fileVersion"))
        kept->fragments.push_back({"fileVersion", file_version_text(*version)});
    if (const XmlNode* ext_list = x::xml_child(workbook_root, "extLst"))
        if (auto text = calc_features_text(*ext_list)) kept->fragments.push_back({"ext", std::move(*text)});
    if (kept->fragments.empty()) return nullptr;
    return kept;
}

std::vector<std::string> kept_fragment_texts(const Workbook& workbook, std::string_view name) {
    std::vector<std::string> out;
    if (!workbook.package_parts) return out;
    for (const KeptFragment& f : workbook.package_parts->fragments)
        if (f.name == name) out.push_back(f.text);
    return out;
}

}  // namespace kg::sheet::io
