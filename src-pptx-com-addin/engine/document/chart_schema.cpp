/*
 * Reads a JSON schema one node at a time for the checked write. schema_child goes down by one path
 * segment, and the other readers list the types, enum values or keys of the node reached. Child
 * nodes are pointers into the schema passed in, so that schema must outlive them. Finding a child
 * and listing types follow nested anyOf entries up to a depth cap, while listing keys looks at one
 * level of entries.
 */
#include "src-pptx-com-addin/engine/document/chart_schema.h"

#include "embedded/engine_data.h"
#include "src-pptx-com-addin/engine/document/document_path.h"

namespace kg::chart {

namespace {

// anyOf entries nest rarely and never deeply in the embedded schema; the cap
// keeps a hostile schema given to the checker from exhausting the stack.
constexpr int kMaxAnyOfDepth = 32;

const Json* child_at_depth(const Json& node, std::string_view segment, int depth) {
    if (!node.is_object() || depth > kMaxAnyOfDepth) return nullptr;
    if (auto props = node.find("properties"); props != node.end() && props->is_object()) {
        if (auto it = props->find(segment); it != props->end()) return &*it;
    }
    // Only an object gives a child here; a plain true or false falls through to items and anyOf.
    if (auto extra = node.find("additionalProperties"); extra != node.end() && extra->is_object()) return &*extra;
    // The index is not compared with any list length here; the checked write does that against the
    // document.
    if (auto items = node.find("items"); items != node.end() && items->is_object() && parse_path_index(segment))
        return &*items;
    if (auto any_of = node.find("anyOf"); any_of != node.end() && any_of->is_array()) {
        // The first entry that knows the segment wins, and later entries are not consulted even if
        // they describe it differently.
        for (const Json& entry : *any_of)
            if (const Json* child = child_at_depth(entry, segment, depth + 1)) return child;
    }
    return nullptr;
}

// Declared ahead because this function and type_names_at_depth call each other.
void schema_any_of_type_names(const Json& entries, int depth, std::vector<std::string>& out);

void type_names_at_depth(const Json& node, int depth, std::vector<std::string>& out) {
    if (!node.is_object() || depth > kMaxAnyOfDepth) return;
    if (auto type = node.find("type"); type != node.end()) {
        if (type->is_string()) {
            out.push_back(type->get<std::string>());
            return;
        }
        // Entries that are not texts are skipped. A list ends the reading even if it adds no name,
        // so anyOf counts only when there is no usable type.
        if (type->is_array()) {
            for (const Json& name : *type)
                if (name.is_string()) out.push_back(name.get<std::string>());
            return;
        }
    }
    if (auto any_of = node.find("anyOf"); any_of != node.end() && any_of->is_array())
        schema_any_of_type_names(*any_of, depth + 1, out);
}

// The type names of each `anyOf` entry in turn (nested entries followed),
// flattened into one list.
void schema_any_of_type_names(const Json& entries, int depth, std::vector<std::string>& out) {
    for (const Json& entry : entries) type_names_at_depth(entry, depth, out);
}

void property_names_of(const Json& node, std::vector<std::string>& out) {
    if (!node.is_object()) return;
    if (auto props = node.find("properties"); props != node.end() && props->is_object()) {
        for (auto it = props->begin(); it != props->end(); ++it) out.push_back(it.key());
    }
}

}  // namespace

std::string_view chart_schema_text() {
    // A failed lookup becomes an empty text, which does not parse and so surfaces as
    // "schema_defect" in parse_chart_schema.
    return kg::embedded::engine_data("data/chart-schema.json").value_or(std::string_view{});
}

Result<Json> parse_chart_schema(std::string_view text) {
    auto parsed = parse_json(text);
    if (!parsed) return Error{"schema_defect", "chart-schema.json is JSON"};
    return std::move(*parsed);
}

const Result<Json>& shared_chart_schema() {
    // A failed parse is kept as well: later calls return the same error without trying again.
    static const Result<Json> schema = parse_chart_schema(chart_schema_text());
    return schema;
}

bool is_open_schema_node(const Json& node) {
    if (!node.is_object()) return false;
    if (node.contains("properties") || node.contains("anyOf") || node.contains("items")) return false;
    auto extra = node.find("additionalProperties");
    const bool extra_true = extra != node.end() && extra->is_boolean() && extra->get<bool>();
    // With a type, the node is open only if additionalProperties is true, so {"type": "object"} is
    // not open and schema_child finds no key in it.
    if (node.contains("type")) return extra_true;
    return extra == node.end() || extra_true;
}

const Json* schema_child(const Json& node, std::string_view segment) { return child_at_depth(node, segment, 0); }

std::vector<std::string> schema_type_names(const Json& node) {
    std::vector<std::string> names;
    type_names_at_depth(node, 0, names);
    return names;
}

std::vector<std::string> enum_value_texts(const Json& values) {
    std::vector<std::string> texts;
    if (!values.is_array()) return texts;
    // Compact JSON keeps the quotes, so the text "1" and the number 1 stay distinct in a message.
    for (const Json& value : values) texts.push_back(dump_compact(value));
    return texts;
}

std::vector<std::string> schema_property_names(const Json& node) {
    std::vector<std::string> names;
    property_names_of(node, names);
    if (!node.is_object()) return names;
    if (auto any_of = node.find("anyOf"); any_of != node.end() && any_of->is_array()) {
        // Entries nested inside these are not followed, so a key that schema_child can reach
        // through them may be absent from this list.
        for (const Json& entry : *any_of) property_names_of(entry, names);
    }
    return names;
}

}  // namespace kg::chart
