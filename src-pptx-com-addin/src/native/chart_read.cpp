/*
 * Reads charts back from what their groups store in tags and from where those groups stand on the
 * slide. Reads of one slide walk its top-level shapes and judge each by its tags. Reads by chart
 * ref resolve the ref first, then parse the stored document and, where elements are wanted, lay it
 * out again with the engine. The engine gives canvas points; adding the corner of the "frame"
 * shape turns them into slide points. Functions returning ComResult hand object-model errors up as
 * they are, while those returning OpResult wrap them with powerpoint_error.
 */
#include "src-pptx-com-addin/src/native/chart_read.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/try.h"
#include "src-pptx-com-addin/engine/build/chart_build.h"
#include "src-pptx-com-addin/engine/document/chart_document.h"
#include "src-pptx-com-addin/engine/document/data_size.h"
#include "src-pptx-com-addin/engine/model/chart_model.h"
#include "src-pptx-com-addin/com/om_args.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/render/chart_build.h"
#include "src-pptx-com-addin/src/render/prop_write.h"
#include "src-pptx-com-addin/src/native/text_formats.h"

namespace kg::addin {

using namespace kg::platform::com;

std::optional<ChartFrame> read_chart_frame(IDispatch* group) {
    auto items = dispatch_get_object(group, "GroupItems");
    if (!items) return std::nullopt;
    Variant name(make_bstr("frame"));
    auto frame = dispatch_call_object(items->get(), "Item", {*name});
    if (!frame) return std::nullopt;
    ChartFrame f;
    // Each pair ties a member name to the field it fills, so one failed read drops the whole frame
    // and no caller gets one with a zero left in it.
    for (auto [member, field] : {std::pair{"Left", &ChartFrame::left}, std::pair{"Top", &ChartFrame::top},
                                 std::pair{"Width", &ChartFrame::width}, std::pair{"Height", &ChartFrame::height}}) {
        auto v = dispatch_get_f64(frame->get(), member);
        if (!v) return std::nullopt;
        f.*field = *v;
    }
    return f;
}

// With a "frame" record the answer comes from the record alone and costs no call into PowerPoint;
// the group is asked only when there is none.
ComResult<std::pair<double, double>> read_chart_origin(IDispatch* group, const std::vector<ElementRecord>& records) {
    for (const ElementRecord& r : records)
        if (r.spec.id == "frame") return std::pair{r.spec.x, r.spec.y};
    // A group's Left and Top are the corner of the box around all its children, so this equals the
    // frame's corner only when no child reaches further left or up.
    KG_TRY_ASSIGN(auto left, dispatch_get_f64(group, "Left"));
    KG_TRY_ASSIGN(auto top, dispatch_get_f64(group, "Top"));
    return std::pair{left, top};
}

// Everything that can fail before the write (reading the tags, parsing, making the id) comes
// first, so an error there leaves the group's tags as they were.
OpResult<std::string> renew_chart_id(IDispatch* group) {
    auto tags = read_native_tags(group);
    if (!tags) return powerpoint_error(std::move(tags).error());
    auto doc = parse_json(tags->document, chart::kChartDocumentLimits);
    if (!doc) return op_error_new("damaged_document", "the chart document does not parse: " + doc.error().message);
    auto id = new_guid_id();
    if (!id) return powerpoint_error(std::move(id).error());
    // Setting "id" by key needs an object; a stored text that parses to something else, such as a
    // list or a number, is replaced by an empty object first.
    if (!doc->is_object()) *doc = Json::object();
    (*doc)["id"] = *id;
    // The same id goes into the tag and the document so the two agree, and the marker is carried
    // over as read, so the chart keeps its format.
    NativeTags fresh{tags->marker, *id, document_to_json_text(*doc)};
    if (auto w = write_native_tags(fresh, group); !w)
        return powerpoint_error(std::move(w).error());
    return *id;
}

ComResult<std::optional<NativeTags>> read_chart_shape_tags(IDispatch* shape) {
    // The marker, then the id, then the document, each read once from the
    // shape's tags fetched once: a shape that is no chart of this format
    // costs one tag read (every walk of a deck reads its shapes this way).
    auto shape_tags = dispatch_get_object(shape, "Tags");
    // Failures up to the id count as "no chart" and not as errors, so one odd shape does not stop
    // the walk of a slide.
    if (!shape_tags) return std::optional<NativeTags>();
    auto marker = dispatch_item_string(shape_tags->get(), kTagFormat);
    if (!marker || !std::holds_alternative<TagOne>(parse_native_tag_value(*marker))) return std::optional<NativeTags>();
    auto id = dispatch_item_string(shape_tags->get(), kTagId);
    // PowerPoint answers an empty string for a tag that is not there, so a missing id shows up as
    // an empty one.
    if (!id || id->empty()) return std::optional<NativeTags>();
    // By now the shape is known to be a chart, so a failed read is handed up; in
    // for_each_slide_chart it ends the walk of the whole slide.
    KG_TRY_ASSIGN(auto document, dispatch_item_string(shape_tags->get(), kTagDocument));
    NativeTags tags;
    tags.marker = std::move(*marker);
    tags.id = std::move(*id);
    tags.document = std::move(document);
    return std::optional<NativeTags>(std::move(tags));
}

namespace {

// Each native chart of format 1 on the slide, in shape order, with its tags.
ComResult<void> for_each_slide_chart(IDispatch* slide,
                                     const std::function<void(ComPtr<IDispatch> shape, NativeTags tags)>& visit,
                                     const std::function<void(IDispatch* shape)>& each_shape = {}) {
    KG_TRY_ASSIGN(auto shapes, dispatch_get_object(slide, "Shapes"));
    KG_TRY_ASSIGN(auto count, dispatch_get_f64(shapes.get(), "Count"));
    // Object-model collections count from 1. The count is read once, so the callbacks must not add
    // or remove shapes on the slide.
    for (std::int32_t i = 1; i <= saturating_cast<std::int32_t>(count); ++i) {
        Variant idx(make_i4(i));
        KG_TRY_ASSIGN(auto shape, dispatch_call_object(shapes.get(), "Item", {*idx}));
        // Called before the tags are read, so it also sees shapes that are no charts and the shape
        // whose tags then fail.
        if (each_shape) each_shape(shape.get());
        KG_TRY_ASSIGN(auto tags, read_chart_shape_tags(shape.get()));
        // The shape is moved into the visitor, so nothing after this call in the loop may use it.
        if (tags) visit(std::move(shape), std::move(*tags));
    }
    return {};
}

}  // namespace

ComResult<std::vector<SlideChartRecord>> read_slide_chart_records(
    IDispatch* slide, const std::function<bool(std::string_view document_text)>& wanted,
    const std::function<void(IDispatch* shape)>& each_shape, const KeptChartParse& kept) {
    std::vector<SlideChartRecord> out;
    KG_TRY(for_each_slide_chart(
        slide,
        [&](ComPtr<IDispatch> shape, NativeTags tags) {
            // The cheap test on the raw text comes before both the kept parse and a new one, so an
            // unwanted chart never reaches either.
            if (wanted && !wanted(tags.document)) return;
            std::shared_ptr<const Json> doc;
            if (kept) doc = kept(tags.id, tags.document);
            if (!doc) {
                auto parsed = parse_stored_document(tags.document);
                // Leaves only this chart out; the walk goes on with the next shape.
                if (!parsed) return;
                doc = std::make_shared<const Json>(std::move(*parsed));
            }
            // The id and text are moved only here, after `kept` and the parser have read them.
            out.push_back({std::move(shape), std::move(tags.id), std::move(tags.document), std::move(doc)});
        },
        each_shape));
    return out;
}

ComResult<std::vector<std::string>> read_slide_chart_ids(IDispatch* slide) {
    std::vector<std::string> out;
    // The walk fetches each document as well, so a document tag that cannot be read fails this
    // list, while one that reads but does not parse still gives its id.
    KG_TRY(for_each_slide_chart(slide, [&](ComPtr<IDispatch>, NativeTags tags) { out.push_back(std::move(tags.id)); }));
    return out;
}

namespace {

// The record of a resolved chart whose document has been read.
OpResult<Json> resolved_chart_record(const ResolvedChart& chart, std::string_view chart_ref, Json document) {
    Json record = Json::object();
    // substr throws when the ref is shorter than the prefix, so this must run only for a ref that
    // has been resolved, which checks the prefix.
    record["chart_ref"] = chart_ref_of_id(chart_ref.substr(kChartRefPrefix.size()));
    record["format_version"] = chart.tags.marker;
    record["format"] = std::string(format_class_name(classify_format(chart.tags.marker)));
    // This is the size of the text stored in the tag, not of the document put in the record, which
    // may since have taken text formats from the shapes.
    record["doc_bytes"] = chart.tags.document.size();
    auto slide_id = dispatch_get_f64(chart.slide.get(), "SlideID");
    if (!slide_id) return powerpoint_error(std::move(slide_id).error());
    auto shape_id = dispatch_get_f64(chart.group.get(), "Id");
    if (!shape_id) return powerpoint_error(std::move(shape_id).error());
    record["slide_id"] = om_id(*slide_id);
    record["shape_id"] = om_id(*shape_id);
    record["duplicates"] = chart.duplicates;
    record["document"] = std::move(document);
    return record;
}

}  // namespace

OpResult<Json> read_native_chart_record(IDispatch* application, std::string_view chart_ref,
                                        const std::optional<ChartKey>& alone_at) {
    LookupContext lookup;
    lookup.alone_at = alone_at;
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref, lookup));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    return resolved_chart_record(chart, chart_ref, std::move(doc));
}

