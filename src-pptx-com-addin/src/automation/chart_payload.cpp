/*
 * Turns a selected, tagged picture back into a native chart. The selection gives the picture, its
 * payload tag gives base64 text, and the first decoded byte decides whether the rest is plain or
 * inflated JSON; faults along that decoding path are reported as damaged_payload. The document
 * then gets a canvas that fits the picture's present size and is inserted at the same place.
 * Reading, decoding and measuring all come before the insertion, so a failure there leaves the
 * slide as it was.
 */
#include "src-pptx-com-addin/src/automation/chart_payload.h"

#include <zlib.h>

#include <cmath>
#include <cstdio>

#include "base/base64.h"
#include "base/try.h"
#include "base/unicode_text.h"
#include "src-pptx-com-addin/src/automation/edit_args.h"
#include "src-pptx-com-addin/src/automation/om_calls.h"
#include "src-pptx-com-addin/src/automation/run_operation.h"
#include "src-pptx-com-addin/src/native/insert_chart.h"
#include "src-pptx-com-addin/src/native/native_tags.h"
#include "src-pptx-com-addin/src/native/om_helpers.h"
#include "src-pptx-com-addin/src/render/chart_build.h"

namespace kg::addin {

namespace {

OpError damaged(std::string message) { return op_error_new("damaged_payload", message); }

// "4 MiB": the bound of a chart document text, as the messages name it.
std::string document_bound_text() { return std::to_string(chart::kChartDocumentLimits.max_bytes >> 20) + " MiB"; }

// Inflates a zlib stream (header, deflate data, Adler-32) into at most the
// bytes of a chart document text.
OpResult<std::string> inflate_payload(std::string_view bytes) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return damaged("the payload does not inflate: the decompressor did not start");
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = uInt(bytes.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    // Each pass offers inflate an empty 16384-byte buffer. A text of 40000 bytes takes three
    // passes, of 16384, 16384 and 7232 bytes.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        const std::size_t got = sizeof chunk - z.avail_out;
        // Tested before the append, so out never exceeds the limit and at most one chunk is
        // inflated beyond it. This early return must release the zlib state itself.
        if (out.size() + got > chart::kChartDocumentLimits.max_bytes) {
            inflateEnd(&z);
            return damaged("the payload is over " + document_bound_text() + " when inflated");
        }
        out.append(chunk, got);
        // Z_BUF_ERROR means that the call made no progress. With no input left the stream was cut
        // short, and without this break the loop would never end.
        if (status == Z_BUF_ERROR && z.avail_in == 0) break;
        if (status == Z_BUF_ERROR) status = Z_OK;
    }
    const std::string message = z.msg ? z.msg : status == Z_BUF_ERROR || status == Z_OK ? "the stream ends early"
                                                                                     : zError(status);
    inflateEnd(&z);
    // zlib returns Z_STREAM_END only once the checksum has matched, so a shortened stream is
    // refused even when the bytes inflated so far read as JSON.
    if (status != Z_STREAM_END)
        return damaged("the payload does not inflate: " + message + " (status " + std::to_string(status) + ", " +
                       std::to_string(out.size()) + " bytes inflated)");
    return out;
}

}  // namespace

OpResult<std::string> decode_payload_base64(std::string_view text) {
    auto out = base64_decode_lenient(text, {.url_digits = true, .refuse_lone_digit = true});
    if (!out) return damaged("the payload is not base64");
    if (out->size() > kMaxPayloadBytes) return damaged("the payload is over " + document_bound_text());
    return *std::move(out);
}

OpResult<Json> decode_chart_payload(std::string_view text) {
    KG_TRY_ASSIGN(auto bytes, decode_payload_base64(text));
    if (bytes.empty()) return damaged("the payload is empty");
    std::string json_text;
    // Taken as unsigned, so that a byte of 0x80 or more keeps its two hex digits in the message
    // below instead of being sign-extended.
    const unsigned char mark = static_cast<unsigned char>(bytes[0]);
    if (mark == '{' || mark == '[') {
        json_text = std::move(bytes);
    } else if (mark == 0) {
        json_text = bytes.substr(1);
    } else if (mark == 1) {
        KG_TRY_ASSIGN(json_text, inflate_payload(std::string_view(bytes).substr(1)));
    } else {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", unsigned(mark));
        return damaged(std::string("unknown payload format 0x") + hex);
    }
    auto parsed = parse_json(json_text, chart::kChartDocumentLimits);
    if (!parsed) return damaged("the payload is not JSON: " + parsed.error().message);
    // A text that starts with "[" passes the format mark and the parser, and is refused here.
    if (!parsed->is_object()) return damaged("the payload is not a chart document");
    return std::move(*parsed);
}

