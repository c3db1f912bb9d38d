/*
 * Checks one value to be written at a path against both schema and document, then stores it.
 * check_document_write changes nothing: it walks schema and document side by side, one segment at
 * a time, and tests the value at the schema node it ends on. check_document_value runs that check,
 * then the nesting limit, and only then creates missing objects and puts the value in place.
 * Because every refusal comes before the first change, a refused write leaves the document as it
 * was. The storing walk relies on the check having validated each list index.
 */
#include "src-pptx-com-addin/engine/document/checked_write.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "base/number_text.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/chart_schema.h"
#include "src-pptx-com-addin/engine/document/document_path.h"
#include "src-pptx-com-addin/engine/document/key_suggestions.h"
#include "src-pptx-com-addin/engine/document/number_bounds.h"

namespace kg::chart {

namespace {

Error invalid(std::string message) { return Error{"invalid_property", std::move(message)}; }

std::string join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i) out += separator;
        out += parts[i];
    }
    return out;
}

// Joins only the first `count` segments, so a message can name the node where the walk stopped: a,
// b, c with count 2 gives "a.b".
std::string join_segments(const std::vector<std::string_view>& segments, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        if (i) out += '.';
        out += segments[i];
    }
    return out;
}

bool kind_matches(std::string_view kind, const std::vector<std::string>& names) {
    for (const auto& name : names) {
        if (name == kind) return true;
        // This works one way only: 3 fits a node that takes "number", but 2.5 does not fit one
        // that takes only "integer".
        if (kind == "integer" && name == "number") return true;
    }
    return false;
}

bool holds_name(const std::vector<std::string>& names, std::string_view name) {
    for (const auto& n : names)
        if (n == name) return true;
    return false;
}

// A bound as the range message writes it: shortest round-trip decimal without
// exponent (the JavaScript form from 1e21 on, as the document's finite range
// is written), or "-" when there is none.
std::string bound_text(std::optional<double> bound) {
    if (!bound) return "-";
    return std::fabs(*bound) < 1e21 ? plain_decimal(*bound) : js_number_string(*bound);
}

std::optional<double> schema_bound(const Json& node, const char* key) {
    auto it = node.find(key);
    // A bound that is missing or not a number counts as no bound on that side.
    if (it == node.end() || !it->is_number()) return std::nullopt;
    return it->get<double>();
}

Result<void> check_final_value(const Json& node, std::string_view path, const Json& value) {
    const std::vector<std::string> names = schema_type_names(node);
    const std::string_view kind = document_kind_name(value);
    // A node without type names accepts any kind. The kind is tested before enum and range, so a
    // text given for a number is reported as a wrong type.
    if (!names.empty() && !kind_matches(kind, names)) {
        return invalid(std::string(path) + " takes " + join(names, " or ") + ", not " + std::string(kind));
    }
    if (!node.is_object()) return {};
    if (auto options = node.find("enum"); options != node.end() && options->is_array()) {
        bool allowed = false;
        for (const Json& option : *options) {
            if (strict_equal(option, value)) {
                allowed = true;
                break;
            }
        }
        if (!allowed) return invalid(std::string(path) + " takes one of " + join(enum_value_texts(*options), ", "));
    }
    if (value.is_number()) {
        // The schema's range within the finite range every document number has.
        const double x = value.get<double>();
        std::optional<double> min = schema_bound(node, "minimum");
        std::optional<double> max = schema_bound(node, "maximum");
        // The document's finite range applies even where the schema sets no bound.
        const bool below = (min && x < *min) || x < -kMaxDocumentMagnitude;
        const bool above = (max && x > *max) || x > kMaxDocumentMagnitude;
        if (below || above) {
            // The finite range is written into the message only when it was broken itself. With
            // minimum 0 and no maximum, -1 reports "0 to -", while a number above
            // kMaxDocumentMagnitude reports that limit as the upper end.
            if (x < -kMaxDocumentMagnitude || x > kMaxDocumentMagnitude) {
                min = std::fmax(min.value_or(-kMaxDocumentMagnitude), -kMaxDocumentMagnitude);
                max = std::fmin(max.value_or(kMaxDocumentMagnitude), kMaxDocumentMagnitude);
            }
            return invalid(std::string(path) + " takes " + bound_text(min) + " to " + bound_text(max));
        }
    }
    return {};
}

// The document's own keys are candidates too: the write accepts them.
Error unknown_key(std::string_view path, const std::string& prefix, std::string_view segment,
                  const Json& schema_node, const Json* document_node) {
    std::vector<std::string> candidates = schema_property_names(schema_node);
    if (document_node && document_node->is_object()) {
        for (auto it = document_node->begin(); it != document_node->end(); ++it) candidates.push_back(it.key());
    }
    return invalid(unknown_key_message(path, prefix, segment, std::move(candidates)));
}

}  // namespace

std::string list_items_held(const Json& list) {
    // An empty list needs its own text, as size() - 1 would wrap around to a huge number. Three
    // items give "0 to 2".
    if (list.empty()) return "it holds none";
    return "it holds items 0 to " + std::to_string(list.size() - 1);
}

std::string_view document_kind_name(const Json& value) {
    switch (value.type()) {
        case Json::value_t::boolean: return "boolean";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "integer";
        case Json::value_t::number_float: {
            const double x = value.get<double>();
            // A float with a whole value, such as 3.0, counts as an integer. Infinity equals its
            // own truncation, so the finite test is needed to keep it out.
            return std::isfinite(x) && std::trunc(x) == x ? "integer" : "number";
        }
        default: return "null";
    }
}