namespace {

// The element list's kind of a drawn element.
std::string_view element_list_kind(const chart::DrawElement& e) {
    using K = chart::ElementKind;
    // Either the id or the key can mark a connector, and the mark counts only for kinds the switch
    // does not settle itself: a Segment with such a key stays "segment", an Annotation becomes
    // "connector".
    const bool connector = e.id.starts_with("waterfall-connector") || (e.key && e.key->starts_with("waterfall-connector"));
    switch (e.kind) {
        case K::PlotArea: return "plotArea";
        case K::Segment: return "segment";
        case K::TotalLabel: return "total";
        case K::DataLabel: return "dataLabel";
        case K::AxisLabel: return "tickLabel";
        case K::Gridline: return "gridline";
        case K::AxisTitle: return "axisTitle";
        case K::Title: return "title";
        case K::Subtitle: return "subtitle";
        case K::Footnote: return "footnote";
        case K::Block: return e.id == "legend" ? "legend" : "other";
        case K::LegendItem: return "legendItem";
        case K::Annotation: return connector ? "connector" : "annotation";
        case K::TextBox: return "textBox";
        case K::Point: return "point";
        case K::Line: return "line";
        default: break;
    }
    // Kinds without a case of their own are told apart by id, the connector test first; an id
    // starting with "axisLine-" or "tickMark" gives "axis".
    if (connector) return "connector";
    if (e.id.starts_with("axisLine-") || e.id.starts_with("tickMark")) return "axis";
    if (e.id == "legend") return "legend";
    return "other";
}

// JSON has no way to write NaN or infinity, so null stands in for them.
Json element_list_number(double v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }

Json element_list_point(double x, double y) { return Json::array({element_list_number(x), element_list_number(y)}); }

// The points a path passes through (a curve by its end point), on the slide.
Json element_list_path_points(const std::vector<chart::PathCommand>& path, double dx, double dy) {
    Json out = Json::array();
    for (const chart::PathCommand& c : path) {
        // Close carries no point of its own; element_list_path_closed looks for it separately.
        if (c.verb == chart::PathVerb::Close) continue;
        // A quadratic curve ends at c, d, the other verbs at a, b. With an offset of 100, 50, a
        // QuadTo with c = 20 and d = 10 adds the point [120, 60].
        if (c.verb == chart::PathVerb::QuadTo) out.push_back(element_list_point(dx + c.c, dy + c.d));
        else out.push_back(element_list_point(dx + c.a, dy + c.b));
    }
    return out;
}

// One Close anywhere makes the whole path count as closed, also when it has several parts.
bool element_list_path_closed(const std::vector<chart::PathCommand>& path) {
    return std::any_of(path.begin(), path.end(), [](const chart::PathCommand& c) { return c.verb == chart::PathVerb::Close; });
}

// The slide point the element list is placed from: the "frame" shape's
// corner, else the group's.
OpResult<std::pair<double, double>> element_list_origin(const ResolvedChart& chart) {
    // Starts as the group and is replaced only when the "frame" child is found, so a missing frame
    // is no error; a position that cannot be read is.
    ComPtr<IDispatch> origin_shape = chart.group;
    if (auto items = dispatch_get_object(chart.group.get(), "GroupItems")) {
        Variant name(make_bstr("frame"));
        if (auto frame = dispatch_call_object(items->get(), "Item", {*name})) origin_shape = std::move(*frame);
    }
    auto left = dispatch_get_f64(origin_shape.get(), "Left");
    if (!left) return powerpoint_error(std::move(left).error());
    auto top = dispatch_get_f64(origin_shape.get(), "Top");
    if (!top) return powerpoint_error(std::move(top).error());
    return std::pair{*left, *top};
}

Json element_list(const chart::ChartDrawing& drawing, double left, double top) {
    Json elements = Json::array();
    for (const chart::DrawElement& e : drawing.elements) {
        if (e.visible == 0 || e.kind == chart::ElementKind::PlotArea) continue;
        Json item = Json::object();
        item["key"] = e.id;
        item["series"] = e.series ? Json(*e.series) : Json();
        item["category"] = e.category ? Json(*e.category) : Json();
        item["kind"] = std::string(element_list_kind(e));
        // With the frame at 100, 50, an element at 20, 30 sized 40 by 10 gets left 120 and top 80,
        // and its box runs from [120, 80] to [160, 90].
        const double x = left + e.x, y = top + e.y;
        item["left"] = element_list_number(x);
        item["top"] = element_list_number(y);
        item["width"] = element_list_number(e.width);
        item["height"] = element_list_number(e.height);
        // A closed path or a box is an outline; an open path or a line is
        // a stroke; a stroked box has both.
        Json outline = nullptr, stroke = nullptr;
        // A closed path without a stroke gives only an outline and an open one without a fill only
        // a stroke; a closed path with a stroke, or an open one with a fill, gives both. The
        // outline copies the points before the stroke takes them by move.
        if (e.path) {
            Json points = element_list_path_points(*e.path, left, top);
            if (element_list_path_closed(*e.path) || e.fill) outline = points;
            if (e.stroke || !element_list_path_closed(*e.path)) stroke = std::move(points);
        } else if (chart::element_shape(e) == chart::ElementShape::Line) {
            // A line's width and height are the offsets from its start to its end, not the size of
            // a box to be outlined.
            stroke = Json::array({element_list_point(x, y), element_list_point(x + e.width, y + e.height)});
        } else {
            // Four corners, clockwise from the top left, with the first not repeated at the end.
            outline = Json::array({element_list_point(x, y), element_list_point(x + e.width, y),
                                   element_list_point(x + e.width, y + e.height), element_list_point(x, y + e.height)});
            if (e.stroke) stroke = outline;
        }
        item["outline"] = std::move(outline);
        item["stroke"] = std::move(stroke);
        elements.push_back(std::move(item));
    }
    return elements;
}

}  // namespace