// Returns nothing for a missing window, an unreadable property and an untagged shape alike; the
// caller answers all of these with one message.
std::optional<ComPtr<IDispatch>> read_window_selection(IDispatch* application) {
    auto windows = dispatch_get_object(application, "Windows");
    if (!windows) return std::nullopt;
    auto count = dispatch_get_f64(windows->get(), "Count");
    // ActiveWindow fails when no window is open, so the count is read first. The negated
    // comparison refuses NaN too.
    if (!count || !(*count >= 1)) return std::nullopt;
    auto selection = dispatch_get_path(application, "ActiveWindow.Selection");
    if (!selection) return std::nullopt;
    auto type = dispatch_get_f64(selection->get(), "Type");
    if (!type || *type != 2) return std::nullopt;
    auto range = dispatch_get_object(selection->get(), "ShapeRange");
    if (!range) return std::nullopt;
    auto single = single_shape_range(range->get());
    if (!single) return std::nullopt;
    auto shape = first_item(single->get());
    if (!shape) return std::nullopt;
    auto tag = read_shape_tag(shape->get(), kTagOfficeChart);
    if (!tag || trim_unicode_space(*tag).empty()) return std::nullopt;
    return std::move(*shape);
}

OpResult<NativeDrawReport> convert_office_chart_picture(IDispatch* application) {
    auto picture = read_window_selection(application);
    if (!picture) return op_error_new("not_office_chart", "select a chart made by the Office.js add-in");
    auto payload = read_shape_tag(picture->get(), kTagOfficePayload);
    if (!payload) return powerpoint_error(payload.error());
    // Caught before decoding, which would report a blank payload as damaged instead of missing.
    if (trim_unicode_space(*payload).empty())
        return op_error_new("no_payload",
                            "this picture is marked as a chart but carries no chart data; it may have been written by a "
                            "newer version");
    KG_TRY_ASSIGN(auto document, decode_chart_payload(*payload));
    KG_TRY_ASSIGN(const double left, om_f64(picture->get(), "Left"));
    KG_TRY_ASSIGN(const double top, om_f64(picture->get(), "Top"));
    KG_TRY_ASSIGN(const double width, om_f64(picture->get(), "Width"));
    KG_TRY_ASSIGN(const double height, om_f64(picture->get(), "Height"));
    KG_TRY_ASSIGN(auto slide, om_get(picture->get(), "Parent"));
    KG_TRY_ASSIGN(const std::int32_t slide_index, om_i32(slide.get(), "SlideIndex"));
    // Written as a negated comparison so that NaN is refused as well.
    if (!(width <= kMaxPoints && height <= kMaxPoints))
        return op_error_new("picture_too_large", "the chart picture is over 6000 points a side");

    auto canvas_side = [&](const char* key, double fallback) {
        const Json* canvas = arg_of(document, "canvas");
        const Json* v = canvas ? arg_of(*canvas, key) : nullptr;
        return v && v->is_number() ? v->get<double>() : fallback;
    };
    const double canvas_width = canvas_side("width", 800), canvas_height = canvas_side("height", 450);
    // Built here for its measured width and height, which can differ from the canvas. It must come
    // before the document's canvas is replaced below.
    KG_TRY_ASSIGN(auto drawing, build_native_chart_drawing(document));
    const double dw = drawing.width, dh = drawing.height;
    // The picture's width stands for the whole drawing, so the canvas gets its share of it, in
    // hundredths of a point and at least 40. A picture 400 wide, with canvas 800 and drawing 1000,
    // gives 400 * 800 / 1000 = 320.
    const double new_width = std::max(std::round(width * canvas_width / dw * 100), 4000.0) / 100;
    const double new_height = std::max(std::round(height * canvas_height / dh * 100), 4000.0) / 100;
    // A drawing side of zero makes the quotient infinite or NaN, and std::max lets both through;
    // they are stopped here.
    if (!std::isfinite(new_width) || !std::isfinite(new_height) || new_width > kMaxPoints || new_height > kMaxPoints)
        return op_error_new("picture_too_large", "the chart picture is over 6000 points a side");
    document["canvas"] = Json{{"width", new_width}, {"height", new_height}};

    InsertOptions options;
    options.position = std::pair{left, top};
    options.slide_index = slide_index;
    options.document = std::move(document);
    KG_TRY_ASSIGN(auto report, insert_native_chart(application, options));
    // Comes last, so a failed insertion leaves the picture and its payload on the slide.
    KG_TRY(om_run(picture->get(), "Delete"));
    return report;
}

}  // namespace kg::addin