Result<void> check_document_write(const Json& schema, const Json& document, std::string_view path,
                                  const Json& value) {
    const std::vector<std::string_view> segments = split_document_path(path);
    for (std::string_view segment : segments)
        if (segment.empty()) return invalid("bad property path '" + std::string(path) + "'");

    // S becomes null once the walk passes an open node or a key that only the document knows; from
    // there the schema checks nothing. D becomes null once the path goes beyond what the document
    // holds.
    const Json* S = &schema;          // schema node of the segments so far
    const Json* D = &document;        // document node of the segments so far
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const std::string_view s = segments[i];
        // A segment is read as an index only under a list; under an object "0" is an ordinary key.
        const std::optional<std::size_t> index = D && D->is_array() ? parse_path_index(s) : std::nullopt;
        const bool exists = D && ((D->is_object() && D->contains(s)) || (index && *index < D->size()));
        const bool s_checked = S && !is_open_schema_node(*S);
        const Json* C = s_checked ? schema_child(*S, s) : nullptr;

        // A key the schema does not know is still accepted when the document already has it. This
        // must run before D moves down, because the suggestions are drawn from the keys of the
        // parent.
        if (s_checked && !C && !exists) return unknown_key(path, join_segments(segments, i), s, *S, D);

        // A null in the document counts as missing, so the path may continue through it; the
        // storing walk turns it into an object.
        if (!D || D->is_null()) {
            D = nullptr;
        } else if (D->is_object()) {
            auto it = D->find(s);
            D = it == D->end() ? nullptr : &*it;
        } else if (D->is_array()) {
            // A path cannot lengthen a list: with three items, "2" is accepted, while "3" and any
            // segment that is not an index are refused. The dereference of `index` below depends
            // on this.
            if (!exists) {
                const std::string prefix = join_segments(segments, i);
                return invalid(std::string(path) + ": " + prefix + " has no item " + std::string(s) + " (" +
                               list_items_held(*D) + "); " + std::string(kListLengthAdvice));
            }
            D = &(*D)[*index];
        } else {
            return invalid(std::string(path) + ": " + join_segments(segments, i) + " is a " +
                           std::string(document_kind_name(*D)) + ", not an object");
        }

        // The storing walk fills missing steps with objects only, so the schema must allow an
        // object at each of them. A missing list is refused here even though schema_child could go
        // on through its items.
        if (!D && i + 1 < segments.size() && C && !is_open_schema_node(*C)) {
            const std::vector<std::string> names = schema_type_names(*C);
            if (!names.empty() && !holds_name(names, "object")) {
                return invalid(std::string(path) + ": " + join_segments(segments, i + 1) + " is " +
                               join(names, " or ") + ", not an object");
            }
        }
        S = C;
    }
    // Without a schema node the type, enum and bounds go untested, but the document's number range
    // is still checked below.
    if (S) {
        if (auto checked = check_final_value(*S, path, value); !checked) return checked;
    }
    return check_document_number_range(path, value);
}

Result<void> check_document_value(const Json& schema, Json& document, std::string_view path, Json value) {
    if (auto checked = check_document_write(schema, document, path, value); !checked) return checked;

    const std::vector<std::string_view> segments = split_document_path(path);
    // The document object and the objects along the path hold the value: the
    // written document must read back within the nesting a document may have.
    if (segments.size() + nesting_depth(value) > static_cast<std::size_t>(kChartDocumentLimits.max_depth)) {
        // The value sits one level below the last container, so the segment count equals the
        // levels above it. Writing a flat object at a two-segment path makes 2 + 1 = 3 levels;
        // with a limit of 64, such a path takes a value of up to 62 levels.
        return Error{"json_too_deep", std::string(path) + ": the document would nest deeper than " +
                                          std::to_string(kChartDocumentLimits.max_depth) + " levels"};
    }
    // The loop stops one segment early, leaving `node` on the container that receives the value.
    Json* node = &document;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        if (node->is_null()) *node = Json::object();
        if (node->is_object()) {
            const std::string key(segments[i]);
            auto it = node->find(key);
            // A missing step gets an empty object, and the next round goes down into it.
            if (it == node->end()) it = node->emplace(key, Json::object()).first;
            node = &*it;
        } else {
            // The index is used without a test because check_document_write has refused every
            // segment that is not an existing item of the list.
            node = &(*node)[*parse_path_index(segments[i])];
        }
    }
    // The loop replaces a null only when it steps through it, so the last container needs its own
    // test; this also covers a null document with a one-segment path. Below, an object gains or
    // replaces a member, while a list only has an existing item replaced.
    if (node->is_null()) *node = Json::object();
    if (node->is_object()) {
        (*node)[std::string(segments.back())] = std::move(value);
    } else {
        (*node)[*parse_path_index(segments.back())] = std::move(value);
    }
    return {};
}

Result<void> check_document_value(Json& document, std::string_view path, Json value) {
    const Result<Json>& schema = shared_chart_schema();
    // If the embedded schema did not parse, each write through this overload fails with that error
    // and the document stays untouched.
    if (!schema) return schema.error();
    return check_document_value(*schema, document, path, std::move(value));
}

}  // namespace kg::chart
