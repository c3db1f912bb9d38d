// Native chart storage. A native chart is one top-level group shape on a
// slide carrying three tags:
//   KGNATIVE     the storage format number ("1" is written; see classify)
//   KGNATIVEID   the chart id; its chart_ref is "pptcom:" + id
//   KGNATIVEDOC  the chart document as compact JSON (at most
//                kMaxStoredDocumentBytes, what every reader takes)
// Every element shape of the group carries its element id as Name and as
// the tag KGNATIVEEL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/src/native/op_error.h"

namespace kg::addin {

inline constexpr std::string_view kTagFormat = "KGNATIVE";
inline constexpr std::string_view kTagId = "KGNATIVEID";
inline constexpr std::string_view kTagDocument = "KGNATIVEDOC";
inline constexpr std::string_view kTagElement = "KGNATIVEEL";
using chart::kMaxDocumentBytes;
// The one bound of every write of a chart's document text: what every
// reader of a stored text takes (chart::kChartDocumentLimits, 4 MiB), so
// that a chart that could be read is drawn again and keeps its document.
inline constexpr std::size_t kMaxStoredDocumentBytes = chart::kChartDocumentLimits.max_bytes;
inline constexpr std::uint32_t kKnownFormat = 1;

// A native chart's chart_ref, the name the add-in's operations take:
// "pptcom:" followed by its KGNATIVEID.
inline constexpr std::string_view kChartRefPrefix = "pptcom:";
inline std::string chart_ref_of_id(std::string_view id) {
    std::string ref(kChartRefPrefix);
    ref += id;
    return ref;
}

// The three tag texts of one chart group, exactly as stored.
struct NativeTags {
    std::string marker, id, document;
    friend bool operator==(const NativeTags&, const NativeTags&) = default;
};

// Classes of the KGNATIVE text: not a chart, the current format, a newer
// one (readable, not editable), or text this add-in does not read.
enum class FormatClass { not_native, editable, newer, unreadable };
FormatClass classify_format(std::string_view marker);
std::string_view format_class_name(FormatClass c);

ComResult<NativeTags> read_native_tags(IDispatch* shape);
// E_FAIL "the chart document is N bytes; the limit is M" for a document
// text above kMaxStoredDocumentBytes: asked before a chart's shapes change,
// so that a refused write leaves the chart as it was.
ComResult<bool> check_stored_document_size(std::string_view document);
// "invalid_value" when an edit would take a chart's document past the size
// an automation caller may hand in (kMaxDocumentBytes, 1 MiB): every
// document this add-in's edits made can so be written back whole
// (GetChartDocument, then SetChartDocument of it). A document stored past
// it already (by an earlier version, whose text edits made in place grew
// documents up to the readers' bound) is still edited within that bound.
OpResult<bool> check_edited_document_size(std::size_t stored_bytes, std::string_view edited);
// "invalid_value" for a document nested deeper than every reader of a
// stored text takes (chart::kChartDocumentLimits): asked before a new
// document is stored, so that no chart is stored that could not be read
// back (an outside caller's document or series data may nest deeper).
OpResult<bool> check_stored_document_depth(const Json& document);
// Refuses a document above kMaxStoredDocumentBytes before touching any tag.
ComResult<bool> write_native_tags(const NativeTags& tags, IDispatch* group);
// Only the KGNATIVEDOC tag (an edit made in place), refused likewise.
ComResult<bool> write_native_document(IDispatch* group, std::string_view document);
// "pptcom:<id>" of a shape carrying a marker and a non-empty id, else none.
std::optional<std::string> native_chart_id_of_shape(IDispatch* shape);

// Parses a stored KGNATIVEDOC text within chart::kChartDocumentLimits
// (anyone may send a presentation); "damaged_document" when it is not JSON
// (or too large or too deep to read).
OpResult<Json> parse_stored_document(std::string_view text);
// The stored texts this thread has parsed so far (those not answered from
// the parses it keeps): what a reader that keeps its own parses saves.
std::uint64_t stored_document_parses();

// Compact JSON (no white space, sorted keys) for KGNATIVEDOC.
std::string document_to_json_text(const Json& document);

}  // namespace kg::addin