OpResult<Json> chart_elements_json(IDispatch* application, std::string_view chart_ref) {
    // Resolving comes first because it also checks the prefix that the substr below cuts off.
    KG_TRY_ASSIGN(auto chart, resolve_chart_ref(application, chart_ref));
    KG_TRY_ASSIGN(auto doc, parse_native_chart_document(chart));
    KG_TRY_ASSIGN(auto origin, element_list_origin(chart));
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(doc));
    return Json{{"chart_ref", chart_ref_of_id(chart_ref.substr(kChartRefPrefix.size()))},
                {"origin", Json::array({origin.first, origin.second})},
                {"elements", element_list(drawing, origin.first, origin.second)}};
}

namespace {

OpResult<NativeChartListing> resolved_chart_listing(const ResolvedChart& chart, std::string_view chart_ref) {
    KG_TRY_ASSIGN(auto doc, parse_stored_document(chart.tags.document));
    // The stored document's build serves the text-format check; the chart
    // is built again only when the check took formats into the document.
    auto built = build_native_chart_shapes(doc);
    // The check may write formats into `doc`, which leaves `built` describing the older document.
    // When the first build failed, the check gets a null pointer.
    const TextFormatOutcome outcome = reconcile_text_formats(chart.group.get(), doc, false, built ? &*built : nullptr);
    // Has to be settled before `doc` is moved into the record below, since the rebuild reads it.
    OpResult<chart::ChartDrawing> drawing =
        !outcome.taken.empty() ? build_native_chart_drawing(doc)
        : built                ? OpResult<chart::ChartDrawing>(std::move(built->drawing))
                               : OpResult<chart::ChartDrawing>(std::move(built).error());
    KG_TRY_ASSIGN(auto record, resolved_chart_record(chart, chart_ref, std::move(doc)));
    NativeChartListing listing;
    auto origin = element_list_origin(chart);
    // A missing origin or drawing does not fail the listing: the record is still returned. When
    // both fail, the origin's error is the one kept.
    if (!origin) listing.drawing_error = std::move(origin).error();
    else if (!drawing) listing.drawing_error = std::move(drawing).error();
    else {
        record["origin"] = Json::array({origin->first, origin->second});
        record["elements"] = element_list(*drawing, origin->first, origin->second);
    }
    listing.record = std::move(record);
    return listing;
}

}  // namespace

