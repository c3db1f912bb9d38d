/*
 * Holds a document's numbers to one finite range in two ways: clamping them in place, or reporting
 * one that lies outside. Both keep their own stack of nodes still to visit, so deep nesting does
 * not use up the call stack.
 */
#include "src-pptx-com-addin/engine/document/number_bounds.h"

#include <cmath>
#include <vector>

#include "base/number_text.h"

namespace kg::chart {

double clamp_document_number(double x) {
    if (!std::isfinite(x)) return x;
    if (x > kMaxDocumentMagnitude) return kMaxDocumentMagnitude;
    if (x < -kMaxDocumentMagnitude) return -kMaxDocumentMagnitude;
    return x;
}

// The stored pointers stay valid because only numbers are overwritten; no container is resized
// during the walk.
void clamp_document_numbers(Json& value) {
    std::vector<Json*> pending{&value};
    while (!pending.empty()) {
        Json* node = pending.back();
        pending.pop_back();
        if (node->is_object() || node->is_array()) {
            for (Json& child : *node) pending.push_back(&child);
        } else if (node->is_number_float()) {
            // Integers parsed as such stay within 64 bits, far inside the range.
            const double x = node->get<double>();
            const double clamped = clamp_document_number(x);
            if (clamped != x) *node = clamped;
        }
    }
}

// The last child pushed is visited first, so of several numbers outside the range a later one is
// named: [1e200, 1e300] at "x" reports "x.1".
Result<void> check_document_number_range(std::string_view path, const Json& value) {
    struct Pending {
        const Json* node;
        std::string path;
    };
    std::vector<Pending> pending{{&value, std::string(path)}};
    while (!pending.empty()) {
        Pending item = std::move(pending.back());
        pending.pop_back();
        const Json& node = *item.node;
        // With an empty root path the child's path is the bare segment, without a leading dot.
        auto child = [&item](std::string_view segment) {
            return item.path.empty() ? std::string(segment) : item.path + "." + std::string(segment);
        };
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) pending.push_back({&it.value(), child(it.key())});
        } else if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i) pending.push_back({&node[i], child(std::to_string(i))});
        } else if (node.is_number_float() && !(std::fabs(node.get<double>()) <= kMaxDocumentMagnitude)) {
            // NaN ends up here too, as the negated comparison is true for it; 1e100 itself passes.
            return Error{"invalid_property", item.path + " takes " + js_number_string(-kMaxDocumentMagnitude) +
                                                 " to " + js_number_string(kMaxDocumentMagnitude)};
        }
    }
    return {};
}

}  // namespace kg::chart
