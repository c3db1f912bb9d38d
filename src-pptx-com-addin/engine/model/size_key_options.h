// The bubble size key's options (`sizeKey`), read once. A value of the wrong
// type counts as absent.
//
//   key                  field                        when absent (at the use)
//   visible              visible                      hidden (only true shows it)
//   position             position                     docks at the top ("topLeft" aligns)
//   dockOrder            dock_order                   1: after the legend
//   text.fontSize        font_size                    12 pt for em spacing
//   spacing.edge/inner   spacing_edge, spacing_inner  table gaps
//   x, y, outsideChart   free_x, free_y, outside_chart  0, 0, kept inside: a "free" key
//   values               values (its positive finite numbers)  chosen from the data
//   numberFormat         number_format                the data labels' custom format
//   title, titleVisible  title, title_hidden          the size column's header
//   titlePosition        title_position               above when compact or vertical
//   gap                  gap                          0.9 em
//   mode, orientation    compact, vertical            a row
//   labelPosition        labels_below                 beside the circles
//   circles.*            circle_fill, ...             "none", "#7f7f7f", 1 px
//
// The text styles (`text`, `labelText`, `titleText`) stay in the document and
// are merged where the key is measured.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/json.h"
#include "src-pptx-com-addin/engine/style/text_style.h"

namespace kg::chart {

// A text style of the key (its value labels or its title), from the merged
// style object: {"fontSize": 11, "fontColor": "black", "fontFamily": the
// legend's family or "Arial"} with the members of `sizeKey.text` and then of
// `sizeKey.labelText` or `sizeKey.titleText` put over it (each only when an
// object).
struct SizeKeyTextStyle {
    std::optional<double> font_size;  // `fontSize` when a number (the text is 14.663 px without)
    std::string font_family;          // `fontFamily` when a text, else "Arial"
    bool bold = false;                // `fontWeight` is the text "bold" (widths 6 % wider)
    TextStyle font;                   // the drawn style (read_font_style), without text or alignment

    // The drawn style of a text.
    TextStyle font_of(std::string text, std::string_view align) const;
};

// The style of a merged style object.
SizeKeyTextStyle read_size_key_text_style(const Json& merged);

// A copy of `base` with the members of `overlay` put over it, when both are
// objects; else `base` unchanged.
Json merge_json_objects(const Json& base, const Json& overlay);

struct SizeKeyOptions {
    bool visible = false;
    std::optional<std::string> position;
    std::optional<double> dock_order;
    std::optional<double> font_size;
    std::optional<double> spacing_edge;
    std::optional<double> spacing_inner;
    std::optional<double> free_x;
    std::optional<double> free_y;
    bool outside_chart = false;
    std::vector<double> values;  // positive_json_numbers of `values`
    // {"mode": "custom", "customFormat": F}: the key's own custom format when
    // its `numberFormat.mode` is "custom", else the data labels' custom format
    // whatever its mode; {} when neither is an object.
    Json number_format;
    std::optional<std::string> title;
    bool title_hidden = false;  // `titleVisible` is false
    std::optional<std::string> title_position;
    std::optional<double> gap;
    bool compact = false;       // `mode` is "compact"
    bool vertical = false;      // `orientation` is "vertical"
    bool labels_below = false;  // `labelPosition` is "below"
    std::optional<std::string> circle_fill;
    std::optional<std::string> circle_stroke;
    std::optional<double> circle_stroke_width;
    SizeKeyTextStyle label_text;  // the value labels' style
    SizeKeyTextStyle title_text;  // the title's style
};

SizeKeyOptions read_size_key_options(const Json& document);

// The numbers of an array of document values that are finite and above 0, in
// order (integers as their floating value); other values, and anything but
// an array, give none.
std::vector<double> positive_json_numbers(const Json& values);

}  // namespace kg::chart
