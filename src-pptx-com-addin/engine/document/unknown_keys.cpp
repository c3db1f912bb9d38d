/*
 * Walks a document and its schema side by side and collects an error for each key that neither the
 * schema nor a short list of exceptions knows. The walk goes deeper only where the schema has a
 * matching child, and the dotted path it builds on the way serves both the messages and the lookup
 * in the exceptions.
 */
#include "src-pptx-com-addin/engine/document/unknown_keys.h"

#include <array>
#include <string>
#include <utility>

#include "src-pptx-com-addin/engine/document/chart_schema.h"
#include "src-pptx-com-addin/engine/document/key_suggestions.h"

namespace kg::chart {

namespace {

struct UnlistedKey {
    std::string_view parent_path;
    std::string_view key;
};

// The table of the header, in the same order.
constexpr std::array<UnlistedKey, 4> kUnlistedKeys{{
    {"", "seriesVisibility"},
    {"annotations", "horizontalLevelLines"},
    {"legend", "items"},
    {"bar", "maxWidth"},
}};

std::string child_path(const std::string& path, std::string_view segment) {
    return path.empty() ? std::string(segment) : path + "." + std::string(segment);
}

// Errors go straight into the caller's vector, held by reference, which must outlive the walk.
class UnknownKeyWalk {
public:
    explicit UnknownKeyWalk(std::vector<Error>& found) : found_(found) {}

    void visit(const Json& node, const Json& schema_node, const std::string& path) {
        // Comes before the look at the node's kind, so an open schema node ends the walk for
        // objects and arrays alike.
        if (is_open_schema_node(schema_node)) return;
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                const std::string& key = it.key();
                // Keys no path can name (empty, or holding a ".") are never
                // the schema's: they are reported like any other unknown key.
                const bool nameable = !key.empty() && key.find('.') == std::string::npos;
                // The schema is asked first: a key it knows is walked into, and only the others
                // are looked up among the exceptions, which are passed over whole.
                if (const Json* child = nameable ? schema_child(schema_node, key) : nullptr) {
                    visit(it.value(), *child, child_path(path, key));
                } else if (!is_unlisted_document_key(path, key)) {
                    report(schema_node, path, key);
                }
            }
        } else if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i) {
                const std::string index = std::to_string(i);
                // The index goes to the schema as text, like a path segment. A scalar reaches
                // neither branch, so a value of the wrong kind is not reported here.
                if (const Json* child = schema_child(schema_node, index)) visit(node[i], *child, child_path(path, index));
            }
        }
    }

private:
    void report(const Json& schema_node, const std::string& path, std::string_view key) {
        std::vector<std::string> candidates = schema_property_names(schema_node);
        // Exceptions under the same parent join the candidates, so a misspelt "maxWidht" in `bar`
        // can be answered with "maxWidth".
        for (const UnlistedKey& unlisted : kUnlistedKeys)
            if (unlisted.parent_path == path) candidates.emplace_back(unlisted.key);
        found_.push_back(
            Error{"invalid_property", unknown_key_message(child_path(path, key), path, key, std::move(candidates))});
    }

    std::vector<Error>& found_;
};

}  // namespace

// The whole parent path has to match: "maxWidth" is accepted under "bar" but not under a longer
// path ending in "bar".
bool is_unlisted_document_key(std::string_view parent_path, std::string_view key) {
    for (const UnlistedKey& unlisted : kUnlistedKeys)
        if (unlisted.parent_path == parent_path && unlisted.key == key) return true;
    return false;
}

std::vector<Error> unknown_document_keys(const Json& schema, const Json& document) {
    std::vector<Error> found;
    // The empty starting path stands for the document itself and matches the exception listed with
    // an empty parent.
    UnknownKeyWalk(found).visit(document, schema, "");
    return found;
}

}  // namespace kg::chart
