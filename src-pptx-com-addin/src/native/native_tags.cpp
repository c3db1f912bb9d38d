#include "src-pptx-com-addin/src/native/native_tags.h"

#include <algorithm>
#include <deque>
#include <functional>
#include <string>
#include <variant>

#include "base/try.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/host/thread_session.h"

namespace kg::addin {

namespace {

struct StoredDocumentParses {
    std::uint64_t count = 0;
};

}  // namespace

std::uint64_t stored_document_parses() { return this_thread_part<StoredDocumentParses>().count; }

FormatClass classify_format(std::string_view marker) {
    TagValue v = parse_native_tag_value(marker);
    if (std::holds_alternative<TagEmpty>(v)) return FormatClass::not_native;
    if (std::holds_alternative<TagOne>(v)) return FormatClass::editable;
    if (std::holds_alternative<TagNumber>(v)) return FormatClass::newer;
    return FormatClass::unreadable;
}

std::string_view format_class_name(FormatClass c) {
    switch (c) {
        case FormatClass::not_native: return "not_native";
        case FormatClass::editable: return "editable";
        case FormatClass::newer: return "newer";
        case FormatClass::unreadable: return "unreadable";
    }
    return "unreadable";
}

ComResult<NativeTags> read_native_tags(IDispatch* shape) {
    NativeTags tags;
    for (auto [name, field] : {std::pair{kTagFormat, &NativeTags::marker}, std::pair{kTagId, &NativeTags::id},
                               std::pair{kTagDocument, &NativeTags::document}}) {
        KG_TRY_ASSIGN(auto text, read_shape_tag(shape, name));
        tags.*field = std::move(text);
    }
    return tags;
}

ComResult<bool> check_stored_document_size(std::string_view document) {
    if (document.size() > kMaxStoredDocumentBytes)
        return ComError{platform::com::E_FAIL, "the chart document is " + std::to_string(document.size()) +
                                                   " bytes; the limit is " + std::to_string(kMaxStoredDocumentBytes)};
    return true;
}

OpResult<bool> check_edited_document_size(std::size_t stored_bytes, std::string_view edited) {
    if (edited.size() > kMaxDocumentBytes && stored_bytes <= kMaxDocumentBytes)
        return op_error_new("invalid_value", "the edit would make the chart document " + std::to_string(edited.size()) +
                                                 " bytes; an edit keeps it within " +
                                                 std::to_string(kMaxDocumentBytes) + " bytes");
    return true;
}

OpResult<bool> check_stored_document_depth(const Json& document) {
    const std::size_t depth = chart::nesting_depth(document);
    const auto limit = static_cast<std::size_t>(chart::kChartDocumentLimits.max_depth);
    if (depth > limit)
        return op_error_new("invalid_value", "the chart document nests " + std::to_string(depth) +
                                                 " levels deep; a stored chart document nests at most " +
                                                 std::to_string(limit));
    return true;
}

ComResult<bool> write_native_tags(const NativeTags& tags, IDispatch* group) {
    KG_TRY(check_stored_document_size(tags.document));
    for (auto [name, value] : {std::pair{kTagFormat, &tags.marker}, std::pair{kTagId, &tags.id},
                               std::pair{kTagDocument, &tags.document}}) {
        KG_TRY(write_shape_tag(group, name, *value));
    }
    return true;
}

ComResult<bool> write_native_document(IDispatch* group, std::string_view document) {
    KG_TRY(check_stored_document_size(document));
    KG_TRY(write_shape_tag(group, kTagDocument, document));
    return true;
}

std::optional<std::string> native_chart_id_of_shape(IDispatch* shape) {
    auto marker = read_shape_tag(shape, kTagFormat);
    if (!marker || classify_format(*marker) == FormatClass::not_native) return std::nullopt;
    auto id = read_shape_tag(shape, kTagId);
    if (!id || id->empty()) return std::nullopt;
    return chart_ref_of_id(*id);
}

OpResult<Json> parse_stored_document(std::string_view text) {
    // One edit reads the same charts' tags several times (the plan, the
    // redraw, the scale link's partner), and the Excel link's commands read
    // every linked chart of the deck (the watch keeps its own parses): the
    // texts read last on this thread keep their parse, and a text met again is copied from it (and
    // kept longest). The texts kept hold at most 1 MiB together, each of a
    // usual chart's size, so that a deck of huge documents holds no more
    // memory than before.
    // Looked for by the text's hash first: the texts of one deck's charts
    // are much alike and often of one length, and a look compares the whole
    // text only with a kept one of the same hash.
    struct Parsed {
        std::size_t hash = 0;
        std::string text;
        Json document;
    };
    constexpr std::size_t kKeptBytes = 256 * 1024;
    constexpr std::size_t kKeptTotalBytes = 1024 * 1024;
    constexpr std::size_t kKeptMost = 256;
    thread_local std::deque<Parsed> kept;
    thread_local std::size_t kept_bytes = 0;
    const std::size_t hash = std::hash<std::string_view>{}(text);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->hash != hash || it->text != text) continue;
        if (it != kept.begin()) std::rotate(kept.begin(), it, std::next(it));
        return kept.front().document;
    }
    ++this_thread_part<StoredDocumentParses>().count;
    auto parsed = parse_json(text, chart::kChartDocumentLimits);
    if (!parsed) return OpError{"damaged_document", "the chart's stored document is not JSON: " + parsed.error().message};
    if (text.size() <= kKeptBytes) {
        while (!kept.empty() && (kept.size() == kKeptMost || kept_bytes + text.size() > kKeptTotalBytes)) {
            kept_bytes -= kept.back().text.size();
            kept.pop_back();
        }
        kept.push_front({hash, std::string(text), *parsed});
        kept_bytes += text.size();
    }
    return std::move(*parsed);
}

std::string document_to_json_text(const Json& document) { return dump_compact(document); }

}  // namespace kg::addin
