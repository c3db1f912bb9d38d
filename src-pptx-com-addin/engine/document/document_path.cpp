/*
 * Resolves dotted paths by stepping down from the root one segment at a time. Reading and writing
 * share the same step, so they agree on what a segment means. Writing handles the last segment
 * apart, since it needs the parent to tell a missing key from a bad index.
 */
#include "src-pptx-com-addin/engine/document/document_path.h"

#include <charconv>
#include <cstdint>

#include "base/unicode_text.h"

namespace kg::chart {

namespace {

Error bad_path(std::string_view path) {
    return Error{"invalid_property", "bad property path '" + std::string(path) + "'"};
}

Error no_property(std::string_view segment, std::string_view path) {
    return Error{"invalid_property",
                 "no property '" + std::string(segment) + "' in path '" + std::string(path) + "'"};
}

Error no_index(std::string_view segment, std::string_view path) {
    return Error{"invalid_property",
                 "no index '" + std::string(segment) + "' in path '" + std::string(path) + "'"};
}

// One step down from `node` by `segment`, or nullptr.
template <class J>
J* step(J& node, std::string_view segment) {
    if (node.is_object()) {
        auto it = node.find(segment);
        return it == node.end() ? nullptr : &*it;
    }
    if (node.is_array()) {
        auto index = parse_path_index(segment);
        if (!index || *index >= node.size()) return nullptr;
        return &node[*index];
    }
    return nullptr;
}

// One template serves both the const and the mutable lookup. An empty path is one empty segment,
// so it looks up the empty key and does not return the root.
template <class J>
J* walk(J& value, std::string_view path) {
    J* node = &value;
    for (std::string_view segment : split_document_path(path)) {
        node = step(*node, segment);
        if (!node) return nullptr;
    }
    return node;
}

}  // namespace

std::vector<std::string_view> split_document_path(std::string_view path) { return split_at(path, '.'); }

std::optional<std::size_t> parse_path_index(std::string_view segment) {
    // Only one sign is dropped: "+2" gives 2, while "++2" fails the digit test below.
    if (!segment.empty() && segment.front() == '+') segment.remove_prefix(1);
    if (segment.empty()) return std::nullopt;
    for (char c : segment)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    auto [end, ec] = std::from_chars(segment.data(), segment.data() + segment.size(), value);
    // Digits alone can still overflow: 18446744073709551616 is one past the 64-bit range and gives
    // nothing.
    if (ec != std::errc() || end != segment.data() + segment.size()) return std::nullopt;
    if (value > SIZE_MAX) return std::nullopt;
    return static_cast<std::size_t>(value);
}

const Json* get_document_path(const Json& value, std::string_view path) { return walk(value, path); }

Json* get_document_path(Json& value, std::string_view path) { return walk(value, path); }

Result<void> set_document_path(Json& document, std::string_view path, Json value) {
    const std::vector<std::string_view> segments = split_document_path(path);
    // Checked before any step is taken, so "a..b" is a bad path whether or not the document has
    // "a".
    for (std::string_view segment : segments)
        if (segment.empty()) return bad_path(path);

    Json* node = &document;
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        // A failed step before the last segment is reported as a missing property even in an
        // array: "seriesData.9.1" on a grid of 3 rows gives "no property '9'".
        node = step(*node, segments[i]);
        if (!node) return no_property(segments[i], path);
    }
    const std::string_view last = segments.back();
    if (node->is_array()) {
        auto index = parse_path_index(last);
        if (!index || *index >= node->size()) return no_index(last, path);
        (*node)[*index] = std::move(value);
        return {};
    }
    if (node->is_object()) {
        // Looking the key up first keeps the write to existing members; indexing by key would
        // insert a missing one.
        auto it = node->find(last);
        if (it == node->end()) return no_property(last, path);
        *it = std::move(value);
        return {};
    }
    // The parent is a scalar or null here, so no segment can apply to it.
    return no_property(last, path);
}

}  // namespace kg::chart
