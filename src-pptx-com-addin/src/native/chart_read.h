// Reading stored charts: the stored-chart record, the laid-out elements on
// the slide, the charts of one slide, a chart's frame and origin, and a
// new id for a copied chart. None of them changes the slide but
// renew_chart_id, which rewrites the group's tags.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/geometry/rect.h"
#include "src-pptx-com-addin/src/native/chart_ref.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/text_edits.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {

struct ChartFrame {
    double left = 0, top = 0, width = 0, height = 0;
};

// GroupItems.Item("frame") and its frame; nothing on any failure.
std::optional<ChartFrame> read_chart_frame(IDispatch* group);
// The "frame" record's Left and Top, else the group's.
ComResult<std::pair<double, double>> read_chart_origin(IDispatch* group, const std::vector<ElementRecord>& records);

// Gives the chart a new random id in its document and its KGNATIVEID tag.
OpResult<std::string> renew_chart_id(IDispatch* group);

// The parsed document is shared and never changed: a caller that kept the
// parse of the same text (the Excel watch, between its rounds) has it handed
// back without a copy; a reader that changes a record's document gives the
// record its own changed copy.
struct SlideChartRecord {
    ComPtr<IDispatch> group;
    std::string id;
    std::string document_text;
    std::shared_ptr<const Json> document;
};
// A top-level shape's three tags when it is a native chart of format 1
// with an id; none when it is no such chart (or its tags cannot be read);
// an error when the chart's document cannot be read.
ComResult<std::optional<NativeTags>> read_chart_shape_tags(IDispatch* shape);
// A parse a caller kept of a chart's document: given the chart's id and its
// stored text, the document parsed from that very text, else null.
using KeptChartParse =
    std::function<std::shared_ptr<const Json>(std::string_view id, std::string_view document_text)>;
// The native charts of format 1 with a document that parses, in shape order.
// With `wanted`, only the charts whose document text it accepts: the others
// are passed over without parsing their documents. With `each_shape`, every
// top-level shape of the slide is handed to it first, in shape order (for a
// walk that notes what a lookup would see there). With `kept`, a chart's
// document comes from the caller's parse of its text when it has one.
ComResult<std::vector<SlideChartRecord>> read_slide_chart_records(
    IDispatch* slide, const std::function<bool(std::string_view document_text)>& wanted = {},
    const std::function<void(IDispatch* shape)>& each_shape = {}, const KeptChartParse& kept = {});
// The ids of the same charts, damaged documents included (a listing names
// the charts it cannot read).
ComResult<std::vector<std::string>> read_slide_chart_ids(IDispatch* slide);

// {chart_ref, format_version, format, doc_bytes, slide_id, shape_id, duplicates, document}.
// With `alone_at`, where a walk of the active deck just found the chart
// alone: looked for there first (LookupContext::alone_at).
OpResult<Json> read_native_chart_record(IDispatch* application, std::string_view chart_ref,
                                        const std::optional<ChartKey>& alone_at = std::nullopt);

// {chart_ref, origin: [left, top], elements: [{key, kind, series, category,
// left, top, width, height, outline, stroke}]}: the drawing's elements on the
// slide; kind one of "plotArea", "segment", "total", "dataLabel", "axis",
// "tickLabel", "gridline", "axisTitle", "title", "subtitle", "footnote",
// "legend", "legendItem", "annotation", "textBox", "point", "line",
// "connector", "other"; outline and stroke lists of [x, y] points (null
// when the element has none); numbers that are not finite null.
OpResult<Json> chart_elements_json(IDispatch* application, std::string_view chart_ref);

// The record (read_native_chart_record) with the element list's "origin"
// and "elements" (chart_elements_json), from one look-up of the chart and
// one build of its drawing, which also serves the text-format check. When
// the chart cannot be drawn, the record comes without them and
// `drawing_error` says why.
struct NativeChartListing {
    Json record;
    std::optional<OpError> drawing_error;
};
// The listings of charts from one look-up pass over the presentations (a
// deck of N charts reads its shapes once, not N times), each of them or the
// error of its look-up.
std::vector<OpResult<NativeChartListing>> read_native_chart_listings(IDispatch* application,
                                                                     const std::vector<std::string>& chart_refs);

// The box (canvas points) of the target's text when the document, with the
// style edits and then the new text applied to a copy, is laid out; nothing
// when an edit is refused, the engine refuses the copy or no shown element
// carries the target's text. The caller's document is never changed. With
// `shown_boxes`, the boxes of every shown element of that layout are given
// as well (the in-place editor moves the other shapes by them).
std::optional<chart::Rect> preview_text_box(const Json& document, std::string_view target, std::string_view text,
                                             const std::vector<TextStyleEdit>& edits,
                                             std::vector<std::pair<std::string, chart::Rect>>* shown_boxes = nullptr);

}  // namespace kg::addin
