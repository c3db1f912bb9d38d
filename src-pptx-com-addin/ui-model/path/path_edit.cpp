/*
 * Reads, writes and removes one value in a JSON document by dotted path. Each public function
 * tests the path bounds before it splits or follows the path. A write walks the document twice:
 * the first walk only looks and may refuse, the second creates containers and stores, relying on
 * what the first one proved. A removal finds the parent through the reading function and then acts
 * on the last segment alone.
 */
#include "src-pptx-com-addin/ui-model/path/path_edit.h"

#include <algorithm>
#include <vector>

#include "src-pptx-com-addin/engine/document/chart_document.h"

namespace kg::addin {

namespace {

// Counts dots plus one without splitting, so "a.b.c" gives 3 and an empty path still counts as 1.
std::size_t segment_count(std::string_view path) {
    return static_cast<std::size_t>(std::count(path.begin(), path.end(), '.')) + 1;
}

// The index of an array step, or nothing when the segment is no index or
// the array may not grow that far.
std::optional<std::size_t> growable_index(std::string_view segment) {
    auto index = chart::parse_path_index(segment);
    // The limit is on the length, so index 99999 is the last one accepted: it makes an array of
    // exactly 100000 elements.
    if (!index || *index >= kMaxEditArrayLength) return std::nullopt;
    return index;
}

}  // namespace

bool edit_path_in_bounds(std::string_view path) {
    return path.size() <= kMaxEditPathBytes && segment_count(path) <= kMaxEditPathSegments;
}

const Json* get_path_value(const Json& document, std::string_view path) {
    if (!edit_path_in_bounds(path)) return nullptr;
    return chart::get_document_path(document, path);
}

Json* get_path_value(Json& document, std::string_view path) {
    if (!edit_path_in_bounds(path)) return nullptr;
    return chart::get_document_path(document, path);
}

void set_path_value(Json& document, std::string_view path, Json value) {
    if (!edit_path_in_bounds(path)) return;
    const std::vector<std::string_view> segments = chart::split_document_path(path);
    const auto max_depth = static_cast<std::size_t>(chart::kChartDocumentLimits.max_depth);
    // Each segment puts one more level above the value, so 3 segments and a value of nesting depth
    // 2 count as 5.
    if (segments.size() + chart::nesting_depth(value) > max_depth) return;
    // Check every array step first, so that a dropped write has changed
    // nothing: only containers that already exist can refuse a segment, and
    // the first container created on the way is an object that accepts every
    // later segment.
    {
        const Json* node = &document;
        for (std::size_t i = 0; node && i < segments.size(); ++i) {
            const bool last = i + 1 == segments.size();
            if (node->is_array()) {
                auto index = growable_index(segments[i]);
                if (!index) return;
                // An index past the end ends the check: the second walk fills that slot with a new
                // object or the value itself.
                node = *index < node->size() ? &(*node)[*index] : nullptr;
            } else if (node->is_object()) {
                auto it = node->find(segments[i]);
                node = it == node->end() ? nullptr : &*it;
            } else {
                if (i == 0) return;  // a root that is no container
                node = nullptr;
            }
            // A scalar on the way will be replaced by an empty object, which takes any later
            // segment, so nothing below it needs checking.
            if (node && !last && !node->is_structured()) node = nullptr;
        }
    }
    Json* node = &document;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        Json* next = nullptr;
        if (node->is_array()) {
            // Dereferenced without a test because the first walk accepted this segment; arrays met
            // here all stood in the document before, since new containers are objects.
            const std::size_t index = *growable_index(segments[i]);
            while (node->size() <= index) node->push_back(nullptr);
            // Taken only after the growth, as push_back may move the elements.
            next = &(*node)[index];
        } else {
            // An absent member is inserted as null here and turned into an object just below.
            next = &(*node)[std::string(segments[i])];
        }
        // Existing arrays and objects stay, so writing "a.0" into {"a":[1]} changes the array
        // rather than replacing it.
        if (!next->is_structured()) *next = Json::object();
        node = next;
    }
    if (node->is_array()) {
        const std::size_t index = *growable_index(segments.back());
        while (node->size() <= index) node->push_back(nullptr);
        (*node)[index] = std::move(value);
    } else {
        (*node)[std::string(segments.back())] = std::move(value);
    }
}

void remove_path_value(Json& document, std::string_view path) {
    if (!edit_path_in_bounds(path)) return;
    const std::size_t dot = path.rfind('.');
    // "a.b.c" looks up "a.b" and leaves "c" for the last step; a path without a dot works on the
    // root itself.
    Json* parent = dot == std::string_view::npos ? &document : get_path_value(document, path.substr(0, dot));
    if (!parent) return;
    const std::string_view last = dot == std::string_view::npos ? path : path.substr(dot + 1);
    if (parent->is_object()) {
        auto it = parent->find(last);
        if (it != parent->end()) parent->erase(it);
    } else if (parent->is_array()) {
        auto index = chart::parse_path_index(last);
        // Later elements keep their indexes this way; an index past the end is ignored and never
        // grows the array.
        if (index && *index < parent->size()) (*parent)[*index] = nullptr;
    }
}

}  // namespace kg::addin
