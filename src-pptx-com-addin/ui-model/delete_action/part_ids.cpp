/*
 * Maps the id of a drawn element to the id of the document part it shows. Fixed names and prefixes
 * are tried in order and the first match decides, so narrower prefixes must stand before wider
 * ones. Most answers come from the id text alone; arrow annotations and axis titles also need a
 * look into the document, the latter by walking a JSON pointer.
 */
#include "src-pptx-com-addin/ui-model/delete_action/part_ids.h"

#include <vector>

#include "src-pptx-com-addin/engine/document/annotation_parts.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::addin {

namespace {

// The value at a JSON pointer (RFC 6901) made of the given reference tokens
// (still escaped), or nullptr.
const Json* at_pointer_tokens(const Json& root, const std::vector<std::string_view>& tokens) {
    const Json* node = &root;
    for (std::string_view raw : tokens) {
        std::string token;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '~') {
                token += raw[i];
                continue;
            }
            // A "~" must be followed by 0 or 1, so one at the end of a token fails the lookup.
            if (i + 1 == raw.size() || (raw[i + 1] != '0' && raw[i + 1] != '1')) return nullptr;
            // Stepping over the escape digit keeps decoding to one pass: "~01" becomes "~1", not
            // "/".
            token += raw[++i] == '0' ? '~' : '/';
        }
        if (node->is_object()) {
            auto it = node->find(token);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            // Array indices have one spelling: "0" is accepted, "01" and an empty token are not.
            if (token.empty() || (token.size() > 1 && token[0] == '0')) return nullptr;
            auto index = chart::parse_path_index(token);
            // The "+" is refused here because a pointer index has no sign, and the size check must
            // come before the element is read.
            if (!index || token[0] == '+' || *index >= node->size()) return nullptr;
            node = &(*node)[*index];
        } else {
            return nullptr;
        }
    }
    return node;
}

// "level-line-" and the key: the text up to its first "-".
std::string level_line_part(std::string_view rest) { return "level-line-" + std::string(rest.substr(0, rest.find('-'))); }

}  // namespace

std::optional<std::string> part_id_for_element(const Json& document, std::string_view id) {
    if (id == "title") return "multiline-title";
    if (id == "subtitle") return "multiline-subtitle";
    if (id == "footnote") return "multiline-footnote";
    if (id == "legend") return "legend";
    if (id == "textbox:") return "";
    for (std::string_view same : {"waterfallConnector-", "pieCenterLabel-", "shaded-region-"})
        if (id.starts_with(same)) return std::string(id);
    if (id.starts_with("textbox:")) return std::string(id.substr(8));
    constexpr std::string_view kLine = "annotation-hll-line-", kLabel = "annotation-hll-label-",
                               kAnnotation = "annotation-", kAxisTitle = "axisTitle-";
    // Both level line prefixes also begin with "annotation-", so they are tested before the
    // general case; "annotation-hll-line-7-x" gives "level-line-7".
    if (id.starts_with(kLine)) return level_line_part(id.substr(kLine.size()));
    if (id.starts_with(kLabel)) return level_line_part(id.substr(kLabel.size()));
    if (id.starts_with(kAnnotation)) {
        // A part of one of the document's arrows names that arrow, whatever
        // its part name holds ("annotation-<key>-text-percentage").
        if (std::string key; chart::is_arrow_annotation_part(document, id, &key)) return key;
        // Cutting at the last dash keeps dashes inside the key: "annotation-a-b-text" gives "a-b".
        const std::string_view rest = id.substr(kAnnotation.size());
        const std::size_t dash = rest.rfind('-');
        if (dash == std::string_view::npos) return std::nullopt;
        return std::string(rest.substr(0, dash));
    }
    if (id.starts_with(kAxisTitle)) {
        std::vector<std::string_view> tokens{"axes"};
        const std::string_view side = id.substr(kAxisTitle.size());
        std::size_t start = 0;
        // A side may be a path of several steps: "axisTitle-y/0" looks up /axes/y/0/axisTitle/id.
        for (std::size_t slash; (slash = side.find('/', start)) != std::string_view::npos; start = slash + 1)
            tokens.push_back(side.substr(start, slash - start));
        tokens.push_back(side.substr(start));
        tokens.push_back("axisTitle");
        tokens.push_back("id");
        const Json* value = at_pointer_tokens(document, tokens);
        if (value && value->is_string()) return value->get<std::string>();
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kg::addin
