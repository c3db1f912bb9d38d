// The text formats of a chart's text shapes against its document. Users
// format chart texts with the host's own tools; before a stored document is
// used, a format given to a whole text is taken into the document, and a
// text formatted only in part is reported (and, on request, given one
// format again).
//
// A per-thread table (DrawnTextFormats, keyed by group Id) remembers the
// formats of the last redraw or of the last check that found nothing to do,
// so that the common case stops after reading the shapes, without a layout.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/com/dispatch_call.h"
#include "src-pptx-com-addin/src/native/text_styles.h"
#include "src-pptx-com-addin/src/render/shape_plan.h"

namespace kg::addin {
struct NativeShapes;
}

namespace kg::addin {

struct TextShapeFormat {
    std::string element_id;
    ComPtr<IDispatch> shape;
    ShownTextFormat shown;
    bool blank = false;  // the text is empty or white space only
};

// The style a chart drew an element's text in, and the size its document
// node gives ("fontSize"), when it has one.
struct DrawnTextStyle {
    std::string font_family;
    double size = 0;
    std::int32_t colour = 0;  // red in the low byte
    bool bold = false, italic = false, underline = false;
    std::optional<double> document_size;
};
// The document writes that carry a shape's shown format into the chart
// (fontFamily, fontSize, fontWeight, fontStyle, textDecoration, fontColor,
// in this order), and the properties the shape does not carry in one form
// ("font", "size", "bold", "italic", "underline", "colour").
struct TextStyleChanges {
    std::vector<std::pair<std::string, Json>> writes;
    std::vector<std::string> mixed;
};
TextStyleChanges text_style_changes(const DrawnTextStyle& drawn, const ShownTextFormat& shown);

// The group's shapes of those elements with their shown formats; an element
// whose shape cannot be found or read is left out.
std::vector<TextShapeFormat> read_text_shape_formats(IDispatch* group, const std::vector<std::string>& element_ids);

// The text-style line of a text: `<id>:"<font>"|<size × 100>|<bold>|
// <italic>|<underline>|<RGB>` (size rounded half away from zero, flags as
// true or false, the colour in decimal; a backslash before an inner double
// quote or backslash of the font name), "~" for a property the text does
// not carry in one form, and only `<id>:` for a blank text. A shown and a
// drawn text that agree give one line.
std::string shown_format_signature(std::string_view element_id, const ShownTextFormat& shown);
std::string blank_text_signature(std::string_view element_id);
std::string text_shape_signature(const TextShapeFormat& shape);
std::string drawn_format_signature(const ShapeSpec& spec);

// The drawn lines of the ids, one per id whose first shape description
// carries a text block, in the order of the ids (which are used up).
std::vector<std::string> text_style_lines(std::vector<std::string> element_ids, const std::vector<ShapeSpec>& specs);
// text_style_lines of the document's text elements (list_chart_text_elements).
std::vector<std::string> drawn_text_format_signatures(const Json& document, const std::vector<ShapeSpec>& specs);

// The hash of a stored document text kept in DrawnTextFormats.
std::uint64_t stored_text_hash(std::string_view document_text);

bool drawn_text_formats_match(std::int64_t group_id, std::uint64_t document_hash,
                              const std::vector<std::string>& signatures);
// Stores the record; a table of more than 64 records is emptied first.
void store_drawn_text_formats(std::int64_t group_id, std::uint64_t document_hash, std::vector<std::string> signatures);
// Tests: the records on this thread; forgetting them all.
std::size_t drawn_text_format_records_for_tests();
void clear_drawn_text_formats_for_tests();

// Told on a chart whose text the host shows formatted in part (one word
// bold): the document keeps one format per text.
inline constexpr std::string_view kPartFormattedTextNotice =
    "Formatting part of a chart text is not kept yet; format the whole text";

struct TextFormatOutcome {
    std::vector<std::string> taken;  // element ids whose whole-text format was taken
    bool partial = false;            // some text is formatted in part
};

// Compares the shown with the drawn formats and takes whole-text formats
// into `document`. A text formatted in part is logged and, on a chart, told
// on it (kPartFormattedTextNotice); with `apply` it gets the drawn format
// again in the host. Never fails: what cannot be read is skipped.
// `built`, when given, is `document` as passed in built into its shapes
// (a caller that needs the drawing anyway builds it once): they are
// compared instead of building the chart again.
TextFormatOutcome reconcile_text_formats(IDispatch* group, Json& document, bool apply,
                                         const NativeShapes* built = nullptr);

// Whether the chart's texts were formatted in the host since it was drawn
// (the texts formatted in part are given one format again). Given a
// presentation, the chart is looked for there only.
bool text_formats_need_reconcile(IDispatch* application, std::string_view chart_ref,
                                 IDispatch* presentation = nullptr);

}  // namespace kg::addin