std::vector<OpResult<NativeChartListing>> read_native_chart_listings(IDispatch* application,
                                                                     const std::vector<std::string>& chart_refs) {
    std::vector<OpResult<NativeChartListing>> out;
    out.reserve(chart_refs.size());
    // The answer has one slot for each ref in the same order, so index i pairs a chart with its
    // ref.
    auto charts = resolve_chart_refs(application, chart_refs);
    for (std::size_t i = 0; i < chart_refs.size(); ++i) {
        if (!charts[i]) out.emplace_back(std::move(charts[i]).error());
        else out.push_back(resolved_chart_listing(*charts[i], chart_refs[i]));
    }
    return out;
}

std::optional<chart::Rect> preview_text_box(const Json& document, std::string_view target, std::string_view text,
                                             const std::vector<TextStyleEdit>& edits,
                                             std::vector<std::pair<std::string, chart::Rect>>* shown_boxes) {
    // Cleared before anything can be refused, so a caller reusing the list never sees boxes of an
    // earlier layout.
    if (shown_boxes) shown_boxes->clear();
    Json copy = document;
    const std::optional<std::string> element = element_id_of_text_target(copy, target);
    if (!element) return std::nullopt;
    // Styles go in before the text, the order apply_text_edit_to_document also keeps, so the
    // preview follows the same steps as the stored edit.
    if (!apply_text_style_edits(copy, *element, edits)) return std::nullopt;
    if (!write_editable_text(copy, *element, text)) return std::nullopt;
    auto drawing = build_chart_drawing(copy);
    if (!drawing) return std::nullopt;
    std::optional<chart::Rect> box;
    for (const chart::DrawElement& e : drawing->elements) {
        if (e.visible == 0) continue;
        const chart::Rect r{e.x, e.y, e.width, e.height};
        if (shown_boxes) shown_boxes->emplace_back(e.id, r);
        // The first shown element with the target's id and a text wins, but the loop runs on to
        // gather the remaining boxes. The list can therefore be filled although no box is
        // returned.
        if (!box && e.id == *element && e.text) box = r;
    }
    return box;
}

}  // namespace kg::addin
